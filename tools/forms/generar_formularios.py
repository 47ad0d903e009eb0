#!/usr/bin/env python3
"""Form Q73 as data: writes the print definitions of document Q73
(data/TDQ73R11/40-form-q73.sql) and the page backgrounds of both languages
(printmodule/_WMF/*.SVG) from the one page layout below, so that every field
lies in the frame drawn for it.

Run from the source tree after changing a layout:
    python3 tools/forms/generar_formularios.py
"""
import os
from xml.sax.saxutils import escape

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.dirname(os.path.dirname(AQUI))
SQL = os.path.join(RAIZ, "data", "TDQ73R11", "40-form-q73.sql")
FONDOS = os.path.join(RAIZ, "printmodule", "_WMF")

ANCHO, ALTO = 11906, 16838        # A4 upright, twips
MARGEN = 600
CARACTER = 100                    # width of one printed character, twips
AZUL, GRIS = "#1f3f6a", "#404040"
FUENTE = "DejaVu Sans"

# A field: (counter, length, type, alignment, caption CAS, caption EUS, x, y,
# frame width in characters or None for the length, box number shown or None)
def campo(contador, num, tipo, cas, eus, x, y, ancho=None, alin="I", partida=True):
    return dict(contador=contador, num=num, tipo=tipo, cas=cas, eus=eus, x=x, y=y,
                ancho=ancho if ancho else num, alin=alin, partida=partida)

def marca(contador, cas, eus, x, y):
    return campo(contador, 1, "T", cas, eus, x, y, 1, "C")

# An amount field holds the widest value its entry accepts: 13 digits with 2
# decimals and a sign, "-99.999.999.999,99" (18 characters).
def importe(contador, cas, eus, x, y, num=18):
    return campo(contador, num, "T", cas, eus, x, y, num, "D")

# A sum of amounts holds at most what the run's exact amounts hold, 15 digits
# with 2 decimals and a sign: "-922.337.203.685.477,58" (23 characters); a
# presentation whose totals would not fit is refused before it prints.
TOTAL_PRESENTACION = 23

def domicilio(base, y):
    """Street, number, staircase, floor, door, postal code, town, province:
    counters base+3 ... base+12 (103 ... for the presenter, 203 ... for the
    declarant), on two rows from y."""
    return [campo(base + 3, 2, "T", "Sigla", "Sigla", 700, y),
            campo(base + 4, 50, "T", "Nombre de la vía pública", "Bide publikoaren izena", 1900, y, 50),
            campo(base + 5, 5, "T", "Número", "Zenbakia", 7500, y),
            campo(base + 6, 2, "T", "Escalera", "Eskailera", 700, y + 700),
            campo(base + 7, 2, "T", "Piso", "Solairua", 2200, y + 700),
            campo(base + 8, 2, "T", "Puerta", "Atea", 3700, y + 700),
            campo(base + 9, 5, "T", "Código postal", "Posta kodea", 5200, y + 700),
            campo(base + 10, 30, "T", "Municipio", "Udalerria", 7200, y + 700, 30)] + (
           [campo(base + 12, 2, "T", "Provincia", "Probintzia", 9400, y)])


TITULO = ("Modelo Q73 - Resumen anual de retenciones e ingresos a cuenta",
          "Q73 eredua - Atxikipenen eta konturako sarreren urteko laburpena")
EJERCICIO = ("Ejercicio 2011", "2011 ekitaldia")

def seccion(cas, eus, y, alto):
    return dict(cas=cas, eus=eus, y=y, alto=alto)

def ejemplar(y):
    return [marca(711, "Ejemplar para la Administración", "Administrazioarentzako alea", 700, y),
            marca(712, "Ejemplar para el interesado", "Interesdunarentzako alea", 6300, y)]

def pie(y, version=719, sello=718):
    return [campo(sello, 13, "T", "Sello de la presentación", "Aurkezpenaren zigilua", 700, y),
            campo(version, 60, "T", "Versión del programa", "Programaren bertsioa", 3200, y, 60)]

PAGINAS = []

