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
-- property tax's yearly data (I000 the inscription, I002 the street, I007
-- number, I008 complement, I010 postal code), the warehouses (REFERENCIAL a code of
-- three digits) and the municipality's own properties (P003 the street,
-- P007 number, P008 complement, P012 postal code).
create table IPTU_DADOS_ANUAIS (
  REFERENCIAL integer not null,
  I002 integer,
  I007 varchar(10),
  I008 varchar(30),
  I010 varchar(8),
  I000 varchar(20),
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
