// reset_view: not built yet.
#include "view/view.h"

int reset_view(int, int, int, void*, int, int)
{
    return 0;
}
