-- The database keeps no business successions: no predecessor, no debt.
create or replace function get_debito_antecessor(p_sucessor varchar)
returns table (r_deb_ponf double precision, r_parcdeb_fat integer) as $$
begin
  r_deb_ponf := 0;
  r_parcdeb_fat := 0;
  return next;
end
$$ language plpgsql immutable;
