#include "controls/dropdown/AdvImagePicker_folder.h"

#include "platform/FileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file search's mask, matched as the system's file search matches it: letter case does not count; '*'
// takes any run of characters, but a '*' before a dot stops short of the name's last dot; a '?' takes one
// character other than a dot, or nothing at a dot or at the end of the name; a dot before '?', '*' or the
// end of the mask also matches the end of a name without one ("*." names without an extension, "*.*" every
// name).
class MaskMatcher {
public:
    explicit MaskMatcher(const QString& Mask)
    {
        for (int i = 0; i < Mask.size(); ++i) {
            const QChar c = Mask[i];
            const QChar next = i + 1 < Mask.size() ? Mask[i + 1] : QChar();
            if (c == u'?') FTokens.push_back({AnyOrNone, {}});
            else if (c == u'*') FTokens.push_back({next == u'.' ? UpToLastDot : Any, {}});
            else if (c == u'.' && (next.isNull() || next == u'?' || next == u'*')) FTokens.push_back({DotOrEnd, {}});
            else FTokens.push_back({Literal, c.toCaseFolded()});
        }
    }
    bool matches(const QString& Name) const
    {
        FName = Name.toCaseFolded();
        FLastDot = int(FName.lastIndexOf(u'.'));
        return match(0, 0);
    }

private:
    enum Kind { Literal, Any, UpToLastDot, AnyOrNone, DotOrEnd };
    struct Token {
        Kind kind;
        QChar c;
    };
    bool match(std::size_t t, int n) const
    {
        const int len = int(FName.size());
        if (t == FTokens.size()) return n == len;
        const Token& tok = FTokens[t];
        switch (tok.kind) {
        case Literal: return n < len && FName[n] == tok.c && match(t + 1, n + 1);
        case Any:
            for (int k = n; k <= len; ++k)
                if (match(t + 1, k)) return true;
            return false;
        case UpToLastDot: {
            const int limit = FLastDot >= n ? FLastDot : len;
            for (int k = n; k <= limit; ++k)
                if (match(t + 1, k)) return true;
            return false;
        }
        case AnyOrNone:
            if (n < len && FName[n] != u'.') return match(t + 1, n + 1);
            {
                std::size_t u = t;
                while (u < FTokens.size() && FTokens[u].kind == AnyOrNone) ++u;
                return match(u, n);
            }
        case DotOrEnd:
            if (n == len) return match(t + 1, n);
            return FName[n] == u'.' && match(t + 1, n + 1);
        }
        return false;
    }
    std::vector<Token> FTokens;
    mutable QString FName;
    mutable int FLastDot = -1;
};

// The reader a file's extension names; none for other extensions.
platform::PictureFormat formatOfExtension(const QString& Name)
{
    using platform::PictureFormat;
    const QString ext = QFileInfo(Name).suffix().toLower();
    if (ext == u"bmp") return PictureFormat::Bmp;
    if (ext == u"png") return PictureFormat::Png;
    if (ext == u"ico") return PictureFormat::Ico;
    if (ext == u"gif") return PictureFormat::Gif;
    if (ext == u"jpg" || ext == u"jpeg" || ext == u"jpe" || ext == u"jfif") return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

// The picture as its extension's reader reads it: a file whose content is of another kind is no picture.
QImage loadByExtension(const QString& File, const platform::PictureLimits& Limits)
{
    const platform::PictureFormat expected = formatOfExtension(File);
    if (expected == platform::PictureFormat::Unknown) return {};
    QByteArray bytes;
    if (!platform::ReadFileBytes(File, bytes, nullptr, Limits.maxBytes)) return {};
    if (platform::DetectPictureFormat(bytes) != expected) return {};
    return platform::DecodePicture(bytes, nullptr, Limits);
}

}  // namespace

std::vector<TFolderPicture> ReadFolderPictures(const QString& AFolder, const TFolderPictureLimits& Limits)
{
    std::vector<TFolderPicture> out;
    // The last part of the path is the mask, the rest the folder searched: a folder named without a mask is
    // found as one entry of its parent, and "." and ".." are entries like any other.
    const QString path = QDir::fromNativeSeparators(AFolder);
    const int slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QString mask = path.mid(slash + 1);
    if (mask.isEmpty()) return out;
    QDir dir(folder);
    if (!dir.exists()) return out;
    const MaskMatcher match(mask);
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        if (!match.matches(name)) continue;
        TFolderPicture p;
        p.FileName = name;
        const QString file = dir.filePath(name);
        if (QFileInfo(file).isFile()) p.Picture = loadByExtension(file, Limits.Picture);
        out.push_back(std::move(p));
    }
    return out;
}
