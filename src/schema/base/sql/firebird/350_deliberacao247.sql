-- What the state audit court's yearly annexes read of the other modules:
-- the services-tax inspections with their notices and infraction records,
-- the property-transfer declarations, the accounting cash movements with
-- their budget records and chart of accounts, and the staff's departments
-- and posts; with the register columns the annexes count by.

-- Business register: M040 kind of taxation (3 a self-employed person),
-- M041 way of taxation (1 by turnover, 3 fixed values), M047 'S' when the
-- business opted for the Simples Nacional, M056 its framework (1, 5, 6 and
-- 7 the Simples regimes), DATA_INSCR the inscription date.
alter table DRYX_MOBILIARIO add M040 integer, add M041 integer, add M047 char(1), add M056 integer,
  add DATA_INSCR timestamp;
create index DRYX_MOBILIARIO_M012 on DRYX_MOBILIARIO (M012);

-- Property register: I013 the former inscription date, DATA_INSCR the
-- inscription date.
alter table DRYX_IMOVEIS add I013 timestamp, add DATA_INSCR timestamp;

-- The yearly services-tax data: M001 the business's person that year.
alter table PONF_DADOS_ANUAIS add M001 integer;

-- The tax rate of a services activity; null for a trade activity.
alter table PONF_SUB_ATIVIDADES add ID_SERVICO_ALIQUOTA integer;

-- Staff: C002 the appointing act and its date, C005 the post
-- (HUL_CARGOS), C017 the department (HUL_ORGANOGRAMA), C178 the
-- assignment, C179 the field of work.
alter table HUL_CADASTRO_FUNCIONARIOS add C002 varchar(60), add C005 integer, add C017 integer,
  add C178 varchar(60), add C179 varchar(60);

create table HUL_ORGANOGRAMA (
  CODIGO integer not null,
  DESCRICAO varchar(100),
  constraint PK_HUL_ORGANOGRAMA primary key (CODIGO)
);

create table HUL_CARGOS (
  CODIGO_CARGO integer not null,
  DESCRICAO varchar(100),
  constraint PK_HUL_CARGOS primary key (CODIGO_CARGO)
);

-- The tax inspectors; ID_FUNCIONARIO the employee (HUL_CADASTRO_FUNCIONARIOS.C000).
create table PONF_FISCAL (
  ID_FISCAL integer not null,
  ID_FUNCIONARIO integer,
  NOME varchar(60),
  constraint PK_PONF_FISCAL primary key (ID_FISCAL)
);

create table PONF_FISCALIZACAO_ST (
  ID_ST_FISCALIZACAO integer not null,
  DESCRICAO varchar(60),
  constraint PK_PONF_FISCALIZACAO_ST primary key (ID_ST_FISCALIZACAO)
);

-- An inspection of a business (ID_MOBILIARIO: DRYX_MOBILIARIO.REFERENCIAL);
-- ST_FISCALIZACAO 1 when concluded; DT_TERMINO_FIS the end of the
-- inspection's work; MODULO_ORIGEM the module of the tribute inspected.
create table PONF_FISCALIZACAO (
  ID_FISCALIZACAO integer not null,
  ID_FISCAL integer,
  ID_MOBILIARIO integer,
  ST_FISCALIZACAO integer,
  NR_PROCESSO varchar(20),
  ANO_PROCESSO varchar(4),
  DT_INICIO timestamp,
  DT_TERMINO timestamp,
  DT_TERMINO_FIS timestamp,
  MODULO_ORIGEM char(4),
  constraint PK_PONF_FISCALIZACAO primary key (ID_FISCALIZACAO)
);
create index PONF_FISCALIZACAO_TERMINO on PONF_FISCALIZACAO (DT_TERMINO_FIS);

-- A notice of an inspection: ST_NOTIFICACAO 1 open, 2 closed; INTIMACAO 1
-- a summons, 0 a notice of assessment; ATENDIDO 1 when the taxpayer
-- answered.
create table PONF_NOTIFICACAO (
  ID_NOTIFICACAO integer not null,
  ID_FISCALIZACAO integer,
  NR_NOTIFICACAO integer,
  ANO_NOTIFICACAO integer,
  DT_NOTIFICACAO timestamp,
  ST_NOTIFICACAO integer,
  INTIMACAO integer,
  ATENDIDO integer,
  constraint PK_PONF_NOTIFICACAO primary key (ID_NOTIFICACAO)
);
create index PONF_NOTIFICACAO_FISCALIZACAO on PONF_NOTIFICACAO (ID_FISCALIZACAO);
create index PONF_NOTIFICACAO_ANO on PONF_NOTIFICACAO (ANO_NOTIFICACAO);

-- The infraction record of a notice; ID_CARNE the services-tax carnê it
-- was charged in (PONF_CARNES.REFERENCIAL), 0 or null when none.
create table PONF_AUTO_INFRACAO (
  ID_AUTO_INFRACAO integer not null,
  ID_NOTIFICACAO integer,
  NR_AUTO_INFRACAO integer,
  VL_AUTO_INFRACAO double precision,
  DS_CARACTERIZACAO blob sub_type 1 segment size 80,
  ID_CARNE integer,
  constraint PK_PONF_AUTO_INFRACAO primary key (ID_AUTO_INFRACAO)
);
create index PONF_AUTO_INFRACAO_NOTIFICACAO on PONF_AUTO_INFRACAO (ID_NOTIFICACAO);

-- The property-transfer declaration behind a transfer-tax carnê
-- (IPTU_CARNES.REFERENCIAL); NATUREZA the legal nature of the transaction.
create table IPTU_ITBI_WEB (
  ID_ITBI_WEB integer not null,
  ID_CARNE integer,
  NATUREZA varchar(100),
  constraint PK_IPTU_ITBI_WEB primary key (ID_ITBI_WEB)
);
create index IPTU_ITBI_WEB_CARNE on IPTU_ITBI_WEB (ID_CARNE);

-- Accounting: the chart of accounts, the budget records and the cash
-- movements posted on them.
create table LUV_PLANO_CONTA (
  ID_PLANO_CONTA integer not null,
  CD_PLANO_CONTA varchar(30),
  ID_TP_NATUREZA integer,
  ID_TP_DIVIDA_ATIVA integer,
  constraint PK_LUV_PLANO_CONTA primary key (ID_PLANO_CONTA)
);

create table LUV_FICHA (
  ID_FICHA integer not null,
  ID_PLANO_CONTA integer,
  ID_TP_NATUREZA integer,
  constraint PK_LUV_FICHA primary key (ID_FICHA)
);

create table LUV_CAIXA_MOVIMENTO (
  ID_CAIXA_MOVIMENTO integer not null,
  ID_FICHA integer,
  ID_TP_CAIXA_MOVIMENTO integer,
  ID_ST_LANCAMENTO_CAIXA integer,
  DT_MOVIMENTO timestamp,
  CP_ANO integer,
  VL_MOVIMENTO double precision,
  constraint PK_LUV_CAIXA_MOVIMENTO primary key (ID_CAIXA_MOVIMENTO)
);
create index LUV_CAIXA_MOVIMENTO_ANO on LUV_CAIXA_MOVIMENTO (CP_ANO);
