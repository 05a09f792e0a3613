// The header and footer bars of a drop-down's pop-up: controls made from the edit's looks, with their push
// buttons and, on the footer, the size grip.
#pragma once

#include "controls/dropdown/AdvDropDown_headerfooter.h"
#include "platform/Controls.h"
#include "platform/ImageList.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class TAdvCustomDropDown;
class TAdvButton;

// The bars' list of button controls. GetItemsEx and SetItemsEx check the index: past the end they raise
// "Index out of bounds in list read access" / "... write access" (platform::Exception), below 0 the list's
// own EListError.
class TDbgList : public std::vector<QPointer<TAdvButton>> {
public:
    int Count() const { return static_cast<int>(size()); }
    // Clears, then appends every entry of ListA in order.
    void AssignList(const TDbgList& ListA);
    TAdvButton* GetItemsEx(int Index) const;
    void SetItemsEx(int Index, TAdvButton* Value);
};

// What both bars share: a copy of the drop-down's look, the button controls, painting.
template <class TLook>
class TAdvBarT : public TControlT<QWidget> {
public:
    explicit TAdvBarT(QWidget* AOwner);
    TLook& Appearance() { return FAppearance; }
    void SetAppearance(const TLook& Value) { FAppearance.Assign(Value); }
    const TImageList* Images() const { return FImages; }
    // The list's destruction sets Images back to none.
    void SetImages(const TImageList* Value);
    TAdvCustomDropDown* AdvDropDown() const { return FAdvDropDown; }
    // Takes the drop-down's image list and a copy of its look; nullptr forgets both.
    virtual void SetAdvDropDown(TAdvCustomDropDown* ADropDown) = 0;
    // Rebuilds the button controls from the look's items.
    void BuildButtons() { if (FAdvDropDown) CreateButtons(); }
    virtual void CreateButtons();
    virtual void ClearButtons();
    virtual void ArrangeButtons();
    virtual void UpdateButtons();
    // The button controls, in item order.
    int ButtonCount() const { return static_cast<int>(FButtonList.size()); }
    TAdvButton* ButtonControl(int Index) const;
    const TDbgList& ButtonList() const { return FButtonList; }
    virtual TRect GetButtonArea() const = 0;
    int GetButtonAreaHeight() const { return GetButtonArea().Height(); }
    // The caption's right limit: 2 pixels left of the last button; (-1, -1, -1, -1) without buttons.
    TRect GetCaptionLimit() const;
    void AppearanceChanged();

    TDrawBackGroundEvent OnDrawBackGround;
    TGetTextEvent OnGetText;

protected:
    void resizeEvent(QResizeEvent* e) override;
    TDropDownBarHost host() const;
    TDropDownBarContext context(TDropDownBarHost& Host);
    virtual void ButtonClick(TObject* Sender) = 0;
    TLook FAppearance;
    const TImageList* FImages = nullptr;
    TImageListFreeNotification FImagesGone;
    QPointer<TAdvCustomDropDown> FAdvDropDown;
    TDbgList FButtonList;
};

class TAdvHeader : public TAdvBarT<THeaderAppearance> {
    Q_OBJECT
public:
    explicit TAdvHeader(QWidget* AOwner);
    void SetAdvDropDown(TAdvCustomDropDown* ADropDown) override;
    // The drop-down's header items, nullptr without a drop-down.
    THeaderButtons* Buttons() const;
    TRect GetButtonArea() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void ButtonClick(TObject* Sender) override;
};

class TAdvFooter : public TAdvBarT<TFooterAppearance> {
    Q_OBJECT
public:
    explicit TAdvFooter(QWidget* AOwner);
    void SetAdvDropDown(TAdvCustomDropDown* ADropDown) override;
    TFooterButtons* Buttons() const;
    TRect GetButtonArea() const override;
    // The look asks for a grip and the drop-down may be resized.
    bool ShowsSizeGrip() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void ButtonClick(TObject* Sender) override;
};
