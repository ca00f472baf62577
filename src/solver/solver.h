// The solver: assembly of the constrained system of a loaded body and its load case, and its
// solution by Gaussian elimination with partial pivoting.
#pragma once

#include "model/model.h"

#include <cstdint>
#include <functional>
#include <vector>

// Commit callback of MAIN_COMPUTE: builds m_amat, m_coupl and v_hmat for the loaded
// model, solves into v_sol, reports the outcome by a popup. Always returns 0.
int comp_mpf(
    int panel, int control, int event, void* callback_data, int event_data1, int event_data2);

// Solves m_amat * v_sol = v_hmat of size n in place; shows its own popups. 1 on success, 0 on a
// zero pivot (v_sol then untouched), -1 without a popup when go_on stopped it (gauss_solve).
int lin_solve(int n, const std::function<bool(double)>& go_on = {});

// The elimination itself on plain row tables, without any message: a (n rows of at least n
// entries) and b are overwritten, x (at least n entries) receives the solution. small_pivot,
// when given, is called for every pivot below 1e-10 before it is used. go_on, when given, is
// told the share of the elimination done (0 to 1) after every few hundredths of a second of work
// and stops it by answering false; the solution is the same to the bit with or without it.
// Returns 1, 0 at the first zero or NaN pivot, or -1 when go_on stopped it; x untouched but
// for 1 (a and b are then partly eliminated).
// took_part, when given, receives on 1 the steps each row of the result took part in (bit
// i % 64 of word j * ((n + 63) / 64) + i / 64 for row j and step i), and each such row keeps
// that step's factor left of the diagonal; it is left empty where the elimination ran without
// keeping them (at most 16 unknowns, or its working space not obtainable).
// threads: at most that many threads for a large system (0: the machine's thread_count()); the
// same bits on any number. A caller already inside a parallel_for task passes 1.
int gauss_solve(table_d& a,
                row_d& b,
                row_d& x,
                int n,
                void (*small_pivot)(),
                const std::function<bool(double)>& go_on = {},
                std::vector<std::uint64_t>* took_part = nullptr,
                int threads = 0);

// Assembly steps of comp_mpf on the model state; each expects the solution arrays obtained
// (zero-filled) for the current counts and load case.
void fill_amat();  // Ke block and one row and column per held degree of freedom
void fill_coupl(); // inertia coupling of the generalised coordinates to v_acc
void build_hmat(); // right-hand side from v_force and v_acc
