-- The common tax module's ground: the suite's domains and server functions
-- that its procedures call, and the tables of the other tax modules that
-- its procedures and upgrade steps read, as they stood before the module's
-- first upgrade step. Columns, indexes and objects that the steps create
-- are not here: the steps add them.
-- PostgreSQL form: WIN1252 database.

-- Logical values stored as 0/1; the "_NAO" form starts as 0 (no).
create domain DM_LOGICO as smallint check (value in (0, 1));
create domain DM_LOGICO_NAO as smallint default 0 check (value in (0, 1));

-- Extensions of landed tables read by the address and certificate procedures.
alter table UVE_MUNICIPIOS add CODIGO_TJRJ integer;
alter table DRYX_LOGRA add L002 varchar(10);
alter table DRYX_ENDERECOS add E002 varchar(10);
alter table DRYX_ENDERECOS add E004 varchar(10);
alter table DRYX_ENDERECOS add E005 varchar(40);
alter table ZEQ_PLANO_CONTAS add ID_ENTIDADE integer;
alter table UVE_TABELAS_INTERNAS add ATIVO char(1);

-- The numbers 1 to 1000, for statements that need a row per number.
create table ROJ_SEQUENCIA (
  ID_SEQUENCIA integer not null,
  constraint PK_ROJ_SEQUENCIA primary key (ID_SEQUENCIA)
);

-- Public bodies of the suite (the city hall and its agencies).
create table ROJ_ENTIDADE (
  ID_ENTIDADE integer not null,
  DS_ENTIDADE varchar(100),
  constraint PK_ROJ_ENTIDADE primary key (ID_ENTIDADE)
);

-- Persons of the register. ID_TP_ENTIDADE: 0 to 3 for real persons and
-- companies.
create table ROJ_PESSOA (
  ID_PESSOA integer not null,
  ID_TP_ENTIDADE integer,
  NOME_RAZAO varchar(100),
  ID_PESSOA_FISICA integer,
  ID_PESSOA_JURIDICA integer,
  CD_ESPECIAL varchar(20),
  FONE1 varchar(22),
  FONE2 varchar(22),
  FAX varchar(22),
  CELULAR varchar(22),
  EMAIL varchar(100),
  EMAIL_ALTERNATIVO varchar(100),
  SITE varchar(100),
  SENHA integer,
  constraint PK_ROJ_PESSOA primary key (ID_PESSOA)
);

create table ROJ_TP_LOGRADOURO (
  ID_TP_LOGRADOURO integer not null,
  DS_TP_LOGRADOURO varchar(30),
  constraint PK_ROJ_TP_LOGRADOURO primary key (ID_TP_LOGRADOURO)
);

-- Addresses of a person: PRINCIPAL 1 the main one; ENTREGA 1 where letters go.
create table ROJ_ENDERECO (
  ID_ENDERECO integer not null,
  ID_PESSOA integer not null,
  PRINCIPAL smallint default 0,
  ENTREGA smallint default 0,
  ID_TP_LOGRADOURO integer,
  DS_LOGRADOURO varchar(60),
  NR_ENDERECO varchar(15),
  COMPLEMENTO varchar(30),
  BAIRRO varchar(60),
  CEP varchar(8),
  ID_MUNICIPIO integer,
  ID_LOGRA integer,
  TP_END_ESCOLHA integer,
  constraint PK_ROJ_ENDERECO primary key (ID_ENDERECO),
  constraint FK_ROJ_ENDERECO_PESSOA foreign key (ID_PESSOA) references ROJ_PESSOA (ID_PESSOA)
);
create index ROJ_ENDERECO_IX01 on ROJ_ENDERECO (ID_PESSOA, PRINCIPAL);

-- Tributes of every tax module, and their details per competence
-- (PAG_VOLUNTARIO 'S': paid at will, never counted as a debt).
-- A tribute's update options are three flags ("1" updated, "0" not): fine,
-- interest and monetary correction; REF_REGRA its value-update rule (tribute
-- "00" holds the rule of guides and agreement instalments); NATUREZA_COBRANCA
-- 0 tax, 1 non-tax collection.
create table ZEQ_TRIBUTOS (
  TRIBUTO char(2) not null,
  MODULO char(4),
  DESCRICAO char(35),
  ID_TRIBUTO_TJRJ integer,
  OPCOES_ATUALIZACAO varchar(3),
  PERMITE_LANCAMENTO integer,
  RESUMO_FUNDAMENTO text,
  NATUREZA_COBRANCA integer,
  REF_REGRA integer,
  constraint PK_ZEQ_TRIBUTOS primary key (TRIBUTO)
);

