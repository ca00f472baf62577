// load_file: not built yet.
#include "main/app.h"

int load_file(int, int, int, void*, int, int)
{
    return 0;
}
