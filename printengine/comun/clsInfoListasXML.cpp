/*
 * Collects the boxes of repeating lists in memory and later writes them, renumbered, in place of
 * the bookmark lines of a page-and-box file. Boxes must be added first: that fills two collections
 * under one shared key, and expansion looks the key of a bookmark up there. Expansion works on
 * bytes in memory, and the file version only reads the file, calls it and saves the result. A list
 * is taken out of both collections when its bookmark is met, so it serves a single bookmark. Row
 * numbers are set by rewriting the SECUENCIA line inside the stored boxes just before they are
 * written.
 */
#include "clsInfoListasXML.h"

#include "jet/Database.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "printfile/Internos.h"
#include "vb/Error.h"
#include "zng/ZNG_STR.h"

#include <QBuffer>
#include <QFile>

namespace printengine {

using internos::caja;

namespace {
const QString kSecuencia = QStringLiteral("SECUENCIA");

// The name is normalised but the breakdown number is appended as it is: " tfi1 " with 3 gives
// "TFI1_3". The bookmark in the file has to carry this same key.
QString claveLista(const QString& lista, qint32 nd) { return lista.trimmed().toUpper() + u'_' + QString::number(nd); }

// The number inside the element's line, tags removed ("." decimal point).
qint32 numeroDeElemento(const vb::Collection& caja, const QString& elemento) {
    // Gives 0 for a missing element as well as for a failed read, so callers cannot tell these
    // from a real 0. The text is upper-cased before the tags are removed, so the element name must
    // be passed in upper case.
    try {
        if (!caja.Contains(elemento)) return 0;
        QString t = caja.Text(elemento).trimmed().toUpper();
        t.remove(u'<' + elemento + u'>').remove(QStringLiteral("</") + elemento + u'>');
        return internos::lngNumero(t);
    } catch (const vb::Error&) {
        return 0;
    }
}
}  // namespace

// Expects the whole key with its "_" and number, not the bare list name.
bool clsInfoListasXML::booListaRegistrada(const QString& p_strkey) const {
    return colListas_->Contains(p_strkey.trimmed().toUpper());
}

bool clsInfoListasXML::booAgregarDatosLista(const QString& p_strLista, const vb::CollectionRef& p_colDatos,
                                           qint32 p_lngND_Comun) {
    try {
        const QString nombre = p_strLista.trimmed().toUpper();
        const QString clave = claveLista(nombre, p_lngND_Comun);
        // The first box of a list creates its entry in both collections; they are kept in step
        // because expansion removes the key from both.
        if (!booListaRegistrada(clave)) {
            colListas_->Add(vb::Collection::create(), clave);
            colNombresListas_->Add(nombre, clave);
        }
        colListas_->Sub(clave)->Add(p_colDatos);
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booAgregarDatosLista"));
        return false;
    }
}

qint32 clsInfoListasXML::lngObtenerSecuencia(const vb::Collection& caja) { return numeroDeElemento(caja, kSecuencia); }
qint32 clsInfoListasXML::lngObtenerCodigo(const vb::Collection& caja) {
    return numeroDeElemento(caja, QStringLiteral("CODIGO"));
}

// Swaps the box's sequence line for a new one at the same position, so the order of the lines in
// the output is kept. Row 2 with subnumber 3 gives "2.3"; a subnumber of 0 gives plain "2". A box
// without that line is left alone.
void clsInfoListasXML::EstablecerSecuencia(vb::Collection& caja, qint32 fila, qint32 subnumero) {
    const int pos = caja.IndexOf(kSecuencia);
    if (pos == 0) return;
    QString linea = QStringLiteral("      <SECUENCIA>") + QString::number(fila);
    if (subnumero > 0) linea += u'.' + QString::number(subnumero);
    linea += QStringLiteral("</SECUENCIA>");
    // The old line goes first because its key is used again for the new one. If it was the last
    // line, no line is left at that position to insert before, so the new one is appended.
    caja.Remove(pos);
    if (pos <= caja.Count()) caja.AddBefore(linea, kSecuencia, pos);
    else caja.Add(linea, kSecuencia);
}

// Searches the text of the lines rather than their keys, so it also finds elements stored without
// a key. The first match wins and its value comes back in upper case; an empty string means no
// match or an empty element.
QString clsInfoListasXML::strValorEtiqueta(const vb::Collection& caja, const QString& elemento) {
    const QString e = elemento.trimmed().toUpper();
    const QString apertura = u'<' + e + u'>';
    for (const auto& it : caja.entries()) {
        QString l = it.value.toStr().trimmed().toUpper();
        if (!l.startsWith(apertura)) continue;
        return l.remove(apertura).remove(QStringLiteral("</") + e + u'>');
    }
    return QString();
}

// Identity of an entity for merging: the values of its data boxes in order, so "A" and "B" give
// "/A/B". Box codes take no part, and a different order makes a different entity.
QString clsInfoListasXML::strClaveDatos(const vb::Collection& grupo) {
    QString clave;
    for (const auto& e : grupo.Sub(QStringLiteral("DATOS"))->entries())
        clave += u'/' + strValorEtiqueta(*e.value.asCollection(), QStringLiteral("VALOR"));
    return clave;
}

bool clsInfoListasXML::booRecalcularNumerosSecuencia(vb::Collection& lista, const QString& p_strBD,
                                                    const QString& p_strModelo) {
    std::shared_ptr<jet::Database> db;
    try {
        db = jet::Database::open(platform::nativePath(p_strBD), false, true);
    } catch (const vb::Error& e) {
        // Without the totals table every box counts as an ordinary box.
        caja(e.description(), QStringLiteral("booExisteRegistro"));
    }
    // A row with model '*' applies to any model. A failed query is reported and the box then
    // counts as an ordinary one.
    auto esTotal = [&](qint32 codigo) {
        if (!db) return false;
        try {
            auto rs = db->openRecordset(
                QStringLiteral("SELECT COUNT(*) FROM MI_TOTALES_LISTADOS WHERE NUM_PARTIDA = ? AND (MODELO = '*' OR MODELO = ?)"),
                {vb::Variant(codigo), vb::Variant(p_strModelo)});
            return !rs.eof() && rs.value(0).toLong() > 0;
        } catch (const vb::Error& e) {
            caja(e.description(), QStringLiteral("booExisteRegistro"));
            return false;
        }
    };
    try {
        // The counter moves on only when the incoming sequence changes: 5, 5, 8 becomes 1, 1, 2.
        // Totals boxes leave before the comparison, so one standing between two boxes of sequence
        // 5 does not split their row.
        qint32 anterior = -1, contador = 0;
        for (auto& e : lista) {
            auto c = e.value.asCollection();
            const qint32 secuencia = lngObtenerSecuencia(*c);
            if (esTotal(lngObtenerCodigo(*c))) {
                EstablecerSecuencia(*c, secuencia, 0);
                continue;
            }
            if (secuencia != anterior) {
                ++contador;
                anterior = secuencia;
            }
            EstablecerSecuencia(*c, contador, 0);
        }
        return true;
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("booRecalcularNumerosSecuencia"));
        return false;
    }
}

