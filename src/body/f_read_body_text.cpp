// read_body_text: an SID file's text, already in memory, into a document (see read_body).
// Lines end at a line feed, a carriage return or a pair of them; a last line without a line
// end is read too.
#include "body/body.h"

int read_body_text(std::string_view text,
                   body_document* doc,
                   std::string* error,
                   const body_read_options& options) {
    *doc = body_document();
    body_reader r;
    r.doc = doc;
    r.options = &options;
    r.error = error;
    r.bytes = text.size();
    size_t p = 0;
    while (p < text.size()) {
        size_t e = p;
        while (e < text.size() && text[e] != '\n' && text[e] != '\r')
            e++;
        if (!body_read_line(r, text.substr(p, e - p)))
            return 0;
        if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n')
            e++;
        p = e + 1;
    }
    return body_read_end(r);
}
