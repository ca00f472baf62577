// Helpers of the SID reader tests: a small complete SID file assembled from its sections (so a
// case can replace one of them), and what a read left behind in the main panel.
#pragma once

#include "sid/sid.h"
#include "test_support.h"

#include <string>
#include <vector>

// A complete two-node, two-mode SID file in the layout that other tools write.
struct sid_parts {
    // The two counts have to match the mode lines and node blocks below; a case that changes one
    // changes the other or expects the reader to fail.
    std::string header = "  2   2    :No. nodes, No. modes\n";
    // The mass has a "D" exponent: 7.065D+02 is read as 706.5. The keyword lines are indented,
    // which matters because the reader does not find a keyword at the first character of a line.
    std::string refmod = " part\n"
                         "      new modal                 =\n"
                         "           refmod\n"
                         "                mass            = 7.06500000000D+02\n"
                         "                nelastq         =     2\n";
    // One line per mode of the header. The text behind "=" becomes the mode's row, with its
    // leading blank.
    std::string modes = "                ielastq (   1)  = Eigen Mode    1 :        9.089 Hz\n"
                        "                ielastq (   2)  = Eigen Mode    2 :       27.028 Hz\n";
    std::string frame = "           end refmod\n"
                        "           frame\n";
    // Holds entries the reader has to pass over as well as those it takes: the rframe and nrow
    // lines, an m1 line behind the origin's m0 lines, and the AP block. One coordinate has its
    // minus sign directly behind "=", another has no exponent.
    std::string node1 = "                new node        =    4\n"
                        "                     rframe     =    body ref\n"
                        "                     origin\n"
                        "                          nrow  =    3\n"
                        "                          m0( 1, 1)   = 3.00000000000D+00\n"
                        "                          m0( 2, 1)   =-1.50000000000D-01\n"
                        "                          m0( 3, 1)   = 2.5\n"
                        "                          m1( 1, 1, 1) = 9.0D+00\n"
                        "                     end origin\n"
                        "                     phi\n"
                        "                          m0( 1, 1)   = 1.0D-01\n"
                        "                          m0( 2, 2)   = 2.0D-01\n"
                        "                     end phi\n"
                        "                     psi\n"
                        "                          m0( 3, 2)   =-4.0D-01\n"
                        "                     end psi\n"
                        "                     AP\n"
                        "                          m0( 1, 1)   = 1.0D+00\n"
                        "                     end AP\n"
                        "                end node\n";
    // Named 17 and not 5, so a name made up by counting would be noticed. It gives just x and an
    // empty psi block; whatever a block leaves out has to read as zero.
    std::string node2 = "                new node        =    17\n"
                        "                     origin\n"
                        "                          m0( 1, 1)   = 6.0D+00\n"
                        "                     end origin\n"
                        "                     phi\n"
                        "                          m0( 3, 1)   = 3.0D-01\n"
                        "                     end phi\n"
                        "                     psi\n"
                        "                     end psi\n"
                        "                end node\n"
                        "           end frame\n";
    // The blocks stand in the order the reader looks for them. Most give a few entries and leave
    // the rest to be zero; J numbers its entries in one column, with 4 and 6 off the diagonal.
    std::string body = "           mdCM\n"
                       "                m0( 1, 1) = 1.0D+00\n"
                       "                m0( 3, 1) = 3.0D+00\n"
                       "           end mdCM\n"
                       "           J\n"
                       "                m0( 1, 1) = 1.1D+01\n"
                       "                m0( 3, 1) = 3.3D+01\n"
                       "                m0( 4, 1) = 7.0D+00\n"
                       "                m0( 6, 1) = 5.0D+00\n"
                       "           end J\n"
                       "           Ct\n"
                       "                m0( 2, 3) = 2.3D+00\n"
                       "           end Ct\n"
                       "           Cr\n"
                       "                m0( 1, 2) = 1.2D+00\n"
                       "           end Cr\n"
                       "           Me\n"
                       "                m0( 1, 1) = 9.9D+00\n"
                       "           end Me\n"
                       "           Oe\n"
                       "                m0( 2, 6) = 2.6D+00\n"
                       "           end Oe\n"
                       "           Ke\n"
                       "                m0( 1, 1) = 1.0D+03\n"
                       "                m0( 2, 2) = 4.0D+03\n"
                       "           end Ke\n"
                       "      end modal\n"
                       " end part\n";
    std::string text() const {
        // Keywords are sought forwards from the last one found, so the order of the sections is
        // part of the format.
        return header + refmod + modes + frame + node1 + node2 + body;
    }
};