create table ZEQ_TRIBUTOS_DETALHES (
  REFERENCIAL integer not null,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  PAG_VOLUNTARIO char(1),
  constraint PK_ZEQ_TRIBUTOS_DETALHES primary key (REFERENCIAL)
);
create index ZEQ_TRIBUTOS_DETALHES_IX01 on ZEQ_TRIBUTOS_DETALHES (TRIBUTO);
create sequence ZEQ_TRIBUTOS_DETALHES_1;

-- The lines of legal basis of each tribute (LINHA from 1, unique within the
-- tribute), with the change memory of its rows keyed by the tribute.
create table ZEQ_TRIBUTOS_LEIS (
  TRIBUTO char(2) not null,
  LINHA integer not null,
  REFERENCIA varchar(200),
  ARTIGO varchar(10),
  PARAGRAFO varchar(10),
  INCISO varchar(35),
  LEI varchar(100),
  constraint PK_ZEQ_TRIBUTOS_LEIS primary key (TRIBUTO, LINHA)
);

create table ZEQ_TRIBUTOS_LEIS_M (
  CAMPO_CHAVE varchar(2),
  CAMPO varchar(31),
  DATA timestamp,
  USUARIO integer,
  CONTEUDO_MODIFICADO varchar(250),
  VALOR_ATUAL varchar(250)
);

-- The state court's table of tributes, which ZEQ_TRIBUTOS.ID_TRIBUTO_TJRJ
-- points to.
create table ZEQ_TRIBUTOS_TJRJ (
  ID_TRIBUTO_TJRJ integer not null,
  DS_TRIBUTO_TJRJ varchar(100),
  constraint PK_ZEQ_TRIBUTOS_TJRJ primary key (ID_TRIBUTO_TJRJ)
);

-- The tributes of the public-prices module a user of it may not use.
create table ZEQ_TRIBUTOS_USU_BLOQ (
  CODIGO_USUARIO integer not null,
  CODIGO_TRIBUTO char(2) not null,
  constraint PK_ZEQ_TRIBUTOS_USU_BLOQ primary key (CODIGO_USUARIO, CODIGO_TRIBUTO)
);

-- The carnê print layouts of a module: the layout document whole in
-- RELATORIO, where it is applied in APLICACAO.
create table UVE_LAYOUT_CARNES (
  CODIGO integer not null,
  DESCRICAO varchar(40),
  MODULO char(4),
  APLICACAO text,
  RELATORIO bytea,
  constraint PK_UVE_LAYOUT_CARNES primary key (CODIGO)
);

-- The value of a descriptive table's entry in a competence (the empty
-- text: every competence).
create table UVE_TABELAS_DESCRITIVAS_VLR (
  COMPETENCIA varchar(6) not null,
  ID integer not null,
  CHAVE varchar(8) not null,
  VALOR double precision,
  constraint PK_UVE_TABELAS_DESCRITIVAS_VLR primary key (COMPETENCIA, ID, CHAVE)
);

-- The chart-of-accounts code of a revenue classification per year and body.
create table ZEQ_CLASSIFICACAO_REC_CONTA (
  ID_CLASSIFICACAO_REC_CONTA integer not null,
  ID_CLASSIFICACAO_RECEITA integer not null,
  CP_ANO integer,
  CD_PLANO_CONTA varchar(30),
  ID_ENTIDADE integer,
  constraint PK_ZEQ_CLASSIFICACAO_REC_CONTA primary key (ID_CLASSIFICACAO_REC_CONTA)
);

-- The monetary updates of instalment values, one row per instalment and
-- application: the value before (VLPARCELA) and after, the module of the
-- session and the calculation's parameters as "name = value" pairs
-- separated by ";".
create table ZEQ_CORRECAO_PARCELA_HIST (
  IDCORRECAO integer not null,
  IDPARCELA integer,
  MODULO char(4),
  DTCORRECAO timestamp,
  VLPARCELA double precision,
  VLCORRIGIDO double precision,
  EXPRESSAO varchar(1000)
);
create sequence ZEQ_CORRECAO_PARCELA_HIST_GN01;

