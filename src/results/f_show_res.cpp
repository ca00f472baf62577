// show_res: not built yet.
#include "results/results.h"

int show_res(int, int, int, void*, int, int)
{
    return 0;
}
