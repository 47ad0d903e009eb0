// The certificate data file: the input of the certificate print program.
//
// A text file of fixed-length records, one per line, each line ended by
// CR LF, Windows-1252. Each certificate is appended to the file (created when
// missing); nothing already in it changes. One certificate is, in order:
//
//   R01    certificate header   100   run values of "OTROS" by counter
//   R04    withholder           300   "RETENEDOR" by counter
//   R05    payee                100   "PERCEPTOR" by counter
//   P00..  one box record per filled box of "RETENEDOR", then of "DEC_6RK",
//          in the order of the kinds' property definitions:
//   P00IM  amount box            25   "P00IM", box (4), sign "+"/"-" (1),
//                                     absolute value in cents (15)
//   P00FE  whole-number box      19   "P00FE", box (4), value (10)
//   P00TX  text box              69   "P00TX", box (4), text (60)
//
// The layouts are the rows of MI_FORMATO_ENTRADA of TD6RKR11.MDB, described
// field by field in docs/record-layouts.md. A box record is written for a
// property with a box number (PARTIDA above 0) when its data type contains
// "IMPORTE" and the amount, rounded to whole cents, is not 0, is "ENTERO" and the value is above 0, or
// is "TEXTO" and the text is not empty.
//
// Example, a certificate whose monetary pay in box 101 is -12.34:
//
//   P00IM0101-000000000001234
//
// A certificate is written whole or not at all: when a record cannot be
// built (the record engine has said why), nothing of the certificate is
// written and the answer is False.
#include "ClsM6RK.h"

#include "Comun.h"
#include "FCC.h"
#include "TDQ73_MAIN.h"
#include "clsProcesadorFicheros.h"
#include "clsgestorObjetos.h"
#include "platform/Cp1252.h"
#include "platform/Folders.h"
#include "platform/WorkFile.h"
#include "vb/Error.h"
#include "vb/Trap.h"

