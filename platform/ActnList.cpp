/*
 * Setters on an action return early when the value is unchanged. Otherwise they offer the new
 * value to the links while the action still holds the old one, then store it and run the links'
 * OnChange. Each link holds a pointer to its action, and the action lists its links. SetAction and
 * both destructors keep the two sides in step. An action and its TActionList are paired the same
 * way through SetActionList.
 */
#include "platform/ActnList.h"

#include <algorithm>

// ---- TAction --------------------------------------------------------------------------------------------

TAction::TAction(QObject* AOwner) : QAction(AOwner) {}

TAction::~TAction()
{
    // Each link forgets the action and tells its control.
    const std::vector<TActionLink*> links = FLinks;
    // Each SetAction(nullptr) erases that link from FLinks, so the loop has to run over a copy.
    for (TActionLink* l : links) l->SetAction(nullptr);
    // By now no links are left, so the change step inside reaches no control.
    SetActionList(nullptr);
}

template <class F>
void TAction::tellLinks(F f)
{
    // A copy, because a link step that calls SetAction edits FLinks and would invalidate the
    // loop's iterators.
    const std::vector<TActionLink*> links = FLinks;
    for (TActionLink* l : links) f(*l);
}

void TAction::changed()
{
    const std::vector<TActionLink*> links = FLinks;
    for (TActionLink* l : links)
        if (l->OnChange) l->OnChange(this);
}

void TAction::SetCaption(const QString& Value)
{
    if (Value == text()) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsCaptionLinked()) l.SetCaption(Value);
    });
    setText(Value);
    changed();
}

void TAction::SetChecked(bool Value)
{
    if (Value == isChecked()) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsCheckedLinked()) l.SetChecked(Value);
    });
    // Qt lets only checkable actions be checked, so this must come before setChecked. With A
    // checked in group 2, checking B of the same list sets B, unchecks A with A's own link steps,
    // and only then runs B's change step. The inner calls pass false, so they never search the
    // group again.
    setCheckable(true);
    setChecked(Value);
    // One checked action per group of the list.
    if (Value && FGroupIndex > 0 && FActionList)
        for (const QPointer<TAction>& a : FActionList->Actions())
            if (a && a != this && a->FGroupIndex == FGroupIndex) a->SetChecked(false);
    changed();
}

void TAction::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsGroupIndexLinked()) l.SetGroupIndex(Value);
    });
    FGroupIndex = Value;
    changed();
}

void TAction::SetEnabled(bool Value)
{
    if (Value == isEnabled()) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsEnabledLinked()) l.SetEnabled(Value);
    });
    setEnabled(Value);
    changed();
}

void TAction::SetVisible(bool Value)
{
    if (Value == isVisible()) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsVisibleLinked()) l.SetVisible(Value);
    });
    setVisible(Value);
    changed();
}

void TAction::SetHint(const QString& Value)
{
    // Qt gives the action's text as its tool tip while none is set, so a hint equal to that counts
    // as no change.
    if (Value == toolTip()) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsHintLinked()) l.SetHint(Value);
    });
    setToolTip(Value);
    changed();
}

void TAction::SetImageIndex(int Value)
{
    if (Value == FImageIndex) return;
    tellLinks([&](TActionLink& l) {
        if (l.IsImageIndexLinked()) l.SetImageIndex(Value);
    });
    FImageIndex = Value;
    changed();
}

void TAction::SetActionList(TActionList* Value)
{
    if (Value == FActionList) return;
    if (FActionList) {
        auto& list = FActionList->FActions;
        // Erased from the old list before joining the new one, so an action stands in one list at
        // a time; it joins at the end.
        list.erase(std::remove(list.begin(), list.end(), QPointer<TAction>(this)), list.end());
    }
    FActionList = Value;
    if (Value) Value->FActions.emplace_back(this);
    changed();
}

bool TAction::Execute()
{
    // A true result means only that the handler ran, not that it achieved anything.
    if (!OnExecute || !isEnabled()) return false;
    OnExecute(this);
    return true;
}

// ---- TActionList ----------------------------------------------------------------------------------------

void TActionList::SetImages(const TImageList* Value)
{
    FImages = Value;
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) {
        FImages = nullptr;
        FImagesGone.reset();
    })
                        : nullptr;
}

// ---- TActionLink ----------------------------------------------------------------------------------------

TActionLink::~TActionLink()
{
    if (FAction) {
        auto& links = FAction->FLinks;
        // Unlike SetAction(nullptr), destruction leaves the action without running OnChange.
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TActionLink::SetAction(TAction* Value)
{
    if (Value == FAction) return;
    if (FAction) {
        auto& links = FAction->FLinks;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    // Linking copies no values through the Set steps; OnChange has to fetch them, and it already
    // sees the new action.
    FAction = Value;
    if (FAction) FAction->FLinks.push_back(this);
    if (OnChange) OnChange(FAction);
}

bool TActionLink::Execute() { return FAction && FAction->Execute(); }
