-- Certificate definitions database: the record layouts of the certificate
-- data file, which the main program writes and the certificate print program
-- reads. One row per field of a record type; the columns are those of the
-- record-format tables of the rules database (see data/TDQ73R11/20-records.sql
-- for their meaning).
CREATE TABLE MI_FORMATO_ENTRADA (
  TIPO_REG    TEXT COLLATE NOCASE,
  ORDEN       INTEGER,
  NOMBRE      TEXT COLLATE NOCASE,
  TIPO_DATO   TEXT COLLATE NOCASE,
  LONGITUD    INTEGER,
  VAL_DEF     TEXT COLLATE NOCASE,
  DESCRIPCION TEXT COLLATE NOCASE,
  OBJETO      TEXT COLLATE NOCASE,
  PROPIEDAD   TEXT COLLATE NOCASE,
  TIPO_VISOR  TEXT COLLATE NOCASE,
  CONTADOR    TEXT COLLATE NOCASE,
  DEFINE_REG  TEXT COLLATE NOCASE,
  OBLIGATORIO TEXT COLLATE NOCASE
);
CREATE INDEX MI_FORMATO_ENTRADA_TIPO ON MI_FORMATO_ENTRADA (TIPO_REG, ORDEN);
