#pragma once
// The offer to open the online filing service's login page once an internet
// filing file has been written. Settings live in section "Pordalia" of an INI
// file: "Mostrar" (offer at all), "MostrarCheck" (offer "do not ask again"),
// "WWWCas" and "WWWEus" (login addresses). Only an https address is ever
// opened, and only through the desktop's handler for web addresses.
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QUrl;

namespace filing {

class F_PORDALIA : public QDialog {
public:
    explicit F_PORDALIA(QWidget* parent = nullptr);

    bool booActivo = true;
    bool booSiPulsado = false;

    // Reads the settings, shows the prompt unless it is switched off, waits
    // until it is closed and answers whether the user pressed Yes.
    bool booConectarPordalia(const QString& p_strIdioma, const QString& p_strMensajePregunta,
                             const QString& p_strMensajeCheck, const QString& p_strMensajeAviso,
                             const QString& p_strFicheroConfiguracion);

    // Opens a web address with the desktop's program for it; tests replace it.
    std::function<bool(const QUrl&)> abrirDireccion;

    QLabel* Img = nullptr;
    QLabel* lblPregunta = nullptr;
    QLabel* lblAviso = nullptr;
    QPushButton* cmd[2] = {nullptr, nullptr};
    QCheckBox* chk = nullptr;
    QLabel* lblCheck = nullptr;

    QString strFicheroConfiguracionActual() const { return strFicheroConfiguracion; }
    QString strPaginaAcceso() const;

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Cargar();
    void ClickBoton(int indice);
    bool booAbrirConProgramaAsociado(const QString& p_strDestino);

    QString strFicheroConfiguracion;
    QString strPregunta;
    QString strTextoCheck;
    QString strAviso;
    QString strIdioma = QStringLiteral("C");
    QString strWWWCas;
    QString strWWWEus;
    bool booMostrarCheck = true;
    bool booEscribirAlCerrar_ = false;
};

}  // namespace filing
