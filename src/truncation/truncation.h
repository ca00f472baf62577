// The truncation curve of a solved constrained system in one pass: the systems that keep only
// the k most participating modes are nested, so the Cholesky factor of the modal stiffness
// restricted to those modes (in rank order) grows by one row per k, the coupling of the held
// degrees of freedom through the kept modes by one rank-one term, and each k leaves a small
// system of the frame coordinates and the multipliers. The whole curve costs about as much as
// one elimination of the full system instead of one elimination per k.
#pragma once

#include "model/model.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// e_k of one truncated system as the nested solution finds it. `done` is 0 where the nested
// solution does not apply (the kept modes' stiffness not positive definite or a pivot below
// 1e-6 in its factor, the small system singular or with a pivot below 1e-6): that system is
// to be solved by its own elimination.
struct nested_point {
    int done = 0;
    int has_error = 0;
    double error = 0.0;
};

// The curve of the system a (n x n, symmetric: 6 frame coordinates, m = n_g - 6 modes, then
// the multipliers; zero frame, frame-modal and multiplier blocks, as the compute command
// assembles it) and right-hand side b: for k = 1 .. m the system that keeps the frame, the
// modes order[0..k-1] and every multiplier; e_k = ||R (q_M - q_k)|| / den, q_M the modal part
// of v_sol, R the translational shapes' matrix as r_norm takes it, den = ||R q_M|| (no
// e_k when den is not above 0 or not finite). points[k-1] for k = 1 .. m. Returns 0 and marks
// nothing done when the matrix has not that structure (then *why says so), -1 when go_on (when
// given; called now and then with the share of the work done, 0 to 1) returned false, or
// throws std::bad_alloc. The factorisation and the solves run on up to `threads` threads (at
// most 8; the same bits on any number), go_on on the calling thread only.
int nested_curve(const table_d& a,
                 const row_d& b,
                 int n_g,
                 const std::vector<double>& r,
                 const row_d& v_sol,
                 const std::vector<int>& order,
                 double den,
                 std::vector<nested_point>* points,
                 std::string* why,
                 const std::function<bool(double)>& go_on = {},
                 int threads = 1);

// ||R v|| for R by rows of m entries: the upper triangle of m rows, or (fewer than m rows) full
// rows; scaled so that neither squares nor sums overflow.
double r_norm(const std::vector<double>& r, const std::vector<double>& v, int m);
// ||y||, scaled by its largest magnitude the same way (that magnitude when it is 0 or not
// finite).
double scaled_norm(const std::vector<double>& y);

// The kernels (vectors across the columns of the result only, the same bits with any vector
// width). c (m x n, stride ldc) loses a * b: b has k rows of n (stride ldb); a is m rows of k
// (stride lda), or k rows of m when a_by_steps. pack holds dense_pack_doubles() entries.
void dense_gemm_sub(int m,
                    int n,
                    int k,
                    const double* a,
                    long lda,
                    bool a_by_steps,
                    const double* b,
                    long ldb,
                    double* c,
                    long ldc,
                    double* pack);
std::size_t dense_pack_doubles();
// Rows x[0..n-1] (cols entries each, stride ldx) become L^-1 x, L the lower triangle of l
// (stride ldl).
void dense_lower_solve_rows(int n, const double* l, long ldl, double* x, long ldx, int cols);
// For tests: true makes the kernels take their baseline form even where AVX2 is available.
void dense_test_baseline(bool on);
