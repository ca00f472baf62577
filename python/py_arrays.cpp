// The numpy views of a body and a result: copies of the core's row tables (which are not one
// block of memory), made once per object on first use and marked read-only, so that they can be
// handed out again without copying and no one changes a cached copy by mistake.
#include "py_body.h"
#include "results/results.h"

#include <cstring>

namespace {

const char* const dof_names[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};

// A [rows][cols] table of the model as a rows x cols array.
py::array table(const table_d& t, int rows, int cols) {
    py::array_t<double> a = new_array({rows, cols});
    auto w = a.mutable_unchecked<2>();
    for (int i = 0; i < rows; i++)
        for (int j = 0; j < cols; j++)
            w(i, j) = t[i][j];
    return a;
}

// A [3][modes][nodes_a] table of mode shapes as an n x 3 x modes array (file nodes only).
py::array shapes_array(const table3_d& t, int n, int modes) {
    py::array_t<double> a = new_array({n, 3, modes});
    auto w = a.mutable_unchecked<3>();
    for (int d = 0; d < 3; d++)
        for (int m = 0; m < modes; m++)
            for (int k = 0; k < n; k++)
                w(k, d, m) = t[d][m][k];
    return a;
}

py::array vector(const double* v, int n) {
    py::array_t<double> a = new_array({n});
    std::memcpy(a.mutable_data(), v, sizeof(double) * n);
    return a;
}

} // namespace

py::object py_body::array(const char* which) {
    if (arrays_.contains(which))
        return arrays_[which];
    core_access in_core; // the session's tables are the global ones while a call runs on it
    const model_state& m = s_.model;
    const model_state& shapes = *tables_; // positions and mode shapes, shared with the results
    const int n = m.nodes_a - 1, modes = m.modes_a;
    py::array a;
    if (!std::strcmp(which, "positions")) {
        py::array_t<double> p = new_array({n, 3});
        auto w = p.mutable_unchecked<2>();
        for (int k = 0; k < n; k++)
            for (int d = 0; d < 3; d++)
                w(k, d) = shapes.pos_nodes[d][k];
        a = p;
    } else if (!std::strcmp(which, "phi")) {
        a = shapes_array(shapes.phi_nodes, n, modes);
    } else if (!std::strcmp(which, "psi")) {
        a = shapes_array(shapes.psi_nodes, n, modes);
    } else if (!std::strcmp(which, "mdcm")) {
        a = vector(m.m_dcm, 3);
    } else if (!std::strcmp(which, "J")) {
        py::array_t<double> j = new_array({3, 3});
        std::memcpy(j.mutable_data(), m.m_inertia, sizeof m.m_inertia);
        a = j;
    } else if (!std::strcmp(which, "Ct")) {
        a = table(m.m_ct, modes, 3);
    } else if (!std::strcmp(which, "Cr")) {
        a = table(m.m_cr, modes, 3);
    } else if (!std::strcmp(which, "Oe")) {
        a = table(m.m_oe, modes, 6);
    } else if (!std::strcmp(which, "Ke")) {
        a = table(m.m_ke, modes, modes);
    } else {
        throw std::logic_error(std::string("velmora: no array ") + which);
    }
    arrays_[which] = freeze(a);
    return arrays_[which];
}

py::array py_result::q() const {
    core_access in_core;
    lend l(*this);
    return freeze(vector(base->v_sol.data() + 6, base->modes_a));
}

py::array py_result::frame() const {
    core_access in_core;
    lend l(*this);
    return freeze(vector(base->v_sol.data(), 6));
}

py::list py_result::reactions() const {
    core_access in_core;
    lend l(*this);
    const model_state& sol = *base;
    py::list out;
    std::vector<int> held(static_cast<size_t>(6) * (sol.nodes_a - 1), 0);
    for (const case_node_entry& e : sol.sol_case.nodes)
        for (int d = 0; d < 6; d++)
            held[6 * static_cast<size_t>(e.node) + d] = e.hold[d];
    size_t j = static_cast<size_t>(sol.modes_a) + 6;
    for (size_t c = 0; c < held.size(); c++)
        if (held[c] == 1)
            out.append(
                py::make_tuple(to_py_str(body->names[c / 6]), dof_names[c % 6], sol.v_sol[j++]));
    return out;
}

py::array py_result::displacement() const {
    core_access in_core;
    lend l(*this);
    const model_state& sol = *base;
    const int n = sol.nodes_a - 1;
    py::array_t<double> a = new_array({n, 6});
    double* out = a.mutable_data();
    for (int k = 0; k < n; k++)
        modal_displacement(sol, sol.v_sol.data() + 6, k, out + 6 * k);
    return freeze(a);
}

py::array py_result::node_percent(int k) const {
    core_access in_core;
    lend l(*this);
    const model_state& sol = *base;
    if (k < 0 || k >= sol.nodes_a - 1)
        throw py::index_error("node index " + std::to_string(k) + " is not one of the body's " +
                              std::to_string(sol.nodes_a - 1) + " nodes");
    py::array_t<double> a = new_array({6, sol.modes_a});
    for (int d = 0; d < 6; d++)
        dof_percent(sol, k, d, a.mutable_data() + static_cast<size_t>(d) * sol.modes_a);
    return a;
}
