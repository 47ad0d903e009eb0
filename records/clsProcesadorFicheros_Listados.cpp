// The processor's descriptive side and its files: grid lines, listings, field
// data, data-file processing, separated records, the layout report, printing
// and line files.
#include "Comun.h"
#include "ModFunction.h"
#include "clsProcesadorFicheros.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/SaveFile.h"
#include "ErrorEscritura.h"

#include <QFile>
#include <QFileInfo>

namespace records {

namespace {

// The legacy error of a file that cannot be opened for reading.
vb::Error errorLectura(const QString& ruta) {
    // The open has already failed when this is called; whether the path exists decides between the
    // file-not-found error and the access error.
    if (!QFileInfo::exists(ruta)) return vb::Error(vb::errFileNotFound);
    return vb::Error(vb::errPathFileAccess);
}

}  // namespace

// ---------------------------------------------------------------------------
// Grids, listings and field data

bool clsProcesadorFicheros::booGridCampos_Formato(const QString& p_strFormato, vb::Collection& p_Lista) const {
    vb::Trap t = Trampa(QStringLiteral("Grid Campos"));
    bool ok = false;
    // Formato raises an error for an unknown name; the step traps it and ok keeps its False.
    t.step([&] { ok = Formato(p_strFormato)->booGridCampos(p_Lista); });
    return ok && t.ok();
}

// The result of booGridCampos_Formato is ignored on purpose of the loop: a format that fails
// reports it by itself, and the listing goes on with the next one. An error outside that call, for
// instance while emptying the list, ends the listing with no box.
void clsProcesadorFicheros::ResumenFormatos(vb::Collection& p_Lista) const {
    try {
        Vaciar(p_Lista);
        for (const auto& e : colFormatos_->entries())
            booGridCampos_Formato(e.value.asObjectOf<ClsFormato>()->strNombre(), p_Lista);
    } catch (const vb::Error&) {
    }
}

bool clsProcesadorFicheros::booLstbox_Maestro_For(const QString& p_strFor, vb::Collection& p_Maestro,
                                                  vb::Collection& p_colList) const {
    vb::Trap t = Trampa(QStringLiteral("Listbox_MAO"));
    bool ok = false;
    t.step([&] { ok = Formato(p_strFor)->booLstbox_Maestro_For(p_Maestro, p_colList); });
    return ok && t.ok();
}

void clsProcesadorFicheros::ListaTiposDeCampo(vb::Collection& p_Col) const { ClsCampo::ObtenerListaTipos(&p_Col); }

void clsProcesadorFicheros::ObtenerDatosFormato(const QString& p_strFormato, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener Datos Formato"));
    t.step([&] { Formato(p_strFormato)->ObtenerDatosFormato(p_Datos); });
}

// ---------------------------------------------------------------------------
// Data files and separated records

void clsProcesadorFicheros::TratarFicheroDatos(const QString& p_strFichero, vb::Collection& p_Contenedor) const {
    vb::Trap t = Trampa(QStringLiteral("Tratamiento Datos"));
    QByteArray bytes;
    // The container is emptied before the file is opened, so a file that cannot be read leaves it
    // empty. readAll has no failure result of its own, hence the separate look at error() after
    // it.
    bool abierto = t.step([&] {
        Vaciar(p_Contenedor);
        const QString ruta = platform::nativePath(p_strFichero);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) throw errorLectura(ruta);
        bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) throw vb::Error(57);
    });
    if (!abierto) return;
    const QString texto = platform::fromCp1252(bytes);
    QString estado = QStringLiteral(" ");
    bool procesando = true;
    qsizetype inicio = 0;
    // A line ends at a CR, which may be followed by a LF; a LF alone is part
    // of the line.
    while (inicio < texto.size() && procesando) {
        // With the text A CR LF B CR C (size 6), the first pass takes "A" and moves inicio to 2,
        // then past the LF to 3. The second takes "B" and leaves inicio at 5. The third finds no
        // CR, takes "C" up to the end and sets inicio to 7, which ends the loop.
        qsizetype cr = texto.indexOf(u'\r', inicio);
        const qsizetype fin = cr < 0 ? texto.size() : cr;
        const QString linea = texto.mid(inicio, fin - inicio);
        inicio = fin + 1;
        if (cr >= 0 && inicio < texto.size() && texto[inicio] == u'\n') ++inicio;
        if (Recortar(linea).isEmpty()) continue;
        auto valores = vb::Collection::create();
        // The first non-blank line that cannot be decomposed ends the whole run; what earlier
        // lines added stays in the container.
        if (!booDescomponerRegistroDatos(linea, *valores)) {
            procesando = false;
            break;
        }
        if (valores->Count() < 1) continue;
        // A record that passes adds four elements: three heading texts and then the collection of
        // its values, so a reader of the container meets both kinds. A type that the sequence
        // check refuses adds nothing and reading goes on, whereas a trapped error makes the step
        // answer False and ends the loop.
        procesando = t.step([&] {
            const QString tipo = strTexto(valores->Item(1));
            if (!ModFunction::booComprobarSecuencia(tipo, estado)) return;
            p_Contenedor.Add(strLineaGuiones());
            p_Contenedor.Add(QStringLiteral("    Formato: ") + tipo);
            p_Contenedor.Add(strLineaGuiones());
            p_Contenedor.Add(valores);
        });
    }
}

