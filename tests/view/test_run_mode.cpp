// The mode-shape animation on the headless backend: frames, phase, amplitude, speed, mode
// changes, nested runs, the closing redraw and its guards, a load and an exit during a run.
// Posted actions run one per ProcessSystemEvents call, that is once after every frame.
#include "sid_builder.h"
#include "test_support.h"
#include "view/view.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Forwards to the headless backend and writes down what the user would see redrawn:
// 'F' a new picture in MAIN_GRAPH (its first point set after a clear), 'A' the axis triad
// cleared (only the closing redraw touches the triad).
class watching_backend final : public forwarding_backend {
  public:
    std::string seq;
    void ctrl_changed(ui_panel& p, ui_ctrl& c, change_kind w) override {
        if (w == CH_PLOTS && c.def->id == MAIN_AXES && c.plots.empty())
            seq += 'A';
        if (w == CH_PLOTS && c.def->id == MAIN_GRAPH && c.plots.size() == 1 &&
            c.plots[0].kind == PLOT_XY)
            seq += 'F';
        forwarding_backend::ctrl_changed(p, c, w);
    }
    // A run that its test failed to end is ended here after many frames with nothing left to
    // do, so that no case can hang.
    void process_events() override {
        if (headless_pending() == 0 && ++idle_frames > 1000 && model.mode_flag == 1) {
            ADD_FAILURE() << "the animation did not end when it should have";
            model.mode_flag = 0;
        }
        forwarding_backend::process_events();
    }

  private:
    int idle_frames = 0;
};

// What one frame left in plot_nodes: graph x and y of every slot.
struct picture {
    std::vector<double> x, y;
};

class run_mode_test : public ui_test {
  protected:
    watching_backend ui;

    void SetUp() override {
        ui_test::SetUp();
        ui_set_backend(&ui);
        // As after a load: every model-dependent control usable.
        int n = 0;
        const ctrl_def* defs = ctrl_table(&n);
        for (int i = 0; i < n; i++)
            if (defs[i].panel == PNL_MAIN && defs[i].dimmed_at_start)
                SetCtrlAttribute(main_pnl(), defs[i].id, ATTR_DIMMED, 0);
    }
    void TearDown() override {
        ui_set_backend(nullptr);
        ui_test::TearDown();
    }

