// The XML document object: reading by position and name, element-only child lists, writing layout.
#include "platform/XMLDoc.h"

#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Builds or loads small documents, changes them through their nodes, and checks the saved bytes or
// what a second document reads back from them. Nodes act as handles into their document: a change
// made through one shows up when the document is saved. Lookups that find nothing give a null
// node, which can be queried in turn and answers with empty values. Further tests cover characters
// that cannot be written, size limits on loading and saving, and integer attributes.
TEST(XMLDoc, WritesWithoutDeclarationWithCommentAfterRoot)
{
    TXMLDocument doc;
    doc.SetActive(true);
    TXMLNode root = doc.AddChild(QStringLiteral("DNET_Net"));
    // The comment belongs to the document, not to the root, so it is written after the closing
    // root tag even though the root gets more children later.
    doc.AddComment(QStringLiteral("SW_VERSION = 2.000"));
    TXMLNode row = root.AddChild(QStringLiteral("row"));
    row.SetAttribute(QStringLiteral("ID"), QStringLiteral("5"));
    row.SetAttribute(QStringLiteral("NB_IN"), QStringLiteral("8"));
    row.SetAttribute(QStringLiteral("Mnemonic"), QStringLiteral("a<b & \"c\""));
    root.AddChild(QStringLiteral("v")).SetText(QStringLiteral("1"));
    // The layout is exact: two spaces for each level, a space before the slash of an empty
    // element, text on the same line as its tags, and a line end after the last item.
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("<DNET_Net>\n  <row ID=\"5\" NB_IN=\"8\" Mnemonic=\"a&lt;b &amp; &quot;c&quot;\" />\n"
                                            "  <v>1</v>\n</DNET_Net>\n<!--SW_VERSION = 2.000-->\n"));
}

TEST(XMLDoc, RoundTripThroughAFile)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("x.xml"));
    TXMLDocument doc;
    TXMLNode root = doc.AddChild(QStringLiteral("R"));
    root.AddChild(QStringLiteral("Name")).SetText(QStringLiteral(" spaced \u00E9 "));
    ASSERT_TRUE(doc.SaveToFile(path));
    TXMLDocument back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.DocumentElement().ChildNodes().FindNode(QStringLiteral("Name")).Text(), QStringLiteral(" spaced \u00E9 "));
    // Equal bytes show that the indentation written to the file is not taken for content when it
    // is read, which would otherwise be written out again with the new indentation.
    EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
}

TEST(XMLDoc, RootIsTheDocumentElementAndChildListsHoldElementsOnly)
{
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\"?>\n<!--lead--><?pi x?><Root>\n <!--c--> <row A=\"1\"/> text <row A=\"2\"/></Root>"));
    const TXMLNode root = doc.DocumentElement();
    EXPECT_EQ(root.NodeName(), QStringLiteral("Root"));
    // The root also holds a comment and loose text, but positions count elements, so the second
    // row is at index 1.
    EXPECT_EQ(root.ChildNodes().Count(), 2);
    EXPECT_EQ(root.ChildNodes().Get(1).Attribute(QStringLiteral("A")), QStringLiteral("2"));
    // An index past the end or below zero gives a null node, so callers can test the result
    // instead of checking the range first.
    EXPECT_TRUE(root.ChildNodes().Get(2).IsNull());
    EXPECT_TRUE(root.ChildNodes().Get(-1).IsNull());
    // Walking by sibling sees the same elements, skipping comments and text.
    const TXMLNode first = root.ChildNodes().First();
    EXPECT_EQ(first.NextSibling().Attribute(QStringLiteral("A")), QStringLiteral("2"));
    EXPECT_TRUE(first.NextSibling().NextSibling().IsNull());
    EXPECT_TRUE(TXMLNode().NextSibling().IsNull());
    // Starting at true proves that the call itself clears the flag. The flag is what tells a
    // missing attribute from an empty one, as both read as an empty string.
    bool found = true;
    EXPECT_EQ(root.ChildNodes().First().Attribute(QStringLiteral("B"), &found), QString());
    EXPECT_FALSE(found);
    EXPECT_TRUE(root.ChildNodes().FindNode(QStringLiteral("none")).IsNull());
    // Null nodes answer safely.
    const TXMLNode none;
    EXPECT_EQ(none.Text(), QString());
    EXPECT_EQ(none.ChildNodes().Count(), 0);
    EXPECT_TRUE(none.ChildNodes().FindNode(QStringLiteral("x")).IsNull());
}

