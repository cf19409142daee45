set term ^ ;

-- The first working day on or after the date: a Sunday moves one day, a
-- Saturday two unless SABADO_UTIL is not 0; a holiday of the calendar (the
-- same day and month, of that year or every year, for every module or the
-- tax modules) moves one more day, and the rule starts again from there.
create or alter procedure DIAUTIL (P_VENCIMENTO timestamp, SABADO_UTIL integer)
returns (PROX_DIA_UTIL timestamp)
as
declare variable FERIADO integer;
begin
  PROX_DIA_UTIL = P_VENCIMENTO;
  while (PROX_DIA_UTIL is not null) do
  begin
    if (extract(weekday from PROX_DIA_UTIL) = 0) then
      PROX_DIA_UTIL = dateadd(1 day to PROX_DIA_UTIL);
    else if (extract(weekday from PROX_DIA_UTIL) = 6 and coalesce(SABADO_UTIL, 0) = 0) then
      PROX_DIA_UTIL = dateadd(2 day to PROX_DIA_UTIL);
    FERIADO = null;
    select first 1 1 from UVE_CALENDARIO C
     where extract(day from C.DATA) = extract(day from :PROX_DIA_UTIL)
       and extract(month from C.DATA) = extract(month from :PROX_DIA_UTIL)
       and (extract(year from C.DATA) = extract(year from :PROX_DIA_UTIL) or C.ANUAL = 'S')
       and C.ORIGEM in (0, 1)
      into :FERIADO;
    if (FERIADO is null) then
      leave;
    PROX_DIA_UTIL = dateadd(1 day to PROX_DIA_UTIL);
  end
  suspend;
end^

set term ; ^
