// The common transmission format: pages and boxes made from the input
// (box numbers, types, values, lists, header values) are turned into the
// finished document; a document that closes is well-formed XML holding no
// character XML cannot carry, and a run that refuses a value writes none.
#include <QImage>
#include <QXmlStreamReader>

#include "FuzzSupport.h"
#include "comun/B_FUN_IMAGEN_XML.h"
#include "comun/clsFicFC_XML.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/IProcesadorImpresion.h"

namespace B = printengine::B_FUN_IMAGEN;

namespace {

// Only what the XML lines ask of a print processor: which pages are annexes.
class Procesador : public printengine::IProcesadorImpresion {
public:
    qint32 lngModoSalida() const override { return 1; }
    printengine::F_PROCESADOR_DOC* objFormularioProceso() const override { return nullptr; }
    bool booModoGeneracionFicXML() const override { return true; }
    QString strImpresora() const override { return QString(); }
    qint32 lngOrientacion() const override { return 1; }
    QString strTipoLetra() const override { return QStringLiteral("COURIER"); }
    double dblTamañoLetra() const override { return 8; }
    QString strCodigoAplicacion() const override { return QStringLiteral("KZMQ7311"); }
    QString strVersionAplicacion() const override { return QStringLiteral("V0100"); }
    bool booDesarrollo() const override { return false; }
    QString strGrupo() const override { return QString(); }
    QString strIDContenido() const override { return QString(); }
    QString strRutaBaseDatos() const override { return QString(); }
    // Spaces around the text and its case do not matter: " anexo " is an annex, "ANEXO1" is not.
    bool booEsPaginaAnexo(const QString& c) const override { return c.trimmed().toUpper() == u"ANEXO"; }
    QImage picEjemplarNoValido() const override { return QImage(); }
    QImage picEjemplarNoValidoDesarrollo() const override { return QImage(); }
};

// Takes the next text off the front of the list. Once the list is empty it gives empty strings, so
// a short input still fills each value asked for.
QString trozo(QStringList& t) {
    return t.isEmpty() ? QString() : t.takeFirst();
}

// Values are handed out by position, so the order of the names decides which header field a text
// of the input's first line reaches; reordering them changes what an existing input tests.
vb::CollectionRef cabecera(QStringList& t) {
    auto cab = vb::Collection::create();
    for (const char16_t* n :
         {u"EJERCICIO",     u"MODELO",          u"NIF_ENT",         u"NOMBRE_ENT",   u"NIF_CON",
          u"NOMBRE_CON",    u"TELEFONO_CON",    u"EMAIL",           u"FECHA_INI",    u"FECHA_FIN",
          u"IDIOMA",        u"DEC_COMP",        u"RES_POS",         u"RES_DEV",      u"RES_NEG",
          u"RENUNCIA_DEV",  u"IMPORTE_RES_POS", u"IMPORTE_RES_DEV", u"BANCO",        u"SUCURSAL",
          u"DIG_CONT",      u"NUM_CTA",         u"NOMBRE_REP_1",    u"NIF_REP_1",    u"FECHA_REP_1",
          u"NOTARIA_REP_1", u"NOMBRE_REP_2",    u"NIF_REP_2",       u"FECHA_REP_2",  u"NOTARIA_REP_2",
          u"NOMBRE_REP_3",  u"NIF_REP_3",       u"FECHA_REP_3",     u"NOTARIA_REP_3"})
        cab->Add(trozo(t), QString::fromUtf16(n));
    auto xml = vb::Collection::create();
    // These take the texts that follow the 34 header names, the 35th to the 37th.
    xml->Add(trozo(t), QStringLiteral("RDO"));
    xml->Add(trozo(t), QStringLiteral("IMPORTETOTAL"));
    xml->Add(trozo(t), QStringLiteral("FP"));
    auto v = vb::Collection::create();
    v->Add(cab, QStringLiteral("CABECERA"));
    v->Add(xml, QStringLiteral("XML"));
    return v;
}

}  // namespace

