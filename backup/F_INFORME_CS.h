#pragma once
// The backup content report window: the backup file and its date, the
// presenter stored in it and the list of declarants with their count, read
// from the summary queries of the unpacked user database with the column
// definitions of COPIASEGURIDAD_CAMPOS. A header click sorts the list;
// Accept asks for confirmation. Shown without blocking; BooActivo is True
// from loading until the window closes (closed() is emitted then).
#include "clsCampoConsulta.h"
#include "clsListView.h"
#include "clsManejadorControles.h"
#include "vb/Collection.h"

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace jet {
class Database;
}

namespace backup {

class F_INFORME_CS : public QWidget {
    Q_OBJECT
public:
    explicit F_INFORME_CS(QWidget* parent = nullptr);
    ~F_INFORME_CS() override;

    QString strNombre = QStringLiteral("COPIASEGURIDAD_CAMPOS");
    bool booAceptar = false;
    QString strBDE;
    QString strBDL;
    QString strConfiguracion;
    QString strRutaCs;
    bool BooActivo = false;
    vb::CollectionRef colConsultas;

    void setStrIdioma(const QString& p_strIdioma);
    const QString& strIdioma() const { return strIdioma_; }
    void setStrTituloListaElementos(const QString& p_strTitulo) { strTituloListaElementos_ = p_strTitulo; }
    void setStrTituloNumElementos(const QString& p_strTitulo) { strTituloNumElementos_ = p_strTitulo; }

    // The controls, for the tests and the screenshots.
    QLabel* Lbl(int i) const { return lbl_[i]; }
    QLabel* LblDato(int i) const { return lblDato_[i]; }
    QTreeWidget* LtCS() const { return ltcs_; }
    QPushButton* Cmd(int i) const { return cmd_[i]; }
    QFrame* Fra() const { return fra_; }
    // The rows as read (raw values), in the list's current order.
    vb::CollectionRef colRegistros() const { return colRegistros_; }
    // A header click on column p_lngColumna (from 1).
    void LtCS_ColumnClick(qint32 p_lngColumna);

    // The window's texts by offset (1..10) in a language ("E" Basque).
    static QString strTexto(int p_intBase, int p_intDesplazamiento);

signals:
    void closed();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Form_Load();
    bool booInicializar(const QString& p_strBDL);
    void CargarMensajes();
    bool booCargarCampos(jet::Database& db);
    bool booCargarPresentador(jet::Database& db);
    bool booCargarDeclaraciones(jet::Database& db);
    void LLenarLista();
    vb::CollectionRef FormatearImportes(const vb::Collection& p_Fila);
    QString strConsultaRegistrada(const QString& p_strNombre) const;
    void Cmd_Click(int index);
    void colocar(QWidget* w, int left, int top, int width, int height);

    QString strIdioma_ = QStringLiteral("C");
    int intBaseTextos_ = 100;
    QString strTituloListaElementos_;
    QString strTituloNumElementos_;
    vb::CollectionRef colCampos_;
    vb::CollectionRef colRegistros_;
    std::vector<clsCampoConsulta> campos_;
    qint32 lngUltimaColumna_ = -1;
    qint32 lngSeparacion_ = 0;
    printengine::clsListView listView_;
    screens::clsManejadorControles manejador_;
    bool cargado_ = false;
    bool cerrado_ = false;

    QFrame* fra_;
    QLabel* lbl_[6];
    QLabel* lblDato_[3];
    QFrame* line1_;
    QTreeWidget* ltcs_;
    QPushButton* cmd_[2];
};

}  // namespace backup
