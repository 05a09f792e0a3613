// Drag and drop of the grid: the data a drag of cells or of a column offers, the drag itself (behind one
// seam, so tests never enter the system's drag loop), and what each kind of drop does to the grid: text
// pasted into cells with row insertion or appending, another grid's cells, rich text and links written
// into one cell, a dropped CSV or workbook file loaded, a column moved.
//
// Formats: text/plain (the clipboard's text form), text/html, text/rtf (when rich-text drops are on), the
// grid's cell envelope (with AllowFmtClipboard), a column index, and text/uri-list for files and links.
//
// A move within one grid clears (or removes) only the dragged cells the drop did not write, and the
// dragged rows shift only by rows the drop actually inserted above them.
#pragma once

#include "platform/GridCellStore.h"
#include "platform/Sets.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QDrag;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class TZurIrovodUdav;

enum TDropFormat : std::uint8_t { dfText, dfFile, dfCol, dfRTF, dfURL, dfGridCells };
using TDropFormats = TSet<TDropFormat>;

// Runs a drag and answers the action the target took (Qt::IgnoreAction when cancelled or refused). The
// default runs QDrag::exec; tests install one that delivers the drop events themselves.
using TGridDragRunner = std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Allowed, Qt::DropAction Default)>;
// Installs Runner (an empty one restores QDrag::exec); returns the previous one.
TGridDragRunner SetGridDragRunner(TGridDragRunner Runner);

class TGridDragDrop {
public:
    explicit TGridDragDrop(TZurIrovodUdav& Grid) : g_(Grid) {}

    // The drag-data builders: what a drag of the cells of R (the cell under the press at Press), or of
    // the real column Col, offers. The caller owns the result.
    QMimeData* cellDragData(const TGridRect& R, QPoint Press);
    static QMimeData* columnDragData(int Col);
    static TDropFormats formatsOf(const QMimeData& Data);

    // Source: the drag of the selected cells and of a column, with the removal after a move.
    void startCellDrag(int ARow, int ACol);
    void startColumnDrag(int ACol);

    // Target: the drag events (positions in client pixels).
    void dragEnter(QDragMoveEvent& E);
    void dragMove(QDragMoveEvent& E);
    void dragLeave();
    void drop(QDropEvent& E);

    // The drops; P in client pixels.
    void dropText(QPoint P, const QString& S);
    void dropCells(QPoint P, const QByteArray& Envelope);
    void dropRTF(QPoint P, const QString& S);
    void dropURL(QPoint P, const QString& S);
    void dropFiles(QPoint P, const QStringList& Files);
    void dropCol(QPoint P, int Col);

private:
    // The cell under P (-1, -1 outside); Append set when the point lies below the last row and appending
    // is on.
    void cellAt(QPoint P, int& ACol, int& ARow, bool& Append, TDropFormats F);
    Qt::DropAction effectOf(const QDropEvent& E) const;
    // Rich text (URL false) or a link written into the cell under P through OnOleDrop / OnOleDropURL.
    void dropIntoCell(QPoint P, const QString& S, bool URL);
    // The picture a drag shows beside the cursor (ShowCells): the dragged column with column drags on, else
    // the selection; ACol is the real column under the press.
    void setPicture(QDrag& Drag, const TGridRect& Selection, int ACol);
    // Clears (or removes, for row moves) what a move drag took away.
    void finishMove();
    void noteDropped(const TGridRect& R);
    // The arrows beside the place a drop would go to, shown while the drag moves over the grid.
    void showArrows(bool Allow, bool ColDrop, int ACol, int ARow, bool Append);
    void hideArrows();
    TZurIrovodUdav& g_;
};
