// Print file reader, page index, appending and the whole-file check.
#include "B_FUN_IMAGEN.h"
#include "Internos.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>

namespace printengine::B_FUN_IMAGEN {

using internos::caja;

namespace {

const QString kCampos = QStringLiteral("CAMPOS");
const QString kPropiedades = QStringLiteral("PROPIEDADES");

using internos::leerLinea;

// Takes the whole line so that the box shows the record at fault; booFin passes an empty one when
// there is no line to show.
QString errorCarga(const QString& linea) { return QStringLiteral("Error al cargar '") + linea + QStringLiteral("'."); }

QString errorCuenta(qint64 esperados, qint64 cargados) {
    return QStringLiteral("Error al cargar la página, se esperaba cargar ") + QString::number(esperados) +
           QStringLiteral(", pero se cargaron ") + QString::number(cargados) + u'.';
}

// The pairs of a record, strictly: every value closed, nothing but blanks
// after the last one.
bool booRegistroCompleto(QStringView resto) {
    // Two flags carry the reading: inside a value only its closing quote counts, outside it any
    // non-blank starts a name. Both must be off at the end, so "A='1' B" fails for the name left
    // over, while an empty rest passes.
    bool enValor = false;
    QChar apertura;
    bool conNombre = false;  // something but blanks since the last value
    for (QChar c : resto) {
        if (!enValor) {
            if (c == u'\'' || c == u'"') {
                // A value needs a name before it. This also refuses an apostrophe doubled inside a
                // value: in "A='1''2'" the second quote closes the value and the third opens one
                // with no name.
                if (!conNombre) return false;
                enValor = true;
                apertura = c;
                conNombre = false;
            } else if (!c.isSpace()) {
                conNombre = true;
            }
        } else if (c == u'\'' || (apertura == u'"' && c == u'"')) {
            // The closing rule has to match the one in RecorrerPropiedades, or a record could pass
            // here and be cut differently there.
            enValor = false;
        }
    }
    return !enValor && !conNombre;
}

// A position: one to nine digits, with decimals after a "." (rounded when read).
bool booPosicion(QStringView t) {
    // Plain ASCII digits, so a sign is refused and a position that passes cannot be negative.
    auto digito = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    while (i < t.size() && digito(t[i])) ++i;
    // Nine digits at most keep the whole part, up to 999999999, inside a qint32 when it is
    // converted later.
    if (i < 1 || i > 9) return false;
    if (i == t.size()) return true;
    // "12.5" passes; "12." and "12,5" do not, and ".5" has already failed for lack of a leading
    // digit.
    if (t[i] != u'.' || i + 1 == t.size()) return false;
    for (++i; i < t.size(); ++i)
        if (!digito(t[i])) return false;
    return true;
}

bool booEntero(const QString& t) {
    bool ok = false;
    t.toInt(&ok);
    // toInt alone would take blanks around the number and a leading plus, so both are ruled out
    // here. A minus passes, and booLinea tests for negative counts itself.
    return ok && !t.isEmpty() && !t.contains(u' ') && !t.contains(u'+');
}

}  // namespace

// Cuts at the first colon, so later ones, as in a path with a drive letter, stay in `resto`. " cam
// : PX='1'" gives "CAM" and " PX='1'". With no colon, or one in first place, both outputs are left
// empty.
bool booDescomponerRegistroImpresion(const QString& registro, QString& tipo, QString& resto) {
    tipo.clear();
    resto.clear();
    const qsizetype i = registro.indexOf(u':');
    if (i < 1) return false;
    tipo = registro.left(i).trimmed().toUpper();
    resto = registro.mid(i + 1);
    return true;
}

namespace {

// Calls f(nombre, valor) for each property of the rest of a record line, in
// the order they come; valor views into `r`.
template <class F>
void RecorrerPropiedades(QStringView r, F&& f) {
    // Read by slices rather than character by character: a print file holds
    // a few hundred thousand properties.
    const qsizetype n = r.size();
    // Kept across the loop and cleared after each value, so no part of a name passes to the next
    // property.
    QString nombre;
    qsizetype i = 0;
    while (i < n) {
        // The name: everything up to the quote that opens the value; each
        // '=' ends what came before it as the name, trimmed, in capitals.
        qsizetype apertura = i;
        while (apertura < n && r[apertura] != u'\'' && r[apertura] != u'"') ++apertura;
        // In " PX='12'" the '=' turns " PX" into "PX". Text after the last '=' is added untrimmed,
        // so "PX= '12'" gives "PX " with a blank; this is why those who compare names pass them
        // through clavePropiedad again.
        for (qsizetype k = i; k < apertura;) {
            const qsizetype igual = r.mid(k, apertura - k).indexOf(u'=');
            if (igual < 0) {
                nombre += r.mid(k, apertura - k);
                break;
            }
            nombre += r.mid(k, igual);
            nombre = internos::clavePropiedad(nombre);
            k += igual + 1;
        }
        // Text after the last value, with no quote to open another, is dropped.
        if (apertura >= n) break;
        // A value opened by an apostrophe (the writer's only delimiter)
        // closes only at an apostrophe, so double quotes inside travel; one
        // opened by a double quote closes at either quote.
        qsizetype cierre = apertura + 1;
        if (r[apertura] == u'\'')
            cierre = r.indexOf(u'\'', cierre);
        else
            while (cierre < n && r[cierre] != u'\'' && r[cierre] != u'"') ++cierre;
        // indexOf gives -1 when no apostrophe is left, the loop above gives n; both end the
        // reading.
        if (cierre < 0 || cierre >= n) break;  // a value never closed is no property
        // The value is a slice of `r`, not a copy: whoever keeps it must keep the text under it
        // alive.
        f(nombre, r.mid(apertura + 1, cierre - apertura - 1));
        nombre.clear();
        i = cierre + 1;
    }
}

}  // namespace

vb::CollectionRef colObtenerValoresRegistro(const QString& resto) {
    auto col = vb::Collection::create();
    RecorrerPropiedades(resto, [&](const QString& nombre, QStringView valor) {
        // toString() copies the slice, so the collection does not depend on `resto` staying alive.
        AgregarPropiedad(*col, nombre, nombre, valor.toString());
    });
    return col;
}

namespace {

// Of a field's record, only what its print draws: PX, PY, TIPO and VALOR (a
// page of sixty fields takes a fifth of the memory and time of the whole
// records). The first of a repeated key is kept, as in the whole record.
vb::CollectionRef colPropiedadesImpresion(const QString& resto) {
    static const QString claves[] = {QStringLiteral("PX"), QStringLiteral("PY"), QStringLiteral("TIPO"),
                                     QStringLiteral("VALOR")};
    auto col = vb::Collection::create();
    // One mark per wanted key. A repeated key is passed over before it reaches AgregarPropiedad.
    bool vistas[4] = {};
    RecorrerPropiedades(resto, [&](const QString& nombre, QStringView valor) {
        const QString k = internos::clavePropiedad(nombre);
        for (int i = 0; i < 4; ++i)
            if (!vistas[i] && k == claves[i]) {
                vistas[i] = true;
                AgregarPropiedad(*col, nombre, nombre, valor.toString());
            }
    });
    return col;
}

}  // namespace

// The page starts with no fields and with the PAG property list of the writer. colCargarPagina
// takes that list out again and puts the record it reads in its place.
vb::CollectionRef colNuevaPagina() {
    auto pagina = vb::Collection::create();
    pagina->Add(vb::Collection::create(), kCampos);
    pagina->Add(colPropiedadesRegistroPAG(), kPropiedades);
    return pagina;
}

// Starts from the full CAM property list and fills it in by name. NUM_CAMPOS of the page is not
// touched here; it is set when the page is written.
void AgregarCampo(vb::Collection& colPagina, qint32 PX, qint32 PY, const QString& VALOR, const QString& TIPO,
                  const QString& PARTIDA_CONTADOR, const QString& PARTIDA_NUMERO, qint32 PARTIDA_SECUENCIA,
                  const QString& PARTIDA_TIPO, const QString& LISTA_MARCA, const QString& LISTA_ID,
                  const QString& LISTA_TIPO, const QString& LISTA_FTO_COMUN, bool /*booNoUsado*/,
                  qint32 PAGINA_DESGLOSE, const QString& TAG) {
    // A page without its "CAMPOS" collection gets a box and is left as it was.
    vb::CollectionRef campos = colPagina.Contains(kCampos) ? colPagina.Sub(kCampos) : nullptr;
    if (!campos) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), QStringLiteral("AgregarCampo"));
        return;
    }
    vb::CollectionRef cam = colPropiedadesRegistroCAM();
    auto poner = [&](const char16_t* n, const QString& v) { strPropiedadObjeto(*cam, QString::fromUtf16(n), v); };
    poner(u"PX", QString::number(PX));
    poner(u"PY", QString::number(PY));
    poner(u"TIPO", TIPO);
    poner(u"VALOR", VALOR);
    poner(u"PARTIDA_CONTADOR", PARTIDA_CONTADOR);
    poner(u"PARTIDA_NUMERO", PARTIDA_NUMERO);
    poner(u"PARTIDA_SECUENCIA", QString::number(PARTIDA_SECUENCIA));
    poner(u"PARTIDA_TIPO", PARTIDA_TIPO);
    poner(u"PAGINA_DESGLOSE", QString::number(PAGINA_DESGLOSE));
    poner(u"TAG", TAG);
    // The four list properties are stored trimmed and in capitals; the values above go in as
    // given.
    poner(u"LISTA_MARCA", LISTA_MARCA.trimmed().toUpper());
    poner(u"LISTA_ID", LISTA_ID.trimmed().toUpper());
    poner(u"LISTA_TIPO", LISTA_TIPO.trimmed().toUpper());
    poner(u"LISTA_FTO_COMUN", LISTA_FTO_COMUN.trimmed().toUpper());
    // Added without a key: fields are reached by position, in the order they were added.
    campos->Add(cam);
}

