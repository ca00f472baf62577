// display_info: not built yet.
#include "main/app.h"

int display_info(int, int, int, void*, int, int)
{
    return 0;
}
