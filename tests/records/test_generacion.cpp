// Record generation from counter-keyed, positional, object and default
// values; a value that does not fit makes no record; line files.
#include "Disenos.h"
#include "TestSupport.h"
#include "platform/CausaAlmacenamiento.h"

#include <QDir>

#include <vector>

using namespace records;

namespace {

class Generacion : public disenos::ConDisenos {};

TEST_F(Generacion, PorContadorConGrupo) {
    EXPECT_EQ(p.strMAC_FTO(" 1 ", mac1()), registro1());
    EXPECT_EQ(p.strGenerarRegistro("1", mac1()), registro1());
    EXPECT_EQ(cajas.count(), 0);
}

// Each field finds its value by its counter key wherever the key stands and
// whatever its case, also after other values put another key (of the same
// length) where the field found its own the time before.
TEST_F(Generacion, PorContadorEnCualquierOrden) {
    const vb::Collection base = mac1();
    const std::vector<std::vector<int>> ordenes{{1, 2, 3, 4, 5, 6, 7}, {6, 5, 4, 3, 2, 1, 7}, {2, 1, 4, 3, 6, 5, 7},
                                                {7, 1, 2, 3, 4, 5, 6}};
    for (bool minusculas : {false, true}) {
        for (const auto& orden : ordenes) {
            vb::Collection d;
            for (int i : orden) {
                QString clave = base.KeyAt(i);
                if (minusculas) clave = clave.toLower();
                d.Add(base.entries()[size_t(i - 1)].value, clave);
            }
            EXPECT_EQ(p.strMAC_FTO("1", d), registro1()) << "order " << orden[0] << orden[1] << " lower " << minusculas;
        }
    }
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Generacion, PorPosicionPorObjetoYPorDefecto) {
    vb::Collection porPosicion;
    for (const char* v : {"2", "Ana", "-7"}) porPosicion.Add(QString::fromLatin1(v));
    EXPECT_EQ(p.strCOL_FTO("2", porPosicion), "2Ana       -0007");

    vb::Collection maestro;
    auto per = vb::Collection::create();
    per->Add(QStringLiteral("Ana"), QStringLiteral("nombre"));
    maestro.Add(per, QStringLiteral("PER"));
    EXPECT_EQ(p.strMAO_FTO("2", maestro), "2Ana       +0000") << "a field without object takes its default";

    EXPECT_EQ(p.strMAVAC_FTO("2"), "2          +0000");
    EXPECT_EQ(p.strGenerarRegistroValDefecto("2"), "2          +0000");
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Generacion, SinDatosOFormatoDesconocido) {
    vb::Collection vacia;
    EXPECT_EQ(p.strMAC_FTO(" 9 ", vacia), "");
    EXPECT_EQ(vistas(), QStringList{"Generar Registro|Intenta generar un registro del tipo '9' sin datos."});
    cajas.clear();
    EXPECT_EQ(p.strCOL_FTO("9", mac1()), "");
    EXPECT_EQ(vistas(), (QStringList{"strCOL_FTO|" + vb::Error::standardDescription(5),
                                     "Generar registro|No se encuentra el formato '9'."}));
}

TEST_F(Generacion, GrupoSinFilasNoDaRegistro) {
    EXPECT_EQ(p.strMAVAC_FTO("1"), "");
    // The group's rows are missing: its boxes, and the mandatory NIF's two.
    EXPECT_EQ(vistas(), (QStringList{"Fichero Datos|" + vb::Error::standardDescription(5),
                                     "Valor Fichero|No se encuentra la Tabla 'L' en el objeto 'L'."}));
}

TEST_F(Generacion, FilasQueFaltanTomanElValorPorDefecto) {
    vb::Collection d = mac1();
    d.Remove("L");
    d.Add(filasL({{"AB", "1.5"}}), "L");
    EXPECT_EQ(p.strMAC_FTO("1", d), "1A1234567Z-000123450007*@+42#AB000150  000000FIN");
}

TEST_F(Generacion, ObligatorioSinValorAvisaDosVeces) {
    vb::Collection d = mac1();
    d.Remove("K_2");
    EXPECT_EQ(p.strMAC_FTO("1", d), "1         -000123450007*@+42#AB000150CD002000FIN");
    EXPECT_EQ(vistas(), (QStringList{"Carga Maestro|El campo NIFes obligatorio. No tiene valor",
                                     "Valor Fichero|No se encuentra el contador '2' en el objeto 'RET'."}));
}

// A value that does not fit its field is reported and no record comes out:
// never zeros or a cut amount in its place.
TEST_F(Generacion, ValorQueNoCabeNoDaRegistro) {
    const struct {
        const char* clave;
        QString valor;
        QString mensaje;
    } casos[] = {
        {"K_3", "123456789.1", "Valor incorrecto '123456789.1' para campo en centieuros con signo 'IMPORTE'"},
        {"K_3", "1.234", "Valor incorrecto '1.234' para campo en centieuros con signo 'IMPORTE'"},
        {"K_3", "1,5", "Valor incorrecto '1,5' para campo en centieuros con signo 'IMPORTE'"},
        {"K_4", "1000", "Valor incorrecto '1000' para el campo numérico sin signo 'NUMERO'"},
        {"K_5", "-1", "Valor incorrecto '-1' para el campo numérico sin signo 'MARCA'"},
    };
    for (const auto& c : casos) {
        cajas.clear();
        vb::Collection d = mac1();
        d.Remove(QString::fromLatin1(c.clave));
        d.Add(c.valor, QString::fromLatin1(c.clave));
        EXPECT_EQ(p.strMAC_FTO("1", d), "") << c.clave << " " << c.valor.toStdString();
        EXPECT_EQ(vistas(), QStringList{"Formatear Valor Fichero|" + c.mensaje});
    }
    cajas.clear();
    vb::Collection d = mac1();
    d.Sub("L")->Sub(2)->Remove("VALOR");
    d.Sub("L")->Sub(2)->Add(QStringLiteral("99999"), QStringLiteral("VALOR"));
    EXPECT_EQ(p.strMAC_FTO("1", d), "") << "a refused value in a group's row";
    EXPECT_EQ(cajas.count(), 1);
}

// Values that are no texts take the full routine wherever they stand in the
// record; the record is the one their texts give.
TEST_F(Generacion, ValoresQueNoSonTextos) {
    const struct {
        const char* clave;
        vb::Variant valor;
    } casos[] = {
        {"K_1", vb::Variant(qint32(1))},
        {"K_3", vb::Variant(vb::Currency::parse(QStringLiteral("-1234.5")))},
        {"K_4", vb::Variant(qint16(7))},
        {"K_6", vb::Variant(QStringLiteral("FIN"))},
    };
    for (const auto& c : casos) {
        vb::Collection d = mac1();
        const int i = d.IndexOf(QString::fromLatin1(c.clave));
        d.Item(i) = c.valor;
        EXPECT_EQ(p.strMAC_FTO("1", d), registro1()) << c.clave;
    }
    EXPECT_EQ(cajas.count(), 0);
}

// A field defined again after records were generated: its new length and
// type are what the next record and the format's length follow, also for a
// format made of fields only, whose length is kept between records.
TEST_F(Generacion, CampoRedefinidoTrasGenerar) {
    ClsFormatoRef f = p.colFormatos()->Item(QStringLiteral("2")).asObjectOf<ClsFormato>();
    ASSERT_TRUE(f);
    ClsCampoRef signo = f->booIdentificarCampo(QStringLiteral("SIGNO"), QString());
    ASSERT_TRUE(signo);
    vb::Collection d;
    d.Add(QStringLiteral("Ana"), QStringLiteral("K_1"));
    d.Add(QStringLiteral("-7"), QStringLiteral("K_2"));
    EXPECT_EQ(p.strMAC_FTO("2", d), "2Ana       -0007");
    ASSERT_EQ(f->lnglongitud(), 16);
    const struct {
        const char* tipo;
        const char* longitud;
        qint32 formato;
        QString registro;
    } casos[] = {
        {"NUM+-", "8", 19, "2Ana       -0000007"},
        {"CENT+-", "8", 19, "2Ana       -0000700"},
        {"NUM+-", "3", 14, "2Ana       -07"},
    };
    for (const auto& c : casos) {
        const soporte::Fila fila("2", 3, "SIGNO", c.tipo, c.longitud, "", "Signo", "", "", "", "2");
        ASSERT_TRUE(signo->booAsignarPropiedades(soporte::filaColeccion(fila), "2", "MI_FORMATO_ENTRADA"));
        EXPECT_EQ(f->lnglongitud(), c.formato) << c.tipo << " " << c.longitud;
        EXPECT_EQ(p.strMAC_FTO("2", d), c.registro) << c.tipo << " " << c.longitud;
    }
    EXPECT_EQ(cajas.count(), 0);
}

TEST_F(Generacion, LineasAFichero) {
    QTemporaryDir dir;
    const QString f = dir.filePath("lineas.txt");
    vb::Collection lineas;
    lineas.Add(QStringLiteral("A"));
    lineas.Add(QStringLiteral("Ñandú €"));
    ASSERT_TRUE(p.booCOL_FTX(f, lineas));
    EXPECT_EQ(testsupport::readAll(f), QByteArray("A\r\n\xD1" "and\xFA \x80\r\n"));
    ASSERT_TRUE(p.booCOL_FTX(f, lineas, true));
    EXPECT_EQ(testsupport::readAll(f), QByteArray("A\r\n\xD1" "and\xFA \x80")) << "replaced, not appended";
    vb::Collection vacia;
    ASSERT_TRUE(p.booGenerarFichero(f, vacia));
    EXPECT_EQ(testsupport::readAll(f), QByteArray());
    EXPECT_EQ(cajas.count(), 0);

    // A missing folder: the box names the file and the cause.
    EXPECT_FALSE(p.booCOL_FTX(dir.filePath("no/existe/x.txt"), lineas));
    EXPECT_EQ(vistas(), QStringList{"COL_FXT|" + platform::strCausa(platform::Causa::SinCarpeta,
                                                                     dir.filePath("no/existe/x.txt"))});
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
}

}  // namespace
