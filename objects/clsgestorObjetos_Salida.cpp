// Value collections, box numbers, XML variables, copying and the value dump.
#include "clsgestorObjetos.h"

#include "Lecturas.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Trap.h"

namespace objects {

// ---- filing and print value collections --------------------------------------

bool clsgestorObjetos::booObtenerMAC_FIC(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         vb::Collection& p_MAC_FIC, bool p_booUtilizarContadorAlternativo) {
    // An unknown kind makes definicion() raise; the step turns that into a box under this title
    // and an early False, so d is set by the time the definition, which does the whole job, is
    // called.
    vb::Trap t(QStringLiteral("Obtener MAC_FIC"));
    clsDefinicionObjetoRef d;
    if (!t.step([&] { d = definicion(p_strNombreObjeto); })) return false;
    return d->booObtenerMAC_FIC(p_ValoresObjeto, p_MAC_FIC, p_booUtilizarContadorAlternativo);
}

// Same path as booObtenerMAC_FIC, with the language passed on to the kind's definition as well.
bool clsgestorObjetos::booObtenerMAC_IMP(const vb::Collection& p_ValoresObjeto, const QString& p_strNombreObjeto,
                                         vb::Collection& p_MAC_IMP, bool p_booUtilizarContadorAlternativo,
                                         const QString& p_strIdioma) {
    vb::Trap t(QStringLiteral("Obtener MAC_IMP"));
    clsDefinicionObjetoRef d;
    if (!t.step([&] { d = definicion(p_strNombreObjeto); })) return false;
    return d->booObtenerMAC_IMP(p_ValoresObjeto, p_MAC_IMP, p_booUtilizarContadorAlternativo, p_strIdioma);
}

// ---- box numbers --------------------------------------------------------------

bool clsgestorObjetos::booObtenerObjetoyPropiedadPorPartida(qint32 p_lngPartida, QString& p_strObjeto,
                                                            QString& p_strPropiedad) {
    // Cleared before the first exit, so a False answer leaves both names empty, not holding values
    // from an earlier call.
    p_strObjeto.clear();
    p_strPropiedad.clear();
    // Box 27 is looked up as "K_27". An index not built yet and a number missing from it both
    // answer False without a box.
    const QString clave = QStringLiteral("K_") + QString::number(p_lngPartida);
    if (!colIndicePartidas_ || !colIndicePartidas_->Contains(clave)) return false;
    vb::Trap t;
    return t.silent([&] {
        // Both texts are read into locals before either output is set. If the second read fails,
        // the caller doesn't get a kind without its property.
        const vb::CollectionRef entrada = colIndicePartidas_->Sub(clave);
        const QString objeto = entrada->Text(QStringLiteral("OBJETO"));
        const QString propiedad = entrada->Text(QStringLiteral("PROPIEDAD"));
        p_strObjeto = objeto;
        p_strPropiedad = propiedad;
    });
}

// Builds the same "K_" key as booObtenerObjetoyPropiedadPorPartida, so the two must change
// together. It tests the key alone and doesn't read the entry behind it.
bool clsgestorObjetos::booExisteNumeroPartida(qint32 p_lngPartida) {
    return colIndicePartidas_ && colIndicePartidas_->Contains(QStringLiteral("K_") + QString::number(p_lngPartida));
}

bool clsgestorObjetos::booObtenerTablaPartidas(const vb::Collection& p_ValoresObjeto,
                                               const QString& p_strNombreObjeto, vb::Collection& p_TablaPartidas,
                                               bool p_booTexto) {
    vb::Trap t(QStringLiteral("Obtener Tabla de Partidas"));
    clsDefinicionObjetoRef d;
    if (!t.step([&] { d = definicion(p_strNombreObjeto); })) return false;
    return d->booObtenerTablaPartidas(p_ValoresObjeto, p_TablaPartidas, p_booTexto);
}

bool clsgestorObjetos::booAgregarItemTablaPartidas(qint16 p_lngPartida, const QString& p_strObjeto,
                                                   const QString& p_strPropiedad,
                                                   const vb::Collection& p_colValoresObjeto,
                                                   vb::Collection& p_colPartidas) {
    vb::Trap t(QStringLiteral("booAgregarItemTablaPartidas"));
    clsDefinicionObjetoRef d;
    // A kind that can't be found shows two boxes: the trap's own, then the one below naming the
    // kind.
    if (!t.step([&] { d = definicion(p_strObjeto); })) {
        ui::msgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto + QStringLiteral("'."),
                   ui::Icon::Information, ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
        return false;
    }
    // Texts and dates never enter a table this way.
    if (d->strTipoMemoria(p_strPropiedad) == QLatin1String("STR")) return true;
    // Reached for every memory type other than STR. A skipped STR property answered True above, so
    // True doesn't prove that an item was added.
    const QString valor = d->strValorTablaPartidas(p_strPropiedad, p_colValoresObjeto, false);
    return d->booAgregarItemTablaPartidas(p_lngPartida, valor, p_colPartidas);
}

// ---- XML variables -----------------------------------------------------------------

vb::CollectionRef clsgestorObjetos::colObtenerCamposVariableXML(const QString& p_strObjeto) {
    vb::Trap t(QStringLiteral("colObtenerCamposVariableXML"));
    clsDefinicionObjetoRef d;
    // The lookup uses the trimmed upper-case name, so " abc " asks for "ABC", while the box shows
    // the name as the caller wrote it.
    if (!t.step([&] { d = definicion(p_strObjeto.trimmed().toUpper()); })) {
        ui::msgBox(QStringLiteral("No se pudo recuperar la definición del objeto '") + p_strObjeto +
                       QStringLiteral("'."),
                   ui::Icon::Information, ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
        return nullptr;
    }
    vb::CollectionRef lista = vb::Collection::create();
    // A definition without a property collection gives an empty list, not null; callers read null
    // as failure.
    if (d->Propiedades()) {
        for (const auto& e : d->Propiedades()->entries()) {
            // One step per property: a bad row is reported and the following rows are still read,
            // so one call shows every failing row.
            t.step([&] {
                const vb::CollectionRef fila = e.value.asCollection();
                if (!fila) throw vb::Error(vb::errObjectRequired);
                const QString variable = fila->Text(QStringLiteral("VAR_XML"));
                // This return leaves only the lambda. A property with a blank variable is skipped
                // without counting as a failure.
                if (variable.trimmed().isEmpty()) return;
                vb::CollectionRef item = vb::Collection::create();
                item->Add(fila->Text(QStringLiteral("CAMPO")), QStringLiteral("CAMPO"));
                // Stored as read, untrimmed; booAsignarVariablesXML trims and upper-cases it when
                // it builds the placeholder.
                item->Add(variable, QStringLiteral("VAR_XML"));
                lista->Add(vb::Variant(item));
            });
        }
    }
    // One failed row discards the whole list, so a caller can't mistake a partial list for a
    // complete one.
    return t.ok() ? lista : nullptr;
}

bool clsgestorObjetos::booAsignarVariablesXML(const QString& p_strObjeto, qint32 p_lngDeclaracion,
                                              vb::Collection& p_colObjeto) {
    vb::Trap t(QStringLiteral("booAsignarVariablesXML"));
    // Null means the reading failed and has already shown its boxes; the box below adds the
    // context. An empty list goes on and the call answers True with nothing assigned.
    const vb::CollectionRef lista = colObtenerCamposVariableXML(p_strObjeto);
    if (!lista) {
        ui::msgBox(QStringLiteral("No se pudo recuperar la lista de campos variable XML"), ui::Icon::Information,
                   ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
        return false;
    }
    // The declaration number with at least four digits ("0000").
    const qint64 declaracion = p_lngDeclaracion;
    // The sign is taken off before padding so that the zeros follow it: 12 gives "0012", -7 gives
    // "-0007", and 12345 stays whole. The 64-bit copy lets the lowest qint32 be negated without
    // overflow.
    QString numero = QString::number(declaracion < 0 ? -declaracion : declaracion).rightJustified(4, u'0');
    if (declaracion < 0) numero.prepend(u'-');
    for (const auto& e : lista->entries()) {
        t.step([&] {
            const vb::CollectionRef item = e.value.asCollection();
            // Declaration 12 with the variable " total " gives "($0012$TOTAL$)".
            const QString marcador = QStringLiteral("($") + numero + u'$' +
                                     item->Text(QStringLiteral("VAR_XML")).trimmed().toUpper() +
                                     QStringLiteral("$)");
            // A property that is no text refuses the placeholder with its own box.
            AsignarValor(p_strObjeto, item->Text(QStringLiteral("CAMPO")), marcador, p_colObjeto);
        });
    }
    // False only when a step raised. The answer of AsignarValor isn't looked at, so a refused
    // placeholder alone still leaves True.
    return t.ok();
}

// ---- copying and listing ------------------------------------------------------------

bool clsgestorObjetos::booCopiarObjeto(const QString& p_strObjeto, const vb::CollectionRef& p_ObjOrigen,
                                       const vb::CollectionRef& p_objDestino) {
    vb::Trap t(QStringLiteral("Copiar Objeto"));
    if (!p_objDestino) {
        t.fail(vb::Error::standardDescription(vb::errObjectRequired));
        return false;
    }
    // The destination is emptied before the kind is checked, so an unknown kind leaves it empty.
    // Source and destination must be different collections, or this would wipe the values about to
    // be copied.
    p_objDestino->Clear();
    // Called only to find out whether it raises; the definition itself isn't needed here.
    if (!t.step([&] { definicion(p_strObjeto); })) {
        ui::msgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                       QStringLiteral("' en la lista de objetos."),
                   ui::Icon::None, ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
        return false;
    }
    // Creates the properties with their defaults. A False answer raises nothing, so it is marked
    // by hand; that keeps the loop below from running and makes the call fail.
    t.step([&] {
        if (!booCrearObjeto(p_strObjeto, *p_objDestino)) t.markFailed();
    });

    vb::Collection nombres;
    ObtenerListaPropiedades(p_strObjeto, nombres);
    // The name list is used up from the front, position 1 being the first. The loop stops at the
    // first step that raises, but not at a property that was merely refused with a box.
    while (nombres.Count() > 0 && t.ok()) {
        const QString nombre = nombres.Text(1);
        nombres.Remove(1);
        t.step([&] {
            // The receiver must already hold a value of the property's type, because
            // RecuperarValor checks a Variant by the type it holds. The zero, False or empty text
            // is only there to carry that type.
            const QString tipo = strTipoMemoria(p_strObjeto, nombre).trimmed().toUpper();
            vb::Variant receptor;
            if (tipo == QLatin1String("LNG")) receptor = qint32(0);
            else if (tipo == QLatin1String("CUR")) receptor = vb::Currency();
            else if (tipo == QLatin1String("BOO")) receptor = false;
            else if (tipo == QLatin1String("STR")) receptor = QString();
            else {
                ui::msgBox(QStringLiteral("La propiedad '") + nombre + QStringLiteral("' del objeto '") + p_strObjeto +
                               QStringLiteral("' tiene un tipo no tratable '") + tipo + QStringLiteral("'."),
                           ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Copiar Objeto"));
                // Ends this property only; the trap isn't marked, so the copy goes on and can
                // still answer True.
                return;
            }
            if (!p_ObjOrigen) {
                // Reading from no collection fails for every property; the
                // destination keeps its defaults.
                ui::msgBox(vb::Error::standardDescription(vb::errObjectRequired), ui::Icon::Information,
                           ui::Buttons::Ok, QStringLiteral("Recuperar Valor"));
                return;
            }
            // A value that can't be read leaves the default in place. Since AsignarValor moves the
            // property to the end, order can shift: from A, B, C with B unreadable, the
            // destination ends as B, A, C.
            if (RecuperarValor(p_strObjeto, nombre, receptor, *p_ObjOrigen))
                AsignarValor(p_strObjeto, nombre, receptor, *p_objDestino);
        });
    }
    return t.ok();
}

bool clsgestorObjetos::booAgregarObjeto_Col(const QString& p_strObjeto, const vb::Collection& p_colObjetosOrigen,
                                            vb::Collection& p_colObjetosDestino) {
    vb::Trap t(QStringLiteral("Agregar Objeto"));
    vb::Variant origen;
    // The kind's name is also the key of its instance, in the source here and in the destination
    // below.
    if (!t.step([&] { origen = p_colObjetosOrigen.Item(p_strObjeto); })) {
        ui::msgBox(QStringLiteral("No se encuentra el objeto '") + p_strObjeto +
                       QStringLiteral("' en la colección origen de objetos.") + QStringLiteral("\r\n") +
                       QStringLiteral("Compruebe que lo ha insertado con la clave correspondiente: '") + p_strObjeto +
                       u'\'',
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Agregar Objeto"));
        return false;
    }
    // The copy is built in a new collection, so the destination doesn't share the source's
    // instance, and a failed copy never reaches it.
    vb::CollectionRef copia = vb::Collection::create();
    // A copy that failed has shown its boxes; nothing is added and the call fails.
    if (!booCopiarObjeto(p_strObjeto, origen.asCollection(), copia)) return false;
    // Covers a key the destination already holds: the existing entry isn't replaced, and the call
    // fails.
    if (!t.step([&] { p_colObjetosDestino.Add(vb::Variant(copia), p_strObjeto); })) {
        ui::msgBox(QStringLiteral("No se puedo agregar el objeto '") + p_strObjeto +
                       QStringLiteral("' a la colección destino de objetos.") + QStringLiteral("\r\n") +
                       QStringLiteral("Compruebe que no le ha agregado antes."),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Agregar Objeto"));
        return false;
    }
    return true;
}

bool clsgestorObjetos::booAgregarObjetos(vb::Collection& p_colDestino) {
    vb::Trap t(QStringLiteral("Agregar Objetos"));
    if (!Objetos_) return true;
    for (const auto& e : Objetos_->entries()) {
        // A kind that fails doesn't stop the others. The instances already added stay in the
        // destination even when the final answer is False.
        t.step([&] {
            const auto d = e.value.asObjectOf<clsDefinicionObjeto>();
            if (!d) throw vb::Error(vb::errObjectRequired);
            vb::CollectionRef instancia = vb::Collection::create();
            if (d->booCrearObjeto(*instancia)) {
                p_colDestino.Add(vb::Variant(instancia), d->strNombre());
            } else {
                ui::msgBox(QStringLiteral("No se pudo crear la definición del objeto '") + d->strNombre() +
                               QStringLiteral("'."),
                           ui::Icon::Information, ui::Buttons::Ok, std::nullopt, strTituloAplicacion_);
                // booCrearObjeto reports by its answer, not by raising, so the failure must be
                // recorded here for t.ok() to see it.
                t.markFailed();
            }
        });
    }
    return t.ok();
}

qint32 clsgestorObjetos::lngNumObjetos() const { return Objetos_ ? Objetos_->Count() : 0; }

// Positions run from 1 to lngNumObjetos(): with three kinds, 1 to 3 give names, while 0 and 4 give
// an empty text without a box.
QString clsgestorObjetos::strNombreObjeto(qint32 p_lngNum) const {
    if (!Objetos_ || p_lngNum < 1 || p_lngNum > Objetos_->Count()) return QString();
    const auto d = Objetos_->Item(int(p_lngNum)).asObjectOf<clsDefinicionObjeto>();
    return d ? d->strNombre() : QString();
}

void clsgestorObjetos::MostrarValoresObjeto(const QString& p_strRuta, const vb::Collection& p_Valores,
                                            const QString& p_strObjeto) {
    // A diagnostic file: it replaces the file at its name once written,
    // without waiting for the disk (no box of its own: a dump that cannot
    // be written leaves the file as it was).
    const QString ruta =
        platform::nativeTargetPath(p_strRuta + QStringLiteral("\\ZNV_") + p_strObjeto + QStringLiteral(".TXT"));
    if (ruta.isEmpty()) return;
    platform::WorkFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)) return;
    vb::Collection nombres;
    // The names and their order come from the kind's definition, not from p_Valores, so a value
    // stored under any other key isn't written. With no names the file is still committed, empty.
    ObtenerListaPropiedades(p_strObjeto, nombres);
    for (int i = 1; i <= nombres.Count(); ++i) {
        const QString nombre = nombres.Text(i);
        QString linea;
        vb::Trap t;
        // The first value that can't be read ends the dump without a box; the lines written before
        // it are still committed below.
        if (!t.silent([&] { linea = nombre + u'=' + lectura::strTextoPlano(p_Valores.Item(nombre)); })) break;
        fichero.write(platform::toCp1252(linea + QStringLiteral("\r\n")));
    }
    fichero.commit();
}

}  // namespace objects
