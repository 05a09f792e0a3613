// The editor link (edCustom) and the in-place rich-text editor (edRichEdit): the classes, and the grid's
// steps that show, fill and commit them.
#include "controls/grid_edit/GridEditLink.h"

#include "controls/grid/AdvGrid.h"
#include "controls/grid_edit/AdvGrid_inplace.h"
#include "platform/EventGuard.h"
#include "platform/RichText.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>

namespace {

// Says which keys the link takes from the control on the grid's behalf. A key that is not listed,
// a letter for instance, stays with the control.
bool gridKey(int Key, TShiftState Shift)
{
    // With Alt held any key counts as the grid's, so even Alt and a letter can commit the edit and
    // reach DoneInplaceEdit.
    if (Shift.testFlag(Qt::AltModifier)) return true;
    switch (Key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// Queues the character instead of sending it, so it is handled only after the code that shows the
// editor has returned to the event loop. The event has to be on the heap because Qt's queue
// deletes it after delivery. A null character means that no key started the edit.
void postChar(QWidget* W, QChar Ch)
{
    if (!W || Ch.isNull()) return;
    QCoreApplication::postEvent(W, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(Ch)));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TEditLink

TEditLink::TEditLink(QObject* AOwner) : QObject(AOwner) {}

// The grid holds a bare pointer to its link, which would dangle after this. The comparison leaves
// the grid alone when another link has been set since.
TEditLink::~TEditLink()
{
    if (FOwner && FOwner->EditLink() == this) FOwner->SetEditLink(nullptr);
}

// Watches two objects: the pop-up form for its closing, and the hooked in-place control for its
// key presses. Everything else goes to the base class.
bool TEditLink::eventFilter(QObject* Watched, QEvent* Event)
{
    // The pop-up closing on its own (a click outside it, the window losing the activation) is its deactivation.
    if (Watched == FPopupForm && Event->type() == QEvent::Close && FOwner && FOwner->editing.EditMode &&
        FOwner->editing.EditControl == edCustom) {
        platform::Guarded([this] { FormExit(nullptr); });
        // False lets the form go on closing; the filter only adds the end of the edit to it.
        return false;
    }
    if (Watched == FHooked && Event->type() == QEvent::KeyPress && FOwner) {
        auto* ke = static_cast<QKeyEvent*>(Event);
        // A local copy that EditKeyDown sets to 0 when it has used the key. A value other than 0
        // afterwards means that the control is to have it.
        int key = ke->key();
        // The grid claims Tab for the control only with goTabs; otherwise Tab moves the focus through the window
        // as it would from any control.
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !FOwner->Options().Contains(Grids::goTabs))
            return QObject::eventFilter(Watched, Event);
        // Committing runs the grid's validation and event handlers, which may delete the link or
        // the control, so both are checked before the key is handed on.
        QPointer<TEditLink> self(this);
        QPointer<QWidget> control(FHooked);
        // The key is then handed on through event() directly. That bypasses the installed event
        // filters, so this filter does not see the same press again. The cast to QObject is needed
        // because QWidget declares event() protected.
        EditKeyDown(FHooked, key, ke->modifiers());
        // A key the control keeps is the control's alone: what it does not use never reaches the grid (an
        // ignored key would go on to the control's parent).
        if (self && control && key != 0) static_cast<QObject*>(control.data())->event(Event);
        Event->accept();
        // True stops Qt from delivering the press itself, which would give the control a kept key
        // twice.
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

// Decides whether a key ends the edit. On return Key is unchanged if the control keeps it and 0 if
// it was used here. A used key takes one of three ways out: the value is refused and the edit
// stays open, Tab goes on editing in the next cell, or edit mode ends and the cursor may move.
void TEditLink::EditKeyDown(TObject* Sender, int& Key, TShiftState Shift)
{
    Q_UNUSED(Sender);
    TZurIrovodUdav* g = FOwner;
    if (!g) return;
    // 1. Keys the control keeps.
    // The Want flags hand their keys back to the control, also while Alt is held.
    if (!gridKey(Key, Shift)) return;
    // The Want flags must be tested before anything is stored: a key returned from here leaves the
    // cell and the edit as they were.
    if ((Key == Qt::Key_Up || Key == Qt::Key_Down) && WantKeyUpDown) return;
    if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && WantKeyLeftRight) return;
    if ((Key == Qt::Key_Home || Key == Qt::Key_End) && WantKeyHomeEnd) return;
    if ((Key == Qt::Key_PageUp || Key == Qt::Key_PageDown) && WantKeyPriorNext) return;
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && WantKeyReturn) return;
    if (Key == Qt::Key_Escape && WantKeyEscape) return;
    if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && WantTabs) return;
    QPointer<TEditLink> self(this);
    const bool tab = Key == Qt::Key_Tab || Key == Qt::Key_Backtab;
    // 3. Esc: the control takes back the text the cell had when editing started.
    if (Key == Qt::Key_Escape) SetEditorValue(g->editing.FCellCache);
    // 4. Commit through the validation; a refused value stays in the control on its cell.
    const QString T = GetEditorValue();
    // After Esc, T is the text just put back, so a cancelled edit takes the same path through
    // storing and validation as a committed one.
    g->SetCurrentGridCell(T);
    // On refusal the control shows FNewCellText, and Key becomes 0 so that the control does not
    // act on the key as well. Neither focus nor edit mode changes.
    if (!g->ValidateCell(T)) {
        if (self) SetEditorValue(g->editing.FNewCellText);
        Key = 0;
        return;
    }
    if (!self) return;
    // While this is set, FormExit only stores the value and does not start a second exit. Each way
    // out below clears it again if the link still exists.
    FForcedExit = true;
    // 2. Tab with TabToNextAtEnd moves on and opens the editor of the cell it moved to.
    if (tab && g->Navigation().TabToNextAtEnd()) {
        // The old editor is closed and the grid focused before the cursor moves, because storing
        // and hiding work on the grid's current cell.
        g->HideInplaceEdit();
        g->SetFocus();
        if (self) FForcedExit = false;
        // Remembered to see whether the Tab moved at all. If AdvanceOnTab leaves the cursor where
        // it was, no editor is opened again.
        const QPoint from(g->Col(), g->Row());
        g->AdvanceOnTab(Shift.testFlag(Qt::ShiftModifier) || Key == Qt::Key_Backtab);
        if (QPoint(g->Col(), g->Row()) != from && !g->HasControlGraphic(g->RealColIndex(g->Col()), g->Row()))
            g->ShowCellEdit();
        Key = 0;
        return;
    }
    const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
    const bool esc = Key == Qt::Key_Escape;
    // DoneInplaceEdit gets a key only when the grid still has to act on it. Down is passed on as
    // Key_Down, while Enter is passed as 0 and its move is made by AdvanceCell below.
    const int key = tab || esc || enter ? 0 : Key;
    // A pop-up stores its value, destroys its control and hides its form here, before the grid
    // leaves edit mode.
    if (EditStyle == esPopup) EditExit(Sender);
    // 6, 7. Leave edit mode; arrows move the cursor.
    QPointer<TZurIrovodUdav> grid(g);
    g->DoneInplaceEdit(key, Shift);
    if (!grid) return;
    // Enter moves on as AdvanceOnEnter says, backwards with Shift.
    if (enter) g->AdvanceCell(g->Col(), g->Row(), false, false, !Shift.testFlag(Qt::ShiftModifier), false, false);
    if (self) FForcedExit = false;
    Key = 0;
}

// True shows and enables the control first, since Qt gives no focus to a disabled or hidden
// widget. False hands the focus back to the grid.
void TEditLink::SetFocus(bool Value)
{
    QWidget* c = GetEditControl();
    if (!c) return;
    if (Value) {
        if (!c->isVisible()) c->setVisible(true);
        if (!c->isEnabled()) c->setEnabled(true);
    }
    // The control's keys go through the grid's handling first while it sits in the cell.
    if (EditStyle == esInplace && !FSubClassed) {
        // The hooked widget is remembered so that RestoreWinProc takes the filter off the same
        // object. Only in-place controls are hooked; the keys of a pop-up's control do not pass
        // through this filter.
        FHooked = c;
        c->installEventFilter(this);
        hookCombo(c);
        // Keeps a second SetFocus during the same edit from connecting the combo's signals twice,
        // which would report each change twice. RestoreWinProc clears it.
        FSubClassed = true;
    }
    if (Value)
        c->setFocus(Qt::OtherFocusReason);
    else if (FOwner)
        FOwner->SetFocus();
}

// Passes the user's changes in a combo box on to the grid's OnComboChange; other controls are left
// alone. Picking an item makes one call. Typing in an editable combo makes a second one if the
// grid has its own EditCombo.
void TEditLink::hookCombo(QWidget* Control)
{
    auto* combo = qobject_cast<QComboBox*>(Control);
    if (!combo) return;
    // The displayed column, the row, the selected item (-1: none) and its text; an edit change also reports
    // the grid's own combo text, as every edit change in the grid does.
    const auto report = [this, combo](bool EditChange) {
        TZurIrovodUdav* g = FOwner;
        if (!g || !g->OnComboChange) return;
        const int I = combo->currentIndex();
        g->OnComboChange(g, g->Col(), g->Row(), I, I < 0 ? QString() : combo->itemText(I));
        // Owner and handler are tested again because the first call may have changed either.
        if (EditChange && FOwner && g->OnComboChange && g->editing.EditCombo)
            g->OnComboChange(g, g->Col(), g->Row(), -1, g->editing.EditCombo->Text());
    };
    // activated and textEdited fire for the user's actions only, so a value set by code is not
    // reported. The connections are kept for RestoreWinProc to cut.
    FComboLinks.push_back(connect(combo, &QComboBox::activated, this, [report](int) { report(false); }));
    if (QLineEdit* edit = combo->lineEdit())
        FComboLinks.push_back(connect(edit, &QLineEdit::textEdited, this, [report](const QString&) { report(true); }));
}

// Leaves the right and bottom grid lines uncovered. With a line width of 1, a cell from 10 to 74
// gives a control 63 wide. The lower limit of 1 covers a column or row too small to hold the line.
void TEditLink::SetRect(TRect R)
{
    QWidget* c = GetEditControl();
    if (!c) return;
    const int lw = FOwner ? FOwner->GridLineWidth() : 0;
    c->setGeometry(R.Left, R.Top, std::max(1, R.Right - R.Left - lw), std::max(1, R.Bottom - R.Top - lw));
}

void TEditLink::SetVisible(bool Value)
{
    if (QWidget* c = GetEditControl()) c->setVisible(Value);
}

QWidget* TEditLink::GetParent()
{
    // Until the pop-up form has been made, the grid is the parent for this style too.
    if (EditStyle == esPopup && FPopupForm) return FPopupForm;
    return FOwner;
}

QString TEditLink::GetCellValue()
{
    TZurIrovodUdav* g = FOwner;
    if (!g) return QString();
    // Col() is the displayed column, while the cells are addressed by the real one. The real index
    // is therefore checked against TotalColCount, and a position outside the grid reads as an
    // empty text.
    const int rc = g->RealColIndex(g->Col());
    return rc >= 0 && rc < g->TotalColCount() && g->Row() >= 0 && g->Row() < g->RowCount() ? g->Cells(rc, g->Row())
                                                                                              : QString();
}

// Writes to the cell that is current at the time of the call, so it has to run before the cursor
// moves.
void TEditLink::SetCellValue(const QString& S)
{
    if (TZurIrovodUdav* g = FOwner) g->StoreEditorText(g->RealColIndex(g->Col()), g->Row(), S);
}

// The value is read and stored first, while the control still holds it. For a pop-up the last step
// does nothing, as RestoreWinProc handles in-place controls only.
void TEditLink::HideEditor()
{
    SetCellValue(GetEditorValue());
    if (FOwner) FOwner->HideInplaceEdit();
    RestoreWinProc();
}

void TEditLink::EditExit(TObject* Sender)
{
    Q_UNUSED(Sender);
    HideEditor();
    // The control is destroyed, but the form is only hidden: the next edit reuses it and creates a
    // new control in it.
    if (EditStyle == esPopup && FPopupForm) {
        DestroyEditor();
        FPopupForm->hide();
    }
}

// Runs when the pop-up closes on its own. The value is first copied to the grid's normal editor,
// with FNoEditChange set for the length of the copy.
void TEditLink::FormExit(TObject* Sender)
{
    if (TZurIrovodUdav* g = FOwner) {
        if (TAdvInplaceEdit* e = g->NormalEdit()) {
            FlagScope quiet(g->editing.FNoEditChange, true);
            e->SetText(GetEditorValue());
        }
    }
    // An exit is already under way in EditKeyDown, which does the rest; running EditExit here
    // would end the same edit twice.
    if (FForcedExit) {
        SetCellValue(GetEditorValue());
        return;
    }
    QPointer<TZurIrovodUdav> g(FOwner);
    EditExit(Sender);
    // TInplaceRichEdit::focusOutEvent reads this flag and then leaves the focus change alone. The
    // guard is needed because EditExit can run handlers that delete the grid.
    if (g) g->editorLinks.InvokedFocusChange = true;
}

// Undoes what SetFocus set up, so that the next edit hooks its control afresh. A repeated call
// finds no filter and no connections left and only hides the control again.
void TEditLink::RestoreWinProc()
{
    QWidget* c = GetEditControl();
    if (!c || EditStyle != esInplace) return;
    if (FHooked) FHooked->removeEventFilter(this);
    FHooked = nullptr;
    for (const QMetaObject::Connection& link : FComboLinks) disconnect(link);
    FComboLinks.clear();
    FSubClassed = false;
    c->hide();
}

// ---------------------------------------------------------------------------------------------------------
// TInplaceRichEdit

TInplaceRichEdit::TInplaceRichEdit(TZurIrovodUdav* AGrid) : QTextEdit(AGrid), FGrid(AGrid)
{
    setFrameShape(QFrame::NoFrame);
    setAcceptRichText(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Keeps Qt from using Tab to change the focus, so it arrives in keyPressEvent, where goTabs
    // decides.
    setTabChangesFocus(false);
    // Hidden and disabled is the resting state between edits. showOwnSpecialEditor ends it and
    // commitOwnSpecialEditor restores it.
    hide();
    setEnabled(false);
    connect(this, &QTextEdit::textChanged, this, [this] { growRow(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (FGrid) FGrid->DoRichEditSelectionChange();
    });
}

// The format carries the vertical alignment alone, so merging it leaves the font, size and colour
// of a mixed selection as they are. The first merge changes the selected text, the second the text
// typed next.
void TInplaceRichEdit::setSelOffset(QTextCharFormat::VerticalAlignment Alignment)
{
    QTextCharFormat f;
    f.setVerticalAlignment(Alignment);
    textCursor().mergeCharFormat(f);
    mergeCurrentCharFormat(f);
}

void TInplaceRichEdit::SelNormal()
{
    setSelOffset(QTextCharFormat::AlignNormal);
}

void TInplaceRichEdit::SelSubscript()
{
    setSelOffset(QTextCharFormat::AlignSubScript);
}

void TInplaceRichEdit::SelSuperscript()
{
    setSelOffset(QTextCharFormat::AlignSuperScript);
}

bool TInplaceRichEdit::IsSelNormal() const
{
    // charFormat() describes the character before the cursor position, so for a mixed selection
    // the answer is not about the whole of it.
    const auto a = textCursor().charFormat().verticalAlignment();
    return a != QTextCharFormat::AlignSubScript && a != QTextCharFormat::AlignSuperScript;
}

bool TInplaceRichEdit::IsSelSubscript() const
{
    return textCursor().charFormat().verticalAlignment() == QTextCharFormat::AlignSubScript;
}

bool TInplaceRichEdit::IsSelSuperscript() const
{
    return textCursor().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
}

QString TInplaceRichEdit::RichText() const
{
    return RichDocumentToRTF(*document());
}

// A text starting with an opening brace and a backslash is read as RTF, anything else as plain
// text, so "{a}" stays literal. Loading raises textChanged; the lock keeps that from resizing the
// row.
void TInplaceRichEdit::LoadCellText(const QString& Text)
{
    LockResize();
    if (Text.startsWith(QLatin1String("{\\")))
        platform::ReadRichText(Text, *document());
    else
        setPlainText(Text);
    UnlockResize();
}

void TInplaceRichEdit::growRow()
{
    // The wanted size is recorded before the tests below, so it is up to date even while growing
    // is locked or switched off.
    FReqWidth = static_cast<int>(document()->idealWidth());
    FReqHeight = static_cast<int>(document()->size().height());
    if (FLocked || !FGrid || !FGrid->SizeWhileTyping().Height() || !isVisible()) return;
    const int r = FGrid->Row();
    const int h = FReqHeight;
    // Grows the row, never shrinks it, and only while the editor still fits in the grid. With h =
    // 30 in a row of 20, 20 < 35 holds: the editor becomes 39 high and the row 40. The next change
    // at the same height finds 40 < 35 false and does nothing; the row grows again once h passes
    // 35.
    if (FGrid->RowHeights(r) < h + 5 && y() + h + 5 < FGrid->height()) {
        resize(width(), h + 9);
        FGrid->SetRowHeights(r, h + 10);
        if (FGrid->OnEndRowSize) FGrid->OnEndRowSize(FGrid, r);
    }
}

void TInplaceRichEdit::keyPressEvent(QKeyEvent* Event)
{
    TZurIrovodUdav* g = FGrid;
    const int key = Event->key();
    const TShiftState shift = Event->modifiers();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // With wrapped or multi-line cells Up and Down move the caret between the lines of the text,
    // so there they do not commit.
    const bool upDown = (key == Qt::Key_Up || key == Qt::Key_Down) && !g->WordWrap() && !g->MultilineCells();
    // Enter is the rich edit's own (a new paragraph); Up and Down in a one-line cell and Tab with goTabs end
    // the edit.
    Q_UNUSED(enter);
    const bool goTab = tab && g->Options().Contains(Grids::goTabs);
    const bool commit = upDown || goTab;
    if (key == Qt::Key_Escape) {
        // Esc is no key of the editor's: the edit stays open and the key goes no further.
        Event->accept();
        return;
    }
    if (!commit) {
        QTextEdit::keyPressEvent(Event);
        return;
    }
    QPointer<TInplaceRichEdit> self(this);
    // The RTF form is what gets stored and validated, also for a cell that held plain text before.
    const QString T = RichText();
    g->SetCurrentGridCell(T);
    // A refused value leaves the editor open with the text the validation left, and the key is
    // used up.
    if (!g->ValidateCell(T)) {
        if (self) LoadCellText(g->editing.FNewCellText);
        return;
    }
    if (goTab) {
        // The grid handles the Tab itself and goes on editing in the cell it moved to.
        QPointer<TZurIrovodUdav> grid(g);
        g->HideInplaceEdit();
        if (!grid) return;
        g->SetFocus();
        g->AdvanceOnTab(shift.testFlag(Qt::ShiftModifier) || key == Qt::Key_Backtab);
        if (grid) g->ShowInplaceEdit();
        return;
    }
    // Only Up and Down get this far. The grid receives the key itself, so it can move the cursor
    // after closing the edit.
    g->DoneInplaceEdit(key, shift);
}

void TInplaceRichEdit::focusOutEvent(QFocusEvent* Event)
{
    // After a link's pop-up closed on its own the grid handles the focus itself.
    if (FGrid && FGrid->editorLinks.InvokedFocusChange) return;
    QTextEdit::focusOutEvent(Event);
    // The focus going to the grid (a click on another cell) ends the edit; losing the window keeps it.
    if (FGrid && QApplication::focusWidget() == FGrid && FGrid->editing.EditMode &&
        FGrid->editing.EditControl == edRichEdit && !FGrid->editing.FBlockKill)
        FGrid->HideInplaceEdit();
}

// ---------------------------------------------------------------------------------------------------------
// RTF writer

namespace {

// Turns text into RTF that stays within ASCII. Backslash and braces get a backslash, tabs and line
// breaks become control words, and other control characters are dropped.
QString rtfEscape(const QString& S)
{
    QString out;
    out.reserve(S.size());
    for (const QChar ch : S) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += ch;
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u == 0x2028 || u == u'\n') {
            out += QLatin1String("\\line ");
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += ch;
        } else {
            // RTF takes the code as a signed 16-bit number, with "?" as the substitute for readers
            // without Unicode. U+20AC is written as 8364 and U+FFFD as -3. A character beyond 16
            // bits comes out as two such codes, one for each surrogate.
            out += QStringLiteral("\\u%1?").arg(static_cast<int>(static_cast<std::int16_t>(u)));
        }
    }
    return out;
}

}  // namespace

// Writes the document's text and character formats as RTF. The body is built first because walking
// it collects the fonts and colours, whose tables have to stand before it in the result.
QString RichDocumentToRTF(const QTextDocument& Document)
{
    std::map<QString, int> fonts;
    std::map<QRgb, int> colours;
    const auto fontIndex = [&](const QString& family) {
        auto it = fonts.find(family);
        if (it != fonts.end()) return it->second;
        const int n = static_cast<int>(fonts.size());
        fonts.emplace(family, n);
        return n;
    };
    const auto colourIndex = [&](const QColor& c) {
        auto it = colours.find(c.rgb());
        if (it != colours.end()) return it->second;
        // Colours are numbered from 1 because entry 0 of an RTF colour table is the reader's
        // default colour. Transparency is not part of the key.
        const int n = static_cast<int>(colours.size()) + 1;
        colours.emplace(c.rgb(), n);
        return n;
    };
    const QFont base = Document.defaultFont();
    // The default font is registered first and so gets index 0, the one \deff0 names. This also
    // keeps the font table from being empty for an empty document.
    fontIndex(base.family());
    QString body;
    for (QTextBlock b = Document.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.isValid()) continue;
            const QTextCharFormat cf = f.charFormat();
            const QFont font = cf.font();
            // Each fragment is a group of its own, so its formats end at the closing brace and
            // need no switching off.
            QString fmt = QStringLiteral("{\\f%1").arg(fontIndex(font.family()));
            // pointSizeF() is not positive for a font sized in pixels; then the document's size is
            // used, and 9 as the last resort.
            const double pt = font.pointSizeF() > 0 ? font.pointSizeF() : (base.pointSizeF() > 0 ? base.pointSizeF() : 9);
            // RTF counts sizes in half points, rounded here: 10.5 gives 21, and 8.3 gives 17.
            fmt += QStringLiteral("\\fs%1").arg(static_cast<int>(pt * 2 + 0.5));
            if (font.bold()) fmt += QLatin1String("\\b");
            if (font.italic()) fmt += QLatin1String("\\i");
            if (font.underline()) fmt += QLatin1String("\\ul");
            if (font.strikeOut()) fmt += QLatin1String("\\strike");
            if (cf.verticalAlignment() == QTextCharFormat::AlignSuperScript) fmt += QLatin1String("\\super");
            if (cf.verticalAlignment() == QTextCharFormat::AlignSubScript) fmt += QLatin1String("\\sub");
            if (cf.hasProperty(QTextFormat::ForegroundBrush))
                fmt += QStringLiteral("\\cf%1").arg(colourIndex(cf.foreground().color()));
            // The space ends the last control word and is not part of the text; without it a
            // leading letter or digit would be read as part of that word.
            body += fmt + u' ' + rtfEscape(f.text()) + u'}';
        }
        // The break stands between paragraphs only, so three blocks give two breaks and no empty
        // paragraph is added at the end.
        if (b.next().isValid()) body += QLatin1String("\\par\n");
    }
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    // The map is sorted by name, but a font's place in the table must match the number used in the
    // body, so the names are put back in index order.
    std::vector<QString> byIndex(fonts.size());
    for (const auto& [name, i] : fonts) byIndex[static_cast<std::size_t>(i)] = name;
    for (std::size_t i = 0; i < byIndex.size(); ++i)
        out += QStringLiteral("{\\f%1 %2;}").arg(i).arg(rtfEscape(byIndex[i]));
    out += u'}';
    if (!colours.empty()) {
        std::vector<QRgb> cols(colours.size());
        for (const auto& [rgb, i] : colours) cols[static_cast<std::size_t>(i - 1)] = rgb;
        // The semicolon straight after the table's name is the empty entry 0. A first colour of
        // pure red follows it as entry 1.
        out += QLatin1String("{\\colortbl;");
        for (QRgb c : cols) out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
        out += u'}';
    }
    out += u'\n' + body + u'}';
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// The grid's side

