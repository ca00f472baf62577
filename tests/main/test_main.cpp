// The main panel's commands on the headless backend: the states that the load command leaves
// (loaded, dialog cancelled, read failed), what every load resets, the file name, the dimmed
// set, the about box and the exit status.
#include "loadcase/loadcase.h"
#include "sid/sid.h"
#include "sid_builder.h"
#include "test_support.h"
#include "ui/ui_input.h"
#include "ui/ui_state.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One node of a test body, filled by position in this order. It holds a single mode's shape, so a
// fixture with more modes goes to sid_body_spec directly, as the cancelled load test does.
struct sid_node {
    const char* name;
    double x, y, z;
    double phi_x, phi_y, phi_z; // shape of mode 1
};

// A small SID file of one mode (the shared builder's layout) with mdCM, J, Ct and Ke entries.
// `cut_after_node` >= 0 ends the file right after that node.
std::string sid_text(const std::vector<sid_node>& nodes, int cut_after_node = -1) {
    // The spec is built for exactly one mode, and the list sizes have to stay in step with that:
    // one name in modes, one phi triple per node, one row in ct and a 1 by 1 ke. The psi list of
    // each node is left empty.
    sid_body_spec b;
    b.header_note = ":nodes, modes";
    b.mass = 4.0;
    b.modes = {" first bending 12.5 Hz"};
    for (const sid_node& k : nodes)
        b.nodes.push_back({k.name, {k.x, k.y, k.z}, {{k.phi_x, k.phi_y, k.phi_z}}, {}});
    b.mdcm = {0.5, 0.0, -1.5};
    // The fourth value is the one that comes back as model.m_inertia[0][1]; the test of the failed
    // load checks it to be 0.25, so the two have to change together.
    b.j = {3.0, 0.0, 0.0, 0.25, 0.0, 0.0};
    b.ct = {{1.0, 0.0, 0.0}};
    b.ke = {{1.0e4}};
    // This calls the shared builder's overload for a sid_body_spec, chosen by the argument type,
    // and not this function again.
    return sid_text(b, cut_after_node);
}

// Three nodes spread over x, y and z, so that each axis of the projection takes part in the fit.
// Tests rely on the count: the panel shows "3", model.nodes_a is 4 because the frame origin takes
// a slot too, and cutting after node 1 (counted from 0) leaves two rows.
const std::vector<sid_node> plate = {
    {"11", 0.0, 0.0, 0.0, 0.0, 0.0, 0.1},
    {"12", 2.0, 0.0, 0.0, 0.0, 0.0, 0.2},
    {"13", 2.0, 1.0, 0.5, 0.0, 0.0, 0.3},
};

// Every control that needs a model: the dimmed set of the load command.
const int model_ctrls[] = {
    MAIN_NODES,      MAIN_MODES,        MAIN_SID_FILE,    MAIN_NODE_LIST,    MAIN_MODE_LIST,
    MAIN_ALPHA,      MAIN_BETA,         MAIN_GAMMA,       MAIN_ZOOM,         MAIN_TRANS_X,
    MAIN_TRANS_Y,    MAIN_VIEW,         MAIN_RESET_VIEW,  MAIN_AMPLITUDE,    MAIN_SPEED,
    MAIN_RUN_MODE,   MAIN_STOP_MODE,    MAIN_DD_X,        MAIN_DD_Y,         MAIN_DD_Z,
    MAIN_DD_ALPHA,   MAIN_DD_BETA,      MAIN_DD_GAMMA,    MAIN_D_ALPHA,      MAIN_D_BETA,
    MAIN_D_GAMMA,    MAIN_CENTER_VIEW,  MAIN_COMPUTE,     MAIN_SET_ACC,      MAIN_OPEN_CASE,
    MAIN_SAVE_CASE,  MAIN_CAP_VIEW,     MAIN_CAP_ANIM,    MAIN_CAP_DD_X,     MAIN_CAP_DD_Y,
    MAIN_CAP_DD_Z,   MAIN_CAP_DD_ALPHA, MAIN_CAP_DD_BETA, MAIN_CAP_DD_GAMMA, MAIN_CAP_D_ALPHA,
    MAIN_CAP_D_BETA, MAIN_CAP_D_GAMMA,
};
// MAIN_SHOW_RES stands in neither list. It needs a computation and not just a model, so the tests
// check it by itself.
const int always_usable[] = {MAIN_LOAD, MAIN_EXIT, MAIN_INFO, MAIN_GRAPH, MAIN_AXES};

