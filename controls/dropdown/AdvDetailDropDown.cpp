/*
 * Keeps three things in step: the edit's text, the current index FItemIndex and the rows of the
 * pop-up list. Each opening copies the items into the selector, and a row chosen there comes back
 * through SelectorItemSelect to SetItemIndex, which writes the caption and fires OnSelect. Typing
 * takes another path: HandleKeyDown decides through FWorkMode whether completion may run,
 * HandleChange completes the text and records the match, and HandleKeyUp applies it. FWorkMode and
 * FWritingText both hold completion back, the first after deleting keys, the second around text
 * written by the program.
 */
#include "controls/dropdown/AdvDetailDropDown.h"

#include "controls/dropdown/AdvDetail_complete.h"
#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AsgHTMLE.h"
#include "platform/ImageList.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

TAdvDetailDropDown::TAdvDetailDropDown(QWidget* AOwner)
    : TAdvPickerDropDown(AOwner), FItems(this)
{
    // Copies of the control's font as it is now.
    FCaptionFont = canvasFontOf(font());
    FNotesFont = FCaptionFont;
    SetEditorEnabled(true);
    createDropDownFormInConstructor();
}

TAdvDetailDropDown::~TAdvDetailDropDown() = default;

void TAdvDetailDropDown::SetItemIndex(int Value)
{
    // Choosing the current item again ends here, so neither the text is rewritten nor OnSelect
    // fired. With 3 items, 0 to 2 select, -1 clears the text, and values such as 3 or -2 change
    // nothing.
    if (Value == FItemIndex) return;
    if (Value >= 0 && Value < FItems.Count()) {
        FItemIndex = Value;
        SetText(FItems.GetItem(Value)->Caption());
        SelectAll();
        update();
        if (FItemSelector) FItemSelector->update();
        if (OnSelect) OnSelect(this);
    } else if (Value == -1) {
        SetText(QString());
        FItemIndex = -1;
    }
}

void TAdvDetailDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (ReplayingConstruction()) return;  // taken in the constructor
    // The handlers are attached once, when the selector is first made; later calls find them in
    // place.
    const bool first = !FItemSelector;
    createSelector();
    if (first) {
        FItemSelector->OnDrawItem = [this](TObject*, TCanvas& Canvas, const TRect& R, int Index) {
            DrawDetailItem(Canvas, R, Index);
        };
        FItemSelector->OnItemSize = [this](TObject*, TSize& Size) { GetDetailItemSize(Size); };
        FItemSelector->UpdateSelectorPanel();
        // The rows are as wide as the list: a new size lays them out again.
        FItemSelector->OnResize = [this](TObject*) { FItemSelector->UpdateSelectorPanel(); };
    }
}

void TAdvDetailDropDown::FillSelector()
{
    if (!FItemSelector) return;
    // Detached during the refill, so that setting the index below cannot arrive as a user's
    // choice, which would close the pop-up. It is attached again as the last step.
    FItemSelector->OnItemSelect = nullptr;
    FItemSelector->SetColumns(1);
    FItemSelector->SetImages(Images());
    FItemSelector->SetItemLayout(FLayout);
    FItemSelector->SetColor(DropDownColor());
    FItemSelector->ItemAppearance().Assign(*FItemAppearance);
    // Fresh copies at every opening: a picture drawn into an item since the last one shows.
    FItemSelector->Items().BeginUpdate();
    FItemSelector->Items().Clear();
    for (int i = 0; i < FItems.Count(); ++i) {
        const TDetailItem* d = FItems.GetItem(i);
        // Rows are added in item order, so row i stands for item i; drawing and selecting both
        // rely on that. The notes are not copied, as DrawDetailItem reads them from FItems.
        TSelectorItem& s = FItemSelector->Items().Add();
        s.SetCaption(d->Caption());
        s.SetImage(d->Image());
        s.SetImageIndex(d->ImageIndex());
    }
    FItemSelector->Items().EndUpdate();
    FItemSelector->UpdateSelectorPanel();
    FItemSelector->SetItemIndex(FItemIndex);
    FItemSelector->OnItemSelect = [this](TObject*) { SelectorItemSelect(); };
}

void TAdvDetailDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    FillSelector();
    // Remembered for a cancelled close, which goes back to this item whatever was selected while
    // the list was open.
    FOldItemIndex = FItemIndex;
}

// The open list takes the focus; its keys are handed on to the edit.
void TAdvDetailDropDown::DoShowDropDown()
{
    TAdvCustomDropDown::DoShowDropDown();
    if (DroppedDown() && FItemSelector) FItemSelector->setFocus(Qt::PopupFocusReason);
}

void TAdvDetailDropDown::UpdateDropDownSize()
{
    if (FItemSelector) {
        // A width or height of 0 or less means automatic: the list gets the edit's width and a
        // height of 100. An edit 150 wide with both at 0 opens a list of 150 by 100.
        if (DropDownWidth() <= 0) FItemSelector->resize(width(), FItemSelector->height());
        if (DropDownHeight() <= 0) FItemSelector->resize(FItemSelector->width(), 100);
        FItemSelector->UpdateSelectorPanel();
    }
    TAdvCustomDropDown::UpdateDropDownSize();
}

