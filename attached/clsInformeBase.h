#pragma once
// A plain report printed straight on a printer in a fixed-pitch font: a
// title block with optional header lines, then either a table (one line per
// data row with a dashed rule under it, a totals line at the end) or a free
// text broken into lines; on every page a footer with the date and "page n /
// total" (or a fixed footer text). Configure, add columns and header lines,
// hand in the data, then Inicializar prints it all.
#include <QString>
#include <memory>

#include "vb/Collection.h"

namespace attached {

class clsInformeBase {
public:
    clsInformeBase();
    ~clsInformeBase();

    QString strTitulo;
    QString strSubTitulo;
    QString Literal_Total;
    qint16 Pos_Total = 0;    // 1-based column of Literal_Total; 0 = the first column not totalled
    QString strLineaPie;     // a fixed footer text in place of date and page number
    qint32 Orientacion = 1;  // 1 portrait, 2 landscape
    bool ModoTexto = false;  // print m_Texto as running text
    QString m_Texto;
    QString strIdioma;     // "EUS" Basque footer, anything else Spanish
    QString strImpresora;  // printer name ("PDF:<path>" for a PDF file); empty: the current printer

    // The table's rows (each a collection of values in column order); kept by reference.
    void Datos(vb::CollectionRef p_colDatos);
    void Inicializar();
    void AddCol(const QString& p_strTitulo, qint16 p_intAncho, qint32 p_Alin, qint32 p_Tipo,
                qint32 p_Alin_Tit, bool p_booTotal);
    void AddLineaCabecera();
    void AddItemCabecera(const QString& p_strValor, qint16 p_intTama);

    // Lines per page: 65 portrait, 40 landscape (65 until Inicializar runs).
    qint32 lngLineasPagina() const { return lineasPagina_; }
    // The number of lines a text takes at a line width, broken as printed.
    static qint32 CalcularNumLineas(const QString& p_strTexto, qint32 p_lngAncho);
    // The first line of a text at a line width, into p_strLinea: up to a
    // carriage return (the text goes on after its CR LF), else the whole text
    // when it fits, else up to and with the last space of the first width
    // characters, else those characters. Returns the rest of the text.
    static QString strPartirLineaTexto(const QString& p_strTexto, qint32 p_lngAncho, QString& p_strLinea);

private:
    class Lienzo;
    bool booPrepararImpresora();
    void LanzarInforme();
    void LanzarTexto();
    void ImprimirCabecera();
    void ImprimirFila(const vb::Collection& p_colFila);
    void ImprimirTotales();
    void ImprimirPie(qint32 p_lngPagina, qint32 p_lngTotal);
    void ImprimirLineaSubrayado();
    void ImprimirLineasGuiones();
    void ImprimirLineasEnBlanco(qint32 p_lngNumero);
    // The page's foot, a new page and its heading; the next page's number,
    // no line printed on it yet.
    void SaltarPagina(qint32& p_lngPagina, qint32 p_lngTotal, qint32& p_lngLineas);
    QString ImprimirLineaTexto(const QString& p_strTexto, qint32 p_lngAncho);
    qint32 lngAnchoRegla() const { return Orientacion == 2 ? 150 : 118; }

    vb::CollectionRef colDatos_;
    vb::CollectionRef colColumnas_;
    vb::CollectionRef colCabecera_;
    qint32 lineasPagina_ = 65;
    std::unique_ptr<Lienzo> lienzo_;
};

}  // namespace attached
