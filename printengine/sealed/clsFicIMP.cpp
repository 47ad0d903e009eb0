/*
 * Writes and reads a sealed container made of text header lines, raw metafile blocks, a block of
 * print records or XML, and a closing seal line. A format loaded from a database table by
 * booCargarFormato drives both directions, so it has to be loaded first: composing or reading a
 * header line without it raises error 91. Writing composes the header lines in memory, then
 * streams lines and files through a running seal. Loading checks the seal, reads the DEF line and
 * goes on to one of two variants, which leave their results in the member collections. Extracted
 * metafiles are temporary files owned by the object and last until the next load or its
 * destruction.
 */
#include "clsFicIMP.h"

#include "bibliotecas/B_DOCZNV.h"
#include "clsConversorFormatos.h"
#include "clsGesDocZNV.h"
#include "printfile/B_FUN_IMAGEN.h"
#include "printfile/Internos.h"
#include "printfile/ZNG_FOR_FIC.h"
#include "printfile/clsZnvMD5.h"
#include "zng/ZNG_BAS.h"
#include "zng/ZNG_FIC.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace printengine {

namespace {

using B_FUN_IMAGEN::AgregarErrorLog;
using B_FUN_IMAGEN::AgregarInfoLog;

// Stands in for a VERSION that is absent or empty, both when variables are loaded and when one is
// looked up.
const QString kVersionPorDefecto = QStringLiteral("V0100");

// Builds the entry shape kept in colVariables_. strValorVariable reads the value back under the
// key VALOR, so the two keys must stay as they are.
vb::CollectionRef par(const QString& nombre, const QString& valor) {
    auto c = vb::Collection::create();
    c->Add(nombre, QStringLiteral("NOMBRE"));
    c->Add(valor, QStringLiteral("VALOR"));
    return c;
}

// A variable's name in capitals; a letter whose capital the container's
// code page lacks keeps its case, so that the name written again reads the
// same.
QString strNombreVariable(const QString& nombre) {
    QString r;
    r.reserve(nombre.size());
    for (QChar c : nombre.trimmed()) {
        const QString mayuscula = QString(c).toUpper();
        bool cabe = false;
        platform::toCp1252(mayuscula, &cabe);
        // The size test is for a letter whose capital takes more than one character: "ß" becomes
        // "SS", which the code page can hold but which would change the name, so "ß" stays. "µ"
        // stays for the other reason, since its capital is a Greek letter outside the code page.
        r += cabe && mayuscula.size() == 1 ? mayuscula : QString(c);
    }
    return r;
}

// A header line as it may go into the run log: the value of a PASSWORD
// variable is never written there.
QString strLineaParaLog(const QString& linea) {
    // The search ignores case and finds the text anywhere in the line, because the record's own
    // type mark stands before the variable. The 9 is the length of "PASSWORD=", so the name stays
    // visible and everything after it, whatever its length, becomes eight asterisks.
    const qsizetype i = linea.indexOf(QStringLiteral("PASSWORD="), 0, Qt::CaseInsensitive);
    if (i < 0) return linea;
    return linea.left(i + 9) + QStringLiteral("********");
}

// The host of an FTP server's address, written with or without its scheme
// (the transfer takes it without); empty when there is none.
QString strServidorFTP(const QString& direccion) {
    const QString d = direccion.trimmed();
    // Without a scheme QUrl would take "servidor/carpeta" as a path and report no host, so one is
    // put in front before parsing. Only the host comes back; user, port and path play no part in
    // the comparison made with it.
    return QUrl(d.contains(QStringLiteral("://")) ? d : QStringLiteral("ftp://") + d).host();
}

// Reads the leading digits and stops at the first other character: "120 " gives 120, "12a" gives
// 12, and an empty text or "-5" gives 0. The limit is tested before each multiplication, so the
// 64-bit number cannot overflow. The -1 for a huge number is then refused by the length checks of
// the loaders.
qint64 lngNumero64(const QString& texto) {
    qint64 n = 0;
    for (QChar c : texto.trimmed()) {
        if (c < u'0' || c > u'9') break;
        if (n > (qint64(1) << 40)) return -1;  // beyond any file we read
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

}  // namespace

// The paths stored under ARCHIVO stop being usable here, so whoever draws from those files must
// finish, or copy them, while this object lives.
clsFicIMP::~clsFicIMP() { BorrarMetafiles(); }

// Deletes the files listed under ARCHIVO and empties the list. An entry gets that key only after
// its block was extracted, so after a load that stopped halfway the remaining entries have none
// and are skipped.
void clsFicIMP::BorrarMetafiles() {
    if (!colArchivosWMF_) return;
    for (const auto& e : colArchivosWMF_->entries()) {
        vb::CollectionRef item = e.value.asCollection();
        if (item && item->Contains(QStringLiteral("ARCHIVO")))
            ZNG_FIC::booBorrarFichero(item->Text(QStringLiteral("ARCHIVO")));
    }
    colArchivosWMF_->Clear();
}

// Turns the rows of the table into the "ZNV" format, one record type per distinct REGISTRO and one
// field per row. Every failure leaves formato_ null, so a half-built format cannot be used
// afterwards.
bool clsFicIMP::booCargarFormato(jet::Database& p_Dtb, vb::CollectionRef& p_colInforme, const QString& p_strTabla) {
    const QString origen = QStringLiteral("booCargarFormato");
    formato_.reset();
    try {
        formato_ = ZNG_FOR_FIC::colNuevoFormato(QStringLiteral("ZNV"));
        // The name goes into the SQL text between square brackets, and a "]" in it would end the
        // bracketed name early and let the rest be read as SQL.
        if (p_strTabla.contains(u']')) throw vb::Error(vb::errInvalidCall);
        vb::CollectionRef filas = ZNG_BAS::colConsultaDAO(
            p_Dtb, QStringLiteral("SELECT * FROM [") + p_strTabla + QStringLiteral("] ORDER BY REGISTRO,ORDEN"), 0,
            QString(), true, false, false);
        if (!filas) {
            formato_.reset();
            return false;
        }
        vb::CollectionRef registro;
        QString anterior;
        bool primero = true;
        for (const auto& e : filas->entries()) {
            vb::CollectionRef fila = e.value.asCollection();
            const QString nombre = fila->Text(QStringLiteral("REGISTRO"));
            // A change of name starts a new record, which works because the query sorts by
            // REGISTRO: rows CAW, CAW, CF1 give two records. The primero flag matters when the
            // first name is empty; it would equal the initial anterior and the field would be
            // added to a null record.
            if (primero || nombre != anterior) {
                registro = ZNG_FOR_FIC::colNuevoRegistro(nombre);
                if (!ZNG_FOR_FIC::booAgregarRegistro(*formato_, registro)) {
                    formato_.reset();
                    return false;
                }
                anterior = nombre;
                primero = false;
            }
            ZNG_FOR_FIC::colNuevoCampo(fila->Text(QStringLiteral("CAMPO")), fila->Text(QStringLiteral("TIPO")),
                                       internos::lngNumero(fila->Text(QStringLiteral("LONGITUD"))),
                                       fila->Text(QStringLiteral("VAL_DEFECTO")),
                                       fila->Text(QStringLiteral("DEFINE_REG")).trimmed().toUpper() == u"S", registro);
        }
        // Runs once after the loop, when every record has its full set of fields, since it works
        // on the format as a whole.
        ZNG_FOR_FIC::ObtenerValoresCalculados(*formato_);
        return true;
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colInforme, false);
        formato_.reset();
        return false;
    }
}

// Composes one header line of the given type. A value that cannot be stored is logged and gives an
// empty string, which the caller must treat as a failure; a missing format or an unknown record
// type is raised as an error instead.
QString clsFicIMP::strLinea(const QString& tipo, const vb::Collection& valores, vb::CollectionRef& log) {
    if (!formato_) throw vb::Error(91, QStringLiteral("No se ha cargado el formato."));
    vb::CollectionRef registro = ZNG_FOR_FIC::colRegistroFormato(*formato_, tipo);
    if (!registro) throw vb::Error(vb::errSubscript);
    vb::CollectionRef campos = ZNG_FOR_FIC::colCamposRegistro(*registro);
    if (!campos) throw vb::Error(vb::errSubscript);
    // A value that does not fit its field is not cut: the container would
    // read back something else.
    for (const auto& e : campos->entries()) {
        vb::CollectionRef campo = e.value.asCollection();
        // Fields that define the record type are passed over, as the values given by the caller
        // are not what identifies the record.
        if (campo->Item(QStringLiteral("CPO_DEFINE_TIPO")).toBool()) continue;
        const QString nombre = campo->Text(QStringLiteral("CPO_NOM"));
        // A value that the caller did not supply counts as empty and passes the checks. The length
        // is measured without surrounding spaces, so "AB " fits a field of 2.
        const QString valor = valores.Contains(nombre) ? valores.Text(nombre).trimmed() : QString();
        const qint32 lon = campo->Item(QStringLiteral("CPO_LON")).toLong();
        // A line break is refused as well as an excess of length: the header is read back line by
        // line, and a break inside a value would cut the record in two and shift every record
        // after it.
        if (valor.size() > lon || valor.contains(u'\r') || valor.contains(u'\n')) {
            AgregarErrorLog(QStringLiteral("El valor del campo '") + nombre + QStringLiteral("' del registro '") +
                                tipo + QStringLiteral("' no cabe en su longitud (") + QString::number(lon) +
                                QStringLiteral(")."),
                            QStringLiteral("booGenerarFichero"), log, false);
            return QString();
        }
        bool cabe = true;
        platform::toCp1252(valor, &cabe);
        if (!cabe) {
            AgregarErrorLog(QStringLiteral("El valor del campo '") + nombre + QStringLiteral("' del registro '") +
                                tipo + QStringLiteral("' lleva un carácter que no se puede guardar en el contenedor."),
                            QStringLiteral("booGenerarFichero"), log, false);
            return QString();
        }
    }
    return ZNG_FOR_FIC::strGenerarRegistro(*registro, valores);
}

// Returns the path of the finished container in p_strFichero, which may come in empty to ask for a
// temporary file. The header is composed completely before the target is opened, so a refused
// value or a missing background is found without writing anything. After a false result the
// returned name of a temporary file no longer refers to a usable file.
bool clsFicIMP::booGenerarFichero(const QString& p_strRIM, qint32 p_lngNumRIM, const vb::CollectionRef& p_colWMF,
                                  const vb::CollectionRef& p_colVariablesInternet, QString& p_strFichero,
                                  vb::CollectionRef& p_colInforme) {
    const QString origen = QStringLiteral("booGenerarFichero");
    AgregarInfoLog(QStringLiteral("Generación de fichero"), origen, p_colInforme);
    if (!ZNG_FIC::booExisteFichero(p_strRIM)) {
        AgregarErrorLog(QStringLiteral("No se encuentra el archivo RIM '") + p_strRIM + QStringLiteral("'."), origen,
                        p_colInforme, false);
        return false;
    }
    // This size goes into the header as LONG_RIM, and the loader cuts the block by it. The file
    // must therefore not change between this point and its copy into the container.
    const qint64 longitudRIM = QFileInfo(platform::nativePath(p_strRIM)).size();
    AgregarInfoLog(QStringLiteral("Tamaño fichero RIM: ") + QString::number(longitudRIM), origen, p_colInforme);

    bool ok = true;
    // The container is written whole, sealed as it is written, and takes its
    // name only when all of it is there: a chosen file keeps what it held
    // after any failure. A temporary one (no file given) need not wait for
    // the disk, and does not stay behind when it fails.
    bool temporal = false;
    try {
        if (p_strFichero.trimmed().isEmpty()) {
            p_strFichero = ZNG_FIC::strNombreFicheroTemporal(QStringLiteral("ZNV"));
            if (p_strFichero.isEmpty()) throw vb::Error(vb::errPathFileAccess);
            // Set only once a temporary name has been obtained, so the cleanup at the end cannot
            // delete a file chosen by the caller.
            temporal = true;
            AgregarInfoLog(QStringLiteral("Fichero resultado temporal: ") + p_strFichero, origen, p_colInforme);
        } else if (platform::nativeTargetPath(p_strFichero).isEmpty()) {
            throw vb::Error(vb::errPathFileAccess);
        }

        const qint32 numVars = p_colVariablesInternet ? p_colVariablesInternet->Count() : 0;
        const qint32 numWMF = p_colWMF ? p_colWMF->Count() : 0;
        QStringList lineas;
        // A refused line is still appended, empty, but it also clears ok, and that keeps the block
        // that writes the file from running.
        auto linea = [&](const QString& tipo, std::initializer_list<std::pair<const char16_t*, QString>> campos) {
            vb::Collection valores;
            for (const auto& [n, v] : campos) valores.Add(v, QString::fromUtf16(n));
            const QString l = strLinea(tipo, valores, p_colInforme);
            if (l.isEmpty()) ok = false;
            lineas << l;
        };
        // The order is fixed: DEF, CF1, one CAW per metafile, one VR: per variable. The loader
        // asks for each type in turn and stops at a different one, and it knows how many CAW and
        // VR: lines to expect only from the counts in CF1.
        linea(QStringLiteral("DEF"), {{u"TIPO", QStringLiteral("IMP")}, {u"SUBTIPO", QStringLiteral("WMF+RIM")}});
        linea(QStringLiteral("CF1"), {{u"NUM_WMF", QString::number(numWMF)},
                                      {u"LONG_RIM", QString::number(longitudRIM)},
                                      {u"NUM_RIM", QString::number(p_lngNumRIM)},
                                      {u"NUM_VARS", QString::number(numVars)}});
        // The container stores no offsets. The loader finds each block by adding up the LON_WMF
        // values in this order, so the loop that copies the files further down must walk the same
        // collection in the same order.
        for (int i = 1; ok && i <= numWMF; ++i) {
            vb::CollectionRef item = p_colWMF->Sub(i);
            const QString fichero = item->Text(QStringLiteral("FICHERO"));
            if (!ZNG_FIC::booExisteFichero(fichero)) throw vb::Error(vb::errFileNotFound);
            linea(QStringLiteral("CAW"),
                  {{u"COD_WMF", item->Text(QStringLiteral("CODIGO"))},
                   {u"LON_WMF", QString::number(QFileInfo(platform::nativePath(fichero)).size())}});
        }
        for (int i = 1; ok && i <= numVars; ++i) {
            vb::CollectionRef v = p_colVariablesInternet->Sub(i);
            // Name and value share one field, joined by "=". The loader splits at the first one,
            // so a value may contain "=" itself, but both parts together have to fit the length of
            // VARIABLE.
            linea(QStringLiteral("VR:"), {{u"VARIABLE", v->Text(QStringLiteral("NOMBRE")).trimmed() + u'=' +
                                                            v->Text(QStringLiteral("VALOR")).trimmed()}});
        }
        if (ok) {
            platform::SaveFile f(platform::nativeTargetPath(p_strFichero), p_strFichero);
            f.setEsperarDisco(!temporal);
            if (!f.open(QIODevice::WriteOnly)) throw f.errFallo();
            clsZnvMD5 sello;
            // The seal covers the bytes in the order in which they are written: header lines,
            // metafiles, print records. Whatever is written to f before the mark must also pass
            // through sellar, once and in the same order, or the file would not match its own seal
            // when loaded.
            sello.IniciarSello();
            const auto sellar = [&sello](const QByteArray& b) { sello.AgregarAlSello(b); };
            for (const QString& l : lineas) {
                AgregarInfoLog(QStringLiteral("Grabar: '") + strLineaParaLog(l) + QStringLiteral("'."), origen,
                               p_colInforme);
                const QByteArray b = internos::lineaCp1252(l);
                if (f.write(b) != b.size()) throw f.errFallo();
                sellar(b);
            }
            for (int i = 1; ok && i <= numWMF; ++i) {
                const QString fichero = p_colWMF->Sub(i)->Text(QStringLiteral("FICHERO"));
                AgregarInfoLog(QStringLiteral("Agregamos fichero WMF: '") + fichero + QStringLiteral("'."), origen,
                               p_colInforme);
                if (!ZNG_FIC::booAgregarFichero(f, fichero, sellar)) {
                    AgregarErrorLog(QStringLiteral("Error al agregar fichero."), origen, p_colInforme, false);
                    ok = false;
                }
            }
            if (ok) {
                AgregarInfoLog(QStringLiteral("Agregamos fichero RIM: '") + p_strRIM + QStringLiteral("'."), origen,
                               p_colInforme);
                // The print records go after the last metafile because the loader takes them from
                // the position it has reached once all the metafiles are extracted.
                if (!ZNG_FIC::booAgregarFichero(f, p_strRIM, sellar)) {
                    AgregarErrorLog(QStringLiteral("Error al agregar fichero."), origen, p_colInforme, false);
                    ok = false;
                }
            }
            if (ok) {
                AgregarInfoLog(QStringLiteral("Agregamos HASH."), origen, p_colInforme);
                // Asked for only after the last data byte has gone through sellar. The mark itself
                // is written but not sealed, and it must be the last thing in the file: the
                // loaders take the final 35 bytes as the seal line.
                const QByteArray marca = sello.baMarcaSello();
                if (f.write(marca) != marca.size()) {
                    AgregarErrorLog(QStringLiteral("Error al agregar el HASH."), origen, p_colInforme, false);
                    throw f.errFallo();
                }
            }
            // Reached with ok false when a copy failed; the commit is then left out and the target
            // does not take the new content.
            if (ok && !f.commit()) throw f.errFallo();
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colInforme, true);
        ok = false;
    }
    if (!ok) {
        // Nothing incomplete or unsealed stays behind.
        if (temporal) ZNG_FIC::booBorrarFichero(p_strFichero);
        return false;
    }
    AgregarInfoLog(QStringLiteral("Fichero generado correctamente."), origen, p_colInforme);
    return true;
}

// Reads the next header line, checks that it has the expected type and splits it into values.
// Whenever the result is false, valores is null. The line is consumed even when it is refused, so
// the same record cannot be asked for again under another type.
bool clsFicIMP::booCargarRegistro(QFile& f, const QString& tipo, vb::CollectionRef& valores, vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booCargarRegistro");
    valores.reset();
    AgregarInfoLog(QStringLiteral("Tipo de registro esperado: '") + tipo + QStringLiteral("'."), origen, log);
    try {
        if (!formato_) throw vb::Error(91, QStringLiteral("No se ha cargado el formato."));
        QByteArray bytes;
        if (f.atEnd() || !internos::leerLinea(f, bytes)) {
            AgregarErrorLog(QStringLiteral("Fin de fichero no esperado"), origen, log, false);
            return false;
        }
        const QString linea = internos::textoLinea(bytes);
        AgregarInfoLog(QStringLiteral("Registro='") + strLineaParaLog(linea) + QStringLiteral("'."), origen, log);
        // A line break inside a header line is nothing the writer makes, nor
        // anything it could write again.
        if (linea.contains(u'\r')) {
            AgregarErrorLog(QStringLiteral("Registro con un salto de línea dentro."), origen, log, false);
            return false;
        }
        QString encontrado;
        if (!ZNG_FOR_FIC::booIdentificarRegistro(*formato_, linea, encontrado)) {
            AgregarErrorLog(QStringLiteral("No se pudo identificar el registro."), origen, log, false);
            return false;
        }
        if (encontrado != tipo) {
            AgregarErrorLog(QStringLiteral("El tipo de registro: '") + encontrado +
                                QStringLiteral("' no es el esperado."),
                            origen, log, false);
            return false;
        }
        vb::CollectionRef registro = ZNG_FOR_FIC::colRegistroFormato(*formato_, tipo);
        // An unknown record type gives null here rather than an error, and the test that follows
        // reports it in the same way as a line that could not be split.
        valores = registro ? ZNG_FOR_FIC::colValoresRegistro(linea, *registro) : nullptr;
        if (!valores) {
            AgregarErrorLog(QStringLiteral("No se pudo recuperar los valores del registro."), origen, log, false);
            return false;
        }
        return true;
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, true);
        valores.reset();
        return false;
    }
}

