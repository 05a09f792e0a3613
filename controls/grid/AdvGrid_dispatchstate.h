// State of the grid's dispatch area: the change notifiers, the focus and cursor flags and the tooltip.
#pragma once

#include "platform/GridCellStore.h"
#include "platform/Graphics.h"
#include "platform/Property.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <vector>

// Progress of an export or import, reported to the grid's notification steps.
enum TGridExportState : std::uint8_t {
    esExportStart, esExportNewRow, esExportDone, esExportSelRow, esExportFail, esExportNextRow
};
enum TGridImportState : std::uint8_t { isImportStart, isImportNewRow, isImportDone, isImportSelRow };

// A listener for cell changes of a grid: registered with RegisterNotifier, told of every changed
// rectangle through GridChanged. The grid does not own it; one destroyed while registered is skipped.
class TGridChangeNotifier : public QObject {
public:
    explicit TGridChangeNotifier(QObject* AOwner = nullptr) : QObject(AOwner) {}
    virtual void GridChanged(const TGridRect& /*R*/) {}
};

// The cursors of the program's own resources the grid shows while selecting whole lines.
constexpr int crGridRowSelect = 8010;
constexpr int crGridColumnSelect = 8011;
constexpr int crGridSelectAll = 8012;
constexpr int crGridCellSelector = 8014;

// The balloon tooltip's settings. -1 delays and clNone colours keep the platform's own.
struct TBalloonSettingsValues {
    int FAutoHideDelay = -1;
    TColor FBackgroundColor = clNone;
    bool FEnable = false;
    int FInitialDelay = -1;
    int FReshowDelay = -1;
    TColor FTextColor = clNone;
};

class TBalloonSettings : public TObject {
public:
    TBalloonSettings() = default;
    // Copies the values but not Transparency (nor OnEnableChange).
    void Assign(const TBalloonSettings& Source) { V = Source.V; }

    PROPERTY(int, AutoHideDelay, V.FAutoHideDelay)
    PROPERTY(TColor, BackgroundColor, V.FBackgroundColor)
    // A write fires OnEnableChange, changed or not.
    bool Enable() const { return V.FEnable; }
    void SetEnable(bool Value)
    {
        V.FEnable = Value;
        if (OnEnableChange) OnEnableChange(this);
    }
    PROPERTY(int, InitialDelay, V.FInitialDelay)
    PROPERTY(int, ReshowDelay, V.FReshowDelay)
    PROPERTY(TColor, TextColor, V.FTextColor)
    // 0 opaque; otherwise the balloon's alpha is 255 - Transparency.
    PROPERTY(std::uint8_t, Transparency, FTransparency)
    // Whether the balloon window was made (BalloonInit) and not yet taken down (BalloonDone).
    bool Created() const { return FCreated; }
    void SetCreated(bool Value) { FCreated = Value; }

    TNotifyEvent OnEnableChange;

private:
    TBalloonSettingsValues V;
    std::uint8_t FTransparency = 0;
    bool FCreated = false;
};

// What the balloon tooltip of a cell shows.
struct TBalloonTip {
    QString Title;
    QString Text;
    int Icon = 1;
    TColor TextColor = clNone;
    TColor BackgroundColor = clNone;
    int MaxWidth = 300;
};

struct TGridDispatchState {
    // In registration order; guarded, since a notifier may be destroyed while registered.
    std::vector<QPointer<TGridChangeNotifier>> FNotifierList;
    // The focus change under way is the grid's own (its set-focus step then does nothing).
    bool FSelfFocus = false;
    // The focus comes back to the grid from its own in-place editor (set by the editor as it loses it).
    bool FFocusFromEditor = false;
    // The cell-selector mode and the sizing of a fixed column or row (the mouse code sets them).
    bool FCellSelector = false;
    bool FFixedColSizing = false;
    bool FFixedRowSizing = false;
    // The Ctrl-hover link cell (-1, -1: none).
    TPoint FCtrlHoverCell{-1, -1};
    // The cursor the set-cursor step chose last (a cursor number; crDefault after the inherited step).
    int FLastCursor = 0;
    TBalloonSettings FBalloon;
    TPoint FLastBalloonCell{-1, -1};
    // The tooltip buffer: room for the longest text (2048 characters) and its terminator.
    QString FTooltipText;
};
