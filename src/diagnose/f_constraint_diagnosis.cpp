// constraint_diagnosis: why the system of a set of held degrees of freedom is singular or
// ill-conditioned. Each hold p at column c adds the constraint row t_p = column c of the
// degree-of-freedom transformation (the six frame rows, then the modes' shapes); the system is
// regular when these rows are independent and when no rigid motion of the frame leaves every
// held degree of freedom in place (the frame coordinates have no stiffness of their own).
// The findings, one line each:
// - the count of the holds against the 6 + modes coordinates;
// - the rank of the holds' rows (a column-pivoting Householder QR of the rows as columns, with
//   the relative threshold 1e-10) and, when it is below their count, the holds that depend on
//   the holds before them in multiplier order (a hold is independent when it raises the rank
//   of the independent holds before it), each as "node <name> <dof>" (at most 20 named);
// - the frame coordinates that no hold fixes: walking X, Y, Z, ALPHA, BETA, GAMMA in turn, a
//   coordinate is fixed when its column of the holds' frame part raises the rank of the
//   columns fixed before it, else it is free ("X, ALPHA are free: ...");
// - when neither is found, a line that says where else to look.
#include "diagnose/diagnose.h"
#include "ui/ui.h"

#include <Eigen/Dense>

namespace {

const char* const dof_names[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
const char* const frame_names[6] = {"X", "Y", "Z", "ALPHA", "BETA", "GAMMA"};
const double rel_threshold = 1e-10;
const size_t named_at_most = 20;

int rank_of(const Eigen::MatrixXd& a) {
    if (a.rows() == 0 || a.cols() == 0)
        return 0;
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    qr.setThreshold(rel_threshold);
    return static_cast<int>(qr.rank());
}

// The columns of `a` that depend on the columns before them, walking them in order: a column
// is kept when it raises the rank (as rank_of finds it) of the columns kept before it. Once
// `rank` columns are kept (the rank of the whole), every further column depends on them.
std::vector<int> dependent_columns(const Eigen::MatrixXd& a, int rank) {
    std::vector<int> out, kept;
    for (Eigen::Index p = 0; p < a.cols(); p++) {
        bool raises = static_cast<int>(kept.size()) < rank;
        if (raises) {
            Eigen::MatrixXd cols(a.rows(), static_cast<Eigen::Index>(kept.size()) + 1);
            for (size_t i = 0; i < kept.size(); i++)
                cols.col(static_cast<Eigen::Index>(i)) = a.col(kept[i]);
            cols.col(static_cast<Eigen::Index>(kept.size())) = a.col(p);
            raises = rank_of(cols) > static_cast<int>(kept.size());
        }
        if (raises)
            kept.push_back(static_cast<int>(p));
        else
            out.push_back(static_cast<int>(p));
    }
    return out;
}

std::string node_dof(const model_state& m, int c) {
    const int k = c / 6;
    const std::string& name = m.name_nodes[k];
    int same = 0;
    for (const std::string& n : m.name_nodes)
        same += n == name;
    std::string s = "node " + name;
    if (same > 1)
        s += " (index " + std::to_string(k) + ")";
    return s + " " + dof_names[c % 6];
}

} // namespace

std::vector<std::string> constraint_diagnosis(const model_state& m, const std::vector<int>& held) {
    std::vector<std::string> out;
    const int h = static_cast<int>(held.size()), n_g = m.modes_a + 6;
    std::string line;
    AppendPrintf(&line, "%d held degrees of freedom against 6 + %d coordinates (frame and modes)",
                 h, m.modes_a);
    if (h > n_g)
        AppendPrintf(&line, ": at most %d holds can be independent", n_g);
    out.push_back(line);

    Eigen::MatrixXd rows(n_g, h); // column p: the transformation's column of hold p
    for (int p = 0; p < h; p++)
        for (int r = 0; r < n_g; r++)
            rows(r, p) = tmarker_entry(m, r, static_cast<size_t>(held[p]));
    const int rank = rank_of(rows);
    bool found = false;
    if (rank < h) {
        found = true;
        const std::vector<int> dep = dependent_columns(rows, rank);
        line.clear();
        AppendPrintf(&line, "%d of the %d held degrees of freedom %s on the others (rank %d)",
                     static_cast<int>(dep.size()), h, dep.size() == 1 ? "depends" : "depend", rank);
        for (size_t i = 0; i < dep.size() && i < named_at_most; i++)
            line += (i ? ", " : ": ") + node_dof(m, held[dep[i]]);
        if (dep.size() > named_at_most)
            AppendPrintf(&line, " and %d more", static_cast<int>(dep.size() - named_at_most));
        out.push_back(line);
    }

    // The frame part: hold p moves with coordinate a by the entry (a, held[p]).
    Eigen::MatrixXd frame(h, 6);
    for (int p = 0; p < h; p++)
        for (int a = 0; a < 6; a++)
            frame(p, a) = tmarker_frame(m, a, static_cast<size_t>(held[p]));
    const std::vector<int> free = dependent_columns(frame, rank_of(frame));
    if (!free.empty()) {
        found = true;
        line.clear();
        for (size_t i = 0; i < free.size(); i++)
            line += (i ? ", " : "") + std::string(frame_names[free[i]]);
        line += free.size() > 1 ? " are free: hold a node in them" : " is free: hold a node in it";
        line += " or load the body free-free";
        out.push_back(line);
    }
    if (!found)
        out.push_back("the holds are independent and fix every rigid motion: look at Ke (a mode "
                      "without stiffness) and at the scale of the model's values");
    return out;
}
