// The drop-down edit base: construction, text model, keys, focus, mouse, borders, label and copying.
#include "controls/dropdown/AdvDropDown.h"

#include "controls/dropdown/AdvDropDown_bars.h"
#include "controls/dropdown/AdvDropDown_drag.h"
#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AdvUtil_parse.h"
#include "platform/EventGuard.h"
#include "platform/Forms.h"
#include "platform/InplaceCtrls.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDrag>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopeGuard>
#include <QToolTip>

#include <algorithm>

namespace {

// The character a key press types as the edit's character steps see it: Backspace, Enter and Escape as
// control characters, Ctrl+C / V / X / Z as 3 / 22 / 24 / 26; a null character for keys that type nothing.
QChar typedChar(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar();
    default: break;
    }
    if (e->matches(QKeySequence::Copy) && (e->modifiers() & Qt::ControlModifier)) return QChar(3);
    if (e->matches(QKeySequence::Paste) && (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_V)
        return QChar(22);
    if (e->matches(QKeySequence::Cut) && (e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_X)
        return QChar(24);
    // Ctrl+Z types the undo character: the edit-type rules decide whether it undoes.
    if (e->key() == Qt::Key_Z && (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier |
                                                    Qt::MetaModifier)) == Qt::ControlModifier)
        return QChar(26);
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return QChar();
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint()) return QChar();
    return t.at(0);
}

// The control character Ctrl with a letter types into the edit (Ctrl+A is 1): it reaches the edit's character
// steps like any other character, so Ctrl+H is a Backspace, Ctrl+I a Tab character and Ctrl+J / Ctrl+M a line
// break (which the Ctrl+Enter step drops).
QChar ctrlLetterChar(const QKeyEvent* e)
{
    const int k = e->key();
    if ((e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) !=
            Qt::ControlModifier ||
        k < Qt::Key_A || k > Qt::Key_Z)
        return QChar();
    return QChar(k - Qt::Key_A + 1);
}

// The client area lies inside the frame's 3-D edge: two pixels in from the edges, none without a frame.
int clientEdgeOf(const QLineEdit* e) { return e->hasFrame() ? 2 : 0; }

}  // namespace

QChar dropdown::typedCharOf(const QKeyEvent* e) { return typedChar(e); }

// ---- Construction ----------------------------------------------------------------------------------------

TAdvCustomDropDown::TAdvCustomDropDown(QWidget* AOwner)
    : TControlT<QLineEdit>(AOwner), FDropDownHeader(this), FDropDownFooter(this)
{
    resize(200, 21);
    platform::CallBeforeDestructionWithParent(this, this);
    setAttribute(Qt::WA_Hover, true);
    CreateDropDownButton();
    SetText(QString());
    FOldText.clear();
    FDropDownHeader.OnChange = [this](TObject* Sender) { HandleHeaderChange(Sender); };
    FDropDownHeader.OnButtonsChanged = FDropDownHeader.OnChange;
    FDropDownFooter.OnChange = [this](TObject* Sender) { HandleFooterChange(Sender); };
    FDropDownFooter.OnButtonsChanged = FDropDownFooter.OnChange;
    SetSelectionColorStyle(scOffice2007);
    SetComponentStyle(tsOffice2007Luna);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // The line edit keeps no undo in password mode: the edit keeps the text before the last change.
        FUndoText = FShownText;
        FShownText = text();
        platform::Guarded([this] { changed(); });
    });
    ResizeControl();
}

TAdvCustomDropDown::~TAdvCustomDropDown()
{
    destroyDropDownForm();
    delete FLabel.data();
}

void TAdvCustomDropDown::destroyDropDownForm()
{
    FDestroying = true;
    if (!FDropDownForm) return;
    // The form must not call back into a half-destroyed edit.
    FDropDownForm->FAdvDropDown = nullptr;
    delete FDropDownForm;
    FDropDownForm = nullptr;
    DropDownFormDestroyed();
}

void TAdvCustomDropDown::HandleHeaderChange(TObject*)
{
    if (FDroppedDown && FDropDownForm) FDropDownForm->InitializeAndUpdate();
}

void TAdvCustomDropDown::HandleFooterChange(TObject*)
{
    if (FDroppedDown && FDropDownForm) FDropDownForm->InitializeAndUpdate();
}

void TAdvCustomDropDown::changed()
{
    if (FBlockChange) {
        FBlockChange = false;
        return;
    }
    HandleChange();
}

void TAdvCustomDropDown::HandleChange()
{
    if (OnChange) OnChange(this);
}

void TAdvCustomDropDown::replayConstruction()
{
    if (FConstructionReplayed || FDestroying) return;
    FConstructionReplayed = true;
    FReplayingConstruction = true;
    struct Reset {
        bool& f;
        ~Reset() { f = false; }
    } reset{FReplayingConstruction};
    if (FReplayDropDownForm) CreateDropDownForm();
    CreateDropDownButton();
    SetText(Text());
    // Styles are applied on demand: a style step the program has called already is not taken again.
    const auto calledAsNow = [this](const std::type_info* t) { return t && *t == typeid(*this); };
    if (!calledAsNow(FSelectionStyleCalledAs)) SetSelectionColorStyle(FSelectionColorStyle);
    if (!calledAsNow(FComponentStyleCalledAs)) SetComponentStyle(FQeltStyle);
}

void TAdvCustomDropDown::Loaded()
{
    replayConstruction();
    // The label's font is chosen once, by ParentFont as it is when loading ends.
    FParentFnt = ParentFont();
    if (FButton) FButton->setEnabled(isEnabled());
    if (FLabel) {
        if (!FLabelAlwaysEnabled) FLabel->setEnabled(isEnabled());
        UpdateLabel();
        if (FParentFnt) FLabel->setFont(font());
    }
    SetEditRect();
    ResizeControl();
}

bool TAdvCustomDropDown::ShowHint() const
{
    if (!FParentShowHint) return FShowHint;
    QWidget* p = parentWidget();
    if (!p) return true;
    for (QObject* child : p->children())
        if (auto* extras = dynamic_cast<const platform::ControlExtras*>(child)) return extras->ShowHint();
    return true;
}

TDropDownForm* TAdvCustomDropDown::DropDownForm()
{
    if (!FDropDownForm && !FDestroying) CreateDropDownForm();
    return FDropDownForm;
}

void TAdvCustomDropDown::CreateDropDownForm()
{
    if (FDropDownForm) return;
    FDropDownForm = new TDropDownForm(this);
    FDropDownForm->resize(std::max(FDropDownWidth, 1), std::max(FDropDownHeight, 1));
    FDropDownForm->OnSizing = [this](TObject*) { DropDownResized(); };
}

