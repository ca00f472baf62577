// nested_curve: the truncation curve of a constrained system in one pass. With K the modal
// stiffness, T the held rows of the shapes (T_R of the frame, T_S of the kept modes S_k) and
// b = (b_R, b_S) the loads, the truncated system
//     -T_R l = b_R,   K_SS q - T_S l = b_S,   -T_R^T r - T_S^T q = 0
// gives q = K_SS^-1 (b_S + T_S l) and leaves the small system of the 6 + H frame and multiplier
// unknowns
//     [0 T_R; T_R^T G_k] (r, l) = (-b_R, -g_k),   G_k = Y_k^T Y_k,  g_k = Y_k^T z_k,
// with K_SS = L L^T, Y = L^-1 T_S, z = L^-1 b_S. The modes taken in rank order make S_k the
// first k of them: L, Y and z grow by one row per k, G_k and g_k by one rank-one term. The
// error needs R (q_M - q_k) = u_M - B_k w_k with u_M = R q_M, B = R_P L^-T (R's columns in rank
// order) and w_k = z + Y l_k, so with c_k = sum b_j z_j and D_k = sum b_j y_j^T (over j <= k,
// b_j the column j of B) each k costs O(m H) after the one factorisation of K (m^3 / 3) and
// one triangular solve for B (at most m^3, less where R's rows begin late in rank order).
// The small system is solved afresh for every k by elimination with partial pivoting. When the
// chain reaches k = M, the errors are taken against its own end (q_M - q_k summed from the
// modes left out and the change of the multipliers), so that e_M = 0 and a system equal to
// the whole one in all but modes that take no part gives e_k = 0, as the elimination does.
#include "parallel/parallel.h"
#include "truncation/truncation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

const int NB = 128;       // block of the factorisation and of the triangular solves
const int CHUNK = 256;    // columns of a panel solved at a time (they stay in the cache)
const double GUARD = 1e-6; // smallest pivot the nested solution takes

// Block jb (rows jb .. jb + NB - 1, jb - from a multiple of NB) of the solve of rows
// [from, to) of L x = v in place (x holds v; its rows before `from` are 0), L = the lower
// triangle of l (m x m), x (rows of `cols`, stride ldx): the block loses L's block row times
// the rows solved before, then is solved by its own triangle. Blocks in order solve it all.
void lower_solve_block(const std::vector<double>& l,
                       int m,
                       int from,
                       int to,
                       int jb,
                       double* x,
                       long ldx,
                       int cols,
                       double* pack) {
    const int nb = std::min(NB, to - jb);
    dense_gemm_sub(nb, cols, jb - from, l.data() + static_cast<long>(jb) * m + from, m, false,
                   x + from * ldx, ldx, x + jb * ldx, ldx, pack);
    for (int c0 = 0; c0 < cols; c0 += CHUNK)
        dense_lower_solve_rows(nb, l.data() + static_cast<long>(jb) * m + jb, m, x + jb * ldx + c0,
                               ldx, std::min(CHUNK, cols - c0));
}

// Per worker scratch of the kernels, for `threads` workers.
struct scratch {
    int threads;
    std::vector<std::vector<double>> pack;
    explicit scratch(int t) : threads(t), pack(t, std::vector<double>(dense_pack_doubles())) {
    }
    double* of(int worker) {
        return pack[worker].data();
    }
};

