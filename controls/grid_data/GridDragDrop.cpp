// Drag and drop of the grid: drag data, the drag behind its seam, and each kind of drop.
#include "controls/grid_data/GridDragDrop.h"

#include "controls/foundation/BaseGrid_undo.h"
#include "controls/foundation/AdvObj_windows.h"
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/AdvGrid_dragsettings.h"
#include "controls/grid_data/GridClipboard.h"
#include "platform/Graphics.h"
#include "platform/Streams.h"

#include <QDrag>
#include <QGuiApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

TGridDragRunner& dragRunner()
{
    static TGridDragRunner runner;
    return runner;
}

// Runs the drag and disposes of it: the system's drag loop deletes the drag object itself (later), a
// runner's drag is deleted here.
Qt::DropAction runDrag(QDrag* Drag, Qt::DropActions Allowed, Qt::DropAction Default)
{
    if (const TGridDragRunner r = dragRunner()) {
        const std::unique_ptr<QDrag> owned(Drag);
        return r(*owned, Allowed, Default);
    }
    return Drag->exec(Allowed, Default);
}

bool validRect(const TGridRect& R)
{
    return R.Left >= 0 && R.Top >= 0 && R.Right >= R.Left && R.Bottom >= R.Top;
}

// D less X as up to four rectangles.
std::vector<TGridRect> minus(const TGridRect& D, const TGridRect& X)
{
    if (!validRect(X) || X.Right < D.Left || X.Left > D.Right || X.Bottom < D.Top || X.Top > D.Bottom) return {D};
    std::vector<TGridRect> out;
    if (X.Top > D.Top) out.push_back({D.Left, D.Top, D.Right, X.Top - 1});
    if (X.Bottom < D.Bottom) out.push_back({D.Left, X.Bottom + 1, D.Right, D.Bottom});
    const int t = std::max(D.Top, X.Top), b = std::min(D.Bottom, X.Bottom);
    if (X.Left > D.Left) out.push_back({D.Left, t, X.Left - 1, b});
    if (X.Right < D.Right) out.push_back({X.Right + 1, t, D.Right, b});
    return out;
}

// Wayland places no window at a screen position of the program's choosing, and a window shown during a drag
// there may end the drag: the arrows are left out on it.
bool arrowsCanShow()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

TGridDragRunner SetGridDragRunner(TGridDragRunner Runner)
{
    TGridDragRunner old = std::move(dragRunner());
    dragRunner() = std::move(Runner);
    return old;
}

// ---------------------------------------------------------------------------------------------------------
// Drag data

QMimeData* TGridDragDrop::cellDragData(const TGridRect& R, QPoint Press)
{
    TGridRect r = R;
    if (g_.Options().Contains(Grids::goRowSelect) && g_.DragDropSettings().OleEntireRows()) {
        r.Left = 0;
        r.Right = g_.ColCount() - 1;
    }
    const bool disjunctRows = g_.MouseActions().DisjunctRowSelect();
    if (disjunctRows) {
        r.Top = g_.FixedRows();
        r.Bottom = g_.RowCount() - 1;
    }
    TGridClipboard clip(g_);
    QMimeData* m = clip.rangeData(r, disjunctRows);
    // Rich text: the text of the cell the drag started on; the clipboard's RTF switch does not apply.
    m->removeFormat(QString::fromLatin1(gridclip::kRtfMime));
    int pc = -1, pr = -1;
    g_.MouseToCell(Press.x(), Press.y(), pc, pr);
    if (RTFDropEnabled() && pc >= 0 && pr >= 0) {
        const int rc = g_.DisplToRealCol(pc);
        const QString t = rc >= 0 ? g_.Cells(rc, pr) : QString();
        if (t.contains(QStringLiteral("{\\"))) m->setData(QString::fromLatin1(gridclip::kRtfMime), t.toLatin1());
    }
    return m;
}

