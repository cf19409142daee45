-- Office tools shared by every module of the suite: the internal phone
-- list, the research sources and the suite's table of attached documents.

-- The phone list: one row per phone or extension.
create table UVE_TELEFONES (
  NOME char(40),
  LOCAL char(40),
  RAMAL char(20),
  TELEFONE char(20),
  CELULAR char(20),
  CARTAO text,
  EMAIL char(60)
);

-- Research sources: where a subject was researched, with its keyword.
create table UVE_FONTE_PESQUISA (
  REFERENCIAL integer not null,
  ASSUNTO varchar(50),
  COMPLEMENTO varchar(50),
  FONTE varchar(30),
  PALAVRA_CHAVE char(50),
  DATA timestamp,
  TEXTO text,
  IMAGEM bytea,
  constraint PK_UVE_FONTE_PESQUISA primary key (REFERENCIAL)
);

-- Attached documents of any record of the suite: the file's bytes, its
-- name without the extension, its extension with the dot, the module that
-- stored it and the owner's table and key.
create table UVE_DOCUMENTO_DIGITALIZADO (
  ID_DOCUMENTO integer not null,
  DS_DOCUMENTO varchar(60),
  DOCUMENTO bytea,
  MODULO varchar(10),
  TABELA varchar(60),
  ID_REG_TABELA integer,
  EXTENSAO varchar(4),
  constraint PK_UVE_DOCUMENTO_DIGITALIZADO primary key (ID_DOCUMENTO)
);

create index UVE_DOCUMENTO_DIGITALIZADO_I01 on UVE_DOCUMENTO_DIGITALIZADO (TABELA, ID_REG_TABELA);

create sequence UVE_FONTE_PESQUISA_G01;
create sequence UVE_DOCUMENTO_DIGITALIZADO_G01;

-- Keys given by the database to rows inserted without one.
create or replace function uve_fonte_pesquisa_tg01() returns trigger as $$
begin
  if new.referencial is null or new.referencial = 0 then
    new.referencial := gen_id('UVE_FONTE_PESQUISA_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists uve_fonte_pesquisa_tg01 on uve_fonte_pesquisa;
create trigger uve_fonte_pesquisa_tg01 before insert on uve_fonte_pesquisa
  for each row execute procedure uve_fonte_pesquisa_tg01();

create or replace function uve_documento_digitalizado_tg01() returns trigger as $$
begin
  if new.id_documento is null or new.id_documento = 0 then
    new.id_documento := gen_id('UVE_DOCUMENTO_DIGITALIZADO_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists uve_documento_digitalizado_tg01 on uve_documento_digitalizado;
create trigger uve_documento_digitalizado_tg01 before insert on uve_documento_digitalizado
  for each row execute procedure uve_documento_digitalizado_tg01();
