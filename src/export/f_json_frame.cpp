// json_frame: appends the "frame" value of the results document: the reference frame's
// coordinates of the solution, {"X", "Y", "Z", "ALPHA", "BETA", "GAMMA"} = v_sol[0..5], on one
// line.
#include "export/export.h"

void json_frame(std::string* out, const model_state& m) {
    static const char* const keys[6] = {"X", "Y", "Z", "ALPHA", "BETA", "GAMMA"};
    out->push_back('{');
    for (int r = 0; r < 6; r++) {
        out->append(r ? ", \"" : "\"");
        out->append(keys[r]);
        out->append("\": ");
        json_number(out, m.v_sol[r]);
    }
    out->push_back('}');
}
