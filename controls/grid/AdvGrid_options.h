// Settings objects of the grid: the link through which every settings object reaches its owner grid, and
// the column size, HTML export and print settings. The grid creates and owns each one; a settings object
// keeps a plain (non-owning) pointer to the link, which outlives it.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvObj_lists.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QString>

// What the settings objects need of the grid that owns them. The grid implements it (best as a small
// member adapter, so the names do not collide with its own) and passes it to their constructors. An object
// created without a link (nullptr) only stores its values.
class TGridOwnerLink {
public:
    virtual ~TGridOwnerLink() = default;

    // --- Repainting.
    // The whole grid.
    virtual void Invalidate() = 0;
    // One displayed row.
    virtual void RepaintRow(int ARow) = 0;
    // One cell (column, row as the grid's RepaintCell takes them).
    virtual void RepaintCell(int ACol, int ARow) = 0;

    // --- State.
    // True when the grid sits in a parent window.
    virtual bool HasParent() const = 0;
    // True while the grid is edited in a designer (never in the program itself).
    virtual bool IsDesigning() const = 0;
    virtual int FixedRows() const = 0;
    // Displayed rows.
    virtual int RowCount() const = 0;

    // --- Column stretching: fits column Index (-1: the last one) to the client width.
    virtual void StretchColumn(int Index) = 0;

    // --- Sorting.
    // The grid's multi-column sort index.
    virtual TSortIndexList& SortIndexes() = 0;
    // Sorts by SortSettings.Column and Direction (nothing for a column below 0).
    virtual void QSort() = 0;
    // Sorts by the sort index.
    virtual void QSortIndexed() = 0;

    // --- Floating footer. The panel calls do nothing while the grid has no footer panel.
    // Repaints the footer panel.
    virtual void UpdateFooter() = 0;
    virtual void SetFooterPanelHeight(int Height) = 0;
    virtual void SetFooterPanelVisible(bool Visible) = 0;
    virtual void SetFooterPanelShowHint(bool ShowHint) = 0;
    // Number of footer rows that sorting and filtering leave alone; stores and repaints.
    virtual void SetFixedFooters(int Value) = 0;
    // While set, the grid does not draw its last row.
    virtual void SetHideLastRow(bool Value) = 0;
    // Footer calculation kind kept in the properties of cell (ACol, ARow); acNONE without properties.
    virtual TColumnCalcType CellCalcType(int ACol, int ARow) = 0;
    // Stores it, creating the cell's properties; a cell outside the grid raises EAdvGridError.
    virtual void SetCellCalcType(int ACol, int ARow, TColumnCalcType Value) = 0;
    // Recalculates the footer value of a column.
    virtual void ColumnValuesChanged(int ACol) = 0;

    // --- Drag and drop.
    // Creates the grid's drop target and registers it for the grid's window, remembering whether that
    // succeeded; nothing while a registration stands (a second one would fail and lose the first).
    virtual void RegisterDropTarget() = 0;
    // Revokes the registration when one succeeded; nothing otherwise.
    virtual void RevokeDropTarget() = 0;
};

// Where column sizes are saved.
enum TColumnSizeLocation : std::uint8_t { clRegistry = 0, clIniFile = 1 };
// Which rows automatic row sizing measures.
enum TAutoSizeRows : std::uint8_t { arAll = 0, arNormal = 1, arFixed = 2 };

struct TColumnSizeValues {
    bool FSave = false;
    QString FKey;
    QString FSection;
    bool FStretch = false;
    int FStretchColumn = -1;
    bool FSynchWithGrid = false;
    bool FSynchNormalCellsOnly = false;
    TColumnSizeLocation FLocation = clRegistry;
    TAutoSizeRows FRows = arAll;
};

// Stretching a column to the client width, and saving column sizes.
class TColumnSize : public TObject {
public:
    explicit TColumnSize(TGridOwnerLink* AOwner = nullptr) : FOwner(AOwner) {}
    TGridOwnerLink* Owner() const { return FOwner; }
    // Copies the nine settings from another TColumnSize (stretching nothing); any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TColumnSize& Source);

    PROPERTY(bool, Save, V.FSave)
    PROPERTY(QString, Key, V.FKey)
    PROPERTY(QString, Section, V.FSection)
    bool Stretch() const { return V.FStretch; }
    // Hand-written: stores the flag and, when the grid has a parent, fits the stretch column again (the
    // grid's StretchColumn).
    void SetStretch(bool Value);
    // -1 means the last column.
    PROPERTY(int, StretchColumn, V.FStretchColumn)
    PROPERTY(bool, SynchWithGrid, V.FSynchWithGrid)
    PROPERTY(bool, SynchNormalCellsOnly, V.FSynchNormalCellsOnly)
    PROPERTY(TColumnSizeLocation, Location, V.FLocation)
    PROPERTY(TAutoSizeRows, Rows, V.FRows)

private:
    TGridOwnerLink* FOwner;
    TColumnSizeValues V;
};

