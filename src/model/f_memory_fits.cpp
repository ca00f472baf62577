// memory_fits: whether a further allocation of `bytes` bytes can be backed by this machine.
// Linux grants far more virtual memory than it can fill, and a process that then touches it is
// killed; so large tables are checked against the memory still available (MemAvailable of
// /proc/meminfo, or the physical pages where that cannot be read), keeping a quarter in reserve
// for what the estimate of a table's cost leaves out and for the rest of the system.
#include "model/model.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

static double available_bytes() {
    double avail = -1.0;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                avail = static_cast<double>(kb) * 1024.0;
                break;
            }
        }
        std::fclose(f);
    }
    if (avail < 0.0) {
        long pages = sysconf(_SC_AVPHYS_PAGES);
        long page = sysconf(_SC_PAGESIZE);
        if (pages > 0 && page > 0)
            avail = static_cast<double>(pages) * static_cast<double>(page);
    }
    return avail;
}

bool memory_fits(double bytes) {
    if (!(bytes >= 0.0))
        return false;
    double avail = available_bytes();
    if (avail < 0.0)
        return true; // nothing known: let the allocation itself decide
    return bytes <= 0.75 * avail;
}
