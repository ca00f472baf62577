// parallel_for: runs numbered tasks on a pool of worker threads that is started on first use
// and kept for the life of the process (joined at exit), so that a loop of many short parallel
// sections pays no thread start-up each time. Tasks are handed out one at a time, in order.
//
// The pool survives fork(): a forked child has only the thread that forked, so the pool's
// workers do not exist there. Handlers registered with pthread_atfork hold the pool's locks
// across the fork (no loop runs while a process forks) and give the child an empty pool with
// fresh locks, which starts workers of its own on its first loop.
#include "parallel/parallel.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

class worker_pool {
  public:
    worker_pool() {
        the_pool() = this;
        pthread_atfork(&before_fork, &after_fork_in_parent, &after_fork_in_child);
    }
    ~worker_pool() {
        the_pool() = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }

    void run(int tasks, int threads, const std::function<void(int, int)>& task) {
        // Held for the whole loop, so a task must not start another pooled loop itself.
        std::lock_guard<std::mutex> one_loop_at_a_time(run_mutex_);
        while (static_cast<int>(workers_.size()) < threads - 1) {
            try {
                const int id = static_cast<int>(workers_.size()) + 1;
                workers_.emplace_back([this, id] { work(id); });
            } catch (const std::system_error&) {
                break;
            }
        }
        // The pool never shrinks: with 7 workers and threads = 3, helpers is 2 and workers 3 to 7
        // sit this loop out.
        const int helpers = std::min(threads - 1, static_cast<int>(workers_.size()));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            task_ = &task;
            tasks_ = tasks;
            next_.store(0);
            helpers_ = helpers;
            busy_ = helpers;
            generation_++;
        }
        wake_.notify_all();
        take_tasks(0);
        std::unique_lock<std::mutex> lock(mutex_);
        // busy_ counts helpers, not tasks; until it is 0 a helper may still use the caller's task.
        done_.wait(lock, [this] { return busy_ == 0; });
        task_ = nullptr;
    }

  private:
    static worker_pool*& the_pool() {
        static worker_pool* pool = nullptr;
        return pool;
    }
    static void before_fork() {
        if (worker_pool* p = the_pool()) {
            p->run_mutex_.lock();
            p->mutex_.lock();
        }
    }
    static void after_fork_in_parent() {
        if (worker_pool* p = the_pool()) {
            p->mutex_.unlock();
            p->run_mutex_.unlock();
        }
    }
    // The child's copies of the workers' handles name threads that it does not have: they are
    // left behind unjoined (a few bytes), and the locks and wake-ups, whose waiters were those
    // threads, are made anew.
    static void after_fork_in_child() {
        worker_pool* p = the_pool();
        if (!p)
            return;
        new std::vector<std::thread>(std::move(p->workers_)); // never destroyed on purpose
        p->workers_.clear();
        new (&p->run_mutex_) std::mutex();
        new (&p->mutex_) std::mutex();
        new (&p->wake_) std::condition_variable();
        new (&p->done_) std::condition_variable();
        p->task_ = nullptr;
        p->helpers_ = 0;
        p->busy_ = 0;
    }

    void take_tasks(int worker) {
        for (int t = next_.fetch_add(1); t < tasks_; t = next_.fetch_add(1))
            (*task_)(t, worker);
    }

    void work(int id) {
        // A worker added later may wake for an old generation, but its id exceeds that loop's
        // helpers_, so it skips it.
        unsigned long seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            if (id > helpers_)
                continue;
            lock.unlock();
            take_tasks(id);
            lock.lock();
            if (--busy_ == 0)
                done_.notify_one();
        }
    }

    std::mutex run_mutex_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int, int)>* task_ = nullptr;
    int tasks_ = 0;
    std::atomic<int> next_{0};
    int helpers_ = 0;
    int busy_ = 0;
    unsigned long generation_ = 0;
    bool stop_ = false;
};

} // namespace

void parallel_for(int tasks, int threads, const std::function<void(int, int)>& task) {
    if (threads > tasks)
        threads = tasks;
    // Also covers tasks of 0 or less, where nothing runs.
    if (threads <= 1) {
        for (int t = 0; t < tasks; t++)
            task(t, 0);
        return;
    }
    static worker_pool pool;
    pool.run(tasks, threads, task);
}
