// Forced-mate soundness on the published directmates: every key a solve
// reports must be one the independent solver proved. Solves each problem of
// the long table (#6 to #11) as the program chooses, saying whether its root
// turned the forced-mate pre-search on, and the mates in four and five of the
// short table with the pre-search forced on in each threat mode 0 to 5
// through the heuristics request. One line per solve: problem, n, mode
// ("own" for the program's choice), whether the pre-search was on, the keys,
// the seconds and the verdict (exact; subset when the limit cut the solve;
// OUTSIDE or MISSING otherwise). Ends with the count of keys outside the lists.
// Usage: forced_mate_keys [threads, default 1] [seconds per solve, default 60] [long|short|all, default all]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chess/board/texts.h"
#include "solver/relaxation/relaxation.h"
#include "support/published_solve.h"

namespace {

int g_nOutside = 0;

void Line(const PublishedProblem& p, const std::string& mode, const TPublishedSolve& s) {
    std::string keys;
    for (const std::string& k : s.keys) keys += (keys.empty() ? "" : " ") + k;
    const std::string verdict = KeyVerdict(p, s);
    if (verdict.rfind("OUTSIDE", 0) == 0) ++g_nOutside;
    std::printf("%-14s #%-3d %-4s %-3s %-40s %7.1f  %s\n", p.id.c_str(), p.moves, mode.c_str(),
                s.forcedMateOn ? "on" : "off", keys.empty() ? "-" : keys.c_str(), s.seconds, verdict.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 1;
    const unsigned seconds = argc > 2 ? unsigned(std::atoi(argv[2])) : 60;
    const std::string which = argc > 3 ? argv[3] : "all";
    SetLanguageId(1);
    SetTimeStepOutcome(TTimeStepOutcome::Quick);
    std::printf("%-14s %-4s %-4s %-3s %-40s %7s  %s\n", "problem", "n", "mode", "ffm", "keys", "seconds", "verdict");
    if (which != "short")
        for (const PublishedProblem& p : ReadPublishedLongDirectmates())
            Line(p, "own", SolvePublished(p, threads, seconds));
    if (which != "long")
        for (const PublishedProblem& p : ReadPublishedDirectmates()) {
            if (p.moves < 4) continue; // the pre-analysis, which asks for the heuristics, starts at four moves
            for (int mode = 0; mode <= 5; ++mode)
                Line(p, std::to_string(mode), SolvePublished(p, threads, seconds, mode));
        }
    std::printf("keys outside the lists: %d\n", g_nOutside);
    return g_nOutside ? 1 : 0;
}
