// exit_programme: not built yet.
#include "main/app.h"

int exit_programme(int, int, int, void*, int, int)
{
    return 0;
}
