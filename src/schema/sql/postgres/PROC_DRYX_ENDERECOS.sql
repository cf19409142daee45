-- The street address of a code: below 90,000,000 a street of the technical
-- register; from 90,000,000 to 99,999,999 a person's address (id = code -
-- 90,000,000); above, an address outside the municipality. No row when the
-- code names nothing.
create or replace function proc_dryx_enderecos(cod_logra integer)
returns table (codigo integer, prefixo char(8), titulo char(8), nome char(60), bairro char(30),
               des_prefixo char(60), des_titulo char(60), cidade char(60), estado char(2),
               cod_tp_logra integer, codigo_municipio char(7), id_municipio integer, codigo_tjrj integer) as $$
#variable_conflict use_column
begin
  if cod_logra is null then
    return;
  end if;
  if cod_logra < 90000000 then
    select l.referencial, substring(l.l003 from 1 for 8), substring(l.l002 from 1 for 8),
           substring(l.l004 from 1 for 60), substring(b.b001 from 1 for 30),
           substring(t26.descricao from 1 for 60), substring(t27.descricao from 1 for 60), l.l008
      into codigo, prefixo, titulo, nome, bairro, des_prefixo, des_titulo, cod_tp_logra
      from dryx_logra l
      left join dryx_bairros b on b.b000 = l.l005
      left join uve_tabelas_descritivas t26 on t26.id = 26 and t26.chave = cast(l.l008 as varchar(11))
      left join uve_tabelas_descritivas t27 on t27.id = 27 and t27.chave = trim(l.l002)
     where l.referencial = cod_logra
     limit 1;
    if not found then
      return;
    end if;
    -- The city, state and codes of the client's own municipality.
    select substring(m.nome_municipio from 1 for 60), m.uf, substring(m.id_municipio::varchar from 1 for 7),
           m.id_municipio, m.codigo_tjrj
      into cidade, estado, codigo_municipio, id_municipio, codigo_tjrj
      from uve_clientes c
      join uve_municipios m on m.codigo_municipio = c.codigo_municipio
     limit 1;
    return next;
  elsif cod_logra <= 99999999 then
    select cod_logra, substring(tl.ds_tp_logradouro from 1 for 8), substring(e.ds_logradouro from 1 for 60),
           substring(e.bairro from 1 for 30), substring(tl.ds_tp_logradouro from 1 for 60),
           substring(m.ds_municipio from 1 for 60), es.uf, e.id_tp_logradouro, e.id_municipio
      into codigo, prefixo, nome, bairro, des_prefixo, cidade, estado, cod_tp_logra, id_municipio
      from roj_endereco e
      left join roj_tp_logradouro tl on tl.id_tp_logradouro = e.id_tp_logradouro
      left join roj_municipio m on m.id_municipio = e.id_municipio
      left join roj_estado es on es.id_estado = m.id_estado
     where e.id_endereco = cod_logra - 90000000
     limit 1;
    if found then
      return next;
    end if;
  else
    select e.e000, substring(e.e001 from 1 for 8), substring(e.e002 from 1 for 8),
           substring(e.e003 from 1 for 60), substring(e.e006 from 1 for 30),
           substring(t26.descricao from 1 for 60), substring(t27.descricao from 1 for 60),
           substring(m.ds_municipio from 1 for 60), e.e008, e.e009,
           substring(trim(e.e007) from 1 for 7), m.id_municipio, um.codigo_tjrj
      into codigo, prefixo, titulo, nome, bairro, des_prefixo, des_titulo, cidade, estado,
           cod_tp_logra, codigo_municipio, id_municipio, codigo_tjrj
      from dryx_enderecos e
      left join uve_tabelas_descritivas t26 on t26.id = 26 and t26.chave = cast(e.e009 as varchar(11))
      left join uve_tabelas_descritivas t27 on t27.id = 27 and t27.chave = trim(e.e002)
      left join roj_municipio m on m.id_municipio::varchar = trim(e.e007)
      left join uve_municipios um on um.id_municipio = m.id_municipio
     where e.e000 = cod_logra
     limit 1;
    if found then
      return next;
    end if;
  end if;
end
$$ language plpgsql stable;
