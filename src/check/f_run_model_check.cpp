// run_model_check: every check of the loaded model, in the order mass, inertia, stiffness,
// frequencies, effective mass, MAC, nodes, consistency, layout, with the file name, the node
// names and the mode labels that the main panel shows (a mode label is its row's text after
// the column escape), and the effective-mass table. The whole file is read once more for its
// blocks beyond the zeroth-order data: where its Me is not the identity, the frequencies are
// those of (Ke, Me) and the effective masses use Me^-1; where it is (or the file has no Me),
// every figure is that of mass-normalised modes. Returns 1, or 0 when no model is loaded;
// throws std::bad_alloc first when the checks' peak memory cannot be held.
#include "check/check.h"
#include "loadcase/loadcase.h"
#include "ui/ui.h"

int run_model_check(model_check* out, const std::function<bool(double)>& go_on) {
    const model_state& m = model;
    if (m.memory_flag != 1)
        return 0;
    // Refused at once when the peak cannot be held, not after the checks that come before it
    // (each a pass over Ke or the mode shapes: seconds for a model of many modes).
    if (!memory_fits(model_check_bytes(m.modes_a)))
        throw std::bad_alloc();
    // Told before each of the steps below, each a pass over the file, Ke or the shapes.
    const double steps = 8.0;
    double done = 0.0;
    const auto stopped = [&] { return go_on && !go_on(done++ / steps); };
    if (stopped())
        return 0;
    model_check c;
    GetCtrlVal(m.main_pnl, MAIN_SID_FILE, &c.file);
    c.nodes = m.nodes_a - 1;
    c.modes = m.modes_a;
    c.mass = m.body_mass;

    std::vector<std::string> labels;
    int rows = 0;
    GetNumListItems(m.main_pnl, MAIN_MODE_LIST, &rows);
    for (int k = 0; k < rows; k++) {
        std::string row;
        GetLabelFromIndex(m.main_pnl, MAIN_MODE_LIST, k, &row);
        const size_t at = row.find("\033p40l");
        labels.push_back(at == std::string::npos ? row : row.substr(at + 5));
    }

    check_document whole;
    read_check_document(m, &whole);
    if (stopped())
        return 0;
    std::vector<double> me;
    const bool normalised = modal_mass_matrix(whole, m.modes_a, &me);
    if (stopped())
        return 0;

    const std::vector<double> lambda = ke_eigenvalues(m);
    if (stopped())
        return 0;
    c.checks.push_back(check_mass(m));
    c.checks.push_back(check_inertia(m));
    c.checks.push_back(check_stiffness(m, lambda));
    if (stopped())
        return 0;
    if (normalised) {
        c.frequencies = frequency_table(m, lambda, labels);
        c.checks.push_back(check_frequencies(m, c.frequencies, labels));
        c.checks.push_back(
            check_effective_mass(m, c.effective_mass_percent, c.effective_inertia_percent));
    } else {
        c.frequencies = generalized_frequency_table(m, me);
        c.checks.push_back(check_frequencies(m, c.frequencies, labels, false));
        c.checks.push_back(
            check_effective_mass_me(m, me, c.effective_mass_percent, c.effective_inertia_percent));
    }
    if (stopped())
        return 0;
    c.checks.push_back(check_mac(m, &c.mac_pairs));
    if (stopped())
        return 0;
    c.checks.push_back(check_nodes(m, node_names()));
    return_free_memory(); // the node check's grid and copies would otherwise stay resident
    c.checks.push_back(check_consistency(whole));
    c.checks.push_back(check_layout(whole));
    if (stopped())
        return 0;
    c.mode_table = effective_mass_table(m, normalised ? nullptr : &me);
    *out = std::move(c);
    return 1;
}
