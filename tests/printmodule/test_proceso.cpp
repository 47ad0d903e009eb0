// The print module as the main program starts it: the built program with the
// parameter file as its one argument, offscreen. Every failed run leaves a
// serious-error line, ends with a non-zero status and leaves no filing file.
#include "Entorno.h"
#include "LecturaFicheroErrores.h"
#include "LimiteFichero.h"
#include "Principal.h"
#include "SoloLectura.h"
#include "clsGestorMensajes.h"
#include "clsGestorProgreso.h"
#include "frmProgreso.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Resultado {
    int estado = -1;
    QString salida;  // the program's standard error
    std::vector<pmtest::Linea> lineas;
    bool grave() const {
        for (const auto& l : lineas)
            if (l.tipo == u"GRV"_s || l.tipo == u"GRAVE"_s) return true;
        return false;
    }
    QStringList codigos() const {
        QStringList c;
        for (const auto& l : lineas) c << l.codigo;
        return c;
    }
};

class Proceso : public ::testing::Test {
protected:
    // Runs the program of the given folder (by default the built one, laid
    // out in the test's own program folder).
    Resultado ejecutar(QString programa = QString()) {
        if (programa.isEmpty()) programa = inst.ejecutable();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        p.setProcessEnvironment(env);
        p.start(programa, {inst.parametros()});
        EXPECT_TRUE(p.waitForFinished(60000)) << p.errorString().toStdString();
        Resultado r;
        r.estado = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.lineas = pmtest::leerErrores(inst.errores());
        r.salida = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
    // No filing output at all: neither the disk copy nor a PDF of the forms.
    bool hayFichero() const {
        return QFileInfo::exists(inst.destino() + u"/RT2011"_s) || QFileInfo::exists(inst.trabajo(u"salida.pdf"_s));
    }
    QStringList buena() const {
        return {r.declarante1(), r.declarante8(), r.perceptor2()};
    }
    pmtest::Registros r;
    pmtest::Instalacion inst;
};

TEST_F(Proceso, EmptyDataFile) {
    inst.escribirDatos({});
    inst.escribirParametros();
    const Resultado res = ejecutar();
    EXPECT_NE(res.estado, 0);
    EXPECT_TRUE(res.grave());
    EXPECT_EQ(res.codigos(), (QStringList{u"094"_s, u"826"_s, u"099"_s}));
    EXPECT_FALSE(hayFichero());
}

TEST_F(Proceso, RecordsOutOfOrder) {
    inst.escribirDatos({r.perceptor2(), r.declarante1(), r.declarante8()});
    inst.escribirParametros();
    const Resultado res = ejecutar();
    EXPECT_NE(res.estado, 0);
    EXPECT_TRUE(res.grave());
    EXPECT_EQ(res.codigos(), (QStringList{u"094"_s, u"803"_s, u"099"_s}));
    EXPECT_FALSE(hayFichero());
}

TEST_F(Proceso, MissingRulesDatabase) {
    // A copy of the program whose parent folder holds no rules database.
    const QString programa = testsupport::copyPrintModule(inst.raiz());
    ASSERT_FALSE(programa.isEmpty());
    ASSERT_TRUE(QFile::remove(inst.raiz() + u"/TDQ73R11.MDB"_s));
    inst.escribirDatos(buena());
    inst.escribirParametros();
    const Resultado res = ejecutar(programa);
    EXPECT_NE(res.estado, 0);
    ASSERT_EQ(res.lineas.size(), 1u);
    EXPECT_EQ(res.lineas[0].tipo, u"GRV"_s);
    EXPECT_TRUE(res.lineas[0].texto.contains(u"base de datos de reglas"_s)) << res.lineas[0].texto.toStdString();
    EXPECT_FALSE(hayFichero());
}

TEST_F(Proceso, UnwritableOutputFolder) {
    // The destination lies below a plain file, so no folder can be made there.
    inst.escribirDatos(buena());
    const QString destino = inst.datos() + u"/salida"_s;
    inst.escribirParametros({{u"UNIDAD"_s, destino}});
    const Resultado res = ejecutar();
    EXPECT_NE(res.estado, 0);
    EXPECT_TRUE(res.grave()) << res.codigos().join(u' ').toStdString();
    ASSERT_FALSE(res.lineas.empty());
    EXPECT_EQ(res.lineas.back().codigo, u"099"_s);
    EXPECT_FALSE(QFileInfo::exists(destino + u"/RT2011"_s));
    EXPECT_FALSE(hayFichero());
}

TEST_F(Proceso, FailedPrintingLeavesNoDiskCopy) {
    // A good filing whose forms cannot be printed (no page backgrounds beside
    // this copy of the program): the disk copy is taken back.
    const QString programa = testsupport::copyPrintModule(inst.raiz());
    ASSERT_FALSE(programa.isEmpty());
    inst.escribirDatos(buena());
    inst.escribirParametros();
    const Resultado res = ejecutar(programa);
    EXPECT_NE(res.estado, 0);
    EXPECT_TRUE(res.grave()) << res.codigos().join(u' ').toStdString();
    EXPECT_EQ(res.codigos().constLast(), u"099"_s);
    EXPECT_FALSE(hayFichero());
}

TEST_F(Proceso, CancelledRunIsASeriousError) {
    // The user cancels once the payee record is read: the declaration is still
    // closed, the run ends with its cancel line and is refused.
    inst.escribirDatos(buena());
    inst.escribirParametros();
    auto vista = std::make_unique<printsupport::RegistroProgreso>();
    vista->cancelarTrasPasos = 2;
    auto progreso = std::make_shared<printsupport::clsGestorProgreso>(std::move(vista));
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    EXPECT_NE(printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso), 0);
    QStringList codigos;
    for (const auto& l : pmtest::leerErrores(inst.errores())) codigos << l.codigo + u' ' + l.tipo;
    EXPECT_EQ(codigos, (QStringList{u"094 MEN"_s, u"1006 GRV"_s, u"111 MEN"_s}));
    EXPECT_FALSE(hayFichero());
}

