#pragma once
// The viewer window: picks a filing file (the disk file of fixed-length
// records, or the zipped internet file), reads it once and shows each record
// of a known type as a node of a tree, under the last node of its parent
// type; opens the selected record field by field and prints a listing of the
// whole file. A node keeps only the byte position of its line: records are
// read again from the file when they are shown.
#include <QDialog>
#include <QHash>
#include <QString>

#include <memory>

class QFile;
class QFrame;
class QTemporaryDir;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vb {
class Collection;
}

namespace viewer {

class clsVisor;

class F_PANTALLA_VISOR : public QDialog {
public:
    explicit F_PANTALLA_VISOR(clsVisor* objVisor, QWidget* parent = nullptr);
    ~F_PANTALLA_VISOR() override;

    clsVisor* objVisor = nullptr;
    // True from creation until the window unloads.
    bool booActivo = true;
    // The folder internet files are extracted into: a folder of this user's
    // own under the temporary folder, removed with the window.
    QString strCarpetaZip;

    // The printing width of a field in the record listing.
    qint32 lngLongitudCampo(const QString& p_strTipo, qint32 p_lngLongitud) const;

    // The four commands: 0 open, 1 show, 2 print, 3 exit (4 to 7 the same).
    void cmd_Click(int Index);

    QFrame* Fra = nullptr;
    QTreeWidget* Arbol = nullptr;
    QLabel* lblFichero = nullptr;
    QFrame* fraBotones = nullptr;
    QPushButton* cmd[8] = {};
    QLabel* Lbl[4] = {};

    // What the tree holds, for callers that look: per node its key, its
    // parent's key ("" at the top), its text and its byte position.
    struct Nodo {
        QString clave, padre, texto;
        qint64 posicion = 0;
    };
    QList<Nodo> Nodos() const;
    bool booCargandoAhora() const { return booCargando; }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    // Escape closes the viewer as its close box does (refused while a file loads).
    void reject() override;
    // A click on a command's caption runs the command, as its button does.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void CargarBajoGuarda(const QString& p_strRuta);
    void CargarArbol(QString p_strRuta);
    void ClearArbol();
    void BorrarFicheroTemporal();
    QString strBuscarArchivo(const QString& p_strActual);
    QString strRegistroXML(const QString& p_strLinea);
    // One line of the file read, without its line end; a line longer than
    // any record is an error.
    QString strLeerLinea(QFile& f);
    QString strFicheroLeido() const;
    // A line of the file read as the record it holds ("" for none).
    QString strRecordDeLinea(const QString& p_strLinea);
    void Mostrar();
    void Imprimir();
    QString strComponerRegistro(vb::Collection& p_Valores, vb::Collection& p_Descripciones);
    QString strFormateoValor(vb::Collection& p_Descripciones, int i);

    bool booFicheroInternet = false;
    QString strFicheroExtraido;
    bool booCargando = false;
    bool booActivado = false;
    bool booCargado_ = false;
    QHash<QString, QTreeWidgetItem*> nodos_;
    std::unique_ptr<QTemporaryDir> carpetaZip_;
};

}  // namespace viewer
