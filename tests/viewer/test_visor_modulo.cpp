// The viewer opens what the print module writes. The built print module,
// run from a copy of the program folder, writes a collective and an
// individual filing whose names hold "&", "<" and "Ñ", each as a disk file
// and as an internet file; the viewer shows every filing record as a node
// under its parent, and the show command gives back each record as the file
// holds it (read independently: the disk file line by line, the internet
// file through unzip and an XML parser).
#include "EntornoQtGTest.h"
#include "F_DatoFormat.h"
#include "F_PANTALLA_VISOR.h"
#include "RegistrosQ73.h"
#include "TestSupport.h"
#include "clsVisor.h"
#include "platform/Cp1252.h"
#include "ui/MessageSink.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using viewer::clsVisor;
using viewer::F_PANTALLA_VISOR;

namespace {

const QString kPresentador = u"MUÑOZ & <IBARRA> ANE"_s;
const QString kRetenedor = u"PEÑA & <HIJOS> SL"_s;
const QString kPerceptor = u"NUÑEZ & <ORTIZ> JON"_s;
const QString kContacto = u"ÑAKI & <OTXOA>"_s;
const QString kRetenedor2 = u"IBAÑEZ & <CIA> SA"_s;
// The names as the filing files hold them: the print module writes "<" and
// ">" of a name as parentheses.
const QString kRetenedorEnFichero = u"PEÑA & (HIJOS) SL"_s;
const QString kRetenedor2EnFichero = u"IBAÑEZ & (CIA) SA"_s;

// One return: the declarant, its summary and its payees, of 1.000,00 each
// with 150,00 withheld.
QStringList Declaracion(const pmtest::Registros& r, const QString& nif, const QString& nombre,
                        const QStringList& perceptores) {
    const QString total = QString::number(100000 * perceptores.size());
    QStringList lineas{
        r.declarante1({{"NIF_RET", nif},
                       {"NOMBRE_RET", nombre},
                       {"TOT_PER", QString::number(perceptores.size())},
                       {"IMP_TOT_PER_IMPORTE", total},
                       {"IMP_TOT_RET_ING_CUENTA", QString::number(15000 * perceptores.size())}}),
        r.declarante8({{"NIF_RET", nif},
                       {"REF_8", nif},
                       {"NOMBRE_RET", nombre},
                       {"NOM_CONTACTO", kContacto},
                       {"ENERO", total},
                       {"TOTAL", total}})};
    for (const QString& per : perceptores)
        lineas << r.perceptor2(
            {{"NIF_RET", nif}, {"NIF_PER", per}, {"NOMBRE_PER", kPerceptor + u' ' + per.left(2)}});
    return lineas;
}

// The records of a filing as the data file holds them: a collective filing
// of two returns, or an individual one.
QStringList Filing(const pmtest::Registros& r, bool colectiva) {
    QStringList lineas;
    if (colectiva)
        lineas << r.presentador0({{"NOMBRE_PRE", kPresentador},
                                  {"TOT_RETENEDORES", u"2"_s},
                                  {"TOT_PERCEPTORES", u"3"_s}})
               << r.presentador6({{"NOM_CONTACTO", kContacto}});
    lineas << Declaracion(r, u"B12345674"_s, kRetenedor, {u"12345678Z"_s, u"87654321X"_s});
    if (colectiva) lineas << Declaracion(r, u"B76543214"_s, kRetenedor2, {u"11111111H"_s});
    return lineas;
}

QByteArray Ejecutar(const QString& programa, const QStringList& args, int* estado = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(programa, args);
    EXPECT_TRUE(p.waitForFinished(180000)) << programa.toStdString();
    if (estado) *estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput();
}

// The filing records of an internet file, read by unzip and Python's XML
// parser: the texts of the SUBREG elements of its DATOS section.
QStringList RegistrosInternet(const QString& q73) {
    const QByteArray xml = Ejecutar(u"unzip"_s, {u"-p"_s, q73});
    const QString guion =
        uR"(import sys, json, xml.etree.ElementTree as ET
raiz = ET.fromstring(b'<?xml version="1.0" encoding="windows-1252"?>' + sys.stdin.buffer.read())
print(json.dumps([s.text or '' for s in raiz.find('DATOS').iter('SUBREG')]))
)"_s;
    QProcess p;
    p.start(u"python3"_s, {u"-c"_s, guion});
    p.write(xml);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList r;
    for (const auto& v : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) r << v.toString();
    return r;
}

