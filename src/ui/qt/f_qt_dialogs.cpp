// The modal dialogs: the message box (title, plain text, OK), the file dialog (Qt's own,
// non-native, so it behaves the same everywhere) and the list choice (an input dialog showing
// its items as a list), with the test hooks that answer them without blocking. qt_file_select
// returns 0 when nothing was chosen, 1 for an existing file, 2 for a new one, and the chosen file's
// full path.
#include "ui/qt/qt_shell.h"
#include "ui/qt/qt_test_hooks.h"
#include "ui/qt/qt_widgets.h"
#include "ui/ui.h"
#include "ui/ui_state.h"

#include <deque>

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

struct dialog_hooks {
    bool never_block = false;
    std::vector<qt_popup> popups;
    std::deque<std::string> answers;
    std::vector<file_request> requests;
    std::deque<int> choices;
    std::vector<choice_request> choice_requests;
    std::function<void(QDialog*)> handler;
};

dialog_hooks& hooks() {
    static dialog_hooks h;
    return h;
}

// Runs a dialog modally; under a test handler, the handler answers it as soon as it is open.
int run_dialog(QDialog& dialog) {
    if (hooks().handler) {
        std::function<void(QDialog*)> handler = hooks().handler;
        QTimer::singleShot(0, &dialog, [&dialog, handler] {
            handler(&dialog);
            if (dialog.isVisible())
                dialog.reject();
        });
    }
    return dialog.exec();
}

// "*.SID_FEM" -> "SID_FEM files (*.SID_FEM)"; "" and "*" give no filter of their own.
QString filter_of(const QString& pattern) {
    QString p = pattern.trimmed();
    if (p.isEmpty() || p == QLatin1String("*") || p == QLatin1String("*.*"))
        return QString();
    int dot = p.lastIndexOf(QLatin1Char('.'));
    QString name = dot >= 0 ? p.mid(dot + 1) : p;
    return QStringLiteral("%1 files (%2)").arg(name, p);
}

// The extension of a filter of one pattern, "MPF files (*.MPF)" -> "MPF"; "" for any other.
QString suffix_of(const QString& filter) {
    const int open = filter.lastIndexOf(QLatin1String("(*."));
    if (open < 0 || !filter.endsWith(QLatin1Char(')')))
        return QString();
    QString ext = filter.mid(open + 3, filter.size() - open - 4);
    return ext.contains(QLatin1Char(' ')) || ext.contains(QLatin1Char('*')) ? QString() : ext;
}

} // namespace

// What the desktop shows for a dialog that the command titled with the program's name: a title
// that says what the dialog does, the model's folder when the command named none (the model
// loaded last: the first of LOAD's files), for EXPORT the name "<model>_results.json", and for
// SAVE CASE the file the case was opened from or last saved to (see save_case_proposal).
struct desk_dialog {
    QString title, dir, name;
    bool dir_first = false; // dir in place of the command's folder
};

// The folders of the examples that ship with the program: the source tree's and the installed
// one (<prefix>/share/velmora/examples beside <prefix>/bin).
static QStringList shipped_example_folders() {
    QStringList folders;
    for (const QString& f :
         {QStringLiteral(VELMORA_SOURCE_EXAMPLES),
          QCoreApplication::applicationDirPath() + QStringLiteral("/../share/velmora/examples"),
          QStringLiteral(VELMORA_INSTALLED_EXAMPLES)}) {
        const QString canonical = QFileInfo(f).canonicalFilePath();
        if (!canonical.isEmpty())
            folders << canonical;
    }
    return folders;
}

// Whether a file or folder lies in a shipped examples folder (that folder included).
static bool is_shipped_example(const QString& path) {
    QFileInfo info(path);
    QString where = info.isDir() ? info.canonicalFilePath() : info.canonicalPath();
    if (where.isEmpty())
        where = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (where.isEmpty())
        return false;
    for (const QString& f : shipped_example_folders())
        if (where == f || where.startsWith(f + QLatin1Char('/')))
            return true;
    return false;
}

// SAVE CASE: the file the case was opened from or last saved to, unless it is a shipped
// example's (saving over an example would change it for every later user); then
// "<model>_case.json" in the command's folder (the one a case was last opened or saved in, else
// the model's), or in the home folder when that is a shipped examples folder too.
static void save_case_proposal(const file_request& r, const QString& model_file, desk_dialog* d) {
    const QString kept = qt_text(r.proposed);
    if (!kept.isEmpty() && !is_shipped_example(kept)) {
        d->dir = QFileInfo(kept).absolutePath();
        d->name = QFileInfo(kept).fileName();
        d->dir_first = true;
        return;
    }
    if (!model_file.isEmpty())
        d->name = QFileInfo(model_file).completeBaseName() + QStringLiteral("_case.json");
    const QString folder = !r.directory.empty() ? qt_text(r.directory) : d->dir;
    if (folder.isEmpty() || is_shipped_example(folder)) {
        d->dir = QDir::homePath();
        d->dir_first = true;
    }
}

