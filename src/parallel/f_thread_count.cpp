// thread_count: the number of threads that parallel work may use. VELMORA_THREADS=1 forces
// one (for measuring or for a machine shared with other work); otherwise every core the
// hardware reports.
#include "parallel/parallel.h"

#include <cstdlib>
#include <thread>

int thread_count() {
    if (const char* s = std::getenv("VELMORA_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(s, &end, 10);
        if (end != s && *end == '\0' && v > 0)
            return v < 256 ? static_cast<int>(v) : 256;
    }
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : hw < 256 ? static_cast<int>(hw) : 256;
}
