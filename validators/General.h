#pragma once
// The library's global utility object: stateless members over the plain
// routines of FuncionesBasicas (and WinApiGetWinHandle); booBetween,
// booExisteClave and booDescomponerCadena are worked out here. Clients use the
// one instance validators::General.
#include "FuncionesBasicas.h"
#include "WinApiGetWinHandle.h"

namespace validators {

class clsGeneral {
public:
    void Parar(qint32 ms) const { FuncionesBasicas::Parar(ms); }
    QString strGetTempPath() const { return FuncionesBasicas::strGetTempPath(); }
    QString strGetShortFileName(const QString& p_strFileName) const {
        return FuncionesBasicas::strGetShortFileName(p_strFileName);
    }
    bool booStrVacio(const QString& p_strString) const { return FuncionesBasicas::booStrVacio(p_strString); }
    QString strAddBS(const QString& p_strPath) const {
        return FuncionesBasicas::strAgregarBarraFinal(p_strPath);
    }
    QString strAlinNumeroDer(const QString& n, qint16 largo,
                             const QString& relleno = QStringLiteral("0")) const {
        return FuncionesBasicas::strAlinearNumeroDerecha(n, largo, relleno);
    }
    QString strAlinNumeroIzq(const QString& n, qint16 largo,
                             const QString& relleno = QStringLiteral("0")) const {
        return FuncionesBasicas::strAlinNumeroIzq(n, largo, relleno);
    }
    QString strAlinCadenaIzq(const QString& t, qint16 largo,
                             const QString& relleno = QStringLiteral(" ")) const {
        return FuncionesBasicas::strAlinCadenaIzq(t, largo, relleno);
    }
    QString strAlinCadenaCen(const QString& t, qint16 largo,
                             const QString& relleno = QStringLiteral(" ")) const {
        return FuncionesBasicas::strCentrarCadena(t, largo, relleno);
    }
    QString strAlinCadenaDer(const QString& t, qint16 largo,
                             const QString& relleno = QStringLiteral(" ")) const {
        return FuncionesBasicas::strAlinCadenaDer(t, largo, relleno);
    }
    double dblMax(double a, double b) const { return FuncionesBasicas::dblMax(a, b); }
    double dblMin(double a, double b) const { return FuncionesBasicas::dblMin(a, b); }
    double dblRound(double x, qint16 n = 0) const { return FuncionesBasicas::dblRound(x, n); }
    double dblTruncar(double x, qint16 n = 0) const { return FuncionesBasicas::dblTruncar(x, n); }
    vb::Currency curRound(vb::Currency x, qint16 n = 0) const { return FuncionesBasicas::curRound(x, n); }
    bool booExisteFile(const QString& p_strFile) const { return FuncionesBasicas::booExisteFile(p_strFile); }
    qint16 INI_intLeerSeccion(const QString& fichero, const QString& seccion, QStringList& entradas) const {
        return FuncionesBasicas::INI_intLeerSeccion(fichero, seccion, entradas);
    }
    QString INI_strLeerString(const QString& fichero, const QString& seccion, const QString& entrada,
                              const QString& defecto) const {
        return FuncionesBasicas::strLeerCadenaIni(fichero, seccion, entrada, defecto);
    }
    qint16 INI_intEscribirString(const QString& fichero, const QString& seccion, const QString& entrada,
                                 const QString& valor) const {
        return FuncionesBasicas::intEscribirCadenaIni(fichero, seccion, entrada, valor);
    }
    qint16 intTrocear(const QString& linea, const QString& separador, QStringList& destino) const {
        return FuncionesBasicas::intTrocear(linea, separador, destino);
    }
    QString strGetWindowsDirectory() const { return FuncionesBasicas::strGetWindowsDirectory(); }
    QString strGetSystemDirectory() const { return FuncionesBasicas::strGetSystemDirectory(); }
    qint32 lngBorrarColeccion(vb::CollectionRef& p_col) const {
        return FuncionesBasicas::lngBorrarColeccion(p_col);
    }
    qint32 lngClearColeccion(const vb::CollectionRef& p_col) const {
        return FuncionesBasicas::lngClearColeccion(p_col);
    }
    QString strOemToAnsi(const QString& p_strOEM) const { return FuncionesBasicas::strOemAAnsi(p_strOEM); }
    QString strAnsiToOem(const QString& p_strANSI) const { return FuncionesBasicas::strAnsiAOem(p_strANSI); }
    QString strGetComputerName() const { return FuncionesBasicas::strGetComputerName(); }
    bool booIsAppRunning(qint32 p_hInstanceShell) const { return lngGetWinHandle(p_hInstanceShell) != 0; }
    qint32 lngGetWinHandle(qint32 p_hInstanceShell) const {
        return WinApiGetWinHandle::lngGetWinHandle(p_hInstanceShell);
    }
    QString strSustituirString(const QString& donde, const QString& origen, const QString& destino,
                               bool p_booCaseSensitive = true, qint16 p_intVeces = 1) const {
        return FuncionesBasicas::strSustituirString(donde, origen, destino, p_booCaseSensitive, p_intVeces);
    }

    // Both ends included.
    bool booBetween(qint16 p_intValor, qint16 p_intInicio, qint16 p_intFinal) const {
        return p_intInicio <= p_intValor && p_intValor <= p_intFinal;
    }
    // Whether the key (as given, letter case aside) is taken; True without a
    // collection. The collection is left as it was. ZNG_COL::booExisteClave
    // trims and upper-cases the key first; this one takes it as given.
    bool booExisteClave(const vb::CollectionRef& p_col, const QString& p_strClave) const;
    // Empties p_Partes and adds the parts of the text split at a one-character
    // separator, each without surrounding blanks (NUL, tab, line ends and ESC
    // count as blanks). Empty parts are added only when asked and never as
    // keys. A part that cannot be added (its key is taken) shows "Agregar
    // Parte" and is joined to the next one. True when every part was stored.
    // (ZNG_STR::DescomponerCadena splits at the separator's first character,
    // keeps empty pieces, drops a piece whose key is taken and fills up to a
    // minimum count.)
    bool booDescomponerCadena(const QString& p_strCadena, const vb::CollectionRef& p_Partes,
                              const QString& p_strSeparador, bool p_booAgregarPartesVacias,
                              bool p_booUtilizarValorComoClave) const;
};

inline const clsGeneral General;

}  // namespace validators
