// Form controls inside HTML cells (the edit and combo over a control, writing the value back, moving on with
// Tab) and the pictures every renderer call for a cell is given.
#include "controls/grid/AdvGrid.h"

#include "controls/foundation/AdvUtil_text.h"
#include "controls/foundation/AsgHTMLE_layoutcache.h"

#include <algorithm>

namespace {

bool isEditType(const QString& t)
{
    return t == QLatin1String("EDIT") || t == QLatin1String("PASSWORD") || t == QLatin1String("MASK");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The editors

TControlEdit::TControlEdit(TZurIrovodUdav* AGrid) : TCustomMaskEdit(AGrid), FGrid(AGrid)
{
    setFrame(false);
    hide();
}

bool TControlEdit::WantsKey(int Key, TShiftState Shift)
{
    if (Key == Qt::Key_Tab) return true;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) return false;
    return TCustomMaskEdit::WantsKey(Key, Shift);
}

// Enter and Tab end the edit through the exit step (which writes the value back); Tab then moves on.
static void formControlKey(TZurIrovodUdav* Grid, QChar& Key, const std::function<void()>& Exit)
{
    const ushort k = Key.unicode();
    if (k == 13) {
        Key = QChar();
        Exit();
        Grid->SetFocus();
    } else if (k == 9) {
        Key = QChar();
        // The next control is looked for in the edited cell, which the current cell normally is.
        const QString id = Grid->FormControlID();
        const QPoint cell = Grid->FormControlCell();
        Exit();
        if (Grid->Navigation().AdvanceAuto())
            Grid->AdvanceCell(Grid->Col(), Grid->Row(), true, false, true, false, true);
        else if (cell.x() >= 0 && cell.y() >= 0)
            Grid->EditNextFormControl(Grid->RealToDisplCol(cell.x()), cell.y(), id);
        else
            Grid->EditNextFormControl(Grid->Col(), Grid->Row(), id);
    }
}

void TControlEdit::KeyPress(QChar& Key)
{
    if (parentWidget() == FGrid) {
        QPointer<TControlEdit> self(this);
        formControlKey(FGrid, Key, [this] { DoExit(nullptr); });
        if (!self || Key.isNull()) return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

TControlCombo::TControlCombo(TZurIrovodUdav* AGrid) : TAsgComboBox(AGrid), FGrid(AGrid)
{
    hide();
}

bool TControlCombo::WantsKey(int Key, TShiftState Shift)
{
    if (Key == Qt::Key_Tab) return true;
    return TAsgComboBox::WantsKey(Key, Shift);
}

void TControlCombo::KeyPress(QChar& Key)
{
    QPointer<TControlCombo> self(this);
    formControlKey(FGrid, Key, [this] { DoExit(nullptr); });
    if (!self || Key.isNull()) return;
    TAsgComboBox::KeyPress(Key);
}

TGridFormControlState::~TGridFormControlState()
{
    // Unbound first: deleting a focused editor must not write into a grid that is going away.
    if (FEditControl) {
        FEditControl->OnExit = nullptr;
        delete FEditControl.data();
    }
    if (FComboControl) {
        FComboControl->OnExit = nullptr;
        FComboControl->OnSelect = nullptr;
        delete FComboControl.data();
    }
}

TControlEdit& TZurIrovodUdav::formControlEdit()
{
    if (!formControls.FEditControl) formControls.FEditControl = new TControlEdit(this);
    return *formControls.FEditControl;
}

TControlCombo& TZurIrovodUdav::formControlCombo()
{
    if (!formControls.FComboControl) formControls.FComboControl = new TControlCombo(this);
    return *formControls.FComboControl;
}

// ---------------------------------------------------------------------------------------------------------
// Editing one control

void TZurIrovodUdav::EditFormControl(const QString& Text, const QString& CtrlType, const QString& CtrlValue,
                                     const QString& CtrlID, const TRect& Rect, int DisplayCol, int RealCol, int Row)
{
    if (IsDesigning()) return;
    const bool edit = isEditType(CtrlType);
    if (!edit && CtrlType != QLatin1String("COMBO")) return;
    // The open editor is the one leaving: its value belongs to its own control.
    FormControlEditDone();

    TGridFormControlState& f = formControls;
    f.FCtrlXY = QPoint(RealCol, Row);
    f.FCtrlID = CtrlID;
    f.FCtrlType = CtrlType;
    f.FCtrlEditing = true;
    const int w = std::max(0, Rect.Right - Rect.Left);

    if (edit) {
        TControlEdit& e = formControlEdit();
        e.SetWidth(0);
        e.SetPasswordChar(CtrlType == QLatin1String("PASSWORD") ? QLatin1Char('*') : QChar());
        e.SetEditMask(CtrlType == QLatin1String("MASK") ? HTMLControlProp(Text, CtrlID) : QString());
        e.OnExit = [this](TObject*) { FormControlEditDone(); };
        e.SetText(CtrlValue);
        e.SetBounds(Rect.Left + 1, Rect.Top + 8, std::max(0, w - 4), 14);
        e.SetMaxLength(HTMLControlMaxLen(Text, CtrlID));
        e.SetVisible(true);
        e.raise();
        e.SetFocus();
        // Entered by the keyboard, an edit selects its text; a masked one so starts at its first position.
        e.SelectAll();
        return;
    }

    TControlCombo& cb = formControlCombo();
    cb.SetIsWinXP(IsWinXP());
    cb.SetWidth(0);
    bool allowEdit = true;
    int dropCount = 8;
    cb.SetFlat(false);
    cb.OnSelect = [this](TObject* s) { FormControlComboSelect(s); };
    cb.OnExit = nullptr;
    // The handler fills the combo's own list: what an earlier opening left is there for it to keep or clear.
    QStringList values = cb.Items();
    if (OnControlComboList)
        OnControlComboList(this, Row, DisplayCol, CtrlID, CtrlType, CtrlValue, values, allowEdit, dropCount);
    cb.SetItems(values);
    cb.SetStyle(allowEdit ? csDropDown : csDropDownList);
    cb.SetItemIndex(cb.IndexOfItem(CtrlValue));
    cb.SetText(CtrlValue);
    cb.SetDropDownCount(dropCount);
    cb.OnExit = [this](TObject*) { FormControlEditDone(); };
    // The platform combo's height is its field; the list opens as a window of its own.
    cb.SetBounds(Rect.Left - 1, Rect.Top + 4, w, cb.sizeHint().height());
    cb.SetMaxLength(HTMLControlMaxLen(Text, CtrlID));
    cb.SetVisible(true);
    cb.raise();
    cb.SetFocus();
    cb.SetDroppedDown(true);
}

void TZurIrovodUdav::FormControlEditDone()
{
    TGridFormControlState& f = formControls;
    if (!f.FCtrlEditing) return;
    f.FCtrlEditing = false;
    QWidget* editor = nullptr;
    QString value;
    if (isEditType(f.FCtrlType) && f.FEditControl) {
        editor = f.FEditControl;
        value = f.FEditControl->Text();
    } else if (f.FCtrlType == QLatin1String("COMBO") && f.FComboControl) {
        editor = f.FComboControl;
        value = f.FComboControl->Text();
        if (f.FComboControl->DroppedDown()) f.FComboControl->SetDroppedDown(false);
    }
    const int c = f.FCtrlXY.x(), r = f.FCtrlXY.y();
    // The cell may have gone while the control was edited (rows removed): nothing is written then.
    if (c >= 0 && c < TotalColCount() && r >= 0 && r < RowCount()) {
        // The control is rewritten in the text the cell stores, never in what the display hooks show of it.
        const QPoint B = BaseCell(c, r);
        QString T = GridCells(B.x(), B.y());
        if (SetHTMLControlValue(T, f.FCtrlID, value)) SetCellEx(c, r, T);
    }
    if (editor) {
        // A hidden focused editor would hand the focus to any widget of the window; the grid keeps it.
        if (editor->hasFocus()) SetFocus();
        editor->hide();
    }
    const QString id = f.FCtrlID, type = f.FCtrlType;
    if (OnControlEditDone) OnControlEditDone(this, r, c, id, type, value);
    if (!f.FCtrlEditing) f.FCtrlType.clear();
}

void TZurIrovodUdav::FormControlComboSelect(TObject* /*Sender*/)
{
    const TGridFormControlState& f = formControls;
    if (!OnControlComboSelect || !f.FComboControl) return;
    const int idx = f.FComboControl->ItemIndex();
    OnControlComboSelect(this, f.FCtrlXY.y(), f.FCtrlXY.x(), idx, f.FCtrlID, f.FComboControl->ItemText(idx));
}

// ---------------------------------------------------------------------------------------------------------
// The next control of a cell

TRect TZurIrovodUdav::FormControlArea(int ACol, int ARow)
{
    TRect R = CellRect(ACol, ARow);
    const TPoint off = XYOffset();
    int dx = off.X + 1;
    if (HasCheckBox(RealColIndex(ACol), ARow)) dx += ControlLook().CheckSize();
    const int dy = off.Y + 1;
    return TRect{R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy};
}

bool TZurIrovodUdav::HitTestCellHTML(int ACol, int ARow, const TRect& R, int X, int Y, const QString& ControlID,
                                     THTMLPaintResult& Result)
{
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return false;
    const int RC = RealColIndex(ACol);
    TCanvas& cv = measureCanvas();
    TGridDrawState st;
    if (ARow < FixedRows() || ACol < FixedCols()) st.Include(gdFixed);
    TFont font;
    TBrush brush;
    GetFontProperties(ACol, RC, ARow, st, font, brush, true);
    if (ZoomFactor() != 0) font.SetSize(font.Size() + ZoomFactor());
    cv.SetFont(font);
    THTMLPaintOptions o;
    SetCellHTMLPictures(o);
    o.HitTestOnly = true;
    o.X = X;
    o.Y = Y;
    o.WordWrap = !EnhTextSize();
    o.BiDiMode = BiDiMode();
    Result.ControlID = ControlID;
    return PaintHTMLText(cv, Cells(RC, ARow), R, o, Result);
}

void TZurIrovodUdav::EditNextFormControl(int ACol, int ARow, const QString& ControlID)
{
    if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return;
    const int RC = RealColIndex(ACol);
    const QString S = Cells(RC, ARow);
    const TRect area = FormControlArea(ACol, ARow);
    // A control without room of its own cannot be edited; the one after it can.
    for (QString id = NextHTMLEditControl(S, ControlID); !id.isEmpty(); id = NextHTMLEditControl(S, id)) {
        THTMLPaintResult res;
        if (HitTestCellHTML(ACol, ARow, area, -1, -1, id, res) && res.ControlID == id) {
            EditFormControl(S, res.ControlType, res.ControlValue, id, res.ControlRect, ACol, RC, ARow);
            return;
        }
    }
    SetFocus();
}

void TZurIrovodUdav::editFirstFormControl()
{
    const int RC = RealColIndex(Col());
    if (RC < 0 || RC >= TotalColCount() || Row() < 0 || Row() >= RowCount()) return;
    // The text editor the key opened shows the cell without its markup: closed, it must not store that text.
    const QString markup = Cells(RC, Row());
    if (EditMode()) {
        HideInplaceEdit();
        if (Cells(RC, Row()) != markup) SetCells(RC, Row(), markup);
    }
    EditNextFormControl(Col(), Row(), QString());
}

// ---------------------------------------------------------------------------------------------------------
// Pictures of HTML cells

void TZurIrovodUdav::SetPictureContainer(TPictureContainer* Value)
{
    if (formControls.FPictureContainer == Value) return;
    formControls.FPictureContainer = Value;
    HTMLLayoutCache().Clear();
    Invalidate();
}

void TZurIrovodUdav::HandleNotification(QObject* AComponent)
{
    if (AComponent && AComponent == formControls.FPictureContainer) {
        formControls.FPictureContainer = nullptr;
        HTMLLayoutCache().Clear();
        Invalidate();
    }
}

void TZurIrovodUdav::SetCellHTMLPictures(THTMLPaintOptions& Options)
{
    Options.PictureContainer = PictureContainer();
    Options.PictureCache = &ImageCache();
    Options.ImageList = &GridImages();
}
