// Process start -> the landing route, with the stand-in service on loopback
// (the whole configuration chain and the start-up content included), and the
// peak memory, each beside a minimal Qt window's first paint in the same run.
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

// Runs a local server, waits for its READY line, then repeatedly times a small Qt window and the
// program through runUntilMark, one after the other in each round. Both share one environment with
// throwaway home and XDG directories, so the user's own files stay out of the figures. The server
// has to be up before the first round and is stopped after the last. Medians of the collected
// samples go to stdout and to bench::reportFigure.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // A missing argument gives 10 rounds; zero, a negative number or text that atoi reads as 0
    // gives 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    // The stand-in on the ports the development build's configuration host names.
    QTemporaryDir state;
    QProcess server;
    server.start(QStringLiteral(DEVSERVER_EXE), {"--api-port", "18080", "--tls-port", "18443", "--state-dir", state.path(),
                                                 "--media-dir", QStringLiteral(SOURCE_DIR "/devserver/media"),
                                                 "--fixtures", QStringLiteral(SOURCE_DIR "/devserver/fixtures")});
    QByteArray ready;
    // Output may arrive in pieces, so it is gathered until the word is complete; 30 seconds
    // without new output ends the wait.
    while (!ready.contains("READY") && server.waitForReadyRead(30000))
        ready += server.readAllStandardOutput();
    if (!ready.contains("READY")) {
        std::fprintf(stderr, "the stand-in did not start (are ports 18080/18443 in use?)\n");
        return 1;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARNIX_EXTRA_CA", state.path() + "/ca.pem");
    env.insert("TARNIX_EXIT_AT_ROUTE", "/landingPage");
    env.insert("TARNIX_EXIT_AFTER_FIRST_PAINT", "1");
    env.insert("HOME", home.path());
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    QProcessEnvironment programEnv = env;
    // Without this the program would carry both exit settings; only the route one is meant for it.
    programEnv.remove("TARNIX_EXIT_AFTER_FIRST_PAINT");

    std::vector<double> pMs, bMs, pKb, bKb;
    // One extra round: with 10 rounds, 11 run and the first is dropped as warm-up.
    for (int i = 0; i < rounds + 1; ++i) {
        ProcessSample program, baseline;
        if (!runUntilMark(QStringLiteral(BASELINE_EXE), env, "FIRST_PAINT", baseline) ||
            !runUntilMark(QStringLiteral(TARNIX_EXE), programEnv, "ROUTE_REACHED", program)) {
            std::fprintf(stderr, "a run did not reach its mark\n");
            return 1;
        }
        if (i == 0)
            continue;
        pMs.push_back(program.ms);
        bMs.push_back(baseline.ms);
        pKb.push_back(double(program.peakKb));
        bKb.push_back(double(baseline.peakKb));
    }
    server.terminate();
    server.waitForFinished(5000);
    std::printf("start to landing route: tarnix %.1f ms, minimal window first paint %.1f ms, ratio %.2fx\n", median(pMs),
                median(bMs), median(pMs) / median(bMs));
    std::printf("peak memory: tarnix %.0f kB, minimal window %.0f kB, ratio %.2fx\n", median(pKb), median(bKb),
                median(pKb) / median(bKb));
    bench::reportFigure("startup: landing route vs minimal window first paint", median(pMs), median(bMs), "ms",
                        bench::Goal::differenceAtMost(150));
    bench::reportFigure("startup: peak memory at landing vs minimal window", median(pKb), median(bKb), "kB",
                        bench::Goal::none());
    return 0;
}
