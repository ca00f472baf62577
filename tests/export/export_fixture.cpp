// The hand-made body of the export tests (see export_fixture.h).
#include "export_fixture.h"

#include "loadcase/loadcase.h"
#include "ui/ui_input.h"

std::string export_data(const std::string& name) {
    return source_dir() + "/tests/data/export/" + name;
}

// The answer must be queued before the commit, because LOAD asks for the file while it runs.
bool load_model(const std::string& path) {
    headless_answer_files({path});
    user_commit(model.main_pnl, MAIN_LOAD);
    return model.memory_flag == 1;
}

// The text is parsed into a local case first, so a parse error fails the test and leaves the
// model's load case unchanged.
bool apply_case_text(const std::string& text) {
    load_case lc;
    std::string error;
    if (!parse_load_case(text, &lc, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    apply_load_case(lc);
    return true;
}

bool compute() {
    user_commit(model.main_pnl, MAIN_COMPUTE);
    // Starts as dimmed, so success is reported only if the attribute read back is 0.
    int dimmed = 1;
    GetCtrlAttribute(model.main_pnl, MAIN_SHOW_RES, ATTR_DIMMED, &dimmed);
    return dimmed == 0;
}

void load_small_solved() {
    ASSERT_TRUE(load_model(export_data("small.SID_FEM")));
    ASSERT_TRUE(apply_case_text(read_file(export_data("case.json"))));
    ASSERT_TRUE(compute());
}
