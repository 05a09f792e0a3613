// The process's resident memory for the load benchmarks: now, and the most seen while a load runs.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace benchmem {

// The resident size in kilobytes.
inline long rssKb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Minor page faults of the process so far.
inline long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Gives the allocator's free memory back to the system. Called untimed before each iteration, so that a large
// buffer (a file read whole) lands on fresh pages whatever the benchmark before left free: on a virtual
// machine the first touch of a page costs far more than later reads, and a 266 MB buffer that happens to
// reuse touched heap pages reads in a fifth of the time of one on fresh pages.
inline void releaseFreeMemory()
{
    malloc_trim(0);
}

// The largest resident size seen while it runs, sampled every millisecond on a thread of its own.
class PeakSampler {
public:
    PeakSampler() : thread_([this] {
        while (!stop_) {
            peak_ = std::max(peak_.load(), rssKb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    long stop()
    {
        stop_ = true;
        thread_.join();
        return std::max(peak_.load(), rssKb());
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_{0};
    std::thread thread_;
};

}  // namespace benchmem
