// write_body_file: a body document written as SID text to a file, piece by piece as the writer
// hands the text over, through the replacement every output uses: the old file, if any, is
// replaced only by the complete new one.
#include "body/body.h"
#include "files/files.h"
#include "reduce/reduce.h"

int write_body_file(const std::string& path, const body_document& doc, std::string* error) {
    return write_report_file(
        path,
        [&](const report_sink& sink) {
            write_body(doc, [&](std::string_view piece) { sink(std::string(piece)); });
        },
        error);
}
