// Run-time binding of the visual-styles library. Its 45 entry points are looked up by name when a binder is
// first used, so that a platform without the library simply runs unthemed: then every entry stays nullptr and
// callers, which check IsThemeActive first, draw their classic look. Two binders exist with their own callers,
// AdvXPVS (foundation, grid, editors, drop-downs) and ATXPVS (drop-down speed buttons and calculator keys);
// both are instances of TVisualStylesBinder.
#pragma once

#include "platform/Graphics.h"

#include <QString>

#include <array>
#include <exception>
#include <functional>
#include <string>

class QPainter;
class QWidget;

using HTHEME = void*;
using HRESULT = long;

// The entry points in binding order.
enum TThemeEntry : int {
    teOpenThemeData,
    teCloseThemeData,
    teDrawThemeBackground,
    teDrawThemeText,
    teGetThemeBackgroundContentRect,
    teGetThemeBackgroundExtent,
    teGetThemeTextExtent,
    teGetThemeTextMetrics,
    teGetThemeBackgroundRegion,
    teHitTestThemeBackground,
    teDrawThemeEdge,
    teDrawThemeIcon,
    teIsThemePartDefined,
    teIsThemeBackgroundPartiallyTransparent,
    teGetThemeColor,
    teGetThemeMetric,
    teGetThemeString,
    teGetThemeBool,
    teGetThemeInt,
    teGetThemeEnumValue,
    teGetThemePosition,
    teGetThemeFont,
    teGetThemeRect,
    teGetThemeMargins,
    teGetThemeIntList,
    teSetWindowTheme,
    teGetThemeFilename,
    teGetThemeSysColor,
    teGetThemeSysColorBrush,
    teGetThemeSysBool,
    teGetThemeSysSize,
    teGetThemeSysFont,
    teGetThemeSysString,
    teGetThemeSysInt,
    teIsThemeActive,
    teIsAppThemed,
    teGetWindowTheme,
    teEnableThemeDialogTexture,
    teIsThemeDialogTextureEnabled,
    teGetThemeAppProperties,
    teSetThemeAppProperties,
    teGetCurrentThemeName,
    teGetThemeDocumentationProperty,
    teDrawThemeParentBackground,
    teEnableTheming,
};
constexpr int ThemeEntryCount = 45;
// The library's name of an entry point ("OpenThemeData" ...); nullptr outside 0 .. 44.
const char* ThemeEntryName(int Index);

// Signatures of the entry points this system calls, in this platform's types (a window is its widget, a
// device context its painter, text buffers are 16-bit characters).
using TOpenThemeDataProc = HTHEME (*)(QWidget* hwnd, const char16_t* pszClassList);
using TCloseThemeDataProc = HRESULT (*)(HTHEME hTheme);
using TDrawThemeBackgroundProc = HRESULT (*)(HTHEME hTheme, QPainter* hdc, int iPartId, int iStateId,
                                             const TRect* pRect, const TRect* pClipRect);
using TIsThemeActiveProc = bool (*)();
using TGetCurrentThemeNameProc = HRESULT (*)(char16_t* pszThemeFileName, int dwMaxNameChars, char16_t* pszColorBuff,
                                             int cchMaxColorChars, char16_t* pszSizeBuff, int cchMaxSizeChars);

// How a binder reaches the library: load it (false when the platform has none), find an entry point by name,
// release it. Each Load takes its own reference that Free gives back.
struct TThemeLibrary {
    std::function<bool()> Load;
    std::function<void*(const char* Name)> GetProcAddress;
    std::function<void()> Free;
};
// This platform's library: there is none, so Load always fails.
TThemeLibrary PlatformThemeLibrary();

// The library is there but lacks an entry point: the binding cannot be trusted.
class EAssertionFailed : public std::exception {
public:
    explicit EAssertionFailed(const QString& message) : msg_(message.toStdString()) {}
    const char* what() const noexcept override { return msg_.c_str(); }
    QString Message() const { return QString::fromStdString(msg_); }

private:
    std::string msg_;
};

class TVisualStylesBinder {
public:
    TVisualStylesBinder(const QString& UnitName, TThemeLibrary Library);
    ~TVisualStylesBinder() { UnbindVisualStyles(); }
    TVisualStylesBinder(const TVisualStylesBinder&) = delete;
    TVisualStylesBinder& operator=(const TVisualStylesBinder&) = delete;

    // Loads the library once and binds every entry point. Without the library nothing is bound and nothing
    // fails; a library lacking an entry raises EAssertionFailed naming the unit, and is released again.
    void BindVisualStyles();
    // Releases the library when it is loaded. The entries keep their values; nothing calls them afterwards.
    void UnbindVisualStyles();

    bool Loaded() const { return FLoaded; }
    QString UnitName() const { return FUnitName; }
    void* Entry(int Index) const;

    TOpenThemeDataProc OpenThemeData() const { return proc<TOpenThemeDataProc>(teOpenThemeData); }
    TCloseThemeDataProc CloseThemeData() const { return proc<TCloseThemeDataProc>(teCloseThemeData); }
    TDrawThemeBackgroundProc DrawThemeBackground() const
    {
        return proc<TDrawThemeBackgroundProc>(teDrawThemeBackground);
    }
    TIsThemeActiveProc IsThemeActive() const { return proc<TIsThemeActiveProc>(teIsThemeActive); }
    TGetCurrentThemeNameProc GetCurrentThemeName() const
    {
        return proc<TGetCurrentThemeNameProc>(teGetCurrentThemeName);
    }
    // True when the library is bound and reports an active theme.
    bool ThemeActive() const;

private:
    template <class P>
    P proc(int index) const { return reinterpret_cast<P>(FEntries[size_t(index)]); }

    QString FUnitName;
    TThemeLibrary FLibrary;
    bool FLoaded = false;
    std::array<void*, ThemeEntryCount> FEntries{};
};

// The foundation's binder, bound on first use.
TVisualStylesBinder& AdvXPVS();
