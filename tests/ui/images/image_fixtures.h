#pragma once

#include "loopback_http_server.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// Posters served by a loopback server: /poster/<n>.jpg gives a JPEG of the
// requested size, /missing a 404, /text a body that is not an image.
namespace imagefixtures {

inline QByteArray jpeg(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::white);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

inline LoopbackHttpServer::Response serve(const LoopbackHttpServer::Request &request) {
    LoopbackHttpServer::Response response;
    response.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    if (request.target.startsWith("/poster/")) {
        static const QByteArray poster = jpeg(600, 900, QColor(30, 90, 160));
        response.body = poster;
        response.contentType = "image/jpeg";
    } else if (request.target.startsWith("/text")) {
        response.body = "<html>not an image</html>";
        response.contentType = "text/html";
    } else {
        response.status = 404;
        response.body = "missing";
        response.contentType = "text/plain";
    }
    return response;
}

} // namespace imagefixtures
