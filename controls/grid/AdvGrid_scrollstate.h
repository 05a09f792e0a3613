// Scrolling state of the grid control: the scroll bar vocabulary and the scrolling area's fields.
#pragma once

#include "platform/ControlExtras.h"  // TDragState
#include "platform/ExtCtrls.h"
#include "platform/Graphics.h"
#include "platform/Sets.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

enum TScrollType : std::uint8_t { ssNormal, ssFlat, ssEncarta, ssMetro };
enum TScrollBarAlways : std::uint8_t { saNone, saVert, saHorz, saBoth };
enum TScrollHintType : std::uint8_t { shNone, shVertical, shHorizontal, shBoth };
// Where a drag over the grid scrolls it.
enum TDragScrollDir : std::uint8_t { dsdUp, dsdDown, dsdLeft, dsdRight };
using TDragScrollDirection = TSet<TDragScrollDir>;
using TDragScrollEvent = std::function<void(TObject* Sender, int TopRow, int LeftCol,
                                            TDragScrollDirection& DragScrollDir, bool& CanScroll)>;

// The one object told about every new current cell.
class ITZurIrovodUdavSelect {
public:
    virtual ~ITZurIrovodUdavSelect() = default;
    virtual void SelectionChanged(int ACol, int ARow) = 0;
};

// The scrolling area's state: the scroll bars' look and forcing, the wheel and the remembered position.
struct TGridScrollState {
    TScrollType FScrollType = ssNormal;
    TColor FScrollColor = clNone;
    int FScrollWidth = 0;
    bool FScrollProportional = false;
    bool FScrollSynch = false;
    TScrollHintType FScrollHints = shNone;
    TScrollBarAlways FScrollBarAlways = saNone;
    bool FScrollHintShow = false;
    TPoint FRememberedScroll{1, 1};
    bool FEnableWheel = true;
    bool FIntelliZoom = true;
    int wheelmsg = 0;
    int wheelscrl = 0;
    bool FPanning = false;
    bool FScrollControls = false;
    int FPaintCount = 0;
    // Flat scroll bars do not exist on this platform: it stays false.
    bool FIsFlat = false;
    // Suppresses the proportional range updates.
    bool FScrollLock = false;
    // Drag scrolling: the direction and the timer that repeats it (made while a drag rests in a margin).
    TDragScrollDirection FDragScrollDirection;
    std::unique_ptr<TTimer> FDragTmr;
    // Sizing bookkeeping the mouse code writes: the column or row being sized (-1: none), its size when
    // the sizing started, whether a user sizing just ended; stretching allowed and a stretch under way.
    int Colclicked = -1;
    int Rowclicked = -1;
    int Colclickedsize = 0;
    int Rowclickedsize = 0;
    bool ColSized = false;
    bool Rowsized = false;
    bool ColchgFlg = true;
    bool FIsColChanging = false;
    ITZurIrovodUdavSelect* FISelect = nullptr;
};

// Navigation state: the text typed for the row lookup and the grid-timer ticks since its last character.
struct TGridNavState {
    QString SearchInc;
    int SearchTics = 0;
};
