// TAsgCustomCombo: the owner-painted combo box's look (button and border colours, flat look), its caption label
// and its focus colouring.
#include "controls/grid_edit/AsgCombo.h"

#include "platform/StringGrid.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// Paints a combo's button and frame over what the base class draws, and manages a caption label
// and the colours for focus, flat look and disabled state. The appearance setters store a value
// and then request a repaint or call placeLabel, which rebuilds the label from the stored fields.
// The mouse and focus handlers keep the hover and focus flags that paintsItself, PaintOver and
// paintFlatFrame read. Colours set while FLoading holds are remembered as the loaded colour, and
// Loaded must run after the properties are set to apply them and end that phase.
TAsgCustomCombo::TAsgCustomCombo(QWidget* AOwner) : TCustomComboBox(AOwner)
{
    FButtonWidth = (QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16) + 2;
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // could not follow the pointer over the drop-down button.
    setMouseTracking(true);
}

TAsgCustomCombo::~TAsgCustomCombo()
{
    // The label is a sibling (a child of the combo's parent): it goes with the combo.
    delete FLabel.data();
}

void TAsgCustomCombo::SelectItem(const QString& AString)
{
    const int i = IndexOfItem(AString);
    // A text that is not in the list leaves the selection as it was.
    if (i >= 0) SetItemIndex(i);
}

void TAsgCustomCombo::SetFlat(bool Value)
{
    if (Value != FFlat) {
        FFlat = Value;
        // A flat combo draws its own one-line frame instead of the 3-D edge.
        setFrame(!Value);
    }
    // The colour follows the setting also when it stays as it was.
    if (FFlatParentColor && Value) {
        // Goes straight to the base class, because the own SetColor would clear FParentColor.
        if (parentWidget()) TCustomComboBox::SetColor(parentBrushColor());
    } else {
        TCustomComboBox::SetColor(FLoadedColor);
    }
    update();
}

void TAsgCustomCombo::SetColor(TColor Value)
{
    // Later colours are not kept here, so SetFlat goes back to the colour from loading and not to
    // a passing one such as the focus colour.
    if (FLoading) FLoadedColor = Value;
    FParentColor = false;
    TCustomComboBox::SetColor(Value);
}

void TAsgCustomCombo::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value && parentWidget()) TCustomComboBox::SetColor(parentBrushColor());
}

