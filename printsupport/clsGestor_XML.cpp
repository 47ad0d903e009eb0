/*
 * Assembles an XML declaration file in stages from a layout read out of a database table.
 * booCargarFormato groups the layout's fields by record type and booGenerarSeccion matches them
 * with the caller's values, so the layout has to be loaded before the first declaration is added.
 * AddDeclaracion appends the declaration to a temporary file straight away and holds back its
 * record values and print file name. booGenerarFichero then writes the header, copies that
 * temporary file in, adds the held data and passes the result to booCrearFicNet. A value that
 * cannot be written loses its line and makes the final result false.
 */
#include "clsGestor_XML.h"
#include "ZNG_STR.h"

#include "FicherosSecuenciales.h"
#include "Volcado.h"
#include "ZNG_BAS.h"
#include "ZNG_FIC.h"
#include "clsFicTemporal.h"
#include "jet/Dialect.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Trap.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace printsupport {

namespace {

const QString kPresentador = QStringLiteral("COL_PRESENTADOR");
const QString kDeclarantes = QStringLiteral("COL_DECLARANTES");

QString celda(const vb::CollectionRef& fila, const char* columna) {
    const QString c = QString::fromLatin1(columna);
    return fila && fila->Contains(c) ? fila->Text(c) : QString();
}

bool booSN(const QString& t) { return t.trimmed().toUpper() == QLatin1String("S"); }

qint32 lngNumero(const QString& t) {
    const double v = jet::jetVal(t);
    // The test is negated so that NaN, which fails both comparisons, gives 0 like a value out of
    // range; converting either to qint32 would be undefined. Inside the limits 2.5 rounds to 2 and
    // 3.5 to 4 in the default rounding mode.
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return 0;
    return qint32(std::nearbyint(v));
}

// Writes lines to a work file of the call's own opened for appending (none
// of its writes waits for the disk); every step is trapped with its own
// title and the caller goes on.
class Anexo {
public:
    // A failed open leaves n_ at 0, which is how ok() and Cerrar know that nothing is open.
    explicit Anexo(const QString& ruta) {
        vb::Trap(QStringLiteral("Abrir fichero")).step([&] {
            n_ = intAbrirFicheroTrabajo(ruta, ModoFichero::Anexar);
        });
    }
    ~Anexo() { Cerrar(); }
    void Cerrar() {
        if (n_ > 0) vb::Trap(QStringLiteral("Cerrar fichero")).step([&] { CerrarFichero(n_); });
        n_ = 0;
    }
    bool ok() const { return n_ > 0; }
    int numero() const { return n_; }
    bool Linea(const QString& texto, bool fin = true) {
        return vb::Trap(QStringLiteral("Escribir linea")).step([&] { EscribirTexto(n_, texto, fin); });
    }
    // A line already in the file's bytes, with its line end.
    bool LineaBytes(QByteArrayView bytes) {
        return vb::Trap(QStringLiteral("Escribir linea")).step([&] { EscribirBytes(n_, bytes); });
    }

private:
    int n_ = 0;
};

}  // namespace

clsGestor_XML::clsGestor_XML() {
    strZNVNET = ZNG_FIC::strComponerRuta(platform::Folders::program(), QStringLiteral("ZNVNET.TXT"));
    ficheroDeclaraciones_ = general::clsFicTemporal().strCrear();
}

// The object takes over the print files named to AddDeclaracion: those still listed are deleted
// here, for example after a run that stopped early.
clsGestor_XML::~clsGestor_XML() {
    BorrarFicherosImpresos();
    if (!ficheroDeclaraciones_.isEmpty()) ZNG_FIC::booBorrarFichero(ficheroDeclaraciones_);
}

