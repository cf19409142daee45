-- The quick reports users compose from the data dictionary and keep under a
-- name, with their chosen fields and filter values.

-- One stored report: NOME the user's name for it, TIPO the CHAVE of the
-- report kind (descriptive table 99), DATA the server's time at creation,
-- ATIVO "S" or "N", FILTRO and TEXTOFILTRO the filter's SQL condition and
-- readable text, TIPO_RELATORIO "S" simple or "A" advanced.
create table UVE_RELATORIO_RAPIDO (
  REFERENCIAL integer not null,
  NOME char(50),
  TIPO char(8),
  DATA timestamp,
  ATIVO char(1),
  FILTRO blob sub_type 1 segment size 80,
  TEXTOFILTRO blob sub_type 1 segment size 80,
  MODULO char(4),
  TIPO_RELATORIO char(1),
  constraint PK_UVE_RELATORIO_RAPIDO primary key (REFERENCIAL)
);

-- One chosen field of a report: CAMPO its name, ASSOCIADO "S" to show the
-- associated description, POSICAO its column, TIPO 0 a register field,
-- 1 a carnê field, 2 an additional field, 3 an instalment field.
create table UVE_RELATORIO_RAPIDO_ITENS (
  REFERENCIAL integer not null,
  REF_RELATORIO integer not null,
  CAMPO char(30),
  ASSOCIADO char(1),
  POSICAO integer,
  CAMPO_EXTRA char(1),
  TIPO integer default 0,
  constraint PK_UVE_RELATORIO_RAPIDO_ITENS primary key (REFERENCIAL)
);
create index IX_UVE_RELATORIO_RAPIDO_ITENS on UVE_RELATORIO_RAPIDO_ITENS (REF_RELATORIO);

-- The kinds of filter value a report keeps.
create table UVE_RELATORIO_RAPIDO_TP_FILTRO (
  ID_TP_FILTRO integer not null,
  DS_TP_FILTRO varchar(30),
  constraint PK_UVE_REL_RAPIDO_TP_FILTRO primary key (ID_TP_FILTRO)
);
insert into UVE_RELATORIO_RAPIDO_TP_FILTRO (ID_TP_FILTRO, DS_TP_FILTRO) values (1, 'Contas');
insert into UVE_RELATORIO_RAPIDO_TP_FILTRO (ID_TP_FILTRO, DS_TP_FILTRO) values (2, 'Tributos');

-- One chosen filter value of a report: a tribute code or an account number.
-- The key is drawn by the database on every insertion.
create table UVE_RELATORIO_RAPIDO_FILTROS (
  ID_CAMPO_FILTRO integer not null,
  ID_TP_FILTRO integer,
  ID_RELATORIO_RAPIDO integer not null,
  VALOR char(10),
  constraint PK_UVE_RELATORIO_RAPIDO_FILTROS primary key (ID_CAMPO_FILTRO)
);
create index IX_UVE_RELATORIO_RAPIDO_FILTROS on UVE_RELATORIO_RAPIDO_FILTROS (ID_RELATORIO_RAPIDO);

create sequence UVE_REL_RAPIDO_FILTROS_G01;

set term ^ ;

create trigger UVE_REL_RAPIDO_FILTROS_TG01 for UVE_RELATORIO_RAPIDO_FILTROS
active before insert position 0
as
begin
  if (new.ID_CAMPO_FILTRO is null or new.ID_CAMPO_FILTRO = 0) then
    new.ID_CAMPO_FILTRO = gen_id(UVE_REL_RAPIDO_FILTROS_G01, 1);
end^

set term ; ^
