// export_results_file: writes the results of the current solution (the JSON document or the CSV
// mode table, by `kind`) to `path` through the report's file replacement, the JSON written while
// it is made: an existing file is replaced only by the complete new one. A solution that cannot
// be shown (none, or all weighing coefficients zero) has nothing to export. The writing shows its
// progress ("EXPORT"); CANCEL stops it and leaves an old file as it was. Returns 1, 0 after a
// CANCEL (no popup), or 0 after the error popup "Cannot write data file <path>" with the reason.
#include "export/export.h"
#include "results/results.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

static int cannot_write(const std::string& path, const std::string& why) {
    MessagePopup("VELMORA: ERROR", ("Cannot write data file " + path + "\n" + why).c_str());
    return 0;
}

static bool trivial(const model_state& m) {
    double total = 0.0;
    for (int i = 0; i < m.modes_a; i++)
        total += std::fabs(m.v_sol[6 + i]);
    return total == 0.0;
}

int export_results_file(const std::string& path, export_kind kind) {
    if (!solution_usable(model) || trivial(model))
        return cannot_write(path, "there are no results to export");
    // The document is written while it is made, a piece of about a megabyte at a time; the
    // node names are held whole (about 22 characters a number, 6 * modes_a + 6 a node).
    const double nodes = model.nodes_a - 1.0;
    const double bytes = kind == EXPORT_CSV
                             ? 4096.0 + 200.0 * model.modes_a
                             : 65536.0 + 120.0 * model.modes_a + nodes * 100.0 +
                                   std::min(nodes * (300.0 + 6.0 * 22.0 * model.modes_a), 4.0e6);
    if (!memory_fits(bytes))
        return cannot_write(path, "not enough memory to hold the results");
    try {
        const results_info info = current_results_info();
        // Progress ("EXPORT") by the bytes written against the document's usual size. The
        // pieces are handed over by whichever thread made the next run of nodes, so only those
        // the calling thread hands over report (and hear a CANCEL); the head always is one.
        const progress_scope progress("EXPORT");
        const std::thread::id caller = std::this_thread::get_id();
        const double expected = 65536.0 + nodes * (300.0 + 6.0 * 22.0 * model.modes_a);
        double written = 0.0;
        const auto document = [&](const report_sink& put) {
            if (!progress(0.0))
                throw progress_scope::cancelled{};
            if (kind == EXPORT_CSV) {
                put(write_modes_csv(mode_results(model), info.mode_labels));
                return;
            }
            write_results_json(info, model, [&](std::string&& piece) {
                put(piece);
                written += static_cast<double>(piece.size());
                if (std::this_thread::get_id() == caller &&
                    !progress(std::min(0.99, written / expected)))
                    throw progress_scope::cancelled{};
            });
        };
        std::string why;
        if (!write_report_file(path, document, &why))
            return cannot_write(path, why);
    } catch (const progress_scope::cancelled&) {
        return 0; // CANCEL: the temporary file is gone, an old file stays as it was
    } catch (const std::bad_alloc&) {
        return cannot_write(path, "not enough memory to hold the results");
    }
    return 1;
}