// Drives the main panel through the same calls a user's actions make and reads the result back
// from the controls. The readers start from -1 (or an empty string for text), so a numeric read
// that writes nothing is not mistaken for the 0 or 1 a test expects.
class main_test : public ui_test {
  protected:
    // Queues the file dialog's answer before pressing LOAD, since the dialog is answered during
    // the commit. An empty answer is a cancelled dialog. The commit gives 0 for a good file, a
    // cancel and a failed read alike, so callers look at model.memory_flag to tell whether a body
    // arrived. A failed ASSERT here leaves the helper, not the calling test.
    void load(const std::string& answer) {
        headless_answer_files({answer});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
    }
    int dimmed(int id) {
        int d = -1;
        GetCtrlAttribute(main_pnl(), id, ATTR_DIMMED, &d);
        return d;
    }
    std::string text(int id) {
        std::string s;
        GetCtrlVal(main_pnl(), id, &s);
        return s;
    }
    double num(int id) {
        double v = -1;
        GetCtrlVal(main_pnl(), id, &v);
        return v;
    }
    // For the controls that hold an int, here the two shifts; num() reads those that hold a
    // double. The variable passed to GetCtrlVal has to match the control's type.
    int inum(int id) {
        int v = -1;
        GetCtrlVal(main_pnl(), id, &v);
        return v;
    }
    int rows(int id) {
        int n = -1;
        GetNumListItems(main_pnl(), id, &n);
        return n;
    }
    std::string label() {
        std::string s;
        GetCtrlAttribute(main_pnl(), MAIN_VIEW, ATTR_LABEL_TEXT, &s);
        return s;
    }
    // `when` names the state under test in the failure message, because several tests share this
    // check.
    void expect_all_dimmed(const char* when) {
        for (int id : model_ctrls)
            EXPECT_EQ(dimmed(id), 1) << when << ": " << find_ctrl_def(id)->name;
        for (int id : always_usable)
            EXPECT_EQ(dimmed(id), 0) << when << ": " << find_ctrl_def(id)->name;
        EXPECT_EQ(dimmed(MAIN_SHOW_RES), 1) << when;
    }
    // Puts values into every field that the load command resets.
    void scribble() {
        // Each value differs from what a reset writes (1 or 0 for numbers, empty for text, VIEW 4
        // for the label), so a field that the reset misses shows up as a failure.
        const int p = main_pnl();
        SetCtrlVal(p, MAIN_NODES, "9");
        SetCtrlVal(p, MAIN_MODES, "9");
        SetCtrlVal(p, MAIN_SID_FILE, "old.SID_FEM");
        for (int id : {MAIN_ZOOM, MAIN_AMPLITUDE, MAIN_SPEED, MAIN_ALPHA, MAIN_BETA, MAIN_GAMMA,
                       MAIN_DD_X, MAIN_DD_Y, MAIN_DD_Z, MAIN_DD_ALPHA, MAIN_DD_BETA, MAIN_DD_GAMMA,
                       MAIN_D_ALPHA, MAIN_D_BETA, MAIN_D_GAMMA})
            SetCtrlVal(p, id, 3.25);
        SetCtrlVal(p, MAIN_TRANS_X, 17);
        SetCtrlVal(p, MAIN_TRANS_Y, -4);
        // Index -1 appends. After the three-node plate is loaded the list therefore has 4 rows, a
        // number that the two cancel tests check.
        InsertListItem(p, MAIN_NODE_LIST, -1, "Node old:", 0);
        InsertListItem(p, MAIN_MODE_LIST, -1, "Nr. 1:", 0);
        SetCtrlAttribute(p, MAIN_VIEW, ATTR_LABEL_TEXT, "VIEW 2");
        // Gives 1.0 to 12.0, all non-zero and all different, so a skipped or shifted entry is
        // noticed; v_acc[3] is 4.0, as the cancelled load test expects.
        for (int i = 0; i < 12; i++)
            model.v_acc[i] = 1.0 + i;
        model.m_inertia[1][2] = 8.0;
        model.m_dcm[1] = 2.0;
        // Differs on purpose from the 17 in the panel's field: the model's value and the shown one
        // are then checked apart, and neither can be restored from the other unnoticed.
        model.trans_x = 33;
        // Slot 2 is the last node of the plate, so the selection stays valid when that body is
        // loaded.
        model.selected_node = 2;
        model.f_zoom = 4.0;
        model.zoom_bas = 7.0;
        model.m_rot[0][1] = 0.5;
        model.alpha = 1.0;
    }
    // The panel's half of a reset; expect_state_reset checks the model's half. It ends in
    // expect_all_dimmed, so it also demands a dimmed MAIN_SHOW_RES, which a caller has to arrange
    // if the step under test leaves that control alone.
    void expect_empty_panel(const char* when) {
        EXPECT_EQ(text(MAIN_NODES), "") << when;
        EXPECT_EQ(text(MAIN_MODES), "") << when;
        EXPECT_EQ(text(MAIN_SID_FILE), "") << when;
        EXPECT_EQ(rows(MAIN_NODE_LIST), 0) << when;
        EXPECT_EQ(rows(MAIN_MODE_LIST), 0) << when;
        EXPECT_EQ(label(), "VIEW 4") << when;
        for (int id : {MAIN_ZOOM, MAIN_AMPLITUDE, MAIN_SPEED})
            EXPECT_EQ(num(id), 1.0) << when << ": " << find_ctrl_def(id)->name;
        for (int id :
             {MAIN_ALPHA, MAIN_BETA, MAIN_GAMMA, MAIN_DD_X, MAIN_DD_Y, MAIN_DD_Z, MAIN_DD_ALPHA,
              MAIN_DD_BETA, MAIN_DD_GAMMA, MAIN_D_ALPHA, MAIN_D_BETA, MAIN_D_GAMMA})
            EXPECT_EQ(num(id), 0.0) << when << ": " << find_ctrl_def(id)->name;
        EXPECT_EQ(inum(MAIN_TRANS_X), 0) << when;
        EXPECT_EQ(inum(MAIN_TRANS_Y), 0) << when;
        expect_all_dimmed(when);
    }
    // Covers the motion, the first moment, the inertia, the selection and the animation flag. The
    // view fields that scribble changes as well, such as trans_x and f_zoom, are not checked here.
    void expect_state_reset(const char* when) {
        for (int i = 0; i < 12; i++)
            EXPECT_EQ(model.v_acc[i], 0.0) << when << " v_acc " << i;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(model.m_dcm[i], 0.0) << when;
            for (int j = 0; j < 3; j++)
                EXPECT_EQ(model.m_inertia[i][j], 0.0) << when;
        }
        EXPECT_EQ(model.selected_node, 0) << when;
        EXPECT_EQ(model.mode_flag, 0) << when;
    }
};

