-- Reference lists of the attached letters' headers (read through the rules
-- database the main program hands to the letters).
--   DA_MOD_EJ_PER  the fiscal years of each model and their period types:
--                  "A" the year, "T" quarters, "M" months
--   DA_CONCEPTOS   the tax concepts, INDEX 1, 2, 3 ... without gaps, with
--                  the model each belongs to
--   DA_ORGANO      the organ the letters are addressed to: exactly one row
CREATE TABLE DA_MOD_EJ_PER (
  MODELO       TEXT COLLATE NOCASE NOT NULL,
  EJERCICIO    INTEGER NOT NULL,
  TIPO_PERIODO TEXT COLLATE NOCASE NOT NULL CHECK (TIPO_PERIODO IN ('A', 'T', 'M')),
  PRIMARY KEY (MODELO, EJERCICIO, TIPO_PERIODO)
);
CREATE TABLE DA_CONCEPTOS (
  [INDEX]  INTEGER NOT NULL PRIMARY KEY CHECK ([INDEX] >= 1),
  CONC_CAS TEXT COLLATE NOCASE NOT NULL,
  CONC_EUS TEXT COLLATE NOCASE NOT NULL,
  MODELO   TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE DA_ORGANO (
  [INDEX] INTEGER NOT NULL PRIMARY KEY,
  ORG_CAS TEXT COLLATE NOCASE NOT NULL,
  ORG_EUS TEXT COLLATE NOCASE NOT NULL
);
