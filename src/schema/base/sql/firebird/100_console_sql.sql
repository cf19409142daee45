-- The SQL console's history: one row per statement text run from a
-- window of a module, with its parameters; DATA is the server's time of
-- the insert.
create table ROJ_SQL (
  ID integer not null,
  MODULO varchar(4),
  FRM_NAME varchar(60),
  SQL blob sub_type 1 segment size 80,
  PARAM blob sub_type 1 segment size 80,
  DATA timestamp default current_timestamp,
  MAQUINA varchar(30)
);

-- The tables each user may browse in the table explorer (USUARIO is the
-- user's code), kept by the suite's administration module.
create table UVE_USUARIO_TABELAS (
  USUARIO integer not null,
  TABELA varchar(63) not null,
  constraint PK_UVE_USUARIO_TABELAS primary key (USUARIO, TABELA)
);
