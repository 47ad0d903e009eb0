#pragma once
// The drive, folder and file lists of the two backup choosers, on this
// platform: the drives are the mounted file systems, the folder list shows
// the open folder's ancestors (indented by level) and its subfolders, the
// file list the open folder's files that match one pattern.
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace backup {

// The mounted file systems' roots, "/" first.
QStringList lstUnidades();
// The drive (mount root) a path lies on.
QString strUnidadDe(const QString& p_strRuta);
// Fills the drive list and selects a path's drive.
void LlenarUnidades(QComboBox* p_cbo, const QString& p_strSeleccion);
// Fills the folder list for a folder; each item's data is its full path.
void LlenarCarpetas(QListWidget* p_lst, const QString& p_strCarpeta);
// Fills the file list with the folder's files matching the pattern (letter
// case ignored, "*.*" matches every name).
void LlenarArchivos(QListWidget* p_lst, const QString& p_strCarpeta, const QString& p_strPatron);
// A folder ending in "/" (a root keeps its one separator).
QString strConBarra(const QString& p_strCarpeta);

}  // namespace backup
