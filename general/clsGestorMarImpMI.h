#pragma once
// The set of identifiers marked as imported, read from the marks file that
// the parameter file names ([ZNV] FicheroMarcasImportacion): one identifier
// per line, Windows-1252, CR LF; each line is trimmed of blanks and
// upper-cased, blank lines are skipped and repeats count once. Look-ups treat
// the identifier the same way.
#include <QSet>
#include <QString>

namespace general {

class clsGestorMarImpMI {
public:
    // True when the set was loaded or no marks file is named; False (after
    // the box "No se puede acceder al fichero '...'.") when the named file
    // cannot be read. The earlier set is dropped first either way.
    bool booCargarFicheroMarcas(const QString& p_strFicheroParametros);
    bool booMarcado(const QString& p_strID) const;
    void AgregarIdentificador(const QString& p_strID);

    // The largest marks file read, and the longest line kept.
    static constexpr qint64 kTamanoMaximo = 64ll * 1024 * 1024;

private:
    static QString strClave(const QString& id);
    QSet<QString> colIdentificadores_;
};

}  // namespace general
