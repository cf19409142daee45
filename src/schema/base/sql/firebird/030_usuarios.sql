-- Users of the suite: the least that the session registry, the failed-login
-- log and the parameter history refer to. Access control completes them.

create table UVE_USUARIOS (
  CODIGO_USUARIO integer not null,
  NOME varchar(15),
  NOME_COMPLETO varchar(40),
  SENHA varchar(20),
  INTRUSO char(1),
  CRC integer,
  constraint PK_UVE_USUARIOS primary key (CODIGO_USUARIO)
);

create table UVE_USUARIO_COMPLEMENTO (
  CODIGO_USUARIO integer not null,
  CHAPA integer,
  constraint PK_UVE_USUARIO_COMPLEMENTO primary key (CODIGO_USUARIO)
);

-- Foreign keys that waited for the users table.
alter table UVE_SESSOES add constraint UVE_SESSOES_FK02
  foreign key (ID_USUARIO) references UVE_USUARIOS (CODIGO_USUARIO);
alter table UVE_PARAMETROS_M add constraint UVE_PARAMETROS_M_FK02
  foreign key (ID_USUARIO) references UVE_USUARIOS (CODIGO_USUARIO);
