// The local certificate authority and the server certificate of the HTTPS
// listener, generated once into the state folder with the openssl tool.
#pragma once

#include <string>

namespace devserver {

struct TlsFiles {
    std::string caPem;
    std::string certPem;
    std::string keyPem;
};

// Creates ca.pem / server.pem / server.key in the folder unless they exist.
// Throws std::runtime_error when openssl fails.
TlsFiles ensureTlsFiles(const std::string &stateDir);

} // namespace devserver
