#pragma once
// The import manager: reads a file of withholders and payees in the
// fixed-length layout the main window names ("GZL2004", record types
// "GZL2004_R", "GZL2004_I" and "GZL2004_P" of the rules database's table),
// splits it into one block per withholder with its payees, has the importer
// validate every entity into the result tree, and stores the blocks the user
// chose, each withholder with its payees in one transaction.
//
// A block with a line that is not a record of the layout (unknown type,
// wrong length, a field that does not fit its type), or whose withholder or
// one of whose payees the importer rejects, is reported line by line and
// cannot be imported. A withholder already stored is not imported unless
// the user ticks it, and its payees are replaced only when the user asks.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "import/clsArbolImportacion.h"
#include "shell/Componentes.h"
#include "vb/Collection.h"

namespace model {
struct Globales;
}
namespace records {
class clsProcesadorFicheros;
}

namespace importacion {

class clsImportador;

class clsGestorImportacion : public shell::IGestorImportacion, public IGestorArbolImportacion {
public:
    explicit clsGestorImportacion(model::Globales& g);
    ~clsGestorImportacion() override;

    // The largest file read (bytes) and the most lines taken from it.
    static constexpr qint64 kTamañoMaximo = 64LL * 1024 * 1024;
    static constexpr int kLineasMaximas = 500000;

    // --- what the main window's command calls
    void AsignarImportador(std::shared_ptr<shell::IImportador> p_Importador) override;
    void AsignarConfiguracion(const QString& p_strFicheroIni, const QString& p_strIdioma,
                              const QString& p_strModelo) override;
    // Opens the rules database read-only; False when it cannot be opened.
    bool booInicializar(const QString& p_strBDLectura) override;
    // The query of the stored withholders, run once on that database to
    // check it; False when it cannot run.
    bool booAgregarConsulta(const QString& p_strSQL, const QString& p_strBD,
                            const QString& p_strNombre) override;
    // Loads the layout's record types (those named p_strCodigo + "_...")
    // from the table; False when there is none.
    bool booAgregarFormato(const QString& p_strCodigo, const QString& p_strTabla, const QString& p_strTitulo,
                           qint32 p_lngIndicador, const QString& p_strTexto) override;
    // Takes the user database in exclusive mode and shows the import window
    // until the user leaves it; the shared mode comes back afterwards.
    void Importar() override;

    // --- what the importer calls
    clsArbolImportacion& Arbol() override { return arbol_; }
    int intPreguntar(const QString& p_strTexto) override;

    // --- the steps of a run, used by the window
    struct Perceptor {
        int intLinea = 0;
        vb::CollectionRef Datos;  // "RETENEDOR" and "PERCEPTOR"
        QString strClave;
        bool booRechazar = false;
        bool booValido = true;
    };
    struct Bloque {
        int intLinea = 0;
        vb::CollectionRef Datos;  // "RETENEDOR"; null when its line was not readable
        QString strClave;
        QString strNif;
        QString strNombre;
        bool booRechazar = false;
        bool booExiste = false;
        bool booValido = true;
        QStringList erroresLinea;  // "Línea n: ..." of this block's lines
        std::vector<Perceptor> perceptores;
        // The user's choice: store the withholder and its payees; delete its
        // stored payees first.
        bool booImportar = false;
        bool booReemplazar = false;
        // Lines readable and nothing rejected: the block may be imported.
        bool booImportable() const { return Datos && !booRechazar && erroresLinea.isEmpty(); }
    };

    // Told, every so many units of a long step, how far it has gone (lines
    // read, entities validated, entities stored, of the step's total);
    // answers False to stop the step.
    using Avance = std::function<bool(int p_intHecho, int p_intTotal)>;
    void AsignarAvance(Avance p_Avance) { avance_ = std::move(p_Avance); }
    // The last step was stopped through the progress answer.
    bool booCancelado() const { return booCancelado_; }

    // Reads and splits the file; False (with a box) when it cannot be read
    // at all. Faulty lines are kept as the blocks' or the file's errors.
    // Stopped, it keeps nothing of the file (False, no box).
    bool booLeerFichero(const QString& p_strFichero);
    // Validates every entity through the importer and fills the result tree;
    // sets each block's default choice (import when valid and new).
    // Stopped, it keeps nothing of the file.
    bool booValidar();
    // Stores the chosen blocks; the texts of what was not stored go to
    // p_Avisos. Counts what was stored. Stopped, the withholder in progress
    // is stored not at all; those stored before it stay.
    bool booImportarDatos(QStringList& p_Avisos, int& p_intRetenedores, int& p_intPerceptores);

    std::vector<Bloque>& Bloques() { return bloques_; }
    const QStringList& ErroresFichero() const { return erroresFichero_; }
    QString strIdioma() const { return strIdioma_; }
    QString strTitulo() const { return strTitulo_; }
    // The message IMPORTAR n in the run's language.
    QString strMensaje(qint32 p_lngNumero) const;
    // Key of the result tree's group of file errors.
    static QString strClaveErrores() { return QStringLiteral("ERRORES"); }

private:
    void Vaciar();
    QString strLinea(int p_intLinea, const QString& p_strTexto) const;
    // Passes the progress on every kPasoAvance units and at the end; False
    // (and booCancelado_) when the step is to stop.
    bool booSeguir(int p_intHecho, int p_intTotal);
    static constexpr int kPasoAvance = 256;

    model::Globales& g_;
    std::shared_ptr<clsImportador> importador_;
    QString strFicheroIni_;
    QString strIdioma_ = QStringLiteral("C");
    QString strModelo_;
    QString strBDLectura_;
    QString strCodigo_;
    QString strTitulo_;
    std::unique_ptr<records::clsProcesadorFicheros> formatos_;
    clsArbolImportacion arbol_;
    std::vector<Bloque> bloques_;
    QStringList erroresFichero_;
    Avance avance_;
    bool booCancelado_ = false;
};

}  // namespace importacion
