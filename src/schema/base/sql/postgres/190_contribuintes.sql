-- The taxpayer rows of the shared person register, the creditors that a
-- special code must not clash with, and the log of person unifications.
-- PostgreSQL form.

-- A person is a taxpayer of the municipality when it has a row here.
-- ATIVO: 1 active, 0 inactive, 3 absorbed by a unification.
create table NAQ_CONTRIBUINTE (
  ID_PESSOA integer not null,
  ATIVO smallint,
  CD_CONTRIBUINTE integer,
  APELIDO varchar(80),
  PROFISSAO varchar(60),
  NATURALIDADE integer,
  NOME_CONJUGE varchar(60),
  DT_CRIACAO_CNPJ timestamp,
  constraint PK_NAQ_CONTRIBUINTE primary key (ID_PESSOA),
  constraint FK_NAQ_CONTRIBUINTE_PESSOA foreign key (ID_PESSOA) references ROJ_PESSOA (ID_PESSOA)
);
-- Two clerks drawing the same next code: the second save fails here.
create unique index NAQ_CONTRIBUINTE_CODIGO on NAQ_CONTRIBUINTE (CD_CONTRIBUINTE);

-- Creditors of the financial module; only the person is read here.
create table YEV_CREDOR (
  ID_CREDOR integer not null,
  ID_PESSOA integer,
  constraint PK_YEV_CREDOR primary key (ID_CREDOR)
);
create index YEV_CREDOR_ID_PESSOA on YEV_CREDOR (ID_PESSOA);

-- One row per person absorbed by a unification; written by position.
create table NAQ_CONTRIBUINTE_UNIFICACAO (
  ID_PESSOA_PRINCIPAL integer not null,
  ID_PESSOA_UNIFICADA integer not null,
  DT_UNIFICACAO timestamp,
  ID_USUARIO integer,
  ID_OCORRENCIA integer
);
create index NAQ_CONTRIB_UNIF_UNIFICADA on NAQ_CONTRIBUINTE_UNIFICACAO (ID_PESSOA_UNIFICADA);
