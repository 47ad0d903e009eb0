#pragma once
// What a filing run reads and sets of the filing manager's print-options
// dialog and progress window, by member name. The dialog and the window
// implement these; a run sees only this.
#include <QString>

namespace filing {

class clsOpcionesImpresion {
public:
    virtual ~clsOpcionesImpresion() = default;
    QString strIdioma = QStringLiteral("C");
    bool booHabilDeudaAplaza = false;
    bool booImpresion = true;
    bool booHabilPrevisualizacion = false;
    bool booAdministracion = true;
    bool booAceptarPulsado = false;
    // What is printed, in the language: the name proposed for the file of
    // the "PDF file" printer (empty: the return, or in internet-file mode
    // the information sheet).
    QString strDocumento;
    // "LOC", "FEC", "IMP", "INT", "ADM", "FIN", "PREV".
    virtual QString strValorParametro(const QString& p_strClave) const = 0;
    virtual void setStrValorParametro(const QString& p_strClave, const QString& p_strValor) = 0;
    // Shows the dialog modally; the options are read afterwards.
    virtual void Mostrar() = 0;
};

// The total of a progress window's stage. Each setting counts, the same
// number again included: it starts a new stage, so the window empties its bar.
class TotalProgreso {
public:
    TotalProgreso& operator=(qint32 p_lngValor) {
        lngValor_ = p_lngValor;
        ++intPuestas_;
        return *this;
    }
    operator qint32() const { return lngValor_; }
    // How many times it has been set.
    quint32 intPuestas() const { return intPuestas_; }

private:
    qint32 lngValor_ = 0;
    quint32 intPuestas_ = 0;
};

class clsProgresoPresentacion {
public:
    virtual ~clsProgresoPresentacion() = default;
    qint32 lngIncremento = 1;
    TotalProgreso lngTotal;
    QString strProceso;
    QString strTitulo;
    QString strCancelar;
    virtual void Mostrar() = 0;
    virtual void Avanzar(const QString& p_strTexto) = 0;
    virtual void Descargar() = 0;
};

}  // namespace filing
