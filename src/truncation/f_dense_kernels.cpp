// dense_gemm_sub, dense_lower_solve_rows: the kernels of the nested truncation curve, compiled
// for AVX2 and for the baseline instruction set; the AVX2 form is taken where the processor
// has it. Neither uses fused multiply-add and both add the products of an entry in the same
// order, so both give the same bits.
#include "truncation/truncation.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#pragma GCC diagnostic ignored "-Wpsabi"

#define DK_MR 6
#define DK_NR 8
#define DK_KC 256
#define DK_MC 120
#define DK_NC 2048

namespace dense_avx2 {
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define DK_LANES 4
#include "truncation/dense_kernels.inc"
#undef DK_LANES
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
} // namespace dense_avx2

namespace dense_base {
#define DK_LANES 2
#include "truncation/dense_kernels.inc"
#undef DK_LANES
} // namespace dense_base

static std::atomic<bool> baseline_only{false};

void dense_test_baseline(bool on) {
    baseline_only.store(on, std::memory_order_relaxed);
}

static bool use_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && !baseline_only.load(std::memory_order_relaxed);
}

std::size_t dense_pack_doubles() {
    return static_cast<std::size_t>(DK_KC) * (DK_NC + DK_MC);
}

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
                    double* pack) {
    if (m <= 0 || n <= 0 || k <= 0)
        return;
    if (use_avx2())
        dense_avx2::gemm_sub(m, n, k, a, lda, a_by_steps, b, ldb, c, ldc, pack);
    else
        dense_base::gemm_sub(m, n, k, a, lda, a_by_steps, b, ldb, c, ldc, pack);
}

void dense_lower_solve_rows(int n, const double* l, long ldl, double* x, long ldx, int cols) {
    if (use_avx2())
        dense_avx2::lower_solve_rows(n, l, ldl, x, ldx, cols);
    else
        dense_base::lower_solve_rows(n, l, ldl, x, ldx, cols);
}
