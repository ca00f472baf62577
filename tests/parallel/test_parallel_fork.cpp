// A process that forks after its loops have started the worker pool: the child (which has only
// the forking thread) runs parallel loops of its own to the end, with every task done once, and
// the parent's pool goes on working.
#include "parallel/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs a loop of `tasks` tasks on 4 threads; true when every task ran exactly once.
bool loop_covers(int tasks) {
    std::vector<std::atomic<int>> runs(tasks);
    parallel_for(tasks, 4, [&](int t, int) { runs[t]++; });
    for (const std::atomic<int>& r : runs)
        if (r.load() != 1)
            return false;
    return true;
}

} // namespace

TEST(ParallelFork, ChildOfAComputingParentRunsItsOwnLoops) {
    ASSERT_TRUE(loop_covers(1000)); // the parent's workers exist now
    for (int round = 0; round < 3; round++) {
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            // A hang here is the fault: alarm() ends the child instead of the test waiting.
            alarm(20);
            bool ok = true;
            for (int i = 0; i < 20 && ok; i++)
                ok = loop_covers(257);
            _exit(ok ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(loop_covers(1000));
    }
}

TEST(ParallelFork, GrandchildToo) {
    ASSERT_TRUE(loop_covers(100));
    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        alarm(20);
        if (!loop_covers(100))
            _exit(3);
        const pid_t inner = fork();
        if (inner == 0)
            _exit(loop_covers(100) ? 0 : 3);
        int s = 0;
        waitpid(inner, &s, 0);
        _exit(WIFEXITED(s) && WEXITSTATUS(s) == 0 && loop_covers(100) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
