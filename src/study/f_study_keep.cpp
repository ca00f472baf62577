// study_keep: the modes a case keeps: k* is the smallest k whose e_k exists and is at most the
// tolerance (in percent, so e_k <= tolerance / 100); S_{k*} its modes. No such k: k* = 0 and
// nothing is kept.
#include "study/study.h"

void study_keep(const std::vector<truncation_point>& curve, double tolerance_pct, case_result* r) {
    r->keep = 0;
    r->keep_modes.clear();
    const double tol = tolerance_pct / 100.0;
    for (const truncation_point& p : curve)
        if (p.has_error && p.error <= tol) {
            r->keep = p.k;
            r->keep_modes = p.modes;
            return;
        }
}