QMimeData* TGridDragDrop::columnDragData(int Col)
{
    auto* m = new QMimeData;
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((static_cast<std::uint32_t>(Col) >> (8 * i)) & 0xFF);
    m->setData(gridclip::columnMime(), b);
    return m;
}

TDropFormats TGridDragDrop::formatsOf(const QMimeData& Data)
{
    TDropFormats f;
    if (gridclip::offersText(Data) || Data.hasHtml()) f.Include(dfText);
    if (Data.hasFormat(QString::fromLatin1(gridclip::kRtfMime)) || Data.hasFormat(QString::fromLatin1(gridclip::kRtfMimeAlt)))
        f.Include(dfRTF);
    // A column drag lists the text forms too (it delivers none), so text targets take it.
    if (Data.hasFormat(gridclip::columnMime())) {
        f.Include(dfCol);
        f.Include(dfText);
        f.Include(dfRTF);
    }
    if (Data.hasFormat(gridclip::cellsMime())) f.Include(dfGridCells);
    for (const QUrl& u : Data.urls()) f.Include(u.isLocalFile() ? dfFile : dfURL);
    return f;
}

// ---------------------------------------------------------------------------------------------------------
// Source

void TGridDragDrop::startCellDrag(int, int ACol)
{
    auto& press = g_.press;
    press.FDropSelection = g_.Selection();
    const TGridRect D = press.FDropSelection;
    auto* drag = new QDrag(&g_);
    drag->setMimeData(cellDragData(D, QPoint(press.Clickposx, press.Clickposy)));
    setPicture(*drag, D, ACol);
    g_.clip.FDragging = true;
    g_.clip.FDroppedRect = TGridRect{-1, -1, -1, -1};
    Qt::DropAction effect = Qt::IgnoreAction;
    try {
        effect = runDrag(drag, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    } catch (...) {
        g_.clip.FDragging = false;
        hideArrows();
        throw;
    }
    g_.clip.FDragging = false;
    hideArrows();
    // The drag took the release: the press is over.
    press.FLeftDown = false;
    press.FMouseKeepDown = false;
    g_.chrome.FMouseDownMove = false;
    if (effect != Qt::CopyAction && effect != Qt::MoveAction) return;
    if (effect == Qt::MoveAction && !g_.DragDropSettings().OleCopyAlways()) finishMove();
    if (g_.OnOleDragStop) g_.OnOleDragStop(&g_, effect == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
}

void TGridDragDrop::finishMove()
{
    const TGridRect D = g_.press.FDropSelection;
    const TGridRect X = g_.clip.FDroppedRect;
    TMouseActions& ma = g_.MouseActions();
    if (g_.DragDropSettings().OleRemoveRows() && g_.Options().Contains(Grids::goRowSelect)) {
        std::vector<int> rows;
        if (ma.DisjunctRowSelect()) {
            for (int r = g_.FixedRows(); r < g_.RowCount(); ++r)
                if (g_.RowSelect(ma.RowSelectPersistent() ? g_.RealRowIndex(r) : r)) rows.push_back(r);
        } else {
            for (int r = std::max(D.Top, 0); r <= D.Bottom && r < g_.RowCount(); ++r) rows.push_back(r);
        }
        // Rows the drop wrote into stay.
        std::erase_if(rows, [&](int r) { return validRect(X) && r >= X.Top && r <= X.Bottom; });
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            if (*it >= g_.FixedRows() && *it < g_.RowCount()) g_.RemoveRows(*it, 1);
        return;
    }
    TGridClipboard clip(g_);
    {
        const TGridEditStep step(g_, false);
        if (ma.DisjunctRowSelect()) {
            for (int r = g_.FixedRows(); r < g_.RowCount(); ++r)
                if (g_.RowSelect(ma.RowSelectPersistent() ? g_.RealRowIndex(r) : r))
                    for (const TGridRect& part : minus(TGridRect{g_.FixedCols(), r, g_.ColCount() - 1, r}, X))
                        clip.clearEditable(part, false, true);
        } else if (validRect(D)) {
            for (const TGridRect& part : minus(D, X)) clip.clearEditable(part, false, true);
        }
    }
    g_.DoCellsChanged(D);
}

void TGridDragDrop::setPicture(QDrag& Drag, const TGridRect& Selection, int ACol)
{
    if (!g_.DragDropSettings().ShowCells() || g_.ColCount() == 0 || g_.RowCount() == 0) return;
    // With column drags on, the column from its header down over the rows in view; else the selection.
    TGridRect R = Selection;
    if (g_.DragDropSettings().OleColumnDragDrop()) {
        const int dc = g_.DisplColIndex(ACol);
        R = TGridRect{dc, 0, dc, g_.TopRow() + g_.VisibleRowCount() - 1};
    }
    if (!validRect(R)) return;
    // Only the part in view: fixed rows and columns, then the scrolled ones from the top-left cell on.
    const auto span = [](int Lo, int Hi, int Fixed, int First, int Visible, int Count, int& A, int& B) {
        Hi = std::min(Hi, Count - 1);
        A = Lo < Fixed ? Lo : std::max(Lo, First);
        B = Hi < Fixed ? Hi : std::min(Hi, First + Visible - 1);
        return A <= B;
    };
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!span(std::max(R.Left, 0), R.Right, g_.FixedCols(), g_.LeftCol(), g_.VisibleColCount(), g_.ColCount(), c0, c1) ||
        !span(std::max(R.Top, 0), R.Bottom, g_.FixedRows(), g_.TopRow(), g_.VisibleRowCount(), g_.RowCount(), r0, r1))
        return;
    // The grid's own picture of those cells, blended into the drag's pixmap (a drag pixmap has no window
    // opacity of its own).
    const std::unique_ptr<TGridMovePicture> form = g_.SelectionToForm(TGridRect{c0, r0, c1, r1});
    if (!form) return;
    const QPixmap& cells = form->Picture();
    QPixmap pic(cells.size());
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setOpacity(192.0 / 255.0);
    p.drawPixmap(0, 0, cells);
    p.end();
    Drag.setPixmap(pic);
    Drag.setHotSpot(QPoint(-4, -4));
}

void TGridDragDrop::startColumnDrag(int ACol)
{
    auto* drag = new QDrag(&g_);
    drag->setMimeData(columnDragData(ACol));
    if (g_.DragDropSettings().ShowCells()) {
        setPicture(*drag, g_.Selection(), ACol);
    } else if (g_.ColCount() > 0 && g_.RowCount() > 0) {
        // The header button stands for the column: its left at the cursor, its bottom at the cursor's height.
        THeaderDragButton* button = g_.MoveButton();
        const int dc = g_.DisplColIndex(ACol);
        button->resize(g_.ColWidths(dc), g_.RowHeights(0));
        button->SetCaption(g_.Cells(ACol, 0));
        if (button->width() > 0 && button->height() > 0) {
            drag->setPixmap(button->grab());
            drag->setHotSpot(QPoint(0, button->height()));
        }
    }
    Qt::DropAction effect = Qt::IgnoreAction;
    try {
        effect = runDrag(drag, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    } catch (...) {
        hideArrows();
        throw;
    }
    hideArrows();
    auto& press = g_.press;
    press.FLeftDown = false;
    press.FMouseKeepDown = false;
    g_.chrome.FMouseDownMove = false;
    if (effect != Qt::CopyAction && effect != Qt::MoveAction) return;
    if (g_.OnOleDragStop) g_.OnOleDragStop(&g_, effect == Qt::MoveAction ? DROPEFFECT_MOVE : DROPEFFECT_COPY);
}

// ---------------------------------------------------------------------------------------------------------
// Target

Qt::DropAction TGridDragDrop::effectOf(const QDropEvent& E) const
{
    // Ctrl copies; otherwise a move where the source allows it.
    if (E.modifiers().testFlag(Qt::ControlModifier)) return Qt::CopyAction;
    return E.possibleActions().testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
}

void TGridDragDrop::cellAt(QPoint P, int& ACol, int& ARow, bool& Append, TDropFormats F)
{
    Append = false;
    ACol = -1;
    ARow = -1;
    g_.MouseToCell(P.x(), P.y(), ACol, ARow);
    if (ACol >= g_.ColCount()) ACol = -1;
    if (ARow >= g_.RowCount()) ARow = -1;
    const TDragDropSettings& dd = g_.DragDropSettings();
    if (ARow == -1 && !F.Contains(dfCol) && dd.OleEntireRows() && dd.OleAppendRows() && g_.RowCount() > 0) {
        const TRect last = g_.CellRectUnclipped(g_.LeftCol(), g_.RowCount() - 1);
        if (P.y() >= last.Bottom) {
            ACol = g_.FixedCols();
            ARow = g_.RowCount() - 1;
            Append = true;
        }
    }
}

void TGridDragDrop::dragEnter(QDragMoveEvent& E)
{
    const QMimeData* m = E.mimeData();
    const TDropFormats f = m ? formatsOf(*m) : TDropFormats();
    const TDragDropSettings& dd = g_.DragDropSettings();
    const bool ok = (f.Contains(dfText) && dd.OleAcceptText()) || (f.Contains(dfFile) && dd.OleAcceptFiles()) ||
                    (f.Contains(dfRTF) && RTFDropEnabled() && dd.OleAcceptText()) ||
                    (f.Contains(dfURL) && dd.OleAcceptURLs()) ||
                    f.Contains(dfGridCells);
    g_.clip.FDropOk = ok;
    g_.clip.FDropFormats = f.Bits();
    if (!ok) {
        E.ignore();
        return;
    }
    E.setDropAction(effectOf(E));
    E.accept();
    dragMove(E);
}

void TGridDragDrop::dragMove(QDragMoveEvent& E)
{
    if (!g_.clip.FDropOk) {
        E.ignore();
        return;
    }
    const TDropFormats F = TDropFormats::FromBits(g_.clip.FDropFormats);
    const QPoint P = E.position().toPoint();
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, F);
    bool Allow = ACol >= 0 && ARow >= 0;
    const bool colDrop = F.Contains(dfCol);
    // Auto-scroll at the edges; sideways at most one column per tick of the grid's timer.
    if (Allow && !colDrop) {
        if ((ARow == 0 && g_.TopRow() > g_.FixedRows()) || (P.y() < 8 && g_.FixedRows() == 0 && g_.TopRow() > 0))
            g_.SetTopRow(g_.TopRow() - 1);
        else if (ARow == g_.TopRow() + g_.VisibleRowCount() && g_.TopRow() + g_.VisibleRowCount() < g_.RowCount())
            g_.SetTopRow(g_.TopRow() + 1);
        if (g_.TimerTicks() != g_.clip.FLastScrollTick) {
            if (ACol == 0 && g_.LeftCol() > g_.FixedCols()) {
                g_.SetLeftCol(g_.LeftCol() - 1);
                g_.clip.FLastScrollTick = g_.TimerTicks();
            } else if (ACol == g_.LeftCol() + g_.VisibleColCount() && ACol < g_.ColCount()) {
                g_.SetLeftCol(g_.LeftCol() + 1);
                g_.clip.FLastScrollTick = g_.TimerTicks();
            }
        }
    }
    if (!colDrop) {
        if (ARow >= 0 && ARow < g_.FixedRows() && !(g_.RowCount() == 1 && g_.FixedRowAlways())) Allow = false;
    } else {
        if (ACol < 0) {
            ACol = g_.ColCount();
            ARow = 0;
            Allow = true;
        } else if (ARow >= g_.FixedRows()) {
            Allow = false;
        } else if (ACol < g_.FixedCols()) {
            Allow = false;
        }
    }
    Allow = Allow || F.Contains(dfFile) || F.Contains(dfGridCells);
    if (g_.OnOleDragOver) g_.OnOleDragOver(&g_, ARow, ACol, Allow);
    Allow = Allow && ((ACol >= 0 && ARow >= 0) || F.Contains(dfFile));
    showArrows(Allow, colDrop, ACol, ARow, append);
    if (!Allow) {
        E.ignore();
        return;
    }
    E.setDropAction(effectOf(E));
    E.accept();
}

void TGridDragDrop::dragLeave()
{
    g_.clip.FDropOk = false;
    hideArrows();
}

void TGridDragDrop::hideArrows()
{
    for (TArrowDirection d : {arrUp, arrDown, arrLeft})
        if (TArrowWindow* a = g_.MoveArrow(d)) a->hide();
}

void TGridDragDrop::showArrows(bool Allow, bool ColDrop, int ACol, int ARow, bool Append)
{
    TArrowWindow* up = g_.MoveArrow(arrUp);
    TArrowWindow* down = g_.MoveArrow(arrDown);
    TArrowWindow* left = g_.MoveArrow(arrLeft);
    if (!up || !down || !left || !arrowsCanShow() || !Allow || ACol < 0 || ARow < 0 || g_.ColCount() == 0 ||
        g_.RowCount() == 0) {
        hideArrows();
        return;
    }
    if (ColDrop) {
        // Above and below the left edge of the column the drop puts the column in front of (after the last
        // column: its right edge).
        const bool after = ACol >= g_.ColCount();
        const TRect R = g_.CellRect(after ? g_.ColCount() - 1 : ACol, std::min(ARow, g_.RowCount() - 1));
        if (R.IsEmpty()) {
            hideArrows();
            return;
        }
        const int edge = after ? R.Right : R.Left;
        down->move(g_.mapToGlobal(QPoint(edge - 5, R.Top - 8)));
        up->move(g_.mapToGlobal(QPoint(edge - 5, R.Bottom)));
        left->hide();
        down->show();
        up->show();
        down->raise();
        up->raise();
        return;
    }
    // Left of the row the text goes into: of its first scrolling cell with entire rows, else of the cell.
    if (ARow == 0 && g_.FixedRowAlways()) {
        ARow = 1;
        Append = false;
    }
    int col = g_.DragDropSettings().OleEntireRows() ? g_.FixedCols() : ACol;
    if (col >= g_.FixedCols() && col < g_.LeftCol()) col = g_.LeftCol();
    const int row = std::min(ARow, g_.RowCount() - 1);
    const TRect R = g_.CellRect(std::min(col, g_.ColCount() - 1), row);
    if (R.IsEmpty()) {
        hideArrows();
        return;
    }
    const int y = Append ? R.Top + g_.RowHeights(row) : R.Top;
    left->move(g_.mapToGlobal(QPoint(R.Left - 10, y)));
    up->hide();
    down->hide();
    left->show();
    left->raise();
}

void TGridDragDrop::drop(QDropEvent& E)
{
    hideArrows();
    const QMimeData* m = E.mimeData();
    if (!m || !g_.clip.FDropOk) {
        E.ignore();
        return;
    }
    const TDropFormats F = formatsOf(*m);
    const QPoint P = E.position().toPoint();
    const Qt::DropAction effect = effectOf(E);
    // The source learns the effect before the drop changes anything it may read back.
    E.setDropAction(effect);
    E.accept();
    if (F.Contains(dfCol)) {
        const QByteArray b = m->data(gridclip::columnMime());
        int col = -1;
        if (b.size() >= 4) {
            std::uint32_t v = 0;
            for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(b[i])) << (8 * i);
            col = static_cast<int>(v);
        }
        dropCol(P, col);
        return;
    }
    if (F.Contains(dfGridCells))
        dropCells(P, m->data(gridclip::cellsMime()));
    else if (F.Contains(dfRTF) && RTFDropEnabled()) {
        QByteArray rtf = m->data(QString::fromLatin1(gridclip::kRtfMime));
        if (rtf.isEmpty()) rtf = m->data(QString::fromLatin1(gridclip::kRtfMimeAlt));
        if (const qsizetype z = rtf.indexOf('\0'); z >= 0) rtf.truncate(z);
        dropRTF(P, QString::fromLatin1(rtf));
    } else if (F.Contains(dfText))
        dropText(P, gridclip::textOf(*m));
    if (F.Contains(dfFile)) {
        QStringList files;
        for (const QUrl& u : m->urls())
            if (u.isLocalFile()) files << u.toLocalFile();
        dropFiles(P, files);
    }
    if (F.Contains(dfURL)) {
        for (const QUrl& u : m->urls())
            if (!u.isLocalFile()) {
                dropURL(P, u.toString());
                break;
            }
    }
}

