// The per-node load-case tables: one block of rows of 6 entries, zero-filled when made, each
// row written and read in place without touching its neighbours, and released with the body.
#include "model/model.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(t[1].data() + 6, t[2].data()) << "one block";
    const node_rows_d copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_EQ(copy[1][1], -2.0);
    t[1][1] = 4.0;
    EXPECT_NE(copy, t);
    t.reset(2);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], (std::vector<double>(6, 0.0))) << "made anew";
}

TEST(node_rows, holds_keep_the_values_written) {
    node_rows_c h;
    h.reset(2);
    h[0] = {1, 1, 1, 0, 0, 0};
    h[1][0] = 2;
    h[1][4] = -1;
    EXPECT_EQ(h[0], (std::vector<int>{1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(h[1], (std::vector<int>{2, 0, 0, 0, -1, 0}));
    EXPECT_EQ(h.bytes(), 12u);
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