// The progress window of a run, whose Cancel button the user clicks as soon
// as the first declaration shows: the click waits in the window system's
// queue until the run lets window events run.
class VentanaConClic : public printsupport::frmProgreso {
public:
    void ProcesoEnCurso(const QString& texto) override {
        frmProgreso::ProcesoEnCurso(texto);
        if (pulsado_) return;
        pulsado_ = true;
        QMetaObject::invokeMethod(cmdCancelar(), &QPushButton::click, Qt::QueuedConnection);
    }

private:
    bool pulsado_ = false;
};

// The cancel question, with what the window showed when it was asked.
class PreguntaCancelar : public ui::RecordingSink {
public:
    ui::Answer show(const ui::MessageBox& box) override {
        paso = ventana ? ventana->lblProceso()->text() : QString();
        return ui::RecordingSink::show(box);
    }
    VentanaConClic* ventana = nullptr;
    QString paso;
};

// A run of several declarations cancelled from its window and confirmed:
// it stops with its cancel line, is a failed run, delivers nothing, and
// judges no declaration that it did not finish reading.
TEST_F(Proceso, CancelClickedInTheWindowStopsTheRun) {
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        pmtest::Instalacion inst;
        inst.escribirDatos(pmtest::presentacion(r, 4, u"100000"_s, u"15000"_s));
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(idioma)}});
        auto* ventana = new VentanaConClic;
        auto progreso =
            std::make_shared<printsupport::clsGestorProgreso>(std::unique_ptr<printsupport::VistaProgreso>(ventana));
        PreguntaCancelar sink;
        sink.ventana = ventana;
        sink.answer(ui::Answer::Yes);
        ui::ScopedSink scoped(sink);
        EXPECT_NE(printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso), 0);
        EXPECT_EQ(ventana->cmdCancelar()->text(), QString::fromLatin1(*idioma == 'C' ? "&Cancelar" : "&Ezeztatu"));
        ASSERT_EQ(sink.count(), 1) << sink.summary().join(u'\n').toStdString();
        auto db = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
        printsupport::clsGestorMensajes mensajes;
        ASSERT_TRUE(mensajes.booCargarMensajes(*db, u"MI_MENSAJES"_s));
        const QString lengua = QString::fromLatin1(idioma);
        EXPECT_EQ(sink.last().text, mensajes.strMensaje(u"229"_s, u"MEN"_s, lengua).trimmed());
        // Asked while the first declaration's step showed: the click ran
        // where the run let it, at the close of that declaration.
        EXPECT_EQ(sink.paso, mensajes.strMensaje(u"149"_s, u"MEN"_s, lengua).trimmed() + u" 1"_s);
        EXPECT_TRUE(progreso->booCancelado());
        QStringList codigos;
        for (const auto& l : pmtest::leerErrores(inst.errores())) codigos << l.codigo + u' ' + l.tipo;
        EXPECT_EQ(codigos, (QStringList{u"094 MEN"_s, u"1006 GRV"_s, u"111 MEN"_s}));
        EXPECT_FALSE(QFileInfo::exists(inst.destino() + u"/RT2011"_s));
        EXPECT_FALSE(QFileInfo::exists(inst.trabajo(u"salida.pdf"_s)));
    }
}

