/*
 * Starts a child process, collects its output up to the mark's line and fills a ProcessSample;
 * median then condenses the gathered samples.
 */
#pragma once

// Runs a program until it prints a mark ("<MARK> <peak kB>") and times it.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <vector>

struct ProcessSample {
    double ms = 0;
    long peakKb = 0;
};

inline bool runUntilMark(const QString &program, const QProcessEnvironment &env, const QByteArray &mark,
                         ProcessSample &sample) {
    QProcess process;
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return false;
    QByteArray out;
    // The mark alone is not enough: the newline after it shows that the number has arrived whole.
    while (!(out.contains(mark + ' ') && out.indexOf('\n', out.indexOf(mark + ' ')) >= 0)) {
        if (!process.waitForReadyRead(60000))
            break;
        out += process.readAllStandardOutput();
    }
    sample.ms = timer.nsecsElapsed() / 1e6;
    if (!process.waitForFinished(10000))
        process.kill();
    const int at = out.indexOf(mark + ' ');
    if (at < 0)
        return false;
    // For "FIRST_PAINT 51200\n" this skips the mark and the space and yields 51200.
    sample.peakKb = out.mid(at + mark.size() + 1).trimmed().split('\n').first().toLong();
    return true;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle: {1, 2, 3, 4} gives 3.
    return values.empty() ? 0 : values[values.size() / 2];
}
