-- The selection list of the filing manager (configuration "PRESENTACION").
-- PRESENTACION_CAMPOS: one column of the list per row, in ORDEN order.
--   CAMPO            the column's name (its key)
--   TIPO             "STR" for a text field (its filter value is a text),
--                    anything else a number
--   LONGITUD         width in characters in the printed list
--   ALINEACION       "C" centred, "D" right, anything else left
--   DES_CAS/DES_EUS  description (sort dialog, filter box tooltip)
--   VISIBLE          "S" shown in the list and the printed list
--   ORDENABLE        "S" offered in the sort dialog
--   ORDEN_INICIAL    place in the initial sort order (0: none)
--   CAMPO_TABLA_CAS/CAMPO_TABLA_EUS  field of the user database's LST03 per
--                    language (empty: CAMPO; Basque empty: the Spanish one)
--   TIT_CAS/TIT_EUS  column heading
--   FORMATEO         "IMPORTE" for an amount shown with two decimals
-- PRESENTACION_COMBOS: one filter box per row above the list.
--   NOMBRE           the box's name (its key)
--   DES_CAS/DES_EUS  caption above the box
--   CAMPO_CODIGO     column whose value a choice filters on
--   CAMPO_DESCRIPCION column whose value the box shows
--   OPCION_TODOS     "S" an all-entry ("(TODOS)") heads the box
--   ANCHURA          width of the box and caption in twips (0: design width)
CREATE TABLE PRESENTACION_CAMPOS (
  CAMPO           TEXT COLLATE NOCASE PRIMARY KEY,
  TIPO            TEXT COLLATE NOCASE,
  LONGITUD        INTEGER,
  ALINEACION      TEXT COLLATE NOCASE,
  DES_CAS         TEXT COLLATE NOCASE,
  DES_EUS         TEXT COLLATE NOCASE,
  VISIBLE         TEXT COLLATE NOCASE,
  ORDENABLE       TEXT COLLATE NOCASE,
  ORDEN_INICIAL   INTEGER,
  CAMPO_TABLA_CAS TEXT COLLATE NOCASE,
  CAMPO_TABLA_EUS TEXT COLLATE NOCASE,
  TIT_CAS         TEXT COLLATE NOCASE,
  TIT_EUS         TEXT COLLATE NOCASE,
  FORMATEO        TEXT COLLATE NOCASE,
  ORDEN           INTEGER
);
CREATE TABLE PRESENTACION_COMBOS (
  NOMBRE            TEXT COLLATE NOCASE PRIMARY KEY,
  DES_CAS           TEXT COLLATE NOCASE,
  DES_EUS           TEXT COLLATE NOCASE,
  CAMPO_CODIGO      TEXT COLLATE NOCASE,
  CAMPO_DESCRIPCION TEXT COLLATE NOCASE,
  OPCION_TODOS      TEXT COLLATE NOCASE,
  ANCHURA           INTEGER,
  ORDEN             INTEGER
);
