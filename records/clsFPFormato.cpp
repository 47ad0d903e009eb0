/*
 * Loads, saves and applies one record format, kept in an INI section whose name is built from
 * lngNumero. Loading fills colCampos and then derives the record length and the key-field index
 * from it; identification works from that index, while extraction, validation and listing walk
 * colCampos by position from 1. Code that changes colCampos must run GenerarDatosCalculados again
 * before relying on either. Work is cut into trapped steps, so a failing field does not keep the
 * others from being handled.
 */
#include "clsFPFormato.h"

#include "Comun.h"

namespace records {

// Positions start at 1. When asObjectOf yields null this raises a type mismatch, so callers use
// the result unchecked, inside a trapped step.
clsFPCampoRef clsFPFormato::Campo(int posicion) const {
    clsFPCampoRef c = colCampos->Item(posicion).asObjectOf<clsFPCampo>();
    if (!c) throw vb::Error(vb::errTypeMismatch);
    return c;
}

QString clsFPFormato::strClaveFormatoINI() const {
    // Two digits is the minimum width: 3 gives "Formato03" and 120 gives "Formato120".
    return QStringLiteral("Formato") + QStringLiteral("%1").arg(lngNumero, 2, 10, QChar(u'0'));
}

bool clsFPFormato::booCargar(const QString& p_strFichero, qint32 p_lngNumero) {
    vb::Trap t = Trampa(QStringLiteral("Cargar Formato Personalizado"));
    lngNumero = p_lngNumero;
    // The section name depends on lngNumero, so the number must be set first.
    const QString s = strClaveFormatoINI();
    colCampos = vb::Collection::create();
    qint32 campos = 0;
    t.step([&] { strNombre = fp::strLeer(p_strFichero, s, QStringLiteral("NOMBRE"), QString()); });
    t.step([&] { strDescripcionCAS = fp::strLeer(p_strFichero, s, QStringLiteral("DES_CAS"), QString()); });
    t.step([&] { strDescripcionEUS = fp::strLeer(p_strFichero, s, QStringLiteral("DES_EUS"), QStringLiteral("@")); });
    const bool conCampos = t.step(
        [&] {
            campos = fp::lngAcotado(fp::strLeer(p_strFichero, s, QStringLiteral("NUM_CAMPOS"), QStringLiteral("0")),
                                    fp::kMaxCampos, QStringLiteral("NUM_CAMPOS"));
        });
    if (conCampos) {
        for (qint32 m = 1; m <= campos; ++m) {
            auto campo = std::make_shared<clsFPCampo>();
            // A field that cannot be loaded is left out and makes the result false, but the fields
            // after it are still read.
            if (!campo->booCargar(p_strFichero, s, m)) {
                t.markFailed();
                continue;
            }
            t.step([&] { colCampos->Add(vb::ObjectRef(campo), campo->strNombre); });
        }
    }
    // Runs after a partial load too, so that the length and the key index describe the fields
    // actually held.
    GenerarDatosCalculados();
    return t.ok();
}

// Takes on p_lngNumero as the format's own number, so later calls to booGuardarCampo write to this
// same section. A failed step does not undo the earlier ones: on false the section may be partly
// written.
bool clsFPFormato::booGuardar(const QString& p_strFichero, qint32 p_lngNumero) {
    vb::Trap t = Trampa(QStringLiteral("Guardar Formato Personalizado"));
    lngNumero = p_lngNumero;
    const QString s = strClaveFormatoINI();
    t.step([&] { fp::Grabar(p_strFichero, s, QStringLiteral("NOMBRE"), strNombre); });
    t.step([&] { fp::Grabar(p_strFichero, s, QStringLiteral("DES_CAS"), strDescripcionCAS); });
    t.step([&] { fp::Grabar(p_strFichero, s, QStringLiteral("DES_EUS"), strDescripcionEUS); });
    t.step([&] { fp::Grabar(p_strFichero, s, QStringLiteral("NUM_CAMPOS"), fp::strNumero(colCampos->Count())); });
    for (int m = 1; m <= colCampos->Count(); ++m) {
        t.step([&] {
            if (!Campo(m)->booGuardar(p_strFichero, s, m)) t.markFailed();
        });
    }
    return t.ok();
}

bool clsFPFormato::booGuardarCampo(const QString& p_strFichero, const clsFPCampo& p_objCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Guardar Campo"));
    bool ok = false;
    // The field's own lngNumero chooses where it is written; GenerarDatosCalculados sets it to the
    // field's position in colCampos.
    t.step([&] { ok = p_objCampo.booGuardar(p_strFichero, strClaveFormatoINI(), p_objCampo.lngNumero); });
    return ok && t.ok();
}

void clsFPFormato::GenerarDatosCalculados() {
    vb::Trap t = Trampa(QStringLiteral("Crear Indice Campos Clave"));
    lngLongitud_ = 0;
    colCamposClave_ = vb::Collection::create();
    for (int m = 1; m <= colCampos->Count(); ++m) {
        clsFPCampoRef c;
        if (!t.step([&] {
                c = Campo(m);
                c->lngNumero = m;
            }))
            continue;
        // A field out of bounds does not count towards the record length.
        t.step([&] {
            c->ComprobarPosicion();
            // The length is the furthest end, not a sum, so gaps and overlaps do not distort it:
            // fields ending at 10, 30 and 25 give 30.
            if (c->lngPosicionFinal() > lngLongitud_) lngLongitud_ = c->lngPosicionFinal();
        });
        t.step([&] {
            if (c->booClave) colCamposClave_->Add(vb::ObjectRef(c), c->strNombre);
        });
    }
}

bool clsFPFormato::booIdentificarRegistro(const QString& p_strRegistro) const {
    vb::Trap t = Trampa(QStringLiteral("Identificar Registro"));
    bool identifica = false;
    t.step([&] {
        if (colCamposClave_->Count() == 0) return;
        for (const auto& e : colCamposClave_->entries()) {
            clsFPCampoRef c = e.value.asObjectOf<clsFPCampo>();
            // Both sides pass through strValorClave, so they are compared in the same form. The
            // first difference returns with identifica still false, and a step that throws leaves
            // it false too.
            if (c->strValorClave(c->strExtraerValor(p_strRegistro)) != c->strValorClave(c->strValorDefecto)) return;
        }
        identifica = true;
    });
    return identifica;
}

void clsFPFormato::ObtenerValores(const QString& p_strRegistro, vb::Collection* p_colValores,
                                  bool p_booRecuperarNoImportables, bool p_booRecuperarConNombre) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Valores"));
    if (!t.step([&] {
            if (!p_colValores) throw vb::Error(vb::errObjectRequired);
            Vaciar(*p_colValores);
        }))
        return;
    for (int m = 1; m <= colCampos->Count(); ++m) {
        t.step([&] {
            clsFPCampoRef c = Campo(m);
            const QString valor =
                c->booImportable || p_booRecuperarNoImportables ? c->strExtraerValor(p_strRegistro) : QString();
            // Without names the key is the counter: 7 gives "K_7", and a field with counter 0 is
            // left out.
            if (p_booRecuperarConNombre)
                p_colValores->Add(valor, c->strNombre);
            else if (c->lngContador > 0)
                p_colValores->Add(valor, QStringLiteral("K_") + QString::number(c->lngContador));
        });
    }
}

