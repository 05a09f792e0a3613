// The grid's look names and its style presets as data: one row per style of the colours it sets, the fixed-cell
// hover and pressed gradients of the styles that set them, and the older XP colour schemes.
#pragma once

#include "controls/foundation/AdvStyleIF.h"
#include "controls/foundation/BaseGrid.h"
#include "controls/grid/AdvGrid_lookobjects.h"
#include "platform/Types.h"

#include <QString>

#include <array>
#include <cstdint>

// The grid's own style names; TQeltStyle has the same values in the same order.
enum TAdvGridStyle : std::uint8_t {
    gsOffice2003Blue,
    gsOffice2003Silver,
    gsOffice2003Olive,
    gsOffice2003Classic,
    gsOffice2007Luna,
    gsOffice2007Obsidian,
    gsWindowsXP,
    gsWhidbey,
    gsCustom,
    gsOffice2007Silver,
    gsWindowsVista,
    gsWindows7,
    gsTerminal,
    gsOffice2010Blue,
    gsOffice2010Silver,
    gsOffice2010Black,
};
constexpr int AdvGridStyleCount = 16;
static_assert(AdvGridStyleCount == QeltStyleCount);

enum TXPColorScheme : std::uint8_t { xpNone, xpBlue, xpGreen, xpGray, vistaAero };

// The names the visual-property files and the design-time panel use; glCustom has none (false, Name kept).
void GetLookName(TGridLook Look, QString& Name);
void GetLookDisplayName(TGridLook Look, QString& Name);

