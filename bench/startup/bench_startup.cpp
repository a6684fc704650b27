// Runs the program and the baseline window alternately, each until its first
// painted frame, and prints the median time and peak memory of both and
// their ratios. Offscreen, so it runs anywhere.
#include "bench_report.h"
#include "process_sampler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARNIX_EXIT_AFTER_FIRST_PAINT", "1");
    // A fresh user so the program's store and database start empty.
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");

    std::vector<double> programMs, baselineMs, programKb, baselineKb;
    for (int i = 0; i < rounds + 1; ++i) {
        ProcessSample program, baseline;
        if (!runUntilMark(QStringLiteral(BASELINE_EXE), env, "FIRST_PAINT", baseline) || !runUntilMark(QStringLiteral(TARNIX_EXE), env, "FIRST_PAINT", program)) {
            std::fprintf(stderr, "a run did not report its first paint\n");
            return 1;
        }
        if (i == 0)
            continue; // warm-up: file cache, font cache
        programMs.push_back(program.ms);
        baselineMs.push_back(baseline.ms);
        programKb.push_back(double(program.peakKb));
        baselineKb.push_back(double(baseline.peakKb));
    }
    const double pMs = median(programMs), bMs = median(baselineMs);
    const double pKb = median(programKb), bKb = median(baselineKb);
    std::printf("first paint: tarnix %.1f ms, minimal window %.1f ms, ratio %.2fx (goal <= 1.5x)\n", pMs, bMs, pMs / bMs);
    std::printf("peak memory: tarnix %.0f kB, minimal window %.0f kB, ratio %.2fx\n", pKb, bKb, pKb / bKb);
    bench::reportFigure("startup: first paint vs minimal window", pMs, bMs, "ms", bench::Goal::ratioAtMost(1.5));
    bench::reportFigure("startup: peak memory vs minimal window", pKb, bKb, "kB", bench::Goal::none());
    return 0;
}