// The module's boxes speak the run's language, their standard buttons too:
// a box made once the parameter file is read shows them in that language.
TEST_F(Proceso, StandardButtonsSpeakTheRunsLanguage) {
    const std::pair<const char*, const char*> casos[] = {{"E", "Onartu"}, {"C", "Aceptar"}, {"E", "Onartu"}};
    for (const auto& [idioma, aceptar] : casos) {
        inst.escribirDatos(buena());
        inst.escribirParametros({{u"IDIOMA"_s, QString::fromLatin1(idioma)}});
        auto progreso =
            std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        printmodule::Principal::Main(inst.parametros(), inst.programa(), progreso);
        QMessageBox caja;
        caja.addButton(QMessageBox::Ok);
        EXPECT_EQ(caja.buttons().front()->text(), QString::fromUtf8(aceptar)) << idioma;
    }
    ui::setIdioma(u"C"_s);
}

// The diagnostic copies of the exchange files in the program folder: one that
// fails (its target is a folder) shows the copy's box and leaves a warning
// naming its target; the run still succeeds, and the main program's reader of
// the error file takes it for a good one.
TEST_F(Proceso, FailedDiagnosticCopyIsAWarning) {
    struct Caso {
        const char* nombre;
        const char* bloqueado;  // the copy made impossible, if any
        QStringList codigos;    // the error file's entries
    };
    const Caso casos[] = {
        {"every copy made", nullptr, {u"094 MEN"_s, u"098 MEN"_s}},
        {"data file copy", "ZNVDAT.TXT", {u"094 MEN"_s, u"1008 AVI"_s, u"098 MEN"_s}},
        {"error file copy", "ZNVERR.TXT", {u"094 MEN"_s, u"098 MEN"_s, u"1008 AVI"_s}},
    };
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pmtest::Instalacion local;
        // The page backgrounds of the built program folder, so that the forms print.
        ASSERT_TRUE(QFile::link(QStringLiteral(TDQ_DIST_DIR "/_WMF"), local.raiz() + u"/_WMF"_s));
        if (c.bloqueado) {
            ASSERT_TRUE(QDir(local.programa()).mkdir(QString::fromLatin1(c.bloqueado)));
        }
        local.escribirDatos(buena());
        local.escribirParametros();
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        auto progreso =
            std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
        const int estado = printmodule::Principal::Main(local.parametros(), local.programa(), progreso);
        QStringList codigos;
        for (const auto& l : pmtest::leerErrores(local.errores())) codigos << l.codigo + u' ' + l.tipo;
        EXPECT_EQ(estado, 0) << codigos.join(u", "_s).toStdString()
                             << sink.summary().join(u'\n').toStdString();
        EXPECT_EQ(codigos, c.codigos);
        EXPECT_TRUE(printsupport::LeerFicheroErrores(local.errores(), *reglas).booEjecucionCorrecta());
        for (const char* copia : {"ZNVPAR.TXT", "ZNVDAT.TXT", "ZNVERR.TXT"}) {
            const bool bloqueada = c.bloqueado && qstrcmp(copia, c.bloqueado) == 0;
            EXPECT_EQ(QFileInfo(local.programa() + u'/' + QString::fromLatin1(copia)).isFile(), !bloqueada)
                << copia;
        }
        if (c.bloqueado) {
            bool nombrado = false;
            for (const auto& l : pmtest::leerErrores(local.errores()))
                if (l.codigo == u"1008"_s) nombrado = l.texto.contains(QString::fromLatin1(c.bloqueado));
            EXPECT_TRUE(nombrado);
            EXPECT_GE(sink.count(), 1);
        } else {
            EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
        }
    }
}

