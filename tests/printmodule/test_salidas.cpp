// The files a paper run leaves, with the built program: the disk copy is
// written whole or not at all and never through a link, takes its name only
// when the run ended well, and a failure names it and its cause in the run's
// language; a run cut short leaves the copy that was there, and the next
// start removes its work file; the file-size limit is a cause, not a kill.
#include "DiscoPequeno.h"
#include "Entorno.h"
#include "LimiteFichero.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sys/file.h>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace salidas {

const QByteArray kAnterior = "LA COPIA EN DISCO DE UNA PRESENTACION ANTERIOR\r\n";

struct Resultado {
    int estado = -1;  // -1: ended by a signal
    std::vector<pmtest::Linea> lineas;
    QString graves() const {
        QStringList g;
        for (const auto& l : lineas)
            if (l.tipo == u"GRV"_s) g << l.texto;
        return g.join(u'\n');
    }
    QString ultimo() const { return lineas.empty() ? QString() : lineas.back().codigo; }
    // "code|type|text" of every serious-error line.
    QStringList lineasGraves() const {
        QStringList g;
        for (const auto& l : lineas)
            if (l.tipo == u"GRV"_s) g << l.codigo + u'|' + l.tipo + u'|' + l.texto;
        return g;
    }
};

// The one serious-error line of a run whose output could not be written:
// the run's failure, then the cause.
QStringList fallo1007(const QString& idioma, const QString& causa) {
    return {u"1007|GRV|"_s +
            (idioma == u"E"_s ? u"Prozesua akatsekin amaitu da: aurkezpena ez da sortu."_s
                              : u"El proceso ha terminado con errores: la presentación no se ha generado."_s) +
            u": "_s + causa};
}

// The text of a PDF file, each seal (it changes with every run) as "ZNV SELLO".
QString textoPdf(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(u"ZNV [A-Z0-9]{9}"_s), u"ZNV SELLO"_s);
}

// The causes as the run's language words them.
QString sinEspacio(const QString& idioma, const QString& ruta) {
    return (idioma == u"E"_s ? u"Ez dago lekurik diskoan «%1» gordetzeko."_s
                             : u"No queda espacio en el disco para grabar «%1»."_s)
        .arg(ruta);
}
QString enlace(const QString& idioma, const QString& ruta) {
    return (idioma == u"E"_s ? u"Ez da «%1» gordetzen: haren lekuan beste toki baterako esteka bat dago, beste "
                               u"erabiltzaile batzuek alda dezaketen karpeta batean."_s
                             : u"No se graba «%1»: en su lugar hay un enlace a otro sitio, en una carpeta que "
                               u"otros usuarios pueden cambiar."_s)
        .arg(ruta);
}

