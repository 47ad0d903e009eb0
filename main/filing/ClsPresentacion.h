#pragma once
// The main program's filing output, handed to the filing manager: the check
// of a selection of returns and the filing run, which validates every return
// into the manager's error tree and, only when nothing failed, writes the
// exchange files, runs the print module and stamps the returns it filed.
//
// Exchange files of a run: made empty in the temporary folder ("ZNV"
// prefix) and, whatever the outcome, moved into the program folder as
// ZNVDAT.TXT, ZNVERR.TXT, ZNVPAR.TXT and ZNVMAR.TXT (the working folder
// when the program folder cannot be written).
#include "clsObjetoPresentacion.h"
#include "model/Globales.h"
#include "shell/Componentes.h"
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <functional>
#include <optional>

namespace filing {
class clsGesPresentacion;
}

namespace model {

class ClsPresentacion : public shell::IPresentacion, public filing::IObjetoPresentacion {
public:
    explicit ClsPresentacion(Globales& g) : g_(g) {}

    // True when the selection may be filed; each fault appends its message.
    // Without p_booPantalla the record count of an internet file of several
    // returns includes the one extra record.
    bool booValidarSeleccion(const vb::Collection& p_Datos, const QString& p_strTipo, vb::Collection& p_colErrores,
                             std::optional<bool> p_booPantalla);
    bool booValidarSeleccion(const vb::Collection& p_Datos, const QString& p_strTipo,
                             vb::Collection& p_colErrores) override {
        return booValidarSeleccion(p_Datos, p_strTipo, p_colErrores, std::nullopt);
    }
    // The filing run. True when the print module ran, its error file was
    // read whole, held no serious error and ended with the success line.
    bool booRealizarPresentacion(const vb::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                 filing::clsGesPresentacion* p_Presentacion) override;

    // The certificate run: type "C" reads p_Datos as a list of payees
    // ({NIF_PER, COD_REP, NOMBRE, NIF_RET, NOMBRE_RET}), validates each
    // payee's certificates and shows the progress window; any other type
    // writes the one certificate group of p_Datos (RETENEDOR, PERCEPTOR,
    // DEC_6RK). The certificates go to M6RK/KZM6RK11. Without a filing
    // manager the run makes its own and closes it (p_Presentacion null after).
    bool booRealizarPresentacionM6RK(vb::Collection& p_Datos, const QString& p_strTipo, bool& p_booRefresh,
                                     filing::clsGesPresentacion*& p_Presentacion);
    // Called on a filing manager the certificate run makes for itself, after
    // its set-up (tests put their print options and viewer in).
    static std::function<void(filing::clsGesPresentacion&)>& configurarGestorM6RK();

    // Opens the presenter form (set by the main window).
    std::function<void(const QString& p_strIdioma)> mostrarDatosPresentador;

    static constexpr qint32 kMaxDeclaracionesInternet = 100;
    static constexpr qint32 kMaxRegistrosInternet = 50000;
    static constexpr qint32 kEjercicioFiscal = 2011;

    // --- the run's own procedures -----------------------------------------
    qint32 lngNumTotalReg(const vb::Collection& p_Datos);
    bool booGuardarRegistros(vb::Collection& p_Registros, const QString& p_strFichero, bool p_booDesdeInicio);
    // True when the error file shows a run that did not succeed: a serious
    // error, a file not read whole, or no closing success line.
    bool booHayErrorGrave(const QString& p_strFichero);
    // After a run that filed: shows the user, in one warning box, each
    // declaration the error file says was printed without its barcode page.
    void AvisarSinHojaBarras(const QString& p_strFichero);
    // Copies over the target (through a temporary name beside it) and
    // deletes the source; a failed copy keeps the source.
    static bool MoverFichero(const QString& p_strOrigen, const QString& p_strDestino);
    QString strObtenerNombreFicheroInternet(qint32 p_intEjercicio, const QString& p_strCodigoPeriodo,
                                            qint32 p_lngNumDeclaraciones, const QString& p_strModelo,
                                            QString& p_strNif);
    // The error marks of one run's payees are one save: the first mark opens
    // a transaction of the user database, booConfirmarMarcas commits it. A
    // mark the database refuses undoes every mark of the run, none is
    // written after it, and it fails as a run-time failure does (its box,
    // False); so does a commit that fails. Nothing is left half written.
    bool booActualizarMarcaError(const vb::Collection& p_Perceptor, const QString& p_strMarca);
    // True when there was nothing to commit or the commit went through.
    bool booConfirmarMarcas();
    // Undoes the marks not yet committed.
    void DeshacerMarcas();
    bool booActualizarTabla(const vb::Collection& p_Declaracion, const QString& p_strDestino);
    bool booCalcularPersonaContacto(vb::Collection& p_Retenedor);
    bool booCalcularRetenedor(vb::Collection& p_Retenedor);
    void AcumularCalculo(const vb::Collection& p_Perceptor, const QString& p_strCalculo, vb::Currency& p_curTotal);
    void ImportesNegativos(vb::Collection& p_Perceptor);
    // Sets IMP_TOT_PER_SIGNO, IMP_TOT_PER_IMPORTE, IMP_TOT_RET_ING_CUENTA and TOT_PER.
    void AsignarTotalesRetenedor(vb::Collection& p_Otros, vb::Currency p_curCalculo1, vb::Currency p_curCalculo2,
                                 qint32 p_lngPerceptores);
    // The folder the exchange files end in: the program folder, or the
    // working folder when this user cannot write the program folder (the
    // program installed for all users).
    QString strCarpetaIntercambio() const;
    // The folder of the internet files: "Pordalia" in the exchange folder.
    // Only named here: an internet run makes it (CrearCarpetaInternet).
    QString strCarpetaInternet() const;
    // Makes the folder of the internet file; throws, naming the folder and
    // why it cannot be made, when it cannot, or when it is the folder of
    // the internet files and a link stands in its place (the exchange
    // folder may be a shared working folder).
    void CrearCarpetaInternet(const QString& p_strFicheroInternet) const;
    // The folder that receives the disk copy (RT2011) of a paper filing:
    // "Soporte" in the exchange folder, made on first use; empty when it
    // cannot be made or a link stands in its place (the print module then
    // asks for a folder).
    QString strCarpetaSoporte() const;
    // The print module's parameter file: the keys of the run, and for a
    // paper filing the folder of its disk copy (UNIDAD), so that the run
    // needs no folder dialog. Throws on a key that cannot be written.
    void EscribirFicheroParametros(const QString& p_strFichero, const QString& p_strDatos,
                                   const QString& p_strErrores, bool p_booImpresion,
                                   const QString& p_strInternet, qint32 p_lngCopiasInt, qint32 p_lngCopiasAdm,
                                   const QString& p_strImpresora, const QString& p_strIdioma,
                                   const QString& p_strPrevisualizar) const;
    // After a run that filed: tells the user where its outputs are (the PDF
    // file of a "PDF:<path>" printer, the internet file, the folder of the
    // disk copy), with a way to open the first.
    void AvisarSalidas(const QString& p_strImpresora, const QString& p_strFicheroInternet,
                       const QString& p_strCarpetaSoporte) const;

    // The stamp's clock (tests fix it).
    std::function<QDateTime()> ahora;

private:
    QString strMensaje(const QString& p_strSeccion, qint32 p_lngNumero) const;

    Globales& g_;
    // The run's marks are in an open transaction.
    bool marcasAbiertas_ = false;
    // A mark was refused: the run writes no more.
    bool marcasFallidas_ = false;
};

}  // namespace model
