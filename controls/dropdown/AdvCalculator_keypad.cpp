/*
 * Lays out, paints and tracks the mouse over a grid of keys that are plain items in one widget,
 * not child widgets. Keys are created from a table, placed by matching their names, and drawn with
 * the widget style's push button face. Mouse events turn a position into a key index, which drives
 * the hot and pressed states and, after press and release on the same key, the click callback.
 * Keys must exist before they can be arranged, and a resize arranges them again.
 */
#include "controls/dropdown/AdvCalculator_keypad.h"

#include "controls/foundation/AdvObj_button.h"
#include "platform/EventGuard.h"
#include "platform/ImageList.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// The picture object exists from the start, so Image() and SetImage() can dereference it without a
// null check.
TButtonItem::TButtonItem() : FImage(std::make_unique<TBitmap>()) {}

void TButtonItem::Assign(const TButtonItem& Source)
{
    FCaption = Source.FCaption;
    FCaptionColor = Source.FCaptionColor;
    FTag = Source.FTag;
    FImageIndex = Source.FImageIndex;
    FImage->Assign(*Source.FImage);
    FEnabled = Source.FEnabled;
    FName = Source.FName;
}

void TButtonItem::SetRect(const TRect& R)
{
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
}

TButtonItem& TButtonItems::Add()
{
    // Each item is allocated separately, so a reference handed out earlier stays valid when the
    // vector grows.
    FItems.push_back(std::make_unique<TButtonItem>());
    return *FItems.back();
}

TButtonItem& TButtonItems::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    return **FItems.insert(FItems.begin() + Index, std::make_unique<TButtonItem>());
}

void TButtonItems::Assign(const TButtonItems& Source)
{
    // With source and target the same, the clear below would destroy the items that are to be
    // copied.
    if (&Source == this) return;
    FItems.clear();
    for (const auto& item : Source.FItems) Add().Assign(*item);
}

TButtonAppearance::TButtonAppearance()
{
    FFont.SetSize(10);
    FFont.SetStyle(TFontStyles{fsBold});
}

void TButtonAppearance::Assign(const TButtonAppearance& Source)
{
    SetBorderColor(Source.FBorderColor);
    SetBorderColorHot(Source.FBorderColorHot);
    SetBorderColorDown(Source.FBorderColorDown);
    SetColor(Source.FColor);
    SetColorTo(Source.FColorTo);
    SetColorDown(Source.FColorDown);
    SetColorDownTo(Source.FColorDownTo);
    SetColorHot(Source.FColorHot);
    SetColorHotTo(Source.FColorHotTo);
    SetShineColor(Source.FShineColor);
    FGlowColorHot = Source.FGlowColorHot;
    FGlowColorDown = Source.FGlowColorDown;
    FFont.Assign(Source.FFont);
    FTextColor = Source.FTextColor;
    FSpecialTextColor = Source.FSpecialTextColor;
}

// ---------------------------------------------------------------------------------------------------------

TCustomButtonPanel::TCustomButtonPanel(QWidget* AOwner) : TControlT<QWidget>(AOwner)
{
    // Without tracking, Qt sends move events only while a mouse button is held, and the hot key
    // could not follow the pointer.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    FButtonAppearance.OnChange = [this](TObject*) { HandleAppearanceChange(); };
}

// The handler captures a pointer to the pad, so it is removed before the members are destroyed.
TCustomButtonPanel::~TCustomButtonPanel() { FButtonAppearance.OnChange = nullptr; }

