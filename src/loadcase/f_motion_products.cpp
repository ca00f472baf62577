// motion_products: v_acc of a motion (ddX, ddY, ddZ, ddALPHA, ddBETA, ddGAMMA, dALPHA, dBETA,
// dGAMMA, angular velocities signed): the nine values, then v_acc[9..11] the products
// dALPHA*dBETA, dBETA*dGAMMA, dGAMMA*dALPHA of the signed values, and v_acc[6..8] their squares.
#include "loadcase/loadcase.h"

void motion_products(const double values[9], double acc[12]) {
    for (int i = 0; i < 9; i++)
        acc[i] = values[i];
    acc[9] = values[6] * values[7];
    acc[10] = values[7] * values[8];
    acc[11] = values[8] * values[6];
    acc[6] = values[6] * values[6];
    acc[7] = values[7] * values[7];
    acc[8] = values[8] * values[8];
}
