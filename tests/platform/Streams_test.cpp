// Memory streams and the component stream: values of every kind round-trip; input that is cut short,
// oversized, nested too deep or not text is refused with where and why, and leaves the position alone.
#include "platform/Streams.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>

namespace {

using platform::TStreamComponent;
using platform::TStreamProperty;
using platform::TStreamValue;

// One stream carries its position through every step, so each expectation depends on the calls
// before it.
TEST(MemoryStream, ReadsAndWritesAtThePosition)
{
    platform::TMemoryStream s;
    s.Write("hello");
    EXPECT_EQ(s.Position(), 5);
    s.SetPosition(1);
    // Writing in the middle overwrites: from position 1, "EY" replaces "el" and leaves the
    // position at 3, so the next read has just "lo" left.
    s.Write("EY");
    EXPECT_EQ(s.Memory(), "hEYlo");
    EXPECT_EQ(s.Read(10), "lo") << "reads stop at the end";
    EXPECT_EQ(s.Read(3), "");
    // Positions outside the content are clamped to its ends, -4 to 0 and 99 to the size 5, so the
    // "!" below is appended without a gap.
    s.SetPosition(-4);
    EXPECT_EQ(s.Position(), 0);
    s.SetPosition(99);
    EXPECT_EQ(s.Position(), 5);
    s.Write("!");
    EXPECT_EQ(s.Memory(), "hEYlo!");
    EXPECT_EQ(s.Read(-1), "");
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
}

TStreamComponent sample()
{
    TStreamComponent c;
    c.ClassName = "TSample";
    c.Name = "first";
    // The explicit length of 10 bytes keeps the embedded NUL and the x after it; without it the
    // conversion would stop at the NUL. The two non-ASCII letters take two bytes each.
    std::vector<TStreamProperty> item1{{"Int", TStreamValue::Integer(-7)},
                                       {"Text", TStreamValue::String(QString::fromUtf8("Grüße\n\0x", 10))},
                                       {"Empty", TStreamValue::String("")}};
    // A collection inside a collection, whose second item has no properties at all.
    std::vector<TStreamProperty> item2{{"Nested", TStreamValue::Collection({{{"Deep", TStreamValue::Boolean(true)}}, {}})}};
    c.Properties = {{"Max", TStreamValue::Integer(INT32_MAX)},
                    {"Min", TStreamValue::Integer(INT32_MIN)},
                    {"On", TStreamValue::Boolean(true)},
                    {"Off", TStreamValue::Boolean(false)},
                    {"Kind", TStreamValue::Ident("edComboList")},
                    {"Set", TStreamValue::Set({"cbTop", "cbLeft"})},
                    {"NoSet", TStreamValue::Set({})},
                    {"List", TStreamValue::List({"a", "", "c"})},
                    {"Items", TStreamValue::Collection({item1, item2, {}})}};
    return c;
}

// Declared ahead because values and property lists compare each other recursively.
void expectSameValue(const TStreamValue& a, const TStreamValue& b);

void expectSameProps(const std::vector<TStreamProperty>& a, const std::vector<TStreamProperty>& b)
{
    // A failed ASSERT leaves just this function, which is enough to keep the loop from indexing
    // past the shorter list; the caller carries on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].Name, b[i].Name);
        expectSameValue(a[i].Value, b[i].Value);
    }
}

void expectSameValue(const TStreamValue& a, const TStreamValue& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.Int, b.Int);
    EXPECT_EQ(a.Text, b.Text);
    EXPECT_EQ(a.Strings, b.Strings);
    ASSERT_EQ(a.Items.size(), b.Items.size());
    for (std::size_t i = 0; i < a.Items.size(); ++i) expectSameProps(a.Items[i], b.Items[i]);
}

TEST(ComponentStream, EveryKindOfValueRoundTrips)
{
    platform::TMemoryStream s;
    // Bytes before and after the component show that it is read from the current position, here 2,
    // and that reading stops right behind its last byte.
    s.Write("xx");
    platform::WriteComponent(s, sample());
    const qint64 end = s.Position();
    s.Write("tail");
    s.SetPosition(2);
    const TStreamComponent back = platform::ReadComponent(s);
    EXPECT_EQ(s.Position(), end);
    EXPECT_EQ(back.ClassName, "TSample");
    EXPECT_EQ(back.Name, "first");
    expectSameProps(back.Properties, sample().Properties);
}

TEST(ComponentStream, EveryCutIsRefusedAndLeavesThePosition)
{
    platform::TMemoryStream full;
    platform::WriteComponent(full, sample());
    // Tries every proper prefix, the empty one included. The full length is left out because it
    // would read successfully.
    for (qsizetype n = 0; n < full.Size(); ++n) {
        platform::TMemoryStream s(full.Memory().left(n));
        EXPECT_THROW(platform::ReadComponent(s), platform::EReadError) << n;
        EXPECT_EQ(s.Position(), 0);
    }
}