TEST_F(main_test, controls_that_need_a_model_are_dimmed_at_start) {
    expect_all_dimmed("start");
    EXPECT_EQ(label(), "VIEW 4");
}

TEST_F(main_test, a_successful_load_shows_the_body_in_view_1_fitted_and_centred) {
    const std::string path = write_temp_file("plate.SID_FEM", sid_text(plate));
    load(path);
    ASSERT_EQ(model.memory_flag, 1) << "the reader did not accept the fixture";
    EXPECT_TRUE(headless_popups().empty());

    ASSERT_EQ(headless_file_requests().size(), 1u);
    const file_request& r = headless_file_requests()[0];
    EXPECT_EQ(r.directory, "");
    EXPECT_EQ(r.file_spec, "*.SID_FEM");
    EXPECT_EQ(r.file_types, "");
    EXPECT_EQ(r.title, "VELMORA");
    EXPECT_EQ(r.button_label, VAL_LOAD_BUTTON);
    // The *.SID_FEM pattern is a starting choice and no limit: with both restrictions at 0 the
    // user may change the folder and the extension. Cancelling has to stay allowed, as the cancel
    // tests depend on it.
    EXPECT_EQ(r.restrict_directory, 0);
    EXPECT_EQ(r.restrict_extension, 0);
    EXPECT_EQ(r.allow_cancel, 1);
    EXPECT_EQ(r.allow_make_directory, 0);

    EXPECT_EQ(text(MAIN_SID_FILE), "plate.SID_FEM");
    EXPECT_EQ(text(MAIN_NODES), "3");
    EXPECT_EQ(text(MAIN_MODES), "1");
    EXPECT_EQ(label(), "VIEW 1");
    for (int id : {MAIN_ZOOM, MAIN_AMPLITUDE, MAIN_SPEED})
        EXPECT_EQ(num(id), 1.0) << find_ctrl_def(id)->name;
    // The shift fields show what the centring computed, so the panel and the model have to agree
    // straight after a load.
    EXPECT_EQ(inum(MAIN_TRANS_X), model.trans_x);
    EXPECT_EQ(inum(MAIN_TRANS_Y), model.trans_y);
    EXPECT_NE(model.trans_x, 0) << "the centring shift";
    for (int id : model_ctrls)
        EXPECT_EQ(dimmed(id), 0) << find_ctrl_def(id)->name;
    EXPECT_EQ(dimmed(MAIN_SHOW_RES), 1) << "usable only after a computation";

    // Drawn where VIEW 1 projects each slot, scaled by the fit and shifted by the centring.
    const double vx[3][2] = {{0.8018, 0.2431}, {-0.5976, 0.3261}, {0, 0.9135}};
    // The rows of vx say where the x, y and z axes land on the graph. Node "12" at (2, 0, 0) is
    // thus expected at trans_x + 2 * 0.8018 * s = trans_x + 1.6036 s across and trans_y + 0.4862 s
    // along the other graph axis.
    const double s = model.zoom_bas * model.f_zoom;
    EXPECT_GT(model.zoom_bas, 1.0);
    // Runs over nodes_a slots, one more than the nodes in the file, so the frame origin in the
    // last slot is checked like a node.
    for (int n = 0; n < model.nodes_a; n++) {
        const double p[3] = {model.pos_nodes[0][n], model.pos_nodes[1][n], model.pos_nodes[2][n]};
        double gx = model.trans_x, gy = model.trans_y;
        for (int a = 0; a < 3; a++) {
            gx += p[a] * vx[a][0] * s;
            gy += p[a] * vx[a][1] * s;
        }
        // The tolerance grows with the scale because vx is rounded to four decimals. That rounding
        // can shift a point by at most 0.00005 s per unit of coordinate; for node "13" (2 + 1 +
        // 0.5 units) this is 0.000175 s, well inside 0.001 s.
        EXPECT_NEAR(model.plot_nodes[0][n], gx, 1e-3 * s) << "slot " << n;
        EXPECT_NEAR(model.plot_nodes[1][n], gy, 1e-3 * s) << "slot " << n;
    }
    const std::vector<plot_rec>& g = headless_ctrl(main_pnl(), MAIN_GRAPH)->plots;
    // All slots, the selected node and the origin. A fresh load has no held or loaded node, so
    // neither markers nor a legend add plots.
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].x.size(), 4u) << "three nodes and the frame origin";
    EXPECT_EQ(headless_ctrl(main_pnl(), MAIN_AXES)->plots.size(), 6u);
}

// On a POSIX system a backslash is an ordinary character in a file name, so the second row is one
// file in the temp folder whose path holds both separators. The last separator of either kind
// decides: cutting at the slash alone would show old\run\b.SID_FEM.
TEST_F(main_test, the_file_name_is_the_path_behind_its_last_slash_or_backslash) {
    struct row {
        const char* file;
        const char* shown;
    };
    for (const row& r :
         {row{"beam.SID_FEM", "beam.SID_FEM"}, row{"old\\run\\b.SID_FEM", "b.SID_FEM"}}) {
        const std::string path = write_temp_file(r.file, sid_text(plate));
        // Makes sure that the first row really has a folder part to remove; without a slash it
        // would pass even if nothing were cut.
        ASSERT_NE(path.find('/'), std::string::npos);
        load(path);
        EXPECT_EQ(text(MAIN_SID_FILE), r.shown) << path;
    }
}

