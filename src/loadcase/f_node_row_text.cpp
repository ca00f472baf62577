// node_row_text: the text of a node list row. Starts from `label`'s text up to and including its
// first ':' (the "Node <name>:" title; the whole label when it has no ':'), appends the position
// part with x, y, z, then "\033p480l" and "  <label>" for each held degree of freedom (constr[j]
// non-zero) and 11 blanks and "  <load label><value %.1f>" for each load that differs from 0.0.
// Numbers are printed in the "C" locale whatever the process locale is; the text is never cut.
#include "loadcase/loadcase.h"
#include "ui/ui.h"

std::string node_row_text(const std::string& label,
                          double x,
                          double y,
                          double z,
                          const int constr[6],
                          const double force[6]) {
    static const char* const dof_labels[6] = {"TX", "TY", "TZ", "RX", "RY", "RZ"};
    static const char* const load_labels[6] = {"FX=", "FY=", "FZ=", "LX=", "LY=", "LZ="};
    size_t colon = label.find(':');
    std::string row = colon == std::string::npos ? label : label.substr(0, colon + 1);
    AppendPrintf(&row, "\033p150lx: %1.6E\033p260ly: %1.6E\033p370lz: %1.6E", x, y, z);
    bool first = true;
    for (int j = 0; j < 6; j++) {
        if (!constr[j])
            continue;
        if (first)
            row += "\033p480l";
        first = false;
        row += "  ";
        row += dof_labels[j];
    }
    first = true;
    for (int j = 0; j < 6; j++) {
        if (force[j] == 0.0)
            continue;
        if (first)
            row += "           ";
        first = false;
        row += "  ";
        row += load_labels[j];
        AppendPrintf(&row, "%.1f", force[j]);
    }
    return row;
}
