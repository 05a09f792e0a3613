// The string grid's in-place editor: the editor factory, showing and hiding it over the current cell, the
// edit-text query and store, keeping the editor over its cell while the view changes, and the key steps that
// open and close it (F2, Enter, a typed character).
#include "platform/StringGrid.h"

#include "platform/EventGuard.h"
#include "platform/TabStops.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QToolTip>

TInplaceEdit* TStringGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

bool TStringGrid::CanEditShow()
{
    if (!options_.Contains(Grids::goEditing) || options_.Contains(Grids::goRowSelect) || !editorMode_) return false;
    if (options_.Contains(Grids::goAlwaysShowEditor)) return true;
    // The grid is the active control when the focus (or the focus its window will give back) lies in it.
    const QWidget* f = window()->focusWidget();
    return f && (f == this || isAncestorOf(f));
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    const int real = RealColOf(ACol);
    QString Value = real >= 0 && real < StorageColCount() && ARow >= 0 ? Cells(real, ARow) : QString();
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, Value);
    return Value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    const int real = RealColOf(ACol);
    // A text the cell already holds is not written again (a descendant may have stored it already).
    if (real >= 0 && real < StorageColCount() && ARow >= 0 && Cells(real, ARow) != Value) SetCells(real, ARow, Value);
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

int TStringGrid::InplaceCol() const
{
    if (inplaceRealCol_ < 0 || store_.ColHidden(inplaceRealCol_)) return -1;
    return DisplColOf(inplaceRealCol_);
}

int TStringGrid::InplaceRow() const
{
    if (inplaceRealRow_ < 0 || store_.RowHidden(inplaceRealRow_)) return -1;
    return DisplRowOf(inplaceRealRow_);
}

void TStringGrid::SetEditorMode(bool Value)
{
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::loadEditor()
{
    inplaceRealCol_ = RealColOf(curCol_);
    inplaceRealRow_ = RealRowOf(curRow_);
    inplace_->UpdateContents();
    inplace_->SelectAll();
}

void TStringGrid::ShowEditor()
{
    editorMode_ = true;
    if (!CanEditShow()) return;
    if (!inplace_) {
        inplace_ = CreateEditor();
        if (!inplace_) return;
        loadEditor();
    } else if (curCol_ != InplaceCol() || curRow_ != InplaceRow() || !inplace_->isVisible()) {
        if (inplace_->isVisible()) hideEdit();
        loadEditor();
    }
    // Loading may have run code that closed editing again.
    if (!inplace_ || !CanEditShow()) return;
    inplace_->Move(CellRect(curCol_, curRow_));
}

void TStringGrid::hideEdit()
{
    if (!inplace_) return;
    const int c = InplaceCol();
    const int r = InplaceRow();
    const QString text = inplace_->Text();
    inplaceRealCol_ = -1;
    inplaceRealRow_ = -1;
    // The editor is hidden before its text is stored, so code the store runs sees no open editor.
    inplace_->Hide();
    if (c >= 0 && r >= 0) SetEditText(c, r, text);
}

void TStringGrid::HideEditor()
{
    editorMode_ = false;
    if (inplace_ && (inplace_->isVisible() || inplaceRealCol_ >= 0)) hideEdit();
}

void TStringGrid::ShowEditorChar(QChar Ch)
{
    ShowEditor();
    if (inplace_ && inplace_->isVisible()) inplace_->PostChar(Ch);
}

void TStringGrid::InvalidateEditor()
{
    if (!inplace_ || !inplace_->isVisible()) return;
    inplaceRealCol_ = -1;
    inplaceRealRow_ = -1;
    ShowEditor();
}

void TStringGrid::updateEditorLoc()
{
    if (!inplace_ || !inplace_->isVisible() || inplaceRealCol_ < 0) return;
    // The edited cell keeps its storage position: the current cell follows it when rows or columns before it
    // were hidden or shown; a hidden edited cell closes the editor.
    const int c = InplaceCol();
    const int r = InplaceRow();
    if (c < 0 || r < 0) {
        HideEditor();
        return;
    }
    curCol_ = c;
    curRow_ = r;
    anchorCol_ = c;
    anchorRow_ = r;
    const TRect R = CellRect(c, r);
    // Scrolled out of view the editor keeps the focus and its text, outside the client area.
    if (R.IsEmpty())
        inplace_->setGeometry(-10000, -10000, 1, 1);
    else
        inplace_->setGeometry(R.Left, R.Top, R.Width(), R.Height());
}

// ---------------------------------------------------------------------------------------------------------
// Keys and focus

void TStringGrid::WMKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    KeyDown(Key, Shift);
}