bool clsFPFormato::booValidar(const vb::Collection& p_colDatos, vb::Collection& p_colErrores,
                              bool p_booValidarCamposNoImportables, bool p_booValidarCamposObligatorios) const {
    vb::Trap t = Trampa(QStringLiteral("Validar Registro Tipo '") + strNombre + QStringLiteral("'."));
    bool valido = true;
    for (int m = 1; m <= colCampos->Count(); ++m) {
        t.step([&] {
            clsFPCampoRef c = Campo(m);
            if (!c->booImportable && !p_booValidarCamposNoImportables) return;
            // Values are looked up by field name, so p_colDatos must be keyed that way, as
            // ObtenerValores does with p_booRecuperarConNombre. A look-up that throws also makes
            // the result false.
            const QString valor = strTexto(p_colDatos.Item(c->strNombre));
            bool obligatorio = false, tipo = false;
            if (c->booValidar(valor, obligatorio, tipo)) return;
            if (p_booValidarCamposObligatorios && obligatorio)
                p_colErrores.Add(QStringLiteral("Campo obligatorio vacío: '") + c->strNombre + QStringLiteral("'."));
            if (tipo)
                p_colErrores.Add(QStringLiteral("El campo '") + c->strNombre +
                                 QStringLiteral("' es númerico, pero tiene contenido alfanumérico: '") + valor +
                                 QStringLiteral("'."));
            valido = false;
        });
    }
    return valido && t.ok();
}

// p_colDatos is not emptied, so the rows of several formats can be gathered in it. A row joins
// only once complete, with the field's data after the format name and position.
void clsFPFormato::ObtenerDatosFormato(vb::Collection& p_colDatos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener datos Formato"));
    for (int m = 1; m <= colCampos->Count(); ++m) {
        t.step([&] {
            auto fila = vb::Collection::create();
            fila->Add(strNombre);
            fila->Add(qint32(m));
            Campo(m)->ObtenerDatosCampo(*fila);
            p_colDatos.Add(fila);
        });
    }
}

}  // namespace records
