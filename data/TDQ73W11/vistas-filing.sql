-- CS_LISTA_REG_RET: each withholder's number of filing records, its records
-- 1 and 8 and one record 2 per payee.
CREATE VIEW CS_LISTA_REG_RET AS
  SELECT R.NIF AS NIF,
         2 + (SELECT COUNT(*) FROM PERCEPTOR P WHERE P.NIF_RET = R.NIF) AS NUM_TOTAL_REG
  FROM RETENEDOR R;
