// The masked edit, the string grid's in-place edit and the owner-drawn combo box over Qt's widgets: the key,
// focus, change and wheel steps in the class library's order, each entered through the event guard.
#include "platform/InplaceCtrls.h"

#include "platform/EventGuard.h"
#include "platform/StringGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTextLayout>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

namespace {

// Counts the calls of MessageBeep over all edits in the process, so that BeepCount can report
// them; nothing here sets it back to zero.
int beeps = 0;

// The class library's mask characters as Qt's: digits and optional digits swap, letters and letters-or-digits
// move to Qt's letters, "C"/"c" become any character; the leading-blank flag "!" has no Qt peer and goes.
QString qtInputMask(const QString& mask)
{
    // An empty mask must stay empty, because that is how Qt is told to drop masking altogether.
    if (mask.isEmpty()) return QString();
    // The mask comes as fields split at ";": the first holds the mask characters and the third the
    // blank character, while the second is not used. Traced: "!99/99/00;1;_" loses the "!", swaps
    // 9 with 0 and gives "00/00/99;_".
    const QStringList parts = mask.split(u';');
    QString out;
    bool literal = false;
    for (const QChar c : parts.at(0)) {
        // The character after a backslash is passed on with a backslash of its own, so Qt shows it
        // as it stands and it is not translated by the switch below.
        if (literal) {
            out += u'\\';
            out += c;
            literal = false;
            continue;
        }
        switch (c.unicode()) {
        case u'\\': literal = true; break;
        case u'!': break;
        case u'0': out += u'9'; break;
        case u'9': out += u'0'; break;
        case u'L': out += u'A'; break;
        case u'l': out += u'a'; break;
        case u'A': out += u'N'; break;
        case u'a': out += u'n'; break;
        case u'C': out += u'X'; break;
        case u'c': out += u'x'; break;
        case u'#': out += u'#'; break;
        case u'>':
        case u'<': out += c; break;
        // These letters are plain text in the incoming mask but placeholders or markers in Qt's,
        // so they are escaped; without the backslash an "N" meant as a label would become a place
        // to type in.
        case u'X':
        case u'x':
        case u'N':
        case u'n':
        case u'H':
        case u'h':
        case u'B':
        case u'b':
        case u'D':
        case u'd':
            out += u'\\';
            out += c;
            break;
        default: out += c; break;
        }
    }
    // Qt takes one blank character after the ";", so just the first character of the field is
    // used; with none given, Qt's own blank (a space) applies.
    if (parts.size() >= 3 && !parts.at(2).isEmpty()) out += u';' + parts.at(2).left(1);
    return out;
}

}  // namespace

// Turns a key into the character the KeyPress steps work with, or a null QChar when there is none.
// Enter, Tab, Esc and Backspace get fixed codes whatever Text holds; Delete gives null, as does a
// text of 0x7F, so deleting is handled as a key and not as a character. Texts of two or more code
// units also give null.
QChar KeyEventChar(int Key, const QString& Text)
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(9);
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Delete: return QChar();
    default: break;
    }
    if (Text.size() != 1 || Text.at(0).unicode() == 0x7F) return QChar();
    return Text.at(0);
}

// ---------------------------------------------------------------------------------------------------------
// TCustomMaskEdit

TCustomMaskEdit::TCustomMaskEdit(QWidget* parent) : TControlT<QLineEdit>(parent)
{
    // 32767 stands for "no limit" here and in SetMaxLength, and is Qt's own default.
    QLineEdit::setMaxLength(32767);
    // Qt sends textChanged for changes made by code as well as by the user, so SetText also leads
    // to Change; textEdited is not sent for setText, so Edited stays out of that case.
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { platform::Guarded([this] { Change(); }); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) { platform::Guarded([this] { Edited(); }); });
}

void TCustomMaskEdit::SetText(const QString& Value)
{
    setText(Value);
}

void TCustomMaskEdit::SetEditMask(const QString& Value)
{
    // Setting a mask makes Qt rebuild the text, so an unchanged mask is left alone; UpdateContents
    // calls this each time it loads a cell.
    if (Value == editMask_) return;
    editMask_ = Value;
    // Qt empties the text when a mask is removed, so the text is read beforehand and put back in
    // that case. With a new mask in force Qt fits the text to it and nothing is restored.
    const QString keep = text();
    setInputMask(qtInputMask(Value));
    if (Value.isEmpty()) setText(keep);
}

void TCustomMaskEdit::SetMaxLength(int Value)
{
    // Zero and negative values mean no limit and are kept as 0.
    maxLength_ = Value > 0 ? Value : 0;
    // Setting the same limit again would reset the selection.
    const int limit = maxLength_ > 0 ? maxLength_ : 32767;
    if (QLineEdit::maxLength() != limit) QLineEdit::setMaxLength(limit);
}

