// The processor's catalogue: loading from a definition table, look-ups,
// catalogue queries, the value converters and the in-memory edits.
#include "clsProcesadorFicheros.h"

#include "Comun.h"
#include "ZNG_BAS.h"
#include "platform/Regional.h"

#include <typeinfo>
#include <utility>

namespace records {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

clsProcesadorFicheros::clsProcesadorFicheros() = default;

// Throws when the entry is no ClsFormato, so callers may use the result unchecked but must expect
// the exception; the catalogue queries below run it inside a trapped step.
ClsFormatoRef clsProcesadorFicheros::Formato(const QString& nombre) const {
    const vb::Variant& v = std::as_const(*colFormatos_).Item(nombre);
    // Exact type first: the general cast only for another class.
    const vb::Object* o = v.objectPtr();
    // The null test comes first because typeid on a dereferenced null pointer throws. When the
    // type is exactly ClsFormato the static cast cannot be wrong; a derived class takes the
    // general cast.
    ClsFormatoRef f = o && typeid(*o) == typeid(ClsFormato) ? std::static_pointer_cast<ClsFormato>(v.asObject())
                                                            : v.asObjectOf<ClsFormato>();
    if (!f) throw vb::Error(vb::errTypeMismatch);
    return f;
}

QString clsProcesadorFicheros::strNombreFormato(qint16 p_intFormato) const {
    try {
        // Positions run from 1 to Count; outside that range, or on an exception, the answer is
        // empty text.
        if (p_intFormato < 1 || p_intFormato > colFormatos_->Count()) return QString();
        return colFormatos_->Item(int(p_intFormato)).asObjectOf<ClsFormato>()->strNombre();
    } catch (...) {
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Loading

bool clsProcesadorFicheros::booFormatos_Cargar(jet::Database& p_Dtb, const QString& p_strTablaBD) {
    vb::Trap t = Trampa(QStringLiteral("Carga Formatos"));
    // The catalogue is replaced before anything is read, so a load that fails leaves it empty or
    // partly filled, not as it was. Failures reach the result in two ways: fallo for those met
    // outside a throwing step, and the trap for steps that throw.
    colFormatos_ = vb::Collection::create();
    bool fallo = false;

    const QString sqlTipos = QStringLiteral("SELECT DISTINCT [TIPO_REG] FROM [") + p_strTablaBD +
                             QStringLiteral("] ORDER BY [TIPO_REG]");
    vb::CollectionRef tipos;
    // The table's name goes between brackets; one holding "]" could end them
    // early and change the statement, so it is refused as the query would be.
    if (p_strTablaBD.contains(u']')) {
        Caja(vb::Error(vb::errInvalidCall).description(), QStringLiteral("Consulta Base Datos"));
    } else {
        tipos = ZNG_BAS::colConsultaDAO(p_Dtb, sqlTipos);
    }
    if (!tipos) {
        Caja(QStringLiteral("Error al recuperar los formatos de la tabla '") + p_strTablaBD + QStringLiteral("'.") +
             kCRLF + sqlTipos);
        return false;
    }

    for (const auto& e : tipos->entries()) {
        QString tipo;
        if (!t.step([&] { tipo = colDe(e.value)->Text(QStringLiteral("TIPO_REG")); })) {
            fallo = true;
            continue;
        }
        // A blank type, or one already in the catalogue, is passed over without making the load
        // fail.
        if (!booAgregarFormato(tipo)) continue;
        // The statement as it is shown; the type itself is bound.
        const QString sqlCampos = QStringLiteral("SELECT * FROM [") + p_strTablaBD +
                                  QStringLiteral("]  WHERE [TIPO_REG]='") + tipo +
                                  QStringLiteral("' ORDER BY [ORDEN]");
        // Binding keeps a quote inside tipo from ending the literal. The order by ORDEN matters
        // too: a table's fields are recognised only by following its TAB row.
        const QString sqlEnlazada = QStringLiteral("SELECT * FROM [") + p_strTablaBD +
                                    QStringLiteral("]  WHERE [TIPO_REG]=? ORDER BY [ORDEN]");
        vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(p_Dtb, sqlEnlazada, jet::Params{vb::Variant(tipo)});
        if (!filas) {
            Caja(QStringLiteral("Error al recuperar los campos del formato '") + tipo + QStringLiteral("'.") + kCRLF +
                 sqlCampos);
            fallo = true;
            continue;
        }
        ClsFormatoRef formato;
        // The new format is the last entry. Its key is what strNombre() returned, which need not
        // equal tipo, so the key is taken from the collection.
        if (!t.step([&] { formato = Formato(colFormatos_->KeyAt(colFormatos_->Count())); })) {
            fallo = true;
            continue;
        }
        // grupo names the table still being filled and restantes the fields it awaits. A TAB row
        // expecting 2 fields sends the next two rows to that table; once AgregarCampoTabla has
        // brought restantes to 0, the following row goes to the format itself.
        QString grupo;
        qint32 restantes = 0;
        for (const auto& f : filas->entries()) {
            t.step([&] {
                vb::CollectionRef fila = colDe(f.value);
                if (RecortarMayus(fila->Text(QStringLiteral("CONTADOR"))) == u"TAB") {
                    auto tabla = std::make_shared<clsTabla>();
                    tabla->AsignarPropiedades(*fila);
                    formato->AgregarTabla(tabla);
                    grupo = tabla->strNombre();
                    restantes = tabla->intCamposEsperados;
                } else if (grupo.isEmpty()) {
                    formato->booAgregarCampo(*fila, formato->strNombre(), p_strTablaBD);
                } else {
                    formato->AgregarCampoTabla(grupo, *fila, formato->strNombre(), p_strTablaBD, restantes);
                    if (restantes == 0) grupo.clear();
                }
            });
        }
        // The rows ran out with a table still open, for example a TAB row expecting 5 fields and
        // followed by only 3.
        if (!grupo.isEmpty()) {
            Caja(QStringLiteral("No se cargó correctamente la tabla '") + grupo + QStringLiteral("' del formato '") +
                 tipo + QStringLiteral("'."));
            fallo = true;
        }
    }
    if (fallo || t.failed()) return false;

    // A second pass, made once the formats have all their rows. ok is reset for each format, so an
    // exception counts as a refusal, and the first refusal ends the load.
    for (const auto& e : colFormatos_->entries()) {
        bool ok = false;
        t.step([&] { ok = e.value.asObjectOf<ClsFormato>()->booAgregar_LngIni_Campos(); });
        if (!ok) return false;
    }
    return true;
}

bool clsProcesadorFicheros::booAgregarFormato(const QString& p_strFormato) {
    if (Recortar(p_strFormato).isEmpty()) return false;
    vb::Trap t = Trampa(QStringLiteral("Error del Formato"));
    bool ok = false;
    t.step([&] {
        auto formato = std::make_shared<ClsFormato>();
        formato->strNombre(p_strFormato);
        // The check and the key both use the name as the object returns it, so a change made by
        // the strNombre setter cannot make the two differ.
        if (colFormatos_->Contains(formato->strNombre())) {
            Caja(QStringLiteral("Ya hay un formato con el mismo código"), QStringLiteral("Error del Formato"));
            return;
        }
        colFormatos_->Add(vb::ObjectRef(formato), formato->strNombre());
        ok = true;
    });
    return ok;
}

// ---------------------------------------------------------------------------
// Catalogue queries

qint32 clsProcesadorFicheros::lngLongitudCampo(const QString& p_strFormato, const QString& p_strTabla,
                                               const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Longitud Campo"));
    qint32 n = 0;
    // On an exception n keeps its 0, so the caller gets 0 and not an error; lngContadorCampo and
    // lngNumFilasTabla work alike.
    t.step([&] { n = Formato(p_strFormato)->lngLongitudCampo(p_strTabla, p_strCampo); });
    return n;
}

qint32 clsProcesadorFicheros::lngContadorCampo(const QString& p_strFormato, const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Contador Campo"));
    qint32 n = 0;
    t.step([&] { n = Formato(p_strFormato)->lngContadorCampo(p_strCampo); });
    return n;
}

qint32 clsProcesadorFicheros::lngNumFilasTabla(const QString& p_strFormato, const QString& p_strTabla) const {
    if (p_strFormato.isEmpty()) {
        Caja(QStringLiteral("Nombre de Formato vácio"), QStringLiteral("Número Filas Tabla"));
        return 0;
    }
    vb::Trap t = Trampa(QStringLiteral("Número Filas Tabla "));
    qint32 n = 0;
    t.step([&] { n = Formato(p_strFormato)->lngNumFilasTabla(p_strTabla); });
    return n;
}

bool clsProcesadorFicheros::booFormat_Con_Sin_Tabla(vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Formatos"));
    bool ok = true;
    t.step([&] {
        Vaciar(p_Datos);
        // A format that answers false does not stop the loop: the rest are still asked, and the
        // result is false.
        for (const auto& e : colFormatos_->entries())
            if (!e.value.asObjectOf<ClsFormato>()->booExiste_Si_No_Tabla(p_Datos)) ok = false;
    });
    return ok && t.ok();
}

// ---------------------------------------------------------------------------
// Value converters

QString clsProcesadorFicheros::strCUR_FIC(vb::Currency p_curValor, qint16 p_intDecimal,
                                          const QString& p_strSeparadorDecimales, bool) const {
    vb::Trap t = Trampa(QStringLiteral("strCUR_FIC"));
    QString texto;
    t.step([&] {
        if (p_intDecimal < 0) throw vb::Error(vb::errInvalidCall);
        // The sign is set aside so that the digits and the separator's place are worked out on the
        // absolute value; it goes back in front at the end.
        const bool negativo = p_curValor.isNegative();
        const vb::Currency absoluto = negativo ? -p_curValor : p_curValor;
        const QChar regional = platform::Regional::current().decimalSeparator;
        // "#0." followed by the decimals: at least one integer digit, the
        // regional separator always written, halves away from zero.
        const int exactos = std::min<int>(p_intDecimal, 4);
        QString fijo = absoluto.toFixed(exactos, regional);
        // With no decimals the separator is added here, so that the step below still finds its
        // place.
        if (exactos == 0) fijo += regional;
        fijo += strRepetir(u'0', p_intDecimal - exactos);
        // The separator's place holds the caller's separator, over as many
        // characters as it has; the length never changes.
        const qsizetype desde = fijo.size() - p_intDecimal - 1;
        for (qsizetype i = 0; i < p_strSeparadorDecimales.size() && desde + i < fijo.size(); ++i)
            fijo[desde + i] = p_strSeparadorDecimales[i];
        texto = negativo ? QStringLiteral("-") + fijo : fijo;
    });
    return t.ok() ? texto : QString();
}

QString clsProcesadorFicheros::strLNG_FIC(qint32 p_lngValor) const { return QString::number(p_lngValor); }

QString clsProcesadorFicheros::strBOO_FIC_SN(bool p_booValor) const {
    return p_booValor ? QStringLiteral("S") : QStringLiteral("N");
}

QString clsProcesadorFicheros::strBOO_FIC_X(bool p_booValor) const {
    // False gives a blank, not empty text, so the value keeps its width of one character.
    return p_booValor ? QStringLiteral("X") : QStringLiteral(" ");
}

// ---------------------------------------------------------------------------
// Editing in memory

void clsProcesadorFicheros::ColeccionFormato(vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Formatos"));
    t.step([&] {
        Vaciar(p_Datos);
        for (const auto& e : colFormatos_->entries()) p_Datos.Add(e.value.asObjectOf<ClsFormato>()->strNombre());
    });
}

bool clsProcesadorFicheros::booBorrarFormato(const QString& p_strFormato) {
    vb::Trap t = Trampa(QStringLiteral("Error del Formato"));
    bool ok = false;
    t.step([&] {
        if (!colFormatos_->Contains(p_strFormato)) {
            Caja(QStringLiteral("No existe ") + p_strFormato + QStringLiteral("' en la Colección de Formatos"),
                 QStringLiteral("Error del Formato"));
            return;
        }
        colFormatos_->Remove(p_strFormato);
        ok = true;
    });
    return ok;
}

bool clsProcesadorFicheros::booModificarFormato(const QString& p_strViejo, const QString& p_strNuevo) {
    vb::Trap t = Trampa(QStringLiteral("Modificar Formato"));
    bool ok = t.step([&] {
        ClsFormatoRef formato = Formato(p_strViejo);
        const QString nuevo = RecortarMayus(p_strNuevo);
        // The new key goes in before the old one is removed, so the format keeps its place: A, B,
        // C with B renamed to X passes through A, X, B, C to A, X, C. If AddBefore throws, as on a
        // key already in use, the format's name and its old key are still unchanged.
        colFormatos_->AddBefore(vb::ObjectRef(formato), nuevo, colFormatos_->IndexOf(p_strViejo));
        formato->strNombre(nuevo);
        colFormatos_->Remove(p_strViejo);
    });
    if (!ok) {
        Caja(QStringLiteral("El Formato ") + p_strNuevo + QStringLiteral(" definido existe"),
             QStringLiteral("Error del Formato"));
        return false;
    }
    return true;
}

void clsProcesadorFicheros::InsertarCampoVacio(const QString& p_strFormato, const QString& p_strCampo) {
    ClsFormatoRef formato;
    try {
        formato = Formato(p_strFormato);
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Insertar Campo Vacio"));
        Caja(QStringLiteral("No se encuentra el formato '") + p_strFormato + u'\'', std::nullopt, ui::Icon::None);
        return;
    }
    // Called outside the try block, so an exception from AgregarCampoVacio goes on to the caller.
    formato->AgregarCampoVacio(p_strCampo);
}

}  // namespace records
