// res_limit: not built yet.
#include "results/results.h"

int res_limit(int, int, int, void*, int, int)
{
    return 0;
}
