// Fixtures of the batch tests (see batch_fixture.h): running the real executable.
#include "batch_fixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

std::string shq(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

run_result
run_report(const std::string& args, const std::string& dir, const std::string& stdout_to) {
    const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
    // A run that blocks ends after a minute (status 124); one killed by a signal is 128 + it.
    std::string cmd = "cd " + shq(dir) + " && timeout 60 " + shq(VELMORA_REPORT_EXE) + " " + args +
                      " " + (stdout_to.empty() ? ">" + shq(out) : stdout_to) + " 2>" + shq(err) +
                      " </dev/null";
    int rc = std::system(cmd.c_str());
    run_result r;
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = stdout_to.empty() ? slurp(out) : std::string();
    r.err = slurp(err);
    return r;
}
