/*
 * Describes a group of fields that repeats over a fixed number of rows, and reads, checks and
 * writes those rows by delegating to the column fields. AsignarPropiedades sets the name, the row
 * count and the number of columns to come; AgregarCampo then adds the columns one by one, and
 * booAgregar_LngIni_Campos gives them their place in the record. The reading and checking methods
 * walk rows first and columns second, so they rely on that set-up. Rows and columns both count
 * from 1. The bool methods work inside a trap, so a raised error comes back as false, except when
 * a group without columns is placed.
 */
#include "clsTabla.h"

#include "Comun.h"

namespace records {

// Gives the inline name setter in the header the same normalisation that AsignarPropiedades
// applies to NOMBRE.
QString clsTabla::RecortarMayusTabla(const QString& s) { return RecortarMayus(s); }

ClsCampoRef clsTabla::Columna(int posicion) const {
    // The collection can hold any object, so an entry of another type gives a null reference here
    // and is raised as a type mismatch. Callers can therefore use the result without a null check.
    ClsCampoRef c = colCampos_->Item(posicion).asObjectOf<ClsCampo>();
    if (!c) throw vb::Error(vb::errTypeMismatch);
    return c;
}

qint32 clsTabla::lngLongitudFila() const {
    // The sum is kept in 64 bits so that a row too long for 32 bits is seen before the narrowing,
    // not after it has wrapped.
    qint64 suma = 0;
    for (int i = 1; i <= colCampos_->Count(); ++i) suma += Columna(i)->lngLongRealCampo();
    if (suma > INT32_MAX) throw vb::Error(vb::errOverflow);
    return qint32(suma);
}

qint32 clsTabla::lngLongRealTabla() const {
    // Widening one factor first makes the product 64-bit. With columns of 10, 25 and 5 and 3 rows,
    // the row is 40 long and the group 120.
    qint64 total = qint64(lngLongitudFila()) * lngFilas_;
    if (total > INT32_MAX || total < INT32_MIN) throw vb::Error(vb::errOverflow);
    return qint32(total);
}

qint32 clsTabla::lngLongitudCampo(const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Longitud Campo"));
    // Stays 0 when the look-up by name raises an error inside the step.
    qint32 n = 0;
    t.step([&] {
        ClsCampoRef c = colCampos_->Item(p_strCampo).asObjectOf<ClsCampo>();
        if (!c) throw vb::Error(vb::errTypeMismatch);
        n = c->intLongCampo();
    });
    return n;
}

QString clsTabla::strExtraerCampo(const QString& p_strRegistro, const QString& p_strCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Extraer Campo"));
    QString texto;
    t.step([&] {
        ClsCampoRef c = colCampos_->Item(p_strCampo).asObjectOf<ClsCampo>();
        if (!c) throw vb::Error(vb::errTypeMismatch);
        for (qint32 fila = 1; fila <= lngFilas_; ++fila) texto = c->strExtraerValor(p_strRegistro, qint16(fila));
    });
    return texto;
}

void clsTabla::AsignarPropiedades(const vb::Collection& p_Datos) {
    vb::Trap t = Trampa(QStringLiteral("Asignar Propiedades"));
    t.step([&] {
        // Cleared first, so a TIPO_DATO that is missing or not a number leaves a group of no rows,
        // and the row loops of the other methods then do nothing.
        lngFilas_ = 0;
        QString filas = strTexto(p_Datos.Item(QStringLiteral("TIPO_DATO")));
        if (booEsNumeroRegional(filas)) lngFilas_ = lngRedondear(dblVal(filas));
    });
    t.step([&] { strNombre_ = RecortarMayus(strTexto(p_Datos.Item(QStringLiteral("NOMBRE")))); });
    // For a group, LONGITUD holds the number of columns to expect, not a length in characters.
    // AgregarCampo counts it down.
    t.step([&] { intCamposEsperados = lngRedondear(dblVal(strTexto(p_Datos.Item(QStringLiteral("LONGITUD"))))); });
}

void clsTabla::AgregarCampo(const vb::Collection& p_Datos, const QString& p_strFormato, const QString& p_strTablaBD) {
    // With LONGITUD 3, three calls take the count from 3 to 0 and a fourth only shows the box and
    // adds nothing.
    if (intCamposEsperados <= 0) {
        Caja(QStringLiteral("La tabla '") + strNombre_ + QStringLiteral("' ya tiene los campos que necesita."),
             QStringLiteral("Gestor Ficheros"));
        return;
    }
    vb::Trap t = Trampa(QStringLiteral("Agregar Campo"));
    t.step([&] {
        auto campo = std::make_shared<ClsCampo>();
        // A column that refuses its properties is not added. The others are keyed by field name,
        // which the look-ups by name in lngLongitudCampo and strExtraerCampo need.
        if (campo->booAsignarPropiedades(p_Datos, p_strFormato, p_strTablaBD))
            colCampos_->Add(vb::ObjectRef(campo), campo->strNombreCampo());
    });
    // Stands outside the step, so a definition row uses up its place even when its column was
    // refused or raised an error.
    --intCamposEsperados;
}

bool clsTabla::booAgregar_LngIni_Campos(qint32& p_lngInicial) {
    vb::Trap t = Trampa(QStringLiteral("Longitud Inicial Campo"));
    bool ok = true;
    t.step([&] {
        // The row length is worked out once, before any column is placed, because each column is
        // given it together with the row count to find its own value in later rows.
        const qint32 fila = lngLongitudFila();
        for (int i = 1; i <= colCampos_->Count(); ++i) {
            ClsCampoRef c = Columna(i);
            c->EstablecerFilasTabla(lngFilas_);
            if (!c->booAgregar_LngIni_Campos(true, p_lngInicial, fila)) {
                ok = false;
                // Leaves only the step. p_lngInicial then does not receive the position after the
                // group, and the method returns false.
                return;
            }
        }
        // The member after the group starts after its last row.
        qint64 siguiente = qint64(Columna(1)->lngPosicionBase()) + qint64(fila) * lngFilas_;
        // Checked before the caller's position is overwritten. A first column based at 101, with
        // rows of 40 and 3 rows, gives 101 + 120 = 221.
        if (siguiente > INT32_MAX) throw vb::Error(vb::errOverflow);
        p_lngInicial = qint32(siguiente);
    });
    // A group without columns takes no room and still answers True.
    if (t.failed() && colCampos_->Count() == 0) return true;
    return ok && t.ok();
}

bool clsTabla::booObtenerValorCampo(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Valor Campo"));
    bool ok = true;
    t.step([&] {
        for (qint32 fila = 1; fila <= lngFilas_; ++fila) {
            // A fresh collection for each row keeps the values of one row apart from those of the
            // next, and a row that yields nothing is not added.
            auto filaCol = vb::Collection::create();
            for (int i = 1; i <= colCampos_->Count(); ++i)
                if (!Columna(i)->booLlenarColeccion(p_strRegistro, qint16(fila), *filaCol)) ok = false;
            if (filaCol->Count() > 0) p_Datos.Add(filaCol);
        }
    });
    return ok && t.ok();
}

bool clsTabla::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("FTO CampoValoresCOL"));
    bool ok = true;
    t.step([&] {
        // Unlike booObtenerValorCampo, all rows write into the caller's one collection. A column
        // that fails makes the result false but the walk goes on.
        for (qint32 fila = 1; fila <= lngFilas_; ++fila)
            for (int i = 1; i <= colCampos_->Count(); ++i)
                if (!Columna(i)->booFTO_CamposValoresCOL(p_strRegistro, qint16(fila), p_Datos)) ok = false;
    });
    return ok && t.ok();
}

