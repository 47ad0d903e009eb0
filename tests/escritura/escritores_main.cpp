// The writers of the main program's runs: the filing run's data file written
// again from its start; and what the other tests of this folder share, the
// main program's managers and a certificate.
#include "../cert/Entorno.h"
#include "Escritores.h"
#include "filing/ClsPresentacion.h"
#include "model/CargaGlobales.h"
#include "model/ClsM6RK.h"
#include "ui/MessageSink.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;

// A namespace of its own: the files of this folder are built together.
namespace escritores_main {

using escritura::Resultado;

using escritura::Cajas;

// Records of 500 characters, about `tamano` bytes of them.
vb::Collection registros(qint64 tamano) {
    vb::Collection r;
    QRandomGenerator g(3);
    for (qint64 n = 0; n < std::max<qint64>(1, tamano / 502); ++n)
        r.Add(u"2"_s + QString::number(g.generate64()).leftJustified(499, u'X'));
    return r;
}

// The main program's managers over copies of the built databases, made once.
model::Globales& globales() {
    static QTemporaryDir dir;
    static std::unique_ptr<model::Globales> g = [] {
        ui::RecordingSink sink;
        ui::ScopedSink ambito(sink);
        const QString programa = dir.filePath(u"programa"_s);
        QDir().mkpath(programa);
        testsupport::copyDist(u"TD6RKR11.MDB"_s, programa);
        testsupport::copyDist(u"TDQ73R11.MDB"_s, programa);
        auto nuevo = std::make_unique<model::Globales>();
        nuevo->strCarpetaTrabajo = dir.path();
        if (!model::booCargarGlobales(*nuevo, programa, testsupport::copyDist(u"TDQ73W11.MDB"_s, dir.path())))
            ADD_FAILURE() << "the managers do not load: " << sink.summary().join(u'\n').toStdString();
        return nuevo;
    }();
    return *g;
}

// One certificate: a withholder, a payee, the run's values and a box.
vb::Collection certificado() {
    using certtest::Nuevo;
    using certtest::Poner;
    auto ret = Nuevo("RETENEDOR");
    Poner(*ret, "RETENEDOR", "NIF", u"A20000001"_s);
    Poner(*ret, "RETENEDOR", "NOMBRE", u"TALLERES ARRATE SL"_s);
    Poner(*ret, "RETENEDOR", "CP", u"1001"_s);
    Poner(*ret, "RETENEDOR", "PROVINCIA_COD", u"1"_s);
    auto per = Nuevo("PERCEPTOR");
    Poner(*per, "PERCEPTOR", "NIF", u"87654321X"_s);
    Poner(*per, "PERCEPTOR", "NOMBRE", u"GARCIA LOPEZ JUAN"_s);
    auto otros = Nuevo("OTROS");
    Poner(*otros, "OTROS", "MODELO", u"6RK"_s);
    Poner(*otros, "OTROS", "IDIOMA", u"C"_s);
    Poner(*otros, "OTROS", "EJERCICIO", qint32(2011));
    auto dec = Nuevo("DEC_6RK");
    Poner(*dec, "DEC_6RK", "EJERCICIO", qint32(2011));
    Poner(*dec, "DEC_6RK", "M6RK_RI_1", certtest::eur("1000.00"));
    vb::Collection grupo;
    grupo.Add(vb::Variant(dec), u"DEC_6RK"_s);
    grupo.Add(vb::Variant(ret), u"RETENEDOR"_s);
    grupo.Add(vb::Variant(per), u"PERCEPTOR"_s);
    grupo.Add(vb::Variant(otros), u"OTROS"_s);
    return grupo;
}

// The writers that add to a file in place are tried in test_anadir.cpp.
const escritura::Registro registro({
    {"filing data file written from its start",
     u"ZNVDAT.TXT"_s,
     [](const QString& carpeta, qint64 tamano, const QProcessEnvironment&) {
         Cajas cajas;
         model::Globales g;
         model::ClsPresentacion presentacion(g);
         vb::Collection r = registros(tamano);
         Resultado res;
         res.ok = presentacion.booGuardarRegistros(r, carpeta + u"/ZNVDAT.TXT"_s, true);
         res.mensajes = cajas.textos();
         return res;
     },
     {},
     false,
     false,
     false,
     true},
});

}  // namespace escritores_main
