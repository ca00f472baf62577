// node_names: the names of the file's nodes as the model file gives them, in file order: the
// names that the reader read (model.name_nodes), so that a name holding any text, a colon or a
// list row's column escape too, is whole. Empty while no model is loaded. Not copied: a million names are held once.
#include "loadcase/loadcase.h"
#include "model/model.h"

const std::vector<std::string>& node_names() {
    static const std::vector<std::string> none;
    return model.memory_flag == 1 ? model.name_nodes : none;
}
