// set_acc: not built yet.
#include "loadcase/loadcase.h"

int set_acc(int, int, int, void*, int, int)
{
    return 0;
}