TEST(XMLDoc, DeclaredLatin1IsDecoded)
{
    TXMLDocument doc;
    // The literal is split after \xE7 because the following "a" would be read as another
    // hexadecimal digit. The single byte E7 is the Latin-1 code of U+00E7 and would not be valid
    // UTF-8 here.
    ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>Fran\xE7" "ais</R>"));
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Fran\u00E7ais"));
}

TEST(XMLDoc, MalformedInputGivesAClearError)
{
    // The explicit length 3 is needed because the data starts with a zero byte, which would end a
    // plain C string at once. Well-formed markup is not enough either: a document holding just a
    // comment has no root element and is refused.
    for (const QByteArray& bad : {QByteArray("<R><a></R>"), QByteArray(), QByteArray("just text"), QByteArray("\x00\x01\x02", 3),
                                  QByteArray("<!-- only a comment -->")}) {
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadFromBytes(bad));
        EXPECT_FALSE(doc.LastError().isEmpty());
        // A failed load leaves no partial tree behind, even when the root tag itself could be
        // read.
        EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
    TXMLDocument doc;
    EXPECT_FALSE(doc.LoadFromFile(QStringLiteral("/nonexistent/dir/x.xml")));
    EXPECT_TRUE(doc.LastError().contains(QStringLiteral("x.xml")));
}

TEST(XMLDoc, SetTextReplacesAndClearRemovesEverything)
{
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromBytes("<R><v>old<b/>tail</v></R>"));
    TXMLNode v = doc.DocumentElement().ChildNodes().First();
    v.SetText(QStringLiteral("new"));
    EXPECT_EQ(v.Text(), QStringLiteral("new"));
    // Child lists count elements only, so the 1 is the element b: it stays, while the text on both
    // sides of it gives way to the new text.
    EXPECT_EQ(v.ChildNodes().Count(), 1);
    doc.DocumentElement().ChildNodes().Clear();
    EXPECT_EQ(doc.DocumentElement().ChildNodes().Count(), 0);
    doc.Clear();
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    // Clearing removes the root but does not switch the document off.
    EXPECT_TRUE(doc.Active());
}

TEST(XMLDoc, ValuesWithLineEndsAndBlanksReadBackAsWritten)
{
    TXMLDocument doc;
    TXMLNode root = doc.AddChild(QStringLiteral("R"));
    // XML parsers turn a raw carriage return into a line feed, so "a\r\nb" survives only if the
    // return is written as a character reference. Values made of blanks alone must not be dropped
    // as if they were indentation.
    const QString values[] = {QStringLiteral("a\r\nb"), QStringLiteral("\r"), QStringLiteral("  "), QStringLiteral("\t"),
                              QStringLiteral("x\ny")};
    for (const QString& v : values) root.AddChild(QStringLiteral("v")).SetText(v);
    // In an attribute a raw line end would be read back as a space, so it needs a reference as
    // well.
    root.AddChild(QStringLiteral("row")).SetAttribute(QStringLiteral("A"), QStringLiteral("1\r2"));
    TXMLDocument back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    const TXMLNodeList list = back.DocumentElement().ChildNodes();
    // The list follows the order of adding: the five values are at 0 to 4 and the row element is
    // at 5.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Get(i).Text(), values[i]) << i;
    EXPECT_EQ(list.Get(5).Attribute(QStringLiteral("A")), QStringLiteral("1\r2"));
}

// ---- What XML 1.0 cannot hold -----------------------------------------------------------------------

