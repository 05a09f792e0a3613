// The second visual-styles binder, used by the drop-down controls' speed buttons and the calculator's keys.
// It shares all of its code with AdvXPVS and keeps its own library reference and entry table.
#pragma once

#include "controls/foundation/AdvXPVS.h"

// Bound on first use.
TVisualStylesBinder& ATXPVS();
