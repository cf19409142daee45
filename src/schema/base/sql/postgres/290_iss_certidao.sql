-- The on-line services tax as the certificate of debts reads it: invoices,
-- the other taxable entries of a business (accounting-chart entries,
-- highway operators' monthly billing, lottery withholdings), the monthly
-- competences a business closes, the due-date schedules of invoices and
-- the tax regimes of activities. ID_MOBILIARIO, ID_PRESTADOR and
-- ID_TOMADOR are REFERENCIAL of DRYX_MOBILIARIO; ID_PARCELA the guide
-- instalment an entry went into (null: none yet); ATIVO, TRIBUTADO,
-- ESTORNADO, RASCUNHO, VALIDA are 'S'/'N'.
create table PONF_NF (
  REFERENCIAL integer not null,
  ID_PRESTADOR integer,
  ID_TOMADOR integer,
  TIPO_LANCAMENTO smallint,
  CP_ANO integer,
  CP_MES integer,
  VL_ISS double precision,
  ATIVO char(1),
  TRIBUTADO char(1),
  ESTORNADO char(1),
  RASCUNHO char(1),
  VALIDA char(1),
  RETIDO smallint,
  ID_PARCELA integer,
  ID_PESSOA_INDEFINIDA integer,
  constraint PK_PONF_NF primary key (REFERENCIAL)
);
create index PONF_NF_PRESTADOR on PONF_NF (ID_PRESTADOR);
create index PONF_NF_TOMADOR on PONF_NF (ID_TOMADOR);

create table PONF_COSIF_LANCAMENTOS (
  REFERENCIAL integer not null,
  ID_MOBILIARIO integer,
  CP_ANO integer,
  CP_MES integer,
  CONTA varchar(100),
  VALOR double precision,
  ALIQUOTA double precision,
  ATIVO char(1),
  ESTORNADO char(1),
  ID_PARCELA integer,
  constraint PK_PONF_COSIF_LANCAMENTOS primary key (REFERENCIAL)
);
create index PONF_COSIF_LANCAMENTOS_MOB on PONF_COSIF_LANCAMENTOS (ID_MOBILIARIO);

create table PONF_RODOVIAS_FATURAMENTO (
  REFERENCIAL integer not null,
  ID_MOBILIARIO integer,
  CP_ANO integer,
  CP_MES integer,
  RODOVIA varchar(100),
  RECEITA_BRUTA double precision,
  BASE_CALCULO double precision,
  ALIQUOTA double precision,
  ATIVO char(1),
  ESTORNADO char(1),
  ID_PARCELA integer,
  constraint PK_PONF_RODOVIAS_FATURAMENTO primary key (REFERENCIAL)
);
create index PONF_RODOVIAS_FATURAMENTO_MOB on PONF_RODOVIAS_FATURAMENTO (ID_MOBILIARIO);

create table PONF_COSIF_SERV_LOTERICAS (
  REFERENCIAL integer not null,
  ID_MOBILIARIO integer,
  CP_ANO integer,
  CP_MES integer,
  EXTRACAO varchar(100),
  VALOR_SERVICO double precision,
  ALIQUOTA double precision,
  ATIVO char(1),
  ESTORNADO char(1),
  ID_PARCELA integer,
  ID_PESSOA_INDEFINIDA integer,
  constraint PK_PONF_COSIF_SERV_LOTERICAS primary key (REFERENCIAL)
);
create index PONF_COSIF_SERV_LOTERICAS_MOB on PONF_COSIF_SERV_LOTERICAS (ID_MOBILIARIO);

-- A business's bookkeeping month: STATUS 0 open, 1 closed, 2 reopened.
create table PONF_COMPETENCIAS (
  REFERENCIAL integer not null,
  ID_MOBILIARIO integer,
  CP_ANO integer,
  CP_MES integer,
  STATUS smallint,
  constraint PK_PONF_COMPETENCIAS primary key (REFERENCIAL)
);
create index PONF_COMPETENCIAS_MOB on PONF_COMPETENCIAS (ID_MOBILIARIO, CP_ANO, CP_MES);

-- Due dates of invoices: the schedule CODIGO (named per year by parameter
-- VENCFAT of PONF) gives the due date of each month.
create table PONF_VENCIMENTOS (
  CODIGO varchar(20) not null,
  ANO integer not null,
  MES integer not null,
  VENCIMENTO timestamp,
  constraint PK_PONF_VENCIMENTOS primary key (CODIGO, ANO, MES)
);

create table PONF_REGIMES (
  REFERENCIAL integer not null,
  DESCRICAO varchar(60),
  constraint PK_PONF_REGIMES primary key (REFERENCIAL)
);

-- Activities: A003 their start, ID_REGIME their tax regime; businesses:
-- M011 their opening date.
alter table DRYX_MOB_ATIVIDADE add A003 timestamp;
alter table DRYX_MOB_ATIVIDADE add ID_REGIME integer;
alter table DRYX_MOBILIARIO add M011 timestamp;
