-- Users, groups, memberships and rights strings of the suite, shared by
-- every module. Rows of users, memberships and rights carry an integrity
-- value (CRC) that every module of the suite checks.

create table UVE_USUARIOS (
  CODIGO_USUARIO integer not null,
  NOME varchar(15),
  NOME_COMPLETO varchar(40),
  SENHA varchar(200),
  INTRUSO char(1),
  CRC integer,
  constraint PK_UVE_USUARIOS primary key (CODIGO_USUARIO)
);

create table UVE_USUARIO_COMPLEMENTO (
  CODIGO_USUARIO integer not null,
  CHAPA integer,
  DOCUMENTO varchar(20),
  constraint PK_UVE_USUARIO_COMPLEMENTO primary key (CODIGO_USUARIO)
);

create table UVE_GRUPO_USUARIOS (
  CODIGO_GRUPO integer not null,
  NOME_GRUPO varchar(30),
  DESCRICAO varchar(100),
  constraint PK_UVE_GRUPO_USUARIOS primary key (CODIGO_GRUPO)
);

create table UVE_COMPONENTES_GRUPO (
  CODIGO_GRUPO integer not null,
  CODIGO_USUARIO integer not null,
  CRC integer,
  constraint PK_UVE_COMPONENTES_GRUPO primary key (CODIGO_GRUPO, CODIGO_USUARIO),
  constraint FK_UVE_COMPONENTES_GRUPO_G foreign key (CODIGO_GRUPO) references UVE_GRUPO_USUARIOS (CODIGO_GRUPO),
  constraint FK_UVE_COMPONENTES_GRUPO_U foreign key (CODIGO_USUARIO) references UVE_USUARIOS (CODIGO_USUARIO)
);

-- One rights string per user (or group) and module: position p holds "0"
-- not granted, "1" granted or "9" restricted.
create table UVE_ACESSOS_USUARIO (
  CODIGO integer not null,
  MODULO varchar(4) not null,
  ACESSOS varchar(255),
  BLOQUEADO char(1),
  CRC integer,
  constraint PK_UVE_ACESSOS_USUARIO primary key (CODIGO, MODULO),
  constraint FK_UVE_ACESSOS_USUARIO foreign key (CODIGO) references UVE_USUARIOS (CODIGO_USUARIO)
);

create table UVE_ACESSOS_GRUPO (
  CODIGO integer not null,
  MODULO varchar(4) not null,
  ACESSOS varchar(255),
  BLOQUEADO char(1),
  CRC integer,
  constraint PK_UVE_ACESSOS_GRUPO primary key (CODIGO, MODULO),
  constraint FK_UVE_ACESSOS_GRUPO foreign key (CODIGO) references UVE_GRUPO_USUARIOS (CODIGO_GRUPO)
);

-- Follow-up notes of the users; an alarm is announced at login.
create table UVE_TAREFAS (
  REFERENCIAL integer not null,
  GRUPO char(20) not null,
  ASSUNTO char(20) not null,
  DESCRICAO blob sub_type 1 segment size 80,
  USUARIO integer,
  ALARME char(1),
  REMETENTE integer,
  constraint PK_UVE_TAREFAS primary key (REFERENCIAL)
);

-- Foreign keys that waited for the users table.
alter table UVE_SESSOES add constraint UVE_SESSOES_FK02
  foreign key (ID_USUARIO) references UVE_USUARIOS (CODIGO_USUARIO);
alter table UVE_PARAMETROS_M add constraint UVE_PARAMETROS_M_FK02
  foreign key (ID_USUARIO) references UVE_USUARIOS (CODIGO_USUARIO);

-- The personnel module's employees, as far as the link of a user to an
-- employee reads them: staff number, name and document.
create table HUL_CADASTRO_FUNCIONARIOS (
  C000 integer not null,
  C001 varchar(60),
  C031 varchar(20),
  constraint PK_HUL_CADASTRO_FUNCIONARIOS primary key (C000)
);

-- Codes of new users and groups come from the database: a row inserted
-- without a code (or with 0) takes the generator's next value. The
-- administrator below holds user code 1.
create sequence UVE_USUARIOS_G01;
alter sequence UVE_USUARIOS_G01 restart with 1;
create sequence UVE_GRUPO_USUARIOS_G01;

set term ^ ;

create trigger UVE_USUARIOS_TG01 for UVE_USUARIOS
active before insert position 0
as
begin
  if (new.CODIGO_USUARIO is null or new.CODIGO_USUARIO = 0) then
    new.CODIGO_USUARIO = gen_id(UVE_USUARIOS_G01, 1);
end^

create trigger UVE_GRUPO_USUARIOS_TG01 for UVE_GRUPO_USUARIOS
active before insert position 0
as
begin
  if (new.CODIGO_GRUPO is null or new.CODIGO_GRUPO = 0) then
    new.CODIGO_GRUPO = gen_id(UVE_GRUPO_USUARIOS_G01, 1);
end^

set term ; ^

-- The one account of a new database: the administrator, without a password
-- (the login has it set one) and made to change it at the first logon
-- (INTRUSO 'F'), supervisor of the whole suite by position 201 of his
-- rights string in the administration module. The integrity values were
-- computed with the salt 57 over (1, 'ADMINISTRADOR', 'Administrador do
-- Sistema', '', 'F') and over (1, 'UVEZ', the rights string, 'N').
insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, SENHA, INTRUSO, CRC)
values (1, 'ADMINISTRADOR', 'Administrador do Sistema', null, 'F', 476144541);

insert into UVE_ACESSOS_USUARIO (CODIGO, MODULO, ACESSOS, BLOQUEADO, CRC)
values (1, 'UVEZ',
  '0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000'
  || '0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000'
  || '1',
  'N', 793962804);
