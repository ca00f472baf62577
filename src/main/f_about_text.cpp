// about_text: the notice of the about box: rights and terms of use, the disclaimer for
// computed results, who maintains the program, how to report errors, and the version.
// Returns a static text of 31 lines.
#include "main/app.h"

const char* about_text() {
    return "VELMORA\n"
           "Modal participation of a flexible body\n"
           "\n"
           "Copyright (c) 2026 the VELMORA developers.\n"
           "\n"
           "You may use, copy and modify this program\n"
           "freely. It is provided as is, without\n"
           "warranty of any kind, express or implied.\n"
           "\n"
           "The results of this program (weighing\n"
           "coefficients, participation rankings and\n"
           "reports) are computed from the data that\n"
           "you give it. They can be wrong when the\n"
           "body description, the held degrees of\n"
           "freedom or the loads are wrong, and they\n"
           "must be checked by a qualified engineer\n"
           "before they are used in any design.\n"
           "The developers accept no liability for\n"
           "any loss or damage that arises from the\n"
           "use of this program or of its results.\n"
           "\n"
           "VELMORA is maintained by the VELMORA\n"
           "developers.\n"
           "\n"
           "Please report errors, with the SID file\n"
           "and the steps that show them, through\n"
           "the project's issue tracker. Every report\n"
           "helps to make the program more reliable.\n"
           "\n"
           "\n"
           "Version " VELMORA_VERSION;
}
