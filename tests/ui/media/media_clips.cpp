#include "media_clips.h"

#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <functional>

namespace {

bool ffmpeg(const QStringList &args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                              QStringLiteral("error"), QStringLiteral("-y")} +
                      args);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// The clips are kept under the build folder and shared by the test
// processes (ctest runs each test in its own); each file is written under a
// name of this process and renamed into place, so parallel runs never read a
// half-written clip.
QString cached(const QString &dir, const QString &name, const std::function<bool(const QString &)> &make) {
    const QString path = dir + "/" + name;
    if (QFile::exists(path))
        return path;
    const QString temporary =
        dir + QStringLiteral("/.%1-%2").arg(QCoreApplication::applicationPid()).arg(name);
    if (!make(temporary))
        return QString();
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        if (!QFile::exists(path))
            return QString();
    }
    return path;
}

// A video with sound; faststart puts the index first, so the file also
// plays from a server that does not answer byte ranges.
bool clip(const QString &path, int seconds) {
    const QString options =
        QStringLiteral("-f lavfi -i testsrc2=size=320x240:rate=5:duration=%1 "
                       "-f lavfi -i sine=frequency=440:duration=%1 "
                       "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k "
                       "-shortest -movflags +faststart -f mp4")
            .arg(seconds);
    return ffmpeg(options.split(' ') << path);
}

MediaClips make() {
    const QString dir =
        qEnvironmentVariable("TARNIX_BINARY_DIR", testsupport::scratchDir()) + "/test-media/v1";
    QDir().mkpath(dir);
    MediaClips clips;
    clips.colourful = cached(dir, "colourful.mp4", [](const QString &p) { return clip(p, 30); });
    clips.shortClip = cached(dir, "short.mp4", [](const QString &p) { return clip(p, 2); });
    // MP4 keeps three-letter language codes; "per" is Persian.
    clips.dub = cached(dir, "dub.m4a", [](const QString &p) {
        return ffmpeg(QStringLiteral("-f lavfi -i sine=frequency=660:duration=30 -c:a aac -b:a 48k "
                                     "-metadata:s:a:0 language=per -f ipod")
                          .split(' ')
                      << p);
    });
    clips.notMedia = cached(dir, "not-media.mp4", [](const QString &p) {
        QFile text(p);
        if (!text.open(QIODevice::WriteOnly))
            return false;
        for (int i = 0; i < 4000; ++i)
            text.write("this is not a video\n");
        return true;
    });
    return clips;
}

} // namespace

const MediaClips &mediaClips() {
    static const MediaClips clips = make();
    return clips;
}
