// The processor's work on single records: generation, identification,
// extraction, assignment, decomposition, validation and correction.
#include "Comun.h"
#include "clsInformeErrores.h"
#include "clsProcesadorFicheros.h"

#include <QRegularExpression>
#include <typeinfo>

namespace records {

namespace {
// Shared by the validation members, which add it to the caller's error list as an ordinary entry.
const QString kSinFormato = QStringLiteral("El registro no pertenece a ninguno de los formatos posibles.");
}

// Catalogue order decides when several formats would accept the same record, because the walk
// stops at the first match. No match is not an error: the answer is a null reference with no box,
// so callers have to test it before use. An error while identifying also ends the walk and gives
// null, after the trap has reported it.
ClsFormatoRef clsProcesadorFicheros::objFormato(const QString& p_strRegistro) const {
    vb::Trap t = Trampa(QStringLiteral("objFormato"));
    ClsFormatoRef encontrado;
    t.step([&] {
        for (const auto& e : colFormatos_->entries()) {
            // Exact type first: the general cast only for another class.
            vb::Object* o = e.value.objectPtr();
            // typeid needs a non-null object, hence the test of o before it. An entry of an
            // unrelated class gives a null f and is passed over.
            const ClsFormato* f = o && typeid(*o) == typeid(ClsFormato) ? static_cast<const ClsFormato*>(o)
                                                                        : dynamic_cast<const ClsFormato*>(o);
            if (f && f->booIdentificarRegistro(p_strRegistro)) {
                encontrado = std::static_pointer_cast<ClsFormato>(e.value.asObject());
                return;
            }
        }
    });
    return encontrado;
}

QString clsProcesadorFicheros::strFormato(const QString& p_strReg) const {
    try {
        ClsFormatoRef f = objFormato(p_strReg);
        // The empty text stands both for a record that no format identifies and for a failed
        // identification.
        return f ? f->strNombre() : QString();
    } catch (const vb::Error&) {
        return QString();
    }
}

// ---------------------------------------------------------------------------
// Generation

QString clsProcesadorFicheros::strGenerar(const QString& p_strTipo, const vb::Collection& p_Datos,
                                          const QString& modo, const QString& titulo) const {
    // Common path of the generation members, which differ only in modo and in the title of the
    // trap. The empty text is the one sign of failure, so callers have to test for it before using
    // the record.
    const QString tipo = RecortarMayus(p_strTipo);
    // Only the mode "VAC" may come without data; the others are refused before the format is even
    // looked up.
    if (modo != u"VAC" && p_Datos.Count() == 0) {
        Caja(QStringLiteral("Intenta generar un registro del tipo '") + tipo + QStringLiteral("' sin datos."),
             QStringLiteral("Generar Registro"));
        return QString();
    }
    vb::Trap t = Trampa(titulo);
    ClsFormatoRef formato;
    if (!t.step([&] { formato = Formato(tipo); })) {
        Caja(QStringLiteral("No se encuentra el formato '") + tipo + QStringLiteral("'."),
             QStringLiteral("Generar registro"));
        return QString();
    }
    QString registro;
    t.step([&] {
        // -1 means that strConstruirRegistro has set no length of its own, and the format's
        // lnglongitud is then the measure. A text of 118 characters against a length of 120 is
        // cleared, so a record of the wrong size does not reach the caller. This check raises no
        // error and shows no box by itself.
        qint32 longitud = -1;
        registro = formato->strConstruirRegistro(p_Datos, modo, &longitud);
        if (registro.size() != (longitud < 0 ? formato->lnglongitud() : longitud)) registro.clear();
    });
    if (!t.ok()) return QString();
    return registro;
}

QString clsProcesadorFicheros::strMAVAC_FTO(const QString& p_strTipo) const {
    // The empty collection is accepted because "VAC" is exempt from the check for missing data in
    // strGenerar.
    const vb::Collection vacia;
    return strGenerar(p_strTipo, vacia, QStringLiteral("VAC"), QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strMAO_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const {
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("MAO"), QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strMAC_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const {
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("MAC"), QStringLiteral("MAC_FTO"));
}

QString clsProcesadorFicheros::strCOL_FTO(const QString& p_strTipo, const vb::Collection& p_Datos) const {
    return strGenerar(p_strTipo, p_Datos, QStringLiteral("COL"), QStringLiteral("strCOL_FTO"));
}

// p_strRegistro is the name of the record type here, not the text of a record; it goes on as
// p_strTipo.
QString clsProcesadorFicheros::strGenerarRegistro(const QString& p_strRegistro, const vb::Collection& p_Datos) const {
    return strMAC_FTO(p_strRegistro, p_Datos);
}

QString clsProcesadorFicheros::strGenerarRegistroValDefecto(const QString& p_strTipo) const {
    return strMAVAC_FTO(p_strTipo);
}

// ---------------------------------------------------------------------------
// Extraction and assignment

QString clsProcesadorFicheros::strFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre,
                                                   const QString& p_strTabla, qint16 p_intNumFila,
                                                   const QString& p_strFormato) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_ExtraerCampo"));
    QString texto;
    t.step([&] {
        // With a name the format is looked up directly and an unknown one is an error; without a
        // name the record itself has to identify its format. A record that none identifies gives
        // the empty text with no box, the same answer as for an empty field.
        ClsFormatoRef f = p_strFormato.isEmpty() ? objFormato(p_strRegistro) : Formato(p_strFormato);
        if (f) texto = f->strExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila);
    });
    return texto;
}

