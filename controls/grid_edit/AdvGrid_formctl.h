// Form controls inside HTML cells: the edit and the combo the grid places over an "EDIT", "PASSWORD",
// "MASK" or "COMBO" control of a cell's markup, the events they raise, and the area's state.
//
// Invariants:
// - At most one control of one cell is edited at a time (FCtrlEditing); its value is written back into the
//   markup exactly once, however often the editor is left afterwards.
// - The editors are children of the grid created on first use; the state deletes them with their exit
//   steps unbound, so no step of theirs reaches a grid that is going away.
#pragma once

#include "controls/grid_edit/AsgCombo.h"
#include "platform/InplaceCtrls.h"
#include "platform/Types.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TZurIrovodUdav;
class TPictureContainer;

// Events of the form controls (sender first, row before column as the grid's control events pass them).
using TControlEditDoneEvent = std::function<void(TObject* Sender, int ARow, int ACol, const QString& CtrlID,
                                                 const QString& CtrlType, const QString& CtrlVal)>;
using TControlComboListEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const QString& CtrlID, const QString& CtrlType,
                       const QString& CtrlVal, QStringList& Values, bool& Edit, int& DropCount)>;
using TControlComboSelectEvent = std::function<void(TObject* Sender, int ARow, int ACol, int ItemIndex,
                                                    const QString& CtrlID, const QString& CtrlValue)>;

// The edit of "EDIT", "PASSWORD" and "MASK" controls. Enter ends the edit and gives the grid the focus;
// Tab ends it and moves on to the next control of the cell (or the next cell with Navigation.AdvanceAuto).
class TControlEdit : public TCustomMaskEdit {
    Q_OBJECT
public:
    explicit TControlEdit(TZurIrovodUdav* AGrid);
    TZurIrovodUdav* Grid() const { return FGrid; }
    // The exit step as leaving the control runs it.
    void Leave() { DoExit(nullptr); }

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;

private:
    TZurIrovodUdav* FGrid;
};

// The combo of "COMBO" controls, with the same Enter and Tab handling.
class TControlCombo : public TAsgComboBox {
    Q_OBJECT
public:
    explicit TControlCombo(TZurIrovodUdav* AGrid);
    TZurIrovodUdav* Grid() const { return FGrid; }
    void Leave() { DoExit(nullptr); }

protected:
    bool WantsKey(int Key, TShiftState Shift) override;
    void KeyPress(QChar& Key) override;

private:
    TZurIrovodUdav* FGrid;
};

struct TGridFormControlState {
    TGridFormControlState() = default;
    TGridFormControlState(const TGridFormControlState&) = delete;
    TGridFormControlState& operator=(const TGridFormControlState&) = delete;
    ~TGridFormControlState();

    // The cell whose control is edited: real column, displayed row.
    QPoint FCtrlXY{-1, -1};
    QString FCtrlID;
    // "EDIT", "PASSWORD", "MASK" or "COMBO" while a control is edited; empty after.
    QString FCtrlType;
    bool FCtrlEditing = false;
    QPointer<TControlEdit> FEditControl;
    QPointer<TControlCombo> FComboControl;
    // Named pictures of <IMG SRC="name"> and BODY BACKGROUND="name"; not owned, forgotten when it goes.
    QPointer<TPictureContainer> FPictureContainer;
};
