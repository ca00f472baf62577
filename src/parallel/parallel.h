// Work on the machine's cores: how many threads to use, and a loop whose tasks run on a small
// pool of worker threads. The tasks must not throw and must not touch the user interface.
#pragma once

#include <functional>

// Threads to use: VELMORA_THREADS when it holds a positive number, else the hardware's count
// (at least 1, at most 256).
int thread_count();

// Runs task(t, worker) for t = 0 .. tasks-1 on at most `threads` threads, the calling one
// included, and returns when all have finished. Workers are numbered 0 .. threads-1, so a
// task may use scratch space of its own by that number. With one thread, or when no worker
// can be started, the calling thread runs every task in order.
void parallel_for(int tasks, int threads, const std::function<void(int, int)>& task);
