// The progress of long work in the Qt backend, through the real QProgressDialog: nothing shown
// for work that ends within 0.5 s, the dialog with the command's name and a bar for work that
// is going to take longer (Qt's rule: shown once the work so far says that the whole will last
// more than 0.5 s), and its CANCEL, clicked as a user clicks it, heard by the next call.
#include "qt_fixture.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/ui.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>

namespace {

class qt_progress_test : public qt_panels_test {};

// Work of `steps` steps of `ms` milliseconds each, reporting after each one; `each` runs after
// every report (a test's look at the dialog). Returns the step at which it was cancelled, or -1.
int run_work(const char* name, int steps, int ms, const std::function<void(int)>& each) {
    ReportProgress(name, 0.0);
    for (int i = 1; i <= steps; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (!ReportProgress(name, static_cast<double>(i) / (steps + 1))) {
            ReportProgress(name, 1.0);
            return i;
        }
        each(i);
    }
    ReportProgress(name, 1.0);
    return -1;
}

} // namespace

TEST_F(qt_progress_test, short_work_shows_no_dialog) {
    bool shown = false;
    EXPECT_EQ(run_work("COMPUTE", 5, 20, [&](int) {
                  shown = shown || (qt_progress_dialog() && qt_progress_dialog()->isVisible());
              }),
              -1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(qt_progress_dialog(), nullptr) << "gone when the work ended";
}

TEST_F(qt_progress_test, long_work_shows_the_dialog_and_cancel_stops_it) {
    int clicked_at = -1;
    const int stopped = run_work("SHOW RESULTS", 40, 50, [&](int i) {
        QProgressDialog* d = qt_progress_dialog();
        ASSERT_NE(d, nullptr);
        if (d->isVisible() && clicked_at < 0) {
            EXPECT_NE(d->labelText().indexOf("SHOW RESULTS"), -1);
            EXPECT_NE(d->findChild<QProgressBar*>(), nullptr);
            QPushButton* cancel = d->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), "CANCEL");
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked_at = i;
        }
    });
    ASSERT_GT(clicked_at, 0) << "the dialog showed";
    EXPECT_EQ(stopped, clicked_at + 1) << "the next report hears CANCEL";
    EXPECT_EQ(qt_progress_dialog(), nullptr);
}
