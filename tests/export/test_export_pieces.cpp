// The pieces of the exports on their own: number texts that read back to the same double, the
// replacement of bytes that are not UTF-8 (checked against Python's "replace" decoding),
// JSON string escapes, CSV quoting, the dense ranks of the modes, and the node, mode and
// reaction objects of a node named with bytes that are not UTF-8 and of values that are not
// finite.
#include "export/export.h"
#include "export_fixture.h"
#include "results/results.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

static std::string number_text(double v) {
    std::string s;
    json_number(&s, v);
    return s;
}

TEST(export_pieces, numbers_are_the_shortest_text_that_reads_back_to_the_same_double) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        const char* text;
    } table[] = {
        {0.0, "0"},
        {-0.0, "-0.0"}, // "-0" would read back as the integer 0
        {1.0, "1"},
        {-4.0, "-4"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {100.0 / 6.0, "16.666666666666668"},
        {1e-4, "1e-04"},
        {1e21, "1e+21"},
        {123456789012345680.0, "123456789012345680"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {inf, "null"},
        {-inf, "null"},
        {std::nan(""), "null"},
    };
    for (const auto& row : table)
        EXPECT_EQ(number_text(row.v), row.text) << row.v;

    // Random doubles of every size read back to the bit, through strtod and through a JSON
    // reader, and no text is longer than the shortest one std::to_chars finds.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; i++) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        const std::string s = number_text(v);
        const double back = std::strtod(s.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << s;
        const double json_back = nlohmann::json::parse(s).get<double>();
        ASSERT_EQ(std::memcmp(&json_back, &v, sizeof v), 0) << s;
        char buf[64];
        ASSERT_LE(s.size(), static_cast<size_t>(std::to_chars(buf, buf + 64, v).ptr - buf)) << s;
    }
}

TEST(export_pieces, bytes_that_are_not_utf8_become_replacement_characters) {
    const std::string R = "\xEF\xBF\xBD";
    // Expected texts as Python's bytes.decode("utf-8", "replace") gives them.
    const struct {
        std::string in, out;
    } table[] = {
        {"ok", "ok"},
        {"\xC3\xA4", "\xC3\xA4"},
        {"\xFF", R},
        {"\xC0\xAF", R + R},
        {"\xE0\x80\x80", R + R + R},
        {"\xE2\x82", R},
        {"\xE2\x82x", R + "x"},
        {"\xED\xA0\x80", R + R + R}, // a surrogate
        {"\xF0\x9F\x98", R},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\xF4\x90\x80\x80", R + R + R + R}, // above U+10FFFF
        {"a\x80"
         "b",
         "a" + R + "b"},
        {"\xE2\x82\xAC\xE2", "\xE2\x82\xAC" + R},
    };
    for (const auto& row : table)
        EXPECT_EQ(valid_utf8(row.in), row.out) << row.in;
}

TEST(export_pieces, strings_and_csv_fields_are_escaped_and_quoted) {
    const struct {
        std::string in, json, csv;
    } table[] = {
        {"plain", "\"plain\"", "plain"},
        {" lead", "\" lead\"", " lead"},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\"", "\"say \"\"hi\"\"\""},
        {"two\nlines\r", "\"two\\nlines\\r\"", "\"two\nlines\r\""},
        {"tab\tback\\slash", "\"tab\\tback\\\\slash\"", "tab\tback\\slash"},
        {std::string("nul\0\x1f", 5), "\"nul\\u0000\\u001f\"", std::string("nul\0\x1f", 5)},
        {"\xC3\xA4", "\"\xC3\xA4\"", "\xC3\xA4"},
    };
    for (const auto& row : table) {
        std::string j, c;
        json_string(&j, row.in);
        csv_field(&c, row.in);
        EXPECT_EQ(j, row.json) << row.in;
        EXPECT_EQ(c, row.csv) << row.in;
        EXPECT_EQ(nlohmann::json::parse(j).get<std::string>(), row.in);
    }
    EXPECT_EQ(export_kind_of("a.csv"), EXPORT_CSV);
    EXPECT_EQ(export_kind_of("dir.csv/A.CsV"), EXPORT_CSV);
    EXPECT_EQ(export_kind_of("a.json"), EXPORT_JSON);
    EXPECT_EQ(export_kind_of("csv"), EXPORT_JSON);
    EXPECT_EQ(export_kind_of("a.csv.txt"), EXPORT_JSON);
}

class export_objects : public ui_test {};

