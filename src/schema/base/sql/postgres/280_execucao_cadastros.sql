-- Registers of the execution side.

-- The block list's keys: drawn by the database on every insertion.
create sequence KOLT_LISTA_BLOQUEIO_G01;

create or replace function kolt_lista_bloqueio_tg01() returns trigger as $$
begin
  if new.id_lista_bloqueio is null or new.id_lista_bloqueio = 0 then
    new.id_lista_bloqueio := gen_id('KOLT_LISTA_BLOQUEIO_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;
drop trigger if exists kolt_lista_bloqueio_tg01 on kolt_lista_bloqueio;
create trigger kolt_lista_bloqueio_tg01 before insert on kolt_lista_bloqueio
  for each row execute procedure kolt_lista_bloqueio_tg01();

-- Types of the attorneys' office staff and the electronic court actions
-- each may take. Type 1 is the attorney.
create table KOLT_PROCURADORES_TIPOS (
  ID_TIPO integer not null,
  DS_TIPO varchar(30),
  ST_TIPO smallint,
  AC_PETICIONA_INICIAL smallint,
  AC_PETICIONA_INTERMEDIARIO smallint,
  AC_INTIMACAO smallint,
  constraint PK_KOLT_PROCURADORES_TIPOS primary key (ID_TIPO)
);
insert into KOLT_PROCURADORES_TIPOS (ID_TIPO, DS_TIPO, ST_TIPO, AC_PETICIONA_INICIAL, AC_PETICIONA_INTERMEDIARIO,
                                     AC_INTIMACAO)
values (1, 'Procurador', 1, 1, 1, 1);

-- The courts where the municipality files its executions. ID_VARA from
-- KOLT_VARAS_GN; ID_ENDERECO 0 when no address was chosen, -1 for courts
-- made by a court's return file; NR_ENDERECO -1 when the house number is
-- not a number; ST_VARA 1 active, 0 inactive.
create sequence KOLT_VARAS_GN;

create table KOLT_VARAS (
  ID_VARA integer not null,
  ID_ENDERECO integer,
  ID_MUNICIPIO char(7),
  NR_VARA integer,
  COMPLEMENTO char(30),
  CEP char(10),
  ST_VARA smallint,
  NR_ENDERECO integer,
  DS_VARA varchar(60),
  constraint PK_KOLT_VARAS primary key (ID_VARA)
);

-- The staff acting in each court: ST_PROCURADOR_VARA 1 active, 0 inactive.
-- The link's key is drawn by the database on every insertion.
create sequence KOLT_PROCURADORES_VARAS_G01;

create table KOLT_PROCURADORES_VARAS (
  ID_PROCURADOR_VARA integer not null,
  ID_PROCURADOR integer not null,
  ID_VARA integer not null,
  ST_PROCURADOR_VARA smallint,
  constraint PK_KOLT_PROCURADORES_VARAS primary key (ID_PROCURADOR_VARA)
);
create index KOLT_PROCURADORES_VARAS_IDX1 on KOLT_PROCURADORES_VARAS (ID_VARA);
create index KOLT_PROCURADORES_VARAS_IDX2 on KOLT_PROCURADORES_VARAS (ID_PROCURADOR);

create or replace function kolt_procuradores_varas_tg01() returns trigger as $$
begin
  if new.id_procurador_vara is null or new.id_procurador_vara = 0 then
    new.id_procurador_vara := gen_id('KOLT_PROCURADORES_VARAS_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;
drop trigger if exists kolt_procuradores_varas_tg01 on kolt_procuradores_varas;
create trigger kolt_procuradores_varas_tg01 before insert on kolt_procuradores_varas
  for each row execute procedure kolt_procuradores_varas_tg01();

-- The signers of the documents printed before a batch goes to court:
-- VINCULO 0 is the family of the pre-filing documents, ORDEM 1 the first
-- and 2 the second signature; ID_ASSINANTE is CODIGO_RESPONSAVEL of
-- UVE_RESPONSAVEIS, null when none was chosen.
create table KOLT_ASSINANTES (
  ID_ASSINANTE integer,
  VINCULO integer,
  ORDEM integer
);

-- The court send files generated for a batch, one row per batch sent from
-- the send page: ID_ARQUIVO the next number of the column; ANO_ARQUIVO the
-- server year; NR_ARQUIVO_DISQUETE always 1; USUARIO the user's code.
create table KOLT_ARQUIVO_FORUM (
  ID_ARQUIVO integer not null,
  ID_LOTE integer,
  ANO_ARQUIVO integer,
  NR_ARQUIVO_DISQUETE integer,
  DT_GRAVACAO timestamp,
  USUARIO integer,
  constraint PK_KOLT_ARQUIVO_FORUM primary key (ID_ARQUIVO)
);
create index KOLT_ARQUIVO_FORUM_LOTE on KOLT_ARQUIVO_FORUM (ID_LOTE);
