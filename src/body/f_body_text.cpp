// body_text: a document as one string of SID text (write_body).
#include "body/body.h"

std::string body_text(const body_document& doc) {
    std::string s;
    write_body(doc, [&](std::string_view piece) { s.append(piece.data(), piece.size()); });
    return s;
}
