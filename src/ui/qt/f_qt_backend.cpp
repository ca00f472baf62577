// qt_backend_install: checks that a display can be had, creates the application object, puts
// the numeric locale back to "C" and installs the Qt backend, which mirrors every stored panel
// in a window (panel_window) and runs Qt's event loop. Returns false, after saying on stderr how
// to get a display, when there is none.
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QStringDecoder>
#include <QTimer>
#include <QWindow>

QString qt_text(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError())
        return s;
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void qt_report_escape(const char* what) {
    std::fprintf(stderr, "VELMORA: a command ended by an exception it did not handle: %s\n", what);
}

namespace {

const char* const DISPLAY_HINT =
    "Start it from a graphical session, or give it a virtual display:\n"
    "    xvfb-run -s \"-screen 0 1280x900x24\" ./run.sh\n"
    "or set QT_QPA_PLATFORM=offscreen, which draws into memory and shows no window (as the\n"
    "tests do).\n";

QtMessageHandler previous_handler = nullptr;

class qt_ui final : public ui_backend {
  public:
    void panel_created(ui_panel& panel) override {
        // Handles start at 1 again after the panels were reset: a window left from then goes.
        if (panel_window* old = qt_window(panel.handle)) {
            main_shell* shell = qt_shell();
            if (shell && shell->panel() == old)
                qt_shell_drop();
            QDockWidget* dock = qt_shell() ? qt_shell()->dock_of(old) : nullptr;
            delete old;
            delete dock;
        }
        panel_window* w = new panel_window(panel);
        qt_windows()[panel.handle] = w;
        panel.backend_data = w;
        if (panel.resource == PNL_MAIN) {
            qt_shell_drop();
            new main_shell(w);
            return;
        }
        main_shell* shell = qt_shell();
        if (shell && (panel.resource == PNL_RES || panel.resource == PNL_CHECK)) {
            shell->dock(w);
            return;
        }
        if (shell) {
            shell->winId();
            w->winId();
            if (w->windowHandle() && shell->windowHandle())
                w->windowHandle()->setTransientParent(shell->windowHandle());
        }
    }

    // The main panel is shown, hidden and made active through the main window around it, a
    // docked panel through its dock, any other panel as its own window.
    void panel_changed(ui_panel& panel, change_kind what) override {
        panel_window* w = static_cast<panel_window*>(panel.backend_data);
        if (!w)
            return;
        main_shell* shell = qt_shell();
        QDockWidget* dock = shell ? shell->dock_of(w) : nullptr;
        QWidget* frame = w;
        if (shell && (shell->panel() == w || dock))
            frame = shell;
        switch (what) {
            case CH_VISIBLE:
                if (dock) {
                    w->setVisible(panel.visible != 0);
                    dock->setVisible(panel.visible != 0);
                    if (panel.visible)
                        dock->raise();
                } else if (panel.visible) {
                    if (frame == w)
                        place_over_first(w);
                    frame->show();
                    raise(frame);
                } else {
                    frame->hide();
                }
                break;
            case CH_DIMMED:
                w->setEnabled(!panel.dimmed);
                break;
            case CH_ACTIVE:
                if (panel.visible) {
                    if (dock)
                        dock->raise();
                    raise(frame);
                    frame->activateWindow();
                }
                break;
            case CH_FOCUS:
                if (ctrl_widgets* cw = w->find(panel.focus))
                    cw->widget->setFocus(Qt::OtherFocusReason);
                break;
            default:
                break;
        }
        if (shell)
            shell->refresh();
    }

    void ctrl_changed(ui_panel& panel, ui_ctrl& ctrl, change_kind what) override {
        if (panel_window* w = static_cast<panel_window*>(panel.backend_data))
            w->apply(ctrl, what);
        if (what == CH_DIMMED || what == CH_VISIBLE || what == CH_VALUE || what == CH_MENU)
            refresh_shell_soon();
    }

    void message_popup(const std::string& title, const std::string& text) override {
        qt_message_popup(title, text);
    }
    void message_popup_details(const std::string& title,
                               const std::string& text,
                               const std::string& details) override {
        qt_message_popup(title, text, details);
    }