-- Payment guides: what a taxpayer owes gathered into one bill, keyed by
-- the guide number (REFERENCIAL, drawn from ZEQ_LOTE_PARCELAS_T01); STATUS
-- as the carnê status codes; REF_CARNE the carnê the guide was made for
-- (-1 none), MODULO what it pays, USUARIO the user who made it.
create table ZEQ_LOTE_PARCELAS (
  REFERENCIAL integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VALOR_PAGO double precision,
  STATUS integer,
  DTPAGTO timestamp,
  REF_CARNE integer,
  MODULO char(4),
  DATA_CRIACAO timestamp,
  USUARIO integer,
  constraint PK_ZEQ_LOTE_PARCELAS primary key (REFERENCIAL)
);
create sequence ZEQ_LOTE_PARCELAS_T01;

-- Kinds of emitted documents: the first three letters of DESCRICAO are the
-- kind's code ("CLV - ...").
create table UVE_DOCUMENTOS_TIPO (
  REFERENCIAL integer not null,
  TABELA integer,
  DESCRICAO varchar(60),
  OBSERVACAO varchar(60),
  AUDITAR integer,
  constraint PK_UVE_DOCUMENTOS_TIPO primary key (REFERENCIAL)
);

-- Every emitted document of the suite, with its validation code.
create table UVE_DOCUMENTOS_EMISSAO (
  REFERENCIAL integer not null,
  REF_ORIGEM integer,
  TIPO integer,
  NUMERO integer,
  ANO char(4),
  DATA timestamp,
  USUARIO integer,
  DOCUMENTO bytea,
  COD_CERTIDAO varchar(20),
  MODULO char(4),
  DIAS_VALIDADE integer,
  REF_DOCUMENTO_TIPO integer,
  constraint PK_UVE_DOCUMENTOS_EMISSAO primary key (REFERENCIAL)
);

-- Designed layouts of every module. The print counters (ULTIMA_IMPRESSAO,
-- NUMERO_IMPRESSAO) and the allowed users (XML_USUARIOS) came later: the
-- first print of a layout adds them.
create table UVE_RELATORIOS_ESPECIFICOS (
  REFERENCIAL integer not null,
  MODULO char(4),
  TIPO integer,
  DESCRICAO char(40),
  APLICACAO text,
  RELATORIO bytea,
  PARAMETROS text,
  PADRAO smallint,
  constraint PK_UVE_RELATORIOS_ESPECIFICOS primary key (REFERENCIAL)
);

-- The technical register: properties (I000 the inscription, I001 the owner,
-- I005 the promissory buyer, I002 the street, I003 the block code, I006 the
-- plot, I007 number, I008 complement, I010 postal code; I022 to I030 the
-- delivery address, used when its street I024 is filled, I030 its postal
-- code; I021 the street code of the second address the layouts print; I051
-- the registry number of the property) and
-- businesses
-- (M000 the inscription, M001 the company, M002 the responsible person,
-- M015 the street, M019 number, M020 complement, M022 postal code; M026 to
-- M033 the delivery address, used when its street M028 is filled; M025 the
-- street code of the second address the layouts print; M059 and M060 the
-- REFERENCIAL of the business it succeeded and of its successor).
create table DRYX_IMOVEIS (
  REFERENCIAL integer not null,
  I000 varchar(20) not null,
  I001 integer,
  I002 integer,
  I003 varchar(10),
  I005 integer,
  I006 varchar(20),
  I007 varchar(10),
  I008 varchar(30),
  I010 varchar(8),
  I011 varchar(10),
  I012 char(1),
  I018 varchar(10),
  I020 integer,
  I021 integer,
  I022 varchar(10),
  I023 varchar(10),
  I024 varchar(100),
  I025 varchar(10),
  I026 varchar(40),
  I027 varchar(60),
  I028 varchar(60),
  I029 varchar(8),
  I030 varchar(8),
  I051 varchar(30),
  constraint PK_DRYX_IMOVEIS primary key (REFERENCIAL)
);
create index DRYX_IMOVEIS_IX01 on DRYX_IMOVEIS (I000);

-- The change memory of the properties, keyed by their REFERENCIAL.
create table DRYX_IMOVEIS_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

