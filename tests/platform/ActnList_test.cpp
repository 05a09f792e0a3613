// Actions: a link hears of a change while the action still holds the old value and only where it says the
// value is linked, then the control's change step runs; checking an action of a group unchecks the others
// of its list; the list forgets an image list that goes; links and actions forget each other.
#include "platform/ActnList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// A link that follows the caption only while its control shows the action's, as a control's link does.
class CaptionLink : public TActionLink {
public:
    QString shown;
    QStringList heard;
    bool IsCaptionLinked() const override { return TActionLink::IsCaptionLinked() && shown == Action()->Caption(); }
    void SetCaption(const QString& Value) override
    {
        heard << Action()->Caption() + QStringLiteral(">") + Value;
        shown = Value;
    }
};
}  // namespace

TEST(Action, LinksHearAChangeBeforeItTakesEffectAndOnlyWhereLinked)
{
    TAction a;
    a.SetCaption(QStringLiteral("Old"));
    CaptionLink l;
    int changes = 0;
    l.OnChange = [&](TAction* Sender) {
        EXPECT_EQ(Sender, &a);
        ++changes;
    };
    l.shown = QStringLiteral("Old");
    l.SetAction(&a);
    EXPECT_EQ(changes, 1) << "assigning tells the control";
    a.SetCaption(QStringLiteral("New"));
    EXPECT_EQ(l.heard, QStringList{QStringLiteral("Old>New")});
    EXPECT_EQ(changes, 2);
    l.shown = QStringLiteral("Mine");
    a.SetCaption(QStringLiteral("Newer"));
    EXPECT_EQ(l.heard.size(), 1) << "a control that shows its own caption keeps it";
    EXPECT_EQ(l.shown, QStringLiteral("Mine"));
    EXPECT_EQ(changes, 3);
    a.SetCaption(QStringLiteral("Newer"));
    EXPECT_EQ(changes, 3) << "no change, nothing told";
}

TEST(Action, CheckingOneOfAGroupUnchecksTheOthersOfItsList)
{
    TActionList list;
    TAction a, b, c, other;
    for (TAction* x : {&a, &b, &c}) {
        x->SetActionList(&list);
        x->SetGroupIndex(3);
    }
    other.SetGroupIndex(3);  // in no list
    c.SetGroupIndex(4);
    a.SetChecked(true);
    c.SetChecked(true);
    other.SetChecked(true);
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_TRUE(c.Checked()) << "another group";
    EXPECT_TRUE(other.Checked()) << "another list";
}

TEST(Action, ExecuteRunsOnlyAnEnabledActionWithAnEvent)
{
    TAction a;
    TActionLink l;
    EXPECT_FALSE(l.Execute()) << "no action";
    l.SetAction(&a);
    EXPECT_FALSE(l.Execute()) << "no event";
    int runs = 0;
    a.OnExecute = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &a);
        ++runs;
    };
    EXPECT_TRUE(l.Execute());
    a.SetEnabled(false);
    EXPECT_FALSE(l.Execute());
    EXPECT_EQ(runs, 1);
}

TEST(Action, ActionsLinksAndImageListsForgetEachOtherWhenOneGoes)
{
    TActionLink l;
    TAction* seen = reinterpret_cast<TAction*>(1);
    l.OnChange = [&](TAction* Sender) { seen = Sender; };
    {
        TAction a;
        l.SetAction(&a);
        {
            TActionLink gone;
            gone.SetAction(&a);
        }
        a.SetCaption(QStringLiteral("still fine"));  // the freed link is not told
        EXPECT_EQ(seen, &a);
    }
    EXPECT_EQ(l.Action(), nullptr);
    EXPECT_EQ(seen, nullptr) << "the control hears that its action went";

    TActionList list;
    {
        TImageList images(16, 16);
        list.SetImages(&images);
        EXPECT_EQ(list.Images(), &images);
        {
            TAction inList;
            inList.SetActionList(&list);
            EXPECT_EQ(list.Actions().size(), 1u);
        }
        EXPECT_TRUE(list.Actions().empty()) << "a freed action leaves its list";
    }
    EXPECT_EQ(list.Images(), nullptr);
}
