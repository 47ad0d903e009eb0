#pragma once
// The way from a payee to its certificates: from the payee form, the years
// for which the payee has a certificate (a menu when there are several) and
// the certificate form of the chosen year, new or stored; from the payee
// list, the payee chooser and the certificate run for the ticked payees.
#include "shell/GlobalesPrograma.h"
#include "vb/Collection.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace cert {

class AccesoCertificados : public QObject {
    Q_OBJECT
public:
    // p_Padre: the payee form (parent of the year menu and the certificate form).
    AccesoCertificados(shell::GlobalesPrograma& g, QWidget* p_Padre);

    QString strIdioma = QStringLiteral("C");
    // The payee form's withholder and payee, and its NIF box's text.
    vb::CollectionRef Retenedor;
    vb::CollectionRef Perceptor;
    QString strNifCaja;

    // Years of the payee, then the menu or the certificate of the one year.
    // False when the years could not be read (the certificate opens all the same).
    bool booAbrir(const QString& p_strNifRetenedor, const QString& p_strNifPerceptor);

    // The year menu: items 1 to 11 are the years 2011 down to 2001.
    QMenu* mnuEjercicios() const { return menu_; }
    void MostrarMenuEjercicios(const vb::Collection& p_colEjercicios);
    static bool booExisteEjercicio(qint32 p_lngEjercicio, const vb::Collection& p_colEjercicios);
    void mnuEjer_Click(int p_intIndice);
    void Modificar6RK(qint32 p_lngEjercicio);

    // The payee list's command: chooser, then the certificate run of type "C".
    static void CertificadosPerceptores(shell::GlobalesPrograma& g, const QString& p_strIdioma,
                                        const QString& p_strNifRetenedor, const QString& p_strNombreRetenedor);

private:
    shell::GlobalesPrograma& g_;
    QPointer<QWidget> padre_;
    QMenu* menu_ = nullptr;
};

}  // namespace cert
