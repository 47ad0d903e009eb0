#pragma once
// Print libraries are used only when their signature checks: beside each
// library "<CODE>_<VERSION>.ZNL" lies "<CODE>_<VERSION>.ZNL.SIG", the
// Ed25519 signature (64 bytes, raw or in base64) of the library's bytes,
// checked against the public key [ZNV] ClavePublicaBibliotecas of the
// program INI (32 bytes in base64; a built-in key by default).
#include <QByteArray>
#include <QString>

namespace printengine::FirmaBiblioteca {

// The publisher's public key built into the program (32 bytes in base64),
// the default of every key setting that checks the publisher's signatures.
QString strClavePublicaPredeterminada();
// True when `firma` (64 raw bytes) is a valid Ed25519 signature of `datos`
// under `clavePublica` (32 raw bytes).
bool booFirmaValida(const QByteArray& datos, const QByteArray& firma, const QByteArray& clavePublica);

// The signature file of a library.
QString strRutaFirma(const QString& rutaBiblioteca);
// True when the library's signature file holds a valid signature of its
// bytes under the configured key. `error` tells why not.
bool booVerificar(const QString& rutaBiblioteca, QString& error);

}  // namespace printengine::FirmaBiblioteca
