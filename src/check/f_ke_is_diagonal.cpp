// ke_is_diagonal: true when every off-diagonal entry of the modal stiffness matrix Ke is
// exactly 0 (the modes are then decoupled and each diagonal entry belongs to its mode).
#include "check/check.h"

bool ke_is_diagonal(const model_state& m) {
    for (int i = 0; i < m.modes_a; i++)
        for (int j = 0; j < m.modes_a; j++)
            if (i != j && m.m_ke[i][j] != 0.0)
                return false;
    return true;
}
