// The main window: the main panel's window as its central widget, with a menu bar (File, View,
// Compute, Help), a toolbar of the main commands (icons from the desktop's theme, the style's own
// where the theme has none) and a status bar (the model, its counts, the last note). Every item
// commits a panel control through user_commit, so it runs that control's callback and is usable
// exactly when the control could take input. The results and model check panels open as docks
// (right by default, or below; where the user left them is kept), the message log is a dock of
// its own. While a panel is docked on the right, the main panel shows only its model column, so
// the structure view stays beside the results.
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_input.h"
#include "ui/ui_state.h"

#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

main_shell* the_shell = nullptr;

const char* const GEOMETRY_KEY = "windows/2/geometry";
const char* const STATE_KEY = "windows/shell/state";

// A panel as a dock: closing the dock acts as the panel's close command, as its window's close
// did.
class panel_dock final : public QDockWidget {
  public:
    panel_dock(const QString& title, int panel, QWidget* parent)
        : QDockWidget(title, parent), panel_(panel) {
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        const ui_panel* p = ui_panel_of(panel_);
        if (p && p->def->close_ctrl != CTRL_NONE) {
            const int panel = panel_, control = p->def->close_ctrl;
            qt_deliver([=] { return user_commit(panel, control); });
        }
    }

  private:
    int panel_;
};

bool real_screen() {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace

int qt_panel_handle(int resource) {
    for (const auto& p : ui_state().panels)
        if (p && p->resource == resource)
            return p->handle;
    return 0;
}

main_shell* qt_shell() {
    return the_shell;
}

void qt_shell_drop() {
    main_shell* s = the_shell;
    if (!s)
        return;
    the_shell = nullptr;
    // The panel windows belong to the backend's list of windows: out of the shell before it goes.
    for (QDockWidget* d : s->findChildren<QDockWidget*>())
        if (QWidget* w = d->widget()) {
            w->hide();
            w->setParent(nullptr, Qt::Window);
        }
    if (panel_window* p = s->panel()) {
        p->hide();
        p->setParent(nullptr, Qt::Window);
    }
    delete s;
}

main_shell::main_shell(panel_window* main_panel) : QMainWindow(nullptr), panel_(main_panel) {
    the_shell = this;
    setObjectName(QStringLiteral("velmora_main"));
    setWindowTitle(main_panel->windowTitle());
    setCentralWidget(main_panel);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    build_menus();

    model_label_ = new QLabel(this);
    note_label_ = new QLabel(this);
    note_label_->setObjectName(QStringLiteral("status_note"));
    statusBar()->addWidget(note_label_, 1);
    statusBar()->addPermanentWidget(model_label_);

    log_dock_ = new QDockWidget(QStringLiteral("Messages"), this);
    log_dock_->setObjectName(QStringLiteral("dock_messages"));
    log_list_ = new QListWidget(log_dock_);
    log_list_->setObjectName(QStringLiteral("message_log"));
    log_list_->setToolTip(QStringLiteral("The notes and messages of this session, newest last"));
    log_dock_->setWidget(log_list_);
    log_dock_->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, log_dock_);
    log_dock_->hide();
    log_menu_action_ = log_dock_->toggleViewAction();
    log_menu_action_->setText(QStringLiteral("&Message log"));
    view_menu_->addSeparator();
    view_menu_->addAction(log_menu_action_);

    keep_timer_ = new QTimer(this);
    keep_timer_->setSingleShot(true);
    keep_timer_->setInterval(300);
    connect(keep_timer_, &QTimer::timeout, this, [this] { keep_geometry(); });

    // The panel's own size with room for the bars; a smaller screen gets what it has.
    QToolBar* bar = findChild<QToolBar*>(QStringLiteral("toolbar_main"));
    resize(panel_->design().width(), panel_->design().height() + menuBar()->sizeHint().height() +
                                         (bar ? bar->sizeHint().height() : 0) +
                                         statusBar()->sizeHint().height());
    const QByteArray kept = QSettings().value(QLatin1String(GEOMETRY_KEY)).toByteArray();
    if (!kept.isEmpty() && restoreGeometry(kept)) {
        setProperty("velmora_placed", true);
    } else if (real_screen() && screen()) {
        const QRect room = screen()->availableGeometry();
        const QSize own = size();
        resize(std::min(width(), room.width() - 16), std::min(height(), room.height() - 40));
        if (size() != own) // the screen is too small for it: all of it that fits, at its corner
            move(room.topLeft());
    }
    refresh();
}

main_shell::~main_shell() {
    if (the_shell == this)
        the_shell = nullptr;
}

