// open_case: not built yet.
#include "loadcase/loadcase.h"

int open_case(int, int, int, void*, int, int)
{
    return 0;
}
