// elim_update_rows, elim_update_pivot_rows: the column kernels of gauss_solve, compiled from one
// source for AVX-512 (eight doubles a vector), for AVX2 (four) and for the baseline instruction
// set (two); the widest form the processor has is taken. None uses fused multiply-add (the
// build forbids contraction, and the source has no fused operation), so all give the same bits.
// The eight-double source is also compiled for AVX2, where the compiler carries each vector in
// two AVX2 registers: that form gives the same bits as the others on processors without AVX-512,
// so the tests hold the AVX-512 form's source to the plain elimination on every machine.
#include "solver/elim.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

// Vectors pass between inlined helpers only.
#pragma GCC diagnostic ignored "-Wpsabi"

// The instruction sets of the forms, for the functions between a start and ELIM_TARGET_END.
#if defined(__clang__)
#define ELIM_TARGET_AVX512                                                                         \
    _Pragma("clang attribute push(__attribute__((target(\"avx512f\"))), apply_to = function)")
#define ELIM_TARGET_AVX2                                                                           \
    _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define ELIM_TARGET_END _Pragma("clang attribute pop")
#else
#define ELIM_TARGET_AVX512 _Pragma("GCC push_options") _Pragma("GCC target(\"avx512f\")")
#define ELIM_TARGET_AVX2 _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define ELIM_TARGET_END _Pragma("GCC pop_options")
#endif

namespace kernels_avx512 {
ELIM_TARGET_AVX512
#define ELIM_LANES 8
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
ELIM_TARGET_END
} // namespace kernels_avx512

namespace kernels_avx512_as_avx2 {
ELIM_TARGET_AVX2
#define ELIM_LANES 8
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
ELIM_TARGET_END
} // namespace kernels_avx512_as_avx2

namespace kernels_avx2 {
ELIM_TARGET_AVX2
#define ELIM_LANES 4
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
ELIM_TARGET_END
} // namespace kernels_avx2

namespace kernels_base {
#define ELIM_LANES 2
#include "solver/elim_kernels.inc"
#undef ELIM_LANES
} // namespace kernels_base

namespace {

struct kernel_forms {
    void (*update_rows)(const elim_rows&, int, int, int, int, int, int, elim_scratch&);
    void (*update_pivot_rows)(const elim_rows&, int, int, int, int);
    void (*panel_in)(const double* const*, int, int, int, const double*, double*, int);
    void (*panel_out)(double* const*, int, int, int, double*, const double*, int);
    int (*factor_panel)(double*, int, int, int, std::uint64_t*, int*, int*);
};

#define ELIM_FORMS(ns)                                                                             \
    {                                                                                              \
        ns::update_rows, ns::update_pivot_rows, ns::panel_in, ns::panel_out, ns::factor_panel      \
    }

kernel_forms forms_of(elim_kernel k) {
    switch (k) {
        case elim_kernel::avx512:
            return ELIM_FORMS(kernels_avx512);
        case elim_kernel::avx512_as_avx2:
            return ELIM_FORMS(kernels_avx512_as_avx2);
        case elim_kernel::avx2:
            return ELIM_FORMS(kernels_avx2);
        default:
            return ELIM_FORMS(kernels_base);
    }
}

elim_kernel widest() {
    static const elim_kernel k = elim_kernel_available(elim_kernel::avx512) ? elim_kernel::avx512
                                 : elim_kernel_available(elim_kernel::avx2) ? elim_kernel::avx2
                                                                            : elim_kernel::baseline;
    return k;
}

std::atomic<int> forced{static_cast<int>(elim_kernel::automatic)};

kernel_forms chosen() {
    const elim_kernel k = static_cast<elim_kernel>(forced.load(std::memory_order_relaxed));
    return forms_of(k == elim_kernel::automatic ? widest() : k);
}

} // namespace

bool elim_kernel_available(elim_kernel k) {
    switch (k) {
        case elim_kernel::avx512:
            return __builtin_cpu_supports("avx512f");
        case elim_kernel::avx2:
        case elim_kernel::avx512_as_avx2:
            return __builtin_cpu_supports("avx2");
        default:
            return true;
    }
}

bool elim_test_kernel(elim_kernel k) {
    if (!elim_kernel_available(k))
        return false;
    forced.store(static_cast<int>(k), std::memory_order_relaxed);
    return true;
}

elim_kernel elim_kernel_in_use() {
    const elim_kernel k = static_cast<elim_kernel>(forced.load(std::memory_order_relaxed));
    return k == elim_kernel::automatic ? widest() : k;
}

std::size_t elim_pack_doubles() {
    using namespace kernels_base;
    return STEP_CHUNK * COL_STRIP + STEP_CHUNK * ROW_BLOCK;
}

void elim_update_rows(
    const elim_rows& e, int r0, int r1, int s0, int s1, int k0, int k1, elim_scratch& w) {
    if (r0 >= r1 || s0 >= s1 || k0 >= k1)
        return;
    chosen().update_rows(e, r0, r1, s0, s1, k0, k1, w);
}

void elim_update_pivot_rows(const elim_rows& e, int s0, int s1, int k0, int k1) {
    if (k0 >= k1)
        return;
    chosen().update_pivot_rows(e, s0, s1, k0, k1);
}

void elim_panel_in(
    const double* const* rows, int c, int m, int w, const double* b, double* p, int ld) {
    chosen().panel_in(rows, c, m, w, b, p, ld);
}

void elim_panel_out(double* const* rows, int c, int m, int w, double* b, const double* p, int ld) {
    chosen().panel_out(rows, c, m, w, b, p, ld);
}

int elim_factor_panel(double* p, int ld, int m, int w, std::uint64_t* took, int* piv, int* small) {
    return chosen().factor_panel(p, ld, m, w, took, piv, small);
}
