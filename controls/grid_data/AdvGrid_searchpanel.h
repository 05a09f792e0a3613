// The search footer's bar: an edit box that reports Return, find-next, find-previous, highlight and close
// buttons and a match-case box, laid out at fixed places along the bottom edge of its grid.
#pragma once

#include "controls/foundation/AdvObj_button.h"
#include "controls/foundation/AdvObj_checkbox.h"
#include "platform/EditCtrls.h"
#include "platform/Graphics.h"
#include "platform/StdCtrls.h"

#include <QString>

class TZurIrovodUdav;

// A single-line edit that reports Return (OnReturn) and Ctrl+Return (OnCtrlReturn) and never takes a line
// break: both characters go to OnKeyPress and are swallowed.
class TRetEdit : public TEdit {
    Q_OBJECT
public:
    explicit TRetEdit(QWidget* parent = nullptr);
    TNotifyEvent OnReturn;
    TNotifyEvent OnCtrlReturn;
    // The background of the text; clWindow is the palette's own.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TColor FColor = clWindow;
};

class TSearchPanel : public TPanel {
    Q_OBJECT
public:
    // AOwner must be a grid: the bar searches it and paints its top line in the grid's line colour.
    explicit TSearchPanel(TZurIrovodUdav* AOwner);

    TRetEdit* EditControl() const { return FEdit; }
    TAdvGridButton* ExitButton() const { return FExitButton; }
    TAdvGridButton* ForwardButton() const { return FForwardButton; }
    TAdvGridButton* BackwardButton() const { return FBackwardButton; }
    TAdvGridButton* HiliteButton() const { return FHiliteButton; }
    TAdvCheckBox* MatchCase() const { return FMatchCase; }

    TNotifyEvent OnForwardClick;
    TNotifyEvent OnBackwardClick;
    TNotifyEvent OnEditChange;
    TNotifyEvent OnExitClick;
    TNotifyEvent OnHighlightClick;

    // The panel's fill: Color alone, or a top-to-bottom gradient to ColorTo (clNone: plain).
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor ColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    QString FindNextCaption;
    QString FindPrevCaption;
    QString MatchCaseCaption;
    QString HintFindPrev;
    QString HintClose;
    QString HintFindNext;
    QString HintHighlight;
    QString HighLightCaption;

    // Places the controls; the left edges mirror with a right-to-left layout (the match-case box keeps
    // its place).
    void LayoutControls();
    // The three buttons and the check box after them.
    void PlaceButtons();
    // The edit text changed: the three search buttons follow whether it is empty, then OnEditChange.
    void EditChanged();
    // Paints the fill and the top line onto Canvas at (0, 0).
    void PaintPanel(TCanvas& Canvas);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int mirrored(int Left, int Width) const;

    TZurIrovodUdav* FGrid;
    TRetEdit* FEdit;
    TAdvGridButton* FForwardButton;
    TAdvGridButton* FBackwardButton;
    TAdvGridButton* FExitButton;
    TAdvGridButton* FHiliteButton;
    TAdvCheckBox* FMatchCase;
    TColor FColor = clBtnFace;
    TColor FColorTo = clNone;
    bool FCreated = false;
};
