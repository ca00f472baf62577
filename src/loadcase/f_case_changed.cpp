// note_case_kept, case_changed and case_file: whether the load case changed since it was last
// kept, that is since the model was loaded or a case file was opened or saved, and the file it
// was kept in. The case is compared as the text of its load-case file, so a change that is
// undone again counts as no change.
#include "loadcase/loadcase.h"
#include "model/model.h"

void note_case_kept(const std::string& file) {
    model.case_kept = model.memory_flag == 1 ? format_load_case() : std::string();
    model.case_file = model.memory_flag == 1 ? file : std::string();
}

std::string case_file() {
    return model.case_file;
}

bool case_changed() {
    // A model that came by another way than a load (no case kept yet) has nothing to lose.
    return model.memory_flag == 1 && !model.case_kept.empty() &&
           format_load_case() != model.case_kept;
}
