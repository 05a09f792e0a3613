// One stored cell text in the room of one QString (24 bytes): a text of 1 to InlineMax UTF-16 units is kept
// in place, any other (empty, null or longer) as a QString. Most grid cells are short, and a short text kept
// in place costs no heap string of its own (about 48 bytes with the allocator's overhead).
//
// Invariants:
// - The last byte tells the two apart: 0 in a QString (the high byte of its size, which never reaches 2^56
//   on a 64-bit little-endian target; checked below and by the tests), InlineTag in an inline text, whose
//   length is the byte before it and whose units fill the bytes from the start.
// - An inline text is never empty, so an empty or null text is always the QString it was stored as.
// - Reading gives a view (valid until the cell changes) or a deep copy, never a QString that refers into
//   the cell, so no copy can outlive the storage it reads.
// - Both forms move as bytes (QString is relocatable); a moved-from cell is a null QString.
#pragma once

#include <QString>
#include <QStringView>

#include <bit>
#include <cstring>
#include <new>
#include <utility>

class TCellText {
public:
    static constexpr qsizetype InlineMax = 10;

    TCellText() noexcept { new (raw_) QString(); }
    ~TCellText() { destroy(); }
    TCellText(const TCellText&) = delete;
    TCellText& operator=(const TCellText&) = delete;
    TCellText(TCellText&& o) noexcept
    {
        std::memcpy(raw_, o.raw_, sizeof raw_);
        new (o.raw_) QString();
    }
    TCellText& operator=(TCellText&& o) noexcept
    {
        if (this != &o) {
            destroy();
            std::memcpy(raw_, o.raw_, sizeof raw_);
            new (o.raw_) QString();
        }
        return *this;
    }
    friend void swap(TCellText& a, TCellText& b) noexcept
    {
        unsigned char t[sizeof a.raw_];
        std::memcpy(t, a.raw_, sizeof t);
        std::memcpy(a.raw_, b.raw_, sizeof t);
        std::memcpy(b.raw_, t, sizeof t);
    }

    TCellText& operator=(const QString& Value)
    {
        if (fitsInline(Value)) {
            setInline(Value);
        } else if (isInline()) {
            new (raw_) QString(Value);
        } else {
            str() = Value;
        }
        return *this;
    }
    TCellText& operator=(QString&& Value)
    {
        if (fitsInline(Value)) {
            setInline(Value);
        } else if (isInline()) {
            new (raw_) QString(std::move(Value));
        } else {
            str() = std::move(Value);
        }
        return *this;
    }
    void clear() noexcept
    {
        destroy();
        new (raw_) QString();
    }

    bool isInline() const noexcept { return raw_[kTagAt] == InlineTag; }
    qsizetype size() const noexcept { return isInline() ? raw_[kLenAt] : str().size(); }
    bool isEmpty() const noexcept { return size() == 0; }
    // The text where it is stored (null for a null QString), valid until the cell changes.
    QStringView view() const noexcept { return isInline() ? QStringView(units(), raw_[kLenAt]) : QStringView(str()); }
    // A copy of its own: an inline text is copied out, a QString shared as usual.
    QString toString() const
    {
        return isInline() ? QString(reinterpret_cast<const QChar*>(units()), raw_[kLenAt]) : str();
    }
    // Where the text's characters lie (for prefetching ahead of freeing).
    const void* textAddress() const noexcept { return isInline() ? nullptr : str().constData(); }

private:
    static constexpr unsigned char InlineTag = 0x80;
    static constexpr std::size_t kTagAt = sizeof(QString) - 1;
    static constexpr std::size_t kLenAt = kTagAt - 1;
    static_assert(sizeof(QString) == 24 && alignof(QString) == 8 && sizeof(void*) == 8,
                  "the cell text shares its bytes with a 64-bit QString");
    static_assert(std::endian::native == std::endian::little, "the tag is the high byte of QString's size");
    static_assert(InlineMax * sizeof(char16_t) <= kLenAt);

    static bool fitsInline(const QString& Value) noexcept { return Value.size() > 0 && Value.size() <= InlineMax; }
    // Value may be this cell's own QString: its units are copied out before it goes.
    void setInline(const QString& Value) noexcept
    {
        const auto n = static_cast<std::size_t>(Value.size());
        char16_t units[InlineMax];
        std::memcpy(units, Value.constData(), n * sizeof(char16_t));
        destroy();
        std::memcpy(raw_, units, n * sizeof(char16_t));
        raw_[kLenAt] = static_cast<unsigned char>(n);
        raw_[kTagAt] = InlineTag;
    }
    void destroy() noexcept
    {
        if (!isInline()) str().~QString();
    }
    QString& str() noexcept { return *std::launder(reinterpret_cast<QString*>(raw_)); }
    const QString& str() const noexcept { return *std::launder(reinterpret_cast<const QString*>(raw_)); }
    const char16_t* units() const noexcept { return reinterpret_cast<const char16_t*>(raw_); }

    alignas(QString) unsigned char raw_[sizeof(QString)];
};

static_assert(sizeof(TCellText) == sizeof(QString) && alignof(TCellText) == alignof(QString));