// Everything Assign copies: all but ExportImages and ColWidths.
struct THTMLSettingsValues {
    bool FAutoPreview = false;
    bool FConvertSpecialChars = false;
    bool FNonBreakingText = false;
    bool FSaveColor = true;
    bool FSaveFonts = true;
    QString FFooterFile;
    QString FHeaderFile;
    int FBorderSize = 1;
    int FCellSpacing = 0;
    int FCellPadding = 0;
    QString FTableStyle;
    QString FPrefixTag;
    QString FSuffixTag;
    QString FSummary;
    int FWidth = 100;
    bool FXHTML = false;
};

// Settings of the HTML export.
class THTMLSettings : public TObject {
public:
    THTMLSettings() : FColWidths(0, 0) {}
    // Copies every setting but ExportImages and ColWidths from another THTMLSettings; any other source is
    // ignored.
    void Assign(const TObject* Source);
    void Assign(const THTMLSettings& Source);

    PROPERTY(bool, AutoPreview, V.FAutoPreview)
    PROPERTY(bool, ConvertSpecialChars, V.FConvertSpecialChars)
    PROPERTY(bool, NonBreakingText, V.FNonBreakingText)
    PROPERTY(bool, SaveColor, V.FSaveColor)
    PROPERTY(bool, SaveFonts, V.FSaveFonts)
    PROPERTY(QString, FooterFile, V.FFooterFile)
    PROPERTY(QString, HeaderFile, V.FHeaderFile)
    PROPERTY(int, BorderSize, V.FBorderSize)
    PROPERTY(int, CellSpacing, V.FCellSpacing)
    PROPERTY(int, CellPadding, V.FCellPadding)
    PROPERTY(QString, TableStyle, V.FTableStyle)
    PROPERTY(QString, PrefixTag, V.FPrefixTag)
    PROPERTY(QString, SuffixTag, V.FSuffixTag)
    PROPERTY(QString, Summary, V.FSummary)
    // Table width in percent.
    PROPERTY(int, Width, V.FWidth)
    // Column widths of the exported table; owned, empty at creation.
    TIntList& ColWidths() { return FColWidths; }
    const TIntList& ColWidths() const { return FColWidths; }
    PROPERTY(bool, XHTML, V.FXHTML)
    PROPERTY(bool, ExportImages, FExportImages)

private:
    THTMLSettingsValues V;
    TIntList FColWidths;
    bool FExportImages = true;
};

// Place of a printed page element.
enum TPrintPosition : std::uint8_t {
    ppNone = 0,
    ppTopLeft,
    ppTopRight,
    ppTopCenter,
    ppBottomLeft,
    ppBottomRight,
    ppBottomCenter,
};
// Cell lines of a printout.
enum TPrintBorders : std::uint8_t {
    pbNoborder = 0,
    pbSingle,
    pbDouble,
    pbVertical,
    pbHorizontal,
    pbAround,
    pbAroundVertical,
    pbAroundHorizontal,
    pbCustom,
};
// How a printout is scaled to the page.
enum TFitToPage : std::uint8_t { fpNever = 0, fpGrow, fpShrink, fpAlways, fpCustom };
// Paper orientation of the printer (not in the platform layer yet).
enum TPrinterOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

// Everything Assign copies besides the fonts and the title lines: all but FixedCellsAlways.
struct TPrintSettingsValues {
    TPrintPosition FTime = ppNone;
    TPrintPosition FDate = ppNone;
    TPrintPosition FPageNr = ppNone;
    TPrintPosition FTitle = ppNone;
    QString FPageNumSep = QStringLiteral("/");
    QString FDateFormat = QStringLiteral("dd/mm/yyyy");
    TPrintBorders FBorders = pbSingle;
    TPenStyle FBorderStyle = psSolid;
    TColor FBorderColor = clBlack;
    QString FTitleText;
    bool FCentered = true;
    bool FRepeatFixedRows = false;
    bool FRepeatFixedCols = false;
    int FFooterSize = 0;
    int FHeaderSize = 0;
    int FLeftSize = 0;
    int FRightSize = 0;
    int FColumnSpacing = 0;
    int FRowSpacing = 0;
    int FTitleSpacing = 0;
    TPrinterOrientation FOrientation = poPortrait;
    QString FPagePrefix;
    QString FPageSuffix;
    int FFixedHeight = 0;
    bool FUseFixedHeight = false;
    int FFixedWidth = 0;
    bool FUseFixedWidth = false;
    TFitToPage FFitToPage = fpNever;
    bool FNoAutoSize = false;
    bool FPrintGraphics = false;
    QString FJobName;
    bool FNoAutoSizeRow = false;
    int FPageNumberOffset = 0;
    int FMaxPagesOffset = 0;
    bool FUseDisplayFont = true;
    bool FUseDefaultOrientation = false;
};

