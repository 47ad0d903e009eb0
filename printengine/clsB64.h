#pragma once
// Base64 coding of texts, byte arrays and files with the RFC 4648 alphabet,
// a 64-character table of the caller's, or the program's own alphabet (the
// one a new instance uses). Texts become bytes, and bytes texts, through
// Windows-1252. Encoded files have lines of 76 characters separated by CR LF
// when asked for. Failures are kept as texts in colErrores; no box is shown.
#include "vb/Collection.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace platform {
class SaveFile;
}

namespace printengine {

class clsB64 : public vb::Object {
public:
    // The program's own alphabet: the RFC 4648 characters in an order of our
    // own. Every writer and reader of the print run logs and sealed documents
    // uses this value.
    static const QString AlfabetoPropio;
    static const QString AlfabetoEstandar;

    clsB64();

    vb::CollectionRef colErrores() const { return colErrores_; }
    void setColErrores(vb::CollectionRef c) { colErrores_ = std::move(c); }

    bool booInicializarModoCorvan();
    bool booInicializarModoStandard();
    bool booInicializarModoPersonalizado(const QString& p_strTabla);

    bool booCodificarCadena(const QString& p_strCadena, QString& p_strCadenaB64, bool p_booGenerarRetornosCarro);
    bool booDecodificarCadena(const QString& p_strCadenaB64, QString& p_strCadena);
    bool booCodificarFichero(const QString& p_strFichero, const QString& p_strFicB64, bool p_booInsertarSaltosLinea);
    bool booDecodificarFichero(const QString& p_strFicB64, const QString& p_strFic);

private:
    bool booInicializar(const QString& alfabeto);
    bool booCodificarByteArray(const QByteArray& bytes, QString& salida, bool saltos);
    bool booDecodificarEnByteArray(const QString& texto, QByteArray& salida);
    bool booGrabarCadenaB64(QString& pendiente, platform::SaveFile& destino, bool saltos, bool final);
    void AgregarError(const QString& operacion, const QString& texto);
    // An existing target is replaced whole (a failure leaves it as it was);
    // a read-only one loses that attribute first, as the deletion of the
    // target before the write always took it.
    void DesprotegerDestino(const QString& ruta);
    bool booQuitarAtributos(const QString& ruta);
    bool booExisteFichero(const QString& ruta);

    std::array<unsigned char, 64> codificar_{};
    std::array<unsigned char, 256> decodificar_{};
    vb::CollectionRef colErrores_;
};

}  // namespace printengine