    int file_select(const file_request& request, std::string* path) override {
        return qt_file_select(request, path);
    }
    int ask(const std::string& title,
            const std::string& text,
            const std::vector<std::string>& answers) override {
        return qt_ask(title, text, answers);
    }

    int list_select(const choice_request& request, int* chosen) override {
        return qt_list_select(request, chosen);
    }

    int progress(const std::string& command, double fraction) override {
        return qt_progress(command, fraction);
    }

    int run_loop() override {
        return QApplication::exec();
    }

    void quit_loop(int result) override {
        QCoreApplication::exit(result);
    }

    void process_events() override {
        QCoreApplication::processEvents();
    }

    // Settings in the user's configuration (~/.config/VELMORA/VELMORA.conf on Linux).
    std::string read_setting(const std::string& key) override {
        QSettings settings;
        return settings.value(QString::fromStdString(key)).toString().toStdString();
    }
    void write_setting(const std::string& key, const std::string& value) override {
        QSettings settings;
        settings.setValue(QString::fromStdString(key), QString::fromStdString(value));
    }

    void before_exit() override {
        for (auto& [handle, window] : qt_windows())
            window->keep_geometry();
        if (main_shell* shell = qt_shell())
            shell->keep_geometry();
    }

    void delay(double seconds) override {
        if (std::isfinite(seconds) && seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 3600.0)));
    }

  private:
    // Menu items and tool buttons follow their controls once the current command has returned.
    void refresh_shell_soon() {
        static bool queued = false;
        if (queued || !qt_shell())
            return;
        queued = true;
        QTimer::singleShot(0, [] {
            queued = false;
            if (main_shell* shell = qt_shell())
                shell->refresh();
        });
    }

    // Windowless platforms (offscreen, for tests and screenshots) cannot stack windows.
    static void raise(QWidget* w) {
        static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                   QGuiApplication::platformName() != QLatin1String("minimal");
        if (stacks)
            w->raise();
    }

    // A secondary panel opens centred over the first panel (the main one) the first time.
    void place_over_first(panel_window* w) {
        QWidget* first = qt_shell();
        if (!first)
            first = qt_window(1);
        if (!first || first == w || w->property("velmora_placed").toBool())
            return;
        w->setProperty("velmora_placed", true);
        QRect f = first->frameGeometry();
        w->move(f.center() - QPoint(w->width() / 2, w->height() / 2));
    }
};

// While the application object is being made, a platform that cannot start (a display named
// but not reachable) is a fatal Qt message: say how to get a display and end with status 1,
// instead of Qt's abort.
void startup_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (previous_handler)
            previous_handler(type, context, text);
        else
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "%s\nVELMORA cannot open its windows: the display cannot be reached.\n%s",
                 text.toLocal8Bit().constData(), DISPLAY_HINT);
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

bool qt_backend_install(int& argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!display || !*display) && (!wayland || !*wayland) && (!platform || !*platform)) {
        std::fprintf(stderr,
                     "VELMORA is a desktop program and needs a display, but none is set (DISPLAY "
                     "and WAYLAND_DISPLAY are empty).\n%s",
                     DISPLAY_HINT);
        return false;
    }
    static QApplication* app = nullptr;
    if (!app) {
        previous_handler = qInstallMessageHandler(startup_message);
        app = new QApplication(argc, argv);
        qInstallMessageHandler(previous_handler);
        app->setQuitOnLastWindowClosed(false);
        app->setApplicationName(QStringLiteral("VELMORA"));
        app->setOrganizationName(QStringLiteral("VELMORA"));
        // The installed desktop entry and icon (packaging/): a desktop shows them for the
        // windows; run from a build folder, the theme has no such icon and none is set.
        app->setDesktopFileName(QStringLiteral("velmora"));
        app->setWindowIcon(QIcon::fromTheme(QStringLiteral("velmora")));
    }
    // Qt has set the process locale from the environment; numbers are read and printed in "C".
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    static qt_ui backend;
    ui_set_backend(&backend);
    // One dialog for a run of identical messages: nobody clicks away thousands of them.
    ui_set_popup_grouping(true);
    return true;
}