QAction* main_shell::command(QMenu* menu,
                             const QString& text,
                             int resource,
                             int control,
                             const char* icon,
                             int fallback,
                             const QString& keys) {
    QAction* a = menu->addAction(keys.isEmpty() ? text : text + QLatin1Char('\t') + keys);
    // On a tool button: the words alone, the keys in its tip.
    QString words = text;
    words.remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    a->setIconText(words);
    a->setToolTip(keys.isEmpty() ? words : QStringLiteral("%1 (%2)").arg(words, keys));
    if (icon) {
        const QIcon own = fallback >= 0
                              ? style()->standardIcon(static_cast<QStyle::StandardPixmap>(fallback))
                              : QIcon();
        a->setIcon(QIcon::fromTheme(QLatin1String(icon), own));
    }
    a->setProperty("velmora_control", control);
    connect(a, &QAction::triggered, this, [resource, control] {
        const int panel = qt_panel_handle(resource);
        if (panel)
            qt_deliver([=] { return user_commit(panel, control); });
    });
    bound_.push_back({a, resource, control});
    return a;
}

QAction* main_shell::action_of(int resource, int control) const {
    for (const bound& b : bound_)
        if (b.resource == resource && b.control == control)
            return b.action;
    return nullptr;
}

void main_shell::build_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* load = command(file, QStringLiteral("&Load..."), PNL_MAIN, MAIN_LOAD, "document-open",
                            QStyle::SP_DialogOpenButton, QStringLiteral("Ctrl+O"));
    recent_ = file->addMenu(QStringLiteral("&Recent"));
    recent_->setObjectName(QStringLiteral("recent_models"));
    QAction* open = command(file, QStringLiteral("Open &case..."), PNL_MAIN, MAIN_OPEN_CASE,
                            "document-import", QStyle::SP_FileDialogStart);
    QAction* save = command(file, QStringLiteral("&Save case..."), PNL_MAIN, MAIN_SAVE_CASE,
                            "document-save", QStyle::SP_DialogSaveButton, QStringLiteral("Ctrl+S"));
    file->addSeparator();
    command(file, QStringLiteral("Save &report..."), PNL_RES, RES_SAVE, "document-save-as",
            QStyle::SP_DialogSaveButton);
    command(file, QStringLiteral("&Export..."), PNL_RES, RES_EXPORT, "document-export",
            QStyle::SP_ArrowRight);
    command(file, QStringLiteral("Save &body..."), PNL_RES, RES_SAVE_BODY, "document-save-as",
            QStyle::SP_DialogSaveButton);
    file->addSeparator();
    command(file, QStringLiteral("E&xit"), PNL_MAIN, MAIN_EXIT, "application-exit",
            QStyle::SP_DialogCloseButton);

    view_menu_ = menuBar()->addMenu(QStringLiteral("&View"));
    for (int k = 1; k <= 4; k++) {
        QAction* a = view_menu_->addAction(QStringLiteral("View &%1").arg(k));
        a->setProperty("velmora_control", MAIN_VIEW);
        // The fixed views come in turn, one a press of VIEW: pressed until it names view k.
        connect(a, &QAction::triggered, this, [k] {
            const int main = qt_panel_handle(PNL_MAIN);
            const std::string want = "VIEW " + std::to_string(k);
            for (int i = 0; i < 4; i++) {
                if (qt_deliver([=] { return user_commit(main, MAIN_VIEW); }) != 0)
                    break;
                const ui_ctrl* v = qt_stored_ctrl(main, MAIN_VIEW);
                if (!v || v->label == want)
                    break;
            }
        });
        bound_.push_back({a, PNL_MAIN, MAIN_VIEW});
    }
    view_menu_->addSeparator();
    QAction* reset = command(view_menu_, QStringLiteral("&Reset"), PNL_MAIN, MAIN_RESET_VIEW,
                             "view-restore", QStyle::SP_BrowserReload);
    QAction* centre = command(view_menu_, QStringLiteral("&Centre"), PNL_MAIN, MAIN_CENTER_VIEW,
                              "zoom-original", QStyle::SP_ArrowUp);
    QAction* fit = command(view_menu_, QStringLiteral("&Fit"), PNL_MAIN, MAIN_FIT_VIEW,
                           "zoom-fit-best", QStyle::SP_TitleBarMaxButton, QStringLiteral("F"));
    view_menu_->addSeparator();
    // SHOW NAMES: checked as its box is (refresh), and setting the box as a click on it does.
    names_ = view_menu_->addAction(QStringLiteral("Show node &names"));
    names_->setCheckable(true);
    names_->setProperty("velmora_control", MAIN_SHOW_NAMES);
    connect(names_, &QAction::triggered, this, [](bool on) {
        const int main = qt_panel_handle(PNL_MAIN);
        if (main)
            qt_deliver([=] { return user_set_value(main, MAIN_SHOW_NAMES, on ? 1 : 0); });
    });
    bound_.push_back({names_, PNL_MAIN, MAIN_SHOW_NAMES});

    QMenu* compute = menuBar()->addMenu(QStringLiteral("&Compute"));
    QAction* run = command(compute, QStringLiteral("&Compute"), PNL_MAIN, MAIN_COMPUTE,
                           "system-run", QStyle::SP_MediaPlay, QStringLiteral("F5"));
    QAction* results = command(compute, QStringLiteral("Show &results"), PNL_MAIN, MAIN_SHOW_RES,
                               "x-office-spreadsheet", QStyle::SP_FileDialogDetailedView);
    QAction* check = command(compute, QStringLiteral("Chec&k"), PNL_MAIN, MAIN_CHECK,
                             "dialog-information", QStyle::SP_MessageBoxInformation);
    compute->addSeparator();
    command(compute, QStringLiteral("Reference &motion..."), PNL_MAIN, MAIN_SET_ACC);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    command(help, QStringLiteral("&About"), PNL_MAIN, MAIN_INFO, "help-about",
            QStyle::SP_MessageBoxQuestion);
    QAction* manual = help->addAction(QStringLiteral("&Manual"));
    connect(manual, &QAction::triggered, this, [this] {
        // The README is the manual: installed with the package, or beside the program's sources.
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString& path :
             {dir + QStringLiteral("/../share/doc/velmora/README.md"),
              QStringLiteral("/usr/share/doc/velmora/README.md"),
              dir + QStringLiteral("/../README.md"), dir + QStringLiteral("/README.md")})
            if (QFileInfo::exists(path)) {
                QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
                return;
            }
        QMessageBox::information(this, QStringLiteral("VELMORA"),
                                 QStringLiteral("The manual is the README.md of VELMORA's sources "
                                                "(and of its package's documentation)."));
    });

    for (QMenu* m : {file, view_menu_, compute, help})
        connect(m, &QMenu::aboutToShow, this, [this] { refresh(); });

    QToolBar* bar = addToolBar(QStringLiteral("Main commands"));
    bar->setObjectName(QStringLiteral("toolbar_main"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    for (QAction* a : {load, open, save})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : {run, results, check})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : {reset, centre, fit})
        bar->addAction(a);
}

