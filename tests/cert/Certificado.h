#pragma once
// The certificate tests' program: the managers loaded from a private program
// folder (copies of the built definition databases) over a private copy of
// the user database, and payee records written straight into it.
//
// The payee's NIF, name and representative's NIF carry the counters 501, 504
// and 505 in the copy of the object definitions: the payee record of the
// certificate data file (R05) takes them from there.
#include "Entorno.h"
#include "model/CargaGlobales.h"
#include "model/ClsM6RK.h"
#include "clsInterfazAlmacDAO36.h"

#include <QDir>
#include <QTemporaryDir>

namespace certtest {

class CertificadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        programa = dir.filePath(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(programa));
        testsupport::copyDist(QStringLiteral("TD6RKR11.MDB"), programa);
        testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), programa);
        bd = testsupport::copyDist(QStringLiteral("TDQ73W11.MDB"), dir.path());
        g.strCarpetaTrabajo = dir.path();
        ASSERT_TRUE(model::booCargarGlobales(g, programa, bd)) << sink.summary().join(u'\n').toStdString();
        sink.clear();
    }
    void TearDown() override {
        if (g.goBDEscritura) g.goBDEscritura->CerrarBD();
    }

    jet::Database& Usuario() { return *g.goBDEscritura->Dtb(); }

    void Retenedor(const QString& nif, const QString& nombre = QStringLiteral("TALLERES ARRATE SL")) {
        Usuario().execute(QStringLiteral("INSERT INTO PERSONAS (NIF, NOMBRE, SIGLAS, VIA, NUMERO, CP, MUNICIPIO,"
                                         " PROVINCIA_COD) VALUES (?, ?, 'CL', 'MAYOR', 7, '1001', 'VITORIA', '1')"),
                          {nif, nombre});
        Usuario().execute(QStringLiteral("INSERT INTO RETENEDOR (NIF, EJERCICIO, TIPO_CONTACTO, NOM_CONTACTO,"
                                         " TEL_CONTACTO) VALUES (?, 2011, 'R', ?, '945000000')"),
                          {nif, nombre});
    }

    // One payee record of a withholder; the person row is added when missing.
    void Registro(const QString& nifRet, const QString& nif, const QString& codRep, qint32 codPer, const Fila& f,
                  const QString& nombre = QStringLiteral("GARCIA LOPEZ JUAN")) {
        auto cur = [](const char* t) { return vb::Variant(*t ? eur(t) : vb::Currency()); };
        Usuario().execute(QStringLiteral("INSERT OR IGNORE INTO PERSONAS (NIF, NOMBRE, PROVINCIA_COD) VALUES (?, ?, '20')"),
                          {nif, nombre});
        Usuario().execute(
            QStringLiteral("INSERT INTO PERCEPTOR (NIF_RET, NIF, COD_REP, COD_PER, CLAVE_PER, SUBCLAVE, IMP_PERC_INT,"
                           " RETEN_PRACT, VAL_PERC_ESP, ING_CUEN_EFEC, ING_CUEN_REP, CANT_NO_INTEG, GAS_SEG_SOC,"
                           " EJ_DEVENGO, DISCAPACIDAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
            {nifRet, nif, codRep, codPer, QString::fromLatin1(f.clave), f.subclave, cur(f.imp), cur(f.ret), cur(f.esp),
             cur(f.efec), cur(f.rep), cur(f.cni), cur(f.gas), f.devengo});
    }

    // The keys of a year list, in order.
    static QStringList Claves(const vb::Collection& lista) {
        QStringList r;
        for (int i = 1; i <= lista.Count(); ++i) r << lista.KeyAt(i);
        return r;
    }

    vb::Collection& M6RK(const vb::Collection& grupo) { return *grupo.Sub(QStringLiteral("DEC_6RK")); }

    QStringList Cajas() const { return sink.summary(); }

    QTemporaryDir dir;
    QString programa;
    QString bd;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    model::Globales g;
};

}  // namespace certtest
