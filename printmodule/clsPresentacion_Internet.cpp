// The internet outputs of a filing: the XML entries of the presenter and of
// every declaration (values and filing records with support mark "I"), the
// print file whose copy is the coordinates file the XML generator describes,
// the internet file itself and the one-page internet sheet.
#include <QFile>
#include <algorithm>
#include <climits>
#include <cstring>

#include "ConversionesModulo.h"
#include "FCC.h"
#include "FuncionesEspecialesObjetos.h"
#include "LineasCp1252.h"
#include "Principal.h"
#include "ZNG_FIC.h"
#include "clsDeclaracion.h"
#include "clsGestorParametros.h"
#include "clsGestorProgreso.h"
#include "clsGestor_XML.h"
#include "clsPresentacion.h"
#include "clsPresentador.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "engine/ClsProcesadorImpresion.h"
#include "printfile/B_PRINTER.h"
#include "platform/Cp1252.h"
#include "platform/Program.h"
#include "vb/Trap.h"

namespace printmodule {

namespace {
// These object names serve both as keys of the value collections and as the object argument of
// clsGestorObjetos, so a lookup and the assignment before it must use the same constant.
const QString kInt = QStringLiteral("INTERNET");
const QString kPre = QStringLiteral("PRESENTADOR");
const QString kRet = QStringLiteral("RETENEDOR");
const QString kDec = QStringLiteral("DEC_Q73");

// The non-blank lines of a declaration's disk file (Windows-1252, CR LF);
// False when it cannot be read or is larger than any filing can be.
bool booLeerLineas(const QString& p_strFichero, QStringList& p_Lineas) {
    // The limit is 2 to the power 30, 1,073,741,824 bytes; a file of exactly that size is still
    // read.
    constexpr qint64 kTamanoMaximo = qint64(1) << 30;
    QFile f(p_strFichero);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTamanoMaximo) return false;
    // The file's bytes mapped where they lie, or read whole when they cannot
    // be; each line converted from there.
    const qint64 tamano = f.size();
    // An empty file is not mapped and goes through the readAll branch, as does one whose mapping
    // fails. Both branches append to p_Lineas, so lines the caller already had there stay in
    // front.
    if (uchar* mapa = tamano > 0 ? f.map(0, tamano) : nullptr) {
        // The view points into the mapping and owns nothing, so the conversion has to finish
        // before unmap; after it the bytes may no longer be touched.
        printsupport::LineasCp1252::Agregar(QByteArrayView(reinterpret_cast<const char*>(mapa), tamano), p_Lineas);
        f.unmap(mapa);
    } else {
        const QByteArray todo = f.readAll();
        printsupport::LineasCp1252::Agregar(todo, p_Lineas);
    }
    return true;
}

// 100 divided by the count, rounded half to even; 0 for no count.
qint32 lngPasoInternet(qint64 cuenta) {
    // Guards the division below. Three declarations give 33.33 and a step of 33, eight give 12.5
    // and a step of 12, and from 200 on the step is 0, so the bar then stays where it is.
    if (cuenta <= 0) return 0;
    return qint32((vb::Currency::fromLong(100) / cuenta).toLongRounded());
}
}  // namespace

// Gives the one INTERNET object that the methods of this run share and overwrite. It dereferences
// colInternet without a test, so it may be called only between its creation and its reset in
// booObtenerInternet.
vb::Collection& clsPresentacion::colObjetoInternet() const {
    return *colInternet->Sub(kInt);
}

