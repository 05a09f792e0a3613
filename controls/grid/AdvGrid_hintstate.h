// State of the grid's cell hints and balloon: its two pop-up windows, their show and hide timers and what
// the mouse rests on.
#pragma once

#include "controls/grid/AdvGrid_hintwindow.h"

#include <QPointer>
#include <QString>
#include <QTimer>

// The platform's hint timing: the rest before a hint shows and how long it stays.
constexpr int HintPause = 500;
constexpr int HintHidePause = 2500;
// The balloon's own timing where its settings keep the system's (-1): the rest before it shows, how long it
// stays, and the shorter rest when it moves on from a shown balloon.
constexpr int BalloonSystemInitialDelay = 500;
constexpr int BalloonSystemAutoHideDelay = 5000;
constexpr int BalloonSystemReshowDelay = 100;

struct TGridHintState {
    QPointer<THTMLHintWindow> FHintWindow;
    QPointer<TBalloonWindow> FBalloonWindow;  // exists between BalloonInit and BalloonDone
    QTimer FHintShowTimer;
    QTimer FHintHideTimer;
    QTimer FBalloonShowTimer;
    QTimer FBalloonHideTimer;
    bool FTimersWired = false;
    // Where the mouse rests (client coordinates) and the base cell it rests on ((-1, -1): none).
    TPoint FRestPos{-1, -1};
    TPoint FRestCell{-1, -1};
    QString FLastAnchorHint;
    bool FUseHTMLHints = false;
    // The balloon tool: its title and icon as AddBalloonTool set them; false until a tool was added.
    bool FToolAdded = false;
    QString FToolTitle;
    int FToolIcon = 0;
    // Delays the balloon was given by BalloonInit (-1: the system's).
    int FInitialDelay = -1;
    int FReshowDelay = -1;
    int FAutoHideDelay = -1;
    std::uint8_t FAlpha = 255;
};
