// Print file reader, page index, appending and the whole-file check.
#include "B_FUN_IMAGEN.h"
#include "Internos.h"

#include "platform/Folders.h"
#include "vb/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace printengine::B_FUN_IMAGEN {

using internos::caja;

namespace {

const QString kCampos = QStringLiteral("CAMPOS");
const QString kPropiedades = QStringLiteral("PROPIEDADES");

using internos::leerLinea;

QString errorCarga(const QString& linea) { return QStringLiteral("Error al cargar '") + linea + QStringLiteral("'."); }

QString errorCuenta(qint64 esperados, qint64 cargados) {
    return QStringLiteral("Error al cargar la página, se esperaba cargar ") + QString::number(esperados) +
           QStringLiteral(", pero se cargaron ") + QString::number(cargados) + u'.';
}

// The pairs of a record, strictly: every value closed, nothing but blanks
// after the last one.
bool booRegistroCompleto(const QString& resto) {
    bool enValor = false;
    QChar apertura;
    QString nombre;
    for (QChar c : resto) {
        if (!enValor) {
            if (c == u'\'' || c == u'"') {
                if (nombre.trimmed().isEmpty()) return false;
                enValor = true;
                apertura = c;
                nombre.clear();
            } else {
                nombre += c;
            }
        } else if (c == u'\'' || (apertura == u'"' && c == u'"')) {
            enValor = false;
        }
    }
    return !enValor && nombre.trimmed().isEmpty();
}

// A position: digits, with decimals after a "." (rounded when read).
bool booPosicion(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}(\\.[0-9]+)?$"));
    return re.match(t).hasMatch();
}

bool booEntero(const QString& t) {
    bool ok = false;
    t.toInt(&ok);
    return ok && !t.isEmpty() && !t.contains(u' ') && !t.contains(u'+');
}

}  // namespace

bool booDescomponerRegistroImpresion(const QString& registro, QString& tipo, QString& resto) {
    tipo.clear();
    resto.clear();
    const qsizetype i = registro.indexOf(u':');
    if (i < 1) return false;
    tipo = registro.left(i).trimmed().toUpper();
    resto = registro.mid(i + 1);
    return true;
}

vb::CollectionRef colObtenerValoresRegistro(const QString& resto) {
    auto col = vb::Collection::create();
    bool enValor = false;
    QChar apertura;
    QString nombre, valor;
    for (QChar c : resto) {
        if (!enValor) {
            if (c == u'=') {
                nombre = nombre.trimmed().toUpper();
            } else if (c == u'\'' || c == u'"') {
                enValor = true;
                apertura = c;
            } else {
                nombre += c;
            }
        } else if (c == u'\'' || (apertura == u'"' && c == u'"')) {
            // A value opened by an apostrophe (the writer's only delimiter)
            // closes only at an apostrophe, so double quotes inside travel.
            AgregarPropiedad(*col, nombre, nombre, valor);
            nombre.clear();
            valor.clear();
            enValor = false;
        } else {
            valor += c;
        }
    }
    return col;
}

vb::CollectionRef colNuevaPagina() {
    auto pagina = vb::Collection::create();
    pagina->Add(vb::Collection::create(), kCampos);
    pagina->Add(colPropiedadesRegistroPAG(), kPropiedades);
    return pagina;
}

