// batch_note_popup: the popups that the batch command words as notes instead of messages: the
// warning that the modes hardly respond to the load case (its text, after a case name and ": "
// in a study, begins with alignment_warning_head).
#include "batch/batch.h"
#include "diagnose/diagnose.h"
#include "ui/headless/headless.h"

bool batch_note_popup(const popup_rec& p) {
    return p.title == "VELMORA: WARNING" &&
           p.text.find(alignment_warning_head) != std::string::npos;
}
