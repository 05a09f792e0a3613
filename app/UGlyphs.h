// The pictures of the main window's buttons, drawn at start-up on the see-through magenta background.
#pragma once

#include "platform/Graphics.h"

enum class TMainGlyph { New, Open, Settings, Network, Modbus, UpdateUdp, UpdateSer, Info, Options, Close };

// Step glyphs are 24 x 24; the three picture buttons' glyphs are 36 x 36.
void Draw_Main_Glyph(TMainGlyph kind, TBitmap& bmp);

// Whether the picture holds a letter, and so needs the fonts; the others are lines and boxes only.
bool Main_Glyph_Draws_Text(TMainGlyph kind);