qint32 clsProcesadorFicheros::lngFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre,
                                                  const QString& p_strTabla, qint16 p_intNumFila) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_ExtraerCampo"));
    qint32 n = 0;
    t.step([&] {
        // The inner call traps its own errors and answers the empty text, so a failed extraction
        // arrives here as a blank field and reads as 0. "00042" gives 42; a text that is no number
        // fails in toLong, is reported by this trap and leaves n at 0.
        QString texto = Recortar(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        if (texto.isEmpty()) texto = QStringLiteral("0");
        n = vb::Variant(texto).toLong();
    });
    return n;
}

bool clsProcesadorFicheros::booFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre,
                                                const QString& p_strTabla, qint16 p_intNumFila) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_ExtraerCampo"));
    bool valor = false;
    t.step([&] {
        const QString texto = RecortarMayus(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        // Either mark counts as True. Any other content, the empty text of a failed extraction
        // included, reads as False.
        valor = texto == u"X" || texto == u"S";
    });
    return valor;
}

vb::Currency clsProcesadorFicheros::curFTO_ExtraerCampo(const QString& p_strRegistro, const QString& p_strNombre,
                                                        const QString& p_strTabla, qint16 p_intNumFila,
                                                        bool p_booImporte) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_ExtraerCampo"));
    vb::Currency valor;
    t.step([&] {
        QString texto = Recortar(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        if (texto.isEmpty()) texto = QStringLiteral("0");
        vb::Currency c = vb::Variant(texto).toCurrency();
        // With p_booImporte True the digits "0000012550" convert to 12550 and the division gives
        // 125.50; with False the answer is 12550 itself.
        valor = p_booImporte ? c / qint64(100) : c;
    });
    return t.ok() ? valor : vb::Currency();
}

