-- One line on a validation code and an inscription: whether the document
-- exists and until when it is valid.
create or replace function descryptostr(p_cod varchar, p_insc_divida varchar)
returns table (r_result varchar(60)) as $$
declare
  v_validade timestamp;
  v_numero integer;
begin
  select d.validade, d.num_documento into v_validade, v_numero
    from ade_decrypt(substring(p_cod from 1 for 15), p_insc_divida) d
   limit 1;
  if v_numero is null then
    r_result := 'DOCUMENTO NÃO ENCONTRADO';
  elsif v_validade >= current_date then
    r_result := 'DOCUMENTO VÁLIDO ATÉ ' || to_char(v_validade, 'DD/MM/YYYY');
  else
    r_result := 'DOCUMENTO VENCIDO EM ' || to_char(v_validade, 'DD/MM/YYYY');
  end if;
  return next;
end
$$ language plpgsql stable;