// Cancelling the dialog loses nothing: the model, its load case, the solution's state and
// every field stay as they were (the dialog comes before any release).
TEST_F(main_test, cancelling_the_dialog_after_a_load_keeps_the_model_and_the_panel) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    ASSERT_EQ(model.memory_flag, 1);
    // A held degree of freedom and a load on different nodes, so that a release of the tables or a
    // fresh allocation would be seen as lost values.
    model.v_constr[1][2] = 1;
    model.v_force[2][0] = 5.0;
    model.v_acc[2] = -9.81;
    scribble();
    // A full copy taken after the last change is the reference. The panel's values are compared
    // below with the constants that scribble wrote.
    const model_state before = model;
    const std::vector<plot_rec> plots = headless_ctrl(main_pnl(), MAIN_GRAPH)->plots;
    load("");
    EXPECT_EQ(model.memory_flag, 1);
    EXPECT_EQ(model.v_constr, before.v_constr);
    EXPECT_EQ(model.v_force, before.v_force);
    EXPECT_EQ(model.pos_nodes, before.pos_nodes);
    EXPECT_EQ(model.plot_nodes, before.plot_nodes);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(model.v_acc[i], before.v_acc[i]) << i;
    EXPECT_EQ(model.m_inertia[1][2], 8.0);
    EXPECT_EQ(model.trans_x, 33);
    EXPECT_EQ(model.selected_node, 2);
    EXPECT_EQ(model.f_zoom, 4.0);
    EXPECT_EQ(model.m_rot[0][1], 0.5);
    EXPECT_EQ(text(MAIN_SID_FILE), "old.SID_FEM");
    EXPECT_EQ(text(MAIN_NODES), "9");
    // Three nodes of the plate and the row that scribble appended: the list was neither emptied
    // nor filled again.
    EXPECT_EQ(rows(MAIN_NODE_LIST), 4);
    EXPECT_EQ(label(), "VIEW 2");
    EXPECT_EQ(num(MAIN_DD_X), 3.25);
    EXPECT_EQ(headless_ctrl(main_pnl(), MAIN_GRAPH)->plots.size(), plots.size());
    for (int id : model_ctrls)
        EXPECT_EQ(dimmed(id), 0) << find_ctrl_def(id)->name;
    EXPECT_TRUE(headless_popups().empty());
}

// Cancelled with no model loaded: still the empty panel of the start.
TEST_F(main_test, cancelling_the_first_dialog_leaves_the_empty_dimmed_panel) {
    load("");
    expect_empty_panel("cancelled");
    EXPECT_EQ(model.memory_flag, 0);
    EXPECT_TRUE(headless_popups().empty());
}

// A chosen file releases the previous model at once: when it then fails to read, the graph
// holds no marker of the previous model (nor the reader's partial one).
TEST_F(main_test, a_failed_read_after_a_load_leaves_no_stale_node_in_the_graph) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    ASSERT_EQ(model.memory_flag, 1);
    ASSERT_FALSE(headless_ctrl(main_pnl(), MAIN_GRAPH)->plots.empty());
    // Two ways to fail: the cut file opens and breaks off after some nodes were read, the missing
    // one cannot be opened at all.
    for (const std::string& bad :
         {write_temp_file("cut.SID_FEM", sid_text(plate, 1)), temp_dir() + "/missing.SID_FEM"}) {
        // Loaded again in each round, because the failed read before it released the model and
        // there would be nothing stale left to find.
        load(write_temp_file("plate.SID_FEM", sid_text(plate)));
        load(bad);
        EXPECT_TRUE(headless_ctrl(main_pnl(), MAIN_GRAPH)->plots.empty()) << bad;
        EXPECT_EQ(text(MAIN_SID_FILE), "") << bad;
        expect_all_dimmed(bad.c_str());
    }
}

TEST_F(main_test, a_failed_read_leaves_the_counts_visible_and_the_controls_dimmed) {
    // The file ends after node 1, counted from 0, so the header announces 3 nodes while only two
    // are read. The counts are on the panel by then, unlike with a file that cannot be opened,
    // which leaves both fields empty.
    load(write_temp_file("cut.SID_FEM", sid_text(plate, 1)));
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA: ERROR");
    EXPECT_EQ(text(MAIN_NODES), "3");
    EXPECT_EQ(text(MAIN_MODES), "1");
    EXPECT_EQ(rows(MAIN_NODE_LIST), 2) << "the rows read before the end stay";
    EXPECT_EQ(text(MAIN_SID_FILE), "");
    // The label stays at the reset's VIEW 4, since the switch to VIEW 1 belongs to a load that
    // succeeded.
    EXPECT_EQ(label(), "VIEW 4");
    EXPECT_TRUE(headless_ctrl(main_pnl(), MAIN_GRAPH)->plots.empty()) << "not fitted or drawn";
    for (int id : model_ctrls)
        EXPECT_EQ(dimmed(id), 1) << find_ctrl_def(id)->name;
}

