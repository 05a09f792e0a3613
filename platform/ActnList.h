// Actions: a command with a caption, a checked state and its group, an image of its list's image list and
// an execute event, shared by the controls linked to it. Qt's own action keeps the caption, the checked,
// enabled and visible states and the hint; a change reaches the links first (while the action still
// holds the old value, so a link can tell whether its control still shows it), then the controls' change
// step.
#pragma once

#include "platform/Types.h"
#include "platform/ImageList.h"

#include <QAction>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class TActionLink;
class TActionList;

class TAction : public QAction {
    Q_OBJECT
public:
    explicit TAction(QObject* AOwner = nullptr);
    // The linked controls forget the action.
    ~TAction() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value);
    // With a group index above 0, checking an action unchecks the others of its list in that group.
    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value);
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int Value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool Value);
    bool Visible() const { return isVisible(); }
    void SetVisible(bool Value);
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& Value);
    // A number in the image list of the action's list; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* Value);

    TNotifyEvent OnExecute;
    // Runs OnExecute with the action as sender; false when it has none or the action is disabled.
    bool Execute();

private:
    friend class TActionLink;
    // Tells every link, then the controls that the action changed.
    template <class F>
    void tellLinks(F f);
    void changed();

    int FGroupIndex = 0;
    int FImageIndex = -1;
    QPointer<TActionList> FActionList;
    std::vector<TActionLink*> FLinks;
};

// The actions of a window and the image list their images come from.
class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QObject* AOwner = nullptr) : QObject(AOwner) {}
    // Not owned: forgotten when the image list goes.
    const TImageList* Images() const { return FImages; }
    void SetImages(const TImageList* Value);
    // The actions whose list this is, in the order they joined it.
    const std::vector<QPointer<TAction>>& Actions() const { return FActions; }

private:
    friend class TAction;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    std::vector<QPointer<TAction>> FActions;
};

// What ties a control to an action. A change of the action first goes through the Set steps of the links
// that say the value is linked (the control's own rules: a descendant overrides the Is...Linked tests and
// the Set steps), then OnChange runs (the control's ActionChange).
class TActionLink {
public:
    TActionLink() = default;
    TActionLink(const TActionLink&) = delete;
    TActionLink& operator=(const TActionLink&) = delete;
    virtual ~TActionLink();

    TAction* Action() const { return FAction; }
    void SetAction(TAction* Value);
    // Runs the action; false when there is none or it has no execute event.
    bool Execute();

    // The control's step after every change of the action (and its removal: the action is then nullptr).
    std::function<void(TAction* Sender)> OnChange;

    virtual bool IsCaptionLinked() const { return FAction != nullptr; }
    virtual bool IsCheckedLinked() const { return FAction != nullptr; }
    virtual bool IsGroupIndexLinked() const { return FAction != nullptr; }
    virtual bool IsEnabledLinked() const { return FAction != nullptr; }
    virtual bool IsVisibleLinked() const { return FAction != nullptr; }
    virtual bool IsHintLinked() const { return FAction != nullptr; }
    virtual bool IsImageIndexLinked() const { return FAction != nullptr; }
    virtual void SetCaption(const QString& /*Value*/) {}
    virtual void SetChecked(bool /*Value*/) {}
    virtual void SetGroupIndex(int /*Value*/) {}
    virtual void SetEnabled(bool /*Value*/) {}
    virtual void SetVisible(bool /*Value*/) {}
    virtual void SetHint(const QString& /*Value*/) {}
    virtual void SetImageIndex(int /*Value*/) {}

private:
    friend class TAction;
    TAction* FAction = nullptr;
};

// A control's Action setter: nullptr drops the link; otherwise the link, made by MakeLink on first use,
// takes Value and runs Changed after every change of the action.
template <class Link, class Make, class Changed>
void LinkAction(std::unique_ptr<Link>& FActionLink, TAction* Value, Make MakeLink, Changed changed)
{
    if (!Value) {
        FActionLink.reset();
        return;
    }
    if (!FActionLink) {
        FActionLink = MakeLink();
        FActionLink->OnChange = [changed](TAction* Sender) {
            if (Sender) changed(Sender);
        };
    }
    FActionLink->SetAction(Value);
}
