// print_batch_notes: the notes of one command of the batch command, after its messages: for
// every popup recorded from `from` on, its text when it is a note popup, and each line of its
// details; a line that came before (the same details on every small-pivot warning) is written
// once. Each as "velmora-report: note: <line>" on stderr.
#include "batch/batch.h"
#include "ui/headless/headless.h"

#include <cstdio>
#include <set>
#include <string>

void print_batch_notes(size_t from) {
    const std::vector<popup_rec>& p = headless_popups();
    std::set<std::string> said;
    auto note = [&](const std::string& line) {
        if (!line.empty() && said.insert(line).second)
            batch_note(line);
    };
    for (size_t i = from; i < p.size(); i++) {
        if (batch_note_popup(p[i]))
            note(p[i].text);
        for (size_t at = 0; at < p[i].details.size();) {
            size_t nl = p[i].details.find('\n', at);
            if (nl == std::string::npos)
                nl = p[i].details.size();
            note(p[i].details.substr(at, nl - at));
            at = nl + 1;
        }
    }
    std::fflush(stderr);
}
