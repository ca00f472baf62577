// A large body for the view benchmarks: a gently curved plate whose nodes are spread over the
// whole graph (about one node per two pixels, so the drawing cannot merge them), the origin
// last, and a few bending mode shapes; the mode list, amplitude and speed as a load leaves
// them, and the animation's controls usable.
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
    // Columns along x, rows along y: 12 by 10 model units, drawn 480 by 400 graph units.
    const int cols = static_cast<int>(std::ceil(std::sqrt(file_nodes * 1.2)));
    const int rows = (file_nodes + cols - 1) / cols;
    for (int n = 0; n < file_nodes; n++) {
        const double x = 12.0 * (n % cols) / cols;
        const double y = 10.0 * (n / cols) / rows;
        model.pos_nodes[0][n] = x;
        model.pos_nodes[1][n] = y;
        model.pos_nodes[2][n] = 0.5 * std::sin(x) * std::cos(y);
        for (int m = 0; m < modes; m++) {
            const double k = (m + 1) * 3.141592653589793 / 12.0;
            model.phi_nodes[0][m][n] = 0.2 * std::cos(k * x);
            model.phi_nodes[1][m][n] = 0.3 * std::sin(k * x) * (y / 10.0);
            model.phi_nodes[2][m][n] = std::sin(k * x);
        }
    }
    for (int d = 0; d < 2; d++)
        model.plot_nodes[d] = model.pos_nodes[d];
    // A view that fills the graph: scaled and shifted into the 530 x 445 area.
    model.zoom_bas = 40.0;
    model.trans_x = 25;
    model.trans_y = 20;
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