TEST_F(main_test, every_load_clears_the_motion_inertia_and_first_moment_also_when_it_fails) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    ASSERT_EQ(model.memory_flag, 1);
    EXPECT_EQ(model.m_inertia[0][1], 0.25) << "the fixture's J reached the model";
    // Comes after the good load, which would overwrite these values; the failing load then starts
    // from a model and a panel in which nothing is at its reset value.
    scribble();
    model.mode_flag = 1; // as while an animation runs
    load(temp_dir() + "/missing.SID_FEM");
    // The good load gave no message, so this single popup belongs to the failed one.
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].text, "Cannot open selected file");
    expect_state_reset("failed load");
    expect_empty_panel("failed load");
    EXPECT_EQ(model.memory_flag, 0);
}

TEST_F(main_test, a_single_point_body_loads_with_a_finite_scale) {
    // The node lies on the frame origin, so the body has no extent from which a scale could be
    // computed. The fit then has to fall back to 1.0, and the point lands exactly on the centring
    // shift, 265 + 0 * 1.0 = 265.
    load(write_temp_file("point.SID_FEM", sid_text({{"1", 0, 0, 0, 0, 0, 0}})));
    ASSERT_EQ(model.memory_flag, 1);
    EXPECT_EQ(model.zoom_bas, 1.0);
    EXPECT_EQ(label(), "VIEW 1");
    EXPECT_EQ(model.trans_x, 265);
    EXPECT_EQ(model.trans_y, 222);
    EXPECT_EQ(model.plot_nodes[0][0], 265.0);
}

TEST_F(main_test, reset_and_dim_write_every_field_and_enable_gives_back_the_same_set) {
    scribble();
    // With no model loaded these controls are already dimmed. Enabling them first makes the check
    // after dim_res_ctrls(2) prove that the call dims them.
    for (int id : model_ctrls)
        SetCtrlAttribute(main_pnl(), id, ATTR_DIMMED, 0);
    SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
    dim_res_ctrls(2);
    // The panel is reset and dimmed; the result command is not part of the set.
    for (int id : model_ctrls)
        EXPECT_EQ(dimmed(id), 1) << find_ctrl_def(id)->name;
    EXPECT_EQ(dimmed(MAIN_SHOW_RES), 0);
    // Dimmed by hand because mode 2 leaves it alone, while expect_empty_panel expects it dimmed.
    SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 1);
    expect_empty_panel("dim_res_ctrls(2)");
    // A value other than the reset's 1.0, so that a mode 1 which also reset the fields would be
    // caught.
    SetCtrlVal(main_pnl(), MAIN_ZOOM, 2.0);
    dim_res_ctrls(1);
    for (int id : model_ctrls)
        EXPECT_EQ(dimmed(id), 0) << find_ctrl_def(id)->name;
    EXPECT_EQ(dimmed(MAIN_SHOW_RES), 1);
    EXPECT_EQ(num(MAIN_ZOOM), 2.0) << "enabling changes no value";
    // Modes other than 1 and 2 are ignored: the control enabled by the call before stays enabled.
    dim_res_ctrls(3);
    EXPECT_EQ(dimmed(MAIN_ZOOM), 0);
}

TEST_F(main_test, the_about_box_is_titled_velmora_and_ends_with_the_version) {
    ASSERT_EQ(user_commit(main_pnl(), MAIN_INFO), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].title, "VELMORA");
    const std::string& t = headless_popups()[0].text;
    EXPECT_EQ(t, about_text());
    // If the text held no newline, rfind would give npos, npos + 1 wraps to 0, and the whole text
    // would be compared as the last line.
    const std::string last = t.substr(t.rfind('\n') + 1);
    EXPECT_EQ(last, std::string("Version ") + VELMORA_VERSION);
    EXPECT_NE(t.find("issue tracker"), std::string::npos);
}

TEST_F(main_test, exit_ends_the_process_with_status_1) {
    // EXPECT_EXIT runs the statement in a child process, so the test program survives the exit.
    // Status 1 is the normal end of this program, and the empty pattern accepts whatever is
    // written to stderr.
    EXPECT_EXIT(user_commit(main_pnl(), MAIN_EXIT), ::testing::ExitedWithCode(1), "");
}

TEST_F(main_test, exit_with_a_model_loaded_ends_with_status_1) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    EXPECT_EXIT(exit_programme(main_pnl(), MAIN_EXIT, EVENT_COMMIT, nullptr, 0, 0),
                ::testing::ExitedWithCode(1), "");
    // Other events do nothing.
    exit_programme(main_pnl(), MAIN_EXIT, EVENT_VAL_CHANGED, nullptr, 0, 0);
    load_file(main_pnl(), MAIN_LOAD, EVENT_VAL_CHANGED, nullptr, 0, 0);
    // The one request is from the load at the top of the test; the ignored event opened no second
    // dialog.
    EXPECT_TRUE(headless_file_requests().size() == 1u);
}