void TAdvCustomDropDown::CreateDropDownButton()
{
    if (!FButton) {
        FButton = new TDropDownEditButton(this);
        FButton->OnClick = [this](TObject* Sender) { HandleButtonClick(Sender); };
    }
    UpdateDropDownButton();
}

void TAdvCustomDropDown::UpdateDropDownButton()
{
    if (!FButton || FReplayingConstruction) return;
    FButton->SetButtonWidth(FButtonWidth);
    FButton->resize(FButtonWidth, 17);
    FButton->setVisible(true);
    FButton->SetFocusControl(this);
}

QString TAdvCustomDropDown::Version() const
{
    const auto v = static_cast<quint32>(GetVersionNr());
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

// ---- Setters ---------------------------------------------------------------------------------------------

void TAdvCustomDropDown::SetBorderColor(TColor Value)
{
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    update();
    if (FButton) FButton->Button()->update();
}

void TAdvCustomDropDown::SetDisabledBorder(bool Value)
{
    if (FDisabledBorder == Value) return;
    FDisabledBorder = Value;
    update();
}

void TAdvCustomDropDown::SetDropDownWidth(int Value)
{
    if (FDropDownWidth == Value) return;
    FDropDownWidth = Value;
    FUserDropDownWidth = -1;
}

void TAdvCustomDropDown::SetDropDownHeight(int Value)
{
    if (FDropDownHeight == Value) return;
    FDropDownHeight = Value;
    FUserDropDownHeight = -1;
}

void TAdvCustomDropDown::SetDropDownButtonWidth(int Value)
{
    if (FButtonWidth == Value || !FButton) return;
    FButtonWidth = Value;
    FButton->SetButtonWidth(Value);
    ResizeControl();
}

void TAdvCustomDropDown::SetDropDownButtonHint(const QString& Value)
{
    if (FButtonHint == Value) return;
    FButtonHint = Value;
    if (FButton) {
        FButton->SetHint(Value);
        FButton->Button()->SetHint(Value);
    }
}

void TAdvCustomDropDown::SetImages(const TImageList* Value)
{
    // A freed list goes at once, also from the header and footer of an open pop-up, which keep their own pointer.
    FImagesGone = Value ? Value->FreeNotification([this](const TImageList*) {
        FImages = nullptr;
        if (FDropDownForm && FDropDownForm->isVisible()) FDropDownForm->InitializeAndUpdate();
        SetImages(nullptr);
    })
                        : nullptr;
    FImages = Value;
    // A new list is only stored: the bars of an open pop-up take it at the next opening.
    update();
}

void TAdvCustomDropDown::SetEditorEnabled(bool Value)
{
    FEditorEnabled = Value;
    updateEditStyle();
    update();
}

void TAdvCustomDropDown::SetControl(QWidget* Value)
{
    if (FControl == Value) return;
    FControl = Value;
    PlaceDropDownControl();
}

std::vector<TAdvCustomDropDown::TStoredProperty> TAdvCustomDropDown::StoredProperties() const
{
    return {{QStringLiteral("SelectionColorStyle"), int(FSelectionColorStyle)}, {QStringLiteral("QeltStyle"), int(FQeltStyle)}};
}

bool TAdvCustomDropDown::ReadStoredProperty(const QString& Name, int Value)
{
    if (Name == QLatin1String("SelectionColorStyle")) ReadStoredStyles(Value, -1);
    else if (Name == QLatin1String("QeltStyle")) ReadStoredStyles(-1, Value);
    else return false;
    return true;
}

void TAdvCustomDropDown::ReadStoredStyles(int SelectionColorStyleValue, int QeltStyleValue)
{
    if (SelectionColorStyleValue >= scCustom && SelectionColorStyleValue <= scWindows7)
        FSelectionColorStyle = static_cast<TSelectionColorStyle>(SelectionColorStyleValue);
    if (QeltStyleValue >= 0 && QeltStyleValue < QeltStyleCount) FQeltStyle = static_cast<TQeltStyle>(QeltStyleValue);
}

// ---- Text model ------------------------------------------------------------------------------------------

QString TAdvCustomDropDown::Text() const
{
    QString t = text();
    if (!FPrefix.isEmpty() && t.startsWith(FPrefix)) t.remove(0, FPrefix.size());
    if (!FSuffix.isEmpty()) t.chop(std::min<qsizetype>(FSuffix.size(), t.size()));
    return t;
}

void TAdvCustomDropDown::SetPlainText(const QString& Value) { setText(Value); }

void TAdvCustomDropDown::SetModified(bool Value)
{
    if (!FEditorEnabled || isReadOnly()) return;
    setModified(Value);
    FIsModified = Value;
}

void TAdvCustomDropDown::SelectAll() { setSelection(valueStart(), static_cast<int>(Text().size())); }

void TAdvCustomDropDown::SelectBeforeDecimal()
{
    const int p = static_cast<int>(Text().indexOf(GetLocaleDecimalSeparator())) + 1;
    setCursorPosition(p > 0 ? valueStart() + p - 1 : valueStart());
}

void TAdvCustomDropDown::SelectAfterDecimal()
{
    const int p = static_cast<int>(Text().indexOf(GetLocaleDecimalSeparator())) + 1;
    setCursorPosition(p > 0 ? valueStart() + p : valueStart());
}

bool TAdvCustomDropDown::IsHot() const { return FMouseInControl || hasFocus(); }

bool TAdvCustomDropDown::GetButtonFocused() const { return IsHot(); }

void TAdvCustomDropDown::RedrawBorders()
{
    if (isEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    // The borders are drawn with the edit's next painting (DrawBorders).
    update();
    if (FButton) FButton->Button()->SetFocused(GetButtonFocused());
}

// ---- Layout ----------------------------------------------------------------------------------------------

int TAdvCustomDropDown::GetMinHeight() const { return platform::EditTextMinHeight(font()); }

void TAdvCustomDropDown::ResizeControl()
{
    const int minHeight = GetMinHeight();
    if (minHeight > height()) {
        resize(width(), minHeight);
        update();
        return;
    }
    if (FButton) {
        // In client terms (inside the frame), which start clientEdgeOf() into the edit's own coordinates.
        const int e = clientEdgeOf(this);
        QRect at(width() - FButtonWidth, 1, FButtonWidth, height() - 2);
        if (hasFrame()) {
            const int a = FFlat ? 3 : 4;
            at = QRect(width() - FButtonWidth - a, FFlat ? 2 : 0, FButtonWidth, height() - a);
        }
        at.translate(e, e);
        // As a child window, the button shows no further down than the client area.
        at.setBottom(std::min(at.bottom(), height() - e - 1));
        FButton->SetBounds(at.x(), at.y(), FButtonWidth, std::max(0, at.height()));
    }
    SetEditRect();
    update();
}

void TAdvCustomDropDown::SetEditRect()
{
    const int e = clientEdgeOf(this);
    const int clientWidth = width() - 2 * e, clientHeight = height() - 2 * e;
    FEditRect = hasFrame() ? TRect{1, 1, clientWidth - FButtonWidth - 3, clientHeight + 1}
                           : TRect{2, 3, clientWidth - FButtonWidth - 3, clientHeight + 1};
    setTextMargins(0, 0, FButtonWidth + 1, 0);
}

void TAdvCustomDropDown::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    platform::Guarded([&] {
        ResizeControl();
        if (FLabel) UpdateLabel();
    });
}

void TAdvCustomDropDown::moveEvent(QMoveEvent* e)
{
    QLineEdit::moveEvent(e);
    if (FLabel) platform::Guarded([&] { UpdateLabel(); });
}

// ---- Label -----------------------------------------------------------------------------------------------

QString TAdvCustomDropDown::LabelCaption() const { return FLabel ? FLabel->Caption() : QString(); }

void TAdvCustomDropDown::SetLabelCaption(const QString& Value)
{
    if (!FLabel) CreateLabel();
    FLabel->SetCaption(Value);
    UpdateLabel();
}

void TAdvCustomDropDown::CreateLabel()
{
    FLabel = new TLabel(parentWidget());
    FLabel->setFont(FLabelFont.ToQFont());
    // ParentFont as the edit's: the label then shows the font of the edit's parent.
    if (ParentFont()) FLabel->setFont(QFont());
    FLabel->OnClick = [this](TObject*) { LabelClick(); };
    // Its double clicks reach LabelDblClick through the edit's event filter.
    FLabel->installEventFilter(this);
    FLabel->setBuddy(this);
}

void TAdvCustomDropDown::SetLabelPosition(TLabelPosition Value)
{
    FLabelPosition = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomDropDown::SetLabelMargin(int Value)
{
    FLabelMargin = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomDropDown::SetLabelTransparent(bool Value)
{
    FLabelTransparent = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomDropDown::SetLabelFont(const TFont& Value)
{
    // An edit that shows its parent's font gives its label that font, not one of its own.
    if (!ParentFont()) FLabelFont.Assign(Value);
    HandleLabelFontChange();
}

void TAdvCustomDropDown::HandleLabelFontChange()
{
    if (FLabel) UpdateLabel();
}

void TAdvCustomDropDown::LabelClick()
{
    if (OnLabelClick) OnLabelClick(this);
}

void TAdvCustomDropDown::LabelDblClick()
{
    if (OnLabelDblClick) OnLabelDblClick(this);
}

void TAdvCustomDropDown::UpdateLabel()
{
    if (!FLabel) return;
    if (FLabel->parentWidget() != parentWidget()) FLabel->setParent(parentWidget());
    FLabel->setAutoFillBackground(!FLabelTransparent);
    FLabel->setFont(FParentFnt ? font() : FLabelFont.ToQFont());
    FLabel->adjustSize();
    // Measured as shown: a lone '&' marks a mnemonic and is hidden, "&&" shows one '&'.
    const QString caption = FLabel->Caption();
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) shown += caption.at(i);
        else if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) shown += caption.at(++i);
    }
    const int w = QFontMetrics(FLabel->font()).horizontalAdvance(shown);
    FLabel->move(LabelPlacement(FLabelPosition, geometry(), w, FLabel->size(), FLabelMargin));
    FLabel->setVisible(!isHidden() && parentWidget());
}

// ---- Copying ---------------------------------------------------------------------------------------------

void TAdvCustomDropDown::Assign(const TAdvCustomDropDown& S)
{
    if (&S == this) return;
    FFocusDraw = S.FFocusDraw;
    FForceShadow = S.FForceShadow;
    FDropDownEnabled = S.FDropDownEnabled;
    FDropDownColor = S.FDropDownColor;
    FDropDownColorTo = S.FDropDownColorTo;
    FDropDownGradient = S.FDropDownGradient;
    FDropDownBorderColor = S.FDropDownBorderColor;
    FDropDownBorderWidth = S.FDropDownBorderWidth;
    FDropDownShadow = S.FDropDownShadow;
    FDropDownWidth = S.FDropDownWidth;
    FDropDownHeight = S.FDropDownHeight;
    FDropDownSizeable = S.FDropDownSizeable;
    FEditType = S.FEditType;
    FReturnIsTab = S.FReturnIsTab;
    FLengthLimit = S.FLengthLimit;
    FPrecision = S.FPrecision;
    FPrefix = S.FPrefix;
    FSuffix = S.FSuffix;
    FDefaultHandling = S.FDefaultHandling;
    FCanUndo = S.FCanUndo;
    FExcelStyleDecimalSeparator = S.FExcelStyleDecimalSeparator;
    FValidChars = S.FValidChars;
    FSigned = S.FSigned;
    FAutoThousandSeparator = S.FAutoThousandSeparator;
    FButtonAppearance.Assign(S.FButtonAppearance);
    FDropDownHeader.Assign(S.FDropDownHeader);
    FDropDownFooter.Assign(S.FDropDownFooter);
    FDropPosition = S.FDropPosition;
    FFlat = S.FFlat;
    SetDropDownButtonWidth(S.FButtonWidth);
    SetDropDownButtonHint(S.FButtonHint);
    FEditorEnabled = S.FEditorEnabled;
    if (FButton && S.FButton) {
        FButton->Glyph().Assign(S.FButton->Glyph());
        FButton->SetButtonCaption(S.FButton->ButtonCaption());
    }
    FEtched = S.FEtched;
    SetImages(S.FImages);
    FSelectionColorStyle = S.FSelectionColorStyle;
    FSelectionColor = S.FSelectionColor;
    FSelectionColorTo = S.FSelectionColorTo;
    showPasswordChar(FEditType == etPassword);
}

// ---- Keys ------------------------------------------------------------------------------------------------

void TAdvCustomDropDown::baseKey(int Key, Qt::KeyboardModifiers Shift, const QString& Text)
{
    QKeyEvent ev(QEvent::KeyPress, Key, Shift, Text);
    // The clipboard keys go through the edit's own rules, not the line edit's.
    if (ev.matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return;
    }
    if (ev.matches(QKeySequence::Cut)) {
        CutToClipboard();
        return;
    }
    if (ev.matches(QKeySequence::Copy)) {
        CopyToClipboard();
        return;
    }
    QLineEdit::keyPressEvent(&ev);
}

void TAdvCustomDropDown::insertTyped(QChar Key)
{
    // The key-press step sees the character as the filter passes it on (upper-cased, a separator put in).
    HandleKeyPress(Key);
    if (Key.isNull()) return;
    if (Key == QChar(8)) {
        QKeyEvent ev(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QLineEdit::keyPressEvent(&ev);
        return;
    }
    if (Key == QChar(26)) {
        if (isReadOnly()) return;
        if (echoMode() != QLineEdit::Password) {
            undo();
            return;
        }
        // One step back; a second undo takes it back again.
        const QString before = FUndoText;
        setText(before);
        setCursorPosition(static_cast<int>(before.size()));
        return;
    }
    if (!Key.isPrint()) return;
    QKeyEvent ev(QEvent::KeyPress, 0, Qt::NoModifier, QString(Key));
    QLineEdit::keyPressEvent(&ev);
}

QString TAdvCustomDropDown::predictAfterDelete() const
{
    QString v = Text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int len = hasSelectedText() ? static_cast<int>(selectedText().size()) : 1;
    const int p = start - valueStart();
    if (p >= 0 && p < v.size()) v.remove(p, len);
    return v;
}

void TAdvCustomDropDown::HandleKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
    // Alt+Up / Alt+Down come as system keys, which reach this step only: they toggle the pop-up.
    if ((Shift & Qt::AltModifier) && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        if (FDroppedDown) DoHideDropDown(false);
        else DoShowDropDown();
    }
}

void TAdvCustomDropDown::postTabKey()
{
    // Posted: the key-down and key-press events of the Enter come first, then the focus moves as a dialog's Tab
    // does (backwards while Shift is held).
    const bool backwards = FKeyState & Qt::ShiftModifier;
    QMetaObject::invokeMethod(
        this,
        [this, backwards] {
            platform::Guarded([this, backwards] {
                if (!isVisible()) return;
                FReturnTabbing = true;
                const auto reset = qScopeGuard([this] { FReturnTabbing = false; });
                if (backwards) focusPreviousChild();
                else focusNextChild();
            });
        },
        Qt::QueuedConnection);
}

void TAdvCustomDropDown::HandleWMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool alt = Shift & Qt::AltModifier;
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool shift = Shift & Qt::ShiftModifier;
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    // 1. Alt+Up / Alt+Down: system keys, taken by the key-down step alone.
    if (alt && (Key == Qt::Key_Up || Key == Qt::Key_Down)) {
        HandleKeyDown(Key, Shift);
        Key = 0;
        return;
    }
    // 2. A non-editable edit takes only the pop-up keys; only Enter and Escape go on to the key-down step.
    if (!FEditorEnabled && isEnabled()) {
        if (!isReadOnly()) {
            if (enter) DoHideDropDown(false);
            else if (Key == Qt::Key_Escape) DoHideDropDown(true);
            else if (Key == Qt::Key_F4) {
                if (FDropDownForm && FDropDownForm->isVisible()) DoHideDropDown(false);
                else DoShowDropDown();
            }
        }
        if (enter || Key == Qt::Key_Escape) HandleKeyDown(Key, Shift);
        else Key = 0;
        return;
    }
    // 3. Ctrl+Tab and Ctrl+Enter: the base handling only.
    if (ctrl && (Key == Qt::Key_Tab || enter)) {
        HandleKeyDown(Key, Shift);
        return;
    }
    // 4. Enter moves on like Tab: the key-down step sees a Tab, the focus moves once the key is done.
    const bool returnTab = enter && FReturnIsTab;
    if (returnTab) {
        Key = Qt::Key_Tab;
        if (isVisible()) postTabKey();
    }
    const int valEnd = valueEnd();
    // 5. - 9. The caret stays out of the prefix and the suffix.
    if (Key == Qt::Key_Right && !FSuffix.isEmpty()) {
        const int selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
        if (selEnd >= valEnd) {
            Key = 0;
            return;
        }
    }
    if (Key == Qt::Key_Delete && !FSuffix.isEmpty()) {
        if (cursorPosition() >= valEnd && !hasSelectedText()) {
            Key = 0;
            return;
        }
        SetModified(true);
    }
    if (Key == Qt::Key_Left && !FPrefix.isEmpty()) {
        const int selEnd = hasSelectedText() ? selectionEnd() : cursorPosition();
        if (selEnd <= valueStart()) {
            Key = 0;
            return;
        }
    }
    if (Key == Qt::Key_End && !FSuffix.isEmpty()) {
        if (shift) {
            const int c = hasSelectedText() ? selectionStart() : cursorPosition();
            setSelection(c, valEnd - c);
        } else {
            setCursorPosition(valEnd);
        }
        Key = 0;
        return;
    }
    if (Key == Qt::Key_Home && !FPrefix.isEmpty()) {
        if (shift) setSelection(valEnd, valueStart() - valEnd);
        else setCursorPosition(valueStart());
        Key = 0;
        return;
    }
    // 10. Backspace next to the prefix is no key-down of its own (its character still reaches the filter, which
    // keeps the prefix).
    if (Key == Qt::Key_Backspace && !FPrefix.isEmpty()) {
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        if (caret <= valueStart() + 1) {
            Key = 0;
            return;
        }
        SetModified(true);
    }
    // 11. Delete may not make the integer part longer than the limit.
    if (Key == Qt::Key_Delete && cursorPosition() >= valueStart()) {
        if (FLengthLimit > 0 && decimalSeparatorPos(predictAfterDelete()) - 1 > FLengthLimit) {
            Key = 0;
            return;
        }
        SetModified(true);
    }
    // 12. The base handling: the key-down step, then keys that type no character.
    HandleKeyDown(Key, Shift);
    if (returnTab) {
        // Nothing else of the Enter: the Tab moves the focus, and an open pop-up stays.
        Key = 0;
        return;
    }
    if (Key == 0) return;
    const bool typesChar = enter || Key == Qt::Key_Escape || Key == Qt::Key_Backspace;
    const bool printable = !(Shift & (Qt::ControlModifier | Qt::MetaModifier)) && Key >= Qt::Key_Space &&
                           Key <= Qt::Key_ydiaeresis;
    // Ctrl+C / V / X / Z come as characters (3, 22, 24, 26).
    const bool clipChar = ctrl && !shift && (Key == Qt::Key_C || Key == Qt::Key_V || Key == Qt::Key_X || Key == Qt::Key_Z);
    if (!typesChar && Key != Qt::Key_F4 && !printable && !clipChar) baseKey(Key, Shift);
    // 13. Delete re-renders money.
    if (Key == Qt::Key_Delete && FEditType == etMoney) FormatMoney();
    // 14. The caret never stays inside the prefix: a caret (or a selection's start) before the value's start goes
    // there with nothing selected. Ctrl+A selects the value only, and the clipboard keys (and the modifier keys
    // pressed for them) act on the value's part of the selection; a key that only selects keeps its selection.
    if (!FPrefix.isEmpty() || !FSuffix.isEmpty()) {
        const int vs = valueStart();
        const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
        const bool modifier =
            Key == Qt::Key_Control || Key == Qt::Key_Shift || Key == Qt::Key_Alt || Key == Qt::Key_Meta;
        if (clipChar || modifier || QKeyEvent(QEvent::KeyPress, Key, Shift).matches(QKeySequence::SelectAll))
            selectionToValue();
        else if (!FPrefix.isEmpty() && selStart < vs) setCursorPosition(vs);
    }
    // 15. The pop-up keys. The close-up step runs also while closed, so that a kind's cancel step does; only a
    // key that closed the pop-up goes no further.
    if (enter) {
        const bool wasDropped = FDroppedDown;
        DoHideDropDown(false);
        if (wasDropped) Key = 0;
    } else if (Key == Qt::Key_Escape) {
        const bool wasDropped = FDroppedDown;
        DoHideDropDown(true);
        if (wasDropped) Key = 0;
    } else if (Key == Qt::Key_F4 && !alt) {
        if (FDroppedDown) DoHideDropDown(false);
        else DoShowDropDown();
        Key = 0;
    }
}