bool clsTabla::booCargar_Maestro(const QString& p_strRegistro, vb::Collection& p_Maestro,
                                 const QString& p_strMaestro) const {
    vb::Trap t = Trampa(QStringLiteral("Carga Maestro"));
    bool ok = true;
    t.step([&] {
        // For any other master the method returns true and leaves p_Maestro as it was.
        if (p_strMaestro != u"MAO") return;
        for (qint32 fila = 1; fila <= lngFilas_; ++fila) {
            auto filaCol = vb::Collection::create();
            for (int i = 1; i <= colCampos_->Count(); ++i) {
                if (!Columna(i)->booCargar_Maestro(p_strRegistro, qint16(fila), *filaCol, p_strMaestro)) {
                    ok = false;
                    // Gives up the rest of this row only: what its earlier columns loaded is still
                    // added below, and the next rows are still read.
                    break;
                }
            }
            if (filaCol->Count() > 0) p_Maestro.Add(filaCol);
        }
    });
    return ok && t.ok();
}

bool clsTabla::booLstbox_Maestro(vb::Collection& p_Datos, vb::Collection& p_colLst, QString& p_strObjeto) const {
    vb::Trap t = Trampa(QStringLiteral("Listbox_Maestro"));
    bool ok = true;
    t.step([&] {
        for (qint32 fila = 1; fila <= lngFilas_; ++fila) {
            for (int i = 1; i <= colCampos_->Count(); ++i) {
                // The row number is not handed on, so the calls for one column differ between rows
                // only by what earlier calls left in the three shared arguments.
                if (!Columna(i)->booLstbox_Maestro(p_Datos, p_colLst, p_strObjeto)) {
                    ok = false;
                    break;
                }
            }
        }
    });
    return ok && t.ok();
}

