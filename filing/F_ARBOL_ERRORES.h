#pragma once
// The modal window of the error tree: one node per group and per error line,
// a printer list and a print button that prints the tree as a fixed-width
// listing (110 columns, wrapped lines, 78 lines a page under an 8-line header).
#include "vb/Collection.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QPagedPaintDevice;

namespace printengine {
class clsGesMSG;
}

namespace filing {

class F_ARBOL_ERRORES : public QDialog {
    Q_OBJECT
public:
    // Loads the window from the groups (at most kMaxGrupos of them).
    F_ARBOL_ERRORES(printengine::clsGesMSG& p_objGestorMensajes, vb::CollectionRef p_colErrores,
                    const QString& p_strModelo, QWidget* parent = nullptr);

    qint32 lngTamaLetraListado = 8;

    static constexpr int kMaxGrupos = 1000;
    static constexpr int kMaxNodosListado = 5000;
    static constexpr int kAnchoListado = 110;
    static constexpr int kLineasPagina = 78;

    // One node of the tree as the listing sees it: its level (0 top) and text.
    struct Nodo {
        int nivel;
        QString texto;
    };
    // The text of an error line: "field: message 'value'", missing parts
    // leaving no extra blanks.
    static QString strTextoError(const QString& p_strMensaje, const QString& p_strCampo, const QString& p_strValor);
    // The listing lines of the nodes, in the order they were added.
    static QStringList lineasListado(const std::vector<Nodo>& p_Nodos);
    // The 1-based position to cut a line at: the last blank at or before
    // p_lngLimite, or p_lngLimite when there is none.
    static int lngCalcularPosicionCorte(const QString& p_strLinea, int p_lngLimite);
    static QStringList SepararEnTrozos(const QString& p_strTexto, int p_lngAncho);
    // The 8 header lines of a page.
    static QStringList Cabecera(const QString& p_strIdioma, const QString& p_strTitulo, const QString& p_strFecha,
                                const QString& p_strHora, int p_intPagina, int p_intPaginas,
                                const QString& p_strModelo);
    // Every printed line, page headers included, pages split by a form feed
    // ("\f" as its own entry).
    QStringList lineasImpresas(const QString& p_strFecha, const QString& p_strHora) const;

    QTreeWidget* Arbol() const { return arbol_; }
    QComboBox* cboImpresoras() const { return cboImpresoras_; }
    QPushButton* cmdImprimir() const { return cmdImprimir_; }

public slots:
    void Imprimir();

private:
    std::vector<Nodo> nodosEnOrden() const;

    printengine::clsGesMSG& msg_;
    vb::CollectionRef colErrores_;
    QString strModelo_;
    QTreeWidget* arbol_;
    QComboBox* cboImpresoras_;
    QPushButton* cmdImprimir_;
    QPushButton* cmdSalir_;
    // Nodes in the order they were added, with their levels.
    std::vector<std::pair<QTreeWidgetItem*, int>> orden_;
};

// How ImprimirLineas fits the lines to the page.
enum class AjusteLineas {
    // The font as given; what passes the right edge is lost, and a full page
    // goes on on a new one.
    Ninguno,
    // The font shrinks so that the widest line fits; a full page goes on on
    // a new one.
    Ancho,
    // The lines carry their own pages ("\f" entries): the font shrinks so
    // that the widest line and the longest page fit.
    Paginas,
};

// Prints lines in a fixed-width font on the printer, a "\f" entry starting a
// new page. False when nothing could be printed.
bool ImprimirLineas(QPagedPaintDevice& p_Impresora, const QStringList& p_Lineas, double p_dblPuntos,
                    AjusteLineas p_Ajuste);

}  // namespace filing
