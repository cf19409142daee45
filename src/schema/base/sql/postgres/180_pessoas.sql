-- The suite's shared person register beyond the person and address rows of
-- 140: the natural and legal details, the change memory and name history,
-- the descriptive tables, the sequences and the CPF/CNPJ checks.
-- PostgreSQL form.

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
-- Persons are searched by a part of the name, in capitals and without
-- accents (udf_collatebr(NOME_RAZAO) like '%...%'): only a trigram index
-- on that expression serves a text found inside the name.
create extension if not exists pg_trgm;
create index ROJ_PESSOA_NOME_BUSCA on ROJ_PESSOA using gin ((udf_collatebr(NOME_RAZAO)) gin_trgm_ops);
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

-- One row: VALIDO 1 when the digits of the text are a CPF whose two check
-- digits hold (modulo 11), 0 otherwise; eleven equal digits are refused.
create or replace function roj_valida_cpf(cpf text, out valido integer) as $$
declare
  d text := coalesce(udf_digits(cpf), '');
  s integer;
  r integer;
begin
  valido := 0;
  if length(d) <> 11 or d = repeat(substr(d, 1, 1), 11) then
    return;
  end if;
  s := 0;
  for i in 1..9 loop
    s := s + substr(d, i, 1)::integer * (11 - i);
  end loop;
  r := s % 11;
  r := case when r < 2 then 0 else 11 - r end;
  if r <> substr(d, 10, 1)::integer then
    return;
  end if;
  s := 0;
  for i in 1..10 loop
    s := s + substr(d, i, 1)::integer * (12 - i);
  end loop;
  r := s % 11;
  r := case when r < 2 then 0 else 11 - r end;
  if r = substr(d, 11, 1)::integer then
    valido := 1;
  end if;
end;
$$ language plpgsql immutable;

-- The same for a CNPJ: fourteen characters, weights 5..2,9..2 and 6..2,9..2.
-- The first twelve may be capital letters (issued since July 2026), each
-- worth its code less 48; the two check digits are digits. Separators and
-- any other character are left out, as for a CPF.
create or replace function roj_valida_cnpj(cnpj text, out valido integer) as $$
declare
  d text := upper(regexp_replace(coalesce(cnpj, ''), '[^0-9A-Za-z]', '', 'g'));
  s integer;
  r integer;
begin
  valido := 0;
  if length(d) <> 14 or d = repeat(substr(d, 1, 1), 14) or d !~ '^[0-9A-Z]{12}[0-9]{2}$' then
    return;
  end if;
  s := 0;
  for i in 1..12 loop
    s := s + (ascii(substr(d, i, 1)) - 48) * (case when i <= 4 then 6 - i else 14 - i end);
  end loop;
  r := s % 11;
  r := case when r < 2 then 0 else 11 - r end;
  if r <> substr(d, 13, 1)::integer then
    return;
  end if;
  s := 0;
  for i in 1..13 loop
    s := s + (ascii(substr(d, i, 1)) - 48) * (case when i <= 5 then 7 - i else 15 - i end);
  end loop;
  r := s % 11;
  r := case when r < 2 then 0 else 11 - r end;
  if r = substr(d, 14, 1)::integer then
    valido := 1;
  end if;
end;
$$ language plpgsql immutable;

-- The length of the text in characters.
create or replace function strlen(texto text) returns integer as $$
  select char_length(texto)
$$ language sql immutable;
