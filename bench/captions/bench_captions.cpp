// Prints the time of one caption tick (read the position, find the Persian
// and English cue, compare the texts) of a CaptionController holding a 2,000
// and a 20,000 cue file in both lists, against the tick of a controller
// without cues, and against a tick that scans the lists linearly. Files are
// loaded through the real loader from a loopback server. Rounds alternate so
// that machine noise hits every variant alike; the medians are compared.
#include "bench_report.h"
#include "core/playback/caption_controller.h"
#include "core/playback/player_preferences.h"
#include "loopback_http_server.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kTicks = 2'000'000;
constexpr int kLinearTicks = 20'000;
constexpr int kRounds = 7;
constexpr qint64 kTickMs = 100;
constexpr qint64 kCueEveryMs = 2000;

QByteArray timestamp(qint64 ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    return QByteArray(text);
}

// A file as the service sends them: numbered cues, one every two seconds,
// each shown for 1.5 s, some with two lines.
QByteArray subtitleFile(int cues) {
    QByteArray body = "WEBVTT\n\n";
    for (int i = 0; i < cues; ++i) {
        const qint64 start = i * kCueEveryMs;
        body += QByteArray::number(i + 1) + "\n" + timestamp(start) + " --> " + timestamp(start + 1500) +
                " line:90%\n";
        body += (i % 3 == 0)
                    ? "<i>این جمله شماره " + QByteArray::number(i) + " است</i>\nو ادامه‌اش\n\n"
                    : "جمله‌ای کوتاه " + QByteArray::number(i) + "\n\n";
    }
    return body;
}

// Playback at the timer's pace, starting over at the end of the file.
struct Playhead {
    qint64 spanMs = 1;
    qint64 positionMs = 0;
    qint64 next() {
        positionMs += kTickMs;
        if (positionMs >= spanMs)
            positionMs = 0;
        return positionMs;
    }
};

struct Subject {
    PlayerPreferences preferences;
    CaptionController captions{preferences};
    Playhead playhead;
};

std::unique_ptr<Subject> subjectFor(LoopbackHttpServer &server, int cues) {
    auto subject = std::make_unique<Subject>();
    subject->preferences.selectedSubtitleEnglishPersian.set(1);
    subject->playhead.spanMs = std::max<qint64>(1, cues * kCueEveryMs + 5000);
    Subject *raw = subject.get();
    subject->captions.setPositionSource([raw] { return raw->playhead.next(); });
    if (cues > 0) {
        const QString file = server.url(QStringLiteral("/%1.vtt").arg(cues));
        subject->captions.setSources({file, file, QString()});
        QCoro::waitFor(subject->captions.reload());
        if (subject->captions.persianCues().size() != cues ||
            subject->captions.englishCues().size() != cues) {
            std::fprintf(stderr, "expected %d cues, loaded %lld\n", cues,
                         qlonglong(subject->captions.persianCues().size()));
            std::exit(1);
        }
    }
    subject->captions.stop(); // ticks are driven here, not by the timer
    return subject;
}

double tickRound(Subject &subject, int ticks) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ticks; ++i)
        subject.captions.tick();
    return double(timer.nsecsElapsed()) / ticks;
}

// The same tick by the linear rule: the first cue in list order that holds
// the position, for both lists.
double linearRound(const CaptionCues &cues, int ticks) {
    Playhead playhead{cues.size() * kCueEveryMs + 5000, 0};
    QString persian, english;
    qint64 shown = 0;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ticks; ++i) {
        const qint64 p = playhead.next() * 1000;
        QString found[2];
        for (QString &text : found) {
            for (const CaptionList &cue : cues) {
                if (cue.startUs <= p && p < cue.endUs) {
                    text = cue.text;
                    break;
                }
            }
        }
        if (found[0] != persian || found[1] != english) {
            persian = found[0];
            english = found[1];
            ++shown;
        }
    }
    const double ns = double(timer.nsecsElapsed()) / ticks;
    if (shown == 0)
        std::abort();
    return ns;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QByteArray small = subtitleFile(2000);
    const QByteArray large = subtitleFile(20000);
    LoopbackHttpServer server([&](const LoopbackHttpServer::Request &request) {
        LoopbackHttpServer::Response response;
        response.contentType = "text/vtt";
        response.body = request.target == "/2000.vtt" ? small : large;
        return response;
    });

    auto empty = subjectFor(server, 0);
    auto cues2k = subjectFor(server, 2000);
    auto cues20k = subjectFor(server, 20000);

    // Warm-up: caches, branch predictors, the first text copies.
    tickRound(*empty, kTicks / 10);
    tickRound(*cues2k, kTicks / 10);
    tickRound(*cues20k, kTicks / 10);
    linearRound(cues20k->captions.persianCues(), kLinearTicks / 10);

    std::vector<double> emptyTimes, smallTimes, largeTimes, linearTimes;
    for (int round = 0; round < kRounds; ++round) {
        emptyTimes.push_back(tickRound(*empty, kTicks));
        smallTimes.push_back(tickRound(*cues2k, kTicks));
        largeTimes.push_back(tickRound(*cues20k, kTicks));
        linearTimes.push_back(linearRound(cues20k->captions.persianCues(), kLinearTicks));
    }
    const double e = median(emptyTimes), s = median(smallTimes), l = median(largeTimes),
                 lin = median(linearTimes);
    std::printf("tick without cues:          %8.1f ns (median of %d rounds x %d ticks)\n", e, kRounds,
                kTicks);
    std::printf("tick, 2,000 cues per list:  %8.1f ns\n", s);
    std::printf("tick, 20,000 cues per list: %8.1f ns\n", l);
    std::printf("linear scan, 20,000 cues:   %8.1f ns (x %d ticks)\n", lin, kLinearTicks);
    bench::reportFigure("captions: tick, 2,000 cues vs empty tick", s, e, "ns",
                        bench::Goal::differenceAtMost(1000));
    bench::reportFigure("captions: tick, 20,000 vs 2,000 cues", l, s, "ns", bench::Goal::ratioAtMost(1.5));
    bench::reportFigure("captions: tick, 20,000 cues vs linear scan", l, lin, "ns",
                        bench::Goal::ratioAtMost(0.1));
    return 0;
}
