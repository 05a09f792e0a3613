// Loading and the constructor's overridable steps: a descendant's overrides of the button, text and style
// steps are reached once the control is polished or loaded, without undoing what was set meanwhile, and the
// load steps are reached through a base pointer.
#include "DropDownTestKind.h"
#include "controls/dropdown/AdvCalculator_keypad.h"
#include "controls/dropdown/AdvMultiColumnDropDown.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes each overridden construction and layout step, then calls the base.
template <class Base>
class TTracing : public Base {
public:
    using Base::Base;
    std::vector<std::string> trace;
    int count(const std::string& step) const { return int(std::count(trace.begin(), trace.end(), step)); }

    void CreateDropDownButton() override
    {
        trace.push_back("CreateDropDownButton");
        Base::CreateDropDownButton();
    }
    void UpdateDropDownButton() override
    {
        trace.push_back("UpdateDropDownButton");
        Base::UpdateDropDownButton();
    }
    void SetText(const QString& Value) override
    {
        trace.push_back("SetText " + Value.toStdString());
        Base::SetText(Value);
    }
    void SetSelectionColorStyle(TSelectionColorStyle Value) override
    {
        trace.push_back("SetSelectionColorStyle " + std::to_string(int(Value)));
        Base::SetSelectionColorStyle(Value);
    }
    void SetComponentStyle(TQeltStyle AStyle) override
    {
        trace.push_back("SetComponentStyle " + std::to_string(int(AStyle)));
        Base::SetComponentStyle(AStyle);
    }
    void SetEditRect() override
    {
        trace.push_back("SetEditRect");
        Base::SetEditRect();
    }
    void ResizeControl() override
    {
        trace.push_back("ResizeControl");
        Base::ResizeControl();
    }
};

const std::vector<std::string> ConstructionSteps(const QString& text, TSelectionColorStyle sel, TQeltStyle style)
{
    return {"CreateDropDownButton", "UpdateDropDownButton", "SetText " + text.toStdString(),
            "SetSelectionColorStyle " + std::to_string(int(sel)), "SetComponentStyle " + std::to_string(int(style))};
}

std::vector<std::string> withoutLayout(const std::vector<std::string>& t)
{
    std::vector<std::string> r;
    for (const std::string& s : t)
        if (s != "SetEditRect" && s != "ResizeControl") r.push_back(s);
    return r;
}

// Shown for the first time: each construction step reaches the override once, with the values the control
// has now; what was set between construction and showing stays, and so does the button's place.
TEST(DropDownLoading, ADescendantsConstructionStepsAreReachedWhenTheControlIsPolished)
{
    TTracing<TAdvCustomDropDown> e;
    e.resize(150, 24);
    e.SetTextValue(QStringLiteral("abc"));
    e.SetDropDownColor(0x123456);
    e.SetSelectionColor(0x654321);
    e.trace.clear();
    e.show();
    EXPECT_EQ(withoutLayout(e.trace), ConstructionSteps("abc", scOffice2007, tsOffice2007Luna));
    EXPECT_EQ(e.Text(), QStringLiteral("abc"));
    EXPECT_EQ(e.DropDownColor(), 0x123456u) << "the base's part of the style step is not taken again";
    EXPECT_EQ(e.SelectionColor(), 0x654321u);
    EXPECT_EQ(e.Button()->geometry(), QRect(2 + 150 - 17 - 4, 2, 17, 24 - 4)) << "at the client area's right, as high as it";
    EXPECT_TRUE(e.Button()->isVisible());
    e.hide();
    e.trace.clear();
    e.show();
    EXPECT_TRUE(withoutLayout(e.trace).empty()) << "only once";
    // Later calls reach the overrides and the base as always.
    e.SetComponentStyle(tsOffice2003Classic);
    EXPECT_EQ(e.count("SetComponentStyle " + std::to_string(int(tsOffice2003Classic))), 1);
    EXPECT_EQ(e.DropDownColor(), 0xF2F2F2u);
}

// Of a kind's descendant too, and the kind's own defaults set in its constructor stay. A style step the
// program called already reached the descendant: it is not taken again.
TEST(DropDownLoading, AKindsDescendantIsReachedAndTheKindKeepsItsDefaults)
{
    TTracing<TAdvMultiColumnDropDown> e;
    e.SetSelectionColorStyle(scWindowsVista);
    e.trace.clear();
    const TColor line = e.LineColor(), dropDown = e.DropDownColor();
    e.show();
    std::vector<std::string> steps = ConstructionSteps(e.Text(), scWindowsVista, tsOffice2007Luna);
    steps.erase(steps.begin() + 3);
    EXPECT_EQ(withoutLayout(e.trace), steps);
    EXPECT_EQ(e.LineColor(), line);
    EXPECT_EQ(e.DropDownColor(), dropDown);
    EXPECT_EQ(e.DropDownColor(), 0xFFFFFFu) << "the kind's own colour after its style";
}

