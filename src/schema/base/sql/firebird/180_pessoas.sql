-- The suite's shared person register beyond the person and address rows of
-- 140: the natural and legal details, the change memory and name history,
-- the descriptive tables, the generators and the CPF/CNPJ checks.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

create table ROJ_PESSOA_FISICA (
  ID_PESSOA_FISICA integer not null,
  CPF varchar(11),
  RG_NUMERO varchar(15),
  RG_ORGAO_EXPEDITOR varchar(10),
  RG_EXPEDICAO timestamp,
  ID_TP_ESTADO_CIVIL integer,
  ID_TP_SEXO integer,
  DT_NASCIMENTO timestamp,
  PAI varchar(60),
  MAE varchar(60),
  PIS_PASEP_NIT varchar(14),
  constraint PK_ROJ_PESSOA_FISICA primary key (ID_PESSOA_FISICA)
);
create index ROJ_PESSOA_FISICA_CPF on ROJ_PESSOA_FISICA (CPF);

create table ROJ_PESSOA_JURIDICA (
  ID_PESSOA_JURIDICA integer not null,
  CNPJ varchar(14),
  FANTASIA varchar(80),
  IE varchar(20),
  IM varchar(20),
  constraint PK_ROJ_PESSOA_JURIDICA primary key (ID_PESSOA_JURIDICA)
);
create index ROJ_PESSOA_JURIDICA_CNPJ on ROJ_PESSOA_JURIDICA (CNPJ);

create index ROJ_PESSOA_CD_ESPECIAL on ROJ_PESSOA (CD_ESPECIAL);
create index ROJ_ENDERECO_ID_PESSOA on ROJ_ENDERECO (ID_PESSOA);

-- One row per changed field and save, values as text.
create table ROJ_PESSOA_MEM (
  ID_PESSOA_MEM integer not null,
  ID_PESSOA integer not null,
  ID_USUARIO integer,
  DS_CAMPO varchar(100),
  DT_HR_ALTERACAO timestamp,
  VALOR_ANTERIOR varchar(200),
  VALOR_ATUAL varchar(200),
  constraint PK_ROJ_PESSOA_MEM primary key (ID_PESSOA_MEM),
  constraint FK_ROJ_PESSOA_MEM_PESSOA foreign key (ID_PESSOA) references ROJ_PESSOA (ID_PESSOA)
);
create index ROJ_PESSOA_MEM_ID_PESSOA on ROJ_PESSOA_MEM (ID_PESSOA);

-- Every name a person has had; kept after the person is deleted, so no
-- foreign key.
create table ROJ_PESSOA_HISTORICO (
  ID_PESSOA_HISTORICO integer not null,
  ID_PESSOA integer not null,
  NOME varchar(100),
  DT_CADASTRO timestamp,
  DT_ALTERACAO timestamp,
  constraint PK_ROJ_PESSOA_HISTORICO primary key (ID_PESSOA_HISTORICO)
);
create index ROJ_PESSOA_HISTORICO_ID_PESSOA on ROJ_PESSOA_HISTORICO (ID_PESSOA);

create table ROJ_TP_ENTIDADE (
  ID_TP_ENTIDADE integer not null,
  DS_TP_ENTIDADE varchar(60),
  constraint PK_ROJ_TP_ENTIDADE primary key (ID_TP_ENTIDADE)
);
insert into ROJ_TP_ENTIDADE (ID_TP_ENTIDADE, DS_TP_ENTIDADE) values (0, 'Migração');
insert into ROJ_TP_ENTIDADE (ID_TP_ENTIDADE, DS_TP_ENTIDADE) values (1, 'Pessoa Jurídica');
insert into ROJ_TP_ENTIDADE (ID_TP_ENTIDADE, DS_TP_ENTIDADE) values (2, 'Pessoa Física');
insert into ROJ_TP_ENTIDADE (ID_TP_ENTIDADE, DS_TP_ENTIDADE) values (3, 'Identificação Especial (Sem CPF/CNPJ)');

-- Marital status 0 to 5; the reference lists fill it (estados_civis.csv).
create table ROJ_TP_ESTADO_CIVIL (
  ID_TP_ESTADO_CIVIL integer not null,
  DS_TP_ESTADO_CIVIL varchar(30),
  constraint PK_ROJ_TP_ESTADO_CIVIL primary key (ID_TP_ESTADO_CIVIL)
);

