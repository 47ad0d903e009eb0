/*
 * Gives each test that builds a Fixture its own database to read and change, while the shipped
 * file stays as it is. The constructor works in a fixed order: copy the file, open the copy, run
 * the common script and then the caller's, hand the connection to the storage interface, and load
 * the object manager last. A test can then reach the same tables through db or almacen, and the
 * definitions through objetos. The list table starts empty, and filas() fills it when a test needs
 * rows.
 */
#pragma once
// A private copy of the built rules database with the rows the tests need:
// two small object kinds (PRUEBA for a form, FILA for a grid list), their
// screens, captions and formats, a connection and a table of list rows, and
// a list definition for the list control.
#include "TestSupport.h"
#include "clsInterfazAlmacDAO36.h"
#include "clsgestorObjetos.h"
#include "jet/Database.h"

#include <memory>

namespace pruebas {

// Screen rows tie an object's field to a control name, an index (-1 for none) and a format.
// CANTIDAD, for example, is Txt 2 with MILES on F_PRUEBA, but Txt 0 with DECIMAL2 on F_DEC. The
// inserts without a column list depend on the number and order of the table's columns.
inline const char* kSqlFixture = R"SQL(
INSERT INTO OBJETOS (OBJETO, CAMPO, ORDEN, NUM, TIPO, TIPO_DATO, DES_CAS, DES_EUS, DECIMALES) VALUES
 ('PRUEBA','NOMBRE',1,40,'STR','TEXTO','Nombre','Izena',NULL),
 ('PRUEBA','IMPORTE',2,12,'CUR','IMPORTE','Importe','Zenbatekoa','2'),
 ('PRUEBA','CANTIDAD',3,10,'LNG','ENTERO','Cantidad','Kopurua',NULL),
 ('PRUEBA','ACTIVO',4,1,'BOO','TEXTO','Activo','Aktiboa',NULL),
 ('PRUEBA','PROVINCIA',5,2,'LNG','ENTERO','Provincia','Probintzia',NULL),
 ('PRUEBA','CODIGO',6,5,'STR','TEXTO','Código','Kodea',NULL),
 ('FILA','NIF',1,9,'STR','TEXTO','NIF','IFZ',NULL),
 ('FILA','NOMBRE',2,20,'STR','TEXTO','Nombre','Izena',NULL),
 ('FILA','IMPORTE',3,10,'CUR','IMPORTE','Importe','Zenbatekoa','2');
INSERT INTO INTERFACES_PAN_FORMATOS (FORMATO, FORMATO_GENERICO, SEPARADORES_MILES, SIGNO, LONGITUD, DECIMALES,
  CEROS_IZQUIERDA, CEROS_DERECHA, MOSTRAR_CERO) VALUES
 ('MILES','NUMERO','S','N',NULL,0,NULL,NULL,'N'),
 ('DECIMAL2','NUMERO','N','N',0,2,NULL,NULL,'N'),
 ('CODIGO5','CODIGO',NULL,NULL,5,NULL,'S','N','N');
INSERT INTO INTERFACES_PAN VALUES
 ('F_PRUEBA','PRUEBA','NOMBRE','Txt',0,'CUSTOM_TEXTBOX','TEXTO',''),
 ('F_PRUEBA','PRUEBA','IMPORTE','Txt',1,'CUSTOM_TEXTBOX','IMPORTE','DER'),
 ('F_PRUEBA','PRUEBA','CANTIDAD','Txt',2,'CUSTOM_TEXTBOX','MILES','DER'),
 ('F_PRUEBA','PRUEBA','ACTIVO','chkActivo',-1,'CHECK','',''),
 ('F_PRUEBA','PRUEBA','PROVINCIA','cboProvincia',-1,'COMBO','',''),
 ('F_PRUEBA','PRUEBA','CODIGO','txtCodigo',-1,'TEXTBOX','CODIGO5','CEN'),
 ('F_DEC','PRUEBA','CANTIDAD','Txt',0,'CUSTOM_TEXTBOX','DECIMAL2',''),
 ('F_DEC','PRUEBA','NOMBRE','txtFalta',-1,'TEXTBOX','',''),
 ('F_DEC','PRUEBA','IMPORTE','Txt',1,'CUSTOM_TEXTBOX','IMPORTE',''),
 ('FILA','FILA','NIF','C1',-1,'TEXTBOX','',''),
 ('FILA','FILA','NOMBRE','C2',-1,'TEXTBOX','',''),
 ('FILA','FILA','IMPORTE','C3',-1,'TEXTBOX','IMPORTE','');
INSERT INTO DEFINICIONES_PAN VALUES
 ('F_PRUEBA','F_PRUEBA',-1,'Ficha de prueba','Proba fitxa','FORM'),
 ('F_PRUEBA','chkActivo',-1,'Activo','Aktiboa','CHECK'),
 ('F_PRUEBA','lblFalta',-1,'No está','Ez dago','LABEL'),
 ('F_PRUEBA','lblNombre',-1,'Nombre','Izena','LABEL'),
 ('F_PRUEBA','Txt',0,'(sin título)','(izenik gabe)','CUSTOM_TEXTBOX');
INSERT INTO INTERFACES_BAS VALUES
 ('DATOS_FILA','FILAS','NIF','S','FILA','NIF','TXT'),
 ('DATOS_FILA','FILAS','NOMBRE','N','FILA','NOMBRE','TXT'),
 ('DATOS_FILA','FILAS','IMPORTE','N','FILA','IMPORTE','NUM');
CREATE TABLE FILAS (NIF TEXT COLLATE NOCASE PRIMARY KEY, NOMBRE TEXT COLLATE NOCASE, IMPORTE REAL, MARCA TEXT);
INSERT INTO DefGListas VALUES
 ('LST_PRUEBA',1,'NIF','FILAS','STR','I',1500,9,'X','NIF','IFZ'),
 ('LST_PRUEBA',2,'NOMBRE','FILAS','STR','I',3000,20,NULL,'Nombre','Izena'),
 ('LST_PRUEBA',3,'IMPORTE','FILAS','IMP','D',1500,6,NULL,'Importe','Zenbatekoa'),
 ('LST_PRUEBA',4,'MARCA','FILAS','STR','C',0,1,NULL,'Marca','Marka');
)SQL";

