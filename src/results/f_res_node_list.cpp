// res_node_list: not built yet.
#include "results/results.h"

int res_node_list(int, int, int, void*, int, int)
{
    return 0;
}
