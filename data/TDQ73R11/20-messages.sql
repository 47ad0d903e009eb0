-- Messages and the error model of validation.
--
-- MENSAJES: the bilingual texts of the programs, by section and number.
--   OBJETO   section (object) name, upper case: CON, CLS, PAN, VAL, GRP, ...
--   CODIGO   message number within the section
--   TXT_CAS  Spanish text
--   TXT_EUS  Basque text
--   A number appears once per section, and neither text may be null: the
--   message manager refuses to start on a preloaded section that breaks this.
--   A text of blanks only counts as missing.
CREATE TABLE MENSAJES (
  OBJETO  TEXT COLLATE NOCASE NOT NULL,
  CODIGO  INTEGER NOT NULL,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL,
  PRIMARY KEY (OBJETO, CODIGO)
);

-- LISTA_ERRORES: every error, warning and message that a validation rule can
-- record, by numeric code. Each component that records codes adds its rows in
-- its own LISTA_ERRORES.<component>.csv file.
--   CODIGO   the code the rule records (unique)
--   TXT_CAS  Spanish description, shown after "Error:" / "Aviso:" / the field
--   TXT_EUS  Basque description
--   TIPO     exactly GRAVE (serious error: the save or filing stops),
--            AVISO (warning: the user is asked whether to go on) or
--            MENSAJE (information). Upper case, no blanks: the short forms
--            GRV/AVI/MEN and other spellings are refused here, because the
--            error list compares the stored text exactly when it decides
--            whether a list holds a serious error.
--   ORDEN    rank: of several errors on one field the lowest ORDEN is shown
--            first
-- The start-up also reads this table as the code list "ERRORES"; created here
-- unless an earlier script of this database already did.
CREATE TABLE IF NOT EXISTS LISTA_ERRORES (
  CODIGO  INTEGER PRIMARY KEY,
  TXT_CAS TEXT COLLATE NOCASE NOT NULL,
  TXT_EUS TEXT COLLATE NOCASE NOT NULL,
  TIPO    TEXT COLLATE NOCASE NOT NULL CHECK (TIPO COLLATE BINARY IN ('GRAVE', 'AVISO', 'MENSAJE')),
  ORDEN   INTEGER NOT NULL
);

-- MAESTRO_OBJETOS: the object kinds that validation reports on. Their fields
-- are the rows of OBJETOS (OBJETO, CAMPO, DES_CAS, DES_EUS, ORDEN).
--   OBJETO   the kind's name as the rules write it (upper case, no blanks)
--   DES_CAS  Spanish description; DES_EUS Basque description
--   ORDEN    rank: errors of the lowest-ranked kind are shown first
CREATE TABLE MAESTRO_OBJETOS (
  OBJETO  TEXT COLLATE NOCASE PRIMARY KEY CHECK (OBJETO = upper(trim(OBJETO))),
  DES_CAS TEXT COLLATE NOCASE NOT NULL,
  DES_EUS TEXT COLLATE NOCASE NOT NULL,
  ORDEN   INTEGER NOT NULL
);

-- Caption tables: texts of the windows of one component, by text code. A
-- control's tag names its code ("M_SALIR", or "MSG:ACEPTAR_BOTON" where the
-- prefix is used); "TTT:" + code in a tooltip names the tooltip's code.
--   CODIGO   the code (unique within the table)
--   DES_CAS  Spanish text; DES_EUS Basque text
-- PRESENTACION_MENSAJES: the filing manager; VISOR_MENSAJES: the file viewer,
-- whose code column is named TAG; MI_MENSAJES_PROIMP: the print engine's
-- windows.
CREATE TABLE PRESENTACION_MENSAJES (
  CODIGO  TEXT COLLATE NOCASE PRIMARY KEY,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE
);
CREATE TABLE VISOR_MENSAJES (
  TAG     TEXT COLLATE NOCASE PRIMARY KEY,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE
);
CREATE TABLE MI_MENSAJES_PROIMP (
  CODIGO  TEXT COLLATE NOCASE PRIMARY KEY,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE
);