create table DRYX_MOBILIARIO (
  REFERENCIAL integer not null,
  M000 varchar(20) not null,
  M001 integer,
  M002 integer,
  M004 integer,
  M005 char(1),
  M012 integer,
  M043 timestamp,
  M015 integer,
  M019 varchar(10),
  M020 varchar(30),
  M022 varchar(8),
  M025 integer,
  M026 varchar(10),
  M027 varchar(10),
  M028 varchar(100),
  M029 varchar(10),
  M030 varchar(40),
  M031 varchar(60),
  M032 varchar(60),
  M033 varchar(8),
  M059 integer,
  M060 integer,
  constraint PK_DRYX_MOBILIARIO primary key (REFERENCIAL)
);
create index DRYX_MOBILIARIO_IX01 on DRYX_MOBILIARIO (M000);

-- The change memory of the businesses, keyed by their REFERENCIAL.
create table DRYX_MOBILIARIO_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

-- The activities of a business (A000 the activity code).
create table DRYX_MOB_ATIVIDADE (
  REFERENCIAL integer not null,
  REFERENCIAL_MOB integer,
  A000 varchar(20),
  A005 smallint,
  constraint PK_DRYX_MOB_ATIVIDADE primary key (REFERENCIAL)
);
create index DRYX_MOB_ATIVIDADE_MOB on DRYX_MOB_ATIVIDADE (REFERENCIAL_MOB);

-- Partners of a business.
create table DRYX_SOCIOS (
  ID_SOCIO integer not null,
  REFERENCIAL_MOB integer not null,
  CODIGO_SOCIO integer not null,
  DATA_INICIO timestamp not null,
  MODULO char(4),
  PERCENTAGEM double precision,
  DATA_TERMINO timestamp,
  ID_TIPO_SOCIO integer,
  TIPO char(14),
  DT_HR_IMPORTACAO timestamp,
  constraint PK_DRYX_SOCIOS primary key (ID_SOCIO)
);

-- This program's debt register, one row per inscribed debt: D000 key,
-- D001 origin module, D019 origin inscription, D011 debtor, D009 initial
-- and D010 current value, D012 the agreement carnê (null or 0: none), D029
-- status (0 open, 1 in agreement, 2 in execution, 3 settled, 4 cancelled,
-- 5 amnestied, 6 suspended), D016 filing state ("N", "P", "S"); D002 and
-- D005 the debt book and its page, D026 and D027 the execution book and
-- its page; D034 to D036, D041, D042, D047, D048, D070 the results of the
-- last update, D049 to D053 and D068 those frozen for filing; D074 the
-- start of the prescription count, D075 and D076 the date and batch of a
-- batch cancellation of agreements.
create table KOLT_LDIVIDA (
  D000 integer not null,
  D001 varchar(4),
  D002 integer,
  D004 varchar(6),
  D005 integer,
  D006 timestamp,
  D007 varchar(8),
  D009 double precision,
  D010 double precision,
  D011 integer,
  D012 integer,
  D013 varchar(100),
  D014 timestamp,
  D016 char(1),
  D019 varchar(20),
  D020 char(2),
  D021 integer,
  D022 timestamp,
  D023 timestamp,
  D025 timestamp,
  D026 integer,
  D027 integer,
  D029 integer,
  D034 double precision,
  D035 double precision,
  D036 double precision,
  D037 varchar(3),
  D038 double precision,
  D041 double precision,
  D042 double precision,
  D043 varchar(30),
  D044 char(1),
  D045 varchar(8),
  D047 double precision,
  D048 double precision,
  D049 double precision,
  D050 double precision,
  D051 double precision,
  D052 double precision,
  D053 timestamp,
  D054 integer,
  D055 integer,
  D056 integer,
  D058 integer,
  D059 integer,
  D060 varchar(60),
  D066 integer,
  D067 integer,
  D068 double precision,
  D069 timestamp,
  D070 double precision,
  D074 timestamp,
  D075 timestamp,
  D076 integer,
  CANCELAMENTO_MANUAL integer,
  DT_PRESCRICAO timestamp,
  constraint PK_KOLT_LDIVIDA primary key (D000)
);
create index KOLT_LDIVIDA_IX01 on KOLT_LDIVIDA (D019);
create index KOLT_LDIVIDA_IX02 on KOLT_LDIVIDA (D011);

