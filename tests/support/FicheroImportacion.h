#pragma once
// Lines of the import file of withholders and payees (layout GZL2004), as
// another program writes them, for the tests that import a file.
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/Cp1252.h"

namespace testsupport {

struct RetenedorImportado {
    QString nif;
    QString nombre;
    QString siglas = QStringLiteral("CL");
    QString via = QStringLiteral("MAYOR");
    qint64 numero = 1;
    QString escalera, piso, puerta;
    QString cp = QStringLiteral("01001");
    QString municipio = QStringLiteral("VITORIA");
    QString provincia = QStringLiteral("01");
    QString contacto = QStringLiteral("LOPEZ PEREZ JON");
    QString telefono = QStringLiteral("945000000");
    QString complementaria, sustitutiva, nifRepresentante;
};

// Amounts in cents, without sign.
struct PerceptorImportado {
    QString nifRet, nif, nifRep, nombre;
    QString provincia = QStringLiteral("01");
    QString clave = QStringLiteral("A");
    qint64 subclave = 0;
    // Signs travel in a one-character field of their own ahead of the amount; left empty, it is
    // written as a space.
    QString signoIntegra;
    qint64 integra = 0;
    qint64 retencion = 0;
    QString signoEspecie;
    qint64 especie = 0, efectuado = 0, repercutido = 0;
    qint64 devengo = 0;
    QString discapacidad = QStringLiteral("0");
    qint64 noIntegrada = 0;
    qint64 gastos = 0;
    qint64 descendientes = 0;
    qint64 pension = 0;
};

// Pads with spaces on the right and cuts what exceeds n, so a long text can't shift the fields
// after it.
inline QString txtFijo(const QString& t, int n) {
    return t.leftJustified(n, u' ', true);
}
// Pads with zeros on the left: 1234 in 13 places gives 0000000001234. Unlike txtFijo it doesn't
// cut, so a value with more than n digits pushes every later field to the right.
inline QString numFijo(qint64 v, int n) {
    return QString::number(v).rightJustified(n, u'0');
}

// The fields add up to 230 characters with the R; the last 20 are filler.
inline QString lineaRetenedor(const RetenedorImportado& r) {
    const QString l = QStringLiteral("R") + txtFijo(r.nif, 9) + txtFijo(r.nombre, 60) + txtFijo(r.siglas, 2) +
                      txtFijo(r.via, 50) + numFijo(r.numero, 5) + txtFijo(r.escalera, 2) +
                      txtFijo(r.piso, 2) + txtFijo(r.puerta, 2) + txtFijo(r.cp, 5) +
                      txtFijo(r.municipio, 30) + txtFijo(r.provincia, 2) + txtFijo(r.contacto, 40) +
                      txtFijo(r.telefono, 9) + txtFijo(r.complementaria, 1) + txtFijo(r.sustitutiva, 1) +
                      txtFijo(r.nifRepresentante, 9);
    return txtFijo(l, 250);
}

inline QString lineaIdentificacion(const QString& nif, const QString& nombre) {
    return txtFijo(QStringLiteral("I") + txtFijo(nif, 9) + txtFijo(nombre, 60), 250);
}

// The fields take 186 characters with the P, and the order of the sum is the layout.
inline QString lineaPerceptor(const PerceptorImportado& p) {
    const QString l = QStringLiteral("P") + txtFijo(p.nifRet, 9) + txtFijo(p.nif, 9) + txtFijo(p.nifRep, 9) +
                      txtFijo(p.nombre, 40) + txtFijo(p.provincia, 2) + txtFijo(p.clave, 1) +
                      numFijo(p.subclave, 2) + txtFijo(p.signoIntegra, 1) + numFijo(p.integra, 13) +
                      numFijo(p.retencion, 13) + txtFijo(p.signoEspecie, 1) + numFijo(p.especie, 13) +
                      numFijo(p.efectuado, 13) + numFijo(p.repercutido, 13) + numFijo(p.devengo, 4) +
                      txtFijo(p.discapacidad, 1) + numFijo(p.noIntegrada, 13) + numFijo(p.gastos, 13) +
                      numFijo(p.descendientes, 2) + numFijo(p.pension, 13);
    return txtFijo(l, 250);
}

// The file as the other program leaves it: Windows-1252, CR LF.
inline bool escribirFicheroImportacion(const QString& ruta, const QStringList& lineas) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The last line gets its CR LF too, so even an empty list writes two bytes and returns true.
    return f.write(platform::toCp1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) > 0;
}

}  // namespace testsupport
