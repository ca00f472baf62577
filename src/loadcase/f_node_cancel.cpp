// node_cancel: not built yet.
#include "loadcase/loadcase.h"

int node_cancel(int, int, int, void*, int, int)
{
    return 0;
}
