-- The first working day on or after the date: a Sunday moves one day, a
-- Saturday two unless SABADO_UTIL is not 0; a holiday of the calendar (the
-- same day and month, of that year or every year, for every module or the
-- tax modules) moves one more day, and the rule starts again from there.
create or replace function diautil(p_vencimento timestamp, sabado_util integer)
returns table (prox_dia_util timestamp) as $$
begin
  prox_dia_util := p_vencimento;
  while prox_dia_util is not null loop
    if extract(dow from prox_dia_util) = 0 then
      prox_dia_util := prox_dia_util + interval '1 day';
    elsif extract(dow from prox_dia_util) = 6 and coalesce(sabado_util, 0) = 0 then
      prox_dia_util := prox_dia_util + interval '2 day';
    end if;
    perform 1 from uve_calendario c
     where extract(day from c.data) = extract(day from prox_dia_util)
       and extract(month from c.data) = extract(month from prox_dia_util)
       and (extract(year from c.data) = extract(year from prox_dia_util) or c.anual = 'S')
       and c.origem in (0, 1);
    exit when not found;
    prox_dia_util := prox_dia_util + interval '1 day';
  end loop;
  return next;
end
$$ language plpgsql stable;
