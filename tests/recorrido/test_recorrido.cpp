// The return's whole road in one test: a presenter, two withholders with
// their summaries and payees saved through the data model, the filing run
// that validates them and writes the data and parameter files, the real
// print module started on them, its PDF with the PDF417 page read back, the
// disk copy, and the stamps on the returns that were filed.
#include "../model/Entorno.h"
#include "Decoders.h"
#include "EntornoQtGTest.h"
#include "clsCompresorPkware.h"
#include "F_IMPRESORA.h"
#include "F_SELECCION.h"
#include "TestSupport.h"
#include "clsGesPresentacion.h"
#include "clsPDF.h"
#include "filing/ClsPresentacion.h"
#include "model/clsDeclaracion.h"
#include "model/clsPerceptor.h"
#include "model/clsPresentador.h"
#include "model/clsRetenedor.h"
#include "platform/Folders.h"

#include <QComboBox>
#include <QDialog>
#include <QTreeWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

using namespace modeltest;

namespace {

QString ejecutar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The print options as the user leaves them: paper, into a PDF file.
class Opciones : public filing::clsOpcionesImpresion {
public:
    QHash<QString, QString> valores;
    QString strValorParametro(const QString& k) const override { return valores.value(k); }
    void setStrValorParametro(const QString& k, const QString& v) override { valores[k] = v; }
    void Mostrar() override { booAceptarPulsado = true; }
};

class Recorrido : public ModeloTest {
protected:
    void SetUp() override {
        ModeloTest::SetUp();
        ASSERT_TRUE(programa.isValid());
        // A program folder of the test's own, laid out as an installation:
        // the print module in MODIMP/, the rules database and the page
        // backgrounds beside it.
        ASSERT_FALSE(testsupport::copyProgramFolder(programa.path()).isEmpty());
        platform::Folders::setProgram(programa.path());
        qputenv("QT_QPA_PLATFORM", "offscreen");
        gestor.lngEsperaMaximaMs = qEnvironmentVariableIntValue("TDQ_ESPERA") > 0 ? qEnvironmentVariableIntValue("TDQ_ESPERA") : 120000;
        if (qEnvironmentVariableIsSet("TDQ_GUARDAR")) programa.setAutoRemove(false);
        gestor.objArbolErrores().mostrarModal = [this](QDialog&) { ++arbolesVistos; };
        gestor.mostrarModal = [this](QDialog&) { ++ficherosVistos; };
        ASSERT_TRUE(gestor.booCargarMensajes(*g.goBDLectura->Dtb()));
        pdf = salida.filePath(u"formularios.pdf"_s);
        opciones->valores = {{u"LOC"_s, u"DONOSTIA"_s}, {u"FEC"_s, u"05/03/2012"_s}, {u"IMP"_s, u"PDF:"_s + pdf},
                             {u"INT"_s, u"1"_s},        {u"ADM"_s, u"1"_s},           {u"PREV"_s, u" "_s}};
        gestor.frmImpresora = opciones;
        presentacion.ahora = [] { return QDateTime(QDate(2012, 3, 5), QTime(9, 7, 3)); };
        CrearDatos();
        sink.clear();
    }
    void TearDown() override {
        platform::Folders::setProgram(QString());
        ModeloTest::TearDown();
    }

