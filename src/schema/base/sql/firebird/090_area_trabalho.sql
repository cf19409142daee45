-- The main window's work area: the users' desktop shortcuts, the notices
-- shown at login and the client row's support addresses; the suite's
-- mail-server register, whose proxy row the support chat uses.

-- One desktop shortcut of a user in a module: the Tag of the window it
-- opens, its caption, an optional bitmap file and its position (0 or less:
-- placed automatically).
create table UVE_USUARIO_DESKTOP (
  MODULO varchar(4) not null,
  ID_USUARIO integer not null,
  TAG_ACESSO integer not null,
  DS_ATALHO varchar(30),
  IMG varchar(255),
  ESQUERDA integer,
  TOPO integer,
  constraint PK_UVE_USUARIO_DESKTOP primary key (MODULO, ID_USUARIO, TAG_ACESSO)
);

-- Notices: a titled query of a module, run for the user at login; a
-- notice whose query returns rows shows them on the notices panel.
-- ST_ATIVO: 1 active, 0 inactive.
create table UVE_AVISOS (
  MODULO varchar(4) not null,
  ID_AVISO integer not null,
  TITULO varchar(30) not null,
  SQL blob sub_type 1 segment size 80,
  TAG_ACESSO integer,
  ST_ATIVO smallint not null,
  constraint PK_UVE_AVISOS primary key (MODULO, ID_AVISO)
);

-- The users a notice is for; a notice without rows here is for everyone.
create table UVE_AVISOS_USUARIO (
  MODULO varchar(4) not null,
  ID_AVISO integer not null,
  ID_USUARIO integer not null,
  constraint PK_UVE_AVISOS_USUARIO primary key (MODULO, ID_AVISO, ID_USUARIO)
);

-- The client's help and support sites and its short name.
alter table UVE_CLIENTES add URL_SUPORTE varchar(150);
alter table UVE_CLIENTES add URL_HELP varchar(150);
alter table UVE_CLIENTES add NOME_REDUZIDO varchar(60);

-- The suite's mail servers, written by its mail-server register. The row
-- of kind 2 carries the proxy of the workstations; SENHA is kept in the
-- register's protected form.
create table ROJ_SERVIDOR_EMAIL (
  ID_SERVIDOR integer not null,
  END_SMTP varchar(100),
  PORTA integer,
  LOGIN varchar(60),
  SENHA varchar(254),
  ATIVO smallint,
  CRIPTOGRAFIA smallint,
  USAR_TLS integer,
  TIPO_SERVIDOR integer,
  constraint PK_ROJ_SERVIDOR_EMAIL primary key (ID_SERVIDOR)
);
