// mode_title: how a mode is named to the user, in the chart's tips and the ranking rows' tips:
// "Mode <i + 1>", then ": " and labels[i] without its leading blanks when there is such a label
// and it holds more than blanks.
#include "results/results.h"
#include "ui/ui.h"

std::string mode_title(const std::vector<std::string>& labels, int i) {
    std::string title;
    AppendPrintf(&title, "Mode %d", i + 1);
    if (i >= 0 && i < static_cast<int>(labels.size())) {
        const size_t from = labels[i].find_first_not_of(' ');
        if (from != std::string::npos)
            title += ": " + labels[i].substr(from);
    }
    return title;
}