    // Three file nodes and the origin, two modes; mode rows 0 and 1, mode 0 selected.
    void build_model(double amplitude = 1.0, double speed = 1.0) {
        model.nodes_a = 4;
        model.modes_a = 2;
        ASSERT_EQ(alloc_model_tables(), 1);
        const double pos[3][3] = {{1, 2, 3}, {-4, 0.5, 2}, {10, -3, -1}};
        const double phi[2][3][3] = {{{1, 0, 0}, {0.5, 0.25, -1}, {0, 0, 2}},
                                     {{0, 1, 0}, {0, 0, 1}, {1, 1, 1}}};
        for (int n = 0; n < 3; n++)
            for (int d = 0; d < 3; d++) {
                model.pos_nodes[d][n] = pos[n][d];
                if (d < 2)
                    model.plot_nodes[d][n] = pos[n][d];
                for (int m = 0; m < 2; m++)
                    model.phi_nodes[d][m][n] = phi[m][n][d];
            }
        InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, "Nr. 1:\033p40lfirst", 0);
        InsertListItem(main_pnl(), MAIN_MODE_LIST, -1, "Nr. 2:\033p40lsecond", 1);
        SetCtrlVal(main_pnl(), MAIN_AMPLITUDE, amplitude);
        SetCtrlVal(main_pnl(), MAIN_SPEED, speed);
    }

    // A view that is neither the identity nor unscaled nor unshifted.
    static void turn_view() {
        const double a = 0.9, g = -0.6;
        const double rx[3][3] = {
            {1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
        const double rz[3][3] = {
            {std::cos(g), -std::sin(g), 0}, {std::sin(g), std::cos(g), 0}, {0, 0, 1}};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                model.m_rot[i][j] = 0.0;
                for (int k = 0; k < 3; k++)
                    model.m_rot[i][j] += rz[i][k] * rx[k][j];
            }
        model.zoom_bas = 7.5;
        model.f_zoom = 1.5;
        model.trans_x = 40;
        model.trans_y = -12;
    }

    // Graph position of the model point (X, Y, Z) in the current view.
    static void project(double X, double Y, double Z, double* gx, double* gy) {
        const double(&r)[3][3] = model.m_rot;
        const double s = model.zoom_bas * model.f_zoom;
        *gx = (r[0][0] * X + r[1][0] * Y + r[2][0] * -Z) * s + model.trans_x;
        *gy = (r[0][1] * X + r[1][1] * Y + r[2][1] * -Z) * s + model.trans_y;
    }

    // Whether the picture shows every slot at its rest position deflected by s times mode m.
    static void expect_shape(const picture& p, int m, double s, const char* what) {
        ASSERT_EQ(p.x.size(), size_t(model.nodes_a));
        for (int n = 0; n < model.nodes_a; n++) {
            double gx = 0, gy = 0;
            project(model.pos_nodes[0][n] + model.phi_nodes[0][m][n] * s,
                    model.pos_nodes[1][n] + model.phi_nodes[1][m][n] * s,
                    model.pos_nodes[2][n] + model.phi_nodes[2][m][n] * s, &gx, &gy);
            EXPECT_NEAR(p.x[n], gx, 1e-9) << what << ", slot " << n;
            EXPECT_NEAR(p.y[n], gy, 1e-9) << what << ", slot " << n;
        }
    }

    // plot_nodes holds the rest shape in the current view.
    static void expect_at_rest() {
        expect_shape(now(), 0, 0.0, "at rest");
    }

    static picture now() {
        return {model.plot_nodes[0], model.plot_nodes[1]};
    }

    // Records the frame just drawn, once after each of the next k frames.
    void record_frames(int k, std::vector<picture>* into) {
        for (int i = 0; i < k; i++)
            headless_post([into] { into->push_back(now()); });
    }
    void post_commit(int control) {
        headless_post([this, control] { EXPECT_EQ(user_commit(main_pnl(), control), 0); });
    }
    // A fresh model state on the same panels, with an empty mode list.
    void new_model() {
        free_memory();
        const int handles[4] = {model.main_pnl, model.node_pnl, model.acc_pnl, model.res_pnl};
        model_reset();
        model.main_pnl = handles[0];
        model.node_pnl = handles[1];
        model.acc_pnl = handles[2];
        model.res_pnl = handles[3];
        ClearListCtrl(main_pnl(), MAIN_MODE_LIST);
    }
    void start() {
        ASSERT_EQ(user_commit(main_pnl(), MAIN_RUN_MODE), 0);
    }
};

std::string repeat(char c, int k) {
    return std::string(size_t(k), c);
}

TEST_F(run_mode_test, a_stop_after_k_frames_ends_the_run_and_redraws_the_rest_shape) {
    build_model(3.0);
    turn_view();
    const int k = 5;
    std::vector<picture> frames;
    record_frames(k - 1, &frames);
    post_commit(MAIN_STOP_MODE);
    start();

    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_EQ(headless_pending(), 0u);
    EXPECT_EQ(headless_delays().size(), size_t(k));
    // k frames, the stop press's own closing redraw, then the run's.
    EXPECT_EQ(ui.seq, repeat('F', k) + "AFAF");
    expect_at_rest();
    ASSERT_EQ(frames.size(), size_t(k - 1));
    for (int i = 0; i < k - 1; i++)
        expect_shape(frames[i], 0, std::sin(0.1 * i) * 3.0, "frame");
}

