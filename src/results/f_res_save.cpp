// res_save: not built yet.
#include "results/results.h"

int res_save(int, int, int, void*, int, int)
{
    return 0;
}
