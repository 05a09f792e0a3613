#include "platform/StartupFonts.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <thread>

namespace platform {
namespace {
// Whoever comes first reads: the thread, or the GUI thread when it needs the fonts before the thread got a
// processor (a busy machine), so the start never waits for a thread that has not begun.
struct Reader {
    std::thread thread;
    std::atomic<bool> claimed{false};
    bool begun = false;
    bool awaited = false;
    // Joined at the latest when the program ends, so an early exit never leaves the thread running.
    ~Reader()
    {
        if (thread.joinable()) thread.join();
    }
};

Reader& reader()
{
    static Reader r;
    return r;
}
}  // namespace

void BeginFontConfiguration()
{
    Reader& r = reader();
    if (r.begun) return;
    r.begun = true;
    // Loads the configuration into the library's global state; whoever asks for it later gets it as it is.
    r.thread = std::thread([&r] {
        if (!r.claimed.exchange(true)) FcInit();
    });
}

void AwaitFontConfiguration()
{
    Reader& r = reader();
    if (!r.begun || r.awaited) return;
    r.awaited = true;
    if (!r.claimed.exchange(true)) {
        FcInit();
        return;
    }
    r.thread.join();
}

}  // namespace platform
