-- The emitted document of a printed validation code and an inscription:
-- only a row holding both that code and that inscription answers, so a code
-- read off one document tells nothing about another inscription's. Dots
-- and case in the printed code do not matter. No row when nothing matches.
create or replace function ade_decrypt(p_hashing varchar, p_inscricao varchar)
returns table (id_documento integer, ref_origem integer, inscricao char(20), num_documento integer, modulo char(4),
               emissao timestamp, validade timestamp, descricao varchar(60), obs varchar(60),
               info_veracidade varchar(250), tem_pdf dm_logico, dias_validade integer) as $$
declare
  v_codigo text := upper(replace(trim(p_hashing), '.', ''));
begin
  if char_length(v_codigo) <> 13 then
    return;
  end if;
  return query
  select e.referencial, e.ref_origem, e.inscricao_verificador::char(20), e.numero, e.modulo::char(4), e.data,
         e.data + coalesce(e.dias_validade, 0) * interval '1 day',
         substring(dt.descricao from 1 for 60)::varchar(60), substring(dt.observacao from 1 for 60)::varchar(60),
         e.info_veracidade::varchar(250), (case when e.documento is null then 0 else 1 end)::dm_logico,
         e.dias_validade
    from uve_documentos_emissao e
    left join uve_documentos_tipo dt on dt.referencial = e.ref_documento_tipo
   where e.codigo_verificador = v_codigo
     and e.inscricao_verificador = trim(p_inscricao);
end
$$ language plpgsql stable;