void TAdvCustomDropDown::selectionToValue()
{
    if (!hasSelectedText() || (FPrefix.isEmpty() && FSuffix.isEmpty())) return;
    const int vs = valueStart(), ve = valueEnd();
    if (selectionStart() >= vs && selectionEnd() <= ve) return;
    const int from = std::max(selectionStart(), vs), to = std::min(selectionEnd(), ve);
    if (to > from) setSelection(from, to - from);
    else setCursorPosition(std::clamp(selectionStart(), vs, ve));
}

void TAdvCustomDropDown::HandleWMChar(QChar& Key, Qt::KeyboardModifiers Shift, bool NumericKeypad)
{
    if (!FEditorEnabled) {
        Key = QChar();
        return;
    }
    // 1. A character typed over the whole value replaces it in one change: its notification is swallowed.
    // The flag lives for this character only, so a key that changes nothing swallows no later change.
    const QString whole = Text();
    if (!whole.isEmpty() && hasSelectedText() && selectionStart() <= valueStart() && selectionEnd() >= valueEnd())
        FBlockChange = true;
    const auto unblock = qScopeGuard([this] { FBlockChange = false; });
    const ushort c = Key.unicode();
    // The keyboard's state, also for a character forwarded from the pop-up (which carries none).
    const bool ctrl = (Shift | FKeyState) & Qt::ControlModifier;
    // 2. Ctrl+Enter types no line break.
    if ((c == 13 || c == 10) && ctrl) {
        Key = QChar();
        return;
    }
    // 3. Enter: OnKeyPress sees it, the edit does not.
    if (c == 13) {
        QChar k(13);
        if (OnKeyPress) OnKeyPress(this, k);
        Key = QChar();
        return;
    }
    // 4. - 5. Escape the edit does not undo with: the base character handling.
    if (c == 27) {
        if ((!FDefaultHandling && parentWidget() && formPreviewsKeys()) || !FCanUndo) {
            HandleKeyPress(Key);
            return;
        }
    }
    // 6. The clipboard characters: the base character handling (the key-press step may drop them).
    if (ctrl && (c == 3 || c == 22 || c == 24)) {
        HandleKeyPress(Key);
        if (Key.isNull()) return;
        if (c == 3) CopyToClipboard();
        else if (c == 22) PasteFromClipboard();
        else CutToClipboard();
        return;
    }
    TypedBeforeFilter(Key);
    if (Key.isNull()) return;
    // A character typed over a selection that reaches into the prefix or the suffix replaces the value only.
    selectionToValue();
    // 7. The edit-type filter.
    if (!FilterTypedChar(Key, NumericKeypad)) {
        Key = QChar();
        return;
    }
    // 8. (Backspace ended in the filter.)
    if (c != 8 && isModified()) SetModified(true);
}

