// qt_progress: ReportProgress in the GUI, with QProgressDialog's behaviour: a modal dialog with
// the command's name, a bar and CANCEL, shown only for work that is going to last longer than
// 0.5 s (once its progress so far says so); the events are processed at each call, so that CANCEL is heard at the
// next one. Until the dialog shows, the user's input waits (no other command may start inside
// the work). The dialog closes when the work ends (1.0).
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"

#include <QApplication>
#include <QProgressDialog>
#include <memory>

namespace {

struct progress_now {
    std::string command;
    std::unique_ptr<QProgressDialog> dialog;
};

progress_now& now() {
    static progress_now p;
    return p;
}

int& show_after_ms() {
    static int ms = 500;
    return ms;
}

} // namespace

QProgressDialog* qt_progress_dialog() {
    return now().dialog.get();
}

void qt_test_progress_show_after(int ms) {
    show_after_ms() = ms;
}

int qt_progress(const std::string& command, double fraction) {
    progress_now& p = now();
    if (fraction >= 1.0) {
        const bool cancelled = p.dialog && p.dialog->wasCanceled();
        p.dialog.reset();
        p.command.clear();
        return cancelled ? 0 : 1;
    }
    if (!p.dialog || p.command != command) {
        p.command = command;
        p.dialog = std::make_unique<QProgressDialog>(QString::fromStdString(command) + " ...",
                                                     "CANCEL", 0, 1000, QApplication::activeWindow());
        p.dialog->setWindowTitle("VELMORA");
        p.dialog->setWindowModality(Qt::ApplicationModal);
        p.dialog->setMinimumDuration(show_after_ms());
        p.dialog->setAutoClose(false);
        p.dialog->setAutoReset(false);
        p.dialog->setValue(0);
    }
    p.dialog->setValue(static_cast<int>(1000.0 * fraction));
    if (p.dialog->isVisible())
        QCoreApplication::processEvents();
    else
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return p.dialog->wasCanceled() ? 0 : 1;
}