// The first line makes the header and the rest make pages and boxes, with at most one page open at
// a time. The document is examined only if it closes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::una([&] {
        // The input's lines: the header values, then "PAG id identifier" or
        // the box fields "number|sequence|type|value|list|mark|format".
        QStringList lineas = fuzz::texto(data, size).split(u'\n');
        QStringList primera = lineas.isEmpty() ? QStringList() : lineas.takeFirst().split(u'|');
        const QString ruta = fuzz::entorno().ruta(QStringLiteral("FC.XML"));
        // Without this, a document from an earlier input could be taken for this run's.
        QFile::remove(ruta);
        Procesador pi;
        bool rechazado = false;
        {
            printengine::clsFicFC_XML fic;
            fic.setStrBD(QStringLiteral(TDQ_DIST_DIR "/TDQ73R11.MDB"));
            // A header that is not accepted ends the run here, with no document to examine.
            if (!fic.booCrear(ruta, cabecera(primera))) return;
            vb::CollectionRef pag;
            // Gathers the lines of the open page across the calls below, until the page is closed
            // and they are written out.
            vb::Collection items;
            // Does nothing when no page is open, as before the first PAG line. The closing record
            // has to join the items before they are written, and clearing them afterwards keeps
            // this page's lines out of the next one.
            auto cerrarPagina = [&] {
                if (!pag) return;
                B::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, true, fic);
                fic.booEscribirColeccion(&items);
                items.Clear();
                pag.reset();
            };
            int cajas = 0;
            for (const QString& l : lineas) {
                // Counts each line, page lines and skipped ones included, so the 201st ends the
                // loop whatever it holds.
                if (++cajas > 200) break;
                if (l.startsWith(QStringLiteral("PAG "))) {
                    cerrarPagina();
                    // "PAG 12 ANEXO" gives ID 12 and identifier ANEXO; "PAG 12" leaves the
                    // identifier empty, because value() returns an empty string past the end of
                    // the list.
                    const QStringList p = l.mid(4).split(u' ');
                    pag = B::colPropiedadesRegistroPAG();
                    B::strPropiedadObjeto(*pag, QStringLiteral("ID_PAG_FTO_COMUN"), p.value(0));
                    B::strPropiedadObjeto(*pag, QStringLiteral("IDENTIFICATIVO"), p.value(1));
                    B::booGenerarRegistroXML(&pi, QStringLiteral("PAG"), items, *pag, nullptr, false, fic);
                    continue;
                }
                // Box lines before the first page have no page to belong to and are skipped.
                if (!pag) continue;
                QStringList c = l.split(u'|');
                auto campo = B::colPropiedadesRegistroCAM();
                // Fields are filled in this order, and a line may carry four more than the seven
                // named above. "12|1" sets number and sequence and leaves the other nine empty.
                for (const char16_t* n :
                     {u"PARTIDA_NUMERO", u"PARTIDA_SECUENCIA", u"PARTIDA_TIPO", u"VALOR", u"LISTA_ID",
                      u"LISTA_MARCA", u"LISTA_FTO_COMUN", u"PAGINA_DESGLOSE", u"TAG", u"PX", u"PY"})
                    B::strPropiedadObjeto(*campo, QString::fromUtf16(n), trozo(c));
                B::booGenerarRegistroXML(&pi, QStringLiteral("CAM"), items, *pag, campo.get(), false, fic);
            }
            // The last page has no PAG line after it to close it, and neither has a page cut short
            // by the line limit.
            cerrarPagina();
            // Asked after the last page is written, so that a refusal met there counts too.
            rechazado = fic.booRechazado();
            const bool cerrado = fic.booCerrar();
            fuzz::exigir(!(cerrado && rechazado), "a refused value closes no document");
            if (!cerrado) return;
        }
        QFile f(ruta);
        fuzz::exigir(f.open(QIODevice::ReadOnly), "a closed document exists");
        const QByteArray documento = f.readAll();
        // A syntax error also makes atEnd() true, so the loop ends on malformed XML and the error
        // is looked at afterwards.
        QXmlStreamReader xml(documento);
        while (!xml.atEnd()) xml.readNext();
        fuzz::exigir(!xml.hasError(), "the finished XML document is well-formed",
                     xml.errorString() + u'\n' + QString::fromLatin1(documento));
        // The cast matters where char is signed: byte 0xE9 would be negative and fail the
        // comparison with 0x20, although it is no control character.
        for (char c : documento)
            fuzz::exigir(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n',
                         "the document holds no control character");
    });
    return 0;
}
