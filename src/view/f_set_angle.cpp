// set_angle: not built yet.
#include "view/view.h"

int set_angle(int, int, int, void*, int, int)
{
    return 0;
}
