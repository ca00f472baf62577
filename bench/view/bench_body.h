// A large body for the view benchmarks: nodes on a ring of stacked circles (a tube 10 long,
// radius 1), the origin last, and a few bending and breathing mode shapes; the mode list,
// amplitude and speed as a load leaves them, the animation's controls usable.
#pragma once

#include "model/model.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <string>

inline bool bench_build_body(int file_nodes, int modes) {
    model.nodes_a = file_nodes + 1;
    model.modes_a = modes;
    if (!alloc_model_tables()) {
        std::fprintf(stderr, "cannot hold a body of %d nodes\n", file_nodes);
        return false;
    }
    const int ring = 200;
    for (int n = 0; n < file_nodes; n++) {
        const double t = 6.283185307179586 * (n % ring) / ring;
        const double z = 10.0 * (n / ring) / (file_nodes / ring + 1);
        model.pos_nodes[0][n] = std::cos(t);
        model.pos_nodes[1][n] = std::sin(t);
        model.pos_nodes[2][n] = z;
        for (int m = 0; m < modes; m++) {
            const double k = (m + 1) * 3.141592653589793 * z / 10.0;
            model.phi_nodes[0][m][n] = 0.1 * std::sin(k);
            model.phi_nodes[1][m][n] = 0.05 * std::cos(k + t);
            model.phi_nodes[2][m][n] = 0.02 * std::sin(t * (m + 1));
        }
    }
    for (int d = 0; d < 3; d++)
        model.plot_nodes[d] = model.pos_nodes[d];
    // A view that fills the graph: scaled and shifted into the 530 x 445 area.
    model.zoom_bas = 20.0;
    model.trans_x = 265;
    model.trans_y = 222;
    for (int m = 0; m < modes; m++) {
        const std::string label = "Nr. " + std::to_string(m + 1) + ":\033p40lmode";
        InsertListItem(model.main_pnl, MAIN_MODE_LIST, -1, label.c_str(), m);
    }
    SetCtrlVal(model.main_pnl, MAIN_AMPLITUDE, 1.0);
    SetCtrlVal(model.main_pnl, MAIN_SPEED, 1.0);
    for (int c : {MAIN_MODE_LIST, MAIN_AMPLITUDE, MAIN_SPEED, MAIN_RUN_MODE, MAIN_STOP_MODE})
        SetCtrlAttribute(model.main_pnl, c, ATTR_DIMMED, 0);
    return true;
}
