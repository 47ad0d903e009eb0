// The writers of the print module and of the record engine: the disk copy of
// a paper run and the internet file of an internet run (the built program,
// as the main program starts it), an entry of the run's error file, a
// sequential file and a line file (listing).
#include "ClsGestorErrores.h"
#include "Entorno.h"
#include "Escritores.h"
#include "FicherosSecuenciales.h"
#include "clsProcesadorFicheros.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace escritura_impresion {

using escritura::Resultado;

using escritura::Cajas;

// One program folder for every run of the table (laid out once).
struct Modulo {
    pmtest::Instalacion inst;
    QString programa = inst.ejecutable();
    pmtest::Registros r;
};
Modulo& modulo() {
    static Modulo m;
    return m;
}

// About `tamano` bytes of filing records: one declaration with as many payees.
QStringList datos(qint64 tamano) {
    Modulo& m = modulo();
    const int n = int(std::max<qint64>(1, tamano / 500 - 2));
    const QString total = QString::number(qint64(n) * 100000);
    QStringList d = {m.r.declarante1({{"TOT_PER", QString::number(n)},
                                      {"IMP_TOT_PER_IMPORTE", total},
                                      {"IMP_TOT_RET_ING_CUENTA", QString::number(qint64(n) * 15000)}}),
                     m.r.declarante8({{"ENERO", total}, {"TOTAL", total}})};
    for (int i = 0; i < n; ++i) {
        const int numero = 30000000 + i;
        d << m.r.perceptor2({{"NIF_PER", QString::number(numero) + QChar(u"TRWAGMYFPDXBNJZSQVHLCKE"[numero % 23])},
                             {"IMP_PERC_INT", u"100000"_s},
                             {"RETEN_PRACT", u"15000"_s}});
    }
    return d;
}

// A run of the print module with these parameters: what its error file says
// and what it writes to its standard error (its boxes, without a display).
Resultado ejecutar(const QMap<QString, QString>& parametros, qint64 tamano, const QProcessEnvironment& entorno) {
    Modulo& m = modulo();
    m.inst.escribirDatos(datos(tamano));
    // The run speaks the user's language.
    QMap<QString, QString> p = parametros;
    p.insert(u"IDIOMA"_s, ui::idioma());
    m.inst.escribirParametros(p);
    QProcess programa;
    QProcessEnvironment env = entorno;
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    programa.setProcessEnvironment(env);
    programa.start(m.programa, {m.inst.parametros()});
    Resultado r;
    if (!programa.waitForFinished(120000)) {
        programa.kill();
        programa.waitForFinished();
    }
    // A run ended by a signal has the shell's status for it.
    r.estado = programa.exitStatus() == QProcess::NormalExit ? programa.exitCode() : 128 + programa.exitCode();
    r.ok = r.estado == 0;
    for (const auto& l : pmtest::leerErrores(m.inst.errores())) r.mensajes << l.texto;
    r.mensajes << QString::fromLocal8Bit(programa.readAllStandardError());
    return r;
}

// The error file's layout, from the rules database.
std::shared_ptr<jet::Database> reglas() {
    static std::shared_ptr<jet::Database> db =
        jet::Database::open(testsupport::distFile(u"TDQ73R11.MDB"_s), false, true);
    return db;
}

// Lines of text of about `tamano` bytes in all.
QStringList lineas(qint64 tamano) {
    QStringList l;
    for (qint64 i = 0, n = std::max<qint64>(1, tamano / 50); i < n; ++i)
        l << u"LINEA %1 DE UN FICHERO SECUENCIAL DEL MODULO"_s.arg(i, 6, 10, QLatin1Char('0'));
    return l;
}

const escritura::Registro registro({
    {"disk copy of a paper run", u"RT2011"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment& entorno) {
         // No printed copies: the run's output is its disk copy.
         return ejecutar({{u"UNIDAD"_s, carpeta}, {u"COPIASINTERESADO"_s, u"0"_s}, {u"COPIASADMINISTRACION"_s, u"0"_s}},
                         tamano, entorno);
     },
     {}, false, true, false, false, {}, false, true},
    {"internet file of an internet run", u"2011Q73.Q73"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment& entorno) {
         return ejecutar({{u"FICHEROINTERNET"_s, carpeta + u"/2011Q73.Q73"_s}}, tamano, entorno);
     },
     {}, true, true},
    {"error file entry", u"ZNVERR.TXT"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Cajas cajas;
         Resultado r;
         printsupport::ClsGestorErrores errores;
         if (!errores.booInicializar(*reglas(), u"MI_FORMATO_LOG"_s)) return r;
         errores.strFicheroErrores(carpeta + u"/ZNVERR.TXT"_s);
         // A serious error of a run whose error file was closed: appended.
         const QString texto = lineas(tamano).join(u' ');
         r.ok = errores.booGrabarError(*printsupport::ClsGestorErrores::colEntrada(0, u"1007"_s, u"GRV"_s, texto, {}));
         r.mensajes = cajas.textos();
         return r;
     },
     {}, false, false, false, false, {}, true},
    {"sequential file", u"ZNV_ENVIO.tmp"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Resultado r;
         try {
             const int n = printsupport::intAbrirFichero(carpeta + u"/ZNV_ENVIO.tmp"_s, printsupport::ModoFichero::Escritura);
             bool escrito = true;
             for (const QString& l : lineas(tamano)) {
                 try {
                     printsupport::EscribirTexto(n, l);
                 } catch (const vb::Error& e) {
                     r.mensajes << e.description();
                     escrito = false;
                 }
             }
             printsupport::CerrarFichero(n);
             r.ok = escrito;
         } catch (const vb::Error& e) {
             r.mensajes << e.description();
         }
         return r;
     }},
    {"line file of a listing", u"FORMATOS.TXT"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Cajas cajas;
         Resultado r;
         vb::Collection datos;
         for (const QString& l : lineas(tamano)) datos.Add(l);
         records::clsProcesadorFicheros p;
         r.ok = p.booCOL_FTX(carpeta + u"/FORMATOS.TXT"_s, datos);
         r.mensajes = cajas.textos();
         return r;
     }},
});

}  // namespace escritura_impresion
