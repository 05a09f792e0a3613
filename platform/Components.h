// Freeing a component as the class library does: a step of the component runs while it is still whole,
// before any of its destructors, when its parent (its owner) frees it.
#pragma once

#include <QWidget>

class TBeforeDestruction {
public:
    virtual ~TBeforeDestruction() = default;
    // Runs before the destructors, so a descendant's overrides are still reached from here.
    virtual void BeforeDestruction() = 0;
};

namespace platform {
// Calls C's BeforeDestruction when the parent W has at that time is freed: a parent is told it is going
// before it frees its children. Follows W to a new parent; nothing once W itself is gone.
void CallBeforeDestructionWithParent(QWidget* W, TBeforeDestruction* C);
}  // namespace platform
