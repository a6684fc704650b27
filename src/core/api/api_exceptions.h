#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

// Failures of the API client. They carry no message of their own: the user
// sees only the message bar the client may have shown.
class ApiException : public std::exception {};

class NoInternetConnectionException : public ApiException {
public:
    const char *what() const noexcept override { return "NoInternetConnectionException"; }
};

class UnauthorizedException : public ApiException {
public:
    const char *what() const noexcept override { return "UnauthorizedException"; }
};

class NotFoundEndPointException : public ApiException {
public:
    const char *what() const noexcept override { return "NotFoundEndPointException"; }
};

class InternalServerErrorException : public ApiException {
public:
    const char *what() const noexcept override { return "InternalServerErrorException"; }
};

class BadRequestException : public ApiException {
public:
    const char *what() const noexcept override { return "BadRequestException"; }
};

// A failure of a plain HTTP request made outside the API client (configuration,
// files): its own message and, when the server answered, the response data.
class HttpClientFailure : public std::runtime_error {
public:
    explicit HttpClientFailure(const std::string &message,
                               std::optional<nlohmann::ordered_json> responseData = {})
        : std::runtime_error(message), _responseData(std::move(responseData)) {}
    const std::optional<nlohmann::ordered_json> &responseData() const { return _responseData; }

private:
    std::optional<nlohmann::ordered_json> _responseData;
};
