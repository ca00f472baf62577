// alloc_ke_rows: the rows of the modal stiffness matrix, made when a reader reaches its block,
// so that a file that ends before it never holds modes_a x modes_a entries for nothing.
#include "model/model.h"

#include <new>

int alloc_ke_rows() {
    const int m = model.modes_a;
    // (their size was counted with the other tables' before any of them was made)
    try {
        for (int i = 0; i < m && i < static_cast<int>(model.m_ke.size()); i++)
            model.m_ke[i].assign(m, 0.0);
    } catch (const std::bad_alloc&) {
        for (row_d& r : model.m_ke)
            row_d().swap(r);
        return 0;
    }
    return 1;
}