void TAdvDetailDropDown::DoHideDropDown(bool Cancelled)
{
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    if (Cancelled && FItemSelector && FOldItemIndex != -1) SetItemIndex(FOldItemIndex);
}

void TAdvDetailDropDown::DropDownResized()
{
    TAdvCustomDropDown::DropDownResized();
    if (FItemSelector) FItemSelector->UpdateSelectorPanel();
}

void TAdvDetailDropDown::GetDetailItemSize(TSize& Size)
{
    Size.cy = FItemHeight;
    // The rows are as wide as the pop-up, less the vertical scroll bar while it shows.
    int w = DropDownWidth();
    if (w <= 0) w = ExistingDropDownForm() ? ExistingDropDownForm()->width() : 0;
    const bool scrolls = FItemSelector && FItemSelector->verticalScrollBar()->isVisible();
    const int sb = scrolls ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // With a pop-up 200 wide and a scroll bar of 17, a row is 200 - 17 - 6 = 177 wide; without the
    // bar it is 194.
    Size.cx = w - sb - 2 - 4;
}

void TAdvDetailDropDown::DrawDetailItem(TCanvas& Canvas, const TRect& Rect, int Index)
{
    TRect R = Rect;
    // A handler replaces the whole painting of the row: image, caption and notes.
    if (OnDrawSelectedImage) {
        OnDrawSelectedImage(this, Canvas, R);
        return;
    }
    // A row the list was filled with before the items shrank has none of its own.
    if (Index < 0 || Index >= FItems.Count()) return;
    const TDetailItem* item = FItems.GetItem(Index);
    const QString caption = item->Caption();
    const bool picture = !item->Image().Empty();
    // The item's own picture wins over the image list. A 16 by 16 image in a row 22 high, with a
    // caption and Left at 0, is drawn at x 2 and y 3; Left then becomes 20 and the text starts at
    // 24. Without a caption the image is centred.
    if (!picture && Images() && item->ImageIndex() >= 0) {
        const int iw = Images()->Width(), ih = Images()->Height();
        const int x = caption.isEmpty() ? R.Left + (R.Width() - iw) / 2 : R.Left + 2;
        Images()->Draw(Canvas, x, R.Top + (R.Height() - ih) / 2, item->ImageIndex());
        R.Left += iw + 4;
    } else if (picture) {
        // The item's own picture is switched to automatic transparency (once: a write counts as a change).
        if (!item->Image().Transparent() || item->Image().TransparentMode() != tmAuto) {
            TBitmap& own = FItems.GetItem(Index)->Image();
            own.SetTransparentMode(tmAuto);
            own.SetTransparent(true);
        }
        const TBitmap& pic = item->Image();
        const int x = caption.isEmpty() ? R.Left + (R.Width() - pic.Width()) / 2 : R.Left + 2;
        Canvas.Draw(x, R.Top + (R.Height() - pic.Height()) / 2, pic);
        R.Left += pic.Width() + 4;
    }
    TColor textColor = clNone;
    if (FItemSelector && Index == FItemSelector->ItemHot()) textColor = FItemAppearance->ColorHotText();
    // Tested after the hot row, so a row that is both hot and selected gets the selected colour.
    // If neither applies, clNone leaves the fonts their own colours.
    if (Index == FItemIndex) textColor = FItemAppearance->ColorSelectedText();
    TFont cf = FCaptionFont;
    if (textColor != clNone) cf.SetColor(textColor);
    Canvas.SetFont(cf);
    Canvas.Brush().SetStyle(bsClear);
    R.Left += 4;
    R.Right -= 4;
    R.Top += 2;
    TRect t = R;
    Canvas.DrawText(caption, t, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (!item->Notes().isEmpty()) {
        // Measured while the caption font is still set on the canvas, so the notes start one
        // caption line lower; setting the notes font first would give the wrong step.
        R.Top += Canvas.TextHeight(QStringLiteral("gh"));
        TFont nf = FNotesFont;
        if (textColor != clNone) nf.SetColor(textColor);
        Canvas.SetFont(nf);
        THTMLPaintOptions o;
        o.ImageList = Images();
        o.WordWrap = true;
        o.ShadowOffset = 2;
        THTMLPaintResult res;
        PaintHTMLText(Canvas, item->Notes(), R, o, res);
    }
    Canvas.Brush().SetStyle(bsSolid);
}

void TAdvDetailDropDown::SelectorItemSelect()
{
    SetItemIndex(FItemSelector->ItemIndex());
    // SetItemIndex returns early when the current row is picked again, so the caption is written
    // here as well; otherwise text edited in the meantime would stay.
    if (FItemIndex >= 0 && FItemIndex < FItems.Count()) {
        SetText(FItems.GetItem(FItemIndex)->Caption());
        SelectAll();
    }
    if (!FInternalCall) DoHideDropDown(false);
}

void TAdvDetailDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Open, Page Up, Page Down and the arrows stay in the list; every other key, and every key of the closed
    // pop-up, goes on to the base handling.
    if (listKeys(Key, Shift, 1, !EditorEnabled())) {
        // A key the list has used is zeroed and does not reach the base handling.
        Key = 0;
        return;
    }
    TAdvCustomDropDown::HandleWMKeyDown(Key, Shift);
}

