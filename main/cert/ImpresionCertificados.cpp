/*
 * Prints 6RK certificates from a data file without any dialogs, driven by a parameter file. Main
 * opens the two layout databases, groups the records into one Certificado each, and paints every
 * sound one on its own page, once per copy. Message boxes are caught by a sink for the whole run,
 * and problems go to the error file as numbered entries. A damaged certificate is reported and
 * skipped while the others still print, but any problem makes the exit status 1.
 */
#include "cert/ImpresionCertificados.h"

#include "ClsGestorErrores.h"
#include "ZNG_FIC.h"
#include "clsProcesadorFicheros.h"
#include "controls/basLista.h"
#include "jet/Database.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "printfile/Impresoras.h"
#include "ui/Idioma.h"
#include "ui/MessageSink.h"
#include "vb/Error.h"
#include "ui/Fuentes.h"

#include <QFile>
#include <QFont>
#include <QMap>
#include <QPainter>
#include <QPrinter>

#include <memory>

namespace cert {

namespace {

using namespace Qt::StringLiterals;

// A sink that keeps every box as a line: the program shows nothing.
class SumideroRegistro : public ui::MessageSink {
public:
    QStringList textos;
    ui::Answer show(const ui::MessageBox& b) override {
        // Nobody is there to answer, so every question gets Cancel, and a request for a file gets
        // an empty name.
        textos << b.text;
        return ui::Answer::Cancel;
    }
    QString askFile(const ui::FileRequest&) override { return QString(); }
};

// One certificate of the data file, numbered from 1 in file order. Once error is set the
// certificate is not printed, and its remaining records are ignored.
struct Certificado {
    int numero = 0;
    QMap<QString, QString> campos;          // fields of R01, R04 and R05
    QList<std::pair<int, QString>> partidas;  // item number, text shown
    QString error;
};

// A missing key gives the same empty text as a blank value.
QString parametro(const QString& fichero, const QString& clave) {
    return platform::IniFile::value(fichero, u"Parametros"_s, clave).value_or(QString()).trimmed();
}

// Amounts arrive in hundredths with the sign in a separate field: IMPORTE 000123456 with SIGNO "-"
// becomes 1234.56, is formatted with two decimals and gets a leading minus. A VALOR of 00042 is
// shown as 42. Other types show their trimmed TEXTO.
QString textoPartida(const QString& tipo, const QMap<QString, QString>& v) {
    if (tipo == u"P00IM") {
        const QString importe = QString::number(v.value(u"IMPORTE"_s).toLongLong() / 100.0, 'f', 2);
        return (v.value(u"SIGNO"_s).trimmed() == u"-" ? u"-"_s : QString()) +
               controls::basLista::strFormatoNumero(importe, 2);
    }
    // The record keeps the number with leading zeros; the page shows the number.
    if (tipo == u"P00FE") return QString::number(v.value(u"VALOR"_s).toLongLong());
    return v.value(u"TEXTO"_s).trimmed();
}

void imprimir(QPainter& p, const QPagedPaintDevice& impresora, const Certificado& c, bool euskera) {
    // The printable area in device pixels; the margins are a twentieth of it, so the layout
    // follows the paper size and the resolution.
    const QRect area = impresora.pageLayout().paintRectPixels(impresora.logicalDpiX());
    const int x = area.left() + area.width() / 20;
    const QFont titulo = ui::fuente(QFont(u"Helvetica"_s, 13, QFont::Bold));
    const QFont normal = ui::fuente(QFont(u"Helvetica"_s, 10));
    p.setFont(titulo);
    int y = area.top() + area.height() / 20;
    // y is the baseline of the next line and advances by the spacing of the font in use, so the
    // title takes a taller step than the text below it.
    const auto linea = [&](const QString& texto) {
        p.drawText(x, y, texto);
        y += p.fontMetrics().lineSpacing();
    };
    linea(euskera ? u"ATXIKIPENEN ETA KONTURAKO SARREREN ZIURTAGIRIA - 6RK EREDUA"_s
                  : u"CERTIFICADO DE RETENCIONES E INGRESOS A CUENTA - MODELO 6RK"_s);
    p.setFont(normal);
    const auto& f = c.campos;
    linea((euskera ? u"Ekitaldia: "_s : u"Ejercicio: "_s) + f.value(u"EJERCICIO"_s));
    y += p.fontMetrics().lineSpacing();
    linea((euskera ? u"Atxikitzailea: "_s : u"Retenedor: "_s) + f.value(u"NIF_RET"_s) + u"  "_s +
          f.value(u"NOMBRE_RET"_s));
    if (!f.value(u"NIF_REPRESENTANTE"_s).isEmpty())
        linea((euskera ? u"Ordezkaria: "_s : u"Representante: "_s) + f.value(u"NIF_REPRESENTANTE"_s) + u"  "_s +
              f.value(u"NOMBRE_REPRESENTANTE"_s));
    linea((euskera ? u"Hartzailea: "_s : u"Perceptor: "_s) + f.value(u"NIF_PER"_s) + u"  "_s +
          f.value(u"NOMBRE_PER"_s));
    y += p.fontMetrics().lineSpacing();
    for (const auto& [partida, texto] : c.partidas)
        linea((euskera ? u"Partida "_s : u"Partida "_s) + QStringLiteral("%1").arg(partida, 4, 10, QLatin1Char('0')) +
              u": "_s + texto);
    y += p.fontMetrics().lineSpacing();
    if (!f.value(u"FIRMA_LOC"_s).isEmpty())
        linea(f.value(u"FIRMA_LOC"_s) + u", "_s + f.value(u"FIRMA_DIA"_s) + u" "_s + f.value(u"FIRMA_MES"_s) +
              u" "_s + f.value(u"FIRMA_ANO"_s));
}

}  // namespace

// Returns 0 only if everything was printed without a problem, otherwise 1. Failures before the
// error file is ready are told by the exit status alone; later ones also get an entry in that
// file.
int ImpresionCertificados::Main(const QString& p_strFicheroParametros, const QString& p_strCarpetaPrograma) {
    SumideroRegistro sumidero;
    // Must live until the end of Main: the texts it collects are read after printing to explain a
    // PDF file that failed.
    ui::ScopedSink ambito(sumidero);
    const QString ficDatos = parametro(p_strFicheroParametros, u"FICHERODATOS"_s);
    const QString ficErrores = parametro(p_strFicheroParametros, u"FICHEROERRORES"_s);
    const QString nombreImpresora = parametro(p_strFicheroParametros, u"IMPRESORA"_s);
    const bool euskera = parametro(p_strFicheroParametros, u"IDIOMA"_s) == u"E";
    // The causes of a failed write are told in the run's language.
    ui::setIdioma(euskera ? u"E"_s : u"C"_s);
    // A missing, non-numeric, zero or negative count still gives one copy.
    const int copias = std::max(1, parametro(p_strFicheroParametros, u"COPIASINTERESADO"_s).toInt());
    if (ficErrores.isEmpty()) return 1;

    printsupport::ClsGestorErrores errores;
    errores.strFicheroErrores(ficErrores);
    std::shared_ptr<jet::Database> reglas, certificados;
    try {
        reglas = jet::Database::open(ZNG_FIC::strComponerRuta(p_strCarpetaPrograma, u"TDQ73R11.MDB"_s), false, true);
        certificados =
            jet::Database::open(ZNG_FIC::strComponerRuta(p_strCarpetaPrograma, u"TD6RKR11.MDB"_s), false, true);
    } catch (const vb::Error&) {
        // Without the layouts no error line can be written: the exit status says it.
        return 1;
    }
    if (!errores.booInicializar(*reglas, u"MI_FORMATO_LOG"_s)) return 1;
    // Writes each entry as a list of one, at the moment it arises, so the entries already written
    // do not depend on how the run ends.
    const auto anotar = [&](qint32 numero, const QString& codigo, const QString& tipo, const QString& texto,
                            const QString& ref) {
        vb::Collection lista;
        lista.Add(vb::Variant(printsupport::ClsGestorErrores::colEntrada(numero, codigo, tipo, texto, ref)));
        errores.booGrabarListaErrores(lista);
    };
    anotar(0, u"094"_s, u"MEN"_s, u"Inicio del proceso de impresión de certificados 6RK"_s, QString());

    bool fallo = false;
    records::clsProcesadorFicheros formatos;
    QList<Certificado> lista;
    // The reading is a lambda called on the spot, so that a fatal error can leave it with return
    // and still reach the closing entry at the end of Main.
    [&] {
        if (!formatos.booFormatos_Cargar(*certificados, u"MI_FORMATO_ENTRADA"_s)) {
            anotar(0, u"810"_s, u"GRV"_s, u"No se cargan los formatos de los certificados."_s, QString());
            fallo = true;
            return;
        }
        QFile f(platform::nativePath(ficDatos));
        // The size is checked before the file is read, because readAll takes it into memory whole.
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxBytesDatos) {
            anotar(0, u"810"_s, u"GRV"_s, u"No se puede leer el fichero de datos."_s, ficDatos);
            fallo = true;
            return;
        }
        const QList<QByteArray> lineas = f.readAll().split('\n');
        for (QByteArray bruta : lineas) {
            // Lines may end in LF or CR LF. The split also gives an empty piece after a final line
            // end, which the next test drops.
            if (bruta.endsWith('\r')) bruta.chop(1);
            if (bruta.trimmed().isEmpty()) continue;
            const QString registro = platform::fromCp1252(bruta);
            // An R01 record opens a new certificate; the records after it belong to that one until
            // the next R01.
            if (registro.startsWith(u"R01"_s)) {
                lista.append(Certificado{});
                lista.last().numero = int(lista.size());
            }
            // Reached when the first record that is not blank is not an R01. There is no
            // certificate to attach it to, so the whole run is given up.
            if (lista.isEmpty()) {
                anotar(0, u"810"_s, u"GRV"_s, u"El fichero de datos no empieza por un certificado."_s, QString());
                fallo = true;
                return;
            }
            Certificado& c = lista.last();
            // The first error is the one reported. Reading resumes in earnest at the next R01,
            // which starts with an empty error.
            if (!c.error.isEmpty()) continue;
            vb::Collection valores;
            // The length is tested first, so an overlong record does not reach the parser. A
            // record that yields no fields counts as unrecognised too.
            if (registro.size() > kMaxLongitudRegistro ||
                !formatos.booFTO_CamposValoresCOL(registro, valores, QString()) || valores.Count() == 0) {
                c.error = u"Registro no reconocido: "_s + registro.left(5);
                continue;
            }
            QMap<QString, QString> v;
            // Each entry is a pair of CAMPO and VALOR, and vb::Collection counts from 1.
            for (int i = 1; i <= valores.Count(); ++i) {
                const vb::CollectionRef par = valores.Sub(i);
                v.insert(par->Text(u"CAMPO"_s).trimmed(), par->Text(u"VALOR"_s).trimmed());
            }
            const QString tipo = v.value(u"TIPO_REG"_s);
            // P00 records become items in file order, and an item number may repeat. The fields of
            // other records merge into one map, where a later field of the same name replaces the
            // earlier one; TIPO_REG is left out since each record has its own.
            if (tipo.startsWith(u"P00"_s))
                c.partidas.append({v.value(u"PARTIDA"_s).toInt(), textoPartida(tipo, v)});
            else
                for (auto it = v.cbegin(); it != v.cend(); ++it)
                    if (it.key() != u"TIPO_REG") c.campos.insert(it.key(), it.value());
        }
    }();

