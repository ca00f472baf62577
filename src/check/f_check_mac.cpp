// check_mac: the modal assurance criterion MAC(a, b) = (phi_a . phi_b)^2 / ((phi_a . phi_a)
// (phi_b . phi_b)) of every pair of modes, from the translational shapes at all file nodes.
// A warning when a pair lies above 0.9 (the nodes cannot tell the two modes apart), when a
// shape is zero at every node, or when a shape holds a value that is not finite. The pairs
// above 0.9 go to `pairs`, ordered by a then b.
#include "check/check.h"

#include <cmath>

namespace {

std::string mode_list(const std::vector<int>& modes) {
    std::string s;
    for (size_t k = 0; k < modes.size() && k < 8; k++)
        s += (k ? ", " : "") + std::to_string(modes[k]);
    if (modes.size() > 8)
        s += " and " + std::to_string(modes.size() - 8) + " more";
    return s;
}

} // namespace

check_item check_mac(const model_state& m, std::vector<mac_pair>* pairs) {
    check_item r{"mac", CHECK_PASS, ""};
    pairs->clear();
    const int modes = m.modes_a;
    std::vector<int> scale;
    const std::vector<double> g = mode_gram(m, &scale);
    auto gram = [&](int a, int b) { return g[static_cast<size_t>(a) * modes + b]; };
    std::vector<int> zero, not_finite;
    for (int a = 0; a < modes; a++) {
        if (!std::isfinite(gram(a, a)))
            not_finite.push_back(a + 1);
        else if (gram(a, a) == 0.0)
            zero.push_back(a + 1);
    }
    double largest = -1.0;
    int la = 0, lb = 0;
    for (int a = 0; a < modes; a++) {
        const double gaa = gram(a, a);
        if (!(std::isfinite(gaa) && gaa > 0.0))
            continue;
        for (int b = a + 1; b < modes; b++) {
            const double gbb = gram(b, b), gab = gram(a, b);
            if (!(std::isfinite(gbb) && gbb > 0.0))
                continue;
            const double mac = gab * gab / (gaa * gbb);
            if (mac > largest) {
                largest = mac;
                la = a + 1;
                lb = b + 1;
            }
            if (mac > 0.9)
                pairs->push_back({a + 1, b + 1, mac});
        }
    }
    if (largest < 0.0)
        r.text = "no pair of modes to compare";
    else if (pairs->empty())
        r.text = "no pair above 0.9 (largest " + check_number(largest) + ", modes " +
                 std::to_string(la) + " and " + std::to_string(lb) + ")";
    if (!pairs->empty()) {
        r.status = CHECK_WARNING;
        r.text = std::to_string(pairs->size()) + (pairs->size() == 1 ? " pair" : " pairs") +
                 " above 0.9, the nodes cannot tell "
                 "them apart:";
        for (size_t k = 0; k < pairs->size() && k < 4; k++)
            r.text += std::string(k ? "," : "") + " modes " + std::to_string((*pairs)[k].a) +
                      " and " + std::to_string((*pairs)[k].b) + " (" +
                      check_number((*pairs)[k].mac) + ")";
        if (pairs->size() > 4)
            r.text += ", and " + std::to_string(pairs->size() - 4) + " more";
    }
    if (!zero.empty()) {
        r.status = CHECK_WARNING;
        r.text += "; zero at every node: mode" + std::string(zero.size() > 1 ? "s " : " ") +
                  mode_list(zero);
    }
    if (!not_finite.empty()) {
        r.status = CHECK_WARNING;
        r.text += "; not finite: mode" + std::string(not_finite.size() > 1 ? "s " : " ") +
                  mode_list(not_finite);
    }
    return r;
}
