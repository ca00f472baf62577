// model_reset: puts the whole model state back to its start values (also used by tests).
// Every integer and double 0, no tables, m_rot the identity, zoom_bas = f_zoom = 1.
#include "model/model.h"

model_state model;

void model_reset() {
    model = model_state{};
    for (int i = 0; i < 3; i++)
        model.m_rot[i][i] = 1.0;
    model.zoom_bas = 1.0;
    model.f_zoom = 1.0;
}