TEST_F(run_mode_test, the_phase_runs_64_frames_in_the_first_cycle_and_63_in_each_later_one) {
    build_model(2.0);
    const int k = 200;
    std::vector<picture> frames;
    record_frames(k, &frames);
    post_commit(MAIN_STOP_MODE);
    start();

    ASSERT_EQ(frames.size(), size_t(k));
    // In the identity view slot 0, at rest at x = 1 with mode shape (1, 0, 0), shows s as its
    // graph x less 1.
    for (int i = 0; i < k; i++) {
        double phase = i < 64 ? 0.1 * i : 0.1 * ((i - 64) % 63 + 1);
        double s = frames[i].x[0] - 1.0;
        EXPECT_NEAR(s, 2.0 * std::sin(phase), 1e-12) << "frame " << i;
    }
    // The last frame of the first cycle still shows the phase 6.3, past 2 pi.
    EXPECT_GT(frames[63].x[0] - 1.0, 0.0);
    EXPECT_NEAR(frames[64].x[0] - 1.0, frames[127].x[0] - 1.0, 1e-12);
    for (double d : headless_delays())
        EXPECT_DOUBLE_EQ(d, 0.02);
}

TEST_F(run_mode_test, every_frame_shows_the_deflected_shape_in_the_current_view_origin_fixed) {
    build_model(0.75);
    turn_view();
    std::vector<picture> frames;
    record_frames(20, &frames);
    post_commit(MAIN_STOP_MODE);
    start();

    ASSERT_EQ(frames.size(), 20u);
    for (int i = 0; i < 20; i++) {
        expect_shape(frames[i], 0, std::sin(0.1 * i) * 0.75, "frame");
        EXPECT_EQ(frames[i].x[3], 40.0) << "the origin moved in frame " << i;
        EXPECT_EQ(frames[i].y[3], -12.0) << "the origin moved in frame " << i;
    }
}

TEST_F(run_mode_test, amplitude_zero_draws_the_undeflected_shape_in_every_frame) {
    build_model(0.0);
    turn_view();
    std::vector<picture> frames;
    record_frames(30, &frames);
    post_commit(MAIN_STOP_MODE);
    start();
    ASSERT_EQ(frames.size(), 30u);
    for (const picture& p : frames)
        expect_shape(p, 0, 0.0, "amplitude 0");
}

TEST_F(run_mode_test, the_speed_sets_the_delay_and_never_lets_it_grow_without_bound) {
    // speed -> delay per frame. Values below the control's range cannot be entered but can be
    // written; they are taken as its minimum 0.05.
    const struct {
        double speed, delay;
    } cases[] = {{1.0, 0.02}, {2.0, 0.01}, {0.05, 0.4}, {20.0, 0.001}, {0.0, 0.4}, {-3.0, 0.4}};
    build_model();
    for (const auto& c : cases) {
        SetCtrlVal(main_pnl(), MAIN_SPEED, c.speed);
        size_t before = headless_delays().size();
        headless_post([] {});
        post_commit(MAIN_STOP_MODE);
        start();
        ASSERT_EQ(headless_delays().size(), before + 2) << "speed " << c.speed;
        EXPECT_DOUBLE_EQ(headless_delays()[before], c.delay) << "speed " << c.speed;
        EXPECT_DOUBLE_EQ(headless_delays()[before + 1], c.delay) << "speed " << c.speed;
    }
}

TEST_F(run_mode_test, mode_amplitude_and_speed_changes_act_at_the_next_frame_phase_continuing) {
    build_model(1.0, 1.0);
    turn_view();
    std::vector<picture> frames;
    record_frames(3, &frames);
    headless_post([this] {
        EXPECT_EQ(user_select_row(main_pnl(), MAIN_MODE_LIST, 1), 0);
        EXPECT_EQ(user_set_value(main_pnl(), MAIN_AMPLITUDE, 2.5), 0);
        EXPECT_EQ(user_set_value(main_pnl(), MAIN_SPEED, 4.0), 0);
    });
    record_frames(2, &frames);
    post_commit(MAIN_STOP_MODE);
    start();

    ASSERT_EQ(frames.size(), 5u);
    for (int i = 0; i < 3; i++)
        expect_shape(frames[i], 0, std::sin(0.1 * i) * 1.0, "before the change");
    // Frame 3 was on screen while the change was made; frames 4 and 5 show the new values.
    expect_shape(frames[3], 1, std::sin(0.4) * 2.5, "first frame after the change");
    expect_shape(frames[4], 1, std::sin(0.5) * 2.5, "second frame after the change");
    const std::vector<double>& d = headless_delays();
    ASSERT_EQ(d.size(), 7u);
    EXPECT_DOUBLE_EQ(d[3], 0.02);
    EXPECT_DOUBLE_EQ(d[4], 0.005);
}