TColor TCustomButtonPanel::Color() const
{
    if (!FParentColor || !parentWidget()) return FColor;
    const QColor c = parentWidget()->palette().color(parentWidget()->backgroundRole());
    // TColor keeps red in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void TCustomButtonPanel::SetImages(const TImageList* Value)
{
    // A list destroyed is only forgotten: the keys keep their places until they are arranged again.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) { FImages = nullptr; }) : nullptr;
    FImages = Value;
    ArrangeButtons();
}

void TCustomButtonPanel::SetButtonPanelType(TButtonPanelType Value)
{
    // Changing the type neither creates nor removes keys. Switching to plCustom leaves the
    // existing rectangles as they are.
    FButtonPanelType = Value;
    ArrangeButtons();
}

void TCustomButtonPanel::HandleAppearanceChange()
{
    if (!FAdvDropDown) update();
}

void TCustomButtonPanel::HandleLoaded()
{
    if (!FAdvDropDown) CreateCalculatorButtons();
}

void TCustomButtonPanel::ResetButtons()
{
    // The old keys must go first, as CreateCalculatorButtons returns at once while the list holds
    // a key.
    ClearButtons();
    CreateCalculatorButtons();
}

void TCustomButtonPanel::CreateCalculatorButtons()
{
    if (FButtons.Count() > 0) return;
    if (FButtonPanelType == plCalculator) {
        struct Key {
            const char* caption;
            int tag;
            bool special;
        };
        // The place in this table becomes the index that OnButtonClick reports, not the key's
        // meaning: "0" sits at index 8 with tag 0. Reordering the rows changes the indexes but not
        // the tags.
        static const Key keys[] = {
            {"", ckOn, false},         {"Back", ckBack, true},       {"CE", ckClearEntry, true},
            {"C", ckClear, true},      {"MC", ckMemClear, true},     {"MR", ckMemRecall, true},
            {"MS", ckMemStore, true},  {"M+", ckMemAdd, true},       {"0", 0, false},
            {"1", 1, false},           {"4", 4, false},              {"7", 7, false},
            {"8", 8, false},           {"5", 5, false},              {"2", 2, false},
            {"+/-", ckSign, false},    {".", ckDecimal, false},      {"3", 3, false},
            {"6", 6, false},           {"9", 9, false},              {"/", ckDivide, true},
            {"*", ckMultiply, true},   {"-", ckSubtract, true},      {"+", ckAdd, true},
            {"=", ckEquals, true},     {"1/x", ckReciprocal, false}, {"%", ckPercent, false},
            {"sqrt", ckSqrt, true},
        };
        for (const Key& k : keys) {
            TButtonItem& b = FButtons.Add();
            b.SetCaption(QString::fromLatin1(k.caption));
            // ArrangeButtons finds the keys by these names. The empty caption and the mixed-case
            // "Back" get fixed names; the others are built from the caption, so a changed caption
            // needs the same change there.
            b.SetName(k.tag == ckOn     ? QStringLiteral("BTN_ON")
                      : k.tag == ckBack ? QStringLiteral("BTN_BACK")
                                        : "BTN_" + QString::fromLatin1(k.caption));
            b.SetTag(k.tag);
            b.SetSpecial(k.special);
            // DrawButton picks its text colour by the Special flag, so this value does not affect
            // the painting.
            if (k.special) b.SetCaptionColor(0x80);
        }
    }
    ArrangeButtons();
}

void TCustomButtonPanel::GetButtonsRect(TRect& R) const
{
    R = Rect(FOffSetX, FOffSetY, width() - FOffSetX, height() - FOffSetY);
}

void TCustomButtonPanel::ArrangeButtons()
{
    if (FButtonPanelType != plCalculator || FButtons.Count() == 0) return;
    TRect B;
    GetButtonsRect(B);
    const int L = B.Left, T = B.Top, g = 4;
    // Six columns share the width, with a gap after the first and the fourth. A pad of 222 by 160
    // leaves 206 by 144 inside the margins, so W = (206 - 8) / 6 = 33 and H = (144 - 4) / 5 = 28.
    const int W = (B.Width() - 2 * g) / 6;
    const int H = (B.Height() - g) / 5;
    const int Y1 = T + H + g;
    // The step is one less than the key height, so neighbours overlap by a pixel and share a
    // border line. In the example the rows start at 40, 67, 94 and 121.
    const int rows[4] = {Y1, Y1 + (H - 1), Y1 + 2 * (H - 1), Y1 + 3 * (H - 1)};
    int cols[6];
    cols[0] = L;
    cols[1] = cols[0] + W + g;
    cols[2] = cols[1] + W - 1;
    cols[3] = cols[2] + W - 1;
    cols[4] = cols[3] + W + g;
    cols[5] = cols[4] + W - 1;
    // Key captions by column, top row to bottom row.
    static const char* grid[6][4] = {{"MC", "MR", "MS", "M+"}, {"7", "4", "1", "0"},  {"8", "5", "2", "+/-"},
                                     {"9", "6", "3", "."},     {"/", "*", "-", "+"},  {"sqrt", "%", "1/x", "="}};
    for (int i = 0; i < FButtons.Count(); ++i) {
        TButtonItem& b = FButtons.Items(i);
        if (b.Name() == QLatin1String("BTN_ON")) {
            b.SetRect(Rect(L, T, L + W, T + H));
            continue;
        }
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 4; ++r)
                if (b.Name() == "BTN_" + QLatin1String(grid[c][r]))
                    b.SetRect(Rect(cols[c], rows[r], cols[c] + W, rows[r] + H));
    }
    // The top row ends flush with the last column, at 211 in the example, not at the margin. Back,
    // CE and C share the width from 45 on: W2 = (211 - 45 - 8) / 3 = 52, and C runs on to E to
    // take up the remainder.
    const int E = cols[5] + W;
    const int X0 = L + W + g;
    const int W2 = (E - X0 - 2 * g) / 3;
    for (int i = 0; i < FButtons.Count(); ++i) {
        TButtonItem& b = FButtons.Items(i);
        if (b.Name() == QLatin1String("BTN_BACK")) b.SetRect(Rect(X0, T, X0 + W2, T + H));
        else if (b.Name() == QLatin1String("BTN_CE")) b.SetRect(Rect(X0 + W2 + g, T, X0 + 2 * W2 + g, T + H));
        else if (b.Name() == QLatin1String("BTN_C")) b.SetRect(Rect(X0 + 2 * (W2 + g), T, E, T + H));
    }
}