# Presenter sheet of a paper filing.
PAGINAS.append(dict(
    id="Q7311", orden=1, hoja="1", cas="Hoja del presentador", eus="Aurkezlearen orria",
    sub=("Hoja resumen del presentador", "Aurkezlearen laburpen orria"),
    secciones=[seccion("Tipo de ejemplar y de presentación", "Ale mota eta aurkezpen mota", 2150, 1250),
               seccion("Presentador", "Aurkezlea", 3650, 4100),
               seccion("Resumen de la presentación", "Aurkezpenaren laburpena", 8000, 2450),
               seccion("Firma", "Sinadura", 10700, 1300)],
    campos=ejemplar(2650) + [
        marca(713, "Presentación colectiva", "Taldeko aurkezpena", 700, 3150),
        campo(116, 4, "T", "Ejercicio", "Ekitaldia", 6300, 3150),
        campo(101, 9, "T", "NIF", "IFZ", 700, 4150),
        campo(102, 60, "T", "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2200, 4150, 60),
    ] + domicilio(100, 4850) + [
        campo(113, 1, "T", "Tipo de contacto", "Harreman mota", 700, 6250, 1, "C"),
        campo(114, 40, "T", "Persona de contacto", "Harremanetarako pertsona", 2700, 6250, 40),
        campo(115, 9, "T", "Teléfono", "Telefonoa", 7500, 6250),
        campo(415, 9, "T", "Referencia de la presentación", "Aurkezpenaren erreferentzia", 700, 6950),
        campo(422, 9, "T", "Número de declaraciones", "Aitorpen kopurua", 700, 8500, 12, "D"),
        campo(423, 9, "T", "Número total de perceptores", "Hartzaileen guztizko kopurua", 4500, 8500, 12, "D"),
        # The presentation's totals are sums over its declarations: their
        # fields hold any amount the run can add up (TOTAL_PRESENTACION).
        importe(701, "Importe total de las percepciones", "Ordainsarien guztizko zenbatekoa", 700, 9200, TOTAL_PRESENTACION),
        importe(702, "Total retenciones e ingresos a cuenta", "Atxikipenak eta konturako sarrerak guztira", 4500, 9200, TOTAL_PRESENTACION),
        campo(720, 60, "T", "Lugar y fecha", "Tokia eta data", 700, 11200, 60),
    ] + pie(12400)))

# Declaration form of a paper filing.
PAGINAS.append(dict(
    id="Q7301", orden=2, hoja="2", cas="Declaración", eus="Aitorpena",
    sub=("Resumen anual del declarante", "Aitortzailearen urteko laburpena"),
    secciones=[seccion("Tipo de ejemplar y de declaración", "Ale mota eta aitorpen mota", 2150, 1250),
               seccion("Declarante", "Aitortzailea", 3650, 3400),
               seccion("Resumen de los perceptores", "Hartzaileen laburpena", 7300, 1700),
               seccion("Ingresos por meses", "Sarrerak hilabeteka", 9250, 3350),
               seccion("Firma", "Sinadura", 12850, 1300)],
    campos=ejemplar(2650) + [
        marca(715, "Individual", "Banakakoa", 700, 3150),
        marca(714, "Colectiva", "Taldekoa", 2800, 3150),
        marca(716, "Complementaria", "Osagarria", 4900, 3150),
        marca(717, "Sustitutiva", "Ordezkoa", 7000, 3150),
        campo(201, 9, "T", "NIF", "IFZ", 700, 4150),
        campo(202, 60, "T", "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2200, 4150, 60),
    ] + domicilio(200, 4850) + [
        campo(414, 9, "T", "Referencia", "Erreferentzia", 7300, 6250),
        campo(220, 40, "T", "Persona de contacto", "Harremanetarako pertsona", 700, 6250, 40),
        campo(221, 9, "T", "Teléfono", "Telefonoa", 5300, 6250),
        campo(421, 9, "T", "Número de perceptores", "Hartzaile kopurua", 700, 7800, 12, "D"),
        importe(419, "Importe total de las percepciones", "Ordainsarien guztizko zenbatekoa", 3400, 7800),
        importe(420, "Total retenciones e ingresos a cuenta", "Atxikipenak eta konturako sarrerak guztira", 7200, 7800),
    ] + [importe(301 + i, m[0], m[1], 700 + (i % 3) * 3600, 9750 + (i // 3) * 650, 15)
         for i, m in enumerate([("Enero", "Urtarrila"), ("Febrero", "Otsaila"), ("Marzo", "Martxoa"),
                                ("Abril", "Apirila"), ("Mayo", "Maiatza"), ("Junio", "Ekaina"),
                                ("Julio", "Uztaila"), ("Agosto", "Abuztua"), ("Septiembre", "Iraila"),
                                ("Octubre", "Urria"), ("Noviembre", "Azaroa"), ("Diciembre", "Abendua")])] + [
        importe(313, "Total del año", "Urteko guztira", 700, 12350, 15),
        campo(404, 30, "T", "Lugar", "Tokia", 700, 13350, 30),
        campo(405, 2, "T", "Día", "Eguna", 4000, 13350),
        campo(406, 10, "T", "Mes", "Hilabetea", 4800, 13350),
        campo(407, 4, "T", "Año", "Urtea", 6200, 13350),
    ] + pie(14550)))

# Barcode page of a declaration (administration copy).
PAGINAS.append(dict(
    id="Q7302", orden=3, hoja="3", cas="Código de barras", eus="Barra kodea",
    sub=("Datos de la declaración en código PDF417", "Aitorpenaren datuak PDF417 kodean"),
    secciones=[seccion("Declarante", "Aitortzailea", 2150, 1000),
               seccion("Datos en código de barras", "Datuak barra kodean", 3350, 11600)],
    campos=[campo(201, 9, "T", "NIF", "IFZ", 700, 2650),
            campo(202, 60, "T", "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2200, 2650, 60)]
           + [dict(contador=751 + i, num=255, tipo="B", cas="", eus="", x=800 + (i % 2) * 5300,
                   y=3800 + (i // 2) * 2800, ancho=0, alin="I", partida=False) for i in range(8)]
           + pie(15200)))

# Labels of the filing.
PAGINAS.append(dict(
    id="Q7303", orden=4, hoja="4", cas="Etiquetas", eus="Etiketak",
    sub=("Etiqueta identificativa de la presentación", "Aurkezpena identifikatzeko etiketa"),
    secciones=[seccion("Etiqueta", "Etiketa", 2150, 4700)],
    campos=[campo(733, 30, "T", "Tipo de presentación", "Aurkezpen mota", 700, 2650, 30),
            campo(734, 4, "T", "Ejercicio", "Ekitaldia", 4500, 2650),
            campo(731, 13, "T", "Sello", "Zigilua", 6000, 2650),
            campo(735, 9, "T", "NIF", "IFZ", 700, 3350),
            campo(737, 60, "T", "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2200, 3350, 60),
            campo(736, 40, "T", "Persona de contacto", "Harremanetarako pertsona", 700, 4050, 40),
            campo(738, 9, "T", "Teléfono", "Telefonoa", 5300, 4050),
            campo(739, 9, "T", "Número de declarantes", "Aitortzaile kopurua", 700, 4750, 12, "D"),
            campo(740, 9, "T", "Número de perceptores", "Hartzaile kopurua", 3400, 4750, 12, "D"),
            campo(732, 9, "T", "Número total de registros", "Erregistroen guztizko kopurua", 6100, 4750, 12, "D")]))

# Presenter sheet or declaration form of an internet filing: the values the
# declaration file describes.
PAGINAS.append(dict(
    id="Q7321", orden=5, hoja="5", cas="Hoja de presentación por internet",
    eus="Interneteko aurkezpen orria",
    sub=("Presentación por internet", "Interneteko aurkezpena"),
    secciones=[seccion("Tipo de presentación", "Aurkezpen mota", 2150, 1250),
               seccion("Resumen", "Laburpena", 3600, 1350)],
    campos=[marca(9210, "Individual", "Banakakoa", 700, 2650),
            marca(9211, "Colectiva: presentador", "Taldekoa: aurkezlea", 3500, 2650),
            marca(9212, "Colectiva: declaración", "Taldekoa: aitorpena", 7000, 2650),
            campo(9216, 13, "T", "Sello de la hoja", "Orriaren zigilua", 700, 3150),
            campo(9213, 9, "T", "Número de declaraciones", "Aitorpen kopurua", 700, 4100, 12, "D"),
            campo(9214, 9, "T", "Número de perceptores", "Hartzaile kopurua", 3400, 4100, 12, "D"),
            campo(9215, 20, "T", "Total retenciones e ingresos a cuenta", "Atxikipenak eta konturako sarrerak guztira", 6100, 4100, 20, "D")]))

# Internet sheet.
PAGINAS.append(dict(
    id="Q7306", orden=6, hoja="6", cas="Hoja internet", eus="Interneteko orria",
    sub=("Justificante del fichero para internet", "Interneterako fitxategiaren egiaztagiria"),
    secciones=[seccion("Resumen de la presentación", "Aurkezpenaren laburpena", 2150, 1400),
               seccion("Fichero para internet", "Interneterako fitxategia", 3750, 2100)],
    campos=[campo(9213, 9, "T", "Número de declaraciones", "Aitorpen kopurua", 700, 2650, 12, "D"),
            campo(9214, 9, "T", "Número de perceptores", "Hartzaile kopurua", 3400, 2650, 12, "D"),
            campo(9215, 20, "T", "Total retenciones e ingresos a cuenta", "Atxikipenak eta konturako sarrerak guztira", 6100, 2650, 20, "D"),
            campo(9218, 60, "T", "Nombre del fichero", "Fitxategiaren izena", 700, 4250, 60),
            campo(9219, 10, "T", "Fecha", "Data", 700, 4950),
            campo(9220, 13, "T", "Tamaño (bytes)", "Tamaina (byteak)", 2500, 4950, 13, "D"),
            campo(9221, 60, "T", "Versión del programa", "Programaren bertsioa", 700, 6350, 60)]))


# Payee list of a declaration: one element of two lines per payee, LINEAS_LP
# elements per sheet; a declaration with more payees continues on further
# sheets of the same page.
LINEAS_LP, SALTO_LP, Y_LP = 11, 1000, 4100

def columna(contador, num, cas, eus, x, dy=0, alin="I"):
    return dict(contador=contador, num=num, tipo="T", cas=cas, eus=eus, x=x, y=Y_LP + dy, ancho=num,
                alin=alin, partida=False, lista="LP")

# The sheet's own number within the list and the page code ("1/3 - Q7304")
# follow the word "Hoja" of the heading: the print module prints them on each
# sheet (counter 721).
HOJA_LP = dict(contador=721, num=15, tipo="T", cas="", eus="", x=9600, y=1535, ancho=15, alin="I",
               partida=False, cabecera=True)

PAGINAS.append(dict(
    id="Q7304", orden=7, hoja="2", cas="Relación de perceptores", eus="Hartzaileen zerrenda",
    sub=("Relación de perceptores del declarante", "Aitortzailearen hartzaileen zerrenda"),
    hoja_campo=HOJA_LP,
    secciones=[seccion("Declarante", "Aitortzailea", 2150, 1000),
               seccion("Perceptores", "Hartzaileak", 3250, LINEAS_LP * SALTO_LP + 650)],
    campos=[
        campo(201, 9, "T", "NIF", "IFZ", 700, 2650),
        campo(202, 60, "T", "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2200, 2650, 60),
        columna(601, 9, "NIF perceptor", "Hartzaile IFZ", 700),
        columna(602, 9, "NIF repres.", "Ordezk. IFZ", 1800),
        columna(603, 40, "Apellidos y nombre o razón social", "Abizenak eta izena edo sozietatearen izena", 2900),
        columna(604, 2, "Prov.", "Prob.", 7200),
        columna(509, 1, "Clave", "Gakoa", 7700),
        columna(510, 2, "Subcl.", "Azpig.", 8200),
        columna(518, 4, "Devengo", "Sortzapena", 8700),
        columna(519, 1, "Disc.", "Ezg.", 9550),
        columna(512, 18, "Percepción dineraria", "Diruzko ordainsaria", 700, 450, "D"),
        columna(513, 18, "Retenciones", "Atxikipenak", 2650, 450, "D"),
        columna(515, 18, "Percepción en especie", "Gauzazko ordainsaria", 4600, 450, "D"),
        columna(516, 18, "Ingresos a cuenta", "Konturako sarrerak", 6550, 450, "D"),
        columna(517, 18, "Ingresos repercutidos", "Jasanarazitako sarrerak", 8500, 450, "D"),
        HOJA_LP,
    ] + pie(15200),
    listas=[dict(id="LP", lineas=LINEAS_LP, salto=SALTO_LP)]))


def svg_pagina(p, idioma):
    i = 0 if idioma == "CAS" else 1
    o = ['<?xml version="1.0" encoding="UTF-8"?>',
         f'<svg xmlns="http://www.w3.org/2000/svg" width="210mm" height="297mm" viewBox="0 0 {ANCHO} {ALTO}">',
         f'<rect x="0" y="0" width="{ANCHO}" height="{ALTO}" fill="white"/>',
         f'<rect x="{MARGEN}" y="400" width="{ANCHO - 2 * MARGEN}" height="1500" fill="#dfe7f1" stroke="{AZUL}" stroke-width="25"/>',
         f'<text x="{MARGEN + 250}" y="850" font-family="{FUENTE}" font-size="250" font-weight="bold" fill="{AZUL}">{escape(TITULO[i])}</text>',
         f'<text x="{MARGEN + 250}" y="1250" font-family="{FUENTE}" font-size="210" fill="{AZUL}">{escape(p["sub"][i])}</text>',
         f'<text x="{MARGEN + 250}" y="1650" font-family="{FUENTE}" font-size="180" fill="{GRIS}">{escape(EJERCICIO[i])}</text>',
         (f'<text x="{p["hoja_campo"]["x"] - 60}" y="1650" text-anchor="end" font-family="{FUENTE}" font-size="180" fill="{GRIS}">'
          f'{"Hoja" if i == 0 else "Orria"}</text>' if p.get("hoja_campo") else
          f'<text x="{ANCHO - MARGEN - 250}" y="1650" text-anchor="end" font-family="{FUENTE}" font-size="180" fill="{GRIS}">'
          f'{"Hoja" if i == 0 else "Orria"} {p["hoja"]} - {p["id"]}</text>')]
    for s in p["secciones"]:
        o.append(f'<rect x="{MARGEN}" y="{s["y"]}" width="{ANCHO - 2 * MARGEN}" height="{s["alto"]}" fill="none" stroke="{AZUL}" stroke-width="20"/>')
        o.append(f'<rect x="{MARGEN}" y="{s["y"]}" width="{ANCHO - 2 * MARGEN}" height="260" fill="{AZUL}"/>')
        o.append(f'<text x="{MARGEN + 120}" y="{s["y"] + 195}" font-family="{FUENTE}" font-size="170" font-weight="bold" fill="white">{escape(s["cas" if i == 0 else "eus"])}</text>')
    for c in p["campos"]:
        if c["tipo"] == "B" or c.get("cabecera"):
            continue
        if c.get("lista"):
            o.extend(svg_columna(c, i, p))
            continue
        ancho = c["ancho"] * CARACTER + 80
        x, y = c["x"] - 40, c["y"] - 40
        o.append(f'<rect x="{x}" y="{y}" width="{ancho}" height="260" fill="#f7f9fc" stroke="{AZUL}" stroke-width="15"/>')
        leyenda = c["cas"] if i == 0 else c["eus"]
        cx = c["x"] - 40
        if c["partida"]:
            o.append(f'<rect x="{cx}" y="{y - 230}" width="380" height="190" fill="{AZUL}"/>')
            o.append(f'<text x="{cx + 190}" y="{y - 80}" text-anchor="middle" font-family="{FUENTE}" font-size="130" font-weight="bold" fill="white">{c["contador"] % 1000:03d}</text>')
            cx += 440
        o.append(f'<text x="{cx}" y="{y - 80}" font-family="{FUENTE}" font-size="140" fill="{GRIS}">{escape(leyenda)}</text>')
    o.append(f'<line x1="{MARGEN}" y1="{ALTO - 700}" x2="{ANCHO - MARGEN}" y2="{ALTO - 700}" stroke="{AZUL}" stroke-width="15"/>')
    o.append(f'<text x="{MARGEN}" y="{ALTO - 450}" font-family="{FUENTE}" font-size="140" fill="{GRIS}">'
             f'{escape("Modelo Q73 - " + p["cas"] if i == 0 else "Q73 eredua - " + p["eus"])}</text>')
    o.append('</svg>')
    return "\n".join(o) + "\n"


def svg_columna(c, i, p):
    """A list column: its caption above the first element (the captions of
    the second line go beside those of the first, smaller), and one frame
    per element of the sheet."""
    lista = next(l for l in p["listas"] if l["id"] == c["lista"])
    ancho = c["ancho"] * CARACTER + 80
    x = c["x"] - 40
    o = []
    dy = c["y"] - Y_LP
    leyenda = c["cas"] if i == 0 else c["eus"]
    o.append(f'<text x="{x}" y="{Y_LP - 350 + dy * 4 // 9}" font-family="{FUENTE}" font-size="{120 if dy == 0 else 110}" '
             f'fill="{GRIS}">{escape(leyenda)}</text>')
    for n in range(lista["lineas"]):
        y = c["y"] - 40 + n * lista["salto"]
        o.append(f'<rect x="{x}" y="{y}" width="{ancho}" height="260" fill="#f7f9fc" stroke="{AZUL}" stroke-width="12"/>')
    return o


def sql_texto(v):
    return "'" + str(v).replace("'", "''") + "'"


def main():
    filas = ["-- Form Q73: document, pages, fields and box numbers, written by",
             "-- tools/forms/generar_formularios.py together with the page backgrounds.",
             "INSERT INTO MI_DEFIMP_DOCUMENTOS (ID_DOCUMENTO, DES_CAS, DES_EUS, MARCAS) VALUES "
             "('Q73', 'Modelo Q73', 'Q73 eredua', NULL);"]
    partidas = {}
    for p in PAGINAS:
        fic = {k: f'{p["id"]}_{k}.SVG' for k in ("CAS", "EUS")}
        filas.append("INSERT INTO MI_DEFIMP_PAGINAS (ID_DOCUMENTO, ID_PAGINA, ORDEN, DES_CAS, DES_EUS, FIC_CAS, FIC_EUS, "
                     "NUM_HOJA, ORIENTACION, ANEXO, VITAL) VALUES ("
                     + ", ".join(sql_texto(v) for v in ("Q73", p["id"])) + f', {p["orden"]}, '
                     + ", ".join(sql_texto(v) for v in (p["cas"], p["eus"], fic["CAS"], fic["EUS"], p["hoja"], "V", "N", "N"))
                     + ");")
        for l in p.get("listas", []):
            filas.append("INSERT INTO MI_DEFIMP_LISTAS (ID_DOCUMENTO, ID_PAGINA, ID_LISTA, CONTADOR, NUM_LINEAS, SALTO, "
                         "ORIENTACION, ID_PAGINA_ADICIONAL, ADI_PX, ADI_PY, ADI_NUM_LINEAS, SUBL_NUMERO, SUBL_SALTO, "
                         f"SUBL_TIPO) VALUES ('Q73', '{p['id']}', '{l['id']}', 0, {l['lineas']}, {l['salto']}, 'F', "
                         "NULL, 0, 0, 0, 0, 0, 'SIMPLE');")
        for c in p["campos"]:
            assert c["x"] + max(c["ancho"], 1) * CARACTER <= ANCHO - MARGEN + 100, (p["id"], c["contador"])
            if c.get("lista"):
                filas.append("INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO, ID_PAGINA, PX, PY, CONTADORPARTIDA, NUM, "
                             f"TIPO, ALINEACION, VITAL, LST_ID, LST_TIPO) VALUES ('Q73', '{p['id']}', {c['x']}, "
                             f"{c['y']}, {c['contador']}, {c['num']}, '{c['tipo']}', '{c['alin']}', 'S', "
                             f"'{c['lista']}', 'DETALLE');")
            else:
                filas.append("INSERT INTO MI_DEFIMP_CAMPOS (ID_DOCUMENTO, ID_PAGINA, PX, PY, CONTADORPARTIDA, NUM, "
                             f"TIPO, ALINEACION, VITAL) VALUES ('Q73', '{p['id']}', {c['x']}, {c['y']}, "
                             f"{c['contador']}, {c['num']}, '{c['tipo']}', '{c['alin']}', 'S');")
            partidas[c["contador"]] = ("MR" if c["alin"] == "C" else "IM" if c["alin"] == "D" and c["num"] >= 15
                                       else "N0" if c["alin"] == "D" else "TX")
        for idioma in ("CAS", "EUS"):
            with open(os.path.join(FONDOS, fic[idioma]), "w", encoding="utf-8") as f:
                f.write(svg_pagina(p, idioma))
    for k in sorted(partidas):
        filas.append(f"INSERT INTO [PARTIDAS MAESTRO] (CONTADOR, PARTIDA, TIPO) VALUES ({k}, {k % 1000}, '{partidas[k]}');")
    with open(SQL, "w", encoding="utf-8") as f:
        f.write("\n".join(filas) + "\n")


if __name__ == "__main__":
    main()
