#pragma once
// A container that packs several files into one. There is no central
// directory: the entries are found by scanning the file from its start.
//
// One entry (all lengths in bytes, text in Windows-1252):
//   OFFSET    SIZE   MEANING
//   0         9      L: length of the directory record plus its CR LF,
//                    decimal, zero-padded ("000000029")
//   9         1      a blank
//   10        L-2    directory record "{size},{name},{description}"
//   8+L       2      CR LF
//   10+L      size   the packed file's bytes, unchanged
// The next entry starts right after the last data byte. Example: a
// 12345-byte DATOS.TXT described as Datos, first in the container, has the
// header "000000029 {12345},{DATOS.TXT},{Datos}\r\n"; its data start at byte
// 40 (1-based) and the next entry at byte 12385.
//
// A reader never trusts the file: an entry whose size or record runs past
// the end of the container ends the scan as a damaged container. Names read
// from a container are plain file names; one holding a folder, a drive or
// ".." is never written out.
#include <QString>
#include <vector>

namespace records {

class clsFicheroMultiple {
public:
    const QString& strNombre() const { return strNombre_; }
    // Appends one entry at the end of the open container; on a failure after
    // the container was touched, the container is cut back to its former
    // length.
    bool booAgregarFichero(const QString& p_strFichero, const QString& p_strDescripcion);
    bool booAbrir(const QString& p_strFichero);
    bool booCrear(const QString& p_strFichero);
    void Cerrar();
    // Entry p_lngFichero (0: every entry) written as files into the folder
    // p_strNuevaRuta (the container's folder when empty, handed back).
    bool booExtraerFichero(qint32 p_lngFichero, QString& p_strNuevaRuta, const QString& p_strNuevoNombre);
    QString strItemNombre(qint32 p_lngFichero) const;
    qint32 lngItemPosicion(qint32 p_lngFichero) const;
    qint32 lngItemTamano(qint32 p_lngFichero) const;
    QString strItemDescripcion(qint32 p_lngFichero) const;
    qint32 lngItemNumero() const { return qint32(entradas_.size()); }

private:
    struct Entrada {
        QString nombre;
        QString descripcion;
        qint32 tamano = 0;
        qint32 posicion = 0;
    };
    bool booCargarDirectorio();
    const Entrada* entrada(qint32 n) const;

    QString strNombre_;
    std::vector<Entrada> entradas_;
};

}  // namespace records
