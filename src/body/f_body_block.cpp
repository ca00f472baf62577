// body_block: one Taylor object of the document, its entries kept compactly: a value per
// entry, a 32-bit place per entry (none while the entries are the m0 entries in row-major
// order without a gap, as most writers list a full matrix), and a text only for an entry whose
// text in the file is not what the block's number style writes for its value.
#include "body/body.h"

#include <algorithm>
#include <cstring>

// Index triples are packed into one integer by place and unpacked by entry, and the packing
// depends on nrow, ncol and nq, so these counts must be final before the first entry goes in. add
// checks the indices and decides whether a text must be kept, then push appends to the parallel
// stores. The counts and dense matrices read the entries back through the same places, and
// swap_m1_indices rewrites the places alone, leaving values and texts in order.
body_block::body_block(std::string name_, int order_, int nrow_, int ncol_, int nq_, int structure_)
    : name(std::move(name_)), present(true), order(order_), nrow(nrow_), ncol(ncol_), nq(nq_),
      structure(structure_) {
}

// The larger of nq and ncol, so that the last two indices of an m1 place can trade positions. At
// least 1, because entry and swap_m1_indices divide by it.
static uint64_t width(const body_block& b) {
    return (uint64_t)std::max(std::max(b.nq, b.ncol), 1);
}

uint64_t body_block::place(int i, int k, int j) const {
    if (k == 0)
        return (uint64_t)(i - 1) * (uint64_t)ncol + (uint64_t)(j - 1);
    const uint64_t w = width(*this);
    // With nrow = ncol = 3 and nq = 2, w is 3 and m1(2, 1, 3) gets 9 + (1 * 3 + 0) * 3 + 2 = 20.
    return (uint64_t)nrow * (uint64_t)ncol + ((uint64_t)(i - 1) * w + (uint64_t)(k - 1)) * w +
           (uint64_t)(j - 1);
}

body_entry body_block::entry(size_t n) const {
    const uint64_t code = coded_ ? codes_[n] : n;
    const uint64_t m0_size = (uint64_t)nrow * (uint64_t)ncol;
    if (code < m0_size)
        return {(int)(code / (uint64_t)ncol) + 1, 0, (int)(code % (uint64_t)ncol) + 1, values_[n]};
    const uint64_t w = width(*this), c = code - m0_size;
    // Undoes place: for code 20 in a 3 x 3 block with w = 3, c is 11, giving i = 11 / 9 + 1 = 2, k
    // = 3 % 3 + 1 = 1 and j = 11 % 3 + 1 = 3.
    return {(int)(c / (w * w)) + 1, (int)(c / w % w) + 1, (int)(c % w) + 1, values_[n]};
}

std::string body_block::text(size_t n) const {
    // The binary search relies on texts_ being sorted by entry number, which holds because push
    // only appends.
    auto it = std::lower_bound(
        texts_.begin(), texts_.end(), (uint32_t)n,
        [](const std::pair<uint32_t, std::string>& t, uint32_t v) { return t.first < v; });
    if (it != texts_.end() && it->first == n)
        return it->second;
    return body_format_number(values_[n], style);
}

size_t body_block::m0_count() const {
    if (!coded_)
        return values_.size();
    const uint64_t m0_size = (uint64_t)nrow * (uint64_t)ncol;
    return (size_t)std::count_if(codes_.begin(), codes_.end(),
                                 [&](uint32_t c) { return c < m0_size; });
}

size_t body_block::m1_count() const {
    return values_.size() - m0_count();
}

bool body_block::push(uint64_t code, double v, std::string_view t, bool own_text) {
    if (code > 0xffffffffull)
        return false;
    // A first-order entry always makes the places explicit, even one that follows the m0 entries
    // without a gap: the counts of m0 and m1 entries are read from the places.
    if (!coded_ && (code != values_.size() || code >= (uint64_t)nrow * (uint64_t)ncol)) {
        coded_ = true;
        codes_.reserve(values_.capacity());
        // Entries so far had place equal to their number; write those out so that codes_ stays
        // parallel to values_.
        for (size_t n = 0; n < values_.size(); n++)
            codes_.push_back((uint32_t)n);
    }
    if (coded_)
        codes_.push_back((uint32_t)code);
    // Must come before the value is appended, while values_.size() is still this entry's number.
    if (own_text)
        texts_.emplace_back((uint32_t)values_.size(), std::string(t));
    values_.push_back(v);
    return true;
}