// Rows come sorted by ORDEN and a group closes when TIPO_REG changes, so a type's rows must stand
// together. R0, RI, RI, RP gives three groups; in RI, RP, RI the second RI group is refused as a
// duplicate and the first stays. Rows with a blank type are dropped.
bool clsGestor_XML::booCargarFormato(jet::Database& p_Dtb, const QString& p_strTabla) {
    vb::Trap t(QStringLiteral("booCargarFormato"));
    formato_.clear();
    const vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(
        p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY [ORDEN]"));
    if (!filas) {
        ui::msgBox(QStringLiteral("Error al cargar el formato XML."));
        return false;
    }
    QString actual;
    Campos grupo;
    auto guardar = [&] {
        if (actual.isEmpty()) return;
        t.step([&] {
            for (const auto& [tipo, campos] : formato_)
                if (tipo.compare(actual, Qt::CaseInsensitive) == 0) throw vb::Error(vb::errDuplicateKey);
            formato_.emplace_back(actual, grupo);
        });
    };
    for (const auto& e : filas->entries()) {
        const vb::CollectionRef fila = e.value.asCollection();
        const QString tipo = celda(fila, "TIPO_REG").trimmed().toUpper();
        if (tipo != actual) {
            guardar();
            grupo.clear();
            actual = tipo;
        }
        // The row has its own trap and the field joins the group as the last step, so a row that
        // fails is left out whole and the next ones still load.
        vb::Trap(QStringLiteral("Agregar Elemento Formato")).step([&] {
            auto c = std::make_shared<clsCampo_XML>();
            c->strNombre = celda(fila, "NOMBRE").trimmed().toUpper();
            c->lngContador = lngNumero(celda(fila, "CONTADOR"));
            c->strVDefecto = celda(fila, "VALOR").trimmed();
            c->strObjeto = celda(fila, "OBJETO").trimmed().toUpper();
            c->strPropiedad = celda(fila, "PROPIEDAD").trimmed().toUpper();
            c->booTratable = booSN(celda(fila, "TRATABLE"));
            c->booImprimible = booSN(celda(fila, "IMPRIMIBLE"));
            c->strFTO_XML = celda(fila, "TIPO_DATO").trimmed().toUpper();
            c->lngLongitud = lngNumero(celda(fila, "LONGITUD"));
            c->strTabla = celda(fila, "TABLA").trimmed().toUpper();
            c->strFormatoNombre = celda(fila, "FTO").trimmed().toUpper();
            c->booBiling = booSN(celda(fila, "BILING"));
            // The default is reversed here: blank or unknown text counts as yes, while the booSN
            // flags need an S.
            c->booGenerable = celda(fila, "GENERABLE").trimmed().toUpper() != QLatin1String("N");
            grupo.push_back(c);
        });
    }
    guardar();
    return t.ok();
}

// Indexes count from 1. For the presenter p_lngDeclarante is ignored and the first one added is
// returned. The first AddDeclaracion creates both lists together, so a non-null macs_ has the two
// keys. An index outside the list shows a box and returns null, which the caller has to check.
vb::CollectionRef clsGestor_XML::colObtenerMAC_RP(bool p_booPresentador, qint32 p_lngDeclarante) {
    if (!macs_) {
        ui::msgBox(QStringLiteral("No se ha agregado ningún MAC_RP al objeto"), ui::Icon::None);
        return nullptr;
    }
    const qint32 indice = p_booPresentador ? 1 : p_lngDeclarante;
    const vb::CollectionRef col = macs_->Sub(p_booPresentador ? kPresentador : kDeclarantes);
    if (indice >= 1 && indice <= col->Count()) return col->Sub(indice);
    ui::msgBox(QStringLiteral("No se encuentra el MAC_RC número %1. (Número de MAC_RP cargados= %2 ).")
                   .arg(indice)
                   .arg(col->Count()),
               ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("colObtenerMAC_RP"));
    return nullptr;
}

// The count, registros_ and impresos_ grow together because booGenerarFichero pairs them by
// position: entry i belongs to declaration i + 1. p_lngComienzo is the number given to the first
// row of each table in the second section.
void clsGestor_XML::AddDeclaracion(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_colDatosTablas,
                                   const vb::CollectionRef& p_colPDF, bool p_booPresentador,
                                   const QString& p_strFicheroCoordenadas, qint32 p_lngComienzo) {
    vb::Trap t(QStringLiteral("Añadir declaración"));
    {
        Anexo f(ficheroDeclaraciones_);
        if (f.ok()) {
            f.Linea(QStringLiteral("<DECLAR NAME='%1'>").arg(declaraciones_ + 1));
            EscribirSeccion(QStringLiteral("RI"), f.numero(), p_Datos, nullptr, true, std::nullopt, 1);
            EscribirSeccion(strNomRegistroP, f.numero(), p_Datos, p_colDatosTablas, false, std::nullopt,
                            p_lngComienzo);
            f.Linea(QStringLiteral("</DECLAR>"));
        }
    }
    ++declaraciones_;
    // A null p_colPDF becomes an empty collection, so the declaration still gets its REG element
    // and the numbering holds.
    registros_.push_back(p_colPDF ? p_colPDF : vb::Collection::create());
    vb::Trap(QStringLiteral("AgregarMAC_RP")).step([&] {
        if (!macs_) {
            macs_ = vb::Collection::create();
            macs_->Add(vb::Collection::create(), kPresentador);
            macs_->Add(vb::Collection::create(), kDeclarantes);
        }
        macs_->Sub(p_booPresentador ? kPresentador : kDeclarantes)->Add(p_Datos);
    });
    impresos_ << p_strFicheroCoordenadas;
}

void clsGestor_XML::EscribirSeccion(const QString& tipo, int fichero, const vb::CollectionRef& valores,
                                    const vb::CollectionRef& tablas, bool simple,
                                    const std::optional<QString>& extra, qint32 primeraFila) {
    vb::Trap t(QStringLiteral("Escribir sección"));
    // The lines are made before the first is written, so a box about a missing table appears with
    // nothing of the section in the file yet. An unknown type gives no lines, and the section is
    // written as an empty pair of tags.
    const QStringList lineas = booGenerarSeccion(tipo, valores, tablas, simple, extra, primeraFila);
    // Types that begin with RP share one tag: RP2 takes its fields from the RP2 layout but is
    // written inside an RP element.
    const QString etiqueta =
        tipo.trimmed().toUpper().startsWith(QLatin1String("RP")) ? QStringLiteral("RP") : tipo.trimmed().toUpper();
    // In blocks: nothing is shown between the lines but a failed write,
    // which stops the section at its line as writing line by line did.
    t.step([&] {
        BloqueLineas b(fichero);
        b.Agregar(QLatin1Char('<') + etiqueta + QLatin1Char('>'));
        for (const QString& l : lineas) {
            b.Agregar(l);
            if (b.lleno()) b.Escribir();
        }
        b.Agregar(QStringLiteral("</") + etiqueta + QLatin1Char('>'));
        b.Escribir();
    });
}

// The simple shape puts the value in an element named after the field; the other uses a CMP
// element with the name in ID and the two flags as S or N. A value of spaces alone gives a
// self-closed element, but a value with text keeps its outer spaces. Escaping can fail on a value
// XML cannot carry, so the call belongs inside a trap.
QString clsGestor_XML::FormarLineaXML(const clsCampo_XML& campo, const QString& nombre, const QString& valor,
                                      bool simple) const {
    const bool vacio = valor.trimmed().isEmpty();
    if (simple)
        return vacio ? QLatin1Char('<') + nombre + QStringLiteral(" />")
                     : QLatin1Char('<') + nombre + QLatin1Char('>') + ::ZNG_STR::strEscaparXML(valor) + QStringLiteral("</") +
                           nombre + QLatin1Char('>');
    const QString cabeza = QStringLiteral("<CMP ID='%1' IMP='%2' PRC='%3'")
                               .arg(nombre, campo.booImprimible ? QStringLiteral("S") : QStringLiteral("N"),
                                    campo.booTratable ? QStringLiteral("S") : QStringLiteral("N"));
    return vacio ? cabeza + QStringLiteral(" />") : cabeza + QLatin1Char('>') + ::ZNG_STR::strEscaparXML(valor) + QStringLiteral("</CMP>");
}

// Returns the lines without the enclosing tag. Fields are regrouped so that a table's fields come
// out row by row: a layout A, X of table T, B, Y of table T, with two rows in T and no number
// format, gives A, B, X1, Y1, X2, Y2.
QStringList clsGestor_XML::booGenerarSeccion(const QString& tipoDado, const vb::CollectionRef& valores,
                                             const vb::CollectionRef& tablas, bool simple,
                                             const std::optional<QString>& extra, qint32 primeraFila) {
    QStringList lineas;
    const QString tipo = tipoDado.trimmed().toUpper();
    const Campos* campos = nullptr;
    for (const auto& [t, c] : formato_)
        if (t == tipo) campos = &c;
    if (!campos) {
        ui::msgBox(QStringLiteral("No se encuentra el tipo de registro '") + tipo +
                       QStringLiteral("' en el formato XML."),
                   ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Generar sección"));
        return lineas;
    }
    // Sections in order of first appearance: the declaration's own values,
    // then one per table.
    QStringList secciones;
    std::vector<Campos> porSeccion;
    for (const auto& c : *campos) {
        const QString s = c->booCampoTabla() ? QStringLiteral("SEC_COMUN_") + c->strTabla : QStringLiteral("SEC_COMUN");
        qsizetype i = secciones.indexOf(s);
        if (i < 0) {
            secciones << s;
            porSeccion.emplace_back();
            i = secciones.size() - 1;
        }
        porSeccion[size_t(i)].push_back(c);
    }
    // Read once, so that the date and time fields of a section agree even if midnight passes while
    // it is built.
    const QDateTime ahora = QDateTime::currentDateTime();
    for (size_t s = 0; s < porSeccion.size(); ++s) {
        const Campos& cs = porSeccion[s];
        const QString tabla = cs.front()->strTabla;
        std::vector<vb::CollectionRef> filas;
        // Common fields have a single row, the declaration's own values. A table absent from
        // tablas shows a box and is skipped; one present but without rows gives no lines and no
        // box.
        if (!cs.front()->booCampoTabla()) {
            filas.push_back(valores);
        } else if (tablas && tablas->Contains(tabla)) {
            const vb::CollectionRef f = tablas->Sub(tabla);
            if (f)
                for (const auto& e : f->entries()) filas.push_back(e.value.asCollection());
        } else {
            ui::msgBox(QStringLiteral("No se pudo recuperar la lista de datos de la tabla '") + tabla +
                       QStringLiteral("'."));
            continue;
        }
        for (size_t i = 0; i < filas.size(); ++i) {
            const vb::CollectionRef& fila = filas[i];
            for (const auto& c : cs) {
                if (!c->booGenerable) continue;
                QString nombre = c->strNombre;
                if (c->booCampoTabla()) {
                    // Numbering starts at primeraFila: with 5, the first row gets 5. The zeros in
                    // the format set a minimum width, so 5 under 000 becomes 005, while 123 under
                    // 00 stays 123.
                    const qint64 n = qint64(i) + 1 + primeraFila - 1;
                    const qsizetype ceros = c->strFormatoNombre.count(QLatin1Char('0'));
                    nombre += c->strFormatoNombre.isEmpty()
                                  ? QString::number(n)
                                  : QString::number(n).rightJustified(ceros, QLatin1Char('0'));
                }
                QString valor;
                // The order of the cases matters: the layout's fixed value wins over the special
                // names, and these over the caller's values. V gives an empty element; the
                // comparison is exact, so a small v is written as it stands.
                if (c->strVDefecto == QLatin1String("V")) {
                } else if (!c->strVDefecto.isEmpty()) {
                    valor = c->strVDefecto;
                } else if (c->strNombre == QLatin1String("FCREAC")) {
                    valor = ahora.toString(QStringLiteral("yyyyMMdd"));
                } else if (c->strNombre == QLatin1String("HCREAC")) {
                    valor = ahora.toString(QStringLiteral("HHmmss"));
                } else if (c->strNombre == QLatin1String("HASH") || c->strNombre == QLatin1String("VERSION")) {
                    valor = extra.value_or(QString());
                } else {
                    // Values are found by the field's counter, not its name: counter 12 reads
                    // K_12. If the key is missing, the element is still written, empty.
                    const QString clave = QStringLiteral("K_%1").arg(c->lngContador);
                    if (fila && fila->Contains(clave))
                        valor = fila->Text(clave);
                    else if (!booDesarrollo)
                        ui::msgBox(QStringLiteral("Elemento no tratado:") + nombre, ui::Icon::Information,
                                   ui::Buttons::Ok, QStringLiteral("Generar Sección"));
                }
                // A value that fails costs its own line; the flag then makes booGenerarFichero
                // refuse the delivery at the end.
                if (!vb::Trap(QStringLiteral("Formar linea XML")).step([&] {
                        lineas << FormarLineaXML(*c, nombre, valor, simple);
                    }))
                    booValorRechazado_ = true;
            }
        }
    }
    return lineas;
}

bool clsGestor_XML::booConcatenarFicheros(const QString& destino, const QString& origen) {
    vb::Trap t(QStringLiteral("Concatenar Ficheros"));
    return t.step([&] {
        QFile in(platform::nativePath(origen));
        if (!in.open(QIODevice::ReadOnly)) throw vb::Error(vb::errFileNotFound);
        // A work file of the run's own: appended to whole or not at all.
        const QString ruta = platform::nativeTargetPath(destino);
        if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
        platform::WorkFile out(ruta, destino);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) throw out.errFallo();
        // Either side can fail during the copy, so out is asked first; if it reports no failure,
        // the error is the reading side's.
        if (!volcar(in, out)) {
            if (out.booFallo()) throw out.errFallo();
            throw vb::Error(vb::errPathFileAccess, in.errorString());
        }
        if (!out.commit()) throw out.errFallo();
    });
}

// Blank names only hold a declaration's place and are skipped. Clearing the list leaves a later
// call, such as the destructor's, nothing to delete.
void clsGestor_XML::BorrarFicherosImpresos() {
    for (const QString& f : impresos_)
        if (!f.trimmed().isEmpty()) ZNG_FIC::booBorrarFichero(f);
    impresos_.clear();
}

bool clsGestor_XML::booGenerarFichero(const QString& p_strFichero, const vb::CollectionRef& p_colDatos,
                                      bool p_booGenerarUnRegPorPag, qint32 p_lngNumDeclaraciones,
                                      const QString& p_strMajor, const QString& p_strMinor,
                                      const QString& p_strRevision, bool p_booComprimir) {
    vb::Trap t(QStringLiteral("Generar fichero"));
    bool ok = true;
    // The limit itself is allowed: with 100, a hundred declarations pass and 101 end in E1 before
    // any output is made.
    if (declaraciones_ > lngMaxDeclaraciones) {
        strCodigoError = QStringLiteral("E1");
        ZNG_FIC::booBorrarFichero(ficheroDeclaraciones_);
        return false;
    }
    const QString fichero = general::clsFicTemporal().strCrear();
    if (fichero.isEmpty()) {
        t.fail(QStringLiteral("No se pudo crear un fichero temporal."));
        return false;
    }
    QString version;
    // Two digits per part, with the sign dropped and the hundreds cut: 1, 12 and 105 make 011205.
    for (const QString& parte : {p_strMajor, p_strMinor, p_strRevision})
        version += QStringLiteral("%1").arg(std::abs(lngNumero(parte)) % 100, 2, 10, QLatin1Char('0'));
    {
        // This block must end before the copy, so that the header is closed when
        // booConcatenarFicheros appends to the same file by name. RD is left open here and closed
        // after the declarations.
        Anexo f(fichero);
        if (!f.ok()) ok = false;
        EscribirSeccion(QStringLiteral("R0"), f.numero(), p_colDatos, nullptr, true, version, 1);
        if (!f.Linea(QStringLiteral("<RD NUMERO='%1'>").arg(declaraciones_))) ok = false;
    }
    if (!booConcatenarFicheros(fichero, ficheroDeclaraciones_)) {
        ZNG_FIC::booBorrarFichero(fichero);
        return false;
    }
    {
        Anexo f(fichero);
        if (!f.ok()) ok = false;
        // The records' lines in blocks; a block refused is written again
        // line by line, each line under its own trap as before. A value XML
        // cannot carry shows its box after the lines before it are written.
        BloqueLineas b(f.numero());
        auto escribir = [&] {
            if (!b.booEscribir())
                for (const BloqueLineas::Linea& l : b.lineas()) {
                    const bool escrita = f.LineaBytes(b.bytes(l));
                    if (l.escrita) *l.escrita = escrita;
                }
            b.Vaciar();
        };
        auto linea = [&](const QString& texto, bool* escrita = nullptr) {
            b.Agregar(texto, true, escrita);
            if (b.lleno()) escribir();
        };
        linea(QStringLiteral("</RD>"));
        linea(QStringLiteral("<DATOS>"));
        // A record's line goes into the block in the file's bytes: the
        // escaped value's bytes between the tags' are the bytes of the line's
        // text (one byte per character).
        QByteArray bytes;
        for (size_t i = 0; i < registros_.size(); ++i) {
            linea(QStringLiteral("<REG NAME='%1'>").arg(i + 1));
            int j = 0;
            for (const auto& e : registros_[i]->entries()) {
                // The first try shows no box. j rises only on success, so the second try can give
                // the line the same number. A second entry A&B becomes SUBREG ORDEN 2 with its
                // ampersand escaped.
                const bool hecha = vb::Trap().silent([&] {
                    const QString valor = ::ZNG_STR::strEscaparXML(e.value.toStr());
                    bytes.resize(0);
                    bytes.append("<SUBREG ORDEN='").append(QByteArray::number(j + 1)).append("'>");
                    bytes.append(platform::toCp1252(valor)).append("</SUBREG>\r\n");
                });
                if (hecha) {
                    ++j;
                    b.AgregarBytes(bytes);
                    if (b.lleno()) escribir();
                    continue;
                }
                // The retry writes straight to the file, so the lines still waiting in the block
                // have to go out first to keep their order.
                escribir();
                if (!t.step([&] {
                        f.Linea(QStringLiteral("<SUBREG ORDEN='%1'>").arg(++j) +
                                ::ZNG_STR::strEscaparXML(e.value.toStr()) + QStringLiteral("</SUBREG>"));
                    }))
                    booValorRechazado_ = true;
            }
            linea(QStringLiteral("</REG>"));
        }
        bool datos = false;
        linea(QStringLiteral("</DATOS>"), &datos);
        // datos gets its value when the block is written, so this flush has to come before the
        // test.
        escribir();
        if (!datos) ok = false;
        // The list has one name per declaration, blank ones included: three announced and two
        // added gives E3.
        if (impresos_.size() != p_lngNumDeclaraciones) {
            strCodigoError = QStringLiteral("E3");
            ok = false;
        }
        // Prints go in only while ok still holds. k + 1 is the declaration's number and blanks
        // keep their place: a, blank, c are passed on as 1 and 3.
        if (declaraciones_ >= 1 && ok) {
            f.Linea(QStringLiteral("<IMPRESOS>"));
            for (qsizetype k = 0; k < impresos_.size(); ++k)
                if (!impresos_[k].trimmed().isEmpty() &&
                    !booAgregarInfoImpresos(f.numero(), impresos_[k], qint32(k + 1), p_booGenerarUnRegPorPag))
                    ok = false;
            f.Linea(QStringLiteral("</IMPRESOS>"), false);
            // Deleted once the loop has gone through the list. It is then empty, so a second call
            // announcing the same number would end in E3.
            BorrarFicherosImpresos();
        }
    }
    if (booValorRechazado_) ok = false;
    // A sending file made from a failed declaration file does not take its
    // name, where the user would take it for filing; the plain copy is
    // written all the same, for reading.
    if (!booCrearFicNet(fichero, p_strFichero, p_booComprimir, ok)) ok = false;
    ZNG_FIC::booBorrarFichero(fichero);
    return ok && t.ok();
}

}  // namespace printsupport
