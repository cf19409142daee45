-- The collection tables the debt register, the agreements and the payment
-- core read and write besides the carnês: guide accounts, bank reference
-- numbers and covenants, discounts, change memories, books, deposit
-- accounts, batch actions, the MURV and cemetery carnês, the update rules,
-- fiscal units, due-date schedules, bank movements, the services-tax credit
-- statement, fine classifications and the municipality's officials.

-- The revenue accounts of a payment guide, one row per account (VALOR
-- always positive, 2 decimals).
create table ZEQ_LOTE_PARCELAS_MOV (
  REF_LOTE integer,
  CONTA integer,
  VALOR double precision
);

-- Number sequences of the bank reference numbers, and the numbers given:
-- MODULO and REF_PARCELA name the owner (an instalment of the module, or a
-- payment guide when MODULO is 'ZEQ').
create table ZEQ_SEQUENCIA (
  SEQUENCIA integer not null,
  DS_SEQUENCIA varchar(60),
  constraint PK_ZEQ_SEQUENCIA primary key (SEQUENCIA)
);

create table ZEQ_NUMERO (
  SEQUENCIA integer not null,
  NUMERO integer not null,
  MODULO varchar(4),
  REF_PARCELA integer,
  constraint PK_ZEQ_NUMERO primary key (SEQUENCIA, NUMERO)
);

-- The registration of reference numbers at the bank, kept by the bank
-- registration of the common tax module (STATUS 0 sent, 2 refused, 3
-- registered, 4 and 5 settled without and with registration, 6 critical
-- failure, 11 awaiting approval), and its pending requests (STATUS 0).
create table ZEQ_NUMERO_REGISTRO (
  SEQUENCIA integer not null,
  NUMERO integer not null,
  STATUS integer,
  PARCELA integer,
  VENCIMENTO timestamp,
  NUMERODOC varchar(20),
  VALOR double precision,
  SACADO varchar(60),
  DOCUMENTO varchar(20),
  LOGRADOURO varchar(60),
  COMPLEMENTO varchar(40),
  NUMEROLOG varchar(10),
  BAIRRO varchar(40),
  CIDADE varchar(40),
  UF char(2),
  CEP varchar(9),
  VLRDESCONTO double precision,
  DTDESCONTO timestamp,
  INDJUROS integer,
  INDMULTA integer,
  DTBAIXA timestamp,
  constraint PK_ZEQ_NUMERO_REGISTRO primary key (SEQUENCIA, NUMERO)
);

create table ZEQ_NUMERO_REGISTRO_DET (
  REFERENCIAL integer not null,
  SEQUENCIA integer,
  NUMERO integer,
  STATUS integer,
  constraint PK_ZEQ_NUMERO_REGISTRO_DET primary key (REFERENCIAL)
);

-- Bank covenants of the suite's banking module (REF_BANCO a bank of
-- UVE_BANCOS); SEQUENCIA the covenant's number sequence, null when it
-- gives no numbers.
create table FYQ_CONVENIOS (
  REFERENCIAL integer not null,
  DESCRICAO varchar(60),
  REF_BANCO integer,
  CONVENIO varchar(20),
  AGENCIA varchar(10),
  CONTA varchar(20),
  SEQUENCIA integer,
  constraint PK_FYQ_CONVENIOS primary key (REFERENCIAL)
);

-- Bank movements of the automatic postings (STATUS 1 posted, 4 restituted),
-- written by the banking module and only read here: the instalment paid
-- (of TRIBUTO when the module's carnês share a number space), its due
-- date, and how the paid value splits into origin value, correction, fine
-- and interest.
create table FYQ_MOVIMENTOS (
  REF_MOVIMENTO integer not null,
  MODULO varchar(4),
  REF_PARCELA integer,
  DATA_PAGTO timestamp,
  VALOR_PAGO double precision,
  STATUS integer,
  REF_ARQUIVO integer,
  STATUS_CONTAB integer,
  DISCREPANCIA integer,
  NOSSO_NUMERO varchar(20),
  DT_HR_BAIXA timestamp,
  USER_BAIXA integer,
  TRIBUTO varchar(2),
  DATA_VENC timestamp,
  VALOR_ORIGEM double precision,
  CORRECAO double precision,
  MULTA double precision,
  JUROS double precision,
  constraint PK_FYQ_MOVIMENTOS primary key (REF_MOVIMENTO)
);

-- The bank return files the movements came in (REF_CONVENIO a covenant of
-- FYQ_CONVENIOS), with their import and movement dates and the bank's
-- sequence number, the file's name and its sequence number in the
-- covenant (NSA).
create table FYQ_ARQUIVOS (
  REFERENCIAL integer not null,
  REF_CONVENIO integer,
  DATA_IMPORTACAO timestamp,
  DATA_MOVIMENTO timestamp,
  SEQUENCIA_BANCO integer,
  NOME_ARQUIVO varchar(100),
  NUM_SEQ_ARQ integer,
  constraint PK_FYQ_ARQUIVOS primary key (REFERENCIAL)
);

-- Discounts of a debt's origin instalments: a value or a percentage, never
-- deleted; ESTORNO 'N' in force, 'S' reversed.
create table KOLT_DETALHE_DESCONTO (
  ID_DESCONTO integer not null,
  REF_LDIVIDA integer,
  REF_PARCELA integer,
  DT_LANCAMENTO timestamp,
  USUARIO integer,
  ESTORNO char(1),
  PROCESSO_NUMERO char(6),
  PROCESSO_ANO char(4),
  VALOR double precision,
  PORCENTAGEM double precision,
  OBS text,
  REF_OCORRENCIA integer,
  REF_OCORRENCIA_ESTORNO integer,
  constraint PK_KOLT_DETALHE_DESCONTO primary key (ID_DESCONTO)
);

-- The change memory of the debts (by D000) and of the execution processes
-- (by ID_EXECUCAO, with the action that made the change).
create table KOLT_LDIVIDA_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

create table KOLT_EXECUCAO_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255),
  ACAO varchar(40)
);

