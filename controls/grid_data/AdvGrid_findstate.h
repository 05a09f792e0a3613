// Find and replace state of the grid control, and the option set of a search.
#pragma once

#include "platform/Sets.h"
#include "platform/Graphics.h"

#include <QString>

#include <cstdint>

class TSearchPanel;

// The options of a search; as a set they fit in 16 bits (value n is bit n).
enum TFindParameters : std::uint8_t {
    fnMatchCase,
    fnMatchFull,
    fnMatchRegular,
    fnDirectionLeftRight,
    fnMatchStart,
    fnFindInCurrentRow,
    fnFindInCurrentCol,
    fnIncludeFixed,
    fnAutoGoto,
    fnIgnoreHTMLTags,
    fnBackward,
    fnIncludeHiddenColumns,
    fnFindInPresetCol,
    fnFindInPresetRow,
    fnSelectedCells,
    fnIncludeHiddenRows
};
using TFindParams = TSet<TFindParameters>;

// What the searches keep between calls: FindNext and the search footer's buttons continue from SearchCell
// with the text and options of the last search.
struct TGridFindState {
    bool FFindBusy = false;
    // The last hit of any search; (-1, -1) after a FindFirst, FindNext or footer search without one.
    TPoint SearchCell{-1, -1};
    TFindParams FFindParams;
    // Upper-cased unless the last search matched case.
    QString SearchCache;
    QString SearchCacheWide;
    int FFindCol = 0;
    int FFindRow = 0;
    // The bar along the bottom edge; a child widget of the grid, which frees it.
    TSearchPanel* FSearchPanel = nullptr;
};