void main_shell::update_recent() {
    recent_->clear();
    const int main = qt_panel_handle(PNL_MAIN);
    const ui_ctrl* c = qt_stored_ctrl(main, MAIN_LOAD);
    const QStringList paths =
        c ? qt_text(c->menu).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    for (const QString& path : paths) {
        const QFileInfo info(path);
        QAction* a =
            recent_->addAction(QStringLiteral("%1    %2").arg(info.fileName(), info.path()));
        a->setToolTip(path);
        const std::string chosen = QFile::encodeName(path).toStdString();
        connect(a, &QAction::triggered, this, [main, chosen] {
            qt_deliver([&] { return user_choose_file(main, MAIN_LOAD, chosen); });
        });
    }
    recent_->setEnabled(!paths.isEmpty() && user_can_act(main, MAIN_LOAD));
}

void main_shell::refresh() {
    for (const bound& b : bound_) {
        const int panel = qt_panel_handle(b.resource);
        b.action->setEnabled(panel && user_can_act(panel, b.control));
    }
    update_recent();
    const int main = qt_panel_handle(PNL_MAIN);
    if (const ui_ctrl* names = qt_stored_ctrl(main, MAIN_SHOW_NAMES))
        names_->setChecked(names->ival != 0);
    const ui_ctrl* file = qt_stored_ctrl(main, MAIN_SID_FILE);
    const ui_ctrl* nodes = qt_stored_ctrl(main, MAIN_NODES);
    const ui_ctrl* modes = qt_stored_ctrl(main, MAIN_MODES);
    QString text = QStringLiteral("No model loaded");
    if (file && !file->sval.empty())
        text = QStringLiteral("%1  |  %2 nodes  |  %3 modes")
                   .arg(qt_text(file->sval), qt_text(nodes ? nodes->sval : std::string()),
                        qt_text(modes ? modes->sval : std::string()));
    model_label_->setText(text);
}