TEST_F(run_mode_test, a_start_inside_a_run_runs_from_phase_zero_and_one_stop_ends_both) {
    build_model(1.0);
    std::vector<picture> outer, inner;
    record_frames(3, &outer);
    post_commit(MAIN_RUN_MODE);
    record_frames(2, &inner);
    post_commit(MAIN_STOP_MODE);
    start();

    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_EQ(headless_delays().size(), 7u); // 4 frames of the first run, 3 of the second
    // The stop press's closing redraw, the inner run's, then the outer run's.
    EXPECT_EQ(ui.seq, repeat('F', 7) + "AFAFAF");
    ASSERT_EQ(outer.size(), 3u);
    ASSERT_EQ(inner.size(), 2u);
    for (int i = 0; i < 3; i++)
        expect_shape(outer[i], 0, std::sin(0.1 * i), "outer run");
    for (int i = 0; i < 2; i++)
        expect_shape(inner[i], 0, std::sin(0.1 * i), "inner run");
    expect_at_rest();
}

TEST_F(run_mode_test, a_stop_while_idle_only_reprojects_and_redraws_the_rest_shape) {
    build_model(1.0);
    turn_view();
    for (int n = 0; n < model.nodes_a; n++)
        model.plot_nodes[0][n] = model.plot_nodes[1][n] = 999.0;
    int calls = headless_process_calls();
    ASSERT_EQ(user_commit(main_pnl(), MAIN_STOP_MODE), 0);
    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_TRUE(headless_delays().empty());
    EXPECT_EQ(headless_process_calls(), calls);
    EXPECT_EQ(ui.seq, "AF");
    expect_at_rest();
}

TEST_F(run_mode_test, only_a_commit_acts) {
    build_model(1.0);
    for (int event : {EVENT_VAL_CHANGED, EVENT_RIGHT_CLICK})
        for (int control : {MAIN_RUN_MODE, MAIN_STOP_MODE})
            EXPECT_EQ(run_mode(main_pnl(), control, event, nullptr, 0, 0), 0);
    EXPECT_EQ(model.mode_flag, 0);
    EXPECT_TRUE(headless_delays().empty());
    EXPECT_EQ(ui.seq, "");
}

TEST_F(run_mode_test, frames_read_no_table_without_a_model_or_a_mode_to_show) {
    // A frame draws nothing while it has no mode to show or no model, yet the run stays live
    // (delays and events go on) and its stop is still taken.
    const struct {
        const char* what;
        std::function<void(int)> prepare;
        bool model_left;
    } cases[] = {
        {"an empty mode list", [](int p) { ClearListCtrl(p, MAIN_MODE_LIST); }, true},
        {"a row past the last mode",
         [](int p) {
             InsertListItem(p, MAIN_MODE_LIST, -1, "Nr. 3:", 2);
             SetCtrlIndex(p, MAIN_MODE_LIST, 2);
         },
         true},
        {"tables released while the counts and the list still name a mode",
         [](int) { free_memory(); }, false},
    };
    for (const auto& c : cases) {
        new_model();
        build_model(1.0);
        c.prepare(main_pnl());
        ui.seq.clear();
        size_t before = headless_delays().size();
        for (int i = 0; i < 3; i++)
            headless_post([] {});
        post_commit(MAIN_STOP_MODE);
        start();
        EXPECT_EQ(headless_delays().size(), before + 4) << c.what;
        // With the model still loaded, only the closing redraws draw; without it, nothing does.
        EXPECT_EQ(ui.seq, c.model_left ? "AFAF" : "") << c.what;
        EXPECT_EQ(model.mode_flag, 0) << c.what;
    }
}

