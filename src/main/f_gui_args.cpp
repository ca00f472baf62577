// gui_args: the GUI program's command line. "-h"/"--help" prints the usage and "--version" the
// version on stdout (status 0); before the display is opened (qt_done false) only these are
// looked at, since the toolkit takes its own options out of the line when it starts. After
// that, at most one FILE may remain ("--" ends the options, so a file may start with '-'); an
// unknown option or a second file is a usage error on stderr (status 2). Returns -1 to go on,
// with *file set to FILE or left empty.
#include "main/app.h"

#include <cstdio>
#include <string>

namespace {

const char usage_text[] =
    "usage: velmora [FILE.SID_FEM]\n"
    "\n"
    "Starts VELMORA, which shows the flexible body of an SID file, animates its mode shapes,\n"
    "takes a load case and ranks the modes by participation. With FILE, that model is loaded\n"
    "at start as LOAD would load it.\n"
    "\n"
    "  -h, --help     this text\n"
    "  --version      the version\n"
    "\n"
    "The batch command velmora-report writes the report without a screen.\n";

} // namespace

int gui_args(int argc, char** argv, bool qt_done, std::string* file) {
    bool options = true;
    std::string chosen;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (options && (a == "-h" || a == "--help")) {
            std::fputs(usage_text, stdout);
            return 0;
        }
        if (options && a == "--version") {
            std::printf("velmora %s\n", VELMORA_VERSION);
            return 0;
        }
        if (!qt_done)
            continue;
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "velmora: unknown option %s\n\n%s", a.c_str(), usage_text);
            return 2;
        }
        if (!chosen.empty()) {
            std::fprintf(stderr, "velmora: give at most one FILE\n\n%s", usage_text);
            return 2;
        }
        chosen = a;
    }
    *file = chosen;
    return -1;
}
