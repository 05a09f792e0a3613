/*
 * Wraps a pugixml tree in Qt strings. TXMLDocument owns the tree, while TXMLNode and TXMLNodeList
 * work on handles into it, so they must not be used once the document is cleared, reloaded or
 * destroyed. Calls on an empty node do nothing or return an empty result, which lets lookups be
 * chained without checks. Values pass through XmlText on their way in; element and attribute names
 * do not. Loading and saving return false on failure and leave the bare reason in lastReason_ and,
 * where a path is known, the reason with the path in lastError_.
 */
#include "platform/XMLDoc.h"

#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

#include <QRegularExpression>

#include <iterator>
#include <sstream>

namespace {
QByteArray u8(const QString& s) { return s.toUtf8(); }

// Surrogates pass this test, since one unit cannot show whether its pair is complete; XmlText
// checks them separately.
bool xmlChar(char16_t c) { return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == 0x09 || c == 0x0A || c == 0x0D; }

QByteArray xmlValue(const QString& s) { return XmlText(s).toUtf8(); }
QString qs(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// XML 1.0 cannot hold control characters (not even as references), U+FFFE, U+FFFF or half a surrogate
// pair: a value read from a hand-edited file may carry them, and writing them would make the file
// unreadable to other tools, so they are dropped.
QString XmlText(const QString& s)
{
    const qsizetype n = s.size();
    const char16_t* p = reinterpret_cast<const char16_t*>(s.constData());
    auto pairAt = [&](qsizetype i) { return QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]); };
    qsizetype i = 0;
    // The first pass only looks for something to drop. Most strings have nothing, and returning s
    // itself then avoids building a copy.
    for (; i < n; ++i) {
        if (pairAt(i)) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(p[i]) || !xmlChar(p[i])) break;
    }
    if (i == n) return s;
    QString clean;
    clean.reserve(n);
    for (i = 0; i < n; ++i) {
        if (pairAt(i)) {
            clean.append(QChar(p[i]));
            // Takes the low half along with the high one; otherwise the next round would see it
            // alone and drop it.
            clean.append(QChar(p[++i]));
        } else if (!QChar::isSurrogate(p[i]) && xmlChar(p[i])) {
            clean.append(QChar(p[i]));
        }
    }
    return clean;
}

QString TXMLNode::NodeName() const { return n_ ? qs(n_.name()) : QString(); }

QString TXMLNode::Text() const
{
    if (!n_) return {};
    // Joins the direct text and CDATA children only: <a>x<b>y</b>z</a> gives "xz".
    QString out;
    for (pugi::xml_node c = n_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += qs(c.value());
    return out;
}

void TXMLNode::SetText(const QString& text)
{
    if (!n_) return;
    for (pugi::xml_node c = n_.first_child(); c;) {
        // Fetched before the removal, because a removed node no longer leads to its sibling.
        pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) n_.remove_child(c);
        c = next;
    }
    const QByteArray value = xmlValue(text);
    // Text goes in front of the child elements, which are kept: setting "z" on <a>x<b/>y</a> gives
    // <a>z<b/></a>. An empty value leaves no text node.
    if (!value.isEmpty()) n_.prepend_child(pugi::node_pcdata).set_value(value.constData());
}

TXMLNodeList TXMLNode::ChildNodes() const { return TXMLNodeList(n_); }

bool TXMLNode::AttributeInt(const char* name, int& value, bool* found) const
{
    const pugi::xml_attribute a = n_ ? n_.attribute(name) : pugi::xml_attribute();
    // Lets the caller tell a missing attribute from one whose text is not a number, as both return
    // false.
    if (found) *found = static_cast<bool>(a);
    if (!a) return false;
    // Numbers are short and plain ASCII: they are converted from a buffer on the stack.
    const char* v = a.value();
    char16_t buffer[40];
    qsizetype n = 0;
    for (; v[n] != 0; ++n) {
        // A 41st character or a non-ASCII byte abandons the buffer, and the whole value is
        // converted again through a QString, so length never changes the result.
        if (n == static_cast<qsizetype>(std::size(buffer)) || static_cast<unsigned char>(v[n]) >= 0x80)
            return platform::TryStrToInt(QString::fromUtf8(v), value);
        buffer[n] = static_cast<char16_t>(v[n]);
    }
    return platform::TryStrToInt(QStringView(buffer, n), value);
}

