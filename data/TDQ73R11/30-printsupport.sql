-- The print module's own tables: parameter templates, message texts and the
-- element layout of the internet declaration file.
--
-- MI_PARAMETROS: one row per print-module parameter, read in SECUENCIA order.
--   NOMBRE                 name the print module asks for (never "ZNV")
--   SECCION_INI/ENTRADA_INI where the value lives in the parameter file
--   VALOR_DEFECTO          default; "$(PRINTER)" is the default printer
--   OBLIGATORIO            "S" mandatory
--   TIPO_DATO              NUM or TXT (checked), anything else unchecked
--   TIPO_CONTROL_PANTALLA  TXT text box, SFC text box with a file button,
--                          PRI printer list (the parameter dialog)
CREATE TABLE MI_PARAMETROS (
  NOMBRE                TEXT COLLATE NOCASE PRIMARY KEY,
  SECUENCIA             INTEGER NOT NULL UNIQUE,
  SECCION_INI           TEXT COLLATE NOCASE,
  ENTRADA_INI           TEXT COLLATE NOCASE,
  VALOR_DEFECTO         TEXT COLLATE NOCASE,
  OBLIGATORIO           TEXT COLLATE NOCASE,
  TIPO_DATO             TEXT COLLATE NOCASE,
  TIPO_CONTROL_PANTALLA TEXT COLLATE NOCASE
);

-- MI_MENSAJES: every message the print module and its support libraries
-- write or show, by code and type (GRV serious error, AVI warning, MEN
-- message), in Spanish and Basque. A code exists once per type.
CREATE TABLE MI_MENSAJES (
  CODIGO  TEXT COLLATE NOCASE NOT NULL,
  TIPO    TEXT COLLATE NOCASE NOT NULL CHECK (TIPO IN ('GRV', 'AVI', 'MEN')),
  DES_CAS TEXT COLLATE NOCASE NOT NULL,
  DES_EUS TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (CODIGO, TIPO)
);

-- MI_FORMATO_XML: the elements of each record type of the internet
-- declaration file (R0 header, RI and RP of each declaration, RC control
-- section of the sending file), in ORDEN order; a record type's rows are
-- consecutive. CONTADOR is the counter of the page value ("K_" + counter)
-- the element takes; VALOR a fixed value ("V": always empty); TRATABLE /
-- IMPRIMIBLE the PRC / IMP flags of RP elements; GENERABLE "N" leaves the
-- element out; TABLA / FTO name a table of rows and the number pattern of its
-- element names.
CREATE TABLE MI_FORMATO_XML (
  TIPO_REG   TEXT COLLATE NOCASE NOT NULL,
  ORDEN      INTEGER NOT NULL UNIQUE,
  NOMBRE     TEXT COLLATE NOCASE NOT NULL,
  CONTADOR   TEXT COLLATE NOCASE,
  VALOR      TEXT COLLATE NOCASE,
  OBJETO     TEXT COLLATE NOCASE,
  PROPIEDAD  TEXT COLLATE NOCASE,
  TRATABLE   TEXT COLLATE NOCASE,
  IMPRIMIBLE TEXT COLLATE NOCASE,
  TIPO_DATO  TEXT COLLATE NOCASE,
  LONGITUD   TEXT COLLATE NOCASE,
  TABLA      TEXT COLLATE NOCASE,
  FTO        TEXT COLLATE NOCASE,
  BILING     TEXT COLLATE NOCASE,
  GENERABLE  TEXT COLLATE NOCASE
);
