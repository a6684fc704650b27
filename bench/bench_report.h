#pragma once

// One figure of a benchmark: our measurement against a baseline measured in
// the same run, and the goal it is held to. Besides the human-readable text
// each benchmark prints, a figure prints one tab-separated line starting with
// "FIGURE" that scripts/bench gathers into its table:
//   FIGURE  name  ours  baseline  unit  ratio  goal  holds
// The ratio is ours / baseline; "holds" is "yes", "no" or "-" (no goal).

#include <cstdio>
#include <string>

namespace bench {

struct Goal {
    enum class Kind { None, RatioAtMost, RatioAtLeast, OursAtMost, DifferenceAtMost };
    Kind kind = Kind::None;
    double value = 0;

    static Goal none() { return {}; }
    static Goal ratioAtMost(double v) { return {Kind::RatioAtMost, v}; }
    static Goal ratioAtLeast(double v) { return {Kind::RatioAtLeast, v}; }
    // An absolute budget for our figure, in its own unit (e.g. a frame's 16.7 ms).
    static Goal oursAtMost(double v) { return {Kind::OursAtMost, v}; }
    // At most `v` units above the baseline (e.g. within 150 ms of a minimal window).
    static Goal differenceAtMost(double v) { return {Kind::DifferenceAtMost, v}; }
};

inline void reportFigure(const char *name, double ours, double baseline, const char *unit, Goal goal) {
    const double ratio = baseline != 0 ? ours / baseline : 0;
    char text[64] = "-";
    const char *holds = "-";
    switch (goal.kind) {
    case Goal::Kind::None:
        break;
    case Goal::Kind::RatioAtMost:
        std::snprintf(text, sizeof text, "<= %.2f×", goal.value);
        holds = ratio <= goal.value ? "yes" : "no";
        break;
    case Goal::Kind::RatioAtLeast:
        std::snprintf(text, sizeof text, ">= %.2f×", goal.value);
        holds = ratio >= goal.value ? "yes" : "no";
        break;
    case Goal::Kind::OursAtMost:
        std::snprintf(text, sizeof text, "<= %.4g %s", goal.value, unit);
        holds = ours <= goal.value ? "yes" : "no";
        break;
    case Goal::Kind::DifferenceAtMost:
        std::snprintf(text, sizeof text, "<= baseline + %.4g %s", goal.value, unit);
        holds = ours - baseline <= goal.value ? "yes" : "no";
        break;
    }
    std::printf("FIGURE\t%s\t%.4g\t%.4g\t%s\t%.3f×\t%s\t%s\n", name, ours, baseline, unit, ratio, text, holds);
    std::fflush(stdout);
}

} // namespace bench
