/*
 * The texts Qt shows in its own windows are put into the program's language by translators
 * installed into the application. setIdioma reduces the language to "C" or "E", sets the default
 * locale and, when the language or the application has changed, replaces the installed translators
 * with a new set. A set combines a table compiled in here with Qt's own translation when its file
 * loads, and the order of installation decides which one wins. The current language, the installed
 * set and its application live in function statics; the queries at the end read the first of
 * these.
 */
#include "ui/Idioma.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace ui {

namespace {

// Context, toolkit text, text in the language of the table.
struct Traduccion {
    // Together with texto this is the lookup key: both must equal, byte for byte, what Qt passes
    // to translate(), with its & marks, line breaks and %1, or the entry is never found.
    const char* contexto;
    const char* texto;
    // UTF-8 text. A %1 must stay in it, since the value is put in after the lookup; the & may mark
    // another letter, as "Cu&t" becomes "&Ebaki".
    const char* traduccion;
};

// The standard texts the program's windows show: box buttons, the file and
// folder choosers, the edit menus of fields, scroll bars and child windows.
constexpr Traduccion kEuskera[] = {
    {"QPlatformTheme", "OK", "Onartu"},
    {"QPlatformTheme", "&Yes", "&Bai"},
    {"QPlatformTheme", "&No", "&Ez"},
    {"QPlatformTheme", "Cancel", "Utzi"},
    {"QPlatformTheme", "Open", "Ireki"},
    {"QPlatformTheme", "Save", "Gorde"},
    {"QPlatformTheme", "Close", "Itxi"},
    {"QPlatformTheme", "Abort", "Eten"},
    {"QPlatformTheme", "Retry", "Saiatu berriro"},
    {"QPlatformTheme", "Ignore", "Ez ikusi"},
    {"QPlatformTheme", "Apply", "Aplikatu"},
    {"QPlatformTheme", "Help", "Laguntza"},
    {"QPlatformTheme", "Reset", "Berrezarri"},
    {"QPlatformTheme", "Restore Defaults", "Berrezarri lehenetsiak"},
    {"QPlatformTheme", "Discard", "Baztertu"},
    {"QPlatformTheme", "Save All", "Gorde denak"},
    {"QPlatformTheme", "Yes to &All", "Bai &denei"},
    {"QPlatformTheme", "N&o to All", "E&z denei"},
    {"QMessageBox", "OK", "Onartu"},
    {"QMessageBox", "Help", "Laguntza"},
    {"QMessageBox", "Show Details...", "Erakutsi xehetasunak..."},
    {"QMessageBox", "Hide Details...", "Ezkutatu xehetasunak..."},
    {"QDialogButtonBox", "OK", "Onartu"},
    {"QProgressDialog", "Cancel", "Utzi"},
    {"QInputDialog", "Enter a value:", "Idatzi balio bat:"},
    {"QFileDialog", "Look in:", "Begiratu hemen:"},
    {"QFileDialog", "File &name:", "Fitxategi-&izena:"},
    {"QFileDialog", "Files of type:", "Fitxategi mota:"},
    {"QFileDialog", "Directory:", "Karpeta:"},
    {"QFileDialog", "&Open", "&Ireki"},
    {"QFileDialog", "&Save", "&Gorde"},
    {"QFileDialog", "&Choose", "&Aukeratu"},
    {"QFileDialog", "Open", "Ireki"},
    {"QFileDialog", "Save As", "Gorde honela"},
    {"QFileDialog", "Find Directory", "Bilatu karpeta"},
    {"QFileDialog", "Back", "Atzera"},
    {"QFileDialog", "Forward", "Aurrera"},
    {"QFileDialog", "Parent Directory", "Goiko karpeta"},
    {"QFileDialog", "Create New Folder", "Sortu karpeta berria"},
    {"QFileDialog", "List View", "Zerrenda ikuspegia"},
    {"QFileDialog", "Detail View", "Xehetasun ikuspegia"},
    {"QFileDialog", "Go back", "Joan atzera"},
    {"QFileDialog", "Go forward", "Joan aurrera"},
    {"QFileDialog", "Go to the parent directory", "Joan goiko karpetara"},
    {"QFileDialog", "Create a New Folder", "Sortu karpeta berri bat"},
    {"QFileDialog", "Change to list view mode", "Aldatu zerrenda ikuspegira"},
    {"QFileDialog", "Change to detail view mode", "Aldatu xehetasun ikuspegira"},
    {"QFileDialog", "Sidebar", "Alboko barra"},
    {"QFileDialog", "List of places and bookmarks", "Lekuen eta laster-marken zerrenda"},
    {"QFileDialog", "Alt+Left", "Alt+Ezkerra"},
    {"QFileDialog", "Alt+Right", "Alt+Eskuina"},
    {"QFileDialog", "Alt+Up", "Alt+Gora"},
    {"QFileDialog", "New Folder", "Karpeta berria"},
    {"QFileDialog", "&New Folder", "Karpeta &berria"},
    {"QFileDialog", "&Rename", "&Berrizendatu"},
    {"QFileDialog", "&Delete", "&Ezabatu"},
    {"QFileDialog", "Delete", "Ezabatu"},
    {"QFileDialog", "Remove", "Kendu"},
    {"QFileDialog", "Show &hidden files", "Erakutsi fitxategi &ezkutuak"},
    {"QFileDialog", "Recent Places", "Azken lekuak"},
    {"QFileDialog", "My Computer", "Nire ordenagailua"},
    {"QFileDialog", "Directories", "Karpetak"},
    {"QFileDialog", "All Files (*)", "Fitxategi guztiak (*)"},
    {"QFileDialog", "All files (*)", "Fitxategi guztiak (*)"},
    {"QFileDialog", "Files", "Fitxategiak"},
    {"QFileDialog", "File", "Fitxategia"},
    {"QFileDialog", "Folder", "Karpeta"},
    {"QFileDialog", "File Folder", "Fitxategi-karpeta"},
    {"QFileDialog", "Drive", "Unitatea"},
    {"QFileDialog", "Unknown", "Ezezaguna"},
    {"QFileDialog", "%1 File", "%1 fitxategia"},
    {"QFileDialog", "Alias", "Aliasa"},
    {"QFileDialog", "Shortcut", "Lasterbidea"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 badago lehendik.\nOrdeztu nahi duzu?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nEz da fitxategia aurkitu.\nEgiaztatu fitxategi-izena zuzena dela."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nEz da karpeta aurkitu.\nEgiaztatu karpetaren izena zuzena dela."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Ziur zaude '%1' ezabatu nahi duzula?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' idazteko babestuta dago.\nEzabatu nahi duzu hala ere?"},
    {"QFileDialog", "Could not delete directory.", "Ezin izan da karpeta ezabatu."},
    {"QAbstractFileIconProvider", "Folder", "Karpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unitatea"},
    {"QAbstractFileIconProvider", "File", "Fitxategia"},
    {"QAbstractFileIconProvider", "%1 File", "%1 fitxategia"},
    {"QAbstractFileIconProvider", "Alias", "Aliasa"},
    {"QAbstractFileIconProvider", "Shortcut", "Lasterbidea"},
    {"QFileSystemModel", "Name", "Izena"},
    {"QFileSystemModel", "Size", "Tamaina"},
    {"QFileSystemModel", "Type", "Mota"},
    {"QFileSystemModel", "Kind", "Mota"},
    {"QFileSystemModel", "Date Modified", "Aldatze-data"},
    {"QFileSystemModel", "My Computer", "Nire ordenagailua"},
    {"QFileSystemModel", "Computer", "Ordenagailua"},
    {"QFileSystemModel", "Invalid filename", "Fitxategi-izen baliogabea"},
    {"QFileSystemModel",
     "<b>The name \"%1\" can not be used.</b><p>Try using another name, with fewer characters or no punctuations "
     "marks.",
     "<b>Ezin da \"%1\" izena erabili.</b><p>Erabili beste izen bat, karaktere gutxiagorekin edo puntuazio-markarik "
     "gabe."},
    {"QFileSystemModel", "%1 bytes", "%1 byte"},
    {"QFileSystemModel", "%1 byte(s)", "%1 byte"},
    {"QLineEdit", "&Undo", "&Desegin"},
    {"QLineEdit", "&Redo", "&Berregin"},
    {"QLineEdit", "Cu&t", "&Ebaki"},
    {"QLineEdit", "&Copy", "&Kopiatu"},
    {"QLineEdit", "&Paste", "&Itsatsi"},
    {"QLineEdit", "Delete", "Ezabatu"},
    {"QLineEdit", "Select All", "Hautatu dena"},
    {"QWidgetTextControl", "&Undo", "&Desegin"},
    {"QWidgetTextControl", "&Redo", "&Berregin"},
    {"QWidgetTextControl", "Cu&t", "&Ebaki"},
    {"QWidgetTextControl", "&Copy", "&Kopiatu"},
    {"QWidgetTextControl", "&Paste", "&Itsatsi"},
    {"QWidgetTextControl", "Delete", "Ezabatu"},
    {"QWidgetTextControl", "Select All", "Hautatu dena"},
    {"QWidgetTextControl", "Copy &Link Location", "Kopiatu &estekaren helbidea"},
    {"QUnicodeControlCharacterMenu", "Insert Unicode control character", "Txertatu Unicode kontrol-karakterea"},
    {"QAbstractSpinBox", "&Select All", "&Hautatu dena"},
    {"QAbstractSpinBox", "&Step up", "&Igo"},
    {"QAbstractSpinBox", "Step &down", "&Jaitsi"},
    {"QScrollBar", "Scroll here", "Korritu hona"},
    {"QScrollBar", "Left edge", "Ezkerreko ertza"},
    {"QScrollBar", "Top", "Goia"},
    {"QScrollBar", "Right edge", "Eskuineko ertza"},
    {"QScrollBar", "Bottom", "Behea"},
    {"QScrollBar", "Page left", "Orria ezkerrera"},
    {"QScrollBar", "Page up", "Orria gora"},
    {"QScrollBar", "Page right", "Orria eskuinera"},
    {"QScrollBar", "Page down", "Orria behera"},
    {"QScrollBar", "Scroll left", "Korritu ezkerrera"},
    {"QScrollBar", "Scroll up", "Korritu gora"},
    {"QScrollBar", "Scroll right", "Korritu eskuinera"},
    {"QScrollBar", "Scroll down", "Korritu behera"},
    {"QMdiSubWindow", "&Restore", "&Leheneratu"},
    {"QMdiSubWindow", "&Move", "&Mugitu"},
    {"QMdiSubWindow", "&Size", "&Tamaina"},
    {"QMdiSubWindow", "Mi&nimize", "Mi&nimizatu"},
    {"QMdiSubWindow", "Ma&ximize", "Ma&ximizatu"},
    {"QMdiSubWindow", "Stay on &Top", "Mantendu &gainean"},
    {"QMdiSubWindow", "&Close", "&Itxi"},
    {"QMdiSubWindow", "Minimize", "Minimizatu"},
    {"QMdiSubWindow", "Maximize", "Maximizatu"},
    {"QMdiSubWindow", "Close", "Itxi"},
    {"QMdiSubWindow", "Restore", "Leheneratu"},
    {"QMdiSubWindow", "Restore Down", "Leheneratu"},
    {"QMdiSubWindow", "Help", "Laguntza"},
    {"QMdiSubWindow", "Menu", "Menua"},
    {"QMdiSubWindow", "Shade", "Bildu"},
    {"QMdiSubWindow", "Unshade", "Zabaldu"},
    {"QMdiArea", "(Untitled)", "(Izengabea)"},
    {"QDialog", "What's This?", "Zer da hau?"},
    {"QWhatsThisAction", "What's This?", "Zer da hau?"},
};

// What the toolkit's Spanish translation leaves in English: the kinds of
// entry in the file choosers' lists.
constexpr Traduccion kCastellano[] = {
    {"QAbstractFileIconProvider", "Folder", "Carpeta"},
    {"QAbstractFileIconProvider", "Drive", "Unidad"},
    {"QAbstractFileIconProvider", "File", "Fichero"},
    {"QAbstractFileIconProvider", "%1 File", "Fichero %1"},
    {"QAbstractFileIconProvider", "Alias", "Alias"},
    {"QAbstractFileIconProvider", "Shortcut", "Acceso directo"},
};

// A table of this module as a translation of the toolkit's texts.
class TraductorTabla : public QTranslator {
public:
    // Taking the array by reference lets the compiler deduce N, so one constructor serves both
    // tables whatever their lengths.
    template <std::size_t N>
    explicit TraductorTabla(const Traduccion (&p_Tabla)[N]) {
        for (const Traduccion& t : p_Tabla) tabla_.insert(clave(t.contexto, t.texto), QString::fromUtf8(t.traduccion));
    }
    // Qt calls this on the installed translators in turn until one answers. The disambiguation and
    // the count are ignored, so a pair has one translation whatever the number: "%1 byte(s)" gives
    // "%1 byte" for 1 and for 5.
    QString translate(const char* contexto, const char* texto, const char* /*desambiguacion*/,
                      int /*n*/) const override {
        if (!contexto || !texto) return QString();
        // A pair that is not in the table gives a null QString, which Qt takes as no translation:
        // it asks the next translator and in the end shows the source text. An empty but non-null
        // string would stop the search and show a blank.
        return tabla_.value(clave(contexto, texto));
    }
    // No file is loaded into this object, so the base class would answer true, and
    // installTranslator() sends no LanguageChange event for an empty translator: open windows
    // would not be told.
    bool isEmpty() const override { return false; }

private:
    static QByteArray clave(const char* contexto, const char* texto) {
        // The separator keeps the two parts apart: without it "QFile" with "DialogOpen" and
        // "QFileDialog" with "Open" would make the same key.
        return QByteArray(contexto) + '\x04' + QByteArray(texto);
    }
    QHash<QByteArray, QString> tabla_;
};

// The reference lets setIdioma assign through it. "C" holds until the first call.
QString& actual() {
    static QString idioma = QStringLiteral("C");
    return idioma;
}

// The translations installed for the language, in the order installed
// (the last one is asked first).
std::vector<std::unique_ptr<QTranslator>>& instalados() {
    // Qt keeps bare pointers to its translators, so this vector owns them for as long as they are
    // installed.
    static std::vector<std::unique_ptr<QTranslator>> t;
    return t;
}

// The application the translations were installed into.
QCoreApplication*& aplicacion() {
    // Null until the first set is installed, which is how setIdioma tells that work remains even
    // when the language is already the current one. The pointer is only compared, never followed.
    static QCoreApplication* a = nullptr;
    return a;
}

// The toolkit's own translation of its texts, where the system ships it.
std::unique_ptr<QTranslator> traduccionQt(const QString& p_strNombre) {
    auto t = std::make_unique<QTranslator>();
    // Null when the file is absent or cannot be loaded, and the caller then does with the table
    // alone.
    if (!t->load(p_strNombre, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return nullptr;
    return t;
}

}  // namespace

void setIdioma(const QString& strIdioma) {
    // Spaces and case do not matter, and whatever is not "E" counts as Spanish: " e " gives "E",
    // while "", "EU" and "X" give "C".
    const QString nuevo = strIdioma.trimmed().toUpper() == u"E" ? QStringLiteral("E") : QStringLiteral("C");
    // The toolkit's formats follow the language too: sizes and dates in the
    // file choosers, the names of file types. The program's own number and
    // date texts never come from here.
    QLocale::setDefault(nuevo == u"C" ? QLocale(QLocale::Spanish, QLocale::Spain)
                                      : QLocale(QLocale::Basque, QLocale::Spain));
    // Both halves are needed. A first setIdioma("C") finds the language equal to the initial "C",
    // but aplicacion() is null while the application exists, so the set is installed; a second
    // call finds both equal and only sets the same locale again.
    const bool cambia = nuevo != actual() || aplicacion() != QCoreApplication::instance();
    // Set before the early return, so that the queries below give the new language even when no
    // application exists yet. If none has had a set installed, a later call with the same
    // language, once there is one, still installs the texts.
    actual() = nuevo;
    if (!cambia || !QCoreApplication::instance()) return;
    // removeTranslator() acts on the current application, so it is called only for translators
    // that went into this one, and before clear() destroys them.
    if (aplicacion() == QCoreApplication::instance())
        for (const auto& t : instalados()) QCoreApplication::removeTranslator(t.get());
    instalados().clear();
    aplicacion() = QCoreApplication::instance();
    if (nuevo == u"C") {
        // Pushed first, hence asked last: this short table only fills what qtbase_es leaves
        // without an answer. When that file does not load, these few texts are the only ones
        // translated here. For Basque the order is the reverse.
        instalados().push_back(std::make_unique<TraductorTabla>(kCastellano));
        if (auto t = traduccionQt(QStringLiteral("qtbase_es"))) instalados().push_back(std::move(t));
    } else {
        // The system's translation where there is one, then the table of
        // this module, which is asked first: its texts are the ones the
        // program's windows were checked with.
        if (auto t = traduccionQt(QStringLiteral("qtbase_eu"))) instalados().push_back(std::move(t));
        instalados().push_back(std::make_unique<TraductorTabla>(kEuskera));
    }
    // Each installation puts the translator at the front of Qt's list, so the order of the pushes
    // above is reversed when texts are looked up. Qt also sends a LanguageChange event, by which
    // open windows can renew their texts.
    for (const auto& t : instalados()) QCoreApplication::installTranslator(t.get());
}

QString idioma() { return actual(); }

bool booEuskera() { return actual() == u"E"; }

// The choice is made at the call: a string already taken keeps its language after setIdioma, so a
// window that stays open has to ask again to change.
QString strTexto(const QString& castellano, const QString& euskera) { return booEuskera() ? euskera : castellano; }

}  // namespace ui
