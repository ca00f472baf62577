// parse_keep: the mode list of --keep. Pieces separated by commas, each a mode number or a range
// "a-b" (a <= b), blanks around a piece allowed; or the word "selection" alone (the study's
// selection). Numbers are checked against the body's mode count; the result is ascending with every
// mode once.
#include "reduce/reduce.h"

#include <set>

namespace {

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A whole number of decimal digits (at most 9 of them, so that it cannot overflow).
bool whole_number(const std::string& s, long* out) {
    if (s.empty() || s.size() > 9)
        return false;
    long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

} // namespace

int parse_keep(const std::string& text,
               int modes_a,
               std::vector<int>* modes,
               bool* selection,
               std::string* error) {
    modes->clear();
    *selection = false;
    const std::string all = trimmed(text);
    if (all == "selection") {
        *selection = true;
        return 1;
    }
    if (all.empty()) {
        *error = "the list of modes to keep is empty";
        return 0;
    }
    std::set<int> kept;
    size_t at = 0;
    while (true) {
        const size_t comma = text.find(',', at);
        const std::string piece =
            trimmed(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        const size_t dash = piece.find('-');
        long a = 0, b = 0;
        const bool ok = dash == std::string::npos
                            ? whole_number(piece, &a) && (b = a, true)
                            : whole_number(trimmed(piece.substr(0, dash)), &a) &&
                                  whole_number(trimmed(piece.substr(dash + 1)), &b);
        if (!ok) {
            *error = "\"" + piece + "\" is neither a mode number nor a range a-b";
            return 0;
        }
        if (b < a) {
            *error = "the range \"" + piece + "\" descends";
            return 0;
        }
        for (long m : {a, b})
            if (m < 1 || m > modes_a) {
                *error = "mode " + std::to_string(m) + " does not exist (the body has " +
                         std::to_string(modes_a) + " modes)";
                return 0;
            }
        for (long m = a; m <= b; m++)
            kept.insert(static_cast<int>(m));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    modes->assign(kept.begin(), kept.end());
    return 1;
}
