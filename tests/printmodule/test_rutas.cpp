// The print module installed under a program folder whose path holds any
// character a folder name may hold: a paper filing prints its pages on their
// backgrounds and delivers its disk copy, an internet filing writes its file
// and prints its sheet, as from a plain folder. A background that cannot be
// found fails the run.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "Entorno.h"
#include "LecturaFicheroErrores.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString textoPdf(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Rutas : public ::testing::Test {
protected:
    // Runs the print module `modulo` with the run's parameter file,
    // offscreen, with `temporal` as its temporary folder; the exit status.
    int ejecutar(const QString& modulo, const QString& temporal) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.remove(u"XDG_RUNTIME_DIR"_s);
        env.insert(u"TMPDIR"_s, temporal);
        p.setProcessEnvironment(env);
        p.start(modulo, {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(120000)) << p.errorString().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString textos() const {
        QStringList t;
        for (const auto& l : pmtest::leerErrores(inst.errores()))
            t << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        return t.join(u'\n');
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

TEST_F(Rutas, ProgramFolderNamesOfEveryKindFileOnPaperAndOnTheInternet) {
    const QString nombres[] = {u"O'Neill"_s,       u"dice \"hola\""_s, u"con blancos"_s, u"Ñandú año"_s,
                               u"Pérez & Hijos"_s, u"al 100%1%2"_s,    u"nº #3"_s,       u"[copia]"_s,
                               u"uno;dos"_s,       QString(200, u'x'), u"Дмитрий"_s};
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    int n = 0;
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        // The program folder <test>/<n>/<name>/prog; the run's own files in
        // a plain work folder, so that only the program folder's path varies.
        const QString programa = inst.raiz() + u'/' + QString::number(++n) + u'/' + nombre + u"/prog"_s;
        ASSERT_TRUE(QDir().mkpath(programa));
        const QString modulo = testsupport::copyProgramFolder(programa);
        ASSERT_FALSE(modulo.isEmpty());
        const QString trabajo = u"trabajo%1"_s.arg(n);
        inst.carpetaTrabajo(trabajo);
        inst.escribirDatos({r.declarante1(), r.declarante8(), r.perceptor2()});
        const QString temporal = inst.trabajo(u"tmp"_s);
        ASSERT_TRUE(QDir().mkpath(temporal));
        // The run's documents leave nothing in the temporary folder (Qt keeps
        // its own "runtime-<user>" there when no runtime folder is set).
        auto quedan = [&] {
            QStringList q = QDir(temporal).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            q.removeIf([](const QString& n) { return n.startsWith(u"runtime-"_s); });
            return q;
        };

        // Paper: both copies printed on their backgrounds, the disk copy delivered.
        const QString destino = inst.trabajo(u"destino"_s);
        ASSERT_TRUE(QDir().mkpath(destino));
        inst.escribirParametros({{u"UNIDAD"_s, destino}});
        EXPECT_EQ(ejecutar(modulo, temporal), 0) << textos().toStdString();
        EXPECT_EQ(quedan(), QStringList());
        EXPECT_TRUE(printsupport::LeerFicheroErrores(inst.errores(), *reglas).booEjecucionCorrecta())
            << textos().toStdString();
        const QString papel = textoPdf(inst.trabajo(u"salida.pdf"_s));
        // The declaration and the payee list of each copy.
        EXPECT_EQ(papel.count(u"1/1 - Q7304"_s), 2) << papel.toStdString();
        EXPECT_GE(papel.count(u"EMPRESA EJEMPLO SL"_s), 4) << papel.toStdString();
        EXPECT_TRUE(QFileInfo::exists(destino + u"/RT2011"_s));

        // Internet: the internet file and its sheet.
        const QString internet = inst.trabajo(u"Q73.Q73"_s);
        QFile::remove(inst.trabajo(u"salida.pdf"_s));
        inst.escribirParametros({{u"FICHEROINTERNET"_s, internet},
                                 {u"COPIASINTERESADO"_s, u"0"_s},
                                 {u"COPIASADMINISTRACION"_s, u"0"_s}});
        EXPECT_EQ(ejecutar(modulo, temporal), 0) << textos().toStdString();
        EXPECT_EQ(quedan(), QStringList());
        EXPECT_TRUE(printsupport::LeerFicheroErrores(inst.errores(), *reglas).booEjecucionCorrecta())
            << textos().toStdString();
        EXPECT_GT(QFileInfo(internet).size(), 0);
        const QString hoja = textoPdf(inst.trabajo(u"salida.pdf"_s));
        EXPECT_TRUE(hoja.contains(u"Q73.Q73"_s)) << hoja.toStdString();
    }
}

}  // namespace
