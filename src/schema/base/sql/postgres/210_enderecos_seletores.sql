-- Columns and tables the address, street and property pickers read: the
-- sections of the technical register's streets, the street register, the
-- land values per street, and whether districts, streets, outside
-- addresses and municipalities are in use. PROC_ID_ENDERECO gives the
-- address id of a postal-code lookup's texts.
-- PostgreSQL form: WIN1252 database.

-- A street row per section: L001 the section, L006 the sector, L007 the
-- section's postal code, L009 'S' while in use, ID_LOGRADOURO the street of
-- the street register.
alter table DRYX_LOGRA add L001 integer;
alter table DRYX_LOGRA add L006 integer;
alter table DRYX_LOGRA add L007 varchar(8);
alter table DRYX_LOGRA add L009 char(1);
alter table DRYX_LOGRA add ID_LOGRADOURO integer;

-- B003 'S' while the district is in use.
alter table DRYX_BAIRROS add B003 char(1);
-- B002 the region the district belongs to.
alter table DRYX_BAIRROS add B002 varchar(60);

-- E010 'S' while the address is offered: 'S' unless someone turns it off,
-- so that the addresses made from texts are offered too.
alter table DRYX_ENDERECOS add E010 char(1) default 'S';

-- ATIVO 1 while the municipality is in use (the person register's flag).
alter table ROJ_MUNICIPIO add ATIVO integer default 1;

-- Land value of a street (REF_LOGRA: DRYX_LOGRA.REFERENCIAL) per competence.
create table DRYX_PLANTA_TERRENOS (
  COMPETENCIA varchar(6) not null,
  REF_LOGRA integer not null,
  VALOR double precision,
  constraint PK_DRYX_PLANTA_TERRENOS primary key (COMPETENCIA, REF_LOGRA)
);

-- The street register: one row per street, its sections in DRYX_LOGRA.
-- TP_OFICIAL 1: the official name. Some databases also have CD_LOGRADOURO.
create table DRYX_LOGRADOURO (
  ID_LOGRADOURO integer not null,
  ID_TP_LOGRADOURO integer,
  DS_LOGRADOURO varchar(100),
  EXTENSAO double precision,
  TP_OFICIAL integer,
  OBS varchar(500),
  constraint PK_DRYX_LOGRADOURO primary key (ID_LOGRADOURO)
);
create index DRYX_LOGRA_IX_LOGRADOURO on DRYX_LOGRA (ID_LOGRADOURO);

-- Municipality and state names as compared: capitals, no accents, no
-- blanks at the ends, runs of blanks made one.
create or replace function proc_id_endereco_normal(texto text) returns text as $$
  select udf_collatebr(regexp_replace(trim(coalesce(texto, '')), ' {2,}', ' ', 'g'))
$$ language sql immutable;

-- At most one row: the address id of a street given as texts (street,
-- street type, district, municipality name, state), as the program's own
-- lookup gives it. Streets of the client municipality are DRYX_LOGRA rows,
-- other municipalities' addresses DRYX_ENDERECOS rows from 100000001.
-- p_incluir 'S' creates what is missing; otherwise a missing address gives
-- no row. p_complemento is unused.
create or replace function proc_id_endereco(p_incluir text, p_logra text, p_prefixo text, p_complemento text,
                                            p_bairro text, p_municipio text, p_estado text)
returns table (idendereco integer) as $$
declare
  v_cidade text := proc_id_endereco_normal(p_municipio);
  v_uf text := proc_id_endereco_normal(p_estado);
  v_logra text := coalesce(p_logra, '');
  v_bairro_nome text := coalesce(p_bairro, '');
  v_estado text := coalesce(p_estado, '');
  v_municipio integer := -1;
  v_tipo integer;
  v_chave varchar(8);
  v_prefixo text;
  v_cliente integer;
  v_bairro integer;
  v_codigo integer;
  v_id integer;
  r record;
begin
  if v_cidade <> '' then
    for r in select m.id_municipio as id, m.nome_municipio as nome from uve_municipios m
              where m.id_municipio > 0 and m.ativo = 'S' and m.uf = v_uf
             union
             select rm.id_municipio, rm.ds_municipio from roj_municipio rm
               join roj_estado e on e.id_estado = rm.id_estado
              where rm.id_municipio > 0 and e.uf = v_uf
             order by 1 loop
      if proc_id_endereco_normal(r.nome) = v_cidade then
        v_municipio := r.id;
        exit;
      end if;
    end loop;
  end if;

  -- The street type's code is a number in the address registers: a key
  -- of table 26 that is not one counts as an unknown type.
  select td.chave into v_chave from uve_tabelas_descritivas td
   where td.id = 26 and td.descricao = upper(trim(coalesce(p_prefixo, '')))
   limit 1;
  v_tipo := case when v_chave ~ '^[0-9]+$' then v_chave::integer else -1 end;
  v_prefixo := v_tipo::text;

  -- The client's IBGE code, as the program reads it: -1 in a database
  -- whose uve_clientes lacks the column.
  v_cliente := -1;
  if exists (select 1 from information_schema.columns
              where table_schema = current_schema() and table_name = 'uve_clientes'
                and column_name = 'codigo_municipio_ibge') then
    v_cliente := 0;
    execute 'select coalesce(codigo_municipio_ibge, 0) from uve_clientes limit 1' into v_cliente;
    v_cliente := coalesce(v_cliente, 0);
  end if;

  if v_municipio = v_cliente then
    select b.b000 into v_bairro from dryx_bairros b where b.b001 = v_bairro_nome order by b.b000 limit 1;
    if v_bairro is not null then
      select l.referencial into v_id from dryx_logra l
       where l.l003 = v_prefixo and l.l004 = v_logra and l.l005 = v_bairro
       order by l.referencial limit 1;
    end if;
    if coalesce(v_id, 0) = 0 and p_incluir = 'S' then
      if v_bairro is null then
        select coalesce(max(b000), 0) + 1 into v_bairro from dryx_bairros;
        insert into dryx_bairros (b000, b001) values (v_bairro, v_bairro_nome);
      end if;
      select coalesce(max(referencial), 0) + 1 into v_id from dryx_logra;
      select coalesce(max(l000), 0) + 1 into v_codigo from dryx_logra;
      insert into dryx_logra (referencial, l000, l003, l004, l005, l008)
      values (v_id, v_codigo, v_prefixo, v_logra, v_bairro, v_tipo);
    end if;
  else
    select e.e000 into v_id from dryx_enderecos e
     where e.e001 = v_prefixo and e.e003 = v_logra and e.e006 = v_bairro_nome
       and e.e007 = v_municipio::text and e.e008 = v_estado
     order by e.e000 limit 1;
    if coalesce(v_id, 0) = 0 and p_incluir = 'S' then
      select greatest(coalesce(max(e000), 0) + 1, 100000001) into v_id from dryx_enderecos;
      insert into dryx_enderecos (e000, e001, e003, e006, e007, e008, e009)
      values (v_id, v_prefixo, v_logra, v_bairro_nome, v_municipio::text, v_estado, v_tipo);
    end if;
  end if;
  if coalesce(v_id, 0) <> 0 then
    idendereco := v_id;
    return next;
  end if;
end;
$$ language plpgsql;
