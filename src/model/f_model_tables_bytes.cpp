// model_tables_bytes: an estimate of the memory that the body and load-case tables for nodes_a
// and modes_a take, rows and their bookkeeping included; 0 for counts below 2 and 1.
#include "model/model.h"

double model_tables_bytes() {
    const int n = model.nodes_a;
    const int m = model.modes_a;
    if (n < 2 || m < 1)
        return 0.0;
    // A row costs its vector (24 bytes) and the allocator's header (16) beside its data; the
    // load-case tables are counted as a case that sets every node would fill them (their pages
    // are made as they are set); each node also gets a list row of about 200 bytes while the
    // file is read.
    const double row = 40.0;
    const double list_row = 200.0;
    return 5.0 * n * sizeof(double) + 6.0 * m * n * sizeof(double) +
           6.0 * n * (sizeof(double) + sizeof(signed char)) + m * (12.0 + m) * sizeof(double) +
           (7.0 + 4.0 * m + 6.0 * m) * row + list_row * n;
}
