-- Office tools shared by every module of the suite: the internal phone
-- list and the research sources.

-- The phone list: one row per phone or extension.
create table UVE_TELEFONES (
  NOME char(40),
  LOCAL char(40),
  RAMAL char(20),
  TELEFONE char(20),
  CELULAR char(20),
  CARTAO blob sub_type 1 segment size 80,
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
  TEXTO blob sub_type 1 segment size 80,
  IMAGEM blob sub_type 0 segment size 80,
  constraint PK_UVE_FONTE_PESQUISA primary key (REFERENCIAL)
);

create sequence UVE_FONTE_PESQUISA_G01;

set term ^ ;

-- Keys given by the database to rows inserted without one.
create trigger UVE_FONTE_PESQUISA_TG01 for UVE_FONTE_PESQUISA
active before insert position 0
as
begin
  if (new.REFERENCIAL is null or new.REFERENCIAL = 0) then
    new.REFERENCIAL = gen_id(UVE_FONTE_PESQUISA_G01, 1);
end^

set term ; ^