// Discards the results of the previous load and reads a new file. p_booGuardar becomes true for
// the XML variant before its content is read, so it can be true together with a false result;
// callers must look at the return value first.
bool clsFicIMP::booCargar(const QString& p_strFichero, clsGesDocZNV* p_objGesDoc, bool& p_booGuardar,
                          vb::CollectionRef& p_colInforme) {
    const QString origen = QStringLiteral("booCargar");
    p_booGuardar = false;
    // Has to come before the reset that follows, because the list is what tells which temporary
    // files to delete.
    BorrarMetafiles();
    colArchivosWMF_.reset();
    colVariables_.reset();
    objFTP_.reset();
    colRegsRIM_ = vb::Collection::create();
    AgregarInfoLog(QStringLiteral("Carga del fichero ") + p_strFichero, origen, p_colInforme);
    bool ok = true;
    try {
        if (!ZNG_FIC::booExisteFichero(p_strFichero)) {
            AgregarErrorLog(QStringLiteral("No se encuentra '") + p_strFichero + QStringLiteral("'."), origen,
                            p_colInforme, false);
            return false;
        }
        clsZnvMD5 sello;
        // A mismatch does not end the load at once. The DEF line is still read so that the log
        // shows the type of the file, and the refusal comes before any of the content behind that
        // line is used.
        const bool selloOk = sello.booDecodificarFichero(p_strFichero);
        if (selloOk) {
            AgregarInfoLog(QStringLiteral("MD5 comprobado correctamente."), origen, p_colInforme);
        } else {
            AgregarErrorLog(QStringLiteral("Error MD5: ") + sello.strError(), origen, p_colInforme, false);
        }
        QFile f(platform::nativePath(p_strFichero));
        if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess);
        // Tells whether f is still open here. The two variants close it themselves before they
        // extract blocks by path, and clear the flag so that it is not closed again below.
        bool abierto = true;
        AgregarInfoLog(QStringLiteral("Fichero abierto"), origen, p_colInforme);
        vb::CollectionRef def;
        if (!booCargarRegistro(f, QStringLiteral("DEF"), def, p_colInforme)) {
            ok = false;
        } else {
            const QString tipo = def->Text(QStringLiteral("TIPO"));
            const QString subtipo = def->Text(QStringLiteral("SUBTIPO")).trimmed().toUpper();
            AgregarInfoLog(QStringLiteral("Tipo de fichero: ") + tipo, origen, p_colInforme);
            AgregarInfoLog(QStringLiteral("Subtipo de fichero: ") + subtipo, origen, p_colInforme);
            const bool imp = tipo == QStringLiteral("IMP") && subtipo == QStringLiteral("WMF+RIM");
            const bool xml = tipo == QStringLiteral("XML") && subtipo == QStringLiteral("XML:RP");
            if (!imp && !xml) {
                AgregarErrorLog(QStringLiteral("Tipo de fichero no tratable."), origen, p_colInforme, false);
                ok = false;
            } else if (!selloOk) {
                // Neither variant is read past a seal that does not match.
                AgregarErrorLog(QStringLiteral("Error de comprobación MD5: ") + sello.strError(), origen,
                                p_colInforme, false);
                ok = false;
            } else if (imp) {
                // Created for this variant alone, so after loading an XML file, or after a failure
                // before this point, colArchivosWMF_ is null and users of it must allow for that.
                colArchivosWMF_ = vb::Collection::create();
                if (!booCargarFichero_Formato1(p_strFichero, f, abierto, p_colInforme)) {
                    AgregarErrorLog(QStringLiteral("Error al cargar Fichero Formato1"), origen, p_colInforme, false);
                    ok = false;
                }
            } else {
                p_booGuardar = true;
                if (!booCargarFichero_Formato2(p_strFichero, f, abierto, p_objGesDoc, p_colInforme)) {
                    AgregarErrorLog(QStringLiteral("Error al cargar Fichero Formato2"), origen, p_colInforme, false);
                    ok = false;
                }
            }
        }
        if (abierto) f.close();
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colInforme, false);
        ok = false;
    }
    if (ok) AgregarInfoLog(QStringLiteral("Carga realizada"), origen, p_colInforme);
    return ok;
}