bool body_block::add(int i, int k, int j, double v) {
    return add(i, k, j, v, {});
}

bool body_block::add(int i, int k, int j, double v, std::string_view t) {
    if (i < 1 || i > nrow || j < 1 || j > ncol || k < 0 || (k > 0 && k > nq))
        return false;
    // A text equal to the styled one is dropped, so a later change of style also changes what
    // text() returns for that entry.
    const bool own = !t.empty() && t != body_format_number(v, style);
    return push(place(i, k, j), v, t, own);
}

void body_block::clear_entries() {
    values_.clear();
    codes_.clear();
    coded_ = false;
    texts_.clear();
}

std::vector<double> body_block::m0_dense() const {
    std::vector<double> m((size_t)nrow * (size_t)ncol, 0.0);
    // Tells a written 0 from a missing entry: with (1, 2) = 5, a missing (2, 1) becomes 5 but a
    // written 0 stays.
    std::vector<char> set(m.size(), 0);
    for (size_t n = 0; n < size(); n++) {
        const body_entry e = entry(n);
        if (e.k != 0)
            continue;
        const size_t at = (size_t)(e.i - 1) * ncol + (e.j - 1);
        m[at] = e.value;
        set[at] = 1;
    }
    if (structure == BODY_SYMMETRIC && nrow == ncol)
        for (int i = 0; i < nrow; i++)
            for (int j = 0; j < ncol; j++)
                if (!set[(size_t)i * ncol + j] && set[(size_t)j * ncol + i])
                    m[(size_t)i * ncol + j] = m[(size_t)j * ncol + i];
    if (structure == BODY_UNIT && nrow == ncol && m0_count() == 0)
        for (int i = 0; i < nrow; i++)
            m[(size_t)i * ncol + i] = 1.0;
    return m;
}

std::vector<double> body_block::m1_dense() const {
    std::vector<double> m((size_t)nrow * (size_t)nq * (size_t)ncol, 0.0);
    for (size_t n = 0; n < size(); n++) {
        const body_entry e = entry(n);
        // Places are spaced by w, not nq, so a decoded k can exceed nq, for instance while the
        // indices are still in the file's other order.
        if (e.k == 0 || e.i > nrow || e.k > nq || e.j > ncol)
            continue;
        m[((size_t)(e.i - 1) * nq + (e.k - 1)) * ncol + (e.j - 1)] = e.value;
    }
    return m;
}

void body_block::swap_m1_indices() {
    const uint64_t m0_size = (uint64_t)nrow * (uint64_t)ncol, w = width(*this);
    if (!coded_)
        return; // only m0 entries
    for (uint32_t& c : codes_)
        if (c >= m0_size) {
            const uint64_t r = c - m0_size;
            const uint64_t a = r / (w * w), b = r / w % w, d = r % w;
            // Code 20 from the example in place, (2, 1, 3), becomes 9 + (1 * 3 + 2) * 3 + 0 = 24,
            // which is (2, 3, 1). A second call restores it.
            c = (uint32_t)(m0_size + (a * w + d) * w + b);
        }
}

size_t body_block::bytes() const {
    size_t b = sizeof *this + name.capacity() + values_.capacity() * sizeof(double) +
               codes_.capacity() * sizeof(uint32_t) +
               texts_.capacity() * sizeof(std::pair<uint32_t, std::string>);
    for (const auto& t : texts_)
        b += t.second.capacity() > 15 ? t.second.capacity() : 0;
    return b;
}

void body_block::shrink() {
    if (values_.capacity() > values_.size())
        values_.shrink_to_fit();
    if (codes_.capacity() > codes_.size())
        codes_.shrink_to_fit();
}
