// batch_note: one diagnostic line of the batch command's own on stderr.
#include "batch/batch.h"

#include <cstdio>

void batch_note(const std::string& text) {
    std::fprintf(stderr, "velmora-report: note: %s\n", text.c_str());
}