void AgregarCampo(vb::Collection& colPagina, qint32 PX, qint32 PY, const QString& VALOR, const QString& TIPO,
                  const QString& PARTIDA_CONTADOR, const QString& PARTIDA_NUMERO, qint32 PARTIDA_SECUENCIA,
                  const QString& PARTIDA_TIPO, const QString& LISTA_MARCA, const QString& LISTA_ID,
                  const QString& LISTA_TIPO, const QString& LISTA_FTO_COMUN, bool /*booNoUsado*/,
                  qint32 PAGINA_DESGLOSE, const QString& TAG) {
    vb::CollectionRef campos = colPagina.Contains(kCampos) ? colPagina.Sub(kCampos) : nullptr;
    if (!campos) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), QStringLiteral("AgregarCampo"));
        return;
    }
    vb::CollectionRef cam = colPropiedadesRegistroCAM();
    auto poner = [&](const char16_t* n, const QString& v) { strPropiedadObjeto(*cam, QString::fromUtf16(n), v); };
    poner(u"PX", QString::number(PX));
    poner(u"PY", QString::number(PY));
    poner(u"TIPO", TIPO);
    poner(u"VALOR", VALOR);
    poner(u"PARTIDA_CONTADOR", PARTIDA_CONTADOR);
    poner(u"PARTIDA_NUMERO", PARTIDA_NUMERO);
    poner(u"PARTIDA_SECUENCIA", QString::number(PARTIDA_SECUENCIA));
    poner(u"PARTIDA_TIPO", PARTIDA_TIPO);
    poner(u"PAGINA_DESGLOSE", QString::number(PAGINA_DESGLOSE));
    poner(u"TAG", TAG);
    poner(u"LISTA_MARCA", LISTA_MARCA.trimmed().toUpper());
    poner(u"LISTA_ID", LISTA_ID.trimmed().toUpper());
    poner(u"LISTA_TIPO", LISTA_TIPO.trimmed().toUpper());
    poner(u"LISTA_FTO_COMUN", LISTA_FTO_COMUN.trimmed().toUpper());
    campos->Add(cam);
}

vb::CollectionRef colCargarIndicePaginas(const QString& ruta, vb::CollectionRef& colDOC) {
    const QString titulo = QStringLiteral("colCargarIndicePaginas");
    colDOC.reset();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return nullptr;
    }
    auto indice = vb::Collection::create();
    bool fallo = false;
    QByteArray bytes;
    bool larga = false;
    for (;;) {
        const qint64 pos = f.pos();
        if (!leerLinea(f, bytes, &larga)) break;
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(linea, tipo, resto)) continue;
        if (tipo == QStringLiteral("DOC")) {
            colDOC = colObtenerValoresRegistro(resto);
        } else if (tipo == QStringLiteral("PAG")) {
            vb::CollectionRef props = colObtenerValoresRegistro(resto);
            if (!props) {
                caja(errorCarga(linea));
                continue;
            }
            AgregarPropiedad(*props, QStringLiteral("SEEK"), QString(), QString::number(pos + 1));
            bool imprimible = true;
            if (!props->Contains(QStringLiteral("ESPECIAL"))) {
                caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
                fallo = true;
            } else {
                imprimible = props->Sub(QStringLiteral("ESPECIAL"))->Text(QStringLiteral("VALOR")) !=
                             QStringLiteral("NOIMPRIMIBLE");
            }
            if (imprimible) indice->Add(props);
        }
    }
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        fallo = true;
    }
    return fallo ? nullptr : indice;
}

vb::CollectionRef colCargarPagina_PorIndice(const QString& ruta, const vb::Collection& colEntrada) {
    const QString titulo = QStringLiteral("colCargarPagina_PorIndice");
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return nullptr;
    }
    const QString seek = colEntrada.Contains(QStringLiteral("SEEK"))
                             ? colEntrada.Sub(QStringLiteral("SEEK"))->Text(QStringLiteral("VALOR"))
                             : QString();
    bool ok = false;
    const qint64 pos = seek.toLongLong(&ok);
    if (!ok || pos < 1 || pos > f.size() || !f.seek(pos - 1)) {
        caja(vb::Error::standardDescription(vb::errTypeMismatch), titulo);
        return nullptr;
    }
    return colCargarPagina(f, QString(), nullptr);
}