void TCustomButtonPanel::GetButtonRect(int Index, TRect& R) const
{
    R = validIndex(Index) ? FButtons.Items(Index).GetRect() : Rect(-1, -1, -1, -1);
}

int TCustomButtonPanel::ButtonAtPos(int X, int Y) const
{
    for (int i = 0; i < FButtons.Count(); ++i) {
        const TRect r = FButtons.Items(i).GetRect();
        // Right and bottom edges lie outside the key. On a border shared by two neighbours the key
        // earlier in the list wins.
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TCustomButtonPanel::GetButtonSize(TSize& Size)
{
    Size = TSize{0, 0};
    TBitmap measure;
    measure.SetSize(1, 1);
    // The pad's own font, not the keys' look.
    measure.Canvas().SetFont(canvasFontOf(font()));
    int cw = 0, ch = 0, iw = 0, ih = 0;
    bool anyCaption = false, anyImage = false;
    for (int i = 0; i < FButtons.Count(); ++i) {
        const TButtonItem& b = FButtons.Items(i);
        if (!b.Caption().isEmpty()) {
            const TSize s = measure.Canvas().TextExtent(b.Caption());
            cw = std::max(cw, s.cx);
            ch = std::max(ch, s.cy);
            anyCaption = true;
        }
        if (!b.Image().Empty()) {
            iw = std::max(iw, b.Image().Width());
            ih = std::max(ih, b.Image().Height());
            anyImage = true;
        } else if (FImages && b.ImageIndex() >= 0) {
            iw = std::max(iw, FImages->Width());
            ih = std::max(ih, FImages->Height());
            anyImage = true;
        }
    }
    const int gap = anyImage && anyCaption ? FCaptionGap : 0;
    if (FButtonLayout == ilCaptionLeft || FButtonLayout == ilCaptionRight) {
        // Side by side, the widths add up and the taller part sets the height. With offsets of 4,
        // no gap, 16 by 16 images and captions up to 30 by 14, the size is 8 + 16 + 30 = 54 by 16
        // + 8 = 24.
        Size.cx = 2 * FButtonOffSetX + iw + gap + cw;
        Size.cy = std::max(ih, ch) + 2 * FButtonOffSetY;
    } else {
        Size.cx = std::max(iw, cw) + 2 * FButtonOffSetX;
        Size.cy = 2 * FButtonOffSetY + ih + gap + ch;
    }
}

void TCustomButtonPanel::DrawButton(int Index, TCanvas* Canvas)
{
    if (!validIndex(Index) || !Canvas) return;
    TRect R;
    GetButtonRect(Index, R);
    if (R == Rect(-1, -1, -1, -1)) return;
    const TButtonItem& b = FButtons.Items(Index);
    // Fills with the brush the caller left on the canvas; HandlePaint has set it to the background
    // colour.
    Canvas->FillRect(R);
    // The face is the widget style's push button in the key's state.
    // A disabled pad shows every key disabled, whatever key the mouse held or was over.
    const bool down = isEnabled() && Index == FButtonDown, hot = isEnabled() && Index == FButtonHot;
    Canvas->PaintWithQt([&](QPainter& p) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = QRect(R.Left, R.Top, R.Width(), R.Height());
        // Replaces the state that initFrom took from the whole pad, whose focus or hover would
        // otherwise show on every key.
        opt.state = QStyle::State_Raised;
        // A disabled key keeps the normal face (it only takes no hot or pressed state).
        if (isEnabled()) opt.state |= QStyle::State_Enabled;
        if (down) opt.state = (opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
        else if (hot) opt.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    });
    int iw = 0, ih = 0;
    const bool picture = !b.Image().Empty();
    const bool listImage = !picture && FImages && b.ImageIndex() >= 0;
    if (picture) {
        iw = b.Image().Width();
        ih = b.Image().Height();
    } else if (listImage) {
        iw = FImages->Width();
        ih = FImages->Height();
    }
    const bool hasImage = picture || listImage;
    auto drawImage = [&](int x, int y) {
        if (picture) Canvas->Draw(x, y, b.Image());
        else if (listImage) FImages->Draw(*Canvas, x, y, b.ImageIndex(), b.Enabled());
    };
    TRect C = Rect(R.Left + FButtonOffSetX, R.Top + FButtonOffSetY, R.Right - FButtonOffSetX, R.Bottom - FButtonOffSetY);
    TFont f = FButtonAppearance.Font();
    f.SetColor(b.Special() ? FButtonAppearance.SpecialTextColor() : FButtonAppearance.TextColor());
    Canvas->SetFont(f);
    Canvas->Brush().SetStyle(bsClear);
    const bool sideways = FButtonLayout == ilCaptionLeft || FButtonLayout == ilCaptionRight;
    // The caption is centred unless an image sits beside it; then it starts at the left, next to
    // the image.
    const unsigned fmt = DT_SINGLELINE | DT_VCENTER | ((!sideways || !hasImage) ? DT_CENTER : DT_LEFT);
    const QString caption = b.Caption();
    auto vcentre = [&](const TRect& r) { return r.Top + (r.Height() - ih) / 2; };
    switch (FButtonLayout) {
    case ilCaptionLeft:
        if (!caption.isEmpty()) {
            C.Right -= iw;
            TRect t = C;
            Canvas->DrawText(caption, t, fmt);
            if (hasImage) drawImage(C.Left + Canvas->TextWidth(caption) + FCaptionGap, vcentre(C));
        } else if (hasImage) {
            drawImage(C.Left, vcentre(C));
        }
        break;
    case ilCaptionRight: {
        if (hasImage) drawImage(C.Left, vcentre(C));
        TRect t = C;
        if (hasImage) t.Left = C.Left + iw + FCaptionGap;
        Canvas->DrawText(caption, t, fmt);
        break;
    }
    case ilCaptionTop:
        if (!caption.isEmpty()) {
            C.Bottom -= ih;
            TRect t = C;
            Canvas->DrawText(caption, t, fmt);
            if (hasImage) drawImage(C.Left, C.Top + Canvas->TextHeight(caption) + FCaptionGap);
        } else if (hasImage) {
            drawImage(C.Left, vcentre(C));
        }
        break;
    case ilCaptionBottom: {
        // Without a caption the image is centred vertically; with one it goes to the top and the
        // caption takes the height left below.
        const int top = caption.isEmpty() ? vcentre(C) : C.Top;
        if (hasImage) drawImage(C.Left, top);
        TRect t = C;
        t.Top = top + ih + FCaptionGap;
        Canvas->DrawText(caption, t, fmt);
        break;
    }
    }
    // The clear brush was for the text only; the next key's FillRect needs a solid one again.
    Canvas->Brush().SetStyle(bsSolid);
}

void TCustomButtonPanel::paintEvent(QPaintEvent*)
{
    platform::GuardedPaint(this, [this] { HandlePaint(); });
}

void TCustomButtonPanel::HandlePaint()
{
    TCanvas canvas(this);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Rect(0, 0, width(), height()));
    if (!FAdvDropDown) {
        canvas.Pen().SetColor(clBlack);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(0, 0, width(), height());
        canvas.Brush().SetStyle(bsSolid);
    }
    for (int i = 0; i < FButtons.Count(); ++i)
        if (i != FButtonHot) DrawButton(i, &canvas);
    // Neighbouring keys overlap by a pixel, so the hot key is painted after them to keep its whole
    // outline.
    if (validIndex(FButtonHot)) DrawButton(FButtonHot, &canvas);
}

void TCustomButtonPanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    platform::Guarded([this] { ArrangeButtons(); });
}