// In a program folder this user cannot write (installed for all users) the
// paper run makes none of its diagnostic copies, the barcode data's
// ZNVPDF.txt included: no box at any declaration, one warning for the run,
// and the run succeeds with every output.
TEST_F(Proceso, ReadOnlyProgramFolderGetsNoDiagnosticCopyAndNoBox) {
    pmtest::Instalacion local;
    ASSERT_TRUE(QFile::link(QStringLiteral(TDQ_DIST_DIR "/_WMF"), local.raiz() + u"/_WMF"_s));
    const pmtest::Campos segundo{{"NIF_RET", u"A48000012"_s}, {"NOMBRE_RET", u"TALLERES DEL NORTE SA"_s}};
    pmtest::Campos segundo8 = segundo;
    segundo8.push_back({"REF_8", u"A48000012"_s});
    local.escribirDatos({r.presentador0(), r.presentador6(), r.declarante1(), r.declarante8(), r.perceptor2(),
                         r.declarante1(segundo), r.declarante8(segundo8),
                         r.perceptor2({{"NIF_RET", u"A48000012"_s}, {"NIF_PER", u"11111111H"_s}})});
    local.escribirParametros();
    testsupport::SoloLectura soloLectura(local.programa());
    ASSERT_TRUE(soloLectura.ok());
    ui::RecordingSink sink;
    ui::ScopedSink scoped(sink);
    auto progreso =
        std::make_shared<printsupport::clsGestorProgreso>(std::make_unique<printsupport::RegistroProgreso>());
    const int estado = printmodule::Principal::Main(local.parametros(), local.programa(), progreso);
    QStringList codigos;
    for (const auto& l : pmtest::leerErrores(local.errores())) codigos << l.codigo + u' ' + l.tipo;
    EXPECT_EQ(estado, 0) << codigos.join(u", "_s).toStdString();
    EXPECT_EQ(sink.count(), 0) << sink.summary().join(u'\n').toStdString();
    EXPECT_EQ(codigos, (QStringList{u"094 MEN"_s, u"1049 AVI"_s, u"098 MEN"_s}));
    EXPECT_EQ(QDir(local.programa()).entryList(QDir::Files | QDir::Hidden),
              QStringList()) << "nothing written into the program folder";
    EXPECT_TRUE(QFileInfo::exists(local.destino() + u"/RT2011"_s));
    EXPECT_TRUE(QFileInfo::exists(local.trabajo(u"salida.pdf"_s)));
}