// Cholesky factor of the m x m matrix in l (lower triangle used and overwritten), blocked,
// right-looking. Returns the number of leading rows whose pivots are finite and at least
// GUARD: the factor of every leading block up to that size; -1 when go_on said stop.
int cholesky(std::vector<double>& l, int m, scratch& work, const std::function<bool(int)>& go_on) {
    std::vector<double> p;
    for (int jb = 0; jb < m; jb += NB) {
        if (go_on && !go_on(jb))
            return -1;
        const int nb = std::min(NB, m - jb);
        for (int j = jb; j < jb + nb; j++) {
            double* lj = &l[static_cast<long>(j) * m];
            double s = lj[j];
            for (int q = jb; q < j; q++)
                s = s - lj[q] * lj[q];
            if (!(s >= GUARD) || !std::isfinite(s))
                return j;
            lj[j] = std::sqrt(s);
            for (int i = j + 1; i < jb + nb; i++) {
                double* li = &l[static_cast<long>(i) * m];
                double t = li[j];
                for (int q = jb; q < j; q++)
                    t = t - li[q] * lj[q];
                li[j] = t / lj[j];
            }
        }
        const int first = jb + nb, rows = m - first;
        if (rows <= 0)
            break;
        // The panel below, transposed: p[j][i] = entry (first + i, jb + j), made L11^-1 A21^T.
        p.assign(static_cast<size_t>(nb) * rows, 0.0);
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < nb; j++)
                p[static_cast<size_t>(j) * rows + i] = l[static_cast<long>(first + i) * m + jb + j];
        parallel_for((rows + CHUNK - 1) / CHUNK, work.threads, [&](int t, int) {
            const int c0 = t * CHUNK;
            dense_lower_solve_rows(nb, l.data() + static_cast<long>(jb) * m + jb, m,
                                   p.data() + c0, rows, std::min(CHUNK, rows - c0));
        });
        for (int i = 0; i < rows; i++)
            for (int j = 0; j < nb; j++)
                l[static_cast<long>(first + i) * m + jb + j] = p[static_cast<size_t>(j) * rows + i];
        // The trailing lower triangle loses L21 L21^T, a block of rows at a time.
        parallel_for((rows + NB - 1) / NB, work.threads, [&](int t, int worker) {
            const int ib = t * NB, ie = std::min(rows, ib + NB);
            dense_gemm_sub(ie - ib, ie, nb, p.data() + ib, rows, true, p.data(), rows,
                           l.data() + static_cast<long>(first + ib) * m + first, m,
                           work.of(worker));
        });
    }
    return m;
}

// Elimination with partial pivoting of the small system (n x n by rows in a, b); x receives
// the solution. False when a pivot is below GUARD or not a number.
bool small_solve(std::vector<double>& a, std::vector<double>& b, std::vector<double>& x, int n) {
    for (int i = 0; i < n; i++) {
        int p = i;
        double best = std::fabs(a[i * n + i]);
        for (int j = i + 1; j < n; j++)
            if (std::fabs(a[j * n + i]) > best) {
                p = j;
                best = std::fabs(a[j * n + i]);
            }
        if (!(best >= GUARD) || !std::isfinite(best))
            return false;
        if (p != i) {
            for (int c = 0; c < n; c++)
                std::swap(a[p * n + c], a[i * n + c]);
            std::swap(b[p], b[i]);
        }
        for (int j = i + 1; j < n; j++) {
            const double f = a[j * n + i] / a[i * n + i];
            if (f == 0.0)
                continue;
            for (int c = i + 1; c < n; c++)
                a[j * n + c] = a[j * n + c] - a[i * n + c] * f;
            b[j] = b[j] - b[i] * f;
        }
    }
    for (int i = n - 1; i >= 0; i--) {
        double s = b[i];
        for (int j = n - 1; j > i; j--)
            s = s - a[i * n + j] * x[j];
        x[i] = s / a[i * n + i];
        if (!std::isfinite(x[i]))
            return false;
    }
    return true;
}

// Whether a has the compute command's structure: the Ke block symmetric, zero frame,
// frame-modal and multiplier blocks, the multipliers' rows the transposes of their columns.
bool has_structure(const table_d& a, int n_g, std::string* why) {
    const int n = static_cast<int>(a.size());
    for (int i = 0; i < n; i++)
        if (static_cast<int>(a[i].size()) < n) {
            *why = "the system matrix is not square";
            return false;
        }
    for (int i = 0; i < n_g; i++)
        for (int j = 0; j < std::min(i, n_g); j++)
            if (a[i][j] != a[j][i]) {
                *why = "Ke is not symmetric";
                return false;
            }
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < n_g; j++)
            if (a[i][j] != 0.0 || a[j][i] != 0.0) {
                *why = "the frame rows are coupled to the frame or the modes";
                return false;
            }
    for (int q = n_g; q < n; q++) {
        for (int j = n_g; j < n; j++)
            if (a[q][j] != 0.0) {
                *why = "the multipliers are coupled to one another";
                return false;
            }
        for (int j = 0; j < n_g; j++)
            if (a[q][j] != a[j][q]) {
                *why = "a held degree of freedom's row differs from its column";
                return false;
            }
    }
    return true;
}

} // namespace

