-- Rules and definitions database: the tables every component reads.
-- Named statements with parameters (stored queries of the legacy engine).
CREATE TABLE JET_QUERYDEFS (
  NAME TEXT COLLATE NOCASE PRIMARY KEY,
  SQL  TEXT NOT NULL
);
