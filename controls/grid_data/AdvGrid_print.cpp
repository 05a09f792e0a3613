// Grid: the print, preview and draw entry points over the printing engine (GridPrinter.cpp).
#include "controls/grid/AdvGrid.h"
#include "controls/grid_data/GridPrinter.h"
#include "platform/Printers.h"

#include <algorithm>
#include <climits>

// Prints, previews and draws the grid by turning each public call into a cell range plus a
// selected-only flag. Print jobs meet in PrintOn and previews in previewPages; both store the
// clipped range and page rectangle in the shared print state, let PrintPages count, ask
// OnPrintStart, then let PrintPages draw. PrintDrawRect skips the count and the event and draws
// one page straight away. The range and rectangle must be set before PrintPages runs, since they
// are not among its arguments.
TGridRect TZurIrovodUdav::wholeGrid() const { return TGridRect{0, 0, ColCount() - 1, RowCount() - 1}; }

namespace {

// A range cut to the cells the grid has (an empty range prints nothing).
TGridRect withinGrid(const TGridRect& R, int Cols, int Rows)
{
    // With 10 columns and 5 rows, {-1, 2, 20, 3} becomes {0, 2, 9, 3}. A range wholly outside
    // stays inverted: Left 12 is kept while Right becomes 9.
    return TGridRect{std::max(0, R.Left), std::max(0, R.Top), std::min(R.Right, Cols - 1), std::min(R.Bottom, Rows - 1)};
}

}  // namespace

int TZurIrovodUdav::PrintPages(TCanvas* Canvas, int Mode, bool SelectedOnly, int TotalPages)
{
    // The engine lives for one call only, so the counting and drawing passes share nothing through
    // the engine object itself.
    TGridPrinter engine(*this, print, MaxWidths, Indents);
    return engine.PrintPages(Canvas, Mode, SelectedOnly, TotalPages);
}

TPoint TZurIrovodUdav::CalcPrintCellExtent(int ACol, int ARow)
{
    TGridPrinter engine(*this, print, MaxWidths, Indents);
    return engine.CalcPrintCellExtent(ACol, ARow);
}

void TZurIrovodUdav::DoPrintGetPageNum(int PageNum, int PageColNum, QString& PageNumString)
{
    // The handler gets the string by reference and may replace it; with no handler the caller's
    // text stands.
    if (OnPrintGetPageNum) OnPrintGetPageNum(this, PageNum, PageColNum, PageNumString);
}

void TZurIrovodUdav::PrintOn(TPrinter& Target, const TGridRect& Gridrect, bool SelectedOnly)
{
    ExportNotification(esExportStart, -1);
    print.FPrintRect = withinGrid(Gridrect, ColCount(), RowCount());
    // Orientation is settled before the page size is read below, because turning the page swaps
    // its width and height.
    if (!PrintSettings().UseDefaultOrientation())
        Target.SetOrientation(PrintSettings().Orientation() == poLandscape ? ppoLandscape : ppoPortrait);
    Target.SetTitle(PrintSettings().JobName());
    print.PrevRect = TRect{0, 0, Target.PageWidth(), Target.PageHeight()};

    // The count needs only the page's size, so no document is begun (and none has to be aborted) before the
    // start event has chosen the pages.
    struct PrinterRef {
        TGridPrintState& s;
        // Runs on every way out, including a cancelled job and an exception, so the grid keeps no
        // pointer to a printer that may be gone.
        ~PrinterRef() { s.FPrinter = nullptr; }
    } ref{print};
    print.FPrinter = &Target;
    // Fast printing skips the counting pass, so OnPrintStart is then handed INT_MAX as both the
    // count and the proposed last page.
    const int count = FastPrint() ? INT_MAX : PrintPages(nullptr, pmPrintCount, SelectedOnly, -1);
    exchange.FPrintPageFrom = 1;
    exchange.FPrintPageTo = print.FPrintPageNum = count;
    if (OnPrintStart) {
        // The event chooses the pages into the grid's own range, also when it cancels the job.
        OnPrintStart(this, count, exchange.FPrintPageFrom, exchange.FPrintPageTo);
        // A zero at either end or a reversed range such as 3 to 2 cancels, before any document is
        // begun.
        if (exchange.FPrintPageFrom == 0 || exchange.FPrintPageTo == 0 || exchange.FPrintPageFrom > exchange.FPrintPageTo)
            return;
    }
    // If the handler picks pages 2 to 4 of 10, this becomes 4 while PrintPages still receives 10
    // as the total.
    print.FPrintPageNum = exchange.FPrintPageTo;

    Target.BeginDoc();
    try {
        // Measured afresh, since the counting pass and the start event have run since the first
        // reading.
        print.PrevRect = TRect{0, 0, Target.PageWidth(), Target.PageHeight()};
        PrintPages(&Target.Canvas(), pmPrintDraw, SelectedOnly, count);
    } catch (...) {
        // The unfinished document is dropped and the exception goes on to the caller, so EndDoc is
        // not reached.
        Target.Abort();
        throw;
    }
    Target.EndDoc();
    ExportNotification(esExportDone, -1);
}

