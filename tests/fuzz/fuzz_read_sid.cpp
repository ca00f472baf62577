// Fuzz target: the SID reader on any bytes, as a file that LOAD is given. Whatever the text, the
// reader must end with its result and leave a state that release and the next load accept; a
// successful read leaves one name and one list row per node.
#include "fuzz_support.h"
#include "main/app.h"
#include "model/model.h"
#include "sid/sid.h"
#include "ui/headless/headless.h"
#include "ui/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start();
    headless_clear_popups();
    free_memory();
    free_sol();
    DeleteListItem(model.main_pnl, MAIN_NODE_LIST, 0, -1);
    DeleteListItem(model.main_pnl, MAIN_MODE_LIST, 0, -1);
    const std::string path = fuzz_file(data, size);
    const int ok = read_sid(path.c_str());
    if (ok) {
        int rows = 0;
        GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &rows);
        if (model.memory_flag != 1 || rows != model.nodes_a - 1 ||
            static_cast<int>(model.name_nodes.size()) != rows)
            fuzz_finding("a read that succeeded left tables, rows and names that disagree");
        if (!headless_popups().empty() &&
            headless_popups().back().text != "Actual line has no equals symbol")
            fuzz_finding("a read that succeeded showed an error");
    } else if (headless_popups().empty()) {
        fuzz_finding("a read that failed showed no message");
    }
    return 0;
}
