/*
 * Reads the mounted volumes and the directories and fills the choosers' widgets from them. The
 * fillers block their widget's signals while they work, so a refill does not run the choosers' own
 * handlers. No state is kept: each call reads the file system again.
 */
#include "ListasCarpetas.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QStorageInfo>

namespace backup {

QStringList lstUnidades() {
    QStringList r{QStringLiteral("/")};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        const QString raiz = s.rootPath();
        // "/" is already in the list, and a root mounted more than once is listed once.
        if (s.isValid() && !r.contains(raiz)) r << raiz;
    }
    return r;
}

QString strUnidadDe(const QString& p_strRuta) {
    const QString ruta = QDir::cleanPath(p_strRuta);
    QString mejor = QStringLiteral("/");
    for (const QString& u : lstUnidades()) {
        if (u == QStringLiteral("/")) continue;
        // The longest matching root wins, so a volume mounted inside another is found. The added
        // "/" keeps "/media/usb" from claiming "/media/usb2".
        if ((ruta == u || ruta.startsWith(u + QStringLiteral("/"))) && u.size() > mejor.size()) mejor = u;
    }
    return mejor;
}

void LlenarUnidades(QComboBox* p_cbo, const QString& p_strSeleccion) {
    const QSignalBlocker bloqueo(p_cbo);
    p_cbo->clear();
    p_cbo->addItems(lstUnidades());
    // findText gives -1 when the drive is not in the list, for instance if it was unmounted
    // between the two readings; the first entry, "/", is then selected.
    p_cbo->setCurrentIndex(std::max(0, int(p_cbo->findText(strUnidadDe(p_strSeleccion)))));
}

QString strConBarra(const QString& p_strCarpeta) {
    return p_strCarpeta.endsWith(u'/') ? p_strCarpeta : p_strCarpeta + u'/';
}

void LlenarCarpetas(QListWidget* p_lst, const QString& p_strCarpeta) {
    const QSignalBlocker bloqueo(p_lst);
    p_lst->clear();
    const QString carpeta = QDir::cleanPath(p_strCarpeta);
    // The ancestors from the root down to the open folder...
    QStringList niveles = carpeta.split(u'/', Qt::SkipEmptyParts);
    QString ruta = QStringLiteral("/");
    auto item = new QListWidgetItem(QStringLiteral("/"), p_lst);
    item->setData(Qt::UserRole, ruta);
    int sangria = 1;
    for (const QString& n : niveles) {
        ruta = strConBarra(ruta) + n;
        // Two spaces per level: "/home/ana" gives "/", "home" after 2 spaces and "ana" after 4,
        // with its subfolders after 6. The full path travels in the item's data, since the text is
        // indented.
        item = new QListWidgetItem(QString(sangria * 2, u' ') + n, p_lst);
        item->setData(Qt::UserRole, ruta);
        ++sangria;
    }
    p_lst->setCurrentItem(item);
    // ...then its subfolders, one level deeper.
    const QStringList sub = QDir(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& s : sub) {
        auto i = new QListWidgetItem(QString(sangria * 2, u' ') + s, p_lst);
        i->setData(Qt::UserRole, strConBarra(carpeta) + s);
    }
}

void LlenarArchivos(QListWidget* p_lst, const QString& p_strCarpeta, const QString& p_strPatron) {
    const QSignalBlocker bloqueo(p_lst);
    p_lst->clear();
    const QString patron = p_strPatron.trimmed().isEmpty() ? QStringLiteral("*") : p_strPatron.trimmed();
    // "*.*" is handled apart because, as a plain wildcard, it would demand a point and leave out a
    // name such as "LEEME".
    const QRegularExpression re(
        patron == QStringLiteral("*.*")
            ? QStringLiteral(".*")
            : QRegularExpression::wildcardToRegularExpression(patron, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
    // The whole name must match: "*.ZNV" accepts "copia.znv" but not "copia.znv.bak".
    const QRegularExpression entero(QRegularExpression::anchoredPattern(re.pattern()), re.patternOptions());
    for (const QString& f : QDir(p_strCarpeta).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (entero.match(f).hasMatch()) p_lst->addItem(f);
}

}  // namespace backup