// One pass over the file: DOC and PAG lines are turned into collections, and CAM lines are passed
// over unread. A PAG record without ESPECIAL or a line too long loses the whole index, yet colDOC
// may already be filled then, so the return value is what tells success.
vb::CollectionRef colCargarIndicePaginas(const QString& ruta, vb::CollectionRef& colDOC) {
    const QString titulo = QStringLiteral("colCargarIndicePaginas");
    colDOC.reset();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return nullptr;
    }
    auto indice = vb::Collection::create();
    bool fallo = false;
    QByteArray bytes;
    bool larga = false;
    for (;;) {
        // Taken before the line is read, as afterwards the position is already that of the next
        // one.
        const qint64 pos = f.pos();
        if (!leerLinea(f, bytes, &larga)) break;
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(linea, tipo, resto)) continue;
        if (tipo == QStringLiteral("DOC")) {
            // A later DOC record would replace an earlier one; a file without any leaves colDOC
            // null.
            colDOC = colObtenerValoresRegistro(resto);
        } else if (tipo == QStringLiteral("PAG")) {
            vb::CollectionRef props = colObtenerValoresRegistro(resto);
            if (!props) {
                caja(errorCarga(linea));
                continue;
            }
            // Counted from 1: a PAG line at byte 0 is stored as "1", and colCargarPagina_PorIndice
            // takes the 1 off again. Both must change together.
            AgregarPropiedad(*props, QStringLiteral("SEEK"), QString(), QString::number(pos + 1));
            bool imprimible = true;
            if (!props->Contains(QStringLiteral("ESPECIAL"))) {
                caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
                // The reading goes on, so further faults show their boxes too, but the index is
                // given up at the end.
                fallo = true;
            } else {
                // The comparison is exact, without trimming or change of case.
                imprimible = props->Sub(QStringLiteral("ESPECIAL"))->Text(QStringLiteral("VALOR")) !=
                             QStringLiteral("NOIMPRIMIBLE");
            }
            if (imprimible) indice->Add(props);
        }
    }
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        fallo = true;
    }
    return fallo ? nullptr : indice;
}

