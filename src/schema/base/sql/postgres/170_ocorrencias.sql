-- Occurrences and attached documents: the suite's scanned documents, the
-- standard history texts, the links of occurrence types to protocol
-- subjects, the protocol tables the process check reads, and the generator
-- the occurrence-types window draws keys from.

-- Attached documents of any record of the suite: the file's bytes, its
-- name without the extension, its extension with the dot, the module that
-- stored it and the owner's table and key (0 for a document reached only
-- through the links table that the program creates when first needed).
create table UVE_DOCUMENTO_DIGITALIZADO (
  ID_DOCUMENTO integer not null,
  DS_DOCUMENTO varchar(60),
  DOCUMENTO bytea,
  MODULO varchar(10),
  TABELA varchar(70),
  ID_REG_TABELA integer,
  EXTENSAO varchar(4),
  constraint PK_UVE_DOCUMENTO_DIGITALIZADO primary key (ID_DOCUMENTO)
);

create index UVE_DOCUMENTO_DIGITALIZADO_I01 on UVE_DOCUMENTO_DIGITALIZADO (TABELA, ID_REG_TABELA);
create sequence UVE_DOCUMENTO_DIGITALIZADO_G01;

-- Ready-made history texts; MODULO null for a text shared by all modules.
create table ZEQ_HISTORICO_PADRAO (
  REFERENCIAL integer not null,
  RESUMO varchar(30),
  HISTORICO_PADRAO text,
  MODULO varchar(4),
  constraint PK_ZEQ_HISTORICO_PADRAO primary key (REFERENCIAL)
);
create sequence ZEQ_HISTORICO_PADRAO_G01;

-- Which protocol subjects an occurrence type serves.
create table ZEQ_LINK_ASSUNTO (
  REF_TP_OCORRENCIA integer not null,
  REF_ASSUNTO integer not null
);

-- The protocol module's processes (number of 10 digits with leading zeros,
-- year of 4) and subjects, as far as the process check and the process
-- lookup read them. SISTEMA names the module a process belongs to (0 none,
-- 1 property tax, 2 services tax) and INSCRICAO that module's inscription;
-- the lookup from a debt searches by both. A subject's TIPO: 0 asked at the
-- desk, 1 internal, 2 external; ATIVO "S" or "N".
create table PRO_CADASTRO (
  NUMERO_PROCESSO varchar(10) not null,
  ANO_PROCESSO varchar(4) not null,
  ASSUNTO integer,
  PROCESSO_GERAL integer,
  NOME_INTERESSADO varchar(100),
  GRUPO_INTERESSES integer,
  LOCALIZACAO_ATUAL integer,
  DATA_RECEBIMENTO timestamp,
  SISTEMA integer,
  INSCRICAO varchar(30)
);
create index PRO_CADASTRO_I01 on PRO_CADASTRO (NUMERO_PROCESSO, ANO_PROCESSO);
create index PRO_CADASTRO_I02 on PRO_CADASTRO (INSCRICAO);

create table PRO_ASSUNTOS (
  CODIGO_ASSUNTO integer not null,
  DESCRICAO varchar(100),
  TIPO integer,
  ATIVO char(1),
  constraint PK_PRO_ASSUNTOS primary key (CODIGO_ASSUNTO)
);

-- Keys of ZEQ_OCORRENCIA drawn by the types window and the quick insert.
create sequence ZEQ_OCORRENCIA_GN;

-- Keys given by the database to rows inserted without one.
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

create or replace function zeq_historico_padrao_tg01() returns trigger as $$
begin
  if new.referencial is null or new.referencial = 0 then
    new.referencial := gen_id('ZEQ_HISTORICO_PADRAO_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists zeq_historico_padrao_tg01 on zeq_historico_padrao;
create trigger zeq_historico_padrao_tg01 before insert on zeq_historico_padrao
  for each row execute procedure zeq_historico_padrao_tg01();