// Loads the variant that carries its metafiles and print records inside. Metafiles extracted
// before a failure stay listed in colArchivosWMF_ and are deleted by BorrarMetafiles; the
// temporary file of print records is deleted before returning.
bool clsFicIMP::booCargarFichero_Formato1(const QString& ruta, QFile& f, bool& abierto, vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booCargarFichero_Formato1");
    QString ficheroRIM;
    bool ok = true;
    try {
        vb::CollectionRef cf1;
        if (!booCargarRegistro(f, QStringLiteral("CF1"), cf1, log)) return false;
        const qint64 longRIM = lngNumero64(cf1->Text(QStringLiteral("LONG_RIM")));
        const qint64 numWMF = lngNumero64(cf1->Text(QStringLiteral("NUM_WMF")));
        const qint64 numRIM = lngNumero64(cf1->Text(QStringLiteral("NUM_RIM")));
        const qint64 numVars = lngNumero64(cf1->Text(QStringLiteral("NUM_VARS")));
        AgregarInfoLog(QStringLiteral("Contenido del fichero:"), origen, log);
        AgregarInfoLog(QStringLiteral("- Longitud RIM = ") + QString::number(longRIM), origen, log);
        AgregarInfoLog(QStringLiteral("- Número   WMF   = ") + QString::number(numWMF), origen, log);
        AgregarInfoLog(QStringLiteral("- Número   RIM   = ") + QString::number(numRIM), origen, log);
        AgregarInfoLog(QStringLiteral("- Número   VAR   = ") + QString::number(numVars), origen, log);
        for (qint64 i = 1; i <= numWMF; ++i) {
            AgregarInfoLog(QStringLiteral("Carga de la cabecera ") + QString::number(i), origen, log);
            vb::CollectionRef caw;
            if (!booCargarRegistro(f, QStringLiteral("CAW"), caw, log)) return false;
            // The record's own value collection becomes the entry, and the path of the extracted
            // file is added to it later under ARCHIVO.
            colArchivosWMF_->Add(caw, caw->Text(QStringLiteral("COD_WMF")));  // a repeated code raises 457
        }
        // The count is clamped before it is narrowed, as a larger one would wrap into a wrong or
        // negative number. A count of -1 from lngNumero64 simply reads no variables.
        if (!booCargarVariables(f, qint32(qMin<qint64>(numVars, INT32_MAX)), log)) {
            AgregarErrorLog(QStringLiteral("Error añ cargar la variables"), origen, log, false);
            return false;
        }
        // Positions count from 1, while f.pos() counts from 0, and it must be read before the file
        // is closed. If the header takes 500 bytes, the first block starts at position 501; after
        // a metafile of 1000 bytes the next one starts at 1501.
        qint64 posicion = f.pos() + 1;
        AgregarInfoLog(QStringLiteral("Posición Inicial metafiles = ") + QString::number(posicion), origen, log);
        const qint64 finDatos = f.size() - 35;  // the seal line closes the file
        f.close();
        abierto = false;
        // Every block lies between the header and the seal line.
        auto cabe = [&](qint64 longitud) {
            // Takes the lengths as untrusted numbers. With a file of 1735 bytes finDatos is 1700,
            // so at position 1501 a length of 200 ends at 1700 and fits, while 201 would reach
            // into the seal line. The INT32_MAX limits keep the conversions to qint32 in the
            // extraction calls from wrapping, and a length of -1 is refused.
            return longitud >= 0 && longitud <= INT32_MAX && posicion <= INT32_MAX &&
                   posicion - 1 + longitud <= finDatos;
        };
        for (const auto& e : colArchivosWMF_->entries()) {
            vb::CollectionRef item = e.value.asCollection();
            const qint64 lon = lngNumero64(item->Text(QStringLiteral("LON_WMF")));
            AgregarInfoLog(QStringLiteral("Extracción del metafile."), origen, log);
            AgregarInfoLog(QStringLiteral(" - Tamaño: ") + QString::number(lon), origen, log);
            AgregarInfoLog(QStringLiteral(" - Código: ") + item->Text(QStringLiteral("COD_WMF")).trimmed().toUpper(),
                           origen, log);
            QString destino;
            if (!cabe(lon) || !ZNG_FOR_FIC::booExtraerCadenadeFichero(ruta, qint32(posicion), qint32(lon), destino, true)) {
                // The path has not been added to the entry yet, so BorrarMetafiles would not find
                // this partial file; it has to be deleted here.
                if (!destino.isEmpty()) ZNG_FIC::booBorrarFichero(destino);
                AgregarErrorLog(QStringLiteral("Error al extraer el metafile."), origen, log, false);
                return false;
            }
            // From here on the temporary file belongs to the entry, and BorrarMetafiles will
            // remove it.
            item->Add(destino, QStringLiteral("ARCHIVO"));
            AgregarInfoLog(QStringLiteral("Metafile extraido: ") + destino, origen, log);
            posicion += lon;
            AgregarInfoLog(QStringLiteral("Posición del siguiente metafile ") + QString::number(posicion), origen, log);
        }
        if (!cabe(longRIM) ||
            !ZNG_FOR_FIC::booExtraerCadenadeFichero(ruta, qint32(posicion), qint32(longRIM), ficheroRIM, true)) {
            AgregarErrorLog(QStringLiteral("Error al extraer los registros RIM."), origen, log, false);
            ok = false;
        } else {
            AgregarInfoLog(QStringLiteral("Carga de los registros RIM del fichero '") + ficheroRIM +
                               QStringLiteral("'."),
                           origen, log);
            QFile rim(platform::nativePath(ficheroRIM));
            if (!rim.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess);
            QByteArray bytes;
            bool larga = false;
            while (internos::leerLinea(rim, bytes, &larga)) {
                const QString linea = internos::textoLinea(bytes);
                // Blank lines are dropped and do not count towards NUM_RIM: three records followed
                // by an empty line give 3. The record itself is kept untrimmed, since its spaces
                // may be part of a field.
                if (!linea.trimmed().isEmpty()) colRegsRIM_->Add(linea);
            }
            // An overlong line ends the loop just as the end of the file does; this flag tells the
            // two apart, so that a truncated set of records is not taken as complete.
            if (larga) throw vb::Error(vb::errInvalidCall, QStringLiteral("Registro RIM demasiado largo."));
            // On a mismatch the records already read stay in colRegsRIM_, so their presence does
            // not mean that the load succeeded.
            if (colRegsRIM_->Count() != numRIM) {
                AgregarErrorLog(QStringLiteral("El número de registros RIM cargados ") +
                                    QString::number(colRegsRIM_->Count()) + QStringLiteral(" no es el esperado."),
                                origen, log, false);
                ok = false;
            }
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, true);
        ok = false;
    }
    // The QFile that read this file was local to the block above and is closed by now, which
    // matters on systems that refuse to delete an open file.
    if (!ficheroRIM.isEmpty()) ZNG_FIC::booBorrarFichero(ficheroRIM);
    if (ok) AgregarInfoLog(QStringLiteral("Carga correcta."), origen, log);
    return ok;
}

