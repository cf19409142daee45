-- Administration module tables of the suite read by the framework.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

-- The client body (city hall) the database belongs to: one row.
create table UVE_MUNICIPIOS (
  CODIGO_MUNICIPIO integer not null,
  NOME_MUNICIPIO varchar(60),
  UF char(2),
  constraint PK_UVE_MUNICIPIOS primary key (CODIGO_MUNICIPIO)
);

create table UVE_CLIENTES (
  NOME varchar(100),
  LOGOTIPO blob sub_type 0 segment size 80,
  MARCA_D_AGUA blob sub_type 0 segment size 80,
  SLOGAN varchar(100),
  CODIGO_MUNICIPIO integer,
  CGC varchar(18),
  TELEFONE varchar(20),
  FAX varchar(20),
  EMAIL varchar(100),
  SITE varchar(100),
  CNAE varchar(10),
  CD_SIAFI integer,
  FPAS integer,
  TIPO integer,
  CODIGO_MUNICIPIO_IBGE integer
);

-- Holidays. ANUAL 'S': the day and month repeat every year. ORIGEM 0: every
-- module; 1: the tax-administration modules; 2: the other modules.
create table UVE_CALENDARIO (
  DATA timestamp not null,
  ANUAL char(1),
  ORIGEM integer default 0 not null,
  DESCRICAO varchar(60)
);
create index IX_UVE_CALENDARIO_DATA on UVE_CALENDARIO (DATA);

-- Supplementary runs of a module within a competence.
create table UVE_SUPLEMENTAR (
  MODULO varchar(4) not null,
  NUM_SUPL integer not null,
  COMPETENCIA varchar(6),
  TITULO varchar(60)
);
create index IX_UVE_SUPLEMENTAR on UVE_SUPLEMENTAR (MODULO, NUM_SUPL);
