-- The e-mail generator's sources, layouts, parameters and attachments. A
-- source is a stored select whose rows are the recipients of a sending; a
-- layout is an RTF body with field and parameter tags sent to them.

-- One data source: SQL_SELECT what follows the word SELECT (columns, FROM
-- and joins, the main table under the alias a), SQL_WHERE what follows
-- WHERE; both kept in upper case.
create table ROJ_ARQUIVO_EMAIL_SQL (
  ID_ARQUIVO integer not null,
  NOME_ARQUIVO char(100),
  MODULO char(4),
  SQL_SELECT text,
  SQL_WHERE text,
  constraint PK_ROJ_ARQUIVO_EMAIL_SQL primary key (ID_ARQUIVO)
);

-- One output column of a source: SQL_CAMPO its name as the server reports
-- it, TIPO_CAMPO 0 text, 1 number, 2 date, 3 decimal, 4 memo; CAMPO_CHAVE
-- and CAMPO_EMAIL 1 on the source's key column and on its address column.
create table ROJ_ARQUIVO_EMAIL_CAMPO (
  ID_CAMPO integer not null,
  ID_ARQUIVO integer not null,
  SQL_CAMPO char(40),
  TIPO_CAMPO smallint,
  CAMPO_CHAVE smallint,
  DESC_CAMPO char(40),
  CAMPO_EMAIL smallint,
  constraint PK_ROJ_ARQUIVO_EMAIL_CAMPO primary key (ID_CAMPO)
);
create index IX_ROJ_ARQUIVO_EMAIL_CAMPO on ROJ_ARQUIVO_EMAIL_CAMPO (ID_ARQUIVO);

-- One layout: RELATORIO the RTF body, REPLY_TO, COM_COPIA and
-- COM_COPIA_OCULTA addresses separated by ";".
create table ROJ_EMAIL_LAYOUT (
  ID_EMAIL integer not null,
  NOME_EMAIL varchar(100),
  ID_ARQUIVO integer,
  ASSUNTO varchar(150),
  RELATORIO bytea,
  REPLY_TO text,
  COM_COPIA text,
  COM_COPIA_OCULTA text,
  constraint PK_ROJ_EMAIL_LAYOUT primary key (ID_EMAIL)
);
create index IX_ROJ_EMAIL_LAYOUT_ARQUIVO on ROJ_EMAIL_LAYOUT (ID_ARQUIVO);

-- A layout's parameter: the tag <<NOME_PARAMETRO>> becomes VL_PARAMETRO.
create table ROJ_EMAIL_PARAMETRO (
  ID_PARAMETRO integer not null,
  ID_EMAIL integer not null,
  NOME_PARAMETRO varchar(15),
  DS_PARAMETRO varchar(100),
  VL_PARAMETRO varchar(200),
  constraint PK_ROJ_EMAIL_PARAMETRO primary key (ID_PARAMETRO)
);
create index IX_ROJ_EMAIL_PARAMETRO on ROJ_EMAIL_PARAMETRO (ID_EMAIL);

-- A layout's attachment: the file DS_ANEXO + "." + EXT_ANEXO with its
-- bytes in ANEXO.
create table ROJ_EMAIL_ANEXO (
  ID_ANEXO integer not null,
  ID_EMAIL integer not null,
  DS_ANEXO varchar(200),
  EXT_ANEXO varchar(3),
  ANEXO bytea,
  constraint PK_ROJ_EMAIL_ANEXO primary key (ID_ANEXO)
);
create index IX_ROJ_EMAIL_ANEXO on ROJ_EMAIL_ANEXO (ID_EMAIL);
