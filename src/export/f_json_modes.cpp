// json_modes: appends the "modes" value of the results document: one object per mode in mode
// order, one line each, {"mode", "label", "q", "percent", "rank", "energy_percent"}; rank is null
// for a mode whose |q| is not above 0, energy_percent (the mode's share of the strain energy)
// when there is no strain energy. labels[i] belongs to mode i+1 ("" when missing).
#include "export/export.h"

void json_modes(std::string* out,
                const std::vector<mode_result>& modes,
                const std::vector<std::string>& labels,
                const std::string& indent) {
    if (modes.empty()) {
        out->append("[]");
        return;
    }
    out->append("[\n");
    for (size_t i = 0; i < modes.size(); i++) {
        const mode_result& r = modes[i];
        out->append(indent + "  {\"mode\": " + std::to_string(r.mode) + ", \"label\": ");
        const size_t l = static_cast<size_t>(r.mode - 1);
        json_string(out, l < labels.size() ? labels[l] : std::string());
        out->append(", \"q\": ");
        json_number(out, r.q);
        out->append(", \"percent\": ");
        json_number(out, r.percent);
        out->append(", \"rank\": ");
        out->append(r.rank > 0 ? std::to_string(r.rank) : "null");
        out->append(", \"energy_percent\": ");
        json_number(out, r.energy_percent);
        out->append(i + 1 < modes.size() ? "},\n" : "}\n");
    }
    out->append(indent + "]");
}
