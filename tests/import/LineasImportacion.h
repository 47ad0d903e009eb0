#pragma once
// Lines of the import file of withholders and payees (layout GZL2004:
// records R, I and P of 250 characters), and the file written from them.
#include "../support/FicheroImportacion.h"

#include <QString>
#include <QStringList>
#include <QTest>

namespace pruebas {

using namespace Qt::StringLiterals;

inline QString txt(const QString& t, int n) {
    return t.leftJustified(n, u' ', true);
}
inline QString num(qint64 v, int n) {
    return QString::number(v).rightJustified(n, u'0');
}

// The helpers of tests/support, with the defaults these tests use.
inline QString lineaRetenedor(const QString& nif, const QString& nombre) {
    testsupport::RetenedorImportado r;
    r.nif = nif;
    r.nombre = nombre;
    return testsupport::lineaRetenedor(r);
}
inline QString lineaIdentificacion(const QString& nif, const QString& nombre) {
    return testsupport::lineaIdentificacion(nif, nombre);
}
inline QString lineaPerceptor(const QString& nifRet, const QString& nif, const QString& nombre, qint64 centimos,
                              const QString& claveper = u"A"_s, qint64 gastos = 100) {
    testsupport::PerceptorImportado p;
    p.nifRet = nifRet;
    p.nif = nif;
    p.nombre = nombre;
    p.clave = claveper;
    p.integra = centimos;
    p.retencion = centimos / 10;
    p.gastos = gastos;
    return testsupport::lineaPerceptor(p);
}

inline void escribir(const QString& ruta, const QStringList& lineas) {
    QVERIFY(testsupport::escribirFicheroImportacion(ruta, lineas));
}

}  // namespace pruebas
