// Hand-made bodies of the model check's tests (see check_body.h).
#include "check_body.h"

#include "test_support.h"
#include "ui/ui_input.h"

#include <cmath>

// Builds a body whose mass, inertia, labels and stiffness agree with its nodes, then writes such a
// body as SID text and loads it into the shared model.
sid_body_spec sound_body() {
    sid_body_spec b;
    const double a = 1.0 / std::sqrt(8.0); // sum of m a^2 over the eight nodes is 1
    for (int k = 0; k < 8; k++) {
        sid_node_spec n;
        n.name = std::to_string(k + 1);
        // The bits of k pick the signs: k = 5 gives node "6" at (1, -1, 1).
        n.pos = {k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0};
        n.phi = {{a * n.pos[2], 0.0, 0.0}, {0.0, a * n.pos[2], 0.0}};
        b.nodes.push_back(n);
    }
    b.modes = {" Eigen Mode    1 :        1.500 Hz", " Eigen Mode    2 :        4.000 Hz"};
    b.mass = 8.0;
    // Each unit mass adds 1 + 1 to a diagonal moment, 16 over eight nodes; the products cancel by
    // symmetry.
    b.j = {16.0, 16.0, 16.0, 0.0, 0.0, 0.0};
    b.ct = {{0.5, 0.0, 0.0}, {0.0, 0.6, 0.0}};
    b.cr = {{0.0, 0.4, 0.0}, {0.3, 0.0, 0.0}};
    const double w1 = 2.0 * M_PI * 1.5, w2 = 2.0 * M_PI * 4.0;
    b.ke = {{w1 * w1, 0.0}, {0.0, w2 * w2}};
    return b;
}

bool load_body(const sid_body_spec& b, const std::string& file) {
    // Queued before the commit, because LOAD asks for the file while it runs.
    headless_answer_files({write_temp_file(file, sid_text(b))});
    user_commit(model.main_pnl, MAIN_LOAD);
    for (const popup_rec& p : headless_popups())
        ADD_FAILURE() << "loading the body: " << p.title << ": " << p.text;
    return model.memory_flag == 1 && headless_popups().empty();
}
