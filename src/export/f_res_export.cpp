// res_export (commit): the results panel's EXPORT command. Asks for a file, offering "*.json"
// and "*.csv", and writes the results of the solution there: the CSV mode table for a name
// ending in ".csv", else the JSON document. Cancelling writes nothing; a file that cannot be
// written is reported by an error popup and an existing one is left as it was. Returns 0.
#include "export/export.h"
#include "results/results.h"
#include "ui/ui.h"

int res_export(int, int, int event, void*, int, int) {
    if (event != EVENT_COMMIT || !solution_usable(model))
        return 0;
    std::string path;
    if (FileSelectPopup("", "*.json", "*.csv", "VELMORA", VAL_SAVE_BUTTON, 0, 0, 1, 1, &path) ==
            0 ||
        path.empty())
        return 0;
    if (export_results_file(path, export_kind_of(path)))
        MessagePopup("VELMORA", "Results file successfully written");
    return 0;
}
