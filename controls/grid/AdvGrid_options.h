// Settings objects of the grid: the link through which every settings object reaches its owner grid, and
// the column size, HTML export and print settings. The grid creates and owns each one; a settings object
// keeps a plain (non-owning) pointer to the link, which outlives it.
#pragma once

#include "controls/foundation/AdvObj.h"
#include "controls/foundation/AdvObj_lists.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"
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

// Stretching a column to the client width, and saving column sizes.
class TColumnSize : public TObject {
public:
    explicit TColumnSize(TGridOwnerLink* AOwner = nullptr) : FOwner(AOwner) {}
    TGridOwnerLink* Owner() const { return FOwner; }
    // Copies the nine settings from another TColumnSize; any other source is ignored.
    void Assign(const TObject* Source);
    void Assign(const TColumnSize& Source);

    bool Save() const { return FSave; }
    void SetSave(bool Value) { FSave = Value; }
    QString Key() const { return FKey; }
    void SetKey(const QString& Value) { FKey = Value; }
    QString Section() const { return FSection; }
    void SetSection(const QString& Value) { FSection = Value; }
    bool Stretch() const { return FStretch; }
    // Stores the flag and, when the grid has a parent, fits the stretch column again (the grid's
    // StretchColumn, which raises while column stretching is not available; the flag stays stored).
    void SetStretch(bool Value);
    // -1 means the last column.
    int StretchColumn() const { return FStretchColumn; }
    void SetStretchColumn(int Value) { FStretchColumn = Value; }
    bool SynchWithGrid() const { return FSynchWithGrid; }
    void SetSynchWithGrid(bool Value) { FSynchWithGrid = Value; }
    bool SynchNormalCellsOnly() const { return FSynchNormalCellsOnly; }
    void SetSynchNormalCellsOnly(bool Value) { FSynchNormalCellsOnly = Value; }
    TColumnSizeLocation Location() const { return FLocation; }
    void SetLocation(TColumnSizeLocation Value) { FLocation = Value; }
    TAutoSizeRows Rows() const { return FRows; }
    void SetRows(TAutoSizeRows Value) { FRows = Value; }

private:
    TGridOwnerLink* FOwner;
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

// Settings of the HTML export.
class THTMLSettings : public TObject {
public:
    THTMLSettings() : FColWidths(0, 0) {}
    // Copies every setting but ExportImages and ColWidths from another THTMLSettings; any other source is
    // ignored.
    void Assign(const TObject* Source);
    void Assign(const THTMLSettings& Source);

    bool AutoPreview() const { return FAutoPreview; }
    void SetAutoPreview(bool Value) { FAutoPreview = Value; }
    bool ConvertSpecialChars() const { return FConvertSpecialChars; }
    void SetConvertSpecialChars(bool Value) { FConvertSpecialChars = Value; }
    bool NonBreakingText() const { return FNonBreakingText; }
    void SetNonBreakingText(bool Value) { FNonBreakingText = Value; }
    bool SaveColor() const { return FSaveColor; }
    void SetSaveColor(bool Value) { FSaveColor = Value; }
    bool SaveFonts() const { return FSaveFonts; }
    void SetSaveFonts(bool Value) { FSaveFonts = Value; }
    QString FooterFile() const { return FFooterFile; }
    void SetFooterFile(const QString& Value) { FFooterFile = Value; }
    QString HeaderFile() const { return FHeaderFile; }
    void SetHeaderFile(const QString& Value) { FHeaderFile = Value; }
    int BorderSize() const { return FBorderSize; }
    void SetBorderSize(int Value) { FBorderSize = Value; }
    int CellSpacing() const { return FCellSpacing; }
    void SetCellSpacing(int Value) { FCellSpacing = Value; }
    int CellPadding() const { return FCellPadding; }
    void SetCellPadding(int Value) { FCellPadding = Value; }
    QString TableStyle() const { return FTableStyle; }
    void SetTableStyle(const QString& Value) { FTableStyle = Value; }
    QString PrefixTag() const { return FPrefixTag; }
    void SetPrefixTag(const QString& Value) { FPrefixTag = Value; }
    QString SuffixTag() const { return FSuffixTag; }
    void SetSuffixTag(const QString& Value) { FSuffixTag = Value; }
    QString Summary() const { return FSummary; }
    void SetSummary(const QString& Value) { FSummary = Value; }
    // Table width in percent.
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    // Column widths of the exported table; owned, empty at creation.
    TIntList& ColWidths() { return FColWidths; }
    const TIntList& ColWidths() const { return FColWidths; }
    bool XHTML() const { return FXHTML; }
    void SetXHTML(bool Value) { FXHTML = Value; }
    bool ExportImages() const { return FExportImages; }
    void SetExportImages(bool Value) { FExportImages = Value; }

private:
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
    TIntList FColWidths;
    bool FXHTML = false;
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

// Settings of printing and preview. Sizes and spacings are in 0.1 mm.
class TPrintSettings : public TObject {
public:
    explicit TPrintSettings(TGridOwnerLink* AGrid = nullptr) : FGrid(AGrid) {}
    TGridOwnerLink* Grid() const { return FGrid; }
    // Copies every setting but FixedCellsAlways (fonts and title lines by content) from another
    // TPrintSettings. Another class raises platform::EInvalidCast and changes nothing; nullptr does nothing.
    void Assign(const TObject* Source);
    void Assign(const TPrintSettings& Source);

    TPrintPosition Time() const { return FTime; }
    void SetTime(TPrintPosition Value) { FTime = Value; }
    TPrintPosition Date() const { return FDate; }
    void SetDate(TPrintPosition Value) { FDate = Value; }
    TPrintPosition PageNr() const { return FPageNr; }
    void SetPageNr(TPrintPosition Value) { FPageNr = Value; }
    TPrintPosition Title() const { return FTitle; }
    void SetTitle(TPrintPosition Value) { FTitle = Value; }
    QString PageNumSep() const { return FPageNumSep; }
    void SetPageNumSep(const QString& Value) { FPageNumSep = Value; }
    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& Value) { FDateFormat = Value; }

