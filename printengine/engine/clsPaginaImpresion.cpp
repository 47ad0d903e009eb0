// Page definition: attributes, marks, lists, fields and grid lines.
#include "engine/clsPaginaImpresion.h"

#include "ZNG_BAS.h"
#include "ZNG_STR.h"
#include "engine/ClsProcesadorImpresion.h"
#include "engine/DefinicionSQL.h"
#include "engine/clsDocumentoImpresion.h"
#include "engine/clsListaImpresion.h"
#include "printfile/clsCampoImpresion.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

namespace printengine {

using definicion::strMayus;

// Turns the stored rows of a document's pages, lists and fields into a page object that can be
// queried and checked. booAsignarPropiedades drives the load: attributes first, then marks, then
// lists, each stage running only if the previous one succeeded, because the later ones use
// strCodigo. The page's own fields are left out of that load; colCampos reads them on demand into
// colCampos_, which the load clears. booComprobarDefinicion belongs after the load, as it looks at
// the lists, the fields and the processor's other pages. Codes and mark names go through strMayus
// both when stored and when looked up, so that the keys agree.
qint32 clsPaginaImpresion::lngOrientacion() const {
    return strMayus(strOrientacion) == QStringLiteral("H") ? 2 : 1;
}

bool clsPaginaImpresion::booEsAnexo() const { return strMayus(strAnexo) == QStringLiteral("A"); }

// Fills the page from its row and returns false if an attribute, the marks or a list cannot be
// loaded. The object is not restored on failure: attributes already assigned keep their new
// values.
bool clsPaginaImpresion::booAsignarPropiedades(const std::shared_ptr<jet::Database>& p_Dtb,
                                               const clsDocumentoImpresion& p_Documento, vb::Collection& p_Datos,
                                               const QString& p_strTablaListas, const QString& p_strTablaCampos) {
    vb::Trap trap(QStringLiteral("Asignar Propiedades"));
    auto texto = [&](const char* columna) { return p_Datos.Text(QString::fromLatin1(columna)); };
    // Dropped before anything is read, so that a failed reload cannot leave the marks and lists of
    // the previous load behind.
    trap.step([&] {
        colMarcas_.reset();
        colListas_.reset();
    });
    trap.step([&] { strDocumento = p_Documento.strCodigo; });
    trap.step([&] { strCodigo = definicion::strMayus(texto("ID_PAGINA")); });
    trap.step([&] { strDescripcion = texto("DESCRIPCION").trimmed(); });
    trap.step([&] { strFichero = definicion::strMayus(texto("FICHERO")); });
    trap.step([&] { strTag = definicion::strMayus(texto("TAG")); });
    trap.step([&] { strNumHoja = definicion::strMayus(texto("NUM_HOJA")); });
    trap.step([&] { strAnexo = definicion::strMayus(texto("ANEXO")); });
    trap.step([&] { strEspecial = definicion::strMayus(texto("ESPECIAL")); });
    trap.step([&] { strIdPagFtoComun = definicion::strMayus(texto("ID_PAG_FTO_COMUN")); });
    // A page without a common format page takes its sheet number instead. The value is also
    // written back into p_Datos, which the caller passed by reference, so the row and the member
    // agree. This must follow the reading of NUM_HOJA.
    trap.step([&] {
        if (!strIdPagFtoComun.isEmpty()) return;
        strIdPagFtoComun = strNumHoja;
        const QString clave = QStringLiteral("ID_PAG_FTO_COMUN");
        p_Datos.Remove(clave);
        p_Datos.Add(strNumHoja, clave);
    });
    trap.step([&] {
        const QString vital = definicion::strMayus(texto("VITAL"));
        // Both S and X mean vital; any other value, blank included, means not vital.
        booVital = vital == QStringLiteral("S") || vital == QStringLiteral("X");
    });
    trap.step([&] {
        // Anything other than H becomes V, so a blank or unknown orientation gives an upright
        // page.
        strOrientacion = definicion::strMayus(texto("ORIENTACION")) == QStringLiteral("H") ? QStringLiteral("H")
                                                                                           : QStringLiteral("V");
    });
    bool error = trap.failed();
    if (!error) {
        QString marcas;
        trap.step([&] { marcas = texto("MARCAS"); });
        error = trap.failed() || !booAsignarMarcas(marcas, p_Documento);
    }
    // The lists come last because each one receives this page in booCargar, and the query selects
    // by strCodigo.
    if (!error) error = !booCargarListas(p_Dtb, p_Documento, p_strTablaListas, p_strTablaCampos);
    // Null, unlike an empty collection, makes the next colCampos call read the table again. It is
    // cleared even after a failed load, so fields cached earlier are not reused.
    colCampos_.reset();
    return !error;
}

// Stores a mark as a small collection with MARCA and VALOR, keyed by its name. A vb::Error is
// turned into false without a message, so the caller decides whether it matters. colMarcas_ must
// already exist.
bool clsPaginaImpresion::booAgregarMarca(const QString& p_strNombre, const QString& p_strValor) {
    try {
        const QString nombre = strMayus(p_strNombre);
        auto marca = vb::Collection::create();
        marca->Add(nombre, QStringLiteral("MARCA"));
        marca->Add(strMayus(p_strValor), QStringLiteral("VALOR"));
        colMarcas_->Add(marca, nombre);
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

// Creates one entry for each mark registered in the document and then sets the values listed in
// the page's MARCAS text, entries separated by commas and name and value by an equals sign.
// Registration has to come first because setStrMarca only changes marks that are already present.
// The first bad entry ends the reading and makes the load fail.
bool clsPaginaImpresion::booAsignarMarcas(const QString& p_strMarcas, const clsDocumentoImpresion& p_Documento) {
    vb::Trap trap(QStringLiteral("booAsignarMarcas"));
    bool error = false;
    trap.step([&] {
        const QString contexto = QStringLiteral("Documento: '%1'.\r\nPágina: '%2'.\r\n")
                                     .arg(p_Documento.strCodigo, strCodigo);
        colMarcas_ = vb::Collection::create();
        if (auto registradas = p_Documento.colMarcasRegistradas()) {
            // The result is ignored: a registered mark that cannot be added does not by itself
            // make the page fail.
            for (int i = 1; i <= registradas->Count(); ++i) booAgregarMarca(registradas->Text(i), QString());
        }
        const QString texto = strMayus(p_strMarcas);
        if (texto.isEmpty()) return;
        auto entradas = vb::Collection::create();
        ZNG_STR::DescomponerCadena(texto, QStringLiteral(","), entradas, 0, true, false);
        while (entradas->Count() > 0 && !error) {
            const QString entrada = entradas->Text(1);
            // Removed before it is examined, so that the continue below for an empty entry still
            // moves the loop forward.
            entradas->Remove(1);
            // An empty entry (two commas in a row) names no mark.
            if (entrada.isEmpty()) continue;
            auto partes = vb::Collection::create();
            ZNG_STR::DescomponerCadena(entrada, QStringLiteral("="), partes, 2, true, false);
            // More than two parts means a second equals sign in the entry, which leaves no clear
            // value.
            if (partes->Count() > 2) {
                ui::msgBox(contexto + QStringLiteral("Error de sintaxis en la marca: '%1'.").arg(entrada),
                           ui::Icon::None, ui::Buttons::Ok);
                error = true;
                break;
            }
            const QString nombre = strMayus(partes->Text(1));
            const QString valor = strMayus(partes->Text(2));
            if (p_Documento.booMarcaRegistrada(nombre)) {
                setStrMarca(nombre, valor);
            } else {
                ui::msgBox(contexto + QStringLiteral("Marca no registrada: %1'.").arg(entrada), ui::Icon::None,
                           ui::Buttons::Ok);
                error = true;
            }
        }
    });
    return !error && trap.ok();
}

// A missing mark is shown to the user and gives an empty string. A mark that is present with no
// value gives the same result without the message, so the return value alone does not tell them
// apart.
QString clsPaginaImpresion::strMarca(const QString& p_strNombre) const {
    const QString nombre = strMayus(p_strNombre);
    if (colMarcas_ && !nombre.isEmpty() && colMarcas_->Contains(nombre))
        return colMarcas_->Sub(nombre)->Text(QStringLiteral("VALOR"));
    ui::msgBox(QStringLiteral("No se encuentra la marca '%1' en la página '%2'.").arg(nombre, strCodigo),
               ui::Icon::None, ui::Buttons::Ok);
    return QString();
}

// Changes the value of an existing mark and never creates one; an unknown name only brings a
// message, and the caller gets no result to test. The value is stored as given, so a caller that
// wants it in the strMayus form must convert it first, as booAsignarMarcas does.
void clsPaginaImpresion::setStrMarca(const QString& p_strNombre, const QString& p_strValor) {
    const QString nombre = strMayus(p_strNombre);
    if (!colMarcas_ || nombre.isEmpty() || !colMarcas_->Contains(nombre)) {
        ui::msgBox(QStringLiteral("No se encuentra la marca '%1' en la página '%2'.").arg(nombre, strCodigo),
                   ui::Icon::None, ui::Buttons::Ok);
        return;
    }
    auto marca = colMarcas_->Sub(nombre);
    marca->Remove(QStringLiteral("VALOR"));
    marca->Add(p_strValor, QStringLiteral("VALOR"));
}

bool clsPaginaImpresion::booCargarListas(const std::shared_ptr<jet::Database>& p_Dtb,
                                         const clsDocumentoImpresion& p_Documento,
                                         const QString& p_strTablaListas, const QString& p_strTablaCampos) {
    vb::Trap trap(QStringLiteral("booCargarListas"));
    bool error = false;
    trap.step([&] {
        colListas_ = vb::Collection::create();
        const QString tabla = definicion::strTabla(p_strTablaListas);
        // The first half takes the lists defined on this page, the second those defined elsewhere
        // that continue here as their additional page, limited to the current kind (CONTADOR null
        // or 0). UNION drops identical rows, so a list naming this page in both columns comes back
        // once and its K_ key is added once.
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_DOCUMENTO=? AND ID_PAGINA=? UNION "
                                           "SELECT * FROM %1 WHERE ID_DOCUMENTO=? AND ID_PAGINA_ADICIONAL=? "
                                           "AND (CONTADOR IS NULL OR CONTADOR=0)")
                                .arg(tabla);
        // Document and page are given twice, once for each half of the UNION, in the order of the
        // placeholders.
        auto filas = ZNG_BAS::colConsultaDAO(
            p_Dtb, sql, jet::Params{p_Documento.strCodigo, strCodigo, p_Documento.strCodigo, strCodigo}, 0,
            QString(), true, false, false);
        if (!filas) {
            ui::msgBox(QStringLiteral("Error al cargar la información de impresión de listas de la tabla '%1'.")
                           .arg(p_strTablaListas),
                       ui::Icon::Information);
            error = true;
            return;
        }
        for (int i = 1; i <= filas->Count() && !error; ++i) {
            auto lista = std::make_shared<clsListaImpresion>();
            if (!lista->booCargar(*this, *filas->Sub(i), p_Dtb, p_strTablaCampos)) {
                error = true;
                break;
            }
            // objListaImpresion builds the same key from the code it is given, so the K_ prefix
            // must stay the same in both places.
            colListas_->Add(vb::ObjectRef(lista), QStringLiteral("K_") + lista->strID_Lista);
        }
    });
    return !error && trap.ok();
}

// Returns null, after a message, both when the list is unknown and when the lists have not been
// loaded. The trap keeps the lookup error from reaching the caller, who has to test the pointer.
std::shared_ptr<clsListaImpresion> clsPaginaImpresion::objListaImpresion(const QString& p_strCodigo) const {
    std::shared_ptr<clsListaImpresion> lista;
    vb::Trap trap(QStringLiteral("objListaImpresion"));
    trap.step([&] {
        if (!colListas_) throw vb::Error(vb::errObjectRequired);
        lista = colListas_->Item(QStringLiteral("K_") + strMayus(p_strCodigo)).asObjectOf<clsListaImpresion>();
    });
    if (!lista) {
        ui::msgBox(QStringLiteral("No se encuentra la lista de impresión '%1' en la página '%2'.")
                       .arg(p_strCodigo, strCodigo),
                   ui::Icon::Information);
    }
    return lista;
}

// The first successful read is kept and later calls return that same collection, so changes to the
// fields table are not seen until the page is loaded again. Null means the read failed.
vb::CollectionRef clsPaginaImpresion::colCampos(ClsProcesadorImpresion& p_objPi) {
    if (colCampos_) return colCampos_;
    bool error = false;
    vb::Trap trap(QStringLiteral("colCampos"));
    trap.step([&] {
        colCampos_ = vb::Collection::create();
        const QString f = definicion::strTabla(p_objPi.strTablaImpresosCampos());
        QString sql = QStringLiteral("SELECT %1.PX,").arg(f);
        for (const char* c : {"PY", "CONTADORPARTIDA", "NUM", "TIPO", "ALINEACION", "VITAL", "TABLA", "TAG",
                              "LST_ID", "LST_VITAL", "LST_TIPO", "LST_FTO_COMUN"})
            sql += QStringLiteral("%1.%2,").arg(f, QString::fromLatin1(c));
        // The tables are joined on the counter, so a field whose CONTADORPARTIDA has no row in
        // PARTIDAS MAESTRO is left out of the page.
        sql += QStringLiteral("[PARTIDAS MAESTRO].PARTIDA AS PARTIDA_NUMERO,[PARTIDAS MAESTRO].TIPO AS PARTIDA_TIPO "
                              "FROM %1,[PARTIDAS MAESTRO] WHERE %1.ID_PAGINA=? AND "
                              "%1.CONTADORPARTIDA=[PARTIDAS MAESTRO].CONTADOR ORDER BY PY,PX")
                   .arg(f);
        auto filas = ZNG_BAS::colConsultaDAO(p_objPi.Dtb(), sql, jet::Params{strCodigo}, 0, QString(), true,
                                             false, false);
        if (!filas) {
            error = true;
            return;
        }
        while (filas->Count() > 0 && !error) {
            // The reference keeps the row alive after it is removed from filas on the next line.
            vb::CollectionRef fila = filas->Sub(1);
            filas->Remove(1);
            auto campo = std::make_shared<clsCampoImpresion>();
            if (!campo->booAsignarPropiedadesCampo(fila.get(), false, strCodigo)) {
                error = true;
                break;
            }
            // Fields of current-kind lists are printed by their own list; adding them here too
            // would make them page fields as well.
            if (!campo->booListaNueva()) colCampos_->Add(vb::ObjectRef(campo));
        }
    });
    if (error || trap.failed()) {
        // A partly filled collection must not stay in the cache, or the next call would return it
        // as if it were complete.
        colCampos_.reset();
        return nullptr;
    }
    return colCampos_;
}

// A4 is 210 x 297 mm; at 1440 twips per inch, 210 / 25.4 x 1440 gives 11906 and 297 / 25.4 x 1440
// gives 16838. Orientation 2 swaps the two sides.
qint32 clsPaginaImpresion::lngAncho() const { return lngOrientacion() == 2 ? 16838 : 11906; }

qint32 clsPaginaImpresion::lngAlto() const { return lngOrientacion() == 2 ? 11906 : 16838; }

// Keeps going after a fault so that one run shows as many as possible. It returns early only when
// the fields of the page or of a list are not available.
bool clsPaginaImpresion::booComprobarDefinicion(ClsProcesadorImpresion& p_objPi) {
    bool ok = true;
    auto fuera = [&](const clsCampoImpresion& c, qint64 x, qint64 y) {
        // The edges count as inside: x = 11906 is accepted on an upright page. The coordinates are
        // 64-bit so that the sums made for list fields below cannot wrap round and look valid.
        if (x >= 0 && y >= 0 && x <= lngAncho() && y <= lngAlto()) return;
        ui::msgBox(QStringLiteral("El campo de contador '%1' de la página '%2' queda fuera de la página "
                                  "(PX %3, PY %4).")
                       .arg(c.lngContador)
                       .arg(strCodigo)
                       .arg(x)
                       .arg(y),
                   ui::Icon::Information);
        ok = false;
    };
    auto campos = colCampos(p_objPi);
    if (!campos) return false;
    for (int i = 1; i <= campos->Count(); ++i) {
        auto c = campos->Item(i).asObjectOf<clsCampoImpresion>();
        fuera(*c, c->lngPx, c->lngPy);
    }
    if (!colListas_) return ok;
    for (int l = 1; l <= colListas_->Count(); ++l) {
        auto lista = colListas_->Item(l).asObjectOf<clsListaImpresion>();
        // Looks the additional page up among the processor's pages, so those must be loaded before
        // this check runs.
        if (!lista->strID_PaginaAnexo.isEmpty() && !p_objPi.colPaginas()->Contains(lista->strID_PaginaAnexo)) {
            ui::msgBox(QStringLiteral("No se pudo recuperar la página '%1'.").arg(lista->strID_PaginaAnexo),
                       ui::Icon::None);
            ok = false;
        }
        auto lcampos = lista->colCampos();
        if (!lcampos) return false;
        // Number of steps from the first element to the last: 10 lines give 9. A list with 0 lines
        // is treated as having one, which avoids a step of -1.
        const qint64 ultimo = qMax<qint64>(lista->lngLineas, 1) - 1;
        for (int i = 1; i <= lcampos->Count(); ++i) {
            auto c = lcampos->Item(i).asObjectOf<clsCampoImpresion>();
            // Offset of the last sublist. lngSublista_Numero is the count of sublists after the
            // first, so 2 with a step of 3000 gives 6000.
            const qint64 dy = qint64(lista->lngSublista_Numero) * lista->lngSublista_Salto();
            // A totals field moves only with its sublist. An element field also moves with the
            // element: PY 1000, 9 steps of 300 and a sublist offset of 6000 end at 9700.
            if (c->strLST_Tipo == QStringLiteral("TOTAL"))
                fuera(*c, c->lngPx, c->lngPy + dy);
            else
                fuera(*c, c->lngPx + ultimo * lista->lngIncrementoX(), c->lngPy + ultimo * lista->lngIncrementoY() + dy);
            // The starting position is tested as well, because a field can begin off the page and
            // step onto it. A field that is outside at both ends is reported twice.
            fuera(*c, c->lngPx, c->lngPy);
        }
    }
    return ok;
}

// One tab-separated grid line; the order of the five values fixes the order of the columns.
QString clsPaginaImpresion::strPropiedadesGrid() const {
    return QStringList{strCodigo, strDescripcion, strFichero, booVital ? QStringLiteral("S") : QStringLiteral("N"),
                       strTag}
        .join(u'\t');
}

// p_lngNum is the 1-based place of the field in colCampos, that is, in PY, PX order, and not its
// counter. The first call may read the fields table. A number out of range, fields that cannot be
// loaded and a vb::Error all give an empty string.
QString clsPaginaImpresion::strPropiedadesCampos(ClsProcesadorImpresion& p_objPi, qint32 p_lngNum) {
    try {
        auto campos = colCampos(p_objPi);
        if (!campos || p_lngNum < 1 || p_lngNum > campos->Count()) return QString();
        auto campo = campos->Item(p_lngNum).asObjectOf<clsCampoImpresion>();
        return campo ? campo->strPropiedadesGrid() : QString();
    } catch (const vb::Error&) {
        return QString();
    }
}

}  // namespace printengine
