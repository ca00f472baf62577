// run_outputs_clash: every output of one run of the batch command, with a study's per-case
// names expanded, against every other and against the model and the case file.
#include "batch/batch.h"
#include "study/study.h"

std::string run_outputs_clash(const batch_files& f, const std::vector<std::string>& case_names) {
    std::vector<batch_output> outputs;
    const auto add = [&](const std::string& what, const std::string& path) {
        if (path.empty())
            return;
        if (case_names.empty())
            outputs.push_back({what, path});
        for (const std::string& name : case_names)
            outputs.push_back({what, study_report_path(path, name)});
    };
    add("report", f.report);
    if (!f.json.empty())
        outputs.push_back({"", f.json});
    if (!f.csv.empty())
        outputs.push_back({"", f.csv});
    add("", f.plot);
    return output_clash(outputs, f.model, f.case_file);
}