    // The presenter; withholder A with two payees, withholder B with one.
    void CrearDatos() {
        const QString idioma = u"C"_s;
        auto pre = objeto(u"PRESENTADOR"_s, {{u"COD_PRESENTADOR"_s, u"PRESENTADOR"_s},
                                              {u"NIF"_s, u"12345678Z"_s},
                                              {u"NOMBRE"_s, u"GARCIA LOPEZ JUAN"_s},
                                              {u"SIGLAS"_s, u"CL"_s},
                                              {u"VIA"_s, u"MAYOR"_s},
                                              {u"NUMERO"_s, qint32(1)},
                                              {u"CP"_s, u"20001"_s},
                                              {u"MUNICIPIO"_s, u"DONOSTIA"_s},
                                              {u"PROVINCIA"_s, u"GIPUZKOA"_s},
                                              {u"PROVINCIA_COD"_s, u"20"_s},
                                              {u"TIPO_CONTACTO"_s, u"P"_s},
                                              {u"TEL_CONTACTO"_s, u"943000000"_s}});
        model::clsPresentador(g).Calcular(*pre);
        vb::Collection gp = grupo({{u"PRESENTADOR"_s, pre}});
        ASSERT_TRUE(model::clsPresentador(g).booMEM_BAS(gp, true, idioma, false)) << cajas().join(u'\n').toStdString();
        int n = 0;
        for (const auto& [nif, pagos] : {std::pair{nifA, 2}, std::pair{nifB, 1}}) {
            auto ret = retenedor(nif, u"EMPRESA "_s + nif);
            g.goGestorObjetos->AsignarValor(u"RETENEDOR"_s, u"ACCESO"_s, u"S"_s, *ret);
            model::clsRetenedor(g).Calcular(*pre, *ret);
            vb::Collection gr = grupo({{u"RETENEDOR"_s, ret}});
            ASSERT_TRUE(model::clsRetenedor(g).booMEM_BAS(gr, true, idioma, false)) << cajas().join(u'\n').toStdString();
            auto dec = objeto(u"DEC_Q73"_s, {{u"MAYO"_s, vb::Currency::parse(u"150"_s)}});
            model::clsDeclaracion(g).Calcular(*dec, false);
            vb::Collection gd = grupo({{u"DEC_Q73"_s, dec}, {u"RETENEDOR"_s, ret}});
            ASSERT_TRUE(model::clsDeclaracion(g).booMEM_BAS(gd, false, idioma)) << cajas().join(u'\n').toStdString();
            for (int k = 0; k < pagos; ++k, ++n) {
                auto per = perceptor(dni(30000000 + n), u"APELLIDO APELLIDO NOMBRE"_s + QString(QChar(u'A' + n)), "1000");
                g.goGestorObjetos->AsignarValor(u"PERCEPTOR"_s, u"PROVINCIA_COD"_s, u"20"_s, *per);
                model::clsPerceptor(g).Calcular(*per, *ret);
                vb::Collection gpe = grupo({{u"PERCEPTOR"_s, per}, {u"RETENEDOR"_s, ret}});
                ASSERT_TRUE(model::clsPerceptor(g).booMEM_BAS(gpe, true, idioma, false, false))
                    << cajas().join(u'\n').toStdString();
            }
        }
    }
    vb::Collection seleccion(std::initializer_list<QString> nifs) {
        vb::Collection s;
        for (const QString& nif : nifs) {
            auto fila = vb::Collection::create();
            fila->Add(nif, u"NIF"_s);
            fila->Add(columna(u"SELECT EJERCICIO FROM RETENEDOR WHERE NIF = ?"_s, {vb::Variant(nif)}).value(0),
                      u"EJERCICIO"_s);
            s.Add(vb::Variant(fila));
        }
        return s;
    }
    QStringList sellos() {
        return columna(u"SELECT NIF || '|' || IFNULL(FECHA,'') || '|' || IFNULL(HORA,'') || '|' || IFNULL(DESTINO,'') "
                       u"FROM RETENEDOR ORDER BY NIF"_s);
    }
    QString errores() {
        return QString::fromLatin1(testsupport::readAll(programa.filePath(u"ZNVERR.TXT"_s)));
    }