    // The four fonts are owned; their setters copy the given font into them.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    const TFont& HeaderFont() const { return FHeaderFont; }
    void SetHeaderFont(const TFont& Value) { FHeaderFont.Assign(Value); }
    const TFont& FooterFont() const { return FFooterFont; }
    void SetFooterFont(const TFont& Value) { FFooterFont.Assign(Value); }
    const TFont& FixedFont() const { return FFixedFont; }
    void SetFixedFont(const TFont& Value) { FFixedFont.Assign(Value); }

    TPrintBorders Borders() const { return FBorders; }
    void SetBorders(TPrintBorders Value) { FBorders = Value; }
    TPenStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPenStyle Value) { FBorderStyle = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    QString TitleText() const { return FTitleText; }
    void SetTitleText(const QString& Value) { FTitleText = Value; }
    // Owned; the setter copies the given lines.
    const TStringList& TitleLines() const { return FTitleLines; }
    TStringList& TitleLines() { return FTitleLines; }
    void SetTitleLines(const TStringList& Value) { FTitleLines = Value; }
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value) { FCentered = Value; }
    bool RepeatFixedRows() const { return FRepeatFixedRows; }
    void SetRepeatFixedRows(bool Value) { FRepeatFixedRows = Value; }
    bool RepeatFixedCols() const { return FRepeatFixedCols; }
    void SetRepeatFixedCols(bool Value) { FRepeatFixedCols = Value; }
    int FooterSize() const { return FFooterSize; }
    void SetFooterSize(int Value) { FFooterSize = Value; }
    int HeaderSize() const { return FHeaderSize; }
    void SetHeaderSize(int Value) { FHeaderSize = Value; }
    int LeftSize() const { return FLeftSize; }
    void SetLeftSize(int Value) { FLeftSize = Value; }
    int RightSize() const { return FRightSize; }
    void SetRightSize(int Value) { FRightSize = Value; }
    int ColumnSpacing() const { return FColumnSpacing; }
    void SetColumnSpacing(int Value) { FColumnSpacing = Value; }
    int RowSpacing() const { return FRowSpacing; }
    void SetRowSpacing(int Value) { FRowSpacing = Value; }
    int TitleSpacing() const { return FTitleSpacing; }
    void SetTitleSpacing(int Value) { FTitleSpacing = Value; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation Value) { FOrientation = Value; }
    QString PagePrefix() const { return FPagePrefix; }
    void SetPagePrefix(const QString& Value) { FPagePrefix = Value; }
    QString PageSuffix() const { return FPageSuffix; }
    void SetPageSuffix(const QString& Value) { FPageSuffix = Value; }
    int FixedHeight() const { return FFixedHeight; }
    void SetFixedHeight(int Value) { FFixedHeight = Value; }
    bool UseFixedHeight() const { return FUseFixedHeight; }
    void SetUseFixedHeight(bool Value) { FUseFixedHeight = Value; }
    int FixedWidth() const { return FFixedWidth; }
    void SetFixedWidth(int Value) { FFixedWidth = Value; }
    bool UseFixedWidth() const { return FUseFixedWidth; }
    void SetUseFixedWidth(bool Value) { FUseFixedWidth = Value; }
    TFitToPage FitToPage() const { return FFitToPage; }
    void SetFitToPage(TFitToPage Value) { FFitToPage = Value; }
    bool NoAutoSize() const { return FNoAutoSize; }
    void SetNoAutoSize(bool Value) { FNoAutoSize = Value; }
    bool PrintGraphics() const { return FPrintGraphics; }
    void SetPrintGraphics(bool Value) { FPrintGraphics = Value; }
    QString JobName() const { return FJobName; }
    void SetJobName(const QString& Value) { FJobName = Value; }
    bool NoAutoSizeRow() const { return FNoAutoSizeRow; }
    void SetNoAutoSizeRow(bool Value) { FNoAutoSizeRow = Value; }
    int PageNumberOffset() const { return FPageNumberOffset; }
    void SetPageNumberOffset(int Value) { FPageNumberOffset = Value; }
    int MaxPagesOffset() const { return FMaxPagesOffset; }
    void SetMaxPagesOffset(int Value) { FMaxPagesOffset = Value; }
    bool UseDisplayFont() const { return FUseDisplayFont; }
    void SetUseDisplayFont(bool Value) { FUseDisplayFont = Value; }
    bool UseDefaultOrientation() const { return FUseDefaultOrientation; }
    void SetUseDefaultOrientation(bool Value) { FUseDefaultOrientation = Value; }
    bool FixedCellsAlways() const { return FFixedCellsAlways; }
    void SetFixedCellsAlways(bool Value) { FFixedCellsAlways = Value; }

private:
    TGridOwnerLink* FGrid;
    TPrintPosition FTime = ppNone;
    TPrintPosition FDate = ppNone;
    TPrintPosition FPageNr = ppNone;
    TPrintPosition FTitle = ppNone;
    QString FPageNumSep = QStringLiteral("/");
    QString FDateFormat = QStringLiteral("dd/mm/yyyy");
    TFont FFont;
    TFont FHeaderFont;
    TFont FFooterFont;
    TFont FFixedFont;
    TPrintBorders FBorders = pbSingle;
    TPenStyle FBorderStyle = psSolid;
    TColor FBorderColor = clBlack;
    QString FTitleText;
    TStringList FTitleLines;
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
    bool FFixedCellsAlways = false;
};
