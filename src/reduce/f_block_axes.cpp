// block_axes: what the row and column index of each block of a body run over. Node blocks: origin
// and AP plain (their first-order terms carry the mode in the middle index), phi and psi modal
// columns. Body blocks: mdCM and J plain; Ct, Cr, Oe and ksigma modal rows; Me, Ke and De modal
// rows and columns; Gr the three axes times the modes in its columns, Ge that and modal rows.
#include "reduce/reduce.h"

#include <cstring>

bool block_axes(const std::string& name, int* row_axis, int* col_axis) {
    static const struct {
        const char* name;
        int row, col;
    } table[] = {
        {"origin", AXIS_PLAIN, AXIS_PLAIN}, {"phi", AXIS_PLAIN, AXIS_MODAL},
        {"psi", AXIS_PLAIN, AXIS_MODAL},    {"AP", AXIS_PLAIN, AXIS_PLAIN},
        {"mdCM", AXIS_PLAIN, AXIS_PLAIN},   {"J", AXIS_PLAIN, AXIS_PLAIN},
        {"Ct", AXIS_MODAL, AXIS_PLAIN},     {"Cr", AXIS_MODAL, AXIS_PLAIN},
        {"Me", AXIS_MODAL, AXIS_MODAL},     {"Gr", AXIS_PLAIN, AXIS_GYRO},
        {"Ge", AXIS_MODAL, AXIS_GYRO},      {"Oe", AXIS_MODAL, AXIS_PLAIN},
        {"ksigma", AXIS_MODAL, AXIS_PLAIN}, {"Ke", AXIS_MODAL, AXIS_MODAL},
        {"De", AXIS_MODAL, AXIS_MODAL},
    };
    for (const auto& e : table)
        if (name == e.name) {
            *row_axis = e.row;
            *col_axis = e.col;
            return true;
        }
    return false;
}
