// node_names: the names of the file's nodes as the model file gives them, in file order: the
// names that the reader read (model.name_nodes), so that a name holding any text, a colon or a
// list row's column escape too, is whole. Empty while no model is loaded.
#include "loadcase/loadcase.h"
#include "model/model.h"

std::vector<std::string> node_names() {
    if (model.memory_flag != 1)
        return {};
    return model.name_nodes;
}
