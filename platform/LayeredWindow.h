// The window manager's layered-window functions, stood in for on top-level Qt windows, and the lookup of
// system functions by module and name through which callers reach them.
//
// A layered window here is any top-level QWidget:
// - UpdateLayeredWindow gives it a picture of its own (premultiplied ARGB) that replaces what the widget
//   paints, on a translucent background; the picture is composed at the call from the source, the colour key
//   and the blend, as the window manager would compose it.
// - SetLayeredWindowAttributes maps the constant alpha onto the window opacity; a colour key cuts the
//   window's current picture to a mask (pixels of the key colour drop out), taken at the call.
// Without a compositor the window shows opaque; the calls still succeed.
#pragma once

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;
class QWidget;

// Flags of UpdateLayeredWindow.
constexpr unsigned ULW_COLORKEY = 0x1;
constexpr unsigned ULW_ALPHA = 0x2;
constexpr unsigned ULW_OPAQUE = 0x4;
// Flags of SetLayeredWindowAttributes.
constexpr unsigned LWA_COLORKEY = 0x1;
constexpr unsigned LWA_ALPHA = 0x2;
// Blend operation and alpha format of a blend function.
constexpr std::uint8_t AC_SRC_OVER = 0;
constexpr std::uint8_t AC_SRC_ALPHA = 1;

struct TBlendFunction {
    std::uint8_t BlendOp = AC_SRC_OVER;
    std::uint8_t BlendFlags = 0;
    std::uint8_t SourceConstantAlpha = 255;
    std::uint8_t AlphaFormat = 0;  // AC_SRC_ALPHA: the source has premultiplied per-pixel alpha
};

// Signatures of the two functions (a window is its widget, a device context a painter or, for a source,
// the picture selected into it). The result is non-zero on success.
using TUpdateLayeredWindowProc = int (*)(QWidget* hwnd, QPainter* hdcDst, const TPoint* pptDst, const TSize* psize,
                                         const QImage* hdcSrc, const TPoint* pptSrc, TColor crKey,
                                         const TBlendFunction* pblend, unsigned dwFlags);
using TSetLayeredWindowAttributesProc = int (*)(QWidget* hwnd, TColor crKey, std::uint8_t bAlpha, unsigned dwFlags);

namespace platform {

// Fails (0) for a missing or child window, unknown flags, a negative or empty size, a size without a source,
// a source part outside the source picture, or ULW_ALPHA without a blend function. Otherwise moves the window
// to pptDst and sizes it to psize where given, and, with a source, makes the psize part of it at pptSrc the
// window's picture: ULW_OPAQUE ignores alpha, ULW_COLORKEY drops the pixels of crKey, ULW_ALPHA applies the
// constant alpha (and the per-pixel alpha with AC_SRC_ALPHA).
int UpdateLayeredWindow(QWidget* hwnd, QPainter* hdcDst, const TPoint* pptDst, const TSize* psize, const QImage* hdcSrc,
                        const TPoint* pptSrc, TColor crKey, const TBlendFunction* pblend, unsigned dwFlags);
// Fails (0) for a missing or child window or unknown flags. LWA_ALPHA sets the window opacity to bAlpha / 255
// (without it the window is opaque); LWA_COLORKEY masks out the pixels of crKey in the window's picture.
int SetLayeredWindowAttributes(QWidget* hwnd, TColor crKey, std::uint8_t bAlpha, unsigned dwFlags);

// The picture UpdateLayeredWindow gave the window (premultiplied ARGB); null when it has none.
QImage LayeredWindowPicture(const QWidget* hwnd);

// The address of a function of a loaded system module by name, as the system's module lookup finds it;
// nullptr when the module is not loaded or lacks the function. This platform has "USER32.DLL" (any letter
// case) with "UpdateLayeredWindow" and "SetLayeredWindowAttributes".
void* GetSystemProcAddress(const QString& Module, const char* Name);

// Tests replace the lookup (for example with one that finds nothing, as on a system without layered
// windows); the previous lookup is returned so it can be put back. An empty lookup restores the platform's.
using TSystemProcLookup = std::function<void*(const QString& Module, const char* Name)>;
TSystemProcLookup SetSystemProcLookup(TSystemProcLookup Lookup);

}  // namespace platform
