// The edit-button editors: the button at the edit's edge, F4, the unit text and its pop-up menu; the grid's
// edit-button, unit and push-button editors with their character filters and keys.
#include "controls/grid_edit/AsgEdit.h"

#include "controls/foundation/AdvUtil_paint.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "controls/foundation/AdvUtil_theme.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/GridEditorSteps.h"
#include "controls/grid_edit/GridEditorText.h"
#include "platform/EventGuard.h"
#include "platform/Modal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

namespace {

// The numeric and float character filters of the edit-button kinds; false drops the character (Beep: with
// the platform's beep).
bool acceptsEditBtnChar(TEditorType Kind, const TCustomMaskEdit& E, QChar Key, TShiftState Shift, bool& Beep)
{
    Beep = false;
    // Compared by character code: 8 is Backspace, 9 Tab, 13 Enter and 27 Escape, which the numeric
    // and float kinds let through beside the digits.
    const ushort k = Key.unicode();
    const bool control = k == 8 || k == 9 || k == 13 || k == 27;
    // A minus fits at the very start of a text that has none, or where the selection it replaces
    // holds the old one: with "-12" fully selected, typing "-" passes in the float kinds.
    const bool minusOk = (E.SelStart() == 0 && !E.Text().contains(u'-')) || E.SelText().contains(u'-');
    switch (Kind) {
    case edEditBtn:
    case edMaskEditBtn:
    case edUnitEditBtn: return true;
    case edNumericEditBtn:
    case edNumericUnitEditBtn:
        if (control || Key.isDigit()) return true;
        if (Key == u'-' && E.SelStart() == 0 && !E.Text().contains(u'-')) return true;
        // In the numeric kinds whatever gets this far is refused with a beep; the float kinds beep
        // for a misplaced minus alone and drop other characters silently.
        Beep = true;
        return false;
    case edFloatEditBtn:
    case edFloatUnitEditBtn: {
        const LocaleSettings loc = currentLocaleSettings();
        if (control || Key.isDigit()) return true;
        // One decimal separator per text, unless the typed one replaces it: with "." as separator,
        // "1.5" refuses a second ".", but accepts it while ".5" is selected.
        if (Key == loc.decimalSeparator)
            return !E.Text().contains(Key) || E.SelText().contains(Key);
        if (Key == loc.thousandSeparator) return false;
        if (Key == u'-') {
            Beep = !minusOk;
            return minusOk;
        }
        // By now the locale's own separators are dealt with, so this drops a comma or point that
        // has no meaning in the locale.
        if (Key == u',' || Key == u'.') return false;
        // Any other character passes just while Ctrl is held, so that key combinations with Ctrl
        // still reach the edit.
        return Shift.testFlag(Qt::ControlModifier);
    }
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TAdvSpeedButton, TAsgEditButton

TAdvSpeedButton::TAdvSpeedButton(TAsgEditButton* AOwner) : PaintedSpeedButton(AOwner), FHolder(AOwner) {}

// The first look that applies wins: the holder's colours, then the visual style, then the flat
// edge, then the push frame. The glyph and caption go on last, over whichever face was drawn.
void TAdvSpeedButton::Paint(TCanvas& Canvas)
{
    TRect r{0, 0, width(), height()};
    if (FHolder->ButtonColor() != clNone) {
        // A flat face in the holder's colours.
        FillRectColor(Canvas, r, FHolder->FaceColour(Pressed(), Hot()));
    } else if (IsWinXP()) {
        // The state numbers are 3 for pressed, 2 for hot and 1 for normal. Pressed is tested
        // first, because a button held down usually has the mouse over it as well.
        drawThemePart(Canvas, this, QStringLiteral("button"), 1, Pressed() ? 3 : Hot() ? 2 : 1, r);
    } else if (Flat()) {
        DrawEdge(Canvas, r, Pressed() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_SOFT | BF_MIDDLE);
        // Takes the one-pixel edge off each side, so that glyph and caption are laid out inside
        // it.
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    } else {
        DrawFrameControl(Canvas, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (Pressed() ? DFCS_PUSHED : 0));
    }
    PaintGlyphAndCaption(Canvas, r);
}

TAsgEditButton::TAsgEditButton(QWidget* AOwner) : QWidget(AOwner), FButton(new TAdvSpeedButton(this))
{
    // The holder refuses the focus itself; the handler below hands it to FFocusControl instead.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    FButton->OnMouseUp = [this] {
        // OnClick runs application code that may destroy this holder, so nothing of it may be
        // touched afterwards until the pointer has been checked.
        QPointer<TAsgEditButton> self(this);
        if (OnClick) OnClick(this);
        if (!self) return;
        // Without a focus control the target is the holder, whose NoFocus policy makes the next
        // test fail, and the focus stays where it is.
        QWidget* target = FFocusControl ? FFocusControl.data() : this;
        if (target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus && !target->hasFocus())
            target->setFocus(Qt::MouseFocusReason);
    };
    resize(20, 25);
}

void TAsgEditButton::SetFlat(bool Value)
{
    FFlat = Value;
    FButton->SetFlat(Value);
}

// The colours are kept here but painted by the speed button, so that is the widget to repaint.
void TAsgEditButton::ColoursChanged()
{
    FButton->update();
}

void TAsgEditButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // While its edit loads the button stays as it is; the edit's Loaded fits it.
    if (const auto* edit = qobject_cast<const TAsgEditBtn*>(parentWidget()); edit && edit->Loading()) return;
    fitButton();
}

void TAsgEditButton::fitButton()
{
    FButton->setGeometry(0, 0, width(), height());
}

// ---------------------------------------------------------------------------------------------------------
// TAsgEditBtn

TAsgEditBtn::TAsgEditBtn(QWidget* AOwner) : TCustomMaskEdit(AOwner), FButton(new TAsgEditButton(this))
{
    FButton->resize(18, 18);
    FButton->SetFocusControl(this);
    // Goes through the virtual ClickBtn, so a derived editor's click step runs for the mouse as it
    // does for F4.
    FButton->OnClick = [this](TObject*) { ClickBtn(); };
    FButton->show();
    SetText(QStringLiteral("0"));
    // A multi-line edit: its line starts at the top of the formatting rectangle.
    SetRightAlign(false);
    RecreateWnd();
}

int TAsgEditBtn::GetMinHeight() const
{
    return platform::EditTextMinHeight(font());
}

// The minimum is 0, meaning none, while loading or with AutoSize off. Calling this again with the
// stored value is how the other methods bring the minimum up to date.
void TAsgEditBtn::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    // The platform's minimum size raises every later resize, shown or not, and the present height now.
    setMinimumHeight(FAutoSize && !FLoading ? GetMinHeight() : 0);
}