-- Block list of persons: the latest row of a person rules. The database
-- gives each row its key, in increasing order (KOLT_LISTA_BLOQUEIO_G01).
create table KOLT_LISTA_BLOQUEIO (
  ID_LISTA_BLOQUEIO integer not null,
  ID_PESSOA integer,
  ID_USUARIO integer,
  ST_BLOQUEIO smallint,
  DT_BLOQUEIO timestamp,
  constraint PK_KOLT_LISTA_BLOQUEIO primary key (ID_LISTA_BLOQUEIO)
);
create index KOLT_LISTA_BLOQUEIO_IX01 on KOLT_LISTA_BLOQUEIO (ID_PESSOA);

-- Carnês, instalments and account movements of the tax modules, one shape
-- for all (the payment core reads every module's through the module
-- dictionary): a carnê belongs to the module's data row (REFERENCIAL_DADOS)
-- and to a debtor; STATUS 0 to 12 as the carnê status codes, PAGTO the day
-- of its last status write, TIPO_CARNE its type, CARNE_ANTERIOR the carnê
-- it replaced (null or 0 none), AVISO its notice number, DT_ENTREGA the
-- day it was delivered, COMPETENCIA_BASE the competence its values refer
-- to, RESPONSAVEL and DATA_CRIACAO the user and moment of its split into
-- instalments. Its instalments are unique per number (0 the single
-- payment), STATUS 0 to 13 as the instalment status codes, VL_ORIGINAL the
-- value before a later change; a posting writes DATA_PAGTO, VLR_PAGO and
-- DATA_CONTABIL (the day the payment was booked). The movements are a
-- carnê's composition by revenue account, one row per account with a
-- value. New keys come from the module's counter <module>_CARNES_1.
--
-- This module's carnês are its agreements: VENCIMENTO the agreement date,
-- SUBAVISO 0 for the main carnê and 1, 2, ... for its complementary carnês
-- (CARNE_ANTERIOR the main one), TERMO the agreement term, PROCESSO its
-- administrative process, RESPONSAVEL_CARNE a person responsible other
-- than the debtor, DEDUCAO and DESCONTO its discounts, TOTAL its total;
-- HONO, GARE, TRAM and GRU how fees, state guide, court costs and federal
-- guide are paid (1 own carnê, 2 with the first instalment, 3 spread);
-- FORM_* the formulas used; ID_LOTE_CANCELAMENTO the batch that cancelled
-- it, REF_FORMULA the formula of its calculation and DATA_CALCULO when it
-- was calculated; the agreement's record also reads its paid value VLR_PAGO,
-- DIF_PAGAMENTO, TIPO, LOTE, POSICAO and the fiscal unit REF_UNF with its
-- value VALOR_UNF and CASAS_DECIMAIS. Instalment keys come from
-- KOLT_PARCELAS_1; ORIGEM_LANCAMENTO 2 marks the movements an agreement
-- wrote. Its TIPO_CARNE, DATA_CRIACAO and DATA_PAGTO come with the debt
-- register's own script.
create table KOLT_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  DEVEDOR integer,
  RESPONSAVEL integer,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DT_ENTREGA timestamp,
  TOTAL double precision,
  VENCIMENTO timestamp,
  VLR_PAGO double precision,
  DIF_PAGAMENTO double precision,
  TIPO varchar(10),
  LOTE integer,
  POSICAO integer,
  VALOR_UNF double precision,
  REF_UNF integer,
  CASAS_DECIMAIS integer,
  SUBAVISO integer,
  TERMO varchar(20),
  PROCESSO varchar(30),
  RESPONSAVEL_CARNE integer,
  DEDUCAO double precision,
  DESCONTO double precision,
  HONO integer,
  GARE integer,
  TRAM integer,
  GRU integer,
  FORM_AC_DIV integer,
  FORM_ATUAL_DIV integer,
  FORM_AC_EXEC integer,
  ID_LOTE_CANCELAMENTO integer,
  REF_FORMULA integer,
  DATA_CALCULO timestamp,
  constraint PK_KOLT_CARNES primary key (REFERENCIAL)
);
create sequence KOLT_CARNES_1;
create table KOLT_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VL_ORIGINAL double precision,
  STATUS integer,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_KOLT_PARCELAS primary key (REFERENCIAL)
);
create unique index KOLT_PARCELAS_UK01 on KOLT_PARCELAS (REFERENCIAL_CARNE, PARCELA);
create table KOLT_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  VALOR double precision,
  ORIGEM_LANCAMENTO integer
);
create sequence KOLT_PARCELAS_1;

