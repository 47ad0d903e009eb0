// IMP containers: the input, sealed with the program's key so that its
// header and parts are read, is read without harm and leaves no extracted
// background behind; a container that reads gives, written again from what
// was read, the same records, backgrounds and variables.
#include "FuzzSupport.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/clsZnvMD5.h"
#include "sealed/clsFicIMP.h"

namespace {

// What is compared between a container and its rewritten copy. The input is sealed in place,
// loaded and gathered into this struct; its records go to a text file and its backgrounds to a
// list, a second object writes a new container from them, and a third loads that one to be
// gathered again. Equality covers order as well as values.
struct Leido {
    QStringList registros, variables;
    QList<QPair<QString, QByteArray>> fondos;
    bool operator==(const Leido&) const = default;
};

// A file that does not open gives empty bytes, just as an empty file does.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Call it while the container object is alive: the backgrounds are read from the extracted files,
// which go with the object. The records collection must be set, while the other two may be null
// and then count as empty.
Leido contenido(const printengine::clsFicIMP& imp) {
    Leido r;
    for (const auto& e : imp.colRegsRIM()->entries()) r.registros << e.value.toStr();
    if (imp.colVariables())
        for (const auto& e : imp.colVariables()->entries())
            r.variables << e.value.asCollection()->Text(QStringLiteral("NOMBRE")) + u'=' +
                               e.value.asCollection()->Text(QStringLiteral("VALOR"));
    // Pairs each key with the file's bytes and not its path, so that two containers extracted to
    // different paths can still compare equal.
    if (imp.colArchivosWMF())
        for (const auto& e : imp.colArchivosWMF()->entries())
            r.fondos.append({e.key, leer(e.value.asCollection()->Text(QStringLiteral("ARCHIVO")))});
    return r;
}

// The layout is loaded before the container, and a layout that fails stops the load. The log and
// the save flag are dropped, so the caller learns only whether both steps succeeded.
bool cargar(printengine::clsFicIMP& imp, const QString& fichero) {
    vb::CollectionRef log;
    bool guardar = false;
    return imp.booCargarFormato(*fuzz::reglas(), log, QStringLiteral("FORMATO_ZNV")) &&
           imp.booCargar(fichero, nullptr, guardar, log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        printengine::B_FUN_IMAGEN::setBooLogActivo(true);  // the run log tells why a step failed
        const QString tmp = fuzz::entorno().ruta(QStringLiteral("tmp"));
        const QString fichero = fuzz::entorno().escribir(QStringLiteral("a.imp"), fuzz::bytes(data, size));
        printengine::clsZnvMD5 sello;
        sello.setBooUtilizarTemporal(false);
        if (!sello.booCodificarFichero(fichero)) return;
        Leido primero;
        bool leido = false;
        {
            printengine::clsFicIMP imp;
            leido = cargar(imp, fichero);
            // A container that loads without records or without a backgrounds collection is not
            // rewritten; it goes straight to the check of the temporary folder.
            if (leido && imp.colRegsRIM() && imp.colArchivosWMF()) {
                primero = contenido(imp);
                // Written again from what was read.
                const QString rim = fuzz::entorno().ruta(QStringLiteral("regs.txt"));
                QFile f(rim);
                fuzz::exigir(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the records file opens");
                // One record per line, in code page 1252 and ended by CR LF; the number of records
                // is passed to the writer separately.
                for (const QString& r : primero.registros) f.write(platform::toCp1252(r) + "\r\n");
                // Closing flushes the records to disk before the writer is given the path.
                f.close();
                auto wmf = vb::Collection::create();
                // Each item points to the file that imp extracted, so imp has to outlive the
                // writing below. Items are added without a key, in the order they were read.
                for (const auto& e : imp.colArchivosWMF()->entries()) {
                    auto item = vb::Collection::create();
                    item->Add(e.key, QStringLiteral("CODIGO"));
                    item->Add(e.value.asCollection()->Text(QStringLiteral("ARCHIVO")),
                              QStringLiteral("FICHERO"));
                    wmf->Add(vb::Variant(item));
                }
                printengine::clsFicIMP escritor;
                vb::CollectionRef log;
                QString otro = fuzz::entorno().ruta(QStringLiteral("b.imp"));
                // A copy left by an earlier input could otherwise be read back as this run's
                // result.
                QFile::remove(otro);
                const bool escrito =
                    escritor.booCargarFormato(*fuzz::reglas(), log, QStringLiteral("FORMATO_ZNV")) &&
                    escritor.booGenerarFichero(rim, qint32(primero.registros.size()), wmf, imp.colVariables(),
                                               otro, log);
                QStringList informe;
                // The log is tested first because the reference starts out null.
                if (log)
                    for (const auto& e : log->entries()) informe << e.value.toStr();
                fuzz::exigir(escrito, "what was read can be written again", informe.join(u'\n'));
                printengine::clsFicIMP segundo;
                fuzz::exigir(cargar(segundo, otro), "a container written again reads");
                const Leido otraVez = contenido(segundo);
                fuzz::exigir(otraVez == primero, "records, backgrounds and variables come back the same",
                             primero.registros.join(u'\n') + u'\n' + primero.variables.join(u'\n') +
                                 QStringLiteral("\n--\n") + otraVez.registros.join(u'\n') + u'\n' +
                                 otraVez.variables.join(u'\n'));
            }
        }
        // The extracted backgrounds go with the objects.
        fuzz::exigir(fuzz::vaciar(tmp).isEmpty(), "no extracted background is left in the temporary folder");
    });
    return 0;
}
