// The draw state of a grid cell.
#pragma once

#include "platform/Sets.h"

#include <cstdint>

// State of a painted grid cell, as the library grid passes it.
enum TGridDrawStateItem : std::uint8_t { gdSelected, gdFocused, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
using TGridDrawState = TSet<TGridDrawStateItem>;
