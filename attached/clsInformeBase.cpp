/*
 * Prints a report of either a table or a running text on a paged device. The caller first sets the
 * data, the columns and the header lines, and Inicializar then does the whole print: it picks the
 * printer, opens the drawing surface lienzo_, runs LanzarInforme or LanzarTexto and closes the
 * document. Both runs count body lines against lineasPagina_ and call SaltarPagina when a page is
 * full. The Imprimir methods draw through lienzo_, so they are valid only while Inicializar runs.
 * Column totals build up inside the column entries as the rows are printed.
 */
#include "clsInformeBase.h"

#include <QDate>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "FInformes.h"
#include "Impresora.h"
#include "ZNG_STR.h"
#include "printfile/Impresoras.h"
#include "vb/Trap.h"
#include "ui/Fuentes.h"

namespace attached {

// The printer as the report sees it: lines of fixed-pitch text flowing from
// the top of the page, text at a place in twips, new pages, end of document.
class clsInformeBase::Lienzo {
public:
    // Takes ownership of the device, which lives as long as this surface.
    explicit Lienzo(std::unique_ptr<QPagedPaintDevice> p) : printer_(std::move(p)) {}
    ~Lienzo() { Fin(); }
    QPagedPaintDevice& printer() { return *printer_; }
    // Has to succeed before anything is drawn; false means that the device could not be opened for
    // painting.
    bool Empezar() {
        if (!painter_.begin(printer_.get())) return false;
        painter_.setBackgroundMode(Qt::TransparentMode);
        y_ = kMargen;
        return true;
    }
    // One line at the current place; the place moves down by the line's size
    // in points (single spacing, so that a full page of lines fits above the
    // footer).
    void Linea(bool negrita, const QString& texto, qint32 puntos) {
        painter_.setFont(fuente(negrita, puntos));
        // A point is 20 twips, so a 9 point line moves down 180. drawText takes the baseline,
        // which is why the move comes before the drawing: the first 9 point line of a page sits at
        // 100 + 180 = 280.
        const int y = y_ + puntos * 20;
        painter_.drawText(aDispositivo(kMargen), aDispositivo(y), texto);
        y_ = y;
    }
    // Leaves y_ alone, so a footer can be drawn at its fixed place however far the lines have
    // come.
    void TextoEn(qint32 x, qint32 y, const QString& texto, qint32 puntos) {
        painter_.setFont(fuente(false, puntos));
        painter_.drawText(aDispositivo(x), aDispositivo(y), texto);
    }
    void NuevaPagina() {
        printer_->newPage();
        y_ = kMargen;
    }
    // May be called twice: Inicializar ends the document early to check the result, and the
    // destructor calls it again for the paths that return before that.
    void Fin() {
        if (painter_.isActive()) painter_.end();
    }

private:
    // In twips, and used both as the left edge and as the starting height of a page.
    static constexpr int kMargen = 100;
    int aDispositivo(qint32 twips) const {
        // There are 1440 twips to the inch: at 600 dots an inch, 100 twips are 41.67 and round to
        // 42. The horizontal resolution serves both directions.
        return int(std::lround(double(twips) * printer_->logicalDpiX() / 1440.0));
    }
    // "Courier new"; "Courier" when the printer does not have it.
    QFont fuente(bool negrita, qint32 puntos) const {
        QFont f(QStringLiteral("Courier new"), puntos);
        f.setBold(negrita);
        // QFontInfo tells the font really found, not the one asked for, so a different family here
        // means that the wanted one is missing. The replacement is a new font and needs its weight
        // set again.
        if (!QFontInfo(f).family().trimmed().toUpper().startsWith(u"COURIER NEW")) {
            f = QFont(QStringLiteral("Courier"), puntos);
            f.setStyleHint(QFont::TypeWriter);
            f.setFixedPitch(true);
            f.setBold(negrita);
        }
        return ui::fuente(f);
    }
    // Declared before the painter so that it is destroyed after it: a painter must not outlive the
    // device it paints on.
    std::unique_ptr<QPagedPaintDevice> printer_;
    QPainter painter_;
    int y_ = kMargen;
};

clsInformeBase::clsInformeBase()
    : colDatos_(vb::Collection::create()),
      colColumnas_(vb::Collection::create()),
      colCabecera_(vb::Collection::create()) {}

clsInformeBase::~clsInformeBase() = default;

void clsInformeBase::Datos(vb::CollectionRef p_colDatos) {
    // A null reference becomes an empty collection, so colDatos_ can be counted without a test.
    colDatos_ = p_colDatos ? p_colDatos : vb::Collection::create();
}

// The order of the calls is the order on paper: value c of a row goes to column c.
void clsInformeBase::AddCol(const QString& p_strTitulo, qint16 p_intAncho, qint32 p_Alin, qint32 p_Tipo,
                            qint32 p_Alin_Tit, bool p_booTotal) {
    vb::Trap trap(QString{});
    trap.step([&] {
        FInformes::AgregarColumna(*colColumnas_, p_strTitulo, p_intAncho, p_Alin, p_Tipo, p_Alin_Tit,
                                  p_booTotal);
    });
}

void clsInformeBase::AddLineaCabecera() {
    FInformes::AgregarLineaCabecera(*colCabecera_);
}

void clsInformeBase::AddItemCabecera(const QString& p_strValor, qint16 p_intTama) {
    vb::Trap trap(QString{});
    trap.step([&] {
        // An item needs a line to stand on, so AddLineaCabecera comes first; without one the error
        // ends this step and nothing is added.
        if (colCabecera_->Count() == 0) throw vb::Error(vb::errSubscript);
        FInformes::AgregarItemCabecera(*colCabecera_, p_strValor, p_intTama);
    });
}

// A blank name, or one that is not installed, falls through to the default printer. lienzo_ is
// replaced only once a device is in hand; with no device the result is false and nothing is
// printed.
bool clsInformeBase::booPrepararImpresora() {
    vb::Trap trap(QStringLiteral("Error Impresora"));
    bool ok = false;
    trap.step([&] {
        namespace I = printengine::Impresoras;
        std::unique_ptr<QPagedPaintDevice> p;
        const QString nombre = strImpresora.trimmed();
        if (!nombre.isEmpty()) {
            // The "PDF file" printer is always installed; a real one is found
            // by its name without regard to case.
            if (I::booEsNombrePDF(nombre) || !I::strImpresoraInstalada(nombre).isEmpty())
                p = I::impresoraPorNombre(nombre);
        }
        if (!p) p = printengine::impresoraPredeterminada(strTitulo);
        if (!p) return;
        // Set before painting begins, so that the first page already has it.
        p->setPageOrientation(Orientacion == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        lienzo_ = std::make_unique<Lienzo>(std::move(p));
        ok = true;
    });
    return ok && !trap.failed();
}

void clsInformeBase::Inicializar() {
    vb::Trap trap(QStringLiteral("Inicializar Informe"));
    if (!booPrepararImpresora()) return;
    // Body lines per page, landscape or portrait. It has to be set before either run, since both
    // divide by it.
    lineasPagina_ = Orientacion == 2 ? 40 : 65;
    // Returns before the document is begun, so no blank page comes out.
    if (!ModoTexto && colDatos_->Count() == 0) return;  // an empty table prints nothing
    if (!lienzo_->Empezar()) {
        trap.fail(QStringLiteral("No se pudo empezar el documento en la impresora."));
        return;
    }
    trap.step([&] {
        if (ModoTexto)
            LanzarTexto();
        else
            LanzarInforme();
    });
    // The document is closed before it is checked, because the output is complete only then.
    lienzo_->Fin();
    // A PDF file that missed a write is no report: it goes, and a box says why.
    const bool completa = printengine::Impresoras::booImpresionCompleta(lienzo_->printer());
    if (!trap.failed() && completa) printengine::AvisarSalida(lienzo_->printer());
    // Releases the device; a new print prepares another one.
    lienzo_.reset();
}

void clsInformeBase::ImprimirLineaSubrayado() {
    lienzo_->Linea(true, QString(lngAnchoRegla(), u'_'), 9);
}
void clsInformeBase::ImprimirLineasGuiones() {
    lienzo_->Linea(true, QString(lngAnchoRegla(), u'-'), 9);
}
void clsInformeBase::ImprimirLineasEnBlanco(qint32 p_lngNumero) {
    for (qint32 i = 0; i < p_lngNumero; ++i) lienzo_->Linea(true, QString(), 9);
}

// Printed on the first page and again by SaltarPagina on the following ones. Its lines do not
// count towards lineasPagina_, which limits the body alone.
void clsInformeBase::ImprimirCabecera() {
    vb::Trap trap(QStringLiteral("Imprimir Cabecera"));
    trap.step([&] {
        ImprimirLineasEnBlanco(1);
        lienzo_->Linea(true, strTitulo, 16);
        ImprimirLineasEnBlanco(1);
        lienzo_->Linea(true, strSubTitulo, 12);
        ImprimirLineasEnBlanco(1);
        for (int l = 1; l <= colCabecera_->Count(); ++l) {
            const auto linea = colCabecera_->Sub(l);
            QString texto;
            for (int i = 1; i <= linea->Count(); ++i) {
                const auto item = linea->Sub(i);
                // Each item is padded to its own width and followed by a blank, so equal widths
                // line up from one header line to the next.
                texto +=
                    FInformes::strJustificar(item->Text(QStringLiteral("VAL")), FInformes::ALIN_IZQUIERDA,
                                             item->Item(QStringLiteral("TAM")).toLong()) +
                    u' ';
            }
            lienzo_->Linea(true, texto, 9);
            ImprimirLineasEnBlanco(1);
        }
        if (ModoTexto) {
            ImprimirLineaSubrayado();
            ImprimirLineasEnBlanco(1);
        } else {
            ImprimirLineasEnBlanco(2);
            QString titulos;
            for (int c = 1; c <= colColumnas_->Count(); ++c) {
                const auto col = colColumnas_->Sub(c);
                // Titles have their own alignment but share the width and the 8 point size of the
                // rows, which keeps them above their columns.
                titulos += FInformes::strJustificar(col->Text(QStringLiteral("TITULO")),
                                                    col->Item(QStringLiteral("ALINTIT")).toLong(),
                                                    col->Item(QStringLiteral("ANCHO")).toLong()) +
                           u' ';
            }
            lienzo_->Linea(true, titulos, 8);
            ImprimirLineaSubrayado();
        }
    });
}

void clsInformeBase::ImprimirFila(const vb::Collection& p_colFila) {
    QString linea;
    for (int c = 1; c <= colColumnas_->Count(); ++c) {
        const auto col = colColumnas_->Sub(c);
        // A row shorter than the columns is filled up with empty values.
        const vb::Variant valor = c <= p_colFila.Count() ? p_colFila.Item(c) : vb::Variant(QString());
        try {
            linea +=
                FInformes::strJustificar(
                    FInformes::strFormatear(col->Item(QStringLiteral("TIPO")).toLong(), valor),
                    col->Item(QStringLiteral("ALIN")).toLong(), col->Item(QStringLiteral("ANCHO")).toLong()) +
                u' ';
            // The text is added to the line before the sum, so a value that formats but cannot be
            // summed is still printed. The running total is kept in the column entry and carries
            // on over page breaks until ImprimirTotales reads it.
            if (col->Item(QStringLiteral("TOTCOL")).toBool()) {
                const vb::Currency total = col->Item(QStringLiteral("TOT")).toCurrency() + FInformes::curValor(valor);
                col->Item(QStringLiteral("TOT")) = vb::Variant(total);
            }
        } catch (const vb::Error&) {
            // A value that does not read goes on without a message.
        }
    }
    lienzo_->Linea(false, linea, 8);
    // A row takes two lines with its dashes, which is the 2 that LanzarInforme adds for it.
    ImprimirLineasGuiones();
}

// Uses four lines: rule, blank, totals, blank. LanzarInforme adds the same 4, so the two have to
// change together.
void clsInformeBase::ImprimirTotales() {
    ImprimirLineaSubrayado();
    ImprimirLineasEnBlanco(1);
    QString linea;
    for (int c = 1; c <= colColumnas_->Count(); ++c) {
        const auto col = colColumnas_->Sub(c);
        const bool totalizada = col->Item(QStringLiteral("TOTCOL")).toBool();
        QString texto;
        if (totalizada) {
            texto = FInformes::strFormatear(col->Item(QStringLiteral("TIPO")).toLong(),
                                            col->Item(QStringLiteral("TOT")));
            // A total whose formatted text is just "0" is left blank.
            if (texto == QStringLiteral("0")) texto.clear();
        } else if (Pos_Total == 0) {
            Pos_Total = qint16(c);
        }
        const qint32 ancho = col->Item(QStringLiteral("ANCHO")).toLong();
        // The label replaces whatever the column would show, so a position set on a totalled
        // column hides its sum.
        if (c == Pos_Total)
            linea += FInformes::strJustificar(Literal_Total, FInformes::ALIN_CENTRADA, ancho) + u' ';
        else
            linea +=
                FInformes::strJustificar(texto, col->Item(QStringLiteral("ALIN")).toLong(), ancho) + u' ';
    }
    lienzo_->Linea(true, linea, 9);
    ImprimirLineasEnBlanco(1);
}

// Rule and text stand at fixed heights in twips, the text 300 below the rule, so the footer does
// not depend on how many lines were printed.
void clsInformeBase::ImprimirPie(qint32 p_lngPagina, qint32 p_lngTotal) {
    const bool apaisado = Orientacion == 2;
    lienzo_->TextoEn(100, apaisado ? 10500 : 15500, QString(lngAnchoRegla(), u'_'), 9);
    QString pie = strLineaPie;
    // A footer line set by the caller replaces the whole default, page numbers included. Otherwise
    // page 2 of 5 ends in "2 / 5", with date order and page word following the language.
    if (pie.isEmpty()) {
        const bool eus = strIdioma == QStringLiteral("EUS");
        pie =
            QDate::currentDate().toString(eus ? QStringLiteral("yyyy/MM/dd") : QStringLiteral("dd/MM/yyyy")) +
            QString(apaisado ? 125 : 80, u' ') + (eus ? QStringLiteral("Orr. ") : QStringLiteral("Pág. ")) +
            QString::number(p_lngPagina) + QStringLiteral(" / ") + QString::number(p_lngTotal);
    }
    lienzo_->TextoEn(100, apaisado ? 10800 : 15800, pie, 9);
}

// The footer comes first, as it belongs to the page being left and needs the old number. After
// page 1 of 3 is closed with "1 / 3", the header is printed on the new sheet, the line count is 0
// and the page is 2.
void clsInformeBase::SaltarPagina(qint32& p_lngPagina, qint32 p_lngTotal, qint32& p_lngLineas) {
    ImprimirPie(p_lngPagina, p_lngTotal);
    lienzo_->NuevaPagina();
    ImprimirCabecera();
    p_lngLineas = 0;
    ++p_lngPagina;
}

void clsInformeBase::LanzarInforme() {
    vb::Trap trap(QStringLiteral("Lanzar Informe"));
    trap.step([&] {
        ImprimirCabecera();
        qint32 pagina = 1;
        const qint32 total = (2 * colDatos_->Count() - 1 + lineasPagina_ - 1) / lineasPagina_;
        qint32 lineas = 0;
        for (int f = 1; f <= colDatos_->Count(); ++f) {
            // Tested before a row, so its text and dashes stay together. With 65 lines, row 33
            // starts at 64 and is still printed; row 34 finds 66 and opens the next page.
            if (lineas >= lineasPagina_) SaltarPagina(pagina, total, lineas);
            ImprimirFila(*colDatos_->Sub(f));
            lineas += 2;
        }
        ImprimirTotales();
        lineas += 4;
        // Fills the rest of the body: 10 rows in portrait use 20 + 4 lines, leaving 65 - 26 = 39
        // blank ones. The lower bound of 0 covers a page that is already full.
        ImprimirLineasEnBlanco(std::max(0, lineasPagina_ - (lineas + 2)));
        ImprimirPie(pagina, total);
    });
}

// Takes one line off the front and returns what remains; an empty result means that the text is
// used up.
QString clsInformeBase::strPartirLineaTexto(const QString& p_strTexto, qint32 p_lngAncho, QString& p_strLinea) {
    const QString primeros = p_strTexto.left(p_lngAncho);
    const int cr = primeros.indexOf(u'\r');
    // Looked for before the length, or a short text with a break in it would come out as one line.
    // Two characters are skipped, so breaks in the text have to be CR LF.
    if (cr >= 0) {
        p_strLinea = p_strTexto.left(cr);
        return p_strTexto.mid(cr + 2);
    }
    if (p_strTexto.size() <= p_lngAncho) {
        p_strLinea = p_strTexto;
        return QString();
    }
    // With width 10, "uno dos tres cuatro" breaks after the blank at position 7: the line is "uno
    // dos " and "tres cuatro" remains. Without a blank the cut falls at the full width.
    const int blanco = primeros.lastIndexOf(u' ');
    if (blanco >= 0) {
        p_strLinea = p_strTexto.left(blanco + 1);
        return p_strTexto.mid(blanco + 1);
    }
    p_strLinea = primeros;
    return p_strTexto.mid(p_lngAncho);
}

QString clsInformeBase::ImprimirLineaTexto(const QString& p_strTexto, qint32 p_lngAncho) {
    QString linea;
    const QString resto = strPartirLineaTexto(p_strTexto, p_lngAncho, linea);
    lienzo_->Linea(false, linea, 9);
    return resto;
}

qint32 clsInformeBase::CalcularNumLineas(const QString& p_strTexto, qint32 p_lngAncho) {
    vb::Trap trap(QStringLiteral("Calcular nºlíneas"));
    qint32 n = 0;
    trap.step([&] {
        // A width of 0 would take nothing off the text and the loop below would not end. After the
        // error the count returned is 0.
        if (p_lngAncho < 1) throw vb::Error(11);  // division by zero
        // Counted as the lines are broken when printed, so that the page
        // total never falls short of the pages printed.
        // An empty text is one empty line: its page is page 1 of 1.
        QString resto = p_strTexto;
        QString linea;
        do {
            resto = strPartirLineaTexto(resto, p_lngAncho, linea);
            ++n;
        } while (!resto.isEmpty());
    });
    return n;
}

void clsInformeBase::LanzarTexto() {
    vb::Trap trap(QStringLiteral("Lanzar Texto"));
    trap.step([&] {
        ImprimirCabecera();
        // Counting and printing have to use this same width, or the page total would not match the
        // pages.
        const qint32 ancho = Orientacion == 2 ? 130 : 100;
        // Rounded up: 130 lines at 65 a page give 194 / 65 = 2, and 131 lines give 195 / 65 = 3.
        const qint32 total = (CalcularNumLineas(m_Texto, ancho) + lineasPagina_ - 1) / lineasPagina_;
        qint32 pagina = 1;
        qint32 lineas = 0;
        QString resto = m_Texto;
        // An empty text skips the loop and still gets its header and a footer with "1 / 1". Each
        // pass prints one line, so a page holds exactly lineasPagina_ of them.
        while (!resto.isEmpty()) {
            if (lineas >= lineasPagina_) SaltarPagina(pagina, total, lineas);
            resto = ImprimirLineaTexto(resto, ancho);
            ++lineas;
        }
        ImprimirLineasEnBlanco(std::max(0, lineasPagina_ - (lineas + 2)));
        ImprimirPie(pagina, total);
    });
}

}  // namespace attached
