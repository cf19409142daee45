-- Office registers of the common tools: the norms and procedures manual,
-- the financial institutions with the suite's internal code tables their
-- bank list reads, and the loans of physical documents.

-- Groups of the norms and procedures manual; the code is typed by the clerk.
create table UVE_GRUPO_PROCEDIMENTO (
  CODIGO_GRUPO integer not null,
  DESCRICAO char(30),
  constraint PK_UVE_GRUPO_PROCEDIMENTO primary key (CODIGO_GRUPO)
);

-- One procedure of a group: ATIVO 'S' active, 'N' inactive; PROCEDIMENTO
-- holds the document. A group that still has procedures cannot be deleted;
-- a new code of the group is carried to its procedures.
create table UVE_PROCEDIMENTOS (
  CODIGO_GRUPO integer not null,
  CODIGO_PROCEDIMENTO integer not null,
  TITULO char(40),
  RESPONSAVEL varchar(200),
  ATIVO char(1),
  ATUALIZACAO timestamp,
  PROCEDIMENTO text,
  constraint PK_UVE_PROCEDIMENTOS primary key (CODIGO_GRUPO, CODIGO_PROCEDIMENTO),
  constraint FK_UVE_PROCEDIMENTOS_GRUPO foreign key (CODIGO_GRUPO)
    references UVE_GRUPO_PROCEDIMENTO (CODIGO_GRUPO) on update cascade
);

-- Code lists of the suite kept by the administration module, one list per
-- TIPO ('BANCOS': the banks by their code).
create table UVE_TABELAS_INTERNAS (
  TIPO varchar(20) not null,
  CHAVE varchar(10) not null,
  DESCRICAO varchar(60),
  constraint PK_UVE_TABELAS_INTERNAS primary key (TIPO, CHAVE)
);

-- Financial institutions (bank branches and others). TIPO 'B' bank, 'O'
-- other; CODIGO_CIDADE is the code of UVE_MUNICIPIOS as text.
create table UVE_BANCOS (
  REFERENCIAL integer not null,
  BANCO char(8),
  AGENCIA char(8),
  NOME_BANCO char(40),
  ENDERECO char(60),
  NUMERO char(10),
  COMPLEMENTO char(20),
  BAIRRO char(20),
  CEP char(10),
  CODIGO_CIDADE char(7),
  TELEFONE char(20),
  FONE_DADOS char(20),
  FAX char(20),
  TIPO char(1),
  EMAIL varchar(60),
  SITE varchar(60),
  constraint PK_UVE_BANCOS primary key (REFERENCIAL)
);

-- Physical documents handed out to a person and returned. TIPO_CARGA is a
-- key of descriptive table 1; RETORNO stays empty while the document is out.
create table UVE_RECIBO_DOCUMENTO (
  CHAVE integer not null,
  TIPO_CARGA varchar(8),
  DOCUMENTO varchar(20),
  COMPLEMENTO varchar(50),
  RESPONSAVEL varchar(50),
  SAIDA timestamp,
  RETORNO timestamp,
  USUARIO_REG_SAIDA integer,
  USUARIO_REG_RETORNO integer,
  constraint PK_UVE_RECIBO_DOCUMENTO primary key (CHAVE)
);

-- Keys of new institutions and loans come from the database: a row inserted
-- without one (or with 0) takes the generator's next value.
create sequence UVE_BANCOS_G01;
create sequence UVE_RECIBO_DOCUMENTO_G01;

create or replace function uve_bancos_tg01() returns trigger as $$
begin
  if new.referencial is null or new.referencial = 0 then
    new.referencial := gen_id('UVE_BANCOS_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists uve_bancos_tg01 on uve_bancos;
create trigger uve_bancos_tg01 before insert on uve_bancos
  for each row execute procedure uve_bancos_tg01();

create or replace function uve_recibo_documento_tg01() returns trigger as $$
begin
  if new.chave is null or new.chave = 0 then
    new.chave := gen_id('UVE_RECIBO_DOCUMENTO_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists uve_recibo_documento_tg01 on uve_recibo_documento;
create trigger uve_recibo_documento_tg01 before insert on uve_recibo_documento
  for each row execute procedure uve_recibo_documento_tg01();
