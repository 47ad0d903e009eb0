#pragma once
// Takes over one list control (a QTreeWidget shown as a table) for a form:
// columns defined once (hidden ones included), rows from collections of cell
// values, sorting by a header click with a "+"/"-" mark behind the sorted
// column's title, selection and check-box queries, the row to select after a
// deletion, the column widths and sort state kept per list in an INI file,
// and a fixed-width text listing of the rows for the printer or a file.
//
// Widths are in twips (1/1440 inch), as the layout files hold them.
#include "vb/Collection.h"

#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace printengine {

class clsListView : public vb::Object {
public:
    // The backup library's reduced build keeps no sort state in its layout
    // file (only "Columnas" and the widths); its callers also use the
    // three-argument Conectar and the booAgregarFila that takes an image index.
    enum class Construccion { Completa, CopiaSeguridad };

    explicit clsListView(Construccion construccion = Construccion::Completa);
    ~clsListView() override;

    // List name: prefixes the layout file's sections ("<name> - Configuracion").
    const QString& strNombre() const { return strNombre_; }
    void setStrNombre(const QString& v) { strNombre_ = v; }
    // Layout file; by default "<program folder>/<control name>.INI".
    const QString& strFicheroConfiguracion() const { return strFicheroConfiguracion_; }
    void setStrFicheroConfiguracion(const QString& v) { strFicheroConfiguracion_ = v; }
    // Descriptors (TITULO, VISIBLE, KEY) of every column added, by key "K_<n>".
    vb::CollectionRef colColumnas() const { return colColumnas_; }
    void booPermitirOrdenar(bool p_booValor);

    // Images that rows (by number from 1 or by key) and headers may show.
    void setListaImagenes(const QList<QIcon>& imagenes, const QStringList& claves = {});

    void Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar, bool p_booMultiSelect);
    // The reduced build's form: multi-selection always on.
    void Conectar(QTreeWidget* p_Control, bool p_booInicializar, bool p_booPermitirOrdenar);
    bool booAgregarFila(const vb::CollectionRef& p_colFila, const QString& p_strkey = QString(),
                        const QString& p_strIcono = QString(), bool p_booBold = false,
                        const QString& p_strTag = QString(), bool p_booDetectarFtoNumerico = false,
                        qint32 p_lngForeColor = -1);
    // The reduced build's form: the image by its number from 1 (negative: no
    // image); a bold row shows its first cell bold in dark blue and its other
    // cells plain; no fore colour.
    bool booAgregarFila(const vb::CollectionRef& p_colFila, const QString& p_strKey, qint32 p_lngIcono,
                        bool p_booBold, const QString& p_strTag, bool p_booDetectarFtoNumerico);
    // 0 left, 1 right, 2 centre; p_lngColumna counts from 1.
    void AlineacionColumna(qint32 p_lngColumna, qint32 p_lngAlineacion);
    void AnchoColumna(qint32 p_lngColumna, qint32 p_lngAncho);
    bool booAgregarColumna(const QString& p_strTitulo, qint32 p_lngAncho = -1, qint32 p_lngAlineacion = -1,
                           bool p_booVisible = true, qint32 p_lngIcono = 0, const QString& p_strTag = QString());
    // For the form's header-click: the clicked header's position, from 1.
    void ColumnClick(qint32 p_lngPosicionCabecera);
    void OrdenarPorColumna(qint32 p_lngColumna, bool p_booInvertirOrden);
    bool booElementosSeleccionados(vb::Collection& p_colElementos);
    bool booElementosCheckeados(vb::Collection& p_colElementos);
    void SeleccionarTodos();
    void GuardarConfiguracion(QString& p_strFichero);
    void CargarConfiguracion(QString& p_strFichero);
    void Clear();
    void SeleccionarFila(qint32 p_lngFila);
    void SeleccionarFilaPorKey(const QString& p_strkey, bool p_booSeleccionarSiempreAlgo);
    QString strKeyElementoSeleccionado();
    // The tag given to the selected row when it was added; "" without one.
    QString strTagElementoSeleccionado();
    qint32 lngElementoSeleccionado();
    qint32 lngElementos();
    // The rows as a fixed-width listing: to the printer when p_strFichero is
    // "", else into that text file (Windows-1252, CR LF). Widths in
    // characters by column (from 1); without them, the headers' tags.
    void Imprimir(const QString& p_strTitulo, const vb::CollectionRef& p_colAnchos, qint32 p_lngOrientacion,
                  const QString& p_strFont, qint32 p_lngTama, const vb::CollectionRef& p_colTitulos,
                  const QString& p_strFichero);
    qint32 lngSigSel_AlBorrar();
    QString strSigKey_AlBorrar();

    // A number text written with the user's separators, in "##,##0.00" with
    // the system's ("1.234,50"); false when the text is no number there.
    static bool booFormatoImporte(const QString& p_strTexto, QString& p_strSalida);
    // A whole number written with the user's separators, in "##,##0" with the
    // system's thousands point; false when the text is no whole number there.
    static bool booFormatoEntero(const QString& p_strTexto, QString& p_strSalida);

    // The control's sort state, as the layout file holds it.
    bool ordenado() const;
    qint32 columnaOrden() const;  // 0-based
    qint32 sentidoOrden() const;  // 0 ascending, 1 descending

private:
    QString strSeccionConfiguracion() const;
    QString strSeccionColumna(qint32 columna) const;
    QString strNuevaClaveColumna();
    void aplicarOrden();
    // Adds a row where the control's sort order puts it.
    void insertarEnOrden(QTreeWidgetItem* item);
    QTreeWidgetItem* fila(qint32 n) const;  // 1-based
    // The current row when selected, else the first selected one.
    QTreeWidgetItem* filaSeleccionada() const;
    bool agregarFila(const vb::CollectionRef& p_colFila, const QString& p_strkey,
                     const std::function<std::optional<int>()>& icono, bool p_booBold, bool soloPrimeraResaltada,
                     const QString& p_strTag, bool p_booDetectarFtoNumerico, qint32 p_lngForeColor);
    int twipsAPixeles(qint32 twips) const;
    double pixelesATwips(int px) const;

    Construccion construccion_;
    QString strNombre_;
    QString strFicheroConfiguracion_;
    QPointer<QTreeWidget> control_;
    vb::CollectionRef colColumnas_;
    qint32 contadorColumnas_ = 0;
    // The rows stand in the control's sort order (known after a full sort or
    // when the list is empty), so a new row can be put straight in its place.
    bool filasOrdenadas_ = false;
    QList<QIcon> imagenes_;
    QStringList clavesImagenes_;
    // The case-folded keys of the rows added through this wrapper to
    // controlClaves_, so that the uniqueness test of a new row costs no walk
    // over the rows. A key found here is confirmed on the rows themselves
    // (rows may have gone by other hands), and the set rebuilt when it was
    // stale.
    bool booClaveEnFilas(const QString& p_strKey);
    QSet<QString> clavesFilas_;
    QPointer<QTreeWidget> controlClaves_;
};

}  // namespace printengine