int TCustomMaskEdit::SelStart() const
{
    // Qt reports -1 as the selection start when nothing is selected, so the caret stands in. With
    // characters 2 to 5 selected and the caret at 5, the result is 2 and not 5.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TCustomMaskEdit::SetSelStart(int Value)
{
    // Moving the caret drops the selection, so a caller that wants a range sets the start first
    // and the length second. Values outside the text are brought to its nearest end.
    setCursorPosition(std::clamp(Value, 0, static_cast<int>(text().size())));
}

int TCustomMaskEdit::SelLength() const
{
    return hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
}

void TCustomMaskEdit::SetSelLength(int Value)
{
    // The start is read before anything moves, since the caret may be at the far end of the
    // current selection. A length of zero or less removes the selection and leaves the caret at
    // that start.
    const int start = SelStart();
    if (Value <= 0) {
        setCursorPosition(start);
        return;
    }
    setSelection(start, Value);
}

void TCustomMaskEdit::Deselect()
{
    const int p = cursorPosition();
    deselect();
    setCursorPosition(p);
}

void TCustomMaskEdit::SetColor(TColor Value)
{
    color_ = Value;
    QPalette p = palette();
    p.setColor(QPalette::Base, platform::ToQColor(Value));
    setPalette(p);
}

void TCustomMaskEdit::SetFont(const TFont& Value)
{
    setFont(Value.ToQFont());
    QPalette p = palette();
    p.setColor(QPalette::Text, platform::ToQColor(Value.Color()));
    setPalette(p);
}

void TCustomMaskEdit::SetBorderStyle(TBorderStyle Value)
{
    if (Value == BorderStyle()) return;
    setFrame(Value == bsSingle);
    RecreateWnd();
}

void TCustomMaskEdit::SetCtl3D(bool Value)
{
    if (Value == ctl3D_) return;
    ctl3D_ = Value;
    RecreateWnd();
}

// The width of the border on each side, which is the distance between the edit's own coordinates
// and client ones: 0 without a frame, 2 in the 3D look, 1 for the flat line. placeEdgeButton and
// setFormattingRect add it to client positions.
int TCustomMaskEdit::clientEdge() const
{
    if (!hasFrame()) return 0;
    return ctl3D_ ? 2 : 1;
}

// Puts a button at the right end of the edit. Traced for an edit of 100 by 21 with a 16 wide
// button, the new style, 3D and a single border: k is 5, so the place is x 79, y 0, 16 by 16 in
// client terms, and the edge of 2 moves it to x 81, y 2.
void TCustomMaskEdit::placeEdgeButton(QWidget* Button)
{
    const int e = clientEdge();
    const int bw = Button->width();
    QRect at;
    if (platform::NewStyleControls && ctl3D_) {
        const int k = BorderStyle() == bsNone ? 1 : 5;
        at = QRect(width() - bw - k, 0, bw, height() - k);
    } else {
        at = QRect(width() - bw, 1, bw, height() - 3);
    }
    at.translate(e, e);
    // In a very low edit the subtraction can reach zero or less (height 4 less 5), so one pixel is
    // kept.
    at.setHeight(std::max(1, at.height()));
    Button->setGeometry(at);
    // Children sit in the edit's own coordinates, the button's place is in client terms; the part past the
    // client area (a flat border's button reaches past it) is not shown.
    const QRect client(e, e, ClientWidth(), ClientHeight());
    // A widget's mask is in its own coordinates, hence the shift back by the button's position.
    // The mask is cleared when the button fits, as otherwise the clip from an earlier size would
    // stay.
    if (client.contains(Button->geometry()))
        Button->clearMask();
    else
        Button->setMask(QRegion(client.intersected(Button->geometry()).translated(-Button->pos())));
}

void TCustomMaskEdit::setFormattingRect(int Left, int Top, int Right, int Bottom)
{
    // The arguments are client coordinates with Right and Bottom just outside the area. With an
    // edge of 2, Left 0 and Right 80 become columns 2 to 81.
    const int e = clientEdge();
    // Qt's rectangles end one pixel before the platform's right and bottom edges.
    const QRect text(QPoint(e + Left, e + Top), QPoint(e + Right - 1, e + Bottom - 1));
    // As margins around the area the style gives the text.
    QStyleOptionFrame opt;
    // Qt has no call to set the text area directly, so the wanted rectangle is expressed as its
    // distance from the area the style would use. If that area ends at column 97 and the text at
    // 81, the right margin is 16. The style's area follows the size and frame of the edit, so the
    // margins hold only until one of these changes.
    initStyleOption(&opt);
    const QRect c = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    setTextMargins(text.left() - c.left(), text.top() - c.top(), c.right() - text.right(), c.bottom() - text.bottom());
}

void TCustomMaskEdit::paintEvent(QPaintEvent* e)
{
    QLineEdit::paintEvent(e);
    if (!hasFrame() || ctl3D_) return;
    // The flat border: one line in the window-frame colour over the style's frame.
    QPainter p(this);
    p.setPen(platform::ToQColor(clWindowFrame));
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height; without the -1 the right and bottom lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TCustomMaskEdit::SetAlignment(TAlignment Value)
{
    setAlignment((Value == taRightJustify ? Qt::AlignRight : Value == taCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
                 Qt::AlignVCenter);
}

void TCustomMaskEdit::SetPasswordChar(QChar Value)
{
    // Only whether Value is null matters: the sign shown for hidden text is the style's. Password
    // mode also makes LinesShown false, so hidden text is handled as one line.
    setEchoMode(Value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TCustomMaskEdit::MessageBeep()
{
    ++beeps;
    QApplication::beep();
}

int TCustomMaskEdit::BeepCount()
{
    return beeps;
}

// Does to the text what a character does when no key event can be handed on: Backspace deletes,
// other control characters do nothing, and the rest is inserted, replacing a selection. A null
// character is one that a handler has swallowed.
void TCustomMaskEdit::DefaultChar(QChar Key)
{
    if (Key.isNull()) return;
    if (Key.unicode() == 8) {
        backspace();
        return;
    }
    if (Key.unicode() < 32) return;
    insert(QString(Key));
}

void TCustomMaskEdit::PostChar(QChar Key)
{
    // No key event exists here, so charSteps runs the same handlers as for typing and then ends in
    // DefaultChar.
    charSteps(Key, Qt::NoModifier, false, nullptr);
}

void TCustomMaskEdit::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TCustomMaskEdit::KeyPress(QChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TCustomMaskEdit::KeyUp(int& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TCustomMaskEdit::Change()
{
    if (OnChange) OnChange(this);
}

void TCustomMaskEdit::DoEnter(Qt::FocusReason)
{
    if (OnEnter) OnEnter(this);
}

void TCustomMaskEdit::DoExit(QWidget*)
{
    if (OnExit) OnExit(this);
}

void TCustomMaskEdit::DblClick()
{
    if (OnDblClick) OnDblClick(this);
}

bool TCustomMaskEdit::event(QEvent* e)
{
    // Qt uses Tab and Backtab to move the focus inside its own event(), before keyPressEvent is
    // reached. WantsKey is therefore asked here, and a wanted Tab goes straight to keyPressEvent.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            platform::GuardedOr(false, [&] { return WantsKey(k->key(), k->modifiers()); })) {
            keyPressEvent(k);
            return true;
        }
    }
    return QLineEdit::event(e);
}

// Runs WMChar and then KeyPress on the character, either of which may stop it by making it null. A
// character left as typed is handled through the original key event; a changed one, or one with no
// event, goes to DefaultChar. If a handler turns "a" into "A", the event still says "a", so it
// cannot be used.
void TCustomMaskEdit::charSteps(QChar ch, TShiftState Shift, bool Keypad, QKeyEvent* Original)
{
    // A handler may destroy the edit, for example by closing its window; the pointer then becomes
    // null, and no member may be touched afterwards.
    QPointer<TCustomMaskEdit> self(this);
    const QChar typed = ch;
    if (!platform::Guarded([&] {
            WMChar(ch, Shift, Keypad);
            if (self && !ch.isNull()) KeyPress(ch);
        }))
        ch = QChar();
    if (!self || ch.isNull()) return;
    // The clipboard and editing shortcuts are the edit's own handling of the original key.
    if (Original && ch == typed && (ch.unicode() >= 32 || ch.unicode() == 8)) {
        EditKey(Original);
        return;
    }
    if (Original && ch == typed && ch.unicode() < 32) {
        EditKey(Original);
        return;
    }
    DefaultChar(ch);
}

// Runs a key press in a fixed order: WMKeyDown, KeyDown, the clipboard shortcuts, then the
// character steps for a key that has a character, or EditKey for one that has none. A handler ends
// the sequence by setting key to 0, and a guarded call that fails does the same.
void TCustomMaskEdit::keyPressEvent(QKeyEvent* e)
{
    QPointer<TCustomMaskEdit> self(this);
    int key = e->key();
    const TShiftState shift = e->modifiers();
    // Taken before the handlers run, because they may change key while the character belongs to
    // the key really pressed.
    const QChar ch = KeyEventChar(key, e->text());
    if (!platform::Guarded([&] {
            WMKeyDown(key, shift);
            if (self && key != 0) KeyDown(key, shift);
        }))
        key = 0;
    // Accepted before the early return, so that a key swallowed by a handler does not travel on to
    // the parent widget.
    e->accept();
    if (!self || key == 0) return;
    // The shortcuts are tested ahead of the character steps, since Ctrl with a letter can carry a
    // control character and would otherwise pass through KeyPress.
    if (e->matches(QKeySequence::Paste)) {
        platform::Guarded([&] { PasteFromClipboard(); });
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        platform::Guarded([&] { CutToClipboard(); });
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        platform::Guarded([&] { CopyToClipboard(); });
        return;
    }
    if (!ch.isNull()) {
        charSteps(ch, shift, shift.testFlag(Qt::KeypadModifier), e);
    } else {
        EditKey(e);
    }
    // Qt's handling may have marked the event as ignored, which would pass it to the parent, so it
    // is accepted again.
    e->accept();
}

void TCustomMaskEdit::keyReleaseEvent(QKeyEvent* e)
{
    QPointer<TCustomMaskEdit> self(this);
    int key = e->key();
    const TShiftState shift = e->modifiers();
    platform::Guarded([&] {
        // The order is the reverse of a press: KeyUp comes first, and WMKeyUp follows unless KeyUp
        // set key to 0 or destroyed the edit.
        KeyUp(key, shift);
        if (self && key != 0) WMKeyUp(key, shift);
    });
    e->accept();
}

void TCustomMaskEdit::focusInEvent(QFocusEvent* e)
{
    const Qt::FocusReason reason = e->reason();
    QLineEdit::focusInEvent(e);
    platform::Guarded([&] { DoEnter(reason); });
}

void TCustomMaskEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Qt has already recorded the new focus widget when it sends this event, so this is where the
    // focus goes; it is null when it leaves the application.
    QWidget* to = QApplication::focusWidget();
    platform::Guarded([&] { DoExit(to); });
}

void TCustomMaskEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    platform::Guarded([&] { DblClick(); });
}

// The height of a line of Font plus a quarter of the smaller of that font and the application's.
// With heights 16 and 13 this gives 16 + 13 / 4 = 19, as the division drops the fraction.
int platform::EditTextMinHeight(const QFont& Font)
{
    const int t = QFontMetrics(Font).height();
    const int s = QFontMetrics(QApplication::font()).height();
    return t + std::min(t, s) / 4;
}

// ---------------------------------------------------------------------------------------------------------
// TInplaceEdit

TInplaceEdit::TInplaceEdit(TStringGrid* Grid) : TCustomMaskEdit(Grid), grid_(Grid)
{
    // The edit starts without a frame and hidden; Move gives it its place and shows it.
    setFrame(false);
    setVisible(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The line edit repaints only its own one-line caret and selection areas.
    const auto repaintLines = [this] {
        if (LinesShown()) update();
    };
    connect(this, &QLineEdit::cursorPositionChanged, this, repaintLines);
    connect(this, &QLineEdit::selectionChanged, this, repaintLines);
}

// Loads the grid's current cell. The mask goes first, because changing it rewrites the text and
// Qt's length limit, which would undo a text or limit set earlier.
void TInplaceEdit::UpdateContents()
{
    const int c = grid_->Col();
    const int r = grid_->Row();
    SetEditMask(grid_->GetEditMask(c, r));
    SetText(grid_->GetEditText(c, r));
    SetMaxLength(grid_->GetEditLimit());
}

void TInplaceEdit::Move(const TRect& R)
{
    // An empty rectangle means there is no place to show the edit, so it is hidden and keeps its
    // old geometry.
    if (R.IsEmpty()) {
        if (isVisible()) setVisible(false);
        return;
    }
    setGeometry(R.Left, R.Top, R.Width(), R.Height());
    // Read before the edit is shown. The focus is taken over only from the grid itself, so moving
    // the edit does not pull the focus away from some other control.
    const bool gridFocused = grid_->hasFocus();
    if (!isVisible()) setVisible(true);
    raise();
    platform::Guarded([&] { BoundsChanged(); });
    if (gridFocused) setFocus(Qt::OtherFocusReason);
}

void TInplaceEdit::Hide()
{
    if (!isVisible()) return;
    // The focus is handed to the grid first; hiding a focused widget makes Qt pass the focus to
    // the next one in the tab order.
    if (hasFocus()) grid_->setFocus(Qt::OtherFocusReason);
    setVisible(false);
}

// --- The multi-line edit ---------------------------------------------------------------------------------------
// The text stays in the line edit's model (caret, selection, undo, mask); in lines it is laid out and painted
// here, and the caret moves between lines here.

struct TInplaceEdit::Para {
    int start = 0;   // index of the paragraph's first character in the text
    int length = 0;  // characters up to the line break
    int brk = 0;     // characters of the line break after it (2 for CR LF, 1 for a lone CR or LF, 0 at the end)
    qreal top = 0;   // in text coordinates (before scrolling)
    // A QTextLayout cannot be copied, so it is held by pointer, and a Para can be moved but not
    // copied.
    std::unique_ptr<QTextLayout> layout;
};

void TInplaceEdit::SetMultiLine(bool Value)
{
    multiLine_ = Value;
    update();
}

void TInplaceEdit::SetWrapLines(bool Value)
{
    wrapLines_ = Value;
    update();
}

// Decides between Qt's own one-line handling and the layout done here; painting, mouse, and
// position methods all ask it first. A text that contains a line break is shown in lines even when
// multiLine_ is off.
bool TInplaceEdit::LinesShown() const
{
    if (echoMode() != QLineEdit::Normal) return false;
    return multiLine_ || text().contains(u'\r') || text().contains(u'\n');
}

void TInplaceEdit::SetFormatRect(const QRect& Value)
{
    formatRect_ = Value;
    update();
}

// Splits the text at its line breaks and lays out each paragraph, anew on each call. "ab" CR LF
// "cd" gives one paragraph with start 0, length 2, brk 2 and one with start 4, length 2, brk 0.
// The result has at least one paragraph, even for an empty text, and paraOf and CharFromPos depend
// on that.
std::vector<TInplaceEdit::Para> TInplaceEdit::layoutParas() const
{
    std::vector<Para> paras;
    const QString t = text();
    const QRect fr = formatRect_.isValid() ? formatRect_ : rect();
    const qreal width = wrapLines_ ? std::max(1, fr.width()) : 1e6;
    QTextOption opt(alignment() & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(wrapLines_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const QFontMetricsF fm(font());
    qreal y = 0;
    int i = 0;
    const int n = static_cast<int>(t.size());
    while (true) {
        Para p;
        p.start = i;
        while (i < n && t.at(i) != u'\r' && t.at(i) != u'\n') ++i;
        p.length = i - p.start;
        if (i < n) p.brk = (t.at(i) == u'\r' && i + 1 < n && t.at(i + 1) == u'\n') ? 2 : 1;
        p.layout = std::make_unique<QTextLayout>(t.mid(p.start, p.length), font());
        p.layout->setTextOption(opt);
        p.layout->beginLayout();
        qreal h = 0;
        while (true) {
            QTextLine line = p.layout->createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            // Lines are stacked at the height of the font, counted from the top of their
            // paragraph; p.top adds the paragraphs above.
            line.setPosition(QPointF(0, h));
            h += fm.height();
        }
        p.layout->endLayout();
        p.top = y;
        y += std::max(h, fm.height());
        i += p.brk;
        // Read before p is moved into the list. The loop ends at a paragraph with no break after
        // it, so a text ending in a break gets a last empty paragraph where the caret can stand.
        const bool last = p.brk == 0;
        paras.push_back(std::move(p));
        if (last) break;
    }
    return paras;
}

// The point of the widget where text coordinate (0, 0) falls. Painting adds it to go from text to
// widget; CharFromPos subtracts it to go back.
QPointF TInplaceEdit::origin() const
{
    const QRect fr = formatRect_.isValid() ? formatRect_ : rect();
    return QPointF(fr.left() - scrollX_, fr.top() - scrollY_);
}

namespace {
// The paragraph holding Index (a line break belongs to the paragraph before it).
template <class P>
std::size_t paraOf(const std::vector<P>& paras, int Index)
{
    // An index between CR and LF lies past the end of the first paragraph and so lands in the next
    // one, before its start: index 3 in "ab" CR LF "cd" gives offset -1. Callers clamp the offset
    // to the paragraph for this reason.
    for (std::size_t k = 0; k < paras.size(); ++k)
        if (Index <= paras[k].start + paras[k].length) return k;
    return paras.size() - 1;
}
}  // namespace

// Scrolls by the least amount that brings the caret's line into view. For a view 40 high at scroll
// 0, a line from 48 to 64 sets scrollY_ to 24, so that the line ends at the bottom edge.
void TInplaceEdit::scrollToCaret(const std::vector<Para>& paras)
{
    const QRect fr = formatRect_.isValid() ? formatRect_ : rect();
    const int pos = cursorPosition();
    const Para& p = paras[paraOf(paras, pos)];
    const int off = std::clamp(pos - p.start, 0, p.length);
    const QTextLine line = p.layout->lineForTextPosition(off);
    if (!line.isValid()) return;
    const int top = static_cast<int>(p.top + line.y());
    const int bottom = static_cast<int>(p.top + line.y() + line.height());
    if (top < scrollY_) scrollY_ = top;
    if (bottom > scrollY_ + fr.height()) scrollY_ = std::max(0, bottom - fr.height());
    if (!wrapLines_) {
        // Sideways scrolling is needed only for unwrapped text. In a view 100 wide a caret at 120
        // gives scrollX_ 21 and appears in the last column, 99.
        const int x = static_cast<int>(line.cursorToX(off));
        if (x < scrollX_) scrollX_ = x;
        if (x > scrollX_ + fr.width() - 1) scrollX_ = x - fr.width() + 1;
    } else {
        scrollX_ = 0;
    }
}

int TInplaceEdit::LineCount() const
{
    if (!LinesShown()) return 1;
    int n = 0;
    for (const Para& p : layoutParas()) n += std::max(1, p.layout->lineCount());
    return n;
}

// Counts lines as shown, so a wrapped paragraph adds one for each of its rows: the rows of all
// paragraphs before the one holding Index, plus the row within it. Numbers start at 0.
int TInplaceEdit::LineFromChar(int Index) const
{
    if (!LinesShown()) return 0;
    const std::vector<Para> paras = layoutParas();
    const std::size_t k = paraOf(paras, Index);
    int n = 0;
    for (std::size_t j = 0; j < k; ++j) n += std::max(1, paras[j].layout->lineCount());
    const Para& p = paras[k];
    const QTextLine line = p.layout->lineForTextPosition(std::clamp(Index - p.start, 0, p.length));
    return n + (line.isValid() ? line.lineNumber() : 0);
}

// Finds the first line whose lower edge is below the point, so a point above the text gives the
// first line and one below it the last. The offset in the paragraph plus the paragraph's start is
// the index in the whole text.
int TInplaceEdit::CharFromPos(const QPoint& P) const
{
    if (!LinesShown()) return const_cast<TInplaceEdit*>(this)->cursorPositionAt(P);
    const std::vector<Para> paras = layoutParas();
    const QPointF o = origin();
    const qreal y = P.y() - o.y();
    for (const Para& p : paras) {
        for (int l = 0; l < p.layout->lineCount(); ++l) {
            const QTextLine line = p.layout->lineAt(l);
            const bool lastLine = &p == &paras.back() && l == p.layout->lineCount() - 1;
            if (y < p.top + line.y() + line.height() || lastLine) {
                int off = line.xToCursor(P.x() - o.x());
                // A wrapped line ends before its last blank, so the caret stays on the line clicked.
                if (l + 1 < p.layout->lineCount() && off >= line.textStart() + line.textLength())
                    off = line.textStart() + line.textLength() - 1;
                return p.start + std::clamp(off, 0, p.length);
            }
        }
    }
    return static_cast<int>(text().size());
}

QPoint TInplaceEdit::PosFromChar(int Index) const
{
    if (!LinesShown()) {
        // The one-line edit: the caret rectangle's left for the caret, else measured from the text's start.
        const QRect cr = cursorRect();
        const int caret = cursorPosition();
        const QFontMetrics fm(font());
        const QString t = text();
        // Qt tells only where the caret is, so other positions are measured from it. With the
        // caret at index 3 and x 30, and characters 8 wide, index 5 is at 30 + 40 - 24 = 46.
        return QPoint(cr.left() + fm.horizontalAdvance(t.mid(0, Index)) - fm.horizontalAdvance(t.mid(0, caret)),
                      cr.top());
    }
    const std::vector<Para> paras = layoutParas();
    const Para& p = paras[paraOf(paras, Index)];
    const int off = std::clamp(Index - p.start, 0, p.length);
    const QTextLine line = p.layout->lineForTextPosition(off);
    const QPointF o = origin();
    if (!line.isValid()) return QPoint(static_cast<int>(o.x()), static_cast<int>(o.y() + p.top));
    return QPoint(static_cast<int>(o.x() + line.cursorToX(off)), static_cast<int>(o.y() + p.top + line.y()));
}

void TInplaceEdit::MoveCaretLine(int Dir, bool Extend)
{
    if (!LinesShown()) return;
    const int pos = cursorPosition();
    const QPoint at = PosFromChar(pos);
    const QFontMetrics fm(font());
    // Aims at the middle of the neighbouring line, so rounding cannot pick the wrong one. From a
    // line at y 20 with height 16, down gives 44, within 36 to 52, and up gives 12, within 4 to
    // 20. Above the first line or below the last, CharFromPos stays on that line.
    const QPoint target(at.x(), at.y() + fm.height() / 2 + (Dir < 0 ? -fm.height() : fm.height()));
    const int to = CharFromPos(target);
    if (Extend) {
        // The selection grows from the end where the caret is not: with 2 to 5 selected and the
        // caret at 5, the anchor is 2. A negative length selects backwards and leaves the caret at
        // the lower end.
        const int anchor = hasSelectedText() ? (selectionStart() == pos ? selectionEnd() : selectionStart()) : pos;
        setSelection(anchor, to - anchor);
    } else {
        setCursorPosition(to);
    }
    update();
}

void TInplaceEdit::InsertLineBreak()
{
    insert(QStringLiteral("\r\n"));
}

void TInplaceEdit::DefaultChar(QChar Key)
{
    // CR and LF both insert the pair CR LF, so a break entered here has a single form.
    if (Key.unicode() == 13 || Key.unicode() == 10) {
        InsertLineBreak();
        return;
    }
    if (Key.unicode() == 8 && !hasSelectedText()) {
        const int pos = cursorPosition();
        // Backspace after a CR LF removes both characters; removing one would leave a lone CR that
        // still counts as a break. With a selection the base class deletes that instead.
        if (pos >= 2 && text().mid(pos - 2, 2) == QStringLiteral("\r\n")) {
            setSelection(pos, -2);
            del();
            return;
        }
    }
    TCustomMaskEdit::DefaultChar(Key);
}

void TInplaceEdit::EditKey(QKeyEvent* e)
{
    const QString t = text();
    const int pos = cursorPosition();
    const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
    // A line break is one character for the caret: it moves over CR LF and deletes both.
    if (!hasSelectedText()) {
        if (e->key() == Qt::Key_Backspace && pos >= 2 && t.mid(pos - 2, 2) == QStringLiteral("\r\n")) {
            setSelection(pos, -2);
            del();
            return;
        }
        if (e->key() == Qt::Key_Delete && t.mid(pos, 2) == QStringLiteral("\r\n")) {
            setSelection(pos, 2);
            del();
            return;
        }
    }
    if (LinesShown() && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
        MoveCaretLine(e->key() == Qt::Key_Up ? -1 : 1, shift);
        return;
    }
    TCustomMaskEdit::EditKey(e);
    const int now = cursorPosition();
    const QString after = text();
    // Qt moves by single characters and can stop between CR and LF, so the caret takes one more
    // step the same way. In "ab" CR LF "cd", Left from 4 reaches 3 and goes on to 2; Right from 2
    // reaches 3 and goes on to 4.
    if (now > 0 && now < after.size() && after.at(now - 1) == u'\r' && after.at(now) == u'\n') {
        if (e->key() == Qt::Key_Left)
            cursorBackward(shift, 1);
        else
            cursorForward(shift, 1);
    }
    if (LinesShown()) update();
}

void TInplaceEdit::paintEvent(QPaintEvent* e)
{
    if (!LinesShown()) {
        TCustomMaskEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const std::vector<Para> paras = layoutParas();
    // Scrolling comes before origin() is read below, as it can change the offsets that origin()
    // uses.
    scrollToCaret(paras);
    const QRect fr = formatRect_.isValid() ? formatRect_ : rect();
    // The clip is one column wider than the text area, since the caret after a line that fills the
    // whole width lies just past it.
    p.setClipRect(fr.adjusted(0, 0, 1, 0));
    p.setPen(pal.color(QPalette::Text));
    const QPointF o = origin();
    const int selStart = hasSelectedText() ? selectionStart() : -1;
    const int selEnd = hasSelectedText() ? selectionEnd() : -1;
    const int pos = cursorPosition();
    for (const Para& para : paras) {
        QList<QTextLayout::FormatRange> sel;
        if (selStart >= 0) {
            // The selection is cut to the paragraph and made relative to it. With 1 to 5 selected
            // in "ab" CR LF "cd", the first paragraph highlights "b" and the second "c"; the break
            // itself is not drawn.
            const int a = std::max(selStart, para.start);
            const int b = std::min(selEnd, para.start + para.length);
            if (a < b) {
                QTextLayout::FormatRange r;
                r.start = a - para.start;
                r.length = b - a;
                r.format.setBackground(pal.color(QPalette::Highlight));
                r.format.setForeground(pal.color(QPalette::HighlightedText));
                sel.append(r);
            }
        }
        const QPointF at(o.x(), o.y() + para.top);
        para.layout->draw(&p, at, sel);
        // The caret may stand at the very end of a paragraph, hence the <=. A break separates that
        // place from the start of the next paragraph, so the caret is not drawn twice.
        if (hasFocus() && pos >= para.start && pos <= para.start + para.length)
            para.layout->drawCursor(&p, at, pos - para.start, 1);
    }
}

void TInplaceEdit::mousePressEvent(QMouseEvent* e)
{
    if (!LinesShown() || e->button() != Qt::LeftButton) {
        TCustomMaskEdit::mousePressEvent(e);
        return;
    }
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    const int at = CharFromPos(e->position().toPoint());
    if (e->modifiers().testFlag(Qt::ShiftModifier)) {
        // With Shift held the click extends from the start of the selection or, without one, from
        // the caret. That point is kept in anchor_ for a drag that follows.
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        setSelection(from, at - from);
        anchor_ = from;
    } else {
        setCursorPosition(at);
        anchor_ = at;
    }
    update();
    e->accept();
}

void TInplaceEdit::mouseMoveEvent(QMouseEvent* e)
{
    if (!LinesShown()) {
        TCustomMaskEdit::mouseMoveEvent(e);
        return;
    }
    // anchor_ is set by a press and returned to -1 on release, so moves without a press before
    // them select nothing. Dragging to the left gives a negative length, which Qt takes as a
    // backward selection.
    if (anchor_ >= 0 && e->buttons().testFlag(Qt::LeftButton)) {
        const int at = CharFromPos(e->position().toPoint());
        setSelection(anchor_, at - anchor_);
        update();
    }
    e->accept();
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* e)
{
    if (!LinesShown()) {
        TCustomMaskEdit::mouseReleaseEvent(e);
        return;
    }
    anchor_ = -1;
    e->accept();
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!LinesShown()) {
        TCustomMaskEdit::mouseDoubleClickEvent(e);
        return;
    }
    // The word under the pointer is selected.
    const QString t = text();
    const int at = CharFromPos(e->position().toPoint());
    // The ends of the text count as outside a word, which stops both loops. In "one two" a double
    // click at index 5 widens to 4 and 7; between two blanks nothing is selected.
    const auto inWord = [&](int i) { return i >= 0 && i < t.size() && t.at(i).isLetterOrNumber(); };
    int a = at;
    int b = at;
    while (inWord(a - 1)) --a;
    while (inWord(b)) ++b;
    if (b > a) setSelection(a, b - a);
    update();
    e->accept();
    platform::Guarded([&] { DblClick(); });
}

void TInplaceEdit::KeyDown(int& Key, TShiftState Shift)
{
    // The grid handles the key in place of the edit. Key is then set to 0, which makes
    // keyPressEvent stop, so the same key does not also move the caret.
    const auto sendToParent = [&] {
        grid_->KeyDown(Key, Shift);
        Key = 0;
    };
    // With Shift, Ctrl or Alt held, the caret keys stay with the edit, for example to select text
    // or to jump by words.
    const bool plain = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    switch (Key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape: sendToParent(); return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!Shift.testFlag(Qt::AltModifier)) sendToParent();
        return;
    case Qt::Key_Left:
    case Qt::Key_Home:
        // At the start of the text (nothing selected) the key moves the grid's cursor.
        if (plain && !hasSelectedText() && cursorPosition() == 0) {
            sendToParent();
            return;
        }
        break;
    case Qt::Key_Right:
    case Qt::Key_End:
        // The mirror of the test at the start of the text: with the caret at the end and nothing
        // selected, Right and End have nothing left to do here and go to the grid.
        if (plain && !hasSelectedText() && cursorPosition() == text().size()) {
            sendToParent();
            return;
        }
        break;
    default: break;
    }
    TCustomMaskEdit::KeyDown(Key, Shift);
}

void TInplaceEdit::KeyPress(QChar& Key)
{
    QPointer<TInplaceEdit> self(this);
    // The grid sees the character first and may swallow it; its handler may also destroy the edit,
    // so self is tested before going on.
    grid_->KeyPress(Key);
    if (!self || Key.isNull()) return;
    if (Key.unicode() >= 32 && !grid_->CanEditAcceptKey(Key)) {
        Key = QChar();
        MessageBeep();
        return;
    }
    // Tab, Esc and Enter are dropped without a beep once the grid has seen them, so they do not
    // reach the text.
    switch (Key.unicode()) {
    case 9:
    case 27:
    case 13: Key = QChar(); return;
    default: break;
    }
    // Asked just for characters that would change the text, and after the test of the character
    // itself, so a refused character does not lead to this question.
    if ((Key.unicode() == 8 || Key.unicode() >= 32) && !grid_->CanEditModify()) {
        Key = QChar();
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

// ---------------------------------------------------------------------------------------------------------
// TCustomComboBox

TCustomComboBox::TCustomComboBox(QWidget* parent) : TControlT<QComboBox>(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Takes away Qt's completer, which would otherwise finish typed text from the list.
    if (lineEdit()) setCompleter(nullptr);
    // Qt reports index changes made by code as well as by the user. quiet_ is set around the
    // changes made by the setters here, so Select does not run for those.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!quiet_) platform::Guarded([this] { Select(); });
    });
    view()->installEventFilter(this);
    if (lineEdit()) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (!quiet_)
                platform::Guarded([this] {
                    Change();
                    EditChanged();
                });
        });
    }
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    style_ = Value;
    const QString keep = currentText();
    quiet_ = true;
    setEditable(Value == csDropDown);
    // Turning editing on makes Qt create a new line edit, so completer, length limit, frame,
    // signal and text are set again here.
    if (lineEdit()) setCompleter(nullptr);
    if (lineEdit()) {
        lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
        lineEdit()->setFrame(false);
        // If the combo was editable already, the line edit is the same one as before; without this
        // its signal would be connected twice and Change would run twice.
        disconnect(lineEdit(), &QLineEdit::textEdited, this, nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) {
            if (!quiet_)
                platform::Guarded([this] {
                    Change();
                    EditChanged();
                });
        });
        lineEdit()->setText(keep);
    }
    quiet_ = false;
}

QStringList TCustomComboBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(itemText(i));
    return out;
}

