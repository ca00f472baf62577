// res_close: not built yet.
#include "results/results.h"

int res_close(int, int, int, void*, int, int)
{
    return 0;
}
