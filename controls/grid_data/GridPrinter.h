// The printing engine: lays a range of grid cells out on pages in 0.1 mm units (column widths, fit to page,
// strips of columns, repeated fixed rows and columns, header, footer, title, page numbers, borders), measures
// and paints the cells for the printer, and runs the print, preview and draw entry points.
#pragma once

#include "platform/GridCellStore.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class TPrinter;
class TZurIrovodUdav;

// Events of printing (see the grid's declarations).
using TPrintPageEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int PageNr, int PageXSize, int PageYSize)>;
using TPrintPageDoneEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int LastRow, int LastRowOffset,
                                               int LastPage, int PageXSize, int PageYSize)>;
using TPrintCancelEvent = std::function<void(TObject* Sender, int PageNr, bool& Cancel)>;
using TPrintNewPageEvent = std::function<void(TObject* Sender, int ARow, bool& NewPage)>;
using TPrintGetPageNumEvent = std::function<void(TObject* Sender, int PageNum, int PageColNum, QString& PageNumString)>;
using TFitToPageEvent = std::function<void(TObject* Sender, double& ScaleFactor, bool& Allow)>;
using TPrintColumnWidthEvent = std::function<void(TObject* Sender, int ACol, int& Width)>;
using TPrintRowHeightEvent = std::function<void(TObject* Sender, int ARow, int& Height)>;
using TPrintStartEvent = std::function<void(TObject* Sender, int NrOfPages, int& FromPage, int& ToPage)>;
using TCustomCellSizeEvent =
    std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow, TPoint& ASize, bool Printing)>;

// How StretchBitmapToCanvas puts the bitmap's pixels on what the canvas holds: copied over it, or combined
// with it bit by bit (and, or, exclusive or).
enum TRasterOp { SRCCOPY, SRCAND, SRCPAINT, SRCINVERT };
// Draws the bitmap's own pixels stretched into Rect of the canvas (its transparent colour is painted too),
// by Rop. Combining needs the canvas's pixels: on a canvas that has none to give (a printer's page) any Rop
// but SRCCOPY raises Exception.
void StretchBitmapToCanvas(TCanvas& Canvas, const TRect& Rect, const TBitmap& Bitmap, TRasterOp Rop = SRCCOPY);
// The printer's landscape turn as its driver reports it: 90 or 270.
int PrinterOrientationAngle();

// Modes of a pass.
enum TPrintPassMode { pmPreviewDraw = 0, pmPrintDraw = 1, pmPrintCount = 2, pmPreviewCount = 3 };

// What the last pass left behind, and what the entry points hand the next one.
struct TGridPrintState {
    TGridRect FPrintRect;          // displayed columns and rows to print
    TRect PrevRect;                // the page on the canvas, in device pixels
    double Fontscalefactor = 1.0;  // the fit-to-page factor while rows, headers and footers print
    int FPrintPageWidth = 0;
    TRect FPrintPageRect;
    int FPrintColStart = 0;
    int FPrintColEnd = 0;
    int FPrintPageNum = 0;
    bool FFastPrint = false;
    bool FIsPrintPreview = false;
    bool FPrintDrawing = false;    // a pass draws pages (the canvas is no screen)
    TPrinter* FPrinter = nullptr;  // the printer of a running print job (sheets are started on it)
};

// One pass of laying out and drawing pages. The grid's PrintPages runs one; the figures it leaves behind go
// into the grid's state and its width tables.
class TGridPrinter {
public:
    TGridPrinter(TZurIrovodUdav& Grid, TGridPrintState& State, std::vector<int>& MaxWidths, std::vector<int>& Indents);

    // Lays the range out and draws the pages FPrintPageFrom..FPrintPageTo on Canvas (modes 0 and 1); the
    // counting modes draw nothing and need no canvas. Returns the number of pages laid out.
    int PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages);

    // Printed size of one cell's content in 0.1 mm, for a real column.
    TPoint CalcPrintCellExtent(int ACol, int ARow);

    // The text a page number shows: "n", "n<sep>total", or "n-strip" when the table runs over several strips.
    static QString PageNumberText(int Page, int PageInStrip, int Strip, bool MoreStrips, const QString& Sep,
                                  int Total, int PageOffset, int MaxOffset);
    // -Trunc(points * 254 / 72 * scale): a font height in 0.1 mm (negative: character height).
    static int MapFontHeight(int PointSize, double Scale);
    // Trunc(Height * 72 / 254): the point size of a font height in 0.1 mm.
    static int MapFontSize(int Height);

private:
    struct Impl;
    TZurIrovodUdav& G;
    TGridPrintState& S;
    std::vector<int>& MaxWidths;
    std::vector<int>& Indents;
};