-- Property tax: carnês of a property's yearly row (REFERENCIAL_DADOS =
-- IPTU_DADOS_ANUAIS).
create table IPTU_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DT_ENTREGA timestamp,
  TOTAL double precision,
  constraint PK_IPTU_CARNES primary key (REFERENCIAL)
);
create sequence IPTU_CARNES_1;
create table IPTU_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VL_ORIGINAL double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_IPTU_PARCELAS primary key (REFERENCIAL)
);
create unique index IPTU_PARCELAS_UK01 on IPTU_PARCELAS (REFERENCIAL_CARNE, PARCELA);
create table IPTU_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  VALOR double precision
);

-- Improvement contributions: a register row per property (M001 its
-- identification, M002 the person charged), and its carnês.
create table BLQ_CADASTRO (
  REFERENCIAL integer not null,
  REFERENCIAL_IMOVEL integer,
  COMPETENCIA varchar(8),
  M000 integer,
  M001 varchar(20),
  M002 integer,
  -- The address: the street's reference, the number and the complement.
  M003 integer,
  M004 varchar(10),
  M005 varchar(30),
  constraint PK_BLQ_CADASTRO primary key (REFERENCIAL)
);

-- The change memory of the contribution register, keyed by its M000.
create table BLQ_CADASTRO_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

create table BLQ_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DT_ENTREGA timestamp,
  TOTAL double precision,
  constraint PK_BLQ_CARNES primary key (REFERENCIAL)
);
create sequence BLQ_CARNES_1;
create table BLQ_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VL_ORIGINAL double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_BLQ_PARCELAS primary key (REFERENCIAL)
);
create unique index BLQ_PARCELAS_UK01 on BLQ_PARCELAS (REFERENCIAL_CARNE, PARCELA);
create table BLQ_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  VALOR double precision
);

-- Services tax: a business's data per competence (REFERENCIAL_MOBILIARIO
-- the business, M000 its inscription), its carnês and the activities
-- declared per competence.
create table PONF_DADOS_ANUAIS (
  REFERENCIAL integer not null,
  REFERENCIAL_MOBILIARIO integer,
  COMPETENCIA varchar(8),
  M000 varchar(20),
  M037 varchar(30),
  STATUS integer,
  constraint PK_PONF_DADOS_ANUAIS primary key (REFERENCIAL)
);
create table PONF_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DT_ENTREGA timestamp,
  TOTAL double precision,
  constraint PK_PONF_CARNES primary key (REFERENCIAL)
);
create sequence PONF_CARNES_1;
create table PONF_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VL_ORIGINAL double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_PONF_PARCELAS primary key (REFERENCIAL)
);
create unique index PONF_PARCELAS_UK01 on PONF_PARCELAS (REFERENCIAL_CARNE, PARCELA);
create table PONF_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  VALOR double precision
);
-- The activities of the business register (DRYX_MOBILIARIO.M002) and
-- their sub-activities (M004).
create table PONF_ATIVIDADES (
  REFERENCIAL integer not null,
  CODIGO varchar(20),
  DESCRICAO varchar(100),
  constraint PK_PONF_ATIVIDADES primary key (REFERENCIAL)
);
create table PONF_SUB_ATIVIDADES (
  REFERENCIAL integer not null,
  REFERENCIAL_MOB integer,
  COMPETENCIA varchar(8),
  DESCRICAO varchar(100),
  S000 varchar(20),
  S002 varchar(100),
  constraint PK_PONF_SUB_ATIVIDADES primary key (REFERENCIAL)
);

-- Public prices: the price list (the account numbers of the module) and
-- the carnês of a debtor.
create table ZOC_CADASTRO (
  REFERENCIAL integer not null,
  CODIGO varchar(15),
  DESCRICAO varchar(150),
  constraint PK_ZOC_CADASTRO primary key (REFERENCIAL)
);
create table ZOC_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DT_ENTREGA timestamp,
  TOTAL double precision,
  VENCIMENTO timestamp,
  DESCONTO double precision,
  constraint PK_ZOC_CARNES primary key (REFERENCIAL)
);
create table ZOC_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  VL_ORIGINAL double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_ZOC_PARCELAS primary key (REFERENCIAL)
);
create unique index ZOC_PARCELAS_UK01 on ZOC_PARCELAS (REFERENCIAL_CARNE, PARCELA);
create table ZOC_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  QTDE double precision,
  VALOR double precision
);

