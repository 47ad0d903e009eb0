#include "B_PRINTER.h"

#include "B_FUN_IMAGEN.h"
#include "IProcesadorImpresion.h"
#include "Impresoras.h"
#include "Internos.h"

#include "platform/CausaAlmacenamiento.h"
#include "platform/Folders.h"
#include "platform/Program.h"
#include "vb/Error.h"
#include "ui/EscritorPDF.h"
#include "ui/Fuentes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <vector>

namespace printengine::B_PRINTER {

using internos::caja;

namespace {

// The process's one printer object.
struct ObjetoImpresora {
    QString nombre;  // as selected ("" = the system default)
    std::unique_ptr<QPagedPaintDevice> printer;
    std::unique_ptr<QPainter> painter;
    qint32 orientacion = 1;
    bool paginaPendiente = false;
    bool trabajoFallido = false;
    QString carpetaBase;
    QString pdfDestino;   // the PDF file asked for
    platform::LoteSalidas* lote = nullptr;  // the run's batch its PDF files wait in
    // The fonts of the values drawn in the job, as they resolved on its
    // printer (the printer and the fonts it has do not change within a job).
    struct FuenteValor {
        QFont fuente;
        double alto = 0;     // line height, device units
        double ascenso = 0;  // ascent, device units
    };
    std::map<std::pair<QString, double>, FuenteValor> fuentes;
    std::optional<FuenteValor> fuenteMarca;  // that of the "MBO" values
};

ObjetoImpresora& obj() {
    static ObjetoImpresora o;
    return o;
}

const vb::Error errImpresora(482, QStringLiteral("Error de impresora"));

QString& falloFicheroPDF() {
    static QString f;
    return f;
}

// The job's PDF file could not be made or written: the error names the file
// the user chose and the cause (a full disk, a folder that cannot be
// written), in the run's language.
vb::Error errFicheroPDF(int sistema) {
    const ObjetoImpresora& o = obj();
    const auto* escritor = dynamic_cast<const ui::EscritorPDF*>(o.printer.get());
    const platform::Causa causa =
        escritor ? escritor->causaFallo(sistema)
                 : platform::causaDeEscritura(o.pdfDestino, sistema);
    const vb::Error error(platform::lngNumeroError(causa), platform::strCausa(causa, o.pdfDestino));
    falloFicheroPDF() = error.description();
    return error;
}

// The PDF file of the job has taken every write so far.
bool booFicheroPDFSinFallos() {
    const auto* escritor = dynamic_cast<const ui::EscritorPDF*>(obj().printer.get());
    return !escritor || escritor->booSinFallos();
}

double dispositivoPorTwip() { return obj().printer ? obj().printer->logicalDpiX() / 1440.0 : 1.0; }

QPageLayout::Orientation orientacionQt(qint32 o) {
    return o == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The painter of the page being drawn: begins the job on the first drawing
// and materialises a pending new page.
QPainter& pagina() {
    ObjetoImpresora& o = obj();
    if (!o.printer) throw errImpresora;
    if (!o.painter) {
        o.printer->setPageOrientation(orientacionQt(o.orientacion));
        falloFicheroPDF().clear();
        if (!o.pdfDestino.isEmpty()) {
            // The PDF writer takes its file when made: one for the job's file,
            // on the same page. The file is written as every file is: under
            // no name of its own until the job ends whole, so that another
            // job writing the same file at the same time keeps its own.
            auto escritor = std::make_unique<ui::EscritorPDF>(o.pdfDestino, ui::EscritorPDF::FicheroPropio{});
            escritor->setLote(o.lote);
            escritor->setPageLayout(o.printer->pageLayout());
            const bool abierto = escritor->booFicheroAbierto();
            o.printer = std::move(escritor);
            // A PDF file that cannot be written is named: it is the cause.
            if (!abierto) {
                o.trabajoFallido = true;
                throw errFicheroPDF(0);
            }
        }
        // The job bears the application's title of the moment it begins.
        Impresoras::PonerNombreDocumento(*o.printer, platform::appTitle());
        auto p = std::make_unique<QPainter>();
        if (!p->begin(o.printer.get())) {
            o.trabajoFallido = true;
            if (!o.pdfDestino.isEmpty()) throw errFicheroPDF(0);
            throw errImpresora;
        }
        o.painter = std::move(p);
        o.paginaPendiente = false;
        o.fuentes.clear();
        o.fuenteMarca.reset();
    } else if (o.paginaPendiente) {
        o.printer->setPageOrientation(orientacionQt(o.orientacion));
        // The pages before went into a PDF file that stopped taking them.
        if (!booFicheroPDFSinFallos()) {
            o.trabajoFallido = true;
            throw errFicheroPDF(0);
        }
        if (!o.printer->newPage()) {
            o.trabajoFallido = true;
            if (!booFicheroPDFSinFallos()) throw errFicheroPDF(0);
            throw errImpresora;
        }
        o.paginaPendiente = false;
    }
    return *o.painter;
}

double twipsPorUnidad(const QString& unidad) {
    const QString u = unidad.toLower();
    if (u == u"mm") return 1440.0 / 25.4;
    if (u == u"cm") return 14400.0 / 25.4;
    if (u == u"in") return 1440.0;
    if (u == u"pt") return 20.0;
    if (u == u"pc") return 240.0;
    if (u.isEmpty() || u == u"px") return 15.0;
    return 0.0;
}

double longitudSvg(const QString& texto) {
    static const QRegularExpression re(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*([a-zA-Z]*)\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch()) return 0.0;
    return m.captured(1).toDouble() * twipsPorUnidad(m.captured(2));
}

bool esSvg(const QString& ruta) { return QFileInfo(ruta).suffix().compare(u"svg", Qt::CaseInsensitive) == 0; }

// A one-bit picture (a bar code) is drawn as filled rectangles, one per run
// of dark pixels over rows that repeat, with every edge on a whole device
// dot: nothing is resampled or compressed with loss, every module takes a
// whole number of the printer's dots, and a reader of the page sees bars and
// spaces of their own widths at any resolution it renders the page at.
void dibujarMonocromo(QPainter& painter, const QImage& imagen, const QRectF& destino) {
    const QImage img = imagen.convertToFormat(QImage::Format_Indexed8);
    const int ancho = img.width(), alto = img.height();
    if (ancho < 1 || alto < 1) return;
    std::vector<bool> oscuro(size_t(img.colorCount()), false);
    for (int i = 0; i < img.colorCount(); ++i)
        oscuro[size_t(i)] = qGray(img.color(i)) < 128 && qAlpha(img.color(i)) >= 128;
    const double sx = destino.width() / ancho, sy = destino.height() / alto;
    const auto borde = [](double origen, double escala, int n) { return std::round(origen + n * escala); };
    const auto esOscuro = [&](const uchar* fila, int x) {
        return fila[x] < oscuro.size() && oscuro[fila[x]];
    };
    // A run that continues one of the rows above, at the same place, only
    // lengthens the rectangle drawn for it (the start and stop patterns of a
    // PDF417 symbol run down all its rows).
    std::vector<QRectF> rectangulos;
    std::map<std::pair<int, int>, size_t> abiertos, siguientes;
    for (int y = 0; y < alto;) {
        const uchar* fila = img.constScanLine(y);
        int hasta = y + 1;
        while (hasta < alto && std::equal(fila, fila + ancho, img.constScanLine(hasta))) ++hasta;
        const double arriba = borde(destino.top(), sy, y), abajo = borde(destino.top(), sy, hasta);
        siguientes.clear();
        for (int x = 0; x < ancho;) {
            if (!esOscuro(fila, x)) {
                ++x;
                continue;
            }
            int fin = x + 1;
            while (fin < ancho && esOscuro(fila, fin)) ++fin;
            const double izquierda = borde(destino.left(), sx, x), derecha = borde(destino.left(), sx, fin);
            if (derecha > izquierda && abajo > arriba) {
                const auto it = abiertos.find({x, fin});
                if (it != abiertos.end()) {
                    rectangulos[it->second].setBottom(abajo);
                    siguientes.emplace(it->first, it->second);
                } else {
                    siguientes.emplace(std::make_pair(x, fin), rectangulos.size());
                    rectangulos.emplace_back(QPointF(izquierda, arriba), QPointF(derecha, abajo));
                }
            }
            x = fin;
        }
        abiertos.swap(siguientes);
        y = hasta;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRects(rectangulos.data(), int(rectangulos.size()));
    painter.restore();
}

}  // namespace

bool booTamanoImagen(const QString& ruta, double& ancho, double& alto) {
    ancho = alto = 0;
    if (esSvg(ruta)) {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return false;
        QXmlStreamReader x(&f);
        while (!x.atEnd() && !x.isStartElement()) x.readNext();
        if (!x.isStartElement() || x.name() != u"svg") return false;
        const auto a = x.attributes();
        ancho = longitudSvg(a.value(QStringLiteral("width")).toString());
        alto = longitudSvg(a.value(QStringLiteral("height")).toString());
        if (ancho <= 0 || alto <= 0) {
            const QStringList vb = a.value(QStringLiteral("viewBox")).toString().simplified().split(u' ');
            if (vb.size() != 4) return false;
            ancho = vb[2].toDouble() * 15.0;
            alto = vb[3].toDouble() * 15.0;
        }
        return ancho > 0 && alto > 0;
    }
    QImageReader r(ruta);
    const QImage img = r.read();
    if (img.isNull()) return false;
    const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
    const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
    ancho = img.width() / dpmX * 1440.0 / 0.0254;
    alto = img.height() / dpmY * 1440.0 / 0.0254;
    return true;
}

bool booDibujarImagen(QPainter& painter, const QString& ruta, const QRectF& destino) {
    if (esSvg(ruta)) {
        QSvgRenderer r(ruta);
        if (!r.isValid()) return false;
        // The picture's own fonts and colours, not those of the last value printed.
        painter.save();
        painter.setFont(QFont());
        painter.setPen(Qt::black);
        r.render(&painter, destino);
        painter.restore();
        return true;
    }
    const QImage img(ruta);
    if (img.isNull()) return false;
    if (img.depth() == 1) {
        dibujarMonocromo(painter, img, destino);
        return true;
    }
    painter.drawImage(destino, img);
    return true;
}

QString strImpresoraActual() { return obj().nombre; }

void setCarpetaBase(const QString& carpeta) { obj().carpetaBase = carpeta; }

namespace {

// Writing a PDF page allocates and frees the compressor's state (a quarter of
// a megabyte) and the page's contents; handed back to the system after every
// page, that memory was faulted in again for the next one, which cost more
// than writing the page. From the first printer chosen on, the process keeps
// freed memory for reuse; the largest moment of a print bounds what it keeps.

void MantenerMemoriaLiberada() {
#ifdef __GLIBC__
    static const bool hecho = [] {
        ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
        ::mallopt(M_TOP_PAD, 16 << 20);
        return true;
    }();
    (void)hecho;
#endif
}

}  // namespace

bool booSeleccionarImpresora(const QString& nombre) {
    MantenerMemoriaLiberada();
    ObjetoImpresora& o = obj();
    const QString n = nombre.trimmed();
    if (o.printer && (n.isEmpty() || n.compare(o.nombre.trimmed(), Qt::CaseInsensitive) == 0)) return true;
    if (n.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) return false;
    // The system's printers, or a PDF file; a name that names neither is refused,
    // so that nothing prints on a printer the user did not choose.
    std::unique_ptr<QPagedPaintDevice> p = Impresoras::impresoraPorNombre(n);
    if (!p) {
        if (!n.isEmpty())
            caja(QStringLiteral("No se encuentra la impresora '") + n + QStringLiteral("'."),
                 QStringLiteral("Error Impresora"));
        return false;
    }
    if (o.painter) Impresora_FinDocumento();
    o.pdfDestino = Impresoras::strFicheroPDF(*p);
    o.printer = std::move(p);
    o.nombre = n;
    return true;
}

void PrepararImpresora() {
    // Twips are converted at every drawing; text is drawn transparent and not bold.
    if (obj().painter) obj().painter->setBackgroundMode(Qt::TransparentMode);
}

bool InicializarImpresora(const QString& nombre, qint32 orientacion) {
    if (!booSeleccionarImpresora(nombre)) return false;
    PrepararImpresora();
    EstablecerOrientacion(orientacion);
    return true;
}

void EstablecerOrientacion(qint32 orientacion) {
    if (orientacion != 1 && orientacion != 2) return;
    ObjetoImpresora& o = obj();
    if (o.orientacion == orientacion) return;
    o.orientacion = orientacion;
    // Takes effect on the next page begun; the page being drawn keeps its own.
    if (o.printer && !o.painter) o.printer->setPageOrientation(orientacionQt(orientacion));
}

namespace {

// An SVG page background drawn as vectors puts its captions into every page
// as glyph outlines: megabytes a page, and most of a long print's time spent
// compressing them. Each background is drawn once into a picture of
// kPuntosFondo dots per inch, which is then drawn on every page that uses
// it; a PDF file holds that picture once.
constexpr double kPuntosFondo = 200.0;
constexpr int kMaxLadoFondo = 12000;  // dots; a background larger than this is refused
constexpr size_t kMaxFondos = 16;

// The picture of an SVG background, `ancho` x `alto` dots; a null picture
// when it cannot be drawn. Uses nothing shared: it may run in a thread of
// its own.
QImage dibujarFondo(const QString& ruta, int ancho, int alto) {
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter q(&imagen);
    q.setRenderHint(QPainter::Antialiasing);
    q.setRenderHint(QPainter::TextAntialiasing);
    if (!booDibujarImagen(q, ruta, QRectF(0, 0, ancho, alto))) return QImage();
    q.end();
    // Kept in the format it was drawn in: the PDF writer reads RGB32 as it
    // is, while any other format is first copied into ARGB32 by it.
    return imagen;
}

// The size in dots of the picture of a background of the given size (twips);
// empty when it is not drawn.
QSize tamanoFondo(double anchoTwips, double altoTwips) {
    const int ancho = qRound(anchoTwips / 1440.0 * kPuntosFondo);
    const int alto = qRound(altoTwips / 1440.0 * kPuntosFondo);
    if (ancho < 1 || alto < 1 || ancho > kMaxLadoFondo || alto > kMaxLadoFondo) return QSize();
    return QSize(ancho, alto);
}

// The pictures drawn, by file; only the printing thread uses the list. A
// picture being drawn in a thread of its own (PrepararPreimpresos) is taken
// when its first page needs it.
struct Fondo {
    QDateTime cambio;
    qint64 tamano = -1;
    QSize puntos;
    double anchoTwips = 0, altoTwips = 0;  // the file's own extent
    QImage imagen;
    std::shared_future<QImage> pendiente;
};

std::map<QString, Fondo>& fondos() {
    static std::map<QString, Fondo> f;
    return f;
}

// The key of a background's file: the same file named from the print file
// (relative to it) or from the definitions (in the backgrounds' folder) is
// one entry.
QString claveFondo(const QFileInfo& fi) { return QDir::cleanPath(fi.absoluteFilePath()); }

// The entry of a background still valid for the file as it is now (its
// date, size and picture size), or none.
Fondo* fondoVigente(const QFileInfo& fi, const QSize& puntos) {
    auto it = fondos().find(claveFondo(fi));
    if (it == fondos().end()) return nullptr;
    Fondo& f = it->second;
    if (f.cambio != fi.lastModified() || f.tamano != fi.size() || f.puntos != puntos) return nullptr;
    return &f;
}

Fondo& nuevoFondo(const QFileInfo& fi, const QSize& puntos, double anchoTwips, double altoTwips) {
    const QString clave = claveFondo(fi);
    if (fondos().size() >= kMaxFondos && !fondos().count(clave)) fondos().clear();
    Fondo& f = fondos()[clave];
    f = Fondo();
    f.cambio = fi.lastModified();
    f.tamano = fi.size();
    f.puntos = puntos;
    f.anchoTwips = anchoTwips;
    f.altoTwips = altoTwips;
    return f;
}

// The picture of an SVG background of the given size (twips), drawn anew
// when the file changed; a null picture when it cannot be drawn.
QImage imagenFondo(const QString& ruta, double anchoTwips, double altoTwips) {
    const QFileInfo fi(ruta);
    const QSize puntos = tamanoFondo(anchoTwips, altoTwips);
    if (puntos.isEmpty()) return QImage();
    if (Fondo* f = fondoVigente(fi, puntos)) {
        if (f->pendiente.valid()) {
            f->imagen = f->pendiente.get();
            f->pendiente = {};
        }
        if (!f->imagen.isNull()) return f->imagen;
        fondos().erase(claveFondo(fi));  // a picture that could not be drawn is not kept
        return QImage();
    }
    const QImage imagen = dibujarFondo(ruta, puntos.width(), puntos.height());
    if (imagen.isNull()) return QImage();
    nuevoFondo(fi, puntos, anchoTwips, altoTwips).imagen = imagen;
    return imagen;
}

// The extent in twips of an SVG background: that kept with its picture while
// the file is as it was when drawn, else read from the file.
bool booTamanoFondo(const QString& ruta, double& anchoTwips, double& altoTwips) {
    const QFileInfo fi(ruta);
    const auto it = fondos().find(claveFondo(fi));
    if (it != fondos().end()) {
        if (it->second.cambio == fi.lastModified() && it->second.tamano == fi.size()) {
            anchoTwips = it->second.anchoTwips;
            altoTwips = it->second.altoTwips;
            return true;
        }
    }
    return booTamanoImagen(ruta, anchoTwips, altoTwips);
}

}  // namespace

namespace {

// The threads drawing backgrounds ahead, until TerminarPreimpresos.
std::vector<std::future<void>>& tareasFondos() {
    static std::vector<std::future<void>> t;
    return t;
}

}  // namespace

void PrepararPreimpresos(const QStringList& rutas) {
    struct Encargo {
        QString ruta;
        QSize puntos;
        std::promise<QImage> imagen;
    };
    std::vector<Encargo> encargos;
    for (const QString& ruta : rutas) {
        const QString r = ruta.trimmed();
        if (!r.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) continue;
        const QFileInfo fi(r);
        double w, h;
        if (!fi.isFile() || !booTamanoImagen(r, w, h)) continue;
        const QSize puntos = tamanoFondo(w, h);
        if (puntos.isEmpty() || fondoVigente(fi, puntos)) continue;
        encargos.push_back(Encargo{r, puntos, {}});
        nuevoFondo(fi, puntos, w, h).pendiente = encargos.back().imagen.get_future().share();
    }
    if (encargos.empty()) return;
    // One thread draws them in the order given (that of the pages needing
    // them), so that the first is ready as soon as it can be.
    tareasFondos().push_back(std::async(std::launch::async, [encargos = std::move(encargos)]() mutable {
        for (Encargo& e : encargos) {
            try {
                e.imagen.set_value(dibujarFondo(e.ruta, e.puntos.width(), e.puntos.height()));
            } catch (...) {
                e.imagen.set_exception(std::current_exception());
            }
        }
    }));
}

void TerminarPreimpresos() {
    for (auto& [ruta, f] : fondos())
        if (f.pendiente.valid()) {
            f.imagen = f.pendiente.get();
            f.pendiente = {};
        }
    for (auto& t : tareasFondos()) t.wait();
    tareasFondos().clear();
    // A picture that could not be drawn is not kept.
    std::erase_if(fondos(), [](const auto& e) { return e.second.imagen.isNull(); });
}

void Impresora_ImprimirPreimpreso(const QString& ruta, bool& booError) {
    if (!QFileInfo(ruta.trimmed()).isFile()) {
        caja(QStringLiteral("Imprimir Preimpreso: No se encuentra: '") + ruta + QStringLiteral("'."));
        return;
    }
    try {
        QPainter& p = pagina();
        double w, h;
        const double k = dispositivoPorTwip();
        const QString r = ruta.trimmed();
        const bool svg = r.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
        if (!(svg ? booTamanoFondo(r, w, h) : booTamanoImagen(r, w, h))) throw vb::Error(481);
        const QRectF destino(0, 0, w * k, h * k);
        if (svg) {
            const QImage fondo = imagenFondo(r, w, h);
            if (fondo.isNull()) throw vb::Error(481);
            // Kept exact (no JPEG): thin frames and small captions.
            const bool sinPerdida = p.testRenderHint(QPainter::LosslessImageRendering);
            p.setRenderHint(QPainter::LosslessImageRendering);
            p.drawImage(destino, fondo);
            p.setRenderHint(QPainter::LosslessImageRendering, sinPerdida);
        } else if (!booDibujarImagen(p, r, destino)) {
            throw vb::Error(481);
        }
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("Impresora_ImprimirPreimpreso"));
        booError = true;
    }
}

void Impresora_ImprimirImagen(const QString& ruta, qint32 X, qint32 Y) {
    const QString r = ruta.trimmed();
    if (r.isEmpty() || !QFileInfo(r).isFile()) {
        // A form without its bar code is not a printed form: the job fails.
        caja(QStringLiteral("Imprimir Imagen: '") + ruta + QStringLiteral("'."));
        obj().trabajoFallido = true;
        return;
    }
    try {
        QPainter& p = pagina();
        qint32 w = 0, h = 0;
        double ancho, alto;
        if (B_FUN_IMAGEN::booObtenerTamanoBMP(r, w, h)) {
            ancho = w;
            alto = h;
        } else if (!booTamanoImagen(r, ancho, alto)) {
            throw vb::Error(481);
        }
        const double k = dispositivoPorTwip();
        if (!booDibujarImagen(p, r, QRectF(X * k, Y * k, ancho * k, alto * k))) throw vb::Error(481);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("Impresora_ImprimirImagen"));
        obj().trabajoFallido = true;
    }
}

void Impresora_ImprimirPictureConTransparencia(const QImage& imagen, qint32 X, qint32 Y) {
    try {
        if (imagen.isNull()) throw vb::Error(481);
        QPainter& p = pagina();
        // Destination AND source: white leaves the page as it is and grey
        // darkens it. Drawn as black with the darkness as opacity, which gives
        // the same result over white paper on every kind of printer.
        QImage img = imagen.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* px = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int claro = qMin(qRed(px[x]), qMin(qGreen(px[x]), qBlue(px[x])));
                px[x] = qRgba(0, 0, 0, (255 - claro) * qAlpha(px[x]) / 255);
            }
        }
        const double dpmX = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 3780;
        const double dpmY = imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() : 3780;
        const double k = dispositivoPorTwip();
        const double ancho = imagen.width() / dpmX * 1440.0 / 0.0254, alto = imagen.height() / dpmY * 1440.0 / 0.0254;
        p.drawImage(QRectF(X * k, Y * k, ancho * k, alto * k), img);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("Impresora_ImprimirPictureConTransparencia"));
        obj().trabajoFallido = true;
    }
}

