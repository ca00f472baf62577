// read_sid: not built yet.
#include "sid/sid.h"

int read_sid(const char*)
{
    return 0;
}
