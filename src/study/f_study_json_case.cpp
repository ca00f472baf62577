// study_json_case: one element of the study document's "cases": the case's name and status,
// then the results document's "case", "limit", "frame", "modes" and "reactions" of its solution
// (which the model state holds), its truncation curve [{"k", "modes", "error"}], "keep" (k*,
// null when none), "alignment" (of its loads and motion with the modes) and "diagnosis" (the
// lines of constraint_diagnosis, [] unless its system failed or met small pivots). A case that
// could not be solved has no solution: frame null, no modes, reactions or curve. Numbers as in the
// results document; `indent` is that of the object's line.
#include "export/export.h"
#include "study/study.h"

namespace {

void int_list(std::string* out, const std::vector<int>& v) {
    out->push_back('[');
    for (size_t i = 0; i < v.size(); i++)
        out->append((i ? ", " : "") + std::to_string(v[i]));
    out->push_back(']');
}

} // namespace

void study_json_case(std::string* out,
                     const std::string& name,
                     const load_case& lc,
                     const case_result& r,
                     const results_info& info,
                     const std::string& indent) {
    static const char* const status[3] = {"solved", "not solved", "trivial"};
    const std::string in = indent + "  ";
    out->append(indent + "{\n" + in + "\"name\": ");
    json_string(out, name);
    out->append(",\n" + in + "\"status\": \"" + status[r.status] + "\",\n" + in + "\"case\": ");
    json_case(out, lc, info.names(), in);
    out->append(",\n" + in + "\"limit\": ");
    json_number(out, info.limit);
    out->append(",\n" + in + "\"frame\": ");
    if (r.status == CASE_NOT_SOLVED) {
        out->append("null,\n" + in + "\"modes\": [],\n" + in + "\"reactions\": []");
    } else {
        json_frame(out, model);
        out->append(",\n" + in + "\"modes\": ");
        json_modes(out, mode_results(model), info.mode_labels, in);
        out->append(",\n" + in + "\"reactions\": ");
        json_reactions(out, model, info.names(), in);
    }
    out->append(",\n" + in + "\"truncation\": ");
    if (r.curve.empty()) {
        out->append("[]");
    } else {
        out->append("[\n");
        for (size_t i = 0; i < r.curve.size(); i++) {
            const truncation_point& p = r.curve[i];
            out->append(in + "  {\"k\": " + std::to_string(p.k) + ", \"modes\": ");
            int_list(out, p.modes);
            out->append(", \"error\": ");
            if (p.has_error)
                json_number(out, p.error);
            else
                out->append("null");
            out->append(i + 1 < r.curve.size() ? "},\n" : "}\n");
        }
        out->append(in + "]");
    }
    out->append(",\n" + in + "\"keep\": " + (r.keep > 0 ? std::to_string(r.keep) : "null"));
    out->append(",\n" + in + "\"alignment\": ");
    json_alignment(out, r.alignment);
    out->append(",\n" + in + "\"diagnosis\": [");
    for (size_t i = 0; i < r.diagnosis.size(); i++) {
        out->append(i ? ", " : "");
        json_string(out, r.diagnosis[i]);
    }
    out->append("]\n" + indent + "}");
}

void study_json_selection(std::string* out,
                          const std::vector<std::string>& names,
                          const std::vector<case_result>& results,
                          const std::vector<int>* by_frequency) {
    out->append("{\"modes\": ");
    int_list(out, study_selection(results, by_frequency));
    out->append(", \"per_case\": {");
    for (size_t i = 0; i < names.size(); i++) {
        out->append(i ? ", " : "");
        json_string(out, names[i]);
        out->append(": ");
        int_list(out, results[i].keep_modes);
    }
    out->append("}");
    if (by_frequency) {
        out->append(", \"by_frequency\": ");
        int_list(out, *by_frequency);
    }
    out->push_back('}');
}
