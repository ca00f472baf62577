// A study of several load cases on a body: every case's full solution (a Result), its
// truncation curve, the modes it keeps for the tolerance, and the study's selection, as the
// study routines compute them for velmora-report.
#pragma once

#include "py_body.h"
#include "study/study.h"

#include <memory>
#include <string>
#include <vector>

class py_study {
  public:
    std::shared_ptr<const body_info> body;
    double tolerance = 1.0;
    std::vector<std::string> names;
    std::vector<load_case> applied; // each case as SAVE CASE would write it
    std::vector<case_result> results;
    std::vector<std::vector<std::string>> messages;    // per case, as velmora-report shows them
    std::vector<std::shared_ptr<py_result>> solutions; // null where not solved or trivial
    std::vector<int> selection;                        // mode numbers, ascending

    size_t index_of(const std::string& name) const; // raises KeyError for an unknown name
    // The study document (JSON) and table (CSV) as velmora-report writes them with -l limit.
    void documents(double limit, std::string* json, std::string* csv) const;
    // What a pickle keeps of the study: (tolerance, per case its numbers, selection).
    py::tuple state() const;
};

// One case of a study, as Python sees it: the study and the case's index.
struct py_study_case {
    std::shared_ptr<const py_study> study;
    size_t i;

    const case_result& r() const {
        return study->results[i];
    }
    py::str name() const;
    const char* status() const;
    py::object result() const;
    py::list truncation() const;
    py::array errors() const;
    int keep() const;
    py::list keep_modes() const;
};