namespace model {

namespace {
objects::clsgestorObjetos& Gestor(const Globales& g) {
    if (!g.goGestorObjetos) throw vb::Error(vb::errObjectRequired);
    return *g.goGestorObjetos;
}

records::clsProcesadorFicheros& Procesador(const Globales& g) {
    if (!g.goProcesadorFicheros6RK) throw vb::Error(vb::errObjectRequired);
    return *g.goProcesadorFicheros6RK;
}

const vb::Collection& Objeto(const vb::Collection& p_Grupo, const QString& p_strClave) {
    vb::CollectionRef o = p_Grupo.Item(p_strClave).asCollection();
    if (!o) throw vb::Error(vb::errObjectRequired);
    return *o;
}
}  // namespace

bool ClsM6RK::booCrearFicheroDatosM6RK(vb::Collection& p_Datos, const QString& p_strFichero) {
    vb::Trap t(QStringLiteral("(Modelo 6RK) ObtenerRegistros"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        vb::Collection mac;
        vb::Collection registros;
        if (!booCargarMAC(p_Datos, mac)) {
            ok = false;
            return;
        }
        for (const QString& tipo : {QStringLiteral("R01"), QStringLiteral("R04"), QStringLiteral("R05")}) {
            const QString registro = Procesador(g_).strGenerarRegistro(tipo, mac);
            if (registro.isEmpty()) ok = false;
            registros.Add(registro);
        }
        if (!booRecuperarPartidas(QStringLiteral("RETENEDOR"), p_Datos, registros)) ok = false;
        if (!booRecuperarPartidas(QStringLiteral("DEC_6RK"), p_Datos, registros)) ok = false;
        if (!ok) return;
        if (!booGuardarRegistros(registros, p_strFichero)) ok = false;
    });
    return ok && t.ok();
}

bool ClsM6RK::booCargarMAC(vb::Collection& p_Datos, vb::Collection& p_MAC) {
    vb::Trap t(QStringLiteral("Cargar MAC"), g_.strTituloAplicacion);
    bool ok = true;
    for (const QString& objeto :
         {QStringLiteral("DEC_6RK"), QStringLiteral("RETENEDOR"), QStringLiteral("PERCEPTOR"), QStringLiteral("OTROS")}) {
        t.step([&] {
            if (!Gestor(g_).booObtenerMAC_FIC(Objeto(p_Datos, objeto), objeto, p_MAC, false)) ok = false;
        });
    }
    // A datum that fills several fields of the templates. Amounts keep the
    // form the object manager gives them.
    t.step([&] {
        TDQ73_MAIN::AgregarDatosDuplicados(p_MAC, Gestor(g_), QStringLiteral("PERCEPTOR"));
        TDQ73_MAIN::AgregarDatosDuplicados(p_MAC, Gestor(g_), QStringLiteral("OTROS"));
    });
    return ok && t.ok();
}

bool ClsM6RK::booRecuperarPartidas(const QString& p_strObjeto, vb::Collection& p_Datos, vb::Collection& p_Registros) {
    vb::Trap t(QStringLiteral("Recuperar partidas"), g_.strTituloAplicacion);
    bool ok = true;
    t.step([&] {
        objects::clsgestorObjetos& gestor = Gestor(g_);
        const vb::Collection& objeto = Objeto(p_Datos, p_strObjeto);
        vb::Collection propiedades;
        gestor.ObtenerListaPropiedades(p_strObjeto, propiedades);
        for (int i = 1; i <= propiedades.Count(); ++i) {
            t.step([&] {
                const QString propiedad = propiedades.Text(i);
                const qint32 partida = gestor.lngPartida(p_strObjeto, propiedad);
                if (partida <= 0) return;
                const QString tipoDato = gestor.strTipoDato(p_strObjeto, propiedad);
                vb::Collection valores;
                if (tipoDato.contains(QStringLiteral("IMPORTE"))) {
                    vb::Currency importe;
                    gestor.RecuperarValor(p_strObjeto, propiedad, importe, objeto);
                    // Whole cents, rounded as the filing records round them:
                    // a fraction of a cent never refuses the certificate.
                    importe = FCC::curRedondear(importe, 2);
                    if (importe.isZero()) return;
                    vb::Currency centimos = importe * qint64(100);
                    const bool negativo = centimos.isNegative();
                    if (negativo) centimos = -centimos;
                    valores.Add(QStringLiteral("P00IM"));
                    valores.Add(partida);
                    valores.Add(negativo ? QStringLiteral("-") : QStringLiteral("+"));
                    valores.Add(centimos);
                } else if (tipoDato == u"ENTERO") {
                    qint32 valor = 0;
                    gestor.RecuperarValor(p_strObjeto, propiedad, valor, objeto);
                    if (valor <= 0) return;
                    valores.Add(QStringLiteral("P00FE"));
                    valores.Add(partida);
                    valores.Add(valor);
                } else if (tipoDato == u"TEXTO") {
                    QString texto;
                    gestor.RecuperarValor(p_strObjeto, propiedad, texto, objeto);
                    if (texto.isEmpty()) return;
                    valores.Add(QStringLiteral("P00TX"));
                    valores.Add(partida);
                    valores.Add(texto);
                } else {
                    return;
                }
                const QString registro = Procesador(g_).strCOL_FTO(valores.Text(1), valores);
                // A box the engine refused is not written as if it were valid.
                if (registro.isEmpty()) ok = false;
                p_Registros.Add(registro);
            });
        }
    });
    return ok && t.ok();
}

bool ClsM6RK::booGuardarRegistros(vb::Collection& p_Registros, const QString& p_strFichero) {
    vb::Trap t(QStringLiteral("Guardar Registros M6RK"), g_.strTituloAplicacion);
    // The certificate is added to the file whole or not at all: a write the
    // disk refuses takes back what it added and names the file and the
    // cause; the records stay in the list.
    return t.step([&] {
        // The certificate program's data file, a work file of the run.
        platform::WorkFile fichero(platform::nativeTargetPath(p_strFichero), p_strFichero);
        const auto fallo = [&] { throw fichero.errFallo(); };
        if (!fichero.open(QIODevice::WriteOnly | QIODevice::Append)) fallo();
        for (int i = 1; i <= p_Registros.Count(); ++i) {
            const QByteArray linea = platform::toCp1252(p_Registros.Text(i)) + "\r\n";
            if (fichero.write(linea) != linea.size()) fallo();
        }
        if (!fichero.commit()) fallo();
        p_Registros.Clear();
    });
}

}  // namespace model
