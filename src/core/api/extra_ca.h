#pragma once

// Adds the certificates of the PEM file named by TARNIX_EXTRA_CA (when set)
// to the certificate authorities that every TLS connection of the process
// trusts. Used with the local stand-in service, whose certificate comes from
// a locally generated authority; verification itself always stays on.
// Returns the number of certificates added.
int installExtraCaCertificates();