// Loads the variant that carries only XML data. The print records are not in the file: they are
// generated from the XML with definition files fetched over FTP, so this path needs gesDoc and a
// transfer object, and fails when either is missing.
bool clsFicIMP::booCargarFichero_Formato2(const QString& ruta, QFile& f, bool& abierto, clsGesDocZNV* gesDoc,
                                          vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booCargarFichero_Formato2");
    QString ficheroXML, ficheroRIM;
    bool ok = true;
    try {
        vb::CollectionRef cf2;
        if (!booCargarRegistro(f, QStringLiteral("CF2"), cf2, log)) return false;
        const qint64 lonXML = lngNumero64(cf2->Text(QStringLiteral("LON_XML")));
        const qint64 numVars = lngNumero64(cf2->Text(QStringLiteral("NUM_VARS")));
        AgregarInfoLog(QStringLiteral("Contenido del fichero:"), origen, log);
        AgregarInfoLog(QStringLiteral("- Longitud XML     = ") + QString::number(lonXML), origen, log);
        AgregarInfoLog(QStringLiteral("- Número Variables = ") + QString::number(numVars), origen, log);
        if (!booCargarVariables(f, qint32(qMin<qint64>(numVars, INT32_MAX)), log)) return false;
        const qint64 posicion = f.pos() + 1;
        AgregarInfoLog(QStringLiteral("Posición campos XML: ") + QString::number(posicion), origen, log);
        const qint64 finDatos = f.size() - 35;
        f.close();
        abierto = false;
        // The same limits as in the other variant: the block must end before the seal line, and
        // position and length must fit in the qint32 values that the extraction takes.
        if (lonXML < 0 || lonXML > INT32_MAX || posicion > INT32_MAX || posicion - 1 + lonXML > finDatos ||
            !ZNG_FOR_FIC::booExtraerCadenadeFichero(ruta, qint32(posicion), qint32(lonXML), ficheroXML, true)) {
            AgregarErrorLog(QStringLiteral("Error al extraer los campos XML."), origen, log, false);
            ok = false;
        }
        if (ok) {
            const QString url = strValorVariable(QStringLiteral("URL"));
            std::shared_ptr<IDescargaFTP> delPrograma = gesDoc ? gesDoc->objFTP() : nullptr;
            // The program's own transfer object is the default and is replaced below only when the
            // file names the same server.
            objFTP_ = delPrograma;
            if (!url.isEmpty()) {
                AgregarInfoLog(QStringLiteral("El fichero trae datos FTP."), origen, log);
                // The file's own login is used only for the program's own server.
                const bool mismoServidor =
                    delPrograma && gesDoc->fabricaFTP && !strServidorFTP(url).isEmpty() &&
                    strServidorFTP(url).compare(strServidorFTP(delPrograma->strURL()), Qt::CaseInsensitive) == 0;
                // Only hosts are compared, without regard to case. An empty host is ruled out
                // first, because two addresses that could not be parsed would otherwise count as
                // equal and the file's login would be used.
                if (mismoServidor) {
                    // A new object is made because objFTP_ still points to the one shared with the
                    // program, and setting the file's login on it would change the program's own
                    // connection. If the factory gives null, booGenerarArchivoRIM reports the
                    // missing object and the load fails.
                    objFTP_ = gesDoc->fabricaFTP();
                    if (objFTP_) {
                        objFTP_->setStrURL(url);
                        objFTP_->setStrUsuario(strValorVariable(QStringLiteral("USUARIO")));
                        objFTP_->setStrPassword(strValorVariable(QStringLiteral("PASSWORD")));
                    }
                } else {
                    // Logged as an error, but the load goes on with the program's own server and
                    // login.
                    AgregarErrorLog(QStringLiteral("Servidor FTP no permitido: '") + url + QStringLiteral("'."),
                                    origen, log, false);
                    AgregarInfoLog(QStringLiteral("Se utilizan los datos FTP del programa."), origen, log);
                }
            } else {
                AgregarInfoLog(QStringLiteral("Se utilizan los datos FTP del programa."), origen, log);
            }
            if (!booGenerarArchivoRIM(ficheroXML, objFTP_, strValorVariable(QStringLiteral("CODIGO")),
                                      strValorVariable(QStringLiteral("VERSION")),
                                      strValorVariable(QStringLiteral("MODELO")),
                                      strValorVariable(QStringLiteral("IDIOMA")),
                                      strValorVariable(QStringLiteral("ONLINE")),
                                      gesDoc ? gesDoc->strBiblioteca() : QString(), ficheroRIM, colRegsRIM_, gesDoc,
                                      log)) {
                AgregarErrorLog(QStringLiteral("Error al generar registros RIM"), origen, log, false);
                ok = false;
            } else {
                AgregarInfoLog(QStringLiteral("Se han generado ") + QString::number(colRegsRIM_->Count()) +
                                   QStringLiteral(" registros RIM."),
                               origen, log);
            }
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, log, true);
        ok = false;
    }
    if (!ficheroRIM.isEmpty()) ZNG_FIC::booBorrarFichero(ficheroRIM);
    if (!ficheroXML.isEmpty()) ZNG_FIC::booBorrarFichero(ficheroXML);
    if (ok) AgregarInfoLog(QStringLiteral("Carga correcta."), origen, log);
    return ok;
}

