/*
 * Turns a fixed-length text file into stored withholders and payees in three steps that share
 * bloques_, erroresFichero_ and arbol_. booLeerFichero splits the text into blocks, booValidar
 * passes each readable entity to the importer and sets the default choices, and booImportarDatos
 * stores the chosen blocks. They need an importer, the path kept by booInicializar and the record
 * types loaded by booAgregarFormato, in that order. Faults in lines do not end a step: they are
 * collected as texts that keep their block from being imported. Progress and stopping pass through
 * booSeguir, and booCancelado_ is reset as each step starts.
 */
#include "import/clsGestorImportacion.h"

#include <QFile>
#include <QHash>
#include <optional>

#include "ClsFormato.h"
#include "ZNG_STR.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsProcesadorFicheros.h"
#include "import/F_IMPORTACION.h"
#include "import/clsImportador.h"
#include "jet/Database.h"
#include "model/Globales.h"
#include "model/TDQ73_MAIN.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"

namespace importacion {

namespace {
using namespace Qt::StringLiterals;

const QString kRetenedor = u"RETENEDOR"_s;
const QString kPerceptor = u"PERCEPTOR"_s;

// Ninguna also serves for a line whose type is not in the table of the reading, so booLeerFichero
// refuses both cases with one test.
enum class Clase { Ninguna, Retenedor, Perceptor };

// What a record type of the layout holds, by the last part of its name.
Clase clase(const QString& p_strFormato) {
    // Either ending makes the line open a new block, in upper or lower case: "GZL2004_R" and
    // "gzl2004_i" both give Retenedor.
    if (p_strFormato.endsWith(u"_R"_s, Qt::CaseInsensitive) ||
        p_strFormato.endsWith(u"_I"_s, Qt::CaseInsensitive))
        return Clase::Retenedor;
    if (p_strFormato.endsWith(u"_P"_s, Qt::CaseInsensitive)) return Clase::Perceptor;
    return Clase::Ninguna;
}

// The field values of a record each trimmed, where they lie, of the blanks
// that pad it (as ZNG_STR::Trim would).
void Recortar(vb::Collection& p_Campos) {
    for (auto& entrada : p_Campos) {
        vb::Variant& v = *entrada;
        QString* t = v.stringPtr();
        // A value that holds no string cannot be cut where it lies; it is replaced by the trimmed
        // text of its conversion.
        if (!t) {
            v = vb::Variant(ZNG_STR::Trim(v.toStr()));
            continue;
        }
        qsizetype b = 0, e = t->size();
        const QChar* d = t->constData();
        while (b < e && d[b] == u' ') ++b;
        while (e > b && d[e - 1] == u' ') --e;
        // The tail goes first because e counts from the original start. In "  AB " b is 2 and e is
        // 4: cutting to 4 leaves "  AB", and removing 2 leaves "AB". With three blanks alone b and
        // e are both 3, so only the removal runs and empties the text.
        if (e < t->size()) t->truncate(e);
        if (b > 0) t->remove(0, b);
    }
}

// Nothing but white space (what trimming would leave empty).
bool booEnBlanco(QStringView p_strLinea) {
    // An empty line counts as blank too. isSpace also takes tabs, while Recortar removes only the
    // blank character.
    for (QChar c : p_strLinea)
        if (!c.isSpace()) return false;
    return true;
}

// A record type of the layout, worked out once for a reading.
struct Tipo {
    records::ClsFormatoRef formato;
    Clase clase = Clase::Ninguna;
    qint32 longitud = 0;
    // The fields of the first line of the type read, under their keys: a
    // copy of it is the next line's collection, made at its final size and
    // filled where it lies.
    vb::CollectionRef plantilla;
};
}  // namespace

clsGestorImportacion::clsGestorImportacion(model::Globales& g) : g_(g) {}
// Defined here because the header only declares clsProcesadorFicheros, and the unique_ptr needs
// the complete type to delete it.
clsGestorImportacion::~clsGestorImportacion() = default;

void clsGestorImportacion::AsignarImportador(std::shared_ptr<shell::IImportador> p_Importador) {
    // An importer of another class gives a null pointer here; booInicializar, booAgregarFormato
    // and the later steps test for that before they use it.
    importador_ = std::dynamic_pointer_cast<clsImportador>(p_Importador);
}

void clsGestorImportacion::AsignarConfiguracion(const QString& p_strFicheroIni, const QString& p_strIdioma,
                                                const QString& p_strModelo) {
    strFicheroIni_ = p_strFicheroIni;
    // strMensaje looks its texts up in this language, which stays "C" until this call.
    strIdioma_ = p_strIdioma;
    strModelo_ = p_strModelo;
}

bool clsGestorImportacion::booInicializar(const QString& p_strBDLectura) {
    vb::Trap t(u"Inicializar Importacion"_s);
    t.step([&] {
        if (!importador_) throw vb::Error(vb::errObjectRequired);
        // The open only proves that the file can be read, as its result is not kept;
        // booAgregarFormato opens it again from strBDLectura_. The path is set after the open, so
        // a failure leaves the previous one.
        jet::Database::open(platform::nativePath(p_strBDLectura), false, true);
        strBDLectura_ = p_strBDLectura;
    });
    return t.ok();
}

bool clsGestorImportacion::booAgregarConsulta(const QString& p_strSQL, const QString& p_strBD,
                                              const QString&) {
    storage::clsInterfazAlmacDAO36 almacen;
    if (!almacen.booConectar(p_strBD, false, true)) return false;
    vb::Collection filas;
    // The rows land in a local collection and are dropped. The result is held in ok so that the
    // connection is closed whether or not the query ran.
    const bool ok = almacen.booRecuperarDatosSQL(p_strSQL, filas, false);
    almacen.CerrarBD();
    return ok;
}

bool clsGestorImportacion::booAgregarFormato(const QString& p_strCodigo, const QString& p_strTabla,
                                             const QString& p_strTitulo, qint32, const QString&) {
    vb::Trap t(u"Agregar Formato"_s);
    // Lives outside the step so that the early return, taken when the table cannot be loaded,
    // leaves it false and the method answers False.
    bool alguno = false;
    t.step([&] {
        if (!importador_) throw vb::Error(vb::errObjectRequired);
        auto db = jet::Database::open(platform::nativePath(strBDLectura_), false, true);
        auto formatos = std::make_unique<records::clsProcesadorFicheros>();
        if (!formatos->booFormatos_Cargar(*db, p_strTabla)) return;
        // Only the record types of this layout: a line of any other layout
        // of the table is no record of the import file.
        const QString prefijo = p_strCodigo.trimmed().toUpper() + u'_';
        // The underscore in the prefix keeps longer codes out: code "gzl2004" gives "GZL2004_",
        // which "GZL2004_P" matches and "GZL20041_P" does not.
        for (const QString& nombre : formatos->colFormatos()->Keys())
            if (!nombre.toUpper().startsWith(prefijo)) formatos->booBorrarFormato(nombre);
        alguno = formatos->colFormatos()->Count() > 0;
        importador_->CargarFormato(p_strTabla);
        strCodigo_ = p_strCodigo;
        strTitulo_ = p_strTitulo;
        // Handed over last: if the open or CargarFormato throws, the record types and title of an
        // earlier call stay in force.
        formatos_ = std::move(formatos);
    });
    return alguno && t.ok();
}

int clsGestorImportacion::intPreguntar(const QString& p_strTexto) {
    return int(ui::msgBox(p_strTexto, ui::Icon::Question, ui::Buttons::YesNo, model::strTituloOrganismo()));
}

QString clsGestorImportacion::strMensaje(qint32 p_lngNumero) const {
    return model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"IMPORTAR"_s, p_lngNumero, strIdioma_);
}

