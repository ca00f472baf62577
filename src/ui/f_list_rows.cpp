// list_rows: a list box's rows, their labels packed into a few large blocks of text. A block
// is never moved or grown, so a label stays where it was written while its row lives; blocks
// grow in length from 1 KiB to 1 MiB (a list of a few rows takes little, a list of a million
// rows a few blocks a megabyte). The text of a deleted or replaced label stays behind, and
// when it outweighs the labels in use they are copied into one block of their own.
#include "ui/ui_state.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace {

const size_t FIRST_BLOCK = 1024, LARGEST_BLOCK = 1024 * 1024;
// Text left behind is packed away only past this much (a small list is never packed).
const size_t PACK_FROM = 4096;

} // namespace

list_rows::list_rows(const list_rows& o) {
    rows_.reserve(o.rows_.size());
    for (size_t k = 0; k < o.rows_.size(); k++)
        insert(k, o.label(k), o.value(k));
    tips_ = o.tips_;
}

list_rows::list_rows(list_rows&& o) noexcept
    : rows_(std::move(o.rows_)), tips_(std::move(o.tips_)), blocks_(std::move(o.blocks_)),
      free_(o.free_), room_(o.room_), next_block_(o.next_block_), live_(o.live_), dead_(o.dead_),
      held_(o.held_) {
    o.clear();
}

list_rows& list_rows::operator=(const list_rows& o) {
    if (this != &o)
        *this = list_rows(o);
    return *this;
}

list_rows& list_rows::operator=(list_rows&& o) noexcept {
    if (this != &o) {
        rows_ = std::move(o.rows_);
        tips_ = std::move(o.tips_);
        blocks_ = std::move(o.blocks_);
        free_ = o.free_;
        room_ = o.room_;
        next_block_ = o.next_block_;
        live_ = o.live_;
        dead_ = o.dead_;
        held_ = o.held_;
        o.clear();
    }
    return *this;
}

void list_rows::reserve(size_t count) {
    rows_.reserve(count);
}

const char* list_rows::keep_text(std::string_view label) {
    if (label.size() > UINT32_MAX)
        throw std::bad_alloc();
    if (label.size() > room_) {
        next_block_ = std::min(LARGEST_BLOCK, std::max(FIRST_BLOCK, 2 * next_block_));
        const size_t length = std::max(next_block_, label.size());
        blocks_.reserve(blocks_.size() + 1);
        blocks_.emplace_back(new char[length]);
        free_ = blocks_.back().get();
        room_ = length;
        held_ += length;
    }
    char* text = free_;
    if (!label.empty())
        std::memcpy(text, label.data(), label.size());
    free_ += label.size();
    room_ -= label.size();
    live_ += label.size();
    return text;
}

void list_rows::drop_text(size_t length) {
    live_ -= length;
    dead_ += length;
}

void list_rows::insert(size_t at, std::string_view label, int value) {
    const char* text = keep_text(label);
    const uint32_t length = static_cast<uint32_t>(label.size());
    try {
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), row{text, length, value});
    } catch (...) {
        drop_text(length);
        throw;
    }
    if (!tips_.empty()) {
        try {
            tips_.insert(tips_.begin() + static_cast<std::ptrdiff_t>(at), row_tip());
        } catch (...) {
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(at));
            drop_text(length);
            throw;
        }
    }
}

void list_rows::erase(size_t from, size_t count) {
    for (size_t k = from; k < from + count; k++)
        drop_text(rows_[k].length);
    const auto first = static_cast<std::ptrdiff_t>(from),
               last = static_cast<std::ptrdiff_t>(from + count);
    rows_.erase(rows_.begin() + first, rows_.begin() + last);
    if (!tips_.empty())
        tips_.erase(tips_.begin() + first, tips_.begin() + last);
    pack();
}

void list_rows::replace(size_t k, std::string_view label, int value) {
    const char* text = keep_text(label);
    drop_text(rows_[k].length);
    rows_[k] = row{text, static_cast<uint32_t>(label.size()), value};
    if (!tips_.empty())
        tips_[k] = row_tip();
    pack();
}

void list_rows::set_tooltip(size_t k, const char* text) {
    if (tips_.empty()) {
        if (!*text)
            return;
        tips_.resize(rows_.size());
    }
    tips_[k] = text;
}

void list_rows::clear() {
    rows_.clear();
    std::vector<row_tip>().swap(tips_);
    blocks_.clear();
    free_ = nullptr;
    room_ = next_block_ = live_ = dead_ = held_ = 0;
}

// Once the text left behind outweighs the labels in use, the labels are copied into one block
// of their own and the old blocks given back; without the memory for it they stay as they are.
void list_rows::pack() {
    if (dead_ < PACK_FROM || dead_ <= live_)
        return;
    std::unique_ptr<char[]> block;
    std::vector<std::unique_ptr<char[]>> blocks;
    try {
        if (live_ > 0)
            block.reset(new char[live_]);
        blocks.reserve(1);
    } catch (const std::bad_alloc&) {
        return;
    }
    char* out = block.get();
    for (row& r : rows_) {
        if (r.length > 0)
            std::memcpy(out, r.text, r.length);
        r.text = out;
        out += r.length;
    }
    if (block)
        blocks.push_back(std::move(block));
    blocks_.swap(blocks);
    free_ = nullptr;
    room_ = 0;
    dead_ = 0;
    held_ = live_;
}