TXMLNode TXMLNode::NextSibling() const
{
    if (!n_) return {};
    // Steps over text, comments and other nodes that are not elements.
    for (pugi::xml_node c = n_.next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return TXMLNode(c);
    return {};
}

TXMLNode TXMLNode::AddChild(const QString& name)
{
    if (!n_) return {};
    return TXMLNode(n_.append_child(u8(name).constData()));
}

bool TXMLNode::HasAttribute(const QString& name) const
{
    return n_ && static_cast<bool>(n_.attribute(u8(name).constData()));
}

QString TXMLNode::Attribute(const QString& name, bool* found) const
{
    pugi::xml_attribute a;
    if (n_) a = n_.attribute(u8(name).constData());
    if (found) *found = static_cast<bool>(a);
    return a ? qs(a.value()) : QString();
}

void TXMLNode::SetAttribute(const QString& name, const QString& value)
{
    if (!n_) return;
    const QByteArray key = u8(name);
    pugi::xml_attribute a = n_.attribute(key.constData());
    // An existing attribute is overwritten in place, so a name is not added twice.
    if (!a) a = n_.append_attribute(key.constData());
    a.set_value(xmlValue(value).constData());
}

int TXMLNodeList::Count() const
{
    // Counts by walking the children on every call, with the same elements-only rule as Get, so
    // valid indices run from 0 to Count() - 1.
    int n = 0;
    for (pugi::xml_node c = parent_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) ++n;
    return n;
}

TXMLNode TXMLNodeList::Get(int index) const
{
    if (index < 0) return {};
    int i = 0;
    // The index advances only on elements: with text, <a/>, a comment and <b/>, Get(1) returns
    // <b/>. Each call starts at the first child, so NextSibling is cheaper for walking a long
    // list.
    for (pugi::xml_node c = parent_.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && i++ == index) return TXMLNode(c);
    return {};
}

TXMLNode TXMLNodeList::First() const { return Get(0); }

TXMLNode TXMLNodeList::FindNode(const QString& name) const
{
    if (!parent_) return {};
    return TXMLNode(parent_.child(u8(name).constData()));
}

void TXMLNodeList::Clear()
{
    // Removes text and comments as well as elements; the parent's attributes stay.
    if (!parent_) return;
    while (pugi::xml_node c = parent_.first_child()) parent_.remove_child(c);
}

TXMLDocument::TXMLDocument() : doc_(std::make_unique<pugi::xml_document>()) {}
TXMLDocument::~TXMLDocument() = default;

void TXMLDocument::Clear()
{
    doc_->reset();
    active_ = true;
}

bool TXMLDocument::LoadFromFile(const QString& path, qint64 maxBytes)
{
    QByteArray bytes;
    QString err;
    if (!platform::ReadFileBytes(path, bytes, &err, maxBytes)) {
        // Empties the tree so that content from an earlier load is not taken for this file's.
        doc_->reset();
        lastReason_ = err;
        lastError_ = QStringLiteral("%1: %2").arg(path, err);
        return false;
    }
    if (!LoadFromBytes(bytes)) {
        // LoadFromBytes knows no path, so its message is replaced by one that names the file.
        lastError_ = QStringLiteral("%1: %2").arg(path, lastReason_);
        return false;
    }
    return true;
}

bool TXMLDocument::LoadFromBytes(const QByteArray& bytes)
{
    active_ = true;
    lastError_.clear();
    lastReason_.clear();
    // pugixml guesses the encoding from the first bytes only; honour a declared single-byte encoding.
    pugi::xml_encoding enc = pugi::encoding_auto;
    static const QRegularExpression decl(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.-]+)[\"']"));
    // Latin-1 maps every byte to one character, so the start of a file in any encoding can be
    // searched. UTF-16 text does not match because of its zero bytes and is left to pugixml's own
    // detection.
    const auto m = decl.match(QString::fromLatin1(bytes.left(200)));
    if (m.hasMatch()) {
        const QString e = m.captured(1).toLower();
        if (e == QLatin1String("iso-8859-1") || e == QLatin1String("latin1") || e == QLatin1String("windows-1252") ||
            e == QLatin1String("cp1252"))
            enc = pugi::encoding_latin1;
    }
    // parse_ws_pcdata_single keeps blanks that are an element's only content, as in <a> </a>, but
    // drops the indentation between elements, which would otherwise pile up over repeated saves.
    const pugi::xml_parse_result r =
        doc_->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single, enc);
    if (!r) {
        // pugixml can leave a partly built tree after an error; it is discarded so that nobody
        // reads half a document.
        doc_->reset();
        lastError_ = lastReason_ = QStringLiteral("not well-formed XML (%1 at byte %2)").arg(QString::fromUtf8(r.description())).arg(r.offset);
        return false;
    }
    if (!doc_->document_element()) {
        lastError_ = lastReason_ = QStringLiteral("no root element");
        return false;
    }
    return true;
}

TXMLNode TXMLDocument::DocumentElement() const { return TXMLNode(doc_->document_element()); }

TXMLNode TXMLDocument::AddChild(const QString& name)
{
    active_ = true;
    return TXMLNode(doc_->append_child(name.toUtf8().constData()));
}

void TXMLDocument::AddComment(const QString& text)
{
    active_ = true;
    doc_->append_child(pugi::node_comment).set_value(xmlValue(text).constData());
}

QByteArray TXMLDocument::SaveToBytes() const
{
    std::ostringstream os;
    doc_->save(os, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = os.str();
    QByteArray out(s.data(), static_cast<qsizetype>(s.size()));
    // A parser turns a raw CR into LF; written as a reference it reads back as it was. The layout itself
    // uses LF only, so every CR here comes from a value.
    out.replace("\r", "&#13;");
    return out;
}

bool TXMLDocument::SaveToBytesWithin(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes = SaveToBytes();
    // A negative maxBytes means no limit, and a size equal to the limit passes. The check uses the
    // final bytes, in which each CR has already grown from one byte to five.
    if (maxBytes >= 0 && bytes.size() > maxBytes) {
        lastReason_ = QStringLiteral("the file would be %1 bytes, more than the %2 bytes it may hold to be read again")
                          .arg(bytes.size())
                          .arg(maxBytes);
        lastError_ = path + QStringLiteral(": ") + lastReason_;
        // Emptied so that a caller cannot write the refused content by mistake.
        bytes.clear();
        return false;
    }
    lastError_.clear();
    lastReason_.clear();
    return true;
}

bool TXMLDocument::SaveToFile(const QString& path, qint64 maxBytes)
{
    QByteArray bytes;
    // The size is checked before the file is touched, so a refused document leaves an existing
    // file as it was.
    if (!SaveToBytesWithin(path, maxBytes, bytes)) return false;
    QString err;
    if (!platform::WriteFileAtomic(path, bytes, &err)) {
        lastReason_ = err;
        lastError_ = QStringLiteral("%1: %2").arg(path, err);
        return false;
    }
    lastError_.clear();
    lastReason_.clear();
    return true;
}
