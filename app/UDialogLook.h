// The look the program's dialogs share: a white title panel with the software code and a description,
// a button panel at the bottom and the painted buttons in the program's colours.
#pragma once

#include "controls/foundation/LbButton.h"
#include "platform/StdCtrls.h"

namespace dialoglook {
TPanel* titlePanel(QWidget* form, int width, TLabel*& code, TLabel*& desc);
TPanel* buttonPanel(QWidget* form, int top, int width);
TLbButton* button(QWidget* parent, const QString& name, int left, int top, int width, int height);
TLabel* label(QWidget* parent, const QString& name, int left, int top);
// The table editors' window colour, RGB 248, 247, 237.
void windowColour(QWidget* w);
}  // namespace dialoglook
