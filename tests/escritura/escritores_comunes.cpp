// The writers of the common routines: the file copy, the INI entry, the
// "PDF file" printer.
#include "B_Utilidades_Comun.h"
#include "Escritores.h"
#include "F_ARBOL_ERRORES.h"
#include "ZNG_FIC.h"
#include "printfile/Impresoras.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

using escritura::Resultado;

using escritura::Cajas;

// The source of a copy, beside the writer's folder.
QString origen(const QString& carpeta) { return QFileInfo(carpeta).absolutePath() + u"/origen.dat"_s; }

// Runs as the `preparar` step of the three copy writers, which read this file through origen().
// The buffer length is cast to int, so `tamano` must fit in one; zero leaves an empty file.
void ponerOrigen(const QString& carpeta, qint64 tamano) {
    QFile f(origen(carpeta));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray b(int(tamano), 'c');
    // 97 and 26 share no factor, so the marks go through all 26 letters before repeating: 'A' at
    // 0, 'T' at 97 (97 % 26 = 19), 'M' at 194.
    for (qint64 i = 0; i < tamano; i += 97) b[int(i)] = char('A' + i % 26);
    f.write(b);
}

// `cajas` must exist before the copy starts, or the boxes it shows would not be recorded.
Resultado copia(bool (*copiar)(const QString&, const QString&), const QString& carpeta, const QString& nombre) {
    Cajas cajas;
    Resultado r;
    r.ok = copiar(origen(carpeta), carpeta + u'/' + nombre);
    r.mensajes = cajas.textos();
    return r;
}

// Lines of numbers that do not compress much: about `tamano` bytes of PDF.
QStringList lineas(qint64 tamano) {
    QStringList l;
    // The fixed seed gives the same lines for the same size on every run.
    QRandomGenerator g(7);
    // Counts 40 bytes a line, never under three lines: 4000 gives 100, 0 gives 3.
    const qint64 n = std::max<qint64>(3, tamano / 40);
    for (qint64 i = 0; i < n; ++i) l << u"%1 %2 %3"_s.arg(g.generate()).arg(g.generate()).arg(g.generate());
    return l;
}

// The trailing values are positional, from `mensaje` on: the fourth flag, true for the work copy,
// is `sinEspera`. Each file name must match the one its lambda writes.
const escritura::Registro registro({
    {"file copy", u"TDQ73W111.BAK"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return copia(&ZNG_FIC::booCopiarFichero, carpeta, u"TDQ73W111.BAK"_s);
     },
     {}, false, false, false, false, ponerOrigen},
    {"work copy", u"ZNVDAT.TXT"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return copia(&ZNG_FIC::booCopiarFicheroTrabajo, carpeta, u"ZNVDAT.TXT"_s);
     },
     {}, false, false, false, true, ponerOrigen},
    {"database copy", u"TDQ73W11.MDB"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return copia(&ZNG_FIC::booReemplazarFichero, carpeta, u"TDQ73W11.MDB"_s);
     },
     {}, false, false, false, false, ponerOrigen},
    {"INI entry", u"TDQ73_2011.INI"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         Cajas cajas;
         B_Utilidades_Comun::GrabarIniRuta(carpeta + u"/TDQ73_2011.INI"_s, u"Instalacion"_s, u"Tipo"_s, u"RED"_s);
         Resultado r;
         r.mensajes = cajas.textos();
         // Success here means that no box was shown.
         r.ok = r.mensajes.isEmpty();
         return r;
     },
     {}, true},
    {"PDF file printer", u"listado.pdf"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Cajas cajas;
         Resultado r;
         auto d = printengine::Impresoras::impresoraPorNombre(u"PDF:"_s + carpeta + u"/listado.pdf"_s);
         if (d) {
             const bool impreso = filing::ImprimirLineas(*d, lineas(tamano), 8, filing::AjusteLineas::Paginas);
             // The completion check stands first so that it runs even when printing returned
             // false.
             r.ok = printengine::Impresoras::booImpresionCompleta(*d) && impreso;
         }
         r.mensajes = cajas.textos();
         return r;
     }},
});

}  // namespace
