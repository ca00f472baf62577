// reduce_usage_problem: the combinations of --write-body that the batch command refuses before
// it reads anything: with --check, -o or --plot (the body is written instead of a report);
// without --keep and without -c (nothing says which modes to keep); --static-corrections
// without -c; --keep without --write-body; a body path that would overwrite the model or the
// case file, or that --json or --csv names too.
#include "files/files.h"
#include "reduce/reduce.h"

std::string reduce_usage_problem(const reduce_options& o, bool check, bool report, bool plot) {
    if (o.out_path.empty()) {
        if (!o.keep.empty())
            return "--keep needs --write-body";
        if (o.corrections)
            return "--static-corrections needs --write-body";
        return "";
    }
    if (check)
        return "--check writes no body: leave out --write-body";
    if (report || plot)
        return "--write-body writes the body, no report or chart: leave out -o and --plot";
    if (o.out_path == "-")
        return "the body goes to a file: \"-\" (standard output) is for --check only";
    if (o.corrections && o.case_path.empty())
        return "--static-corrections needs the load cases of -c";
    if (o.keep.empty() && o.case_path.empty())
        return "--write-body needs --keep MODES or the load cases of -c";
    for (const std::string& other : {o.json, o.csv})
        if (!other.empty() && (other == o.out_path || same_file(other, o.out_path)))
            return "give every output file its own name, apart from the case file";
    const std::string overwritten =
        overwritten_input(o.out_path, {{"model", o.model_path}, {"case", o.case_path}});
    if (!overwritten.empty())
        return "the body " + o.out_path + " would overwrite the " + overwritten + " file";
    return "";
}
