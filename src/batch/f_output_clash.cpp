// output_clash: whether the outputs of one run would destroy an input or each other. Outputs
// are compared by identity: an existing file by its device and inode (links followed), a new one
// by the identity of its folder and its name, so "./a.svg", "a.svg" and "x/../a.svg" are one file
// before it exists.
#include "batch/batch.h"
#include "files/files.h"

#include <sys/stat.h>

namespace {

// Whether a write to a and a write to b would change the same file.
bool one_file(const std::string& a, const std::string& b) {
    if (a == b || same_file(a, b))
        return true;
    struct stat st;
    if (stat(a.c_str(), &st) == 0 || stat(b.c_str(), &st) == 0)
        return false; // one exists and the other does not (or is another file)
    const auto split = [](const std::string& p, std::string* folder, std::string* name) {
        const size_t slash = p.find_last_of('/');
        *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
        *name = slash == std::string::npos ? p : p.substr(slash + 1);
    };
    std::string fa, na, fb, nb;
    split(a, &fa, &na);
    split(b, &fb, &nb);
    return !na.empty() && na == nb && same_file(fa, fb);
}

bool is_device(const std::string& path) {
    std::string why;
    return output_path_kind(path, &why) == OUTPUT_DEVICE;
}

std::string named(const batch_output& o) {
    return o.what.empty() ? "the output " + o.path : "the " + o.what;
}

} // namespace

std::string output_clash(const std::vector<batch_output>& outputs,
                         const std::string& model,
                         const std::string& case_file) {
    for (const batch_output& o : outputs)
        if (o.what == "report" && !case_file.empty() && o.path == case_file)
            return "the report would overwrite the case file";
    int on_stdout = 0;
    for (const batch_output& o : outputs)
        on_stdout += o.path == "-";
    if (on_stdout > 1)
        return "only one output can go to the standard output (\"-\")";
    for (size_t i = 0; i < outputs.size(); i++) {
        const std::string& a = outputs[i].path;
        if (a == "-")
            continue;
        bool clash = a == case_file;
        for (size_t j = i + 1; j < outputs.size() && !clash; j++)
            clash = outputs[j].path != "-" && one_file(a, outputs[j].path);
        if (clash && !is_device(a))
            return "give every output file its own name, apart from the case file";
    }
    for (const batch_output& o : outputs) {
        if (o.path == "-")
            continue;
        if (one_file(o.path, model))
            return named(o) + " would overwrite the model file";
        if (!case_file.empty() && one_file(o.path, case_file))
            return named(o) + " would overwrite the case file";
    }
    return std::string();
}