// Settings of printing and preview. Sizes and spacings are in 0.1 mm.
class TPrintSettings : public TObject {
public:
    explicit TPrintSettings(TGridOwnerLink* AGrid = nullptr) : FGrid(AGrid) {}
    TGridOwnerLink* Grid() const { return FGrid; }
    // Copies every setting but FixedCellsAlways (fonts and title lines by content) from another
    // TPrintSettings. Another class raises platform::EInvalidCast and changes nothing; nullptr does nothing.
    void Assign(const TObject* Source);
    void Assign(const TPrintSettings& Source);

    PROPERTY(TPrintPosition, Time, V.FTime)
    PROPERTY(TPrintPosition, Date, V.FDate)
    PROPERTY(TPrintPosition, PageNr, V.FPageNr)
    PROPERTY(TPrintPosition, Title, V.FTitle)
    PROPERTY(QString, PageNumSep, V.FPageNumSep)
    PROPERTY(QString, DateFormat, V.FDateFormat)

    // The four fonts are owned; the getters lend them, the setters copy the given font into them.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    const TFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    const TFont& FooterFont() const { return FFooterFont; }
    void SetFooterFont(const TFont& Value) { FFooterFont.Assign(Value); }
    const TFont& FixedFont() const { return FFixedFont; }
    void SetFixedFont(const TFont& Value) { FFixedFont.Assign(Value); }

    PROPERTY(TPrintBorders, Borders, V.FBorders)
    PROPERTY(TPenStyle, BorderStyle, V.FBorderStyle)
    PROPERTY(TColor, BorderColor, V.FBorderColor)
    PROPERTY(QString, TitleText, V.FTitleText)
    // Owned; the setter copies the given lines.
    const TStringList& TitleLines() const { return FTitleLines; }
    TStringList& TitleLines() { return FTitleLines; }
    void SetTitleLines(const TStringList& Value) { FTitleLines = Value; }
    PROPERTY(bool, Centered, V.FCentered)
    PROPERTY(bool, RepeatFixedRows, V.FRepeatFixedRows)
    PROPERTY(bool, RepeatFixedCols, V.FRepeatFixedCols)
    PROPERTY(int, FooterSize, V.FFooterSize)
    PROPERTY(int, HeaderSize, V.FHeaderSize)
    PROPERTY(int, LeftSize, V.FLeftSize)
    PROPERTY(int, RightSize, V.FRightSize)
    PROPERTY(int, ColumnSpacing, V.FColumnSpacing)
    PROPERTY(int, RowSpacing, V.FRowSpacing)
    PROPERTY(int, TitleSpacing, V.FTitleSpacing)
    PROPERTY(TPrinterOrientation, Orientation, V.FOrientation)
    PROPERTY(QString, PagePrefix, V.FPagePrefix)
    PROPERTY(QString, PageSuffix, V.FPageSuffix)
    PROPERTY(int, FixedHeight, V.FFixedHeight)
    PROPERTY(bool, UseFixedHeight, V.FUseFixedHeight)
    PROPERTY(int, FixedWidth, V.FFixedWidth)
    PROPERTY(bool, UseFixedWidth, V.FUseFixedWidth)
    PROPERTY(TFitToPage, FitToPage, V.FFitToPage)
    PROPERTY(bool, NoAutoSize, V.FNoAutoSize)
    PROPERTY(bool, PrintGraphics, V.FPrintGraphics)
    PROPERTY(QString, JobName, V.FJobName)
    PROPERTY(bool, NoAutoSizeRow, V.FNoAutoSizeRow)
    PROPERTY(int, PageNumberOffset, V.FPageNumberOffset)
    PROPERTY(int, MaxPagesOffset, V.FMaxPagesOffset)
    PROPERTY(bool, UseDisplayFont, V.FUseDisplayFont)
    PROPERTY(bool, UseDefaultOrientation, V.FUseDefaultOrientation)
    PROPERTY(bool, FixedCellsAlways, FFixedCellsAlways)

private:
    TGridOwnerLink* FGrid;
    TPrintSettingsValues V;
    TFont FFont;
    TFont FHeaderFont;
    TFont FFooterFont;
    TFont FFixedFont;
    TStringList FTitleLines;
    bool FFixedCellsAlways = false;
};