TColor TAsgCustomCombo::parentBrushColor() const
{
    QWidget* p = parentWidget();
    if (!p) return Color();
    if (auto* grid = dynamic_cast<TStringGrid*>(p)) return grid->Color();
    const QColor c = p->palette().color(p->backgroundRole());
    // TColor keeps red in the lowest byte. Red 255, green 128 and blue 0 give 0x0080FF.
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

void TAsgCustomCombo::Loaded()
{
    FLoading = false;
    if (FDropWidth > 0) SetDroppedWidth(FDropWidth);
    // Gives SetEnabled a colour to restore before the first disabling has saved one.
    FOldColor = FLoadedColor;
    if (!(FFlatParentColor && !FFlat)) TCustomComboBox::SetColor(FLoadedColor);
    if (FLabel && !FLabelAlwaysEnabled) FLabel->setEnabled(isEnabled());
    if (FLabel && usesParentFont()) FLabel->setFont(font());
    placeLabel();
    Init();
}

void TAsgCustomCombo::SetLabelFont(const TFont& Value)
{
    if (!usesParentFont()) FLabelFont = Value;
    placeLabel();
}

void TAsgCustomCombo::changeEvent(QEvent* e)
{
    TCustomComboBox::changeEvent(e);
    // The parent's font (or the combo's own) changed: a label that follows the combo's font follows it.
    if (e->type() == QEvent::FontChange && FLabel && usesParentFont()) {
        FLabel->setFont(font());
        placeLabel();
    }
}

void TAsgCustomCombo::SetEtched(bool Value)
{
    FEtched = Value;
    update();
}

void TAsgCustomCombo::SetButtonWidth(int Value)
{
    // Widths outside 14 to 32 are ignored, not clamped: 14 and 32 are taken, while 13 and 33 leave
    // the old width.
    if (Value < 14 || Value > 32) return;
    FButtonWidth = Value;
    update();
}

void TAsgCustomCombo::SetDropWidth(int Value)
{
    FDropWidth = Value;
    // Zero or less is stored, but the width of the list stays as it is.
    if (Value > 0) SetDroppedWidth(Value);
}

void TAsgCustomCombo::SetBorderColor(TColor Value)
{
    if (Value == FBorderColor) return;
    FBorderColor = Value;
    update();
}

void TAsgCustomCombo::SetFlatLineColor(TColor Value)
{
    FFlatLineColor = Value;
    update();
}

void TAsgCustomCombo::SetFlatParentColor(bool Value)
{
    FFlatParentColor = Value;
    update();
}

void TAsgCustomCombo::SetButtonColor(TColor Value)
{
    FButtonColor = Value;
    update();
}

QString TAsgCustomCombo::LabelCaption() const
{
    return FLabel ? FLabel->text() : QString();
}

void TAsgCustomCombo::SetLabelCaption(const QString& Value)
{
    if (!FLabel) {
        // Created with the first caption. It shares the combo's parent, so placeLabel can use the
        // combo's geometry without converting coordinates.
        FLabel = new QLabel(parentWidget());
        FLabel->setBuddy(this);
        FLabel->setFont(usesParentFont() ? font() : FLabelFont.ToQFont());
    }
    FLabel->setText(Value);
    placeLabel();
}

void TAsgCustomCombo::SetLabelPosition(AsgCombo::TLabelPosition Value)
{
    FLabelPosition = Value;
    placeLabel();
}

void TAsgCustomCombo::SetLabelMargin(int Value)
{
    FLabelMargin = Value;
    placeLabel();
}

void TAsgCustomCombo::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    placeLabel();
}

void TAsgCustomCombo::SetLabelAlwaysEnabled(bool Value)
{
    FLabelAlwaysEnabled = Value;
    placeLabel();
}

void TAsgCustomCombo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    setGeometry(ALeft, ATop, AWidth, AHeight);
    placeLabel();
}

void TAsgCustomCombo::SetEnabled(bool Value)
{
    // A second disabling must not get past here: it would save the parent's colour as FOldColor
    // and lose the combo's own.
    if (Value == isEnabled()) return;
    if (FFlat && !FLoading) {
        if (!Value) {
            FOldParentColor = FParentColor;
            FOldColor = Color();
            SetParentColor(true);
        } else {
            const TColor old = FOldColor;
            const bool oldParent = FOldParentColor;
            SetColor(old);
            // Has to follow SetColor, which clears FParentColor. If the combo followed its parent
            // before, the parent's colour replaces the restored one here.
            SetParentColor(oldParent);
        }
    }
    setEnabled(Value);
    if (FLabel && !FLabelAlwaysEnabled) FLabel->setEnabled(Value);
    placeLabel();
}

void TAsgCustomCombo::SetVisible(bool Value)
{
    setVisible(Value);
    // A sibling is not hidden along with the combo, so the label needs its own call.
    if (FLabel) FLabel->setVisible(Value);
}

// Works out font, size, place and visibility anew from the current fields, so it can be called
// after any change and as often as needed. Without a label it does nothing.
void TAsgCustomCombo::placeLabel()
{
    if (!FLabel) return;
    FLabel->setAutoFillBackground(!FLabelTransparent);
    QFont f = usesParentFont() ? font() : FLabelFont.ToQFont();
    // A focused combo with FocusLabel keeps its label bold.
    if (FHasFocus && FFocusLabel) f.setBold(true);
    FLabel->setFont(f);
    const QFontMetrics fm(FLabel->font());
    // Measured after the font is set, since the bold face of a focused label is wider.
    const int w = fm.boundingRect(QRect(0, 0, 1000, 255), Qt::TextSingleLine, FLabel->text()).width();
    FLabel->resize(w, fm.height());
    // The combo's places are the first of the drop-down controls' places, in their order.
    FLabel->move(
        LabelPlacement(static_cast<::TLabelPosition>(FLabelPosition), geometry(), w, FLabel->size(), FLabelMargin));
    // isHidden reports an explicit hide. isVisible would also be false while the parent is not
    // shown yet, and the label would then be hidden for good.
    FLabel->setVisible(!isHidden());
}

