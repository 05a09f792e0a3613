// The program-wide numbered text table and the language files that replace its texts.
#pragma once

#include "platform/Classes.h"

#include <QStringList>

constexpr int Lang_Str_Count = 1900;

// Entry i is text number i; exactly Lang_Str_Count entries once filled.
extern TStringList Lang_Str;
// Language files may set numbers below this only.
extern int Lang_Str_Limit;

// The built-in English texts, all Lang_Str_Count of them.
QStringList Builtin_Texts();

// Empties the table, appends the built-in texts in number order and sets the limit.
void Init_Default_Texts();
// The longest text a language file may set; a line with a longer one is ignored.
constexpr int Lang_Text_Limit = 4096;
// A language file is a few hundred kilobytes; anything over this is refused whole.
constexpr qint64 Lang_File_Limit = 16 * 1024 * 1024;
// Overrides entries from one language file; malformed lines are passed over. False, changing nothing,
// when the file cannot be read (missing, unreadable, not a regular file, over Lang_File_Limit).
bool Read_Lang_File(const QString& fileName);
// Overrides entries from the bytes of a language file (decoded by its byte-order mark).
void Read_Lang_Bytes(const QByteArray& bytes);
// Applies one line of a language file (the rules Read_Lang_File uses for each line).
void Apply_Lang_Line(const QString& line);
// Built-in texts, then the file of Language_Name, else English.lng (Language_Name becomes "English").
void Load_Lang();