void TCustomComboBox::SetItems(const QStringList& Value)
{
    quiet_ = true;
    const QString keep = style_ == csDropDown ? currentText() : QString();
    clear();
    addItems(Value);
    // Qt selects the first item when items are added to an empty list, so the choice is cleared.
    // That also empties the edit part, which is why the kept text is put back after it.
    setCurrentIndex(-1);
    if (lineEdit()) lineEdit()->setText(keep);
    quiet_ = false;
}

int TCustomComboBox::AddItem(const QString& S, TObject* AObject)
{
    quiet_ = true;
    const QString keep = style_ == csDropDown ? currentText() : QString();
    const int before = currentIndex();
    // The pointer is stored as a number and handed back by ItemObject; the combo does not own the
    // object, which must outlive its item. Items from SetItems carry no number, and ItemObject
    // gives null for them.
    addItem(S, QVariant::fromValue(reinterpret_cast<quintptr>(AObject)));
    // Adding to an empty list makes Qt select the new item, which is undone if nothing was
    // selected before.
    if (before == -1 && currentIndex() != -1) setCurrentIndex(-1);
    if (lineEdit() && before == -1) lineEdit()->setText(keep);
    quiet_ = false;
    return count() - 1;
}

void TCustomComboBox::DeleteItem(int Index)
{
    if (Index < 0 || Index >= count()) return;
    quiet_ = true;
    removeItem(Index);
    quiet_ = false;
}

