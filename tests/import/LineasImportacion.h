/*
 * Builds fixed-width test records by joining fields padded to their exact widths, then writes them
 * out as one CRLF-ended file. Position alone identifies a field, so one of the wrong width shifts
 * all those after it.
 */
#pragma once
// Lines of the import file of withholders and payees (layout GZL2004:
// records R, I and P of 250 characters), and the file written from them.
#include "platform/Cp1252.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace pruebas {

using namespace Qt::StringLiterals;

// The final true cuts longer text to n, which keeps the later fields in place.
inline QString txt(const QString& t, int n) {
    return t.leftJustified(n, u' ', true);
}
// Unlike txt, this never cuts: num(12345, 4) stays five characters long. A negative value gets its
// zeros before the sign, so num(-5, 4) gives "00-5".
inline QString num(qint64 v, int n) {
    return QString::number(v).rightJustified(n, u'0');
}

inline QString lineaRetenedor(const QString& nif, const QString& nombre) {
    QString l = u"R"_s + txt(nif, 9) + txt(nombre, 60) + txt(u"CL"_s, 2) + txt(u"MAYOR"_s, 50) + num(1, 5) +
                txt({}, 2) + txt({}, 2) + txt({}, 2) + txt(u"01001"_s, 5) + txt(u"VITORIA"_s, 30) +
                txt(u"01"_s, 2) + txt(u"LOPEZ PEREZ JON"_s, 40) + txt(u"945000000"_s, 9) + txt({}, 1) +
                txt({}, 1) + txt({}, 9);
    // The fields above add up to 230 characters; blanks fill the rest.
    return txt(l, 250);
}
inline QString lineaIdentificacion(const QString& nif, const QString& nombre) {
    return txt(u"I"_s + txt(nif, 9) + txt(nombre, 60), 250);
}
inline QString lineaPerceptor(const QString& nifRet, const QString& nif, const QString& nombre, qint64 centimos,
                       const QString& claveper = u"A"_s, qint64 gastos = 100) {
    // The second amount is a tenth of centimos by integer division: 1005 gives 100.
    QString l = u"P"_s + txt(nifRet, 9) + txt(nif, 9) + txt({}, 9) + txt(nombre, 40) + txt(u"01"_s, 2) +
                txt(claveper, 1) + num(0, 2) + txt({}, 1) + num(centimos, 13) + num(centimos / 10, 13) +
                txt({}, 1) + num(0, 13) + num(0, 13) + num(0, 13) + num(0, 4) + txt(u"0"_s, 1) + num(0, 13) +
                num(gastos, 13) + num(0, 2) + num(0, 13);
    return txt(l, 250);
}

inline void escribir(const QString& ruta, const QStringList& lineas) {
    QFile f(ruta);
    // On failure QVERIFY returns from this function only, so the caller carries on unless it
    // checks for a failed test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(platform::toCp1252(lineas.join(u"\r\n"_s) + u"\r\n"_s));
}

}  // namespace pruebas