void TCustomButtonPanel::InvalidateButton(int Index)
{
    TRect r;
    GetButtonRect(Index, r);
    if (r.Left < 0 && r.Right < 0) return;
    // The area grows by 8 on each side: a key at 45, 40 of size 33 by 28 updates 37, 32 with size
    // 49 by 44.
    update(QRect(r.Left - 8, r.Top - 8, r.Width() + 16, r.Height() + 16));
}

void TCustomButtonPanel::DoButtonClick(int Index)
{
    if (OnButtonClick) OnButtonClick(this, Index);
}

void TCustomButtonPanel::SetButtonHot(int Index)
{
    // A disabled key is refused and the previous hot key stays; -1 is no valid index, so it passes
    // and clears the state.
    if (Index == FButtonHot || (validIndex(Index) && !FButtons.Items(Index).Enabled())) return;
    const int old = FButtonHot;
    FButtonHot = Index;
    if (old >= 0) InvalidateButton(old);
    if (Index >= 0) InvalidateButton(Index);
}

void TCustomButtonPanel::SetButtonDown(int Index)
{
    if (Index == FButtonDown || (validIndex(Index) && !FButtons.Items(Index).Enabled())) return;
    const int old = FButtonDown;
    FButtonDown = Index;
    if (old >= 0) InvalidateButton(old);
    if (Index >= 0) InvalidateButton(Index);
}

