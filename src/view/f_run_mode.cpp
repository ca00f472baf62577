// run_mode: not built yet.
#include "view/view.h"

int run_mode(int, int, int, void*, int, int)
{
    return 0;
}
