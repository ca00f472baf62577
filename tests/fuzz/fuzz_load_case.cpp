// Fuzz target: the load-case parser on any text, against a small loaded model. A case it accepts
// is applied, saved and parsed again: it must read back to the same load case.
#include "fuzz_support.h"
#include "loadcase/loadcase.h"
#include "model/model.h"
#include "sid/sid.h"

#include <cstring>

// Five nodes, two of them sharing a name, one named with a colon and the rows' column escape.
static const char* const small_model =
    "  5  2  :nodes, modes\n part\n   refmod\n    mass = 2.0\n    nelastq = 2\n"
    "    ielastq(1) = first\n    ielastq(2) = second\n   end refmod\n   frame\n"
    "    new node = 1\n     origin\n     end origin\n     phi\n      m0( 3, 1) = 0.5\n"
    "     end phi\n     psi\n     end psi\n"
    "    new node = 2\n     origin\n      m0( 1, 1) = 1.0\n     end origin\n     phi\n"
    "      m0( 2, 2) = 0.7\n     end phi\n     psi\n      m0( 1, 1) = 0.1\n     end psi\n"
    "    new node = 2\n     origin\n      m0( 1, 1) = 2.0\n     end origin\n     phi\n"
    "     end phi\n     psi\n     end psi\n"
    "    new node = tip\n     origin\n      m0( 1, 1) = 3.0\n     end origin\n     phi\n"
    "      m0( 3, 1) = 1.5\n     end phi\n     psi\n     end psi\n"
    "    new node = T:\033p150lX\n     origin\n     end origin\n     phi\n     end phi\n"
    "     psi\n     end psi\n   end frame\n"
    "   mdCM\n   end mdCM\n   J\n    m0( 1, 1) = 1.0\n   end J\n   Ct\n   end Ct\n   Cr\n"
    "   end Cr\n   Oe\n   end Oe\n   Ke\n    m0( 1, 1) = 4.0\n    m0( 2, 2) = 9.0\n"
    "   end Ke\n";

static bool same(const load_case& a, const load_case& b) {
    if (std::memcmp(a.motion, b.motion, sizeof a.motion) != 0 || a.nodes.size() != b.nodes.size())
        return false;
    for (size_t k = 0; k < a.nodes.size(); k++)
        if (a.nodes[k].node != b.nodes[k].node ||
            std::memcmp(a.nodes[k].hold, b.nodes[k].hold, sizeof a.nodes[k].hold) != 0 ||
            std::memcmp(a.nodes[k].load, b.nodes[k].load, sizeof a.nodes[k].load) != 0)
            return false;
    return true;
}

// The case without nodes that hold and carry nothing, in node order: what a saved case holds.
static load_case normal_form(const load_case& lc) {
    load_case out = lc;
    out.nodes.clear();
    for (int k = 0; k + 1 < model.nodes_a; k++)
        for (const case_node_entry& e : lc.nodes)
            if (e.node == k) {
                bool any = false;
                for (int j = 0; j < 6; j++)
                    any = any || e.hold[j] != 0 || e.load[j] != 0.0;
                if (any) {
                    out.nodes.push_back(e);
                    for (double& l : out.nodes.back().load)
                        l = l == 0.0 ? 0.0 : l; // a load of -0.0 is no load
                }
            }
    for (double& m : out.motion)
        m = m == 0.0 ? 0.0 : m; // -0.0 is saved as 0
    return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_start();
    if (model.memory_flag != 1) {
        const std::string path =
            fuzz_file(reinterpret_cast<const uint8_t*>(small_model), std::strlen(small_model), 1);
        if (!read_sid(path.c_str()))
            fuzz_finding("the small model cannot be read");
    }
    load_case lc;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!parse_load_case(text, &lc, &error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            fuzz_finding("a refusal without a one-line message");
        return 0;
    }
    apply_load_case(lc);
    const std::string saved = format_load_case();
    load_case again;
    if (!parse_load_case(saved, &again, &error))
        fuzz_finding("a saved case cannot be read back");
    if (!same(normal_form(lc), normal_form(again)))
        fuzz_finding("a saved case reads back to another load case");
    return 0;
}