QString clsTabla::strValorFichero(const vb::Collection& p_Datos, const QString&, bool* p_booRechazado) const {
    vb::CollectionRef filas;
    // The rows are looked up under the group's trimmed name. When they are missing, two boxes are
    // shown, first the error's own text and then the table's name, and the result is empty.
    try {
        filas = colDe(p_Datos.Item(Recortar(strNombre_)));
    } catch (const vb::Error& e) {
        Caja(e.description(), QStringLiteral("Fichero Datos"));
        Caja(QStringLiteral("No se encuentra la Tabla '") + strNombre_ + QStringLiteral("' en el objeto '") +
                 strNombre_ + QStringLiteral("'."),
             QStringLiteral("Valor Fichero"));
        return QString();
    }
    QString texto;
    const vb::Collection vacia;
    for (qint32 fila = 1; fila <= lngFilas_; ++fila) {
        // The file form has a fixed number of rows. A row beyond those supplied, or a null one, is
        // written from an empty collection, so the columns still give their text for it.
        vb::CollectionRef valores = fila <= filas->Count() ? filas->Item(int(fila)).asCollection() : nullptr;
        const vb::Collection& f = valores ? *valores : vacia;
        for (int i = 1; i <= colCampos_->Count(); ++i) texto += Columna(i)->strValorFichero_PorNombre(f, p_booRechazado);
    }
    return texto;
}

bool clsTabla::booVerificarRegistro(const QString& p_strRegistro, qint32, vb::Collection& p_Errores,
                                    clsInformeErrores* p_objInforme, bool) const {
    vb::Trap t = Trampa(QStringLiteral("Verificar Registro"));
    bool valido = true;
    t.step([&] {
        // Does not stop at the first bad column, so one pass gathers the errors of the whole group
        // in p_Errores.
        for (qint32 fila = 1; fila <= lngFilas_; ++fila)
            for (int i = 1; i <= colCampos_->Count(); ++i)
                if (!Columna(i)->booVerificarRegistro(p_strRegistro, fila, p_Errores, p_objInforme, true))
                    valido = false;
    });
    return valido && t.ok();
}

void clsTabla::ObtenerInforme(vb::Collection& p_Datos, qint16& p_intNumCampo) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Informe"));
    t.step([&] {
        // The caller's counter goes on across rows: starting at 5, two rows of three columns are
        // numbered 6 to 11.
        for (qint32 fila = 1; fila <= lngFilas_; ++fila)
            for (int i = 1; i <= colCampos_->Count(); ++i)
                Columna(i)->ObtenerInforme(qint16(fila), p_Datos, ++p_intNumCampo);
    });
}

void clsTabla::ObtenerDatosTabla(vb::Collection& p_Datos, qint16& p_intNumCampo, const QString& p_strRegistro) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Informe"));
    t.step([&] {
        for (qint32 fila = 1; fila <= lngFilas_; ++fila) {
            for (int i = 1; i <= colCampos_->Count(); ++i) {
                auto datos = vb::Collection::create();
                // The record text goes in first, ahead of anything the column adds, and each
                // column of each row gets its own entry in p_Datos.
                datos->Add(p_strRegistro);
                Columna(i)->ObtenerDatosCampo(++p_intNumCampo, qint16(fila), *datos);
                p_Datos.Add(datos);
            }
        }
    });
}

}  // namespace records