bool clsProcesadorFicheros::booFSP_COL(const QString& p_strRegistro, vb::Collection& p_Datos,
                                       const QString& p_strSeparador, qint16 p_intCampos) const {
    vb::Trap t = Trampa(QStringLiteral("FSP_COL"));
    t.step([&] {
        Vaciar(p_Datos);
        QString pieza;
        for (QChar c : p_strRegistro) {
            // Tabs and line breaks turn into empty text before the comparison. They drop out of
            // the pieces, and a separator has to be one single other character to match.
            QString caracter = (c == u'\t' || c == u'\n' || c == u'\r') ? QString() : QString(c);
            if (caracter == p_strSeparador) {
                p_Datos.Add(Recortar(pieza));
                pieza.clear();
            } else {
                pieza += caracter;
            }
        }
        // With "|" as separator, "A||C" gives "A", "" and "C", but "A|B|" gives only "A" and "B",
        // because an empty last piece is not added. The loop below fills up with empty texts, so
        // p_intCampos = 4 makes four elements of either; a longer list is not cut, and 0 asks for
        // no filling.
        if (!pieza.isEmpty()) p_Datos.Add(Recortar(pieza));
        while (p_intCampos > 0 && p_Datos.Count() < p_intCampos) p_Datos.Add(QString());
    });
    return t.ok();
}

