// The XML document object: reading by position and name, element-only child lists, writing layout.
#include "platform/XMLDoc.h"

#include "common/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(XMLDoc, WritesWithoutDeclarationWithCommentAfterRoot)
{
    TXMLDocument doc;
    doc.SetActive(true);
    TXMLNode root = doc.AddChild(QStringLiteral("DNET_Net"));
    doc.AddComment(QStringLiteral("SW_VERSION = 2.000"));
    TXMLNode row = root.AddChild(QStringLiteral("row"));
    row.SetAttribute(QStringLiteral("ID"), QStringLiteral("5"));
    row.SetAttribute(QStringLiteral("NB_IN"), QStringLiteral("8"));
    row.SetAttribute(QStringLiteral("Mnemonic"), QStringLiteral("a<b & \"c\""));
    root.AddChild(QStringLiteral("v")).SetText(QStringLiteral("1"));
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
    EXPECT_EQ(back.SaveToBytes(), doc.SaveToBytes());
}

TEST(XMLDoc, RootIsTheDocumentElementAndChildListsHoldElementsOnly)
{
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\"?>\n<!--lead--><?pi x?><Root>\n <!--c--> <row A=\"1\"/> text <row A=\"2\"/></Root>"));
    const TXMLNode root = doc.DocumentElement();
    EXPECT_EQ(root.NodeName(), QStringLiteral("Root"));
    EXPECT_EQ(root.ChildNodes().Count(), 2);
    EXPECT_EQ(root.ChildNodes().Get(1).Attribute(QStringLiteral("A")), QStringLiteral("2"));
    EXPECT_TRUE(root.ChildNodes().Get(2).IsNull());
    EXPECT_TRUE(root.ChildNodes().Get(-1).IsNull());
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
    ASSERT_TRUE(doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R>Fran\xE7" "ais</R>"));
    EXPECT_EQ(doc.DocumentElement().Text(), QStringLiteral("Fran\u00E7ais"));
}

TEST(XMLDoc, MalformedInputGivesAClearError)
{
    for (const QByteArray& bad : {QByteArray("<R><a></R>"), QByteArray(), QByteArray("just text"), QByteArray("\x00\x01\x02", 3),
                                  QByteArray("<!-- only a comment -->")}) {
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadFromBytes(bad));
        EXPECT_FALSE(doc.LastError().isEmpty());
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
    EXPECT_EQ(v.ChildNodes().Count(), 1);
    doc.DocumentElement().ChildNodes().Clear();
    EXPECT_EQ(doc.DocumentElement().ChildNodes().Count(), 0);
    doc.Clear();
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_TRUE(doc.Active());
}

TEST(XMLDoc, ValuesWithLineEndsAndBlanksReadBackAsWritten)
{
    TXMLDocument doc;
    TXMLNode root = doc.AddChild(QStringLiteral("R"));
    const QString values[] = {QStringLiteral("a\r\nb"), QStringLiteral("\r"), QStringLiteral("  "), QStringLiteral("\t"),
                              QStringLiteral("x\ny")};
    for (const QString& v : values) root.AddChild(QStringLiteral("v")).SetText(v);
    root.AddChild(QStringLiteral("row")).SetAttribute(QStringLiteral("A"), QStringLiteral("1\r2"));
    TXMLDocument back;
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    const TXMLNodeList list = back.DocumentElement().ChildNodes();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Get(i).Text(), values[i]) << i;
    EXPECT_EQ(list.Get(5).Attribute(QStringLiteral("A")), QStringLiteral("1\r2"));
}