// A PDF file that stops taking the pages (here the module may not write a
// file past 100 kB, as on a full disk): the run fails, and its serious
// error in the error file names the file and the cause in the run's
// language, not a printer error; no cut-off PDF file is left.
TEST_F(Proceso, PdfThatCannotBeWrittenNamesTheFileAndTheCause) {
    for (const auto& [idioma, causa] : {std::pair{u"C"_s, u"No se puede grabar «%1»: supera el tamaño máximo de fichero que el sistema permite a este usuario."_s},
                                        std::pair{u"E"_s, u"Ezin da «%1» gorde: sistemak erabiltzaile honi onartzen dion fitxategi-tamaina handiena gainditzen du."_s}}) {
        inst.escribirDatos(buena());
        const QString pdf = inst.trabajo(u"salida.pdf"_s);
        QFile::remove(pdf);
        // Three copies for the interested party: the file is cut within
        // the job, with pages still to come.
        inst.escribirParametros({{u"IDIOMA"_s, idioma}, {u"COPIASINTERESADO"_s, u"3"_s}});
        const QString programa = inst.ejecutable();
        Resultado res;
        {
            testsupport::LimiteFichero limite(100'000);
            ASSERT_TRUE(limite.ok());
            res = ejecutar(programa);
        }
        EXPECT_NE(res.estado, 0) << idioma.toStdString();
        EXPECT_TRUE(res.grave()) << idioma.toStdString();
        QStringList textos, graves;
        for (const auto& l : res.lineas) {
            textos << l.texto;
            if (l.tipo == u"GRV"_s) graves << l.texto;
        }
        // The serious error that ends the run says why, as the box did.
        EXPECT_EQ(graves.filter(causa.arg(pdf)).size(), 1) << textos.join(u'\n').toStdString();
        EXPECT_TRUE(textos.filter(u"Error de impresora"_s).isEmpty()) << textos.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf)) << idioma.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf + u".part"_s)) << idioma.toStdString();
    }
}

TEST_F(Proceso, MissingDataFile) {
    inst.escribirParametros({{u"FICHERODATOS"_s, inst.trabajo(u"no-existe.txt"_s)}});
    const Resultado res = ejecutar();
    EXPECT_NE(res.estado, 0);
    ASSERT_EQ(res.lineas.size(), 1u);
    EXPECT_EQ(res.lineas[0].codigo, u"1002"_s);
    EXPECT_TRUE(res.grave());
}

}  // namespace