QString clsGestorImportacion::strLinea(int p_intLinea, const QString& p_strTexto) const {
    return strMensaje(29) + u' ' + QString::number(p_intLinea) + u": "_s + p_strTexto;
}

void clsGestorImportacion::Vaciar() {
    // These three describe one file and must be emptied together, as the tree's keys come from
    // positions in bloques_. formatos_ is left alone, so another file can be read without loading
    // the layout again.
    bloques_.clear();
    erroresFichero_.clear();
    arbol_.Vaciar();
}

bool clsGestorImportacion::booSeguir(int p_intHecho, int p_intTotal) {
    // A stop holds for the rest of the step: the callback is not asked again until the next step
    // resets the flag.
    if (booCancelado_) return false;
    // With a total of 600 the callback is told 0, 256, 512 and 600. With no callback set, nothing
    // is reported and the step runs to its end.
    if (!avance_ || (p_intHecho % kPasoAvance != 0 && p_intHecho != p_intTotal)) return true;
    if (!avance_(p_intHecho, p_intTotal)) booCancelado_ = true;
    return !booCancelado_;
}

namespace {
// Older programs end a file with the DOS end-of-file byte (Ctrl-Z): one at
// the end of the file, alone on its last line or right after its last
// record, with nothing but line breaks after it, ends the file there.
QByteArray sinFinDeFicheroDOS(const QByteArray& bytes) {
    constexpr char kFinDOS = '\x1A';
    qsizetype corte = -1;
    // Walks back over line breaks and end bytes and stops at the first other character, so corte
    // ends on the earliest byte of that closing run. "A", CR, LF, Ctrl-Z, CR, LF is cut at offset
    // 3, which keeps the line break after "A". A Ctrl-Z with text after it is never reached and
    // stays in its line.
    for (qsizetype i = bytes.size(); i > 0; --i) {
        const char c = bytes.at(i - 1);
        if (c == kFinDOS)
            corte = i - 1;
        else if (c != '\r' && c != '\n')
            break;
    }
    return corte < 0 ? bytes : bytes.left(corte);
}
}  // namespace

