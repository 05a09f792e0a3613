// Start-up to the first painted main window: the program against a bare Qt program showing an empty window of
// the same client size. Each iteration starts the binary as a child process (off screen) and takes the time
// from just before the start to the child's report of its first paint (both read the system's steady clock).
// Run interleaved with repetitions and compare the medians (the figure is Configurator / BareQtWindow; the
// window with one line of text shows how much of it any program that shows text pays for its fonts):
//   Startup_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=7
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Seconds from the start of `path` to its first paint; negative when the child reported nothing.
double timeToFirstPaint(const char* path, const char* argument)
{
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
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

void run(benchmark::State& state, const char* path, const char* argument = nullptr)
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

void BM_FirstPaint_BareQtWindow(benchmark::State& state) { run(state, CFG_PEER_PATH); }
void BM_FirstPaint_BareQtWindowWithText(benchmark::State& state) { run(state, CFG_PEER_PATH, "text"); }
void BM_FirstPaint_Configurator(benchmark::State& state) { run(state, CFG_PROGRAM_PATH); }

BENCHMARK(BM_FirstPaint_BareQtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint_BareQtWindowWithText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FirstPaint_Configurator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
