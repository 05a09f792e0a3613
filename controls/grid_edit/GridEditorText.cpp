// The paste, lookup completion and cursor walk steps of the grid's one-line editors.
#include "controls/grid_edit/GridEditorText.h"

#include "controls/grid/AdvGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

// Works on the grid and editor passed in and keeps no state of its own. The paste steps fit
// together in order: ClipboardTextToPaste fetches the text and asks the grid's handlers,
// DropClosingLineBreak trims it, TextWithPasted builds the resulting text without touching the
// editor, and PlacePasted writes that text back. A caller can therefore check or refuse the result
// before the editor changes. CompleteFromLookup and WalkOutOfEditor stand apart from that path and
// act on the editor or grid at once.
bool ClipboardTextToPaste(TZurIrovodUdav& Grid, TObject* Sender, QString& S)
{
    const QClipboard* cb = QApplication::clipboard();
    S = cb ? cb->text() : QString();
    bool allow = cb && cb->mimeData() && cb->mimeData()->hasText();
    if (Grid.OnClipboardPaste) Grid.OnClipboardPaste(Sender, allow);
    // Asked only while the paste is still allowed, so a refusal by OnClipboardPaste is final.
    if (allow && Grid.OnClipboardBeforePasteCell) Grid.OnClipboardBeforePasteCell(Sender, Grid.Col(), Grid.Row(), S, allow);
    return allow;
}

void DropClosingLineBreak(QString& S)
{
    const qsizetype br = S.indexOf(QStringLiteral("\r\n"));
    // The test for br >= 0 matters: a one-character S without a line break gives br = -1, which
    // equals size - 2, and the character would be chopped.
    if (br >= 0 && br == S.size() - 2) S.chop(2);
}

QString TextWithPasted(const TCustomMaskEdit& Edit, const QString& S)
{
    QString N = Edit.Text();
    N.replace(Edit.SelStart(), Edit.SelLength(), S);
    return N;
}

void PlacePasted(TCustomMaskEdit& Edit, const QString& Text, int Start, const QString& S, bool ReplacedSelection)
{
    Edit.SetText(Text);
    // With Start 2 and S "abc", a replaced selection ends as characters 2 to 4 selected, an
    // insertion as the caret at 5.
    if (ReplacedSelection)
        Edit.setSelection(Start, static_cast<int>(S.size()));
    else
        Edit.setCursorPosition(Start + static_cast<int>(S.size()));
}

bool CompleteFromLookup(TZurIrovodUdav& Grid, TCustomMaskEdit& Edit)
{
    const TStringList& items = Grid.LookupItems();
    if (!Grid.Lookup() || items.Count() == 0) return false;
    const QString P = Edit.Text().left(Edit.cursorPosition());
    if (P.isEmpty()) return false;
    const Qt::CaseSensitivity cs = Grid.LookupCaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < items.Count(); ++i) {
        const QString item = items.Get(i);
        if (!item.startsWith(P, cs)) continue;
        const QString tail = item.mid(P.size(), 255);
        // The typed prefix keeps its own case, and text after the caret is dropped: "abXY" with
        // the caret at 2 and the item "ABcd" becomes "abcd" with "cd" selected.
        Edit.SetText(P + tail);
        Edit.setSelection(static_cast<int>(P.size()), static_cast<int>(tail.size()));
        return true;
    }
    return false;
}

void WalkOutOfEditor(TZurIrovodUdav& Grid, bool Left, const QString& Text)
{
    TNavigation& nav = Grid.Navigation();
    const int c = Grid.Col();
    const int r = Grid.Row();
    // Going right skips the columns the current cell spans: at column 3 with a span x of 1, next
    // is 5.
    const int next = Left ? c - 1 : c + Grid.CellSpan(Grid.RealColIndex(c), r).x() + 1;
    const bool graphic = Left ? c > Grid.FixedCols() && Grid.HasControlGraphic(Grid.RealColIndex(c - 1), r)
                              : c < Grid.ColCount() - Grid.FixedRightCols() - 1 &&
                                    Grid.HasControlGraphic(Grid.RealColIndex(next), r);
    if (graphic) {
        // When validation refuses Text, the editor stays open and the cursor does not move.
        if (Grid.ValidateCell(Text)) {
            Grid.HideInplaceEdit();
            Grid.SetCol(next);
        }
        return;
    }
    Grid.SetFocus();
    // The grid's own advance direction is set aside for this one step and put back afterwards, so
    // the walk goes sideways whatever the setting is.
    const TAdvanceDirection dir = nav.AdvanceDirection();
    nav.SetAdvanceDirection(adLeftRight);
    Grid.AdvanceCell(c, r, true, false, !Left, false, false);
    nav.SetAdvanceDirection(dir);
    if (nav.CursorWalkAlwaysEdit()) Grid.ShowEditor();
}