-- One row each time a debt goes back to its origin module (ID_ORIGEM the
-- origin inscription D019, MODULO its module D001).
create table KOLT_LDIVIDA_HISTORICO (
  ID_DIVIDA integer,
  ID_ORIGEM varchar(20),
  MODULO varchar(4),
  ID_USUARIO integer,
  DATA_HISTORICO timestamp
);

-- Debt books: LIVRO numbered within ANO; STATUS 'A' open, 'F' finished,
-- 'B' blocked, 'I' printed; the page in use and the records already on it;
-- TIPO_LIVRO 'D' debt register, 'E' executions; COMPOSICAO 'U' one fiscal
-- year, 'V' several. The modules whose debts a book takes, once each.
create table KOLT_LIVROS (
  REFERENCIAL integer not null,
  LIVRO integer,
  ANO smallint,
  STATUS char(1),
  MODLIVRO integer,
  ULTIMA_PAGINA integer,
  NUM_REGISTROS integer,
  DESCRICAO char(30),
  TIPO_LIVRO char(1),
  COMPOSICAO char(1),
  constraint PK_KOLT_LIVROS primary key (REFERENCIAL)
);

create table KOLT_LIVROS_USO (
  ID_LIVRO integer not null,
  MODULO char(4) not null,
  constraint PK_KOLT_LIVROS_USO primary key (ID_LIVRO, MODULO)
);

-- The accounts of a judicial deposit (TP_LANCAMENTO 0 debt, 1 fees, 2
-- court costs, 3 yield).
create table KOLT_DEPOSITOS_JUDICIAIS_MOV (
  ID_DEPOSITO_JUDICIAL integer,
  ID_CONTA integer,
  VL_CONTA double precision,
  TP_LANCAMENTO smallint
);

-- The debts each batch action touched (ID_OPERACAO the action, 12 a batch
-- cancellation); one batch number per run, from the sequence.
create table KOLT_LOTE_ACOES (
  ID_DIVIDA integer,
  ID_LOTE integer,
  DATA_OPERACAO timestamp,
  ID_USUARIO integer,
  ID_OPERACAO integer
);
create sequence KOLT_LOTE_ACOES_G01;

-- The carnês and instalments of the module MURV, which links an instalment
-- to its carnê by REF_CARNE and keeps the paid value in VALOR_PAGTO;
-- DATA_CONTABIL is the day a payment was booked, as in every module.
create table MURV_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  constraint PK_MURV_CARNES primary key (REFERENCIAL)
);

create table MURV_PARCELAS (
  REFERENCIAL integer not null,
  REF_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VALOR_PAGTO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_MURV_PARCELAS primary key (REFERENCIAL)
);
create unique index MURV_PARCELAS_UK01 on MURV_PARCELAS (REF_CARNE, PARCELA);

-- The carnês, instalments and account movements of the cemetery module,
-- numbered from DAV_CARNES_GN (ID_ORIGEM the origin of the carnê: the
-- service a cemetery carnê charges).
create table DAV_CARNES (
  REFERENCIAL integer not null,
  REFERENCIAL_DADOS integer,
  TRIBUTO char(2),
  COMPETENCIA varchar(8),
  COMPETENCIA_BASE varchar(8),
  STATUS integer,
  PAGTO timestamp,
  TIPO_CARNE integer,
  CARNE_ANTERIOR integer,
  AVISO integer,
  DEVEDOR integer,
  RESPONSAVEL integer,
  DATA_CRIACAO timestamp,
  ID_ORIGEM integer,
  constraint PK_DAV_CARNES primary key (REFERENCIAL)
);
create sequence DAV_CARNES_GN;