void TAsgCustomCombo::CloseUp()
{
    TCustomComboBox::CloseUp();
    update();
    // Called after the base class has done its closing, so the handler runs last.
    if (OnDropUp) OnDropUp(this);
}

void TAsgCustomCombo::DoEnter(Qt::FocusReason Reason)
{
    FHasFocus = true;
    if (FFocusColor != clNone) SetColor(FFocusColor);
    if (FLabel && FFocusLabel) {
        QFont f = FLabel->font();
        f.setBold(true);
        FLabel->setFont(f);
    }
    update();
    TCustomComboBox::DoEnter(Reason);
}

void TAsgCustomCombo::DoExit(QWidget* NewFocus)
{
    FHasFocus = false;
    if (FFocusColor != clNone && FNormalColor != clNone) SetColor(FNormalColor);
    if (FLabel) {
        QFont f = FLabel->font();
        f.setBold(false);
        FLabel->setFont(f);
    }
    update();
    TCustomComboBox::DoExit(NewFocus);
}

bool TAsgCustomCombo::paintsItself() const
{
    // Comes before the other tests: under FIsVista without a button colour, neither the flat look
    // nor a border colour is painted.
    if (FIsVista && FButtonColor == clNone) return false;
    return FFlat || FButtonColor != clNone || FBorderColor != clNone ||
           (FFocusBorderColor != clNone && FHasFocus) || (!isEnabled() && FIsThemed && !FDisabledBorder);
}

// Draws the button first, then the frame, and last the flat line, which therefore covers the
// frame's bottom edge.
void TAsgCustomCombo::PaintOver(QPainter& p)
{
    if (!paintsItself()) return;
    const QRect r = rect();
    // The drop-down button in its own colours.
    if (FButtonColor != clNone) {
        // With a width of 100, a height of 21 and FButtonWidth 18, the button spans x 84 to 98 and
        // y 1 to 19. The face fills 85 to 97, which leaves x 84 free for the separator line.
        QRect b(r.width() - FButtonWidth + 2, 1, FButtonWidth - 3, r.height() - 2);
        const bool down = QApplication::mouseButtons() != Qt::NoButton && FButtonHover;
        // A pressed button without its own colour falls back to the hot colour, and then to the
        // normal one.
        TColor face = down && FButtonColorDown != clNone ? FButtonColorDown
                      : FButtonHover && FButtonColorHot != clNone ? FButtonColorHot
                                                                   : FButtonColor;
        p.fillRect(b.adjusted(1, 1, -1, -1), platform::ToQColor(face));
        if (FButtonBorderColor != clNone) {
            p.setPen(platform::ToQColor(FButtonBorderColor));
            p.drawLine(b.left(), b.top(), b.left(), b.bottom());
        }
        const TColor arrow = down && FButtonTextColorDown != clNone ? FButtonTextColorDown
                             : FButtonTextColor != clNone          ? FButtonTextColor
                                                                   : clBlack;
        // A triangle pointing down, placed from the button's top left corner. For a button at 84,
        // 1 its base runs from x 88 to 94 at y 8 and its tip is at 91, 11.
        const QPoint pts[3] = {QPoint(b.left() + 4, b.top() + 7), QPoint(b.left() + 10, b.top() + 7),
                               QPoint(b.left() + 7, b.top() + 10)};
        p.setPen(platform::ToQColor(arrow));
        p.setBrush(platform::ToQColor(arrow));
        p.drawPolygon(pts, 3);
        p.setBrush(Qt::NoBrush);
    }
    // The frame, by precedence.
    TColor frame = clNone;
    // The first match wins. A focus border colour without a border colour draws nothing while the
    // combo is unfocused, and it also keeps the flat frame from being drawn.
    if (!isEnabled() && FIsThemed && !FDisabledBorder)
        frame = 0xB99D7F;
    else if (FBorderColor != clNone && !(FHasFocus && FFocusBorderColor != clNone))
        frame = FBorderColor;
    else if (FFocusBorderColor != clNone)
        frame = FHasFocus ? FFocusBorderColor : clNone;
    else if (FFlat)
        paintFlatFrame(p);
    if (frame != clNone) {
        p.setPen(platform::ToQColor(frame));
        // Qt draws an outline one pixel beyond the rectangle's right and bottom, hence the
        // reduction by one.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (FFlat && FFlatLineColor != clNone) {
        p.setPen(platform::ToQColor(FFlatLineColor));
        p.drawLine(1, r.height() - 1, r.width() - FButtonWidth - 1, r.height() - 1);
    }
}