// Four bytes, lowest first: 100000 (0x000186A0) becomes A0 86 01 00.
QByteArray u32(std::uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// A length in bytes followed by the bytes themselves, so "C" takes 5 bytes and an empty text 4.
QByteArray text(const QByteArray& t)
{
    return u32(static_cast<std::uint32_t>(t.size())) + t;
}

// A stream of class "C" whose only property "P" has the given kind byte and body.
QByteArray withValue(char kind, const QByteArray& body)
{
    // The signature takes bytes 0 to 3, the class 4 to 8, the empty name 9 to 12 and "P" 13 to 17.
    // The kind is therefore byte 18, and what follows a 4-byte length or count starts at byte 23,
    // the offsets the cases below expect. The closing zero is an empty property name, which ends
    // the list.
    return "ZCS1" + text("C") + text("") + text("P") + QByteArray(1, kind) + body + u32(0);
}

QByteArray nestedCollections(int depth)
{
    QByteArray value = QByteArray(1, 2);  // false
    QByteArray name = "L";
    // Builds from the inside out: each round wraps the value so far as the one property of a
    // one-item collection (kind 8, count 1) and closes that item with an empty name.
    for (int d = 0; d < depth; ++d) value = QByteArray(1, 8) + u32(1) + text(name) + value + u32(0);
    return "ZCS1" + text("C") + text("") + text(name) + value + u32(0);
}

// Returns the message of the refusal, or "no error" when the component reads. Exceptions of
// another type pass through and fail the test.
std::string readError(const QByteArray& bytes)
{
    platform::TMemoryStream s(bytes);
    try {
        platform::ReadComponent(s);
    } catch (const platform::EReadError& e) {
        EXPECT_EQ(s.Position(), 0);
        return e.what();
    }
    return "no error";
}

TEST(ComponentStream, MalformedInputSaysWhereAndWhy)
{
    // An empty error stands for the nesting case, where just the reason is compared because the
    // byte offset depends on MaxCollectionDepth.
    struct Case {
        const char* name;
        QByteArray bytes;
        std::string error;
    } cases[] = {
        {"signature", "TPF0" + text("C"), "Invalid component stream at byte 0: not a component stream"},
        {"empty_class", "ZCS1" + text("") + text("") + u32(0), "Invalid component stream at byte 8: empty class name"},
        {"unknown_kind", withValue(9, ""), "Invalid component stream at byte 18: unknown value kind 9"},
        {"huge_text", withValue(4, u32(0x7FFFFFFF)), "Invalid component stream at byte 23: text cut short"},
        {"huge_list", withValue(7, u32(100000)), "Invalid component stream at byte 23: list count 100000 too large"},
        {"huge_collection", withValue(8, u32(0xFFFFFFFF)),
         "Invalid component stream at byte 23: collection count 4294967295 too large"},
        {"bad_utf8", withValue(4, text("\xC3\x28")), "Invalid component stream at byte 23: text is not UTF-8 text"},
        {"empty_ident", withValue(5, text("")), "Invalid component stream at byte 23: empty identifier"},
        {"too_deep", nestedCollections(platform::MaxCollectionDepth + 1), ""},
    };
    for (const Case& c : cases) {
        const std::string e = readError(c.bytes);
        if (c.error.empty())
            EXPECT_NE(e.find("collections nested too deep"), std::string::npos) << c.name << ": " << e;
        else
            EXPECT_EQ(e, c.error) << c.name;
    }
    // Together with the too_deep case this pins the limit from both sides: MaxCollectionDepth
    // levels read, one more is refused.
    EXPECT_EQ(readError(nestedCollections(platform::MaxCollectionDepth)), "no error") << "the deepest allowed nesting reads";
}

TEST(ComponentStream, FilesAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    platform::TMemoryStream s;
    platform::WriteComponent(s, sample());
    const QString path = dir.filePath("c.bin");
    // The position is at the end after writing, yet the whole content is saved, not just what
    // follows the position.
    s.SaveToFile(path);
    platform::TMemoryStream r;
    r.LoadFromFile(path);
    EXPECT_EQ(r.Memory(), s.Memory());
    // Reading straight after the load needs no SetPosition, as the position is at the start.
    EXPECT_EQ(platform::ReadComponent(r).ClassName, "TSample");
    // The parent directory does not exist, so saving fails; the next line fails because its path
    // is a directory.
    EXPECT_THROW(s.SaveToFile(dir.filePath("no/dir/c.bin")), platform::EStreamError);
    EXPECT_THROW(r.LoadFromFile(dir.path()), platform::EStreamError);
}

}  // namespace