-- Public prices: the guide register, one row per guide of a debtor (C000
-- its title, C001 the debtor person); its carnês hang on REFERENCIAL.
create table ZOC_CADASTRO_GUIAS (
  REFERENCIAL integer not null,
  C000 varchar(60),
  C001 integer,
  C002 varchar(20),
  C003 varchar(20),
  C007 char(1),
  constraint PK_ZOC_CADASTRO_GUIAS primary key (REFERENCIAL)
);

-- The change memory of the guide register, keyed by its REFERENCIAL.
create table ZOC_CADASTRO_GUIAS_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

-- Cemetery: the carnê register of a person, and the burials with the
-- person who asked for each (SOLICITANTE keeps that person's name), the
-- deceased, the unit, the kind of burial and the concessionaire.
create table DAV_CONTROLE_CARNES (
  REFERENCIAL integer not null,
  ID_PESSOA integer,
  constraint PK_DAV_CONTROLE_CARNES primary key (REFERENCIAL)
);
create table DAV_SEPULTAMENTOS (
  ID_SEPULTAMENTO integer not null,
  ID_SOLICITANTE integer,
  SOLICITANTE varchar(255),
  ID_FALECIDO integer,
  ID_UNIDADE integer,
  ID_TP_SEPULTAMENTO integer,
  ID_CONCESSIONARIO integer,
  constraint PK_DAV_SEPULTAMENTOS primary key (ID_SEPULTAMENTO)
);
create table DAV_FALECIDOS (
  ID_FALECIDO integer not null,
  NOME varchar(60),
  constraint PK_DAV_FALECIDOS primary key (ID_FALECIDO)
);
create table DAV_UNIDADES (
  ID_UNIDADE integer not null,
  NOME varchar(60),
  constraint PK_DAV_UNIDADES primary key (ID_UNIDADE)
);
create table DAV_TP_SEPULTAMENTOS (
  ID_TP_SEPULTAMENTO integer not null,
  DS_TP_SEPULTAMENTO varchar(40),
  constraint PK_DAV_TP_SEPULTAMENTOS primary key (ID_TP_SEPULTAMENTO)
);

-- Cemetery: the register of the deceased whose charges the module keeps
-- (F001 the identification, F013 the person responsible).
create table DAVZ_FALECIDOS (
  REFERENCIAL integer not null,
  F001 varchar(20),
  F013 integer,
  constraint PK_DAVZ_FALECIDOS primary key (REFERENCIAL)
);
create index DAVZ_FALECIDOS_IX01 on DAVZ_FALECIDOS (F001);

-- Values of the fiscal units and indexes (SIGLA), each holding from its
-- VIGENCIA on.
create table UVE_VALOR_UF (
  SIGLA varchar(8),
  VIGENCIA timestamp,
  VALOR double precision
);

-- The suite's supplier register: suppliers, their partners and sanctions.
create table CAJ_FORNECEDOR (
  ID_FORNECEDOR integer not null,
  ID_CREDOR integer,
  constraint PK_CAJ_FORNECEDOR primary key (ID_FORNECEDOR)
);
create table CAJ_FORNECEDOR_SOCIO (
  ID_FORNECEDOR_SOCIO integer not null,
  ID_FORNECEDOR integer not null,
  ID_PESSOA integer,
  constraint PK_CAJ_FORNECEDOR_SOCIO primary key (ID_FORNECEDOR_SOCIO)
);
create table CAJ_SANCAO_FORNECEDOR (
  ID_SANCAO_FORNECEDOR integer not null,
  ID_FORNECEDOR integer not null,
  DT_INICIO timestamp,
  DT_FIM timestamp,
  constraint PK_CAJ_SANCAO_FORNECEDOR primary key (ID_SANCAO_FORNECEDOR)
);

insert into ROJ_SEQUENCIA (ID_SEQUENCIA) select generate_series(1, 1000);

-- The suite's server functions, with the contracts of their Firebird forms.
-- A null argument gives null unless said otherwise.

-- Position (from 1) of SUBTEXTO in TEXTO; 0 when absent.
create or replace function udf_pos(subtexto text, texto text) returns integer as $$
  select position(subtexto in texto)
$$ language sql immutable;

-- Length of the text, trailing blanks included.
create or replace function udf_len(texto text) returns integer as $$
  select char_length(texto)
$$ language sql immutable;

-- QUANTOS characters of TEXTO from position INICIO (from 1).
create or replace function udf_copy(texto text, inicio integer, quantos integer) returns text as $$
  select substring(texto from inicio for quantos)
$$ language sql immutable;

-- The remainder of the integer division, with the dividend's sign.
create or replace function udf_mod(dividendo integer, divisor integer) returns integer as $$
  select mod(dividendo, divisor)
$$ language sql immutable;

-- The digits of the text, in their order; the rest dropped.
create or replace function udf_digits(texto text) returns text as $$
  select regexp_replace(texto, '[^0-9]', '', 'g')
$$ language sql immutable;

-- The text without blanks at either end.
create or replace function udf_trim(texto text) returns text as $$
  select trim(texto)
$$ language sql immutable;

-- Every occurrence of DE in TEXTO replaced by PARA.
create or replace function udf_replace(texto text, de text, para text) returns text as $$
  select replace(texto, de, para)
$$ language sql immutable;

-- The last QUANTOS characters of the text.
create or replace function udf_right(texto text, quantos integer) returns text as $$
  select right(texto, quantos)
$$ language sql immutable;

-- Year, month and day of a moment.
create or replace function udf_year(momento timestamp) returns integer as $$
  select extract(year from momento)::integer
$$ language sql immutable;

create or replace function udf_month(momento timestamp) returns integer as $$
  select extract(month from momento)::integer
$$ language sql immutable;

create or replace function udf_day(momento timestamp) returns integer as $$
  select extract(day from momento)::integer
$$ language sql immutable;

-- The moment at midnight of the given year, month and day.
create or replace function udf_encdate(ano integer, mes integer, dia integer) returns timestamp as $$
  select make_date(ano, mes, dia)::timestamp
$$ language sql immutable;

-- The moment moved by DIAS days (negative: back).
create or replace function udf_incday(momento timestamp, dias integer) returns timestamp as $$
  select momento + dias * interval '1 day'
$$ language sql immutable;

-- Whole calendar days between two moments, never negative.
create or replace function udf_daysbetween(inicio timestamp, fim timestamp) returns integer as $$
  select abs(fim::date - inicio::date)
$$ language sql immutable;

-- The value rounded to DECIMAIS places, halves away from zero, read at 15
-- significant digits first as the program's RoundDec does: 1.005 gives 1.01.
create or replace function udf_rounddec(valor double precision, decimais integer) returns double precision as $$
  select round((valor * power(10, decimais))::numeric(24, 4), 0)::double precision / power(10, decimais)
$$ language sql immutable;

-- The number as text of at least LARGURA digits, zeros on the left.
create or replace function udf_strzero(numero integer, largura integer) returns text as $$
  select case when numero < 0 then '-' || lpad((-numero)::text, largura - 1, '0')
              else lpad(numero::text, greatest(largura, length(numero::text)), '0') end
$$ language sql immutable;

-- The text in capitals without accents, so that two texts compare as the
-- Brazilian collation does (case and accents ignored).
create or replace function udf_collatebr(texto text) returns text as $$
  select upper(translate(texto, 'ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑáàâãäéèêëíìîïóòôõöúùûüçñ',
                                'AAAAAEEEEIIIIOOOOOUUUUCNAAAAAEEEEIIIIOOOOOUUUUCN'))
$$ language sql immutable;

-- The program's date number of a moment: whole days since 30/12/1899.
create or replace function datetoint(momento timestamp) returns integer as $$
  select momento::date - date '1899-12-30'
$$ language sql immutable;

-- A system parameter's value: the row of that competence, else the row for
-- every competence (empty), else the newest competence; P_DEFAULT when the
-- module has no row of the code. The code is compared in capitals. An
-- empty or null competence reads the general row first, then the newest.
create or replace function parametrovalor(p_parametro varchar, p_modulo varchar, p_competencia varchar,
                                          p_default varchar)
returns table (r_valor varchar) as $$
begin
  select p.valor into r_valor from uve_parametros p
   where p.modulo = p_modulo and upper(p.parametro) = upper(p_parametro)
   order by case when p.competencia = coalesce(p_competencia, '') and p.competencia <> '' then 0
                 when p.competencia = '' then 1 else 2 end,
            p.competencia desc
   limit 1;
  if not found then
    r_valor := p_default;
  end if;
  return next;
end
$$ language plpgsql stable;