vb::CollectionRef colCargarPagina_PorIndice(const QString& ruta, const vb::Collection& colEntrada) {
    const QString titulo = QStringLiteral("colCargarPagina_PorIndice");
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return nullptr;
    }
    // An entry without SEEK gives "", which fails the number test below and ends in the same box
    // as a bad number.
    const QString seek = colEntrada.Contains(QStringLiteral("SEEK"))
                             ? colEntrada.Sub(QStringLiteral("SEEK"))->Text(QStringLiteral("VALOR"))
                             : QString();
    bool ok = false;
    const qint64 pos = seek.toLongLong(&ok);
    // Accepts 1 up to the file size, so an index kept from a longer file is refused when it points
    // past the end. A position inside the file is not checked to be the start of a PAG line.
    if (!ok || pos < 1 || pos > f.size() || !f.seek(pos - 1)) {
        caja(vb::Error::standardDescription(vb::errTypeMismatch), titulo);
        return nullptr;
    }
    // With no identifier and no additional field the page comes back as the file holds it.
    return colCargarPagina(f, QString(), nullptr);
}

// Takes lines from the file's position up to the next PAG record or the end of the file. Lines of
// other types are passed over. The page is given back only if its PAG record was found and its
// fields match NUM_CAMPOS, so a page cut short does not reach the caller.
vb::CollectionRef colCargarPagina(QFile& fichero, const QString& strIdentificativo,
                                  const vb::CollectionRef& colCampoAdicional, bool booSoloImpresion) {
    const QString titulo = QStringLiteral("colCargarPagina");
    vb::CollectionRef pagina = colNuevaPagina();
    // Frees the key, so that the PAG record from the file can be added under it.
    pagina->Remove(kPropiedades);
    vb::CollectionRef campos = pagina->Sub(kCampos);
    bool conPropiedades = false, marcada = false, insertado = false, fallo = false;
    QByteArray bytes;
    bool larga = false;
    for (;;) {
        // Remembered so that a PAG line that turns out to belong to the next page can be given
        // back.
        const qint64 pos = fichero.pos();
        if (!leerLinea(fichero, bytes, &larga)) break;
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(internos::textoLinea(bytes), tipo, resto)) continue;
        if (tipo != QStringLiteral("PAG") && tipo != QStringLiteral("CAM")) continue;
        // The PAG record is read whole even for printing alone, since its background, identifier
        // and field count are needed below.
        vb::CollectionRef props = booSoloImpresion && tipo == QStringLiteral("CAM")
                                      ? colPropiedadesImpresion(resto)
                                      : colObtenerValoresRegistro(resto);
        if (!props) continue;
        if (tipo == QStringLiteral("PAG")) {
            if (conPropiedades) {
                // Puts the next page's PAG line back. Calls made one after another on the same
                // open file depend on this to walk through it page by page.
                fichero.seek(pos);
                break;
            }
            // A background named relative to the print file's folder is drawn from there.
            if (props->Contains(QStringLiteral("PREIMPRESO_WMF"))) {
                // A reference to the stored value: the assignment below changes the record in
                // place.
                vb::Variant& v = props->Sub(QStringLiteral("PREIMPRESO_WMF"))->Item(QStringLiteral("VALOR"));
                v = vb::Variant(strResolverRuta(v.toStr(), QFileInfo(fichero.fileName()).absolutePath()));
            }
            pagina->Add(props, kPropiedades);
            conPropiedades = true;
            if (!strIdentificativo.isEmpty()) {
                if (!props->Contains(QStringLiteral("IDENTIFICATIVO"))) {
                    caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
                    fallo = true;
                    break;
                }
                // Marks the page for the additional field; the identifiers must be equal to the
                // letter.
                marcada = props->Sub(QStringLiteral("IDENTIFICATIVO"))->Text(QStringLiteral("VALOR")) ==
                          strIdentificativo;
            }
        } else {
            // A picture named relative to the print file's folder is loaded from there.
            if (props->Contains(QStringLiteral("TIPO")) && props->Contains(QStringLiteral("VALOR")) &&
                props->Sub(QStringLiteral("TIPO"))->Text(QStringLiteral("VALOR")).trimmed().toUpper() ==
                    QStringLiteral("BMP")) {
                // For a BMP field VALOR is a path, so it is resolved like the background; other
                // types keep their text as read.
                vb::Variant& v = props->Sub(QStringLiteral("VALOR"))->Item(QStringLiteral("VALOR"));
                v = vb::Variant(strResolverRuta(v.toStr(), QFileInfo(fichero.fileName()).absolutePath()));
            }
            campos->Add(props);
            // The mark is dropped after the first field, whether or not there was something to
            // insert, so the additional field goes in once at most and takes second place.
            if (marcada && colCampoAdicional) {
                campos->Add(colCampoAdicional);
                insertado = true;
            }
            marcada = false;
        }
    }
    // A line too long gives up the page, including the fields already read.
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        return nullptr;
    }
    if (fallo) return nullptr;
    if (!conPropiedades) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
        return nullptr;
    }
    // The inserted field is not in the file's own count: a page with NUM_CAMPOS 12 that received
    // it must hold 13.
    const qint64 esperados =
        qint64(internos::lngNumero(strPropiedadPagina(*pagina, QStringLiteral("NUM_CAMPOS")))) + (insertado ? 1 : 0);
    if (campos->Count() != esperados) {
        caja(errorCuenta(esperados, campos->Count()));
        return nullptr;
    }
    return pagina;
}