void TAdvCustomDropDown::keyPressEvent(QKeyEvent* e)
{
    platform::Guarded([&] {
        const bool wasDropped = FDroppedDown;
        const Qt::KeyboardModifiers was = FKeyState;
        FKeyState = e->modifiers();
        const auto restore = qScopeGuard([&] { FKeyState = was; });
        int key = e->key();
        // The edit is asked first whether it keeps the key from its window (the window's dialog keys); a key
        // it takes there still goes down, but types no character.
        const bool eaten = HandleCMWantSpecialKey(key);
        HandleWMKeyDown(key, e->modifiers());
        // An eaten key-down still types its character (Enter turned into Tab or closing the pop-up reaches the
        // key-press event); only Escape that closed the pop-up does not select the value again.
        QChar ch = typedChar(e);
        if (ch.isNull()) ch = ctrlLetterChar(e);
        const bool escapeClosed = wasDropped && e->key() == Qt::Key_Escape;
        if (escapeClosed) escapeClosedPress();
        else if (!ch.isNull() && !eaten) HandleWMChar(ch, e->modifiers(), e->modifiers() & Qt::KeypadModifier);
        if (key == 0) {
            e->accept();
            return;
        }
        // Enter and Escape go on to the window (its default and cancel buttons) unless they closed the pop-up
        // or the edit keeps them.
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter || e->key() == Qt::Key_Escape) {
            e->setAccepted(wasDropped || !keyGoesToParent(enter));
            return;
        }
        e->accept();
    });
}

