// write_results_json: the JSON results document of the solution in m, as pieces of text that
// follow each other: one object with the keys "format", "version", "model", "case", "limit",
// "frame", "modes", "reactions", "nodes", "alignment" in this order, each on a line of its
// own, the elements of the arrays one line each, two blanks a level, ending with a line end. The
// node objects are made in runs of about 64 KB on up to 4 of the cores the process may use, each
// handed to `sink` in node order as soon as the runs before it are, so that a writer can stream
// the document; the other form collects the pieces.
#include "diagnose/diagnose.h"
#include "export/export.h"
#include "parallel/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

void write_results_json(const results_info& info,
                        const model_state& m,
                        const std::function<void(std::string&&)>& sink) {
    std::string s = "{\n  \"format\": \"velmora-results\",\n  \"version\": 1,\n  \"model\": ";
    json_model(&s, info, m);
    s += ",\n  \"case\": ";
    json_case(&s, m.sol_case, info.names(), "  ");
    s += ",\n  \"limit\": ";
    json_number(&s, info.limit);
    s += ",\n  \"frame\": ";
    json_frame(&s, m);
    s += ",\n  \"modes\": ";
    json_modes(&s, mode_results(m), info.mode_labels, "  ");
    s += ",\n  \"reactions\": ";
    json_reactions(&s, m, info.names(), "  ");
    s += ",\n  \"nodes\": ";

    const int nodes = m.nodes_a - 1;
    const std::string tail = ",\n  \"alignment\": ";
    if (nodes <= 0) {
        s += "[]" + tail;
        json_alignment(&s, case_alignment(m, m.sol_case));
        s += "\n}\n";
        sink(std::move(s));
        return;
    }
    s += "[\n";
    sink(std::move(s));
    s = std::string();
    // The node objects are made on the cores the process may use, in runs of consecutive nodes
    // (one run a task, into a piece of its own of about 64 KB) in one parallel section, and
    // handed over in node order as soon as the next run in order is made, by the thread that
    // made it: the text is the same for any number of threads, and no round waits for its
    // slowest thread. A run begins only when at most 4 runs a thread lie made but not yet
    // handed over before it, which bounds the text held.
    const size_t per_node = 256 + 6 * 24 * static_cast<size_t>(m.modes_a);
    // At most 4 threads: each thread's allocations stay in an arena of its own, and past 4 the
    // memory those arenas hold grows faster than the time falls.
    const int threads = std::max(1, std::min({thread_count(), nodes, 4}));
    const int run = static_cast<int>(std::max<size_t>(1, std::min<size_t>(nodes, 65536 / per_node)));
    const int runs = (nodes + run - 1) / run;
    const int ahead = 4 * threads;
    std::vector<std::vector<double>> weights(static_cast<size_t>(threads),
                                             std::vector<double>(m.modes_a));
    std::vector<std::string> made(static_cast<size_t>(runs));
    std::vector<char> ready(static_cast<size_t>(runs), 0);
    std::mutex mutex;
    std::condition_variable room;
    int handed = 0;        // the runs before this one are handed over
    bool handing = false;  // a thread is handing runs over
    bool stop = false;     // a run could not be made, or the writer failed
    bool out_of_memory = false;
    std::exception_ptr sink_failed;
    const std::string none;
    parallel_for(runs, threads, [&](int t, int worker) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            room.wait(lock, [&] { return stop || t < handed + ahead; });
            if (stop)
                return;
        }
        std::string text;
        try {
            const int k0 = t * run, k1 = std::min(nodes, k0 + run);
            text.reserve(per_node * static_cast<size_t>(k1 - k0));
            for (int k = k0; k < k1; k++) {
                text += "    ";
                json_node(&text, m, k,
                          k < static_cast<int>(info.names().size()) ? info.names()[k] : none,
                          weights[worker].data());
                text += k + 1 < nodes ? ",\n" : "\n";
            }
        } catch (const std::bad_alloc&) {
            std::lock_guard<std::mutex> lock(mutex);
            out_of_memory = stop = true;
            room.notify_all();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex);
        made[t] = std::move(text);
        ready[t] = 1;
        if (handing)
            return; // the thread that hands over takes this run too when its turn comes
        handing = true;
        while (!stop && handed < runs && ready[handed]) {
            std::string piece = std::move(made[handed]);
            lock.unlock();
            try {
                sink(std::move(piece));
            } catch (...) {
                lock.lock();
                sink_failed = std::current_exception();
                stop = true;
                break;
            }
            lock.lock();
            handed++;
            room.notify_all();
        }
        handing = false;
        room.notify_all();
    });
    if (sink_failed)
        std::rethrow_exception(sink_failed);
    if (out_of_memory)
        throw std::bad_alloc();
    s += "  ]" + tail;
    json_alignment(&s, case_alignment(m, m.sol_case));
    s += "\n}\n";
    sink(std::move(s));
}

void write_results_json(const results_info& info,
                        const model_state& m,
                        std::vector<std::string>* out) {
    write_results_json(info, m, [out](std::string&& piece) { out->push_back(std::move(piece)); });
}
