// gauss_solve: Gaussian elimination with partial pivoting by rows, then back substitution, on
// the row table a (n x n) and the vector b, both overwritten; the solution goes into x.
// small_pivot (may be null) is called for each pivot of magnitude below 1e-10. go_on (may be
// empty) is told the share of the work done now and then and stops the elimination by false.
// Returns 1 with x written, 0 at the first pivot that is zero or not a number, -1 when go_on
// stopped it (x untouched in both). took_part (may be null) receives the rows' step bits.
#include "parallel/parallel.h"
#include "solver/elim.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

// Every entry right of a pivot column receives the updates of the steps in their order, from
// the same factors and the same pivot-row values, however the updates are grouped; and the
// columns left of a pivot are never read again except for the factors kept there. So the
// elimination is split recursively by columns, as blocked factorisations are: the left half
// of a column range is eliminated, its steps are applied to the right half in blocks that
// stay in cache (in parallel across rows and columns), then the right half is eliminated.
// Columns of at most LEAF steps are eliminated step by step; pivot rows are brought up to date
// among themselves in groups of at most PIVOT_GROUP rows.
static const int LEAF = 16;
static_assert(LEAF <= 64, "a leaf's steps are counted in 64 bits a row");
static const int PIVOT_GROUP = 16;
// Row updates smaller than this (entries times steps) run on one thread.
static const double PARALLEL_WORK = 1 << 21;
static const int PARALLEL_STRIP = 256; // columns per parallel task
// With a go_on, it is asked after about this much work (entries times steps), so that a stop
// is heard within a few hundredths of a second; the updates are then cut into slices of at least
// SLICE rows or columns (thinner ones would cost the kernels their reuse of packed pivot rows).
static const double CHECK_WORK = 1 << 27;
static const int SLICE = 256;
// On several threads, columns are eliminated in blocks of this many (see factor_ahead).
static const int BLOCK = 256;
// The update right of the next block goes in tasks of about this many rows (or fewer tasks of
// more rows, four a thread), small enough that the threads finish it at about the same time.
static const int TRAIL_ROWS = 192;
// A block's own updates are shared with idle threads in jobs of at least this many rows and
// this much work (entries times steps).
static const int SHARED_ROWS = 64;
static const double SHARED_WORK = 1 << 19;

namespace {

struct elimination {
    table_d& a;
    row_d& b;
    int n;
    void (*small_pivot)();
    std::vector<double*> row;
    std::vector<std::uint64_t> bits; // empty: the plain form, without grouping
    int words = 0;
    int threads = 1;
    std::vector<double> panel;       // a leaf's columns of its rows (see elim_panel_in)
    std::vector<std::uint64_t> took; // a leaf's steps that each of its rows took part in
    std::vector<double> pack;
    std::vector<int> lists;
    std::vector<elim_scratch> scratch; // one a thread, and one for a block factored beside
    int serial = 0;                    // the scratch that one-thread updates use
    int* held_warnings = nullptr;      // not null: small pivots counted there, not told
    std::vector<double*> row_ahead{};  // what the updates beside a block's factoring read
    std::vector<std::uint64_t> bits_ahead{};
    struct crew* help = nullptr;       // not null: a block's own updates shared with idle threads
    const std::function<bool(double)>* go_on = nullptr; // null: never asked
    double done = 0.0, total = 1.0, unasked = 0.0;      // work, in entries times steps
    bool stopped = false;