// Lines without a record type are left out as well as the DOC header. After a line too long
// `registros` still holds what came before it, so the caller must go by the return value.
bool booLeerRegistrosParaAgregar(const QString& origen, QByteArray& registros) {
    // The boxes carry the name of the append as a whole, the same title booAgregarFicImpresion
    // uses.
    const QString titulo = QStringLiteral("booAgregarFicImpresion");
    registros.clear();
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return false;
    }
    QByteArray bytes;
    bool larga = false;
    while (leerLinea(f, bytes, &larga)) {
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(linea, tipo, resto) || tipo == QStringLiteral("DOC")) continue;
        registros += internos::lineaCp1252(linea);
    }
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        return false;
    }
    return true;
}

// Builds the new file as the old content followed by the records of `origen`. Any failure before
// commit() ends in cancelWriting(), which leaves the receiving file as it was. When `destino` does
// not exist yet, the result holds the added records alone, without a DOC header.
bool booAgregarFicImpresion(const QString& origen, const QString& destino) {
    const QString titulo = QStringLiteral("booAgregarFicImpresion");
    QByteArray previo;
    {
        // What the receiving file holds; a folder or a link at its name is
        // for the write to refuse or replace, naming it.
        QFile d(destino);
        // A file that is not there yet is no error: `previo` stays empty.
        if (QFileInfo(destino).isFile()) {
            if (!d.open(QIODevice::ReadOnly)) {
                caja(d.errorString(), titulo);
                return false;
            }
            previo = d.readAll();
        }
    }
    // The print file is the run's own work: whole once in place, with no wait for the disk.
    platform::WorkFile salida(destino);
    if (!salida.open(QIODevice::WriteOnly)) {
        caja(salida.errorString(), titulo);
        return false;
    }
    QByteArray registros;
    // The reader has already shown its box, so none is added here.
    if (!booLeerRegistrosParaAgregar(origen, registros)) {
        salida.cancelWriting();
        return false;
    }
    // Writing fewer bytes than asked counts as a failure, not just an error return.
    if (salida.write(previo) != previo.size() || salida.write(registros) != registros.size()) {
        caja(salida.errorString(), titulo);
        salida.cancelWriting();
        return false;
    }
    if (!salida.commit()) {
        caja(salida.errorString(), titulo);
        return false;
    }
    return true;
}

