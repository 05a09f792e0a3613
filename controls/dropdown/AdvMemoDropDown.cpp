#include "controls/dropdown/AdvMemoDropDown.h"

#include "controls/dropdown/AdvDropDown_paint.h"
#include "controls/foundation/AdvObj_button.h"
#include "platform/EventGuard.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QStringList memodropdown::SplitLines(const QString& Text)
{
    if (Text.isEmpty()) return {};
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Text.split(breaks);
    if (Text.endsWith(u'\n') || Text.endsWith(u'\r')) lines.removeLast();
    return lines;
}

// The memo's lines are written only when they differ, so that opening and closing the pop-up report no change
// of the memo.
static void setMemoLines(TMemo* Memo, const QString& Text)
{
    if (Memo && Memo->LinesText() != Text) Memo->SetLinesText(Text);
}

TAdvMemoDropDown::TAdvMemoDropDown(QWidget* AOwner) : TAdvCustomDropDown(AOwner)
{
    createDropDownFormInConstructor();
}

QString TAdvMemoDropDown::MemoTextText() const
{
    QString s;
    for (const QString& l : FMemoText) s += l + QStringLiteral("\r\n");
    return s;
}

void TAdvMemoDropDown::memoTextChanged()
{
    if (!FMemoTextSilent) UpdateEditText();
}

void TAdvMemoDropDown::SetMemoText(const QStringList& Value)
{
    FMemoText = Value;
    memoTextChanged();
    if (FMemo) FMemo->SetLinesText(FMemoText.join(u'\n'));
}

void TAdvMemoDropDown::SetMemoTextText(const QString& Value) { SetMemoText(memodropdown::SplitLines(Value)); }

void TAdvMemoDropDown::SetMemoReadOnly(bool Value)
{
    FMemoReadOnly = Value;
    if (DroppedDown() && FMemo) FMemo->SetReadOnly(Value);
}

void TAdvMemoDropDown::HandleChange()
{
    if (!FInternalUpdate) {
        FMemoTextSilent = true;
        FMemoText = memodropdown::SplitLines(Text());
        FMemoTextSilent = false;
    }
    TAdvCustomDropDown::HandleChange();
}

void TAdvMemoDropDown::HandleDoEnter()
{
    TAdvCustomDropDown::HandleDoEnter();
    if (FAutoDrop) DoShowDropDown();
}

void TAdvMemoDropDown::CreateDropDownForm()
{
    TAdvCustomDropDown::CreateDropDownForm();
    if (ReplayingConstruction()) return;  // taken in the constructor
    if (!FMemo) {
        FMemo = new TMemo(DropDownForm());
        FMemo->resize(width(), 100);
        FMemo->setFrameShape(QFrame::NoFrame);
        FMemo->OnChange = [this](TObject*) { MemoChange(); };
    }
    SetControl(FMemo);
    // The lines are typed into the memo: it takes the keys of the open pop-up (and hands on the few the
    // edit acts on).
    SetFocusControl(FMemo);
}

void TAdvMemoDropDown::MemoChange()
{
    if (OnMemoChange) OnMemoChange(this);
}

void TAdvMemoDropDown::SetMemoPopup(QMenu* Value)
{
    if (FMemoPopup == Value) return;
    QObject::disconnect(FMemoPopupGone);
    FMemoPopup = Value;
    if (!Value) return;
    FMemoPopupGone = connect(Value, &QObject::destroyed, this, [this] {
        FMemoPopup = nullptr;
        // The memo may hold the menu from the last drop-down.
        if (FMemo) {
            QObject::disconnect(FMemo, &QWidget::customContextMenuRequested, nullptr, nullptr);
            FMemo->setContextMenuPolicy(Qt::DefaultContextMenu);
        }
    });
}

void TAdvMemoDropDown::BeforeDropDown()
{
    TAdvCustomDropDown::BeforeDropDown();
    DropDownForm()->SetCancelOnDeActivate(false);
    if (!FMemo) return;
    setMemoLines(FMemo, FMemoText.join(u'\n'));
    FMemo->setContextMenuPolicy(FMemoPopup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    QObject::disconnect(FMemo, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (FMemoPopup)
        connect(FMemo, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) {
                    if (FMemoPopup) FMemoPopup->popup(FMemo->mapToGlobal(p));
                });
    FMemo->SetMaxLength(maxLength() >= 32767 ? 0 : maxLength());
    FMemo->SetScrollBars(FMemoScrollBars);
    FMemo->SetReadOnly(FMemoReadOnly);
}

void TAdvMemoDropDown::DoHideDropDown(bool Cancelled)
{
    // The focus coming back to the edit must not open the pop-up again.
    const bool autoDrop = FAutoDrop;
    FAutoDrop = false;
    if (Cancelled) setMemoLines(FMemo, FMemoText.join(u'\n'));
    TAdvCustomDropDown::DoHideDropDown(Cancelled);
    FAutoDrop = autoDrop;
}

void TAdvMemoDropDown::AfterHideDropDown()
{
    TAdvCustomDropDown::AfterHideDropDown();
    // The value takes the memo's lines; the memo itself is left as it is.
    if (FMemo) {
        FMemoText = memodropdown::SplitLines(FMemo->LinesText());
        memoTextChanged();
    }
    UpdateEditText();
    setSelection(0, 0);
    deselect();
}

void TAdvMemoDropDown::ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const int key = Key;
    if ((Shift & Qt::AltModifier) || key == Qt::Key_Escape || key == Qt::Key_F4)
        TAdvCustomDropDown::ControlKeyDown(Key, Shift);
    // A, and the key code 97 that is the numeric pad's 1.
    const bool selectAllKey = key == Qt::Key_A || (key == Qt::Key_1 && (Shift & Qt::KeypadModifier));
    if (selectAllKey && (Shift & Qt::ControlModifier) && FMemo) {
        FMemo->selectAll();
        Key = 0;
    }
}

void TAdvMemoDropDown::ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if ((Shift & Qt::AltModifier) || Key == Qt::Key_Escape || Key == Qt::Key_F4)
        TAdvCustomDropDown::ControlKeyUp(Key, Shift);
}

void TAdvMemoDropDown::ControlKeyPress(QChar& Key)
{
    // A typed character carries no modifiers: Alt is asked of the keyboard, as it is held now.
    if ((QGuiApplication::keyboardModifiers() & Qt::AltModifier) || Key.unicode() == 27)
        TAdvCustomDropDown::ControlKeyPress(Key);
}

void TAdvMemoDropDown::UpdateEditText()
{
    QString shown;
    if (FMemoText.isEmpty() || EditorEnabled()) {
        shown = MemoTextText();
    } else {
        shown = FMemoText.first();
        const int width = GetEditRect().Width();
        TBitmap measure;
        measure.Canvas().SetFont(canvasFontOf(font()));
        if (GetTextExtent(measure.Canvas(), shown).cx < width) {
            if (FMemoText.size() > 1) shown += QStringLiteral("...");
        } else {
            shown = FitTextToWidth(measure.Canvas(), shown, width, true);
        }
    }
    FInternalUpdate = true;
    SetPlainText(shown);
    FInternalUpdate = false;
}
