-- What the taxpayer search of the shared person register reads beyond the
-- person tables: the text-into-mask function of the suite.
-- PostgreSQL form.

-- One row: RESULT is TEXTO laid into MASCARA, each '0' of the mask taking
-- the next character of the text and every other character of the mask
-- kept as it stands ('52998224725' and '000.000.000-00' give
-- '529.982.247-25'). The result stops where the text runs out; a null text
-- gives a null RESULT.
create or replace function formatstring(texto text, mascara text, out result varchar(100)) as $$
declare
  j integer := 1;
  c text;
begin
  result := null;
  if texto is null then
    return;
  end if;
  result := '';
  for i in 1..coalesce(length(mascara), 0) loop
    exit when j > length(texto);
    c := substr(mascara, i, 1);
    if c = '0' then
      result := result || substr(texto, j, 1);
      j := j + 1;
    else
      result := result || c;
    end if;
  end loop;
end;
$$ language plpgsql immutable;
