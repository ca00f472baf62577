// lin_solve: not built yet.
#include "solver/solver.h"

int lin_solve(int)
{
    return 0;
}