void TCustomButtonPanel::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    platform::Guarded([&] {
        const int i = ButtonAtPos(e->position().toPoint().x(), e->position().toPoint().y());
        if (validIndex(i) && FButtons.Items(i).Enabled()) SetButtonDown(i);
    });
}

void TCustomButtonPanel::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    platform::Guarded([&] {
        const int i = ButtonAtPos(e->position().toPoint().x(), e->position().toPoint().y());
        // Over a gap or a disabled key -1 is passed, because SetButtonHot would ignore a disabled
        // index and leave the previous key hot.
        SetButtonHot(validIndex(i) && FButtons.Items(i).Enabled() ? i : -1);
    });
}

void TCustomButtonPanel::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    platform::Guarded([&] {
        // The index is kept aside so that the pressed state is cleared before the click handler
        // runs; a handler that rebuilds the keys then finds none held.
        int taken = -1;
        if (FButtonDown >= 0) {
            const int i = ButtonAtPos(e->position().toPoint().x(), e->position().toPoint().y());
            if (i == FButtonDown) taken = i;
            SetButtonDown(-1);
        }
        if (taken >= 0) DoButtonClick(taken);
    });
}

void TCustomButtonPanel::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // Only the hot state ends here. A held key stays pressed, since Qt keeps sending mouse events
    // to this widget until the button is released.
    platform::Guarded([this] { SetButtonHot(-1); });
}