    const QString nifA = u"A13585625"_s;
    const QString nifB = u"B12345674"_s;
    QTemporaryDir programa;
    QTemporaryDir salida;
    QString pdf;
    std::shared_ptr<Opciones> opciones = std::make_shared<Opciones>();
    filing::clsGesPresentacion gestor;
    model::ClsPresentacion presentacion{g};
    int arbolesVistos = 0;
    int ficherosVistos = 0;
};

// An internet filing: the print module writes the internet file and prints
// the internet sheet.
TEST_F(Recorrido, InternetFilingFromTheDatabaseToStampedReturns) {
    bool refresco = false;
    const bool hecho = presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"I"_s, refresco, &gestor);
    ASSERT_TRUE(hecho) << opciones->valores.value(u"FIN"_s).toStdString() << "\n" << cajas().join(u"\n"_s).toStdString() << "\n" << errores().toStdString();
    EXPECT_TRUE(refresco);
    EXPECT_EQ(arbolesVistos, 0);
    EXPECT_EQ(ficherosVistos, 0);
    // The print module's error file holds no serious error and ends well.
    EXPECT_FALSE(errores().contains(u"GRV"_s)) << errores().toStdString();
    EXPECT_TRUE(errores().contains(u"098  MEN"_s)) << errores().toStdString();
    // Both returns are stamped as filed through the internet.
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|I"_s, nifB + u"|05/03/2012|09:07:03|I"_s}));

    // The internet file's data section holds the data file's filing records:
    // the presenter's, then each return's declarant and payees.
    const QString internet = opciones->valores.value(u"FIN"_s);
    ASSERT_TRUE(QFileInfo::exists(internet)) << internet.toStdString();
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, internet});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QString envio = QString::fromLatin1(unzip.readAllStandardOutput());
    const QString datos = envio.section(u"<DATOS>"_s, 1).section(u"</DATOS>"_s, 0, 0);
    QString tipos;
    for (const QString& l : datos.split(u'\n'))
        if (l.contains(u"<SUBREG"_s)) tipos += l.section(u'>', 1).left(1);
    EXPECT_EQ(tipos, u"012212"_s) << datos.left(400).toStdString();
    EXPECT_TRUE(datos.contains(nifA) && datos.contains(nifB));
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(datos.contains(dni(30000000 + n))) << n;

    // The internet sheet names the file and carries the filing's totals: three
    // payees, 450,00 withheld.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(texto.contains(QFileInfo(internet).fileName())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(u"450,00"_s)) << texto.toStdString();
}

