// model_check_bytes: the peak memory of the model check, as mode_gram and ke_eigenvalues count
// theirs: the Gram matrix and its copy with a block of 3 x 512 shape rows (8 (1536 M + 2 M^2)
// bytes), which covers Ke's symmetric part and the solver's copy (16 M^2 bytes).
#include "check/check.h"

double model_check_bytes(int modes) {
    const double m = modes;
    return 8.0 * (3.0 * 512.0 * m + 2.0 * m * m);
}
