// The return's whole road as a user walks it, from the first start of the
// main program on an empty working folder: the presenter, a withholder, its
// summary and its payees typed into the forms; a second withholder and its
// payee brought in through the import window and its summary typed; both
// returns filed on paper and then through the internet from the selection
// screen, with the "PDF file" printer of the print options; the real print
// module of a copy of the build's program folder. Then what the user would
// look at: the returns stamped as filed, the filing files read back field by
// field, the printed pages.
//
// Every window is driven by keyboard and mouse from a script played when it
// shows (Guiones.h); the program shows its windows as it does for the user.
#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <QRegularExpression>

#include "Camino.h"
#include "FicheroImportacion.h"
#include "PaginaBarras.h"
#include "RegistroPruebas.h"
#include "forms/F_PERCEPTOR.h"
#include "forms/F_PERCEPTOR_LISTA.h"
#include "forms/F_RETENEDOR.h"
#include "import/F_IMPORTACION.h"
#include "jet/Database.h"

using namespace Qt::StringLiterals;

using namespace pruebas;

class TstRecorrido : public QObject {
    Q_OBJECT
    QTemporaryDir padre;  // holds the program folder
    std::unique_ptr<Camino> c;
    Programa* p = nullptr;
    Guiones* guiones = nullptr;
    QString pdfPapel, pdfInternet;

