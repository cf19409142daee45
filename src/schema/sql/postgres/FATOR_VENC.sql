-- The due-date factor of bank collection barcodes: days from 07/10/1997 to
-- the due date (today when null), counted in calendar days. The four-digit
-- field starts again at 1000 after 9999 (22/02/2025 is 1000): 9000 comes
-- off for every full turn, as the banks read it.
create or replace function fator_venc(vencimento timestamp)
returns table (fv integer) as $$
begin
  fv := coalesce(vencimento, localtimestamp)::date - date '1997-10-07';
  if fv > 9999 then
    fv := mod(fv - 1000, 9000) + 1000;
  end if;
  return next;
end
$$ language plpgsql stable;