bool clsProcesadorFicheros::booDescomponerRegistro(const QString& p_strRegistro, vb::Collection& p_Datos,
                                                   const QString& p_strSeparador, qint16 p_intCampos) const {
    try {
        return booFSP_COL(p_strRegistro, p_Datos, p_strSeparador, p_intCampos);
    } catch (const vb::Error&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Line files

bool clsProcesadorFicheros::booCOL_FTX(const QString& p_strFichero, const vb::Collection& p_Datos,
                                       bool p_booSinSaltoL) const {
    vb::Trap t = Trampa(QStringLiteral("COL_FXT"));
    // The new content takes the file's name only when whole: a failure leaves
    // the old file, and its box says why, naming the file.
    const QString ruta = platform::nativeTargetPath(p_strFichero);
    platform::SaveFile f(ruta, p_strFichero);
    if (!t.step([&] {
            if (ruta.isEmpty()) throw vb::Error(vb::errPathFileAccess);
            if (!f.open(QIODevice::WriteOnly)) throw ErrorDeEscritura(f);
        }))
        return false;
    // An empty collection skips the loop and still commits, which gives an empty file.
    const int total = p_Datos.Count();
    bool escrito = true;
    for (int i = 1; i <= total && escrito; ++i) {
        QString linea;
        t.step([&] { linea = strTexto(p_Datos.Item(i)); });
        escrito = t.step([&] {
            QByteArray bytes = platform::toCp1252(linea);
            // "A" and "B" are written as A CR LF B CR LF, or as A CR LF B when p_booSinSaltoL is
            // True.
            if (!(p_booSinSaltoL && i == total)) bytes += "\r\n";
            // A short write counts as a failure too. escrito then turns False, which ends the loop
            // and skips the commit.
            if (f.write(bytes) != bytes.size()) throw ErrorDeEscritura(f);
        });
    }
    if (escrito) t.step([&] {
        if (!f.commit()) throw ErrorDeEscritura(f);
    });
    return t.ok();
}

bool clsProcesadorFicheros::booGenerarFichero(const QString& p_strFichero, const vb::Collection& p_Datos) const {
    try {
        return booCOL_FTX(p_strFichero, p_Datos, false);
    } catch (const vb::Error&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// Layout report and printing

bool clsProcesadorFicheros::booObtenerInforme(const QString& p_strFormato, vb::Collection& p_Datos) const {
    vb::Trap t = Trampa(QStringLiteral("Obtener informe"));
    t.step([&] {
        // An empty name selects every format, in catalogue order. A name that matches none is no
        // error here, unlike in Formato: the list stays empty and the answer is True.
        const QString clave = RecortarMayus(p_strFormato);
        Vaciar(p_Datos);
        for (const auto& e : colFormatos_->entries()) {
            ClsFormatoRef f = e.value.asObjectOf<ClsFormato>();
            if (clave.isEmpty() || clave == RecortarMayus(f->strNombre())) f->ObtenerInforme(p_Datos);
        }
    });
    return t.ok();
}

bool clsProcesadorFicheros::booFormato_A_Impresora(const QString& p_strFormato) {
    vb::Trap t = Trampa(QStringLiteral("Impresión de Formatos"));
    bool ok = true;
    t.step([&] {
        if (p_strFormato.isEmpty()) {
            // Every format becomes a document of its own.
            QStringList nombres;
            for (const auto& e : colFormatos_->entries()) nombres << e.value.asObjectOf<ClsFormato>()->strNombre();
            // Each call with a name takes the other branch and ends its own document. A format
            // that fails turns the overall answer to False, but the remaining ones are still
            // printed.
            for (const QString& n : nombres)
                if (!booFormato_A_Impresora(n)) ok = false;
        } else {
            vb::Collection lineas;
            ok = booObtenerInforme(p_strFormato, lineas) && booGenerarImpreso(lineas, true);
        }
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booFormato_A_Fichero(const QString& p_strFormato, const QString& p_strFichero) const {
    vb::Trap t = Trampa(QStringLiteral("Fichero de Formatos"));
    bool ok = false;
    t.step([&] {
        vb::Collection lineas;
        // The file is written only after the report was obtained without error. An empty name puts
        // all the formats into this one file, where the printer gets one document per format.
        ok = booObtenerInforme(p_strFormato, lineas) && booGenerarFichero(p_strFichero, lineas);
    });
    return ok && t.ok();
}

bool clsProcesadorFicheros::booCOL_IMP(vb::Collection& p_Datos, bool p_booFinalizarImpreso) {
    vb::Trap t = Trampa(QStringLiteral("COL_IMP"));
    t.step([&] {
        // The printer is created at the first printout unless one was set before, and it is kept
        // in the member. Calls with p_booFinalizarImpreso False can therefore add lines to the
        // same document until a call with True ends it.
        if (!impresora_) impresora_ = std::make_shared<ImpresoraQt>();
        for (int i = 1; i <= p_Datos.Count(); ++i)
            impresora_->ImprimirLinea(strTexto(p_Datos.Item(i)), QStringLiteral("Courier New"), 8);
        if (p_booFinalizarImpreso) impresora_->FinalizarDocumento();
    });
    return t.ok();
}

bool clsProcesadorFicheros::booGenerarImpreso(vb::Collection& p_Datos, bool p_booFinalizarImpreso) {
    try {
        return booCOL_IMP(p_Datos, p_booFinalizarImpreso);
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace records
