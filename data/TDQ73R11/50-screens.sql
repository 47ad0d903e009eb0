-- Screen definitions read by the screen manager and the list control.
--
-- INTERFACES_PAN: one row per binding of a window control to a business-object
-- property, read ordered by PANTALLA, CONTROL, INDICE.
--   PANTALLA     screen key (the window's screen interface)
--   OBJETO       object kind (also the key of the object in a transfer's value set)
--   PROPIEDAD    property of that kind; at most one binding per property and screen
--   CONTROL      control name on the window
--   INDICE       index in a control array; negative for a control outside an array
--   TIPOCONTROL  TEXTBOX, CUSTOM_TEXTBOX, CUSTOM_SINO, COMBO, LABEL, CHECK, OPTION,
--                FORM, BOTON, FRAME or MENU (upper case)
--   FORMATO      a FORMATO of INTERFACES_PAN_FORMATOS; empty for none
--   ALINEACION   "DER" right, "CEN" centred, anything else left
-- For a grid screen (one per list kind) the CONTROL names must sort in the
-- object's property order and bind every property: headings come from the
-- property order, cells from the bindings.
CREATE TABLE INTERFACES_PAN (
  PANTALLA    TEXT COLLATE NOCASE NOT NULL,
  OBJETO      TEXT COLLATE NOCASE NOT NULL,
  PROPIEDAD   TEXT COLLATE NOCASE NOT NULL,
  CONTROL     TEXT COLLATE NOCASE NOT NULL,
  INDICE      INTEGER NOT NULL DEFAULT -1,
  TIPOCONTROL TEXT COLLATE NOCASE NOT NULL,
  FORMATO     TEXT COLLATE NOCASE,
  ALINEACION  TEXT COLLATE NOCASE,
  PRIMARY KEY (PANTALLA, OBJETO, PROPIEDAD)
);

-- DEFINICIONES_PAN: one row per captioned control, read ordered by PANTALLA,
-- CONTROL, INDICE. Only LABEL, CHECK, OPTION, FORM (the window title), BOTON,
-- FRAME and MENU rows set a caption.
--   PANTALLA, CONTROL, INDICE, TIPOCONTROL  as in INTERFACES_PAN
--   DES_CAS      caption in Spanish
--   DES_EUS      caption in Basque
CREATE TABLE DEFINICIONES_PAN (
  PANTALLA    TEXT COLLATE NOCASE NOT NULL,
  CONTROL     TEXT COLLATE NOCASE NOT NULL,
  INDICE      INTEGER NOT NULL DEFAULT -1,
  DES_CAS     TEXT COLLATE NOCASE,
  DES_EUS     TEXT COLLATE NOCASE,
  TIPOCONTROL TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (PANTALLA, CONTROL, INDICE)
);

-- INTERFACES_PAN_FORMATOS: one row per named field format, read ordered by
-- FORMATO. Flags read "S"/"X" true, "N"/empty false. Which columns a generic
-- kind reads:
--   FORMATO            format name (unique regardless of letter case)
--   FORMATO_GENERICO   FECHA (length 10), HORA (length 8), IMPORTE, NUMERO, CODIGO or TEXTO
--   SEPARADORES_MILES  IMPORTE, NUMERO: thousands separators shown
--   SIGNO              IMPORTE, NUMERO: a sign may be typed (else negatives read as 0)
--   LONGITUD           IMPORTE (21 when empty), NUMERO, CODIGO; 0 = the property's length
--   DECIMALES          NUMERO, CODIGO (IMPORTE always 2); 0 = the property's decimals
--   CEROS_IZQUIERDA    CODIGO: filled with "0" on the left
--   CEROS_DERECHA      CODIGO: filled with "0" on the right
--   MAYUSCULAS         TEXTO: typed letters become capitals
--   MOSTRAR_CERO       IMPORTE, NUMERO, CODIGO: a zero is shown (else empty)
--   PUNTO_COMA         IMPORTE, NUMERO: a single "." reads as the decimal comma
--   CUALQUIER_CARACTER TEXTO: any character may be typed
--   ALFABETICOS, DIGITOS, ESPACIOS, OTROS_CARACTERES
--                      TEXTO without CUALQUIER_CARACTER: the characters accepted
--   PROHIBIDOS         TEXTO: characters refused (as stored)
CREATE TABLE INTERFACES_PAN_FORMATOS (
  FORMATO            TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  FORMATO_GENERICO   TEXT COLLATE NOCASE NOT NULL,
  SEPARADORES_MILES  TEXT COLLATE NOCASE,
  SIGNO              TEXT COLLATE NOCASE,
  LONGITUD           INTEGER,
  DECIMALES          INTEGER,
  CEROS_IZQUIERDA    TEXT COLLATE NOCASE,
  CEROS_DERECHA      TEXT COLLATE NOCASE,
  MAYUSCULAS         TEXT COLLATE NOCASE,
  MOSTRAR_CERO       TEXT COLLATE NOCASE,
  PUNTO_COMA         TEXT COLLATE NOCASE,
  CUALQUIER_CARACTER TEXT COLLATE NOCASE,
  ALFABETICOS        TEXT COLLATE NOCASE,
  DIGITOS            TEXT COLLATE NOCASE,
  ESPACIOS           TEXT COLLATE NOCASE,
  OTROS_CARACTERES   TEXT COLLATE NOCASE,
  PROHIBIDOS         TEXT COLLATE NOCASE
);

-- DefGListas: the column definitions of the list control, one row per column
-- of a list, read ordered by dgPosicion for one dgNombre ("LST01_ITEM"
-- withholders, "LST02_ITEM" payees). The columns must follow the list query's
-- fields one to one.
--   dgNombre      list name
--   dgPosicion    column order; 0 or empty marks a header row
--   dgOrigenDato  field expression (column key, key column name, sort field)
--   dgTabla       table or stored query of the field
--   dgTipoDato    STR/TXT/TX text; NE, NUM, LNG, CUR, ND, NB numeric; IMP/IM
--                 amount; PRn percentage with n decimals; FE date; BO Boolean
--   dgAlineacion  "I" left, "D" right, anything else centred
--   dgAncho       width in twips: > 0 shown, 0 hidden, < 0 no list column
--   dgMaxLong     least print width in characters
--   dgClave       "X" marks a key column
--   dgTextoCAS    heading in Spanish
--   dgTextoEUS    heading in Basque
CREATE TABLE DefGListas (
  dgNombre      TEXT COLLATE NOCASE NOT NULL,
  dgPosicion    INTEGER,
  dgOrigenDato  TEXT COLLATE NOCASE,
  dgTabla       TEXT COLLATE NOCASE,
  dgTipoDato    TEXT COLLATE NOCASE,
  dgAlineacion  TEXT COLLATE NOCASE,
  dgAncho       INTEGER,
  dgMaxLong     INTEGER,
  dgClave       TEXT COLLATE NOCASE,
  dgTextoCAS    TEXT COLLATE NOCASE,
  dgTextoEUS    TEXT COLLATE NOCASE
);
CREATE INDEX DefGListas_Nombre ON DefGListas (dgNombre, dgPosicion);