vb::CollectionRef colCargarPagina(QFile& fichero, const QString& strIdentificativo,
                                  const vb::CollectionRef& colCampoAdicional) {
    const QString titulo = QStringLiteral("colCargarPagina");
    vb::CollectionRef pagina = colNuevaPagina();
    pagina->Remove(kPropiedades);
    vb::CollectionRef campos = pagina->Sub(kCampos);
    bool conPropiedades = false, marcada = false, insertado = false, fallo = false;
    QByteArray bytes;
    bool larga = false;
    for (;;) {
        const qint64 pos = fichero.pos();
        if (!leerLinea(fichero, bytes, &larga)) break;
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(internos::textoLinea(bytes), tipo, resto)) continue;
        if (tipo != QStringLiteral("PAG") && tipo != QStringLiteral("CAM")) continue;
        vb::CollectionRef props = colObtenerValoresRegistro(resto);
        if (!props) continue;
        if (tipo == QStringLiteral("PAG")) {
            if (conPropiedades) {
                fichero.seek(pos);
                break;
            }
            pagina->Add(props, kPropiedades);
            conPropiedades = true;
            if (!strIdentificativo.isEmpty()) {
                if (!props->Contains(QStringLiteral("IDENTIFICATIVO"))) {
                    caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
                    fallo = true;
                    break;
                }
                marcada = props->Sub(QStringLiteral("IDENTIFICATIVO"))->Text(QStringLiteral("VALOR")) ==
                          strIdentificativo;
            }
        } else {
            // A picture named relative to the print file's folder is loaded from there.
            if (props->Contains(QStringLiteral("TIPO")) && props->Contains(QStringLiteral("VALOR")) &&
                props->Sub(QStringLiteral("TIPO"))->Text(QStringLiteral("VALOR")).trimmed().toUpper() ==
                    QStringLiteral("BMP")) {
                vb::Variant& v = props->Sub(QStringLiteral("VALOR"))->Item(QStringLiteral("VALOR"));
                v = vb::Variant(strResolverRuta(v.toStr(), QFileInfo(fichero.fileName()).absolutePath()));
            }
            campos->Add(props);
            if (marcada && colCampoAdicional) {
                campos->Add(colCampoAdicional);
                insertado = true;
            }
            marcada = false;
        }
    }
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        return nullptr;
    }
    if (fallo) return nullptr;
    if (!conPropiedades) {
        caja(vb::Error::standardDescription(vb::errInvalidCall), titulo);
        return nullptr;
    }
    const qint64 esperados =
        qint64(internos::lngNumero(strPropiedadPagina(*pagina, QStringLiteral("NUM_CAMPOS")))) + (insertado ? 1 : 0);
    if (campos->Count() != esperados) {
        caja(errorCuenta(esperados, campos->Count()));
        return nullptr;
    }
    return pagina;
}

bool booLeerRegistrosParaAgregar(const QString& origen, QByteArray& registros) {
    const QString titulo = QStringLiteral("booAgregarFicImpresion");
    registros.clear();
    QFile f(origen);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), titulo);
        return false;
    }
    QByteArray bytes;
    bool larga = false;
    while (leerLinea(f, bytes, &larga)) {
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        if (!booDescomponerRegistroImpresion(linea, tipo, resto) || tipo == QStringLiteral("DOC")) continue;
        registros += internos::lineaCp1252(linea);
    }
    if (larga) {
        caja(vb::Error::standardDescription(vb::errOverflow), titulo);
        return false;
    }
    return true;
}

bool booAgregarFicImpresion(const QString& origen, const QString& destino) {
    const QString titulo = QStringLiteral("booAgregarFicImpresion");
    QByteArray previo;
    {
        QFile d(destino);
        if (d.exists()) {
            if (!d.open(QIODevice::ReadOnly)) {
                caja(d.errorString(), titulo);
                return false;
            }
            previo = d.readAll();
        }
    }
    QSaveFile salida(destino);
    salida.setDirectWriteFallback(false);
    if (!salida.open(QIODevice::WriteOnly)) {
        caja(salida.errorString(), titulo);
        return false;
    }
    QByteArray registros;
    if (!booLeerRegistrosParaAgregar(origen, registros)) {
        salida.cancelWriting();
        return false;
    }
    if (salida.write(previo) != previo.size() || salida.write(registros) != registros.size()) {
        caja(salida.errorString(), titulo);
        salida.cancelWriting();
        return false;
    }
    if (!salida.commit()) {
        caja(salida.errorString(), titulo);
        return false;
    }
    return true;
}

