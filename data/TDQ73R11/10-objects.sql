-- Object definitions and the connection table of the business-object layer.
--
-- OBJETOS: one row per property of an object kind (the main program's kinds).
-- MI_OBJETOS: the same layout, read by the print module for its own kinds.
-- The object manager reads every column as text; whole-number columns are
-- INTEGER so that the data files keep them numeric, and rows of one kind come
-- back in ORDEN order. A non-zero PARTIDA (box number) is unique over the
-- whole table.
CREATE TABLE OBJETOS (
  OBJETO               TEXT COLLATE NOCASE NOT NULL,
  CAMPO                TEXT COLLATE NOCASE NOT NULL,
  ORDEN                INTEGER NOT NULL,
  NUM                  INTEGER,
  LON_EXT              INTEGER,
  LON_SAL              INTEGER,
  CONTADOR             INTEGER,
  CONTADOR_ALTERNATIVO INTEGER,
  TIPO                 TEXT COLLATE NOCASE,
  TIPO_DATO            TEXT COLLATE NOCASE,
  TIPO_EXT             TEXT COLLATE NOCASE,
  TIPO_SAL             TEXT COLLATE NOCASE,
  MODALIDAD            TEXT COLLATE NOCASE,
  TAG                  TEXT COLLATE NOCASE,
  OBLIGATORIO          TEXT COLLATE NOCASE,
  ADMITE_NEG           TEXT COLLATE NOCASE,
  DES_CAS              TEXT COLLATE NOCASE,
  DES_EUS              TEXT COLLATE NOCASE,
  VAL_DEF              TEXT COLLATE NOCASE,
  PARTIDA              INTEGER,
  SUBPARTIDA           TEXT COLLATE NOCASE,
  DECIMALES            TEXT COLLATE NOCASE,
  VAR_XML              TEXT COLLATE NOCASE,
  PRIMARY KEY (OBJETO, CAMPO)
);
CREATE UNIQUE INDEX OBJETOS_PARTIDA ON OBJETOS (PARTIDA) WHERE PARTIDA IS NOT NULL AND PARTIDA <> 0;

CREATE TABLE MI_OBJETOS (
  OBJETO               TEXT COLLATE NOCASE NOT NULL,
  CAMPO                TEXT COLLATE NOCASE NOT NULL,
  ORDEN                INTEGER NOT NULL,
  NUM                  INTEGER,
  LON_EXT              INTEGER,
  LON_SAL              INTEGER,
  CONTADOR             INTEGER,
  CONTADOR_ALTERNATIVO INTEGER,
  TIPO                 TEXT COLLATE NOCASE,
  TIPO_DATO            TEXT COLLATE NOCASE,
  TIPO_EXT             TEXT COLLATE NOCASE,
  TIPO_SAL             TEXT COLLATE NOCASE,
  MODALIDAD            TEXT COLLATE NOCASE,
  TAG                  TEXT COLLATE NOCASE,
  OBLIGATORIO          TEXT COLLATE NOCASE,
  ADMITE_NEG           TEXT COLLATE NOCASE,
  DES_CAS              TEXT COLLATE NOCASE,
  DES_EUS              TEXT COLLATE NOCASE,
  VAL_DEF              TEXT COLLATE NOCASE,
  PARTIDA              INTEGER,
  SUBPARTIDA           TEXT COLLATE NOCASE,
  DECIMALES            TEXT COLLATE NOCASE,
  VAR_XML              TEXT COLLATE NOCASE,
  PRIMARY KEY (OBJETO, CAMPO)
);
CREATE UNIQUE INDEX MI_OBJETOS_PARTIDA ON MI_OBJETOS (PARTIDA) WHERE PARTIDA IS NOT NULL AND PARTIDA <> 0;

-- INTERFACES_BAS: one row per mapped column of a named SQL connection.
-- CLAVE "S" marks a key column; TIPO_BAS is NUM, TXT or FEC (upper case).
CREATE TABLE INTERFACES_BAS (
  CONEXION  TEXT COLLATE NOCASE NOT NULL,
  TABLA     TEXT COLLATE NOCASE NOT NULL,
  CAMPO     TEXT COLLATE NOCASE NOT NULL,
  CLAVE     TEXT COLLATE NOCASE,
  OBJETO    TEXT COLLATE NOCASE NOT NULL,
  PROPIEDAD TEXT COLLATE NOCASE NOT NULL,
  TIPO_BAS  TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (CONEXION, TABLA, CAMPO)
);
