-- COPIASEGURIDAD_CAMPOS: the columns of the backup content report, one row
-- per column in ORDEN order, matching the columns of the user database's
-- RESUMEN_DECLARANTES one to one.
--   CAMPO       column name (upper case)
--   TIPO        type code; one beginning with "IM" marks an amount column
--   LONGITUD    column width in twips
--   ALINEACION  "C" centred, "D" right, anything else left
--   DES_CAS/EUS description; TIT_CAS/EUS column title
--   VISIBLE     "S" visible (the report shows every column anyway)
CREATE TABLE COPIASEGURIDAD_CAMPOS (
  CAMPO      TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  TIPO       TEXT COLLATE NOCASE NOT NULL,
  LONGITUD   INTEGER NOT NULL,
  ALINEACION TEXT COLLATE NOCASE,
  DES_CAS    TEXT COLLATE NOCASE NOT NULL,
  DES_EUS    TEXT COLLATE NOCASE NOT NULL,
  TIT_CAS    TEXT COLLATE NOCASE NOT NULL,
  TIT_EUS    TEXT COLLATE NOCASE NOT NULL,
  VISIBLE    TEXT COLLATE NOCASE,
  ORDEN      INTEGER NOT NULL UNIQUE
);
