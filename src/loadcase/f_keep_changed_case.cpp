// keep_changed_case: before a command gives up the current load case (EXIT, LOAD, OPEN CASE),
// asks whether to keep it when it changed since it was last kept (loaded with its model, opened
// or saved): Save (SAVE CASE; the command goes on only once it was written), Discard, or Cancel
// (or closing the question). `before` ends the question: "Save it before <before>?". Returns 1
// when the command may go on, 0 when it must stop with nothing changed.
//
// EXIT always asks. LOAD and OPEN CASE ask only where asking_before_replacing_case is on: the
// desktop program turns it on; scripted runs (the tests of the commands, the batch command)
// keep replacing the case as they always did.
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

#include <string>

static bool asking = false;

void ask_before_replacing_case(bool on) {
    asking = on;
}

bool asking_before_replacing_case() {
    return asking;
}

int keep_changed_case(int panel, int control, const char* before) {
    if (!case_changed())
        return 1;
    const std::string question =
        std::string("The load case has changed since it was last saved or opened.\nSave it "
                    "before ") +
        before + "?";
    const int answer =
        GenericMessagePopup("VELMORA", question.c_str(), "Save", "Discard", "Cancel");
    if (answer == 1)
        save_case(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    if ((answer == 1 && case_changed()) || (answer != 1 && answer != 2))
        return 0;
    return 1;
}
