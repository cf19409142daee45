-- The property module's register revisions, as far as this program reads
-- them: a revision with its administrative process, the notifications sent
-- to the owner (ST_NOTIFICACAO 1 concluded, on DT_CONCLUSAO) and the debts
-- the revision suspended, each with the status it had before (ST_DIVIDA).
create table IPTU_REVISOES (
  ID_REVISAO integer not null,
  ST_REVISAO integer,
  NR_PROCESSO varchar(20),
  ANO_PROCESSO integer,
  constraint PK_IPTU_REVISOES primary key (ID_REVISAO)
);

create table IPTU_REVISAO_NOTIFICACAO (
  ID_NOTIFICACAO integer not null,
  ID_REVISAO integer,
  ST_NOTIFICACAO integer,
  DT_CONCLUSAO timestamp,
  constraint PK_IPTU_REVISAO_NOTIFICACAO primary key (ID_NOTIFICACAO)
);
create index IPTU_REVISAO_NOTIFICACAO_IX01 on IPTU_REVISAO_NOTIFICACAO (ID_REVISAO);

create table IPTU_REVISAO_DIVIDA_SUSP (
  ID_REVISAO integer not null,
  ID_DIVIDA integer not null,
  ST_DIVIDA integer,
  constraint PK_IPTU_REVISAO_DIVIDA_SUSP primary key (ID_REVISAO, ID_DIVIDA)
);

-- The carnês a revision issues for the difference it finds (REFERENCIAL_DADOS
-- = IPTU_DADOS_ANUAIS), with their instalments; they are split on the due-date
-- schedules of the property module.
create table IPTU_REVISOES_CARNES (
  REFERENCIAL integer not null,
  ID_REVISAO integer,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  STATUS integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  TOTAL double precision,
  constraint PK_IPTU_REVISOES_CARNES primary key (REFERENCIAL)
);
create index IPTU_REVISOES_CARNES_IX01 on IPTU_REVISOES_CARNES (DEVEDOR);
create table IPTU_REVISOES_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  constraint PK_IPTU_REVISOES_PARCELAS primary key (REFERENCIAL)
);
create unique index IPTU_REVISOES_PARCELAS_UK01 on IPTU_REVISOES_PARCELAS (REFERENCIAL_CARNE, PARCELA);