vb::Currency clsProcesadorFicheros::curFTO_ExtraerCampoDecimal(const QString& p_strRegistro,
                                                               const QString& p_strNombre, const QString& p_strTabla,
                                                               qint16 p_intNumFila) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_ExtraerCampo"));
    vb::Currency valor;
    t.step([&] {
        QString texto = Recortar(strFTO_ExtraerCampo(p_strRegistro, p_strNombre, p_strTabla, p_intNumFila));
        // The replacement for an empty field needs the point, because the pattern below refuses a
        // plain "0".
        if (texto.isEmpty()) texto = QStringLiteral("+0.000");
        // The file form of the three-decimal types: an optional sign, digits,
        // a written point and at most three decimals ("-012.500", "0000.250").
        // Anything else (no point, more decimals) is no such amount.
        static const QRegularExpression forma(QStringLiteral("^[+-]?([0-9]+\\.[0-9]{0,3}|\\.[0-9]{1,3})$"));
        // "-012.500" passes and gives -12.5, and "5." and ".5" pass too. "12", "1.2345" and a lone
        // "." do not, and the error thrown here becomes the box and the 0 of the result.
        if (!forma.match(texto).hasMatch()) throw vb::Error(vb::errTypeMismatch);
        valor = vb::Currency::parse(texto);
    });
    return t.ok() ? valor : vb::Currency();
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor,
                                                const QString& p_strNombreCampo, const QString& p_strTabla,
                                                qint16 p_intNumFila, const QString& p_strFormato,
                                                bool p_booMostrarMensajeError, QString& p_strMensajeError) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_AsignarValor"));
    // Cleared before anything else, so a message left from an earlier call cannot be taken for the
    // refusal of this one.
    p_strMensajeError.clear();
    bool ok = false;
    t.step([&] {
        ClsFormatoRef f = p_strFormato.isEmpty() ? objFormato(p_strRegistro) : Formato(p_strFormato);
        // A record that no format identifies answers False with p_strMensajeError still empty and
        // no box, so an empty message does not mean that the value was assigned.
        if (!f) return;
        ok = f->BooAsignarValor(p_strRegistro, p_strValor, p_strNombreCampo, p_strTabla, p_intNumFila,
                                p_booMostrarMensajeError, p_strMensajeError);
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFTO_AsignarValor(QString& p_strRegistro, const QString& p_strValor,
                                                const QString& p_strNombreCampo, const QString& p_strTabla,
                                                qint16 p_intNumFila, const QString& p_strFormato,
                                                bool p_booMostrarMensajeError) const {
    // The text of the refusal is dropped here; a caller that wants to read it uses the overload
    // with p_strMensajeError.
    QString mensaje;
    return booFTO_AsignarValor(p_strRegistro, p_strValor, p_strNombreCampo, p_strTabla, p_intNumFila, p_strFormato,
                               p_booMostrarMensajeError, mensaje);
}

// ---------------------------------------------------------------------------
// Decomposition

bool clsProcesadorFicheros::booDescomponerRegistroDatos(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    try {
        return booFTO_COL(p_strRegistro, p_Datos);
    } catch (const vb::Error&) {
        return false;
    }
}

bool clsProcesadorFicheros::booFTO_COL(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_COL"));
    bool ok = false;
    t.step([&] {
        // Emptied before the format is sought, so a record without a format leaves no values of an
        // earlier one behind. TratarFicheroDatos takes the False of this case as the end of its
        // run.
        Vaciar(p_Datos);
        ClsFormatoRef f = objFormato(p_strRegistro);
        if (f) ok = f->booObtenerValorCampoTabla(p_strRegistro, p_Datos);
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFTO_CamposValoresCOL(const QString& p_strRegistro, vb::Collection& p_Datos,
                                                    const QString& p_strFormato) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_Campos ValoresCOL"));
    bool ok = false;
    t.step([&] {
        ClsFormatoRef f = p_strFormato.isEmpty() ? objFormato(p_strRegistro) : Formato(p_strFormato);
        // p_Datos is not emptied here, unlike in booFTO_COL; the collection goes to the format as
        // the caller handed it in.
        if (f) ok = f->booFTO_CamposValoresCOL(p_strRegistro, p_Datos);
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFTO_MAO(const QString& p_strRegistro, vb::Collection& p_Datos,
                                       QString& p_strFormato) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_MAO"));
    bool ok = false;
    t.step([&] {
        Vaciar(p_Datos);
        ClsFormatoRef f;
        // p_strFormato works both ways. A name that is not blank selects the format and stays as
        // it is; a blank one is replaced by the name of the format that identifies the record.
        // When none does, the name is left alone, the answer is False and the master is already
        // empty.
        if (!Recortar(p_strFormato).isEmpty()) {
            f = Formato(p_strFormato);
        } else {
            f = objFormato(p_strRegistro);
            if (!f) return;
            p_strFormato = f->strNombre();
        }
        ok = f->booCargar_Maestro(p_strRegistro, p_Datos, QStringLiteral("MAO"));
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFTO_MAC(const QString& p_strRegistro, vb::Collection& p_Datos,
                                       QString& p_strFormato) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_MAC"));
    bool ok = false;
    t.step([&] {
        // The master is emptied whatever happens; the format reloads it.
        ClsFormatoRef f;
        try {
            // Only a name with no characters at all asks for identification here; a name of blanks
            // goes to Formato.
            f = p_strFormato.isEmpty() ? objFormato(p_strRegistro) : Formato(p_strFormato);
        } catch (const vb::Error&) {
            Vaciar(p_Datos);
            // Passed on after the emptying so that the surrounding step still reports the error
            // and the member answers False.
            throw;
        }
        if (!f) {
            Vaciar(p_Datos);
            return;
        }
        if (p_strFormato.isEmpty()) p_strFormato = f->strNombre();
        // On this path the master still holds its earlier content when the format receives it,
        // since the emptying above is done only where no format was found.
        ok = f->booRecargar_MaestroMAC(p_strRegistro, p_Datos);
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFTO_MAP(const QString& p_strRegistro, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_MAO"));
    bool ok = false;
    t.step([&] {
        Vaciar(p_Datos);
        ClsFormatoRef f = objFormato(p_strRegistro);
        // The same loading as in booFTO_MAO, with the mode "MAP" and with the format taken from
        // the record alone.
        if (f) ok = f->booCargar_Maestro(p_strRegistro, p_Datos, QStringLiteral("MAP"));
    });
    return ok && t.ok();
}

// ---------------------------------------------------------------------------
// Validation

bool clsProcesadorFicheros::booFTO_Validar(const QString& p_strRegistro, vb::Collection& p_Errores,
                                           bool p_booValidarNum) const {
    // The name of the identified format is dropped; booFTO_Validar_Extendida hands it back to
    // callers that need it.
    QString formato;
    return booFTO_Validar_Extendida(p_strRegistro, p_Errores, formato, p_booValidarNum);
}

bool clsProcesadorFicheros::booFTO_Validar_Extendida(const QString& p_strRegistro, vb::Collection& p_Errores,
                                                     QString& p_strFormato, bool p_booValidarNum) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_Validar"));
    // Output only: whatever name the caller passes is discarded, and it stays empty when no format
    // identifies the record.
    p_strFormato.clear();
    bool valido = false;
    t.step([&] {
        for (const auto& e : colFormatos_->entries()) {
            ClsFormatoRef f = e.value.asObjectOf<ClsFormato>();
            if (f && f->booIdentificarRegistro(p_strRegistro)) {
                p_strFormato = f->strNombre();
                valido = f->booVerificarRegistro(p_strRegistro, p_Errores, nullptr, p_booValidarNum);
                // Leaves the step at the first format that identifies the record, so the message
                // below is added only after the whole catalogue has refused it. An error thrown
                // during the walk skips that message too: the answer is False and the trap has
                // reported the cause. p_Errores is not emptied here, so new entries follow those
                // the caller already had.
                return;
            }
        }
        p_Errores.Add(kSinFormato);
    });
    return valido && t.ok();
}

bool clsProcesadorFicheros::booVerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                                 bool p_booValidarNum) const {
    try {
        return booFTO_Validar(p_strRegistro, p_Errores, p_booValidarNum);
    } catch (const vb::Error&) {
        return false;
    }
}

bool clsProcesadorFicheros::booVerificarRegistro_Extendida(const QString& p_strRegistro, vb::Collection& p_Errores,
                                                           QString& p_strFormato) const {
    // Without a name the record has to identify its format, and the name found comes back in
    // p_strFormato. With a name, the named format checks the record directly, with no
    // identification step here, and an unknown name is an error.
    if (p_strFormato.isEmpty()) return booFTO_Validar_Extendida(p_strRegistro, p_Errores, p_strFormato, true);
    vb::Trap t = Trampa(QStringLiteral("booVerificarRegistro_Extendida: '") + p_strFormato + u'\'');
    bool valido = false;
    t.step([&] { valido = Formato(p_strFormato)->booVerificarRegistro(p_strRegistro, p_Errores, nullptr, true); });
    return valido && t.ok();
}

bool clsProcesadorFicheros::booFTO_VerificarRegistro(const QString& p_strRegistro, vb::Collection& p_Errores,
                                                     const QString& p_strFormato) const {
    vb::Trap t = Trampa(QStringLiteral("FTO_VerificarRegistro"));
    bool valido = false;
    t.step([&] { valido = Formato(p_strFormato)->booVerificarRegistro(p_strRegistro, p_Errores, nullptr, true); });
    // Any negative outcome gets the general message as well, be it a refused record or an unknown
    // format name. It comes after the entries the format added, so two of those make a list of
    // three. The Add runs in a step of its own, as it can fail too.
    if (!valido || t.failed()) {
        t.step([&] { p_Errores.Add(kSinFormato); });
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Correction

QString clsProcesadorFicheros::strCorregirErroresFormato(const QString& p_strRegistro, const QString& p_strFormato,
                                                         vb::Collection& p_colModificaciones) const {
    vb::Trap t = Trampa(QStringLiteral("strCorregirErroresFormato"));
    // Starts as the record itself, so a record that needs no correction comes back unchanged and
    // p_colModificaciones is not touched. The empty text is kept for failures, such as an unknown
    // format name.
    QString resultado = p_strRegistro;
    ClsFormatoRef formato;
    if (!t.step([&] { formato = Formato(p_strFormato); })) return QString();
    clsInformeErrores informe;
    t.step([&] {
        informe.Inicializar(formato->strNombre(), p_strRegistro);
        vb::Collection errores;
        // Handing over the report is what sets this call apart from the plain validations, which
        // pass nullptr. The verdict and the error list are not used; only the number of
        // corrections in the report decides what happens next. The report has to be initialised
        // with the record before this call.
        formato->booVerificarRegistro(p_strRegistro, errores, &informe, true);
        if (informe.lngCorregidos() >= 1) {
            resultado = informe.strRegistroCorregido;
            informe.InformeModificaciones(p_colModificaciones);
        }
    });
    // An error at any point drops the corrected text, so a caller does not get a record whose
    // correction was cut short.
    return t.ok() ? resultado : QString();
}

}  // namespace records
