// modal_displacement: the elastic deflection of a node from the modal coordinates, judged by
// hand-computed deflections of the small body, by rigid-body plus elastic motion vanishing at
// every held degree of freedom, and by the order and rounding of its sums.
#include "export_fixture.h"
#include "results/results.h"

#include <cmath>

class modal_displacement_test : public ui_test {};

static void expect_six(const double got[6], const double want[6], const char* what) {
    for (int d = 0; d < 6; d++)
        EXPECT_EQ(got[d], want[d]) << what << " d=" << d;
}

TEST_F(modal_displacement_test, deflections_of_the_small_body) {
    load_small_solved();
    const double* q = model.v_sol.data() + 6; // 2, -4, 0, 2
    double out[6];
    const double base[6] = {2, 0, 0, 0, 0, 0}, mid[6] = {0, 0, 12, 0, 0, 0},
                 tip[6] = {0, 0, 25, 0, 0, 0};
    modal_displacement(model, q, 0, out);
    expect_six(out, base, "base");
    modal_displacement(model, q, 1, out);
    expect_six(out, mid, "mid");
    modal_displacement(model, q, 2, out);
    expect_six(out, tip, "tip");
    // A truncated set of coordinates: only mode 2 kept.
    const double only2[4] = {0, -4, 0, 0};
    modal_displacement(model, only2, 2, out);
    EXPECT_EQ(out[2], 16.0);
}

// At a held degree of freedom the support keeps the node still: the frame's motion there
// (the frame rows of the transformation) and the elastic deflection cancel.
TEST_F(modal_displacement_test, held_nodes_of_the_example_boom_do_not_move) {
    ASSERT_TRUE(load_model(source_dir() + "/examples/lattice_boom.SID_FEM"));
    ASSERT_TRUE(apply_case_text(read_file(source_dir() + "/examples/lattice_boom_case.json")));
    ASSERT_TRUE(compute());
    int held = 0;
    double largest = 0.0;
    for (int k = 0; k + 1 < model.nodes_a; k++) {
        double el[6];
        modal_displacement(model, model.v_sol.data() + 6, k, el);
        for (int d = 0; d < 6; d++) {
            largest = std::fmax(largest, std::fabs(el[d]));
            if (model.v_constr[k][d] != 1)
                continue;
            double rigid = 0.0;
            for (int r = 0; r < 6; r++)
                rigid += tmarker_entry(model, r, 6 * k + d) * model.v_sol[r];
            EXPECT_NEAR(rigid + el[d], 0.0, 1e-12 * (std::fabs(rigid) + std::fabs(el[d]) + 1e-300))
                << "node " << k << " d=" << d;
            held++;
        }
    }
    EXPECT_EQ(held, 6);
    EXPECT_GT(largest, 0.0); // the boom does deflect elsewhere
}

// Sums run over the modes in ascending order from 0.0, each product rounded before it is added.
TEST_F(modal_displacement_test, adds_in_mode_order_with_one_rounding_per_operation) {
    model.nodes_a = 2;
    model.modes_a = 4;
    ASSERT_EQ(alloc_model_tables(), 1);
    // The shapes of node 0, phi_nodes[direction][mode][node].
    // TX: 1 + 1e16 - 1e16 is 0 in mode order (1 is lost against 1e16), 1 in the reverse one.
    model.phi_nodes[0][0][0] = 1.0;
    model.phi_nodes[0][1][0] = 1e16;
    model.phi_nodes[0][2][0] = -1e16;
    // TY: -1 + (1 + 2^-27)(1 - 2^-27) (modes 1 and 4): the product 1 - 2^-54 rounds to 1, so
    // the sum is 0; fused, it would be -2^-54.
    const double e = std::ldexp(1.0, -27);
    model.phi_nodes[1][0][0] = -1.0;
    model.phi_nodes[1][3][0] = 1.0 + e;
    // TZ: all zero products, some negative: the sum stays +0.
    model.phi_nodes[2][0][0] = -0.0;
    const double q[4] = {1.0, 1.0, 1.0, 1.0 - e};
    double out[6];
    modal_displacement(model, q, 0, out);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[1], 0.0);
    EXPECT_FALSE(std::signbit(out[2]));
    EXPECT_FALSE(std::signbit(out[3]));
}
