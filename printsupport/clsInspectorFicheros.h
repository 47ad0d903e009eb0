#pragma once
// Counts the records of a text data file under rules: blank lines skipped or
// not, types to ignore, types that stop the count, and the type the first
// counted record must have. booCalculoGeneral_MarcaH answers whether the
// print module's data file holds more than a threshold of records.
#include <QString>
#include <QStringList>

namespace printsupport {

class clsInspectorFicheros {
public:
    clsInspectorFicheros() { Clear(); }

    QString strPrimerRegistroEsperado;
    bool booIgnorarRegistrosEnBlanco = false;
    qint32 lngRegistrosProcesados() const { return lngRegistrosProcesados_; }

    void Clear();
    bool booCalculoGeneral_MarcaH(const QString& p_strFichero, qint32 p_lngTopeRegs);
    bool booProcesarFichero(const QString& p_strFichero, qint32 p_lngMaxRegistros);
    void AgregarTipoRegistroIgnorable(const QString& p_strTipo);
    void AgregarTipoRegistroExcluyente(const QString& p_strTipo);

private:
    static bool booEmpiezaPor(const QString& linea, const QStringList& tipos);
    static void Agregar(QStringList& tipos, const QString& tipo);

    qint32 lngRegistrosProcesados_ = 0;
    QStringList ignorables_;
    QStringList excluyentes_;
};

}  // namespace printsupport
