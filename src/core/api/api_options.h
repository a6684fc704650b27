#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>

// Request options shared by every API client of the process.
struct ApiOptions {
    // Follows "appURL" at each client creation; kept when "appURL" is absent.
    QString baseUrl;
    // Time to get the request to the server (connection and TLS included).
    std::chrono::milliseconds connectTimeout{30000};
    // Longest silence of the server while its answer is awaited or arrives.
    std::chrono::milliseconds receiveTimeout{30000};
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept", "application/json"},
                                                 {"Content-Type", "application/json"}};
};
