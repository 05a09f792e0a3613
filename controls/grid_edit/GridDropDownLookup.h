// The grid drop-down's lookup over many rows uses the drop-down controls' prefix index.
#pragma once

#include "controls/dropdown/PrefixIndex.h"
