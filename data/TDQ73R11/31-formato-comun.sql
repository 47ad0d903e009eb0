-- Boxes of repeating lists that keep their own row number in the common
-- transmission format (totals rows): box number in the common numbering and
-- the model it applies to ('*' for every model). Form Q73 writes no list
-- into that format, so the table has no rows.
CREATE TABLE MI_TOTALES_LISTADOS (
  NUM_PARTIDA INTEGER NOT NULL,
  MODELO      TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (NUM_PARTIDA, MODELO)
);
