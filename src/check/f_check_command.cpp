// check_command: the model check of velmora-report, run after the model has been loaded:
// prints the plain table to stdout and, when `json_path` is not empty, writes the JSON
// document there (through the report's file replacement; "-" writes it to stdout in place of
// the table). Returns the exit status: 0 checked (whatever the findings), 1 no model loaded
// or not enough memory to check it, 5 the JSON file not written (with the reason on stderr).
#include "check/check.h"
#include "results/results.h"

#include <cstdio>
#include <new>

int check_command(const std::string& json_path) {
    model_check c;
    try {
        if (!run_model_check(&c))
            return 1;
    } catch (const std::bad_alloc&) {
        std::fputs("VELMORA: ERROR: Not enough memory to check the model\n", stderr);
        return 1;
    }
    if (json_path == "-") {
        std::fputs(check_json(c).c_str(), stdout);
        std::fflush(stdout);
        return 0;
    }
    std::fputs(check_table_text(c).c_str(), stdout);
    std::fflush(stdout);
    if (json_path.empty())
        return 0;
    std::string error;
    if (!write_report_file(json_path, {check_json(c)}, &error)) {
        std::fprintf(stderr, "VELMORA: ERROR: %s: %s\n", json_path.c_str(), error.c_str());
        return 5;
    }
    return 0;
}
