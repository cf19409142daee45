-- The due-date factor of bank collection barcodes: days from 07/10/1997 to
-- the due date (today when null), counted in calendar days.
create or replace function fator_venc(vencimento timestamp)
returns table (fv integer) as $$
begin
  fv := coalesce(vencimento, localtimestamp)::date - date '1997-10-07';
  return next;
end
$$ language plpgsql stable;
