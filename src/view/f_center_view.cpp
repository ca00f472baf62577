// center_view: not built yet.
#include "view/view.h"

int center_view(int, int, int, void*, int, int)
{
    return 0;
}