TEditLink* TZurIrovodUdav::EditLink() const
{
    return editorLinks.FEditLink;
}

// Only stores the pointer: the previous link is neither deleted nor told.
void TZurIrovodUdav::SetEditLink(TEditLink* Value)
{
    editorLinks.FEditLink = Value;
}

TInplaceRichEdit& TZurIrovodUdav::InplaceRichEdit()
{
    // Made at the first use and kept for later edits. The grid is its Qt parent and deletes it.
    if (!editorLinks.FInplaceRichEdit) editorLinks.FInplaceRichEdit = new TInplaceRichEdit(this);
    return *editorLinks.FInplaceRichEdit;
}

void TZurIrovodUdav::DoRichEditSelectionChange()
{
    if (OnRichEditSelectionChange) OnRichEditSelectionChange(this);
}

void TZurIrovodUdav::showOwnSpecialEditor(int ACol, int ARow, const TRect& R, TColor Color, const TFont& Font)
{
    TGridEditState& ed = editing;
    const int RC = RealColIndex(ACol);
    const QString value = HandleGetEditText(ACol, ARow);
    if (ed.EditControl == edCustom) {
        TEditLink* link = editorLinks.FEditLink;
        // Without a link nothing shows; the edit ends at the next commit.
        if (!link) return;
        // The link is bound to the grid and the cell before any of its own steps run, since
        // SetRect, GetParent and the event filter depend on FOwner. FForcedExit may be left over
        // from an earlier edit.
        link->FOwner = this;
        link->FEditCell = QPoint(ACol, ARow);
        link->FForcedExit = false;
        QWidget* parent = this;
        TRect place = R;
        if (link->EditStyle == esPopup) {
            if (!link->FPopupForm) {
                link->FPopupForm = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint);
                link->FPopupForm->setObjectName(QStringLiteral("gridform"));
            }
            // Its closing on its own reaches the link's FormExit.
            link->FPopupForm->installEventFilter(link);
            const int w = link->AutoPopupWidth ? R.Right - R.Left : link->PopupWidth;
            // A fixed place counts only when both coordinates are 0 or more. With PopupLeft = 100
            // and PopupTop = -1 the form opens over the cell, whose corner is converted to screen
            // coordinates because the form is a window.
            const QPoint at = link->PopupLeft >= 0 && link->PopupTop >= 0 ? QPoint(link->PopupLeft, link->PopupTop)
                                                                           : mapToGlobal(QPoint(R.Left, R.Top));
            link->FPopupForm->setGeometry(at.x(), at.y(), std::max(1, w), std::max(1, link->PopupHeight));
            parent = link->FPopupForm;
            // Inside the form the control is placed from the form's own corner, no longer from the
            // cell's.
            place = TRect{0, 0, std::max(1, w), std::max(1, link->PopupHeight)};
        }
        // The order matters: the control has to exist before it is placed and styled.
        // DoGetEditorProp comes after the link's own properties and can override them, and the
        // value goes in after both.
        link->CreateEditor(parent);
        link->SetRect(place);
        link->SetVisible(true);
        link->SetCellProps(Color, Font);
        link->SetProperties();
        DoGetEditorProp(RC, ARow, link);
        link->SetEditorValue(value);
        if (link->EditStyle == esPopup && link->FPopupForm) link->FPopupForm->show();
        link->SetFocus(true);
        ed.EditCtrl = link->GetEditControl();
        if (!ed.FStartEditChar.isNull()) postChar(ed.EditCtrl, ed.FStartEditChar);
    } else if (ed.EditControl == edRichEdit) {
        TInplaceRichEdit& re = InplaceRichEdit();
        re.setEnabled(true);
        re.setGeometry(R.Left, R.Top, std::max(1, R.Right - R.Left - 1), std::max(1, R.Bottom - R.Top - 1));
        QPalette pal = re.palette();
        pal.setColor(QPalette::Base, platform::ToQColor(Color));
        re.setPalette(pal);
        // A one-line cell edits on one line; the text starts where the cell's text stands.
        re.setLineWrapMode(WordWrap() || MultilineCells() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        re.document()->setDocumentMargin(1);
        DoGetEditorProp(RC, ARow, nullptr);
        // The text is read from GetCellEx, not from the value fetched above. The editor is still
        // hidden at this point.
        re.LoadCellText(GetCellEx(RC, ARow));
        re.show();
        re.raise();
        re.setFocus(Qt::OtherFocusReason);
        // Decides what a starting character does: it replaces the whole selected text, or is added
        // at the end. It is posted, so it arrives after this step.
        if (FNavigation.EditSelectAll())
            re.selectAll();
        else
            re.moveCursor(QTextCursor::End);
        ed.EditCtrl = &re;
        if (!ed.FStartEditChar.isNull()) postChar(&re, ed.FStartEditChar);
    }
}

