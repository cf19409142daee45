-- The protocol module's tables that the process lookup reads besides the
-- processes and subjects (170_ocorrencias.sql): the dispatches and the
-- tramitations of a process, the descriptions they point at, and the
-- suite's organisation units (where a process is and where it was sent).
-- PostgreSQL form.

-- Groups of interested parties.
create table PRO_GRUPO_INTERESSES (
  CODIGO integer not null,
  DESCRICAO varchar(100),
  constraint PK_PRO_GRUPO_INTERESSES primary key (CODIGO)
);

-- Situations a dispatch leaves a process in.
create table PRO_SITUACAO_DESPACHO (
  CODIGO integer not null,
  DESCRICAO varchar(100),
  constraint PK_PRO_SITUACAO_DESPACHO primary key (CODIGO)
);

-- Reasons a process is sent on.
create table PRO_CODIGOS_TRAMITACAO (
  CODIGO integer not null,
  DESCRICAO varchar(100),
  constraint PK_PRO_CODIGOS_TRAMITACAO primary key (CODIGO)
);

-- The organisation chart of the city hall.
create table UVE_ORGANOGRAMA (
  REFERENCIAL integer not null,
  SIGLA varchar(20),
  DESCRICAO varchar(100),
  constraint PK_UVE_ORGANOGRAMA primary key (REFERENCIAL)
);

-- The dispatches of a process (PROC_GERAL is PRO_CADASTRO.PROCESSO_GERAL),
-- each written by a user of the suite.
create table PRO_DESPACHOS (
  REFERENCIAL integer not null,
  DATA timestamp,
  REF_USUARIO integer,
  SITUACAO integer,
  HISTORICO text,
  PROC_GERAL integer,
  constraint PK_PRO_DESPACHOS primary key (REFERENCIAL)
);
create index PRO_DESPACHOS_I01 on PRO_DESPACHOS (PROC_GERAL);

-- The tramitations of a process: sent by a user to a unit, and received
-- there by another user (no receipt yet: DATA_RECEBIMENTO null).
create table PRO_MOVIMENTACAO (
  REF_TRAM_PROC integer not null,
  DATA_ENVIO timestamp,
  USUARIO_ENVIO integer,
  CODIGO_TRAMITACAO integer,
  LOCAL_TRAMITACAO integer,
  DATA_RECEBIMENTO timestamp,
  USUARIO_RECEBIMENTO integer,
  PROCESSO_GERAL integer,
  constraint PK_PRO_MOVIMENTACAO primary key (REF_TRAM_PROC)
);
create index PRO_MOVIMENTACAO_I01 on PRO_MOVIMENTACAO (PROCESSO_GERAL);
