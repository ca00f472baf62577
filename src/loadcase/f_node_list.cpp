// click_node_list: not built yet.
#include "loadcase/loadcase.h"

int click_node_list(int, int, int, void*, int, int)
{
    return 0;
}
