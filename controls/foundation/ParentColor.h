// The colour a control with ParentColor shows: its parent's background.
#pragma once

#include "platform/Types.h"

#include <QPalette>
#include <QWidget>

// The parent's background colour as a TColor; Own without a parent or without ParentColor.
inline TColor ParentOrOwnColor(const QWidget* Control, bool ParentColor, TColor Own)
{
    const QWidget* p = Control->parentWidget();
    if (!ParentColor || !p) return Own;
    const QColor c = p->palette().color(p->backgroundRole());
    return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
}