// Runs the internet output in a fixed order: booDatosInternet hands the entries to clsGestorXML,
// the print file is composed from them and copied to the coordinates path, the internet file is
// generated, and the sheet is printed last because it shows that file's date and size. Refusals
// are gathered in fallo and exceptions in the trap; success needs both clear.
bool clsPresentacion::booObtenerInternet(bool p_booExistePresentador) {
    vb::Trap t(QStringLiteral("Obtener Internet"));
    bool fallo = false;
    t.step([&] { (void)strIdioma(); });
    // booIniciarImpresion reports a refusal by its result and may also throw; the flag inside and
    // the result of the step cover the two cases.
    if (!t.step([&] {
            if (!booIniciarImpresion()) fallo = true;
        }))
        fallo = true;
    // The internet sheet's background is drawn while the internet file is made.
    if (!fallo) t.step([&] { objProcesadorImpresion_->PrepararPreimpresos({QStringLiteral("Q7306")}); });
    std::shared_ptr<printengine::ClsProcesadorImpresion> doc;
    if (!fallo) {
        // A throw and a null result end alike: doc stays empty and the test that follows turns it
        // into a failure.
        t.step([&] {
            doc = objProcesadorImpresion_->objProcesadorImpresion_ModoFichero(
                QStringLiteral("I"), strReferencia(), true, QString(), nullptr);
        });
        if (!doc) fallo = true;
    }
    // A new collection for each run, so no mark or telephone of an earlier filing can remain in
    // the INTERNET object.
    colInternet = vb::Collection::create();
    if (!fallo && !FuncionesEspecialesObjetos::booAgregarObjeto(*clsGestorObjetos, kInt, *colInternet))
        fallo = true;
    // Nothing has been composed yet, but the sheet's background may already be drawing, so this
    // early exit has to end it just as the normal end does.
    if (fallo) {
        colInternet.reset();
        printengine::B_PRINTER::TerminarPreimpresos();
        return false;
    }
    // booDatosInternet chooses this temporary path and writes it into the XML entry before the
    // file exists; the copy made further down fills it.
    QString coordenadas;
    if (!booDatosInternet(coordenadas)) fallo = true;
    if (!fallo) {
        if (p_booExistePresentador && !booImprimirPresentador(false, *doc, true)) fallo = true;
        // The step of 0 keeps the bar still here, as booDatosInternet has already moved it once
        // per declaration. The two false and true flags choose the interested-party marks and the
        // internet page, so no barcode page or payee sheets are composed.
        if (!fallo && !booImprimirDeclaraciones(false, p_booExistePresentador, 0, *doc, true)) fallo = true;
        // The document is closed even when one of the two prints above failed; a failed one is
        // then neither copied nor used for the internet file.
        t.step([&] { doc->FinalizarDocumento(); });
    }
    // This copy must come before booGenerarFicheroInternet, because the entry already names the
    // coordinates path as its file.
    if (!fallo && !coordenadas.isEmpty()) {
        t.step([&] {
            if (!::ZNG_FIC::booCopiarFicheroTrabajo(doc->strFicheroDOC(), coordenadas)) fallo = true;
        });
    }
    // The extra test of the trap catches steps that threw without setting fallo, such as the
    // closing of the document.
    if (!fallo && t.ok() && !booGenerarFicheroInternet()) fallo = true;
    doc.reset();
    if (!fallo && t.ok()) {
        // The sheet gets a document of its own, opened after the first one is released, so it does
        // not become part of the print file that was copied as coordinates.
        t.step([&] {
            doc = objProcesadorImpresion_->objProcesadorImpresion_ModoFichero(
                QStringLiteral("I"), strReferencia(), true, QString(), nullptr);
        });
        if (!doc)
            fallo = true;
        else if (!booImprimirHojaInternet(*doc))
            fallo = true;
    }
    doc.reset();
    // Released only here, since booImprimirHojaInternet still writes the sheet's totals and file
    // data into the INTERNET object.
    colInternet.reset();
    // Not left drawing when the run failed before the sheet.
    printengine::B_PRINTER::TerminarPreimpresos();
    return !fallo && t.ok();
}