void TGridDragDrop::noteDropped(const TGridRect& R)
{
    if (g_.clip.FDragging) g_.clip.FDroppedRect = R;
}

void TGridDragDrop::dropText(QPoint P, const QString& S)
{
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats());
    TTextDims dims;
    g_.GetTextDimensions(S, dims);
    const TDragDropSettings& dd = g_.DragDropSettings();
    const bool rowSelect = g_.Options().Contains(Grids::goRowSelect);
    if (rowSelect) ACol = dd.OleEntireRows() ? 0 : g_.FixedCols();
    bool Allow = true;
    if (g_.OnOleDrop) g_.OnOleDrop(&g_, ARow, ACol, S, Allow);
    if (!Allow || ARow < 0 || ACol < 0) {
        if (g_.OnOleDropped) g_.OnOleDropped(&g_, g_.Selection());
        return;
    }
    if (ARow == 0 && g_.RowCount() == 1 && g_.FixedRowAlways()) ARow = 1;
    if (dd.OleInsertRows()) {
        const int T = g_.TopRow();
        const int count = dims.Rows + 1;
        int at = ARow;
        if (append) {
            at = g_.RowCount();
            g_.SetRowCount(g_.RowCount() + count);
            ++ARow;
        } else {
            g_.InsertRows(ARow, count, true);
        }
        // Rows dragged out of this grid at or below the insertion move down with it; only by the rows
        // actually inserted.
        TGridRect& D = g_.press.FDropSelection;
        if (g_.clip.FDragging && validRect(D) && D.Top >= at) {
            D.Top += count;
            D.Bottom += count;
        }
        // The view follows by one row, for appended rows as for inserted ones.
        int t = T;
        if (t > g_.FixedRows()) ++t;
        if (t > 0) g_.SetTopRow(std::min(t, std::max(g_.FixedRows(), g_.RowCount() - 1)));
    }
    int cols = 0, rows = 0;
    TGridClipboard(g_).pasteText(ACol, ARow, cols, rows, S);
    ACol = std::max(ACol, g_.FixedCols());
    TGridRect sel{ACol, ARow, ACol + std::max(dims.Cols, 1) - 1, ARow + dims.Rows};
    if (rowSelect) sel.Right = ACol + dims.Cols - g_.FixedCols();
    sel.Right = std::min(sel.Right, g_.ColCount() - 1);
    sel.Bottom = std::min(sel.Bottom, g_.RowCount() - 1);
    noteDropped(sel);
    g_.SetSelection(sel);
    if (g_.OnOleDropped) g_.OnOleDropped(&g_, sel);
}