// Two nodes, two modes; the first node swings along x in mode 1.
sid_body_spec two_node_body() {
    sid_body_spec b;
    b.header_note = ":nodes, modes";
    b.mass = 1.5;
    b.modes = {" first bending", " first torsion"};
    b.nodes = {{"11", {1.0, 2.0, 0.0}, {{1.0, 0, 0}, {0, 1.0, 0}}, {}},
               {"12", {3.0, 0.0, -1.0}, {{0, 0, 0.5}}, {}}};
    b.ke = {{4.0, 0.0}, {0.0, 9.0}};
    return b;
}

TEST_F(run_mode_test, a_load_during_a_run_ends_it_and_the_closing_redraw_needs_a_usable_model) {
    const std::string good = write_temp_file("two_nodes.SID_FEM", sid_text(two_node_body()));
    const std::string broken =
        write_temp_file("cut_short.SID_FEM", sid_text(two_node_body(), 0)); // node 12 missing
    // What the file dialog answers -> the model left behind; the closing redraw after the load
    // comes only when a whole model was read. A cancelled dialog changes nothing: the run goes
    // on until STOP MODE, and its closing redraw uses the model it ran on.
    const struct {
        const char* what;
        std::string answer;
        int memory_flag;
        const char* after_load;
        bool still_running;
    } cases[] = {
        {"a file that reads", good, 1, "AF", false},
        {"a cancelled dialog", "", 1, "AF", true},
        {"a file that cannot be opened", temp_dir() + "/missing.SID_FEM", 0, "", false},
        {"a file rejected after its tables were made", broken, 1, "", false},
    };
    for (const auto& c : cases) {
        new_model();
        build_model(2.0);
        SetCtrlAttribute(main_pnl(), MAIN_RUN_MODE, ATTR_DIMMED, 0);
        SetCtrlAttribute(main_pnl(), MAIN_STOP_MODE, ATTR_DIMMED, 0);
        headless_answer_files({c.answer});
        ui.seq.clear();
        headless_post([] {});
        const bool still_running = c.still_running;
        headless_post([this, still_running] {
            EXPECT_EQ(user_commit(main_pnl(), MAIN_LOAD), 0);
            EXPECT_EQ(model.mode_flag, still_running ? 1 : 0);
            if (still_running) {
                EXPECT_EQ(user_commit(main_pnl(), MAIN_STOP_MODE), 0);
            }
            ui.seq += '|';
        });
        start();

        EXPECT_EQ(model.mode_flag, 0) << c.what;
        EXPECT_EQ(headless_pending(), 0u) << c.what;
        EXPECT_EQ(headless_delays().size() % 2, 0u) << c.what; // two frames per case
        EXPECT_EQ(model.memory_flag, c.memory_flag) << c.what;
        std::string after = ui.seq.substr(ui.seq.find('|') + 1);
        EXPECT_EQ(after, c.after_load) << c.what;
        if (model.memory_flag == 1 && std::string(c.after_load) == "AF") {
            EXPECT_EQ(model.nodes_a, c.still_running ? 4 : 3) << c.what;
            expect_at_rest();
        }
    }
}

TEST_F(run_mode_test, exit_during_a_run_ends_the_process_at_once_with_status_1) {
    build_model(1.0);
    EXPECT_EXIT(
        {
            headless_post([] {});
            headless_post([this] { user_commit(main_pnl(), MAIN_EXIT); });
            start();
            std::exit(0); // the run came back: exit did not end the process
        },
        ::testing::ExitedWithCode(1), "");
}

