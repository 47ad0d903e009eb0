-- The filing-file viewer's tables.
-- VISOR_REGISTROS_TRATABLES: the record types the viewer shows, one row per
-- type (the name of its layout in MI_FORMATO_ENTRADA).
--   PADRE_COLECTIVA   parent type in a file of several returns ("RAIZ": top)
--   PADRE_INDIVIDUAL  parent type in a file of one return
--   EXCLUSIVO_COLECTIVAS  "S": the type occurs only in files of several returns
--   CAMPO_CONTENIDO   the layout field whose value labels a record
--   DES_CAS/DES_EUS   description of the type
CREATE TABLE VISOR_REGISTROS_TRATABLES (
  TIPO_REG             TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  PADRE_COLECTIVA      TEXT,
  PADRE_INDIVIDUAL     TEXT,
  EXCLUSIVO_COLECTIVAS TEXT,
  CAMPO_CONTENIDO      TEXT,
  DES_CAS              TEXT,
  DES_EUS              TEXT
);
-- Its texts are in VISOR_MENSAJES (20-messages.sql).