// Builds the XML entries in the order the generator counts them. A single declaration is entry 1;
// with three declarations the presenter is entry 1 and they are 2, 3 and 4. The INTERNET object is
// reused for each entry, so its values are recalculated first and then copied into a fresh
// collection.
bool clsPresentacion::booDatosInternet(QString& p_strCoordenadas) {
    vb::Trap t(QStringLiteral("Datos Internet"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    bool fallo = false;
    t.step([&] { p_strCoordenadas = ::ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNI")); });
    const qint32 declaraciones = qint32(colDeclaraciones.size());
    const bool colectiva = declaraciones > 1;
    const qint32 paso = lngPasoInternet(declaraciones);
    t.step([&] { clsGestorProgreso->curProgreso(vb::Currency()); });
    ActualizarVentanaProgreso(QStringLiteral("100"), paso);
    // Year, tax number, name and kind of filing are the same in all entries, so they are set once
    // before the first entry is copied out; the later calculations leave them alone.
    if (!booDatosComunesXML()) fallo = true;
    qint32 entrada = 0;
    if (colectiva && !fallo) {
        // The presenter's marks have to be in the INTERNET object before its values are gathered
        // into datos below.
        if (!booCalculosXML(true, *objPresentador->colValores)) fallo = true;
        if (!fallo) {
            entrada = 1;
            t.step([&] {
                if (!g.booAsignarVariablesXML(kInt, entrada, colObjetoInternet())) fallo = true;
                const vb::CollectionRef pre =
                    FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
                auto datos = vb::Collection::create();
                // In a collective filing a missing presenter object is a failure, unlike in the
                // declarations' entries, which go on without it.
                if (!pre || !g.booObtenerMAC_IMP(*pre, kPre, *datos, true, QStringLiteral("C"))) fallo = true;
                if (!g.booObtenerMAC_IMP(colObjetoInternet(), kInt, *datos, false, QStringLiteral("C")))
                    fallo = true;
                if (!g.booObtenerMAC_IMP(colObjetoInternet(), kInt, *datos, true, QStringLiteral("C")))
                    fallo = true;
                auto registros = vb::Collection::create();
                // Only the first presenter record goes into the entry. The support mark is set on
                // a copy, so the presenter's own list is unchanged; with no record the entry
                // simply has none.
                if (!objPresentador->colRegistros.isEmpty()) {
                    QString registro = objPresentador->colRegistros.first();
                    if (!clsProcesadorFicheros->booFTO_AsignarValor(registro, QStringLiteral("I"),
                                                                    QStringLiteral("SOPORTE"), QString(), 0))
                        fallo = true;
                    registros->Add(registro);
                }
                if (!fallo)
                    clsGestorXML->AddDeclaracion(datos, vb::Collection::create(), registros, true,
                                                 p_strCoordenadas, 1);
            });
        }
    }
    // After a failure the loop still passes over the remaining declarations, but only to advance
    // the bar; no further entry is built.
    for (const auto& d : colDeclaraciones) {
        if (!fallo) {
            const vb::Collection& valores = *d->objDeclarante->colValores;
            // Recalculated per declaration, otherwise the entry would take the marks and the
            // telephone of the one before it.
            if (!booCalculosXML(false, valores)) fallo = true;
        }
        if (!fallo) {
            ++entrada;
            t.step([&] {
                if (!g.booAsignarVariablesXML(kInt, entrada, colObjetoInternet())) fallo = true;
                const vb::Collection& valores = *d->objDeclarante->colValores;
                const vb::CollectionRef pre =
                    FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
                const vb::CollectionRef ret = FuncionesEspecialesObjetos::colObjeto(valores, kRet);
                const vb::CollectionRef dec = FuncionesEspecialesObjetos::colObjeto(valores, kDec);
                auto datos = vb::Collection::create();
                // The presenter's values are optional here, but RETENEDOR and DEC_Q73 are
                // required. objPresentador itself is dereferenced above, so it must exist even for
                // a single declaration.
                if (pre && !g.booObtenerMAC_IMP(*pre, kPre, *datos, false, QStringLiteral("C"))) fallo = true;
                if (!ret || !g.booObtenerMAC_IMP(*ret, kRet, *datos, false, QStringLiteral("C")))
                    fallo = true;
                if (!dec || !g.booObtenerMAC_IMP(*dec, kDec, *datos, false, QStringLiteral("C")))
                    fallo = true;
                if (!g.booObtenerMAC_IMP(colObjetoInternet(), kInt, *datos, false, QStringLiteral("C")))
                    fallo = true;
                auto registros = vb::Collection::create();
                QStringList lineas;
                // booVaciarFicheros comes first, as it does in booCalcularBMP before the barcode
                // data is used; when it fails the disk file is not read at all.
                if (!d->booVaciarFicheros() || !booLeerLineas(d->strFicheroDisco, lineas)) fallo = true;
                // The collection counts in int, so the number of lines is cut to INT_MAX before
                // the conversion.
                registros->Reserve(int(std::min<qsizetype>(lineas.size(), INT_MAX)));
                for (QString registro : lineas) {
                    // Blank (nothing but white space) when no character is
                    // other than white space: found at once, not after the
                    // record's trailing blanks.
                    if (std::all_of(registro.cbegin(), registro.cend(), [](QChar c) { return c.isSpace(); })) continue;
                    const QString tipo = clsProcesadorFicheros->strFTO_ExtraerCampo(
                        registro, QStringLiteral("TIPO_REG"), QString(), 0);
                    // Only records of type 1 receive the support mark; the others are added
                    // exactly as read. The blanks around the type are ignored, so "1 " also
                    // counts.
                    if (tipo.trimmed() == QLatin1String("1") &&
                        !clsProcesadorFicheros->booFTO_AsignarValor(
                            registro, QStringLiteral("I"), QStringLiteral("SOPORTE"), QString(), 0)) {
                        fallo = true;
                        // The remaining records are not worth reading, because with fallo set the
                        // entry is not handed over.
                        break;
                    }
                    registros->Add(registro);
                }
                // The coordinates path goes to one entry of the filing: the presenter's when there
                // is one, otherwise the single declaration's.
                if (!fallo)
                    clsGestorXML->AddDeclaracion(datos, vb::Collection::create(), registros, false,
                                                 colectiva ? QString() : p_strCoordenadas, 1);
            });
        }
        t.step([&] {
            // The rounded step need not add up to 100: three declarations end at 99.
            clsGestorProgreso->curProgreso(clsGestorProgreso->curProgreso() + vb::Currency::fromLong(paso));
        });
        ActualizarVentanaProgreso(QStringLiteral("101"), paso);
    }
    return !fallo && t.ok();
}

// Sets the marks that change from entry to entry. Both branches write the three XML_PRES marks,
// the telephone and the two totals, because the object still holds the previous entry's. The
// presenter's branch leaves the complementary and substitute marks untouched, which works because
// its entry is calculated before those of the declarations.
bool clsPresentacion::booCalculosXML(bool p_booPresentador, const vb::Collection& p_colPersona) {
    vb::Trap t(QStringLiteral("Calculos XML"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    vb::Collection& o = colObjetoInternet();
    const bool una = colDeclaraciones.size() == 1;
    // AsignarValor reports a refusal by returning false, not by throwing; markFailed turns that
    // into the failure this method returns.
    const auto asignar = [&](const char* propiedad, const vb::Variant& valor) {
        t.step([&] {
            if (!g.AsignarValor(kInt, QString::fromLatin1(propiedad), valor, o)) t.markFailed();
        });
    };
    asignar("XML_IDIOMA", QStringLiteral("B"));
    asignar("XML_SELLOHOJA", strSelloDigital);
    if (p_booPresentador) {
        asignar("XML_PRESIND", QString());
        asignar("XML_PRESPRESENT", QStringLiteral("X"));
        asignar("XML_PRESRET", QString());
        // The result is not used: a telephone that cannot be stored does not stop the entry.
        booCalcularTelefono(p_colPersona, true);
        asignar("XML_TOTAL_DEC", qint32(colDeclaraciones.size()));
        qint32 perceptores = 0;
        const vb::CollectionRef pre = FuncionesEspecialesObjetos::colObjeto(p_colPersona, kPre);
        if (pre) g.RecuperarValor(kPre, QStringLiteral("TOT_PERCEPTORES"), perceptores, *pre);
        asignar("XML_TOTAL_PERC", perceptores);
    } else {
        asignar("XML_PRESPRESENT", QString());
        // A lone declaration is marked as individual; one of several is marked as belonging to a
        // collective filing. The two marks exclude each other.
        asignar("XML_PRESIND", una ? QStringLiteral("X") : QString());
        asignar("XML_PRESRET", una ? QString() : QStringLiteral("X"));
        booCalcularTelefono(p_colPersona, false);
        QString comp, sust;
        const vb::CollectionRef ret = FuncionesEspecialesObjetos::colObjeto(p_colPersona, kRet);
        if (ret) {
            g.RecuperarValor(kRet, QStringLiteral("COMPLEMENTARIA"), comp, *ret);
            g.RecuperarValor(kRet, QStringLiteral("SUSTITUTIVA"), sust, *ret);
        }
        // Each mark requires the other field to be blank. "c" with a blank second field gives
        // complementary; "C" together with "S" gives neither, and so does a missing RETENEDOR,
        // which leaves both texts empty.
        const bool complementaria = comp.toUpper() == QLatin1String("C") && sust.trimmed().isEmpty();
        const bool sustitutiva = comp.trimmed().isEmpty() && sust.toUpper() == QLatin1String("S");
        asignar("XML_COMPLEMENTARIA_DECL", complementaria ? QStringLiteral("X") : QStringLiteral(" "));
        asignar("XML_SUSTITUTIVA", sustitutiva ? QStringLiteral("X") : QStringLiteral(" "));
        // A declaration's entry carries zero totals; booImprimirHojaInternet puts the real ones in
        // the same properties for the sheet.
        asignar("XML_TOTAL_DEC", qint32(0));
        asignar("XML_TOTAL_PERC", qint32(0));
    }
    return t.ok();
}

// Takes the filer's year, tax number and name from the presenter when there are several
// declarations, and from the RETENEDOR of the only one otherwise. It must run after colInternet
// exists and before the first entry is built.
bool clsPresentacion::booDatosComunesXML() {
    vb::Trap t(QStringLiteral("Datos Comunes XML"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    const bool colectiva = colDeclaraciones.size() > 1;
    qint32 ejercicio = 0;
    QString nif, nombre;
    t.step([&] {
        if (colectiva) {
            const vb::CollectionRef pre =
                FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
            // Thrown inside the step, so the trap keeps it and the method returns false instead of
            // letting it reach the caller.
            if (!pre) throw vb::Error(91, QStringLiteral("No existe el objeto 'PRESENTADOR'"));
            g.RecuperarValor(kPre, QStringLiteral("EJERCICIO_0"), ejercicio, *pre);
            g.RecuperarValor(kPre, QStringLiteral("NIF_PRE_0"), nif, *pre);
            g.RecuperarValor(kPre, QStringLiteral("NOMBRE_PRE"), nombre, *pre);
        } else {
            // Checked before front() is used, which has no meaning on an empty list.
            if (colDeclaraciones.empty()) throw vb::Error(91, QStringLiteral("No hay declaraciones"));
            const vb::CollectionRef ret = FuncionesEspecialesObjetos::colObjeto(
                *colDeclaraciones.front()->objDeclarante->colValores, kRet);
            if (!ret) throw vb::Error(91, QStringLiteral("No existe el objeto 'RETENEDOR'"));
            g.RecuperarValor(kRet, QStringLiteral("EJERCICIO_1"), ejercicio, *ret);
            g.RecuperarValor(kRet, QStringLiteral("NIF_RET_1"), nif, *ret);
            g.RecuperarValor(kRet, QStringLiteral("NOMBRE_RET_1"), nombre, *ret);
        }
    });
    vb::Collection& o = colObjetoInternet();
    const auto asignar = [&](const char* propiedad, const vb::Variant& valor) {
        t.step([&] {
            if (!g.AsignarValor(kInt, QString::fromLatin1(propiedad), valor, o)) t.markFailed();
        });
    };
    asignar("XML_IDENTIFICADOR", colectiva ? QStringLiteral("AURKEZLEA / PRESENTADOR")
                                           : QStringLiteral("AITORTZAILEA / DECLARANTE"));
    asignar("DESCTIPODECL_INTER",
            colectiva ? QStringLiteral("Taldekakoa / Colectiva") : QStringLiteral("Banakoa / Individual"));
    asignar("XML_EJERCICIO", ejercicio);
    asignar("XML_NIF", nif);
    asignar("XML_NOMBRE", nombre);
    return t.ok();
}

// Stores the telephone even when it is empty, so that a number left by the previous entry is
// cleared. It stays empty if the person is missing or is not their own contact.
bool clsPresentacion::booCalcularTelefono(const vb::Collection& p_colPersona, bool p_booPresentador) {
    QString telefono;
    const QString objeto = p_booPresentador ? kPre : kRet;
    const vb::CollectionRef persona = FuncionesEspecialesObjetos::colObjeto(p_colPersona, objeto);
    if (persona) booEsPersonaContacto(*persona, objeto, telefono);
    vb::Trap t;
    t.silent([&] {
        if (!clsGestorObjetos->AsignarValor(kInt, QStringLiteral("XML_TELEFONO"), telefono,
                                            colObjetoInternet()))
            t.markFailed();
    });
    return t.ok();
}

// Decides whether contact and filer are the same person by comparing the two names without regard
// to case or outer blanks; two empty names also count as equal. The telephone is filled only in
// that case.
bool clsPresentacion::booEsPersonaContacto(const vb::Collection& p_colObjeto, const QString& p_strObjeto,
                                           QString& p_strTelefono) {
    // Cleared before the first exit, so the caller gets an empty text from each path that finds no
    // number.
    p_strTelefono.clear();
    vb::Trap t;
    bool contacto = false;
    t.silent([&] {
        objects::clsgestorObjetos& g = *clsGestorObjetos;
        QString nombreContacto, nombre;
        g.RecuperarValor(p_strObjeto, QStringLiteral("NOM_CONTACTO"), nombreContacto, p_colObjeto);
        g.RecuperarValor(p_strObjeto,
                         p_strObjeto == kPre ? QStringLiteral("NOMBRE_PRE") : QStringLiteral("NOMBRE_RET_1"),
                         nombre, p_colObjeto);
        contacto = nombreContacto.trimmed().toUpper() == nombre.trimmed().toUpper();
        if (!contacto) return;
        // The contact telephone of the person's own record: record 6 of the
        // presenter, record 8 of a declarant. Its number's text, empty for 0.
        QString texto;
        if (!g.RecuperarValor(p_strObjeto,
                              p_strObjeto == kPre ? QStringLiteral("TEL_PRE_6") : QStringLiteral("TEL_RET_8"), texto,
                              p_colObjeto))
            texto.clear();
        // Going through a 32-bit number keeps nine digits whole, as 999,999,999 is below
        // 2,147,483,647, but drops leading zeros.
        const qint32 numero = ::FCC::lngPAN_MEM(texto);
        if (numero != 0) p_strTelefono = QString::number(numero);
    });
    return contacto;
}

// Writes the entries gathered by booDatosInternet into the file named by F_INTERNET, with a header
// of model, year and program version taken from the first declaration. A failure is recorded here
// under its own message, so the caller only has to stop.
bool clsPresentacion::booGenerarFicheroInternet() {
    vb::Trap t(QStringLiteral("Generar Fichero Internet"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    auto cabecera = vb::Collection::create();
    t.step([&] {
        const vb::CollectionRef ret = colDeclaraciones.empty()
                                          ? nullptr
                                          : FuncionesEspecialesObjetos::colObjeto(
                                                *colDeclaraciones.front()->objDeclarante->colValores, kRet);
        QString modelo;
        qint32 ejercicio = 0;
        if (ret) {
            g.RecuperarValor(kRet, QStringLiteral("MODELO_1"), modelo, *ret);
            g.RecuperarValor(kRet, QStringLiteral("EJERCICIO_1"), ejercicio, *ret);
        }
        // The header values are keyed by the property's counter: a counter of 721 would give
        // "K_721", the same form of key booImprimirListaPerceptores uses for its sheet number.
        const auto clave = [&](const QString& objeto, const char* propiedad) {
            return QStringLiteral("K_%1").arg(g.lngContador(objeto, QString::fromLatin1(propiedad)));
        };
        cabecera->Add(modelo, clave(kRet, "MODELO_1"));
        cabecera->Add(ejercicio, clave(kRet, "EJERCICIO_1"));
        cabecera->Add(FuncionesBasicas::strVersionPrograma(*clsGestorParametros, QStringLiteral("2008")),
                      clave(kInt, "VERSION"));
    });
    const QString ruta = clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).trimmed();
    // Must agree with the numbering in booDatosInternet: one declaration makes 1 entry, three make
    // 4 because the presenter's comes first.
    const qint32 entradas = colDeclaraciones.size() == 1 ? 1 : qint32(colDeclaraciones.size()) + 1;
    const platform::Version v = platform::programVersion();
    bool generado = false;
    // The internet file takes its name when the run ends well.
    clsGestorXML->lote = salidas_.get();
    t.step([&] {
        // If this throws, generado stays false and the failure takes the same reporting path as a
        // refusal.
        generado =
            clsGestorXML->booGenerarFichero(ruta, cabecera, true, entradas, QString::number(v.major),
                                            QString::number(v.minor), QString::number(v.revision), true);
    });
    // The generator holds a bare pointer to an object salidas_ owns, so it is taken back on
    // success and on failure alike.
    clsGestorXML->lote = nullptr;
    if (!generado) {
        const QString codigo = clsGestorXML->strCodigoError;
        // E1 and E2 have messages of their own, 105 and 106; whatever else went wrong is reported
        // as 107, the only one that carries the writing failure as detail.
        const QString mensaje = codigo == QLatin1String("E1")   ? QStringLiteral("105")
                                : codigo == QLatin1String("E2") ? QStringLiteral("106")
                                                                : QStringLiteral("107");
        // A sending file that could not be written: the line says why.
        QString detalle = mensaje == QLatin1String("107") ? clsGestorXML->strFalloEscritura : QString();
        Principal::RegistrarErrorGrave(*this, mensaje, strReferencia(), detalle);
        return false;
    }
    return t.ok();
}

// Fills the INTERNET object with the filing's totals and the data of the file just generated, then
// composes and prints page Q7306. It needs booGenerarFicheroInternet to have run, since the date
// and size come from clsGestorXML.
bool clsPresentacion::booImprimirHojaInternet(printengine::ClsProcesadorImpresion& p_Documento) {
    vb::Trap t(QStringLiteral("Imprimir Hoja Internet"));
    objects::clsgestorObjetos& g = *clsGestorObjetos;
    bool ok = true;
    QString impresora;
    t.step([&] { impresora = clsGestorParametros->strParametro(QStringLiteral("IMPRESORA")); });
    const bool colectiva = colDeclaraciones.size() > 1;
    qint32 perceptores = 0;
    vb::Currency retenciones;
    t.step([&] {
        // A collective filing takes its payees from the presenter and its withholdings from the
        // sum over declarations; a single one takes both from its DEC_Q73. What cannot be found
        // stays 0.
        if (colectiva) {
            const vb::CollectionRef pre =
                FuncionesEspecialesObjetos::colObjeto(*objPresentador->colValores, kPre);
            if (pre) g.RecuperarValor(kPre, QStringLiteral("TOT_PERCEPTORES"), perceptores, *pre);
            retenciones = curTotal_Retenciones();
        } else if (!colDeclaraciones.empty()) {
            const vb::CollectionRef dec = FuncionesEspecialesObjetos::colObjeto(
                *colDeclaraciones.front()->objDeclarante->colValores, kDec);
            if (dec) {
                g.RecuperarValor(kDec, QStringLiteral("TOT_PER"), perceptores, *dec);
                g.RecuperarValor(kDec, QStringLiteral("IMP_TOT_RET_ING_CUENTA"), retenciones, *dec);
            }
        }
    });
    const QString fichero = clsGestorParametros->strParametro(QStringLiteral("F_INTERNET"));
    vb::Collection& o = colObjetoInternet();
    const auto asignar = [&](const char* propiedad, const vb::Variant& valor) {
        t.step([&] {
            if (!g.AsignarValor(kInt, QString::fromLatin1(propiedad), valor, o)) ok = false;
        });
    };
    // Replaces the counts left by the last XML entry, which are 0 for a declaration.
    asignar("XML_TOTAL_DEC", qint32(colDeclaraciones.size()));
    asignar("XML_TOTAL_PERC", perceptores);
    asignar("XML_TOTAL_RETEN_TEXT", ::FCC::strMEM_PAN_Currency(retenciones, true, 2, false));
    asignar("XML_FIC_NOM", fichero);
    asignar("XML_NOM_FIC_AJUSTADO",
            FCC::strAbreviarRuta(fichero, g.lngNumero(kInt, QStringLiteral("XML_NOM_FIC_AJUSTADO"))));
    // The internet file as written: it takes its name only when the run ends.
    asignar("XML_FIC_FECHA", clsGestorXML->dtmEnvio.toString(QStringLiteral("dd/MM/yyyy")));
    asignar("XML_FIC_TAM", ::FCC::strPonerSeparadoresMiles(QString::number(clsGestorXML->lngTamanoEnvio)));
    asignar("VERSION", FuncionesBasicas::strVersionPrograma(*clsGestorParametros, QStringLiteral("2008")));
    auto valores = vb::Collection::create();
    if (!g.booObtenerMAC_IMP(o, kInt, *valores, false, QStringLiteral("C"))) ok = false;
    // A cancelled run returns true without a sheet: it is not counted as a failure.
    if (clsGestorProgreso && clsGestorProgreso->booCancelado()) return true;
    if (!booImprimir(valores, QStringLiteral("Q7306"), QStringLiteral("Modelo Q73 - Hoja Internet"),
                     p_Documento))
        ok = false;
    // Closed even if the page failed, but sent to the printer only when everything before went
    // well.
    t.step([&] { p_Documento.FinalizarDocumento(); });
    if (ok && t.ok()) {
        t.step([&] {
            QString adicional;
            // The true ends the print job, as fin does in booObtenerSalidas: the sheet is a job of
            // its own.
            if (!p_Documento.booImprimir_DocFichero(p_Documento.strFicheroDOC(), impresora, true, adicional,
                                                    nullptr))
                ok = false;
        });
    }
    return ok && t.ok();
}

bool clsPresentacion::booValidar_NumRegPresentacion() {
    vb::Trap t(QStringLiteral("booValidar_NumRegPresentación"));
    QString internet;
    t.step([&] { internet = clsGestorParametros->strParametro(QStringLiteral("F_INTERNET")).trimmed(); });
    // An empty parameter means no internet file, so the limit does not apply. If reading it
    // failed, the text is empty too, but the trap is not ok and the count is checked.
    if (internet.isEmpty() && t.ok()) return true;
    // 50,000 records still pass; 50,001 are refused. The message depends on whether the presenter
    // has a record of its own, 852, or not, 853.
    if (lngNumRegDeclaracion() <= 50000) return true;
    const QString codigo = objPresentador && !objPresentador->colRegistros.isEmpty() ? QStringLiteral("852")
                                                                                     : QStringLiteral("853");
    QString detalle;
    Principal::RegistrarErrorGrave(*this, codigo, strReferencia(), detalle);
    return false;
}

}  // namespace printmodule