namespace gridstyles {

// A colour a style leaves as it is.
constexpr TColor keep = 0xFFFFFFFE;
// A look a style leaves as it is.
constexpr int keepLook = -1;

// How the control look's fixed-cell gradient follows a style.
enum class FixedFrom : std::uint8_t { Keep, Header, None };

struct TStyleRow {
    TAdvGridStyle style;
    int look;  // a TGridLook, or keepLook
    TColor headerFrom, headerTo, headerMirrorFrom, headerMirrorTo;
    TColor activeFrom, activeTo;
    TColor selection, selectionTo, selectionText;  // keep: as the reset left them
    TColor gridLine, fixedLine;
    FixedFrom controlLookFixed;
};

constexpr TColor none = clNone;
constexpr TColor black = 0x000000;

// clBtnFace is written as the system colour: the house gradient writers resolve it.
inline constexpr std::array<TStyleRow, AdvGridStyleCount> StyleTable{{
    // style                look           header from, to, mirror from, to       active from, to         selection, to, text          lines (normal, fixed)  control look
    {gsOffice2003Blue,     glXP,          0xFCE1CB, 0xE0A57D, none, none,         0x94E6FB, 0x1595EE,     0x94E6FB, 0x1595EE, black,   0xC0C0C0, 0x808080, FixedFrom::Header},
    {gsOffice2003Silver,   glXP,          0xECE2E1, 0xB39698, none, none,         0x94E6FB, 0x1595EE,     0x94E6FB, 0x1595EE, black,   0xC0C0C0, 0x808080, FixedFrom::Header},
    {gsOffice2003Olive,    glXP,          0xCFF0EA, 0x8CC0B1, none, none,         0x94E6FB, 0x1595EE,     0x94E6FB, 0x1595EE, black,   0xC0C0C0, 0x808080, FixedFrom::Header},
    {gsOffice2003Classic,  glXP,          0xFFFFFF, 0xCCD4D8, none, none,         0xD8D5D4, 0xD8D5D4,     keep, keep, keep,            0xC0C0C0, 0x808080, FixedFrom::None},
    {gsOffice2007Luna,     glOffice2007,  0xFBF9F6, 0xE8DBD2, none, none,         0x9DD8F9, 0x5EC1F1,     0x5EC1F1, keep, black,       0xF1EDEB, 0xD1BBA4, FixedFrom::Header},
    {gsOffice2007Obsidian, glOffice2007,  0xF7F7F7, 0xDEDEDE, none, none,         0x9DD8F9, 0x5EC1F1,     0x5EC1F1, keep, black,       0xE5D7D0, 0x808080, FixedFrom::Header},
    {gsWindowsXP,          glXP,          clBtnFace, clBtnFace, none, none,       clBtnFace, clBtnFace,   keep, keep, keep,            0xC0C0C0, 0x808080, FixedFrom::None},
    {gsWhidbey,            keepLook,      0xFFFFFF, clBtnFace, none, none,        0x94E6FB, 0x1595EE,     keep, keep, keep,            0xC0C0C0, 0x808080, FixedFrom::None},
    {gsCustom,             keepLook,      keep, keep, keep, keep,                 keep, keep,             keep, keep, keep,            keep, keep,         FixedFrom::Keep},
    {gsOffice2007Silver,   glOffice2007,  0xF3F3F1, 0xCAC9C8, keep, keep,         0x99CCFF, 0x699CFF,     0x95C7F5, keep, black,       0xE5D7D0, 0x808080, FixedFrom::Header},
    {gsWindowsVista,       glVista,       0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0xFDF8F1, 0xFCEFD5,     0xEACAB6, keep, black,       0xECECF0, 0xD4D2D1, FixedFrom::None},
    {gsWindows7,           glWin7,        0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD, 0xFCEBDC, 0xFCDBC1,     0xEACAB6, keep, black,       0xECECF0, 0xD4D2D1, FixedFrom::None},
    {gsTerminal,           glStandard,    keep, keep, keep, keep,                 keep, keep,             keep, keep, keep,            keep, keep,         FixedFrom::Keep},
    {gsOffice2010Blue,     glOffice2007,  0xF5E7DA, 0xF5E7DA, 0xF5E7DA, 0xF5E7DA, 0x5BD5FF, 0x71EFFF,     0xFFDBB7, keep, black,       0xC0C0C0, 0xC7B0A0, FixedFrom::None},
    {gsOffice2010Silver,   glOffice2007,  0xE8E3DF, 0xE8E3DF, 0xE8E3DF, 0xE8E3DF, 0x5BD5FF, 0x71EFFF,     0xFFDBB7, keep, black,       0xC0C0C0, 0xBAB5B1, FixedFrom::None},
    {gsOffice2010Black,    glOffice2007,  0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x6A6A6A, 0x5BD5FF, 0x71EFFF,     0xFFDBB7, keep, black,       0xC0C0C0, 0x444444, FixedFrom::None},
}};

// The control look's fixed-cell mirror, hover and pressed gradients of the styles that set them; keep: the
// reset's default.
struct TFixedGradientRow {
    TAdvGridStyle style;
    TColor mirrorFrom, mirrorTo;
    TColor hoverFrom, hoverTo, hoverMirrorFrom, hoverMirrorTo, hoverBorder;
    TColor downFrom, downTo, downMirrorFrom, downMirrorTo, downBorder;
};

inline constexpr std::array<TFixedGradientRow, 6> FixedGradientTable{{
    // style              mirror from, to      hover from, to, mirror from, to, border              pressed from, to, mirror from, to, border
    {gsOffice2007Luna,   keep, keep,           0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87,     0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D},
    {gsWindowsVista,     0xFAF8F7, 0xF4F2F1,   0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, keep,         0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F},
    {gsWindows7,         0xF4E6DC, 0xF7E9DD,   0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, keep,         0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA},
    {gsOffice2010Blue,   0xF5E7DA, 0xF5E7DA,   0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8,     0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2},
    {gsOffice2010Silver, 0xE8E3DF, 0xE8E3DF,   0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8,     0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2},
    {gsOffice2010Black,  0x6A6A6A, 0x6A6A6A,   0x6BDFFF, 0xAFEFFF, 0xAFEFFF, 0xE6FCFF, 0x3ABFE8,     0x5BD5FF, 0x64E0FF, 0x64E0FF, 0x71EFFF, 0x308AC2},
}};

// What a style sets last: its selection style, the house hover gradient and the sort header colours.
struct TStyleExtraRow {
    TAdvGridStyle style;
    TGridSelectionStyle selectionStyle;
    TColor hoverFrom, hoverTo, hoverMirrorFrom, hoverMirrorTo, hoverBorder;
    TColor sortHeader, sortHeaderTo, sortHeaderMirror, sortHeaderMirrorTo;
};

inline constexpr std::array<TStyleExtraRow, 6> StyleExtraTable{{
    // style              selection       hover from, to, mirror from, to, border               sort header, to, mirror, mirror to
    {gsOffice2007Luna,   ssOffice2007,   keep, keep, keep, keep, keep,                          keep, keep, keep, keep},
    {gsWindowsVista,     ssVista,        0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993,      0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
    {gsWindows7,         ssWin7,         0xFDF8F3, 0xF9F3EF, none, none, 0xEEE8E3,              0xFCF9F2, 0xFCF9F2, 0xF9F1E1, 0xF6ECD8},
    {gsOffice2010Blue,   ssDefault,      none, none, none, none, none,                          0xD6CEC7, 0xD6CEC7, 0xD6CEC7, 0xD6CEC7},
    {gsOffice2010Silver, ssDefault,      none, none, none, none, none,                          0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA},
    {gsOffice2010Black,  ssDefault,      none, none, none, none, none,                          0xBABABA, 0xBABABA, 0xBABABA, 0xBABABA},
}};

// The older XP schemes; every value outside the table counts as xpNone.
struct TXPSchemeRow {
    TXPColorScheme scheme;
    TColor headerFrom, headerTo, headerMirrorFrom, headerMirrorTo;
    TColor activeFrom, activeTo;
    TColor footer, footerTo;
    bool controlLookTakesHeader;
};

inline constexpr std::array<TXPSchemeRow, 5> XPSchemeTable{{
    {xpNone,    0xFFFFFF, clBtnFace, none, none,         0xFFFFFF, 0xFFD9B3, 0xFFFFFF, 0xFFD9B3, false},
    {xpBlue,    0xFCE1CB, 0xE0A57D, none, none,          0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D, true},
    {xpGreen,   0xCFF0EA, 0x8CC0B1, none, none,          0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1, true},
    {xpGray,    0xECE2E1, 0xB39698, none, none,          0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, true},
    {vistaAero, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1,  0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, true},
}};

// The style each Office theme stands for, by TOfficeTheme; otUnknown has none.
inline constexpr std::array<TQeltStyle, 10> OfficeThemeStyle{{
    tsOffice2003Blue, tsOffice2003Silver, tsOffice2003Olive, tsOffice2003Classic, tsOffice2007Luna,
    tsOffice2007Silver, tsOffice2007Obsidian, tsOffice2010Blue, tsOffice2010Silver, tsOffice2010Black,
}};

// The row of a style, or nullptr for a value outside the enumeration (or a style without such a row).
const TStyleRow* styleRow(TAdvGridStyle Style);
const TFixedGradientRow* fixedGradientRow(TAdvGridStyle Style);
const TStyleExtraRow* styleExtraRow(TAdvGridStyle Style);
const TXPSchemeRow& xpSchemeRow(TXPColorScheme Scheme);

}  // namespace gridstyles
