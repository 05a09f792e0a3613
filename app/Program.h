// The program's start: windows, message loop, and the end of the run.
#pragma once

// Creates every window, shows the main window and runs the message loop until it closes.
int RunProgram();

// Shows the main window centred on the screen, as the start does.
void showMainWindow();