// The database copy, its storage interface and an object manager loaded from it.
struct Fixture {
    // Declared first because members are destroyed in reverse order: the connection and its users
    // go before the owner of the folder that holds the copy.
    testsupport::TempConfig config;
    QString ruta;
    std::shared_ptr<jet::Database> db;
    storage::clsInterfazAlmacDAO36 almacen;
    objects::clsgestorObjetos objetos;

    // extra runs after the common script, so it can change those rows too. Changes to OBJETOS
    // belong here, because objetos is loaded at the end of the constructor.
    explicit Fixture(const QString& extra = QString()) {
        ruta = testsupport::copyDist(QStringLiteral("TDQ73R11.MDB"), config.path());
        db = jet::Database::open(ruta);
        db->executeScript(QString::fromUtf8(kSqlFixture));
        if (!extra.isEmpty()) db->executeScript(extra);
        almacen.setDtb(db);
        objetos.booCargarGestorObjetos(*db, QStringLiteral("OBJETOS"));
    }

    // n list rows: NIF 000000001A..., NOMBRE "Nombre nnn", IMPORTE n * 1000.5.
    void filas(int n) {
        // For i = 12 the row is 00000012A, Nombre 012 and 12006, with MARCA null. The zeros make
        // text order follow number order. NIF is the primary key and counting starts at 1, so a
        // second call on the same copy would repeat keys.
        for (int i = 1; i <= n; ++i)
            db->execute(QStringLiteral("INSERT INTO FILAS VALUES (?,?,?,?)"),
                        {vb::Variant(QStringLiteral("%1A").arg(i, 8, 10, QLatin1Char('0'))),
                         vb::Variant(QStringLiteral("Nombre %1").arg(i, 3, 10, QLatin1Char('0'))),
                         vb::Variant(i * 1000.5), vb::Variant::null()});
    }
};

}  // namespace pruebas
