// Text steps the grid's one-line editors share: pasting the clipboard's text into the cell being edited,
// completing a typed prefix from the grid's lookup list, and walking out of an editor with the cursor keys.
#pragma once

#include "platform/Types.h"

#include <QString>

class TCustomMaskEdit;
class TZurIrovodUdav;

// The clipboard's text in S when the clipboard holds text and the grid's OnClipboardPaste and
// OnClipboardBeforePasteCell (Sender: the editor; the latter may change S) let it into the current cell.
bool ClipboardTextToPaste(TZurIrovodUdav& Grid, TObject* Sender, QString& S);
// A line break (CR LF) at the end of S is dropped when it is the first one in S: a copied cell pastes without
// its line end, a copied block keeps all of them.
void DropClosingLineBreak(QString& S);
// Edit's text with S in place of the selection, or inserted at the caret.
QString TextWithPasted(const TCustomMaskEdit& Edit, const QString& S);
// Edit takes Text, into which S was pasted at Start: a replaced selection leaves S selected, an insertion
// leaves the caret after it.
void PlacePasted(TCustomMaskEdit& Edit, const QString& Text, int Start, const QString& S, bool ReplacedSelection);

// With the grid's Lookup on, the text up to the caret is completed by the first of LookupItems that starts
// with it (case as LookupCaseSensitive; at most 255 characters more), the added tail selected. An empty
// prefix completes nothing. True when the text was completed.
bool CompleteFromLookup(TZurIrovodUdav& Grid, TCustomMaskEdit& Edit);

// The cursor walk out of an editor to the cell after the current one (before it with Left). A neighbour
// holding a control graphic becomes current once Text validates; otherwise the grid takes the focus, the
// cursor advances left to right, and with CursorWalkAlwaysEdit the editor opens on the new cell.
void WalkOutOfEditor(TZurIrovodUdav& Grid, bool Left, const QString& Text);