void TGridDragDrop::dropCells(QPoint P, const QByteArray& Envelope)
{
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats());
    if (ACol < 0 || ARow < 0) return;
    int cols = 0, rows = 0;
    TGridRect written{-1, -1, -1, -1};
    try {
        TGridClipboard(g_).pasteCells(ACol, ARow, cols, rows, Envelope, &written);
    } catch (const platform::EReadError&) {
        // A malformed drop changes nothing and says nothing.
        return;
    }
    noteDropped(written);
    if (g_.OnOleDropped) g_.OnOleDropped(&g_, g_.Selection());
}

void TGridDragDrop::dropRTF(QPoint P, const QString& S)
{
    dropIntoCell(P, S, false);
}

void TGridDragDrop::dropURL(QPoint P, const QString& S)
{
    dropIntoCell(P, S, true);
}

void TGridDragDrop::dropIntoCell(QPoint P, const QString& S, bool URL)
{
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats());
    bool Allow = true;
    if (URL && g_.OnOleDropURL)
        g_.OnOleDropURL(&g_, ARow, ACol, S, Allow);
    else if (!URL && g_.OnOleDrop)
        g_.OnOleDrop(&g_, ARow, ACol, S, Allow);
    // The cell shown under the cursor, mapped to its real column, and only when it may be edited.
    if (Allow && TGridClipboard(g_).pasteOne(ACol, ARow, S)) noteDropped(TGridRect{ACol, ARow, ACol, ARow});
}

