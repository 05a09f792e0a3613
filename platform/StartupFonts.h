// The font library's configuration is read once per run, at the first text measurement, and takes
// milliseconds. The start reads it on a thread of its own while the application object and the text-free
// parts of the first window are built; the first text measurement then finds it done. Only the GUI thread
// calls these.
#pragma once

namespace platform {

// Starts reading the font configuration in the background. Call first thing in main, before the
// application object exists; a second call does nothing.
void BeginFontConfiguration();

// Waits until the configuration begun above is read; returns at once when it is, or was never begun. Call it
// before the first text is measured, so that the library does not read its configuration a second time.
void AwaitFontConfiguration();

}  // namespace platform
