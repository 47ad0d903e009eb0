/*
 * Keeps the formats of one definition file in memory and uses them to read and build fixed-width
 * records. A load fills the collection, keyed by format name, then numbers the formats by their
 * place and remembers the path, which the methods that save a single field write to. Reading a
 * record finds its format when none is named, takes out the values and can validate them; building
 * one checks all the fields first and then lays their values over a line of blanks. Formats can
 * also be converted from the table-defined ones. Steps run under a trap whose state decides the
 * result.
 */
#include "clsFPFichero.h"

#include "Comun.h"
#include "clsProcesadorFicheros.h"

namespace records {

// The result is never null: an item of another class raises a type mismatch, so callers use it
// without a check.
clsFPFormatoRef clsFPFichero::Formato(const QString& nombre) const {
    clsFPFormatoRef f = colFormatos->Item(nombre).asObjectOf<clsFPFormato>();
    if (!f) throw vb::Error(vb::errTypeMismatch);
    return f;
}

// ---------------------------------------------------------------------------
// Loading and saving

bool clsFPFichero::booCargar(const QString& p_strFichero) {
    vb::Trap t = Trampa(QStringLiteral("Cargar Formato"));
    // The previous formats are dropped before anything is read, so a failed load does not bring
    // them back.
    colFormatos = vb::Collection::create();
    qint32 formatos = 0;
    t.step([&] { strDescripcionCAS = fp::strLeer(p_strFichero, QStringLiteral("General"), QStringLiteral("DES_CAS"), {}); });
    t.step([&] { strDescripcionEUS = fp::strLeer(p_strFichero, QStringLiteral("General"), QStringLiteral("DES_EUS"), {}); });
    // The count has no default other than the empty text, which is not a number, so a file without
    // NUM_FORMATOS fails here. Without a count there is nothing to loop over, hence the immediate
    // return.
    if (!t.step([&] {
            formatos = fp::lngAcotado(
                fp::strLeer(p_strFichero, QStringLiteral("General"), QStringLiteral("NUM_FORMATOS"), QString()),
                fp::kMaxFormatos, QStringLiteral("NUM_FORMATOS"));
        }))
        return false;
    for (qint32 n = 1; n <= formatos; ++n) {
        auto formato = std::make_shared<clsFPFormato>();
        // A format that fails is left out and the later ones are still read, but the load as a
        // whole then returns False.
        if (!formato->booCargar(p_strFichero, n)) {
            t.markFailed();
            continue;
        }
        t.step([&] { colFormatos->Add(vb::ObjectRef(formato), formato->strNombre); });
    }
    if (t.failed()) return false;
    GenerarDatosCalculados();
    // Set only after a complete load; booGuardarCampo and booModificarCampo write to this path.
    strFichero_ = p_strFichero;
    return true;
}

// Formats are written under their present place in the collection, 1 to Count. Sections left in
// the file from a longer list are not removed here; NUM_FORMATOS limits what the next load reads.
// The remembered path does not change, so single fields still go to the file that was loaded.
bool clsFPFichero::booGuardar(const QString& p_strFichero) {
    vb::Trap t = Trampa(QStringLiteral("Guardar Formato"));
    const QString g = QStringLiteral("General");
    t.step([&] { fp::Grabar(p_strFichero, g, QStringLiteral("DES_CAS"), strDescripcionCAS); });
    t.step([&] { fp::Grabar(p_strFichero, g, QStringLiteral("DES_EUS"), strDescripcionEUS); });
    t.step([&] { fp::Grabar(p_strFichero, g, QStringLiteral("NUM_FORMATOS"), fp::strNumero(colFormatos->Count())); });
    for (int n = 1; n <= colFormatos->Count(); ++n) {
        t.step([&] {
            if (!colFormatos->Item(n).asObjectOf<clsFPFormato>()->booGuardar(p_strFichero, n)) t.markFailed();
        });
    }
    return t.ok();
}

bool clsFPFichero::booGuardarCampo(const QString& p_strFormato, const QString& p_strCampo) {
    const QString titulo = QStringLiteral("Guadar Campo: '") + p_strCampo + QStringLiteral("' del Formato '") +
                           p_strFormato + QStringLiteral("'.");
    if (strFichero_.isEmpty()) {
        Caja(QStringLiteral("No se puede guardar un campo sin haber cargado antes el fichero."), titulo);
        return false;
    }
    vb::Trap t = Trampa(titulo);
    bool ok = false;
    t.step([&] {
        // Formats take their number from their present place before the section name is built, so
        // a collection changed since the load is taken into account.
        GenerarDatosCalculados();
        clsFPFormatoRef formato = Formato(p_strFormato);
        clsFPCampoRef campo = formato->colCampos->Item(p_strCampo).asObjectOf<clsFPCampo>();
        if (!campo) throw vb::Error(vb::errTypeMismatch);
        ok = campo->booGuardar(strFichero_, formato->strClaveFormatoINI(), campo->lngNumero);
    });
    // booGuardar of the field reports failures through its own result, not through this trap, so
    // both are needed.
    return ok && t.ok();
}

// Puts the given object in the place of the field that has the same name. A field cannot be
// renamed this way, because the old one is looked up by the new object's name.
bool clsFPFichero::booModificarCampo(const QString& p_strFormato, const clsFPCampoRef& p_objCampo) {
    vb::Trap t = Trampa(QStringLiteral("Modificar Campo"));
    clsFPFormatoRef formato;
    if (!t.step([&] { formato = Formato(p_strFormato); })) {
        Caja(QStringLiteral("No se pudo hallar el formato '") + p_strFormato + QStringLiteral("'."), std::nullopt,
             ui::Icon::None);
        return false;
    }
    const QString n = p_objCampo ? p_objCampo->strNombre : QString();
    if (!t.step([&] {
            if (!p_objCampo) throw vb::Error(vb::errObjectRequired);
            // The item itself is not used: the lookup only proves that the field exists before the
            // collection is changed. A null field fails in the same step and is reported with an
            // empty name.
            formato->colCampos->Item(n);
        })) {
        Caja(QStringLiteral("No se pudo encontrar el campo '") + n + QStringLiteral("' del formato '") + p_strFormato +
                 QStringLiteral("'."),
             std::nullopt, ui::Icon::None);
        return false;
    }
    // The temporary key holds the place while the name is still taken. Replacing B in A, B, C
    // gives A, B_BORRAR, B, C, then A, B_BORRAR, C, then A, B, B_BORRAR, C and at last A, B, C.
    // Adding at the end instead would change the field order.
    t.step([&] {
        vb::Collection& c = *formato->colCampos;
        const QString borrar = n + QStringLiteral("_BORRAR");
        c.AddBefore(vb::ObjectRef(p_objCampo), borrar, c.IndexOf(n));
        c.Remove(n);
        c.AddBefore(vb::ObjectRef(p_objCampo), n, c.IndexOf(borrar));
        c.Remove(borrar);
    });
    formato->GenerarDatosCalculados();
    if (t.failed()) return false;
    // Without a loaded file the change stays in memory, and that counts as success.
    if (strFichero_.isEmpty()) return true;
    return formato->booGuardarCampo(strFichero_, *p_objCampo);
}

void clsFPFichero::GenerarDatosCalculados() {
    vb::Trap t = Trampa(QStringLiteral("Crear Indice Formatos"));
    for (int n = 1; n <= colFormatos->Count(); ++n) {
        t.step([&] {
            clsFPFormatoRef f = colFormatos->Item(n).asObjectOf<clsFPFormato>();
            if (!f) throw vb::Error(vb::errTypeMismatch);
            // The number follows the collection order, from 1, so it must be worked out again
            // after formats are added or moved.
            f->lngNumero = n;
            f->GenerarDatosCalculados();
        });
    }
}

// ---------------------------------------------------------------------------
// Records

bool clsFPFichero::booRecuperarValoresRegistro(const QString& p_strRegistro, vb::Collection* p_colValores,
                                               QString& p_strFormato, bool p_booValidar,
                                               bool p_booRecuperarValoresNoImportables, vb::Collection* p_colErrores,
                                               bool p_booPorContador) {
    vb::Trap t = Trampa(QStringLiteral("Validar Registro"));
    vb::Collection propia;
    // A caller that passes no error collection still gets the checks; the messages then go into a
    // local one and are dropped.
    vb::Collection& errores = p_colErrores ? *p_colErrores : propia;
    bool ok = false;
    t.step([&] {
        // An empty format name asks for identification and is filled in with the result; the first
        // format that recognises the record wins, so collection order matters. A name given by the
        // caller is used without checking that the record belongs to it.
        if (p_strFormato.isEmpty()) {
            for (const auto& e : colFormatos->entries()) {
                clsFPFormatoRef f = e.value.asObjectOf<clsFPFormato>();
                if (f && f->booIdentificarRegistro(p_strRegistro)) {
                    p_strFormato = f->strNombre;
                    break;
                }
            }
            if (p_strFormato.isEmpty()) {
                errores.Add(QStringLiteral("El registro no pertenece a ninguno de los formatos posibles"));
                // This leaves only the step; ok is still False, so the method returns False.
                return;
            }
        }
        clsFPFormatoRef formato = Formato(p_strFormato);
        formato->ObtenerValores(p_strRegistro, p_colValores, p_booRecuperarValoresNoImportables, !p_booPorContador);
        ok = true;
        if (p_booValidar) {
            // The check reads values by field name, whatever key the caller asked for.
            vb::Collection porNombre;
            // The caller's collection can be checked directly only when it exists and is keyed by
            // field name. Otherwise the values are taken from the record a second time into
            // porNombre, and the caller's keys stay as requested.
            const bool propios = !p_booPorContador && p_colValores;
            if (!propios) formato->ObtenerValores(p_strRegistro, &porNombre, p_booRecuperarValoresNoImportables, true);
            const vb::Collection& datos = propios ? *p_colValores : porNombre;
            // A failed validation changes the result only: the values already handed to the caller
            // stay in the collection.
            if (!formato->booValidar(datos, errores, false, true)) ok = false;
        }
    });
    return ok && t.ok();
}

// The same reading with p_booPorContador set, so the caller's values are not keyed by field name;
// validation still works, on its own copy.
bool clsFPFichero::booFTO_MAC(const QString& p_strRegistro, vb::Collection* p_colValores, QString& p_strFormato,
                              bool p_booValidar, bool p_booRecuperarValoresNoImportables,
                              vb::Collection* p_colErrores) {
    return booRecuperarValoresRegistro(p_strRegistro, p_colValores, p_strFormato, p_booValidar,
                                       p_booRecuperarValoresNoImportables, p_colErrores, true);
}

QString clsFPFichero::strGenerarRegistro(const QString& p_strFormato, const vb::Collection& p_colValores) const {
    vb::Trap t = Trampa(QStringLiteral("Generar Registro"));
    QString registro;
    t.step([&] {
        clsFPFormatoRef formato = Formato(RecortarMayus(p_strFormato));
        // Fields changed in memory since the format's length was computed are
        // checked before the record is made.
        for (int m = 1; m <= formato->colCampos->Count(); ++m) {
            clsFPCampoRef c = formato->Campo(m);
            // ComprobarPosicion accepts position 0, the default of a field without P_INICIAL, but
            // the copy below would then start at index -1.
            if (c->lngPosicionInicial <= 0) throw vb::Error(vb::errInvalidCall);
            c->ComprobarPosicion();
        }
        // Starting from blanks leaves the gaps between fields blank.
        registro = strRepetir(u' ', formato->lnglongitud());
        for (int m = 1; m <= formato->colCampos->Count(); ++m) {
            clsFPCampoRef c = formato->Campo(m);
            bool fallo = false;
            const QString valor = c->strObtenerValorSalida(p_colValores, &fallo);
            if (fallo) {  // shown by the field: no record is made without it
                t.markFailed();
                return;
            }
            const qint64 desde = c->lngPosicionInicial - 1;
            // The shortest of value, field and remaining record is copied, so replace() cannot
            // lengthen the record: in one of 10 characters, a value of 5 at position 9 starts at
            // index 8 and only 2 are written. Where fields overlap, the later one overwrites the
            // earlier.
            const qint64 n = std::min<qint64>({valor.size(), c->lnglongitud, registro.size() - desde});
            if (n > 0) registro.replace(desde, n, valor.left(n));
        }
    });
    // One failed field discards the whole record, including the fields already placed.
    return t.ok() ? registro : QString();
}

void clsFPFichero::ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_colDatos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener datos Formato"));
    t.step([&] { Formato(p_strFormato)->ObtenerDatosFormato(p_colDatos); });
}

