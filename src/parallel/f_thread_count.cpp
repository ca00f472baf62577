// thread_count: the number of threads that parallel work may use. VELMORA_THREADS=1 forces
// one (for measuring or for a machine shared with other work); otherwise every core that the
// process may run on (its CPU affinity, as taskset or a container's cpuset limit it), or the
// hardware's count where the system does not say.
#include "parallel/parallel.h"

#include <cstdlib>
#include <sched.h>
#include <thread>

int thread_count() {
    if (const char* s = std::getenv("VELMORA_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(s, &end, 10);
        if (end != s && *end == '\0' && v > 0)
            return v < 256 ? static_cast<int>(v) : 256;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int n = CPU_COUNT(&allowed);
        if (n > 0)
            return n < 256 ? n : 256;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : hw < 256 ? static_cast<int>(hw) : 256;
}