// The records of a disk file: its lines, Windows-1252, CR LF.
QStringList RegistrosDisco(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    QStringList r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        QByteArray b = l;
        if (b.endsWith('\r')) b.chop(1);
        if (!b.isEmpty()) r << platform::fromCp1252(b);
    }
    return r;
}

class VisorModulo : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A program folder of the test's own: the print module writes into its folder.
        QDir raiz(dir.path());
        ASSERT_TRUE(raiz.mkpath(u"programa/MODIMP"_s) && raiz.mkpath(u"programa/_WMF"_s) &&
                    raiz.mkpath(u"trabajo"_s));
        programa = dir.filePath(u"programa/MODIMP/KZMQ7311"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TDQ_DIST_DIR "/MODIMP/KZMQ7311"), programa));
        QFile(programa).setPermissions(QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
        testsupport::copyDist(u"TDQ73R11.MDB"_s, dir.filePath(u"programa"_s));
        for (const QString& f : QDir(QStringLiteral(TDQ_DIST_DIR "/_WMF")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(TDQ_DIST_DIR "/_WMF/") + f, dir.filePath(u"programa/_WMF/"_s + f));

        visor.strFicheroConfiguracion = dir.filePath(u"Visor.ini"_s);
        visor.strBDL = testsupport::distFile(u"TDQ73R11.MDB"_s);
        visor.strTablaFormatoEntrada = u"MI_FORMATO_ENTRADA"_s;
        visor.strMascaraFicDisquete = u"*.*"_s;
        visor.strMascaraFicInternet = u"*.Q73"_s;
        visor.lngTamaño = 5;
        ASSERT_TRUE(visor.booInicializar());
    }

    QString trabajo(const QString& nombre) const { return dir.filePath(u"trabajo/"_s + nombre); }

    // One run of the print module over the filing: the disk file it leaves
    // in the destination folder, or the internet file it names.
    QString Presentar(bool colectiva, bool internet) {
        const QString nombre = (colectiva ? u"col"_s : u"ind"_s) + (internet ? u"_int"_s : u"_dis"_s);
        QDir(dir.path()).mkpath(u"trabajo/"_s + nombre);
        const QString carpeta = trabajo(nombre);
        {
            QFile f(carpeta + u"/ZNVDAT.TXT"_s);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            for (const QString& l : Filing(r, colectiva)) f.write(platform::toCp1252(l) + "\r\n");
        }
        const QString q73 = carpeta + u"/2011Q73.Q73"_s;
        const QMap<QString, QString> p{{u"FICHERODATOS"_s, carpeta + u"/ZNVDAT.TXT"_s},
                                       {u"FICHEROERRORES"_s, carpeta + u"/ZNVERR.TXT"_s},
                                       {u"FICHEROINTERNET"_s, internet ? q73 : QString()},
                                       {u"COPIASINTERESADO"_s, u"1"_s},
                                       {u"COPIASADMINISTRACION"_s, u"1"_s},
                                       {u"IMPRESORA"_s, u"PDF:"_s + carpeta + u"/salida.pdf"_s},
                                       {u"UNIDAD"_s, carpeta},
                                       {u"IDIOMA"_s, u"C"_s}};
        QByteArray texto = "[Parametros]\r\n";
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            texto += platform::toCp1252(it.key() + u'=' + it.value()) + "\r\n";
        {
            QFile f(carpeta + u"/ZNVPAR.TXT"_s);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto);
        }
        int estado = -1;
        Ejecutar(programa, {carpeta + u"/ZNVPAR.TXT"_s}, &estado);
        QFile errores(carpeta + u"/ZNVERR.TXT"_s);
        errores.open(QIODevice::ReadOnly);
        EXPECT_EQ(estado, 0) << platform::fromCp1252(errores.readAll()).toStdString();
        return internet ? q73 : carpeta + u"/RT2011"_s;
    }

    // The viewer window, and the file chosen through its open command.
    std::unique_ptr<F_PANTALLA_VISOR> Abrir(const QString& fichero) {
        auto v = std::make_unique<F_PANTALLA_VISOR>(&visor);
        v->strCarpetaZip = dir.filePath(u"ZIP_TEMP"_s);
        v->show();
        sink.answerFile(fichero);
        v->cmd_Click(0);
        EXPECT_EQ(v->lblFichero->text(), fichero);
        return v;
    }

    // The record and the field values that the show command gives for a node.
    struct Mostrado {
        QString registro;
        QStringList valores;
    };
    Mostrado Mostrar(F_PANTALLA_VISOR& v, QTreeWidgetItem* nodo) {
        v.Arbol->setCurrentItem(nodo);
        Mostrado m;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<viewer::F_DatoFormat*>(w); d && d->isVisible()) {
                    m.registro = d->strRegistro;
                    for (int f = 1; f < d->GridValorCampo->rowCount(); ++f)
                        m.valores << (d->GridValorCampo->item(f, 2) ? d->GridValorCampo->item(f, 2)->text()
                                                                    : QString());
                    d->close();
                }
        });
        v.cmd_Click(1);
        return m;
    }

    QTemporaryDir dir;
    QString programa;
    pmtest::Registros r;
    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    clsVisor visor;
};