void Impresora_ImprimirValor(IProcesadorImpresion* p_objPi, qint32 X, qint32 Y, const QString& tipo,
                             const QString& valor) {
    try {
        if (!p_objPi) throw vb::Error(vb::errObjectRequired);
        QPainter& p = pagina();
        p.setBackgroundMode(Qt::TransparentMode);
        QPaintDevice* dev = obj().printer.get();
        const double k = dispositivoPorTwip();
        const QString nombre = p_objPi->strTipoLetra();
        const double puntos = p_objPi->dblTamañoLetra() > 0 ? p_objPi->dblTamañoLetra() : 8.0;
        // Resolved once per job for each face and size.
        auto& fuentes = obj().fuentes;
        auto fv = fuentes.find({nombre, puntos});
        if (fv == fuentes.end()) {
            QFont f(nombre);
            f.setPointSizeF(puntos);
            f.setBold(false);
            f = ui::fuente(f);
            p.setFont(f);
            // A face the printer substituted gives way to COURIER at the same size.
            if (!p.fontInfo().family().trimmed().toUpper().startsWith(nombre.trimmed().toUpper())) {
                f.setFamily(QStringLiteral("COURIER"));
                f.setStyleHint(QFont::Courier);
                f = ui::fuente(f);
            }
            const QFontMetricsF m(f, dev);
            fv = fuentes.emplace(std::make_pair(nombre, puntos), ObjetoImpresora::FuenteValor{f, m.height(), m.ascent()})
                     .first;
        }
        p.setFont(fv->second.fuente);
        // The top of the text: Y + 10 + (161 - height of "["), so that the
        // bottom of the line lies 171 twips below Y whatever the size.
        const double altoTwips = fv->second.alto / k;
        const double a = std::nearbyint(161.0 - altoTwips);
        const double arriba = Y + 10 + a;
        const QString t = tipo.trimmed().toUpper();
        if (t == QStringLiteral("BMP")) {
            const QString ruta = valor.trimmed();
            if (ruta.isEmpty()) return;
            Impresora_ImprimirImagen(B_FUN_IMAGEN::strResolverRuta(ruta, obj().carpetaBase), X,
                                     qint32(std::nearbyint(arriba)));
            return;
        }
        QColor color = Qt::black;
        double ascenso = fv->second.ascenso;
        if (t == QStringLiteral("MBO")) {
            color = QColor(128, 128, 128);
            auto& marca = obj().fuenteMarca;
            if (!marca) {
                const QFont f = ui::fuente(QStringLiteral("Impact"), 14);
                marca = ObjetoImpresora::FuenteValor{f, 0, QFontMetricsF(f, dev).ascent()};
            }
            p.setFont(marca->fuente);
            ascenso = marca->ascenso;
        }
        QString texto = valor;
        texto.replace(u'#', u'\'');
        p.setPen(color);
        p.drawText(QPointF(X * k, arriba * k + ascenso), texto);
        p.setPen(Qt::black);
    } catch (const vb::Error& e) {
        caja(e.description(), QStringLiteral("Impresora_ImprimirValor"));
        obj().trabajoFallido = true;
    }
}

