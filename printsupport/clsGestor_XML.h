#pragma once
// The declaration file of an internet filing and the sending file made from
// it (format in docs/filing-files.md). One object per run: set the limits,
// load the layout (MI_FORMATO_XML), add the declarations one by one, then
// booGenerarFichero writes the declaration file and turns it into the sending
// file: sealed with the keyed MD5 seal (key: the program's seal setting), wrapped in <ENVIO>, a plain copy at
// strZNVNET and the result (zipped or plain) at the caller's path.
//
// Values are written with &, <, >, " and ' escaped, so the sending file is
// well-formed XML (Windows-1252, no prolog).
//
// Every file is written as every file is (platform::SaveFile); the sending
// file takes its name only when whole and within the size limit, and with a
// batch (lote) only when the run confirms it.
#include "clsCampo_XML.h"
#include "jet/Database.h"
#include "vb/Collection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class LoteSalidas;
}

namespace printsupport {

class clsGestor_XML {
public:
    clsGestor_XML();
    ~clsGestor_XML();
    clsGestor_XML(const clsGestor_XML&) = delete;
    clsGestor_XML& operator=(const clsGestor_XML&) = delete;

    bool booDesarrollo = false;
    qint32 lngMaxDeclaraciones = 100;
    qint32 lngMaxTamano = 10000;  // lngMaxTamaño
    QString strNomRegistroP = QStringLiteral("RP");
    QString strCodigoError;
    // Why the sending file could not be written, naming it, in the user's
    // language; set by a failed compression or copy, kept until the object
    // goes.
    QString strFalloEscritura;
    QString strZNVNET;
    // The batch of the run's outputs the sending file goes into (null: it
    // takes its name at once).
    platform::LoteSalidas* lote = nullptr;
    // The size and the time of writing of the last sending file delivered
    // (its name may wait for the batch).
    qint64 lngTamanoEnvio = 0;
    QDateTime dtmEnvio;

    bool booCargarFormato(jet::Database& p_Dtb, const QString& p_strTabla);
    vb::CollectionRef colObtenerMAC_RP(bool p_booPresentador, qint32 p_lngDeclarante);
    void AddDeclaracion(const vb::CollectionRef& p_Datos, const vb::CollectionRef& p_colDatosTablas,
                        const vb::CollectionRef& p_colPDF, bool p_booPresentador,
                        const QString& p_strFicheroCoordenadas, qint32 p_lngComienzo);
    bool booGenerarFichero(const QString& p_strFichero, const vb::CollectionRef& p_colDatos,
                           bool p_booGenerarUnRegPorPag, qint32 p_lngNumDeclaraciones,
                           const QString& p_strMajor, const QString& p_strMinor,
                           const QString& p_strRevision, bool p_booComprimir);
    bool booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir);

private:
    // p_booEntregar: the sending file takes its name when it can (False: it
    // is made and checked, and the old one stays).
    bool booCrearFicNet(const QString& p_strFic, const QString& p_strFicNet, bool p_booComprimir,
                        bool p_booEntregar);
    using Campos = std::vector<std::shared_ptr<clsCampo_XML>>;

    void EscribirSeccion(const QString& tipo, int fichero, const vb::CollectionRef& valores,
                         const vb::CollectionRef& tablas, bool simple, const std::optional<QString>& extra,
                         qint32 primeraFila);
    QStringList booGenerarSeccion(const QString& tipo, const vb::CollectionRef& valores,
                                  const vb::CollectionRef& tablas, bool simple,
                                  const std::optional<QString>& extra, qint32 primeraFila);
    QString FormarLineaXML(const clsCampo_XML& campo, const QString& nombre, const QString& valor,
                           bool simple) const;
    bool booConcatenarFicheros(const QString& destino, const QString& origen);
    bool booAgregarInfoImpresos(int fichero, const QString& impresos, qint32 k, bool unoPorPagina);
    void BorrarFicherosImpresos();

    std::vector<std::pair<QString, Campos>> formato_;
    std::vector<vb::CollectionRef> registros_;
    QStringList impresos_;
    vb::CollectionRef macs_;
    QString ficheroDeclaraciones_;
    qint32 declaraciones_ = 0;
    // Some value could not be written (XML cannot carry it): the sending
    // file is refused.
    bool booValorRechazado_ = false;
};

}  // namespace printsupport