void TAdvCustomDropDown::HandleKeyPress(QChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
    if (Key.unicode() == 13) Key = QChar();
}

void TAdvCustomDropDown::HandleKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TAdvCustomDropDown::keyReleaseEvent(QKeyEvent* e)
{
    platform::Guarded([&] {
        int key = e->key();
        HandleKeyUp(key, e->modifiers());
    });
    QLineEdit::keyReleaseEvent(e);
}

bool TAdvCustomDropDown::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) platform::Guarded([&] { replayConstruction(); });
    // Escape while dropped down belongs to the edit: a dialog around it must not take it as its cancel key. Other
    // keys go to the window's shortcuts first (a window's F4 shortcut takes F4 before it opens the pop-up).
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape && FDroppedDown) {
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

// The keys of the pop-up and of its content go to the edit as if typed there; the edit gets a copy of the key,
// so the caller's key stays as it was.
void TAdvCustomDropDown::DropDownKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    int k = Key;
    HandleWMKeyDown(k, Shift);
}

void TAdvCustomDropDown::DropDownKeyPress(QChar& Key) { HandleWMChar(Key, Qt::NoModifier); }

void TAdvCustomDropDown::DropDownKeyUp(int& Key, Qt::KeyboardModifiers Shift) { HandleKeyUp(Key, Shift); }

