-- Definitions of the attached-documents component (_DA/DAR11.MDB, read-only):
-- its object kinds, SQL connections, messages, screens, print definitions and
-- period texts. The tables have the columns of the main program's rules
-- database: the object, connection, screen and print definition tables are
-- made by that database's own scripts (10-objects.sql, 30-printengine.sql and
-- 50-screens.sql here are links to them); this file makes the rest.

CREATE TABLE MENSAJES (
  OBJETO  TEXT COLLATE NOCASE NOT NULL,
  CODIGO  INTEGER NOT NULL,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (OBJETO, CODIGO)
);

CREATE TABLE MI_MENSAJES_PROIMP (
  CODIGO  TEXT COLLATE NOCASE PRIMARY KEY,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE
);

-- The periods offered in the letters' headers: VALOR '0' the year, a number
-- above 0 a quarter, a text that is not a number a month.
CREATE TABLE LISTA_PERIODOS (
  ORDEN  INTEGER NOT NULL PRIMARY KEY,
  VALOR  TEXT COLLATE NOCASE NOT NULL,
  TXTCAS TEXT COLLATE NOCASE NOT NULL,
  TXTEUS TEXT COLLATE NOCASE NOT NULL
);