static desk_dialog desk_dialog_of(const file_request& r, const QString& spec, bool save) {
    desk_dialog d;
    if (r.title != "VELMORA")
        return d;
    const QString types = qt_text(r.file_types);
    if (!save && spec.endsWith(QLatin1String(".SID_FEM"), Qt::CaseInsensitive))
        d.title = QStringLiteral("Load body");
    else if (!save && spec.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        d.title = QStringLiteral("Open load case");
    else if (save && spec.endsWith(QLatin1String(".SID_FEM"), Qt::CaseInsensitive))
        d.title = QStringLiteral("Save body");
    else if (save && types.contains(QLatin1String(".csv")))
        d.title = QStringLiteral("Export results");
    else if (save && spec.endsWith(QLatin1String(".MPF"), Qt::CaseInsensitive))
        d.title = QStringLiteral("Save report");
    else if (save && spec.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        d.title = QStringLiteral("Save load case");
    const int main = qt_panel_handle(PNL_MAIN);
    const ui_ctrl* load = qt_stored_ctrl(main, MAIN_LOAD);
    const ui_ctrl* file = qt_stored_ctrl(main, MAIN_SID_FILE);
    const QString last = load ? qt_text(load->menu).section(QLatin1Char('\n'), 0, 0) : QString();
    if (!last.isEmpty() && QFileInfo(last).dir().exists())
        d.dir = QFileInfo(last).absolutePath();
    if (d.title == QLatin1String("Export results") && file && !file->sval.empty() &&
        spec.startsWith(QLatin1Char('*')))
        d.name =
            QFileInfo(qt_text(file->sval)).completeBaseName() + QStringLiteral("_results.json");
    if (d.title == QLatin1String("Save load case"))
        save_case_proposal(r, file ? qt_text(file->sval) : QString(), &d);
    return d;
}

// A note that reports success: the plain title and one line (the about notice, of many lines,
// stays a dialog).
static bool is_note(const std::string& title, const std::string& text) {
    return title == "VELMORA" && text.find('\n') == std::string::npos;
}

void qt_message_popup(const std::string& title,
                      const std::string& text,
                      const std::string& details) {
    hooks().popups.push_back({title, text, details});
    main_shell* shell = qt_shell();
    if (shell && is_note(title, text) && details.empty()) {
        shell->note(qt_text(text)); // in the status bar and the log, no box to click away
        return;
    }
    if (shell)
        shell->log(qt_text(title), qt_text(text));
    if (hooks().never_block && !hooks().handler)
        return;
    QString t = qt_text(title);
    QMessageBox::Icon icon = t.endsWith(QLatin1String("ERROR"))     ? QMessageBox::Critical
                             : t.endsWith(QLatin1String("WARNING")) ? QMessageBox::Warning
                                                                    : QMessageBox::Information;
    // No parent: the active panel may be dimmed, and a child of a disabled window could not be
    // answered.
    QMessageBox box(icon, t, qt_text(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (!details.empty())
        box.setDetailedText(qt_text(details));
    run_dialog(box);
}

int qt_file_select(const file_request& r, std::string* path) {
    dialog_hooks& h = hooks();
    h.requests.push_back(r);
    if (!h.answers.empty()) {
        std::string answer = h.answers.front();
        h.answers.pop_front();
        if (answer.empty())
            return 0;
        QFileInfo info(QFile::decodeName(answer.c_str()));
        *path = QFile::encodeName(info.absoluteFilePath()).toStdString();
        return info.exists() ? 1 : 2;
    }
    if (h.never_block && !h.handler)
        return 0;

    QString spec = qt_text(r.file_spec).trimmed();
    const bool save = r.button_label == VAL_SAVE_BUTTON;
    const desk_dialog desk = desk_dialog_of(r, spec, save);
    QString dir = desk.dir_first        ? desk.dir
                  : !r.directory.empty()  ? qt_text(r.directory)
                  : !desk.dir.isEmpty() ? desk.dir
                                        : QDir::currentPath();
    if (!desk.name.isEmpty())
        spec = desk.name;
    QFileDialog dialog(nullptr, desk.title.isEmpty() ? qt_text(r.title) : desk.title, dir);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, !r.allow_make_directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    QStringList filters;
    if (!spec.contains(QLatin1Char('*')) && !spec.isEmpty()) {
        // A default file name: offer it, and filter by its extension.
        int dot = spec.lastIndexOf(QLatin1Char('.'));
        if (dot > 0)
            filters << filter_of(QStringLiteral("*") + spec.mid(dot));
    } else if (!filter_of(spec).isEmpty()) {
        filters << filter_of(spec);
    }
    for (const QString& extra : qt_text(r.file_types).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!filter_of(extra).isEmpty() && !filters.contains(filter_of(extra)))
            filters << filter_of(extra);
    filters << QStringLiteral("All files (*)");
    dialog.setNameFilters(filters);
    if (!spec.contains(QLatin1Char('*')) && !spec.isEmpty())
        dialog.selectFile(spec);
    // A name typed without extension gets the one of the chosen filter ("MPF files (*.MPF)"
    // gives ".MPF"; "All files (*)" none), as save dialogs do elsewhere.
    if ((save || r.restrict_extension) && !filters.isEmpty()) {
        dialog.setDefaultSuffix(suffix_of(filters.first()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& f) { dialog.setDefaultSuffix(suffix_of(f)); });
    }

    if (run_dialog(dialog) != QDialog::Accepted)
        return 0;
    QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return 0;
    QFileInfo info(chosen.first());
    *path = QFile::encodeName(info.absoluteFilePath()).toStdString();
    return info.exists() ? 1 : 2;
}

int qt_list_select(const choice_request& r, int* chosen) {
    dialog_hooks& h = hooks();
    h.choice_requests.push_back(r);
    if (!h.choices.empty()) {
        const int answer = h.choices.front();
        h.choices.pop_front();
        if (answer < 0)
            return 0;
        *chosen = answer;
        return 1;
    }
    if (h.never_block && !h.handler)
        return 0;
    QStringList items;
    for (const std::string& item : r.items)
        items << qt_text(item);
    QInputDialog dialog;
    dialog.setWindowTitle(qt_text(r.title));
    dialog.setLabelText(qt_text(r.message));
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems, true);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(items.first());
    if (run_dialog(dialog) != QDialog::Accepted)
        return 0;
    const int index = static_cast<int>(items.indexOf(dialog.textValue()));
    if (index < 0)
        return 0;
    *chosen = index;
    return 1;
}

void qt_test_answer_choices(const std::vector<int>& indices) {
    for (int i : indices)
        hooks().choices.push_back(i);
}

const std::vector<choice_request>& qt_test_choice_requests() {
    return hooks().choice_requests;
}

void qt_test_never_block(bool on) {
    hooks().never_block = on;
}

const std::vector<qt_popup>& qt_test_popups() {
    return hooks().popups;
}

void qt_test_clear_popups() {
    hooks().popups.clear();
}

void qt_test_answer_files(const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        hooks().answers.push_back(p);
}

const std::vector<file_request>& qt_test_file_requests() {
    return hooks().requests;
}

void qt_test_on_dialog(std::function<void(QDialog*)> handler) {
    hooks().handler = std::move(handler);
}

// Part of qt_test_reset: the dialog hooks back to nothing recorded, scripted or handled.
void qt_test_reset_dialogs() {
    bool never_block = hooks().never_block;
    hooks() = dialog_hooks{};
    hooks().never_block = never_block;
}

// A question with up to three answers: a message box with one button per answer, the last one
// also taken by Escape and the title-bar close (0). In tests without a dialog handler it is
// recorded as a popup and answered from ui_answer_questions.
int qt_ask(const std::string& title, const std::string& text, const std::vector<std::string>& a) {
    dialog_hooks& h = hooks();
    if ((h.never_block && !h.handler) || !ui_state().question_answers.empty()) {
        h.popups.push_back({title, text, std::string()});
        std::vector<int>& script = ui_state().question_answers;
        if (script.empty())
            return 0;
        const int answer = script.front();
        script.erase(script.begin());
        return answer >= 1 && answer <= static_cast<int>(a.size()) ? answer : 0;
    }
    h.popups.push_back({title, text, std::string()});
    QMessageBox box(QMessageBox::Question, qt_text(title), qt_text(text));
    box.setTextFormat(Qt::PlainText);
    std::vector<QAbstractButton*> buttons;
    for (size_t i = 0; i < a.size(); i++)
        buttons.push_back(box.addButton(qt_text(a[i]), i + 1 == a.size() && a.size() > 1
                                                           ? QMessageBox::RejectRole
                                                           : QMessageBox::AcceptRole));
    if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    run_dialog(box);
    for (size_t i = 0; i < buttons.size(); i++)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i) + 1;
    return 0;
}
