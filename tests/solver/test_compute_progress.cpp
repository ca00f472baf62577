// Progress and CANCEL of the compute command: the elimination tells its share done and stops
// when asked, without changing a bit of the solution when it is not stopped; a cancelled
// COMPUTE leaves the solution there was (or none), its load case and MAIN_SHOW_RES as before.
#include "small_body.h"
#include "solver/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

class compute_progress : public ui_test {};

// The progress calls since call `from`.
std::vector<progress_rec> progress_since(size_t from) {
    const std::vector<progress_rec>& all = headless_progress();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// COMPUTE pressed with CANCEL at its report number `at` (-1: never); its progress calls.
std::vector<progress_rec> compute_cancelled_at(int at) {
    headless_clear_popups();
    const size_t from = headless_progress().size();
    headless_cancel_progress_at(at < 0 ? -1 : static_cast<int>(from) + at);
    press_compute();
    headless_cancel_progress_at(-1);
    return progress_since(from);
}

// A dense random system with a dominant diagonal; some rows skip columns (exact zeros), so that
// the grouped updates meet rows that took no part in a step.
void random_system(int n, std::mt19937& rng, table_d* a, row_d* b) {
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    a->assign(n, row_d(n, 0.0));
    b->assign(n, 0.0);
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < n; j++)
            (*a)[i][j] = (i + j) % 7 == 3 ? 0.0 : u(rng);
        (*a)[i][i] += 0.5;
        (*b)[i] = u(rng);
    }
}

