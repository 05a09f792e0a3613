#include "app/ULanguage.h"

#include "app/UComon.h"
#include "platform/FileList.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

TStringList Lang_Str;
int Lang_Str_Limit = 1700;

void Init_Default_Texts()
{
    Lang_Str.Clear();
    for (const QString& t : Builtin_Texts()) Lang_Str.Add(t);
    Lang_Str_Limit = 1700;
}

namespace {

enum class LangLine { Ignored, TooLong, Text };

// The number and text a line sets, by the rules of Apply_Lang_Line.
LangLine parseLangLine(const QString& rawLine, int& number, QString& text)
{
    const QString line = platform::Trim(rawLine);
    if (!line.startsWith(QLatin1String("STR"))) return LangLine::Ignored;
    const qsizetype p = line.indexOf(QLatin1Char('='));
    if (p < 0) return LangLine::Ignored;
    // The number runs from after "STR" up to the character before the one just ahead of "=": that
    // character is always dropped, so "STR12=abc" sets text 1.
    const qsizetype numLen = p - 1 - 3;
    const QString numText = numLen > 0 ? platform::Trim(line.mid(3, numLen)) : QString();
    if (!platform::TryStrToInt(numText, number)) return LangLine::Ignored;
    if (number < 0 || number >= Lang_Str_Limit || number >= Lang_Str.Count()) return LangLine::Ignored;
    text = platform::Trim(line.mid(p + 1));
    if (text.isEmpty()) return LangLine::Ignored;
    const qsizetype comment = text.indexOf(QLatin1String("/#/"));
    if (comment >= 0) {
        text = platform::Trim(text.left(comment));
        if (text.isEmpty()) return LangLine::Ignored;
    }
    const QChar pilcrow(0x00B6);
    if (text.startsWith(pilcrow)) text.remove(0, 1);
    const qsizetype close = text.indexOf(pilcrow);
    if (close >= 0) text.truncate(close);
    // No caption or message is anywhere near this long; such a text would only freeze the windows that
    // lay it out.
    return text.size() > Lang_Text_Limit ? LangLine::TooLong : LangLine::Text;
}

}  // namespace

void Apply_Lang_Line(const QString& rawLine)
{
    int number = 0;
    QString text;
    if (parseLangLine(rawLine, number, text) == LangLine::Text) Lang_Str.Put(number, text);
}

void Read_Lang_Bytes(const QByteArray& bytes)
{
    for (const QString& l : platform::SplitLines(platform::DecodeText(bytes))) Apply_Lang_Line(l);
}

bool Lang_Has_Too_Long_Text(const QByteArray& bytes)
{
    int number = 0;
    QString text;
    for (const QString& l : platform::SplitLines(platform::DecodeText(bytes)))
        if (parseLangLine(l, number, text) == LangLine::TooLong) return true;
    return false;
}

bool Read_Lang_File(const QString& fileName)
{
    QByteArray bytes;
    // An unreadable, absurdly large or not regular file leaves the texts as they are.
    if (!platform::ReadFileBytes(fileName, bytes, nullptr, Lang_File_Limit)) return false;
    Read_Lang_Bytes(bytes);
    return true;
}

void Load_Lang()
{
    Init_Default_Texts();
    // The options list files whatever the letter case of ".lng"; the file chosen there is found here too.
    QString own = platform::JoinPath(Language_Dir, Language_Name + QStringLiteral(".lng"));
    if (isPlainName(Language_Name) && !platform::FileExists(own)) {
        const QString found = platform::FindFileIgnoringCase(Language_Dir, Language_Name + QStringLiteral(".lng"));
        if (!found.isEmpty()) own = found;
    }
    // A file that is there but cannot be read counts as missing.
    if (isPlainName(Language_Name) && platform::FileExists(own) && Read_Lang_File(own)) return;
    Language_Name = QStringLiteral("English");
    const QString english = platform::JoinPath(Language_Dir, QStringLiteral("English.lng"));
    if (platform::FileExists(english)) Read_Lang_File(english);
}
