// Inside the Qt backend: the main window around the main panel. A menu bar, a toolbar and a
// status bar over the main panel's own window (its central widget), the results and model check
// panels as docks beside it, and a message log dock. Every menu item and tool button commits a
// panel control (user_commit), so it does exactly what that control does and is usable exactly
// when the control is.
#pragma once

#include <vector>

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QListWidget;
class panel_window;

class main_shell final : public QMainWindow {
  public:
    explicit main_shell(panel_window* main_panel);
    ~main_shell() override;
    // The main panel's window, the central widget.
    panel_window* panel() const {
        return panel_;
    }
    // Makes a secondary panel a dock of this window (results, model check).
    void dock(panel_window* w);
    // The dock that holds a panel window, nullptr for none.
    QDockWidget* dock_of(const QWidget* w) const;
    // A note that reports success: in the status bar and as the newest row of the message log.
    void note(const QString& text);
    // A message shown as a dialog, kept in the log too.
    void log(const QString& title, const QString& text);
    // Brings the actions' usable state and the status bar up to the panels now.
    void refresh();
    // Whether a docked panel is shown now.
    bool dock_shown() const;
    QListWidget* message_log() const {
        return log_list_;
    }
    QLabel* status_note() const {
        return note_label_;
    }
    QLabel* status_model() const {
        return model_label_;
    }
    // The action that commits `control` on the panel of resource `resource` (nullptr: none).
    QAction* action_of(int resource, int control) const;
    void keep_geometry();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QAction* command(QMenu* menu,
                     const QString& text,
                     int resource,
                     int control,
                     const char* icon = nullptr,
                     int fallback = -1,
                     const QString& keys = {});
    void build_menus();
    void make_room(QDockWidget* d);
    void update_recent();
    struct bound {
        QAction* action;
        int resource, control;
    };
    std::vector<bound> bound_;
    QPointer<panel_window> panel_;
    QMenu* recent_ = nullptr;
    QMenu* view_menu_ = nullptr;
    QAction* names_ = nullptr; // View > Show node names
    QAction* log_menu_action_ = nullptr;
    QLabel* model_label_ = nullptr;
    QLabel* note_label_ = nullptr;
    QListWidget* log_list_ = nullptr;
    QDockWidget* log_dock_ = nullptr;
    QTimer* keep_timer_ = nullptr;
};

// The main window, nullptr before the main panel was built.
main_shell* qt_shell();
// Deletes the main window; the panel windows in it are taken out first and left to their owner.
void qt_shell_drop();
// The panel handle of the panel with resource number `resource`, 0 for none.
int qt_panel_handle(int resource);
