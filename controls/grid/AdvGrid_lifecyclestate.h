// Lifecycle state of the grid control.
#pragma once

#include <QPointer>
#include <QWidget>

// The lifecycle's state: creation, loading and destruction, the update lock, the platform flags, the
// window timer and the owner form's resize link.
struct TGridLifecycleState {
    bool FDesigning = false;
    bool FLoading = false;
    bool FLoaded = false;
    bool FWindowCreated = false;
    bool FDestroying = false;
    bool FSyncing = false;
    int FUpdateCount = 0;
    int FRepaintRequests = 0;
    int FDesignChoice = -1;
    bool FIsWinXP = true;
    bool FIsWinVista = false;
    bool FIsWin7 = false;
    bool FIsComCtl6 = true;
    int FGridTimerID = 0;
    QPointer<QWidget> FOwnerForm;
    bool ResizeAssigned = false;
    int PrevSizeX = 0;
    int PrevSizeY = 0;
};