void TCustomComboBox::ClearItems()
{
    quiet_ = true;
    const QString keep = style_ == csDropDown ? currentText() : QString();
    clear();
    if (lineEdit()) lineEdit()->setText(keep);
    quiet_ = false;
}

int TCustomComboBox::IndexOfItem(const QString& S) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(S, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TObject* TCustomComboBox::ItemObject(int Index) const
{
    if (Index < 0 || Index >= count()) return nullptr;
    return reinterpret_cast<TObject*>(itemData(Index).value<quintptr>());
}

void TCustomComboBox::SetItemIndex(int Value)
{
    quiet_ = true;
    // An index outside the list clears the choice.
    setCurrentIndex(Value >= 0 && Value < count() ? Value : -1);
    quiet_ = false;
}

void TCustomComboBox::SetText(const QString& Value)
{
    quiet_ = true;
    if (lineEdit()) {
        lineEdit()->setText(Value);
    } else {
        // Without an edit part just a text from the list can be shown: the first item that is
        // exactly equal is selected, and with no match the choice is cleared.
        int found = -1;
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemText(i) == Value) found = i;
        setCurrentIndex(found);
    }
    quiet_ = false;
}

int TCustomComboBox::SelStart() const
{
    if (!lineEdit()) return 0;
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : lineEdit()->cursorPosition();
}