void TAdvCustomDropDown::ControlKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    int k = Key;
    HandleWMKeyDown(k, Shift);
}

void TAdvCustomDropDown::ControlKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    // Handed on to the edit; the content keeps its key.
    int k = Key;
    HandleKeyUp(k, Shift);
}

void TAdvCustomDropDown::ControlKeyPress(QChar& Key)
{
    QChar k = Key;
    HandleWMChar(k, Qt::NoModifier);
}

void TAdvCustomDropDown::escapeClosedPress()
{
    QChar k(27);
    HandleKeyPress(k);
}

bool TAdvCustomDropDown::HandleCMWantSpecialKey(int& Key)
{
    // Only an edit on a form is asked: the form is the window the edit's parents end in.
    QWidget* top = parentWidget();
    while (top && top->parentWidget()) top = top->parentWidget();
    const auto* form = dynamic_cast<const TForm*>(top);
    if (!form) return false;
    // Escape with CanUndo selects the value again and counts as unchanged: the key goes no further.
    if (Key == Qt::Key_Escape && FCanUndo && !FDroppedDown && !form->KeyPreview()) {
        SelectAll();
        SetModified(false);
        return true;
    }
    return false;
}

void TAdvCustomDropDown::installControlFilter()
{
    if (FControl) {
        FControl->removeEventFilter(this);
        FControl->installEventFilter(this);
    }
}

bool TAdvCustomDropDown::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick && FLabel && o == FLabel.data()) {
        platform::Guarded([&] { LabelDblClick(); });
        return false;
    }
    // The held press on the edit keeps the mouse also over the pop-up's content.
    if (o == FControl && FMouseHeld && FDropDownForm &&
        (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease))
        return FDropDownForm->forwardHeldPress(static_cast<QMouseEvent*>(e));
    if (o == FControl && FDropDownForm && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease))
        FDropDownForm->FControlKey = nullptr;
    if (o == FControl && e->type() == QEvent::KeyPress && FDroppedDown) {
        const bool eaten = platform::GuardedOr(true, [&] {
            auto* k = static_cast<QKeyEvent*>(e);
            const Qt::KeyboardModifiers was = FKeyState;
            FKeyState = k->modifiers();
            const auto restore = qScopeGuard([&] { FKeyState = was; });
            int key = k->key();
            ControlKeyDown(key, k->modifiers());
            // The character follows its key-down even when that was eaten (Enter that closed the pop-up
            // reaches the key-press event); Escape that closed it does not select the value again.
            QChar ch = typedChar(k);
            if (ch.unicode() == 27 && !FDroppedDown) {
                escapeClosedPress();
                return true;
            }
            if (!ch.isNull()) {
                ControlKeyPress(ch);
                if (ch.isNull()) return true;
            }
            return key == 0;
        });
        // Handed to the edit once: what the control leaves goes on to the form, which lets it be.
        if (!eaten && FDropDownForm) FDropDownForm->FControlKey = e;
        return eaten;
    }
    if (o == FControl && e->type() == QEvent::KeyRelease && FDroppedDown) {
        auto* k = static_cast<QKeyEvent*>(e);
        int key = k->key();
        ControlKeyUp(key, k->modifiers());
        if (key != 0 && FDropDownForm) FDropDownForm->FControlKey = e;
        return key == 0;
    }
    return QLineEdit::eventFilter(o, e);
}

// ---- Focus -----------------------------------------------------------------------------------------------

void TAdvCustomDropDown::focusInEvent(QFocusEvent* e) { HandleWMSetFocus(e); }

void TAdvCustomDropDown::HandleWMSetFocus(QFocusEvent* e)
{
    const int caret = cursorPosition();
    QLineEdit::focusInEvent(e);
    // The edit's own context menu moves no focus: coming back from it is no focus gain.
    if (FOwnMenuOpen) return;
    platform::Guarded([&] {
        // Entered only when it becomes its window's active control: the focus coming back from another window
        // or from the pop-up enters nothing.
        if (!FActiveControl) {
            FActiveControl = true;
            HandleDoEnter();
        }
        // Every focus gain, also the window's coming back to the front (a click then places the caret).
        if (FEditorEnabled) {
            if (FAutoSelect) SelectAll();
            else if (FEditType == etFloat || FEditType == etMoney) SelectBeforeDecimal();
            // The line edit's own selection on Tab is no focus step of this edit.
            else setCursorPosition(caret);
        }
        update();
        RedrawBorders();
    });
}

void TAdvCustomDropDown::HandleDoEnter()
{
    if (OnEnter) OnEnter(this);
    SetEditRect();
}

void TAdvCustomDropDown::focusOutEvent(QFocusEvent* e)
{
    if (FOwnMenuOpen) {
        QLineEdit::focusOutEvent(e);
        return;
    }
    // Qt names the widget taking the focus before it tells the one losing it.
    QWidget* to = QApplication::focusWidget();
    const bool toPopup = FDropDownForm && FDropDownForm->Holds(to);
    const bool popup = e->reason() == Qt::PopupFocusReason || toPopup;
    platform::Guarded([&] {
        // Going anywhere but into the pop-up closes it, as its deactivation would; Enter moving on like Tab
        // leaves it open.
        if (FDroppedDown && !popup && !FReturnTabbing)
            DoHideDropDown(!FDropDownForm || FDropDownForm->CancelOnDeActivate());
        // A value the formatting leaves as it was keeps its caret and selection.
        const QString before = text();
        const int caret = cursorPosition(), selStart = selectionStart(), selLen = selectionLength();
        FormatOnExit();
        if (text() == before) {
            if (selStart >= 0) setSelection(selStart == caret ? selStart + selLen : selStart,
                                            selStart == caret ? -selLen : selLen);
            else setCursorPosition(caret);
        }
        // Left only for another control of its window.
        if (FActiveControl && !popup && e->reason() != Qt::ActiveWindowFocusReason) {
            FActiveControl = false;
            if (OnExit) OnExit(this);
        }
    });
    QLineEdit::focusOutEvent(e);
    update();
    platform::Guarded([&] { RedrawBorders(); });
}

// ---- Mouse -----------------------------------------------------------------------------------------------

