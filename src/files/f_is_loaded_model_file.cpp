// is_loaded_model_file: whether `path` names the file that the loaded model was read from, so
// that no output replaces it.
#include "files/files.h"
#include "model/model.h"

bool is_loaded_model_file(const std::string& path) {
    return model.memory_flag == 1 && same_file(path, model.sid_path);
}
