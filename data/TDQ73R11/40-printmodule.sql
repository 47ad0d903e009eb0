-- Code lists of the print module, read through its description lists: a key
-- column and the Spanish description (a key is listed when its description
-- is not blank).
--   MI_PROVINCIAS    VALOR: province code with two digits ("07").
--   MI_SUBCLAVES     Codigo: payment key followed by the subkey with two
--                    digits ("L05"; "A00" for a key without subkeys).
--   MI_DISCAPACIDAD  Codigo: payment key followed by the disability code
--                    ("A2").
CREATE TABLE MI_PROVINCIAS (
  VALOR   TEXT COLLATE NOCASE PRIMARY KEY,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE MI_SUBCLAVES (
  Codigo  TEXT COLLATE NOCASE PRIMARY KEY,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL
);
CREATE TABLE MI_DISCAPACIDAD (
  Codigo  TEXT COLLATE NOCASE PRIMARY KEY,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL
);
