// Benchmark of one animation frame with the Qt backend (offscreen unless QT_QPA_PLATFORM says):
// run_mode on a 100,000-node body draws frames through the real event loop (each frame's repaint of
// the graph counted by an event filter), and, for comparison, display_view followed by a forced
// paint of the graph (a grab). The frame delay is left out (not slept), so the figures are the work
// per frame.
#include "bench_body.h"
#include "main/app.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui_state.h"
#include "view/view.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QWidget>

namespace {

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Counts the paints a widget receives.
class paint_counter final : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            paints++;
        return false;
    }
};

// The Qt backend with the frame delay left out; after `limit` passes over the events the run
// is stopped as its stop button would stop it.
class frame_limit final : public ui_backend {
  public:
    explicit frame_limit(ui_backend* qt) : inner(qt) {
    }
    int limit = 0, passes = 0;
    void panel_created(ui_panel& p) override {
        inner->panel_created(p);
    }
    void panel_changed(ui_panel& p, change_kind w) override {
        inner->panel_changed(p, w);
    }
    void ctrl_changed(ui_panel& p, ui_ctrl& c, change_kind w) override {
        inner->ctrl_changed(p, c, w);
    }
    void message_popup(const std::string& t, const std::string& s) override {
        inner->message_popup(t, s);
    }
    int file_select(const file_request& r, std::string* path) override {
        return inner->file_select(r, path);
    }
    int run_loop() override {
        return inner->run_loop();
    }
    void quit_loop(int r) override {
        inner->quit_loop(r);
    }
    void process_events() override {
        inner->process_events();
        if (++passes >= limit)
            model.mode_flag = 0;
    }
    void delay(double) override {
    }

  private:
    ui_backend* inner;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int nodes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
    if (!qt_backend_install(argc, argv))
        return 1;
    qt_test_never_block(true);
    if (!init_panels() || !bench_build_body(nodes, 4) || frames < 1)
        return 1;
    QWidget* graph = qt_test_widget(model.main_pnl, MAIN_GRAPH);
    if (!graph)
        return 1;
    paint_counter counter;
    graph->installEventFilter(&counter);

    // The rest shape in the view (a stop press while idle reprojects and redraws); the first
    // paint also sets up the backing store.
    run_mode(model.main_pnl, MAIN_STOP_MODE, EVENT_COMMIT, nullptr, 0, 0);
    qt_test_grab(model.main_pnl, MAIN_GRAPH);

    // display_view and a forced paint of the graph.
    counter.paints = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; i++) {
        display_view();
        QImage img = qt_test_grab(model.main_pnl, MAIN_GRAPH);
        if (img.isNull())
            return 1;
    }
    const double grab_ms = ms_since(t0) / frames;
    const int grab_paints = counter.paints;

    // Whole frames of the animation through the event loop.
    frame_limit limited(&ui_backend_now());
    limited.limit = frames;
    ui_set_backend(&limited);
    counter.paints = 0;
    t0 = std::chrono::steady_clock::now();
    run_mode(model.main_pnl, MAIN_RUN_MODE, EVENT_COMMIT, nullptr, 0, 0);
    const double run_ms = ms_since(t0) / frames;
    const int run_paints = counter.paints;

    std::printf("Qt platform %s, %d nodes, graph %dx%d\n",
                QGuiApplication::platformName().toUtf8().constData(), nodes, graph->width(),
                graph->height());
    std::printf("  display_view + forced paint of the graph:  %.3f ms per frame (%d paints)\n",
                grab_ms, grab_paints);
    std::printf("  run_mode frame through the event loop:     %.3f ms per frame (%d frames, %d "
                "paints of the graph)\n",
                run_ms, frames, run_paints);
    std::printf("  budget at speed 1.0:                       20 ms per frame\n");
    return 0;
}