void TAsgCustomCombo::paintFlatFrame(QPainter& p)
{
    // Not hot, the frame is in the parent's colour, so the combo shows no edge of its own on its parent.
    const bool hot = (FMouseInControl || FHasFocus) && FFocusBorder;
    const QColor outer = platform::ToQColor(hot ? clBtnFace : parentBrushColor());
    const QColor inner = platform::ToQColor(Color());
    QRect r = rect().adjusted(0, 0, -1, -1);
    p.setBrush(Qt::NoBrush);
    if (hot) {
        // Sunken: shadow on the top and left, highlight on the bottom and right.
        p.setPen(platform::ToQColor(clBtnShadow));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(platform::ToQColor(clBtnHighlight));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
        p.setPen(outer);
        p.drawRect(r);
    } else {
        p.setPen(outer);
        p.drawRect(r);
        // The second ring stops short of the drop-down button. At a width of 100 and FButtonWidth
        // 18, its right line is at x 80.
        r.adjust(1, 1, -1 - FButtonWidth, -1);
        p.drawRect(r);
    }
    r.adjust(1, 1, -1, -1);
    // The innermost ring takes the combo's own colour and so blends into its field.
    p.setPen(inner);
    p.drawRect(r);
}

void TAsgCustomCombo::enterEvent(QEnterEvent* e)
{
    TCustomComboBox::enterEvent(e);
    if (isEnabled()) FMouseInControl = true;
    // Passing over a combo in an inactive window does not take the focus.
    if (FAutoFocus && (!window() || window()->isActiveWindow())) setFocus(Qt::MouseFocusReason);
    update();
}

void TAsgCustomCombo::leaveEvent(QEvent* e)
{
    TCustomComboBox::leaveEvent(e);
    if (isEnabled()) FMouseInControl = false;
    // No move event follows once the pointer has left, so the hover flag has to be cleared here.
    FButtonHover = false;
    update();
}

void TAsgCustomCombo::mouseMoveEvent(QMouseEvent* e)
{
    TCustomComboBox::mouseMoveEvent(e);
    const int x = static_cast<int>(e->position().x());
    // At a width of 100 and FButtonWidth 18, x from 83 to 99 counts as the button. The repaint
    // below is limited to a change of this state, as move events come in quick succession.
    const bool hover = width() - FButtonWidth < x && x < width();
    if (hover != FButtonHover) {
        FButtonHover = hover;
        update();
    }
}

void TAsgCustomCombo::moveEvent(QMoveEvent* e)
{
    TCustomComboBox::moveEvent(e);
    // Qt does not move a sibling along with the combo, so the label is placed again here.
    placeLabel();
}

void TAsgCustomCombo::resizeEvent(QResizeEvent* e)
{
    TCustomComboBox::resizeEvent(e);
    placeLabel();
}
