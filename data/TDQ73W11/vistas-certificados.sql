-- Payees of one withholder for the certificate chooser: the payee NIF, the
-- representative code and the name first. One row per payee (not per payee
-- record): the chooser keys its rows by these three columns, and a payee's
-- certificates cover all its records.
CREATE TABLE IF NOT EXISTS JET_QUERYDEFS (
  NAME TEXT COLLATE NOCASE PRIMARY KEY,
  SQL  TEXT NOT NULL
);
INSERT INTO JET_QUERYDEFS (NAME, SQL) VALUES ('LISTA_PERCEPTORES',
  'SELECT P.NIF, P.COD_REP, S.NOMBRE, MIN(P.COD_PER) AS COD_PER FROM PERCEPTOR P INNER JOIN PERSONAS S ON S.NIF = P.NIF WHERE P.NIF_RET = :P1 GROUP BY P.NIF, P.COD_REP, S.NOMBRE ORDER BY S.NOMBRE, P.NIF, P.COD_REP');