// `velmora FILE`: the model is loaded at start exactly as LOAD loads it once chosen, without a
// dialog; a file that cannot be read leaves the empty panel with the reader's message.
TEST_F(main_test, a_file_given_at_start_is_loaded_as_load_would_load_it) {
    const std::string path = write_temp_file("plate.SID_FEM", sid_text(plate));
    load(path);
    // Keeps the result of a normal LOAD as the reference before the backend and the model are
    // reset, so that start_up has to produce its values anew.
    const model_state by_load = model;
    headless_reset();
    headless_print_popups(PRINT_NONE);
    model_reset();
    ASSERT_EQ(start_up(path), 0);
    // headless_reset dropped the request made by the load above, so an empty list means that
    // start_up opened no dialog.
    EXPECT_TRUE(headless_file_requests().empty());
    EXPECT_EQ(model.memory_flag, 1);
    EXPECT_EQ(model.plot_nodes, by_load.plot_nodes);
    EXPECT_EQ(model.trans_x, by_load.trans_x);
    EXPECT_EQ(model.zoom_bas, by_load.zoom_bas);
    EXPECT_EQ(text(MAIN_SID_FILE), "plate.SID_FEM");
    EXPECT_EQ(label(), "VIEW 1");
    EXPECT_EQ(dimmed(MAIN_COMPUTE), 0);

    free_memory();
    headless_reset();
    headless_print_popups(PRINT_NONE);
    // An unreadable file is no reason to refuse the start: the return is 0 as with a good one, and
    // the reader's message is the only sign of the failure.
    ASSERT_EQ(start_up(temp_dir() + "/missing.SID_FEM"), 0);
    ASSERT_EQ(headless_popups().size(), 1u);
    EXPECT_EQ(headless_popups()[0].text, "Cannot open selected file");
    expect_empty_panel("missing file at start");
}

// The GUI's command line: help and version print and end with 0, before the toolkit starts as
// much as after; a file is taken; unknown options and a second file are usage errors (2).
TEST(gui_args, help_version_one_file_and_usage_errors) {
    struct row {
        std::vector<const char*> args;
        // Tells which of two passes is tested. Before the toolkit starts (false), options such as
        // -platform are passed over and a file is not taken yet; afterwards (true), a remaining
        // unknown option is an error and the file is stored.
        bool qt_done;
        // 0 and 2 are statuses to end the program with; -1 means carry on and start the panel.
        int status;
        const char* file;    // for status -1
        const char* out_has; // stdout
        const char* err_has; // stderr
    };
    const std::string version = std::string("velmora ") + VELMORA_VERSION + "\n";
    const row rows[] = {
        {{"--help"}, false, 0, "", "usage: velmora [FILE.SID_FEM]", ""},
        {{"-platform", "xcb", "-h"}, false, 0, "", "usage: velmora", ""},
        {{"--version"}, true, 0, "", version.c_str(), ""},
        {{"a.SID_FEM", "--version"}, false, 0, "", version.c_str(), ""},
        {{}, true, -1, "", "", ""},
        {{"a.SID_FEM"}, false, -1, "", "", ""},
        {{"a.SID_FEM"}, true, -1, "a.SID_FEM", "", ""},
        {{"--", "-odd.SID_FEM"}, true, -1, "-odd.SID_FEM", "", ""},
        {{"--", "--help"}, true, -1, "--help", "", ""},
        {{"-x"}, true, 2, "", "", "unknown option -x"},
        {{"a.SID_FEM", "b.SID_FEM"}, true, 2, "", "", "at most one FILE"},
    };
    for (const row& r : rows) {
        // Built like the argv of main: the program's name first and a null pointer last. The null
        // is not counted, so for "--help" the vector has 3 entries and the count passed is 2. The
        // const_cast is needed because argv is not const; the literals must not be written to.
        std::vector<char*> argv{const_cast<char*>("velmora")};
        for (const char* a : r.args)
            argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        // A marker that no row expects. Rows with status -1 and an empty file thereby demand that
        // gui_args writes the empty string itself and does not just leave the variable as it was.
        std::string file = "unset";
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status =
            gui_args(static_cast<int>(argv.size() - 1), argv.data(), r.qt_done, &file);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string what = r.args.empty() ? "(none)" : r.args.back();
        EXPECT_EQ(status, r.status) << what;
        if (status == -1) {
            EXPECT_EQ(file, r.file) << what;
        }
        // An empty expectation means that the stream must stay silent. It needs its own branch,
        // since find("") succeeds on any text and would let stray output pass.
        if (*r.out_has)
            EXPECT_NE(out.find(r.out_has), std::string::npos) << what << ": " << out;
        else
            EXPECT_EQ(out, "") << what;
        if (*r.err_has)
            EXPECT_NE(err.find(r.err_has), std::string::npos) << what << ": " << err;
        else
            EXPECT_EQ(err, "") << what;
    }
}

