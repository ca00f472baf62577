// return_free_memory: hands the memory that the process has freed but the allocator still keeps
// (the rows of a system matrix, the working arrays of a truncation curve, what threads freed)
// back to the system, so that what stays resident after a large command is what it keeps.
// Nothing is moved or released that is in use; where the C library offers no way, it does
// nothing.
#include "model/model.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void return_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