    shell::Mdi* mdi() { return p->mdi; }
    // With TDQ_CAPTURAS set, a copy of the output for people to look at.
    static void guardarParaVer(const QString& p_strFichero) {
        const QString carpeta = qEnvironmentVariable("TDQ_CAPTURAS");
        if (carpeta.isEmpty()) return;
        const QString copia = QDir(carpeta).filePath(u"recorrido_"_s + QFileInfo(p_strFichero).fileName());
        QFile::remove(copia);
        QFile::copy(p_strFichero, copia);
    }
    static QString hoy() { return QDate::currentDate().toString(u"dd/MM/yyyy"_s); }
    static QStringList sellos() {
        return consulta(u"SELECT NIF || '|' || FECHA || '|' || DESTINO FROM RETENEDOR ORDER BY NIF"_s);
    }
    // A value as an XML text writes it.
    static QString textoXml(QString t) {
        return t.replace(u"&lt;"_s, u"<"_s)
            .replace(u"&gt;"_s, u">"_s)
            .replace(u"&quot;"_s, u"\""_s)
            .replace(u"&apos;"_s, u"'"_s)
            .replace(u"&amp;"_s, u"&"_s);
    }
    // Every record, field by field.
    static void comparar(const QList<QStringList>& p_Leidos, const QList<QStringList>& p_Esperados) {
        QCOMPARE(p_Leidos.size(), p_Esperados.size());
        for (qsizetype i = 0; i < p_Leidos.size(); ++i) QCOMPARE(p_Leidos[i], p_Esperados[i]);
    }
    // The barcode records of each return, by NIF in filing order: the
    // declarant (S01) and its payees by name (S02). Amounts in whole euros,
    // halves away from zero, a "-" when negative, blank for 0.
    static std::vector<std::pair<QString, QList<QStringList>>> barrasEsperadas(const QString& p_strSello) {
        const auto T = [](const QString& v, int n) { return v.leftJustified(n, u' ', true); };
        const auto N = [](qint64 v, int n) { return QString::number(v).rightJustified(n, u'0'); };
        const auto E = [&](qint64 centimos) {
            const qint64 a = qAbs(centimos);
            return T(centimos == 0 ? QString()
                                   : (centimos < 0 ? u"-"_s : QString()) + QString::number((a + 50) / 100),
                     16);
        };
        auto declarante = [&](const QString& nif, const QString& nombre, qint64 cp, qint64 provincia,
                              qint64 perceptores, qint64 integra, qint64 retenido, const QString& telefono) {
            return QStringList{u"TIPO_REG=1"_s,
                               u"MODELO=Q73"_s,
                               u"EJERCICIO=2011"_s,
                               u"NIF_RET="_s + T(nif, 9),
                               u"NOMBRE_RET="_s + T(nombre, 60),
                               u"CP="_s + N(cp, 5),
                               u"PROVINCIA_COD="_s + N(provincia, 2),
                               u"COMPLEMENTARIA= "_s,
                               u"SUSTITUTIVA= "_s,
                               u"TOT_PER="_s + N(perceptores, 9),
                               u"IMP_TOT_PER_IMPORTE="_s + E(integra),
                               u"IMP_TOT_RET_ING_CUENTA="_s + E(retenido),
                               u"NIF_PRE=12345678Z"_s,
                               u"SELLO="_s + T(p_strSello, 13),
                               u"TELEFONO="_s + T(telefono, 9)};
        };
        auto perceptor = [&](const QString& nif, const QString& nombre, qint64 provincia, qint64 integra,
                             qint64 retenido, qint64 devengo) {
            return QStringList{u"TIPO_REG=2"_s,
                               u"MODELO=Q73"_s,
                               u"NIF_PER="_s + T(nif, 9),
                               u"NIF_REP="_s + T({}, 9),
                               u"NOMBRE_PER="_s + T(nombre, 40),
                               u"COD_PRO="_s + N(provincia, 2),
                               u"CLAVE_PER=A"_s,
                               u"SUBCLAVE=00"_s,
                               u"IMP_PERC_INT="_s + E(integra),
                               u"RET_PRACT="_s + E(retenido),
                               u"VAL_PER_ESP="_s + E(0),
                               u"ING_CUEN_EFECT="_s + E(0),
                               u"ING_CUEN_REP="_s + E(0),
                               u"EJER_DEVEN="_s + N(devengo, 4),
                               u"DISCAPACIDAD=0"_s};
        };
        // The typed withholder's telephone is its contact's, the presenter's.
        return {
            {u"B64717838"_s,
             {declarante(u"B64717838"_s, u"CONSTRUCCIONES ARANA SL"_s, 20001, 20, 1, 2500075, 375011,
                         u"943111222"_s),
              perceptor(u"22222222J"_s, u"ETXEBERRIA GOMEZ IKER"_s, 20, 2500075, 375011, 0)}},
            {u"A48000012"_s,
             {declarante(u"A48000012"_s, u"TALLERES DEL NORTE SA"_s, 0, 0, 2, 150050, 22525, u"944000111"_s),
              perceptor(u"11111111H"_s, u"LOPEZ LOPEZ LUIS"_s, 48, 50000, 7525, 2009),
              perceptor(u"87654321X"_s, u"PEREZ PEREZ ANA"_s, 48, 100050, 15000, 0)}}};
    }
    // The filing records of the two returns as typed and imported: the
    // presenter, then the returns by name, each with its payees by name.
    // Amounts in cents; the support letter of the presenter's record and of
    // the returns'; the seal of the run.
    static QList<QStringList> registrosEsperados(const QString& p_strSoportePresentador,
                                                 const QString& p_strSoporte, const QString& p_strSello) {
        const auto T = [](const QString& v, int n) { return v.leftJustified(n, u' ', true); };
        const auto N = [](qint64 v, int n) { return QString::number(v).rightJustified(n, u'0'); };
        const auto S = [](qint64 v, int n) {
            return (v < 0 ? u"-"_s : u"+"_s) + QString::number(qAbs(v)).rightJustified(n - 1, u'0');
        };
        const QStringList cabecera{u"MODELO=Q73"_s, u"EJERCICIO=2011"_s};
        auto retenedor = [&](const QString& nif, const QString& nombre, const QString& siglas,
                             const QString& via, qint64 numero, qint64 cp, const QString& municipio,
                             qint64 provincia, qint64 perceptores, qint64 integra, qint64 retenido) {
            return QStringList{u"TIPO_REG=1"_s} + cabecera +
                   QStringList{
                       u"NIF_RET="_s + T(nif, 9), u"NOMBRE_RET="_s + T(nombre, 60),
                       u"SIGLAS="_s + T(siglas, 2), u"VIA="_s + T(via, 50), u"NUMERO="_s + N(numero, 5),
                       u"ESCALERA="_s + T({}, 2), u"PISO="_s + T({}, 2), u"PUERTA="_s + T({}, 2),
                       u"CP="_s + N(cp, 5), u"MUNICIPIO="_s + T(municipio, 30),
                       u"PROVINCIA_COD="_s + N(provincia, 2), u"SOPORTE="_s + p_strSoporte,
                       u"COMPLEMENTARIA= "_s, u"SUSTITUTIVA= "_s, u"TOT_PER="_s + N(perceptores, 9),
                       u"IMP_TOT_PER_SIGNO= "_s, u"IMP_TOT_PER_IMPORTE="_s + N(integra, 13),
                       u"IMP_TOT_RET_ING_CUENTA="_s + S(retenido, 14),
                       // No change tracker is installed: the marks file stays empty, so no
                       // withholder counts as imported for the statistics.
                       u"ORIGEN_FIC=X"_s, u"SELLO="_s + T(p_strSello, 13), u"BLANCOS="_s + T({}, 269)};
        };
        auto perceptor = [&](const QString& nifRet, const QString& nif, const QString& nombre,
                             qint64 provincia, qint64 integra, qint64 retenido, qint64 devengo, qint64 gastos,
                             const QString& marca) {
            return QStringList{u"TIPO_REG=2"_s} + cabecera +
                   QStringList{u"NIF_RET="_s + T(nifRet, 9),
                               u"NIF_PER="_s + T(nif, 9),
                               u"NIF_REP="_s + T({}, 9),
                               u"NOMBRE_PER="_s + T(nombre, 40),
                               u"PROVINCIA_COD="_s + N(provincia, 2),
                               u"CLAVE_PER=A"_s,
                               u"SUBCLAVE=00"_s,
                               u"SIGNO_PERC_INT= "_s,
                               u"IMP_PERC_INT="_s + N(integra, 13),
                               u"RETEN_PRACT="_s + S(retenido, 14),
                               u"SIGNO_PERC_ESP= "_s,
                               u"VAL_PERC_ESP="_s + N(0, 13),
                               u"ING_CUEN_EFEC="_s + S(0, 14),
                               u"ING_CUEN_REP="_s + S(0, 14),
                               u"EJ_DEVENGO="_s + N(devengo, 4),
                               u"DISCAPACIDAD=0"_s,
                               u"CANT_NO_INTEG="_s + S(0, 14),
                               u"GAS_SEG_SOC="_s + S(gastos, 14),
                               u"MARCAGASTOS="_s + marca,
                               u"TOTAL_DESCEND=00"_s,
                               u"PENS_COMP_CONY="_s + S(0, 14),
                               u"BLANCOS="_s + T({}, 300)};
        };
        const QStringList presentador = QStringList{u"TIPO_REG=0"_s} + cabecera +
                                        QStringList{u"NIF_PRE=12345678Z"_s,
                                                    u"REFERENCIA=12345678Z"_s,
                                                    u"NOMBRE_PRE="_s + T(u"GARCIA LOPEZ JUAN"_s, 60),
                                                    u"SIGLAS=AV"_s,
                                                    u"VIA="_s + T(u"MAYOR"_s, 50),
                                                    u"NUMERO=00007"_s,
                                                    u"ESCALERA="_s + T({}, 2),
                                                    u"PISO="_s + T({}, 2),
                                                    u"PUERTA="_s + T({}, 2),
                                                    u"CP=08014"_s,
                                                    u"MUNICIPIO="_s + T(u"BILBAO"_s, 30),
                                                    u"PROVINCIA_COD=48"_s,
                                                    u"SOPORTE="_s + p_strSoportePresentador,
                                                    u"TOT_RETENEDORES="_s + N(2, 9),
                                                    u"TOT_PERCEPTORES="_s + N(3, 9),
                                                    u"SELLO="_s + T(p_strSello, 13),
                                                    u"BLANCOS="_s + T({}, 282)};
        // Typed: 1.000,50 and 150 (expenses 63,5, none deducted); 500 and 75,25 of 2009 (expenses mark
        // ticked). Imported: 25.000,75 and 3.750,11, expenses 1.500,00, no mark in the file.
        return {presentador,
                retenedor(u"B64717838"_s, u"CONSTRUCCIONES ARANA SL"_s, u"CL"_s, u"NAGUSIA"_s, 12, 20001,
                          u"DONOSTIA"_s, 20, 1, 2500075, 375011),
                perceptor(u"B64717838"_s, u"22222222J"_s, u"ETXEBERRIA GOMEZ IKER"_s, 20, 2500075, 375011, 0,
                          150000, u" "_s),
                retenedor(u"A48000012"_s, u"TALLERES DEL NORTE SA"_s, {}, {}, 0, 0, {}, 0, 2, 150050, 22525),
                perceptor(u"A48000012"_s, u"11111111H"_s, u"LOPEZ LOPEZ LUIS"_s, 48, 50000, 7525, 2009, 0,
                          u"S"_s),
                perceptor(u"A48000012"_s, u"87654321X"_s, u"PEREZ PEREZ ANA"_s, 48, 100050, 15000, 0, 6350,
                          u"N"_s)};
    }

private slots:
    void initTestCase() {
        // The program installed under a folder whose name holds an apostrophe,
        // a blank and an Ñ, as users' folders do.
        QVERIFY(QDir().mkpath(padre.filePath(u"O'Neill Ñ"_s)));
        plantillaCarpetaPrograma() = padre.filePath(u"O'Neill Ñ/programa-XXXXXX"_s);
        c = std::make_unique<Camino>();
        plantillaCarpetaPrograma().clear();
        QVERIFY(c->p->carpeta.path().contains(u"/O'Neill Ñ/programa-"_s));
        p = c->p.get();
        guiones = c->guiones.get();
        QVERIFY(c->copiado);
        pdfPapel = QDir(c->salida()).filePath(u"papel.pdf"_s);
        pdfInternet = QDir(c->salida()).filePath(u"internet.pdf"_s);
    }
    void cleanupTestCase() { c.reset(); }

