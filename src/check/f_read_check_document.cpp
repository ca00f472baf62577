// read_check_document: the whole file of the loaded model (model.sid_path) as a document of
// its body's blocks, the nodes measured as they are read and not kept. Returns 1 when it was
// read, 0 when there is no file (a body made in memory) or it is not a whole SID file, or no
// longer the body that was loaded (other counts).
#include "check/check.h"

int read_check_document(const model_state& m, check_document* out) {
    out->read = 0;
    out->error.clear();
    if (m.sid_path.empty()) {
        out->error = "no file at hand";
        return 0;
    }
    body_read_options options;
    options.keep_nodes = false;
    if (!read_body(m.sid_path, &out->doc, &out->error, options))
        return 0;
    if (out->doc.nodes != m.nodes_a - 1 || out->doc.modes != m.modes_a) {
        out->error = "the file no longer holds the body that was loaded";
        return 0;
    }
    out->read = 1;
    return 1;
}