// The drawing's node markers carry their depth in the view (0 nearest .. 1 farthest; the
// identity view looks down the z axis, larger z nearer); each frame of a run colours them by the
// size of their deflection (|amplitude| times the length of the mode shape) between its smallest
// and largest value, with a colour scale of that range; the closing redraw takes both away.
// With SHOW NAMES checked the markers carry the nodes' names.
TEST_F(run_mode_test, markers_carry_their_depth_and_frames_colour_them_by_their_deflection) {
    build_model(-2.0);
    ASSERT_EQ(rotate_view(main_pnl(), MAIN_RUN_MODE, EVENT_VAL_CHANGED, nullptr, 0, 0), 0);
    const ui_ctrl* graph = ui_panel_of(main_pnl())->find(MAIN_GRAPH);
    ASSERT_FALSE(graph->plots.empty());
    // z = 3, 2, -1 and the origin's 0.
    EXPECT_EQ(graph->plots[0].depth, (std::vector<double>{0.0, 0.25, 1.0, 0.75}));
    EXPECT_TRUE(graph->plots[0].colors.empty());
    EXPECT_FALSE(graph->scale.shown);

    struct seen {
        std::vector<int> colors;
        graph_scale scale;
    };
    std::vector<seen> frames;
    for (int i = 0; i < 3; i++)
        headless_post([&] { frames.push_back({graph->plots[0].colors, graph->scale}); });
    post_commit(MAIN_STOP_MODE);
    start();
    ASSERT_EQ(frames.size(), 3u);
    // Lengths 1, sqrt(1.3125) and 2, times 2.
    const double low = 2.0, high = 4.0, mid = 2.0 * std::sqrt(1.3125);
    for (const seen& f : frames) {
        EXPECT_EQ(f.colors, (std::vector<int>{scale_color(0.0), scale_color((mid - low) / 2.0),
                                              scale_color(1.0), 0x000000}));
        EXPECT_TRUE(f.scale.shown);
        EXPECT_DOUBLE_EQ(f.scale.low, low);
        EXPECT_DOUBLE_EQ(f.scale.high, high);
        EXPECT_NE(f.scale.caption.find("deflection"), std::string::npos);
    }
    EXPECT_TRUE(graph->plots[0].colors.empty()) << "at rest the markers are black again";
    EXPECT_FALSE(graph->scale.shown);
    EXPECT_EQ(graph->plots[0].depth.size(), 4u);

    // SHOW NAMES: the file nodes' names ride with their markers, the origin has none.
    model.name_nodes = {"a", "b", "c"};
    SetCtrlVal(main_pnl(), MAIN_SHOW_NAMES, 1);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_NAMES), 0);
    EXPECT_EQ(graph->plots[0].names, (std::vector<std::string>{"a", "b", "c", ""}));
    SetCtrlVal(main_pnl(), MAIN_SHOW_NAMES, 0);
    ASSERT_EQ(user_commit(main_pnl(), MAIN_SHOW_NAMES), 0);
    EXPECT_TRUE(graph->plots[0].names.empty());

    // A plane seen face on has no depth to show.
    for (int n = 0; n < 3; n++)
        model.pos_nodes[2][n] = 0.5;
    rotate_view(main_pnl(), MAIN_RUN_MODE, EVENT_VAL_CHANGED, nullptr, 0, 0);
    EXPECT_TRUE(graph->plots[0].depth.empty());
}

// The scale's colours: 16 steps from dark blue to red, clamped outside 0 .. 1.
TEST(scale_color, runs_from_dark_blue_to_red_in_sixteen_steps) {
    EXPECT_EQ(scale_color(0.0), 0x1A237E);
    EXPECT_EQ(scale_color(1.0), 0xE8141B);
    EXPECT_EQ(scale_color(-3.0), scale_color(0.0));
    EXPECT_EQ(scale_color(7.0), scale_color(1.0));
    EXPECT_EQ(scale_color(std::nan("")), scale_color(0.0));
    std::vector<int> seen;
    for (int i = 0; i <= 1000; i++)
        if (seen.empty() || seen.back() != scale_color(i / 1000.0))
            seen.push_back(scale_color(i / 1000.0));
    EXPECT_EQ(seen.size(), 16u);
}

} // namespace
