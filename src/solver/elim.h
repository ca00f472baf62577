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
    double* pack;  // elim_pack_doubles() entries, 32-byte aligned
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

// For tests: true makes the kernels take their baseline form even where AVX2 is available
// (set while no elimination runs).
void elim_test_baseline(bool on);