// A paper run of one return whose payees fill several list sheets, without a
// presenter: the bar rises within the return as its pages are composed and
// again as each copy prints, never past 100 %, and the step shown is the
// copy then being worked on: the administration copy's text comes back once
// its labels are composed, while that copy prints.
TEST_F(Proceso, ProgressRisesWithinTheReturnUnderTheCopyBeingPrinted) {
    constexpr int kPerceptores = 150;
    const QString ret = u"B12345674"_s;
    const QString total = QString::number(qint64(kPerceptores) * 100000);
    QStringList datos{r.declarante1({{"NIF_RET", ret},
                                     {"TOT_PER", QString::number(kPerceptores)},
                                     {"IMP_TOT_PER_IMPORTE", total},
                                     {"IMP_TOT_RET_ING_CUENTA", QString::number(qint64(kPerceptores) * 15000)}}),
                      r.declarante8({{"NIF_RET", ret}, {"REF_8", ret}, {"ENERO", total}, {"TOTAL", total}})};
    for (int i = 0; i < kPerceptores; ++i) {
        const int numero = 30000000 + i;
        datos << r.perceptor2({{"NIF_RET", ret},
                               {"NIF_PER", QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23])},
                               {"NOMBRE_PER", u"GARCIA LOPEZ PERCEPTOR %1"_s.arg(i + 1, 3, 10, QLatin1Char('0'))}});
    }
    auto reglas = jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    printsupport::clsGestorMensajes mensajes;
    ASSERT_TRUE(mensajes.booCargarMensajes(*reglas, u"MI_MENSAJES"_s));
    for (const char* idioma : {"C", "E"}) {
        SCOPED_TRACE(idioma);
        const QString lengua = QString::fromLatin1(idioma);
        pmtest::Instalacion local;
        ASSERT_TRUE(QFile::link(QStringLiteral(TDQ_DIST_DIR "/_WMF"), local.raiz() + u"/_WMF"_s));
        local.escribirDatos(datos);
        local.escribirParametros({{u"IDIOMA"_s, lengua}});
        auto* registro = new printsupport::RegistroProgreso;
        auto progreso =
            std::make_shared<printsupport::clsGestorProgreso>(std::unique_ptr<printsupport::VistaProgreso>(registro));
        ui::RecordingSink sink;
        ui::ScopedSink scoped(sink);
        const int estado = printmodule::Principal::Main(local.parametros(), local.programa(), progreso);
        QStringList codigos;
        for (const auto& l : pmtest::leerErrores(local.errores())) codigos << l.codigo + u' ' + l.tipo + u' ' + l.texto;
        ASSERT_EQ(estado, 0) << codigos.join(u'\n').toStdString() << sink.summary().join(u'\n').toStdString();
        const auto texto = [&](const char* codigo) {
            return mensajes.strMensaje(QString::fromLatin1(codigo), u"MEN"_s, lengua).trimmed();
        };
        // The printing part of the run, as steps each with the bar values
        // shown under it.
        struct Tramo {
            QString texto;
            std::vector<int> valores;
        };
        std::vector<Tramo> tramos;
        bool salidas = false;
        for (const auto& p : registro->pasos) {
            using Tipo = printsupport::RegistroProgreso::Paso::Tipo;
            if (p.tipo == Tipo::ProcesoEnCurso && p.texto == texto("400")) salidas = true;
            if (!salidas) continue;
            if (p.tipo == Tipo::ProcesoEnCurso && (tramos.empty() || tramos.back().texto != p.texto))
                tramos.push_back({p.texto, {}});
            else if (p.tipo == Tipo::Porcentaje && !tramos.empty())
                tramos.back().valores.push_back(p.texto.isEmpty() ? 0 : p.texto.chopped(1).toInt());
        }
        QStringList orden;
        for (auto& tr : tramos) {
            orden << tr.texto;
            // The bar emptied for the next step, before that step's text.
            while (tr.valores.size() > 1 && tr.valores.back() == 0) tr.valores.pop_back();
        }
        for (const auto& tr : tramos)
            for (int v : tr.valores) EXPECT_LE(v, 100) << tr.texto.toStdString();
        ASSERT_GE(tramos.size(), 2u);
        // The administration copy composed: several values on the way, the
        // copy's printing still ahead.
        const std::vector<int>& compuesta = tramos[1].valores;
        EXPECT_GE(compuesta.size(), 3u);
        EXPECT_TRUE(std::is_sorted(compuesta.begin(), compuesta.end()));
        EXPECT_LT(compuesta.back(), 100);
        if (compuesta.size() >= 2) {
            EXPECT_GT(compuesta.back(), compuesta[1]);
        }
        // The steps in order (the end of the run follows the copies).
        const QStringList esperado{texto("400"), texto("401"), texto("404"), texto("401"), texto("402")};
        ASSERT_EQ(orden.mid(0, 5).join(u" | "_s).toStdString(), esperado.join(u" | "_s).toStdString());
        // The administration copy printing, then the interested party's copy
        // composed and printed: each rises, past several values, to 100.
        for (size_t i : {size_t(3), size_t(4)}) {
            SCOPED_TRACE(tramos[i].texto.toStdString());
            const std::vector<int>& v = tramos[i].valores;
            ASSERT_GE(v.size(), 3u);
            EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
            EXPECT_EQ(v.back(), 100);
        }
        EXPECT_TRUE(QFileInfo::exists(local.trabajo(u"salida.pdf"_s)));
    }
}
