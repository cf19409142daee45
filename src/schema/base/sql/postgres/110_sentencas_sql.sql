-- Stored SQL statements offered by the query monitor: one row per statement
-- (the SQL text, the module it is offered in, the user it is restricted to
-- and the further users allowed, as a data packet), and one row per result
-- column with its caption, owner, preview indent, chart role and mask.

create table UVE_SENTENCAS_SQL (
  REFERENCIAL integer not null,
  MODULO char(4),
  DESCRICAO char(40),
  APLICACAO char(40),
  RELATORIO text,
  USUARIO integer,
  CAMPOCHAVE char(20),
  XML_USUARIOS text,
  constraint PK_UVE_SENTENCAS_SQL primary key (REFERENCIAL)
);

create table UVE_SQL_CAMPOS (
  REFERENCIAL_SENTENCA integer not null,
  CAMPO char(30) not null,
  CAPTION char(40),
  PREVIEW integer,
  USUARIO char(15),
  COD_USUARIO integer,
  GRAFICO char(1),
  MASCARA char(50),
  constraint PK_UVE_SQL_CAMPOS primary key (REFERENCIAL_SENTENCA, CAMPO)
);
