// Diagnostics of a load case and its solution, for the engineer who asks before the ranking:
// can the body's modes carry this load at all (the alignment of the loads with the modes), how
// the strain energy of the solution shares out among the modes, and, when the elimination
// fails or meets small pivots, what in the held degrees of freedom causes it (too many holds,
// holds that depend on others, rigid motions that no hold fixes).
#pragma once

#include "model/model.h"

#include <string>
#include <utility>
#include <vector>

// The alignment r of a load with the modes: r = max_i |g_i| / (max_j ||s_j|| * ||f||), g the
// modal loads, s_j mode j's part of the load's transformation and f the load. By the
// Cauchy-Schwarz inequality 0 <= r <= 1; r = 0 when no mode is touched by a load that is not
// zero. `given` is 0 when the load is zero (r is then not defined).
struct alignment_value {
    int given = 0;
    double r = 0.0;
};
struct load_alignment {
    alignment_value loads;  // the nodal loads: s_j = mode j's six shape entries (phi and psi) at
                            // every loaded node, f = the six loads there
    alignment_value motion; // the reference frame's motion: g = the modal inertia loads of the
                            // twelve values of v_acc, s_j = mode j's coupling row (Ct, Cr, Oe),
                            // f = the twelve values
};
// The alignment of nodal loads `loads` (flattened columns 6k + j with their values, ascending,
// each non-zero) and of the motion `acc` (v_acc's twelve values) with the modes of m.
load_alignment load_alignment_of(const model_state& m,
                                 const std::vector<std::pair<int, double>>& loads,
                                 const double acc[12]);
// The same for a load case as a load-case file holds it (signed angular velocities).
load_alignment case_alignment(const model_state& m, const load_case& lc);
// An alignment below this, for a load that is not zero, is worth a warning.
constexpr double alignment_floor = 1e-6;
// The start of the warning's text, by which it is known.
extern const char alignment_warning_head[];
// The warning of an alignment, when the load case has a load and every part of it that is
// given (loads, motion) is below alignment_floor: "The modes hardly respond to this load
// (alignment 3.2e-09): ..." with the larger of the two; none otherwise.
std::vector<std::string> alignment_warnings(const load_alignment& a);
// Appends {"loads": r, "motion": r} (null where that load is zero) to *out.
void json_alignment(std::string* out, const load_alignment& a);

// Every mode's share of the strain energy of the solution in m, in percent:
// 100 q_i (Ke q)_i / (q^T Ke q), sums in index order; NaN for every mode when q^T Ke q is 0 or
// not finite.
std::vector<double> strain_energy_percent(const model_state& m);

// What makes the system of the held columns `held` (6k + j, ascending) singular or
// ill-conditioned, one line a finding, for a loaded model:
// the count of the holds against the 6 + modes coordinates; the holds whose rows of the
// transformation depend on those of the holds before them (the rank from a column-pivoting
// Householder QR with the relative threshold 1e-10), each named "node <name> <dof>"; the rigid
// motions that no hold fixes ("X, ALPHA are free: ..."). When none of these is found, a line
// that says so.
std::vector<std::string> constraint_diagnosis(const model_state& m, const std::vector<int>& held);
// The held columns of the loaded model's current load case (v_constr of the file nodes).
std::vector<int> held_columns(const model_state& m);
// `lines` joined by "\n", each prefixed by `prefix`.
std::string diagnosis_text(const std::vector<std::string>& lines, const std::string& prefix);
