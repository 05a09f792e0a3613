// Forms whose controls are built on first need: the build runs once, at the first show (plain or modal), at
// the first use of a control, or when the caption or size is asked for; a relabel before the build is
// left to the build, which then shows the texts of its moment.
#include "platform/Forms.h"

#include "common/TestSupport.h"
#include "platform/StdCtrls.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString gText = QStringLiteral("first");

class LateForm : public TForm {
public:
    LateForm() { SetClientSize(200, 100); }
    FormPart<TLabel> L_Text{this};
    FormPart<TLabel> L_Other{this};
    int builds = 0;
    int relabels = 0;  // relabels that reached the controls

    void Set_Lang()
    {
        if (!Built()) return;
        ++relabels;
        SetCaption(gText);
        L_Text->SetCaption(gText);
    }

protected:
    void BuildControls() override
    {
        ++builds;
        L_Text = new TLabel(this);
        L_Text->setObjectName(QStringLiteral("L_Text"));
        // The build may use what it has just made, through the same members.
        L_Other = new TLabel(this);
        L_Other->move(L_Text->x(), L_Text->y() + 20);
        Set_Lang();
    }
};

struct Trigger {
    const char* name;
    std::function<void(LateForm&)> use;
};

const Trigger kTriggers[] = {
    {"a control", [](LateForm& f) { f.L_Text->Caption(); }},
    {"a control as a pointer", [](LateForm& f) { TLabel* l = f.L_Other; EXPECT_NE(l, nullptr); }},
    {"the caption", [](LateForm& f) { f.Caption(); }},
    {"the client size", [](LateForm& f) { f.ClientWidth(); }},
    {"a plain show", [](LateForm& f) {
         f.show();
         f.hide();
     }},
    {"a modal show", [](LateForm& f) {
         testsupport::StrictScript s;
         s.Push([](ModalRequest&) { return int(mrOk); });
         f.ShowModal();
     }},
    {"EnsureBuilt", [](LateForm& f) { f.EnsureBuilt(); }},
};

}  // namespace

TEST(FormParts, NothingIsBuiltUntilFirstNeed)
{
    LateForm f;
    EXPECT_FALSE(f.Built());
    EXPECT_EQ(f.builds, 0);
    EXPECT_TRUE(f.findChildren<QWidget*>().isEmpty());
    // The frame has its size from the start.
    EXPECT_EQ(f.size(), QSize(200, 100));
}

TEST(FormParts, EachFirstNeedBuildsOnceAndOnlyOnce)
{
    for (const Trigger& t : kTriggers) {
        gText = QStringLiteral("first");
        LateForm f;
        t.use(f);
        EXPECT_TRUE(f.Built()) << t.name;
        EXPECT_EQ(f.builds, 1) << t.name;
        for (const Trigger& again : kTriggers) again.use(f);
        EXPECT_EQ(f.builds, 1) << t.name;
        EXPECT_EQ(f.findChildren<TLabel*>().size(), 2) << t.name;
        EXPECT_EQ(f.L_Other->y(), f.L_Text->y() + 20) << t.name;
    }
}

TEST(FormParts, ARelabelBeforeTheBuildIsLeftToTheBuildAndOneAfterItIsApplied)
{
    struct Case {
        const char* name;
        bool buildFirst;
    };
    for (const Case c : {Case{"relabelled before it is built", false}, Case{"built, then relabelled", true}}) {
        gText = QStringLiteral("first");
        LateForm f;
        if (c.buildFirst) f.EnsureBuilt();
        gText = QStringLiteral("second");
        f.Set_Lang();
        EXPECT_EQ(f.relabels, c.buildFirst ? 2 : 0) << c.name;
        EXPECT_EQ(f.L_Text->Caption(), QStringLiteral("second")) << c.name;
        EXPECT_EQ(f.Caption(), QStringLiteral("second")) << c.name;
    }
}

TEST(FormParts, AFormWithoutABuildStepBehavesAsBefore)
{
    TForm f;
    f.SetCaption(QStringLiteral("plain"));
    f.SetClientSize(120, 80);
    EXPECT_EQ(f.Caption(), QStringLiteral("plain"));
    EXPECT_EQ(f.ClientWidth(), 120);
    EXPECT_TRUE(f.Built());
}

TEST(TPanelBevels, RaisedOuterByDefaultNoneDrawsNoEdge)
{
    struct Case {
        TBevelCut outer, inner;
        bool edge;
    };
    const Case cases[] = {
        {bvRaised, bvNone, true}, {bvLowered, bvNone, true}, {bvNone, bvRaised, true}, {bvNone, bvNone, false},
    };
    TPanel fresh;
    EXPECT_EQ(fresh.BevelOuter(), bvRaised);
    EXPECT_EQ(fresh.BevelInner(), bvNone);
    for (const Case& c : cases) {
        TPanel p;
        p.resize(60, 40);
        p.SetBevelOuter(c.outer);
        p.SetBevelInner(c.inner);
        const QImage img = p.grab().toImage();
        const bool edge = img.pixel(0, 30) != img.pixel(5, 30) || img.pixel(59, 30) != img.pixel(54, 30);
        EXPECT_EQ(edge, c.edge) << c.outer << "/" << c.inner;
    }
}
