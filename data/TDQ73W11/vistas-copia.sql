-- What the backup content report shows of a backed-up user database. The
-- report takes columns by position: the presenter's first two columns make
-- its presenter line; the declarants' columns match the rows of
-- COPIASEGURIDAD_CAMPOS of the rules database one to one, in ORDEN order.
-- The presence of RESUMEN_DECLARANTES tells a restore that the backup is a
-- user database of this tax year's program.
CREATE VIEW RESUMEN_PRESENTADOR AS
SELECT P.NIF AS NIF, S.NOMBRE AS NOMBRE
  FROM PRESENTADOR P LEFT JOIN PERSONAS S ON S.NIF = P.NIF;

CREATE VIEW RESUMEN_DECLARANTES AS
SELECT R.NIF AS NIF, S.NOMBRE AS NOMBRE,
       (SELECT COUNT(*) FROM PERCEPTOR P WHERE P.NIF_RET = R.NIF) AS PERCEPTORES,
       R.TOTAL AS TOTAL
  FROM RETENEDOR R LEFT JOIN PERSONAS S ON S.NIF = R.NIF
 ORDER BY S.NOMBRE, R.NIF;
