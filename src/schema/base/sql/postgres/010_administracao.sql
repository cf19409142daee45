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
  CODIGO_MUNICIPIO_IBGE integer,
  ENDERECO varchar(100),
  BAIRRO varchar(60),
  CEP varchar(8)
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

create table UVE_MODULOS (
  MODULO varchar(4) not null,
  NOME_MODULO varchar(40),
  VERSAO char(8),
  constraint PK_UVE_MODULOS primary key (MODULO)
);

create table UVE_VERSOES (
  MODULO varchar(4) not null,
  VERSAO varchar(10),
  DATA timestamp,
  constraint PK_UVE_VERSOES primary key (MODULO)
);

create table UVE_SESSOES (
  ID_SESSAO integer not null,
  ID_BANCO integer default 0 not null,
  ID_USUARIO integer not null,
  MODULO char(4) not null,
  NOME_COMPUTADOR char(20),
  IP_COMPUTADOR char(15),
  ALIAS char(30),
  DT_LOGIN timestamp not null,
  DT_LOGOUT timestamp,
  DT_LASTSEEN timestamp not null,
  STATUS integer not null,
  constraint UVE_SESSOES_PK primary key (ID_SESSAO),
  constraint UVE_SESSOES_FK01 foreign key (MODULO) references UVE_MODULOS (MODULO)
);
create index UVE_SESSOES_IX01 on UVE_SESSOES (ID_BANCO, STATUS);
create index UVE_SESSOES_IX02 on UVE_SESSOES (STATUS, ID_SESSAO);
create sequence UVE_SESSOES_G01;

-- The versions of the register module, kept apart from the suite's.
create table ROJ_MODULO (
  ID_MODULO integer not null,
  SIGLA_MODULO varchar(4) not null,
  constraint PK_ROJ_MODULO primary key (ID_MODULO)
);

create table ROJ_VERSAO (
  ID_MODULO integer not null,
  VERSAO varchar(10),
  constraint PK_ROJ_VERSAO primary key (ID_MODULO),
  constraint FK_ROJ_VERSAO_MODULO foreign key (ID_MODULO) references ROJ_MODULO (ID_MODULO)
);

-- This module at the version the base schema stands for, 9.99: the
-- program's first upgrade step starts from it. The common tax module has
-- no row; it reads 0.0 until its first step.
insert into UVE_MODULOS (MODULO, NOME_MODULO, VERSAO) values ('KOLT', 'Dívida Ativa', '9.000099');
insert into UVE_VERSOES (MODULO, VERSAO) values ('KOLT', '9.000099');

-- The administration module at the version whose objects the base holds,
-- 9.87: the version the program's windows ask of it (the descriptive tables
-- 9.87, the report generator 9.74, the person unification 9.23, ...). Its
-- version row only: the list of modules (UVE_MODULOS) stays this program's.
insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '9.000087');

-- The competences each module of the suite has opened ("202400").
create table UVE_COMPETENCIAS (
  MODULO varchar(4) not null,
  COMPETENCIA varchar(8) not null,
  SITUACAO integer,
  constraint PK_UVE_COMPETENCIAS primary key (MODULO, COMPETENCIA)
);
