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
// A block's steps on the columns right of the next block go in tasks of about this many rows
// (or of fewer rows, four tasks a thread): large enough that packing the pivot rows for each
// task costs little, small enough that a thread soon comes back for the next block's tasks.
static const int TRAIL_ROWS = 768;
// A block's own updates are shared with waiting threads in jobs of at least this many rows
// and this much work (entries times steps), at most eight a thread, so that the block's
// thread, which waits for the last job taken, waits little.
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
    struct schedule* help = nullptr;   // not null: a block's own updates shared with waiting threads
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

// On several threads the blocks of columns are factored one after the other, each on one
// thread, while the other threads apply the earlier blocks' steps right of them (see
// factor_ahead). A schedule holds what is done and what may be taken; a thread with nothing
// to take waits asleep on one condition variable. While a block is factored, its thread posts
// its own updates between its leaves as jobs of row groups; waiting threads take them, and the
// block's thread takes jobs itself as well, so it never waits for a thread that has not come,
// only for jobs already taken.
struct schedule {
    std::mutex m;
    std::condition_variable changed, jobs_done;
    const std::function<void(int, elim_scratch&)>* job = nullptr; // the jobs posted now
    int jobs = 0, next = 0, done = 0;
    int threads = 1;
    // col[j]: block j's columns take the steps of block k now (k < j; k = j: they have taken
    // all, and the block may be factored): first the pivot rows of block k in strips, then
    // the rows below them in groups; tasks of each, handed out, and still to finish.
    struct columns {
        int k = 0;
        int strips = 0, strips_out = 0, strips_left = 0;
        int groups = 0, groups_out = 0, groups_left = 0;
    };
    std::vector<columns> col;
    int factored = 0;       // blocks 0 .. factored-1 are factored
    bool factoring = false; // block `factored` is being factored
    int warnings = 0;       // small pivots of the blocks factored, not yet told
    bool stopped = false, zero = false;
};

// Takes the jobs posted one at a time until none is left to take (lock held on entry and exit);
// scratch w.
void take_jobs(schedule& c, std::unique_lock<std::mutex>& lock, elim_scratch& w) {
    while (c.job && c.next < c.jobs) {
        const int t = c.next++;
        const auto* const job = c.job;
        lock.unlock();
        (*job)(t, w);
        lock.lock();
        if (++c.done == c.jobs)
            c.jobs_done.notify_all();
    }
}

// Runs job(t, scratch) for t = 0 .. jobs-1, on this thread (scratch w) and on those that take
// some, and returns when all are done.
void share_jobs(schedule& c, int jobs, const std::function<void(int, elim_scratch&)>& job,
                elim_scratch& w) {
    std::unique_lock<std::mutex> lock(c.m);
    c.job = &job;
    c.jobs = jobs;
    c.next = 0;
    c.done = 0;
    c.changed.notify_all();
    take_jobs(c, lock, w);
    c.jobs_done.wait(lock, [&] { return c.done == c.jobs; });
    c.job = nullptr;
}