    int impresos = 0;
    // Certificates with their own error have not set fallo yet; only an error that ended the
    // reading prevents printing altogether.
    if (!fallo) {
        std::unique_ptr<QPagedPaintDevice> impresora = printengine::Impresoras::impresoraPorNombre(nombreImpresora);
        if (!impresora) {
            anotar(0, u"810"_s, u"GRV"_s, u"Impresora no disponible: "_s + nombreImpresora, QString());
            fallo = true;
        } else {
            printengine::Impresoras::PonerNombreDocumento(*impresora, u"6RK"_s);
            // Declared after the printer and in an inner scope, so it is destroyed first; a
            // painter must not outlive its device.
            QPainter p;
            bool rechazado = false;  // the printer or the PDF file refused the job
            for (const Certificado& c : lista) {
                // The payee's NIF and the year identify the certificate in the error file; either
                // part is empty if its record was not read.
                const QString ref = c.campos.value(u"NIF_PER"_s) + u'-' + c.campos.value(u"EJERCICIO"_s);
                if (!c.error.isEmpty()) {
                    anotar(c.numero, u"810"_s, u"GRV"_s, c.error, ref);
                    fallo = true;
                    continue;
                }
                for (int n = 0; n < copias; ++n) {
                    // The job begins at the first page that is really needed, so a list of damaged
                    // certificates alone starts no job. begin supplies the first page and newPage
                    // each later one: two certificates in two copies make one begin and three
                    // newPage calls.
                    if (!p.isActive()) {
                        if (!p.begin(impresora.get())) {
                            rechazado = true;
                            break;
                        }
                    } else {
                        impresora->newPage();
                    }
                    imprimir(p, *impresora, c, euskera);
                }
                // Counts certificates, not copies, and also those whose job was refused; the test
                // of impresos below relies on this to report the refusal.
                ++impresos;
            }
            // The job has to be ended before the check that follows, since the output is completed
            // only then.
            if (p.isActive() && !p.end()) rechazado = true;
            // A PDF file that did not take every page (a folder that is not
            // there, a full disk) is removed, and its box names the file and
            // the cause: that is the serious error the run ends with.
            const qsizetype cajas = sumidero.textos.size();
            if (!printengine::Impresoras::booImpresionCompleta(*impresora)) {
                for (qsizetype i = cajas; i < sumidero.textos.size(); ++i)
                    anotar(0, u"810"_s, u"GRV"_s, sumidero.textos.at(i), QString());
                fallo = true;
            } else if (impresos > 0) {
                // The device may not be a QPrinter; the cast then gives null, and only the
                // refusals noted above count.
                const auto* real = dynamic_cast<const QPrinter*>(impresora.get());
                if (rechazado || (real && real->printerState() == QPrinter::Error)) {
                    anotar(0, u"810"_s, u"GRV"_s, u"Error de impresora: "_s + nombreImpresora,
                           QString());
                    fallo = true;
                }
            }
        }
    }
    // An empty data file ends here as an error. If certificates existed but all were damaged,
    // fallo is already set and this entry is not added.
    if (impresos == 0 && !fallo) {
        anotar(0, u"810"_s, u"GRV"_s, u"No hay certificados que imprimir."_s, QString());
        fallo = true;
    }
    // The last entry states the outcome: 099 with errors, 098 without, in agreement with the exit
    // status.
    anotar(0, fallo ? u"099"_s : u"098"_s, u"MEN"_s,
           fallo ? u"Proceso terminado con errores."_s : u"Proceso terminado correctamente."_s, QString());
    return fallo ? 1 : 0;
}

}  // namespace cert