// Rebuilds the list in four steps: split into runs, pair the runs, merge equal entities, then
// number and refill.
void clsInfoListasXML::GenerarDatosListaTFI(vb::Collection& lista) {
    try {
        // Runs of data boxes and of administrator boxes, in order.
        std::vector<vb::CollectionRef> datos, administradores;
        int tipoAnterior = -1;
        for (auto& e : lista) {
            auto c = e.value.asCollection();
            const int tipo = internos::lngNumero(strValorEtiqueta(*c, QStringLiteral("CODIGO"))) == 4174 ? 1 : 0;
            auto& runs = tipo == 1 ? administradores : datos;
            // A change of kind opens a new run. Data boxes with no administrator between them
            // therefore stay in one entity.
            if (tipo != tipoAnterior) runs.push_back(vb::Collection::create());
            runs.back()->Add(c);
            tipoAnterior = tipo;
        }
        auto grupos = vb::Collection::create();
        // Runs are paired by position: the first data run gets the first administrator run, and so
        // on. A data run without a partner gets an empty collection, so the later steps need no
        // null check.
        for (size_t k = 0; k < datos.size(); ++k) {
            auto g = vb::Collection::create();
            g->Add(datos[k], QStringLiteral("DATOS"));
            g->Add(k < administradores.size() ? administradores[k] : vb::Collection::create(),
                   QStringLiteral("ADMINISTRADORES"));
            grupos->Add(g);
        }
        // With entities A, B, A the administrators of the third are appended to the first and the
        // third is removed, its repeated data boxes with it. After a removal j stays put, because
        // the next group has moved into that position.
        for (int i = 1; i < grupos->Count(); ++i) {
            int j = i + 1;
            while (j <= grupos->Count()) {
                if (strClaveDatos(*grupos->Sub(i)) == strClaveDatos(*grupos->Sub(j))) {
                    auto destino = grupos->Sub(i)->Sub(QStringLiteral("ADMINISTRADORES"));
                    for (const auto& a : grupos->Sub(j)->Sub(QStringLiteral("ADMINISTRADORES"))->entries())
                        destino->Add(a.value);
                    grupos->Remove(j);
                } else {
                    ++j;
                }
            }
        }
        // The list can be emptied now because the groups hold its boxes. The subnumber runs on
        // across merged administrators, so two merged runs of one each give 1.1 and 1.2.
        lista.Clear();
        for (int i = 1; i <= grupos->Count(); ++i) {
            auto g = grupos->Sub(i);
            for (const auto& d : g->Sub(QStringLiteral("DATOS"))->entries()) {
                EstablecerSecuencia(*d.value.asCollection(), i, 0);
                lista.Add(d.value);
            }
            int sub = 0;
            for (const auto& a : g->Sub(QStringLiteral("ADMINISTRADORES"))->entries()) {
                EstablecerSecuencia(*a.value.asCollection(), i, ++sub);
                lista.Add(a.value);
            }
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("GenerarDatosListaTFI"));
    }
}

