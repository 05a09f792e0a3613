// Completion of typed text with the detail list's captions, on a table of typed prefixes.
#include "controls/dropdown/AdvDetail_complete.h"

#include <gtest/gtest.h>

namespace {

const QStringList Captions = {"Apple", "Apricot", "banana", "Banjo", "Cherry", ""};

struct Typed {
    const char* text;
    int selStart;
    bool matchCase;
    int item;
    const char* shows;
    int typed;
};

class DetailCompletion : public ::testing::TestWithParam<Typed> {};

TEST_P(DetailCompletion, CompletesWithTheFirstCaptionThatStartsWithTheTypedPart)
{
    const Typed& t = GetParam();
    const TCompletion c = CompleteTypedText(t.text, t.selStart, int(Captions.size()),
                                            [](int i) { return Captions[i]; }, t.matchCase);
    EXPECT_EQ(c.Item, t.item) << t.text;
    EXPECT_EQ(c.Text, QString(t.shows)) << t.text;
    EXPECT_EQ(c.TypedLength, t.typed) << t.text;
}

INSTANTIATE_TEST_SUITE_P(Table, DetailCompletion, ::testing::Values(
    Typed{"ap", 2, false, 0, "apple", 2},           // the typed case is kept
    Typed{"apr", 3, false, 1, "apricot", 3},
    Typed{"APRI", 4, false, 1, "APRIcot", 4},
    Typed{"ban", 3, false, 2, "banana", 3},
    Typed{"Ban", 3, true, 3, "Banjo", 3},           // with case: banana does not match
    Typed{"ban", 3, true, 2, "banana", 3},
    Typed{"bx", 2, false, -1, "bx", 2},             // no caption: the text up to the caret
    Typed{"bxyz", 2, false, -1, "bx", 2},           // what stood after the caret is dropped
    Typed{"applesauce", 10, false, -1, "applesauce", 10},
    Typed{"", 0, false, -1, "", 0},                 // an empty typed part matches nothing
    Typed{"cherry pie", 3, false, 4, "cherry", 3}));

TEST(DetailCompletion, KeepsAtMost255CharactersOfTheCaption)
{
    const QString longCaption = "x" + QString(400, u'y');
    const TCompletion c = CompleteTypedText("x", 1, 1, [&](int) { return longCaption; }, false);
    EXPECT_EQ(c.Text.length(), 256);
}

}  // namespace
