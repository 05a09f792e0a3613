// Visual-styles binding shared by both binders, and the foundation's binder.
#include "controls/foundation/AdvXPVS.h"

#include "controls/foundation/AdvErrors.h"

namespace {

// The order must match TThemeEntry: BindVisualStyles stores the address found for entryNames[i] in
// FEntries[i], and the typed getters read it back by enum value. Index 34, for example, is
// IsThemeActive in both lists.
const char* const entryNames[ThemeEntryCount] = {
    "OpenThemeData",
    "CloseThemeData",
    "DrawThemeBackground",
    "DrawThemeText",
    "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent",
    "GetThemeTextExtent",
    "GetThemeTextMetrics",
    "GetThemeBackgroundRegion",
    "HitTestThemeBackground",
    "DrawThemeEdge",
    "DrawThemeIcon",
    "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent",
    "GetThemeColor",
    "GetThemeMetric",
    "GetThemeString",
    "GetThemeBool",
    "GetThemeInt",
    "GetThemeEnumValue",
    "GetThemePosition",
    "GetThemeFont",
    "GetThemeRect",
    "GetThemeMargins",
    "GetThemeIntList",
    "SetWindowTheme",
    "GetThemeFilename",
    "GetThemeSysColor",
    "GetThemeSysColorBrush",
    "GetThemeSysBool",
    "GetThemeSysSize",
    "GetThemeSysFont",
    "GetThemeSysString",
    "GetThemeSysInt",
    "IsThemeActive",
    "IsAppThemed",
    "GetWindowTheme",
    "EnableThemeDialogTexture",
    "IsThemeDialogTextureEnabled",
    "GetThemeAppProperties",
    "SetThemeAppProperties",
    "GetCurrentThemeName",
    "GetThemeDocumentationProperty",
    "DrawThemeParentBackground",
    "EnableTheming",
};

}  // namespace

const char* ThemeEntryName(int Index)
{
    return Index >= 0 && Index < ThemeEntryCount ? entryNames[Index] : nullptr;
}

TThemeLibrary PlatformThemeLibrary()
{
    // Linux has no visual-styles library; themed parts are drawn through the widget style instead.
    return TThemeLibrary{[] { return false; }, [](const char*) -> void* { return nullptr; }, [] {}};
}

TVisualStylesBinder::TVisualStylesBinder(const QString& UnitName, TThemeLibrary Library)
    : FUnitName(UnitName), FLibrary(std::move(Library))
{
}

void TVisualStylesBinder::BindVisualStyles()
{
    if (FLoaded) return;
    if (!FLibrary.Load || !FLibrary.Load()) return;
    // Set before the look-ups, because UnbindVisualStyles returns at once while FLoaded is false
    // and would then keep the library's reference when an entry is missing.
    FLoaded = true;
    for (int i = 0; i < ThemeEntryCount; ++i) {
        void* address = FLibrary.GetProcAddress ? FLibrary.GetProcAddress(entryNames[i]) : nullptr;
        if (!address) {
            // A partial table would call through nullptr later; give the library back and say which entry.
            const int line = __LINE__;
            // Clears what earlier rounds stored: when entry 5 is missing, slots 0 to 4 already
            // hold addresses in the library that is about to be released.
            FEntries.fill(nullptr);
            UnbindVisualStyles();
            raiseThemeEntryMissing(QLatin1String(entryNames[i]), FUnitName, line);
        }
        FEntries[size_t(i)] = address;
    }
}

void TVisualStylesBinder::UnbindVisualStyles()
{
    if (!FLoaded) return;
    if (FLibrary.Free) FLibrary.Free();
    FLoaded = false;
}

void* TVisualStylesBinder::Entry(int Index) const
{
    return Index >= 0 && Index < ThemeEntryCount ? FEntries[size_t(Index)] : nullptr;
}

bool TVisualStylesBinder::ThemeActive() const
{
    const TIsThemeActiveProc active = IsThemeActive();
    // FLoaded is tested before the call because the entries keep their addresses after an unbind,
    // so a non-null pointer alone does not show that the library is still there.
    return FLoaded && active && active();
}

TVisualStylesBinder& AdvXPVS()
{
    static TVisualStylesBinder binder(QStringLiteral("AdvXPVS"), PlatformThemeLibrary());
    // A function-local static is initialised once, so binding is tried on the first call, after
    // binder exists. When Load fails, bound still becomes true and later calls return the unloaded
    // binder without another try.
    static const bool bound = (binder.BindVisualStyles(), true);
    (void)bound;
    return binder;
}
