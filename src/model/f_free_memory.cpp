// free_memory: releases every body and load-case table when memory_flag is 1, then clears the
// flag. The fixed-size values (m_inertia, m_dcm, body_mass, v_acc, the view) and the counts
// keep their values.
#include "model/model.h"

template <typename T> static void release(T& v) {
    T().swap(v);
}

void free_memory() {
    if (model.memory_flag != 1)
        return;
    release(model.phi_nodes);
    release(model.psi_nodes);
    release(model.pos_nodes);
    release(model.plot_nodes);
    release(model.m_ke);
    release(model.m_cr);
    release(model.m_oe);
    release(model.m_ct);
    release(model.v_force);
    release(model.v_constr);
    release(model.name_nodes);
    model.memory_flag = 0;
}