// Ends the edit for both editor kinds: stores the value unless the edit was cancelled, then takes
// the focus back, hides the editor and leaves edit mode.
void TZurIrovodUdav::commitOwnSpecialEditor(int RC, int ARow)
{
    TGridEditState& ed = editing;
    if (ed.EditControl == edCustom) {
        TEditLink* link = editorLinks.FEditLink;
        if (!link) {
            ed.EditMode = false;
            return;
        }
        if (!ed.FCancelEdit) StoreEditorText(RC, ARow, link->GetEditorValue());
        QWidget* c = link->GetEditControl();
        // The grid takes the focus before the control is hidden, otherwise Qt would pass it on to
        // some other widget. The ancestor test covers a control whose inner child has the focus.
        if (c && (c->hasFocus() || c->isAncestorOf(QApplication::focusWidget()))) setFocus(Qt::OtherFocusReason);
        if (link->EditStyle != esPopup) link->SetVisible(false);
        else if (link->FPopupForm) link->FPopupForm->hide();
        link->RestoreWinProc();
        ed.EditMode = false;
        // Cleared only if it still points to this control, so an editor opened meanwhile keeps its
        // entry.
        if (ed.EditCtrl == c) ed.EditCtrl = nullptr;
    } else if (ed.EditControl == edRichEdit && editorLinks.FInplaceRichEdit) {
        TInplaceRichEdit* re = editorLinks.FInplaceRichEdit;
        if (!ed.FCancelEdit) StoreEditorText(RC, ARow, re->RichText());
        if (re->hasFocus()) setFocus(Qt::OtherFocusReason);
        re->hide();
        re->setEnabled(false);
        ed.EditMode = false;
        if (ed.EditCtrl == re) ed.EditCtrl = nullptr;
    }
}

// Reads the text as it stands in the open editor, without storing it. Another editor kind, or a
// missing editor, gives an empty string.
QString TZurIrovodUdav::ownSpecialEditorValue()
{
    if (editing.EditControl == edCustom && editorLinks.FEditLink) return editorLinks.FEditLink->GetEditorValue();
    if (editing.EditControl == edRichEdit && editorLinks.FInplaceRichEdit)
        return editorLinks.FInplaceRichEdit->RichText();
    return QString();
}

// The counterpart of ownSpecialEditorValue: it changes what the editor shows and leaves the cell
// alone.
void TZurIrovodUdav::reloadOwnSpecialEditor(const QString& Value)
{
    if (editing.EditControl == edCustom && editorLinks.FEditLink) editorLinks.FEditLink->SetEditorValue(Value);
    if (editing.EditControl == edRichEdit && editorLinks.FInplaceRichEdit)
        editorLinks.FInplaceRichEdit->LoadCellText(Value);
}
