-- Record-format definition tables read by the fixed-format record engine.
--
-- Three tables share one layout. Each row describes one field of one record
-- type, or opens a repeated group:
--   MI_FORMATO_ENTRADA  the records of the data file handed to the print module
--                       (rows authored with the return's data)
--   MI_FORMATO_PDF      the records carried by the PDF417 barcodes
--   MI_FORMATO_LOG      the error file written by the print module (type ERROR)
--
-- Columns (every value reaches the engine as text; an empty cell is NULL):
--   TIPO_REG     record type; one format per distinct value, in ascending order.
--                Rows with an empty type are ignored.
--   ORDEN        order of the rows within a record type (ascending).
--   NOMBRE       field name, unique within its format; on a "TAB" row the
--                repeated group's name.
--   TIPO_DATO    data type: TXT, NUM, NUM+-, DEC3+-, DEC3, INE+, NE+, NNE+,
--                NE+-, NNE+-, CENT+-, CENT, CENT3+-, CENT3, NUMN; on a "TAB"
--                row the number of rows of the group.
--   LONGITUD     length of the value in characters (prefix and suffix of the
--                marked types come on top); on a "TAB" row the number of the
--                following rows that become the group's columns.
--   VAL_DEF      default value; for an identifying field the value a record of
--                this type holds there. "FILLER" or empty: the type's fill.
--   DESCRIPCION  free text for listings.
--   OBJETO       business object whose property fills the field.
--   PROPIEDAD    that property.
--   TIPO_VISOR   viewer attributes, each followed by a comma (FILLER, OCULTO,
--                IMPORTACION_OCULTO make a field not importable).
--   CONTADOR     the field's counter: its value travels under "K_" + counter;
--                0 or empty for none; "TAB" opens a repeated group.
--   DEFINE_REG   "S": the field identifies the record type.
--   OBLIGATORIO  "S": the field may not be empty.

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

CREATE TABLE MI_FORMATO_PDF (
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
CREATE INDEX MI_FORMATO_PDF_TIPO ON MI_FORMATO_PDF (TIPO_REG, ORDEN);

CREATE TABLE MI_FORMATO_LOG (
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
CREATE INDEX MI_FORMATO_LOG_TIPO ON MI_FORMATO_LOG (TIPO_REG, ORDEN);
