// Column size, HTML export and print settings: the stretch setter and the Assign rules.
#include "controls/grid/AdvGrid_options.h"

#include "platform/ClassErrors_grid.h"

// ---- TColumnSize ----

void TColumnSize::SetStretch(bool Value)
{
    FStretch = Value;
    if (FOwner && FOwner->HasParent()) FOwner->StretchColumn(FStretchColumn);
}

void TColumnSize::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const TColumnSize*>(Source)) Assign(*src);
}

void TColumnSize::Assign(const TColumnSize& Source)
{
    if (&Source == this) return;
    // The fields themselves: copying settings does not stretch anything.
    FSave = Source.FSave;
    FKey = Source.FKey;
    FSection = Source.FSection;
    FStretch = Source.FStretch;
    FStretchColumn = Source.FStretchColumn;
    FSynchWithGrid = Source.FSynchWithGrid;
    FSynchNormalCellsOnly = Source.FSynchNormalCellsOnly;
    FLocation = Source.FLocation;
    FRows = Source.FRows;
}

// ---- THTMLSettings ----

void THTMLSettings::Assign(const TObject* Source)
{
    if (auto* src = dynamic_cast<const THTMLSettings*>(Source)) Assign(*src);
}

void THTMLSettings::Assign(const THTMLSettings& Source)
{
    if (&Source == this) return;
    // ExportImages and ColWidths stay as they are.
    FAutoPreview = Source.FAutoPreview;
    FConvertSpecialChars = Source.FConvertSpecialChars;
    FNonBreakingText = Source.FNonBreakingText;
    FSaveColor = Source.FSaveColor;
    FSaveFonts = Source.FSaveFonts;
    FFooterFile = Source.FFooterFile;
    FHeaderFile = Source.FHeaderFile;
    FBorderSize = Source.FBorderSize;
    FCellSpacing = Source.FCellSpacing;
    FCellPadding = Source.FCellPadding;
    FTableStyle = Source.FTableStyle;
    FPrefixTag = Source.FPrefixTag;
    FSuffixTag = Source.FSuffixTag;
    FSummary = Source.FSummary;
    FWidth = Source.FWidth;
    FXHTML = Source.FXHTML;
}

// ---- TPrintSettings ----

void TPrintSettings::Assign(const TObject* Source)
{
    if (!Source) return;
    auto* src = dynamic_cast<const TPrintSettings*>(Source);
    if (!src) throw platform::EInvalidCast();
    Assign(*src);
}

void TPrintSettings::Assign(const TPrintSettings& Source)
{
    if (&Source == this) return;
    // Everything but FixedCellsAlways; fonts and title lines by content.
    FTime = Source.FTime;
    FDate = Source.FDate;
    FPageNr = Source.FPageNr;
    FTitle = Source.FTitle;
    FPageNumSep = Source.FPageNumSep;
    FDateFormat = Source.FDateFormat;
    FFont.Assign(Source.FFont);
    FHeaderFont.Assign(Source.FHeaderFont);
    FFooterFont.Assign(Source.FFooterFont);
    FFixedFont.Assign(Source.FFixedFont);
    FBorders = Source.FBorders;
    FBorderStyle = Source.FBorderStyle;
    FBorderColor = Source.FBorderColor;
    FTitleText = Source.FTitleText;
    FTitleLines = Source.FTitleLines;
    FCentered = Source.FCentered;
    FRepeatFixedRows = Source.FRepeatFixedRows;
    FRepeatFixedCols = Source.FRepeatFixedCols;
    FFooterSize = Source.FFooterSize;
    FHeaderSize = Source.FHeaderSize;
    FLeftSize = Source.FLeftSize;
    FRightSize = Source.FRightSize;
    FColumnSpacing = Source.FColumnSpacing;
    FRowSpacing = Source.FRowSpacing;
    FTitleSpacing = Source.FTitleSpacing;
    FOrientation = Source.FOrientation;
    FPagePrefix = Source.FPagePrefix;
    FPageSuffix = Source.FPageSuffix;
    FFixedHeight = Source.FFixedHeight;
    FUseFixedHeight = Source.FUseFixedHeight;
    FFixedWidth = Source.FFixedWidth;
    FUseFixedWidth = Source.FUseFixedWidth;
    FFitToPage = Source.FFitToPage;
    FNoAutoSize = Source.FNoAutoSize;
    FPrintGraphics = Source.FPrintGraphics;
    FJobName = Source.FJobName;
    FNoAutoSizeRow = Source.FNoAutoSizeRow;
    FPageNumberOffset = Source.FPageNumberOffset;
    FMaxPagesOffset = Source.FMaxPagesOffset;
    FUseDisplayFont = Source.FUseDisplayFont;
    FUseDefaultOrientation = Source.FUseDefaultOrientation;
}
