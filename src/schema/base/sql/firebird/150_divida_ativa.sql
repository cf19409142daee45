-- The debt collection module's own tables as they stood before its upgrade
-- steps (9.100 on) reached them: fiscal execution, petitions, subpoenas,
-- deposits and seizures, and the shared tables the steps fill. Only the
-- columns the program's steps and their keys name; the steps add the rest.

-- Book models of the debt books, by REFERENCIAL (a book's MODLIVRO): MODELO
-- the number users see, lines per page and per record (records per page =
-- LINHAS_PAG div LINHAS_REG), pages per book, STATUS 'A' active or 'I'
-- inactive. The steps add the printout's columns.
create table KOLT_MODELO_LIVROS (
  REFERENCIAL integer not null,
  MODELO smallint,
  LINHAS_PAG smallint,
  LINHAS_REG smallint,
  PAGINAS integer,
  STATUS char(1),
  constraint KOLT_MODELO_LIVROS_PK primary key (REFERENCIAL)
);

-- The attorneys' office staff: attorneys with their bar registration and
-- other staff. ATIVO 'S' / 'N'; ID_USUARIO the user who is this member;
-- TP_PROCURADOR his type (KOLT_PROCURADORES_TIPOS); CERTIFICADO the subject
-- of his signing certificate; ADM_* his administrator flags (0 / 1).
create table KOLT_PROCURADORES (
  ID_PROCURADOR integer not null,
  NOME varchar(60),
  ATIVO char(1),
  NR_OAB varchar(10),
  UF_OAB char(2),
  ID_USUARIO integer,
  TP_PROCURADOR integer,
  CERTIFICADO varchar(200),
  ADM_INTIMACAO smallint,
  ADM_PAINEL smallint,
  ADM_FOLLOWUP smallint,
  constraint KOLT_PROCURADORES_PK primary key (ID_PROCURADOR)
);

-- Fiscal execution processes and what happens to them. STATUS 0 open,
-- 1 in agreement (ID_CARNE the agreement carnê), 2 being filed, 3 settled,
-- 4 cancelled, 5 suspended, 6 split. ID_MESTRE the master process of an
-- attachment (its own id when none); PR_SUBEXECUCAO the sub-number within
-- one court number; SEQUENCIA/SEQUENCIA_ANO the administrative number.
-- HONORARIO_PAGO, GARE_PAGO, GRU_PAGO 'S' when the fees, the state and the
-- federal guide were paid apart; FRACAO_* their shares paid through the
-- program (0 to 1). CANCELAMENTO_MANUAL 1 when a user cancelled it;
-- ARREMATADO 1 when the seized property was auctioned. LC_AJUIZAMENTO 0
-- the state court, 1 the federal court (PR_EXECUCAO_FEDERAL its number);
-- ELETRONICO 1 an electronic process.
create table KOLT_EXECUCAO (
  ID_EXECUCAO integer not null,
  STATUS integer,
  ID_CARNE integer,
  ID_LOTE integer,
  PROCESSO_CNJ varchar(25),
  DT_RETORNO_FORUM timestamp,
  PR_EXECUCAO varchar(30),
  PT_FORUM integer,
  PT_FORUM_ANO integer,
  PR_EXECUCAO_ANO integer,
  PR_SUBEXECUCAO integer,
  ID_MESTRE integer,
  SEQUENCIA integer,
  SEQUENCIA_ANO integer,
  ID_VARA integer,
  ID_PROCURADOR integer,
  FORMA_INSCRICAO char(1),
  DT_ENVIO_FORUM timestamp,
  DT_ATUALIZACAO_CALCULO timestamp,
  VL_AJUIZADO double precision,
  VL_AJUIZADO_MULTA double precision,
  VL_AJUIZADO_JUROS double precision,
  VL_AJUIZADO_CORRECAO double precision,
  HONORARIO_PAGO char(1),
  GARE_PAGO char(1),
  GRU_PAGO char(1),
  FRACAO_HONO double precision,
  FRACAO_GARE double precision,
  FRACAO_GRU double precision,
  CANCELAMENTO_MANUAL integer,
  DT_LEILAO timestamp,
  ARREMATADO smallint,
  PR_EXECUCAO_FEDERAL varchar(20),
  PR_EXEC_FEDERAL_ANO varchar(6),
  LC_AJUIZAMENTO integer,
  ELETRONICO smallint,
  ID_CARTORIO integer,
  DT_QUITACAO timestamp,
  constraint KOLT_EXECUCAO_PK primary key (ID_EXECUCAO)
);

-- The debts of a cancelled process, one row each, kept until the process
-- is reactivated, with the court number the process had, the debt's
-- batch item and the status the process had (ST_PROCESSO).
create table KOLT_EXECUCAO_HISTORICO (
  ID_EXECUCAO integer not null,
  ID_DIVIDA integer not null,
  ID_USUARIO integer,
  DATA_HISTORICO timestamp,
  PR_EXECUCAO varchar(30),
  PR_EXECUCAO_ANO integer,
  ID_LOTE integer,
  ID_CARNE integer,
  ID_PARCELA integer,
  DT_PROCESSAMENTO timestamp,
  SEQUENCIA integer,
  SEQUENCIA_ANO integer,
  ST_PROCESSO integer,
  constraint KOLT_EXECUCAO_HISTORICO_PK primary key (ID_EXECUCAO, ID_DIVIDA)
);

-- The procedural events and court costs of a process: the motive, the
-- date, the value (an amount or a quantity, by the motive's POSSUI_VALOR)
-- and the share paid (0 to 1).
create table KOLT_EXECUCAO_TRAMITACAO (
  ID_TRAMITACAO integer not null,
  ID_EXECUCAO integer not null,
  ID_MOTIVO_TRAMITACAO integer,
  ID_USUARIO integer,
  DT_LANCAMENTO timestamp,
  VALOR double precision,
  COMPLEMENTO varchar(60),
  OBS blob sub_type 1 segment size 80,
  FRACAO_PAGA double precision,
  constraint KOLT_EXECUCAO_TRAMITACAO_PK primary key (ID_TRAMITACAO)
);

-- The parties of a process, a person once each. ID_PARTE is the party's
-- order within its process, from 1; TP_PESSOA 0 the principal debtor, 1 a
-- further party, 2 one added by hand; the address is the one the person
-- had when the party was recorded (END_PRINCIPAL 1 the main one).
create table KOLT_PARTES_PROCESSO (
  ID_EXECUCAO integer not null,
  ID_PARTE integer not null,
  ID_PESSOA integer,
  TP_PESSOA smallint,
  END_PRINCIPAL smallint,
  DS_LOGRADOURO varchar(100),
  NR_ENDERECO varchar(10),
  COMPLEMENTO varchar(60),
  BAIRRO varchar(60),
  DS_MUNICIPIO varchar(60),
  UF char(2),
  CEP varchar(9),
  constraint KOLT_PARTES_PROCESSO_PK primary key (ID_EXECUCAO, ID_PARTE),
  constraint KOLT_PARTES_PROCESSO_UK01 unique (ID_EXECUCAO, ID_PESSOA)
);

-- Electronic petitions and the profiles that compose them: TP_PERFIL 0
-- an initial filing's (KOLT_PETICIONA_PERFIS_INI), 1 an intermediate
-- petition's (KOLT_PETICIONA_PERFIS_INT); only ID_PERFIL above 0 is a
-- profile users see. Keys from KOLT_PETICIONA_PERFIS_G01.
create table KOLT_PETICIONA_PERFIS (
  ID_PERFIL integer not null,
  DS_PERFIL varchar(60),
  TP_PERFIL smallint,
  constraint KOLT_PETICIONA_PERFIS_PK primary key (ID_PERFIL)
);

-- An intermediate petition kept without an execution: TIPO_CLASSE the
-- petition class or the miscellaneous petition's type, DIVERSA 1 for a
-- miscellaneous petition; the party types, the files and the petition's
-- own archive as the petition model writes them.
create table KOLT_PETICIONA_PERFIS_INT (
  ID_PERFIL integer not null,
  TIPO_CLASSE integer,
  DIVERSA smallint,
  XML_PARTES blob sub_type 0 segment size 80,
  XML_ARQUIVOS blob sub_type 0 segment size 80,
  ZIP_PETICAO blob sub_type 0 segment size 80,
  constraint KOLT_PETICIONA_PERFIS_INT_PK primary key (ID_PERFIL),
  constraint KOLT_PETICIONA_PERFIS_INT_FK01 foreign key (ID_PERFIL) references KOLT_PETICIONA_PERFIS (ID_PERFIL)
);

-- ST_PETICIONAMENTO 0 waiting, 1 sent, 2 filed; ST_ENVIO 1 sent by the
-- program. XML_ENVIO is the envelope as sent, bytes.
-- Intermediate petitions (ST_PETICIONAMENTO 1 of a class, 2 miscellaneous):
-- ST_ENVIO 0 open, 1 sent, 3 finalised, 4 being sent; RASCUNHO 0 sent
-- directly, 1 draft, 2 draft answering a subpoena, 3 loose petition;
-- ZIP_ENVIO the archive sent (the court's after a send), ZIP_ENVIO_DADOS
-- the description of its files (an XML data packet), LOG_RETORNO the
-- court's code and description of the last refused send. Keys come
-- from KOLT_PETICIONAMENTO_G01 (300_tribunais.sql).
create table KOLT_PETICIONAMENTO (
  ID_PETICIONAMENTO integer not null,
  ID_EXECUCAO integer,
  ST_PETICIONAMENTO smallint,
  ST_ENVIO smallint,
  DT_HR_PROTOCOLO timestamp,
  XML_ENVIO blob sub_type 0 segment size 80,
  -- A filing kit or an intermediate petition: its lot, who sent it, its
  -- archive (the court's reply archive once filed), the protocol number,
  -- whether it is a draft, the archive of its data, the text of its last
  -- send failure.
  ID_LOTE integer,
  ID_USUARIO integer,
  ID_PROCURADOR integer,
  ZIP_ENVIO blob sub_type 0 segment size 80,
  NR_PROTOCOLO varchar(50),
  RASCUNHO smallint,
  ZIP_ENVIO_DADOS blob sub_type 0 segment size 80,
  LOG_RETORNO varchar(1000),
  constraint KOLT_PETICIONAMENTO_PK primary key (ID_PETICIONAMENTO),
  constraint KOLT_PETICIONAMENTO_FK01 foreign key (ID_EXECUCAO) references KOLT_EXECUCAO (ID_EXECUCAO)
);

-- Subpoenas received for the processes, and their deadlines. The key is
-- the court's act code (ID_ATO again); NR_PROCESSO the process number,
-- digits only; ST_INTIMACAO 0 awaiting acknowledgment, 1 acknowledged,
-- 2 archived, 3 acknowledged by the court itself. The court's codes are -1
-- when it sent none. DOC_CIENCIA the acknowledgment PDF, ZIP_DOCUMENTOS a
-- zip of the act's documents; ID_MOTIVO_ARQUIVAMENTO a key of the code
-- table the filing configuration names.
create table KOLT_INTIMACAO (
  ID_INTIMACAO integer not null,
  ID_ATO integer,
  ID_EXECUCAO integer,
  NR_PROCESSO varchar(25),
  ST_INTIMACAO smallint,
  ID_PETICIONAMENTO integer,
  ID_PROCURADOR integer,
  ID_TIPO_ATO integer,
  ID_FORO integer,
  ID_VARA integer,
  ID_CLASSE integer,
  ID_ASSUNTO integer,
  ID_MOVIMENTACAO integer,
  DS_FORO varchar(100),
  DS_VARA varchar(100),
  DS_CLASSE varchar(100),
  DS_MOVIMENTACAO varchar(100),
  DT_INTIMACAO timestamp,
  DT_DISPONIBILIZACAO timestamp,
  DT_MOVIMENTACAO timestamp,
  DIAS_PRAZO integer,
  DS_ASSUNTO varchar(100),
  DS_COMPLEMENTO varchar(1000),
  DOC_CIENCIA blob sub_type 0 segment size 80,
  ZIP_DOCUMENTOS blob sub_type 0 segment size 80,
  ID_MOTIVO_ARQUIVAMENTO varchar(8),
  MOTIVO_ARQUIVAMENTO blob sub_type 1 segment size 80,
  CNJ_ORIGINAL varchar(25),
  constraint KOLT_INTIMACAO_PK primary key (ID_INTIMACAO),
  constraint KOLT_INTIMACAO_FK01 foreign key (ID_EXECUCAO) references KOLT_EXECUCAO (ID_EXECUCAO)
);

-- The deadline reminders: a named deadline of QT_PRAZO days that the
-- attorneys attach to processes, due soon during its last INTERVALO_ALARME
-- days; ST_ALARME 1 active, 0 inactive. TP_DATA: the deadline counts from
-- 0 the availability date, 1 the subpoena's date, 2 the subpoena's date
-- plus QT_PRAZO days. The rows still name the subpoena they were set on.
create table KOLT_INTIMACAO_PRAZO (
  ID_INTIMACAO_PRAZO integer not null,
  ID_USUARIO integer,
  DS_PRAZO varchar(60),
  DT_CADASTRO timestamp,
  QT_PRAZO smallint,
  TP_DATA smallint,
  ST_ALARME smallint,
  INTERVALO_ALARME smallint,
  OBS_PRAZO varchar(200),
  constraint KOLT_INTIMACAO_PRAZO_PK primary key (ID_INTIMACAO_PRAZO)
);
create sequence KOLT_INTIMACAO_PRAZO_G01;

create table KOLT_INTIMACAO_PRAZO_DETALHE (
  ID_INTIMACAO integer not null,
  ID_INTIMACAO_PRAZO integer not null,
  constraint KOLT_INTIMACAO_PRAZO_DET_PK primary key (ID_INTIMACAO, ID_INTIMACAO_PRAZO),
  constraint KOLT_INTIMACAO_PRAZO_DET_FK01 foreign key (ID_INTIMACAO_PRAZO) references KOLT_INTIMACAO_PRAZO (ID_INTIMACAO_PRAZO),
  constraint KOLT_INTIMACAO_PRAZO_DET_FK02 foreign key (ID_INTIMACAO) references KOLT_INTIMACAO (ID_INTIMACAO)
);

-- Petition lots: the processes gathered in a lot, each given the model of
-- the petition printed for it. ST_PETICAO_LOTE 0 inactive, 1 active,
-- 2 closed; DT_ABERTURA and ID_USUARIO the last save of the lot row. A
-- model (STATUS 1 active, 0 inactive) is a layout of kind 5 meant for one
-- process status. One petition per process and lot.
create table KOLT_PETICAO_LOTE (
  ID_PETICAO_LOTE integer not null,
  DT_ABERTURA timestamp,
  ST_PETICAO_LOTE smallint,
  ID_USUARIO integer,
  DS_PETICAO_LOTE varchar(150),
  constraint KOLT_PETICAO_LOTE_PK primary key (ID_PETICAO_LOTE)
);

create table KOLT_PETICAO_MODELO (
  ID_PETICAO_MODELO integer not null,
  ID_STATUS_EXECUCAO smallint,
  ID_RELATORIO integer,
  DS_MODELO varchar(150),
  STATUS smallint,
  constraint KOLT_PETICAO_MODELO_PK primary key (ID_PETICAO_MODELO)
);

create table KOLT_PETICAO (
  ID_PETICAO integer not null,
  ID_PETICAO_LOTE integer,
  ID_EXECUCAO integer,
  ID_PETICAO_MODELO integer,
  constraint KOLT_PETICAO_PK primary key (ID_PETICAO),
  constraint KOLT_PETICAO_UK01 unique (ID_PETICAO_LOTE, ID_EXECUCAO)
);
create index KOLT_PETICAO_IDX01 on KOLT_PETICAO (ID_EXECUCAO);
create index KOLT_PETICAO_IDX02 on KOLT_PETICAO (ID_PETICAO_MODELO);

-- Judicial deposits of the processes. ST_DEPOSITO_JUDICIAL 0 inactive,
-- 1 active, 2 waiting for its guide to be paid. One entry spread over
-- several processes is a group: its first deposit is the master
-- (ID_DEPOSITO_MESTRE null), the others name it. ID_OCORRENCIA the
-- occurrence recorded for the deposit (0: none), ID_PENHORA the seizure lot
-- it came from.
create table KOLT_DEPOSITOS_JUDICIAIS (
  ID_DEPOSITO_JUDICIAL integer not null,
  ID_EXECUCAO integer not null,
  DT_DEPOSITO_JUDICIAL timestamp,
  VL_DEPOSITO_JUDICIAL double precision,
  ST_DEPOSITO_JUDICIAL smallint,
  OBS_DEPOSITO blob sub_type 1 segment size 80,
  ID_DEPOSITO_MESTRE integer,
  ID_OCORRENCIA integer,
  ID_PENHORA integer,
  constraint KOLT_DEPOSITOS_JUDICIAIS_PK primary key (ID_DEPOSITO_JUDICIAL),
  constraint KOLT_DEPOSITOS_JUDICIAIS_FK01 foreign key (ID_EXECUCAO) references KOLT_EXECUCAO (ID_EXECUCAO)
);

-- The share of each debt a deposit paid, one row per deposit and debt,
-- with the debt's correction, fine, interest and value at the deposit date
-- and the amount of the deposit applied to it.
create table KOLT_DEPOSITOS_JUDICIAIS_FRACAO (
  ID_DEPOSITO_JUDICIAL_FRACAO integer not null,
  ID_DEPOSITO_JUDICIAL integer,
  ID_DIVIDA integer,
  FRACAO_PAGA double precision,
  VALOR_CORRECAO double precision,
  VALOR_MULTA double precision,
  VALOR_JUROS double precision,
  VALOR_DIVIDA double precision,
  VALOR_PAGO double precision,
  constraint KOLT_DEPOSITOS_JUD_FRACAO_PK primary key (ID_DEPOSITO_JUDICIAL_FRACAO)
);

-- Seizure lots of the processes' debts (ST_PENHORA 0 open, 1 cancelled,
-- 2 closed, 3 suspended), each debt once in a lot.
create table KOLT_PENHORA (
  ID_PENHORA integer not null,
  NR_PENHORA integer,
  ANO_PENHORA smallint,
  ST_PENHORA smallint,
  DT_PENHORA timestamp,
  DT_CADASTRO timestamp,
  OBSERVACAO blob sub_type 1 segment size 80,
  VL_SOLICITADO double precision,
  VL_PENHORA double precision,
  DT_ENCERRAMENTO timestamp,
  constraint KOLT_PENHORA_PK primary key (ID_PENHORA)
);

-- LIBERAR_ACORDO and LIBERAR_GUIA 1 when the seized debt may still get an
-- agreement or a payment guide while its lot is open.
create table KOLT_PENHORA_DETALHE (
  ID_PENHORA integer not null,
  ID_DIVIDA integer not null,
  D010 double precision,
  D011 integer,
  D034 double precision,
  D035 double precision,
  D036 double precision,
  LIBERAR_ACORDO smallint,
  LIBERAR_GUIA smallint,
  constraint KOLT_PENHORA_DETALHE_PK primary key (ID_PENHORA, ID_DIVIDA)
);

-- What a seized debt will carry, per month and year.
create table KOLT_PENHORA_PROJECAO (
  ID_DIVIDA integer,
  MES smallint,
  ANO smallint,
  D009 double precision,
  D010 double precision,
  D034 double precision,
  D035 double precision,
  D036 double precision
);

-- The keys of the seizure lots, the deposits and their shares of the debts.
create sequence KOLT_PENHORA_G01;
create sequence KOLT_DEPOSITOS_JUDICIAIS_G01;
create sequence KOLT_DEPOSITOS_JUDICIAIS_FR_G01;

-- Amendments of the debts' origin instalments; ESTORNO 'N' in force, 'S'
-- reversed. TIPO_LANCAMENTO 0 increase, 1 decrease; FORMA_DE_CALCULO 0 spread
-- over tax and fee, 1 tax, 2 fee (ID_CONTA the fee's account, when chosen).
create table KOLT_DETALHE_ADITAMENTOS (
  ID_ADITAMENTO integer not null,
  REF_LDIVIDA integer,
  REF_PARCELA integer,
  DT_LANCAMENTO timestamp,
  USUARIO integer,
  ESTORNO char(1),
  TIPO_LANCAMENTO integer,
  PROCESSO_NUMERO char(6),
  PROCESSO_ANO char(4),
  VALOR double precision,
  OBS blob sub_type 1 segment size 80,
  FORMA_DE_CALCULO integer,
  ID_CONTA integer,
  constraint KOLT_DETALHE_ADITAMENTOS_PK primary key (ID_ADITAMENTO)
);

-- Simple deductions of the debts: an origin instalment paid elsewhere
-- (ID_PARCELA null when typed by hand); CANCELADO 'N' in force, 'S'
-- cancelled.
create table KOLT_DEDUCOES (
  ID_DEDUCAO integer not null,
  ID_DIVIDA integer,
  MODULO char(4),
  ID_PARCELA integer,
  INSCRICAO_ORIGEM char(20),
  NUMERO_PARCELA integer,
  VENCIMENTO_PARCELA timestamp,
  VALOR_PARCELA double precision,
  PROCESSO varchar(10),
  DATA_DEDUCAO timestamp,
  VALOR_DEDUCAO double precision,
  VALOR_CORRIGIDO double precision,
  FRACAO_REDUZIR double precision,
  ID_USUARIO integer,
  CANCELADO char(1),
  constraint KOLT_DEDUCOES_PK primary key (ID_DEDUCAO)
);
create index KOLT_DEDUCOES_IX01 on KOLT_DEDUCOES (ID_DIVIDA);

-- Court subjects and the reasons of a process's procedures.
create table KOLT_TJSP_ASSUNTOS (
  ID_ASSUNTO integer not null,
  DS_ASSUNTO varchar(200),
  TP_ASSUNTO smallint,
  constraint KOLT_TJSP_ASSUNTOS_PK primary key (ID_ASSUNTO)
);

-- ATIVO 'S' / 'N'; POSSUI_COMPLEMENTO and POSSUI_OBSERVACAO 'S' when the
-- event takes a complement text or an observation. POSSUI_VALOR: 'S' no
-- value, 'V' the event's own value, 'F' VALOR copied onto the event, 'Q'
-- VALOR times the event's quantity, 'A' the motive's current VALOR;
-- ID_CONTA the account it is charged to.
create table KOLT_MOTIVO_TRAMITACOES (
  ID_MOTIVO_TRAMITACAO integer not null,
  DESCRICAO char(60),
  ATIVO char(1),
  POSSUI_COMPLEMENTO char(1),
  POSSUI_OBSERVACAO char(1),
  POSSUI_VALOR char(1),
  VALOR double precision,
  ID_CONTA integer,
  constraint KOLT_MOTIVO_TRAMITACOES_PK primary key (ID_MOTIVO_TRAMITACAO)
);

-- The filing settings, by number.
create table KOLT_AJUIZAMENTO_CONFIG (
  ID_CONFIG integer not null,
  DS_CONFIG varchar(100),
  VL_CONFIG varchar(1000),
  constraint KOLT_AJUIZAMENTO_CONFIG_PK primary key (ID_CONFIG)
);

-- Agreement carnê types the users define (codes from 21; 0 to 20 are the
-- built-in types); a formula may be meant for one of them. With
-- USAR_PARAMETROS 'S' an agreement of the type takes the type's own limits
-- instead of the module's parameters.
create table KOLT_TIPO_CARNE (
  REFERENCIAL integer not null,
  DESCRICAO char(30),
  DATA_VALIDADE timestamp,
  USAR_PARAMETROS char(1),
  MAX_PARC integer,
  VALOR_MIN_ACORDO double precision,
  VALOR_MIN_PARC double precision,
  constraint PK_KOLT_TIPO_CARNE primary key (REFERENCIAL)
);

-- Batches of debts prepared for execution, shared with the common tax
-- module (MODULO the module's code). TIPO_LOTE 0 debts in agreement, 1 open
-- debts; STATUS 0 open, 1 pre-filed, 4 handed over to protest;
-- TIPO_EXECUCAO '0' manual, '1' court batch file, '2' electronic, '3'
-- protest; DT_ENCERRAMENTO is written when the batch is pre-filed.
create table ZEQ_LOTE (
  ID_LOTE integer not null,
  MODULO char(4),
  TIPO_LOTE integer,
  DT_ABERTURA timestamp,
  USUARIO_ABERTURA integer,
  DT_ENCERRAMENTO timestamp,
  STATUS integer,
  DESCRICAO varchar(80),
  OBS blob sub_type 1 segment size 80,
  TIPO_EXECUCAO char(1),
  constraint ZEQ_LOTE_PK primary key (ID_LOTE)
);

-- Kinds of partner of a company, per module (ID_SOCIO_TP 1 owner, 2
-- partner, ...).
create table DRYX_SOCIOS_TP (
  MODULO char(4) not null,
  ID_SOCIO_TP integer not null,
  DS_SOCIO_TP varchar(50),
  constraint DRYX_SOCIOS_TP_PK primary key (MODULO, ID_SOCIO_TP)
);

-- The users' own code tables (TIPO 'U').
create table UVE_CADASTRO_TABELAS (
  ID integer not null,
  DESCRICAO varchar(60),
  TIPO char(1),
  MODULO char(4),
  POSSUI_VALOR char(1),
  constraint UVE_CADASTRO_TABELAS_PK primary key (ID)
);

-- Occurrence types and occurrences of the suite, and the occurrences
-- recorded against the modules' rows (REF_ORIGEM of kind TIPO, e.g.
-- "KOPR" an execution process).
create table ZEQ_TP_OCORRENCIA (
  ID_TP_OCORRENCIA integer not null,
  DS_TP_OCORRENCIA varchar(100),
  ASSUNTO integer,
  ST_TP_OCORRENCIA smallint default 1,
  CODSIS integer,
  OBRIGATORIO char(1) default 'N',
  PADRAO integer,
  constraint ZEQ_TP_OCORRENCIA_PK primary key (ID_TP_OCORRENCIA)
);
create sequence ZEQ_TP_OCORRENCIA_GN;

create table ZEQ_OCORRENCIA (
  ID_OCORRENCIA integer not null,
  ID_TP_OCORRENCIA integer not null,
  DS_OCORRENCIA varchar(100),
  ST_OCORRENCIA smallint default 1,
  constraint ZEQ_OCORRENCIA_PK primary key (ID_OCORRENCIA)
);
create sequence ZEQ_OCORRENCIA_G01;

create table UVE_OCORRENCIAS (
  REFERENCIAL integer not null,
  ID_PRINCIPAL integer,
  REF_ORIGEM integer,
  TIPO char(4),
  REF_USUARIO integer,
  DATA timestamp,
  ULT_ALTERACAO timestamp,
  HISTORICO blob sub_type 1 segment size 80,
  PROCESSO varchar(20),
  EDITAVEL integer,
  MOTIVO integer,
  ID_TP_OCORRENCIA integer,
  ID_OCORRENCIA integer,
  ATIVO smallint default 1,
  constraint PK_UVE_OCORRENCIAS primary key (REFERENCIAL)
);
create sequence UVE_OCORRENCIAS_G01;

set term ^ ;

-- The key is the database's: writers never give one.
create trigger UVE_OCORRENCIAS_TG01 for UVE_OCORRENCIAS
active before insert position 0
as
begin
  if (new.REFERENCIAL is null or new.REFERENCIAL = 0) then
    new.REFERENCIAL = gen_id(UVE_OCORRENCIAS_G01, 1);
end^

set term ; ^

-- The data dictionary: one row per described field (TABELA, NOME_CAMPO).
create table UVE_DICIONARIO_DADOS (
  TABELA varchar(60) not null,
  NOME_CAMPO varchar(60) not null,
  MODULO varchar(4),
  DESCRICAO_CAMPO varchar(100),
  TIPO char(1),
  TIPO_DADO integer,
  TAMANHO integer,
  DECIMAIS integer,
  MASCARA varchar(60),
  ORDEM_GRID integer,
  ORDEM_FILTRO integer,
  SECAO integer,
  APRESENTACAO integer,
  TOPO integer,
  ESQUERDA integer,
  LARGURA integer,
  ALTURA integer,
  HINT varchar(255),
  OBRIGATORIO char(1),
  VALIDACAO varchar(1000),
  TABELA_EXTERNA varchar(60),
  ASSOCIA_TABELA varchar(10),
  TE_PARAMETROS blob sub_type 1 segment size 80,
  CAMPO_CHAVE varchar(60),
  CAMPO_RELACAO varchar(60),
  EXPORTAVEL char(1),
  constraint PK_UVE_DICIONARIO_DADOS primary key (TABELA, NOME_CAMPO)
);

-- The fields of the debt register that the steps correct (the others are
-- in the reference lists, dicionario.csv; the status is the grid's eighth).
insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, TAMANHO, DECIMAIS, ORDEM_GRID, ORDEM_FILTRO, APRESENTACAO, OBRIGATORIO, EXPORTAVEL)
  values ('KOLT_LDivida', 'D029', 'KOLT', 'Situação', 'N', 0, 1, 0, 8, 8, 8, 'N', 'S');
insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, TAMANHO, DECIMAIS, OBRIGATORIO, EXPORTAVEL)
  values ('KOLT_LDivida', 'D031', 'KOLT', 'Número do Documento', 'C', 0, 10, 0, 'N', 'S');
insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, MODULO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, TAMANHO, DECIMAIS, TABELA_EXTERNA, OBRIGATORIO, EXPORTAVEL)
  values ('KOLT_LDivida', 'D073', 'KOLT', 'Penhora', 'C', 4, 1, 0, 'SQL', 'N', 'N');

-- The module's system accounts (1 to 24); the steps add 25 to 30.
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 1, 'IPTUPRIN', 'Valor Principal Tributo - IPTU', 'C_IPTUPRIN', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 2, 'IPTUCORR', 'Correcao Tributo - IPTU', 'C_IPTUCORR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 3, 'IPTUMUL', 'Multa Tributo - IPTU', 'C_IPTUMUL', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 4, 'IPTUJUR', 'Juros Tributo - IPTU', 'C_IPTUJUR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 5, 'ISSPRIN', 'Valor Principal Tributo - ISS', 'C_ISSPRIN', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 6, 'ISSCORR', 'Correcao Tributo - ISS', 'C_ISSCORR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 7, 'ISSMUL', 'Multa Tributo - ISS', 'C_ISSMUL', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 8, 'ISSJUR', 'Juros Tributo - ISS', 'C_ISSJUR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 9, 'RUSKPRIN', 'Valor Principal Tributo - Contribuicao', 'C_RUSKPRIN', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 10, 'RUSKCORR', 'Correcao Tributo - Contribuicao', 'C_RUSKCORR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 11, 'RUSKMUL', 'Multa Tributo - Contribuicao', 'C_RUSKMUL', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 12, 'RUSKJUR', 'Juros Tributo - Contribuicao', 'C_RUSKJUR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 13, 'OUTRPRIN', 'Valor Principal Tributo - Outros', 'C_OUTRPRIN', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 14, 'OUTRCORR', 'Correcao Tributo - Outros', 'C_OUTRCORR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 15, 'OUTRMUL', 'Multa Tributo - Outros', 'C_OUTRMUL', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 16, 'OUTRJUR', 'Juros Tributo - Outros', 'C_OUTRJUR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 17, 'TAXAPRIN', 'Valor Principal Taxas', 'C_TAXAPRIN', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 18, 'TAXACORR', 'Correcao Taxas', 'C_TAXACORR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 19, 'TAXAMUL', 'Multa Taxas', 'C_TAXAMUL', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 20, 'TAXAJUR', 'Juros Taxas', 'C_TAXAJUR', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 21, 'HONO', 'Honorários Advocatícios', 'C_HONO', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 22, 'TRAM', 'Tramitações do Processo', 'C_TRAM', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 23, 'GARE', 'GARE', 'C_GARE', 1, 'S', '');
insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, DESCRICAO, VARIAVEL, TIPO, ATIVA, COMPETENCIA) values ('KOLT', 24, 'GRU', 'GRU', 'C_GRU', 1, 'S', '');

-- The columns of the common tax tables that the module's steps read.
alter table KOLT_LDIVIDA add D031 varchar(10);
alter table KOLT_LDIVIDA add D039 timestamp;
alter table KOLT_LDIVIDA add ID_EXECUCAO integer;
alter table KOLT_CARNES add TIPO_CARNE integer;
alter table KOLT_CARNES add DATA_CRIACAO timestamp;
alter table KOLT_PARCELAS add DATA_PAGTO timestamp;
-- The formula of the execution an agreement carnê was calculated with.
alter table KOLT_CARNES add FORM_EXEC integer;
-- The inscription number and year of a debt, which the
-- occurrence frame and the occurrences report show.
alter table KOLT_LDIVIDA add D017 integer;
alter table KOLT_LDIVIDA add D028 varchar(4);

-- The debts of an execution batch, one row per debt ("item"); the key is
-- the database's. The debt register finds a batch's debts through ID_LOTE.
create table ZEQ_LOTE_INSCRICOES (
  ID_LOTE_ITENS integer not null,
  ID_LOTE integer,
  MODULO varchar(4),
  ID_DIVIDA integer,
  INSCRITO char(1),
  DT_PROCESSAMENTO timestamp,
  CRITICADO char(1),
  ID_AGRUPA_CONTRIBUINTE integer,
  SEQUENCIA integer,
  SEQUENCIA_ANO integer,
  LOG blob sub_type 1 segment size 80,
  CRIT_FRACAO char(1),
  CRIT_END_ENT char(1),
  CRIT_END_IMO char(1),
  CRIT_CPF char(1),
  CRIT_CONT char(1),
  CRIT_SIT char(1),
  CRIT_PARTES char(1),
  constraint PK_ZEQ_LOTE_INSCRICOES primary key (ID_LOTE_ITENS)
);
create sequence ZEQ_LOTE_INSCRICOES_G01;

set term ^ ;

create trigger ZEQ_LOTE_INSCRICOES_TG01 for ZEQ_LOTE_INSCRICOES
active before insert position 0
as
begin
  if (new.ID_LOTE_ITENS is null or new.ID_LOTE_ITENS = 0) then
    new.ID_LOTE_ITENS = gen_id(ZEQ_LOTE_INSCRICOES_G01, 1);
end^

set term ; ^

-- The persons of a batch item as its last critique found them: whether the
-- person is blocked for lawsuits and whether the clerk removed him from
-- the item's parties (pre-filing leaves such a person out).
create table ZEQ_CRITICA_PESSOA (
  ID_LOTE_ITENS integer not null,
  ID_PESSOA integer not null,
  BLOQUEADA smallint default 0,
  REMOVIDA smallint default 0,
  constraint PK_ZEQ_CRITICA_PESSOA primary key (ID_LOTE_ITENS, ID_PESSOA)
);

-- The court number a process handed over to another (integer).
alter table KOLT_EXECUCAO add PR_ANTIGO integer;
