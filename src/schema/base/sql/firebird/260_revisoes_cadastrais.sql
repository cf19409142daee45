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