void Impresora_NuevaPagina(bool& booError) {
    ObjetoImpresora& o = obj();
    if (!o.printer) {
        caja(errImpresora.description(), QStringLiteral("Impresora_NuevaPagina"));
        booError = true;
        return;
    }
    // The page starts with its first drawing: one left empty before the end
    // of the job prints no sheet.
    if (o.painter) o.paginaPendiente = true;
    PrepararImpresora();
}

bool Impresora_FinDocumento() {
    ObjetoImpresora& o = obj();
    bool ok = !o.trabajoFallido;
    if (o.painter) {
        if (!o.painter->end()) ok = false;
        o.painter.reset();
        // The PDF file is whole only when every page reached it.
        auto* escritor = dynamic_cast<ui::EscritorPDF*>(o.printer.get());
        // A failed job leaves no PDF file behind, nor changes the one there.
        if (escritor && !ok) {
            escritor->Cancelar();
        } else if (escritor && !escritor->booCerrar()) {
            caja(errFicheroPDF(0).description(), QStringLiteral("Impresora_FinDocumento"));
            ok = false;
        }
    }
    o.paginaPendiente = false;
    o.trabajoFallido = false;
    return ok;
}

void setLoteSalidas(platform::LoteSalidas* p_Lote) { obj().lote = p_Lote; }

bool booTrabajoFallido() { return obj().trabajoFallido; }

QString strFalloFicheroPDF() { return falloFicheroPDF(); }

void MarcarTrabajoFallido() { obj().trabajoFallido = true; }

void Impresora_AbortarDocumento() {
    ObjetoImpresora& o = obj();
    if (o.painter) {
        if (auto* impresora = dynamic_cast<QPrinter*>(o.printer.get())) impresora->abort();
        o.painter->end();
        o.painter.reset();
        if (auto* escritor = dynamic_cast<ui::EscritorPDF*>(o.printer.get())) escritor->Cancelar();
    }
    o.paginaPendiente = false;
    o.trabajoFallido = false;
}

}  // namespace printengine::B_PRINTER
