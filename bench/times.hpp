#pragma once
#include <time.h>

#include <chrono>

namespace bench {

// Wall and CPU seconds. The CPU is the whole process's, since a rasteriser or a network may work on
// threads of their own; on a machine shared with other builds it is the honest measure of our work.
struct Times {
    double wall = 0, cpu = 0;
    static Times Now() {
        timespec p{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &p);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return {wall, double(p.tv_sec) + p.tv_nsec * 1e-9};
    }
    Times PerFrameSince(const Times& start, long frames) const {
        return {(wall - start.wall) / frames, (cpu - start.cpu) / frames};
    }
};

}  // namespace bench