// q = 3, -3, 0, 1, 3, -0, 2: the three modes of |q| = 3 share rank 1, then 2 and 1 follow;
// both zeros have no rank.
TEST_F(export_objects, dense_ranks_percentages_and_the_csv_order) {
    model.nodes_a = 2;
    model.modes_a = 7;
    const double q[7] = {3, -3, 0, 1, 3, -0.0, 2};
    model.v_sol.assign(13, 0.0);
    for (int i = 0; i < 7; i++)
        model.v_sol[6 + i] = q[i];
    const std::vector<mode_result> r = mode_results(model);
    const int ranks[7] = {1, 1, 0, 3, 1, 0, 2};
    ASSERT_EQ(r.size(), 7u);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(r[i].mode, i + 1);
        EXPECT_EQ(r[i].rank, ranks[i]) << "mode " << i + 1;
        EXPECT_EQ(r[i].abs_q, std::fabs(q[i]));
        EXPECT_EQ(r[i].percent, 100.0 * std::fabs(q[i]) / 12.0);
    }
    const std::string csv = write_modes_csv(r, {"a", "b", "c"});
    EXPECT_EQ(csv, "mode,label,q,abs_q,percent,rank,cumulative_percent\n"
                   "1,a,3,3,25,1,25\n"
                   "2,b,-3,3,25,1,50\n"
                   "5,,3,3,25,1,75\n"
                   "7,,2,2,16.666666666666668,2,91.66666666666667\n"
                   "4,,1,1,8.333333333333334,3,100\n"
                   "3,c,0,0,0,,100\n"
                   "6,,-0.0,0,0,,100\n");
}

// A node named with bytes that are not UTF-8: its name is replaced in the node and reaction
// objects, and the case names it by index (as SAVE CASE does). A value that is not finite
// (here an infinite q, whose deflections and percentages are undefined) is null in JSON and
// an empty field in CSV.
TEST_F(export_objects, names_that_are_not_utf8_and_values_that_are_not_finite) {
    load_small_solved();
    const std::vector<std::string> names = {"ba\xFFse", "mid", "tip"};
    std::string s;
    json_reactions(&s, model, names, "");
    EXPECT_EQ(
        s.rfind(
            "[\n  {\"node\": \"ba\xEF\xBF\xBDse\", \"index\": 0, \"dof\": \"TX\", \"value\": -1}",
            0),
        0u)
        << s;
    s.clear();
    json_case(&s, model.sol_case, names, "");
    EXPECT_NE(s.find("{\"index\": 0, \"hold\": [\"TX\""), std::string::npos) << s;

    model.v_sol[6] = std::numeric_limits<double>::infinity();
    std::vector<double> w(4);
    s.clear();
    json_node(&s, model, 0, names[0], w.data());
    EXPECT_EQ(s, "{\"node\": \"ba\xEF\xBF\xBDse\", \"index\": 0, \"displacement\": [null, null, "
                 "null, null, null, null], \"percent\": [[null, 0, 0, 0], [0, 0, 0, 0], [0, 0, 0, "
                 "0], [0, 0, 0, "
                 "0], [0, 0, 0, 0], [0, 0, 0, 0]]}");
    const std::vector<mode_result> r = mode_results(model);
    EXPECT_EQ(r[0].rank, 1);
    const std::string csv = write_modes_csv(r, {});
    EXPECT_NE(csv.find("cumulative_percent\n1,,,,,1,\n"), std::string::npos) << csv;
}

// The node objects are made on several threads: the document is the same text on one thread
// and on any number (runs of nodes ending anywhere, the last node's line without its comma),
// with zeros of both signs, non-finite shapes and nodes that do not move among them.
TEST_F(export_objects, the_document_is_the_same_on_one_thread_and_on_many) {
    const int nodes = 1500, modes = 9;
    model.nodes_a = nodes + 1;
    model.modes_a = modes;
    ASSERT_TRUE(alloc_model_tables());
    std::mt19937_64 rng(30);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    results_info info{"many.SID_FEM", 0.5, {}, {}};
    for (int k = 0; k < nodes; k++)
        info.node_names.push_back("N" + std::to_string(k));
    model.v_sol.assign(6 + modes, 0.0);
    for (int i = 0; i < modes; i++)
        model.v_sol[6 + i] = i == 4 ? -0.0 : u(rng);
    const double odd[] = {0.0, -0.0, std::numeric_limits<double>::infinity(), std::nan(""), 1e-300};
    for (int i = 0; i < modes; i++)
        for (int d = 0; d < 3; d++)
            for (int k = 0; k < nodes; k++) {
                const bool still = k % 97 == 3;
                model.phi_nodes[d][i][k] = still ? 0.0 : k % 211 == 5 ? odd[rng() % 5] : u(rng);
                model.psi_nodes[d][i][k] = still ? -0.0 : u(rng);
            }
    model.sol_flag = 1;
    const auto document = [&](const char* threads) {
        setenv("VELMORA_THREADS", threads, 1);
        std::vector<std::string> pieces;
        write_results_json(info, model, &pieces);
        unsetenv("VELMORA_THREADS");
        std::string text;
        for (const std::string& p : pieces)
            text += p;
        return text;
    };
    const std::string plain = document("1");
    EXPECT_TRUE(nlohmann::json::accept(plain));
    for (const char* threads : {"2", "3", "7", "16"})
        EXPECT_TRUE(document(threads) == plain) << threads << " threads";

    // A writer that fails (here on the third piece, handed over by a thread while the others
    // make the runs that follow) stops the document: its exception reaches the caller, and no
    // piece follows the one it failed on.
    setenv("VELMORA_THREADS", "4", 1);
    int handed = 0, after_failure = 0;
    const auto failing = [&](std::string&&) {
        if (handed > 2)
            after_failure++;
        if (++handed == 3)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(write_results_json(info, model, failing), std::runtime_error);
    unsetenv("VELMORA_THREADS");
    EXPECT_EQ(handed, 3);
    EXPECT_EQ(after_failure, 0);
}
