#pragma once

#include <optional>

// A transport failure of the HTTP client, as the failure mapping sees it.
struct ApiFailure {
    enum class Kind {
        ConnectTimeout,
        SendTimeout,
        ReceiveTimeout,
        BadCertificate,
        BadResponse, // an answer with a status outside 200..299, or none that could be read
        Cancelled,
        ConnectionError,
        Other,
    };
    Kind kind = Kind::Other;
    std::optional<int> status; // HTTP status of a bad response, when there was an answer
};
