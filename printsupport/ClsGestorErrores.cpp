/*
 * Turns error entries into fixed-width lines and writes them to the error file by two routes that
 * meet in booEscribirEntrada. The counted route passes booAceptar and writes to the channel
 * canal_, which booAbrirFicErrores opens and booCerrarFicErrores closes. The other route,
 * booAnexar, leaves the counters alone and opens and closes the file for itself on each call. Both
 * take the field width and the line layout from formatos_, which booInicializar loads.
 */
#include "ClsGestorErrores.h"

#include "FicherosSecuenciales.h"
#include "platform/Cp1252.h"
#include "vb/Trap.h"

namespace printsupport {

namespace {
const QString kFormato = QStringLiteral("ERROR");
}

// The keys set here are the ones booEscribirEntrada reads back by name, so the two must change
// together.
vb::CollectionRef ClsGestorErrores::colEntrada(qint32 numero, const QString& codigo,
                                               const QString& tipo, const QString& descripcion,
                                               const QString& referencia) {
    auto e = vb::Collection::create();
    e->Add(numero, QStringLiteral("CORRELATIVO"));
    e->Add(codigo, QStringLiteral("CODIGO"));
    e->Add(tipo, QStringLiteral("TIPO"));
    e->Add(descripcion, QStringLiteral("DESCRIPCION"));
    e->Add(referencia, QStringLiteral("REFERENCIA"));
    return e;
}

bool ClsGestorErrores::booInicializar(jet::Database& p_Dtb, const QString& p_strTablaFtoFicErrores) {
    vb::Trap t(QStringLiteral("Formato De Errores"));
    bool ok = false;
    t.step([&] {
        graves_ = 0;
        ok = formatos_.booFormatos_Cargar(p_Dtb, p_strTablaFtoFicErrores);
    });
    // Both are needed: ok carries the loader's own answer, while t tells whether the step raised
    // an error before giving one.
    return ok && t.ok();
}

bool ClsGestorErrores::booAbrirFicErrores() {
    vb::Trap t(QStringLiteral("booAbrirFicErrores"));
    bool ok = false;
    t.step([&] { ok = canal_.booAbrir(strFicheroErrores_, true); });
    return ok && t.ok();
}

bool ClsGestorErrores::booCerrarFicErrores() {
    vb::Trap t(QString{});
    t.step([&] { canal_.Cerrar(); });
    return true;
}

// Cuts so that the pieces joined together give the text back unchanged. With w = 5, "ab cd efgh"
// has blanks at 2 and 5, so the cut is at 5 and gives "ab cd" and " efgh"; "abcdefghijkl" has none
// and gives "abcde", "fghij" and "kl". An empty text gives no pieces, which the caller has to
// handle.
QStringList ClsGestorErrores::DescomponerDescripcion(const QString& descripcion, qint32 w) {
    QStringList trozos;
    QString r = descripcion;
    // Without a usable width the loop below would cut at 0 and never shorten the text, so it is
    // handed back whole.
    if (w < 1) {
        if (!r.isEmpty()) trozos << r;
        return trozos;
    }
    while (!r.isEmpty()) {
        if (r.size() <= w) {
            trozos << r;
            break;
        }
        // The words ended by a blank within the first w + 1 characters: the
        // piece runs up to the last such blank after the first character.
        qsizetype corte = 0;
        // Starts at 1 because a remainder usually begins with the blank it was cut at: a cut at 0
        // would give an empty piece and no progress. Index w is included, since a blank there
        // leaves a piece of exactly w characters.
        for (qsizetype i = 1; i <= w && i < r.size(); ++i)
            if (r.at(i) == QLatin1Char(' ')) corte = i;
        // No blank to cut at: cut at the width, so that no character is lost
        // when the piece is fitted to its field.
        if (corte == 0) corte = w;
        trozos << r.left(corte);
        r = r.mid(corte);
    }
    return trozos;
}

bool ClsGestorErrores::booEscribirEntrada(int numero, const vb::Collection& entrada) {
    vb::Trap t(QStringLiteral("Escribir Fichero Errores"));
    bool ok = true;
    t.step([&] {
        const qint32 correlativo = entrada.Item(QStringLiteral("CORRELATIVO")).toLong();
        QString codigo = entrada.Text(QStringLiteral("CODIGO"));
        QString tipo = entrada.Text(QStringLiteral("TIPO"));
        const QString descripcion = entrada.Text(QStringLiteral("DESCRIPCION"));
        const QString referencia = entrada.Text(QStringLiteral("REFERENCIA"));
        QStringList trozos;
        // Trapped apart from the rest: if the width cannot be had, trozos stays empty and the
        // entry goes on as one line without text.
        vb::Trap(QStringLiteral("Descomponer Descripción")).step([&] {
            trozos = DescomponerDescripcion(
                descripcion, formatos_.lngLongitudCampo(kFormato, QString(), QStringLiteral("DESCRIPCION_ERROR")));
        });
        // An entry without text still gets its line: a serious error must
        // reach the file even when its message has no text.
        if (trozos.isEmpty()) trozos << QString();
        QByteArray lineas;
        for (const QString& trozo : trozos) {
            vb::Collection valores;
            // The values go by position, one for each field of the record; the empty ones stand
            // for the four separators. A field added to or moved in the format table needs the
            // same change here.
            for (const QString& v : {QString::number(correlativo), QString(), referencia, QString(), codigo,
                                     QString(), tipo, QString(), trozo})
                valores.Add(v);
            const QString linea = formatos_.strCOL_FTO(kFormato, valores);
            // A line the record engine refused is a failed write: the entry
            // is not in the file.
            if (linea.isEmpty()) {
                ok = false;
                // Leaves only the step. Nothing of the entry has been written yet, because lineas
                // goes out after the loop.
                return;
            }
            lineas += platform::toCp1252(linea) + "\r\n";
            // Changed once the first piece is formatted, so only that line keeps the entry's own
            // code and type; number and reference are repeated on every line.
            codigo = QStringLiteral("000");
            tipo = QStringLiteral("-----");
        }
        // The entry's lines in one write: it is in the file whole or not at all.
        vb::Trap e(QStringLiteral("Escritura De Fichero Errores"));
        if (!e.step([&] { EscribirBytes(numero, lineas); })) ok = false;
    });
    return ok && t.ok();
}

// The cap is tested before counting and is passed only when the count exceeds it. With a cap of 3,
// the fourth entry is still accepted and brings the count to 4; the fifth is refused and not
// counted. A cap below 1 means no limit. Any other type is accepted uncounted.
bool ClsGestorErrores::booAceptar(const QString& tipoDado) {
    const QString tipo = tipoDado.trimmed().toUpper();
    if (tipo == QLatin1String("GRAVE") || tipo == QLatin1String("GRV")) {
        if (booDemasiadosErroresGraves()) return false;
        ++graves_;
    } else if (tipo == QLatin1String("AVISO") || tipo == QLatin1String("AVI")) {
        if (booDemasiadosAvisos()) return false;
        ++avisos_;
    } else if (tipo == QLatin1String("MENSAJE") || tipo == QLatin1String("MEN")) {
        if (booDemasiadosMensajes()) return false;
        ++mensajes_;
    }
    return true;
}

bool ClsGestorErrores::booActualizarColeccionErrores(qint32 p_lngNumeroDeclaracion,
                                                     const QString& p_strCodigo,
                                                     const QString& p_strTipo,
                                                     const QString& p_strDescripcion,
                                                     const QString& p_strReferencia,
                                                     vb::Collection& p_colErrores) {
    vb::Trap t(QStringLiteral("Actualizar Coleccion de Errores"));
    t.step([&] {
        // An entry over its cap is left out of the collection, but the call still succeeds.
        if (!booAceptar(p_strTipo)) return;
        p_colErrores.Add(colEntrada(p_lngNumeroDeclaracion, p_strCodigo, p_strTipo, p_strDescripcion,
                                    p_strReferencia));
    });
    return t.ok();
}

bool ClsGestorErrores::booActualizarFicheroErrores(qint32 p_lngNumeroDeclaracion,
                                                   const QString& p_strCodigo,
                                                   const QString& p_strTipo,
                                                   const QString& p_strDescripcion,
                                                   const QString& p_strReferencia) {
    vb::Trap t(QStringLiteral("Actualizar Fichero de Errores"));
    // Starts true so that an entry refused by its cap, which is not written, does not count as a
    // failed write.
    bool escrito = true;
    t.step([&] {
        if (!booAceptar(p_strTipo)) return;
        const vb::CollectionRef e = colEntrada(p_lngNumeroDeclaracion, p_strCodigo, p_strTipo,
                                               p_strDescripcion, p_strReferencia);
        vb::Trap g(QStringLiteral("Grabar Error"));
        g.step([&] { escrito = booEscribirEntrada(canal_.intApuntador(), *e); });
        // If the step raised, escrito was never assigned and would still be true.
        if (g.failed()) escrito = false;
    });
    return escrito && t.ok();
}

bool ClsGestorErrores::booAnexar(const std::vector<const vb::Collection*>& entradas, bool completa) {
    vb::Trap t(QStringLiteral("Grabar Error"));
    // An incomplete list is reported as a failure even when all the entries given here are
    // written.
    bool ok = completa;
    int numero = 0;
    // Returns at once because there is no open number to write to or close.
    if (!t.step([&] { numero = intAbrirFichero(strFicheroErrores_, ModoFichero::Anexar); }))
        return false;
    t.step([&] {
        for (const vb::Collection* e : entradas)
            if (!booEscribirEntrada(numero, *e)) {
                ok = false;
                break;
            }
    });
    // A step of its own, so that the file is closed also after an entry failed.
    t.step([&] { CerrarFichero(numero); });
    return ok && t.ok();
}

bool ClsGestorErrores::booGrabarError(const vb::Collection& p_Errores) {
    return booAnexar({&p_Errores}, true);
}

bool ClsGestorErrores::booGrabarListaErrores(const vb::Collection& p_Errores) {
    // The entries up to the first one that is no entry are written.
    std::vector<const vb::Collection*> entradas;
    bool completa = true;
    for (const auto& e : p_Errores.entries()) {
        const vb::CollectionRef c = e.value.asCollection();
        if (!c) {
            completa = false;
            break;
        }
        // Only the pointer is kept; the entry lives on through p_Errores until booAnexar returns.
        entradas.push_back(c.get());
    }
    return booAnexar(entradas, completa);
}

bool ClsGestorErrores::booGrabarErrorEjGrave(const QString& p_strDescripcion, const QString& p_strRef) {
    // No declaration number is given: the entry concerns the whole run (0).
    const vb::CollectionRef e =
        colEntrada(0, strCodigoErroresEjecucion_, QStringLiteral("GRAVE"), p_strDescripcion, p_strRef);
    return booAnexar({e.get()}, true);
}

}  // namespace printsupport
