// The solver: assembly of the constrained system and its solution by Gaussian elimination.
#pragma once

int comp_mpf(int panel, int control, int event, void* callback_data, int event_data1,
             int event_data2);
// Solves m_amat * v_sol = v_hmat of size n in place; 1 on success, 0 on a zero pivot.
int lin_solve(int n);