// With a go_on that never stops, the elimination gives the bits it gives without one (solution,
// transformed right-hand side), on one thread and on three, on sizes around its block edges and
// above one pass of the kernels; go_on hears shares that rise within 0 to 1. Stopped at any of
// its calls, it returns -1 with x untouched.
TEST_F(compute_progress, the_elimination_reports_its_share_and_stops_without_changing_a_bit) {
    std::mt19937 rng(29);
    for (int n : {15, 17, 600, 1101}) {
        for (const char* threads : {"1", "3"}) {
            SCOPED_TRACE("n " + std::to_string(n) + ", threads " + threads);
            setenv("VELMORA_THREADS", threads, 1);
            table_d a0;
            row_d b0;
            random_system(n, rng, &a0, &b0);
            table_d a1 = a0, a2 = a0;
            row_d b1 = b0, b2 = b0, x1(n, 7.0), x2(n, 7.0);
            ASSERT_EQ(gauss_solve(a1, b1, x1, n, nullptr), 1);
            std::vector<double> shares;
            const std::function<bool(double)> listen = [&](double s) {
                shares.push_back(s);
                return true;
            };
            ASSERT_EQ(gauss_solve(a2, b2, x2, n, nullptr, listen), 1);
            EXPECT_EQ(std::memcmp(x1.data(), x2.data(), n * sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(b1.data(), b2.data(), n * sizeof(double)), 0);
            for (size_t i = 0; i < shares.size(); i++) {
                EXPECT_GE(shares[i], i ? shares[i - 1] : 0.0);
                EXPECT_LE(shares[i], 1.0);
            }
            if (n >= 1101 && threads[0] == '1')
                EXPECT_GE(shares.size(), 2u) << "a long elimination is heard now and then";
            for (size_t stop : {size_t{0}, shares.size() / 2, shares.size() - 1}) {
                if (shares.empty())
                    break;
                table_d a3 = a0;
                row_d b3 = b0, x3(n, 7.0);
                size_t calls = 0;
                const std::function<bool(double)> stop_at = [&](double) { return calls++ != stop; };
                EXPECT_EQ(gauss_solve(a3, b3, x3, n, nullptr, stop_at), -1) << "stop " << stop;
                EXPECT_EQ(calls, stop + 1) << "not asked again once stopped";
                EXPECT_EQ(x3, row_d(n, 7.0));
            }
            unsetenv("VELMORA_THREADS");
        }
    }
}

// A body of 1,500 modes with a coupled Ke (n = 1,512: on one thread the elimination is heard
// several times), node 0 held fully and node 1 loaded.
void many_mode_body() {
    const int modes = 1500;
    make_body(2, modes);
    place_node(0, 0.0, 0.0, 0.0);
    place_node(1, 1.0, 0.5, -0.25);
    for (int i = 0; i < modes; i++) {
        model.m_ke[i][i] = 10.0 + i;
        if (i > 0)
            model.m_ke[i][i - 1] = model.m_ke[i - 1][i] = 0.5;
        for (int d = 0; d < 3; d++) {
            model.phi_nodes[d][i][1] = std::sin(0.3 * (d + 1) * (i + 1));
            model.psi_nodes[d][i][1] = 0.1 * std::cos(0.7 * (d + 2) * (i + 1));
        }
    }
    model.body_mass = 3.0;
    for (int d = 0; d < 3; d++)
        model.m_inertia[d][d] = 1.0;
    hold_node(0);
}

// CANCEL at every report of the compute command (before the arrays, after the assembly, inside
// the elimination): the solution of the previous run stays to the bit with its load case, no
// message appears, MAIN_SHOW_RES stays usable and the run's arrays are gone; when nothing had
// been computed, nothing is there after either. The uncancelled run then gives the solution a
// fresh compute gives.
TEST_F(compute_progress, a_cancelled_compute_keeps_the_old_solution_and_the_state) {
    setenv("VELMORA_THREADS", "1", 1); // the elimination asks after a share of work per thread
    many_mode_body();
    model.v_force[1][0] = 2.0;

    compute_cancelled_at(0);
    EXPECT_EQ(model.sol_flag, 0);
    EXPECT_TRUE(model.v_sol.empty());
    EXPECT_TRUE(show_res_dimmed());
    EXPECT_TRUE(popup_list().empty());
    EXPECT_TRUE(model.m_amat.empty());

    const std::vector<progress_rec> calls = compute_cancelled_at(-1);
    ASSERT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    ASSERT_GE(calls.size(), 5u);
    for (size_t i = 0; i < calls.size(); i++) {
        EXPECT_EQ(calls[i].command, "COMPUTE");
        if (i > 0)
            EXPECT_GE(calls[i].fraction, calls[i - 1].fraction);
    }
    EXPECT_EQ(calls.back().fraction, 1.0);
    const row_d first = model.v_sol;
    const load_case first_case = model.sol_case;

    model.v_force[1][0] = 0.0;
    model.v_force[1][2] = -5.0;
    for (size_t at : {size_t{0}, size_t{1}, size_t{2}, calls.size() / 2, calls.size() - 2}) {
        SCOPED_TRACE("CANCEL at report " + std::to_string(at));
        const std::vector<progress_rec> cancelled = compute_cancelled_at(static_cast<int>(at));
        EXPECT_TRUE(popup_list().empty());
        EXPECT_EQ(model.sol_flag, 1);
        ASSERT_EQ(model.v_sol.size(), first.size());
        EXPECT_EQ(std::memcmp(model.v_sol.data(), first.data(), first.size() * sizeof(double)), 0);
        ASSERT_EQ(model.sol_case.nodes.size(), first_case.nodes.size());
        EXPECT_EQ(model.sol_case.nodes[1].load[0], 2.0);
        EXPECT_EQ(model.sol_case.nodes[1].load[2], 0.0);
        EXPECT_FALSE(show_res_dimmed());
        EXPECT_TRUE(model.m_amat.empty());
        EXPECT_TRUE(model.v_hmat.empty());
        ASSERT_FALSE(cancelled.empty());
        EXPECT_EQ(cancelled.back().fraction, 1.0);
    }

    compute_cancelled_at(-1);
    EXPECT_EQ(popup_list(), std::vector<std::string>{POP_SUCCESS});
    const row_d second = model.v_sol;
    EXPECT_NE(second, first);
    EXPECT_EQ(model.sol_case.nodes[1].load[2], -5.0);
    compute_cancelled_at(-1);
    EXPECT_EQ(std::memcmp(model.v_sol.data(), second.data(), second.size() * sizeof(double)), 0);
    unsetenv("VELMORA_THREADS");
}

} // namespace
