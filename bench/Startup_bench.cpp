// Start-up to the main window, the program against bare Qt programs (bench/peer/BareWindow.cpp): an empty
// window of the same client size, one with a line of text (what any program that shows text pays for its
// fonts), and one showing the main window's texts and pictures in plain Qt widgets. Each iteration starts
// the binary as a child process. Two measures:
// - FirstPaint (off screen): from just before the start to the child's report of its first paint (both
//   read the system's steady clock);
// - Visible (under X): from just before the start to the first grab of the X screen that shows the window's
//   pixels as they stand once it has settled; each program's settled picture is taken once beforehand,
//   and the child is ended after each iteration. These run only with an X display, for example
//     xvfb-run -a -s "-screen 0 1280x1024x24" Startup_bench
//   and are left out (the program says so) without one.
// The program runs interleaved with 5 repetitions by default and ends with the ratios of the medians
// against the bare windows; flags given on the command line win.
#include "bench/MedianRatios.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts path (with one argument or none); its standard output goes to outFd (-1: nowhere), standard error
// nowhere. Answers the child's id, 0 when it could not be started.
pid_t spawnChild(const char* path, const char* argument, int outFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    else posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// ---- Off screen ------------------------------------------------------------------------------------------

// Seconds from the start of `path` to its first paint; negative when the child reported nothing.
double timeToFirstPaint(const char* path, const char* argument)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    fcntl(out[0], F_SETFD, FD_CLOEXEC);
    const auto start = Clock::now();
    const pid_t pid = spawnChild(path, argument, out[1]);
    close(out[1]);
    if (pid == 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto at = text.find("first-paint ");
    if (at == std::string::npos) return -1;
    const long long paintNs = std::atoll(text.c_str() + at + std::strlen("first-paint "));
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return static_cast<double>(paintNs - startNs) * 1e-9;
}

void runOffscreen(benchmark::State& state, const char* path, const char* argument = nullptr)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("CFG_EXIT_AT_FIRST_PAINT", "1", 1);
    for (auto _ : state) {
        const double s = timeToFirstPaint(path, argument);
        if (s < 0) {
            state.SkipWithError("the program did not report its first paint");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_FirstPaint_BareQtWindow(benchmark::State& state) { runOffscreen(state, CFG_PEER_PATH); }
void BM_FirstPaint_BareQtWindowWithText(benchmark::State& state) { runOffscreen(state, CFG_PEER_PATH, "text"); }
void BM_FirstPaint_BareQtWindowLikeMain(benchmark::State& state) { runOffscreen(state, CFG_PEER_PATH, "main"); }
void BM_FirstPaint_Configurator(benchmark::State& state) { runOffscreen(state, CFG_PROGRAM_PATH); }

BENCHMARK(BM_FirstPaint_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint_BareQtWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint_BareQtWindowLikeMain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint_Configurator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- Under X ---------------------------------------------------------------------------------------------

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// The X screen, read through the root window.
class XScreen {
public:
    // Null without a display to connect to.
    static std::unique_ptr<XScreen> Connect()
    {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) return nullptr;
        int screenNumber = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
        if (!c || xcb_connection_has_error(c)) {
            if (c) xcb_disconnect(c);
            return nullptr;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) {
            xcb_disconnect(c);
            return nullptr;
        }
        return std::unique_ptr<XScreen>(new XScreen(c, *it.data));
    }
    ~XScreen() { xcb_disconnect(FConnection); }
    Box Whole() const { return Box{0, 0, FWidth, FHeight}; }
    // The pixels of b, as the server sends them (rows of whole pixels); empty when the grab failed.
    std::vector<std::uint8_t> Grab(const Box& b) const
    {
        xcb_get_image_cookie_t cookie = xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, std::int16_t(b.x),
                                                      std::int16_t(b.y), std::uint16_t(b.w), std::uint16_t(b.h), ~0u);
        xcb_get_image_reply_t* reply = xcb_get_image_reply(FConnection, cookie, nullptr);
        if (!reply) return {};
        const std::uint8_t* data = xcb_get_image_data(reply);
        std::vector<std::uint8_t> pixels(data, data + xcb_get_image_data_length(reply));
        std::free(reply);
        return pixels;
    }

private:
    XScreen(xcb_connection_t* c, const xcb_screen_t& s) : FConnection(c), FRoot(s.root), FWidth(s.width_in_pixels), FHeight(s.height_in_pixels) {}
    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    int FWidth, FHeight;
};

std::unique_ptr<XScreen> gScreen;

// The settled picture of one program's window, and the screen there without it.
struct Settled {
    Box box;
    std::vector<std::uint8_t> pixels, empty;
};

bool waitFor(const std::function<bool()>& condition, double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void endChild(pid_t pid)
{
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Starts the program once and keeps its window's pixels when they have not changed for half a second;
// null when no window showed within 30 s.
std::unique_ptr<Settled> settle(const char* path, const char* argument)
{
    const Box whole = gScreen->Whole();
    const std::vector<std::uint8_t> empty = gScreen->Grab(whole);
    const pid_t pid = spawnChild(path, argument, -1);
    if (pid == 0 || empty.empty()) return nullptr;
    std::vector<std::uint8_t> last;
    auto stableSince = Clock::now();
    const bool settled = waitFor([&] {
        std::vector<std::uint8_t> now = gScreen->Grab(whole);
        if (now.empty() || now == empty) return false;
        if (now != last) {
            last = std::move(now);
            stableSince = Clock::now();
            return false;
        }
        return Clock::now() - stableSince > std::chrono::milliseconds(500);
    }, 30);
    endChild(pid);
    if (!settled || !waitFor([&] { return gScreen->Grab(whole) == empty; }, 10)) return nullptr;
    // The bounding box of the pixels the window changed.
    const std::size_t bpp = empty.size() / (std::size_t(whole.w) * std::size_t(whole.h));
    if (bpp == 0) return nullptr;
    int left = whole.w, top = whole.h, right = -1, bottom = -1;
    for (int y = 0; y < whole.h; ++y)
        for (int x = 0; x < whole.w; ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(whole.w) + std::size_t(x)) * bpp;
            if (std::memcmp(&empty[at], &last[at], bpp) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return nullptr;
    auto s = std::make_unique<Settled>();
    s->box = Box{left, top, right - left + 1, bottom - top + 1};
    s->empty = gScreen->Grab(s->box);
    // Taken again from the settled screen, row by row from the full grab.
    for (int y = top; y <= bottom; ++y) {
        const std::size_t at = (std::size_t(y) * std::size_t(whole.w) + std::size_t(left)) * bpp;
        s->pixels.insert(s->pixels.end(), last.begin() + std::ptrdiff_t(at), last.begin() + std::ptrdiff_t(at + std::size_t(s->box.w) * bpp));
    }
    if (s->pixels.size() != s->empty.size()) return nullptr;
    return s;
}

void runVisible(benchmark::State& state, const char* path, const char* argument = nullptr)
{
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("CFG_EXIT_AT_FIRST_PAINT");
    static std::map<std::string, std::unique_ptr<Settled>> settledPictures;
    const std::string key = std::string(path) + '\n' + (argument ? argument : "");
    std::unique_ptr<Settled>& settled = settledPictures[key];
    if (!settled) settled = settle(path, argument);
    if (!settled) {
        state.SkipWithError("the window never settled on the X screen");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t pid = spawnChild(path, argument, -1);
        if (pid == 0) {
            state.SkipWithError("the program could not be started");
            return;
        }
        auto seen = start;
        const bool shown = waitFor([&] {
            if (gScreen->Grab(settled->box) != settled->pixels) return false;
            seen = Clock::now();
            return true;
        }, 30);
        endChild(pid);
        const bool gone = waitFor([&] { return gScreen->Grab(settled->box) == settled->empty; }, 10);
        if (!shown || !gone) {
            state.SkipWithError(shown ? "the window stayed on the screen" : "the window never showed its settled pixels");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(seen - start).count());
    }
}

void registerVisible()
{
    const auto add = [](const char* name, const char* path, const char* argument) {
        benchmark::RegisterBenchmark(name, [path, argument](benchmark::State& s) { runVisible(s, path, argument); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
    };
    add("BM_Visible_BareQtWindow", CFG_PEER_PATH, nullptr);
    add("BM_Visible_BareQtWindowLikeMain", CFG_PEER_PATH, "main");
    add("BM_Visible_Configurator", CFG_PROGRAM_PATH, nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> storage;
    std::vector<char*> args = benchratio::WithComparisonFlags(argc, argv, storage);
    int n = int(args.size()) - 1;
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    gScreen = XScreen::Connect();
    if (gScreen) registerVisible();
    else
        std::printf("No X display: the Visible figures are left out. Run them under X, for example\n"
                    "  xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
                    argv[0]);
    benchratio::RatioReporter report({
        {"BM_FirstPaint_Configurator", "BM_FirstPaint_BareQtWindow"},
        {"BM_FirstPaint_Configurator", "BM_FirstPaint_BareQtWindowLikeMain"},
        {"BM_Visible_Configurator", "BM_Visible_BareQtWindow"},
        {"BM_Visible_Configurator", "BM_Visible_BareQtWindowLikeMain"},
    });
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    gScreen.reset();
    return 0;
}
