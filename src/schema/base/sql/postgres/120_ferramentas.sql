-- Office tools shared by every module of the suite: the internal phone
-- list and the research sources.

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

create sequence UVE_FONTE_PESQUISA_G01;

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