bool booValidarFicheroImpresion(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        caja(vb::Error::standardDescription(vb::errFileNotFound), QStringLiteral("booImprimirDocumentoFichero"));
        return false;
    }
    // A4 in twips; landscape pages swap the two.
    constexpr qint32 kAncho = 11906, kAlto = 16838;
    int docs = 0;
    bool enPagina = false, apaisada = false;
    qint64 esperados = 0, cargados = 0;
    QByteArray bytes;
    bool larga = false;
    auto cierraPagina = [&]() {
        if (enPagina && cargados != esperados) {
            caja(errorCuenta(esperados, cargados));
            return false;
        }
        return true;
    };
    while (leerLinea(f, bytes, &larga)) {
        const QString linea = internos::textoLinea(bytes);
        QString tipo, resto;
        const bool completa = bytes.endsWith("\r\n") && !linea.contains(u'\r') && !linea.contains(u'\n');
        if (!completa || !booDescomponerRegistroImpresion(linea, tipo, resto) || !booRegistroCompleto(resto)) {
            // A line cut short, without a record type or with a value left open.
            caja(errorCarga(linea));
            return false;
        }
        vb::CollectionRef props = colObtenerValoresRegistro(resto);
        auto valor = [&](const char16_t* n) -> std::optional<QString> {
            const QString k = QString::fromUtf16(n);
            if (!props || !props->Contains(k)) return std::nullopt;
            return props->Sub(k)->Text(QStringLiteral("VALOR"));
        };
        if (tipo == QStringLiteral("DOC")) {
            if (++docs > 1 || enPagina) {
                caja(QStringLiteral("El archivo contiene 2 registros de tipo '") + tipo + QStringLiteral(" '."));
                return false;
            }
        } else if (tipo == QStringLiteral("PAG")) {
            if (!cierraPagina()) return false;
            const auto num = valor(u"NUM_CAMPOS");
            if (docs == 0 || !num || !booEntero(num->trimmed()) || num->trimmed().toInt() < 0) {
                caja(errorCarga(linea));
                return false;
            }
            enPagina = true;
            esperados = num->trimmed().toInt();
            cargados = 0;
            apaisada = valor(u"ORIENTACION").value_or(QString()).trimmed().toUpper() == QStringLiteral("H");
        } else if (tipo == QStringLiteral("CAM")) {
            const auto px = valor(u"PX"), py = valor(u"PY");
            const qint32 ancho = apaisada ? kAlto : kAncho, alto = apaisada ? kAncho : kAlto;
            const bool dentro = px && py && booPosicion(*px) && booPosicion(*py) &&
                                internos::lngNumero(*px) <= ancho && internos::lngNumero(*py) <= alto;
            if (!enPagina || !dentro || !valor(u"VALOR") || !valor(u"TIPO")) {
                caja(errorCarga(linea));
                return false;
            }
            ++cargados;
        } else {
            caja(errorCarga(linea));
            return false;
        }
    }
    if (larga) {
        caja(errorCarga(QString()));
        return false;
    }
    if (docs == 0) {
        caja(errorCarga(QString()));
        return false;
    }
    return cierraPagina();
}

// ---------------------------------------------------------------------------
// Paths inside print files

namespace {
bool bajo(const QString& ruta, const QString& carpeta, QString& relativa) {
    if (carpeta.isEmpty()) return false;
    const QString c = QDir::cleanPath(carpeta) + u'/';
    if (!ruta.startsWith(c)) return false;
    relativa = ruta.mid(c.size());
    return true;
}
}  // namespace

QString strRutaRelativa(const QString& ruta, const QString& carpetaTemporal) {
    if (ruta.trimmed().isEmpty()) return ruta;
    const QString limpia = QDir::cleanPath(platform::nativePath(ruta.trimmed()));
    QString rel;
    if (bajo(limpia, carpetaTemporal, rel) || bajo(limpia, platform::Folders::program(), rel)) return rel;
    return ruta;
}

QString strResolverRuta(const QString& ruta, const QString& carpetaBase) {
    QString r = ruta.trimmed();
    if (r.isEmpty()) return r;
    const bool unidad = r.size() >= 2 && r.at(1) == u':';
    if (unidad || r.startsWith(u'/') || r.startsWith(u'\\')) return platform::nativePath(r);
    r.replace(u'\\', u'/');
    const QStringList niveles = r.split(u'/', Qt::SkipEmptyParts);
    if (niveles.contains(QStringLiteral(".."))) return QString();
    if (!carpetaBase.isEmpty()) {
        const QString enBase = platform::nativePath(QDir::cleanPath(carpetaBase) + u'/' + r);
        if (QFileInfo::exists(enBase)) return enBase;
    }
    return platform::nativePath(platform::Folders::program() + u'/' + r);
}

}  // namespace printengine::B_FUN_IMAGEN
