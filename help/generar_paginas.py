#!/usr/bin/env python3
"""Writes the help pages of the program into _html/, one page per window in
Spanish (_C) and Basque (_E), and the start page Normativa_<language>.HTML.
Edit the texts here and run it again; the pages are kept in the source tree."""
import html
import os

AQUI = os.path.dirname(os.path.abspath(__file__))
DESTINO = os.path.join(AQUI, "_html")

# (page, {language: (title, purpose, [how to fill it])})
PAGINAS = [
    ("Principal", {
        "C": ("Ventana principal",
              "Desde la ventana principal se abren todas las partes del programa: los datos del presentador, "
              "los retenedores con sus declaraciones y perceptores, la presentación en impreso, soporte o Internet, "
              "las copias de seguridad y las utilidades.",
              ["Empiece por el menú del presentador y complete sus datos.",
               "Dé de alta los retenedores desde la lista de retenedores.",
               "Para cada retenedor, rellene el resumen anual de la declaración y la relación de perceptores.",
               "Cuando los datos estén completos, use la presentación para validar e imprimir la declaración.",
               "El idioma del programa se cambia en cualquier momento desde el menú."]),
        "E": ("Leiho nagusia",
              "Leiho nagusitik programaren atal guztiak irekitzen dira: aurkezlearen datuak, atxikitzaileak "
              "beren aitorpen eta hartzaileekin, inprimakiko, euskarriko edo Interneteko aurkezpena, "
              "segurtasun kopiak eta tresnak.",
              ["Hasi aurkezlearen menutik eta bete haren datuak.",
               "Eman alta atxikitzaileei atxikitzaileen zerrendatik.",
               "Atxikitzaile bakoitzarentzat, bete aitorpenaren urteko laburpena eta hartzaileen zerrenda.",
               "Datuak osatuta daudenean, erabili aurkezpena aitorpena balioztatu eta inprimatzeko.",
               "Programaren hizkuntza edozein unetan alda daiteke menutik."]),
    }),
    ("Presentador", {
        "C": ("Datos del presentador",
              "El presentador es la persona o entidad que entrega las declaraciones: el propio retenedor o su asesor.",
              ["Escriba el NIF y el nombre o razón social tal como constan en Hacienda.",
               "Complete el domicilio: al escribir el código postal se propone el municipio; un código corto se completa con ceros por la izquierda.",
               "Indique una persona y un teléfono de contacto.",
               "Pulse Aceptar para grabar; si un dato es incorrecto, el programa lo señala y deja el cursor en él."]),
        "E": ("Aurkezlearen datuak",
              "Aurkezlea aitorpenak ematen dituen pertsona edo erakundea da: atxikitzailea bera edo haren aholkularia.",
              ["Idatzi IFZ eta izena edo sozietatearen izena Ogasunean dauden bezala.",
               "Bete helbidea: posta kodea idaztean udalerria proposatzen da; kode laburra ezkerretik zeroekin osatzen da.",
               "Adierazi harremanetarako pertsona eta telefonoa.",
               "Sakatu Onartu grabatzeko; datu bat okerra bada, programak adierazi eta kurtsorea bertan uzten du."]),
    }),
    ("Retenedores", {
        "C": ("Lista de retenedores",
              "La lista muestra los retenedores dados de alta y desde ella se abren sus fichas, sus declaraciones y sus perceptores.",
              ["Use Nuevo para dar de alta un retenedor y Modificar para abrir su ficha.",
               "Seleccione un retenedor y abra su declaración o su relación de perceptores.",
               "Puede buscar y ordenar la lista por cualquiera de sus columnas.",
               "Eliminar un retenedor borra también su declaración y sus perceptores, previa confirmación."]),
        "E": ("Atxikitzaileen zerrenda",
              "Zerrendak alta emandako atxikitzaileak erakusten ditu, eta bertatik irekitzen dira haien fitxak, aitorpenak eta hartzaileak.",
              ["Erabili Berria atxikitzaile bati alta emateko eta Aldatu haren fitxa irekitzeko.",
               "Hautatu atxikitzaile bat eta ireki haren aitorpena edo hartzaileen zerrenda.",
               "Zerrendan bila eta ordena dezakezu edozein zutaberen arabera.",
               "Atxikitzaile bat ezabatzean haren aitorpena eta hartzaileak ere ezabatzen dira, berretsi ondoren."]),
    }),
    ("Retenedor", {
        "C": ("Ficha del retenedor",
              "Recoge la identificación y el domicilio del retenedor que presenta la declaración.",
              ["Escriba el NIF; si ya existe otro retenedor con el mismo NIF el programa lo avisa y conserva lo escrito.",
               "La casilla «igual que el presentador» copia los datos de contacto del presentador.",
               "Complete el domicilio y el ejercicio de la declaración.",
               "Pulse Aceptar para grabar."]),
        "E": ("Atxikitzailearen fitxa",
              "Aitorpena aurkezten duen atxikitzailearen identifikazioa eta helbidea jasotzen ditu.",
              ["Idatzi IFZ; IFZ bera duen beste atxikitzaile bat badago, programak ohartarazi eta idatzitakoa gordetzen du.",
               "«Aurkezlearen berdina» laukiak aurkezlearen harremanetarako datuak kopiatzen ditu.",
               "Bete helbidea eta aitorpenaren ekitaldia.",
               "Sakatu Onartu grabatzeko."]),
    }),
    ("Resumen", {
        "C": ("Resumen anual de la declaración",
              "Resume por meses los importes retenidos e ingresados del ejercicio y los totales de la declaración.",
              ["Escriba el importe de cada mes; el total se recalcula al instante.",
               "Indique el número de perceptores y los importes de percepciones y retenciones.",
               "Si la declaración es complementaria o sustitutiva, indíquelo y escriba el número de la declaración anterior.",
               "Pulse Aceptar para grabar; los errores se señalan en la casilla que los produce."]),
        "E": ("Aitorpenaren urteko laburpena",
              "Ekitaldian atxikitako eta sartutako zenbatekoak hilabeteka eta aitorpenaren guztizkoak laburtzen ditu.",
              ["Idatzi hilabete bakoitzeko zenbatekoa; guztizkoa berehala kalkulatzen da berriro.",
               "Adierazi hartzaileen kopurua eta ordainsarien eta atxikipenen zenbatekoak.",
               "Aitorpena osagarria edo ordezkoa bada, adierazi eta idatzi aurreko aitorpenaren zenbakia.",
               "Sakatu Onartu grabatzeko; akatsak eragin dituen laukian adierazten dira."]),
    }),
    ("Perceptores", {
        "C": ("Relación de perceptores",
              "Muestra los perceptores del retenedor con sus importes y desde ella se dan de alta, se modifican y se borran.",
              ["Use Nuevo para añadir un perceptor y Modificar para abrir su ficha.",
               "Los perceptores marcados con «*» o «@» tienen errores pendientes de corregir.",
               "Puede buscar, ordenar e imprimir la relación."]),
        "E": ("Hartzaileen zerrenda",
              "Atxikitzailearen hartzaileak beren zenbatekoekin erakusten ditu, eta bertatik ematen zaie alta, aldatzen eta ezabatzen dira.",
              ["Erabili Berria hartzaile bat gehitzeko eta Aldatu haren fitxa irekitzeko.",
               "«*» edo «@» ikurra duten hartzaileek zuzendu gabeko akatsak dituzte.",
               "Zerrendan bila, ordena eta inprimatu dezakezu."]),
    }),
    ("Perceptor", {
        "C": ("Ficha del perceptor",
              "Recoge la identificación del perceptor, la clave y subclave de la percepción y sus importes.",
              ["Escriba el NIF del perceptor; no puede ser el del propio retenedor.",
               "Elija la clave: si escribe una clave desconocida se abre la lista de claves válidas.",
               "El año de devengo admite dos cifras, que se completan a cuatro.",
               "Escriba percepciones íntegras, retenciones e ingresos a cuenta.",
               "Pulse Aceptar para grabar."]),
        "E": ("Hartzailearen fitxa",
              "Hartzailearen identifikazioa, ordainsariaren gakoa eta azpigakoa eta haren zenbatekoak jasotzen ditu.",
              ["Idatzi hartzailearen IFZ; ezin da atxikitzailearena bera izan.",
               "Aukeratu gakoa: gako ezezagun bat idazten baduzu, gako baliodunen zerrenda irekitzen da.",
               "Sortzapen urteak bi zifra onartzen ditu, eta lau zifratara osatzen dira.",
               "Idatzi ordainsari osoak, atxikipenak eta konturako sarrerak.",
               "Sakatu Onartu grabatzeko."]),
    }),
    ("CambioNif", {
        "C": ("Cambio de NIF",
              "Cambia el NIF de un retenedor o de un perceptor sin volver a escribir sus datos.",
              ["Escriba el NIF nuevo y confírmelo.",
               "Al cambiar el NIF de un retenedor, sus perceptores y su declaración lo siguen."]),
        "E": ("IFZ aldaketa",
              "Atxikitzaile edo hartzaile baten IFZ aldatzen du haren datuak berriro idatzi gabe.",
              ["Idatzi IFZ berria eta berretsi.",
               "Atxikitzaile baten IFZ aldatzean, haren hartzaileek eta aitorpenak jarraitzen diote."]),
    }),
    ("Consulta", {
        "C": ("Consulta de perceptores",
              "Busca perceptores de todos los retenedores por cualquiera de sus datos y muestra sus importes totales.",
              ["Escriba los valores de búsqueda en las casillas del filtro y pulse Buscar.",
               "Pulse la cabecera de una columna para ordenar; el orden se recuerda.",
               "Imprima la lista con sus totales."]),
        "E": ("Hartzaileen kontsulta",
              "Atxikitzaile guztien hartzaileak bilatzen ditu haien edozein daturen arabera eta zenbateko guztizkoak erakusten ditu.",
              ["Idatzi bilaketa balioak iragazkiaren laukietan eta sakatu Bilatu.",
               "Sakatu zutabe baten goiburua ordenatzeko; ordena gogoratzen da.",
               "Inprimatu zerrenda bere guztizkoekin."]),
    }),
    ("Presentacion", {
        "C": ("Presentación de declaraciones",
              "Selecciona las declaraciones que se van a presentar, las valida y genera los impresos, el soporte o el fichero para Internet.",
              ["Filtre y marque las declaraciones que desea presentar.",
               "Elija el tipo de presentación: impreso, soporte o Internet.",
               "El programa valida los datos; si hay errores los muestra en un árbol para corregirlos.",
               "Sin errores, se imprimen los modelos con su código de barras y se marcan las declaraciones presentadas."]),
        "E": ("Aitorpenen aurkezpena",
              "Aurkeztuko diren aitorpenak hautatzen ditu, balioztatzen ditu eta inprimakiak, euskarria edo Interneterako fitxategia sortzen ditu.",
              ["Iragazi eta markatu aurkeztu nahi dituzun aitorpenak.",
               "Aukeratu aurkezpen mota: inprimakia, euskarria edo Internet.",
               "Programak datuak balioztatzen ditu; akatsak badaude, zuhaitz batean erakusten ditu zuzentzeko.",
               "Akatsik gabe, ereduak barra kodearekin inprimatzen dira eta aurkeztutako aitorpenak markatzen dira."]),
    }),
    ("OpcionesImpresion", {
        "C": ("Opciones de impresión",
              "Elige la impresora, las copias y las páginas que se imprimen.",
              ["Elija la impresora; «Fichero PDF» guarda las páginas en un fichero.",
               "Indique el número de copias y, si lo desea, un intervalo de páginas como 1-3,5.",
               "Las opciones se recuerdan para la próxima vez."]),
        "E": ("Inprimatzeko aukerak",
              "Inprimagailua, kopiak eta inprimatuko diren orriak aukeratzen ditu.",
              ["Aukeratu inprimagailua; «PDF fitxategia» aukerak orriak fitxategi batean gordetzen ditu.",
               "Adierazi kopia kopurua eta, nahi izanez gero, orri tarte bat, adibidez 1-3,5.",
               "Aukerak hurrengo aldirako gogoratzen dira."]),
    }),
    ("Errores", {
        "C": ("Errores de validación",
              "Muestra en árbol los errores encontrados al validar, agrupados por retenedor, declaración y perceptor.",
              ["Despliegue cada rama para ver el error y el dato que lo produce.",
               "Puede imprimir la relación de errores.",
               "Corrija los datos y vuelva a presentar."]),
        "E": ("Balioztatze akatsak",
              "Balioztatzean aurkitutako akatsak zuhaitzean erakusten ditu, atxikitzaile, aitorpen eta hartzaileka taldekatuta.",
              ["Zabaldu adar bakoitza akatsa eta hura eragin duen datua ikusteko.",
               "Akatsen zerrenda inprima dezakezu.",
               "Zuzendu datuak eta aurkeztu berriro."]),
    }),
    ("Certificados", {
        "C": ("Certificados de retenciones",
              "Emite para cada perceptor el certificado de las retenciones practicadas en el ejercicio.",
              ["Marque los perceptores cuyo certificado desea imprimir.",
               "Desde la ficha de un perceptor puede abrir su certificado de un ejercicio concreto.",
               "Si un perceptor tiene errores se avisa y se imprimen los demás."]),
        "E": ("Atxikipen ziurtagiriak",
              "Hartzaile bakoitzarentzat ekitaldian egindako atxikipenen ziurtagiria ematen du.",
              ["Markatu ziurtagiria inprimatu nahi duzun hartzaileak.",
               "Hartzaile baten fitxatik ekitaldi jakin baten ziurtagiria ireki dezakezu.",
               "Hartzaile batek akatsak baditu, ohartarazten da eta besteak inprimatzen dira."]),
    }),
    ("Importacion", {
        "C": ("Importación de datos",
              "Incorpora retenedores y perceptores desde un fichero preparado por otro programa.",
              ["Elija el fichero que desea importar.",
               "El programa muestra en árbol los datos leídos con sus errores.",
               "Confirme qué datos sustituyen a los existentes; cada retenedor se graba entero o no se graba."]),
        "E": ("Datuen inportazioa",
              "Beste programa batek prestatutako fitxategi batetik atxikitzaileak eta hartzaileak gehitzen ditu.",
              ["Aukeratu inportatu nahi duzun fitxategia.",
               "Programak irakurritako datuak beren akatsekin zuhaitzean erakusten ditu.",
               "Berretsi zein datuk ordezten dituzten daudenak; atxikitzaile bakoitza osorik grabatzen da edo ez da grabatzen."]),
    }),
    ("CopiaSeguridad", {
        "C": ("Copia de seguridad",
              "Guarda todos los datos en un fichero de copia y los recupera desde él.",
              ["Elija la carpeta de destino y pulse Aceptar para hacer la copia.",
               "Para recuperar, elija el fichero de copia; los datos actuales se sustituyen, previa confirmación."]),
        "E": ("Segurtasun kopia",
              "Datu guztiak kopia fitxategi batean gordetzen ditu eta bertatik berreskuratzen ditu.",
              ["Aukeratu helmuga karpeta eta sakatu Onartu kopia egiteko.",
               "Berreskuratzeko, aukeratu kopia fitxategia; oraingo datuak ordezten dira, berretsi ondoren."]),
    }),
    ("Recuperacion", {
        "C": ("Recuperación del ejercicio anterior",
              "Copia los datos del programa del ejercicio anterior para no tener que escribirlos de nuevo.",
              ["El programa busca la base de datos del año anterior; si no la encuentra, indíquela usted.",
               "Elija si copia todos los datos o solo los de identificación.",
               "Si la copia falla, los datos de este ejercicio quedan como estaban."]),
        "E": ("Aurreko ekitaldiaren berreskurapena",
              "Aurreko ekitaldiko programaren datuak kopiatzen ditu berriro idatzi behar ez izateko.",
              ["Programak aurreko urteko datu basea bilatzen du; aurkitzen ez badu, adierazi zuk.",
               "Aukeratu datu guztiak ala identifikazio datuak bakarrik kopiatu.",
               "Kopiak huts egiten badu, ekitaldi honetako datuak zeuden bezala geratzen dira."]),
    }),
    ("Documentos", {
        "C": ("Escritos adjuntos",
              "Redacta e imprime los escritos que acompañan a una declaración: contestación a un requerimiento, solicitud de rectificación y recurso de reposición.",
              ["Rellene la cabecera con el concepto, el ejercicio y el periodo.",
               "Complete los datos del interesado y del representante.",
               "Escriba las alegaciones y la documentación que aporta.",
               "Imprima el escrito con el número de copias que necesite."]),
        "E": ("Idazki erantsiak",
              "Aitorpen bati laguntzen dioten idazkiak idatzi eta inprimatzen ditu: errekerimendu baten erantzuna, zuzenketa eskaera eta berraztertzeko errekurtsoa.",
              ["Bete goiburua kontzeptuarekin, ekitaldiarekin eta aldiarekin.",
               "Osatu interesdunaren eta ordezkariaren datuak.",
               "Idatzi alegazioak eta ematen duzun dokumentazioa.",
               "Inprimatu idazkia behar dituzun kopiekin."]),
    }),
    ("Visor", {
        "C": ("Visor de ficheros de presentación",
              "Abre un fichero de soporte o de Internet generado por el programa y muestra sus registros.",
              ["Elija el fichero; los registros se agrupan por tipo en un árbol.",
               "Seleccione un registro para ver sus campos.",
               "Puede imprimir la relación de registros."]),
        "E": ("Aurkezpen fitxategien ikustailea",
              "Programak sortutako euskarri edo Interneteko fitxategi bat ireki eta haren erregistroak erakusten ditu.",
              ["Aukeratu fitxategia; erregistroak motaka taldekatzen dira zuhaitz batean.",
               "Hautatu erregistro bat haren eremuak ikusteko.",
               "Erregistroen zerrenda inprima dezakezu."]),
    }),
    ("Actualizaciones", {
        "C": ("Actualizaciones",
              "Busca nuevas versiones del programa, las descarga, comprueba que están íntegras y firmadas, y las instala.",
              ["Pulse Buscar para consultar si hay una versión nueva.",
               "Descargue la actualización; puede cancelar la descarga.",
               "Solo se instala una actualización cuya firma y tamaño son correctos."]),
        "E": ("Eguneraketak",
              "Programaren bertsio berriak bilatzen ditu, deskargatzen ditu, osorik eta sinatuta daudela egiaztatzen du eta instalatzen ditu.",
              ["Sakatu Bilatu bertsio berririk dagoen galdetzeko.",
               "Deskargatu eguneraketa; deskarga bertan behera utz dezakezu.",
               "Sinadura eta tamaina zuzenak dituen eguneraketa bakarrik instalatzen da."]),
    }),
    ("Parametros", {
        "C": ("Parámetros del programa",
              "Ajusta cómo trabaja el programa: búsqueda automática de actualizaciones, carpetas y conexión.",
              ["Marque si desea buscar actualizaciones automáticamente y cada cuántos días.",
               "Indique las carpetas de trabajo.",
               "Pulse Aceptar para guardar los parámetros."]),
        "E": ("Programaren parametroak",
              "Programak nola lan egiten duen doitzen du: eguneraketen bilaketa automatikoa, karpetak eta konexioa.",
              ["Markatu eguneraketak automatikoki bilatu nahi dituzun eta zenbat egunean behin.",
               "Adierazi lan karpetak.",
               "Sakatu Onartu parametroak gordetzeko."]),
    }),
    ("Instalacion", {
        "C": ("Tipo de instalación",
              "Indica si el programa trabaja solo en este equipo o comparte los datos en una carpeta de red.",
              ["Elija instalación local o en red.",
               "En red, indique la carpeta compartida donde están los datos."]),
        "E": ("Instalazio mota",
              "Programak ordenagailu honetan bakarrik lan egiten duen ala datuak sareko karpeta batean partekatzen dituen adierazten du.",
              ["Aukeratu tokiko instalazioa edo sarekoa.",
               "Sarean, adierazi datuak dauden karpeta partekatua."]),
    }),
    ("Contacto", {
        "C": ("Atención al usuario",
              "Reúne los datos de contacto del servicio de atención a los usuarios del programa.",
              ["Consulte el teléfono y la dirección de correo del servicio.",
               "Tenga a mano la versión del programa que figura en esta página."]),
        "E": ("Erabiltzaileentzako arreta",
              "Programaren erabiltzaileentzako arreta zerbitzuaren harremanetarako datuak biltzen ditu.",
              ["Kontsultatu zerbitzuaren telefonoa eta posta helbidea.",
               "Izan eskura orri honetan agertzen den programaren bertsioa."]),
    }),
]

