// translate_view: not built yet.
#include "view/view.h"

int translate_view(int, int, int, void*, int, int)
{
    return 0;
}