void main_shell::dock(panel_window* w) {
    const ui_panel* p = ui_panel_of(w->handle());
    panel_dock* d = new panel_dock(w->windowTitle(), w->handle(), this);
    d->setObjectName(QStringLiteral("dock_%1").arg(p ? p->resource : 0));
    d->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    d->setWidget(w);
    addDockWidget(Qt::RightDockWidgetArea, d);
    // Two docked panels on one side share it as tabs.
    for (QDockWidget* other : findChildren<QDockWidget*>())
        if (other != d && other != log_dock_ && other->widget() &&
            dockWidgetArea(other) == Qt::RightDockWidgetArea) {
            tabifyDockWidget(other, d);
            break;
        }
    d->hide();
    connect(d, &QDockWidget::visibilityChanged, this, [this, d](bool shown) {
        panel_->set_compact(dock_shown());
        if (shown)
            make_room(d);
    });
    connect(d, &QDockWidget::dockLocationChanged, this, [this] {
        panel_->set_compact(dock_shown());
        keep_timer_->start();
    });
    connect(d, &QDockWidget::topLevelChanged, this, [this] { panel_->set_compact(dock_shown()); });
    // The docks' sides as the user left them: the state is read again as each dock is made,
    // since it places only the docks that exist by then; a dock that was closed stays closed
    // (a panel opens when its command opens it, never at start).
    const QByteArray state = QSettings().value(QLatin1String(STATE_KEY)).toByteArray();
    if (!state.isEmpty()) {
        std::vector<QDockWidget*> closed;
        for (QDockWidget* other : findChildren<QDockWidget*>())
            if (other != log_dock_ && other->isHidden())
                closed.push_back(other);
        if (restoreState(state))
            for (QDockWidget* other : closed)
                other->hide();
    }
}

// A dock opened beside the model gets its panel's own size: the window grows for it as far as
// the screen allows, and the model column keeps the rest.
void main_shell::make_room(QDockWidget* d) {
    if (d->isFloating())
        return;
    auto* w = dynamic_cast<panel_window*>(d->widget());
    if (!w)
        return;
    const QSize want = w->design();
    const bool right = dockWidgetArea(d) == Qt::RightDockWidgetArea;
    QSize size = this->size();
    if (right)
        size.setWidth(std::max(size.width(), panel_window::MODEL_COLUMN + want.width() + 24));
    else
        size.setHeight(std::max(size.height(), height() + want.height() / 2));
    if (real_screen() && screen())
        size = size.boundedTo(screen()->availableGeometry().size() - QSize(16, 40));
    if (size != this->size() && !isMaximized() && !isFullScreen()) {
        resize(size);
        // Grown beyond the screen's edge: moved back into sight.
        if (real_screen() && screen()) {
            const QRect room = screen()->availableGeometry();
            const QRect f = frameGeometry();
            const int extra = f.width() - width(), extra_h = f.height() - height();
            QPoint to = pos();
            if (x() + size.width() + extra > room.right() + 1)
                to.setX(std::max(room.left(), room.right() + 1 - size.width() - extra));
            if (y() + size.height() + extra_h > room.bottom() + 1)
                to.setY(std::max(room.top(), room.bottom() + 1 - size.height() - extra_h));
            if (to != pos())
                move(to);
        }
    }
    if (right)
        resizeDocks({d}, {want.width() + 4}, Qt::Horizontal);
}

QDockWidget* main_shell::dock_of(const QWidget* w) const {
    for (QDockWidget* d : findChildren<QDockWidget*>())
        if (d->widget() == w)
            return d;
    return nullptr;
}

bool main_shell::dock_shown() const {
    for (QDockWidget* d : findChildren<QDockWidget*>())
        if (d != log_dock_ && !d->isHidden() && !d->isFloating() &&
            dockWidgetArea(d) == Qt::RightDockWidgetArea)
            return true;
    return false;
}

void main_shell::note(const QString& text) {
    note_label_->setText(text);
    log(QString(), text);
}

void main_shell::log(const QString& title, const QString& text) {
    QString row = QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") +
                  (title.isEmpty() ? QString() : title + QStringLiteral(": "));
    row += QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    log_list_->addItem(row);
    log_list_->scrollToBottom();
}

void main_shell::keep_geometry() {
    if (!isVisible())
        return;
    QSettings s;
    s.setValue(QLatin1String(GEOMETRY_KEY), saveGeometry());
    s.setValue(QLatin1String(STATE_KEY), saveState());
}

void main_shell::closeEvent(QCloseEvent* event) {
    event->ignore();
    const int main = qt_panel_handle(PNL_MAIN);
    if (main)
        qt_deliver([=] { return user_commit(main, MAIN_EXIT); });
}

void main_shell::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    keep_timer_->start();
}

void main_shell::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    keep_timer_->start();
}
