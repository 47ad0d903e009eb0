#pragma once
// Print libraries are used only when their signature checks: beside each
// library "<CODE>_<VERSION>.ZNL" lies "<CODE>_<VERSION>.ZNL.SIG", the
// Ed25519 signature (64 bytes, raw or in base64) of the library's bytes,
// checked against the public key [ZNV] ClavePublicaBibliotecas of the
// program INI (32 bytes in base64; a built-in key by default).
#include <QString>

namespace printengine::FirmaBiblioteca {

// The signature file of a library.
QString strRutaFirma(const QString& rutaBiblioteca);
// True when the library's signature file holds a valid signature of its
// bytes under the configured key. `error` tells why not.
bool booVerificar(const QString& rutaBiblioteca, QString& error);

}  // namespace printengine::FirmaBiblioteca