// Fetches the definition files for one code and version into the local library, then converts the
// XML into print records. The conversion starts only if the whole retrieval succeeded.
bool clsFicIMP::booGenerarArchivoRIM(const QString& p_strFic_FXRP, const std::shared_ptr<IDescargaFTP>& p_objFTP,
                                     const QString& p_strCodigo, const QString& p_strVersion,
                                     const QString& p_strModelo, const QString& p_strIdioma,
                                     const QString& p_strOnline, const QString& p_strBiblioteca,
                                     QString& p_strArchivoRIM, const vb::CollectionRef& p_colRegsRIM,
                                     clsGesDocZNV* p_objGesDoc, vb::CollectionRef& p_colInforme) {
    const QString origen = QStringLiteral("booGenerarArchivoRIM");
    const bool online = p_strOnline.trimmed().toUpper() == QStringLiteral("S");
    // The same code and version subfolder is used on the server and under the local library: code
    // "X" with version "V0100" gives X, then V0100 inside it. The paths are only composed here;
    // nothing is transferred or read with them until both names have been checked.
    const QString subCarpeta = ZNG_FIC::strComponerRuta(p_strCodigo, p_strVersion);
    const QString carpeta = ZNG_FIC::strComponerRuta(p_strBiblioteca, subCarpeta);
    const QString docs = ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("DOCS.TXT"));
    const QString pags = ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("PAGS.TXT"));
    const QString cpos = ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("CPOS.TXT"));
    const QString fxml = ZNG_FIC::strComponerRuta(carpeta, QStringLiteral("FXML.TXT"));
    bool recuperado = true;
    try {
        // In the XML variant both names come from variables inside the loaded file and become
        // folder names, so they are checked before any transfer. This branch logs no message of
        // its own; the general one below covers it.
        if (!B_DOCZNV::booNombreCarpetaValido(p_strCodigo) ||
            !B_DOCZNV::booNombreCarpetaValido(p_strVersion)) {
            recuperado = false;
        } else if (!p_objFTP) {
            AgregarErrorLog(QStringLiteral("El objeto FTP no está creado."), origen, p_colInforme, false);
            recuperado = false;
        } else if (!p_objGesDoc) {
            recuperado = false;
        } else {
            // Starts a new transfer before files are added, since the same object may have served
            // an earlier load.
            p_objFTP->NuevaTransferencia();
            for (const QString& n :
                 {QStringLiteral("DOCS.TXT"), QStringLiteral("PAGS.TXT"), QStringLiteral("CPOS.TXT"),
                  QStringLiteral("FXML.TXT")})
                p_objFTP->AgregarArchivo(n, subCarpeta, carpeta, false);
            p_objFTP->AgregarArchivo(B_DOCZNV::strNombreComprimidoBiblioteca(p_strCodigo, p_strVersion),
                                     B_DOCZNV::strCarpetaFTPBiblioteca(p_strCodigo),
                                     B_DOCZNV::strCarpetaLocalBiblioteca(p_strBiblioteca, p_strCodigo), true);
            bool realizado = false;
            // The compressed library is handled only after the transfer call returned true, and it
            // receives realizado, which that call fills in. Swapping the two conditions would pass
            // it a flag that has not been set yet.
            if (!p_objFTP->booRecuperarArchivos(false, realizado, p_strCodigo, p_colInforme) ||
                !B_DOCZNV::booGestionarComprimidoBiblioteca(realizado, p_strBiblioteca, p_strCodigo,
                                                                 p_strVersion, p_colInforme, *p_objGesDoc))
                recuperado = false;
        }
    } catch (const vb::Error& e) {
        AgregarErrorLog(e.description(), origen, p_colInforme, true);
        recuperado = false;
    }
    if (!recuperado) {
        AgregarErrorLog(QStringLiteral("No se pudo recuperar los archivos de definición."), origen, p_colInforme,
                        false);
        return false;
    }
    clsConversorFormatos conversor;
    bool falta = false;
    return conversor.booXRP_to_RIM(p_strFic_FXRP, docs, pags, cpos, fxml, p_strArchivoRIM, p_strCodigo,
                                   p_strVersion, p_strModelo, p_strIdioma, online, p_colRegsRIM, p_colInforme, falta);
}

