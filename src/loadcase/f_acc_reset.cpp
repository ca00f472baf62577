// acc_reset: not built yet.
#include "loadcase/loadcase.h"

int acc_reset(int, int, int, void*, int, int)
{
    return 0;
}
