// study_tell: the messages of one case of a study, shown as the compute command and the results
// command show theirs, each text prefixed by the case name: a warning per small pivot of the
// case's full system and the two errors when it could not be solved (or its solution is not
// finite), then the same for each truncated system (the name followed by ", k=<k>"), and the
// error of a trivial solution. The full system's warnings and singular error carry the case's
// diagnosis as their details (each line prefixed by the name), and a solved case's loads that
// the modes can hardly carry get the compute command's warning after them. Truncated systems
// that the one pass over the nested systems could not solve are named in a warning before
// their own messages.
#include "study/study.h"
#include "ui/ui.h"

namespace {

const char small_text[] = "Pivot element is very small, matrix is ill-conditioned.\n"
                          "Computed results may not be very accurate. Try to change\n"
                          "the constraints or their number or the loads.";
const char singular_text[] = "Matrix singular, cannot solve linear equations system.\n"
                             "Please modify the constraints or change their number.";
const char not_finite_text[] = "Solution not finite, cannot use linear equations system.\n"
                               "Please check the values of the model file, the loads\n"
                               "and the motion of the reference frame.";
const char failed_text[] = "Computation of weighing coefficients not successful";

void say(const char* title,
         const std::string& who,
         const std::string& text,
         const std::string& details = std::string()) {
    MessagePopupDetails(title, (who + ": " + text).c_str(), details.c_str());
}

// The compute command's messages for one elimination: a warning per small pivot, then the two
// errors when it failed; the warnings and the singular error with `details`, as it gives them.
void tell_solve(const std::string& who, int small, bool solved, const std::string& details) {
    for (int i = 0; i < small; i++)
        say("VELMORA: WARNING", who, small_text, details);
    if (!solved) {
        say("VELMORA: ERROR", who, singular_text, details);
        say("VELMORA: ERROR", who, failed_text);
    }
}

// "3-10, 12" of the curve's points solved by their own elimination although the one pass was
// tried.
std::string by_elimination(const std::vector<truncation_point>& curve) {
    std::string s;
    for (size_t i = 0; i < curve.size(); i++) {
        if (!curve[i].by_elimination || (i > 0 && curve[i - 1].by_elimination))
            continue;
        size_t j = i;
        while (j + 1 < curve.size() && curve[j + 1].by_elimination)
            j++;
        s += (s.empty() ? "" : ", ") + std::to_string(curve[i].k);
        if (j > i)
            s += "-" + std::to_string(curve[j].k);
    }
    return s;
}

} // namespace

void study_tell(const std::string& name, const case_result& r) {
    tell_solve(name, static_cast<int>(r.small_steps.size()),
               r.status != CASE_NOT_SOLVED || r.not_finite,
               diagnosis_text(r.diagnosis, name + ": "));
    if (r.not_finite) {
        say("VELMORA: ERROR", name, not_finite_text);
        say("VELMORA: ERROR", name, failed_text);
    }
    if (r.status != CASE_NOT_SOLVED)
        for (const std::string& w : alignment_warnings(r.alignment))
            say("VELMORA: WARNING", name, w);
    const std::string one_by_one = by_elimination(r.curve);
    if (!one_by_one.empty())
        say("VELMORA: WARNING", name,
            ("Truncation curve: the systems of k=" + one_by_one +
             " solved one by one (the kept modes' stiffness is not positive definite there, "
             "or the frame and multiplier system is singular)")
                .c_str());
    for (const truncation_point& p : r.curve)
        tell_solve(name + ", k=" + std::to_string(p.k), p.small_pivots, p.solved != 0, "");
    if (r.status == CASE_TRIVIAL)
        say("VELMORA: ERROR", name, "Trivial solution vector, all elements are zero");
}
