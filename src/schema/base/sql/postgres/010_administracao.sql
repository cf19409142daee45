-- Administration module tables of the suite read by the framework.
-- PostgreSQL form: WIN1252 database.

create table UVE_MUNICIPIOS (
  CODIGO_MUNICIPIO integer not null,
  NOME_MUNICIPIO varchar(60),
  UF char(2),
  constraint PK_UVE_MUNICIPIOS primary key (CODIGO_MUNICIPIO)
);

create table UVE_CLIENTES (
  NOME varchar(100),
  LOGOTIPO bytea,
  MARCA_D_AGUA bytea,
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

create table UVE_CALENDARIO (
  DATA timestamp not null,
  ANUAL char(1),
  ORIGEM integer default 0 not null,
  DESCRICAO varchar(60)
);
create index IX_UVE_CALENDARIO_DATA on UVE_CALENDARIO (DATA);

create table UVE_SUPLEMENTAR (
  MODULO varchar(4) not null,
  NUM_SUPL integer not null,
  COMPETENCIA varchar(6),
  TITULO varchar(60)
);
create index IX_UVE_SUPLEMENTAR on UVE_SUPLEMENTAR (MODULO, NUM_SUPL);