void TZurIrovodUdav::printJob(const TGridRect& Range, bool SelectedOnly) { PrintOn(::Printer(), Range, SelectedOnly); }

void TZurIrovodUdav::Print() { printJob(wholeGrid(), false); }
void TZurIrovodUdav::PrintRect(const TGridRect& Gridrect) { printJob(Gridrect, false); }
void TZurIrovodUdav::PrintSelection() { printJob(Selection(), false); }
void TZurIrovodUdav::PrintSelectedRows() { printJob(wholeGrid(), true); }
void TZurIrovodUdav::PrintSelectedCols() { printJob(wholeGrid(), true); }

void TZurIrovodUdav::previewPages(TCanvas& Canvas, const TRect& Displayrect, bool SelectedOnly, const TGridRect& Range)
{
    ExportNotification(esExportStart, -1);
    print.FPrintRect = withinGrid(Range, ColCount(), RowCount());
    print.PrevRect = Displayrect;
    struct Done {
        TZurIrovodUdav& g;
        ~Done()
        {
            // Still inside the preview for the end notification.
            g.ExportNotification(esExportDone, -1);
            g.print.FIsPrintPreview = false;
        }
    } done{*this};
    int count = 1;
    if (!FastPrint()) {
        count = PrintPages(&Canvas, pmPreviewCount, SelectedOnly, -1);
        print.FPrintPageNum = count;
    }
    // Unlike in PrintOn, the range stays in locals: the handler's answer only decides whether the
    // preview is drawn.
    int from = 1, to = count;
    // Set after the count but before the event, so the handler already sees the grid in preview.
    print.FIsPrintPreview = true;
    if (OnPrintStart) OnPrintStart(this, count, from, to);
    if (from > 0 && to > 0 && to >= from) {
        print.PrevRect = Displayrect;
        PrintPages(&Canvas, pmPreviewDraw, SelectedOnly, count);
    }
}

void TZurIrovodUdav::PrintPreview(TCanvas& Canvas, const TRect& Displayrect)
{
    previewPages(Canvas, Displayrect, false, wholeGrid());
}

void TZurIrovodUdav::PrintPreviewRect(TCanvas& Canvas, const TRect& Displayrect, const TGridRect& Gridrect)
{
    previewPages(Canvas, Displayrect, false, Gridrect);
}

void TZurIrovodUdav::PrintPreviewSelection(TCanvas& Canvas, const TRect& Displayrect)
{
    previewPages(Canvas, Displayrect, false, Selection());
}

void TZurIrovodUdav::PrintPreviewSelectedRows(TCanvas& Canvas, const TRect& Displayrect)
{
    previewPages(Canvas, Displayrect, true, wholeGrid());
}

void TZurIrovodUdav::PrintPreviewSelectedCols(TCanvas& Canvas, const TRect& Displayrect)
{
    previewPages(Canvas, Displayrect, true, wholeGrid());
}

void TZurIrovodUdav::PrintDrawRect(TCanvas& Canvas, const TRect& DrawRect, const TGridRect& Gridrect)
{
    print.FPrintRect = withinGrid(Gridrect, ColCount(), RowCount());
    print.PrevRect = DrawRect;
    // One page is fixed in advance, so page limits left by an earlier print job cannot affect this
    // drawing.
    exchange.FPrintPageFrom = exchange.FPrintPageTo = print.FPrintPageNum = 1;
    PrintPages(&Canvas, pmPrintDraw, false, 1);
}

void TZurIrovodUdav::PrintDraw(TCanvas& Canvas, const TRect& DrawRect) { PrintDrawRect(Canvas, DrawRect, wholeGrid()); }

int TZurIrovodUdav::ShowPrintPreview()
{
    TPrintPreviewForm form;
    form.SetCaption(PrintSettings().JobName().isEmpty() ? QStringLiteral("Print preview") : PrintSettings().JobName());
    if (!PrintSettings().UseDefaultOrientation())
        form.SetOrientation(PrintSettings().Orientation() == poLandscape ? ppoLandscape : ppoPortrait);
    const TGridRect range = wholeGrid();
    // The preview runs the same PrintOn as a real job, start event included, on the form's own
    // printer. The range is copied when the form is set up; PrintOn clips it again at each
    // painting.
    form.OnPaintPages = [this, range](TPrinter& Target) { PrintOn(Target, range, false); };
    return form.ShowModal();
}
