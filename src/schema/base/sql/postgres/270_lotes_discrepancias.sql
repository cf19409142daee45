-- The suite's batches: groups of records a module gathers under a name
-- (ID_LOTE_TIPO 1: cancelled agreements). SEQUENCIA numbers the batches of
-- a module (MODULO) within the year SEQUENCIA_ANO; ST_LOTE 1 active, 0
-- inactive. A row inserted without a key (or with 0) takes the generator's
-- next value.
create table UVE_LOTES (
  ID_LOTE integer not null,
  ID_LOTE_TIPO integer,
  DS_LOTE varchar(60),
  SEQUENCIA integer,
  SEQUENCIA_ANO integer,
  MODULO char(4),
  ST_LOTE smallint,
  DT_CADASTRO_LOTE timestamp,
  constraint PK_UVE_LOTES primary key (ID_LOTE)
);

create sequence UVE_LOTES_G01;

create or replace function uve_lotes_tg01() returns trigger as $$
begin
  if new.id_lote is null or new.id_lote = 0 then
    new.id_lote := gen_id('UVE_LOTES_G01', 1);
  end if;
  return new;
end
$$ language plpgsql;

drop trigger if exists uve_lotes_tg01 on uve_lotes;
create trigger uve_lotes_tg01 before insert on uve_lotes
  for each row execute procedure uve_lotes_tg01();

-- The discrepancies the collection module finds between a bank movement and
-- the instalment it pays: REFERENCIAL the code the movements hold
-- (DISCREPANCIA), shown with two digits ("01").
create table FYQ_DISCREPANCIA (
  REFERENCIAL integer not null,
  DESCRICAO varchar(60),
  constraint PK_FYQ_DISCREPANCIA primary key (REFERENCIAL)
);
