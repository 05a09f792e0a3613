// The header and footer bar controls of a pop-up: their copies of the looks, button controls, painting and
// the footer's size grip.
#include "controls/dropdown/AdvDropDown_bars.h"

#include "controls/dropdown/AdvDropDown.h"
#include "platform/ClassErrors.h"
#include "platform/ClassErrors_grid.h"
#include "platform/EventGuard.h"

#include <QMouseEvent>

#include <algorithm>

// Turns a drop-down's button items into child TAdvButton controls and lays them out along a bar.
// SetAdvDropDown must come first, because it sets the drop-down whose items CreateButtons reads;
// without one nothing is built. Layout starts from GetButtonArea, which is worked out from the
// bar's current size, so a resize places the buttons again. A click goes from the button's OnClick
// to ButtonClick, which passes the button's Tag, its item index, to the drop-down's event.
// Painting gathers host() and context() afresh each time.
void TDbgList::AssignList(const TDbgList& ListA)
{
    // Assigning a list to itself has to stop here, since clear() would empty the source before it
    // is read.
    if (&ListA == this) return;
    clear();
    for (const auto& b : ListA) push_back(b);
}

TAdvButton* TDbgList::GetItemsEx(int Index) const
{
    // Both checks come before the cast, as a negative int would turn into a huge size_t. A valid
    // index can still give nullptr: the entry is a QPointer and empties when its button is
    // destroyed.
    if (Index < 0) throw platform::EListError(Index);
    if (Index >= Count()) throw platform::Exception(QStringLiteral("Index out of bounds in list read access"));
    return (*this)[static_cast<std::size_t>(Index)].data();
}

void TDbgList::SetItemsEx(int Index, TAdvButton* Value)
{
    if (Index < 0) throw platform::EListError(Index);
    if (Index >= Count()) throw platform::Exception(QStringLiteral("Index out of bounds in list write access"));
    (*this)[static_cast<std::size_t>(Index)] = Value;
}

template <class TLook>
TAdvBarT<TLook>::TAdvBarT(QWidget* AOwner) : TControlT<QWidget>(AOwner), FAppearance(this)
{
    FAppearance.OnChange = [this](TObject*) { AppearanceChanged(); };
    setMouseTracking(true);
}

template <class TLook>
void TAdvBarT<TLook>::SetImages(const TImageList* Value)
{
    // The callback clears FImages so that it does not dangle once the list is gone. A new list is
    // not handed to existing button controls here; UpdateButtons does that.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { SetImages(nullptr); }) : nullptr;
    FImages = Value;
}

template <class TLook>
void TAdvBarT<TLook>::AppearanceChanged()
{
    setVisible(FAppearance.Visible());
    resize(width(), FAppearance.Height());
}

template <class TLook>
TAdvButton* TAdvBarT<TLook>::ButtonControl(int Index) const
{
    return Index >= 0 && Index < ButtonCount() ? FButtonList[static_cast<std::size_t>(Index)].data() : nullptr;
}

template <class TLook>
void TAdvBarT<TLook>::ClearButtons()
{
    for (auto it = FButtonList.rbegin(); it != FButtonList.rend(); ++it) delete it->data();
    FButtonList.clear();
}

// The drop-down's own button items (its DropDownHeader's or DropDownFooter's), not the bar's copy of the look.
template <class TLook>
const auto& dropDownItems(TAdvCustomDropDown& DropDown)
{
    // The two item lists are declared with different types, so the choice is made at compile time:
    // the discarded branch takes no part in deducing the return type.
    if constexpr (std::is_same_v<TLook, TFooterAppearance>) return DropDown.DropDownFooter().Buttons();
    else return DropDown.DropDownHeader().Buttons();
}

