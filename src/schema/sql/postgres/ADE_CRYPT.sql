-- Records the emission of a document of a type (found by its three-letter
-- code) for an origin row and module, and returns its validation code and
-- row id. The code is 13 hexadecimal digits drawn from the server's random
-- source (never derived from the row, so it cannot be forged from another
-- document's data), kept in CODIGO_VERIFICADOR and printed in groups of
-- 4, 4 and 5 joined by dots. The row's inscription is the property's or
-- the business's for those modules, else the origin id; the number runs
-- per year over all kinds; the validity is the type's, else the parameter
-- DIASCERT of KOLT, else 30 days.
create or replace function ade_crypt(p_referencial integer, p_tipodocumento varchar, p_tipoemissao integer,
                                     p_modulo varchar, p_usuario integer default -1,
                                     p_info_veracidade varchar default '')
returns table (codigo char(20), refcertidao integer) as $$
declare
  v_tipo_documento integer;
  v_dias integer;
  v_ano char(4);
  v_numero integer;
  v_aleatorio text;
  v_codigo char(13);
  v_inscricao varchar(20);
begin
  select dt.referencial, dt.dias_validade into v_tipo_documento, v_dias
    from uve_documentos_tipo dt
   where dt.descricao like upper(p_tipodocumento) || ' %'
   order by dt.referencial
   limit 1;
  if v_dias is null or v_dias <= 0 then
    select r_valor::integer into v_dias from parametrovalor('DIASCERT', 'KOLT', '', '30');
  end if;

  if p_modulo in ('IPTU', 'BLQ') then
    select i.i000 into v_inscricao from dryx_imoveis i where i.referencial = p_referencial limit 1;
  elsif p_modulo = 'PONF' then
    select m.m000 into v_inscricao from dryx_mobiliario m where m.referencial = p_referencial limit 1;
  end if;
  v_inscricao := coalesce(trim(v_inscricao), p_referencial::varchar);

  -- 52 random bits: the version and variant digits of the UUID are left out.
  loop
    v_aleatorio := replace(gen_random_uuid()::text, '-', '');
    v_codigo := upper(substring(v_aleatorio from 1 for 12) || substring(v_aleatorio from 14 for 1));
    exit when not exists (select 1 from uve_documentos_emissao e where e.codigo_verificador = v_codigo);
  end loop;

  v_ano := extract(year from localtimestamp)::text;
  select coalesce(max(e.numero), 0) + 1 into v_numero from uve_documentos_emissao e where e.ano = v_ano;
  refcertidao := gen_id('UVE_DOCUMENTOS_EMISSAO_GN', 1);
  codigo := substring(v_codigo from 1 for 4) || '.' || substring(v_codigo from 5 for 4) || '.'
         || substring(v_codigo from 9 for 5);
  insert into uve_documentos_emissao (referencial, ref_origem, tipo, numero, ano, data, usuario, cod_certidao,
                                      modulo, dias_validade, ref_documento_tipo, info_veracidade,
                                      codigo_verificador, inscricao_verificador)
  values (refcertidao, p_referencial, p_tipoemissao, v_numero, v_ano, localtimestamp, p_usuario, trim(codigo),
          p_modulo, v_dias, v_tipo_documento, nullif(p_info_veracidade, ''), v_codigo, v_inscricao);
  return next;
end
$$ language plpgsql volatile;