// Replaces colVariables_ with the variables of the file and then fills in defaults. It stops at
// the first record that fails, though the defaults are still added in that case.
bool clsFicIMP::booCargarVariables(QFile& f, qint32 numero, vb::CollectionRef& log) {
    const QString origen = QStringLiteral("booCargarVariables");
    colVariables_ = vb::Collection::create();
    bool ok = true;
    for (qint32 i = 1; ok && i <= numero; ++i) {
        AgregarInfoLog(QStringLiteral("Carga de la variable ") + QString::number(i) + u'.', origen, log);
        vb::CollectionRef vr;
        if (!booCargarRegistro(f, QStringLiteral("VR:"), vr, log) ||
            !booCargarVariable(vr->Text(QStringLiteral("VARIABLE")), log, false))
            ok = false;
    }
    // The defaults must come after the file's own variables. Adding a name that already exists
    // raises an error, which the silent mode swallows, so a file with VERSION=V0200 keeps it and
    // one without gets V0100. Put first, they would make the file's own VERSION fail as a
    // duplicate.
    booCargarVariable(QStringLiteral("VERSION=") + kVersionPorDefecto, log, true);
    booCargarVariable(QStringLiteral("ONLINE=S"), log, true);
    return ok;
}

// Stores one NAME=value text under its capitalised name. Names that differ only in case, such as
// "Idioma" and "IDIOMA", therefore collide; outside silent mode this is logged and makes the load
// fail.
bool clsFicIMP::booCargarVariable(const QString& texto, vb::CollectionRef& log, bool silencioso) {
    const QString origen = QStringLiteral("booCargarVariable");
    const qsizetype igual = texto.indexOf(u'=');
    if (igual <= 0) return true;  // no "=" or nothing before it: skipped
    const QString nombre = strNombreVariable(texto.left(igual));
    // Everything after the first "=" belongs to the value, so "CLAVE=a=b" gives "a=b".
    QString valor = texto.mid(igual + 1).trimmed();
    // An empty VERSION from the file would still occupy its key and keep the later default out, so
    // it is replaced before it is stored.
    if (nombre == QStringLiteral("VERSION") && valor.isEmpty()) valor = kVersionPorDefecto;
    try {
        if (!colVariables_) colVariables_ = vb::Collection::create();
        colVariables_->Add(par(nombre, valor), nombre);
    } catch (const vb::Error& e) {
        if (silencioso) return true;
        AgregarErrorLog(e.description(), origen, log, true);
        return false;
    }
    if (!silencioso) {
        AgregarInfoLog(QStringLiteral("- Nombre: ") + nombre, origen, log);
        // The name has been put in capitals by now, so this comparison holds however the file
        // wrote it.
        if (nombre != QStringLiteral("PASSWORD")) AgregarInfoLog(QStringLiteral("- Valor: ") + valor, origen, log);
    }
    return true;
}

// Looks the name up in the same capitalised form in which it was stored. An unknown variable, or a
// call before any load, gives an empty string, except for VERSION, which then gives the default.
QString clsFicIMP::strValorVariable(const QString& nombre) const {
    const QString n = strNombreVariable(nombre);
    QString valor;
    if (colVariables_ && colVariables_->Contains(n)) valor = colVariables_->Sub(n)->Text(QStringLiteral("VALOR")).trimmed();
    if (n == QStringLiteral("VERSION") && valor.isEmpty()) valor = kVersionPorDefecto;
    return valor;
}

}  // namespace printengine