bool TAdvCustomDropDown::keyGoesToParent(bool Enter) const
{
    QWidget* parent = parentWidget();
    if (!parent) return false;
    // Without DefaultHandling both go on. With it only an edit on a form passes them on, and not while the form
    // previews keys; then Escape goes on when it undoes the edit, and Enter only while the parent itself has the
    // focus.
    if (!FDefaultHandling) return true;
    QWidget* top = parent;
    while (top->parentWidget()) top = top->parentWidget();
    if (!dynamic_cast<const TForm*>(top)) return false;
    if (formPreviewsKeys()) return false;
    return Enter ? parent->hasFocus() : FCanUndo;
}

bool TAdvCustomDropDown::formPreviewsKeys() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (const auto* f = dynamic_cast<const TForm*>(w)) return f->KeyPreview();
    return false;
}

void TAdvCustomDropDown::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) FMouseHeld = true;
    // A press inside the selection of the focused edit keeps the selection: it may start a drag of it.
    if (FEditorEnabled && e->button() == Qt::LeftButton && hasSelectedText() && hasFocus()) {
        const int c = cursorPositionAt(e->position().toPoint());
        if (c >= selectionStart() && c <= selectionEnd()) {
            FButtonDown = true;
            FButtonDownPos = e->position().toPoint();
            return;
        }
    }
    if (!FEditorEnabled && e->button() == Qt::LeftButton) {
        QLineEdit::mousePressEvent(e);
        platform::Guarded([&] { DoButtonClick(); });
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TAdvCustomDropDown::mouseMoveEvent(QMouseEvent* e)
{
    if (!FButtonDown || !(e->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(e);
        return;
    }
    if ((e->position().toPoint() - FButtonDownPos).manhattanLength() < QApplication::startDragDistance()) return;
    FButtonDown = false;
    platform::Guarded([&] {
        const QString dragged = selectedText();
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(dragged);
        drag->setMimeData(data);
        const bool editable = !isReadOnly();
        if (OnStartDrag) OnStartDrag(this);
        const Qt::DropAction done = drag->exec(editable ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction);
        if (OnEndDrag) {
            QObject* target = done == Qt::IgnoreAction ? nullptr : drag->target();
            const QPoint at = target && target->isWidgetType() ? static_cast<QWidget*>(target)->mapFromGlobal(QCursor::pos())
                                                               : QPoint();
            OnEndDrag(this, target, at.x(), at.y());
        }
        // Moved elsewhere: the dragged text leaves the edit.
        if (done == Qt::MoveAction && editable && drag->target() != this && selectedText() == dragged) del();
    });
}

void TAdvCustomDropDown::mouseReleaseEvent(QMouseEvent* e)
{
    if (FButtonDown && e->button() == Qt::LeftButton) {
        // A click inside the selection without a drag: the caret goes where it was clicked.
        FButtonDown = false;
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
    }
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const bool clicked = FMouseHeld && rect().contains(e->position().toPoint());
    FMouseHeld = false;
    if (clicked && OnClick) platform::Guarded([&] { OnClick(this); });
    platform::Guarded([&] {
        const int vs = valueStart(), ve = valueEnd();
        // A caret or a selection start inside the prefix: the value is selected instead, so typing keeps the
        // prefix.
        if (!FPrefix.isEmpty() && (hasSelectedText() ? selectionStart() : cursorPosition()) < vs) {
            setSelection(vs, ve - vs);
            return;
        }
        if (FSuffix.isEmpty()) return;
        // A caret (the selection's start) beyond the value goes to the value's end with nothing selected; a
        // selection reaching into the suffix is shortened to end there.
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        if (caret >= ve) {
            if (hasSelectedText() || caret > ve) setCursorPosition(ve);
        } else if (hasSelectedText() && selectionEnd() > ve) {
            setSelection(caret, ve - caret);
        }
    });
}

void TAdvCustomDropDown::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A non-editable edit takes no double clicks: the second press is a press like the first.
    if (!FEditorEnabled && e->button() == Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
    if (FEditorEnabled && e->button() == Qt::LeftButton && OnDblClick) platform::Guarded([&] { OnDblClick(this); });
}

void TAdvCustomDropDown::dragEnterEvent(QDragEnterEvent* e)
{
    // Without OnDragOver the edit takes no drop: a dropped text would pass by the edit type's rules.
    if (!OnDragOver) {
        e->ignore();
        return;
    }
    const bool accept = dropdowndrag::askOver(OnDragOver, this, e, dsDragEnter);
    // Accepted, the edit's own handling shows where the text would go.
    if (accept) QLineEdit::dragEnterEvent(e);
    if (accept && !e->isAccepted()) e->acceptProposedAction();
    if (!accept) e->ignore();
}

void TAdvCustomDropDown::dragMoveEvent(QDragMoveEvent* e)
{
    if (!OnDragOver) {
        e->ignore();
        return;
    }
    const bool accept = dropdowndrag::askOver(OnDragOver, this, e, dsDragMove);
    if (accept) QLineEdit::dragMoveEvent(e);
    if (accept && !e->isAccepted()) e->acceptProposedAction();
    if (!accept) e->ignore();
}

void TAdvCustomDropDown::dragLeaveEvent(QDragLeaveEvent* e)
{
    QLineEdit::dragLeaveEvent(e);
    dropdowndrag::tellLeave(OnDragOver, this, dsDragLeave);
}

void TAdvCustomDropDown::dropEvent(QDropEvent* e)
{
    // Only the program takes a drop (OnDragDrop): the edit inserts no dropped text.
    dropdowndrag::deliverDrop(OnDragDrop, this, e);
}

void TAdvCustomDropDown::wheelEvent(QWheelEvent* e)
{
    QLineEdit::wheelEvent(e);
    platform::Guarded([&] {
        if (e->angleDelta().y() < 0) WheelStepDown();
        else if (e->angleDelta().y() > 0) WheelStepUp();
    });
}

void TAdvCustomDropDown::enterEvent(QEnterEvent* e)
{
    QLineEdit::enterEvent(e);
    if (OnMouseEnter) platform::Guarded([&] { OnMouseEnter(this); });
    if (isEnabled() && !FMouseInControl) {
        FMouseInControl = true;
        platform::Guarded([&] { RedrawBorders(); });
    }
}

void TAdvCustomDropDown::leaveEvent(QEvent* e)
{
    QLineEdit::leaveEvent(e);
    if (OnMouseLeave) platform::Guarded([&] { OnMouseLeave(this); });
    if (isEnabled() && FMouseInControl) {
        FMouseInControl = false;
        platform::Guarded([&] { RedrawBorders(); });
    }
}

void TAdvCustomDropDown::HandleButtonClick(TObject*) { DoButtonClick(); }

void TAdvCustomDropDown::DoButtonClick()
{
    TDropDownForm* form = DropDownForm();
    if (!form || form->isVisible()) return;
    // The click that closed the pop-up from outside does not open it again.
    if (form->FDeActivate != 0 && quint32(dropdown::TickCount() - form->FDeActivate) <= 250) return;
    DoShowDropDown();
}

// The step only moves the value; whether the wheel was handled stays the caller's.
void TAdvCustomDropDown::DropDownMouseWheelDown(Qt::KeyboardModifiers, const QPoint&, bool&) { WheelStepDown(); }

void TAdvCustomDropDown::DropDownMouseWheelUp(Qt::KeyboardModifiers, const QPoint&, bool&) { WheelStepUp(); }

// ---- Visibility ------------------------------------------------------------------------------------------

void TAdvCustomDropDown::hideEvent(QHideEvent* e)
{
    // A pop-up is never left behind its edit.
    platform::Guarded([&] {
        if (FDroppedDown) DoHideDropDown(true);
    });
    QLineEdit::hideEvent(e);
    if (FLabel && !e->spontaneous()) FLabel->setVisible(false);
}

void TAdvCustomDropDown::showEvent(QShowEvent* e)
{
    QLineEdit::showEvent(e);
    if (FLabel && !FLabel->Caption().isEmpty()) FLabel->setVisible(true);
}

void TAdvCustomDropDown::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        // The label takes the edit's enabled state only when loading ends.
        if (FButton) FButton->setEnabled(isEnabled());
        if (!isEnabled() && FDroppedDown) platform::Guarded([&] { DoHideDropDown(true); });
    } else if (e->type() == QEvent::FontChange) {
        platform::Guarded([&] {
            ResizeControl();
            // The parent's font reached the edit: its label takes it too.
            if (FLabel && ParentFont()) {
                FLabel->setFont(font());
                UpdateLabel();
            }
        });
    } else if (e->type() == QEvent::ReadOnlyChange) {
        if (FButton) FButton->Button()->update();
    }
}