INICIO = {
    "C": ("Ayuda del modelo Q73 - Ejercicio 2011",
          "Este programa prepara el resumen anual de retenciones e ingresos a cuenta (modelo Q73) del ejercicio 2011: "
          "se escriben los datos del presentador, de los retenedores, del resumen de cada declaración y de sus perceptores; "
          "el programa los valida con las reglas del modelo y genera los impresos con código de barras, el soporte "
          "o el fichero para presentar por Internet.",
          "Ventanas del programa", "Volver al inicio", "Cómo se rellena"),
    "E": ("Q73 ereduaren laguntza - 2011 ekitaldia",
          "Programa honek 2011 ekitaldiko atxikipen eta konturako sarreren urteko laburpena (Q73 eredua) prestatzen du: "
          "aurkezlearen, atxikitzaileen, aitorpen bakoitzaren laburpenaren eta haren hartzaileen datuak idazten dira; "
          "programak ereduaren arauekin balioztatzen ditu eta barra kodedun inprimakiak, euskarria edo Internet bidez "
          "aurkezteko fitxategia sortzen ditu.",
          "Programaren leihoak", "Hasierara itzuli", "Nola bete"),
}

ESTILO = ("body{font-family:sans-serif;margin:1.5em;}h1{font-size:1.4em;color:#1f3a68;}"
          "h2{font-size:1.1em;color:#1f3a68;}")