// With no page open there is nothing to compare, which lets the first PAG record through. It runs
// before a new page resets the counts and once more at the end of the file.
bool RevisionFicheroImpresion::booCierraPagina() {
    if (enPagina_ && cargados_ != esperados_) {
        caja(errorCuenta(esperados_, cargados_));
        return false;
    }
    return true;
}

// The view points into the text of the last line and is good until the next booLinea call; a value
// needed for longer has to be copied.
std::optional<QStringView> RevisionFicheroImpresion::valor(QStringView clave) const {
    for (const auto& [k, v] : propiedades_)
        if (k == clave) return v;
    return std::nullopt;
}

// Holds the order of the file: a DOC record, then pages, each PAG followed by its CAM records. The
// object remembers the open page, its orientation and its field counts between calls, so lines
// must come in file order, and reading should stop at the first false.
bool RevisionFicheroImpresion::booLinea(const QByteArray& bytes) {
    // A4 in twips; landscape pages swap the two.
    constexpr qint32 kAncho = 11906, kAlto = 16838;
    linea_ = internos::textoLinea(bytes);
    // Emptied before `resto_` takes the new line, because the stored values are views into the old
    // one.
    propiedades_.clear();
    // The end of the line is tested on the raw bytes, since textoLinea has taken it off. A last
    // line without CR LF fails, and so does a lone CR or LF left inside the line.
    const bool completa = bytes.endsWith("\r\n") && !linea_.contains(u'\r') && !linea_.contains(u'\n');
    if (!completa || !booDescomponerRegistroImpresion(linea_, tipo_, resto_) || !booRegistroCompleto(resto_)) {
        // A line cut short, without a record type or with a value left open.
        caja(errorCarga(linea_));
        return false;
    }
    // The properties as the record's collection holds them: keys trimmed and
    // in capitals, the first of a repeated key kept (the collection's own
    // reading then shows its box for the repetition), none without a key.
    bool repetida = false;
    RecorrerPropiedades(resto_, [&](const QString& nombre, QStringView v) {
        QString k = internos::clavePropiedad(nombre);
        // "='x'" gets past booRegistroCompleto, as the '=' counts as a name there, but leaves an
        // empty key here.
        if (k.isEmpty()) return;
        for (const auto& p : propiedades_)
            if (p.first == k) {
                repetida = true;
                return;
            }
        propiedades_.emplace_back(std::move(k), v);
    });
    // Called for its box alone; the collection is dropped and the line goes on being checked with
    // the first value of the key.
    if (repetida) colObtenerValoresRegistro(resto_);
    auto texto = [&](const char16_t* n) -> std::optional<QString> {
        const auto v = valor(QStringView(n));
        if (!v) return std::nullopt;
        return v->toString();
    };
    if (tipo_ == u"DOC") {
        if (++docs_ > 1 || enPagina_) {
            caja(QStringLiteral("El archivo contiene 2 registros de tipo '") + tipo_ + QStringLiteral(" '."));
            return false;
        }
    } else if (tipo_ == u"PAG") {
        // The page before must be complete before its counts are overwritten.
        if (!booCierraPagina()) return false;
        const auto num = texto(u"NUM_CAMPOS");
        // A page needs a DOC record before it and a whole NUM_CAMPOS of 0 or more, blanks around
        // it allowed.
        if (docs_ == 0 || !num || !booEntero(num->trimmed()) || num->trimmed().toInt() < 0) {
            caja(errorCarga(linea_));
            return false;
        }
        enPagina_ = true;
        esperados_ = num->trimmed().toInt();
        cargados_ = 0;
        // Any orientation but "H", or none, is taken as portrait. The value stays in force for all
        // CAM records of the page.
        apaisada_ = texto(u"ORIENTACION").value_or(QString()).trimmed().toUpper() == QStringLiteral("H");
    } else if (tipo_ == u"CAM") {
        const auto px = valor(u"PX"), py = valor(u"PY");
        // On a landscape page the limits are 16838 wide and 11906 high, so a PX of 15000 fits
        // there and is refused on a portrait page.
        const qint32 ancho = apaisada_ ? kAlto : kAncho, alto = apaisada_ ? kAncho : kAlto;
        // The form is tested before the conversion, so lngNumero gets plain numbers alone. The
        // limits belong to the page: on portrait a PX of 11906 passes and 11907 does not.
        const bool dentro = px && py && booPosicion(*px) && booPosicion(*py) &&
                            internos::lngNumero(px->toString()) <= ancho &&
                            internos::lngNumero(py->toString()) <= alto;
        // VALOR and TIPO must be there but may be empty.
        if (!enPagina_ || !dentro || !valor(u"VALOR") || !valor(u"TIPO")) {
            caja(errorCarga(linea_));
            return false;
        }
        ++cargados_;
    } else {
        caja(errorCarga(linea_));
        return false;
    }
    return true;
}