create table ROJ_TP_SEXO (
  ID_TP_SEXO integer not null,
  DS_TP_SEXO varchar(20),
  constraint PK_ROJ_TP_SEXO primary key (ID_TP_SEXO)
);
insert into ROJ_TP_SEXO (ID_TP_SEXO, DS_TP_SEXO) values (0, 'Feminino');
insert into ROJ_TP_SEXO (ID_TP_SEXO, DS_TP_SEXO) values (1, 'Masculino');

create sequence ROJ_PESSOA_G01;
create sequence ROJ_PESSOA_MEM_G01;
create sequence ROJ_ENDERECO_G01;
create sequence ROJ_PESSOA_HISTORICO_G01;

set term ^ ;

-- One row: VALIDO 1 when the digits of the text are a CPF whose two check
-- digits hold (modulo 11), 0 otherwise; eleven equal digits are refused.
create procedure ROJ_VALIDA_CPF (CPF varchar(30))
returns (VALIDO integer)
as
declare variable D varchar(30);
declare variable I integer;
declare variable S integer;
declare variable R integer;
begin
  VALIDO = 0;
  D = coalesce(UDF_DIGITS(CPF), '');
  if (char_length(D) = 11 and D <> lpad('', 11, substring(D from 1 for 1))) then
  begin
    S = 0;
    I = 1;
    while (I <= 9) do
    begin
      S = S + cast(substring(D from I for 1) as integer) * (11 - I);
      I = I + 1;
    end
    R = mod(S, 11);
    R = iif(R < 2, 0, 11 - R);
    if (R = cast(substring(D from 10 for 1) as integer)) then
    begin
      S = 0;
      I = 1;
      while (I <= 10) do
      begin
        S = S + cast(substring(D from I for 1) as integer) * (12 - I);
        I = I + 1;
      end
      R = mod(S, 11);
      R = iif(R < 2, 0, 11 - R);
      if (R = cast(substring(D from 11 for 1) as integer)) then
        VALIDO = 1;
    end
  end
  suspend;
end^

-- The same for a CNPJ: fourteen characters, weights 5..2,9..2 and 6..2,9..2.
-- The first twelve may be capital letters (issued since July 2026), each
-- worth its code less 48; the two check digits are digits. Separators and
-- any other character are left out, as for a CPF.
create procedure ROJ_VALIDA_CNPJ (CNPJ varchar(30))
returns (VALIDO integer)
as
declare variable D varchar(30);
declare variable C char(1);
declare variable I integer;
declare variable S integer;
declare variable R integer;
begin
  VALIDO = 0;
  D = '';
  I = 1;
  while (I <= char_length(coalesce(CNPJ, ''))) do
  begin
    C = upper(substring(CNPJ from I for 1));
    if (C between '0' and '9' or C between 'A' and 'Z') then
      D = D || C;
    I = I + 1;
  end
  if (char_length(D) = 14 and D <> lpad('', 14, substring(D from 1 for 1))
      and substring(D from 13 for 1) between '0' and '9' and substring(D from 14 for 1) between '0' and '9') then
  begin
    S = 0;
    I = 1;
    while (I <= 12) do
    begin
      S = S + (ascii_val(substring(D from I for 1)) - 48) * iif(I <= 4, 6 - I, 14 - I);
      I = I + 1;
    end
    R = mod(S, 11);
    R = iif(R < 2, 0, 11 - R);
    if (R = cast(substring(D from 13 for 1) as integer)) then
    begin
      S = 0;
      I = 1;
      while (I <= 13) do
      begin
        S = S + (ascii_val(substring(D from I for 1)) - 48) * iif(I <= 5, 7 - I, 15 - I);
        I = I + 1;
      end
      R = mod(S, 11);
      R = iif(R < 2, 0, 11 - R);
      if (R = cast(substring(D from 14 for 1) as integer)) then
        VALIDO = 1;
    end
  end
  suspend;
end^

-- The length of the text in characters.
create function STRLEN (TEXTO varchar(8191)) returns integer
as
begin
  return char_length(TEXTO);
end^

set term ; ^
