// The print module in real installations: long paths and paths in any
// script, a display or none, text where a number is read, and a program that
// is killed while its print module works.
#include <signal.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QThread>

#include "Entorno.h"
#include "F_SELECDIRECT.h"
#include "LecturaFicheroErrores.h"
#include "Principal.h"
#include "SumideroConPantalla.h"
#include "SumideroSinPantalla.h"
#include "VentanasModales.h"
#include "clsGestorProgreso.h"
#include "filing/RegistroPresentacionEnCurso.h"
#include "ui/MessageSink.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class Instalaciones : public ::testing::Test {
protected:
    // Runs the built print module from the test's own program folder, offscreen.
    int ejecutar() {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(inst.ejecutable(), {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QStringList codigos() const {
        QStringList c;
        for (const auto& l : pmtest::leerErrores(inst.errores())) c << l.codigo + u' ' + l.tipo;
        return c;
    }
    QString textos() const {
        QStringList t;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            t << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        return t.join(u'\n');
    }
    QStringList buena(const pmtest::Campos& declarante8 = {}) const {
        return {r.declarante1(), r.declarante8(declarante8), r.perceptor2()};
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

// Exchange files in a folder whose path is longer than the legacy 254
// characters, or holds letters outside Windows-1252, reach the module whole:
// the paper filing prints, delivers its disk copy and succeeds. A file that
// lies at the path cut to 254 characters is never touched.
TEST_F(Instalaciones, LongAndForeignPathsReachTheModuleWhole) {
    const QString largo = u"largo/"_s + QString(200, u'a') + u'/' + QString(120, u'b');
    const QString cases[] = {largo, u"usuarios/Дмитрий/Документы"_s, u"用户/数据 年度"_s};
    for (const QString& carpeta : cases) {
        SCOPED_TRACE(carpeta.toStdString());
        inst.carpetaTrabajo(carpeta);
        inst.escribirDatos(buena());
        inst.escribirParametros();
        QString cortada;
        if (inst.errores().size() > 254) {
            cortada = inst.errores().left(254);
            QFile f(cortada);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("otro fichero");
        }
        EXPECT_EQ(ejecutar(), 0) << textos().toStdString();
        EXPECT_EQ(codigos(), (QStringList{u"094 MEN"_s, u"098 MEN"_s})) << textos().toStdString();
        EXPECT_TRUE(QFileInfo(inst.trabajo(u"salida.pdf"_s)).size() > 0);
        EXPECT_TRUE(QFileInfo::exists(inst.destino() + u"/RT2011"_s));
        if (!cortada.isEmpty()) {
            EXPECT_EQ(testsupport::readAll(cortada), QByteArray("otro fichero"));
        }
        QFile::remove(inst.destino() + u"/RT2011"_s);
    }
}

// A value longer than any path is refused, and the refusal names its entry;
// nothing is cut and used.
TEST_F(Instalaciones, AValueLongerThanAPathIsRefusedByName) {
    inst.escribirDatos(buena());
    inst.escribirParametros({{u"FICHERODATOS"_s, u'/' + QString(5000, u'x')}});
    ui::RecordingSink sink;
    ui::ScopedSink ambito(sink);
    auto progreso =
        std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
    EXPECT_NE(printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso), 0);
    const auto lineas = pmtest::leerErrores(inst.errores());
    ASSERT_FALSE(lineas.empty());
    EXPECT_TRUE(lineas.back().tipo == u"GRV"_s || lineas.back().tipo == u"GRAVE"_s)
        << lineas.back().tipo.toStdString();
    EXPECT_TRUE(lineas.back().texto.contains(u"'FICHERODATOS'"_s)) << lineas.back().texto.toStdString();
    EXPECT_TRUE(sink.summary().join(u'\n').contains(u"'FICHERODATOS'"_s))
        << sink.summary().join(u'\n').toStdString();
}

// Without a display the module shows no box; the cause a box would have shown
// goes into the error file: the destination folder that does not exist, the
// PDF file that cannot be written.
TEST_F(Instalaciones, WithoutADisplayTheCauseGoesToTheErrorFile) {
    const QString carpeta = inst.trabajo(u"no-existe/destino"_s);
    const QString pdf = inst.trabajo(u"no-existe/salida.pdf"_s);
    struct Caso {
        const char* nombre;
        QMap<QString, QString> parametros;
        QString causa;
    } casos[] = {{"missing destination folder", {{u"UNIDAD"_s, carpeta}}, carpeta},
                 {"PDF file in a missing folder", {{u"IMPRESORA"_s, u"PDF:"_s + pdf}}, pdf}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        inst.escribirDatos(buena());
        inst.escribirParametros(c.parametros);
        EXPECT_NE(ejecutar(), 0);
        bool nombrada = false;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            if (l.codigo == u"1050"_s && l.tipo == u"AVI"_s && l.texto.contains(c.causa)) nombrada = true;
        EXPECT_TRUE(nombrada) << textos().toStdString();
        EXPECT_FALSE(
            printsupport::LeerFicheroErrores(
                inst.errores(), *jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true))
                .booEjecucionCorrecta());
    }
}

// A signature day or year with text after its digits takes the leading number
// of the text: day "1A" is day 1, year "2O12" is year 2, which the signature
// date rule warns about. The run never ends with an unexplained failure.
TEST_F(Instalaciones, SignatureDayAndYearTakeTheirLeadingNumber) {
    struct Caso {
        const char* campo;
        QString valor;
        QStringList codigos;
    } casos[] = {{"FIRMA_DIA", u"1A"_s, {u"094 MEN"_s, u"098 MEN"_s}},
                 {"FIRMA_ANO", u"2O12"_s, {u"094 MEN"_s, u"997 AVI"_s, u"098 MEN"_s}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        inst.escribirDatos(buena({{c.campo, c.valor}}));
        inst.escribirParametros();
        EXPECT_EQ(ejecutar(), 0) << textos().toStdString();
        EXPECT_EQ(codigos(), c.codigos) << textos().toStdString();
        QFile::remove(inst.destino() + u"/RT2011"_s);
    }
}

// With a display the module's boxes and dialogs are windows: a box shows its
// title and text and answers with the button pressed; "Crear Carpeta" of the
// folder dialog asks for the name in an input box and makes the folder.
TEST(Pantalla, BoxesAndTheNewFolderNameAreWindows) {
    EXPECT_FALSE(printmodule::SumideroSinPantalla::booHayPantalla());  // offscreen
    const auto sumidero = printmodule::crearSumideroConPantalla();
    ui::ScopedSink ambito(*sumidero);
    // With TDQ_CAPTURAS naming a folder, pictures of the windows, for a look.
    const QString capturas = qEnvironmentVariable("TDQ_CAPTURAS");
    QString titulo, texto;
    testsupport::alAbrirse<QMessageBox>([&](QMessageBox* m) {
        titulo = m->windowTitle();
        texto = m->text();
        if (!capturas.isEmpty()) m->grab().save(capturas + u"/kzmq7311_caja.png"_s);
        m->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(ui::msgBox(u"¿Cancelar la impresión?"_s, ui::Icon::Question, ui::Buttons::YesNo, u"KZMQ7311"_s),
              ui::Answer::No);
    EXPECT_EQ(titulo, u"KZMQ7311"_s);
    EXPECT_EQ(texto, u"¿Cancelar la impresión?"_s);

    QTemporaryDir dir;
    printsupport::F_SELECDIRECT dlg;
    dlg.strIdioma = u"C"_s;
    dlg.Dir_Click(dir.path());
    QString pregunta;
    testsupport::alAbrirse<QInputDialog>([&](QInputDialog* d) {
        pregunta = d->windowTitle();
        d->setTextValue(u"Nueva carpeta"_s);
        if (!capturas.isEmpty()) d->grab().save(capturas + u"/kzmq7311_crear_carpeta.png"_s);
        d->accept();
    });
    dlg.CmdCrearCarpeta_Click();
    EXPECT_EQ(pregunta, u"Crear Carpeta"_s);
    EXPECT_TRUE(QFileInfo(dir.filePath(u"Nueva carpeta"_s)).isDir());
}

// The state letter of a process (R, S, Z...); 0 when there is none.
char estado(qint64 proceso) {
    QFile f(u"/proc/%1/stat"_s.arg(proceso));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray l = f.readAll();
    const qsizetype cierre = l.lastIndexOf(')');
    return cierre >= 0 && cierre + 2 < l.size() ? l.at(cierre + 2) : 0;
}

// The child of a process that runs the given program; 0 when there is none.
qint64 hijo(qint64 padre, const QString& programa) {
    for (const QString& n : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = n.toLongLong(&ok);
        if (!ok) continue;
        QFile f(u"/proc/"_s + n + u"/stat"_s);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray l = f.readAll();
        const qsizetype cierre = l.lastIndexOf(')');
        if (cierre < 0) continue;
        const QList<QByteArray> campos = l.mid(cierre + 2).split(' ');
        if (campos.size() < 2 || campos.at(1).toLongLong() != padre) continue;
        if (QFileInfo(u"/proc/"_s + n + u"/exe"_s).symLinkTarget() == QFileInfo(programa).canonicalFilePath())
            return pid;
    }
    return 0;
}

// The main program killed while its print module makes an internet file: the
// module ends with it and leaves no filing file, and the next start of the
// program removes what the run left and says so.
TEST_F(Instalaciones, AKilledProgramsPrintModuleEndsAndTheNextStartCleansUp) {
    testsupport::TempConfig config;
    // A filing big enough to keep the module busy for a while.
    const int n = 2000;
    const QString total = QString::number(qint64(n) * 100000);
    QStringList datos = {r.declarante1({{"TOT_PER", QString::number(n)},
                                        {"IMP_TOT_PER_IMPORTE", total},
                                        {"IMP_TOT_RET_ING_CUENTA", QString::number(qint64(n) * 15000)}}),
                         r.declarante8({{"ENERO", total}, {"TOTAL", total}})};
    for (int i = 0; i < n; ++i) {
        const int numero = 30000000 + i;
        datos << r.perceptor2(
            {{"NIF_PER", QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23])},
             {"NOMBRE_PER", u"APELLIDO APELLIDO NOMBRE "_s + QChar(u'A' + i % 26) +
                                QChar(u'A' + i / 26 % 26) + QChar(u'A' + i / 676)},
             {"CLAVE_PER", u"A"_s},
             {"SUBCLAVE", u"00"_s},
             {"IMP_PERC_INT", u"100000"_s},
             {"RETEN_PRACT", u"15000"_s}});
    }
    inst.escribirDatos(datos);
    const QString internet = inst.trabajo(u"Q73.Q73"_s);
    inst.escribirParametros({{u"FICHEROINTERNET"_s, internet},
                             {u"COPIASINTERESADO"_s, u"0"_s},
                             {u"COPIASADMINISTRACION"_s, u"0"_s}});
    const QString modulo = inst.ejecutable();
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"TDQ73_CONFIG_DIR"_s, config.path());
    programa.setProcessEnvironment(env);
    // The module writes where the program does: to this test's own output,
    // which outlives the program (a closed pipe would end the module itself).
    programa.setProcessChannelMode(QProcess::ForwardedChannels);
    programa.start(QStringLiteral(PRESENTACION_INTERRUMPIDA),
                   {modulo, inst.parametros(), inst.datos(), inst.errores(), inst.parametros(), internet});
    // (the parameter file is named twice: the run's record lists it once)
    ASSERT_TRUE(programa.waitForStarted());
    qint64 pid = 0;
    QElapsedTimer reloj;
    reloj.start();
    while (!(pid = hijo(programa.processId(), modulo)) && reloj.elapsed() < 60000) QThread::msleep(5);
    ASSERT_NE(pid, 0) << "the print module was not started";
    ASSERT_EQ(::kill(pid_t(programa.processId()), SIGKILL), 0);
    programa.waitForFinished();
    // The module ends (a zombie nobody reaps has ended too).
    reloj.restart();
    while (estado(pid) != 0 && estado(pid) != 'Z' && reloj.elapsed() < 120000) QThread::msleep(20);
    EXPECT_TRUE(estado(pid) == 0 || estado(pid) == 'Z') << "the print module runs on";
    EXPECT_FALSE(QFileInfo::exists(internet)) << "the orphaned module wrote the internet file";
    EXPECT_FALSE(codigos().contains(u"098 MEN"_s)) << textos().toStdString();
    // The next start: every file the run recorded goes, and is named.
    const bool errores = QFileInfo::exists(inst.errores());
    const QStringList borrados = model::RegistroPresentacionEnCurso::Recoger();
    for (const QString& f : {inst.datos(), inst.errores(), inst.parametros()})
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    EXPECT_TRUE(borrados.contains(inst.datos()));
    EXPECT_TRUE(borrados.contains(inst.parametros()));
    EXPECT_EQ(borrados.contains(inst.errores()), errores);
    EXPECT_EQ(QDir(config.path()).entryList({u"PresentacionEnCurso-*"_s}, QDir::Files), QStringList());
    EXPECT_EQ(model::RegistroPresentacionEnCurso::Recoger(), QStringList());
}

// A run that is still going (this process) is never taken for one cut short.
TEST(RegistroPresentacion, ARunStillGoingIsLeftAlone) {
    testsupport::TempConfig config;
    QTemporaryDir dir;
    const QString f = dir.filePath(u"ZNV1234.TMP"_s);
    QFile(f).open(QIODevice::WriteOnly);
    {
        model::RegistroPresentacionEnCurso enCurso;
        ASSERT_TRUE(enCurso.booAgregar({f}));
        EXPECT_EQ(model::RegistroPresentacionEnCurso::Recoger(), QStringList());
        EXPECT_TRUE(QFileInfo::exists(f));
    }
    // Ended: no record is left.
    EXPECT_EQ(QDir(config.path()).entryList({u"PresentacionEnCurso-*"_s}, QDir::Files), QStringList());
    EXPECT_TRUE(QFileInfo::exists(f));
}

}  // namespace
