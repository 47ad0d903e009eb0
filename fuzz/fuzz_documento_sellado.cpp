// Sealed documents (.znv): any file is loaded without harm and leaves no
// temporary file and nothing outside the print library; a document made of
// the input's lines as print records that saves gives back, loaded again,
// the same records.
#include "FuzzSupport.h"
#include "clsServicioZip.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "sealed/IDescargaFTP.h"
#include "sealed/clsDocZNV.h"
#include "sealed/clsGesDocZNV.h"

namespace {

// No server: nothing is ever fetched.
class SinServidor : public printengine::IDescargaFTP {
public:
    QString strURL() const override { return url_; }
    void setStrURL(const QString& v) override { url_ = v; }
    void setStrUsuario(const QString&) override {}
    void setStrPassword(const QString&) override {}
    void NuevaTransferencia() override { n_ = 0; }
    void AgregarArchivo(const QString&, const QString&, const QString&, bool) override { ++n_; }
    qint32 lngNumArchivos() const override { return n_; }
    bool booRecuperarArchivos(bool, bool& realizado, const QString&, vb::CollectionRef&) override {
        realizado = false;
        return false;
    }

private:
    QString url_;
    qint32 n_ = 0;
};

printengine::clsGesDocZNV& gestor() {
    static printengine::clsGesDocZNV* g = [] {
        auto* r = new printengine::clsGesDocZNV;
        r->setObjInterfaz(std::make_shared<general::clsServicioZip>());
        r->setObjDTB(fuzz::reglas());
        r->setObjFTP(std::make_shared<SinServidor>());
        r->fabricaFTP = [] { return std::make_shared<SinServidor>(); };
        r->setStrBiblioteca(fuzz::entorno().ruta(QStringLiteral("biblioteca")));
        return r;
    }();
    return *g;
}

QByteArray rim(printengine::clsDocZNV& d) {
    QString f;
    vb::CollectionRef log;
    if (!d.booGenerarFicheroRIM(f, log)) return QByteArray("(no records file)");
    QFile fichero(f);
    const QByteArray b = fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray();
    fichero.close();
    QFile::remove(f);
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzz::una([&] {
        printengine::B_FUN_IMAGEN::setBooLogActivo(true);  // the run log tells why a step failed
        const QString tmp = fuzz::entorno().ruta(QStringLiteral("tmp"));
        const QString biblioteca = fuzz::entorno().ruta(QStringLiteral("biblioteca"));
        const QStringList antes = fuzz::arbol(fuzz::entorno().ruta(QString()));
        const QString znv = fuzz::entorno().ruta(QStringLiteral("doc.znv"));
        QFile::remove(znv);
        const QByteArray resto = fuzz::bytes(data + 1, size - 1);
        if (data[0] % 2 == 0) {
            // A file as it comes.
            fuzz::entorno().escribir(QStringLiteral("doc.znv"), resto);
            vb::CollectionRef docs;
            gestor().booCargar(znv, docs);
        } else {
            // The input's lines as the records of a document.
            auto d = std::make_shared<printengine::clsDocZNV>();
            for (const QString& l : platform::fromCp1252(resto).split(QStringLiteral("\r\n")))
                if (!d->booAgregarRegistroImpresion(l)) return;
            if (d->booGuardar(znv, gestor())) {
                vb::CollectionRef docs;
                fuzz::exigir(gestor().booCargar(znv, docs) && docs && docs->Count() >= 1,
                             "a saved document loads", QString::fromLatin1(rim(*d)));
                auto leido = docs->Item(1).asObjectOf<printengine::clsDocZNV>();
                fuzz::exigir(docs->Count() == 1 && rim(*leido) == rim(*d),
                             "a saved document gives back the same records");
            }
        }
        fuzz::exigir(fuzz::vaciar(tmp).isEmpty(), "no temporary file is left");
        // Only the document itself, the library and the run logs are new.
        QFile::remove(znv);
        QDir(biblioteca).removeRecursively();
        QStringList nuevos;
        for (const QString& n : fuzz::arbol(fuzz::entorno().ruta(QString())))
            if (!antes.contains(n) && !n.endsWith(QStringLiteral(".LOG"), Qt::CaseInsensitive)) nuevos << n;
        fuzz::exigir(nuevos.isEmpty(), "nothing is written outside the library");
    });
    return 0;
}