void TAsgEditBtn::RecreateWnd()
{
    // The minimum height comes first, since it may raise the edit; the button and the text
    // rectangle are then laid out for the final height.
    SetAutoSize(FAutoSize);
    layoutButton();
    update();
}

void TAsgEditBtn::BeginLoading()
{
    FLoading = true;
    // FLoading is already set, so this lifts the minimum height and lets a stored height below it
    // stand until Loaded.
    SetAutoSize(FAutoSize);
}

void TAsgEditBtn::Loaded()
{
    // Must be cleared before the rest: while it is set, SetAutoSize gives no minimum and
    // layoutButton returns at once.
    FLoading = false;
    RecreateWnd();
    // The holder skipped fitting its speed button on resizes during loading, and it may get no
    // further resize now, so it is fitted explicitly.
    FButton->fitButton();
}

void TAsgEditBtn::changeEvent(QEvent* e)
{
    TCustomMaskEdit::changeEvent(e);
    // Another font (its own, or the one it takes from its parent) asks for another minimum height.
    if (e->type() == QEvent::FontChange) SetAutoSize(FAutoSize);
}

void TAsgEditBtn::SetIsWinXP(bool Value)
{
    FIsWinXP = Value;
    FButton->Button()->SetIsWinXP(Value);
}

void TAsgEditBtn::PasteFromClipboard()
{
    // A paste or cut does not pass through KeyPress, so the EditorEnabled test has to be repeated
    // here and in CutToClipboard.
    if (FEditorEnabled && !isReadOnly()) TCustomMaskEdit::PasteFromClipboard();
}

