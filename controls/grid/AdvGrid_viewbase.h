// The library grid's view state that the grid control needs before the string-grid base offers it: default
// sizes, column widths and row heights, the current cell and the selection rectangle, the top-left cell,
// the options, the state of the two window scroll bars, and cell rectangles. It sits between the base grid
// and the grid control, and goes (its names unchanged) once the string-grid base has the same.
//
// Invariants:
// - FRowHeights has exactly RowCount() entries and FColWidths exactly ColCount() entries; row and column
//   edits of the store insert, delete and move them together with the cells.
// - The anchor and the current cell are kept as given; Selection() reads them ordered.
// - CellRect of a cell outside the view is empty; every geometric walk stops at the client edge, so it costs
//   O(visible rows + visible columns) whatever the grid's size.
#pragma once

#include "controls/foundation/BaseGrid.h"
#include "platform/GridTypes.h"

#include <vector>

enum TGridOption : std::uint8_t {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking,
};
using TGridOptions = TSet<TGridOption>;

// Which window scroll bars the grid has.
enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };

class TGridViewBase : public TBaseGrid {
public:
    explicit TGridViewBase(QWidget* AOwner = nullptr);

    // Sizes in pixels. Setting the default row height gives every row that height; the default column width
    // likewise every column.
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    // Out-of-range indexes read 0 and are ignored on write; negative sizes are taken as 0.
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int Value);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Value);

    // The current cell (displayed indexes). Writing moves the current cell and makes it the selection,
    // kept inside the grid.
    int Col() const { return FCurCol; }
    void SetCol(int Value) { MoveColRow(Value, FCurRow, true); }
    int Row() const { return FCurRow; }
    void SetRow(int Value) { MoveColRow(FCurCol, Value, true); }
    // Moves the current cell; with MoveAnchor the selection collapses onto it.
    void MoveColRow(int ACol, int ARow, bool MoveAnchor);
    // Ordered selection rectangle. Writing puts the anchor on the top-left and the current cell on the
    // bottom-right cell, as given (a parked selection outside the grid is kept).
    TGridRect Selection() const;
    void SetSelection(const TGridRect& Value);

    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int Value);
    // Scrollable rows / columns wholly inside the client area from TopRow / LeftCol on.
    int VisibleRowCount() const;
    int VisibleColCount() const;

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value) { FScrollBars = Value; }

    // The two window scroll bars: shown and enabled state.
    bool ScrollBarShown(TScrollBarKind Bar) const { return FBarShown[Bar]; }
    void ShowScrollBar(TScrollBarKind Bar, bool Show) { FBarShown[Bar] = Show; }
    bool ScrollBarEnabled(TScrollBarKind Bar) const { return FBarEnabled[Bar]; }
    void EnableScrollBar(TScrollBarKind Bar, bool Enable) { FBarEnabled[Bar] = Enable; }

    // The client rectangle of a displayed cell; empty when the cell lies outside the view.
    TRect CellRect(int ACol, int ARow) const;
    // Repaints a client rectangle (the erase flag is kept for the painter; Qt always repaints fully).
    void InvalidateRect(const TRect& R, bool Erase);
    void InvalidateCell(int ACol, int ARow);

    void InsertRows(int ARow, int ACount) override;
    void DeleteRows(int ARow, int ACount) override;
    void InsertCols(int ACol, int ACount) override;
    void DeleteCols(int ACol, int ACount) override;
    void MoveRow(int FromIndex, int ToIndex) override;
    void MoveColumn(int FromIndex, int ToIndex) override;

protected:
    void SizeChanged(int OldColCount, int OldRowCount) override;
    // Keeps the current cell, the anchor and the top-left cell inside the grid.
    void clampView();

private:
    int FDefaultRowHeight = 24;
    int FDefaultColWidth = 64;
    std::vector<int> FRowHeights;
    std::vector<int> FColWidths;
    int FCurCol = 1;
    int FCurRow = 1;
    int FAnchorCol = 1;
    int FAnchorRow = 1;
    int FTopRow = 1;
    int FLeftCol = 1;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    TScrollStyle FScrollBars = ssBoth;
    bool FBarShown[2] = {false, false};
    bool FBarEnabled[2] = {true, true};
};