void TAdvDetailDropDown::ClosedListKeys(int Key, Qt::KeyboardModifiers Shift)
{
    // The keys of an open list are taken in HandleWMKeyDown, so this step acts only while the
    // pop-up is closed.
    if (!DroppedDown()) listKeys(Key, Shift, 1, !EditorEnabled());
}

void TAdvDetailDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (FItems.Count() > 0) {
        if (Key == Qt::Key_Backspace || Key == Qt::Key_Escape || Key == Qt::Key_Delete) {
            // Without this, a deletion would be completed again at once: removing the proposed end
            // of a caption would bring it straight back. The next ordinary key turns completion on
            // again.
            FWorkMode = false;
        } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            const int i = FItems.IndexOf(Text());
            if (i >= 0) {
                SetText(FItems.GetItem(i)->Caption());
                SetItemIndex(i);
                // The change step sees the written caption, which it does not complete.
                const bool was = FWritingText;
                FWritingText = true;
                HandleChange();
                FWritingText = was;
            }
        } else {
            FWorkMode = true;
        }
    }
    // The base step gets Key by reference and may change it, so the Escape test below uses a copy.
    const int key = Key;
    TAdvCustomDropDown::HandleKeyDown(Key, Shift);
    if (key == Qt::Key_Escape && FItems.Count() > 0) {
        // The base step may have changed the text on Escape, so the index is matched to the text
        // as it stands now.
        const int i = FItems.IndexOf(Text());
        if (i >= 0) SetItemIndex(i);
    }
}

void TAdvDetailDropDown::SetText(const QString& Value)
{
    // The caret stands after a written text here: completing it would replace it with the first longer caption.
    const bool was = FWritingText;
    FWritingText = true;
    TAdvCustomDropDown::SetText(Value);
    // The earlier value is put back instead of false, so a nested call does not end the mark of an
    // outer one.
    FWritingText = was;
}

void TAdvDetailDropDown::HandleChange()
{
    // Cleared first, so that a match from an earlier change is not applied at the next key
    // release.
    FItemChange = false;
    TAdvCustomDropDown::HandleChange();
    if (!FWorkMode) return;
    SetModified(!Text().isEmpty());
    if (FWritingText) return;
    // Edit positions count the prefix, so its length is taken off: with a prefix of 3 characters,
    // a caret at 5 is position 2 of the text. A selection counts from its start.
    const int selStart = (hasSelectedText() ? selectionStart() : cursorPosition()) - int(Prefix().length());
    const TCompletion c = CompleteTypedText(Text(), selStart, FItems.Count(),
                                            [this](int i) { return FItems.GetItem(i)->Caption(); }, FMatchCase);
    if (!c.Changed) return;
    const bool work = FWorkMode;
    FWorkMode = false;  // the text written here is not completed again
    // A completion may change the text without naming an item; the current index then stays.
    if (c.Item >= 0) {
        FItemIndex = c.Item;
        FItemIdx = c.Item;
        FItemSel = c.TypedLength;
        FItemChange = true;
    }
    SetText(c.Text);
    // Must follow SetText, because setting the text of a Qt line edit drops the selection and
    // moves the caret to the end.
    ShowCompletion(*this, int(Prefix().length()), c);
    FWorkMode = work;
}

void TAdvDetailDropDown::HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    TAdvCustomDropDown::HandleKeyUp(Key, Shift);
    if (FItemChange) {
        // No effect when the change step already made it current.
        SetItemIndex(FItemIdx);
        FItemChange = false;
    }
}

void TAdvDetailDropDown::WheelStepDown()
{
    TAdvCustomDropDown::WheelStepDown();
    if (!DroppedDown() || !FItemSelector) SelectNext();
    else selectInList(FItemSelector->ItemIndex() < 0 ? 0 : FItemSelector->ItemIndex() + 1);
    update();
}

void TAdvDetailDropDown::WheelStepUp()
{
    TAdvCustomDropDown::WheelStepUp();
    // With no current row, a step up starts at row 0, just like a step down; from row 4 it goes to
    // row 3. A closed list moves the control's own selection instead.
    if (!DroppedDown() || !FItemSelector) SelectPrevious();
    else selectInList(FItemSelector->ItemIndex() < 0 ? 0 : FItemSelector->ItemIndex() - 1);
    update();
}