create table DAV_PARCELAS (
  REFERENCIAL integer not null,
  REFERENCIAL_CARNE integer not null,
  PARCELA integer not null,
  VENCIMENTO timestamp,
  VALOR double precision,
  STATUS integer,
  DATA_PAGTO timestamp,
  VLR_PAGO double precision,
  DATA_CONTABIL timestamp,
  PARCELA_ORIGEM_DIFERENCA integer,
  constraint PK_DAV_PARCELAS primary key (REFERENCIAL)
);
create unique index DAV_PARCELAS_UK01 on DAV_PARCELAS (REFERENCIAL_CARNE, PARCELA);

create table DAV_MOVIMENTOS (
  REFERENCIAL_CARNE integer,
  CONTA integer,
  VALOR double precision
);

-- The value-update rules of the tributes, in force from INICIO, and their
-- expressions: ID '02' fine, '03' interest, '04' correction; TIPO 0 when
-- the range FAIXA_INI to FAIXA_FIM (inclusive) counts days late, months
-- otherwise.
create table ZEQ_REGRAS (
  REFERENCIAL integer not null,
  INICIO timestamp,
  constraint PK_ZEQ_REGRAS primary key (REFERENCIAL)
);

create table ZEQ_REGRAS_EXPRESSOES (
  REF_REGRA integer not null,
  ORDEM integer not null,
  ID char(2),
  TIPO smallint,
  FAIXA_INI integer,
  FAIXA_FIM integer,
  EXPRESSAO text,
  constraint PK_ZEQ_REGRAS_EXPRESSOES primary key (REF_REGRA, ORDEM)
);

-- Fiscal units, whose values UVE_VALOR_UF keeps by SIGLA: TIPO 0 unit
-- values, 1 rates compounded over a period, 2 rates summed.
create table UVE_UNI_FISCAL (
  SIGLA varchar(8) not null,
  DESCRICAO varchar(50),
  TIPO smallint,
  constraint PK_UVE_UNI_FISCAL primary key (SIGLA)
);

-- Due-date schedules of a module, found by module and name (INICIO the
-- single payment's due date, UNICA 'S' when there is one), and their dates
-- by instalment number.
create table UVE_VENCIMENTOS (
  REFERENCIAL integer not null,
  MODULO char(4),
  NOME varchar(60),
  PARCELAS integer,
  INICIO timestamp,
  UNICA char(1),
  constraint PK_UVE_VENCIMENTOS primary key (REFERENCIAL)
);

create table UVE_VENCIMENTOS_DATAS (
  REFERENCIAL integer not null,
  PARCELAS integer not null,
  VENCIMENTO timestamp,
  constraint PK_UVE_VENCIMENTOS_DATAS primary key (REFERENCIAL, PARCELAS)
);

-- The services-tax credit statement of a business: credit requests
-- (ST_SOLICITACAO 0 pending, 1 approved, 2 used, 3 cancelled) and the
-- movements of the business's balance (TP_OPERACAO 0 approval, 1 use,
-- 2 cancellation).
create table PONF_EXTRATO_SOLICITACAO (
  ID_EXTRATO_SOLICITACAO integer not null,
  REF_ORIGEM integer,
  TP_LANCAMENTO integer,
  ID_PARCELA integer,
  VALOR double precision,
  ST_SOLICITACAO smallint,
  ID_MOBILIARIO integer,
  DT_SOLICITACAO timestamp,
  OBS text,
  CHK_OPERACAO varchar(100),
  constraint PK_PONF_EXTRATO_SOLICITACAO primary key (ID_EXTRATO_SOLICITACAO)
);
create sequence PONF_EXTRATO_SOLICITACAO_G01;

create table PONF_EXTRATO_MOVIMENTO (
  ID_EXTRATO_MOVIMENTO integer not null,
  ID_EXTRATO_SOLICITACAO integer,
  VL_LANCAMENTO double precision,
  VL_SALDO_INICIO double precision,
  VL_SALDO_FINAL double precision,
  TP_OPERACAO smallint,
  ID_PARCELA integer,
  DT_HR_MOVIMENTO timestamp,
  ID_USUARIO integer,
  constraint PK_PONF_EXTRATO_MOVIMENTO primary key (ID_EXTRATO_MOVIMENTO)
);
create sequence PONF_EXTRATO_MOVIMENTO_G01;

-- The classifications of the traffic fines, and the municipality's
-- responsible officials who sign its documents (VIGENCIA the last day in
-- office).
create table WEXL_ENQUADRAMENTOS (
  ID_ENQUADRAMENTO integer not null,
  DESCRICAO varchar(100),
  constraint PK_WEXL_ENQUADRAMENTOS primary key (ID_ENQUADRAMENTO)
);

create table UVE_RESPONSAVEIS (
  CODIGO_RESPONSAVEL integer not null,
  NOME varchar(60),
  DOCUMENTO varchar(20),
  CARGO varchar(60),
  VIGENCIA timestamp,
  constraint PK_UVE_RESPONSAVEIS primary key (CODIGO_RESPONSAVEL)
);
