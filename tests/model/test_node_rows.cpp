// The per-node load-case tables: rows of 6 entries that read 0 until set, each row written and
// read in place without touching its neighbours, pages made only for the rows set to something
// other than 0, and released with the body.
#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(node_rows, rows_are_zero_filled_and_written_in_place) {
    node_rows_d t;
    EXPECT_TRUE(t.empty());
    t.reset(4);
    ASSERT_EQ(t.size(), 4u);
    for (size_t k = 0; k < 4; k++)
        EXPECT_EQ(t[k], (std::vector<double>(6, 0.0))) << k;
    t[1] = {1.0, -2.0, 3.0, 0.5, 0.25, -0.125};
    t[2][5] = 7.0;
    t[3] = {9.0}; // the entries past the list are 0
    EXPECT_EQ(t[0], (std::vector<double>(6, 0.0)));
    EXPECT_EQ(t[1], (std::vector<double>{1.0, -2.0, 3.0, 0.5, 0.25, -0.125}));
    EXPECT_EQ(t[2], (std::vector<double>{0, 0, 0, 0, 0, 7.0}));
    EXPECT_EQ(t[3], (std::vector<double>{9.0, 0, 0, 0, 0, 0}));
    EXPECT_NE(t[3], (std::vector<double>{9.0}));
    const node_rows_d copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_EQ(copy[1][1], -2.0);
    t[1][1] = 4.0;
    EXPECT_NE(copy, t);
    t.reset(2);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], (std::vector<double>(6, 0.0))) << "made anew";
}

TEST(node_rows, only_the_pages_of_rows_set_are_made) {
    node_rows_d t;
    const size_t rows = 3 * node_rows_page + 5;
    t.reset(rows);
    const size_t empty = t.bytes();
    t[0] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    t[rows - 1][2] = 0.0;
    EXPECT_EQ(t.bytes(), empty) << "zeros make no page";
    t[rows - 1][2] = -0.0; // kept as it is written, its sign included
    EXPECT_TRUE(std::signbit(t[rows - 1][2]));
    EXPECT_EQ(t.bytes(), empty + 5 * 6 * sizeof(double)) << "the last, short page";
    t[node_rows_page + 1][4] = 2.5;
    EXPECT_EQ(t.bytes(), empty + (5 + node_rows_page) * 6 * sizeof(double));
    const node_rows_d& c = t;
    for (size_t k = 0; k < rows; k++)
        for (size_t j = 0; j < 6; j++)
            ASSERT_EQ(c[k][j], k == node_rows_page + 1 && j == 4 ? 2.5 : 0.0) << k << " " << j;
    // A table whose pages hold only zeros equals one without them.
    node_rows_d u;
    u.reset(rows);
    EXPECT_NE(t, u);
    t[node_rows_page + 1][4] = 0.0;
    EXPECT_EQ(t, u);
    EXPECT_EQ(u, t);
    u.reset(rows + 1);
    EXPECT_NE(t, u) << "a row more";
    // An entry set from another and a chain of assignments set the values.
    t[7][1] = t[rows - 1][2] = 4.0;
    t[8][0] = t[7][1];
    EXPECT_EQ(c[7][1], 4.0);
    EXPECT_EQ(c[8][0], 4.0);
    EXPECT_EQ(c[rows - 1][2], 4.0);
}

TEST(node_rows, holds_keep_the_values_written) {
    node_rows_c h;
    h.reset(2);
    h[0] = {1, 1, 1, 0, 0, 0};
    h[1][0] = 2;
    h[1][4] = -1;
    EXPECT_EQ(h[0], (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(h[1], (std::vector<int>{2, 0, 0, 0, -1, 0}));
}

TEST(node_rows, the_load_case_tables_have_a_row_per_node_and_go_with_the_body) {
    model_reset();
    model.nodes_a = 5;
    model.modes_a = 2;
    ASSERT_EQ(alloc_model_tables(), 1);
    EXPECT_EQ(model.v_force.size(), 5u);
    EXPECT_EQ(model.v_constr.size(), 5u);
    model.v_force[4][2] = 3.0;
    model.v_constr[4] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(model.v_force[3], (std::vector<double>(6, 0.0)));
    free_memory();
    EXPECT_TRUE(model.v_force.empty());
    EXPECT_TRUE(model.v_constr.empty());
    EXPECT_EQ(model.v_force.bytes(), 0u) << "released";
}
