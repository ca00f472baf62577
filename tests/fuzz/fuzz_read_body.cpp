// Fuzz target: the whole-file document on any bytes. Whatever the text, read_body_text ends with
// a result (an error names its line); a document it reads is written back and read again to the
// same entries, texts and dialect.
#include "body/body.h"
#include "fuzz_support.h"

#include <cstring>

static bool same_block(const body_block& a, const body_block& b) {
    if (a.present != b.present || a.size() != b.size())
        return false;
    for (size_t n = 0; n < a.size(); n++) {
        const body_entry x = a.entry(n), y = b.entry(n);
        if (x.i != y.i || x.k != y.k || x.j != y.j ||
            std::memcmp(&x.value, &y.value, sizeof x.value) != 0 || a.text(n) != b.text(n))
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20))
        return 0;
    body_document d;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!read_body_text(text, &d, &error)) {
        if (error.compare(0, 5, "line ") != 0)
            fuzz_finding("an error that names no line");
        return 0;
    }
    body_document e;
    if (!read_body_text(body_text(d), &e, &error))
        fuzz_finding("a document read could not be read again after writing it");
    if (e.nodes_list.size() != d.nodes_list.size() || e.labels != d.labels ||
        e.dialect.m1_order != d.dialect.m1_order || e.dialect.gr_layout != d.dialect.gr_layout ||
        e.dialect.ge_layout != d.dialect.ge_layout || e.unsupported.size() != d.unsupported.size())
        fuzz_finding("a document written and read again differs");
    for (int b = 0; b < BODY_BLOCKS; b++)
        if (!same_block(d.block(b), e.block(b)))
            fuzz_finding("a block written and read again differs");
    for (size_t n = 0; n < d.nodes_list.size(); n++)
        for (int b = 0; b < NODE_BLOCKS; b++)
            if (!same_block(d.nodes_list[n].blocks[b], e.nodes_list[n].blocks[b]))
                fuzz_finding("a node block written and read again differs");
    return 0;
}