    // The first start: nothing in the working folder; the installation type
    // asked (stand-alone); no previous year to recover, and no search by hand.
    void primerArranque() {
        p->escribirIni(u"Instalacion"_s, u"PrimeraVez"_s, u"S"_s);
        QVERIFY(!QFileInfo::exists(p->trabajo()));
        p->sink.answer(ui::Answer::No);
        QVERIFY(p->iniciar());
        QCOMPARE(p->dialogos->preguntas, 1);
        QCOMPARE(p->leerIni(u"Instalacion"_s, u"PrimeraVez"_s), u"N"_s);
        QCOMPARE(consulta(u"SELECT COUNT(*) FROM PERSONAS"_s), QStringList{u"0"_s});
        p->sink.clear();
        // The model description at the first activation, closed with Escape.
        guiones->Cuando(u"F_ESCUDO"_s, [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
        pruebas::mostrar(*mdi());
        QTRY_VERIFY(!guiones->Pendientes());
    }

    void presentador() {
        bool visto = false;
        guiones->Cuando(u"F_PRESENTADOR"_s, [&](QWidget& w) {
            visto = true;
            auto& f = static_cast<forms::FormularioEntrada&>(w);
            pruebas::teclear(f, 0, u"12345678z"_s);
            pruebas::teclear(f, 1, u"GARCIA LOPEZ JUAN"_s);
            pruebas::teclear(f, 2, u"AV"_s);
            pruebas::teclear(f, 3, u"MAYOR"_s);
            pruebas::teclear(f, 4, u"7"_s);
            pruebas::teclear(f, 10, u"bizk"_s);
            pruebas::teclear(f, 8, u"BILBAO"_s);
            pruebas::teclear(f, 11, u"8014"_s);
            pruebas::marcar(pruebas::control<QRadioButton>(&w, u"opt"_s, 0));
            pruebas::teclear(f, 14, u"944000111"_s);
            pruebas::pulsar(&w, u"Cmd"_s, 0);
        });
        mdi()->accion(u"MnuPresentador"_s)->trigger();
        QVERIFY(visto);
        QCOMPARE(
            consulta(
                u"SELECT S.NIF, S.NOMBRE, S.SIGLAS, S.VIA, S.NUMERO, S.CP, S.MUNICIPIO, S.PROVINCIA_COD, "
                "P.TIPO_CONTACTO, P.NOM_CONTACTO, P.TEL_CONTACTO FROM PRESENTADOR P JOIN PERSONAS S ON S.NIF = P.NIF"_s),
            QStringList{
                u"12345678Z|GARCIA LOPEZ JUAN|AV|MAYOR|7|08014|BILBAO|48|P|GARCIA LOPEZ JUAN|944000111"_s});
    }

    void retenedorTecleado() {
        auto* lista = c->listaRetenedores();
        QVERIFY(lista);
        bool visto = false;
        guiones->Cuando<forms::F_RETENEDOR>([&](forms::F_RETENEDOR& f) {
            visto = true;
            pruebas::teclear(f, 0, u"a48000012"_s);
            pruebas::teclear(f, 1, u"TALLERES DEL NORTE SA"_s);
            pruebas::marcar(pruebas::control<QRadioButton>(&f, u"optDeclaracion"_s, 0));
            pruebas::marcar(pruebas::control<QRadioButton>(&f, u"optPersona"_s, 0));
            QCOMPARE(f.Txt(11)->Text(), u"GARCIA LOPEZ JUAN"_s);
            pruebas::pulsar(&f, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(lista, u"Cmd"_s, 0);
        QVERIFY(visto);
        c->resumen(u"A48000012"_s, {{2, u"100"_s}, {4, u"250,5"_s}, {13, u"1000"_s}});
        QCOMPARE(
            consulta(u"SELECT ENERO, MARZO, DICIEMBRE, TOTAL, TIPO_RESUMEN, ACCESO FROM RETENEDOR"_s).size(),
            1);
        QCOMPARE(consulta(u"SELECT ACCESO FROM RETENEDOR WHERE NIF = 'A48000012'"_s), QStringList{u"S"_s});

        // Its payees, from the list's command.
        lista = c->listaRetenedoresNueva();
        Camino::seleccionarRetenedor(lista, u"A48000012"_s);
        pruebas::pulsar(lista, u"Cmd"_s, 6);
        QCoreApplication::processEvents();
        auto* perceptores = enArea<forms::F_PERCEPTOR_LISTA>(mdi());
        QVERIFY(perceptores);
        guiones->Cuando<forms::F_PERCEPTOR>([&](forms::F_PERCEPTOR& f) {
            pruebas::teclear(f, 0, u"87654321x"_s);
            pruebas::teclear(f, 1, u"PEREZ PEREZ ANA"_s);
            pruebas::teclear(f, 4, u"bizk"_s);
            pruebas::elegirEnLista(u"A"_s);
            pruebas::teclear(f, 5, u"X"_s);
            QCOMPARE(f.Txt(5)->Text(), u"A"_s);
            pruebas::teclear(f, 7, u"11"_s);
            pruebas::teclear(f, 8, u"1000,50"_s);
            pruebas::teclear(f, 9, u"150"_s);
            pruebas::teclear(f, 15, u"63,5"_s);
            pruebas::pulsar(&f, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(perceptores, u"Cmd"_s, 0);
        guiones->Cuando<forms::F_PERCEPTOR>([&](forms::F_PERCEPTOR& f) {
            pruebas::teclear(f, 0, u"11111111h"_s);
            pruebas::teclear(f, 1, u"LOPEZ LOPEZ LUIS"_s);
            pruebas::teclear(f, 4, u"bizk"_s);
            pruebas::teclear(f, 5, u"A"_s);
            pruebas::teclear(f, 7, u"9"_s);
            pruebas::teclear(f, 8, u"500"_s);
            pruebas::teclear(f, 9, u"75,25"_s);
            pruebas::marcar(f.chk(1));
            pruebas::pulsar(&f, u"Cmd"_s, 0);
            QVERIFY2(f.booAceptar, qPrintable(p->cajas().join(u'\n')));
        });
        pruebas::pulsar(perceptores, u"Cmd"_s, 0);
        QCOMPARE(perceptores->grdPerceptores()->lngNumRegistros(), 2);
        pruebas::pulsar(perceptores, u"Cmd"_s, 4);  // back to the withholders
        QCoreApplication::processEvents();
        QVERIFY(guiones->inesperadas.isEmpty());
    }

    // The second withholder comes from another program's file.
    void retenedorImportado() {
        testsupport::RetenedorImportado r;
        r.nif = u"B64717838"_s;
        r.nombre = u"CONSTRUCCIONES ARANA SL"_s;
        r.via = u"NAGUSIA"_s;
        r.numero = 12;
        r.cp = u"20001"_s;
        r.municipio = u"DONOSTIA"_s;
        r.provincia = u"20"_s;
        r.contacto = u"ARANA ETXEBERRIA MIREN"_s;
        r.telefono = u"943111222"_s;
        testsupport::PerceptorImportado e;
        e.nifRet = r.nif;
        e.nif = u"22222222J"_s;
        e.nombre = u"ETXEBERRIA GOMEZ IKER"_s;
        e.provincia = u"20"_s;
        e.integra = 2500075;
        e.retencion = 375011;
        e.gastos = 150000;
        const QString fichero = QDir(c->salida()).filePath(u"arana.txt"_s);
        QVERIFY(testsupport::escribirFicheroImportacion(
            fichero, {testsupport::lineaRetenedor(r), testsupport::lineaPerceptor(e)}));
        QVERIFY(c->importar(fichero, [](importacion::F_IMPORTACION& f) {
            QTreeWidgetItem* i = f.itemBloque(u"R1"_s);
            QVERIFY(i);
            QCOMPARE(i->checkState(importacion::F_IMPORTACION::kColImportar), Qt::Checked);
        }));
        QCOMPARE(consulta(u"SELECT NIF, ACCESO FROM RETENEDOR ORDER BY NIF"_s),
                 (QStringList{u"A48000012|S"_s, u"B64717838|"_s}));
        p->sink.clear();
        // Its summary, typed.
        c->resumen(u"B64717838"_s, {{4, u"1875"_s}, {7, u"1875,11"_s}});
        QCOMPARE(consulta(u"SELECT ACCESO FROM RETENEDOR WHERE NIF = 'B64717838'"_s), QStringList{u"S"_s});
    }

    void presentacionEnPapel() {
        const QStringList estados = c->presentar(
            1, [&](filing::F_IMPRESORA& d) { c->opcionesEnPapel(d, u"1"_s, u"Archivo PDF"_s, pdfPapel); });
        QVERIFY2(p->cajas().isEmpty(), qPrintable(p->cajas().join(u'\n')));
        QVERIFY2(guiones->inesperadas.isEmpty(), qPrintable(guiones->inesperadas.join(u'\n')));
        // The print module ended well, and the returns are stamped as filed on
        // paper; the list says so.
        const QString errores =
            QString::fromLatin1(testsupport::readAll(p->carpeta.filePath(u"ZNVERR.TXT"_s)));
        QVERIFY2(!errores.contains(u"GRV"_s) && errores.contains(u"098  MEN"_s), qPrintable(errores));
        QCOMPARE(sellos(),
                 (QStringList{u"A48000012|"_s + hoy() + u"|P"_s, u"B64717838|"_s + hoy() + u"|P"_s}));
        QCOMPARE(estados, (QStringList{u"CONSTRUCCIONES ARANA SL|Presentada"_s,
                                       u"TALLERES DEL NORTE SA|Presentada"_s}));

        // The printed pages: the administration's copy (presenter sheet, each
        // return with its payee list and barcode page, labels) and the
        // interested party's (presenter sheet, returns, lists).
        QVERIFY(QFileInfo::exists(pdfPapel));
        guardarParaVer(pdfPapel);
        QVERIFY(ejecutar(u"pdfinfo"_s, {pdfPapel}).contains(QRegularExpression(u"Pages:\\s+13\\b"_s)));
        const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdfPapel, u"-"_s});
        for (const char* nif : {"87654321X", "11111111H", "22222222J"})
            QCOMPARE(texto.count(QString::fromLatin1(nif)), 2);
        for (const char* visto : {"GARCIA LOPEZ JUAN", "TALLERES DEL NORTE SA", "CONSTRUCCIONES ARANA SL",
                                  "1.350,50", "250,50", "1.875,11", "3.750,11", "25.000,75", "1.000,50",
                                  "26.501,25", "3.975,36", "BILBAO, 05 MARZO 2012"})
            QVERIFY2(texto.contains(QString::fromUtf8(visto)), visto);
        const QString sello = QRegularExpression(u"ZNV [0-9A-Z]{9}"_s).match(texto).captured();
        QVERIFY(!sello.isEmpty());

        // The disk copy, where the parameter file said, read back field by
        // field: the presenter, then each return and its payees by name.
        QVERIFY(QString::fromLatin1(testsupport::readAll(p->carpeta.filePath(u"ZNVPAR.TXT"_s)))
                    .contains(u"UNIDAD="_s + p->carpeta.filePath(u"Soporte"_s)));
        const QStringList disco =
            QString::fromLatin1(testsupport::readAll(p->carpeta.filePath(u"Soporte/RT2011"_s)))
                .split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
        comparar(descomponer(disco), registrosEsperados(u"C"_s, u"C"_s, sello));

        // Each return's barcode page, after its form and its payee list in
        // the administration's copy, decodes to every identifier and amount
        // typed or imported, read from the page at 150 and at 300 dpi.
        const QStringList paginas = texto.split(u'\f');
        const auto barras = barrasEsperadas(sello);
        int pagina = 0;
        for (const auto& [nif, esperados] : barras) {
            int forma = pagina;
            while (forma < paginas.size() && !paginas[forma].contains(nif)) ++forma;
            const int hoja = forma + 2;  // the form, its one payee sheet, the barcode page
            QVERIFY2(hoja < paginas.size(), qPrintable(nif));
            QVERIFY2(paginas[hoja].contains(nif) && paginas[hoja].contains(sello), qPrintable(paginas[hoja]));
            for (int ppp : {150, 300}) {
                const testsupport::PaginaBarras leida = testsupport::leerPaginaBarras(
                    pdfPapel, hoja + 1, ppp,
                    QDir(c->salida()).filePath(u"barras_%1_%2"_s.arg(hoja + 1).arg(ppp)));
                QVERIFY2(leida.error.isEmpty(), qPrintable(leida.error));
                QCOMPARE(leida.simbolos, 1);
                comparar(descomponerBarras(leida.registros), esperados);
            }
            pagina = hoja + 1;
        }
    }

    void presentacionPorInternet() {
        bool pordalia = false;
        guiones->Cuando<filing::F_PORDALIA>([&](filing::F_PORDALIA& f) {
            pordalia = true;
            QTest::keyClick(&f, Qt::Key_Escape);  // not now: the prompt goes, the run ends
        });
        const QStringList estados = c->presentar(2, [&](filing::F_IMPRESORA& d) {
            QVERIFY(!d.booImpresion);
            QCOMPARE(d.txtFichero->text(), p->carpeta.filePath(u"Pordalia/2011A00cE000001.Q73"_s));
            d.cboImpresoras->setFocus();
            QTest::keyClick(d.cboImpresoras, Qt::Key_End);
            QCOMPARE(d.cboImpresoras->currentText(), u"Archivo PDF"_s);
            p->sink.answerFile(pdfInternet);
            QTest::mouseClick(d.Cmd[0], Qt::LeftButton);
        });
        QVERIFY(pordalia);
        QVERIFY2(p->cajas().isEmpty(), qPrintable(p->cajas().join(u'\n')));
        QVERIFY2(guiones->inesperadas.isEmpty(), qPrintable(guiones->inesperadas.join(u'\n')));
        QVERIFY(mdi()->isEnabled());
        const QString errores =
            QString::fromLatin1(testsupport::readAll(p->carpeta.filePath(u"ZNVERR.TXT"_s)));
        QVERIFY2(!errores.contains(u"GRV"_s) && errores.contains(u"098  MEN"_s), qPrintable(errores));
        QCOMPARE(sellos(),
                 (QStringList{u"A48000012|"_s + hoy() + u"|I"_s, u"B64717838|"_s + hoy() + u"|I"_s}));
        QCOMPARE(estados, (QStringList{u"CONSTRUCCIONES ARANA SL|Presentada"_s,
                                       u"TALLERES DEL NORTE SA|Presentada"_s}));
        // The user's sort order of the list is kept for the next time.
        QVERIFY(QString::fromLatin1(testsupport::readAll(p->ini())).contains(u"Campo Ordenacion 1=NOMBRE"_s));

        // The internet file: its data section holds the filing records, read
        // back field by field.
        const QString internet = p->carpeta.filePath(u"Pordalia/2011A00cE000001.Q73"_s);
        QVERIFY(QFileInfo::exists(internet));
        const QString envio = ejecutar(u"unzip"_s, {u"-p"_s, internet});
        const QString sello = QRegularExpression(u"<CMP ID='SELLOHOJA'[^>]*>(ZNV [0-9A-Z]{9})</CMP>"_s)
                                  .match(envio)
                                  .captured(1);
        QVERIFY2(!sello.isEmpty(), qPrintable(envio.left(2000)));
        QStringList datos;
        const QString seccion = envio.section(u"<DATOS>"_s, 1).section(u"</DATOS>"_s, 0, 0);
        for (const auto& m :
             QRegularExpression(u"<SUBREG ORDEN='\\d+'>([^<]*)</SUBREG>"_s).globalMatch(seccion))
            datos << textoXml(m.captured(1));
        comparar(descomponer(datos), registrosEsperados(u"I"_s, u"I"_s, sello));

        // The information sheet, printed where the run's printer said: it
        // names the file and carries the filing's totals.
        const QString impresora =
            QString::fromLatin1(testsupport::readAll(p->carpeta.filePath(u"ZNVPAR.TXT"_s)))
                .section(u"IMPRESORA=PDF:"_s, 1)
                .section(u"\r\n"_s, 0, 0);
        // The file the user picked for this run: the paper run's file stays.
        QCOMPARE(impresora, pdfInternet);
        QVERIFY(ejecutar(u"pdfinfo"_s, {pdfPapel}).contains(QRegularExpression(u"Pages:\\s+13\\b"_s)));
        QVERIFY(QFileInfo::exists(impresora));
        guardarParaVer(impresora);
        const QString hoja = ejecutar(u"pdftotext"_s, {u"-layout"_s, impresora, u"-"_s});
        for (const char* visto : {"2011A00cE000001.Q73", "3.975,36"})
            QVERIFY2(hoja.contains(QString::fromUtf8(visto)),
                     qPrintable(QString::fromUtf8(visto) + u'\n' + hoja));
    }
};

REGISTRAR_PRUEBA(TstRecorrido);
#include "tst_recorrido.moc"
