-- The suite's audit trail: one line per audited action and, for actions
-- that change fields, one row per changed field tied to the line by its
-- REFERENCIAL.

create table UVE_AUDITORIA (
  REFERENCIAL integer not null,
  MODULO varchar(4),
  CODIGO_USUARIO integer,
  CHAVE_DO_ACESSO varchar(40),
  NOME_COMPUTADOR varchar(64),
  DATA_OCORRENCIA timestamp,
  OCORRENCIA varchar(200),
  ID_ESTABELECIMENTO integer,
  constraint PK_UVE_AUDITORIA primary key (REFERENCIAL)
);
create index IX_UVE_AUDITORIA_DATA on UVE_AUDITORIA (DATA_OCORRENCIA);

create table UVE_AUDITORIA_CAMPOS (
  ID_AUDITORIA integer not null,
  TABELA varchar(63),
  CAMPO varchar(63),
  VALOR_ANTIGO text,
  VALOR_NOVO text
);
create index IX_UVE_AUDITORIA_CAMPOS on UVE_AUDITORIA_CAMPOS (ID_AUDITORIA);

create sequence UVE_AUDITORIA_G01;
