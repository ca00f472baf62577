// model_tables_fit: whether the body and load-case tables for nodes_a and modes_a can be held:
// counts of at least 2 (a file node and the frame origin) and 1, and an estimated size that
// memory_fits grants. Checked before anything is allocated, so an impossible size costs nothing.
#include "model/model.h"

bool model_tables_fit() {
    if (model.nodes_a < 2 || model.modes_a < 1)
        return false;
    return memory_fits(model_tables_bytes());
}
