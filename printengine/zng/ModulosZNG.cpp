/*
 * Gathers the text, database, file and collection helpers of the print engine, several of them
 * resting on global classes of the same names, hence the leading :: in many calls. They share no
 * state. Database and file work mostly runs in the steps of a vb::Trap and ends in a true or
 * false, while the collection loaders add their error texts to a collection the caller passes. The
 * larger routines build on the smaller ones: deleting a document's folder empties it first,
 * appending by path uses the append to an open file, and loading a delimited file indexes each
 * record by its header.
 */
#include "zng/ZNG_BAS.h"
#include "zng/ZNG_COL.h"
#include "zng/ZNG_FIC.h"
#include "zng/ZNG_STR.h"

#include "jet/Database.h"
#include "jet/Dialect.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printengine {

// --- ZNG_STR ---------------------------------------------------------------

bool ZNG_STR::booTodoDigitos(const QString& texto) {
    // An empty text gives true, as no character fails. Only the ASCII digits count, so a sign, a
    // point or a blank gives false.
    for (QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Returns what lies between the first start mark and the next end mark: "a[bc]d" with "[" and "]"
// gives "bc". A missing mark and an empty content both give an empty text, so the caller cannot
// tell them apart.
QString ZNG_STR::strExtraerTextoDelimitado(const QString& texto, const QString& inicio, const QString& fin) {
    const int p = texto.indexOf(inicio, 0, Qt::CaseSensitive);
    if (p < 0) return QString();
    const int tras = p + int(inicio.size());
    if (tras >= texto.size()) return QString();
    // The end mark is looked for only after the start mark, so the same text can serve as both.
    const QString resto = texto.mid(tras);
    const int q = resto.indexOf(fin, 0, Qt::CaseSensitive);
    if (q <= 0) return QString();
    return resto.left(q);
}

// Each quote at an end becomes a blank and is trimmed away, so repeated quotes and the blanks
// between them go too, while quotes inside the text stay. A text with no quote at either end comes
// back untrimmed.
QString ZNG_STR::strQuitarComillas(const QString& texto) {
    QString t = texto;
    while (!t.isEmpty() && t.front() == u'"') {
        t[0] = u' ';
        t = t.trimmed();
    }
    while (!t.isEmpty() && t.back() == u'"') {
        t[t.size() - 1] = u' ';
        t = t.trimmed();
    }
    return t;
}

// --- ZNG_BAS ---------------------------------------------------------------

bool ZNG_BAS::booExisteRegistro(const QString& ruta, const QString& tabla, const QString& campo, const QString& valor,
                                QString& condicion) {
    vb::Trap trap(QStringLiteral("booExisteRegistro"));
    std::shared_ptr<jet::Database> db;
    // A database that cannot be opened gives false, the same answer as a record that is not there.
    if (!trap.step([&] { db = jet::Database::open(platform::nativePath(ruta), false, true); })) return false;
    bool existe = ::ZNG_BAS::booDAO_ExisteRegistro(*db, tabla, campo, valor, condicion);
    db.reset();
    return existe;
}

// --- ZNG_FIC ---------------------------------------------------------------

void ZNG_FIC::VaciarCarpeta(const QString& carpeta) {
    vb::Trap trap(QStringLiteral("Vaciar Carpeta"));
    // The folder of exactly this name. An empty path would name the current
    // folder; the root is never emptied.
    const QString c = platform::nativeTargetPath(carpeta.trimmed());
    if (c.isEmpty() || QDir(c).isRoot()) {
        trap.fail(vb::Error::standardDescription(vb::errInvalidCall));
        return;
    }
    // A folder that does not exist has nothing to empty and is not an error.
    if (!QFileInfo(c).isDir()) return;
    vb::Collection nombres;
    if (!::ZNG_FIC::booObtenerListaArchivos(c, QStringLiteral("*.*"), nombres, false, 0, true)) return;
    // The names were all listed before the first deletion, and each is taken off the front of the
    // list. A file that cannot be deleted ends the loop, and those after it stay.
    while (nombres.Count() > 0 && trap.ok()) {
        const QString nombre = nombres.Text(1);
        nombres.Remove(1);
        trap.step([&] {
            const QString ruta = ::ZNG_FIC::strComponerRuta(c, nombre);
            if (!QFile::remove(ruta)) throw vb::Error(70);  // permission denied
        });
    }
}

// Empties the folder, removes it and then tries the one above, each removal depending on the one
// before. An empty name or a folder that does not exist leaves everything as it is.
void ZNG_FIC::BorrarCarpetaDocumento(const QString& carpeta) {
    if (carpeta.trimmed().isEmpty() || !::ZNG_FIC::booExisteCarpeta(carpeta)) return;
    VaciarCarpeta(carpeta);
    if (!::ZNG_FIC::booBorrarCarpeta(carpeta)) return;
    // rmdir removes the folder above only when no other document is in it.
    const QString arriba = QFileInfo(platform::nativePath(carpeta.trimmed())).absolutePath();
    // Only a parent whose name starts with ZNV is tried: after ".../ZNV1/doc" goes, ZNV1 is
    // removed if it is empty.
    if (QFileInfo(arriba).fileName().startsWith(QStringLiteral("ZNV"))) QDir().rmdir(arriba);
}

// Opens the target itself and leaves the copying to the overload below. The source is checked
// first, so when there is none the result is true and the target is not even opened.
bool ZNG_FIC::booAgregarFichero(const QString& destino, const QString& origen) {
    vb::Trap trap(QStringLiteral("booAgregarFichero"));
    if (!QFile::exists(platform::nativePath(origen.trimmed()))) return true;  // nothing to append
    const QString d = destino.trimmed();
    platform::SaveFile dst(platform::nativeTargetPath(d), d);
    if (!trap.step([&] {
            if (!dst.open(QIODevice::WriteOnly | QIODevice::Append)) throw dst.errFallo();
        }))
        return false;
    // What was added stays only when all of it is on disk (an unfinished
    // append is cut back off when dst goes).
    if (!booAgregarFichero(dst, origen)) return false;
    trap.step([&] {
        if (!dst.commit()) throw dst.errFallo();
    });
    return trap.ok();
}

// Appends to a target the caller has already opened, and does not commit it: after false, the
// blocks written so far are still pending there and the caller must not commit them. p_Anadido
// receives each block only once it has been written whole.
bool ZNG_FIC::booAgregarFichero(platform::SaveFile& destino, const QString& origen,
                                const std::function<void(const QByteArray&)>& p_Anadido) {
    vb::Trap trap(QStringLiteral("booAgregarFichero"));
    QFile src(platform::nativePath(origen.trimmed()));
    if (!src.exists()) return true;  // nothing to append
    if (!trap.step([&] {
            if (!src.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess);
        }))
        return false;
    constexpr qint64 Bloque = 5000;
    // The size is taken once, so bytes added to the source during the copy are left out. A file of
    // 12000 bytes goes in blocks of 5000, 5000 and 2000.
    qint64 quedan = src.size();
    while (quedan > 0 && trap.ok()) {
        trap.step([&] {
            QByteArray b = src.read(qMin(Bloque, quedan));
            // An empty read with bytes still due is an error (57, device I/O error); without this
            // test quedan would not go down and the loop would not end.
            if (b.isEmpty()) throw vb::Error(57);
            if (destino.write(b) != b.size()) throw destino.errFallo();
            if (p_Anadido) p_Anadido(b);
            quedan -= b.size();
        });
    }
    return trap.ok();
}

// False with an empty cause means that the source could not be read; false with a text means that
// the copy itself failed.
bool ZNG_FIC::booCopiarEntero(const QString& origen, const QString& destino, QString* p_strCausa) {
    if (p_strCausa) p_strCausa->clear();
    // A source that cannot be read has no cause of the target to tell.
    const QFileInfo fuente(platform::nativePath(origen));
    if (!fuente.isFile() || !fuente.isReadable()) return false;
    const QString causa = ::ZNG_FIC::strCopiarSinAviso(origen, destino);
    if (p_strCausa) *p_strCausa = causa;
    return causa.isEmpty();
}

// --- ZNG_COL ---------------------------------------------------------------

bool ZNG_COL::booExisteElemento(const QString& clave, const vb::Collection& col) {
    return col.Contains(clave.trimmed().toUpper());
}

// Turns values held by position into values keyed by the header's names. Each is added again at
// the end under its key, then the n unkeyed ones are removed from the front: A, B with header X, Y
// becomes A, B, X:A, Y:B and finally X:A, Y:B.
void ZNG_COL::IndexarValores(vb::Collection& colValores, const vb::Collection& colCabecera, vb::Collection& colErrores) {
    const int n = colValores.Count();
    for (int i = 1; i <= n; ++i) {
        // Values beyond the last heading get no key and are lost in the final removal.
        if (colCabecera.Count() < i) continue;
        try {
            // A heading that appears twice fails here as a key already taken; the error is noted
            // and the remaining values go on.
            colValores.Add(colValores.Item(i), colCabecera.Text(i));
        } catch (const vb::Error& e) {
            colErrores.Add(QStringLiteral("Error de ejecución: IndexarValores: ") + e.description());
        }
    }
    for (int i = 0; i < n; ++i) colValores.Remove(1);
}

// Returns the records of a delimited file, or groups of records when campoGrupo is given. A
// missing file or an error outside IndexarValores gives null, with nothing partial. Errors noted
// by IndexarValores do not stop the load, so a caller must look at colErrores even when it gets a
// result.
vb::CollectionRef ZNG_COL::colCargarFicheroGenerico(const QString& ruta, const QString& separador,
                                                    const QString& campoGrupo, bool booCabecera,
                                                    const QString& campoClave, bool booCeroSinClave,
                                                    const QString& campoFiltro, const QString& valorFiltro,
                                                    vb::Collection& colErrores) {
    const QString rutina = QStringLiteral("colCargarFicheroGenerico");
    if (!::ZNG_FIC::booExisteFichero(ruta)) {
        colErrores.Add(rutina + QStringLiteral(": No se encuentra el archivo '") + ruta + QStringLiteral("'."));
        return nullptr;
    }
    auto resultado = vb::Collection::create();
    try {
        QFile f(platform::nativePath(ruta.trimmed()));
        if (!f.open(QIODevice::ReadOnly)) throw vb::Error(vb::errPathFileAccess);
        const QString texto = platform::fromCp1252(f.readAll());
        f.close();
        // Lines end at a CR, or a CR LF.
        QStringList lineas;
        QString actual;
        // A line feed without a CR before it stays inside the line. "a", CR LF, "b", CR, "c" gives
        // three lines, the last one added after the loop because no CR ends it.
        for (int i = 0; i < texto.size(); ++i) {
            if (texto[i] == u'\r') {
                lineas << actual;
                actual.clear();
                if (i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
            } else {
                actual += texto[i];
            }
        }
        if (!actual.isEmpty()) lineas << actual;

        qint16 minimo = 0;
        vb::CollectionRef cabecera;
        vb::CollectionRef grupo;
        QString claveGrupo;
        const QString filtro = valorFiltro.trimmed().toUpper();
        for (const QString& linea : lineas) {
            if (linea.isEmpty()) continue;
            auto campos = vb::Collection::create();
            ::ZNG_STR::DescomponerCadena(linea, separador, *campos, minimo, true, false);
            // The first line that is not empty is the header. It is not returned as a record, and
            // its number of fields is passed to DescomponerCadena for the lines that follow.
            if (booCabecera && !cabecera) {
                cabecera = campos;
                minimo = qint16(campos->Count());
                continue;
            }
            if (booCabecera) IndexarValores(*campos, *cabecera, colErrores);
            // Filtering comes before grouping, so a group with no matching record is never
            // created.
            if (!campoFiltro.isEmpty() && campos->Text(campoFiltro) != filtro) continue;
            QString claveRegistro;
            if (!campoClave.isEmpty()) {
                QString v = campos->Text(campoClave);
                // With booCeroSinClave a value of zero counts as no key, so many such records can
                // be held together, where equal keys would clash. A value of 25 gets the key K_25.
                if (booCeroSinClave && jet::jetVal(v) == 0.0) v.clear();
                if (!v.isEmpty()) claveRegistro = QStringLiteral("K_") + v;
            }
            if (campoGrupo.isEmpty()) {
                resultado->Add(campos, claveRegistro);
                continue;
            }
            // Without a header the fields have no names, and campoGrupo is then a position counted
            // from 1: "2" groups by the second field.
            const QString valorGrupo = booCabecera ? campos->Text(campoGrupo)
                                                   : campos->Text(int(vb::Variant(campoGrupo).toLong()));
            const QString k = QStringLiteral("K_") + valorGrupo;
            // Compared exactly: a value differing only in letter case starts a group
            // whose key is taken, which fails like any group that comes back.
            if (!grupo || k != claveGrupo) {
                grupo = vb::Collection::create();
                resultado->Add(grupo, k);
                claveGrupo = k;
            }
            // Record keys need to be unique only within their group here, whereas without groups
            // they must be unique in the whole file.
            grupo->Add(campos, claveRegistro);
        }
    } catch (const vb::Error& e) {
        colErrores.Add(QStringLiteral("Error de ejecución: ") + rutina + QStringLiteral(": ") + e.description());
        return nullptr;
    }
    return resultado;
}

}  // namespace printengine