// EXIT asks before a changed load case is lost: Save (leaves once it is written), Discard, or
// Cancel and a closed question (stay). A case as loaded, opened or saved asks nothing.
TEST_F(main_test, exit_asks_before_a_changed_load_case_is_lost) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    // Sets or clears TX on the first node the way a user does, through the list, the node panel
    // and DONE, so the change reaches the load case by the normal path.
    auto hold_first = [&](int held) {
        ASSERT_EQ(user_select_row(main_pnl(), MAIN_NODE_LIST, 0), 0);
        ASSERT_EQ(user_right_click(main_pnl(), MAIN_NODE_LIST), 0);
        ASSERT_EQ(user_set_value(model.node_pnl, NODE_TX, held), 0);
        ASSERT_EQ(user_commit(model.node_pnl, NODE_DONE), 0);
    };
    const char* question = "The load case has changed since it was last saved or opened.\n"
                           "Save it before leaving?";
    // Changed, then undone: nothing to ask.
    hold_first(1);
    EXPECT_TRUE(case_changed());
    // Going back to the kept values counts as unchanged, so case_changed may not simply remember
    // that DONE was pressed.
    hold_first(0);
    EXPECT_FALSE(case_changed());

    hold_first(1);
    // The answers are 1 for Save, 2 for Discard, 3 for Cancel and 0 for a question closed without
    // a choice.
    for (int answer : {3, 0}) {
        // Popups add up over the rounds; clearing them makes the count of 1 below speak for this
        // round alone.
        headless_clear_popups();
        ui_answer_questions({answer});
        ASSERT_EQ(user_commit(main_pnl(), MAIN_EXIT), 0) << "stays after answer " << answer;
        ASSERT_EQ(headless_popups().size(), 1u);
        EXPECT_EQ(headless_popups()[0].text, question);
        EXPECT_EQ(model.v_constr[0][0], 1);
    }
    // Save with the dialog cancelled: stays.
    ui_answer_questions({1});
    // Answers the save dialog that follows the question with a cancel. Nothing is written, so
    // leaving now would lose the case.
    headless_answer_files({""});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_EXIT), 0);
    EXPECT_TRUE(case_changed());
    // Discard leaves at once, with the status of every exit.
    ui_answer_questions({2});
    EXPECT_EXIT(user_commit(main_pnl(), MAIN_EXIT), ::testing::ExitedWithCode(1), "");
    // The child process used up its own copy of the queued answer, while the one in this process
    // is still waiting. Left there, the 2 could answer the next question in place of the 1.
    ui_state().question_answers.clear();
    // Save with a file: written, then the program ends.
    const std::string saved = temp_dir() + "/kept.json";
    ui_answer_questions({1});
    headless_answer_files({saved});
    EXPECT_EXIT(
        {
            user_commit(main_pnl(), MAIN_EXIT);
            std::_Exit(7); // not reached when EXIT ended the process
        },
        ::testing::ExitedWithCode(1), "");
    ui_state().question_answers.clear();
    // Saved, and opened: nothing changed since, EXIT asks nothing.
    headless_answer_files({saved});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SAVE_CASE), 0);
    EXPECT_FALSE(case_changed());
    // Makes the case differ from the saved file, so that the held TX found at the end can only
    // have come from opening it.
    hold_first(0);
    headless_answer_files({saved});
    ASSERT_EQ(user_commit(main_pnl(), MAIN_OPEN_CASE), 0);
    EXPECT_FALSE(case_changed());
    EXPECT_EQ(model.v_constr[0][0], 1);
}