void TAsgEditBtn::CutToClipboard()
{
    if (FEditorEnabled && !isReadOnly()) TCustomMaskEdit::CutToClipboard();
}

void TAsgEditBtn::SetButtonWidth(int Value)
{
    FButtonWidth = Value;
    // The width is changed before the layout, because SetEditRect works out the text's right limit
    // from the button's width.
    FButton->resize(Value, FButton->height());
    layoutButton();
}

void TAsgEditBtn::SetRightAlign(bool Value)
{
    FRightAlign = Value;
    setAlignment((Value ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void TAsgEditBtn::ClickBtn()
{
    if (OnClickBtn) OnClickBtn(this);
}

void TAsgEditBtn::KeyDown(int& Key, TShiftState Shift)
{
    TCustomMaskEdit::KeyDown(Key, Shift);
    // Key is passed by reference, so the test sees what the inherited step left in it; a step that
    // clears Key also stops the click. Shift+F4 still counts, Ctrl+F4 and Alt+F4 do not.
    if (Key == Qt::Key_F4 && !Shift.testFlag(Qt::ControlModifier) && !Shift.testFlag(Qt::AltModifier)) ClickBtn();
}

void TAsgEditBtn::KeyPress(QChar& Key)
{
    if (!FEditorEnabled) {
        // A null character tells the caller that the key was consumed.
        Key = QChar();
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TAsgEditBtn::DoEnter(Qt::FocusReason Reason)
{
    // AutoSelect, unless the edit is entered by a click into it.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) selectAll();
    TCustomMaskEdit::DoEnter(Reason);
}

void TAsgEditBtn::resizeEvent(QResizeEvent* e)
{
    TCustomMaskEdit::resizeEvent(e);
    layoutButton();
}

void TAsgEditBtn::layoutButton()
{
    // Placing the button would work from bounds that are still being read; Loaded clears the flag
    // and lays out once.
    if (FLoading) return;
    placeEdgeButton(FButton);
    SetEditRect();
}

void TAsgEditBtn::SetEditRect()
{
    // 1 pixel in from the corner with a border, 3 without; up to the button, the unit's room and 5 more (3
    // more again with a unit); one pixel below the client area.
    const int m = BorderStyle() == bsSingle ? 1 : 3;
    // With a client width of 100 and a button of 18, the text ends at 100 - 18 - 5 = 77; with a
    // unit room of 20 it ends at 100 - 18 - 20 - 5 - 3 = 54.
    const int right = ClientWidth() - FButton->width() - FUnitSize - 5 - (FUnitSize > 0 ? 3 : 0);
    setFormattingRect(m, m, right, ClientHeight() + 1);
}

// ---------------------------------------------------------------------------------------------------------
// TAsgUnitEditBtn

TAsgUnitEditBtn::TAsgUnitEditBtn(QWidget* AOwner) : TAsgEditBtn(AOwner)
{
    FUnitSize = 20;
    SetRightAlign(true);
    // The base constructor laid the edit out with a unit room of 0, so the text rectangle has to
    // be computed again.
    layoutButton();
}

void TAsgUnitEditBtn::SetUnitID(const QString& Value)
{
    FUnitID = Value;
    update();
}

void TAsgUnitEditBtn::SetUnitSpace(int Value)
{
    FUnitSize = Value;
    // The button does not move when the unit's room changes; just the text's right limit does.
    SetEditRect();
    update();
}

// List order decides when one unit ends another: "12kg" splits into "12" and "kg" if "kg" is
// listed before "g", but into "12k" and "g" if "g" comes first. When no unit fits, text and unit
// both stay as they were.
void TAsgUnitEditBtn::SetTextAndUnit(const QString& Value)
{
    for (int i = 0; i < FUnits.Count(); ++i) {
        const QString u = FUnits.Get(i);
        if (u.isEmpty()) continue;
        const qsizetype at = Value.indexOf(u);
        if (at >= 0 && at + u.size() == Value.size()) {
            SetText(Value.left(at));
            SetUnitID(Value.mid(at));
            return;
        }
    }
}

// An index outside the list is ignored. The event fires on a real change, so choosing the current
// unit again reports nothing.
void TAsgUnitEditBtn::ChooseUnit(int Index)
{
    if (Index < 0 || Index >= FUnits.Count()) return;
    const QString u = FUnits.Get(Index);
    const bool changed = u != FUnitID;
    SetUnitID(u);
    if (changed && OnUnitChanged) OnUnitChanged(this, u);
}

void TAsgUnitEditBtn::ClickBtn()
{
    // OnClickBtn runs before the menu opens, and the list is read after it, so a handler can still
    // fill or change the units.
    TAsgEditBtn::ClickBtn();
    if (FUnits.Count() == 0) return;
    QStringList items;
    for (int i = 0; i < FUnits.Count(); ++i) items << FUnits.Get(i);
    // The edit may be destroyed while the menu is open; the pointer is checked before the choice
    // is used.
    QPointer<TAsgUnitEditBtn> self(this);
    const QPoint at = mapToGlobal(QPoint(width() - 15, height()));
    // The current unit's index goes along, or -1 when it is not in the list. A negative result
    // means that nothing was chosen.
    const int chosen = PopupMenuAt(items, static_cast<int>(items.indexOf(FUnitID)), at.x(), at.y());
    if (self && chosen >= 0) ChooseUnit(chosen);
}

void TAsgUnitEditBtn::paintEvent(QPaintEvent* e)
{
    TAsgEditBtn::paintEvent(e);
    const int bw = Button()->width();
    const int edge = clientEdge();
    QPainter p(this);
    p.setFont(font());
    // The unit is not part of the edit's text; it is drawn over the finished edit, in the same
    // font and text colour, so selection and caret do not reach it.
    p.setPen(palette().color(QPalette::Text));
    // Between the text's room and the button, in client terms, from 2 pixels down.
    const QRect r(edge + ClientWidth() - bw - 3 - FUnitSize, edge + 2, FUnitSize, std::max(0, ClientHeight() - 2));
    // For a client width of 100, a button of 18 and a room of 20, the unit starts at 100 - 18 - 3
    // - 20 = 59 from the client's edge, 5 pixels after the text's limit of 54.
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop, FUnitID);
}

// ---------------------------------------------------------------------------------------------------------
// TGridEditBtn

TGridEditBtn::TGridEditBtn(QWidget* AOwner) : TAsgEditBtn(AOwner), FGrid(GridOwnerOf(AOwner))
{
    OnClickBtn = [this](TObject*) { gridButtonClick(); };
}

void TGridEditBtn::gridButtonClick()
{
    // S starts empty and is filled by the grid's step; whatever it holds afterwards replaces the
    // editor's text.
    QString S;
    FGrid->DoEllipsClick(Text(), S);
    SetText(S);
    selectAll();
    update();
    if (FStopEditAfterClick) {
        FGrid->HideInplaceEdit();
        FGrid->SetFocus();
    }
}

bool TGridEditBtn::WantsKey(int Key, TShiftState)
{
    // Claims Tab in both directions when the grid wants it in its editors, so that KeyDown gets to
    // see it.
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->EditorWantsTab();
}

void TGridEditBtn::KeyPress(QChar& Key)
{
    TZurIrovodUdav* g = FGrid;
    // The application sees the character first and may change it; the tests below work on the
    // changed one.
    if (g->OnKeyPress) g->OnKeyPress(g, Key);
    const ushort k = Key.unicode();
    // Enter and Tab were acted on in KeyDown; their characters must not reach the text.
    if (k == 13 || k == 9) {
        Key = QChar();
        return;
    }
    bool beep = false;
    if (!acceptsEditBtnChar(g->EditControl(), *this, Key, QGuiApplication::keyboardModifiers(), beep)) {
        if (beep) MessageBeep();
        Key = QChar();
        return;
    }
    TAsgEditBtn::KeyPress(Key);
}

void TGridEditBtn::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    const bool handled = tab || enter || Key == Qt::Key_Escape || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown ||
                         Key == Qt::Key_Up || Key == Qt::Key_Down;
    if (!handled && g->OnKeyDown) g->OnKeyDown(g, Key, Shift);
    // KeyUp reads this: completing after Backspace or Delete would put back what the user has just
    // removed.
    WorkMode = Key != Qt::Key_Backspace && Key != Qt::Key_Delete;
    // Taken before the key moves the caret, so KeyUp can tell a caret that was already at the
    // start from one that has just arrived there.
    FSelKeyDown = cursorPosition();
    if (Shift.testFlag(Qt::ControlModifier) || !handled) {
        TAsgEditBtn::KeyDown(Key, Shift);
        return;
    }
    // The inherited KeyDown is bypassed for these keys, so the editor's own event is fired here.
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    QPointer<TGridEditBtn> self(this);
    // Remembered because validation may run application code that changes the grid's editor kind;
    // a rejected value puts it back.
    const TEditorType kind = g->EditControl();
    if (tab || enter || Key == Qt::Key_Up || Key == Qt::Key_Down) {
        // The cell receives the text before it is checked, so the grid already holds the new value
        // while the validation runs.
        g->SetCurrentGridCell(Text());
        const bool ok = g->ValidateCell(Text());
        if (!self) return;
        // The validation may have rewritten the value, so the editor takes over the grid's version
        // whether it was accepted or not.
        SetText(g->NewCellText());
        if (!ok) {
            selectAll();
            update();
            // A rejected value keeps the editor open with its text selected; clearing Key stops
            // the key from moving on to another cell.
            Key = 0;
            g->editing.EditControl = kind;
            return;
        }
    }
    // If TabOutOfEditor does not take the key, it falls through to DoneInplaceEdit like the other
    // closing keys.
    if (tab && g->EditorWantsTab() && TabOutOfEditor(*g, Key, Shift)) {
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Escape) {
        SetText(g->CellCache());
        // What was typed into the cell on the way goes again.
        if (g->editing.FShowEditProcess && g->GetCurrentGridCell() != g->CellCache()) g->RestoreCellCache();
        EndEditWithoutStoring(*g, g->editing.FCancelEdit, Key, Shift);
        Key = 0;
        return;
    }
    // Page Up and Page Down arrive here without the storing and checking above; Enter, Up and Down
    // arrive with an accepted value.
    g->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

void TGridEditBtn::KeyUp(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    QPointer<TGridEditBtn> self(this);
    if (g->OnKeyUp) g->OnKeyUp(g, Key, Shift);
    if (!self) return;
    const bool noModifier = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (g->Navigation().CursorWalkEditor() && noModifier && !hasSelectedText()) {
        const bool right = Key == Qt::Key_Right && cursorPosition() == Text().size();
        // Left leaves the editor if the caret stood at 0 before the key went down. From position 1
        // the first Left just moves to 0, and the second walks out.
        const bool left = Key == Qt::Key_Left && cursorPosition() == 0 && FSelKeyDown == 0;
        if (right || left) {
            Key = 0;
            WalkOutOfEditor(*g, left, Text());
            return;
        }
    }
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) TAsgEditBtn::KeyUp(Key, Shift);
    if (self && WorkMode && !hasSelectedText()) CompleteFromLookup(*g, *this);
}

void TGridEditBtn::PasteFromClipboard()
{
    if (!EditorEnabled() || isReadOnly()) return;
    QString S;
    if (!ClipboardTextToPaste(*FGrid, this, S)) return;
    DropClosingLineBreak(S);
    // Read before the text is replaced, as the replacement moves the caret.
    const int start = SelStart();
    PlacePasted(*this, TextWithPasted(*this, S), start, S, hasSelectedText());
    FGrid->SetCurrentEditText(Text());
}

void TGridEditBtn::Change()
{
    TAsgEditBtn::Change();
    if (FGrid->OnEditChange) FGrid->OnEditChange(FGrid, FGrid->Col(), FGrid->Row(), Text());
}

// Typed text goes into the current cell as it is typed (see TGridSpin::Edited).
void TGridEditBtn::Edited()
{
    TAsgEditBtn::Edited();
    const TGridEditState& ed = FGrid->editing;
    const TEditorType k = ed.EditControl;
    const bool btnKind = k == edEditBtn || k == edNumericEditBtn || k == edFloatEditBtn || k == edMaskEditBtn;
    // The cell follows the typing when the grid asks for it, is in edit mode and is not just
    // starting the edit, and for the edit-button kinds without a unit.
    if (ed.FShowEditProcess && !ed.FEditStart && ed.EditMode && btnKind)
        FGrid->HandleSetEditText(FGrid->Col(), FGrid->Row(), Text());
}

void TGridEditBtn::DoExit(QWidget* NewFocus)
{
    // With no widget taking the focus, as when the application loses it, the editor stays open.
    if (NewFocus) FGrid->HideInplaceEdit();
    TAsgEditBtn::DoExit(NewFocus);
}

void TGridEditBtn::DblClick()
{
    TAsgEditBtn::DblClick();
    // This event takes the row before the column, the reverse of OnEditChange.
    if (FGrid->OnDblClickCell) FGrid->OnDblClickCell(FGrid, FGrid->Row(), FGrid->Col());
}

// ---------------------------------------------------------------------------------------------------------
// TGridUnitEditBtn

TGridUnitEditBtn::TGridUnitEditBtn(QWidget* AOwner) : TAsgUnitEditBtn(AOwner), FGrid(GridOwnerOf(AOwner))
{
    OnClickBtn = [this](TObject*) {
        QString S;
        FGrid->DoEllipsClick(Text(), S);
        // Replaces the value and leaves the unit alone; the inherited ClickBtn offers the units
        // after this handler.
        SetText(S);
        selectAll();
    };
    OnUnitChanged = [this](TObject* Sender, const QString& NewUnit) { FGrid->DoUnitChanged(Sender, NewUnit); };
}

bool TGridUnitEditBtn::WantsKey(int Key, TShiftState)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && FGrid->Options().Contains(Grids::goTabs);
}

void TGridUnitEditBtn::KeyPress(QChar& Key)
{
    if (Key.unicode() == 13) {
        Key = QChar();
        return;
    }
    bool beep = false;
    if (!acceptsEditBtnChar(FGrid->EditControl(), *this, Key, QGuiApplication::keyboardModifiers(), beep)) {
        if (beep) MessageBeep();
        Key = QChar();
        return;
    }
    TAsgUnitEditBtn::KeyPress(Key);
}

void TGridUnitEditBtn::KeyDown(int& Key, TShiftState Shift)
{
    TZurIrovodUdav* g = FGrid;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    const bool handled = tab || enter || Key == Qt::Key_Escape || Key == Qt::Key_PageUp || Key == Qt::Key_PageDown ||
                         Key == Qt::Key_Up || Key == Qt::Key_Down;
    if (!handled) {
        TAsgUnitEditBtn::KeyDown(Key, Shift);
        return;
    }
    QPointer<TGridUnitEditBtn> self(this);
    if (tab || enter || Key == Qt::Key_Up || Key == Qt::Key_Down) {
        // The cell stores value and unit as one text: "12" with unit "kg" goes in as "12kg".
        g->SetCurrentGridCell(TextAndUnit());
        const bool ok = g->ValidateCell(TextAndUnit());
        if (!self) return;
        if (!ok) {
            SetText(g->GetCurrentGridCell());
            Key = 0;
            return;
        }
        // Splits the cell's text again, because the validation may have changed the value or its
        // unit.
        SetTextAndUnit(g->GetCurrentGridCell());
    }
    if (enter && g->Navigation().AdvanceOnEnter()) {
        // The editor is closed and the grid focused before the cell advances, so the move starts
        // from a grid that is no longer editing.
        g->HideInplaceEdit();
        g->SetFocus();
        Key = 0;
        g->AdvanceCell(g->Col(), g->Row(), false, false, true, false, false);
        return;
    }
    if (tab && g->Options().Contains(Grids::goTabs)) {
        TabOutOfEditor(*g, Key, Shift);
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Escape) {
        // The cell's text already ends with its unit and goes whole into the edit; a unit left set
        // would be shown a second time.
        SetUnitID(QString());
        SetText(g->GetCurrentGridCell());
        EndEditWithoutStoring(*g, g->editing.FCancelEdit, Key, Shift);
        Key = 0;
        return;
    }
    g->DoneInplaceEdit(Key, Shift);
    Key = 0;
}

void TGridUnitEditBtn::DoExit(QWidget* NewFocus)
{
    if (NewFocus) FGrid->HideInplaceEdit();
    TAsgUnitEditBtn::DoExit(NewFocus);
}

// ---------------------------------------------------------------------------------------------------------
// TGridButton

TGridButton::TGridButton(QWidget* AOwner) : QPushButton(AOwner), FGrid(GridOwnerOf(AOwner))
{
    connect(this, &QPushButton::clicked, this, [this] {
        platform::Guarded([this] { FGrid->GridButtonClick(FGrid); });
    });
}

void TGridButton::takeValue()
{
    QString S;
    FGrid->DoEllipsClick(text(), S);
    setText(S);
    // Stored straight into the cell, as the button has no typing step that would do it later.
    FGrid->SetCurrentGridCell(S);
}

void TGridButton::putAway()
{
    // Hidden before the grid takes the focus, so that the visibility test in focusOutEvent does
    // not end the edit a second time.
    hide();
    setEnabled(false);
    FGrid->editing.EditMode = false;
    FGrid->SetFocus();
}

void TGridButton::mouseReleaseEvent(QMouseEvent* e)
{
    // Runs before the inherited handler, which emits clicked, so the cell already has its new
    // value when GridButtonClick is called.
    if (e->button() == Qt::LeftButton) platform::Guarded([this] { takeValue(); });
    QPushButton::mouseReleaseEvent(e);
}

void TGridButton::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    QPointer<TGridButton> self(this);
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        platform::Guarded([&] {
            QPointer<TZurIrovodUdav> g(FGrid);
            // The grid moves on the key-down, gets its key-up once the button is put away.
            QKeyEvent down(QEvent::KeyPress, key, mods);
            QCoreApplication::sendEvent(g, &down);
            // The grid's key handling may run application code that destroys the grid or this
            // button, so both are checked before further use.
            if (!g) return;
            g->HideInplaceEdit();
            if (self) putAway();
            QKeyEvent up(QEvent::KeyRelease, key, mods);
            if (g) QCoreApplication::sendEvent(g, &up);
        });
        return;
    }
    if (key == Qt::Key_Escape) {
        platform::Guarded([&] {
            QPointer<TZurIrovodUdav> g(FGrid);
            // The text the cell had when the button opened (ending the edit selects the cell anew).
            const QString cached = g->CellCache();
            {
                // The cancel flag holds for this block alone, so the hide counts as a cancelled
                // edit and later ones do not.
                FlagScope cancel(g->editing.FCancelEdit, true);
                g->HideInplaceEdit();
            }
            if (self) putAway();
            // Hiding may have refreshed the cache from the cell; the saved text has to be back in
            // it before RestoreCellCache writes it out.
            g->editing.FCellCache = cached;
            g->RestoreCellCache();
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, mods);
            if (g) QCoreApplication::sendEvent(g, &down);
        });
        return;
    }
    QPushButton::keyPressEvent(e);
}

void TGridButton::keyReleaseEvent(QKeyEvent* e)
{
    // Space releases the button as the mouse does; auto-repeat releases are skipped, so holding
    // the key down asks for the value once.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) platform::Guarded([this] { takeValue(); });
    QPushButton::keyReleaseEvent(e);
}

void TGridButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    // No focus widget means that the application itself lost the focus; the button then stays open
    // for the user's return.
    if (QApplication::focusWidget() && isVisible()) platform::Guarded([this] { FGrid->HideInplaceEdit(); });
}