bool clsInfoListasXML::booGenerarDatosListas(const QString& p_strFicheroRIM_XML, const QString& p_strBD,
                                            const QString& p_strModelo) {
    // With no list stored the file is not even opened, and the call succeeds.
    if (colNombresListas_->Count() == 0) return true;
    const QString ruta = platform::nativePath(p_strFicheroRIM_XML);
    QFile entrada(ruta);
    if (!entrada.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), QStringLiteral("booGenerarDatosListas"));
        return false;
    }
    // The input is read whole and closed before the same path is written again.
    QByteArray contenido = entrada.readAll();
    entrada.close();
    if (!booExpandirListas(contenido, p_strFicheroRIM_XML, p_strBD, p_strModelo)) return false;
    // The file is replaced whole, or stays as it was.
    QString causa;
    if (!platform::SaveFile::booEscribir(ruta, contenido, &causa, p_strFicheroRIM_XML)) {
        caja(causa, QStringLiteral("booGenerarDatosListas"));
        return false;
    }
    return true;
}

bool clsInfoListasXML::booExpandirListas(QByteArray& p_Contenido, const QString& p_strNombre, const QString& p_strBD,
                                         const QString& p_strModelo) {
    if (colNombresListas_->Count() == 0) return true;
    QBuffer entrada(&p_Contenido);
    entrada.open(QIODevice::ReadOnly);
    QByteArray salida;
    bool fallo = false, larga = false;
    QByteArray bytes;
    const QString marca = QString::fromUtf16(kMarca);
    // The loop goes on after a failure so that further missing lists are reported too; output is
    // no longer added by then.
    while (internos::leerLinea(entrada, bytes, &larga)) {
        const QString linea = internos::textoLinea(bytes);
        if (!linea.startsWith(marca)) {
            if (!fallo) salida += internos::lineaLatin1XML(linea);
            continue;
        }
        // The rest of the line after the mark is the key, normalised in the same way as when the
        // list was stored.
        const QString clave = linea.mid(marca.size()).trimmed().toUpper();
        if (!booListaRegistrada(clave)) {
            caja(QStringLiteral("Proceso de generación del formato de transmisión común.\r\n\r\n"
                                "No se encontró la información asociada a la lista '") +
                     clave + QStringLiteral("'."),
                 QStringLiteral("booGenerarDatosListas"));
            fallo = true;
            continue;
        }
        auto lista = colListas_->Sub(clave);
        bool escribir = true;
        // The key's first three letters choose the numbering. Only the ordinary lists need the
        // database and the model.
        if (clave.left(3) == QStringLiteral("TFI")) GenerarDatosListaTFI(*lista);
        else if (!booRecalcularNumerosSecuencia(*lista, p_strBD, p_strModelo)) escribir = false, fallo = true;
        colListas_->Remove(clave);
        colNombresListas_->Remove(clave);
        if (!escribir || fallo) continue;
        for (const auto& c : lista->entries())
            for (const auto& l : c.value.asCollection()->entries()) salida += internos::lineaLatin1XML(l.value.toStr());
    }
    // The buffer reads directly from p_Contenido, so it is closed before the content is replaced.
    entrada.close();
    if (larga) {
        caja(QStringLiteral("Línea demasiado larga en '") + p_strNombre + QStringLiteral("'."),
             QStringLiteral("booGenerarDatosListas"));
        fallo = true;
    }
    if (fallo) return false;
    p_Contenido = std::move(salida);
    return true;
}

}  // namespace printengine