int nested_curve(const table_d& a,
                 const row_d& b,
                 int n_g,
                 const std::vector<double>& r,
                 const row_d& v_sol,
                 const std::vector<int>& order,
                 double den,
                 std::vector<nested_point>* points,
                 std::string* why,
                 const std::function<bool(double)>& go_on,
                 int threads) {
    const int m = n_g - 6;
    const int n = static_cast<int>(a.size());
    const int h = n - n_g;
    points->assign(m, nested_point());
    if (m <= 0 || static_cast<int>(order.size()) != m || static_cast<int>(b.size()) < n)
        return 0;
    if (!has_structure(a, n_g, why))
        return 0;
    const bool has_den = den > 0.0 && std::isfinite(den);
    scratch work(std::max(1, std::min(threads, 8)));

    // K in rank order, factored as far as it is positive definite.
    std::vector<double> l(static_cast<size_t>(m) * m);
    for (int i = 0; i < m; i++) {
        const double* src = a[6 + order[i]].data();
        double* dst = &l[static_cast<size_t>(i) * m];
        for (int j = 0; j <= i; j++)
            dst[j] = src[6 + order[j]];
    }
    // The share of the work done: the factor (m^3 / 3), the solves for B (about as much again),
    // then the points.
    auto at = [&](double share) { return !go_on || go_on(share); };
    const double md = m;
    const int kmax = cholesky(l, m, work, [&](int jb) {
        const double left = (md - jb) / md;
        return at(0.4 * (1.0 - left * left * left));
    });
    if (kmax < 0)
        return -1;
    if (kmax == 0)
        return 1;

    // [Y | z] = L^-1 [T_S | b_S], T_S[j][p] = -a[6 + order[j]][n_g + p].
    const int w = h + 1;
    std::vector<double> yz(static_cast<size_t>(kmax) * w);
    for (int j = 0; j < kmax; j++) {
        const double* src = a[6 + order[j]].data();
        for (int p = 0; p < h; p++)
            yz[static_cast<size_t>(j) * w + p] = -src[n_g + p];
        yz[static_cast<size_t>(j) * w + h] = b[6 + order[j]];
    }
    for (int jb = 0; jb < kmax; jb += NB)
        lower_solve_block(l, m, 0, kmax, jb, yz.data(), w, w, work.of(0));
    // Between the factor and the solves for B the work is long enough (bt alone is up to m^2
    // doubles to be gathered) that it, too, is asked whether to go on, at a few places.
    if (!at(0.4))
        return -1;

    // R's rows that hold anything, u_M = R q_M, and B^T = L^-1 R_P^T (row j = rank position j)
    // column block by column block, each from the first rank position where its rows begin.
    // R is the upper triangle of m rows or (fewer rows) full rows, as r_norm takes it.
    const int r_rows = static_cast<int>(r.size() / static_cast<size_t>(m));
    const bool triangle = r_rows == m;
    int nr = 0;
    for (int i = 0; i < r_rows; i++)
        for (int j = triangle ? i : 0; j < m; j++)
            if (r[static_cast<size_t>(i) * m + j] != 0.0)
                nr = i + 1;
    std::vector<double> u(nr, 0.0);
    for (int i = 0; i < nr; i++) {
        double s = 0.0;
        for (int j = triangle ? i : 0; j < m; j++)
            s = s + r[static_cast<size_t>(i) * m + j] * v_sol[6 + j];
        u[i] = s;
    }
    std::vector<int> pos(m);
    for (int j = 0; j < m; j++)
        pos[order[j]] = j;
    // suffix[i]: a rank position at or before the first where row i of R holds anything
    std::vector<int> suffix(std::max(nr, 1), 0);
    if (triangle) {
        int low = m;
        suffix.assign(m, 0);
        for (int i = m - 1; i >= 0; i--) {
            low = std::min(low, pos[i]);
            suffix[i] = low;
        }
    } else {
        for (int i = 0; i < nr; i++) {
            int low = m;
            for (int j = 0; j < m; j++)
                if (r[static_cast<size_t>(i) * m + j] != 0.0)
                    low = std::min(low, pos[j]);
            suffix[i] = low;
        }
    }
    // bt[j][i] = R[i][order[j]], a band of R's rows at a time: gathered along each row (which
    // stays in the cache), then written out a short run of each bt row at once. The gathering
    // writes every entry, so bt is not filled first (its pages come as the bands reach them).
    if (!at(0.4))
        return -1;
    std::unique_ptr<double[]> bt(new double[static_cast<size_t>(kmax) * nr]);
    {
        const int band = 32;
        std::vector<double> rows_in_order(static_cast<size_t>(band) * kmax);
        for (int i0 = 0; i0 < nr; i0 += band) {
            if (i0 % (16 * band) == 0 && !at(0.4))
                return -1;
            const int nb = std::min(band, nr - i0);
            for (int q = 0; q < nb; q++) {
                const double* src = &r[static_cast<size_t>(i0 + q) * m];
                double* dst = &rows_in_order[static_cast<size_t>(q) * kmax];
                for (int j = 0; j < kmax; j++)
                    dst[j] = src[order[j]];
            }
            for (int j = 0; j < kmax; j++) {
                double* dst = &bt[static_cast<size_t>(j) * nr + i0];
                for (int q = 0; q < nb; q++)
                    dst[q] = rows_in_order[static_cast<size_t>(q) * kmax + j];
            }
        }
    }
    // Column chunk c from its own first rank position, block after block; chunks are
    // independent of one another, so block t of every chunk is one parallel step.
    const int chunks = (nr + CHUNK - 1) / CHUNK;
    std::vector<int> from(chunks, kmax);
    int steps = 0;
    for (int c = 0; c < chunks; c++) {
        for (int i = c * CHUNK; i < std::min(nr, (c + 1) * CHUNK); i++)
            from[c] = std::min(from[c], suffix[i]);
        steps = std::max(steps, (kmax - from[c] + NB - 1) / NB);
    }
    for (int t = 0; t < steps; t++) {
        if (!at(0.4 + 0.4 * t / steps))
            return -1;
        parallel_for(chunks, work.threads, [&](int c, int worker) {
            const int jb = from[c] + t * NB;
            if (jb < kmax)
                lower_solve_block(l, m, from[c], kmax, jb, bt.get() + c * CHUNK, nr,
                                  std::min(CHUNK, nr - c * CHUNK), work.of(worker));
        });
    }
    std::vector<double>().swap(l);

    // Forward, point by point: G and g grow by the row of the k-th mode, the small system gives
    // l_k; c_k = sum b_j z_j and D_k = sum b_j y_j^T grow by the k-th column of B.
    const int ns = 6 + h;
    std::vector<double> g_mat(static_cast<size_t>(h) * h, 0.0), g_vec(h, 0.0), c(nr, 0.0),
        d(static_cast<size_t>(nr) * h, 0.0), sa(static_cast<size_t>(ns) * ns), sb(ns), sx(ns),
        top(nr), lam(static_cast<size_t>(kmax) * h);
    for (int k = 1; k <= kmax; k++) {
        if (k % 64 == 0 && !at(0.8 + 0.2 * k / md))
            return -1;
        const double* y = &yz[static_cast<size_t>(k - 1) * w];
        const double z = y[h];
        const double* bk = &bt[static_cast<size_t>(k - 1) * nr];
        for (int p = 0; p < h; p++) {
            for (int q = 0; q < h; q++)
                g_mat[static_cast<size_t>(p) * h + q] = g_mat[static_cast<size_t>(p) * h + q] +
                                                        y[p] * y[q];
            g_vec[p] = g_vec[p] + y[p] * z;
        }
        for (int i = 0; i < nr; i++) {
            c[i] = c[i] + bk[i] * z;
            double* di = &d[static_cast<size_t>(i) * h];
            for (int p = 0; p < h; p++)
                di[p] = di[p] + bk[i] * y[p];
        }
        std::fill(sa.begin(), sa.end(), 0.0);
        for (int rr = 0; rr < 6; rr++)
            for (int p = 0; p < h; p++) {
                const double t = -a[rr][n_g + p];
                sa[static_cast<size_t>(rr) * ns + 6 + p] = t;
                sa[static_cast<size_t>(6 + p) * ns + rr] = t;
            }
        for (int p = 0; p < h; p++)
            for (int q = 0; q < h; q++)
                sa[static_cast<size_t>(6 + p) * ns + 6 + q] = g_mat[static_cast<size_t>(p) * h + q];
        for (int rr = 0; rr < 6; rr++)
            sb[rr] = -b[rr];
        for (int p = 0; p < h; p++)
            sb[6 + p] = -g_vec[p];
        if (!small_solve(sa, sb, sx, ns))
            continue;
        (*points)[k - 1].done = 1;
        for (int p = 0; p < h; p++)
            lam[static_cast<size_t>(k - 1) * h + p] = sx[6 + p];
    }
    if (!has_den)
        return 1;

    auto error_of = [&](nested_point& pt) {
        pt.error = scaled_norm(top) / den;
        pt.has_error = std::isfinite(pt.error);
    };

    if (kmax == m && (*points)[m - 1].done) {
        // The whole chain stands: R (q_M - q_k) = sum_{j > k} b_j w_j + D_k (l_M - l_k) with
        // w = z + Y l_M, summed backwards from k = M (e_M = 0), so that a small error is the sum
        // of small terms rather than the difference of large ones.
        const double* lm = &lam[static_cast<size_t>(m - 1) * h];
        std::vector<double> tail(nr, 0.0), dl(h);
        for (int k = m; k >= 1; k--) {
            nested_point& pt = (*points)[k - 1];
            if (pt.done) {
                for (int p = 0; p < h; p++)
                    dl[p] = lm[p] - lam[static_cast<size_t>(k - 1) * h + p];
                for (int i = 0; i < nr; i++) {
                    double s = tail[i];
                    const double* di = &d[static_cast<size_t>(i) * h];
                    for (int p = 0; p < h; p++)
                        s = s + di[p] * dl[p];
                    top[i] = s;
                }
                error_of(pt);
            }
            const double* y = &yz[static_cast<size_t>(k - 1) * w];
            double wk = y[h];
            for (int p = 0; p < h; p++)
                wk = wk + y[p] * lm[p];
            const double* bk = &bt[static_cast<size_t>(k - 1) * nr];
            for (int i = 0; i < nr; i++) {
                tail[i] = tail[i] + bk[i] * wk;
                double* di = &d[static_cast<size_t>(i) * h];
                for (int p = 0; p < h; p++)
                    di[p] = di[p] - bk[i] * y[p];
            }
        }
        (*points)[m - 1].error = 0.0;
        (*points)[m - 1].has_error = 1;
        return 1;
    }

    // Only a part of the chain: R (q_M - q_k) = u_M - c_k - D_k l_k, c and D summed again.
    std::fill(c.begin(), c.end(), 0.0);
    std::fill(d.begin(), d.end(), 0.0);
    for (int k = 1; k <= kmax; k++) {
        const double* y = &yz[static_cast<size_t>(k - 1) * w];
        const double* bk = &bt[static_cast<size_t>(k - 1) * nr];
        const double* lk = &lam[static_cast<size_t>(k - 1) * h];
        nested_point& pt = (*points)[k - 1];
        for (int i = 0; i < nr; i++) {
            c[i] = c[i] + bk[i] * y[h];
            double* di = &d[static_cast<size_t>(i) * h];
            for (int p = 0; p < h; p++)
                di[p] = di[p] + bk[i] * y[p];
            if (!pt.done)
                continue;
            double s = u[i] - c[i];
            for (int p = 0; p < h; p++)
                s = s - di[p] * lk[p];
            top[i] = s;
        }
        if (pt.done)
            error_of(pt);
    }
    return 1;
}
