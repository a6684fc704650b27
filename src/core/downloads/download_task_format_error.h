#pragma once

#include <stdexcept>

// Thrown by DownloadTaskModel::fromMap when a row does not have the shape of a
// download record (a missing column, text where an integer belongs, ...).
class DownloadTaskFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