// A LOAD cancelled while the file is read, at its first report of progress or a later one, puts
// back the previous model, its load case and solution and the whole main panel (values, labels,
// dimming, list rows with their current row and filter, the graph's plots) as they were, with no
// message; the animation stays ended. The same file loaded without a cancel then reads in full,
// its progress rising to the end.
TEST_F(main_test, a_cancelled_load_keeps_the_previous_model_its_solution_and_the_panel) {
    load(write_temp_file("plate.SID_FEM", sid_text(plate)));
    ASSERT_EQ(model.memory_flag, 1);
    model.v_constr[1][2] = 1;
    model.v_force[2][0] = 5.0;
    // Invented numbers, not a solution of the plate; they only have to come back as they are.
    model.v_sol = {1.0, -2.0, 3.5};
    model.sol_flag = 1;
    // The one field set here that must not come back: it is 0 after the cancel, because the
    // animation stays ended.
    model.mode_flag = 1;
    SetCtrlAttribute(main_pnl(), MAIN_SHOW_RES, ATTR_DIMMED, 0);
    scribble();
    // Row indices of the filter. Row 2, made current below, is among them, so the list is in a
    // state that a user could have reached.
    const std::vector<int> shown = {0, 2};
    SetListFilter(main_pnl(), MAIN_NODE_LIST, &shown);
    SetCtrlIndex(main_pnl(), MAIN_NODE_LIST, 2);
    // Taken after the last change, so these copies hold the filter, the current row and the
    // scribbled values along with the loaded body.
    const model_state before = model;
    const std::vector<ui_ctrl> panel = headless_panel(main_pnl())->ctrls;

    sid_body_spec big;
    big.modes.assign(8, " mode");
    for (int p = 0; p < 1500; p++) {
        sid_node_spec n{std::to_string(p + 1), {0.5 * p, 1.0, -0.25 * p}, {}, {}};
        for (int m = 0; m < 8; m++) {
            // The + 1 in the denominators avoids a division by zero at p = 0 and m = 0.
            n.phi.push_back({1.0 + p, 0.5 * m, -1.0 / (p + m + 1)});
            n.psi.push_back({0.25 * m, 2.0 + p, 1.0 / (p + 1)});
        }
        big.nodes.push_back(n);
    }
    big.ke.assign(8, std::vector<double>(8, 1.0));
    const std::string path = write_temp_file("big.SID_FEM", sid_text(big));
    // The reader has to report at least three times before the end, or the cancels at reports 0, 1
    // and 2 would not all fall inside the read.
    ASSERT_GT(read_file(path).size(), 3u * SID_TELL);

    // On one thread, and on three in small chunks (the share is told from the threads' section).
    for (int at : {0, 1, 2, 10, 11, 12}) {
        SCOPED_TRACE(at);
        // The tens digit chooses the threaded run and the last digit the report to cancel at: 12
        // is the threaded run cancelled at its third report.
        const bool threads = at >= 10;
        if (threads) {
            setenv("VELMORA_THREADS", "3", 1);
            sid_test_window(1 << 16);
        }
        // The progress log is not cleared between rounds, so positions count from its present
        // length. With 5 records so far and at = 12, the cancel is set for record 7 and the log
        // ends with 8 + 1 = 9 records.
        const size_t first = headless_progress().size();
        const long long threaded_before = sid_window_nodes();
        headless_cancel_progress_at(static_cast<int>(first) + at % 10);
        load(path);
        // All three settings outlast the load, so each is put back; otherwise a later round on one
        // thread, or the full load at the end, would run cancelled or in chunks.
        headless_cancel_progress_at(-1);
        sid_test_window(0);
        unsetenv("VELMORA_THREADS");
        // The count of nodes read by the threads' section has to grow in the threaded rounds and
        // in no other. Without this check a silent fall back to one thread would go unnoticed.
        EXPECT_EQ(sid_window_nodes() > threaded_before, threads);
        // Drops the tens digit, so that below `at` is just the number of reports before the
        // cancelled one.
        at %= 10;
        const std::vector<progress_rec>& calls = headless_progress();
        ASSERT_EQ(calls.size(), first + at + 2); // the cancelled call, then the end
        EXPECT_EQ(calls[first + at].command, "LOAD");
        EXPECT_LT(calls[first + at].fraction, 1.0);
        EXPECT_EQ(calls.back().fraction, 1.0);
        EXPECT_TRUE(headless_popups().empty());

        EXPECT_EQ(model.memory_flag, 1);
        EXPECT_EQ(model.nodes_a, before.nodes_a);
        EXPECT_EQ(model.modes_a, before.modes_a);
        EXPECT_EQ(model.pos_nodes, before.pos_nodes);
        EXPECT_EQ(model.plot_nodes, before.plot_nodes);
        EXPECT_EQ(model.phi_nodes, before.phi_nodes);
        EXPECT_EQ(model.psi_nodes, before.psi_nodes);
        EXPECT_EQ(model.m_ke, before.m_ke);
        EXPECT_EQ(model.name_nodes, before.name_nodes);
        EXPECT_EQ(model.v_constr, before.v_constr);
        EXPECT_EQ(model.v_force, before.v_force);
        EXPECT_EQ(model.sol_flag, 1);
        EXPECT_EQ(model.v_sol, before.v_sol);
        EXPECT_EQ(model.sid_path, before.sid_path);
        EXPECT_EQ(model.case_kept, before.case_kept);
        // The scribbled values, not those of the fit: the view comes back as the user left it and
        // is not computed again.
        EXPECT_EQ(model.trans_x, 33);
        EXPECT_EQ(model.selected_node, 2);
        EXPECT_EQ(model.f_zoom, 4.0);
        EXPECT_EQ(model.m_rot[0][1], 0.5);
        EXPECT_EQ(model.m_inertia[1][2], 8.0);
        EXPECT_EQ(model.v_acc[3], 4.0);
        EXPECT_EQ(model.mode_flag, 0);

        const std::vector<ui_ctrl>& now = headless_panel(main_pnl())->ctrls;
        ASSERT_EQ(now.size(), panel.size());
        for (size_t k = 0; k < now.size(); k++) {
            const ui_ctrl &a = now[k], &b = panel[k];
            SCOPED_TRACE(a.def->name);
            // Compared exactly, doubles included, because a restored value is the old one and has
            // not gone through another computation.
            EXPECT_EQ(a.dval, b.dval);
            EXPECT_EQ(a.ival, b.ival);
            EXPECT_EQ(a.sval, b.sval);
            EXPECT_EQ(a.label, b.label);
            EXPECT_EQ(a.dimmed, b.dimmed);
            EXPECT_EQ(a.visible, b.visible);
            ASSERT_EQ(a.rows.size(), b.rows.size());
            for (size_t r = 0; r < a.rows.size(); r++) {
                EXPECT_EQ(a.rows[r].label, b.rows[r].label);
                EXPECT_EQ(a.rows[r].value, b.rows[r].value);
            }
            EXPECT_EQ(a.current, b.current);
            EXPECT_EQ(a.filtered, b.filtered);
            EXPECT_EQ(a.shown, b.shown);
            ASSERT_EQ(a.plots.size(), b.plots.size());
            for (size_t q = 0; q < a.plots.size(); q++) {
                // Equal handles show that the old plots themselves came back and were not drawn
                // anew, so a handle kept elsewhere still names its plot.
                EXPECT_EQ(a.plots[q].handle, b.plots[q].handle);
                EXPECT_EQ(a.plots[q].x, b.plots[q].x);
                EXPECT_EQ(a.plots[q].y, b.plots[q].y);
            }
        }
    }
    EXPECT_EQ(rows(MAIN_NODE_LIST), 4);

    const size_t first = headless_progress().size();
    load(path);
    EXPECT_TRUE(headless_popups().empty());
    // 1500 nodes and the slot of the frame origin. The old solution does not belong to this body,
    // so its flag has to be down.
    EXPECT_EQ(model.nodes_a, 1501);
    EXPECT_EQ(model.sol_flag, 0);
    EXPECT_EQ(rows(MAIN_NODE_LIST), 1500);
    EXPECT_EQ(text(MAIN_NODES), "1500");
    EXPECT_EQ(dimmed(MAIN_COMPUTE), 0);
    const std::vector<progress_rec>& calls = headless_progress();
    ASSERT_GE(calls.size(), first + 4);
    // Starts one after the first record of this load: the record before that one is the 1.0 that
    // ended the last cancelled load, and no fraction could exceed it.
    for (size_t k = first + 1; k < calls.size(); k++) {
        EXPECT_EQ(calls[k].command, "LOAD");
        EXPECT_GT(calls[k].fraction, calls[k - 1].fraction);
    }
    EXPECT_EQ(calls.back().fraction, 1.0);
}

} // namespace
