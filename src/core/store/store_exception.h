#pragma once

#include <stdexcept>

// A failure of the local store itself (the disk, the key that protects the
// session tokens, a value that has no JSON form). Never carries a token.
class StoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
