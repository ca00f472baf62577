// body_gyro_column: the 1-based column of mode k and axis j (1..3) in Gr or Ge: three columns
// per mode, 3 (k-1) + j, or the axes as blocks of nq columns, (j-1) nq + k.
#include "body/body.h"

int body_gyro_column(int layout, int nq, int k, int j) {
    if (layout == BODY_LAYOUT_MODE_TRIPLES)
        return 3 * (k - 1) + j;
    return (j - 1) * nq + k;
}