void TStringGrid::WMChar(QChar& Key, Qt::KeyboardModifiers, bool)
{
    if (options_.Contains(Grids::goEditing) && (Key.unicode() == 8 || Key.unicode() >= 32)) {
        ShowEditorChar(Key);
        return;
    }
    KeyPress(Key);
}

void TStringGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
    if (!options_.Contains(Grids::goAlwaysShowEditor) && Key.unicode() == 13) {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        Key = QChar();
    }
}

void TStringGrid::WMKeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    KeyUp(Key, Shift);
}

void TStringGrid::KeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

bool TStringGrid::WantsKey(int Key, Qt::KeyboardModifiers)
{
    return (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && options_.Contains(Grids::goTabs);
}

void TStringGrid::keyPressEvent(QKeyEvent* e)
{
    QPointer<TStringGrid> self(this);
    int key = e->key();
    const Qt::KeyboardModifiers shift = e->modifiers();
    QChar ch = KeyEventChar(key, e->text());
    platform::Guarded([&] { WMKeyDown(key, shift); });
    if (!self) return;
    // The character message follows the key-down message, as the platform's message loop makes it.
    bool typed = false;
    if (!ch.isNull()) {
        platform::Guarded([&] { WMChar(ch, shift, shift.testFlag(Qt::KeypadModifier)); });
        if (!self) return;
        typed = ch.isNull();
    }
    if (key == 0 || typed || !ch.isNull() || e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        e->accept();
    else
        TControlT<QWidget>::keyPressEvent(e);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    platform::Guarded([&] { WMKeyUp(key, e->modifiers()); });
    e->accept();
}

void TStringGrid::focusInEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusInEvent(e);
    platform::Guarded([&] { DoEnter(); });
}

void TStringGrid::focusOutEvent(QFocusEvent* e)
{
    TControlT<QWidget>::focusOutEvent(e);
    QWidget* to = QApplication::focusWidget();
    platform::Guarded([&] { DoExit(to); });
}

namespace {
const char* const kKeepsTabStops = "cfgKeepsTabStops";
}

void platform::KeepTabStops(QWidget* child) { child->setProperty(kKeepsTabStops, true); }

bool TStringGrid::focusNextPrevChild(bool next)
{
    // The grid itself, and the controls inside a child of it that keeps its stops.
    const auto isStop = [this](const QWidget* w) {
        if (w == this) return true;
        for (; w && w != this; w = w->parentWidget())
            if (w->property(kKeepsTabStops).toBool()) return true;
        return false;
    };
    // The window's focus chain from the grid (or from the focused stop inside it) on, passing over the grid's
    // editors (they sit where they were created, usually at the end of the chain). Losing the focus this
    // way ends an open edit.
    QWidget* from = this;
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f) && isStop(f)) from = f;
    QWidget* w = from;
    while ((w = next ? w->nextInFocusChain() : w->previousInFocusChain()) && w != from) {
        if ((isAncestorOf(w) && !isStop(w)) || w->focusProxy()) continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window())) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

void TStringGrid::HintShow(QString&, THintInfo&) {}

bool TStringGrid::event(QEvent* e)
{
    // A press held back for a double click goes first when anything else comes.
    if (clicks_.held && e->type() != QEvent::MouseButtonDblClick) deliverHeldPress();
    if (sizingEvent(e)) return true;
    if (movingEvent(e)) return true;
    // A parent's new font, or a new parent, reaches the grid's font while ParentFont is on.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ParentChange) takeParentFont();
    if (e->type() == QEvent::ToolTip) {
        const auto* h = static_cast<QHelpEvent*>(e);
        if (!showHint_) return true;
        QString text = Hint();
        THintInfo info;
        info.CursorPos = TPoint{h->pos().x(), h->pos().y()};
        // As the class library has it: the cursor in client, the hint's place in screen coordinates.
        info.HintPos = TPoint{h->globalPos().x(), h->globalPos().y() + 20};
        platform::Guarded([&] { HintShow(text, info); });
        if (text.isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        QPalette pal = QToolTip::palette();
        pal.setColor(QPalette::ToolTipBase, platform::ToQColor(info.HintColor));
        QToolTip::setPalette(pal);
        const QString shown = info.HintMaxWidth > 0
                                  ? QStringLiteral("<div style='max-width:%1px'>%2</div>")
                                        .arg(info.HintMaxWidth)
                                        .arg(text.toHtmlEscaped())
                                  : text;
        QToolTip::showText(QPoint(info.HintPos.X, info.HintPos.Y), shown, this);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            platform::GuardedOr(false, [&] { return WantsKey(k->key(), k->modifiers()); })) {
            keyPressEvent(k);
            return true;
        }
    }
    return TControlT<QWidget>::event(e);
}
