// The process's resident memory for the load benchmarks: now, and the most seen while a load runs.
#pragma once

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