    elim_rows rows() const {
        return {row.data(), bits.data(), words};
    }
};

// Row j minus f times row i over columns from..to-1, entry by entry.
void sub_row(double* __restrict aj, const double* __restrict ai, double f, int from, int to) {
    for (int k = from; k < to; k++)
        aj[k] = aj[k] - ai[k] * f;
}

// Exchanges rows i and p (p > i): the rows themselves and their bits.
void exchange_rows(elimination& e, int i, int p) {
    std::swap(e.a[p], e.a[i]);
    std::swap(e.row[p], e.row[i]);
    if (!e.bits.empty())
        std::swap_ranges(e.bits.begin() + static_cast<std::size_t>(p) * e.words,
                         e.bits.begin() + static_cast<std::size_t>(p + 1) * e.words,
                         e.bits.begin() + static_cast<std::size_t>(i) * e.words);
}

// The same and their right-hand sides.
void exchange(elimination& e, int i, int p) {
    exchange_rows(e, i, p);
    std::swap(e.b[p], e.b[i]);
}

// Step i's pivot: row exchange done; 1, or 0 for a zero or NaN pivot.
int pivot(elimination& e, int i) {
    const int n = e.n;
    int p = i;
    double best = std::fabs(e.row[i][i]);
    for (int j = i + 1; j < n; j++)
        if (std::fabs(e.row[j][i]) > best) {
            p = j;
            best = std::fabs(e.row[j][i]);
        }
    if (!(best > 0.0))
        return 0;
    if (best < 1e-10 && e.small_pivot)
        e.small_pivot();
    if (p != i)
        exchange(e, i, p);
    return 1;
}

// Step i on rows i+1..n-1 over columns i+1..to-1, skipping a row whose entry in the pivot
// column is exactly 0. When grouping, the factor is kept in a[j][i] (no longer needed there)
// and row j's bit i records that it took part.
void eliminate_step(elimination& e, int i, int to) {
    const double* ai = e.row[i];
    const bool keep = !e.bits.empty();
    for (int j = i + 1; j < e.n; j++) {
        double* aj = e.row[j];
        if (aj[i] == 0.0)
            continue;
        const double f = aj[i] / ai[i];
        sub_row(aj, ai, f, i + 1, to);
        if (keep) {
            aj[i] = f;
            e.bits[static_cast<std::size_t>(j) * e.words + (i >> 6)] |= 1ull << (i & 63);
        }
        e.b[j] = e.b[j] - e.b[i] * f;
    }
}

// Columns c0..c1-1 (at most LEAF) eliminated step by step, as pivot and eliminate_step do, on
// a copy of their entries in rows c0..n-1 and of the rows' right-hand sides held column by
// column (the rows themselves lie far apart in memory; vectors run across rows there), copied
// back at the end or at a zero pivot. The panel's rows are exchanged as its steps go; the rows
// themselves and their bits afterwards, in the same order; small pivots are told afterwards.
int factor_leaf(elimination& e, int c0, int c1) {
    const int n = e.n, w = c1 - c0, m = n - c0, ld = (m + 7) / 8 * 8;
    double* const p = e.panel.data();
    // Bit q of took[t]: row c0 + t took part in step c0 + q (into the rows' bits at the end).
    std::uint64_t* const took = e.took.data();
    elim_panel_in(e.row.data() + c0, c0, m, w, e.b.data() + c0, p, ld);
    std::fill(took, took + ld, 0ull);
    int piv[LEAF], small = 0;
    const int done = elim_factor_panel(p, ld, m, w, took, piv, &small);
    for (int q = 0; q < done; q++)
        if (piv[q] != q)
            exchange_rows(e, c0 + q, c0 + piv[q]);
    elim_panel_out(e.row.data() + c0, c0, m, w, e.b.data() + c0, p, ld);
    if (e.small_pivot)
        for (int k = 0; k < small; k++) {
            if (e.held_warnings)
                ++*e.held_warnings;
            else
                e.small_pivot();
        }
    for (int j = c0 + 1; j < n; j++)
        if (const std::uint64_t t = took[j - c0]) {
            std::uint64_t* const bj = e.bits.data() + static_cast<std::size_t>(j) * e.words;
            if ((c0 & 63) + w <= 64) // the leaf's steps within one word (as leaves are placed)
                bj[c0 >> 6] |= t << (c0 & 63);
            else
                for (int q = 0; q < w; q++)
                    if ((t >> q) & 1)
                        bj[(c0 + q) >> 6] |= 1ull << ((c0 + q) & 63);
        }
    return done == w;
}

// Rows r0..r1-1 take the steps s0..s1-1 on columns k0..k1-1; large blocks in parallel tasks of
// column strips and row groups, which are independent of one another.
void update_rows(elimination& e, int r0, int r1, int s0, int s1, int k0, int k1) {
    if (r0 >= r1 || s0 >= s1 || k0 >= k1)
        return;
    const elim_rows er = e.rows();
    const double work = static_cast<double>(r1 - r0) * (s1 - s0) * (k1 - k0);
    if (e.threads == 1 || work < PARALLEL_WORK) {
        elim_update_rows(er, r0, r1, s0, s1, k0, k1, e.scratch[e.serial]);
        return;
    }
    const int strips = (k1 - k0 + PARALLEL_STRIP - 1) / PARALLEL_STRIP;
    int groups = (4 * e.threads + strips - 1) / strips;
    groups = std::max(1, std::min(groups, (r1 - r0) / 32));
    const int rows_per = (r1 - r0 + groups - 1) / groups;
    parallel_for(strips * groups, e.threads, [&](int t, int worker) {
        const int x0 = k0 + (t % strips) * PARALLEL_STRIP;
        const int g0 = r0 + (t / strips) * rows_per;
        elim_update_rows(er, g0, std::min(r1, g0 + rows_per), s0, s1, x0,
                         std::min(k1, x0 + PARALLEL_STRIP), e.scratch[worker]);
    });
}

// Pivot rows s0+1..s1-1 take the steps of s0..s1-1 before their own, on columns k0..k1-1,
// on one thread with scratch w.
void pivot_rows_alone(const elim_rows& er, int s0, int s1, int k0, int k1, elim_scratch& w) {
    if (s1 - s0 > PIVOT_GROUP) {
        const int mid = s0 + (s1 - s0) / 2;
        pivot_rows_alone(er, s0, mid, k0, k1, w);
        elim_update_rows(er, mid, s1, s0, mid, k0, k1, w);
        pivot_rows_alone(er, mid, s1, k0, k1, w);
        return;
    }
    elim_update_pivot_rows(er, s0, s1, k0, k1);
}

// The same, large blocks in parallel tasks.
void update_pivot_rows(elimination& e, int s0, int s1, int k0, int k1) {
    if (e.threads == 1) {
        pivot_rows_alone(e.rows(), s0, s1, k0, k1, e.scratch[e.serial]);
        return;
    }
    if (s1 - s0 > PIVOT_GROUP) {
        const int mid = s0 + (s1 - s0) / 2;
        update_pivot_rows(e, s0, mid, k0, k1);
        update_rows(e, mid, s1, s0, mid, k0, k1);
        update_pivot_rows(e, mid, s1, k0, k1);
        return;
    }
    const elim_rows er = e.rows();
    const double work = static_cast<double>(s1 - s0) * (s1 - s0) / 2 * (k1 - k0);
    if (e.threads == 1 || work < PARALLEL_WORK) {
        elim_update_pivot_rows(er, s0, s1, k0, k1);
        return;
    }
    const int strip = 64;
    parallel_for((k1 - k0 + strip - 1) / strip, e.threads, [&](int t, int) {
        const int x0 = k0 + t * strip;
        elim_update_pivot_rows(er, s0, s1, x0, std::min(k1, x0 + strip));
    });
}

// Threads that have no task left in the loop of a block factored beside the updates help
// with the block's own updates between its leaves: the block's thread posts each of them as
// jobs of row groups and takes jobs itself as well, so it never waits for a thread that has
// not come, only for jobs already taken; a thread without a job waits asleep.
struct crew {
    std::mutex m;
    std::condition_variable posted, finished;
    const std::function<void(int, elim_scratch&)>* job = nullptr; // the jobs posted now
    int jobs = 0, next = 0, done = 0;
    bool over = false; // the block is factored: nothing more will be posted
    int threads = 1;   // threads that may help
};

// Takes the jobs posted on c one at a time until none is left to take; scratch w.
void take_jobs(crew& c, elim_scratch& w) {
    std::unique_lock<std::mutex> lock(c.m);
    while (c.job && c.next < c.jobs) {
        const int t = c.next++;
        const auto* const job = c.job;
        lock.unlock();
        (*job)(t, w);
        lock.lock();
        if (++c.done == c.jobs)
            c.finished.notify_all();
    }
}

// Runs job(t, scratch) for t = 0 .. jobs-1, on this thread (scratch w) and on those that take
// some, and returns when all are done.
void share_jobs(crew& c, int jobs, const std::function<void(int, elim_scratch&)>& job,
                elim_scratch& w) {
    {
        std::lock_guard<std::mutex> lock(c.m);
        c.job = &job;
        c.jobs = jobs;
        c.next = 0;
        c.done = 0;
    }
    c.posted.notify_all();
    take_jobs(c, w);
    std::unique_lock<std::mutex> lock(c.m);
    c.finished.wait(lock, [&] { return c.done == c.jobs; });
    c.job = nullptr;
}

// A thread with no task left: takes the jobs posted until the block is factored.
void stand_by(crew& c, elim_scratch& w) {
    std::unique_lock<std::mutex> lock(c.m);
    for (;;) {
        c.posted.wait(lock, [&] { return c.over || (c.job && c.next < c.jobs); });
        if (c.over)
            return;
        lock.unlock();
        take_jobs(c, w);
        lock.lock();
    }
}

// The block's pivot rows c0..mid-1 and then its rows mid..n-1 take the steps c0..mid-1 on
// columns mid..c1-1, the rows in groups shared with the crew when the work is large enough.
void update_shared(elimination& e, int c0, int mid, int c1) {
    const elim_rows er = e.rows();
    elim_scratch& own = e.scratch[e.serial];
    pivot_rows_alone(er, c0, mid, mid, c1, own);
    const int rows = e.n - mid;
    const double work = static_cast<double>(rows) * (mid - c0) * (c1 - mid);
    const int jobs = std::min({rows / SHARED_ROWS, static_cast<int>(work / SHARED_WORK),
                               2 * e.help->threads});
    if (jobs <= 1) {
        elim_update_rows(er, mid, e.n, c0, mid, mid, c1, own);
        return;
    }
    const int per = (rows + jobs - 1) / jobs;
    share_jobs(*e.help, jobs, [&](int t, elim_scratch& w) {
        const int r0 = mid + t * per;
        elim_update_rows(er, r0, std::min(e.n, r0 + per), c0, mid, mid, c1, w);
    }, own);
}

// Counts work done and asks go_on once enough has been done since it was last asked; false
// once it said stop.
bool carry_on(elimination& e, double work) {
    e.done += work;
    e.unasked += work;
    if (e.unasked < CHECK_WORK * e.threads)
        return true;
    e.unasked = 0.0;
    if (!(*e.go_on)(std::min(e.done / e.total, 1.0)))
        e.stopped = true;
    return !e.stopped;
}

// The pivot rows c0..mid-1 and then rows mid..n-1 take the steps c0..mid-1 on columns
// mid..c1-1. Each entry takes the same updates in the same order however the rows and columns
// are cut, so with a go_on the pivot rows go in column slices and the other rows in row
// slices of about CHECK_WORK each (rows, so that the kernels keep their width), asking after
// each.
bool update_right(elimination& e, int c0, int mid, int c1) {
    if (e.help) {
        update_shared(e, c0, mid, c1);
        return true;
    }
    if (!e.go_on) {
        update_pivot_rows(e, c0, mid, mid, c1);
        update_rows(e, mid, e.n, c0, mid, mid, c1);
        return true;
    }
    const double check = CHECK_WORK * e.threads; // about the same time between asks
    const double steps = mid - c0;
    const double per_column = steps * steps / 2;
    const int width = std::max(SLICE, static_cast<int>(check / per_column) / 64 * 64);
    for (int k0 = mid; k0 < c1; k0 += width) {
        const int k1 = std::min(c1, k0 + width);
        update_pivot_rows(e, c0, mid, k0, k1);
        if (!carry_on(e, per_column * (k1 - k0)))
            return false;
    }
    const double per_row = steps * (c1 - mid);
    const int height = std::max(2 * SLICE, static_cast<int>(check / per_row) / 16 * 16);
    for (int r0 = mid; r0 < e.n; r0 += height) {
        const int r1 = std::min(e.n, r0 + height);
        update_rows(e, r0, r1, c0, mid, mid, c1);
        if (!carry_on(e, per_row * (r1 - r0)))
            return false;
    }
    return true;
}

// Eliminates columns c0..c1-1, whose entries have received every earlier step; 1, 0 at a zero
// pivot, -1 when go_on stopped it.
int factor(elimination& e, int c0, int c1) {
    if (c1 - c0 <= LEAF) {
        const int ok = factor_leaf(e, c0, c1);
        if (ok && e.go_on && !carry_on(e, static_cast<double>(e.n - c0) * (c1 - c0) * LEAF))
            return -1;
        return ok;
    }
    const int mid = c0 + ((c1 - c0) / 2 + LEAF - 1) / LEAF * LEAF;
    const int left = factor(e, c0, mid);
    if (left != 1)
        return left;
    if (!update_right(e, c0, mid, c1))
        return -1;
    return factor(e, mid, c1);
}

// The plain form, each step over whole rows: for small systems, and should the grouping's
// space not be obtainable.
int eliminate_plain(elimination& e) {
    for (int i = 0; i < e.n; i++) {
        if (!pivot(e, i))
            return 0;
        eliminate_step(e, i, e.n);
        if (e.go_on && !carry_on(e, static_cast<double>(e.n - i) * (e.n - i)))
            return -1;
    }
    return 1;
}

// The steps c0..c1-1 applied right of c1, and columns c1..c2-1 then eliminated, in one loop
// of tasks, in this order: the pivot rows c0..c1-1 on columns c1..c2-1 in strips; rows
// c1..n-1 on those columns in groups; the pivot rows on the columns right of c2; columns
// c1..c2-1 eliminated on one thread; rows c1..n-1 right of c2 in strips and groups. A task
// that needs the tasks of a kind before it done waits (asleep) until they are: they have all
// been handed out before it, so the wait is short. So the block is eliminated while the other
// threads update the rest. Its row exchanges move rows while they are updated, so the updates
// reach the rows through a copy of the row pointers and bits taken before; the block and the
// updates write different columns. Its small pivots are told afterwards, on the calling
// thread (the user may be told there). 1, or 0 at a zero pivot.
int factor_beside(elimination& e, int c0, int c1, int c2) {
    const int n = e.n, threads = e.threads;
    std::copy(e.row.begin() + c0, e.row.end(), e.row_ahead.begin() + c0);
    std::copy(e.bits.begin() + static_cast<std::size_t>(c0) * e.words, e.bits.end(),
              e.bits_ahead.begin() + static_cast<std::size_t>(c0) * e.words);
    const elim_rows er = {e.row_ahead.data(), e.bits_ahead.data(), e.words};
    const int strip = 64; // pivot rows' columns per task
    const int near = (c2 - c1 + strip - 1) / strip, far = (n - c2 + strip - 1) / strip;
    const int first = std::max(1, std::min(2 * threads, (n - c1) / 64));
    const int first_per = (n - c1 + first - 1) / first;
    const int strips = (n - c2 + PARALLEL_STRIP - 1) / PARALLEL_STRIP;
    int groups = (4 * threads + strips - 1) / strips;
    groups = std::max(1, std::min(std::max(groups, (n - c1) / TRAIL_ROWS), (n - c1) / 32));
    const int rows_per = (n - c1 + groups - 1) / groups;
    // Tasks of each kind, in the order they are handed out, and how many of each are done.
    const int kinds[6] = {near, first, far, 1, strips * groups, threads - 1};
    int done[6] = {0, 0, 0, 0, 0, 0};
    crew helpers;
    helpers.threads = threads;
    std::mutex m;
    std::condition_variable finished;
    auto wait_for = [&](int kind) {
        std::unique_lock<std::mutex> lock(m);
        finished.wait(lock, [&] { return done[kind] == kinds[kind]; });
    };
    const std::function<bool(double)>* const go_on = e.go_on;
    int ok = 1, warnings = 0;
    e.threads = 1;
    e.serial = threads;
    e.go_on = nullptr;
    e.held_warnings = &warnings;
    parallel_for(near + first + far + 1 + strips * groups + threads - 1, threads, [&](int t,
                                                                                   int worker) {
        int kind = 0;
        while (t >= kinds[kind])
            t -= kinds[kind++];
        elim_scratch& w = e.scratch[worker];
        if (kind == 0 || kind == 2) {
            const int x0 = (kind == 0 ? c1 : c2) + t * strip;
            pivot_rows_alone(er, c0, c1, x0, std::min(kind == 0 ? c2 : n, x0 + strip), w);
        } else if (kind == 1) {
            wait_for(0);
            const int g0 = c1 + t * first_per;
            elim_update_rows(er, g0, std::min(n, g0 + first_per), c0, c1, c1, c2, w);
        } else if (kind == 3) {
            wait_for(1);
            e.help = &helpers;
            ok = factor(e, c1, c2);
            e.help = nullptr;
            {
                std::lock_guard<std::mutex> lock(helpers.m);
                helpers.over = true;
            }
            helpers.posted.notify_all();
        } else if (kind == 5) {
            stand_by(helpers, w);
        } else {
            take_jobs(helpers, w);
            wait_for(2);
            const int x0 = c2 + (t % strips) * PARALLEL_STRIP;
            const int g0 = c1 + (t / strips) * rows_per;
            elim_update_rows(er, g0, std::min(n, g0 + rows_per), c0, c1, x0,
                             std::min(n, x0 + PARALLEL_STRIP), w);
        }
        std::lock_guard<std::mutex> lock(m);
        if (++done[kind] == kinds[kind])
            finished.notify_all();
    });
    e.threads = threads;
    e.serial = 0;
    e.go_on = go_on;
    e.held_warnings = nullptr;
    for (int i = 0; i < warnings; i++)
        e.small_pivot();
    return ok;
}

// The width of the next block on `threads` threads with `rows` rows left: BLOCK, narrower
// once the rows left are few, so that the block's elimination on one thread takes no longer
// than the other threads' update of the rest beside it.
int block_width(int rows, int threads) {
    const int fit = rows / (threads - 1) / LEAF * LEAF;
    return std::max(2 * LEAF, std::min(BLOCK, fit));
}

// On several threads: blocks of BLOCK columns from the left, each block's steps applied to
// the columns right of it, the next block's columns first, so that the next block is
// eliminated (on one thread) while the other threads update the rest. 1, 0 at a zero pivot,
// -1 when go_on stopped it (asked after each block).
int factor_ahead(elimination& e) {
    const int n = e.n;
    int c0 = 0, c1 = std::min(n, BLOCK);
    int ok = factor(e, c0, c1);
    while (ok == 1 && c1 < n) {
        const int c2 = std::min(n, c1 + block_width(n - c1, e.threads));
        const double steps = c1 - c0, rows = n - c1;
        double work = steps * steps / 2 * rows + steps * rows * rows;
        if (c2 < n) {
            ok = factor_beside(e, c0, c1, c2);
            work += rows * (c2 - c1) * (c2 - c1) / 2;
        } else {
            update_pivot_rows(e, c0, c1, c1, n);
            update_rows(e, c1, n, c0, c1, c1, c2);
            ok = factor(e, c1, c2); // counts its own work
        }
        if (ok == 1 && e.go_on && !carry_on(e, work))
            return -1;
        c0 = c1;
        c1 = c2;
    }
    return ok;
}

bool prepare_grouping(elimination& e) {
    try {
        e.words = (e.n + 63) / 64;
        e.bits.assign(static_cast<std::size_t>(e.n) * e.words, 0);
        e.panel.assign(static_cast<std::size_t>(e.n + 8) * (LEAF + 1), 0.0);
        e.took.assign(e.n + 8, 0);
        const std::size_t per = elim_pack_doubles() + 8; // 64-byte alignment
        const int spaces = e.threads > 1 ? e.threads + 1 : 1;
        e.pack.assign(per * spaces, 0.0);
        e.lists.assign(static_cast<std::size_t>(e.n) * spaces, 0);
        e.scratch.resize(spaces);
        if (e.threads > 1) {
            e.row_ahead.assign(e.n, nullptr);
            e.bits_ahead.assign(e.bits.size(), 0);
        }
        for (int t = 0; t < spaces; t++) {
            double* p = e.pack.data() + per * t;
            while (reinterpret_cast<std::uintptr_t>(p) % 64 != 0)
                p++;
            e.scratch[t] = {p, e.lists.data() + static_cast<std::size_t>(e.n) * t};
        }
        return true;
    } catch (const std::bad_alloc&) {
        e.bits.clear();
        return false;
    }
}

// x[i] = (b[i] - a[i][n-1] x[n-1] - ... - a[i][i+1] x[i+1]) / a[i][i], one running sum per row
// from the right, for i = n-1 down to 0. Four rows at a time: their sums run side by side over
// the columns already solved, then each takes its remaining terms in order once they are known.
void back_substitute(const elimination& e, row_d& x) {
    const int n = e.n;
    int i = n - 1;
    for (; i >= 3; i -= 4) {
        const double* r[4] = {e.row[i], e.row[i - 1], e.row[i - 2], e.row[i - 3]};
        double s[4] = {e.b[i], e.b[i - 1], e.b[i - 2], e.b[i - 3]};
        for (int j = n - 1; j > i; j--)
            for (int k = 0; k < 4; k++)
                s[k] = s[k] - r[k][j] * x[j];
        for (int k = 0; k < 4; k++) {
            for (int j = i; j > i - k; j--)
                s[k] = s[k] - r[k][j] * x[j];
            x[i - k] = s[k] / r[k][i - k];
        }
    }
    for (; i >= 0; i--) {
        const double* ai = e.row[i];
        double s = e.b[i];
        for (int j = n - 1; j > i; j--)
            s = s - ai[j] * x[j];
        x[i] = s / ai[i];
    }
}

} // namespace

int gauss_solve(table_d& a,
                row_d& b,
                row_d& x,
                int n,
                void (*small_pivot)(),
                const std::function<bool(double)>& go_on,
                std::vector<std::uint64_t>* took_part,
                int threads) {
    elimination e{a, b, n, small_pivot, {}, {}, 0, 1, {}, {}, {}, {}, {}};
    if (go_on) {
        e.go_on = &go_on;
        e.total = std::max(1.0, static_cast<double>(n) * n * n / 3.0);
    }
    e.row.resize(n);
    for (int i = 0; i < n; i++)
        e.row[i] = a[i].data();
    // Below this size no update reaches PARALLEL_WORK: one thread, one scratch space.
    e.threads = n >= 192 ? (threads > 0 ? std::min(threads, thread_count()) : thread_count()) : 1;
    int ok;
    if (n > LEAF && prepare_grouping(e))
        ok = e.threads > 1 && n > BLOCK ? factor_ahead(e) : factor(e, 0, n);
    else
        ok = eliminate_plain(e);
    if (ok != 1)
        return ok;
    back_substitute(e, x);
    if (took_part)
        took_part->swap(e.bits);
    return 1;
}
