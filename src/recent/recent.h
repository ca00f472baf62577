// Files the user came from: the model file loaded now, the models loaded last (most recent
// first, kept between runs), the folder each kind of file dialog was last used in, and the file
// names the save dialogs propose from the model's name.
#pragma once

#include <string>
#include <vector>

enum { RECENT_MODELS_KEPT = 8 };

// The kinds of file whose dialogs remember their folder.
enum file_kind {
    FILE_REPORT, // the MPF report
    FILE_CASE,   // load-case files, opened and saved
};

// Notes `path` as the model loaded now and puts it first in the recent models.
void note_model_file(const std::string& path);
// The model loaded now as it was noted ("" before the first load).
const std::string& model_file();
// The models loaded last, most recent first, at most RECENT_MODELS_KEPT, each once.
std::vector<std::string> recent_models();
// Takes `path` out of the recent models (a file that is gone).
void forget_recent_model(const std::string& path);
// Takes `path` out of the recent models when no file is there any more (a load that failed).
void forget_model_if_gone(const std::string& path);
// Offers the recent models whose files are there as the LOAD command's menu of files
// (ATTR_MENU_ITEMS); the others are dropped from the list.
void show_recent_models();

// The folder that a dialog for `kind` opens in: the one it was last used in when that still
// exists, else the loaded model's folder, else "" (the current folder).
std::string dialog_folder(file_kind kind);
// Notes the folder of `path` as the one last used for `kind`.
void note_dialog_folder(file_kind kind, const std::string& path);
// The name a save dialog proposes: the model file's name without its extension, then
// `suffix` ("boom.SID_FEM" and ".MPF" give "boom.MPF"); "" with no model.
std::string proposed_name(const char* suffix);
