#include "platform/IniFiles.h"

#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Blanks and tabs only: a value may hold other characters at its ends.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t')) ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t')) --e;
    return s.mid(b, e - b);
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// Text in Windows-1252, false when a character has no place there. The five unassigned bytes are left out
// (other programs refuse them), and so is text whose first bytes would read back as a byte-order mark.
bool toWindows1252(const QString& Text, QByteArray& Out)
{
    static const char16_t k80[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    Out.resize(Text.size());
    char* d = Out.data();
    const char16_t* p = reinterpret_cast<const char16_t*>(Text.utf16());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t c = p[i];
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            d[i] = static_cast<char>(c);
            continue;
        }
        const char16_t* at = std::find(std::begin(k80), std::end(k80), c);
        if (at == std::end(k80)) return false;
        d[i] = static_cast<char>(0x80 + (at - std::begin(k80)));
    }
    return !Out.startsWith("\xEF\xBB\xBF") && !Out.startsWith("\xFF\xFE") && !Out.startsWith("\xFE\xFF");
}

[[noreturn]] void raiseBadName(const QString& Name)
{
    throw EIniFileException(QStringLiteral("Invalid INI file name or value \"%1\"").arg(Name).toStdString());
}

}  // namespace

TMemIniFile::TMemIniFile(const QString& FileName) : FFileName(FileName)
{
    // Only a name with nothing behind it is a missing file: a folder or a broken entry is an error.
    if (FileName.isEmpty() || !QFileInfo(FileName).exists()) return;
    QByteArray bytes;
    QString why;
    if (!ReadFileBytes(FileName, bytes, &why, MaxFileBytes))
        throw EIniFileException(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, why).toStdString());
    parse(bytes);
}

TMemIniFile TMemIniFile::FromBytes(const QByteArray& Bytes)
{
    TMemIniFile ini;
    ini.parse(Bytes.left(MaxFileBytes));
    return ini;
}

void TMemIniFile::parse(const QByteArray& Bytes)
{
    FSections.clear();
    FSections.push_back(Section{});
    for (const QString& raw : SplitLines(DecodeText(Bytes))) {
        const QString t = trimBlanks(raw);
        if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
            FSections.push_back(Section{trimBlanks(t.mid(1, t.size() - 2)), true, {}});
            continue;
        }
        Line line{raw, QString(), QString()};
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0 && !t.startsWith(u';')) {
            line.key = trimBlanks(t.left(eq));
            line.value = trimBlanks(t.mid(eq + 1));
        }
        FSections.back().lines.push_back(std::move(line));
    }
}

const TMemIniFile::Section* TMemIniFile::findSection(const QString& Name) const
{
    for (const Section& s : FSections)
        if (s.header && sameName(s.name, Name)) return &s;
    return nullptr;
}

TMemIniFile::Section* TMemIniFile::findSection(const QString& Name)
{
    return const_cast<Section*>(static_cast<const TMemIniFile*>(this)->findSection(Name));
}

const TMemIniFile::Line* TMemIniFile::findLine(const Section& S, const QString& Ident)
{
    for (const Line& l : S.lines)
        if (!l.key.isEmpty() && sameName(l.key, Ident)) return &l;
    return nullptr;
}

bool TMemIniFile::SectionExists(const QString& Section) const
{
    return findSection(Section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const auto* s = findSection(Section);
    return s && findLine(*s, Ident);
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList out;
    for (const Section& s : FSections)
        if (s.header) out << s.name;
    return out;
}

QStringList TMemIniFile::ReadSection(const QString& Section) const
{
    QStringList out;
    if (const auto* s = findSection(Section))
        for (const Line& l : s->lines)
            if (!l.key.isEmpty()) out << l.key;
    return out;
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const auto* s = findSection(Section);
    const Line* l = s ? findLine(*s, Ident) : nullptr;
    return l ? l->value : Default;
}

int TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    const auto* s = findSection(Section);
    const Line* l = s ? findLine(*s, Ident) : nullptr;
    return l ? StrToIntDef(l->value, Default) : Default;
}

void TMemIniFile::WriteString(const QString& SectionName, const QString& Ident, const QString& Value)
{
    const QString name = trimBlanks(SectionName);
    const QString key = trimBlanks(Ident);
    if (name.isEmpty() || hasLineBreak(name) || name.contains(u']')) raiseBadName(SectionName);
    if (key.isEmpty() || hasLineBreak(key) || key.contains(u'=') || key.startsWith(u';') || key.startsWith(u'['))
        raiseBadName(Ident);
    if (hasLineBreak(Value)) raiseBadName(Value);
    Section* s = findSection(name);
    if (!s) {
        if (FSections.empty()) FSections.push_back(Section{});
        FSections.push_back(Section{name, true, {}});
        s = &FSections.back();
    }
    const QString text = trimBlanks(Value);
    for (Line& l : s->lines)
        if (!l.key.isEmpty() && sameName(l.key, key)) {
            l.value = text;
            l.raw = l.key + u'=' + text;
            return;
        }
    // New keys go after the section's last value, before trailing blank lines.
    auto at = s->lines.end();
    while (at != s->lines.begin() && std::prev(at)->key.isEmpty() && trimBlanks(std::prev(at)->raw).isEmpty()) --at;
    s->lines.insert(at, Line{key + u'=' + text, key, text});
}

void TMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TMemIniFile::EraseSection(const QString& Section)
{
    FSections.erase(std::remove_if(FSections.begin(), FSections.end(),
                                   [&](const TMemIniFile::Section& s) { return s.header && sameName(s.name, Section); }),
                    FSections.end());
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (auto* s = findSection(Section))
        s->lines.erase(std::remove_if(s->lines.begin(), s->lines.end(),
                                      [&](const Line& l) { return !l.key.isEmpty() && sameName(l.key, Ident); }),
                       s->lines.end());
}

QByteArray TMemIniFile::ToBytes() const
{
    QString text;
    for (const Section& s : FSections) {
        if (s.header) text += u'[' + s.name + u']' + QStringLiteral("\r\n");
        for (const Line& l : s.lines) text += l.raw + QStringLiteral("\r\n");
    }
    // The ANSI code page where every character has its place there; else UTF-8 with its mark, so that no
    // text is lost.
    // Decided on what the file can hold: a stray surrogate has no encoding (UTF-8 writes "?" for it), so the
    // code page is chosen for the text as it will read back, and a second save writes the same bytes.
    const QByteArray bytes = text.toUtf8();
    // (A leading U+FEFF is text here, not a mark to drop.)
    QStringDecoder readBack(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    if (QByteArray ansi; toWindows1252(readBack(bytes), ansi)) return ansi;
    // A file of plain ASCII bytes must read back without a mark, as it was written.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F) return QByteArray("\xEF\xBB\xBF") + bytes;
    return bytes;
}

void TMemIniFile::UpdateFile() const
{
    if (FFileName.isEmpty()) throw EIniFileException("Cannot write an INI file without a name");
    QString why;
    if (!WriteFileAtomic(FFileName, ToBytes(), &why))
        throw EIniFileException(QStringLiteral("Cannot write \"%1\": %2").arg(FFileName, why).toStdString());
}

}  // namespace platform
