#include "LecturaFicheroErrores.h"

#include "platform/Cp1252.h"
#include "platform/Folders.h"

#include <QFile>

namespace printsupport {

bool ResultadoFicheroErrores::booEjecucionCorrecta() const {
    return booLeido && !booHayErrorGrave && strCodigoFinal == QLatin1String("098") &&
           strTipoFinal.toUpper() == QLatin1String("MEN");
}

ResultadoFicheroErrores LeerFicheroErrores(const QString& p_strFichero,
                                           const records::clsProcesadorFicheros& formatos) {
    ResultadoFicheroErrores r;
    const QString formato = QStringLiteral("ERROR");
    vb::Collection vacios;
    for (int i = 0; i < 9; ++i) vacios.Add(QString());
    const qsizetype longitud = formatos.strCOL_FTO(formato, vacios).size();
    if (longitud == 0) {
        r.strFallo = QStringLiteral("No se ha cargado el formato del fichero de errores.");
        return r;
    }
    QFile f(platform::nativePath(p_strFichero));
    if (!f.open(QIODevice::ReadOnly)) {
        r.strFallo = QStringLiteral("No se puede abrir el fichero de errores '") + p_strFichero +
                     QStringLiteral("'.");
        return r;
    }
    if (f.size() > kTamanoMaximoFicheroErrores) {
        r.strFallo = QStringLiteral("El fichero de errores es demasiado grande.");
        return r;
    }
    const QByteArray todo = f.readAll();
    if (todo.size() != f.size()) {
        r.strFallo = QStringLiteral("No se pudo leer entero el fichero de errores.");
        return r;
    }
    const QList<QByteArray> lineas = todo.split('\n');
    qint32 numero = 0;
    bool avisoAbierto = false;  // the last entry is a warning: its continuations join its text
    bool ultimaConBlanco = false;  // the last piece of its text holds a blank
    for (QByteArray bytes : lineas) {
        ++numero;
        if (bytes.endsWith('\r')) bytes.chop(1);
        const QString linea = platform::fromCp1252(bytes);
        if (linea.trimmed().isEmpty()) continue;
        if (linea.size() != longitud) {
            r.strFallo = QStringLiteral("La línea %1 del fichero de errores no tiene el formato esperado.")
                             .arg(numero);
            return r;
        }
        const QString tipo =
            formatos.strFTO_ExtraerCampo(linea, QStringLiteral("TIPO_ERROR"), QString(), 0, formato).trimmed();
        const QString codigo =
            formatos.strFTO_ExtraerCampo(linea, QStringLiteral("CODIGO_ERROR"), QString(), 0, formato).trimmed();
        const auto pieza = [&] {
            return formatos.strFTO_ExtraerCampo(linea, QStringLiteral("DESCRIPCION_ERROR"), QString(), 0, formato)
                .trimmed();
        };
        if (tipo == QLatin1String("-----")) {  // continuation of the entry above
            // The text was cut at a blank, which the field does not keep,
            // unless the piece before held no blank to cut at: then it was
            // cut within a word.
            if (avisoAbierto) {
                const QString siguiente = pieza();
                r.colAvisos.back().strTexto += (ultimaConBlanco ? QStringLiteral(" ") : QString()) + siguiente;
                ultimaConBlanco = siguiente.contains(u' ');
            }
            continue;
        }
        avisoAbierto = false;
        ++r.lngEntradas;
        const QString t = tipo.toUpper();
        if (t == QLatin1String("GRV") || t == QLatin1String("GRAVE")) r.booHayErrorGrave = true;
        // Warnings after the end line (about the run's diagnostic copies,
        // made once the file was closed) do not change how the run ended.
        if (t == QLatin1String("AVI") || t == QLatin1String("AVISO")) {
            ++r.lngAvisosFinales;
            r.colAvisos.push_back({codigo, pieza()});
            ultimaConBlanco = r.colAvisos.back().strTexto.contains(u' ');
            avisoAbierto = true;
            continue;
        }
        r.lngAvisosFinales = 0;
        r.strCodigoFinal = codigo;
        r.strTipoFinal = tipo;
    }
    r.booLeido = true;
    return r;
}

ResultadoFicheroErrores LeerFicheroErrores(const QString& p_strFichero, jet::Database& p_DtbReglas) {
    records::clsProcesadorFicheros formatos;
    if (!formatos.booFormatos_Cargar(p_DtbReglas, QStringLiteral("MI_FORMATO_LOG"))) {
        ResultadoFicheroErrores r;
        r.strFallo = QStringLiteral("No se ha cargado el formato del fichero de errores.");
        return r;
    }
    return LeerFicheroErrores(p_strFichero, formatos);
}

}  // namespace printsupport
