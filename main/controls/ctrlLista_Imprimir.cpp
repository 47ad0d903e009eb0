// The list control: the printed listing of every record of its result, in a
// fixed-pitch font: a title block with date, time and model, a bold header
// between separators, numbered rows with a one-character mark and a bold
// line of column totals.
#include "ZNG_IMP.h"
#include "controls/basLista.h"
#include "controls/ctrlLista.h"
#include "platform/Program.h"
#include "ui/MessageSink.h"
#include "vb/Trap.h"

#include <QApplication>
#include <QDateTime>

namespace controls {

namespace {

const QString CINCO = QStringLiteral("     ");

// Both helpers pad and do not cut: a text already long enough comes back whole. derecha("12", 5)
// gives three spaces and then "12".
QString izquierda6(const QString& t) { return t.size() >= 6 ? t : t + QString(6 - t.size(), u' '); }
QString derecha(const QString& t, int c) { return t.size() >= c ? t : QString(c - t.size(), u' ') + t; }

}  // namespace

void ctrlLista::cmdImprimirLista_Click() {
    // BeforePrint is raised ahead of the record check, so a result changed by its handler is the
    // one tested and printed.
    ev().BeforePrint();
    // A list without records has nothing to print.
    if (!rstLista_ || rstLista_->RecordCount() == 0) return;
    QCoreApplication::processEvents();
    const ui::Answer r = ui::msgBox(strTexto(19), ui::Icon::None, ui::Buttons::YesNo, strTituloImpresion,
                                    platform::appTitle(), 1);
    if (r != ui::Answer::Yes) return;
    const vb::CollectionRef filas = colLeerRegistros(rstLista_.get(), -1);
    QString documento = platform::appTitle();
    // A text of spaces counts as missing: title "  " with subtitle "Clientes" names the document
    // "Clientes". With both blank the application title stays.
    if (!strTituloImpresion.trimmed().isEmpty())
        documento = strTituloImpresion;
    else if (!strSubTituloImpresion.trimmed().isEmpty())
        documento = strSubTituloImpresion;
    screens::ZNG_IMP::Printer().setDocumento(documento);
    vb::Trap t;
    // TipoImpresion 0 asks for horizontal printing, which reaches the printer as orientation 2;
    // other values give 1.
    if (!t.silent([&] { ImprimirListView(filas, TipoImpresion == 0, intTamañoFuenteImpresion); }))
        basLista::MostrarError(t.lastError()->description(), QStringLiteral("ctrlLista.cmdImprimirLista_Click"));
}

// Works in two passes: the first reads the rows, measures the formatted cells and adds up the
// totals, the second prints. Printing has to wait because header, rows and totals share ancho,
// which is final only after the last row and the totals are measured.
void ctrlLista::ImprimirListView(const vb::CollectionRef& p_colFilas, bool p_booHorizontal, qint32 p_lngTama) {
    auto caja = [&](const vb::Error& e) {
        ui::msgBox(e.description(), ui::Icon::Information, ui::Buttons::Ok, QStringLiteral("Imprimir ListView"),
                   platform::appTitle());
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto& impresora = screens::ZNG_IMP::Printer();
    impresora.setOrientacion(p_booHorizontal ? 2 : 1);

    // columnas counts from 0 and Definicion_ from 1, so column j belongs to item j + 1 of a row;
    // ancho, total and tipo run parallel to it. Without a definition n is 0 and the rows carry
    // just their number and mark.
    std::vector<clsControlListaRef> columnas;
    for (int j = 1; Definicion_ && j <= Definicion_->Count(); ++j)
        columnas.push_back(Definicion_->Item(j).asObjectOf<clsControlLista>());
    const size_t n = columnas.size();
    std::vector<qint32> ancho(n);
    std::vector<vb::Currency> total(n);
    std::vector<qint16> tipo(n);
    for (size_t j = 0; j < n; ++j) {
        ancho[j] = columnas[j]->intMaxLong;
        tipo[j] = booTipo(columnas[j]->strOrigenDato);
    }
    // The text a cell prints: amounts and percentages formatted.
    auto formatear = [&](const QString& v, size_t j) {
        if (tipo[j] == 3) return basLista::strFormatoNumero(v, 2);
        // The last character of strTipoDato supplies the number passed here: a text ending in "4"
        // passes 4, and one that ends in no digit passes 0, because toInt then yields 0.
        if (tipo[j] == 4) return basLista::strFormatoNumero(v, QString(columnas[j]->strTipoDato.right(1)).toInt());
        return v;
    };

    struct Linea {
        QString marca;
        QStringList celdas;
    };
    std::vector<Linea> filas;
    QString marca;
    const int nFilas = p_colFilas ? p_colFilas->Count() : 0;
    for (int r = 1; r <= nFilas; ++r) {
        vb::CollectionRef fila = p_colFilas->Sub(r);
        ev().BeforeShow(fila, marca);
        Linea l{marca, {}};
        for (size_t j = 0; j < n; ++j) {
            QString v;
            // A missing or short row gives empty cells instead of an error: with 5 columns and 3
            // items the last two stay blank.
            if (fila && int(j + 1) <= fila->Count()) {
                v = basLista::strValor(fila->Item(int(j + 1)));
            }
            // Widths are measured on what prints, so that no amount is cut.
            ancho[j] = std::max<qint32>(ancho[j], qint32(formatear(v, j).size()));
            if (colTotalesImpresion) {
                for (int k = 1; k <= colTotalesImpresion->Count(); ++k) {
                    // A total finds its column by field name, ignoring outer spaces and letter
                    // case, so " importe" matches "IMPORTE".
                    if (colTotalesImpresion->Text(k).trimmed().toUpper() != columnas[j]->strOrigenDato.trimmed().toUpper() ||
                        v.trimmed().isEmpty())
                        continue;
                    vb::Currency c;
                    // The raw value is parsed, with a point as decimal separator, not the
                    // formatted text. A value that does not parse shows a message and stays out of
                    // the sum, but its row still prints.
                    if (!vb::Currency::tryParse(v.trimmed(), c, u'.')) {
                        caja(vb::Error(vb::errTypeMismatch));
                        continue;
                    }
                    // Rounding comes before adding, so the total agrees with amounts shown to two
                    // decimals: 1.005 twice gives 1.01 + 1.01 = 2.02, not 2.01.
                    total[j] += c.roundedHalfUp(2);
                }
            }
            l.celdas << v;
        }
        filas.push_back(std::move(l));
    }

    const bool hayTotales = nFilas > 0 && colTotalesImpresion && colTotalesImpresion->Count() > 0;
    QStringList totales;
    for (size_t j = 0; j < n; ++j) {
        // A zero sum becomes an empty text, which also keeps the columns without a total blank.
        const QString t = total[j].isZero() ? QString() : basLista::strFormatoNumero(total[j].toString(), 2);
        // A total can be longer than its cells, so the width grows once more, before parte builds
        // the first line.
        if (hayTotales) ancho[j] = std::max<qint32>(ancho[j], qint32(t.size()));
        totales << t;
    }

    auto parte = [&](const QStringList& celdas, bool cabecera, bool esTotal) {
        QString s;
        for (size_t j = 0; j < n; ++j) {
            if (columnas[j]->lngAncho <= 0) continue;
            // Totals arrive already formatted and labels are plain text; only the cells of rows,
            // kept raw in Linea, are formatted here.
            const QString c = esTotal ? celdas.value(int(j)) : cabecera ? celdas.value(int(j)) : formatear(celdas.value(int(j)), j);
            const qint16 alin = esTotal ? 1 : qint16(lngAlinearColumna(columnas[j]->strAlineacion));
            s += u' ' + basLista::strAjustar(c, 31, alin, ancho[j]);
        }
        return s;
    };

    QStringList etiquetas;
    for (const auto& c : columnas) etiquetas << c->strEtiqueta;
    const QString cabecera = parte(etiquetas, true, false);
    const QString separador(cabecera.size() + 10, u'-');
    screens::ZNG_IMP::ImprimirCadena(true, separador, p_lngTama);
    // The title decides the whole block: without it the date, time, model and subtitle are not
    // printed either.
    if (!strTituloImpresion.isEmpty()) {
        ImprimirTitulo(separador, p_lngTama);
        screens::ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
        screens::ZNG_IMP::ImprimirCadena(true, separador, p_lngTama);
    }
    screens::ZNG_IMP::ImprimirCadena(true, CINCO + cabecera, p_lngTama);
    screens::ZNG_IMP::ImprimirCadena(true, separador, p_lngTama);
    screens::ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
    for (size_t r = 0; r < filas.size(); ++r) {
        // The row number is never cut: a cut number names another row.
        QString numero = QString::number(r + 1);
        // From row 10000 on the number keeps its five digits and moves its line one place to the
        // right.
        if (numero.size() < 4) numero = basLista::strAjustar(numero, 31, 1, 4);
        screens::ZNG_IMP::ImprimirCadena(
            false, numero + u'.' + basLista::strAjustar(filas[r].marca, 31, 0, 1) + parte(filas[r].celdas, false, false),
            p_lngTama);
    }
    if (hayTotales) {
        screens::ZNG_IMP::ImprimirCadena(true, QString(), p_lngTama);
        screens::ZNG_IMP::ImprimirCadena(true, separador, p_lngTama);
        screens::ZNG_IMP::ImprimirCadena(true, CINCO + parte(totales, false, true), p_lngTama);
        screens::ZNG_IMP::ImprimirCadena(true, separador, p_lngTama);
    }
    impresora.EndDoc();
    QApplication::restoreOverrideCursor();
}

void ctrlLista::ImprimirTitulo(const QString& p_strSeparador, qint32 p_lngTama) {
    const qint32 L = qint32(p_strSeparador.size());
    const QDateTime ahora = QDateTime::currentDateTime();
    const QString fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = ahora.toString(QStringLiteral("HH:mm:ss"));
    // The date's 10 characters are the least width for the values. A model of 14 widens c to 14,
    // so the date gets 4 leading spaces and the time 6.
    int c = int(fecha.size());
    if (strTituloModelo.size() > c) c = int(strTituloModelo.trimmed().size());
    auto lineaValor = [&](int k, const QString& valor) {
        return basLista::strAjustar(izquierda6(strTexto(k)) + QStringLiteral(": ") + derecha(valor, c), 31, 1, L);
    };
    screens::ZNG_IMP::ImprimirCadena(true, lineaValor(20, fecha), p_lngTama);
    const QString lineaHora = lineaValor(21, hora);
    const QString U = strTituloImpresion.trimmed().toUpper();
    // Title and time share one line: the title replaces the start of lineaHora and the rest keeps
    // its place. With L = 80 and a title of 20, 10 spaces and the title are followed by lineaHora
    // from position 30. A title longer than L - 10 loses the indent.
    const QString titulo = U.size() + 10 <= L ? QString(10, u' ') + U + lineaHora.mid(U.size() + 10)
                                              : U + lineaHora.mid(U.size());
    screens::ZNG_IMP::ImprimirCadena(true, titulo, p_lngTama);
    screens::ZNG_IMP::ImprimirCadena(true, lineaValor(22, strTituloModelo), p_lngTama);
    const QString sub = strSubTituloImpresion.trimmed();
    if (!sub.isEmpty()) {
        QString s = basLista::strAjustar(sub.toUpper(), 31, 0, L);
        if (sub.size() + 10 <= L) s = QString(10, u' ') + s;
        screens::ZNG_IMP::ImprimirCadena(true, s, p_lngTama);
    }
}

}  // namespace controls
