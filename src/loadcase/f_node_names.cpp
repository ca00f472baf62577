// node_names: the names of the file's nodes as the model file gives them, taken from the rows of
// MAIN_NODE_LIST. A row begins with "Node <name>:" and the position part "\033p150lx: ..."
// follows that colon, so the name is what stands between "Node " and the colon before the
// position part (a name may itself hold a colon).
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "ui/ui.h"

std::vector<std::string> node_names() {
    std::vector<std::string> names;
    int count = 0;
    GetNumListItems(model.main_pnl, MAIN_NODE_LIST, &count);
    names.reserve(count);
    for (int k = 0; k < count; k++) {
        std::string label;
        GetLabelFromIndex(model.main_pnl, MAIN_NODE_LIST, k, &label);
        size_t end = label.find(":\033p150l");
        if (end == std::string::npos)
            end = label.find(':');
        if (end == std::string::npos)
            end = label.size();
        size_t begin = label.compare(0, 5, "Node ") == 0 ? 5 : 0;
        names.push_back(end > begin ? label.substr(begin, end - begin) : std::string());
    }
    return names;
}
