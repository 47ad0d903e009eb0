-- LST03: the returns offered for filing, one row per withholder with its
-- summary, in the filing manager's selection list. The codes PRESENTADA
-- ("S" stamped as filed, "N" not yet: DESTINO empty, or "-" as a new or
-- carried-over withholder holds it) and TIPO_DEC ("N" ordinary, "C"
-- complementary, "S" substitute) feed its filter boxes; the texts come in
-- both languages.
CREATE VIEW LST03 AS
SELECT R.NIF AS NIF,
       S.NOMBRE AS NOMBRE,
       R.EJERCICIO AS EJERCICIO,
       CASE UPPER(IFNULL(R.TIPO, '')) WHEN 'C' THEN 'C' WHEN 'S' THEN 'S' ELSE 'N' END AS TIPO_DEC,
       CASE UPPER(IFNULL(R.TIPO, '')) WHEN 'C' THEN 'Complementaria' WHEN 'S' THEN 'Sustitutiva'
            ELSE 'Normal' END AS TIPO_CAS,
       CASE UPPER(IFNULL(R.TIPO, '')) WHEN 'C' THEN 'Osagarria' WHEN 'S' THEN 'Ordezkoa'
            ELSE 'Arrunta' END AS TIPO_EUS,
       (SELECT COUNT(*) FROM PERCEPTOR P WHERE P.NIF_RET = R.NIF) AS PERCEPTORES,
       R.TOTAL AS TOTAL,
       CASE WHEN TRIM(IFNULL(R.DESTINO, '')) IN ('', '-') THEN 'N' ELSE 'S' END AS PRESENTADA,
       CASE WHEN TRIM(IFNULL(R.DESTINO, '')) IN ('', '-') THEN 'Pendiente' ELSE 'Presentada' END AS ESTADO_CAS,
       CASE WHEN TRIM(IFNULL(R.DESTINO, '')) IN ('', '-') THEN 'Aurkeztu gabe' ELSE 'Aurkeztua' END AS ESTADO_EUS,
       R.FECHA AS FECHA,
       CASE UPPER(TRIM(IFNULL(R.DESTINO, ''))) WHEN 'I' THEN 'Internet' WHEN 'P' THEN 'Papel' ELSE '' END
         AS SOPORTE_CAS,
       CASE UPPER(TRIM(IFNULL(R.DESTINO, ''))) WHEN 'I' THEN 'Internet' WHEN 'P' THEN 'Papera' ELSE '' END
         AS SOPORTE_EUS
  FROM RETENEDOR R INNER JOIN PERSONAS S ON S.NIF = R.NIF;
