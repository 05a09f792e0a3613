// The small buttons the grid draws inside cells (drop-down, push and spin buttons) in four looks, and the
// layered-window calls made through a run-time lookup of the window manager's functions.
//
// Themed parts (Kind 0) go through the visual-styles binding when its library is bound and reports an active
// theme; on a platform without it (Linux) they are drawn by the widget style (QStyle) in the same rectangles,
// as the window's style would draw a combo arrow, push button or spin button.
#pragma once

#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/AdvXPVS.h"
#include "platform/Graphics.h"
#include "platform/LayeredWindow.h"
#include "platform/Types.h"

#include <QString>

#include <cstdint>

class QPainter;
class QWidget;

// Button kinds: 0 the visual style, 1 the classic frame control, 2 the flat frame control, 3 colour tones.
// Button states: 0 normal, 1 hot, 2 pressed, 3 disabled. A state outside 0 .. 3 counts as normal; a kind
// outside 0 .. 3 draws nothing.
// Styles is the visual-styles binding to use (the foundation's own unless a caller brings another).

// The drop-down button at the right end of R (17 pixels wide, one pixel inside R at the top and bottom, two
// pixels in from the right end).
void PaintComboButton(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                      const TVisualStylesBinder& Styles = AdvXPVS());
// A push button filling R.
void PaintPushButton(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                     const TVisualStylesBinder& Styles = AdvXPVS());
// An up and a down button stacked in the 15 pixels at the right end of R, moved one pixel left and up.
void PaintSpinButtons(TCanvas& Canvas, QWidget* Window, const TRect& R, const TColorTones& Tones, int State, int Kind,
                      const TVisualStylesBinder& Styles = AdvXPVS());

// One part of a visual-styles class ("button" push 1, radio 2, check 3; "combobox" drop-down 1; "spin" up 1,
// down 2, up-horizontal 3, down-horizontal 4; "header" item 1, right item 3; "progress" bar 1, chunk 3), in the state numbers of the visual-styles interface.
// Through the binding when it is active, else through Window's style (or the application's). Returns false,
// drawing nothing, for a class or part not listed.
bool drawThemePart(TCanvas& Canvas, QWidget* Window, const QString& ClassName, int PartId, int StateId, const TRect& R,
                   const TVisualStylesBinder& Styles = AdvXPVS());

// Pass their arguments unchanged to the window manager's UpdateLayeredWindow and SetLayeredWindowAttributes,
// looked up in "USER32.DLL" by name at every call. When the module or the function is missing nothing
// happens and the result is true; otherwise the result is whether the function returned non-zero.
bool UpdateLayeredWindowDyn(QWidget* Window, QPainter* DestDC, const TPoint* DestPoint, const TSize* Size,
                            const QImage* SourceDC, const TPoint* SourcePoint, TColor KeyColor,
                            const TBlendFunction* Blend, unsigned Flags);
bool SetLayeredWindowAttributesDyn(QWidget* Window, TColor KeyColor, std::uint8_t Alpha, unsigned Flags);
