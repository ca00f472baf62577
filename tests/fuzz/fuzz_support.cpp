// Fuzz target support (see fuzz_support.h).
#include "fuzz_support.h"

#include "main/app.h"
#include "model/model.h"
#include "sid/sid.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

// The started flag lets the setup run once per process, so panels and model state carry over from
// one input to the next.
void fuzz_start() {
    static bool started = false;
    if (started)
        return;
    started = true;
    headless_reset();
    headless_print_popups(PRINT_NONE);
    if (!init_panels())
        fuzz_finding("the panels cannot be loaded");
}

// Each slot, 0 to 3, keeps one memory file open for the whole process. A returned path therefore
// shows new bytes after the next call with the same slot.
std::string fuzz_file(const uint8_t* bytes, size_t size, int slot) {
    static int fds[4] = {-1, -1, -1, -1};
    int& fd = fds[slot];
    if (fd < 0)
        fd = memfd_create("velmora-fuzz", MFD_CLOEXEC);
    // Emptying the file first keeps the tail of a longer earlier input from following a shorter
    // one.
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, bytes, size, 0) != static_cast<ssize_t>(size)))
        fuzz_finding("the memory file cannot be written");
    return "/proc/self/fd/" + std::to_string(fd);
}

void fuzz_finding(const char* what) {
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

bool fuzz_small_model_input(const uint8_t* data,
                            size_t size,
                            const std::string& no_case,
                            std::string* model_text,
                            std::string* case_text) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    // For "A\n%%\nB" cut is 1: the model text is "A\n", keeping its line end, and the case text is
    // "B".
    const size_t cut = input.find("\n%%\n");
    *model_text = input.substr(0, cut == std::string::npos ? input.size() : cut + 1);
    *case_text = cut == std::string::npos ? no_case : input.substr(cut + 4);
    const size_t line_end = model_text->find_first_of("\r\n");
    long long nodes = 0, modes = 0;
    std::string nodes_text, modes_text;
    // Counts that the header leaves unset stay 0 and pass the size limit below.
    get_header(model_text->substr(0, line_end).c_str(), &nodes, &modes, &nodes_text, &modes_text);
    return nodes <= 64 && modes <= 16;
}

bool fuzz_load(const std::string& model_text) {
    headless_clear_popups();
    const std::string path =
        fuzz_file(reinterpret_cast<const uint8_t*>(model_text.data()), model_text.size());
    // The file answer is queued before the commit, so it is ready when LOAD asks for a path.
    headless_answer_files({path});
    user_commit(model.main_pnl, MAIN_LOAD);
    return model.memory_flag == 1 && !headless_ctrl(model.main_pnl, MAIN_COMPUTE)->dimmed;
}
