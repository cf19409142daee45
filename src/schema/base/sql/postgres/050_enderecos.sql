-- Tables of the suite's other modules read by the module and address
-- helpers of the framework: descriptive tables, municipalities and states,
-- the technical register's districts and streets, outside addresses and
-- table descriptions.
-- PostgreSQL form: WIN1252 database.

-- Municipalities of the administration module: the IBGE code and whether
-- the row is in use.
alter table UVE_MUNICIPIOS add ID_MUNICIPIO integer;
alter table UVE_MUNICIPIOS add ATIVO char(1);

-- Second and third report-header titles of each module.
alter table UVE_MODULOS add TITULO_2 varchar(100);
alter table UVE_MODULOS add TITULO_3 varchar(100);

-- Code lists shared by the suite, one list per ID (26: street types): each
-- entry's key is a code of up to 8 letters or digits, ATIVA 'S' or 'N'.
create table UVE_TABELAS_DESCRITIVAS (
  ID integer not null,
  CHAVE varchar(8) not null,
  DESCRICAO varchar(60),
  ATIVA char(1),
  constraint PK_UVE_TABELAS_DESCRITIVAS primary key (ID, CHAVE)
);

-- States and municipalities of the person register; ID_MUNICIPIO is the
-- IBGE code.
create table ROJ_ESTADO (
  ID_ESTADO integer not null,
  UF char(2),
  DS_ESTADO varchar(60),
  constraint PK_ROJ_ESTADO primary key (ID_ESTADO)
);

create table ROJ_MUNICIPIO (
  ID_MUNICIPIO integer not null,
  DS_MUNICIPIO varchar(60),
  ID_ESTADO integer,
  constraint PK_ROJ_MUNICIPIO primary key (ID_MUNICIPIO),
  constraint FK_ROJ_MUNICIPIO_ESTADO foreign key (ID_ESTADO) references ROJ_ESTADO (ID_ESTADO)
);

-- Districts of the client municipality.
create table DRYX_BAIRROS (
  B000 integer not null,
  B001 varchar(60),
  constraint PK_DRYX_BAIRROS primary key (B000)
);

-- Streets of the client municipality: L003 the street type code as text,
-- L004 the name, L005 the district (B000), L008 the street type code.
create table DRYX_LOGRA (
  REFERENCIAL integer not null,
  L000 integer,
  L003 varchar(10),
  L004 varchar(100),
  L005 integer,
  L008 integer,
  constraint PK_DRYX_LOGRA primary key (REFERENCIAL)
);

-- Addresses outside the client municipality, numbered from 100000001:
-- E001 street type code as text, E003 name, E006 district name,
-- E007 municipality (IBGE code as text), E008 state, E009 street type code.
create table DRYX_ENDERECOS (
  E000 integer not null,
  E001 varchar(10),
  E003 varchar(100),
  E006 varchar(60),
  E007 varchar(10),
  E008 char(2),
  E009 integer,
  constraint PK_DRYX_ENDERECOS primary key (E000)
);

-- Descriptions of the tables offered by the table explorer.
create table UVE_DESCRICAO_TABELAS (
  TABELA varchar(63) not null,
  DESCRICAO varchar(200),
  constraint PK_UVE_DESCRICAO_TABELAS primary key (TABELA)
);

-- Descriptions of the tables of the data dictionary.
create table UVE_DICIONARIO_TABELAS (
  TABELA varchar(63) not null,
  DESCRICAO varchar(200),
  constraint PK_UVE_DICIONARIO_TABELAS primary key (TABELA)
);
