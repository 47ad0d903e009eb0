// The print module's error file: any file is read without harm and the same
// way twice, a run read as correct was read whole; and the entries the
// error manager writes from the input's texts read back as so many entries,
// the code and type of the last one that is no warning (warnings after the
// end line do not change how the run ended), and a serious error when one
// was written.
#include "ClsGestorErrores.h"
#include "FuzzSupport.h"
#include "LecturaFicheroErrores.h"

namespace {

const records::clsProcesadorFicheros& formatos() {
    static records::clsProcesadorFicheros* f = [] {
        auto* p = new records::clsProcesadorFicheros;
        fuzz::exigir(p->booFormatos_Cargar(*fuzz::reglas(), QStringLiteral("MI_FORMATO_LOG")),
                     "the error file layout loads");
        return p;
    }();
    return *f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        const QString fichero =
            fuzz::entorno().escribir(QStringLiteral("ZNVERR.TXT"), fuzz::bytes(data, size));
        const auto r = printsupport::LeerFicheroErrores(fichero, formatos());
        const auto otra = printsupport::LeerFicheroErrores(fichero, formatos());
        fuzz::exigir(r.booLeido == otra.booLeido && r.lngEntradas == otra.lngEntradas &&
                         r.strCodigoFinal == otra.strCodigoFinal &&
                         r.booHayErrorGrave == otra.booHayErrorGrave,
                     "a file reads the same way twice");
        fuzz::exigir(r.booLeido == r.strFallo.isEmpty(), "a file is read whole or its failure is told");
        if (r.booEjecucionCorrecta())
            fuzz::exigir(r.booLeido && !r.booHayErrorGrave, "a correct run was read whole");

        // Entries written by the error manager.
        const QString escrito = fuzz::entorno().ruta(QStringLiteral("escrito.txt"));
        QFile::remove(escrito);
        printsupport::ClsGestorErrores g;
        g.lngNumMaximoAvisos(1000);
        g.lngNumMaximoErrores(1000);
        g.lngNumMaximoMensajes(1000);
        if (!g.booInicializar(*fuzz::reglas(), QStringLiteral("MI_FORMATO_LOG"))) return;
        g.strFicheroErrores(escrito);
        if (!g.booAbrirFicErrores()) return;
        static const QString tipos[] = {QStringLiteral("GRV"), QStringLiteral("AVI"), QStringLiteral("MEN")};
        qint32 escritas = 0;
        bool grave = false;
        QString codigo, tipo;
        const QStringList trozos = fuzz::texto(data, size).split(u'|');
        for (qsizetype i = 0; i + 1 < trozos.size() && escritas < 20; i += 2) {
            const QString& t = trozos[i];
            const QString c =
                QStringLiteral("%1").arg(t.isEmpty() ? 0 : t.at(0).unicode() % 1000, 3, 10, QChar(u'0'));
            const QString ti = tipos[t.size() % 3];
            if (!g.booActualizarFicheroErrores(qint32(i), c, ti, trozos[i + 1], t.left(40))) {
                g.booCerrarFicErrores();
                return;
            }
            ++escritas;
            grave = grave || ti == u"GRV";
            if (ti != u"AVI") {
                codigo = c;
                tipo = ti;
            }
        }
        g.booCerrarFicErrores();
        const auto leido = printsupport::LeerFicheroErrores(escrito, formatos());
        fuzz::exigir(leido.booLeido, "what the error manager writes reads whole");
        fuzz::exigir(leido.lngEntradas == escritas, "every entry written reads back as one entry");
        fuzz::exigir(leido.booHayErrorGrave == grave, "a serious error written reads back as one");
        fuzz::exigir(leido.strCodigoFinal == codigo && leido.strTipoFinal == tipo,
                     "the last entry that is no warning reads back with its code and type");
    });
    return 0;
}
