-- Withholders for the withholder list, the payee query screen and the
-- importer, in name order. The list definition LST01_ITEM of the rules
-- database names these columns; the first two are the NIF (the list's key)
-- and the name.
CREATE VIEW LST01 AS
SELECT R.NIF AS C010_NIF, S.NOMBRE AS C020_NOMBRE,
       (SELECT COUNT(*) FROM PERCEPTOR P WHERE P.NIF_RET = R.NIF) AS C030_PERCEPTORES,
       R.FECHA AS C040_FECHA
  FROM RETENEDOR R INNER JOIN PERSONAS S ON S.NIF = R.NIF
 ORDER BY S.NOMBRE, R.NIF;
