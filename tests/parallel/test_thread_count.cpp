// The number of threads: the cores the process may run on (its CPU affinity), not every core of
// the machine, and VELMORA_THREADS above both. Checked in a child process, whose affinity is
// narrowed without touching the test's own.
#include "parallel/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a child limited to the first `cores` of the cores this process may use: thread_count()
// with VELMORA_THREADS unset, or set to `env`. Returns the count, or -1.
int count_in_child(int cores, const char* env) {
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t now, fewer;
        CPU_ZERO(&fewer);
        if (sched_getaffinity(0, sizeof now, &now) != 0)
            _exit(255);
        for (int c = 0, kept = 0; c < CPU_SETSIZE && kept < cores; c++)
            if (CPU_ISSET(c, &now)) {
                CPU_SET(c, &fewer);
                kept++;
            }
        if (sched_setaffinity(0, sizeof fewer, &fewer) != 0)
            _exit(255);
        if (env)
            setenv("VELMORA_THREADS", env, 1);
        else
            unsetenv("VELMORA_THREADS");
        _exit(thread_count());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(ThreadCount, FollowsTheCoresTheProcessMayUse) {
    cpu_set_t now;
    ASSERT_EQ(sched_getaffinity(0, sizeof now, &now), 0);
    const int allowed = CPU_COUNT(&now);
    EXPECT_EQ(count_in_child(1, nullptr), 1);
    if (allowed >= 2) {
        EXPECT_EQ(count_in_child(2, nullptr), 2);
    }
    EXPECT_EQ(count_in_child(allowed, nullptr), std::min(allowed, 256));
    EXPECT_EQ(count_in_child(1, "6"), 6); // the setting above the affinity
    EXPECT_EQ(count_in_child(2, "0"), allowed >= 2 ? 2 : 1); // not a count: ignored
}
