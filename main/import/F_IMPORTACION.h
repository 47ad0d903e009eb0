#pragma once
// The import window: the file to import, the result tree of its withholders
// and payees with their faults and rule errors, and per withholder the
// user's choice to import it and to replace its stored payees. Reading,
// checking and storing show their progress under the tree, with a Cancel
// button that stops them.
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace importacion {

class clsGestorImportacion;

class F_IMPORTACION : public QDialog {
    Q_OBJECT
public:
    explicit F_IMPORTACION(clsGestorImportacion& p_Gestor, QWidget* parent = nullptr);
    ~F_IMPORTACION() override;

    // Column of the choice to import a withholder, and of the choice to
    // replace its stored payees.
    static constexpr int kColImportar = 1;
    static constexpr int kColReemplazar = 2;

    QLineEdit* txtFichero() const { return txtFichero_; }
    QTreeWidget* Arbol() const { return arbol_; }
    // The tree item of a withholder's block (by its node key); null when the
    // block has no node.
    QTreeWidgetItem* itemBloque(const QString& p_strClave) const;

public slots:
    void Examinar();
    // Reads and validates the file named in the box, and shows the tree.
    void Leer();
    // Stores what the user chose and tells how it went.
    void ImportarElegidos();
    // Stops the step in progress.
    void Cancelar();

    QProgressBar* pgbAvance() const { return pgbAvance_; }
    QPushButton* cmdCancelar() const { return cmdCancelar_; }

protected:
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    void MostrarArbol();
    void ActualizarBotones();
    // Shows the progress of a step (message IMPORTAR p_lngFase) with the
    // window's other commands disabled; 0 ends it.
    void Fase(qint32 p_lngFase);
    bool booAvance(int p_intHecho, int p_intTotal);

    clsGestorImportacion& gestor_;
    QLineEdit* txtFichero_;
    QPushButton* cmdExaminar_;
    QPushButton* cmdLeer_;
    QTreeWidget* arbol_;
    QLabel* lblResumen_;
    QPushButton* cmdImportar_;
    QPushButton* cmdSalir_;
    QLabel* lblFase_;
    QProgressBar* pgbAvance_;
    QPushButton* cmdCancelar_;
    bool booCargando_ = false;
    bool booTrabajando_ = false;
    bool booCancelar_ = false;
};

}  // namespace importacion
