#pragma once

#include <QString>
#include <stdexcept>

// A failed link of the configuration chain; the message is for diagnostics.
class ConfigException : public std::runtime_error {
public:
    explicit ConfigException(const QString &message) : std::runtime_error(message.toStdString()) {}
};