def pagina(titulo, cuerpo):
    return ("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%s</title>\n"
            "<style>%s</style>\n</head>\n<body>\n%s</body>\n</html>\n" % (html.escape(titulo), ESTILO, cuerpo))


def main():
    os.makedirs(DESTINO, exist_ok=True)
    for idioma, (titulo, texto, ventanas, volver, como) in INICIO.items():
        filas = "".join('<li><a href="%s_%s.HTML">%s</a></li>\n' % (p, idioma, html.escape(t[idioma][0]))
                        for p, t in PAGINAS)
        cuerpo = ('<h1><a name="inicio"></a>%s</h1>\n<p>%s</p>\n<h2>%s</h2>\n<ul>\n%s</ul>\n'
                  % (html.escape(titulo), html.escape(texto), html.escape(ventanas), filas))
        with open(os.path.join(DESTINO, "Normativa_%s.HTML" % idioma), "w", encoding="utf-8") as f:
            f.write(pagina(titulo, cuerpo))
        for p, textos in PAGINAS:
            t, proposito, pasos = textos[idioma]
            lista = "".join("<li>%s</li>\n" % html.escape(x) for x in pasos)
            cuerpo = ('<h1>%s</h1>\n<p>%s</p>\n<h2><a name="rellenar"></a>%s</h2>\n<ol>\n%s</ol>\n'
                      '<p><a href="Normativa_%s.HTML">%s</a></p>\n'
                      % (html.escape(t), html.escape(proposito), html.escape(como), lista, idioma, html.escape(volver)))
            with open(os.path.join(DESTINO, "%s_%s.HTML" % (p, idioma)), "w", encoding="utf-8") as f:
                f.write(pagina(t, cuerpo))


if __name__ == "__main__":
    main()
