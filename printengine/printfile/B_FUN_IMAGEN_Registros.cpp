// Print records in memory and the print file writer.
//
// One record per line (docs/print-file.md has every property):
//   OFFSET  SIZE      MEANING
//   0       3         record type: DOC, PAG or CAM
//   3       1         ":"
//   4       variable  per property, in list order: " " NAME "='" VALUE "'"
//                     (apostrophes, CR and LF in VALUE written as blanks)
//   end     2         CR LF
// Example: PAG: COD_PAGINA='Q7301' NUM_CAMPOS='2'<CR><LF>
#include "B_FUN_IMAGEN.h"
#include "platform/WorkFile.h"

#include "comun/B_FUN_IMAGEN_XML.h"
#include "comun/clsFicFC_XML.h"
#include "Internos.h"
#include "PictureBox.h"

#include "vb/Error.h"
#include "ui/Fuentes.h"

#include <QFont>
#include <QPainter>

namespace printengine::B_FUN_IMAGEN {

using internos::caja;

namespace {

// The three keys of a property's entry. plantillaPropiedad adds them in this order, and
// AgregarPropiedad relies on it to fill them by position.
const QString kPropiedad = QStringLiteral("PROPIEDAD");
const QString kDescripcion = QStringLiteral("DESCRIPCION_PROPIEDAD");
const QString kValor = QStringLiteral("VALOR");

using internos::clavePropiedad;

// Builds a list with empty values in the order given. booGenerarRegistro walks the list in that
// same order, so moving a pair here moves it in the print file.
vb::CollectionRef lista(std::initializer_list<std::pair<const char16_t*, const char16_t*>> props) {
    auto col = vb::Collection::create();
    for (const auto& [n, d] : props)
        AgregarPropiedad(*col, QString::fromUtf16(n), QString::fromUtf16(d), QString());
    return col;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records in memory

namespace {
// A property's entry with its three keys and empty values: a print file holds
// a few hundred thousand entries, each copied from it (one allocation, the
// keys hashed once) instead of built key by key.
const vb::Collection& plantillaPropiedad() {
    // Built once, on the first call, and handed out as const; callers copy it. The order of the
    // three Add calls fixes positions 1, 2 and 3.
    static const vb::Collection plantilla = [] {
        vb::Collection c;
        c.Add(QString(), kPropiedad);
        c.Add(QString(), kDescripcion);
        c.Add(QString(), kValor);
        return c;
    }();
    return plantilla;
}
}  // namespace

// Copies the template and fills the copy by position, name, description and value, which avoids a
// key lookup for each. The entry is then stored under the key made from its name. A vb::Error
// raised on the way is reported here and does not reach the caller.
void AgregarPropiedad(vb::Collection& colPropiedades, const QString& nombre, const QString& descripcion,
                      const QString& valor) {
    try {
        auto entrada = std::make_shared<vb::Collection>(plantillaPropiedad());
        entrada->Item(1) = vb::Variant(nombre);
        entrada->Item(2) = vb::Variant(descripcion);
        entrada->Item(3) = vb::Variant(valor);
        colPropiedades.Add(entrada, clavePropiedad(nombre));
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("AgregarPropiedad"));
    }
}

QString strPropiedadObjeto(const vb::Collection& colPropiedades, const QString& nombre) {
    // The key must come from clavePropiedad, as it did when the property was added. Positions
    // start at 1, so 0 means not found and leads to the same message as an entry without a value.
    const int i = colPropiedades.IndexOf(clavePropiedad(nombre));
    vb::CollectionRef entrada = i ? colPropiedades.Sub(i) : nullptr;
    if (!entrada || !entrada->Contains(kValor)) {
        caja(QStringLiteral("No se encontró la propiedad '") + nombre + QStringLiteral("'."));
        return QString();
    }
    return entrada->Text(kValor);
}

// Changes a property that is already in the list and never adds one: an unknown name is reported
// and the list stays as it was.
void strPropiedadObjeto(vb::Collection& colPropiedades, const QString& nombre, const QString& valor) {
    const int i = colPropiedades.IndexOf(clavePropiedad(nombre));
    vb::CollectionRef entrada = i ? colPropiedades.Sub(i) : nullptr;
    if (!entrada || !entrada->Contains(kValor)) {
        caja(QStringLiteral("No se encontró la propiedad '") + nombre + QStringLiteral("'."));
        return;
    }
    // The entry is reached through a shared reference, so the new value is seen by everyone who
    // holds the list.
    entrada->Item(kValor) = vb::Variant(valor);
}

namespace {
// A page is a collection with its properties under PROPIEDADES and its fields under CAMPOS. A
// missing property list is reported here and comes back as null, so callers need only test the
// result.
vb::CollectionRef propiedadesDePagina(const vb::Collection& colPagina) {
    vb::CollectionRef p = colPagina.Contains(QStringLiteral("PROPIEDADES"))
                              ? colPagina.Sub(QStringLiteral("PROPIEDADES"))
                              : nullptr;
    if (!p) caja(QStringLiteral("No se encontró la lista de propiedades de la página."));
    return p;
}
}  // namespace

// An empty result may mean an empty value, a missing property or a missing list; only the last two
// raise a message.
QString strPropiedadPagina(const vb::Collection& colPagina, const QString& nombre) {
    vb::CollectionRef p = propiedadesDePagina(colPagina);
    return p ? strPropiedadObjeto(*p, nombre) : QString();
}

void strPropiedadPagina(vb::Collection& colPagina, const QString& nombre, const QString& valor) {
    if (vb::CollectionRef p = propiedadesDePagina(colPagina)) strPropiedadObjeto(*p, nombre, valor);
}

// ---------------------------------------------------------------------------
// Property lists

vb::CollectionRef colPropiedadesRegistroDOC() {
    // The names are written to the print file and looked up elsewhere by the same text, so a
    // change here has to be made in both. The descriptions stay in memory, as the writer takes
    // only name and value.
    return lista({{u"CODIGO_APLICACION", u"Código de la aplicación"},
                  {u"VERSION_APLICACION", u"Versión de la aplicación"},
                  {u"VERSION_LIBRERIA", u"Versión de la librería de impresión"},
                  {u"TIPO_EJEMPLAR", u"Tipo ejemplar: (I)nt,(A)dmón,(B)orr"},
                  {u"REFERENCIA", u"Referencia de la declaración"},
                  {u"FECHA", u"Fecha de generación"},
                  {u"HORA", u"Hora de generación"}});
}

vb::CollectionRef colPropiedadesRegistroPAG() {
    // NUM_CAMPOS has to be in this list because booAgregarPagina sets it before writing the page.
    // PREIMPRESO_WMF is the property the background search reads.
    return lista({{u"COD_PAGINA", u"Código de la página"},
                  {u"PREIMPRESO_WMF", u"Archivo WMF"},
                  {u"NUM_CAMPOS", u"Número de campos impresos"},
                  {u"NUM_HOJA", u"Número de Hoja"},
                  {u"DESCRIPCION", u"Descripción"},
                  {u"GRUPO", u"Grupo"},
                  {u"ID_CONTENIDO", u"ID Contenido"},
                  {u"ORIENTACION", u"Orientacion"},
                  {u"ESPECIAL", u"Especial"},
                  {u"IDENTIFICATIVO", u"Identificativo"},
                  {u"ID_PAG_FTO_COMUN", u"Id.Pág formato común"}});
}

vb::CollectionRef colPropiedadesRegistroCAM() {
    // PX, PY, VALOR and TIPO are what CargarCamposPic needs to paint a field; taking one out makes
    // it raise a message for each field.
    return lista({{u"PX", u"Posición X"},
                  {u"PY", u"Posición Y"},
                  {u"VALOR", u"Valor"},
                  {u"TIPO", u"Tipo (TXT,BMP)"},
                  {u"PARTIDA_CONTADOR", u"Partida_Contador"},
                  {u"PARTIDA_NUMERO", u"Partida_Numero"},
                  {u"PARTIDA_SECUENCIA", u"Partida_Secuencia"},
                  {u"PARTIDA_TIPO", u"Partida_Tipo"},
                  {u"PAGINA_DESGLOSE", u"PaginaDesglose"},
                  {u"TAG", u"Tag"},
                  {u"LISTA_MARCA", u"Lista_Marca"},
                  {u"LISTA_ID", u"Lista_ID"},
                  {u"LISTA_TIPO", u"Lista_Tipo"},
                  {u"LISTA_FTO_COMUN", u"Lista_fto_comun"}});
}

// ---------------------------------------------------------------------------
// Writer

bool booGenerarRegistro(QIODevice* fichero, const QString& tipo, const vb::Collection& colPropiedades,
                        vb::Collection* colRegistros) {
    // A bad property does not end the loop, so all of them are reported in one pass, but a single
    // one is enough for the record not to be written.
    bool ok = true;
    QString registro = tipo + u':';
    for (const auto& e : colPropiedades.entries()) {
        try {
            vb::CollectionRef entrada = e.value.asCollection();
            if (!entrada) throw vb::Error(vb::errObjectRequired);
            QString valor = entrada->Text(kValor);
            // An apostrophe would close the value early and a line break would cut the record in
            // two. Each becomes one blank, so the length is kept: "O'Neil" is written as "O Neil".
            // The entry itself is not changed, as valor is a copy.
            valor.replace(u'\'', u' ');
            valor.replace(u'\r', u' ');
            valor.replace(u'\n', u' ');
            registro += u' ' + entrada->Text(kPropiedad) + QStringLiteral("='") + valor + u'\'';
        } catch (const vb::Error& err) {
            caja(err.description(), QStringLiteral("booGenerarRegistro"));
            ok = false;
        }
    }
    if (!ok) return false;
    // When a list is given the record goes there as text and the file is not used, so fichero may
    // be null.
    if (colRegistros) {
        colRegistros->Add(registro);
        return true;
    }
    const QByteArray linea = internos::lineaCp1252(registro);
    // Writing fewer bytes than the line holds counts as a failure. A null file is reported with
    // the standard text of error 52.
    if (!fichero || fichero->write(linea) != linea.size()) {
        caja(fichero ? fichero->errorString() : vb::Error::standardDescription(52),
             QStringLiteral("booGenerarRegistro"));
        return false;
    }
    return true;
}

// Opens the print file and writes its DOC record, so it must run before any page is added. If the
// file cannot be opened, fichero comes back null; if only the record fails, it is still set.
// Nothing is committed here, since the pages go into the same file.
bool booIniciarFicheroDOC(std::unique_ptr<platform::WorkFile>& fichero, const QString& ruta,
                          const vb::Collection& colPropiedadesDOC) {
    fichero = std::make_unique<platform::WorkFile>(ruta);
    if (!fichero->open(QIODevice::WriteOnly)) {
        caja(fichero->errorString(), QStringLiteral("booIniciarFicheroDOC"));
        fichero.reset();
        return false;
    }
    return booGenerarRegistro(fichero.get(), QStringLiteral("DOC"), colPropiedadesDOC);
}

bool booAgregarPagina(QIODevice* fichero, vb::Collection& colPagina, vb::Object* objFicFC_XML,
                      IProcesadorImpresion* objProcesador) {
    // The page goes out as one PAG record followed by a CAM record per field. Only then are its
    // lines for the XML file built, when there is one. A false result can therefore come after
    // some or all of the page's records are already in the print file.
    const QString titulo = QStringLiteral("booAgregarPagina");
    vb::CollectionRef campos = colPagina.Contains(QStringLiteral("CAMPOS")) ? colPagina.Sub(QStringLiteral("CAMPOS"))
                                                                             : nullptr;
    vb::CollectionRef props = colPagina.Contains(QStringLiteral("PROPIEDADES"))
                                  ? colPagina.Sub(QStringLiteral("PROPIEDADES"))
                                  : nullptr;
    if (!campos || !props) {
        caja(vb::Error::standardDescription(vb::errSubscript), titulo);
        return false;
    }
    // The count must be set before the PAG record is written, as that record goes ahead of the
    // fields. A page with three fields gets NUM_CAMPOS='3', and the caller's page keeps that
    // value.
    strPropiedadPagina(colPagina, QStringLiteral("NUM_CAMPOS"), QString::number(campos->Count()));
    if (!booGenerarRegistro(fichero, QStringLiteral("PAG"), *props)) return false;
    for (const auto& e : campos->entries()) {
        vb::CollectionRef campo = e.value.asCollection();
        if (!campo) {
            caja(vb::Error::standardDescription(vb::errObjectRequired), titulo);
            return false;
        }
        if (!booGenerarRegistro(fichero, QStringLiteral("CAM"), *campo)) return false;
    }
    if (!objFicFC_XML) return true;
    // The page's lines of the common-format XML file: its opening line, each
    // field's box, its closing line; nothing of the page after a failed field.
    auto* xml = dynamic_cast<clsFicFC_XML*>(objFicFC_XML);
    if (!xml) {
        caja(vb::Error::standardDescription(vb::errTypeMismatch), titulo);
        return false;
    }
    // The page's XML lines are gathered here and handed over in one call at the end, which is why
    // an early return leaves none of them in the XML file. The flag before *xml is false for the
    // opening line and the fields, and true for the closing one.
    vb::Collection items;
    if (!booGenerarRegistroXML(objProcesador, QStringLiteral("PAG"), items, *props, nullptr, false, *xml)) return false;
    for (const auto& e : campos->entries())
        if (!booGenerarRegistroXML(objProcesador, QStringLiteral("CAM"), items, *props, e.value.asCollection().get(),
                                   false, *xml))
            return false;
    if (!booGenerarRegistroXML(objProcesador, QStringLiteral("PAG"), items, *props, nullptr, true, *xml)) return false;
    // Opening and closing make two items, so a page whose fields added nothing stops here and
    // still counts as a success.
    if (items.Count() < 3) return true;  // nothing but the page's opening and closing
    // A short barcode page of model 220 carries nothing the common format keeps.
    const auto generador = xml->objGeneradorFtoComun();
    // All three conditions must hold for the page to be left out. The limit of 20 includes the
    // opening and closing items, so a page with 21 is written.
    if (generador && generador->strModelo() == u"220" &&
        strPropiedadObjeto(*props, QStringLiteral("ESPECIAL")) == u"BARRA" && items.Count() <= 20)
        return true;
    return xml->booEscribirColeccion(&items);
}

// X and Y are in twips from the top left of the picture's image, and the text is painted straight
// into it. With no image loaded nothing is done.
void EscribirValorEnPicBox(PictureBox& pic, qint32 X, qint32 Y, const QString& valor, const QString& tipo) {
    QImage& lienzo = pic.lienzo();
    if (lienzo.isNull()) return;
    QPainter p(&lienzo);
    p.setBackgroundMode(Qt::TransparentMode);
    const double k = PictureBox::TwipsPorPixel;
    auto pintar = [&](const QFont& f, const QColor& c, double x, double y, const QString& t) {
        p.setFont(f);
        p.setPen(c);
        // drawText takes the baseline, so the ascent is added to make y the top of the text. The
        // metrics are asked for this image, so that they match its resolution.
        const QFontMetricsF m(f, &lienzo);
        p.drawText(QPointF(x / k, y / k + m.ascent()), t);
    };
    // The MBO type is drawn in one piece in large grey letters. Any other type takes the
    // fixed-pitch path below.
    if (tipo.trimmed().toUpper() == QStringLiteral("MBO")) {
        pintar(ui::fuente(QStringLiteral("Impact"), 14), QColor(128, 128, 128), X, Y - 40, valor);
    } else {
        QFont f(QStringLiteral("Courier New"));
        f.setStyleHint(QFont::Monospace);
        f.setPointSizeF(8);
        f.setBold(false);
        f = ui::fuente(f);
        QString t = valor;
        // The record writer blanks apostrophes but leaves # alone, so a value can carry an
        // apostrophe as #: "5#A" is painted as "5'A".
        t.replace(u'#', u'\'');
        // Each character is placed on its own, 96 twips after the one before, so columns line up
        // whatever the width of the font in use. With X at 1000 the third character starts at
        // 1192.
        for (int i = 0; i < t.size(); ++i) pintar(f, Qt::black, X + i * 96.0, Y - 40, QString(t.at(i)));
    }
}

}  // namespace printengine::B_FUN_IMAGEN
