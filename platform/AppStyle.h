// The class library's application styles, as far as the controls ask about them. This platform has no such
// styles: the active one is always none.
#pragma once

#include "platform/Types.h"

#include <QString>

namespace platform {

// The colours a style gives the elements of a grid; clNone where it gives none.
struct TApplicationStyle {
    QString Name;
    bool Enabled = false;
    TColor CellFill = clNone;
    TColor CellBorder = clNone;
    TColor FixedCellBorder = clNone;
    TColor CellText = clNone;
    TColor SelectedCellText = clNone;
    TColor FixedCellText = clNone;
};

// The active application style, or nullptr when none is active (always, here).
const TApplicationStyle* ActiveApplicationStyle();

// The name that means "no style": the platform's own look.
inline const QString& NoApplicationStyleName()
{
    static const QString name = QStringLiteral("Windows");
    return name;
}

}  // namespace platform
