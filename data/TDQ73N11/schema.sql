-- The network database of a working folder: the record locks of the
-- workstations that share it.
--
-- BLOQUEOS: one row per lock.
--   OBJETO   kind of record, upper case ("PRESENTADOR", "RETENEDOR")
--   VALOR    key of the record, upper case ("-" when there is none)
--   USUARIO  identifier of the workstation holding it ("Usuario_0001.TXT")
--   The pair (OBJETO, VALOR) is unique: taking a lock is one insert, which
--   fails while another workstation holds it.
CREATE TABLE BLOQUEOS (
  OBJETO  TEXT COLLATE NOCASE NOT NULL,
  VALOR   TEXT COLLATE NOCASE NOT NULL,
  USUARIO TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (OBJETO, VALOR)
);
CREATE INDEX BLOQUEOS_USUARIO ON BLOQUEOS (USUARIO);