void TCustomComboBox::SetSelStart(int Value)
{
    if (lineEdit()) lineEdit()->setCursorPosition(std::clamp(Value, 0, static_cast<int>(lineEdit()->text().size())));
}

int TCustomComboBox::SelLength() const
{
    return lineEdit() && lineEdit()->hasSelectedText() ? static_cast<int>(lineEdit()->selectedText().size()) : 0;
}

void TCustomComboBox::SetSelLength(int Value)
{
    if (!lineEdit()) return;
    const int start = SelStart();
    if (Value <= 0)
        lineEdit()->setCursorPosition(start);
    else
        lineEdit()->setSelection(start, Value);
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    if (Value == dropped_) return;
    if (Value)
        showPopup();
    else
        hidePopup();
}

void TCustomComboBox::SetDroppedWidth(int Value)
{
    droppedWidth_ = std::max(Value, 0);
    view()->setMinimumWidth(droppedWidth_);
}

void TCustomComboBox::SetMaxLength(int Value)
{
    maxLength_ = std::max(Value, 0);
    if (lineEdit()) lineEdit()->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

int TCustomComboBox::ItemHeight(int Index) const
{
    // Index -1 asks for the edit part, which has its own height once SetEditHeight was given a
    // positive one. Other indexes share the height of row 0; an empty list has no such row, so the
    // font's height plus 2 is used.
    if (Index == -1 && editHeight_ > 0) return editHeight_;
    const int h = view()->sizeHintForRow(0);
    return h > 0 ? h : fontMetrics().height() + 2;
}

void TCustomComboBox::SetEditHeight(int Value)
{
    editHeight_ = std::max(Value, 0);
}

void TCustomComboBox::SetColor(TColor Value)
{
    color_ = Value;
    QPalette p = palette();
    p.setColor(QPalette::Base, platform::ToQColor(Value));
    p.setColor(QPalette::Button, platform::ToQColor(Value));
    setPalette(p);
}

void TCustomComboBox::SetFont(const TFont& Value)
{
    setFont(Value.ToQFont());
}

void TCustomComboBox::PostChar(QChar Key)
{
    charSteps(Key, Qt::NoModifier, nullptr);
}

void TCustomComboBox::KeyDown(int& Key, TShiftState Shift)
{
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TCustomComboBox::KeyPress(QChar& Key)
{
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TCustomComboBox::KeyUp(int& Key, TShiftState Shift)
{
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TCustomComboBox::Change()
{
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select()
{
    if (OnSelect) OnSelect(this);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::DoEnter(Qt::FocusReason)
{
    if (OnEnter) OnEnter(this);
}

void TCustomComboBox::DoExit(QWidget*)
{
    if (OnExit) OnExit(this);
}

bool TCustomComboBox::event(QEvent* e)
{
    // As in the masked edit, Tab has to be caught before Qt uses it to move the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            platform::GuardedOr(false, [&] { return WantsKey(k->key(), k->modifiers()); })) {
            keyPressEvent(k);
            return true;
        }
    }
    return QComboBox::event(e);
}

// Keys in the open list: Enter and Tab take the highlighted item first (as the platform's list does while it
// is open) and then run the combo's steps; Esc closes the list and runs them too. Other keys walk the list.
bool TCustomComboBox::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int key = k->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
            key == Qt::Key_Escape) {
            if (key != Qt::Key_Escape) {
                const QModelIndex idx = view()->currentIndex();
                // quiet_ is not set here, so Select runs before the key handlers and they find the
                // new item in place. Returning true below keeps the key from the list.
                if (idx.isValid() && idx.row() != currentIndex()) setCurrentIndex(idx.row());
            }
            keyPressEvent(k);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, e);
}

void TCustomComboBox::charSteps(QChar ch, TShiftState Shift, QKeyEvent* Original)
{
    QPointer<TCustomComboBox> self(this);
    const QChar typed = ch;
    if (!platform::Guarded([&] { KeyPress(ch); })) ch = QChar();
    if (!self || ch.isNull()) return;
    // An untouched character keeps Qt's full handling of the key. Original is null when the
    // character was posted or when KeyDown changed the key.
    if (Original && ch == typed) {
        QComboBox::keyPressEvent(Original);
        return;
    }
    if (ch.unicode() < 32 && ch.unicode() != 8) return;
    if (lineEdit()) {
        if (ch.unicode() == 8)
            lineEdit()->backspace();
        else
            lineEdit()->insert(QString(ch));
        platform::Guarded([&] { Change(); });
    } else {
        // Without an edit part Qt looks up items by the text of a key event, so an event carrying
        // the replaced character is made for it.
        QKeyEvent replaced(QEvent::KeyPress, 0, Shift, QString(ch));
        QComboBox::keyPressEvent(&replaced);
    }
}

void TCustomComboBox::keyPressEvent(QKeyEvent* e)
{
    QPointer<TCustomComboBox> self(this);
    int key = e->key();
    const TShiftState shift = e->modifiers();
    const QChar ch = KeyEventChar(key, e->text());
    if (!platform::Guarded([&] {
            WMKeyDown(key, shift);
            if (self && key != 0) KeyDown(key, shift);
        }))
        key = 0;
    e->accept();
    if (!self || key == 0) return;
    if (!ch.isNull()) {
        // A handler may replace the key. The event then no longer describes it, so charSteps gets
        // none and works from the character alone.
        charSteps(ch, shift, key == e->key() ? e : nullptr);
    } else if (key == e->key()) {
        QComboBox::keyPressEvent(e);
    } else {
        // A replaced key without a character, such as Up in place of Down, reaches Qt as a new
        // event with the same modifiers.
        QKeyEvent replaced(QEvent::KeyPress, key, shift);
        QComboBox::keyPressEvent(&replaced);
    }
    e->accept();
}

void TCustomComboBox::keyReleaseEvent(QKeyEvent* e)
{
    int key = e->key();
    const TShiftState shift = e->modifiers();
    platform::Guarded([&] { KeyUp(key, shift); });
    e->accept();
}

void TCustomComboBox::focusInEvent(QFocusEvent* e)
{
    const Qt::FocusReason reason = e->reason();
    QComboBox::focusInEvent(e);
    platform::Guarded([&] { DoEnter(reason); });
}

void TCustomComboBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // The open list takes the focus while it is shown: that is no exit.
    QWidget* to = QApplication::focusWidget();
    if (to && (to == view() || view()->isAncestorOf(to) || to == this)) return;
    // While the list is open the combo still counts as entered, wherever the focus has gone.
    if (dropped_) return;
    platform::Guarded([&] { DoExit(to); });
}

void TCustomComboBox::wheelEvent(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    // A true result means the wheel step is dealt with and Qt must not also change the item. True
    // is also the fallback for a failed call.
    if (platform::GuardedOr(true, [&] { return MouseWheel(delta, e->modifiers()); })) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

void TCustomComboBox::paintEvent(QPaintEvent* e)
{
    // Qt draws first and its painter has ended by the time PaintOver gets one, as two painters
    // cannot be active on the same widget.
    QComboBox::paintEvent(e);
    platform::GuardedPaint(this, [&] {
        QPainter p(this);
        PaintOver(p);
    });
}

void TCustomComboBox::showPopup()
{
    if (dropped_) return;
    // Runs before the list appears, so a handler can still fill it.
    platform::Guarded([&] { DropDown(); });
    // Set before Qt opens the list, because opening moves the focus and focusOutEvent checks this
    // flag.
    dropped_ = true;
    if (droppedWidth_ > 0) view()->setMinimumWidth(droppedWidth_);
    QComboBox::showPopup();
}

void TCustomComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Qt may call this when no list is open; the flag makes CloseUp run once for each opening. It
    // is cleared before CloseUp, so a handler can open the list again.
    if (!dropped_) return;
    dropped_ = false;
    platform::Guarded([&] { CloseUp(); });
}