bool clsGestorImportacion::booLeerFichero(const QString& p_strFichero) {
    Vaciar();
    booCancelado_ = false;
    const QString titulo = strTitulo_;
    if (!formatos_ || !importador_) {
        ui::msgBox(vb::Error(vb::errObjectRequired).description(), ui::Icon::Information, ui::Buttons::Ok,
                   titulo);
        return false;
    }
    QFile f(platform::nativePath(p_strFichero));
    if (!f.open(QIODevice::ReadOnly)) {
        ui::msgBox(strMensaje(42) + u' ' + p_strFichero, ui::Icon::Information, ui::Buttons::Ok, titulo);
        return false;
    }
    // Tested before reading so that a huge file is not taken into memory.
    if (f.size() > kTamañoMaximo) {
        ui::msgBox(strMensaje(41), ui::Icon::Information, ui::Buttons::Ok, titulo);
        return false;
    }
    // One byte more than the limit is asked for, which shows a file that holds more than size()
    // told, for instance one still growing. A file of exactly kTamañoMaximo bytes passes both
    // tests.
    const QByteArray bytes = f.read(kTamañoMaximo + 1);
    if (bytes.size() > kTamañoMaximo) {
        ui::msgBox(strMensaje(41), ui::Icon::Information, ui::Buttons::Ok, titulo);
        return false;
    }
    // The lines are taken out of the text one by one, each into a text of
    // its own; a last line ended by its line break leaves nothing after it.
    const QString texto = platform::fromCp1252(sinFinDeFicheroDOS(bytes));
    // "A\nB" has one break and an open last line, so 2 lines; "A\nB\n" has two breaks and nothing
    // after them, also 2; an empty text has 0.
    const qsizetype cuantas =
        texto.count(u'\n') + (texto.isEmpty() || texto.endsWith(u'\n') ? 0 : 1);
    if (cuantas > kLineasMaximas) {
        ui::msgBox(strMensaje(41), ui::Icon::Information, ui::Buttons::Ok, titulo);
        return false;
    }

    // The layout's record types by name, each with what it holds and its
    // length, worked out once for the reading.
    QHash<QString, Tipo> tipos;
    for (const auto& e : formatos_->colFormatos()->entries()) {
        records::ClsFormatoRef f = e.value.asObjectOf<records::ClsFormato>();
        // Keyed by the format's own name, since each line is looked up below by the name
        // strFormato gives for it.
        if (f) tipos.insert(f->strNombre(), Tipo{f, clase(f->strNombre()), f->lnglongitud(), nullptr});
    }

    const int total = int(cuantas);
    qsizetype inicio = 0;
    for (int i = 0; i < total; ++i) {
        if (!booSeguir(i, total)) {
            Vaciar();
            return false;
        }
        const int numero = i + 1;
        qsizetype fin = texto.indexOf(u'\n', inicio);
        if (fin < 0) fin = texto.size();
        // Taken before fin steps back over a carriage return, so the next line starts after the
        // line feed. The carriage return must go, or a line ended by CR LF would be one character
        // too long for its record type.
        const qsizetype siguiente = fin + 1;
        if (fin > inicio && texto.at(fin - 1) == u'\r') --fin;
        const QString linea = texto.mid(inicio, fin - inicio);
        inicio = siguiente;
        // A skipped blank line has still been counted in numero, so the numbers reported match
        // those an editor shows.
        if (booEnBlanco(linea)) continue;
        // A fault belongs to the block open at that moment, even when the line's type is unknown,
        // and one text in erroresLinea is enough to make booImportable() false. Before the first
        // withholder there is no block, so it goes to the file's errors.
        auto anotar = [&](const QString& texto) {
            if (bloques_.empty())
                erroresFichero_ << strLinea(numero, texto);
            else
                bloques_.back().erroresLinea << strLinea(numero, texto);
        };
        const auto encontrado = tipos.find(formatos_->strFormato(linea));
        Tipo* t = encontrado == tipos.end() ? nullptr : &*encontrado;
        const Clase tipo = t ? t->clase : Clase::Ninguna;
        if (tipo == Clase::Ninguna) {
            anotar(strMensaje(30));
            continue;
        }
        // A withholder's line opens its block, readable or not.
        if (tipo == Clase::Retenedor) {
            // Added before the line is checked, so that its faults and the payees that follow do
            // not fall to the previous withholder. If a check below refuses the line, Datos stays
            // null.
            Bloque b;
            b.intLinea = numero;
            bloques_.push_back(std::move(b));
        } else if (bloques_.empty()) {
            erroresFichero_ << strLinea(numero, strMensaje(32));
            continue;
        }
        const QString& formato = t->formato->strNombre();
        const qint32 longitud = t->longitud;
        // Each byte of the Windows-1252 text became one character, so this size is also the length
        // in the file. It is checked before the record's fields are verified and taken out.
        if (linea.size() != longitud) {
            anotar(strMensaje(31).arg(linea.size()).arg(longitud));
            continue;
        }
        // A control character could be stored but never written into the
        // XML files of a filing run: the line is refused here.
        if (const qsizetype p = ZNG_STR::lngPosicionNoXML(linea); p != 0) {
            anotar(strMensaje(186).arg(p).arg(linea.at(p - 1).unicode()));
            continue;
        }
        vb::Collection faltas;
        if (!formatos_->booFTO_VerificarRegistro(linea, faltas, formato)) {
            for (int j = 1; j <= faltas.Count(); ++j) anotar(faltas.Text(j));
            // A refusal that brings no text of its own still needs one, or the block would pass as
            // importable.
            if (faltas.Count() == 0) anotar(strMensaje(30));
            continue;
        }
        vb::CollectionRef campos =
            t->plantilla ? std::make_shared<vb::Collection>(*t->plantilla) : vb::Collection::create();
        QString nombreFormato = formato;
        if (!formatos_->booFTO_MAC(linea, *campos, nombreFormato)) {
            anotar(strMensaje(30));
            continue;
        }
        // Taken only from a line whose fields were read, and before campos is moved into its
        // record, after which it is empty.
        if (!t->plantilla) t->plantilla = std::make_shared<vb::Collection>(*campos);
        Recortar(*campos);
        // There is a block by now: a withholder's line has just added its own, and a payee's line
        // without one was refused above.
        Bloque& b = bloques_.back();
        if (tipo == Clase::Retenedor) {
            b.Datos = vb::Collection::create();
            b.Datos->Add(vb::Variant(std::move(campos)), kRetenedor);
        } else {
            Perceptor p;
            p.intLinea = numero;
            p.Datos = vb::Collection::create();
            // The payee carries its withholder's fields beside its own. When the withholder's line
            // was not readable only "PERCEPTOR" is present, and booValidar passes over such a
            // payee.
            if (b.Datos) p.Datos->Add(vb::Variant(b.Datos->Sub(kRetenedor)), kRetenedor);
            p.Datos->Add(vb::Variant(std::move(campos)), kPerceptor);
            b.perceptores.push_back(std::move(p));
        }
    }
    if (!booSeguir(total, total)) {
        Vaciar();
        return false;
    }
    // A file that is empty or holds only blank lines would leave no trace; this text makes
    // booValidar answer False for it.
    if (bloques_.empty() && erroresFichero_.isEmpty()) erroresFichero_ << strMensaje(39);
    return true;
}

