// Children of a grid whose controls are stops of the window's Tab order (a bar of controls inside the grid),
// as opposed to the grid's cell editors, which Tab passes over.
#pragma once

class QWidget;

namespace platform {
void KeepTabStops(QWidget* child);
}
