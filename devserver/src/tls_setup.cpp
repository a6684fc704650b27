/*
 * Sets up the files an HTTPS listener on the loopback address needs, by running openssl three
 * times through runProgram. The first run makes a self-signed CA, the second a server key with a
 * signing request, and the third signs that request with the CA key. Each run reads what earlier
 * steps wrote, so their order is fixed. A later call finds the finished files and runs nothing.
 */
#include "tls_setup.h"

#include "util.h"

#include <stdexcept>
#include <sys/stat.h>

namespace devserver {

TlsFiles ensureTlsFiles(const std::string &stateDir) {
    TlsFiles files{stateDir + "/ca.pem", stateDir + "/server.pem", stateDir + "/server.key"};
    // All three must be present, otherwise everything is made anew. If just server.key is gone,
    // ca.pem is replaced too, so clients that loaded the old one must load it again.
    if (fileExists(files.caPem) && fileExists(files.certPem) && fileExists(files.keyPem))
        return files;

    const std::string caKey = stateDir + "/ca.key";
    const std::string csr = stateDir + "/server.csr";
    const std::string ext = stateDir + "/server.ext";
    const mode_t old = ::umask(077); // private keys readable by the owner only
    const bool extOk = writeFile(ext, "basicConstraints=critical,CA:FALSE\n"
                                      "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                      "extendedKeyUsage=serverAuth\n"
                                      "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // The && chain stops at the first failing step, yet control still reaches the umask reset
    // before the throw. The child processes inherit the umask, which is how it covers the files
    // openssl writes.
    const bool ok =
        extOk &&
        runProgram({"openssl",
                    "req",
                    "-x509",
                    "-newkey",
                    "ec",
                    "-pkeyopt",
                    "ec_paramgen_curve:prime256v1",
                    "-nodes",
                    "-keyout",
                    caKey,
                    "-out",
                    files.caPem,
                    "-days",
                    "3650",
                    "-subj",
                    "/CN=Tarnix Development CA",
                    "-addext",
                    "basicConstraints=critical,CA:TRUE",
                    "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign"}) &&
        runProgram({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                    "-keyout", files.keyPem, "-out", csr, "-subj", "/CN=127.0.0.1"}) &&
        runProgram({"openssl", "x509", "-req", "-in", csr, "-CA", files.caPem, "-CAkey", caKey,
                    "-CAcreateserial", "-out", files.certPem, "-days", "825", "-sha256", "-extfile", ext});
    ::umask(old);
    if (!ok)
        throw std::runtime_error("could not create the TLS certificates with openssl in " + stateDir);
    ::chmod(files.caPem.c_str(), 0644);
    ::chmod(files.certPem.c_str(), 0644);
    return files;
}

} // namespace devserver
