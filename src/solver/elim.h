// Building blocks of gauss_solve's elimination, shared by its driver and its column kernels.
// Rows are reached through pointers that the driver exchanges with its rows; every row keeps,
// left of the diagonal, the factor of each step that updated it, and one bit per step that
// says whether it took part (a row whose entry in the pivot column was exactly 0 did not).
#pragma once

#include <cstddef>
#include <cstdint>

struct elim_rows {
    double* const* row;        // row[j]: the row now at position j
    const std::uint64_t* bits; // bit s of bits[j * words ...]: row j took part in step s
    int words;                 // words of bits per row
};

// Scratch space of one thread for the kernels (packed pivot rows, factors, row lists).
struct elim_scratch {
    double* pack;  // elim_pack_doubles() entries, 64-byte aligned
    int* row_list; // as many entries as the system has rows
};
std::size_t elim_pack_doubles();

// Rows r0..r1-1 take, on columns k0..k1-1, the updates of the steps s0..s1-1 in which they
// took part, in step order: a[j][k] = a[j][k] - a[s][k] * a[j][s]. The pivot rows s0..s1-1
// must be complete on those columns.
void elim_update_rows(
    const elim_rows& e, int r0, int r1, int s0, int s1, int k0, int k1, elim_scratch& w);

// Rows s0+1..s1-1, the pivot rows of steps s0..s1-1, take on columns k0..k1-1 the updates of
// the steps of that range before their own, row by row in order, so that each is complete
// before a later one uses it.
void elim_update_pivot_rows(const elim_rows& e, int s0, int s1, int k0, int k1);

// A panel: columns c..c+w-1 of m rows (rows[t], t = 0..m-1) and their right-hand sides b[t],
// held column by column in p (column q at p + q * ld, the right-hand sides at p + w * ld; ld a
// multiple of 8 and at least m, rows m..ld-1 zero): (w + 1) * ld doubles.
void elim_panel_in(
    const double* const* rows, int c, int m, int w, const double* b, double* p, int ld);
// The panel back into the rows (in their order now) and b.
void elim_panel_out(double* const* rows, int c, int m, int w, double* b, const double* p, int ld);
// The panel's steps 0..w-1 one by one as the plain elimination takes them (pivot search,
// exchange, factors kept in the pivot column, right-hand sides updated): piv[q] the row
// exchanged with row q at step q (the caller exchanges the rows themselves afterwards, in
// order; the panel's rows and right-hand sides are exchanged already), bit q of took[t] set
// where row t took part (took: ld entries, exchanged with the rows). Returns the steps done:
// w, or the step whose pivot is zero or not a number; *small counts the pivots of magnitude
// below 1e-10 among the steps done.
int elim_factor_panel(double* p, int ld, int m, int w, std::uint64_t* took, int* piv, int* small);

// The forms of the kernels: automatic takes the widest the processor has. avx512_as_avx2 is
// the AVX-512 form's source compiled for AVX2 (each vector in two AVX2 registers), so that the
// tests can hold that source to the plain elimination where AVX-512 is missing.
enum class elim_kernel { automatic, baseline, avx2, avx512, avx512_as_avx2 };
// Whether this processor can run the form.
bool elim_kernel_available(elim_kernel k);
// For tests: the kernels take form k from now on (set while no elimination runs); false, and
// nothing changed, where the processor cannot run it. automatic goes back to the default.
bool elim_test_kernel(elim_kernel k);
// The form the kernels take now.
elim_kernel elim_kernel_in_use();
