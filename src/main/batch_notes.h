// The batch command's notes: what the commands said beyond their messages (the details of a
// failed or ill-conditioned elimination, the warning of a load that the modes can hardly
// carry), written to stderr as "velmora-report: note: <line>" lines.
#pragma once

#include "ui/headless/headless.h"

#include <cstddef>

// Whether a popup is worded as a note rather than printed as a message (the warning of a load
// that the modes can hardly carry).
bool batch_note_popup(const popup_rec& p);
// Writes the notes of the popups recorded from index `from` on: the text of each note popup
// and every line of the details of each popup, each distinct line once, in order.
void print_batch_notes(size_t from);
