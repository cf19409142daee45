-- Calculation formulas of every module: a header per formula and its
-- ordered lines, each assigning the value of an expression of the formula
-- language to a variable, a field or a label.
create table UVE_FORMULAS_DE_CALCULO (
  CODIGO integer not null,
  MODULO varchar(4),
  NOME varchar(25),
  TIPO integer,
  COMPETENCIA varchar(8) default '',
  TABELA char(25),
  TIPO_CARNE integer,
  DT_VALIDADE timestamp,
  ATIVO smallint default 1,
  ID_ESTABELECIMENTO integer default 0,
  constraint PK_UVE_FORMULAS_DE_CALCULO primary key (CODIGO)
);
create sequence UVE_FORMULAS_DE_CALCULO_G01;

create table UVE_FORMULA (
  REF_FORMULA_ITEM integer not null,
  CODIGO integer not null,
  ORDEM integer,
  RESULTADO varchar(40),
  EXPRESSAO varchar(255),
  constraint PK_UVE_FORMULA primary key (REF_FORMULA_ITEM)
);
create sequence UVE_FORMULA_G01;
create index UVE_FORMULA_IX01 on UVE_FORMULA (CODIGO, ORDEM);

-- Every set of lines written for a formula, kept as a numbered version: the
-- lines are stored whole, as an XML data packet, so an old version can be
-- shown and compared even after the lines changed.
create table UVE_FORMULA_HISTORICO (
  REF_FORMULA_HISTORICO integer not null,
  REF_FORMULA_CALCULO integer not null,
  NOME_FORMULA varchar(25),
  ID_USUARIO integer,
  DATA_ALTERACAO timestamp,
  VERSAO integer,
  FORMULA blob sub_type 1 segment size 80,
  constraint PK_UVE_FORMULA_HISTORICO primary key (REF_FORMULA_HISTORICO)
);
create sequence UVE_FORMULA_HISTORICO_G01;
create index UVE_FORMULA_HISTORICO_IX01 on UVE_FORMULA_HISTORICO (REF_FORMULA_CALCULO, VERSAO);

-- The tributes a formula processes, one row per tribute.
create table ZEQ_FORMULA (
  CODIGO_FORM integer not null,
  TRIBUTO char(2) not null
);
create index ZEQ_FORMULA_IX01 on ZEQ_FORMULA (CODIGO_FORM);

-- The findings of a formula's critique run, per module and formula: the
-- record found (IDENTIFICACAO), the error's code among the descriptive
-- texts of formula errors, and a free complement. The run screen clears
-- and lists them on every run.
create table UVE_ERROS_FORMULAS (
  MODULO varchar(4),
  CODIGO_FORMULA integer,
  IDENTIFICACAO varchar(60),
  ERRO integer,
  COMPLEMENTO varchar(255)
);
create index UVE_ERROS_FORMULAS_IX01 on UVE_ERROS_FORMULAS (MODULO, CODIGO_FORMULA);

-- Named values every formula of a module reads: "S_" system constants and
-- "E_" static variables, the value kept as text in the format of its type
-- (I integer, F decimal, M money, D date, C text, L "S"/"N").
create table UVE_VARIAVEIS (
  ID_VARIAVEL integer not null,
  MODULO varchar(4) not null,
  VARIAVEL varchar(12) not null,
  CONTEUDO varchar(200),
  DESCRICAO varchar(30),
  COMPETENCIA varchar(8) default '' not null,
  TIPO char(1),
  TAMANHO integer default 0,
  ID_ESTABELECIMENTO integer default 0 not null,
  SISTEMA char(1) default 'N',
  constraint PK_UVE_VARIAVEIS primary key (ID_VARIAVEL),
  constraint UK_UVE_VARIAVEIS unique (MODULO, COMPETENCIA, VARIAVEL, ID_ESTABELECIMENTO)
);
create sequence UVE_VARIAVEIS_G01;

-- The change memory of the variables, keyed by ID_VARIAVEL.
create table UVE_VARIAVEIS_M (
  CAMPO_CHAVE integer not null,
  CAMPO char(31) not null,
  DATA timestamp not null,
  USUARIO integer not null,
  CONTEUDO_MODIFICADO char(255),
  VALOR_ATUAL char(255)
);

-- The chart of accounts of every module: an account per module, number and
-- competence, seen by formulas as the variable in VARIAVEL ("C_" + name).
create table ZEQ_PLANO_CONTAS (
  MODULO char(4) not null,
  CONTA integer not null,
  NOME char(15),
  DESCRICAO char(40),
  VARIAVEL char(10),
  TIPO integer,
  ATIVA char(1),
  PASSA_PROXIMO_MES char(1),
  ORDEM_IMPRESSAO integer,
  TIPO_LANCAMENTO integer,
  TIPO_VALOR integer,
  RECEBE_LANCAMENTO integer,
  RESUMO char(1),
  COMPETENCIA char(8) default '' not null,
  CLASSIFICACAO integer,
  DECIMAIS integer,
  USAR_EXECUCAO char(1),
  constraint PK_ZEQ_PLANO_CONTAS primary key (MODULO, COMPETENCIA, CONTA)
);

set term ^ ;

-- Keys given by the database to rows inserted without one.
create trigger UVE_FORMULA_TG01 for UVE_FORMULA
active before insert position 0
as
begin
  if (new.REF_FORMULA_ITEM is null or new.REF_FORMULA_ITEM <= 0) then
    new.REF_FORMULA_ITEM = gen_id(UVE_FORMULA_G01, 1);
end^

create trigger UVE_FORMULA_HISTORICO_TG01 for UVE_FORMULA_HISTORICO
active before insert position 0
as
begin
  if (new.REF_FORMULA_HISTORICO is null or new.REF_FORMULA_HISTORICO <= 0) then
    new.REF_FORMULA_HISTORICO = gen_id(UVE_FORMULA_HISTORICO_G01, 1);
end^

create trigger UVE_VARIAVEIS_TG01 for UVE_VARIAVEIS
active before insert position 0
as
begin
  if (new.ID_VARIAVEL is null or new.ID_VARIAVEL = 0) then
    new.ID_VARIAVEL = gen_id(UVE_VARIAVEIS_G01, 1);
end^

set term ; ^