// Characters XML 1.0 cannot hold (even as references) are dropped from values, attributes and comments,
// so that every written file is well-formed for a strict parser; everything else is kept as it is.
TEST(XMLDoc, WrittenFilesHoldOnlyWhatXml10Allows)
{
    struct Case {
        QString value, written;
    };
    // Together these two surrogate halves encode one character, U+1F600; either half alone is not
    // a character and cannot be written.
    const QChar hi(0xD83D), lo(0xDE00);
    // Below U+0020 only tab, line feed and carriage return are kept. The range U+0080 to U+009F
    // and U+FFFD are allowed, while U+FFFE and U+FFFF are not. Two halves in the wrong order count
    // as two single halves, and both go.
    const Case cases[] = {
        {QStringLiteral("a\u0001b"), QStringLiteral("ab")},
        {QString(QChar(0)) + QStringLiteral("x") + QChar(0), QStringLiteral("x")},
        {QStringLiteral("\u0008\u000B\u000C\u001F"), QString()},
        {QStringLiteral("tab\there"), QStringLiteral("tab\there")},
        {QStringLiteral("line\r\nend"), QStringLiteral("line\r\nend")},
        {QStringLiteral("x\uFFFEy\uFFFF"), QStringLiteral("xy")},
        {QStringLiteral("\u0080\u009F\u00E9\uFFFD"), QStringLiteral("\u0080\u009F\u00E9\uFFFD")},
        {QString(hi) + lo, QString(hi) + lo},                       // a pair stays
        {QStringLiteral("a") + hi + QStringLiteral("b"), QStringLiteral("ab")},  // half a pair goes
        {QString(lo) + hi, QString()},
    };
    for (const Case& c : cases) {
        TXMLDocument doc;
        TXMLNode root = doc.AddChild(QStringLiteral("R"));
        root.AddChild(QStringLiteral("v")).SetText(c.value);
        root.SetAttribute(QStringLiteral("a"), c.value);
        doc.AddComment(c.value);
        const QByteArray bytes = doc.SaveToBytes();
        QString why;
        // Reading the bytes back would not prove them well-formed, because this loader also
        // accepts control characters, as the next test shows; hence the separate strict check.
        EXPECT_TRUE(testsupport::IsWellFormedXml(bytes, &why)) << why.toStdString() << "\n" << bytes.toStdString();
        TXMLDocument back;
        ASSERT_TRUE(back.LoadFromBytes(bytes));
        EXPECT_EQ(back.DocumentElement().ChildNodes().FindNode(QStringLiteral("v")).Text(), c.written) << bytes.toStdString();
        EXPECT_EQ(back.DocumentElement().Attribute(QStringLiteral("a")), c.written) << bytes.toStdString();
    }
}

// A hand-edited file with control characters (raw or as references) loads, and is written back well-formed.
TEST(XMLDoc, ControlCharactersReadFromAFileAreNotWrittenBack)
{
    TXMLDocument doc;
    // The literal is split after \x02 because the following "c" is a hexadecimal digit too. The
    // text holds one control character as a reference and one as a raw byte.
    ASSERT_TRUE(doc.LoadFromBytes(QByteArray("<R><v>a&#1;b\x02" "c</v><w x=\"&#x1F;y\"/></R>")));
    const TXMLNode v = doc.DocumentElement().ChildNodes().FindNode(QStringLiteral("v"));
    // The values pass through a second document, so the result shows what is dropped on the way
    // from reading to writing: the text becomes "abc" and the attribute "y".
    TXMLDocument out;
    TXMLNode root = out.AddChild(QStringLiteral("R"));
    root.AddChild(QStringLiteral("v")).SetText(v.Text());
    root.AddChild(QStringLiteral("w")).SetAttribute(QStringLiteral("x"),
                                                   doc.DocumentElement().ChildNodes().FindNode(QStringLiteral("w")).Attribute(QStringLiteral("x")));
    EXPECT_EQ(out.SaveToBytes(), QByteArray("<R>\n  <v>abc</v>\n  <w x=\"y\" />\n</R>\n"));
    EXPECT_TRUE(testsupport::IsWellFormedXml(out.SaveToBytes()));
}

