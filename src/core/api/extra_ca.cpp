/*
 * Extends the process-wide default TLS configuration with certificates from a PEM file named in
 * the environment, and leaves it untouched when there are none.
 */
#include "core/api/extra_ca.h"

#include <QDebug>
#include <QSslCertificate>
#include <QSslConfiguration>

int installExtraCaCertificates() {
    const QString path = qEnvironmentVariable("TARNIX_EXTRA_CA");
    if (path.isEmpty())
        return 0;
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty()) {
        qWarning().noquote() << "No certificate could be read from" << path;
        return 0;
    }
    // The defaults are copied, extended and set back, so the existing authorities stay.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return static_cast<int>(certificates.size());
}