bool clsGestorImportacion::booValidar() {
    // Only the tree is built anew here; the blocks are those left by booLeerFichero, and the
    // results are written into them.
    arbol_.Vaciar();
    booCancelado_ = false;
    // Validation writes nothing.
    std::optional<clsImportador::Memoria> memoria;
    // Optional because it needs an importer to refer to; it lives until the method returns, so it
    // spans the whole validation.
    if (importador_) memoria.emplace(*importador_, true);
    int total = 0, hecho = 0;
    // A block counts one for the withholder and one for each payee: with three payees, 4 units.
    // The loops below advance hecho the same way, skipped payees included.
    for (const Bloque& b : bloques_) total += 1 + int(b.perceptores.size());
    bool todo = true;
    // The file's faults, with those of blocks that have no node.
    QStringList sinNodo = erroresFichero_;
    for (size_t i = 0; i < bloques_.size(); ++i) {
        Bloque& b = bloques_[i];
        if (!booSeguir(hecho++, total)) {
            Vaciar();
            return false;
        }
        // Keys come from the position in bloques_, counted from 1: the second block is "R2" and
        // its third payee "R2_P3", with "R2" given as the parent.
        b.strClave = u"R"_s + QString::number(i + 1);
        if (b.Datos) {
            vb::Collection modificaciones;
            // A False answer and a rejection are kept apart. booRechazar makes booImportable()
            // false, whereas booValido only takes away the default tick, so the user may still
            // choose the block.
            if (!importador_->booValidar(*b.Datos, kRetenedor, *this, b.strClave, QString(), b.booRechazar,
                                         b.booExiste, modificaciones))
                b.booValido = false;
            const vb::Collection& ret = *b.Datos->Sub(kRetenedor);
            const QString claveNif = importador_->strClave(kRetenedor, u"NIF"_s);
            const QString claveNombre = importador_->strClave(kRetenedor, u"NOMBRE"_s);
            // A field missing from the record gives an empty text. booImportarDatos names the
            // withholder by strNif when it cannot be stored.
            b.strNif = ret.Contains(claveNif) ? ret.Text(claveNif) : QString();
            b.strNombre = ret.Contains(claveNombre) ? ret.Text(claveNombre) : QString();
            // Put first, so that the rejection stands above the faults already noted while
            // reading.
            if (b.booRechazar) b.erroresLinea.prepend(strLinea(b.intLinea, strMensaje(34)));
        }
        for (size_t j = 0; j < b.perceptores.size(); ++j) {
            Perceptor& p = b.perceptores[j];
            if (!booSeguir(hecho++, total)) {
                Vaciar();
                return false;
            }
            p.strClave = b.strClave + u"_P"_s + QString::number(j + 1);
            // Without an accepted withholder the payees are not validated; they only get their key
            // and count as progress.
            if (!b.Datos || b.booRechazar) continue;
            vb::Collection modificaciones;
            bool existe = false;
            if (!importador_->booValidar(*p.Datos, kPerceptor, *this, p.strClave, b.strClave, p.booRechazar,
                                         existe, modificaciones))
                p.booValido = false;
            // Written among the block's lines, so one rejected payee keeps the withholder and all
            // its other payees from being imported.
            if (p.booRechazar) b.erroresLinea << strLinea(p.intLinea, strMensaje(44));
        }
        // The lines that keep the block out, under its node or with the
        // file's errors when it has none.
        if (!b.erroresLinea.isEmpty()) {
            vb::Collection textos;
            if (b.Datos && !b.booRechazar) textos.Add(vb::Variant(strMensaje(43)));
            for (const QString& e : b.erroresLinea) textos.Add(vb::Variant(e));
            // False means that the tree has no node for this key; the texts then join the file's
            // errors so that they are still shown.
            if (!arbol_.booAdjuntar(b.strClave, textos)) {
                for (int k = 1; k <= textos.Count(); ++k) sinNodo << textos.Text(k);
            }
        }
        b.booImportar = b.booImportable() && b.booValido && !b.booExiste;
        b.booReemplazar = false;
        todo = todo && b.booImportable() && b.booValido;
    }
    if (!booSeguir(total, total)) {
        Vaciar();
        return false;
    }
    if (!sinNodo.isEmpty()) {
        // The group has to exist before its texts can be attached to it.
        arbol_.booAgregarNodo(strMensaje(33) + u": "_s, strClaveErrores(), QString(), true, u"GRUPO"_s);
        vb::Collection textos;
        for (const QString& e : sinNodo) textos.Add(vb::Variant(e));
        arbol_.booAdjuntar(strClaveErrores(), textos);
    }
    return todo && erroresFichero_.isEmpty();
}

