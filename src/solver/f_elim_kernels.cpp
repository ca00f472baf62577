// elim_update_rows, elim_update_pivot_rows: the column kernels of gauss_solve, compiled for
// AVX2 and for the baseline instruction set; the AVX2 form is taken where the processor has
// it. Neither uses fused multiply-add, so both give the same bits.
#include "solver/elim.h"

#include <algorithm>
#include <atomic>
#include <cstring>

// Vectors pass between inlined helpers only.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace kernels_avx2 {
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define ELIM_LANES 4
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
} // namespace kernels_avx2

namespace kernels_base {
#define ELIM_LANES 2
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
} // namespace kernels_base

static std::atomic<bool> baseline_only{false};

void elim_test_baseline(bool on) {
    baseline_only.store(on, std::memory_order_relaxed);
}

static bool use_avx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && !baseline_only.load(std::memory_order_relaxed);
}

std::size_t elim_pack_doubles() {
    using namespace kernels_base;
    return STEP_CHUNK * COL_STRIP + STEP_CHUNK * ROW_BLOCK;
}

void elim_update_rows(
    const elim_rows& e, int r0, int r1, int s0, int s1, int k0, int k1, elim_scratch& w) {
    if (r0 >= r1 || s0 >= s1 || k0 >= k1)
        return;
    if (use_avx2())
        kernels_avx2::update_rows(e, r0, r1, s0, s1, k0, k1, w);
    else
        kernels_base::update_rows(e, r0, r1, s0, s1, k0, k1, w);
}

void elim_update_pivot_rows(const elim_rows& e, int s0, int s1, int k0, int k1) {
    if (k0 >= k1)
        return;
    if (use_avx2())
        kernels_avx2::update_pivot_rows(e, s0, s1, k0, k1);
    else
        kernels_base::update_pivot_rows(e, s0, s1, k0, k1);
}
