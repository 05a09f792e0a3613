// A component's before-destruction step: reached once, while it is still whole, when its parent frees it.
#include "platform/Components.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace {

// Writes what it sees to a log that outlives it.
class Part : public QWidget, public TBeforeDestruction {
public:
    Part(QWidget* parent, QStringList& log) : QWidget(parent), FLog(log)
    {
        // The same object is passed as the widget whose parent is followed and as the receiver of
        // the step.
        platform::CallBeforeDestructionWithParent(this, this);
    }
    ~Part() override { FLog << "destructor"; }
    // Reads a member of Part, so the logged name shows that the step ran before the members were
    // destroyed.
    void BeforeDestruction() override { FLog << "before " + FName; }

private:
    QStringList& FLog;
    QString FName = QStringLiteral("whole");
};

TEST(Components, FreeingTheParentOrAnAncestorRunsTheStepFirst)
{
    // With ancestor set, the parent is itself freed as a child of top, so the step must also work
    // when the deletion comes from further up.
    for (const bool ancestor : {false, true}) {
        SCOPED_TRACE(ancestor);
        QStringList log;
        auto* top = new QWidget;
        auto* parent = new QWidget(top);
        new Part(parent, log);
        delete (ancestor ? top : parent);
        EXPECT_EQ(log, QStringList({"before whole", "destructor"}));
        // Deleting top already took the parent along; only in the other case is top still left to
        // free.
        if (!ancestor) delete top;
    }
}

TEST(Components, TheStepFollowsAMoveToAnotherParent)
{
    QStringList log;
    QWidget first, second;
    auto* part = new Part(&first, log);
    part->setParent(&second);
    {
        // This widget dies at the end of the block, after the part has moved back to second, so
        // its end must not trigger the step.
        QWidget gone;
        part->setParent(&gone);
        part->setParent(&second);
    }
    EXPECT_TRUE(log.isEmpty()) << "a parent it left is not its owner any more";
    delete part;
    EXPECT_EQ(log, QStringList({"destructor"})) << "a component freed by itself runs only its destructor";
}

TEST(Components, APartFreedFirstIsNotCalledWhenItsOldParentGoes)
{
    QStringList log;
    auto* parent = new QWidget;
    // A deleted child leaves its Qt parent, and the step's link to the parent must end too, or
    // freeing the parent would call a dead object.
    delete new Part(parent, log);
    delete parent;
    EXPECT_EQ(log, QStringList({"destructor"}));
}

}  // namespace
