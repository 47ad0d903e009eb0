#pragma once
// The update information file that the publisher places on the download
// server beside each new version: the newest version, where its update file
// lies, its size and MD5 digest, the publication date and a release report
// in each language. The class only reads; one object serves one loaded file.
//
// Format (Windows-1252, CR LF; see docs/updates.md):
//
//   [CURRENT VERSION]          keys, case-insensitive: KEY=value
//   CHECK=<four digits>        the program's verification code, untrimmed
//   APPMAJOR= APPMINOR= APPREVISION= SIZE=   leading number, half to even
//   FILE=<address>             trimmed; its part after the last "/" is the name
//   CONTROL=<32 hex digits>    MD5 of the update file
//   DATE=<text>
//   [INF/C] ... [INF/E]        release reports, lines kept as read
//   [FIRMA]                    last section: the Ed25519 signature
//   <base64 of 64 bytes>
//
// A header is a line whose first character is "[" and last is "]", exactly
// as read. The signature covers every byte before the "[FIRMA]" line and is
// checked against the public key [GesAct] ClavePublica of the program INI
// (32 bytes in base64; the publisher's key by default) before anything in
// the file is read: an unsigned or badly signed file is refused.
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>

namespace general {

class clsActualizacion {
public:
    // The program's verification code, which every genuine file carries.
    static const QString kCodigoVerificacion;
    // An update information file is a few kilobytes; anything far larger is not one.
    static constexpr qint64 kTamanoMaximo = qint64(1) << 20;

    qint32 lngAppMajor = 0;
    qint32 lngAppMinor = 0;
    qint32 lngAppRevision = 0;
    QString strFile;
    qint32 lngSize = 0;
    QString strControl;
    QString strDate;
    QString strCheck;
    // The reason of the last failed load; empty at creation.
    QString strMensajeError;

    // Loads the file at p_strArchivo and checks it. False with the reason in
    // strMensajeError; a missing file is reported in a box instead. A load
    // resets the reports but not the fields: a key the file lacks keeps its
    // earlier value.
    bool booCargarArchivoIAV(const QString& p_strArchivo);
    // The report of a language ("C", "E"; trimmed, any case) with its
    // fall-backs: the Spanish report, then the first one. Null when none.
    vb::CollectionRef colInforme(const QString& p_strIdioma) const;
    // "1.2" for 1.2.0, "1.2.3" for 1.2.3.
    QString strDescripcionVersion_Numero() const;
    // "v" + the number text + " " + strDate.
    QString strDescripcionVersion() const;
    // major * 10000 + minor * 100 + revision; 0 when it does not fit 32 bits.
    qint32 lngVersionUnica() const;
    // The composition itself, shared with the installed program's version.
    static qint32 lngComponerVersion(qint32 p_lngMajor, qint32 p_lngMinor, qint32 p_lngRevision);

    // Splits a file's bytes into the signed part and the 64-byte signature
    // of its final [FIRMA] section; false when it has none.
    static bool booSepararFirma(const QByteArray& p_bytes, QByteArray& p_firmado, QByteArray& p_firma);
    // True when the bytes carry a valid signature under the configured key;
    // p_firmado receives the signed part, p_error the reason of a refusal.
    static bool booFirmaValida(const QByteArray& p_bytes, QByteArray& p_firmado, QString& p_error);

private:
    void LeerLineas(const QByteArray& p_firmado);

    vb::CollectionRef colInformes_ = vb::Collection::create();
};

}  // namespace general
