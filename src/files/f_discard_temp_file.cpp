// discard_temp_file: removes a temporary file that will not be used (an unnamed one vanishes
// when it is closed) and closes it.
#include "files/files.h"

#include <cstdio>
#include <unistd.h>

void discard_temp_file(temp_file* t) {
    if (!t->name.empty())
        std::remove(t->name.c_str());
    t->name.clear();
    if (t->fd >= 0)
        close(t->fd);
    t->fd = -1;
}
