-- The validation code of a document about to be printed, and its row. The
-- latest row of the same origin, emission kind, module and type issued
-- today, with a code, is returned again unless the type asks for a new
-- one every time (REEMISSAO not 0, or DIAS_VALIDADE -1); otherwise
-- ADE_CRYPT records a new row, which keeps the inscription given here.
-- "ERRO AO GRAVAR" when no row could be recorded.
create or replace function cryptostr(p_inscricao varchar, p_tipocertidao varchar, p_tipoemissao integer,
                                     p_modulo varchar, p_referencial integer, p_usuario integer default 0)
returns table (r_result varchar(20), r_refcertidao integer) as $$
declare
  v_tipo_documento integer;
  v_dias integer;
  v_reemissao integer;
begin
  select dt.referencial, dt.dias_validade, dt.reemissao into v_tipo_documento, v_dias, v_reemissao
    from uve_documentos_tipo dt
   where dt.descricao like upper(p_tipocertidao) || ' %'
   order by dt.referencial
   limit 1;
  if coalesce(v_reemissao, 0) = 0 and coalesce(v_dias, 0) <> -1 then
    select e.cod_certidao, e.referencial into r_result, r_refcertidao
      from uve_documentos_emissao e
     where e.ref_origem = p_referencial and e.tipo = p_tipoemissao and e.modulo = p_modulo
       and e.ref_documento_tipo is not distinct from v_tipo_documento
       and e.codigo_verificador is not null and coalesce(e.cod_certidao, '') <> ''
       and e.data >= current_date and e.data < current_date + 1
     order by e.referencial desc
     limit 1;
  end if;
  if r_result is null then
    begin
      select trim(a.codigo), a.refcertidao into r_result, r_refcertidao
        from ade_crypt(p_referencial, p_tipocertidao, p_tipoemissao, p_modulo, p_usuario, '') a;
      update uve_documentos_emissao set inscricao_verificador = trim(p_inscricao)
       where referencial = r_refcertidao;
    exception when others then
      r_result := null;
      r_refcertidao := null;
    end;
  end if;
  if coalesce(r_result, '') = '' then
    r_result := 'ERRO AO GRAVAR';
  end if;
  return next;
end
$$ language plpgsql volatile;