// No PAG record follows the last page, so its field count is checked here. A file with a DOC
// record and no pages passes.
bool RevisionFicheroImpresion::booFin(bool larga) {
    if (larga || docs_ == 0) {
        caja(errorCarga(QString()));
        return false;
    }
    return booCierraPagina();
}

// Reads up to the first fault and no further; the box for it has been shown by `revision`.
bool booValidarFicheroImpresion(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), QStringLiteral("booImprimirDocumentoFichero"));
        return false;
    }
    RevisionFicheroImpresion revision;
    QByteArray bytes;
    bool larga = false;
    while (leerLinea(f, bytes, &larga))
        if (!revision.booLinea(bytes)) return false;
    return revision.booFin(larga);
}

// ---------------------------------------------------------------------------
// Paths inside print files

namespace {
// The "/" added after the folder keeps neighbours apart: "/a/tmp2/x" is not under "/a/tmp".
// `relativa` is set only when the answer is true.
bool bajo(const QString& ruta, const QString& carpeta, QString& relativa) {
    if (carpeta.isEmpty()) return false;
    const QString c = QDir::cleanPath(carpeta) + u'/';
    if (!ruta.startsWith(c)) return false;
    relativa = ruta.mid(c.size());
    return true;
}
}  // namespace

// The temporary folder is tried before the program folder, so it wins when one lies inside the
// other. A path under neither comes back exactly as given, not in its tidied form.
QString strRutaRelativa(const QString& ruta, const QString& carpetaTemporal) {
    if (ruta.trimmed().isEmpty()) return ruta;
    const QString limpia = QDir::cleanPath(platform::nativePath(ruta.trimmed()));
    QString rel;
    if (bajo(limpia, carpetaTemporal, rel) || bajo(limpia, platform::Folders::program(), rel)) return rel;
    return ruta;
}