template <class TLook>
void TAdvBarT<TLook>::CreateButtons()
{
    if (!FAdvDropDown) return;
    ClearButtons();
    const auto& items = dropDownItems<TLook>(*FAdvDropDown);
    const int areaHeight = GetButtonAreaHeight();
    for (int i = 0; i < items.Count(); ++i) {
        const auto& item = items.GetItem(i);
        auto* b = new TAdvButton(this);
        b->SetAppearance(&FAdvDropDown->ButtonAppearance());
        b->SetCaption(item.Caption());
        b->SetImages(FImages);
        b->SetImageIndex(item.ImageIndex());
        b->setEnabled(item.Enabled());
        if constexpr (std::is_same_v<TLook, TFooterAppearance>) {
            b->SetAdvDropDown(FAdvDropDown);
            b->SetModalResult(item.ModalResult());
        }
        // Measuring needs the look, caption and images set above. An item's own width or height
        // then replaces the measured one if it is above 0, and the height is cut to the area: an
        // item height of 30 in an area of 20 gives 20.
        b->AutoSizeToContent();
        if (item.Width() > 0) b->resize(item.Width(), b->height());
        if (item.Height() > 0) b->resize(b->width(), item.Height());
        if (b->height() > areaHeight) b->resize(b->width(), std::max(0, areaHeight));
        b->SetTag(i);
        b->OnClick = [this](TObject* Sender) { ButtonClick(Sender); };
        b->show();
        FButtonList.emplace_back(b);
    }
    ArrangeButtons();
}

template <class TLook>
void TAdvBarT<TLook>::ArrangeButtons()
{
    if (FButtonList.empty()) return;
    const TRect a = GetButtonArea();
    // Right-aligned buttons are laid from the right edge inwards, so item 0 is the rightmost: with
    // Right at 200 and widths 50 and 40 they start at 150 and 110, and GetCaptionLimit ends the
    // caption at 108.
    int x = FAppearance.ButtonAlignment() == baRight ? a.Right : a.Left;
    for (const auto& p : FButtonList) {
        TAdvButton* b = p.data();
        if (!b) continue;
        // Centred between 0 and the area's bottom, but not above its top: with Top 2 and Bottom
        // 24, a height of 16 gives 4 and a height of 22 gives 2.
        const int top = std::max(a.Top, (a.Bottom - b->height()) / 2);
        if (FAppearance.ButtonAlignment() == baRight) {
            x -= b->width();
            b->move(x, top);
        } else {
            b->move(x, top);
            x += b->width();
        }
    }
}

template <class TLook>
void TAdvBarT<TLook>::UpdateButtons()
{
    if (!FAdvDropDown) return;
    const auto& items = dropDownItems<TLook>(*FAdvDropDown);
    // Refreshes the existing controls by position and neither adds nor removes any. Added items,
    // and changed item sizes or modal results, need CreateButtons.
    for (int i = 0; i < ButtonCount(); ++i) {
        TAdvButton* b = ButtonControl(i);
        if (!b) continue;
        b->SetAppearance(&FAdvDropDown->ButtonAppearance());
        b->SetImages(FImages);
        if (i < items.Count()) {
            b->SetCaption(items.GetItem(i).Caption());
            b->SetImageIndex(items.GetItem(i).ImageIndex());
            b->setEnabled(items.GetItem(i).Enabled());
        }
        // A button has no child controls to size to: it keeps its size (only CreateButtons fits it to its content).
        b->SetAutoSize(true);
    }
    ArrangeButtons();
}

template <class TLook>
TRect TAdvBarT<TLook>::GetCaptionLimit() const
{
    const TAdvButton* last = nullptr;
    for (const auto& p : FButtonList)
        if (p) last = p.data();
    if (!last) return TRect{-1, -1, -1, -1};
    TRect a = GetButtonArea();
    a.Right = last->x() - 2;
    return a;
}

template <class TLook>
void TAdvBarT<TLook>::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    platform::Guarded([&] { ArrangeButtons(); });
}

template <class TLook>
TDropDownBarHost TAdvBarT<TLook>::host() const
{
    TDropDownBarHost h;
    if (FAdvDropDown) {
        h.DropDownBorderWidth = FAdvDropDown->DropDownBorderWidth();
        h.DropDownBorderColor = FAdvDropDown->DropDownBorderColor();
        h.DropDownSizeable = FAdvDropDown->DropDownSizeable();
        h.ButtonAppearance = &FAdvDropDown->ButtonAppearance();
    }
    return h;
}

template <class TLook>
TDropDownBarContext TAdvBarT<TLook>::context(TDropDownBarHost& Host)
{
    TDropDownBarContext c;
    // The context keeps a pointer to the caller's Host, so that object must live until the
    // painting that uses the context is done.
    c.Host = FAdvDropDown ? &Host : nullptr;
    c.Images = FImages;
    c.Sender = this;
    c.OnDrawBackGround = OnDrawBackGround;
    c.OnGetText = OnGetText;
    // The buttons are child controls that paint themselves, so the bar leaves them out.
    c.PaintButtons = false;
    // The caption ends left of the button controls as they are placed.
    if (ButtonCount() > 0) c.ButtonControlsCaptionLimit = GetCaptionLimit();
    return c;
}