void TGridDragDrop::dropFiles(QPoint P, const QStringList& Files)
{
    if (Files.size() != 1) return;
    int ACol = -1, ARow = -1;
    bool append = false;
    cellAt(P, ACol, ARow, append, TDropFormats().Include(dfFile));
    const QString& name = Files.front();
    bool Allow = true;
    if (g_.OnOleDropFile) g_.OnOleDropFile(&g_, ARow, ACol, name, Allow);
    if (!Allow) return;
    const QString upper = name.toUpper();
    if (upper.contains(QStringLiteral(".CSV"))) {
        if (g_.OnOleDrop) g_.OnOleDrop(&g_, -1, -1, name, Allow);
        if (Allow) g_.LoadDroppedFile(name, dfkCSV);
    }
    if (upper.contains(QStringLiteral(".XLS"))) {
        if (g_.OnOleDrop) g_.OnOleDrop(&g_, -1, -1, name, Allow);
        if (Allow) g_.LoadDroppedFile(name, dfkWorkbook);
    }
}

void TGridDragDrop::dropCol(QPoint P, int Col)
{
    int ACol = -1, ARow = -1;
    g_.MouseToCell(P.x(), P.y(), ACol, ARow);
    if (ACol < 0 || ACol >= g_.ColCount()) ACol = g_.ColCount();
    const TDragDropSettings& dd = g_.DragDropSettings();
    const auto moveWithEnh = [this](int From, int To) {
        const bool enh = g_.EnhRowColMove();
        g_.SetEnhRowColMove(true);
        try {
            g_.MoveColumn(From, To);
        } catch (...) {
            g_.SetEnhRowColMove(enh);
            throw;
        }
        g_.SetEnhRowColMove(enh);
    };
    if (const int hidden = g_.exchange.FOleDragCol; hidden != -1) {
        // A column dragged from a list box of hidden columns comes back at the drop place.
        g_.exchange.FOleDragCol = -1;
        if (QListWidget* list = g_.clip.FOleDragList; list && g_.clip.FOleDragIndex >= 0 && g_.clip.FOleDragIndex < list->count())
            std::unique_ptr<QListWidgetItem>(list->takeItem(g_.clip.FOleDragIndex)).reset();
        g_.clip.FOleDragList = nullptr;
        g_.clip.FOleDragIndex = -1;
        // Its place in the column order; a grid without a recorded order has its columns in design order.
        int i = g_.ColumnOrder().IndexOf(hidden);
        if (i < 0) i = hidden;
        if (i >= 0 && i < g_.TotalColCount()) {
            g_.UnHideColumn(i);
            const int from = g_.DisplColIndex(i);
            ACol = std::min(ACol, g_.ColCount() - 1);
            if (from >= 0 && from < g_.ColCount() && from != ACol) moveWithEnh(from, ACol);
        }
    } else if (dd.OleColumnReorder() && Col >= 0 && Col < g_.TotalColCount()) {
        ACol = std::min(ACol, g_.ColCount() - 1);
        const int from = g_.DisplColIndex(Col);
        if (from >= 0 && from < g_.ColCount() && from != ACol) moveWithEnh(from, ACol);
    }
    if (g_.OnOleDropCol) g_.OnOleDropCol(&g_, ARow, Col, ACol);
}