// ---------------------------------------------------------------------------
// Import of table formats

bool clsFPFichero::booImportarFormato(const clsProcesadorFicheros& p_ProcesadorFicheros,
                                      const vb::Collection* p_colFormatos) {
    vb::Trap t = Trampa(QStringLiteral("Importar Formato"));
    const vb::CollectionRef& tabla = p_ProcesadorFicheros.colFormatos();
    std::vector<vb::Variant> pendientes;
    if (!p_colFormatos) {
        // Without a list all the formats are taken from last to first, so a table of three is
        // added in the order 3, 2, 1.
        for (int n = tabla->Count(); n >= 1; --n) pendientes.emplace_back(qint32(n));
    } else {
        for (const auto& e : p_colFormatos->entries()) pendientes.push_back(e.value);
    }
    for (const vb::Variant& item : pendientes) {
        ClsFormatoRef origen;
        if (!t.step([&] {
                // A text is looked up as a key, any other value as a position number.
                origen = (item.isString() ? tabla->Item(item.asString()) : tabla->Item(int(item.toLong())))
                             .asObjectOf<ClsFormato>();
                if (!origen) throw vb::Error(vb::errTypeMismatch);
            }))
            continue;
        // A format with tables is skipped with a message, but this is not marked as a failure: the
        // import can still return True.
        if (origen->booTieneTabla()) {
            Caja(QStringLiteral("No se puede importar el formato '") + origen->strNombre() +
                     QStringLiteral("' ya que contiene tablas."),
                 std::nullopt, ui::Icon::None);
            continue;
        }
        auto nuevo = std::make_shared<clsFPFormato>();
        nuevo->strNombre = origen->strNombre();
        for (const auto& e : origen->colCampos()->entries()) {
            // A field that fails is left out while the rest of its format is still imported; the
            // result is then False.
            t.step([&] {
                ClsCampoRef c = e.value.asObjectOf<ClsCampo>();
                if (!c) throw vb::Error(vb::errTypeMismatch);
                auto campo = std::make_shared<clsFPCampo>();
                campo->strNombre = c->strNombreCampo();
                campo->booClave = c->booDefineTipo();
                campo->booObligatorio = c->booObligatorio();
                campo->lnglongitud = c->lngLongRealCampo();
                campo->lngPosicionInicial = c->lngPosicionInicial(0);
                campo->strDescripcionCAS = c->strCampoDescripcion();
                campo->strDescripcionEUS = QStringLiteral("@");
                // The fields that define the record type become the key fields, and they are
                // closed to modification.
                campo->booModificable = !c->booDefineTipo();
                campo->booImportable = c->booImportable();
                campo->strValorDefecto = c->strCampoCiego();
                campo->strTag.clear();
                campo->lngContador = c->lngContador();
                const QString tipo = c->strTipoCampo();
                // Hundredths without sign hold digits only: they stay numeric.
                if (tipo == u"NUM" || tipo == u"CENT" || tipo == u"FTO_CENT") {
                    campo->strTipo = QStringLiteral("NUM");
                } else if (tipo == u"TXT") {
                    campo->strTipo = QStringLiteral("TXT");
                } else {
                    // An unknown type is imported as text after a message, without counting as a
                    // failure.
                    campo->strTipo = QStringLiteral("TXT");
                    Caja(QStringLiteral("Campo de tipo no convertible '") + tipo + QStringLiteral("' , se asume TEXTO.") +
                             QStringLiteral("\r\n Formato: ") + nuevo->strNombre + QStringLiteral("\r\n Campo: ") +
                             campo->strNombre,
                         std::nullopt, ui::Icon::None);
                }
                nuevo->colCampos->Add(vb::ObjectRef(campo), campo->strNombre);
            });
        }
        nuevo->GenerarDatosCalculados();
        // The new format exists only in memory until booGuardar is called, since importing neither
        // writes a file nor sets the remembered path.
        t.step([&] { colFormatos->Add(vb::ObjectRef(nuevo), nuevo->strNombre); });
    }
    return t.ok();
}

}  // namespace records
