-- Notice batches of the debt register and the debts each notice covers.
create table KOLT_NOTIFICACAO_LOTE (
  ID_NOTIFICACAO_LOTE integer not null,
  NR_LOTE integer,
  ANO_LOTE integer,
  DS_LOTE varchar(200),
  DT_ABERTURA timestamp,
  DT_ENCERRAMENTO timestamp,
  ST_LOTE smallint,
  ST_ETAPA smallint,
  TP_GRUPO smallint,
  ID_USUARIO integer,
  ID_MODELO_NOTIFICACAO integer,
  TIPO_SEQ integer,
  SEQ_NUM integer,
  SEQ_ANO integer,
  TP_REGERACAO smallint,
  TP_GERACAO_GUIA smallint,
  ID_MODELO_GUIA integer,
  PDF smallint,
  constraint PK_KOLT_NOTIFICACAO_LOTE primary key (ID_NOTIFICACAO_LOTE)
);
create sequence KOLT_NOTIFICACAO_LOTE_G01;

create table KOLT_NOTIFICACOES_DETALHE (
  ID_NOTIFICACAO integer not null,
  ID_DIVIDA integer not null,
  MODULO char(4),
  DEVEDOR integer,
  INSCRICAO_ORIGEM varchar(20),
  constraint PK_KOLT_NOTIFICACOES_DETALHE primary key (ID_NOTIFICACAO, ID_DIVIDA)
);
create index KOLT_NOTIFICACOES_DETALHE_IX01 on KOLT_NOTIFICACOES_DETALHE (ID_DIVIDA);
