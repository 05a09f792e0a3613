// The binary cell stream: a rectangle of cells with their texts, properties, graphics and the pictures or
// lists those graphics own. The clipboard's cell format and drag and drop between grids carry it too.
//
// Layout (integers little-endian), objects back to back:
//   object    = u8 kind, u32 body length, body
//   kinds       1 grid (header, first), 2 cell, 3 properties, 4 graphic, 5 bitmap, 6 icon, 7 picture,
//               8 file picture, 9 string list
//   text      = u32 byte count, UTF-8 bytes
//   grid      = "ZGC1", i32 ColCount, i32 RowCount, text ColWidths, text RowHeights ("," joined decimals),
//               u8 FullGrid, i32 ID
//   cell      = i32 Col, i32 Row, text Cell, u8 HasProp
//   properties= u8 IsBaseCell, i32 CellSpanX, i32 CellSpanY, u8 Alignment, u32 BorderColor, i32 BorderWidth,
//               u32 BrushColor, u32 BrushColorTo, u8 BrushStyle, u32 FontColor, text FontName, i32 FontSize,
//               u8 FontStyle bits, u8 Editor, u8 GradientDirection, u8 ReadOnly, u8 VAlignment, u8 WordWrap,
//               i32 NodeLevel, u8 HasGraphic
//   graphic   = u8 CellType, u8 CellVAlign, u8 CellHAlign, i32 CellIndex, u8 CellTransparent, u8 CellCreated,
//               u8 CellBoolean, u8 CellCheckBoxState, i32 CellAngle, f64 CellValue, i32 CellErrFrom,
//               i32 CellErrLen, text CellText
//   bitmap, icon = u32 n, n bytes of PNG (0: no image); picture = u32 n, the picture's own bytes;
//   file picture = text Filename; string list = u32 count, texts
// A negative ColCount or RowCount (a rectangle whose right or bottom lies before its left or top) is 0.
// The header is followed by exactly ColCount x RowCount cell groups, row by row; reading stops after them.
// A cell object is followed by its properties when HasProp, by its graphic when HasGraphic, and by exactly
// one payload for the graphic kinds that own one (bitmap and bit button: bitmap; icon; radio: string list;
// images: string list of the indexes; picture; file picture).
//
// Decisions that keep the reader safe, in place of the older stream's:
// - Col and Row are 32-bit, so rectangles of any height travel (no 16-bit wrap-around).
// - A cell's user object and placed control are never written: they are addresses in the writing program.
// - Every value is written, so no payload or graphic field carries over from the previous cell.
// - A file picture carries its file name only; the reader takes its size from the file (a file that
//   cannot be loaded raises, the cells placed before it stay).
// - Merged ranges are rebuilt through the grid's own merging after the cells are in, so a stream cannot
//   leave overlapping or out-of-grid ranges.
//
// Reader: the whole stream is checked first (all ColCount x RowCount groups present, kinds in their order,
// every length and count within the bytes left, enumerations in range, pictures and images that decode, the header's lists as long as its counts, full-grid counts no larger than
// the stream can hold); a malformed stream raises platform::EReadError, leaves the grid exactly as it was and
// the position where it was. Cells whose target falls below 0 or beyond what a grid can hold are skipped.
#pragma once

#include <QByteArray>
#include <QPoint>

#include <cstdint>
#include <functional>

class TZurIrovodUdav;
struct TGridRect;
namespace platform {
class TStream;
}

// What a paste or a drop lets through when it places a stream: the rectangle is taken as a rectangle even
// when it was written as the whole grid; Prepare runs once the stream has been checked whole and before
// any cell is placed (block columns and rows; false stops with nothing placed); Allow decides each cell
// by its target (real column, row) and may change the text; a refused cell keeps its text and properties.
struct TCellPlaceGate {
    std::function<bool(int Cols, int Rows)> Prepare;
    std::function<bool(int Col, int Row, QString& Text)> Allow;
};

class TGridCellStream {
public:
    // ID goes into the header for the clipboard to recognise a paste into the same grid.
    TGridCellStream(TZurIrovodUdav& Grid, std::int32_t ID) : grid_(Grid), id_(ID) {}

    void saveRect(const TGridRect& Rect, platform::TStream& Stream);
    QByteArray saveRectBytes(const TGridRect& Rect);
    // Reads one stream from the stream's position (leaving the position after it) and places its cells
    // relative to Point (X a column).
    void loadAtPoint(QPoint Point, platform::TStream& Stream, const TCellPlaceGate* Gate = nullptr);

private:
    TZurIrovodUdav& grid_;
    std::int32_t id_;
};
