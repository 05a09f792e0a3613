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
// The longest text a language file may set: far beyond any real one. A line with a longer one is not
// applied, and the options dialog refuses such a file.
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
// True when a line of the file would set a text longer than Lang_Text_Limit (such a line is not applied).
bool Lang_Has_Too_Long_Text(const QByteArray& bytes);
// Built-in texts, then the file of Language_Name, else English.lng (Language_Name becomes "English").
void Load_Lang();

// English.lng made from the built-in texts: UTF-8 with a byte-order mark, one line "STR n = ¶text¶" for
// every number a language file may set, so that reading it over any texts gives the built-in ones back.
// Empty, with a reason, when a built-in text cannot be written in a language file.
QByteArray English_Lang_File(QString* error = nullptr);
// DefaultFlag.bmp, the picture of a language without a flag of its own: 48 x 32 pixels, 24 bits.
QByteArray Default_Flag_Bmp();
// Writes English.lng and DefaultFlag.bmp into the language folder dir (made when missing) where they are
// missing; files already there are kept. The build runs it for the folder beside the program, so English
// can always be chosen again. False, with a reason, when a file could not be written.
bool Install_Language_Files(const QString& dir, QString* error = nullptr);
