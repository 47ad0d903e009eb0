#pragma once
// One declaration of a filing: its declarant, its payee group and the
// filing records kept for the outputs; after its last record it checks the
// payees read against what its summary declares.
#include "vb/Collection.h"
#include "vb/Currency.h"

#include <QString>
#include <QStringList>
#include <memory>

#include "AgregadorRegistros.h"
#include "clsDeclarante.h"
#include "clsGrupoPerceptor.h"

namespace printmodule {

class clsPresentacion;

class clsDeclaracion {
public:
    clsDeclaracion();
    ~clsDeclaracion();
    clsPresentacion* objPresentacion = nullptr;
    std::unique_ptr<clsDeclarante> objDeclarante;
    std::unique_ptr<clsGrupoPerceptor> objGrupoPerceptor;
    qint32 lngNumeroDeclaracion = 0;
    qint32 lngEjercicio() const { return 2011; }
    // "REF_8" of the declarant's RETENEDOR.
    QString strReferencia() const;
    // "NIF_RET_1" of the declarant's RETENEDOR.
    QString strNIFDeclarante() const;
    // The payees read against the declared count and totals: 801, 840, 842.
    bool booValidarDeclaracion();
    // Appends the record to the declaration's disk file (record "1" with its
    // statistical mark, support letter and seal) and its barcode record to
    // the barcode-data file. The declarant's barcode record is made when
    // its data are complete, at record "8" (which carries the telephone and
    // turns the declared totals into signed euros); a payee's from the
    // values its checks accepted (booAgregarFilaPerceptor).
    bool booGuardarRegistro(const QString& p_strRegistro, const QString& p_strTipo);
    // The disk file: the declaration's filing records, one a line, in file
    // order; the disk output and the internet file are made from it.
    QString strFicheroDisco;
    // The lines of the declaration's payee list (page Q7304): one per
    // accepted payee, in file order, its values in screen form keyed
    // "K_" + counter. Empty in a run that keeps no lines
    // (clsPresentacion::booGuardarFilasPerceptores).
    vb::CollectionRef colFilasPerceptores = vb::Collection::create();
    // Adds the line of an accepted payee from its record values (amounts
    // already in signed euros) and keeps its values for its barcode record;
    // False, and no line, after a failure.
    bool booAgregarFilaPerceptor(const vb::Collection& p_MAO);
    // The barcode-data file: the declaration's records in the barcode
    // layouts, encoded into the pictures of its barcode page.
    QString strFicheroPDF;
    // Writes the records of the disk file and the barcode-data file still
    // held in memory: each reader of the files calls it first. Box
    // "Agregar Registro " and False when they cannot be written.
    bool booVaciarFicheros();
    // Reserves the disk file and the barcode-data file (new temporary files),
    // and deletes them.
    void CrearFicherosTemporales();
    void EliminarFicherosTemporales();
    // Ends the declaration. Its temporary files are deleted, or, given a
    // list, closed and added to it, for the caller to delete the files of
    // all its declarations at once.
    void Terminar(QStringList* p_Ficheros = nullptr);

private:
    // Closes the temporary files and adds their paths to the list.
    void CerrarFicherosTemporales(QStringList& p_Ficheros);
    // The barcode record of record type "1" or "2" (layout S01 or S02) from
    // the values of the objects that feed it; False, and no record, after
    // any failure.
    bool strCalcularRegistroPDF(const QString& p_strTipo, QString& p_strResultado);
    // The barcode record made from the values and appended (OEM code page).
    bool booAgregarRegistroPDF(const QString& p_strTipo);
    // The declarant record "1" is in the disk file; record "8" completes it.
    bool booDeclaranteGuardado_ = false;
    // The disk file and the barcode-data file, open while records are added.
    AgregadorRegistros agregadorDisco_;
    AgregadorRegistros agregadorPDF_;
    // The last accepted payee's values (kind PERCEPTOR), until its record is stored.
    vb::CollectionRef colPerceptorAceptado_;
    // A payee's line made and not kept, emptied for the next payee's.
    vb::CollectionRef filaSinGuardar_;
    // The most values a barcode record of each type ("1", "2") of the
    // declaration has taken: room made for them at once, the values of each
    // record are not moved as they are added. Kept per type: the declarant's
    // record has many times the values of a payee's.
    int valoresRegistroPDF_[2] = {0, 0};
    // The values of a barcode record of each type while it is made; emptied
    // before and after, so that the room is made once per declaration.
    vb::Collection registroPDF_[2];
};

}  // namespace printmodule