// A paper filing: the parameter file names the folder of the disk copy, so
// the print module asks for nothing; it writes the disk copy there and
// prints both copies of the forms, with the payee lists and the barcode
// pages, into the one PDF file.
TEST_F(Recorrido, PaperFilingWritesTheDiskCopyAndPrintsEveryPage) {
    bool refresco = false;
    const bool hecho = presentacion.booRealizarPresentacion(seleccion({nifA, nifB}), u"P"_s, refresco, &gestor);
    ASSERT_TRUE(hecho) << cajas().join(u"\n"_s).toStdString() << "\n" << errores().toStdString();
    EXPECT_FALSE(errores().contains(u"GRV"_s)) << errores().toStdString();
    EXPECT_TRUE(errores().contains(u"098  MEN"_s)) << errores().toStdString();
    const QString soporte = programa.filePath(u"Soporte"_s);
    EXPECT_TRUE(QString::fromLatin1(testsupport::readAll(programa.filePath(u"ZNVPAR.TXT"_s)))
                    .contains(u"UNIDAD="_s + soporte))
        << testsupport::readAll(programa.filePath(u"ZNVPAR.TXT"_s)).toStdString();
    const QString disco = soporte + u"/RT2011"_s;
    ASSERT_TRUE(QFileInfo::exists(disco));
    QString tipos;
    for (const QByteArray& l : testsupport::readAll(disco).split('\n'))
        if (!l.trimmed().isEmpty()) tipos += QLatin1Char(l.at(0));
    EXPECT_EQ(tipos, u"012212"_s);
    // Both returns are stamped; the PDF holds the administration copy
    // (presenter sheet, each form with its payee list and barcode page,
    // labels) and the interested party's (presenter sheet, forms, lists).
    for (const QString& s : sellos()) EXPECT_TRUE(s.contains(u"|05/03/2012|09:07:03|"_s)) << s.toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(ejecutar(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+13\\b"_s)))
        << ejecutar(u"pdfinfo"_s, {pdf}).toStdString();
    const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    for (int n = 0; n < 3; ++n) EXPECT_EQ(texto.count(dni(30000000 + n)), 2) << n;
}

}  // namespace

namespace {

// The same road started where the user starts it: the filing manager loaded
// from the rules database, its selection screen listing the returns of the
// user database, both selected and the internet-file command pressed; the
// real print-options dialog accepted with the "PDF file" printer; the filing
// run and the real print module; the list refreshed with the stamps.
TEST_F(Recorrido, InternetFilingThroughTheSelectionScreen) {
    testsupport::TempConfig configuracion;
    const QString ini = programa.filePath(u"TDQ73_2011.INI"_s);
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The online filing offer is the prompt's own affair here.
        f.write("[Pordalia]\r\nMostrar=N\r\n");
    }
    filing::clsGesPresentacion seleccion;
    seleccion.strIdioma = u"C"_s;
    seleccion.strModelo = u"Q73"_s;
    seleccion.strBD = bd;
    seleccion.strCaption = u"Presentación"_s;
    seleccion.strConsulta = u"LST03"_s;
    seleccion.strFicConfiguracion = ini;
    seleccion.objPresentacion =
        std::shared_ptr<filing::IObjetoPresentacion>(&presentacion, [](filing::IObjetoPresentacion*) {});
    seleccion.lngEsperaMaximaMs = gestor.lngEsperaMaximaMs;
    seleccion.objArbolErrores().mostrarModal = [this](QDialog&) { ++arbolesVistos; };
    seleccion.mostrarModal = [this](QDialog&) { ++ficherosVistos; };
    ASSERT_TRUE(seleccion.booCargarConfiguracion(programa.filePath(u"TDQ73R11.MDB"_s))) << cajas().join(u'\n').toStdString();

    // The print options: internet mode, the information sheet into a PDF.
    auto* dialogo = dynamic_cast<filing::F_IMPRESORA*>(seleccion.frmImpresora.get());
    ASSERT_TRUE(dialogo);
    bool opcionesVistas = false;
    dialogo->mostrarModal = [&](QDialog&) {
        opcionesVistas = true;
        EXPECT_FALSE(dialogo->booImpresion);
        dialogo->cboImpresoras->setCurrentIndex(dialogo->cboImpresoras->count() - 1);
        sink.answerFile(pdf);
        dialogo->Aceptar();
    };

    QStringList estados;
    bool pantallaVista = false;
    seleccion.alMostrarSeleccion = [&](filing::F_SELECCION& f) {
        pantallaVista = true;
        QTreeWidget* lista = f.lstPresentacion;
        EXPECT_EQ(lista->topLevelItemCount(), 2);
        f.cmdSelAll_Click();
        f.cmd_Click(2);
        int estado = 0;
        while (estado < lista->columnCount() && lista->headerItem()->text(estado) != u"Estado") ++estado;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) estados << lista->topLevelItem(i)->text(estado).trimmed();
        f.Descargar();
    };
    ASSERT_TRUE(seleccion.booMostrarPantallaSeleccion());
    ASSERT_TRUE(pantallaVista);
    EXPECT_TRUE(opcionesVistas);
    EXPECT_EQ(arbolesVistos, 0);
    EXPECT_EQ(ficherosVistos, 0);
    EXPECT_TRUE(cajas().isEmpty()) << cajas().join(u'\n').toStdString() << errores().toStdString();
    // Stamped, and the refreshed list shows it.
    EXPECT_EQ(sellos(), (QStringList{nifA + u"|05/03/2012|09:07:03|I"_s, nifB + u"|05/03/2012|09:07:03|I"_s}));
    EXPECT_EQ(estados, (QStringList{u"Presentada"_s, u"Presentada"_s}));
    // The internet file of two returns, with the first free counter.
    const QString internet = programa.filePath(u"Pordalia/2011A00cE000001.Q73"_s);
    EXPECT_TRUE(QFileInfo::exists(internet));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString texto = ejecutar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(texto.contains(u"2011A00cE000001.Q73"_s)) << texto.toStdString();
    seleccion.Cerrar();
    // The user's sort order is kept for the next time.
    EXPECT_TRUE(QString::fromLatin1(testsupport::readAll(ini)).contains(u"Campo Ordenacion 1=NOMBRE"_s));
}

}  // namespace
