// A list's rows as the ui layer keeps them (labels packed into blocks of text): every row
// reads back what was put in after any mix of insertions, deletions, replacements and tips,
// through copies and moves; the text left behind by replaced rows stays bounded; a panel kept
// aside and restored shows the same rows.
#include "test_support.h"
#include "ui/ui_state.h"

#include <random>
#include <string>
#include <vector>

namespace {

struct plain_row {
    std::string label;
    int value;
    std::string tip;
};

void expect_same(const list_rows& rows,
                 const std::vector<plain_row>& want,
                 const std::string& what) {
    ASSERT_EQ(rows.size(), want.size()) << what;
    for (size_t k = 0; k < want.size(); k++) {
        ASSERT_EQ(rows.label(k), want[k].label) << what << ", row " << k;
        ASSERT_EQ(rows[k].value, want[k].value) << what << ", row " << k;
        ASSERT_EQ(rows[k].tooltip, want[k].tip) << what << ", row " << k;
    }
}

std::string random_label(std::mt19937& rng) {
    const int kind = static_cast<int>(rng() % 300);
    if (kind < 30)
        return "";
    // Now and then one longer than a block, which gets a block of its own.
    const size_t length = kind == 30 ? 1024 * 1024 + rng() % 3000 : rng() % 120;
    std::string s(length, ' ');
    for (char& c : s)
        c = static_cast<char>(rng() % 256); // any bytes, NUL and escapes included
    return s;
}

TEST(list_rows, read_back_what_was_put_in_after_any_mix_of_changes) {
    std::mt19937 rng(29);
    list_rows rows;
    std::vector<plain_row> want;
    for (int step = 0; step < 4000; step++) {
        const int op = want.empty() ? 0 : static_cast<int>(rng() % 9);
        const size_t at = want.empty() ? 0 : rng() % want.size();
        std::string what = "step " + std::to_string(step);
        if (op <= 3) { // insert, anywhere
            const size_t where = rng() % (want.size() + 1);
            const std::string l = random_label(rng);
            rows.insert(where, l, step);
            want.insert(want.begin() + static_cast<long>(where), {l, step, ""});
        } else if (op == 4) {
            const size_t count = std::min<size_t>(want.size() - at, 1 + rng() % 4);
            rows.erase(at, count);
            want.erase(want.begin() + static_cast<long>(at),
                       want.begin() + static_cast<long>(at + count));
        } else if (op <= 6) {
            const std::string l = random_label(rng);
            rows.replace(at, l, -step);
            want[at] = {l, -step, ""};
        } else if (op == 7) {
            const std::string tip = rng() % 4 ? "tip " + std::to_string(step) : "";
            rows.set_tooltip(at, tip.c_str());
            want[at].tip = tip;
        } else { // a copy and a move read the same, and so does what is left
            list_rows copy = rows;
            expect_same(copy, want, what + ", copy");
            list_rows moved = std::move(copy);
            EXPECT_TRUE(copy.empty()) << what;
            expect_same(moved, want, what + ", moved");
            copy = moved;
            rows = std::move(moved);
            expect_same(copy, want, what + ", copied back");
        }
        expect_same(rows, want, what);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    rows.clear();
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(rows.text_bytes(), 0u);
    rows.insert(0, "after clear", 1);
    expect_same(rows, {{"after clear", 1, ""}}, "after clear");
}

// A row rewritten again and again (a node's row as its load case changes) leaves its old text
// behind; once that outweighs the labels in use, they are packed, so the text held stays within
// a few times the labels' own.
TEST(list_rows, text_left_behind_by_replaced_rows_stays_bounded) {
    list_rows rows;
    const std::string base(80, 'n');
    for (int k = 0; k < 1000; k++)
        rows.insert(static_cast<size_t>(k), base + std::to_string(k), k);
    const size_t labels = rows.text_bytes();
    for (int round = 0; round < 1000; round++)
        for (int k = 0; k < 1000; k += 7)
            rows.replace(static_cast<size_t>(k), base + "x" + std::to_string(round), k);
    EXPECT_LE(rows.text_bytes(), 3 * labels + 2 * 1024 * 1024);
    for (int k = 0; k < 1000; k++)
        ASSERT_EQ(rows.label(static_cast<size_t>(k)),
                  k % 7 ? base + std::to_string(k) : base + "x999")
            << k;
    rows.erase(0, 990);
    EXPECT_LE(rows.text_bytes(), 3 * 10 * 84 + 2 * 1024 * 1024);
    EXPECT_EQ(rows.label(9), base + "999");
}

class list_rows_panel : public ui_test {};

// Kept aside, the node list is empty; restored, it shows the same rows, tips and current row;
// held row changes reach the list itself at once.
TEST_F(list_rows_panel, a_panel_kept_and_restored_shows_the_same_rows) {
    const int p = main_pnl();
    ReserveListRows(p, MAIN_NODE_LIST, 500);
    HoldListRows(p, MAIN_NODE_LIST, 1);
    for (int k = 0; k < 500; k++)
        InsertListItem(p, MAIN_NODE_LIST, -1,
                       ("Node " + std::to_string(k) + ":\033p150lx: 1").c_str(), k);
    HoldListRows(p, MAIN_NODE_LIST, 0);
    SetListItemTooltip(p, MAIN_NODE_LIST, 3, "three");
    SetCtrlIndex(p, MAIN_NODE_LIST, 7);
    const list_rows before = headless_ctrl(p, MAIN_NODE_LIST)->rows;
    ASSERT_EQ(before.size(), 500u);
    panel_keep keep;
    ASSERT_EQ(KeepPanel(p, &keep), 0);
    int n = -1;
    GetNumListItems(p, MAIN_NODE_LIST, &n);
    EXPECT_EQ(n, 0);
    InsertListItem(p, MAIN_NODE_LIST, -1, "meanwhile", 0);
    ASSERT_EQ(RestorePanel(p, &keep), 0);
    const ui_ctrl* c = headless_ctrl(p, MAIN_NODE_LIST);
    ASSERT_EQ(c->rows.size(), 500u);
    for (size_t k = 0; k < 500; k++) {
        EXPECT_EQ(c->rows[k].label, before[k].label) << k;
        EXPECT_EQ(c->rows[k].value, static_cast<int>(k));
    }
    EXPECT_EQ(c->rows[3].tooltip, "three");
    EXPECT_EQ(c->current, 7);
    std::string label;
    GetLabelFromIndex(p, MAIN_NODE_LIST, 499, &label);
    EXPECT_EQ(label, "Node 499:\033p150lx: 1");
}

} // namespace