// Styles are applied on demand: a style step the program has called is not taken again when the control is
// shown or loaded, so what the program or the descendant set after it stays; a step it has not called is
// still taken once, for the descendant.
class TStyledContent : public TAdvCustomDropDown {
public:
    using TAdvCustomDropDown::TAdvCustomDropDown;
    using TAdvCustomDropDown::SetSelectionColorStyle;
    int styles = 0, selections = 0;
    TColor content = clNone;  // the descendant's own colour, set by its style step
    void SetComponentStyle(TQeltStyle AStyle) override
    {
        ++styles;
        TAdvCustomDropDown::SetComponentStyle(AStyle);
        content = AStyle == tsWindows7 ? 0xFDFBFA : 0x111111;
    }
    void SetSelectionColorStyle(TSelectionColorStyle Value) override
    {
        ++selections;
        TAdvCustomDropDown::SetSelectionColorStyle(Value);
    }
};

TEST(DropDownLoading, AStyleStepTheProgramCalledIsNotTakenAgain)
{
    for (const bool load : {false, true}) {
        SCOPED_TRACE(load ? "loaded" : "shown");
        TStyledContent e;
        e.SetComponentStyle(tsWindows7);
        e.content = 0x123456;
        e.SetDropDownColor(0x654321);
        e.SetSelectionColorStyle(scWindowsVista);
        e.SetSelectionColor(0x0000FF);
        if (load) e.Loaded();
        e.show();
        EXPECT_EQ(e.styles, 1);
        EXPECT_EQ(e.selections, 1);
        EXPECT_EQ(e.content, 0x123456u) << "the program's colour after the style stays";
        EXPECT_EQ(e.DropDownColor(), 0x654321u);
        EXPECT_EQ(e.SelectionColor(), 0x0000FFu);
        EXPECT_EQ(e.GetComponentStyle(), tsWindows7);
    }
    // Only the selection style called: the component style still reaches the descendant, once.
    TStyledContent f;
    f.SetSelectionColorStyle(scWindows7);
    f.show();
    f.hide();
    f.show();
    EXPECT_EQ(f.styles, 1);
    EXPECT_EQ(f.selections, 1);
    EXPECT_EQ(f.content, 0x111111u);
    EXPECT_EQ(f.SelectionColor(), 0xFCEBDCu);
}

// Loaded through a base pointer: the construction steps (not yet polished), then the edit rectangle before
// the button's place; the button takes the edit's enabled state.
TEST(DropDownLoading, LoadedLaysOutEditRectThenButtonAndSyncsTheButton)
{
    TTracing<TAdvCustomDropDown> e;
    e.trace.clear();
    e.Button()->setEnabled(false);
    TAdvCustomDropDown* base = &e;
    base->Loaded();
    const std::vector<std::string> steps = ConstructionSteps("", scOffice2007, tsOffice2007Luna);
    ASSERT_GE(e.trace.size(), steps.size() + 2);
    EXPECT_EQ(std::vector<std::string>(e.trace.begin(), e.trace.begin() + long(steps.size())), steps);
    const std::vector<std::string> layout(e.trace.begin() + long(steps.size()), e.trace.end());
    ASSERT_GE(layout.size(), 2u);
    EXPECT_EQ(layout[0], "SetEditRect");
    EXPECT_EQ(layout[1], "ResizeControl");
    EXPECT_TRUE(e.Button()->isEnabled());
    e.trace.clear();
    e.show();
    EXPECT_TRUE(withoutLayout(e.trace).empty()) << "the loader took the construction steps already";
}

// A loader holding a base pointer reaches the load step of each kind.
TEST(DropDownLoading, TheLoadStepsOfTheKindsAreReachedThroughABasePointer)
{
    TAdvMultiColumnDropDown mc;
    mc.Columns().Add();
    for (const char* t : {"one", "two"}) mc.Items().Add().Text().Add(QString::fromLatin1(t));
    ASSERT_EQ(mc.LookupItems().Count(), 0);
    static_cast<TAdvCustomDropDown&>(mc).Loaded();
    EXPECT_EQ(mc.LookupItems().Count(), 2) << "the multi-column list's lookup list";

    struct Pad : TCustomButtonPanel {
        int loaded = 0;
        void Loaded() override
        {
            ++loaded;
            TCustomButtonPanel::Loaded();
        }
    } pad;
    TCustomButtonPanel* padBase = &pad;
    padBase->Loaded();
    EXPECT_EQ(pad.loaded, 1);
    EXPECT_EQ(pad.Buttons().Count(), 28) << "a pad by itself gets its keys";
}

}  // namespace