bool booValorFielEnFichero(const QString& valor) {
    if (valor.contains(u'\'') || valor.contains(u'\r') || valor.contains(u'\n')) return false;
    bool fiel = true;
    // The converted bytes are not used; the call serves for its flag.
    platform::toCp1252(valor, &fiel);
    return fiel;
}

QString strResolverRuta(const QString& ruta, const QString& carpetaBase) {
    QString r = ruta.trimmed();
    if (r.isEmpty()) return r;
    // A colon in second place marks a drive letter. Such paths, and those that begin with a slash
    // of either kind, come back without a test that they exist.
    const bool unidad = r.size() >= 2 && r.at(1) == u':';
    if (unidad || r.startsWith(u'/') || r.startsWith(u'\\')) return platform::nativePath(r);
    r.replace(u'\\', u'/');
    // Split after the backslashes are turned, so ".." is found with either separator. A whole
    // level must be "..", so a name such as "a..b" is accepted.
    const QStringList niveles = r.split(u'/', Qt::SkipEmptyParts);
    if (niveles.contains(QStringLiteral(".."))) return QString();
    if (!carpetaBase.isEmpty()) {
        // The base folder is chosen only if the file is there now. The program folder path is
        // returned untested, so the caller finds out whether it exists.
        const QString enBase = platform::nativePath(QDir::cleanPath(carpetaBase) + u'/' + r);
        if (QFileInfo::exists(enBase)) return enBase;
    }
    return platform::nativePath(platform::Folders::program() + u'/' + r);
}

}  // namespace printengine::B_FUN_IMAGEN