QStringList trabajos(const QString& carpeta) {
    QStringList t;
    for (const QString& n : QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (platform::SaveFile::booEsNombreTemporal(n)) t << n;
    return t;
}

class Salidas : public ::testing::Test {
protected:
    Resultado ejecutar(const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment()) {
        QProcess p;
        QProcessEnvironment env = entorno;
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(programa, {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
        Resultado res;
        res.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        res.lineas = pmtest::leerErrores(inst.errores());
        return res;
    }
    QString rt2011() const { return inst.destino() + u"/RT2011"_s; }
    void SetUp() override {
        programa = inst.ejecutable();
        inst.escribirDatos({r.declarante1(), r.declarante8(), r.perceptor2()});
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
    QString programa;
};

// A small disk copy onto a full disk, on a real small file system where one
// can be mounted (root) and through the write routine's own failure: the run
// fails with the cause naming RT2011, in the run's language, and the copy of
// the filing before stays whole; no work file is left.
TEST_F(Salidas, DiskCopyOnAFullDiskFailsNamingItsCauseAndKeepsTheOldCopy) {
    // The real full disk: a small file system mounted at a folder of its own.
    const QString lleno = inst.raiz() + u"/lleno"_s;
    ASSERT_TRUE(QDir().mkpath(lleno));
    const testsupport::DiscoPequeno disco(lleno, "64k");
    const bool montado = disco.ok();
    if (!montado) std::cout << disco.porque().toStdString() << "\n";
    for (const QString& carpeta : {lleno, inst.destino()}) {
        QFile f(carpeta + u"/RT2011"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kAnterior);
    }
    if (montado) {
        ASSERT_TRUE(disco.booLlenar());
    }
    for (const bool simulado : {false, true}) {
        if (!simulado && !montado) continue;
        const QString carpeta = simulado ? inst.destino() : lleno;
        const QString copia = carpeta + u"/RT2011"_s;
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            SCOPED_TRACE((simulado ? "simulated, " : "real, ") + idioma.toStdString());
            inst.escribirParametros({{u"IDIOMA"_s, idioma}, {u"UNIDAD"_s, carpeta}});
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (simulado) env.insert(u"TDQ_SIMULAR_ESCRITURA"_s, u"ENOSPC:write:0:/RT2011"_s);
            const Resultado res = ejecutar(env);
            EXPECT_NE(res.estado, 0);
            EXPECT_EQ(res.lineasGraves(), fallo1007(idioma, sinEspacio(idioma, copia)));
            EXPECT_EQ(res.ultimo(), u"099"_s);
            EXPECT_EQ(testsupport::readAll(copia), kAnterior);
            EXPECT_EQ(trabajos(carpeta), QStringList());
        }
    }
}

// The run's PDF file waits for the run's end with the disk copy: a run
// that fails after its pages were printed (the disk copy, written whole,
// cannot take its name) leaves the PDF file that was at that name as it
// was, and no work file; a run that ends well puts both in place.
TEST_F(Salidas, ThePdfOfARunThatFailsLaterKeepsTheOldFile) {
    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    const QByteArray viejo = "%PDF-1.4 de una presentacion anterior\n";
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(viejo);
    }
    inst.escribirParametros({{u"UNIDAD"_s, inst.destino()}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TDQ_SIMULAR_ESCRITURA"_s, u"EACCES:rename:0:/RT2011"_s);
    const Resultado fallida = ejecutar(env);
    EXPECT_NE(fallida.estado, 0);
    EXPECT_EQ(fallida.ultimo(), u"099"_s);
    EXPECT_EQ(testsupport::readAll(pdf), viejo);
    EXPECT_EQ(trabajos(QFileInfo(pdf).absolutePath()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(rt2011())) << "the failed run's disk copy took its name";
    EXPECT_EQ(trabajos(inst.destino()), QStringList());

    const Resultado buena = ejecutar();
    EXPECT_EQ(buena.estado, 0) << buena.graves().toStdString();
    EXPECT_TRUE(QFileInfo(rt2011()).isFile());
    // The good run's PDF file holds its forms: the payee's lines once in
    // each copy (one for the administration, one for the interested party),
    // and the whole text is that of the same filing printed by a run that
    // never failed.
    const QString texto = textoPdf(pdf);
    QStringList perceptor;
    const QStringList lineas = texto.split(u'\n');
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (lineas[i].contains(u"12345678Z"_s)) {
            perceptor << lineas[i].simplified();
            qsizetype j = i + 1;
            while (j < lineas.size() && lineas[j].trimmed().isEmpty()) ++j;
            if (j < lineas.size()) perceptor << lineas[j].simplified();
        }
    EXPECT_EQ(perceptor, QStringList({u"12345678Z GARCIA LOPEZ JUAN 20 A 00 0"_s, u"1.000,00 150,00"_s,
                                      u"12345678Z GARCIA LOPEZ JUAN 20 A 00 0"_s, u"1.000,00 150,00"_s}))
        << texto.toStdString();
    const QString otro = inst.trabajo(u"otra.pdf"_s);
    inst.escribirParametros({{u"UNIDAD"_s, inst.destino()}, {u"IMPRESORA"_s, u"PDF:"_s + otro}});
    ASSERT_EQ(ejecutar().estado, 0);
    EXPECT_EQ(texto, textoPdf(otro));
}

// The disk copy's folder is one that other users can write (a shared
// working folder): a link planted at RT2011, to another user's file or to
// nowhere, is never written through; the run fails naming RT2011 and why.
TEST_F(Salidas, DiskCopyIsNeverWrittenThroughALinkInASharedFolder) {
    const QString ajeno = inst.raiz() + u"/ajeno.txt"_s;
    ASSERT_EQ(::chmod(QFile::encodeName(inst.destino()).constData(), 01777), 0);
    for (const bool vivo : {true, false}) {
        for (const QString& idioma : {u"C"_s, u"E"_s}) {
            SCOPED_TRACE((vivo ? "live link, " : "dangling link, ") + idioma.toStdString());
            QFile::remove(ajeno);
            QFile::remove(rt2011());
            if (vivo) {
                QFile f(ajeno);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("el fichero de otro usuario");
            }
            ASSERT_TRUE(QFile::link(ajeno, rt2011()));
            inst.escribirParametros({{u"IDIOMA"_s, idioma}});
            const Resultado res = ejecutar();
            EXPECT_NE(res.estado, 0);
            EXPECT_EQ(res.lineasGraves(), fallo1007(idioma, enlace(idioma, rt2011())));
            EXPECT_EQ(res.ultimo(), u"099"_s);
            EXPECT_EQ(QFileInfo(rt2011()).symLinkTarget(), ajeno);
            if (vivo)
                EXPECT_EQ(testsupport::readAll(ajeno), QByteArray("el fichero de otro usuario"));
            else
                EXPECT_FALSE(QFileInfo::exists(ajeno));
        }
    }
}

// A run killed once its disk copy is written (while its forms print): the
// copy does not take the name RT2011, where the user would take it for a
// finished filing's; the lines the run wrote are in its error file. The next
// start of the module removes the work file the run left.
TEST_F(Salidas, AKilledRunLeavesNoDiskCopyAndTheNextStartRemovesItsWorkFile) {
    // A filing whose forms take a while to print.
    const int n = 2000;
    const QString total = QString::number(qint64(n) * 100000);
    QStringList datos = {r.declarante1({{"TOT_PER", QString::number(n)},
                                        {"IMP_TOT_PER_IMPORTE", total},
                                        {"IMP_TOT_RET_ING_CUENTA", QString::number(qint64(n) * 15000)}}),
                         r.declarante8({{"ENERO", total}, {"TOTAL", total}})};
    for (int i = 0; i < n; ++i) {
        const int numero = 30000000 + i;
        datos << r.perceptor2({{"NIF_PER", QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23])},
                               {"IMP_PERC_INT", u"100000"_s},
                               {"RETEN_PRACT", u"15000"_s}});
    }
    inst.escribirDatos(datos);
    inst.escribirParametros({{u"COPIASINTERESADO"_s, u"2"_s}});
    {
        QFile f(rt2011());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kAnterior);
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Work files under names of their own, as on a network share: what a
    // killed run leaves can be seen.
    env.insert(u"TDQ_ESCRITURA_CON_NOMBRE"_s, u"1"_s);
    p.setProcessEnvironment(env);
    p.start(programa, {inst.parametros()});
    ASSERT_TRUE(p.waitForStarted());
    // Until the disk copy is written: its work file, or the copy at its name.
    QElapsedTimer reloj;
    reloj.start();
    bool escrita = false;
    while (!escrita && p.state() == QProcess::Running && reloj.elapsed() < 120000) {
        escrita = !trabajos(inst.destino()).isEmpty() || testsupport::readAll(rt2011()) != kAnterior;
        if (!escrita) QThread::msleep(2);
    }
    ASSERT_TRUE(escrita) << "the run ended before its disk copy was seen";
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
    EXPECT_EQ(testsupport::readAll(rt2011()), kAnterior) << "a copy of an unfinished filing took the name";
    QStringList codigos;
    for (const auto& l : pmtest::leerErrores(inst.errores())) codigos << l.codigo;
    EXPECT_TRUE(codigos.contains(u"094"_s)) << codigos.join(u' ').toStdString();
    EXPECT_FALSE(codigos.contains(u"098"_s)) << codigos.join(u' ').toStdString();
    // The next start (here a run whose data file is empty) removes the work
    // file; one whose writer still holds it stays.
    const QStringList dejados = trabajos(inst.destino());
    const QString vivo = inst.destino() + u"/.tdq~Vivo00~RT2011"_s;
    const int fd = ::open(QFile::encodeName(vivo).constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    inst.escribirDatos({});
    inst.escribirParametros();
    const Resultado siguiente = ejecutar();
    const QStringList despues = trabajos(inst.destino());
    ::close(fd);
    ::unlink(QFile::encodeName(vivo).constData());
    EXPECT_FALSE(dejados.isEmpty()) << "the killed run left no work file to remove";
    EXPECT_NE(siguiente.estado, 0);
    EXPECT_EQ(despues, QStringList{u".tdq~Vivo00~RT2011"_s}) << dejados.join(u' ').toStdString();
    EXPECT_EQ(trabajos(inst.trabajo(QString())), QStringList());
    EXPECT_EQ(testsupport::readAll(rt2011()), kAnterior);
}

// The start removes the work files a cut run left of its own outputs only:
// the disk copy's in the folder UNIDAD names (a single letter is that drive,
// as the copy reads it: "c" is the configuration folder), the internet
// file's in its folder; a work file of another file of that folder stays,
// and so does one whose writer still holds it.
TEST_F(Salidas, TheStartRemovesTheWorkFilesOfItsOwnOutputsOnly) {
    const QString configuracion = inst.raiz() + u"/configuracion"_s;
    ASSERT_TRUE(QDir().mkpath(configuracion));
    const QString internet = inst.destino() + u"/2011Q73.Q73"_s;
    const struct {
        QString carpeta, nombre;
        bool queda;
    } casos[] = {
        {configuracion, u".tdq~Cortd1~RT2011"_s, false},
        {configuracion, u".tdq~Cortd2~RT2011E000001"_s, false},
        {configuracion, u".tdq~Cortd3~OTRO.TXT"_s, true},
        {inst.destino(), u".tdq~Cortd4~2011Q73.Q73"_s, false},
        {inst.destino(), u".tdq~Cortd5~2010Q73.Q73"_s, true},
        {inst.destino(), u".tdq~Cortd6~RT2011"_s, true},
    };
    for (const auto& c : casos) {
        QFile f(c.carpeta + u'/' + c.nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lo que dejó una ejecución cortada");
    }
    const QString vivo = inst.destino() + u"/.tdq~Vivo00~2011Q73.Q73"_s;
    const int fd = ::open(QFile::encodeName(vivo).constData(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // A run whose data file is empty: it fails after the start.
    inst.escribirDatos({});
    inst.escribirParametros({{u"UNIDAD"_s, u"c"_s}, {u"FICHEROINTERNET"_s, internet}});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TDQ73_CONFIG_DIR"_s, configuracion);
    const Resultado res = ejecutar(env);
    const bool vivoQueda = QFileInfo::exists(vivo);
    ::close(fd);
    ::unlink(QFile::encodeName(vivo).constData());
    EXPECT_NE(res.estado, 0);
    for (const auto& c : casos)
        EXPECT_EQ(QFileInfo::exists(c.carpeta + u'/' + c.nombre), c.queda) << c.nombre.toStdString();
    EXPECT_TRUE(vivoQueda);
}

// Under a limit on the size of the files the user may write (ulimit -f), with
// the file-size signal at its default: the run ends by itself, with a
// non-zero status and the cause naming the PDF file it could not write; the
// signal does not end it.
TEST_F(Salidas, AFileSizeLimitIsACauseNotAKill) {
    const QString pdf = inst.trabajo(u"salida.pdf"_s);
    inst.escribirParametros({{u"COPIASINTERESADO"_s, u"3"_s}});
    Resultado res;
    {
        testsupport::LimiteFichero limite(100'000);
        ASSERT_TRUE(limite.ok());
        std::signal(SIGXFSZ, SIG_DFL);
        res = ejecutar();
        std::signal(SIGXFSZ, SIG_IGN);
    }
    EXPECT_NE(res.estado, -1) << "ended by the file-size signal";
    EXPECT_NE(res.estado, 0);
    EXPECT_EQ(res.lineasGraves(),
              fallo1007(u"C"_s, u"No se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema "
                                u"permite a este usuario."_s.arg(pdf)));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace salidas
