// body_dialect_text: the dialect in words, "Gr: three columns per mode; Ge: one block of nq
// columns per axis; m1 entries (row, mode, column)"; an absent block is left out.
#include "body/body.h"

std::string body_dialect_text(const body_dialect& d) {
    auto layout = [](int l) -> std::string {
        switch (l) {
            case BODY_LAYOUT_EITHER:
                return "either layout";
            case BODY_LAYOUT_AXIS_BLOCKS:
                return "one block of nq columns per axis";
            case BODY_LAYOUT_MODE_TRIPLES:
                return "three columns per mode";
            default:
                return "unknown";
        }
    };
    std::string s;
    if (d.gr_layout != BODY_LAYOUT_ABSENT)
        s += "Gr: " + layout(d.gr_layout) + "; ";
    if (d.ge_layout != BODY_LAYOUT_ABSENT)
        s += "Ge: " + layout(d.ge_layout) + "; ";
    switch (d.m1_order) {
        case BODY_M1_NONE:
            s += "no m1 entries";
            break;
        case BODY_M1_EITHER:
            s += "m1 entries in either index order";
            break;
        case BODY_M1_ROW_MODE_COLUMN:
            s += "m1 entries (row, mode, column)";
            break;
        case BODY_M1_ROW_COLUMN_MODE:
            s += "m1 entries (row, column, mode)";
            break;
        default:
            s += "m1 entries in an unknown index order";
    }
    return s;
}
