-- What the login reads and writes besides the users, sessions and failed
-- logins: the wrong passwords counted per login name, the last access of
-- every user, the settings of the outside authentication service, and the
-- personnel module's tables that tell whether an employee may work today.

-- Wrong passwords typed for a login name since its last good logon. The
-- count survives a restart of the program; the seventh blocks the user.
create table UVE_TENTATIVAS_LOGIN (
  LOGIN_NAME varchar(250) not null,
  TENTATIVAS integer not null,
  DT_ULTIMA timestamp,
  constraint PK_UVE_TENTATIVAS_LOGIN primary key (LOGIN_NAME)
);

-- The last logon of every user.
create table UVE_USUARIOS_LOG_ACESSO (
  ID_USUARIO integer not null,
  DATA_ULTIMO_ACESSO timestamp,
  constraint PK_UVE_USUARIOS_LOG_ACESSO primary key (ID_USUARIO)
);

-- Key and value settings shared by the suite's modules; keys and values
-- of the outside authentication service are kept in Base64.
create table ROJ_METADADO (
  CHAVE varchar(100) not null,
  VALOR varchar(1000),
  constraint PK_ROJ_METADADO primary key (CHAVE)
);

-- The personnel module's records, as far as the login reads them: an
-- employee who died (MORTO 'S'), was dismissed (C012, the dismissal date),
-- is on vacation, absent the whole day or on leave today may not log on.
alter table HUL_CADASTRO_FUNCIONARIOS add MORTO char(1), add C012 timestamp;

create table HUL_FERIAS (
  REFERENCIAL integer not null,
  CHAPA integer not null,
  constraint PK_HUL_FERIAS primary key (REFERENCIAL)
);

create table HUL_FERIAS_PARCELAS (
  REFERENCIAL integer not null,
  REF_FERIAS integer not null,
  DATA_SAIDA timestamp,
  DATA_RETORNO timestamp,
  STATUS integer,
  constraint PK_HUL_FERIAS_PARCELAS primary key (REFERENCIAL)
);

create table HUL_LANCAMENTOS (
  REFERENCIAL integer not null,
  CHAPA integer not null,
  TIPO_FALTA integer,
  DATA timestamp,
  constraint PK_HUL_LANCAMENTOS primary key (REFERENCIAL)
);

create table HUL_AFASTAMENTOS (
  REFERENCIAL integer not null,
  CHAPA integer not null,
  DATA_INICIO timestamp,
  DATA_RETORNO timestamp,
  constraint PK_HUL_AFASTAMENTOS primary key (REFERENCIAL)
);
