// node_done: not built yet.
#include "loadcase/loadcase.h"

int node_done(int, int, int, void*, int, int)
{
    return 0;
}
