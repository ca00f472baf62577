// acc_done: not built yet.
#include "loadcase/loadcase.h"

int acc_done(int, int, int, void*, int, int)
{
    return 0;
}
