// The batch command's own routines: its diagnostic lines, the check that the outputs of one run
// destroy neither its inputs nor each other, and its standard output, which carries results and
// is checked to the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Prints the batch command's own diagnostic line "velmora-report: note: <text>" on stderr.
void batch_note(const std::string& text);

// What the commands said beyond their messages, as notes: the details of a failed or
// ill-conditioned elimination and the warning of a load that the modes can hardly carry.
struct popup_rec;
// Whether a popup is worded as a note rather than printed as a message (the warning of a load
// that the modes can hardly carry).
bool batch_note_popup(const popup_rec& p);
// Writes the notes of the popups recorded from index `from` on: the text of each note popup
// and every line of the details of each popup, each distinct line once, in order.
void print_batch_notes(size_t from);

// When `path` cannot be opened for reading as a regular file, prints the note
// "<path>: <reason>" (the system's reason, or "not a regular file") and returns 1; else 0.
int note_unreadable_file(const std::string& path);

// One file that a run writes: `what` names it in a message ("report", or "" for "the output
// <path>"); "-" is the standard output.
struct batch_output {
    std::string what;
    std::string path;
};
// The usage error of a run whose outputs are `outputs` (the per-case names already expanded) and
// whose inputs are the files `model` and `case_file` (may be ""), or "" when there is none: two
// outputs that are one file however they are spelled (a character device such as /dev/null takes
// any number of them), two on the standard output, an output that is the case file's name, or an
// output that would overwrite the model or the case file.
std::string output_clash(const std::vector<batch_output>& outputs,
                         const std::string& model,
                         const std::string& case_file);

// The files of one run of the batch command as its options give them ("" for none).
struct batch_files {
    std::string model, case_file;
    std::string report; // "" when no report is written
    std::string json, csv, plot;
};
// output_clash of the run's outputs; for a study, `case_names` (else empty) expand "{case}" in
// the report and the chart to every case's own files.
std::string run_outputs_clash(const batch_files& f, const std::vector<std::string>& case_names);

// Gives each of the standard streams that is closed /dev/null (standard output read-only, so
// that a write to it fails and is reported), so that no file the run opens takes its place.
void guard_standard_streams();
// Makes stdout a stream over descriptor 1 that keeps the reason of its first failed write.
void watch_stdout();
// That reason (an errno value), 0 while every write succeeded.
int stdout_write_error();
// Keeps the standard output for the one result written to `name` ("-") and sends everything
// else the run prints there to stderr.
void results_to_stdout(const std::string& name);
// Flushes and closes the standard output. When that fails, or a write to it failed before, says
// so on stderr and returns 5 in place of a status 0; else returns `status`.
int finish_stdout(int status);
