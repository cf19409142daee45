-- Registers of the execution side.

-- The block list's keys: drawn by the database on every insertion.
create sequence KOLT_LISTA_BLOQUEIO_G01;

set term ^ ;

create trigger KOLT_LISTA_BLOQUEIO_TG01 for KOLT_LISTA_BLOQUEIO
active before insert position 0
as
begin
  if (new.ID_LISTA_BLOQUEIO is null or new.ID_LISTA_BLOQUEIO = 0) then
    new.ID_LISTA_BLOQUEIO = gen_id(KOLT_LISTA_BLOQUEIO_G01, 1);
end^

set term ; ^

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
