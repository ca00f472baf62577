// write_report_file: writes a report's text, given in pieces or made piece by piece while it is
// written, to `path` without ever leaving a partial file there. What the path names decides how
// (output_path_kind): a character device such as /dev/null is written in place; a new path, a
// regular file or a link to one gets the text in a temporary file beside it (one that vanishes
// with the process where the system allows), written to the disk while it is made (each stretch
// of some megabytes as it is complete), flushed to the disk and then renamed over the file in
// one step, so an existing file is replaced only by the complete new report and a link stays
// a link; anything else, and the loaded model's own file however it is named, is refused.
// After any failure (the maker of the text throwing included) the temporary file is gone and
// `path` is as it was; stale temporary files of earlier writers that died are removed from the
// folder. Returns 1, or 0 with what failed in *error.
#include "files/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

static int fail(std::string* error, const char* what, int err) {
    *error = std::string(what) + ": " + std::strerror(err);
    return 0;
}

// The file that a write to `path` would change: a symbolic link's target, so that the link
// itself stays a link.
static std::string target_of(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

// Permissions for the new file: those of the file it replaces, else what creating it afresh
// would give (0666 less the process's umask).
static mode_t mode_for(const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// All of `piece` to fd. 0 with errno set when a write fails.
static int write_piece(int fd, const std::string& piece) {
    const char* p = piece.data();
    size_t left = piece.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return 0;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 1;
}

// Starts writing bytes [from, from + length) of fd to the disk without waiting for it. A file
// system that cannot do that leaves it to the fsync.
static void start_writeback(int fd, off_t from, off_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
    (void)sync_file_range(fd, from, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)from;
    (void)length;
#endif
}

// Closes fd, which holds a file that a rename has just replaced (when `replaced`): on a thread
// of its own, so that the writer goes on while the file system frees the old file's blocks.
static void release_replaced(int fd, bool replaced) {
    if (replaced) {
        try {
            std::thread([fd] { close(fd); }).detach();
            return;
        } catch (const std::system_error&) {
        }
    }
    close(fd);
}

namespace {
// Thrown out of the sink to stop the maker of the text at the first failed write.
struct write_failed {
    int err;
};
} // namespace

// Every piece that `produce` makes to fd, as it is made. 0 with errno set when a write fails;
// what `produce` itself throws passes on. With `early_writeback`, the disk starts writing each
// stretch of about 8 MB as soon as it is in the file, so that it works while the rest is made
// and the fsync at the end waits only for the last stretch (a start of writing only: whether
// it reached the disk is what that fsync tells).
static int write_all(int fd, const report_source& produce, bool early_writeback = false) {
    off_t written = 0, started = 0;
    try {
        produce([&](const std::string& piece) {
            if (!write_piece(fd, piece))
                throw write_failed{errno};
            written += static_cast<off_t>(piece.size());
            if (early_writeback && written - started >= (off_t{8} << 20)) {
                start_writeback(fd, started, written - started);
                started = written;
            }
        });
    } catch (const write_failed& f) {
        errno = f.err;
        return 0;
    }
    return 1;
}

// Every piece to the open fd, which is then closed.
static int write_and_close(int fd, const report_source& produce, std::string* error) {
    bool written = false;
    try {
        written = write_all(fd, produce);
    } catch (...) {
        close(fd);
        throw;
    }
    const int err = errno;
    if (close(fd) != 0 && written)
        return fail(error, "cannot close it", errno);
    return written ? 1 : fail(error, "cannot write it", err);
}

// A character device is written in place: it is never replaced, and nothing is kept of it.
static int write_device(const std::string& path, const report_source& produce, std::string* error) {
    const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(error, "cannot open it for writing", errno);
    return write_and_close(fd, produce, error);
}

int write_report_file(const std::string& path,
                      const std::vector<std::string>& pieces,
                      std::string* error) {
    return write_report_file(
        path,
        [&pieces](const report_sink& put) {
            for (const std::string& piece : pieces)
                put(piece);
        },
        error);
}

namespace {
struct stream_output {
    std::string name;
    int fd = -1;
};
stream_output& stream() {
    static stream_output s;
    return s;
}
} // namespace

void set_stream_output(const std::string& name, int fd) {
    stream() = {name, fd};
}

// The text to the stream that stands for the name, which is then closed.
static int write_stream(const report_source& produce, std::string* error) {
    stream_output& s = stream();
    if (s.fd < 0) {
        *error = "it is already written";
        return 0;
    }
    const int fd = s.fd;
    s.fd = -1;
    return write_and_close(fd, produce, error);
}

int write_report_file(const std::string& path, const report_source& produce, std::string* error) {
    std::string why;
    if (!stream().name.empty() && path == stream().name)
        return write_stream(produce, error);
    if (is_loaded_model_file(path)) {
        *error = "it is the file of the loaded model";
        return 0;
    }
    switch (output_path_kind(path, &why)) {
        case OUTPUT_REFUSED:
            *error = why;
            return 0;
        case OUTPUT_DEVICE:
            return write_device(path, produce, error);
        case OUTPUT_REPLACE:
            break;
    }
    const std::string target = target_of(path);
    temp_file t;
    if (!create_temp_file(target, mode_for(target), &t, error))
        return 0;
    remove_stale_temps(t.folder);
    int written = 0;
    try {
        written = write_all(t.fd, produce, true);
    } catch (...) {
        discard_temp_file(&t);
        throw;
    }
    if (!written) {
        const int err = errno;
        discard_temp_file(&t);
        return fail(error, "cannot write it", err);
    }
    if (fsync(t.fd) != 0 && errno != EINVAL && errno != EROFS) {
        const int err = errno;
        discard_temp_file(&t);
        return fail(error, "cannot write it to the disk", err);
    }
    // The file that the new one replaces goes when the last hold on it does: freeing its blocks
    // (as long as its writing took, for a large file) is left to a thread of its own, which
    // holds it from before the rename.
    const int replaced = open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    const int published = publish_temp_file(&t, target, error);
    if (replaced >= 0)
        release_replaced(replaced, published != 0);
    return published;
}
