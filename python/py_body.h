// The Python module's objects: a Body (one model read from an SID file, with a session of its
// own so that several bodies stay open at once) and a Result (one solution, sharing the body's
// positions and mode shapes, which never change, so that it stays valid whatever the body does
// later, its end included).
#pragma once

#include "export/export.h"
#include "py_support.h"
#include "session/session.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a body's results need of it besides the solution: fixed once the body is read.
struct body_info {
    std::string file; // the file name as the main panel shows it
    int nodes = 0;    // file nodes (the header's count)
    int modes = 0;
    double mass = 0.0;
    std::vector<std::string> names;               // node names, file order
    std::vector<std::string> mode_labels;         // mode list texts after their column escape
    std::vector<std::string> node_labels;         // the node list's rows as the reader wrote them
    std::string sid_path;                         // the path the model was read from
    long long file_size = -1, file_mtime_ns = -1; // when it was read
};

// One solution: the body's share (counts, mass, positions and the mode shapes) in `base`, which all
// results of the body share, and the solution's own v_sol and load case. The routines read a model
// state, so the solution is lent to `base` for the time of each call (a swap of vectors).
class py_result {
  public:
    std::shared_ptr<const body_info> body;
    std::shared_ptr<model_state> base;
    std::vector<std::string> warnings;

    void set_solution(row_d v_sol, load_case sol_case) {
        v_sol_ = std::move(v_sol);
        case_ = std::move(sol_case);
    }
    int modes() const {
        return base->modes_a;
    }
    const row_d& solution() const {
        return v_sol_;
    }
    const load_case& solution_case() const {
        return case_;
    }
    size_t reaction_count() const {
        return v_sol_.size() - 6 - base->modes_a;
    }

    py::array q() const;
    py::array frame() const;
    py::list reactions() const;
    py::array displacement() const;
    py::array node_percent(int k) const;
    py::array percent() const;
    py::list rank() const;
    py::object to_json(const py::object& path, const py::object& limit) const;
    py::str to_csv() const;
    py::object case_dict() const;
    // The MPF report at `path` (bytes), as the results panel's save writes it with the limit;
    // raises OSError when it cannot be written.
    void write_report(const py::object& path, double limit) const;
    // What a pickle keeps of the result: (solution bytes, load case bytes, warnings).
    py::tuple state() const;

  private:
    results_info info(double limit) const;
    // Makes the solution base's own until the scope ends.
    class lend {
      public:
        explicit lend(const py_result& r) : r_(r) {
            swap();
        }
        ~lend() {
            swap();
        }
        lend(const lend&) = delete;
        lend& operator=(const lend&) = delete;

      private:
        void swap() {
            r_.v_sol_.swap(r_.base->v_sol);
            std::swap(r_.case_, r_.base->sol_case);
        }
        const py_result& r_;
    };
    mutable row_d v_sol_;
    mutable load_case case_;
};

// The body's share of the results of the current model, made once when the body is read:
// counts, mass, copies of the small tables the documents read (Ke, Ct, Cr, Oe), and the
// positions (the transformation's frame rows) and the mode shapes themselves, moved out of the
// model, so that the body and all its results hold them once.
std::shared_ptr<model_state> take_body_tables();

class py_study;

// Lets the chart loader look for its plug-in beside this module's file and in its installed
// folder relative to it (after the program's own folders).
void find_chart_plugin_folders();

class py_body {
  public:
    // Reads the SID file at `path` through the load command; raises SidError on failure.
    static std::unique_ptr<py_body> read(const py::object& path);

    // Applies the load case (a dict in the load-case file format, or the path of such a file),
    // computes and checks the solution as the results command does; raises CaseError for a
    // case that does not fit the body and SolveError when no usable solution results.
    std::shared_ptr<py_result> solve(const py::object& load);
    // Runs a study of named cases (a list of case dicts with "name", a dict {"cases": [...]} or
    // the path of such a file) with the tolerance in percent; raises CaseError for cases that
    // do not fit the body.
    std::shared_ptr<py_study> study(const py::object& cases, double tolerance);
    // Writes the reduced body to `path`: the modes of `modes` ("selection": the selection of a
    // study of `cases` at `tolerance`; a str such as "1-4,7"; mode numbers), with one static
    // correction per case of `cases` when `corrections`. Returns (the modes kept, the
    // corrections' frequencies in Hz). Raises ValueError for a refusal, OSError when the file
    // cannot be written.
    py::tuple write_reduced(const py::object& path,
                            const py::object& modes,
                            const py::object& cases,
                            bool corrections,
                            double tolerance);

    const body_info& info() const {
        return *info_;
    }
    // The "velmora-check" document of the model check, as velmora-report --check writes it
    // (made once), and the check's natural frequencies in Hz.
    py::object check();
    py::array frequencies();
    // A Result or Study from what state() kept, on this body (read from the same file).
    std::shared_ptr<py_result> restore_result(const py::tuple& state);
    std::shared_ptr<py_study> restore_study(const py::tuple& state);
    // The chart file `path` (SVG, PNG or PDF by its extension) of the result `r` of this body,
    // w x h pixels, as velmora-report --plot draws it: the truncation curve computed from r's
    // solution with the tolerance in percent, the bars in rank order when by_rank. Raises
    // ValueError for an unknown extension, RuntimeError when the chart plug-in cannot be loaded
    // and OSError when the file cannot be written.
    void write_chart(
        const py_result& r, const py::object& path, double tolerance, bool by_rank, int w, int h);
    std::vector<std::string> warnings; // messages of a read that went on after them

    // The body's tables as read-only numpy copies, made on first use.
    py::object array(const char* which);

  private:
    // Makes the body's session current until the scope ends, with the positions and mode
    // shapes lent back to its model from the results' share (moved, never copied).
    class scope {
      public:
        explicit scope(py_body& b) : session_(&b.s_), tables_(b.tables_.get()) {
            lend();
        }
        ~scope() {
            lend();
        }
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;

      private:
        void lend();
        session_scope session_;
        model_state* tables_;
    };
    session s_;
    // The positions and mode shapes (between calls), shared with every result of the body.
    std::shared_ptr<model_state> tables_;
    std::shared_ptr<body_info> info_ = std::make_shared<body_info>();
    py::dict arrays_;
    std::string check_json_;
    std::vector<double> frequencies_;
    void run_check();
};
