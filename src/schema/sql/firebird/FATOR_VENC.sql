set term ^ ;

-- The due-date factor of bank collection barcodes: days from 07/10/1997 to
-- the due date (today when null), counted in calendar days. The four-digit
-- field starts again at 1000 after 9999 (22/02/2025 is 1000): 9000 comes
-- off for every full turn, as the banks read it.
create or alter procedure FATOR_VENC (VENCIMENTO timestamp)
returns (FV integer)
as
begin
  FV = datediff(day from cast('1997-10-07' as timestamp)
                to cast(substring(cast(coalesce(VENCIMENTO, current_timestamp) as varchar(24)) from 1 for 10) as timestamp));
  if (FV > 9999) then
    FV = mod(FV - 1000, 9000) + 1000;
  suspend;
end^

set term ; ^
