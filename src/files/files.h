// Files that the programs write: which paths an output may be written to and how (replaced,
// written in place, refused), whether two paths name one file, and temporary files beside an
// output that never outlive the process that writes them. Every output (reports, case files,
// exports) goes through these rules, most of them by way of write_report_file.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// What a write to an output path does.
enum output_kind {
    OUTPUT_REPLACE, // nothing there yet, a regular file or a link to one: replaced as a whole
    OUTPUT_DEVICE,  // a character device (or a link to one), such as /dev/null: written in place
    OUTPUT_REFUSED, // anything else, or a file that may not be written: *why says so
};
output_kind output_path_kind(const std::string& path, std::string* why);

// Whether both paths name an existing file and it is the same one (device and inode, links
// followed), however differently they are spelled.
bool same_file(const std::string& a, const std::string& b);

// The name of the first of `inputs` (name, path; empty paths skipped) that a write to
// `output` would overwrite, or "" when it overwrites none of them.
std::string overwritten_input(const std::string& output,
                              const std::vector<std::pair<std::string, std::string>>& inputs);

// Whether `path` is the file of the loaded model (none loaded: false).
bool is_loaded_model_file(const std::string& path);

// A new file beside an output, not yet in the folder where the system allows (O_TMPFILE),
// so that it disappears with the process; else one of a unique hidden name of our pattern
// (".<name>.velmora-XXXXXX"). Either way it is locked while open: a named one left behind by a
// process that died is found stale by remove_stale_temps.
struct temp_file {
    int fd = -1;
    std::string folder;
    std::string name; // the named file's path; "" while unnamed (O_TMPFILE)
};
// Creates it in the folder of `target` with permissions `mode`. Returns 1, or 0 with what
// failed in *error.
int create_temp_file(const std::string& target, mode_t mode, temp_file* t, std::string* error);
// Makes the complete temporary file `target` in one step (the old file, if any, is replaced).
// Returns 1, or 0 with what failed in *error; the temporary file is then removed. Closes it.
int publish_temp_file(temp_file* t, const std::string& target, std::string* error);
// Removes the temporary file (when it has a name) and closes it.
void discard_temp_file(temp_file* t);
// Removes temporary files of our pattern in `folder` whose process is gone (no lock held)
// and that have not changed for a while. Returns how many were removed.
int remove_stale_temps(const std::string& folder);

// Writes the text made of `pieces` to `path` so that an existing file there is replaced only by the
// complete new text: it goes to a new file beside it first, which is then renamed over the old one.
// A character device (/dev/null) is written in place; a path that is neither such a device nor a
// regular file (or a link to one), a file that may not be written and the loaded model's file are
// refused (output_path_kind). On any failure nothing at `path` changes and the new file is
// removed. Returns 1, or 0 with a description of what failed in *error.
int write_report_file(const std::string& path,
                      const std::vector<std::string>& pieces,
                      std::string* error);
// A text made piece by piece: `produce` hands its pieces in order to the sink it is given.
using report_sink = std::function<void(const std::string&)>;
using report_source = std::function<void(const report_sink&)>;
// The same for a text that is written while it is made, so that it never has to be held whole:
// each piece goes to the file as `produce` hands it over. A failed write stops `produce` (by an
// exception of the writer's own, which `produce` must let pass); what `produce` throws leaves
// `path` as it was, removes the new file and passes on to the caller.
int write_report_file(const std::string& path, const report_source& produce, std::string* error);

// Makes `name` (the batch command's "-") stand for the open file descriptor `fd`, a stream such
// as the standard output the process was started with: write_report_file(name, ...) then writes
// the text there in place, and closes fd, so that a failed write or close is reported as any
// other. One write only: a second one fails ("it is already written"). An empty name ends this.
void set_stream_output(const std::string& name, int fd);