// Every "\n" of `text` replaced by `eol`.
inline std::string with_line_ends(const std::string& text, const std::string& eol) {
    // Built character by character, so `eol` may have a different length than the "\n" it
    // replaces.
    std::string out;
    for (char c : text)
        if (c == '\n')
            out += eol;
        else
            out += c;
    return out;
}

// `text` with the first occurrence of `from` replaced by `to` (a test failure when absent).
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    // Not an ASSERT, which can't be used in a function that returns a value; the text is then
    // returned unchanged and the test goes on with a failure noted.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The labels of a list of the main panel, fetched by index through the interface the program uses.
inline std::vector<std::string> list_rows(int control) {
    std::vector<std::string> rows;
    int n = 0;
    GetNumListItems(model.main_pnl, control, &n);
    for (int k = 0; k < n; k++) {
        std::string label;
        GetLabelFromIndex(model.main_pnl, control, k, &label);
        rows.push_back(label);
    }
    return rows;
}

inline std::string ctrl_text(int control) {
    std::string s;
    GetCtrlVal(model.main_pnl, control, &s);
    return s;
}

inline std::vector<std::string> popup_texts() {
    std::vector<std::string> texts;
    // Title and text are joined with ": ", the form in which the tests write their expected
    // messages.
    for (const popup_rec& p : headless_popups())
        texts.push_back(p.title + ": " + p.text);
    return texts;
}

// Everything a read leaves in the model and the main panel, for comparing two reads.
struct sid_snapshot {
    // As the model holds them: after a good read nodes_a is one more than the file's node count.
    int nodes_a, modes_a, memory_flag;
    table_d pos_nodes, plot_nodes, m_ct, m_cr, m_oe, m_ke;
    table3_d phi_nodes, psi_nodes;
    double body_mass;
    // Twelve numbers in a row: the three of m_dcm, then the 3 x 3 inertia matrix row by row.
    std::vector<double> dcm_inertia;
    std::vector<std::string> node_rows, mode_rows, popups;
    std::string nodes_text, modes_text;
    // Numbers are compared exactly, and a NaN in a snapshot makes it differ even from itself. A
    // new field has to be added here too, or two reads that differ in it would pass as equal.
    bool operator==(const sid_snapshot& o) const {
        return nodes_a == o.nodes_a && modes_a == o.modes_a && memory_flag == o.memory_flag &&
               pos_nodes == o.pos_nodes && plot_nodes == o.plot_nodes && m_ct == o.m_ct &&
               m_cr == o.m_cr && m_oe == o.m_oe && m_ke == o.m_ke && phi_nodes == o.phi_nodes &&
               psi_nodes == o.psi_nodes && body_mass == o.body_mass &&
               dcm_inertia == o.dcm_inertia && node_rows == o.node_rows &&
               mode_rows == o.mode_rows && popups == o.popups && nodes_text == o.nodes_text &&
               modes_text == o.modes_text;
    }
};

inline sid_snapshot snapshot() {
    // Filled in the order the fields are declared, so moving a field in the struct means moving it
    // here. The six empty ones at the end are filled below.
    sid_snapshot s{model.nodes_a,
                   model.modes_a,
                   model.memory_flag,
                   model.pos_nodes,
                   model.plot_nodes,
                   model.m_ct,
                   model.m_cr,
                   model.m_oe,
                   model.m_ke,
                   model.phi_nodes,
                   model.psi_nodes,
                   model.body_mass,
                   {},
                   {},
                   {},
                   {},
                   {},
                   {}};
    // m_dcm goes first and the inertia behind it; both snapshots use the same order, so a
    // difference can be traced to its entry.
    for (double v : model.m_dcm)
        s.dcm_inertia.push_back(v);
    for (auto& r : model.m_inertia)
        for (double v : r)
            s.dcm_inertia.push_back(v);
    s.node_rows = list_rows(MAIN_NODE_LIST);
    s.mode_rows = list_rows(MAIN_MODE_LIST);
    s.popups = popup_texts();
    s.nodes_text = ctrl_text(MAIN_NODES);
    s.modes_text = ctrl_text(MAIN_MODES);
    return s;
}

// Back to program start between two reads within one case.
inline void fresh_start() {
    // The model is global and keeps what the last read put there, so its tables and solution are
    // released before the second read starts from new panels.
    free_memory();
    free_sol();
    headless_reset();
    headless_print_popups(PRINT_NONE);
    init_panels();
}
