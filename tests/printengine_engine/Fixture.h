#pragma once
// The definitions every engine test starts from: document TST with two marks,
// normal pages P1 (vital) and P2 (landscape, mark M1 set), annex page PA,
// page P3 (the additional page of P1's detail list), a "NULL:" row; fields
// on P1 and P2 with one counter missing from [PARTIDAS MAESTRO]; a detail
// list L1 on P1 continued on P3, and an older-kind list L2 on P2.
#include "DefinicionesImpresion.h"
#include "engine/ClsProcesadorImpresion.h"
#include "ui/MessageSink.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace fixture {

inline const char* kFilas = R"SQL(
INSERT INTO MI_DEFIMP_DOCUMENTOS VALUES ('TST','Documento de prueba','Proba agiria',' m1 , M2 ');
INSERT INTO MI_DEFIMP_PAGINAS VALUES
 ('TST','P2',2,' Segunda  hoja ','Bigarren orria','p2_cas.svg','p2_eus.svg','02','','h','n','','N','t2','m1=x'),
 ('TST','P1',1,'Primera','Lehena','p1_cas.svg','p1_eus.svg','01','C1','V','','','s','',''),
 ('TST','NULL:X',3,'Nula','Nulua','','','','','','','','','',''),
 ('TST','PA',4,'Anexo','Eranskina','pa.svg','pa.svg','04','','',' a ','','N','',''),
 ('TST','P3',5,'Adicional','Gehigarria','p3.svg','p3.svg','05','','','','','N','','');
INSERT INTO [PARTIDAS MAESTRO] VALUES (1,101,'TX'),(2,102,'TX'),(3,103,'IM'),(10,110,'TX'),(11,111,'IM'),
 (12,112,'IM'),(20,120,'TX'),(21,121,'TX'),(30,130,'TX');
INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO,ID_PAGINA,PX,PY,CONTADORPARTIDA,NUM,TIPO,ALINEACION,VITAL,TABLA,TAG,LST_ID,LST_TIPO)
 VALUES
 ('TST','P1',1000,2000,1,10,'T','I','S','','','',''),
 ('TST','P1',500,2000,2,5,'N','D','N','','','',''),
 ('TST','P1',500,1000,3,8,'I','D','','','','',''),
 ('TST','P1',500,1500,99,8,'T','I','','','','',''),
 ('TST','P1',700,4000,10,6,'T','I','','','','L1','DETALLE'),
 ('TST','P1',1500,4000,11,6,'I','D','','','','L1','DETALLE'),
 ('TST','P1',1500,5000,12,6,'I','D','','','','L1','TOTAL'),
 ('TST','P2',3000,6000,21,4,'T','I','','S','','',''),
 ('TST','P2',1000,6000,20,4,'T','I','','S','','',''),
 ('TST','P2',1000,9000,30,4,'T','I','S','','','','');
INSERT INTO MI_DEFIMP_LISTAS VALUES
 ('TST','P1','L1',NULL,3,200,'f','P3',600,3000,5,1,1000,'DETALLE',' libre '),
 ('TST','P2','L2',20,10,300,'F','',0,0,0,0,0,'SIMPLE','');
)SQL";

// A processor set up on the fixture (plus `extra` rows), language C.
class Base : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("_WMF"));
        wmf = dir.filePath(QStringLiteral("_WMF"));
    }
    bool iniciar(const QString& extra = QString(), const QString& idioma = QStringLiteral("C"),
                 const QString& documento = QStringLiteral("TST")) {
        db = testsupport::crearDefiniciones(dir.path(), QString::fromUtf8(kFilas) + extra);
        pi = std::make_shared<printengine::ClsProcesadorImpresion>();
        return pi->booIniciar(db, idioma, documento, wmf, QStringLiteral(" kzmq7311 "), 1, 0, 0,
                              QStringLiteral("MI_DEFIMP_DOCUMENTOS"), QStringLiteral("MI_DEFIMP_PAGINAS"),
                              QStringLiteral("MI_DEFIMP_CAMPOS"), QStringLiteral("MI_DEFIMP_LISTAS"),
                              QStringLiteral("MI_MENSAJES_PROIMP"));
    }
    bool huboCaja(const QString& texto) const {
        for (const auto& b : sink.boxes())
            if (b.text.contains(texto)) return true;
        return false;
    }

    ui::RecordingSink sink;
    ui::ScopedSink scoped{sink};
    QTemporaryDir dir;
    QString wmf;
    std::shared_ptr<jet::Database> db;
    std::shared_ptr<printengine::ClsProcesadorImpresion> pi;
};

}  // namespace fixture
