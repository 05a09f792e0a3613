// A stored cell text: short texts in place, the others as QStrings, and the same text read back whichever
// way it is kept, across writes, moves and swaps between the two forms.
#include "platform/GridCellText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Texts of every length around the inline limit, a null and an empty one, surrogate pairs, and lengths
// whose low size bytes look like the inline tag or a length.
std::vector<QString> samples()
{
    std::vector<QString> v{QString(), QString(QLatin1String("")), QStringLiteral("a"), QStringLiteral("\U0001F600x")};
    // Each length gets a letter of its own, from "cc" at n = 2 to thirteen 'n' at n = 13, so a
    // wrong length or leftover characters show up in the comparison.
    for (int n = 2; n <= 13; ++n) v.push_back(QString(n, QChar(u'a' + n)));
    v.push_back(QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"));  // 10 units
    v.push_back(QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600x"));  // 11 units
    for (int n : {0x80, 0x8B, 0x8080, 0x10000 + 0x80}) v.push_back(QString(n, QChar(u'z')));
    // fromRawData doesn't copy or own the characters; the literal has static storage, so this
    // sample stays valid after the function returns.
    v.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(u"raw"), 3));
    return v;
}

// Null and empty texts both have size 0, so the suffix tells them apart in a failure message: "0
// null" against "0".
std::string label(const QString& s)
{
    return std::to_string(s.size()) + (s.isNull() ? " null" : "");
}

// Checks every way of reading the cell against one expected text. Qt's == treats a null and an
// empty string as equal, so isNull() is compared separately.
void expectHolds(const TCellText& t, const QString& want)
{
    EXPECT_EQ(t.view(), QStringView(want)) << label(want);
    EXPECT_EQ(t.toString(), want) << label(want);
    EXPECT_EQ(t.size(), want.size());
    EXPECT_EQ(t.isEmpty(), want.isEmpty());
    EXPECT_EQ(t.toString().isNull(), want.isNull()) << "a null text stays null, an empty one empty: " << label(want);
    // Null and empty texts must report false here although they are short: the inline form starts
    // at one unit.
    EXPECT_EQ(t.isInline(), want.size() >= 1 && want.size() <= TCellText::InlineMax) << label(want);
}

}  // namespace

// The 23 samples give 529 ordered pairs, each text also following itself, so every change of form
// is made by copy, by move and by clear().
TEST(GridCellText, EveryTextReadsBackAsWrittenAfterAnyOther)
{
    const std::vector<QString> v = samples();
    for (const QString& first : v)
        for (const QString& second : v) {
            TCellText t;
            expectHolds(t, QString());
            t = first;
            expectHolds(t, first);
            QString moved = second;
            t = std::move(moved);
            expectHolds(t, second);
            t = first;
            expectHolds(t, first);
            t.clear();
            expectHolds(t, QString());
        }
}

TEST(GridCellText, ALongTextIsSharedAndLetGoWhenReplaced)
{
    // isDetached() serves as a probe of the reference count: it is true only while big is the sole
    // owner of its characters.
    const QString big(40, QChar(u'x'));
    TCellText t;
    t = big;
    EXPECT_FALSE(big.isDetached()) << "a long text is shared, not copied";
    EXPECT_EQ(t.view().data(), big.constData());
    t = QStringLiteral("short");
    EXPECT_TRUE(big.isDetached()) << "a short text in its place lets the shared one go";
    t = big;
    {
        TCellText other;
        other = QStringLiteral("tiny");
        swap(t, other);
        expectHolds(t, QStringLiteral("tiny"));
        expectHolds(other, big);
    }
    // After the swap, other held the long text, so the end of its scope dropped the last reference
    // besides big's.
    EXPECT_TRUE(big.isDetached()) << "the cell that took it over freed it";
}

TEST(GridCellText, CopiesOutliveTheCellAndMovesLeaveANullText)
{
    QString copy;
    QStringView view;
    {
        TCellText t;
        t = QStringLiteral("r12c3");
        copy = t.toString();
        // This view points into t and dangles once the block ends; only copy may be read after
        // that.
        view = t.view();
        EXPECT_EQ(view, QStringLiteral("r12c3"));
        EXPECT_NE(static_cast<const void*>(copy.constData()), static_cast<const void*>(view.data()))
            << "the copy of an inline text has characters of its own";
    }
    EXPECT_EQ(copy, QStringLiteral("r12c3"));
    for (const QString& s : samples()) {
        TCellText a;
        a = s;
        TCellText b(std::move(a));
        expectHolds(b, s);
        // Reading the moved-from cell is deliberate: being null afterwards is part of what is
        // tested.
        expectHolds(a, QString());
        TCellText c;
        c = QStringLiteral("gone soon");
        c = std::move(b);
        expectHolds(c, s);
        expectHolds(b, QString());
    }
}

TEST(GridCellText, RowsOfCellsRotateAndSwapLikeQStrings)
{
    // Whole rows of mixed cells move the way the store moves them (std::move, std::rotate, std::swap).
    const std::vector<QString> v = samples();
    std::vector<TCellText> cells(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) cells[i] = v[i];
    // The model goes through the same steps as plain QStrings and gives the expected order. After
    // rotating by 5, cells[1] holds v[6], "eeee", and the swap exchanges it with v[3].
    std::vector<QString> model = v;
    std::rotate(cells.begin(), cells.begin() + 5, cells.end());
    std::rotate(model.begin(), model.begin() + 5, model.end());
    std::swap(cells[1], cells[cells.size() - 2]);
    std::swap(model[1], model[model.size() - 2]);
    std::vector<TCellText> wider(cells.size() + 3);
    std::move(cells.begin(), cells.end(), wider.begin() + 3);
    for (const TCellText& c : cells) expectHolds(c, QString());
    for (std::size_t i = 0; i < model.size(); ++i) expectHolds(wider[i + 3], model[i]);
}