// The tree expected of a filing's records: key, parent's key and text, as
// the record types nest (the presenter's 0 only in collective files, the
// returns' 1 under it, the payees' 2 under the last 1). The filing files
// hold no contact (6) nor monthly summary (8).
QStringList ArbolEsperado(const QStringList& registros) {
    QStringList r;
    QString clave0, clave1;
    QStringList declarantes{u"B12345674"_s, u"B76543214"_s},
        perceptores{u"12345678Z"_s, u"87654321X"_s, u"11111111H"_s};
    int n = 0;
    for (const QString& reg : registros) {
        const QString clave = u"K_"_s + QString::number(++n);
        switch (reg.at(0).unicode()) {
        case u'0':
            r << clave + u"<|Presentador: 12345678Z"_s;
            clave0 = clave;
            break;
        case u'1':
            r << clave + u'<' + clave0 + u"|Declaración del retenedor: "_s + declarantes.takeFirst();
            clave1 = clave;
            break;
        case u'2':
            r << clave + u'<' + clave1 + u"|Perceptor: "_s + perceptores.takeFirst();
            break;
        default:
            ADD_FAILURE() << reg.toStdString();
        }
    }
    return r;
}

}  // namespace

TEST_F(VisorModulo, AbreCadaFicheroQueEscribeElModuloDeImpresion) {
    struct Caso {
        bool colectiva, internet;
        QString tipos;  // the record types the file holds, in order
    };
    const Caso casos[] = {{true, false, u"012212"_s},
                          {true, true, u"012212"_s},
                          {false, false, u"122"_s},
                          {false, true, u"122"_s}};
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.colectiva ? "collective " : "individual ") +
                     std::string(c.internet ? "internet" : "disk"));
        const QString fichero = Presentar(c.colectiva, c.internet);
        ASSERT_TRUE(QFile::exists(fichero));
        const QStringList registros = c.internet ? RegistrosInternet(fichero) : RegistrosDisco(fichero);
        QString tipos;
        for (const QString& reg : registros) tipos += reg.left(1);
        ASSERT_EQ(tipos.toStdString(), c.tipos.toStdString());
        // The names went through with their characters, XML entities in the
        // internet file.
        EXPECT_TRUE(registros.join(u'\n').contains(kRetenedorEnFichero))
            << registros.join(u'\n').toStdString();
        if (c.internet) {
            const QByteArray xml = Ejecutar(u"unzip"_s, {u"-p"_s, fichero});
            EXPECT_TRUE(
                xml.contains("PE\xD1"
                             "A &amp; (HIJOS) SL"))
                << xml.left(2000).toStdString();
        }

        sink.clear();
        auto v = Abrir(fichero);
        EXPECT_EQ(sink.summary().join(u'\n'), QString());
        EXPECT_EQ(visor.objGesTipos->booFicheroColectivo, c.colectiva);
        QStringList arbol;
        for (const auto& n : v->Nodos()) arbol << n.clave + u'<' + n.padre + u'|' + n.texto;
        EXPECT_EQ(arbol, ArbolEsperado(registros));
        v->grab().save(QStringLiteral("visor_%1_%2.png")
                           .arg(c.colectiva ? u"colectiva"_s : u"individual"_s,
                                c.internet ? u"internet"_s : u"soporte"_s));

        // Every node opens its record, field by field.
        QList<QTreeWidgetItem*> nodos;
        for (QTreeWidgetItemIterator it(v->Arbol); *it; ++it) nodos << *it;
        ASSERT_EQ(nodos.size(), registros.size());
        for (int i = 0; i < nodos.size(); ++i) {
            const Mostrado m = Mostrar(*v, nodos[i]);
            EXPECT_EQ(m.registro, registros[i]) << i;
            EXPECT_GT(m.valores.size(), 5) << i;
            EXPECT_EQ(m.valores.join(QString()), registros[i]) << i;
        }
        EXPECT_EQ(sink.summary().join(u'\n'), QString());
        v->close();
    }
}
