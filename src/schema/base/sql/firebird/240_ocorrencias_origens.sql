-- The records around a debt that the occurrence viewer lists with their
-- occurrences: the origin instalments a debt took over and the agreements
-- a debt lost when they were cancelled.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

-- One row per origin instalment of a debt: REF_PARCELA is the key of the
-- origin module's instalment (for a traffic fine the fine), STATUS 0
-- active, 1 inactive, 2 excluded (CANCELAMENTO_MANUAL 1 by a clerk, 0 by
-- a rule, and DATA_INATIVACAO when); the values as inscribed, the balances
-- amendments added, the discounts and the results of the last update.
create table KOLT_DETALHE (
  REF_LDIVIDA integer not null,
  REF_PARCELA integer not null,
  PARCELA integer,
  VENCIMENTO timestamp,
  VALOR_IMPOSTO double precision,
  VALOR_TAXA double precision,
  STATUS integer,
  CANCELAMENTO_MANUAL integer,
  DATA_INATIVACAO timestamp,
  SALDO_ADITADO double precision,
  SALDO_IMPOSTO double precision,
  SALDO_TAXA double precision,
  MULTA double precision,
  JUROS double precision,
  CORRECAO double precision,
  PORCENTAGEM double precision,
  DESCONTO double precision,
  VALOR_CORRIGIDO double precision,
  VALOR_JUROS_CONT double precision,
  VALOR_MULTA_INSC double precision,
  VALOR_JUROS_INSC double precision,
  CORRECAO_INSC double precision,
  VALOR_MULTA_LIVRO double precision,
  VALOR_JUROS_LIVRO double precision,
  CORRECAO_LIVRO double precision,
  constraint PK_KOLT_DETALHE primary key (REF_LDIVIDA, REF_PARCELA)
);
create index KOLT_DETALHE_IX01 on KOLT_DETALHE (REF_PARCELA);

-- One row per debt of a cancelled agreement (REF_ACORDO the agreement
-- carnê), with the user who cancelled it, the fraction of the debt the
-- agreement had paid, the paid fractions of its state guide, fee and
-- federal guide carnês, and the debt's execution when the agreement
-- covered it.
create table KOLT_ACORDOS_HISTORICO (
  REF_ACORDO integer not null,
  REF_DIVIDA integer not null,
  DATA timestamp,
  USUARIO integer,
  VALOR_QUITADO double precision,
  FRACAO_GARE double precision,
  FRACAO_HONO double precision,
  FRACAO_GRU double precision,
  ID_EXECUCAO integer,
  constraint PK_KOLT_ACORDOS_HISTORICO primary key (REF_ACORDO, REF_DIVIDA)
);
create index KOLT_ACORDOS_HISTORICO_IX01 on KOLT_ACORDOS_HISTORICO (REF_DIVIDA);