// The member templates are defined in this source file, so other units can link only against the
// looks instantiated here.
template class TAdvBarT<THeaderAppearance>;
template class TAdvBarT<TFooterAppearance>;

// ---- Header ----

TAdvHeader::TAdvHeader(QWidget* AOwner) : TAdvBarT(AOwner) {}

void TAdvHeader::SetAdvDropDown(TAdvCustomDropDown* ADropDown)
{
    FAdvDropDown = ADropDown;
    if (!ADropDown) {
        SetImages(nullptr);
        return;
    }
    SetImages(ADropDown->Images());
    FAppearance.Assign(ADropDown->DropDownHeader());
}

THeaderButtons* TAdvHeader::Buttons() const { return FAdvDropDown ? &FAdvDropDown->DropDownHeader().Buttons() : nullptr; }

TRect TAdvHeader::GetButtonArea() const { return HeaderButtonArea(TRect{0, 0, width(), height()}); }

void TAdvHeader::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        TDropDownBarHost h = host();
        PaintHeaderBar(canvas, TRect{0, 0, width(), height()}, FAppearance, context(h));
    });
}

void TAdvHeader::ButtonClick(TObject* Sender)
{
    auto* b = qobject_cast<TAdvButton*>(Sender);
    if (b && FAdvDropDown && FAdvDropDown->OnDropDownHeaderButtonClick)
        FAdvDropDown->OnDropDownHeaderButtonClick(FAdvDropDown, b->Tag());
}

// ---- Footer ----

TAdvFooter::TAdvFooter(QWidget* AOwner) : TAdvBarT(AOwner) {}

void TAdvFooter::SetAdvDropDown(TAdvCustomDropDown* ADropDown)
{
    FAdvDropDown = ADropDown;
    if (!ADropDown) {
        SetImages(nullptr);
        return;
    }
    SetImages(ADropDown->Images());
    FAppearance.Assign(ADropDown->DropDownFooter());
}

TFooterButtons* TAdvFooter::Buttons() const { return FAdvDropDown ? &FAdvDropDown->DropDownFooter().Buttons() : nullptr; }

bool TAdvFooter::ShowsSizeGrip() const
{
    const TDropDownBarHost h = host();
    return FooterShowsSizeGrip(FAppearance, FAdvDropDown ? &h : nullptr);
}

TRect TAdvFooter::GetButtonArea() const { return FooterButtonArea(TRect{0, 0, width(), height()}, ShowsSizeGrip()); }

void TAdvFooter::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        TDropDownBarHost h = host();
        PaintFooterBar(canvas, TRect{0, 0, width(), height()}, FAppearance, context(h));
    });
}

void TAdvFooter::ButtonClick(TObject* Sender)
{
    auto* b = qobject_cast<TAdvButton*>(Sender);
    // TAdvButton::Click hides the drop-down before it calls OnClick, so for a button with a
    // closing modal result this event comes after HideDropDown.
    if (b && FAdvDropDown && FAdvDropDown->OnDropDownFooterButtonClick)
        FAdvDropDown->OnDropDownFooterButtonClick(FAdvDropDown, b->Tag());
}

void TAdvFooter::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton && ShowsSizeGrip() && InSizeGripZone(p.x(), p.y(), width(), height())) {
        // The pop-up is sized from its bottom-right corner.
        if (auto* form = qobject_cast<TDropDownForm*>(window())) form->StartSizing(e->globalPosition().toPoint());
        // Returning here keeps the press accepted; QWidget's handler would ignore it and let it go
        // on to the parent.
        return;
    }
    QWidget::mousePressEvent(e);
}

void TAdvFooter::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (ShowsSizeGrip() && InSizeGripZone(p.x(), p.y(), width(), height())) setCursor(Qt::SizeFDiagCursor);
    else unsetCursor();
    QWidget::mouseMoveEvent(e);
}

void TAdvFooter::mouseReleaseEvent(QMouseEvent* e)
{
    unsetCursor();
    QWidget::mouseReleaseEvent(e);
}

void TAdvFooter::leaveEvent(QEvent* e)
{
    // No move event follows once the pointer has left, so the diagonal cursor would otherwise
    // still be set on the next entry.
    unsetCursor();
    QWidget::leaveEvent(e);
}
