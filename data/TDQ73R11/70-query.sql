-- Definitions of the query screens.
--
-- CONSULTA_CAMPOS_SELECCION: one row per filter box of a query screen.
--   NOMBRE_PANTALLA  the screen's form name
--   NOMBRE_BD        column of the screen's view that the box filters
--   DESCRIPCION      what the box filters (no behaviour depends on it)
--   TIPO_DATO_BD     TXT, FEC, IMP (digits with two implied decimals),
--                    CUR4 (an amount as the screen shows it) or NUM
--   INDICE           index of the box in the screen's box array Txt
--   ESPECIAL         not blank: the box is hidden outside development mode
--                    and keeps its text when the screen is cleared
--   OPERADOR         =, <>, <, <=, >, >= or LIKE (the box's text anywhere
--                    in the column, without regard to case)
CREATE TABLE CONSULTA_CAMPOS_SELECCION (
  NOMBRE_PANTALLA TEXT COLLATE NOCASE NOT NULL,
  NOMBRE_BD       TEXT COLLATE NOCASE NOT NULL,
  DESCRIPCION     TEXT COLLATE NOCASE,
  TIPO_DATO_BD    TEXT COLLATE NOCASE NOT NULL,
  INDICE          INTEGER NOT NULL,
  ESPECIAL        TEXT COLLATE NOCASE,
  OPERADOR        TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (NOMBRE_PANTALLA, INDICE)
);

-- CONSULTA_CAMPOS_SALIDA: one row per column of a query screen's result
-- list, in ORDEN order.
--   NOMBRE_BD        column of the screen's view
--   DES_CAS, DES_EUS captions; DES_CAS_ABR, DES_EUS_ABR short captions
--                    (totals and the printed column titles)
--   ALINEACION       I left, D right, C centred
--   LONGITUD         length of the values
--   TIPO_DATO        TXT, FEC, NUM, IMP or CUR4
--   ANCHURA_PAN      list column width in twips; blank: the caption's width
--   ANCHURA_IMP      printed width in characters; 0: not printed. The
--                    printed line (one blank, then each width and a blank)
--                    must stay within 170 characters
--   TOTALIZAR        not blank: the column is totalled
--   INVISIBLE        not blank: fetched but not shown
CREATE TABLE CONSULTA_CAMPOS_SALIDA (
  NOMBRE_PANTALLA TEXT COLLATE NOCASE NOT NULL,
  NOMBRE_BD       TEXT COLLATE NOCASE NOT NULL,
  DES_CAS         TEXT COLLATE NOCASE,
  DES_CAS_ABR     TEXT COLLATE NOCASE,
  DES_EUS         TEXT COLLATE NOCASE,
  DES_EUS_ABR     TEXT COLLATE NOCASE,
  ALINEACION      TEXT COLLATE NOCASE,
  LONGITUD        INTEGER,
  TIPO_DATO       TEXT COLLATE NOCASE NOT NULL,
  ANCHURA_PAN     INTEGER,
  ANCHURA_IMP     INTEGER,
  TOTALIZAR       TEXT COLLATE NOCASE,
  INVISIBLE       TEXT COLLATE NOCASE,
  ORDEN           INTEGER NOT NULL,
  PRIMARY KEY (NOMBRE_PANTALLA, ORDEN)
);
