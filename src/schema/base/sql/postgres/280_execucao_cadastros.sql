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
