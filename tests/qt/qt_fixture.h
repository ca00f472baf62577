// Shared pieces of the Qt tests: every case starts from freshly built panels and ends with the
// model released and no bad ui call; and a run of the mode animation watched until it has shown
// a few different pictures, then stopped by a click as a user would.
#pragma once

#include "main/app.h"
#include "model/model.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class qt_panels_test : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test_reset();
        ASSERT_EQ(init_panels(), 1);
        QApplication::processEvents();
    }
    void TearDown() override {
        model.mode_flag = 0;
        free_memory();
        free_sol();
        EXPECT_EQ(ui_state().bad_calls, 0) << "a ui operation was called wrongly (see stderr)";
    }
};

// The same, with the progress dialog shown at once for any work, however fast this machine is.
class qt_progress_shown_test : public qt_panels_test {
  protected:
    void SetUp() override {
        qt_panels_test::SetUp();
        qt_test_progress_show_after(0);
    }
    void TearDown() override {
        qt_test_progress_show_after(500);
        qt_panels_test::TearDown();
    }
};

// Runs `start`, which returns when the animation has ended. Meanwhile a timer looks at the main
// graph every 5 ms; once it has seen `wanted` different pictures other than `rest` it clicks
// (stop_panel, stop_control). A watchdog ends the run after 5 s in any case. Returns the
// pictures seen; *elapsed_ms is how long the run took.
inline std::vector<QImage> watch_animation(const QImage& rest,
                                           int stop_panel,
                                           int stop_control,
                                           const std::function<void()>& start,
                                           qint64* elapsed_ms,
                                           size_t wanted = 3) {
    const int main = model.main_pnl;
    std::vector<QImage> frames;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QImage now = qt_test_grab(main, MAIN_GRAPH);
        if (now != rest && (frames.empty() || now != frames.back()))
            frames.push_back(now);
        if (frames.size() >= wanted) {
            watch.stop();
            QTest::mouseClick(qt_test_widget(stop_panel, stop_control), Qt::LeftButton);
        }
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { model.mode_flag = 0; });
    watchdog.start(5000);
    watch.start();
    QElapsedTimer clock;
    clock.start();
    start();
    watch.stop();
    *elapsed_ms = clock.elapsed();
    return frames;
}

// Runs `work`; meanwhile a timer looks at the progress dialog whenever the work lets events
// through, and the first time it is up checks that it names `command`, calls `at_dialog` (the
// panel behind it may be looked at then) and clicks its CANCEL as a user would. Returns whether
// the dialog showed.
inline bool cancel_when_progress_shows(const char* command,
                                       const std::function<void()>& work,
                                       const std::function<void()>& at_dialog = {}) {
    bool seen = false;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QProgressDialog* d = qt_progress_dialog();
        if (seen || !d || !d->isVisible())
            return;
        seen = true;
        EXPECT_NE(d->labelText().indexOf(QLatin1String(command)), -1);
        if (at_dialog)
            at_dialog();
        QPushButton* cancel = d->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    probe.start();
    work();
    probe.stop();
    return seen;
}