bool clsGestorImportacion::booImportarDatos(QStringList& p_Avisos, int& p_intRetenedores,
                                            int& p_intPerceptores) {
    p_intRetenedores = 0;
    p_intPerceptores = 0;
    bool todo = true;
    std::shared_ptr<jet::Database> db = g_.goBDEscritura ? g_.goBDEscritura->Dtb() : nullptr;
    if (!db || !importador_) {
        p_Avisos << vb::Error(vb::errObjectRequired).description();
        return false;
    }
    importador_->AntesDeImportar(nullptr);
    booCancelado_ = false;
    clsImportador::Memoria memoria(*importador_, false);
    // Stored payees are replaced only by the file's: never without importing them.
    const auto elegido = [](const Bloque& b) { return b.booImportable() && b.booImportar; };
    int total = 0, hecho = 0;
    for (const Bloque& b : bloques_)
        if (elegido(b)) total += 1 + int(b.perceptores.size());
    for (size_t i = 0; i < bloques_.size() && !booCancelado_; ++i) {
        Bloque& b = bloques_[i];
        if (!elegido(b)) continue;
        vb::Collection errores;
        bool ok = booSeguir(hecho++, total);
        QString causa;  // what undid the withholder's store (a full disk), for its line
        try {
            // The withholder and its payees are stored together or not at all.
            jet::Transaction tx(*db);
            // Each call to the importer also gets the entity that comes next. With two payees the
            // withholder is given the first, the first is given the second, and the second gets
            // null and an empty type.
            const vb::CollectionRef primero = b.perceptores.empty() ? nullptr : b.perceptores.front().Datos;
            // booReemplazar goes only with the withholder, before any payee of the file is stored;
            // the payees' calls pass false in its place.
            ok = ok && importador_->booImportar(*b.Datos, kRetenedor, primero, primero ? kPerceptor : QString(),
                                                false, b.booReemplazar, b.booImportar, errores);
            for (size_t j = 0; ok && j < b.perceptores.size(); ++j) {
                const bool hay = j + 1 < b.perceptores.size();
                ok = booSeguir(hecho++, total) &&
                     importador_->booImportar(*b.perceptores[j].Datos, kPerceptor,
                                              hay ? b.perceptores[j + 1].Datos : nullptr, hay ? kPerceptor : QString(),
                                              false, false, b.booImportar, errores);
            }
            // Any other way out of the block, be it a refusal, a stop or an error, leaves the
            // transaction without its commit.
            if (ok) tx.commit();
        } catch (const vb::Error& e) {
            // The error ends this withholder only; the loop goes on with the next chosen block.
            ok = false;
            causa = e.description();
        }
        // Stopped: nothing of this withholder was kept, and it is no failure.
        if (booCancelado_) break;
        if (!ok) {
            todo = false;
            const QString linea = strMensaje(37).arg(b.strNif);
            p_Avisos << (causa.isEmpty() ? linea : linea + u' ' + causa);
            continue;
        }
        for (int k = 1; k <= errores.Count(); ++k) p_Avisos << errores.Text(k);
        if (b.booImportar) {
            // Texts from the importer on a stored block keep its withholder out of the count,
            // while its payees are counted in either case.
            if (errores.Count() == 0) ++p_intRetenedores;
            p_intPerceptores += int(b.perceptores.size());
        }
        // Stored: a second press does not store it again.
        b.booImportar = false;
        b.booReemplazar = false;
    }
    if (!booCancelado_) booSeguir(total, total);
    return todo && !booCancelado_;
}

void clsGestorImportacion::Importar() {
    vb::Trap t(u"Importar"_s);
    std::shared_ptr<jet::Database> db = g_.goBDEscritura ? g_.goBDEscritura->Dtb() : nullptr;
    if (!db || !formatos_) {
        t.fail(vb::Error(vb::errObjectRequired).description());
        return;
    }
    // Remembered so that the end gives back only what this call took: a database that was
    // exclusive on entry stays so.
    const bool yaExclusiva = db->isExclusive();
    try {
        db->setExclusive(true);
    } catch (const vb::Error&) {
        ui::msgBox(model::TDQ73_MAIN::strObtenerTextoMensaje(g_, u"PAN"_s, 19, strIdioma_),
                   ui::Icon::Information, ui::Buttons::Ok, model::strTituloOrganismo());
        return;
    }
    t.step([&] {
        // The window is local to the step, so it is destroyed before the shared mode is restored
        // below.
        F_IMPORTACION ventana(*this);
        shell::MostrarModal(&ventana);
    });
    if (!yaExclusiva) {
        try {
            db->setExclusive(false);
        } catch (const vb::Error&) {
        }
    }
}

}  // namespace importacion
