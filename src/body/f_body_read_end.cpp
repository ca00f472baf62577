// body_read_end: the end of the file. An error when the grammar is not complete; else the
// dialect is found and the first-order entries put into canonical order (row, mode, column)
// where the file wrote them as (row, column, mode). Returns 1, or 0 with *r.error set.
#include "body/body.h"

int body_read_end(body_reader& r) {
    if (!body_read_done(r)) {
        *r.error = "line " + std::to_string(r.line + 1) + ": end of file; " + body_read_expected(r);
        return 0;
    }
    body_document& d = *r.doc;
    d.dialect.m1_order = body_find_m1_order(d);
    if (d.dialect.m1_order == BODY_M1_ROW_COLUMN_MODE) {
        for (body_node& n : d.nodes_list)
            for (body_block& b : n.blocks)
                b.swap_m1_indices();
        for (body_block& b : d.blocks)
            b.swap_m1_indices();
    }
    d.dialect.gr_layout = body_find_layout(d, BODY_GR);
    d.dialect.ge_layout = body_find_layout(d, BODY_GE);
    return 1;
}
