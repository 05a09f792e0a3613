// The XML document object the windows read and write their files with (a DOM over pugixml).
//
// Files are written whole, without an XML declaration, indented by two blanks, UTF-8, through an atomic
// write. Values hold only characters XML 1.0 allows: the others (control characters, U+FFFE, U+FFFF,
// unpaired surrogates) are dropped when a value is set, so every written file is well-formed. The root is the document element (the first element child), so a declaration or a leading
// comment in a hand-edited file does not hide the data; child lists count element nodes only.
#pragma once

#include "platform/Property.h"

#include <QString>

#include <memory>
#include <pugixml.hpp>

class TXMLNodeList;

// The text as a written file holds it: without the characters XML 1.0 cannot hold.
QString XmlText(const QString& s);

class TXMLNode {
public:
    TXMLNode() = default;
    explicit TXMLNode(pugi::xml_node n) : n_(n) {}

    bool IsNull() const { return !n_; }
    explicit operator bool() const { return static_cast<bool>(n_); }
    QString NodeName() const;
    // Text of the element: the concatenated character data of its direct text children.
    QString Text() const;
    void SetText(const QString& text);
    TXMLNodeList ChildNodes() const;
    // Adds a child element at the end.
    TXMLNode AddChild(const QString& name);
    bool HasAttribute(const QString& name) const;
    // Attribute value, empty when missing (found tells which).
    QString Attribute(const QString& name, bool* found = nullptr) const;
    void SetAttribute(const QString& name, const QString& value);
    pugi::xml_node Raw() const { return n_; }

    // ---- Walking long child lists in one pass ----
    // The next element after this one under the same parent, or a null node. Get(i) walks from the
    // first child each time; readers of long lists go First() and then NextSibling().
    TXMLNode NextSibling() const;
    // The attribute as an integer by the program's conversion (platform::TryStrToInt), read in place
    // without building a string: false when it is missing (*found false) or not an integer.
    bool AttributeInt(const char* name, int& value, bool* found = nullptr) const;

private:
    pugi::xml_node n_;
};

// The element children of one node.
class TXMLNodeList {
public:
    explicit TXMLNodeList(pugi::xml_node parent) : parent_(parent) {}
    int Count() const;
    TXMLNode Get(int index) const;  // null node when out of range
    TXMLNode First() const;
    TXMLNode FindNode(const QString& name) const;  // first element of that name, or a null node
    void Clear();

private:
    pugi::xml_node parent_;
};

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();

    // An empty, active document.
    PROPERTY(bool, Active, active_)
    // Removes every node of the document.
    void Clear();

    // Loads and parses a file of at most maxBytes; false with a readable reason (missing, unreadable, too
    // large, not a regular file, not XML).
    bool LoadFromFile(const QString& path, qint64 maxBytes = 16 * 1024 * 1024);
    bool LoadFromBytes(const QByteArray& bytes);
    QString LastError() const { return lastError_; }
    // The same without the file's path, for a message that names the file itself.
    QString LastReason() const { return lastReason_; }

    // The document element, or a null node.
    TXMLNode DocumentElement() const;
    // Adds an element at document level (the root when the document is empty).
    TXMLNode AddChild(const QString& name);
    // Adds a comment at document level, after what is there.
    void AddComment(const QString& text);

    QByteArray SaveToBytes() const;
    // The bytes a save of `path` would write, when they are at most maxBytes; else false with LastError()
    // saying so (its readers would refuse the file).
    bool SaveToBytesWithin(const QString& path, qint64 maxBytes, QByteArray& bytes);
    // Atomic: a failed save leaves the previous file as it was. False with LastError() on failure. A
    // document larger than maxBytes (when given) is not written: its readers would refuse it.
    bool SaveToFile(const QString& path, qint64 maxBytes = -1);

private:
    std::unique_ptr<pugi::xml_document> doc_;
    bool active_ = false;
    QString lastError_;
    QString lastReason_;
};
