// Exchange and printing state of the grid control.
#pragma once

#include "platform/Graphics.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TGridDropTarget;

namespace platform {
class TStream;
}

// Progress of a file load or save in percent (values above 100 are possible for ranges that do not start
// at row 0).
using TGridProgressEvent = std::function<void(TObject* Sender, std::int16_t Progress)>;

// The exchange and printing area's state: what saving, loading, the clipboard and printing take and write,
// and the number formats of typed values.
struct TGridExchangeState {
    QString FXMLEncoding = QStringLiteral("ISO-8859-1");
    QChar FDelimiter = QChar();
    bool FLoadFirstRow = true;
    bool FQuoteEmptyCells = true;
    bool FSaveFixedCells = true;
    bool FSaveVirtCells = true;
    bool FSaveWithHTML = true;
    bool FAlwaysQuotes = false;
    bool FJavaCSV = false;
    bool FSaveFixedRows = false;
    bool FSaveFixedCols = false;
    bool FSaveHiddenCells = false;
    bool FExcelClipboardFormat = false;
    bool FPrinterDriverFix = false;
    bool FClearTextOnly = false;
    // A record load stores a record in the row just past the last one before the grid grows to it.
    bool FLoadPastLastRow = false;
    int FPrintPageFrom = 1;
    int FPrintPageTo = 1;
    TPoint FClipTopLeft{-1, -1};
    int FOleDragCol = -1;
    bool FDropTargetRegistered = false;
    // Made at the first registration; kept while the grid lives.
    std::shared_ptr<TGridDropTarget> FGridDropTarget;
    QString FFloatFormat = QStringLiteral("%.2f");
    bool FShowNullDates = true;
    bool FOemConvert = false;
    int FAnsiCodePage = 1252;
    int FOemCodePage = 437;
    QString FLastImportWarning;
};
