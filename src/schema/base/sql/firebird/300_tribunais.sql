-- The electronic court side: petition profiles and subpoenas.

-- The keys of the petition profiles (KOLT_PETICIONA_PERFIS), drawn by the
-- profiles window.
create sequence KOLT_PETICIONA_PERFIS_G01;

-- An initial filing's profile: ID_PETICAO the petition's layout (document
-- kind 1000); with CDA_UNICO 1 one CDA layout for every debt (ID_CDA),
-- otherwise one per origin module (ID_CDA_IPTU ... ID_CDA_WEXL), all of
-- document kind 1001. The profile is removed with this row in one unit:
-- the key does not cascade.
create table KOLT_PETICIONA_PERFIS_INI (
  ID_PERFIL integer not null,
  ID_PETICAO integer,
  CDA_UNICO smallint,
  ID_CDA integer,
  ID_CDA_IPTU integer,
  ID_CDA_PONF integer,
  ID_CDA_ZOC integer,
  ID_CDA_BLQ integer,
  ID_CDA_DAV integer,
  ID_CDA_WEXL integer,
  constraint KOLT_PETICIONA_PERFIS_INI_PK primary key (ID_PERFIL),
  constraint KOLT_PETICIONA_PERFIS_INI_FK01 foreign key (ID_PERFIL) references KOLT_PETICIONA_PERFIS (ID_PERFIL)
);

-- What happened to each subpoena: ST_HISTORICO 0 synchronisation,
-- 1 attribution, 2 acknowledgment, 3 archive, 4 answer, 5 acknowledgment by
-- the court, 6 deadline edit, 7 process of origin, 8 extra description;
-- ID_USUARIO the user's code, DT_HISTORICO the server's time. The key is
-- drawn by the database on every insertion.
create table KOLT_INTIMACAO_HISTORICO (
  ID_HISTORICO integer not null,
  ID_INTIMACAO integer not null,
  ID_USUARIO integer,
  DS_HISTORICO varchar(200),
  DT_HISTORICO timestamp,
  ST_HISTORICO smallint,
  OBSERVACAO blob sub_type 1 segment size 80,
  constraint KOLT_INTIMACAO_HISTORICO_PK primary key (ID_HISTORICO),
  constraint KOLT_INTIMACAO_HISTORICO_FK01 foreign key (ID_INTIMACAO) references KOLT_INTIMACAO (ID_INTIMACAO)
);

create sequence KOLT_INTIMACAO_HISTORICO_G01;

set term ^ ;

create trigger KOLT_INTIMACAO_HISTORICO_TG01 for KOLT_INTIMACAO_HISTORICO
active before insert position 0
as
begin
  if (new.ID_HISTORICO is null or new.ID_HISTORICO = 0) then
    new.ID_HISTORICO = gen_id(KOLT_INTIMACAO_HISTORICO_G01, 1);
end^

set term ; ^

-- The São Paulo court's reference tables, filled by the synchronisation of
-- the filing configuration window; rows are only ever added.
create table KOLT_TJSP_FOROS (
  ID_FORO integer not null,
  ID_COMARCA integer,
  ID_MUNICIPIO integer,
  DS_FORO varchar(100),
  DS_COMARCA varchar(100),
  DS_MUNICIPIO varchar(100),
  constraint KOLT_TJSP_FOROS_PK primary key (ID_FORO)
);

create table KOLT_TJSP_VARAS (
  ID_FORO integer not null,
  ID_VARA integer not null,
  ID_COMPETENCIA integer not null,
  DS_VARA varchar(100),
  DS_COMPETENCIA varchar(100),
  constraint KOLT_TJSP_VARAS_PK primary key (ID_FORO, ID_VARA, ID_COMPETENCIA)
);

create table KOLT_TJSP_AREASCOMPECLASSES (
  ID_CLASSE integer not null,
  ID_COMPETENCIA integer not null,
  DS_CLASSE varchar(100),
  constraint KOLT_TJSP_AREASCOMPECLASSES_PK primary key (ID_CLASSE, ID_COMPETENCIA)
);

-- EXIBIR 1 when the type is offered to the users, 0 when hidden.
create table KOLT_TJSP_TIPOSDOCDIGITAL (
  ID_TIPO integer not null,
  DS_TIPO varchar(200),
  EXIBIR smallint,
  constraint KOLT_TJSP_TIPOSDOCDIGITAL_PK primary key (ID_TIPO)
);

create table KOLT_TJSP_TIPOSDIVERSAS (
  ID_TIPO integer not null,
  DS_TIPO varchar(200),
  EXIBIR smallint,
  constraint KOLT_TJSP_TIPOSDIVERSAS_PK primary key (ID_TIPO)
);

-- ID_PARTE the position of the party type within its class, from 1; a
-- type is known by its class and description.
create table KOLT_TJSP_CLASSETPPARTE (
  ID_CLASSE integer not null,
  ID_PARTE integer,
  DS_PARTE varchar(100) not null,
  constraint KOLT_TJSP_CLASSETPPARTE_PK primary key (ID_CLASSE, DS_PARTE)
);

create table KOLT_TJSP_CATEGORIASECLASSES (
  ID_CATEGORIA integer not null,
  ID_CLASSE integer not null,
  DS_CATEGORIA varchar(100),
  DS_CLASSE varchar(100),
  EXIBIR smallint,
  constraint KOLT_TJSP_CATEGORIASECLASSES_PK primary key (ID_CATEGORIA, ID_CLASSE)
);

-- The reusable texts of the petition editor, per module and document type
-- (0 petitions): DESCRICAO is "[n] " followed by the model's name, and
-- identifies the model; DOCUMENTO its RTF; PADRAO 1 for the one text a new
-- document of the module and type starts from.
create table UVE_MODELOS_DOC (
  MODULO varchar(4) not null,
  TIPO integer not null,
  DESCRICAO varchar(30) not null,
  DOCUMENTO blob sub_type 0 segment size 80,
  PADRAO smallint default 0 not null,
  constraint UVE_MODELOS_DOC_PK primary key (MODULO, TIPO, DESCRICAO)
);

-- The keys of the petitions and of the filing kits: one source, drawn by the
-- database when a row comes without one.
create sequence KOLT_PETICIONAMENTO_G01;

set term ^ ;

create trigger KOLT_PETICIONAMENTO_TG01 for KOLT_PETICIONAMENTO
active before insert position 0
as
begin
  if (new.ID_PETICIONAMENTO is null or new.ID_PETICIONAMENTO = 0) then
    new.ID_PETICIONAMENTO = gen_id(KOLT_PETICIONAMENTO_G01, 1);
end^

set term ; ^
