// The extra properties of a control look at its parent's: a parent holding other child objects (its layout)
// but no extras of its own counts as a parent without them.
#include "platform/ControlExtras.h"

#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using TExtWidget = TExtControlT<QWidget>;

TEST(ControlExtras, AParentWithALayoutButNoExtrasShowsHints)
{
    QWidget panel;
    auto* layout = new QHBoxLayout(&panel);  // a child object of another kind, found before the control's
    auto* button = new TExtWidget(&panel);
    layout->addWidget(button);
    EXPECT_TRUE(button->ParentShowHint());
    EXPECT_TRUE(button->ShowHint()) << "a parent without the property shows hints";
}

TEST(ControlExtras, ParentShowHintFollowsAParentWithExtras)
{
    TExtWidget parent;
    new QHBoxLayout(&parent);
    auto* child = new TExtWidget(&parent);
    parent.SetShowHint(false);
    EXPECT_FALSE(child->ShowHint());
    parent.SetShowHint(true);
    EXPECT_TRUE(child->ShowHint());
    child->SetShowHint(false);
    EXPECT_FALSE(child->ParentShowHint()) << "setting ShowHint turns ParentShowHint off";
    EXPECT_FALSE(child->ShowHint());
}

}  // namespace
