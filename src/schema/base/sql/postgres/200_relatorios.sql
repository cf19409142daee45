-- The reports of the report monitor: a design per code, owned by a module.
-- The print counters came later: the first print adds them.
create table UVE_RELATORIOS (
  CODIGO integer not null,
  MODULO char(4),
  DESCRICAO char(40),
  APLICACAO text,
  RELATORIO bytea,
  constraint PK_UVE_RELATORIOS primary key (CODIGO)
);

-- The states by abbreviation, for the suites that keep no person base of
-- their own.
create table UVE_ESTADOS (
  UF char(2) not null,
  NOME_ESTADO varchar(60),
  constraint PK_UVE_ESTADOS primary key (UF)
);

-- Where the layouts find an address of other modules' registers: the
-- property tax's yearly data (REFERENCIAL_IMOVEIS the property, I000 the
-- inscription, COMPETENCIA the year followed by "00", STATUS 1 the row in
-- force, I001 the owner and I011 the promissory buyer, I002 the street,
-- I007 number, I008 complement, I010 postal code), the warehouses (REFERENCIAL a code of
-- three digits) and the municipality's own properties (P003 the street,
-- P007 number, P008 complement, P012 postal code).
create table IPTU_DADOS_ANUAIS (
  REFERENCIAL integer not null,
  REFERENCIAL_IMOVEIS integer,
  I002 integer,
  I007 varchar(10),
  I008 varchar(30),
  I010 varchar(8),
  I000 varchar(20),
  COMPETENCIA varchar(8),
  STATUS integer,
  I001 integer,
  I011 integer,
  I042 varchar(30),
  constraint PK_IPTU_DADOS_ANUAIS primary key (REFERENCIAL)
);

create table QOB_ALMOXARIFADO (
  REFERENCIAL char(3) not null,
  REF_ENDERECO integer,
  NUMERO_IMOVEL varchar(10),
  constraint PK_QOB_ALMOXARIFADO primary key (REFERENCIAL)
);

create table DRYX_PROPRIOS (
  REFERENCIAL integer not null,
  P003 integer,
  P007 varchar(10),
  P008 varchar(30),
  P012 varchar(8),
  constraint PK_DRYX_PROPRIOS primary key (REFERENCIAL)
);

-- The addresses of the suite's online services by system; row 11 is the
-- template of the certificates' QR code ("{inscricao}", "{cod_controle}",
-- "{id_certidao}" are filled when it prints).
create table ROJ_URL_SISTEMA (
  ID_SISTEMA integer not null,
  URL varchar(500),
  constraint PK_ROJ_URL_SISTEMA primary key (ID_SISTEMA)
);

-- The users who may see a report of the report monitor: a report without
-- rows here is seen by everybody, one with rows only by the users listed.
create table UVE_USUARIOS_RELATORIO (
  ID_RELATORIO integer not null,
  ID_USUARIO integer not null,
  constraint PK_UVE_USUARIOS_RELATORIO primary key (ID_RELATORIO, ID_USUARIO)
);

-- The lines of a payment guide, one per thing it pays (TIPO 0 an agreement
-- instalment, 1 a debt, 2 a judicial deposit: REF_ORIGEM is its key in
-- MODULO); REF_LOTE is the guide of ZEQ_LOTE_PARCELAS; new keys come from
-- ZEQ_LOTE_PARCELAS_DET_T01. The report generator offers its columns to
-- the guide layouts.
create table ZEQ_LOTE_PARCELAS_DET (
  REFERENCIAL integer not null,
  REF_LOTE integer,
  TIPO integer,
  REF_ORIGEM integer,
  MODULO char(4),
  VALOR double precision,
  CORRECAO double precision,
  MULTA double precision,
  JUROS double precision,
  constraint PK_ZEQ_LOTE_PARCELAS_DET primary key (REFERENCIAL)
);
create index ZEQ_LOTE_PARCELAS_DET_IX01 on ZEQ_LOTE_PARCELAS_DET (REF_LOTE);
create sequence ZEQ_LOTE_PARCELAS_DET_T01;

-- The debts of a notice batch, one row each, with the notice generated
-- for it.
create table KOLT_NOTIFICACAO_LOTE_ITEM (
  ID_NOTIFICACAO_LOTE_ITEM integer not null,
  ID_DIVIDA integer,
  MODULO char(4),
  ID_LOTE integer,
  ID_DEVEDOR integer,
  INSCRICAO_ORIGEM varchar(20),
  ID_NOTIFICACAO_GERADA integer,
  ST_LOTE_ITEM smallint,
  DT_ADICAO timestamp,
  DT_GERACAO timestamp,
  ID_USUARIO integer,
  TP_GRUPO smallint,
  constraint PK_KOLT_NOTIFICACAO_LOTE_ITEM primary key (ID_NOTIFICACAO_LOTE_ITEM)
);
create sequence KOLT_NOTIFICACAO_LOTE_ITEM_G01;
create index KOLT_NOTIFICACAO_LOTE_ITEM_IX01 on KOLT_NOTIFICACAO_LOTE_ITEM (ID_LOTE, ID_DIVIDA);

-- The notices a batch generated, with their numbering in the batch.
create table KOLT_NOTIFICACOES_GERADAS (
  IDNOTIFICACAOGERADA integer not null,
  LOTE integer,
  SEQ_NUM integer,
  SEQ_ANO integer,
  DIVIDA integer,
  MODULO char(4),
  DTGERACAO timestamp,
  REFDOCUMENTO integer,
  DOCUMENTO bytea,
  USUARIO integer,
  TIPO_GRUPO smallint,
  ID_GUIA_QUITACAO integer,
  ID_MODELO_GUIA integer,
  GUIA_QUITACAO bytea,
  TIPO_SEQ integer,
  constraint PK_KOLT_NOTIFICACOES_GERADAS primary key (IDNOTIFICACAOGERADA)
);
create sequence KOLT_NOTIFICACOES_GERADAS_G01;
create index KOLT_NOTIFICACOES_GERADAS_IX01 on KOLT_NOTIFICACOES_GERADAS (LOTE, DIVIDA);