// A pipe in place of the file is unreadable, not a hang; a file over the limit is refused.
TEST(XMLDoc, LoadRefusesPipesAndFilesOverTheLimit)
{
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("p.xml"));
    testsupport::MakeFifo(fifo);
    TXMLDocument doc;
    bool ok = true;
    // Opening a pipe for reading normally waits until a writer appears, so the load runs under a
    // guard that notices blocking. As ok starts at true, the check below proves that the load
    // returned false.
    EXPECT_TRUE(testsupport::ReturnsWithoutBlocking({fifo}, [&] { ok = doc.LoadFromFile(fifo); }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(doc.LastError().contains(QStringLiteral("not a regular file"))) << doc.LastError().toStdString();
    const QString big = tmp.filePath(QStringLiteral("big.xml"));
    testsupport::WriteAll(big, "<R>" + QByteArray(2000, 'x') + "</R>");
    EXPECT_FALSE(doc.LoadFromFile(big, 1000));
    EXPECT_TRUE(doc.LastError().contains(QStringLiteral("too large")));
    // The file has 3 + 2000 + 4 = 2007 bytes with its tags, so a limit equal to the size is still
    // accepted. The same document object loads it after two refusals.
    EXPECT_TRUE(doc.LoadFromFile(big, 2007));
}

// What a save may write is held to the bound its readers load: one byte over is refused and the previous
// file kept; exactly the bound is written.
TEST(XMLDoc, SaveRefusesADocumentOverTheLimit)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("x.xml"));
    testsupport::WriteAll(path, "previous");
    TXMLDocument doc;
    doc.AddChild(QStringLiteral("R")).SetText(QString(100, QLatin1Char('x')));
    // The size is measured on the document's own output, so size - 1 is exactly one byte too few.
    const qint64 size = doc.SaveToBytes().size();
    QByteArray bytes;
    EXPECT_FALSE(doc.SaveToBytesWithin(path, size - 1, bytes));
    // A refusal hands back no partial output that a caller could write by mistake.
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(doc.SaveToFile(path, size - 1));
    EXPECT_TRUE(doc.LastError().contains(QStringLiteral("more than the %1 bytes it may hold").arg(size - 1))) << doc.LastError().toStdString();
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("previous"));
    EXPECT_TRUE(doc.SaveToFile(path, size)) << doc.LastError().toStdString();
    EXPECT_EQ(testsupport::ReadAll(path), doc.SaveToBytes());
    TXMLDocument back;
    EXPECT_TRUE(back.LoadFromFile(path, size));
}

// Long lists are walked element by element, and their numbers converted in place by the program's rules.
TEST(XMLDoc, SiblingWalkAndIntegerAttributes)
{
    TXMLDocument doc;
    // The value of d is the UTF-8 form of U+0661, a digit outside ASCII, which does not count as a
    // number. The long value of e shows that leading zeros do not cause an overflow.
    ASSERT_TRUE(doc.LoadFromBytes("<r><a n=\" 12\"/><!-- c --><b n=\"$1F\"/>text<?pi x?><c n=\"12 \"/>"
                                  "<d n=\"\xd9\xa1\"/><e n=\"0000000000000000000000000000000000000000000042\"/><f/></r>"));
    QStringList names;
    // A node converts to false when it is null, which ends the loop after the last element. The
    // comment, text and processing instruction in between are stepped over.
    for (TXMLNode c = doc.DocumentElement().ChildNodes().First(); c; c = c.NextSibling()) names << c.NodeName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"),
                                  QStringLiteral("f")}));
    EXPECT_FALSE(TXMLNode().NextSibling());

    struct Case {
        const char* element;
        bool ok, found;
        int value;
    };
    // A failed conversion and a missing attribute both return false, and found tells them apart: c
    // has the text "12 ", refused for its trailing space, while f has no such attribute.
    const Case cases[] = {{"a", true, true, 12},   {"b", true, true, 31},  {"c", false, true, 0},
                          {"d", false, true, 0},   {"e", true, true, 42},  {"f", false, false, 0}};
    const TXMLNodeList list = doc.DocumentElement().ChildNodes();
    for (const Case& c : cases) {
        int v = 0;
        // Starting from the opposite of the expected value makes the check fail if the call leaves
        // the flag untouched.
        bool found = !c.found;
        EXPECT_EQ(list.FindNode(QString::fromLatin1(c.element)).AttributeInt("n", v, &found), c.ok) << c.element;
        EXPECT_EQ(found, c.found) << c.element;
        if (c.ok) EXPECT_EQ(v, c.value) << c.element;
    }
    int v = 0;
    // The found pointer may be left out, and a null node reports failure just like a missing
    // attribute.
    EXPECT_FALSE(TXMLNode().AttributeInt("n", v));
}
