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

set term ^ ;

create trigger UVE_LOTES_TG01 for UVE_LOTES
active before insert position 0
as
begin
  if (new.ID_LOTE is null or new.ID_LOTE = 0) then
    new.ID_LOTE = gen_id(UVE_LOTES_G01, 1);
end^

set term ; ^

-- The discrepancies the collection module finds between a bank movement and
-- the instalment it pays: REFERENCIAL the code the movements hold
-- (DISCREPANCIA), shown with two digits ("01").
create table FYQ_DISCREPANCIA (
  REFERENCIAL integer not null,
  DESCRICAO varchar(60),
  constraint PK_FYQ_DISCREPANCIA primary key (REFERENCIAL)
);
