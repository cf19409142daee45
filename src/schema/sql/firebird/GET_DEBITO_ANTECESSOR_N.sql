set term ^ ;

-- The database keeps no business successions: no predecessor, no debt.
create or alter procedure GET_DEBITO_ANTECESSOR (P_SUCESSOR varchar(20))
returns (R_DEB_PONF double precision, R_PARCDEB_FAT integer)
as
begin
  R_DEB_PONF = 0;
  R_PARCDEB_FAT = 0;
  suspend;
end^

set term ; ^