// The block's pivot rows c0..mid-1 and then its rows mid..n-1 take the steps c0..mid-1 on
// columns mid..c1-1, the rows in jobs shared with waiting threads when the work is large enough.
void update_shared(elimination& e, int c0, int mid, int c1) {
    const elim_rows er = e.rows();
    elim_scratch& own = e.scratch[e.serial];
    pivot_rows_alone(er, c0, mid, mid, c1, own);
    const int rows = e.n - mid;
    const double work = static_cast<double>(rows) * (mid - c0) * (c1 - mid);
    const int jobs = std::min({rows / SHARED_ROWS, static_cast<int>(work / SHARED_WORK),
                               8 * e.help->threads});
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

// The width of the next block on `threads` threads with `rows` rows left: BLOCK, narrower
// once the rows left are few, so that the block's elimination takes no longer than the other
// threads' update of the rest beside it, and narrower on more than 8 threads, where the chain
// of blocks, each factored on one thread, takes longer than the others' updates (a block's
// own updates grow with its width).
int block_width(int rows, int threads) {
    const int fit = rows / (threads - 1) / LEAF * LEAF;
    const int most = std::min(BLOCK, BLOCK * 8 / threads / LEAF * LEAF);
    return std::max(2 * LEAF, std::min(most, fit));
}

// What the updates of a block's steps read: the row order, and the rows' bits of those steps,
// as they were when the block had been factored (the next blocks' row exchanges move the rows
// meanwhile). Row j's bit of step s is in bits[j * words + s / 64], for the block's steps.
struct snapshot {
    std::vector<double*> row;
    std::vector<std::uint64_t> bits;
    int words = 0;

    elim_rows rows() const {
        return {row.data(), bits.data(), words};
    }
};

// Takes the rows from c0 on as they are now, and their bits of the steps s.words cover from c0.
void take_snapshot(const elimination& e, int c0, snapshot& s) {
    const int w0 = c0 >> 6;
    std::copy(e.row.begin() + c0, e.row.end(), s.row.begin() + c0);
    for (int j = c0; j < e.n; j++) {
        const std::uint64_t* from = e.bits.data() + static_cast<std::size_t>(j) * e.words + w0;
        std::copy(from, from + s.words,
                  s.bits.begin() + static_cast<std::size_t>(j) * s.words + w0);
    }
}

// A task of factor_ahead: the pivot rows of block k take its steps on strip i of block j's
// columns; the rows below block k take them on block j's columns, row group i; or block k is
// factored (j = k).
enum task_kind : char { PIVOT_ROWS, ROWS, FACTOR };
struct block_task {
    task_kind kind;
    int k, j, i;
};

// The next task that may be taken (lock held): the next block once its columns have taken
// all earlier steps, else the columns furthest left that have a task ready, so that the next
// blocks' columns come first; false when none is ready now.
bool next_task(schedule& c, block_task& q) {
    const int f = c.factored, blocks = static_cast<int>(c.col.size());
    if (f < blocks && !c.factoring && c.col[f].k == f) {
        c.factoring = true;
        q = {FACTOR, f, f, 0};
        return true;
    }
    for (int j = f; j < blocks; j++) {
        schedule::columns& s = c.col[j];
        if (s.k == j)
            continue;
        if (s.strips_out < s.strips) {
            if (s.k < f) {
                q = {PIVOT_ROWS, s.k, j, s.strips_out++};
                return true;
            }
        } else if (s.strips_left == 0 && s.groups_out < s.groups) {
            q = {ROWS, s.k, j, s.groups_out++};
            return true;
        }
    }
    return false;
}

// On several threads: blocks of columns from the left (block_width), the first one factored
// with all threads, then every thread takes tasks (next_task) until all blocks are factored:
// block k's steps applied to each later block's columns (the pivot rows in strips, then the
// rows below them in groups), and each block factored (on one thread, helped with its own
// updates by the threads that wait) as soon as its columns have taken all earlier steps. A
// task is taken only once what it needs is done (the factors of its block, the earlier steps
// on its columns), so no thread waits while work is ready, and a block waits for the updates
// of its own columns only, not for the whole update of the one before. Every entry still takes
// its steps in order from the same factors. Small pivots are told, and go_on is asked after
// each block, on the calling thread (the user may be told there). 1, 0 at a zero pivot, -1
// when go_on stopped it.
int factor_ahead(elimination& e) {
    const int n = e.n, threads = e.threads;
    std::vector<int> edge{0, std::min(n, block_width(n, threads))};
    while (edge.back() < n)
        edge.push_back(std::min(n, edge.back() + block_width(n - edge.back(), threads)));
    const int blocks = static_cast<int>(edge.size()) - 1;
    const int strip = 64; // pivot rows' columns per task
    schedule c;
    std::vector<snapshot> snap;
    std::vector<int> per_near(blocks), per_far(blocks), near(blocks), far(blocks);
    try {
        snap.resize(blocks - 1);
        for (int k = 0; k + 1 < blocks; k++) {
            snapshot& s = snap[k];
            s.words = ((edge[k + 1] - 1) >> 6) - (edge[k] >> 6) + 1;
            s.row.assign(n, nullptr);
            s.bits.assign(static_cast<std::size_t>(n) * s.words + (edge[k] >> 6), 0);
        }
        c.col.resize(blocks);
    } catch (const std::bad_alloc&) {
        return factor(e, 0, n);
    }
    // Rows per group: the next block's columns in groups for all threads, later blocks' in
    // groups of about TRAIL_ROWS rows (more, of fewer rows, where few blocks are left, so
    // that there are four tasks a thread).
    for (int k = 0; k + 1 < blocks; k++) {
        const int rows = n - edge[k + 1], later = std::max(1, blocks - k - 2);
        near[k] = std::max(1, std::min(2 * threads, rows / 64));
        far[k] = std::max(
            1, std::min(std::max((4 * threads + later - 1) / later, rows / TRAIL_ROWS), rows / 32));
        per_near[k] = (rows + near[k] - 1) / near[k];
        per_far[k] = (rows + far[k] - 1) / far[k];
    }
    // Block j's columns start on block 0's steps.
    auto start = [&](int k, int j) {
        schedule::columns& s = c.col[j];
        s.k = k;
        if (k == j)
            return;
        s.strips = s.strips_left = (edge[j + 1] - edge[j] + strip - 1) / strip;
        s.groups = s.groups_left = j == k + 1 ? near[k] : far[k];
        s.strips_out = s.groups_out = 0;
    };
    for (int j = 1; j < blocks; j++)
        start(0, j);
    int ok = factor(e, 0, edge[1]);
    if (ok != 1)
        return ok;
    take_snapshot(e, 0, snap[0]);
    c.threads = threads;
    c.factored = 1;
    const std::function<bool(double)>* const go_on = e.go_on;
    const double cube = static_cast<double>(n) * n * n;
    double share = std::min(e.done / e.total, 1.0);
    int asked = 1, held = 0;
    // On the calling thread: the small pivots counted so far, then go_on once for each block
    // factored since it was last asked (each block is heard, however the threads ran); false
    // once it said stop.
    bool go = true;
    auto report = [&](int tell, int factored) {
        for (int i = 0; i < tell; i++)
            e.small_pivot();
        for (; go && go_on && asked < factored; asked++) {
            const double left = n - edge[asked + 1];
            share = std::max(share, std::min((cube - left * left * left) / 3.0 / e.total, 1.0));
            go = (*go_on)(share);
        }
        return go;
    };
    e.threads = 1;
    e.serial = threads;
    e.go_on = nullptr;
    e.held_warnings = &held;
    e.help = &c;
    auto run = [&](const block_task& q, elim_scratch& w) {
        if (q.kind == PIVOT_ROWS) {
            const int x0 = edge[q.j] + q.i * strip;
            pivot_rows_alone(snap[q.k].rows(), edge[q.k], edge[q.k + 1], x0,
                             std::min(edge[q.j + 1], x0 + strip), w);
        } else if (q.kind == ROWS) {
            const int per = q.j == q.k + 1 ? per_near[q.k] : per_far[q.k];
            const int r0 = std::min(n, edge[q.k + 1] + q.i * per), r1 = std::min(n, r0 + per);
            if (r0 < r1)
                elim_update_rows(snap[q.k].rows(), r0, r1, edge[q.k], edge[q.k + 1], edge[q.j],
                                 edge[q.j + 1], w);
        } else {
            if (factor(e, edge[q.k], edge[q.k + 1]) != 1)
                return false;
            if (q.k + 1 < blocks)
                take_snapshot(e, edge[q.k], snap[q.k]);
        }
        return true;
    };
    parallel_for(threads, threads, [&](int, int worker) {
        elim_scratch& w = e.scratch[worker];
        std::unique_lock<std::mutex> lock(c.m);
        for (;;) {
            take_jobs(c, lock, w);
            if (c.stopped || c.factored == blocks)
                return;
            block_task q;
            if (!next_task(c, q)) {
                c.changed.wait(lock);
                continue;
            }
            lock.unlock();
            const bool fine = run(q, w);
            lock.lock();
            schedule::columns& s = c.col[q.j];
            if (q.kind == PIVOT_ROWS) {
                if (--s.strips_left == 0)
                    c.changed.notify_all();
            } else if (q.kind == ROWS) {
                if (--s.groups_left == 0) {
                    start(q.k + 1, q.j);
                    c.changed.notify_all();
                }
            } else {
                c.factoring = false;
                c.factored++;
                c.warnings += held;
                held = 0;
                if (!fine)
                    c.zero = c.stopped = true;
                c.changed.notify_all();
            }
            if (worker != 0)
                continue;
            const int tell = c.warnings, factored = c.factored;
            c.warnings = 0;
            lock.unlock();
            const bool more = c.zero || report(tell, factored);
            lock.lock();
            if (!more) {
                c.stopped = true;
                c.changed.notify_all();
            }
        }
    });
    e.threads = threads;
    e.serial = 0;
    e.go_on = go_on;
    e.held_warnings = nullptr;
    e.help = nullptr;
    if (c.zero) {
        report(c.warnings, 0);
        return 0;
    }
    return report(c.warnings, c.stopped ? 0 : blocks) ? 1 : -1;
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
