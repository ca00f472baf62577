// comp_mpf: not built yet.
#include "solver/solver.h"

int comp_mpf(int, int, int, void*, int, int)
{
    return 0;
}
