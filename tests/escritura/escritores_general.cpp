// The writers of the general library and the help viewer: the zip service's
// archive, file and folder, the implode stream and its extraction, the copy
// without a box, and the help page printed to a PDF file.
#include "Escritores.h"
#include "F_INTERNET.h"
#include "ZNG_FIC.h"
#include "clsCompresorPkware.h"
#include "clsCompresorZip.h"
#include "clsServicioZip.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Collection.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

// A namespace of its own: the files of this folder are built together.
namespace escritores_general {

using escritura::Resultado;

using escritura::Cajas;

// Beside the writer's folder, outside it.
QString fuera(const QString& carpeta, const QString& nombre) {
    return QFileInfo(carpeta).absolutePath() + u'/' + nombre;
}

// Bytes that do not compress: an archive of them is as large as they are.
QByteArray azar(qint64 tamano) {
    QByteArray b(int(tamano), '\0');
    QRandomGenerator g(11);
    for (char& c : b) c = char(g.bounded(256));
    return b;
}

void poner(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(contenido);
}

// The source file of the writers that read one.
void ponerOrigen(const QString& carpeta, qint64 tamano) {
    poner(fuera(carpeta, u"origen.dat"_s), azar(tamano));
}

// An archive of one member, "contenido.dat", of about `tamano` bytes.
void ponerArchivo(const QString& carpeta, qint64 tamano) {
    const QString contenido = fuera(carpeta, u"contenido.dat"_s);
    poner(contenido, azar(tamano));
    general::clsCompresorZip zip;
    zip.AddFile(contenido);
    zip.booComprimir(fuera(carpeta, u"archivo.zip"_s));
}

void ponerComprimido(const QString& carpeta, qint64 tamano) {
    ponerOrigen(carpeta, tamano);
    general::clsCompresorPkware().bPKWCompress(fuera(carpeta, u"origen.dat"_s),
                                               fuera(carpeta, u"origen.dcl"_s));
}

// A call of the zip service; its log lines are what the caller is told.
Resultado servicio(const QString& operacion, const std::vector<std::pair<QString, QString>>& parametros) {
    Cajas cajas;
    vb::Collection p;
    for (const auto& [clave, valor] : parametros) p.Add(vb::Variant(valor), clave);
    vb::CollectionRef log = vb::Collection::create();
    Resultado r;
    const bool activo = printengine::B_FUN_IMAGEN::booLogActivo();
    printengine::B_FUN_IMAGEN::setBooLogActivo(true);
    r.ok = general::clsServicioZip().booEjecutarServicio(u"ZIP"_s, operacion, p, log);
    printengine::B_FUN_IMAGEN::setBooLogActivo(activo);
    for (int i = 1; i <= log->Count(); ++i) r.mensajes << log->Text(i);
    r.mensajes << cajas.textos();
    return r;
}

// What a caller of the implode routines tells the user: the cause, naming the file.
Resultado implode(bool ok, const std::optional<platform::Causa>& causa, const QString& destino) {
    Resultado r;
    r.ok = ok;
    if (causa) r.mensajes << platform::strCausa(*causa, destino);
    return r;
}

// Lines of text of about `tamano` bytes, for a page to print.
QString texto(qint64 tamano) {
    QString t;
    QRandomGenerator g(5);
    while (t.size() < tamano / 3) t += u"%1 %2 %3\n"_s.arg(g.generate()).arg(g.generate()).arg(g.generate());
    return t;
}

const escritura::Registro registro({
    {"zip service archive",
     u"envio.zip"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return servicio(u"COMPRIMIR"_s, {{u"FICHERO"_s, fuera(carpeta, u"origen.dat"_s)},
                                          {u"FIC_ZIP"_s, carpeta + u"/envio.zip"_s}});
     },
     {},
     false,
     false,
     false,
     false,
     ponerOrigen},
    {"zip service file",
     u"salida.dat"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return servicio(u"DESCOMPRIMIR"_s, {{u"FIC_ZIP"_s, fuera(carpeta, u"archivo.zip"_s)},
                                             {u"FICHERO"_s, carpeta + u"/salida.dat"_s}});
     },
     {},
     false,
     false,
     false,
     false,
     ponerArchivo},
    {"zip service folder",
     u"contenido.dat"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         return servicio(u"DESCOMPRIMIR_CARPETA"_s,
                         {{u"FIC_ZIP"_s, fuera(carpeta, u"archivo.zip"_s)}, {u"CARPETA"_s, carpeta}});
     },
     {},
     false,
     false,
     true,
     false,
     ponerArchivo},
    {"implode stream",
     u"cuerpo.dcl"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         std::optional<platform::Causa> causa;
         const QString destino = carpeta + u"/cuerpo.dcl"_s;
         const bool ok =
             general::clsCompresorPkware().bPKWCompress(fuera(carpeta, u"origen.dat"_s), destino, &causa);
         return implode(ok, causa, destino);
     },
     {},
     false,
     false,
     false,
     true,
     ponerOrigen},
    {"implode extraction",
     u"TDQ73W11.MDB"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         std::optional<platform::Causa> causa;
         const QString destino = carpeta + u"/TDQ73W11.MDB"_s;
         const bool ok = general::clsCompresorPkware().bPKWExtractDeclarado(fuera(carpeta, u"origen.dcl"_s),
                                                                            destino, tamano, &causa);
         return implode(ok, causa, destino);
     },
     {},
     false,
     false,
     false,
     false,
     ponerComprimido},
    {"copy without a box",
     u"TDQ73W11.MDB"_s,
     [](const QString& carpeta, qint64, const QProcessEnvironment&) {
         Resultado r;
         const QString porque =
             ZNG_FIC::strCopiarSinAviso(fuera(carpeta, u"origen.dat"_s), carpeta + u"/TDQ73W11.MDB"_s);
         r.ok = porque.isEmpty();
         if (!r.ok) r.mensajes << porque;
         return r;
     },
     {},
     false,
     false,
     false,
     false,
     ponerOrigen},
    {"help page printed to a PDF file", u"ayuda.pdf"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Cajas cajas;
         help::F_INTERNET v;
         v.strIdioma = ui::idioma();
         v.Explorador->setPlainText(texto(tamano));
         v.pedirImpresora = [&] { return u"PDF:"_s + carpeta + u"/ayuda.pdf"_s; };
         v.ButtonClick(u"IMPRIMIR"_s);
         Resultado r;
         r.mensajes = cajas.textos();
         r.ok = r.mensajes.isEmpty() && cajas.sink.outputs().size() == 1;
         return r;
     }},
});

}  // namespace escritores_general
