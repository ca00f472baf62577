// alloc_model_tables: creates the body and load-case tables for nodes_a and modes_a, zero-filled,
// in the order tables of rows, mode rows, node rows, direction rows, mode-shape rows (those left
// empty, with their room, when asked; the rows of Ke left empty when asked, for alloc_ke_rows);
// then sets memory_flag. Returns 0 without leaving anything
// allocated when the tables cannot be held (counts below 1, a size this machine cannot back, or an
// allocation that fails).
#include "model/model.h"
#include "parallel/parallel.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

static void drop_partial() {
    model.pos_nodes.clear();
    model.plot_nodes.clear();
    model.v_force.clear();
    model.v_constr.clear();
    model.m_ke.clear();
    model.m_ct.clear();
    model.m_cr.clear();
    model.m_oe.clear();
    model.phi_nodes.clear();
    model.psi_nodes.clear();
    model.pos_nodes.shrink_to_fit();
    model.plot_nodes.shrink_to_fit();
    model.v_force.shrink_to_fit();
    model.v_constr.shrink_to_fit();
    model.m_ke.shrink_to_fit();
    model.m_ct.shrink_to_fit();
    model.m_cr.shrink_to_fit();
    model.m_oe.shrink_to_fit();
    model.phi_nodes.shrink_to_fit();
    model.psi_nodes.shrink_to_fit();
}

// Makes the pages that lie wholly within [p, p + bytes) present and writable in one call, in
// place of a page fault at the first write to each; a hint only (nothing happens where the
// system cannot do it), the memory's contents stay as they are.
static void prefault(void* p, size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + bytes) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)p;
    (void)bytes;
#endif
}

int alloc_model_tables(bool fill_shapes, bool ke_rows) {
    if (!model_tables_fit())
        return 0;
    const int n = model.nodes_a;
    const int m = model.modes_a;
    try {
        model.pos_nodes.resize(3);
        model.plot_nodes.resize(2);
        model.v_force.reset(n);
        model.v_constr.reset(n);
        model.m_ke.resize(m);
        model.m_ct.resize(m);
        model.m_cr.resize(m);
        model.m_oe.resize(m);
        model.phi_nodes.resize(3);
        model.psi_nodes.resize(3);
        for (int i = 0; i < m; i++) {
            model.m_ct[i].assign(3, 0.0);
            model.m_cr[i].assign(3, 0.0);
            model.m_oe[i].assign(6, 0.0);
            if (ke_rows)
                model.m_ke[i].assign(m, 0.0);
        }
        for (int d = 0; d < 3; d++) {
            model.phi_nodes[d].resize(m);
            model.psi_nodes[d].resize(m);
            model.pos_nodes[d].assign(n, 0.0);
            if (d < 2)
                model.plot_nodes[d].assign(n, 0.0);
        }
        // The mode-shape rows hold almost all the memory. They are obtained here, on this
        // thread, and zero-filled afterwards, on several threads for a large model: filling new
        // memory costs a page fault per page, and faults run side by side only while no thread
        // is obtaining memory from the system at the same time.
        const int rows = 6 * m;
        for (int r = 0; r < rows; r++) {
            table3_d& t = r % 2 == 0 ? model.phi_nodes : model.psi_nodes;
            t[r / 2 % 3][r / 6].reserve(n);
            if (!fill_shapes) // filled bit by bit later: their pages are made present now
                prefault(t[r / 2 % 3][r / 6].data(), static_cast<size_t>(n) * sizeof(double));
        }
        // Rows obtained one after the other lie side by side: a task fills 8 of them, so that
        // the threads seldom fault pages under the same page table at once.
        const bool large = static_cast<double>(rows) * n * sizeof(double) > (1 << 23);
        const int group = 8;
        parallel_for(fill_shapes ? (rows + group - 1) / group : 0, large ? thread_count() : 1,
                     [&](int g, int) {
                         for (int r = g * group; r < rows && r < (g + 1) * group; r++) {
                             table3_d& t = r % 2 == 0 ? model.phi_nodes : model.psi_nodes;
                             t[r / 2 % 3][r / 6].resize(n); // within the capacity
                         }
                     });
    } catch (const std::bad_alloc&) {
        drop_partial();
        return 0;
    } catch (const std::length_error&) {
        drop_partial();
        return 0;
    }
    model.memory_flag = 1;
    return 1;
}
