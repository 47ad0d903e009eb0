#pragma once
// Helpers for the letters' tests: a started component for one letter, a fresh
// data collection of its object, and property access through the
// component's object manager.
#include "Entorno.h"
#include "IDocumento.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"

namespace attachedtest {

class EntornoDocumento : public Entorno {
protected:
    // Starts the component for the letter with the rules and user databases.
    bool iniciar(attached::IDocumento& doc, const QString& idioma = QStringLiteral("C"),
                 bool pruebas = false) {
        doc.strBDProgramaAyuda(reglas_);
        doc.strBDEscrituraPA(usuario_);
        return attached::PRINCIPAL::booInicializarEntorno(pruebas, doc.strCodigoDocumento(), idioma, doc);
    }
    // A data collection holding a fresh object of the letter's kind.
    vb::Collection nuevo(attached::IDocumento& doc) {
        auto objeto = vb::Collection::create();
        EXPECT_TRUE(doc.booNuevo(*objeto));
        vb::Collection datos;
        datos.Add(vb::Variant(objeto), doc.strObjeto());
        return datos;
    }
    static vb::Collection& objeto(vb::Collection& datos, const attached::IDocumento& doc) {
        return *datos.Sub(doc.strObjeto());
    }
    static void poner(vb::Collection& datos, const attached::IDocumento& doc, const QString& prop,
                      const vb::Variant& valor) {
        ASSERT_TRUE(attached::PRINCIPAL::objGestorObjetos->AsignarValor(doc.strObjeto(), prop, valor,
                                                                        objeto(datos, doc)))
            << prop.toStdString();
    }
    static QString leer(vb::Collection& datos, const attached::IDocumento& doc, const QString& prop) {
        QString v;
        attached::PRINCIPAL::objGestorObjetos->RecuperarValor(doc.strObjeto(), prop, v, objeto(datos, doc));
        return v;
    }
    // The rows of a query on the user database, fields joined by "|".
    QStringList filas(const QString& sql) const {
        auto db = jet::Database::open(usuario_, false, true);
        QStringList r;
        auto rs = db->openRecordset(sql);
        for (const QStringList& f : rs.allTexts()) r << f.join(u'|');
        db->close();
        return r;
    }
};

}  // namespace attachedtest
