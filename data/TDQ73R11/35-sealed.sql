-- Record layouts of the IMP container of sealed documents (read by the
-- sealed-document classes of the print engine): one row per field, REGISTRO
-- the record type, ORDEN the field's place in it. A field with DEFINE_REG
-- "S" identifies the record type by its VAL_DEFECTO. TIPO "NUM": digits
-- padded with zeros on the left; any other type: text padded with blanks on
-- the right. LONGITUD is in characters.
CREATE TABLE FORMATO_ZNV (
  REGISTRO    TEXT COLLATE NOCASE NOT NULL,
  ORDEN       INTEGER NOT NULL,
  CAMPO       TEXT COLLATE NOCASE NOT NULL,
  TIPO        TEXT COLLATE NOCASE NOT NULL,
  LONGITUD    INTEGER NOT NULL,
  VAL_DEFECTO TEXT COLLATE NOCASE,
  DEFINE_REG  TEXT COLLATE NOCASE,
  PRIMARY KEY (REGISTRO, ORDEN)
);