// ---- Painting --------------------------------------------------------------------------------------------

void TAdvCustomDropDown::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    platform::GuardedPaint(this, [&] {
        TCanvas canvas(this);
        PaintValue(canvas);
        if (FBorderColor != clNone || FFocusBorderColor != clNone || FFlat || (!isEnabled() && FDisabledBorder))
            DrawBorders(canvas);
    });
}

void TAdvCustomDropDown::DrawBorders(TCanvas& Canvas)
{
    const TRect r{0, 0, width(), height()};
    auto frame = [&](TColor c) {
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(c);
        Canvas.FrameRect(r);
    };
    if (!isEnabled() && FDisabledBorder) frame(0xC0C0C0);
    else if (FBorderColor != clNone && (!hasFocus() || FFocusBorderColor == clNone)) frame(FBorderColor);
    else if (FFocusBorderColor != clNone) {
        if (hasFocus()) frame(FFocusBorderColor);
    } else if (IsHot()) {
        TRect in = r;
        DrawEdge(Canvas, in, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        Canvas.Brush().SetStyle(bsSolid);
        Canvas.Brush().SetColor(clBtnFace);
        Canvas.FrameRect(in);
    } else {
        const TColor back = parentWidget() ? (parentWidget()->palette().color(QPalette::Window).rgb() & 0xFFFFFF) : clBtnFace;
        const TColor bgr = ((back & 0xFF) << 16) | (back & 0xFF00) | ((back >> 16) & 0xFF);
        frame(bgr);
        Canvas.FrameRect(TRect{1, 1, r.Right - 1, r.Bottom - 1});
    }
}

void TAdvCustomDropDown::PaintValue(TCanvas& Canvas)
{
    if (FEditorEnabled || !hasFocus() || !FFocusDraw) return;
    const TRect r{2, 2, width() - FButtonWidth - 1, height() - 2};
    Canvas.Pen().SetColor(clBlack);
    Canvas.Brush().SetColor(clHighlight);
    Canvas.Rectangle(r);
    TFont f = canvasFontOf(font());
    f.SetColor(clHighlightText);
    Canvas.SetFont(f);
    Canvas.Brush().SetStyle(bsClear);
    TRect t{r.Left + 2, r.Top, r.Right - 3, r.Bottom};
    Canvas.DrawText(Text(), t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TAdvCustomDropDown::DrawGradient(TCanvas& Canvas, TColor FromColor, bool Horizontal, const TRect& R, int Steps,
                                      TColor ToColor)
{
    PaintGradientBands(Canvas, FromColor, ToColor, Steps, R, Horizontal);
}

// ---- Clipboard -------------------------------------------------------------------------------------------

QString TAdvCustomDropDown::selectedValue() const
{
    if (!hasSelectedText()) return QString();
    return Text().mid(std::max(0, selectionStart() - valueStart()), selectedText().size());
}

void TAdvCustomDropDown::CutToClipboard()
{
    if (!FEditorEnabled || isReadOnly()) return;
    FBlockCopy = true;
    bool allow = true;
    if (OnClipboardCut) OnClipboardCut(this, selectedValue(), allow);
    if (allow) cut();
    FBlockCopy = false;
}

void TAdvCustomDropDown::CopyToClipboard()
{
    bool allow = true;
    if (OnClipboardCopy && !FBlockCopy) OnClipboardCopy(this, selectedValue(), allow);
    FBlockCopy = false;
    if (allow) copy();
}

void TAdvCustomDropDown::contextMenuEvent(QContextMenuEvent* e)
{
    // The standard menu, its clipboard entries going through the edit's rules. The entries are known by their
    // text (the line edit's own translation; the shortcut shown after a tab is no part of it), as older Qt
    // versions give them no object names.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* a : menu->actions()) {
        auto reroute = [&](void (TAdvCustomDropDown::*step)()) {
            a->disconnect();
            connect(a, &QAction::triggered, this, [this, step] { platform::Guarded([&] { (this->*step)(); }); });
        };
        const QString name = a->objectName(), label = a->text().section(QLatin1Char('\t'), 0, 0);
        if (name == QLatin1String("edit-paste") || label == QLineEdit::tr("&Paste"))
            reroute(&TAdvCustomDropDown::PasteFromClipboard);
        else if (name == QLatin1String("edit-cut") || label == QLineEdit::tr("Cu&t"))
            reroute(&TAdvCustomDropDown::CutToClipboard);
        else if (name == QLatin1String("edit-copy") || label == QLineEdit::tr("&Copy"))
            reroute(&TAdvCustomDropDown::CopyToClipboard);
    }
    // The menu takes the focus only as a pop-up: the edit is not left, its value not formatted, and it is
    // not selected again when the menu closes.
    FOwnMenuOpen = true;
    const auto reset = qScopeGuard([this] { FOwnMenuOpen = false; });
    menu->exec(e->globalPos());
}
