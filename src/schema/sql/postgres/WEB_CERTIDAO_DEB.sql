-- The debt certificate of an inscription (MODULO names IPTU, PONF and/or
-- ZOC) or of a person (MODULO 'PESSOA', DEVEDOR the person) at DATA_REF.
-- An instalment is overdue when its working due date falls before DATA_REF
-- less the tolerance days (parameter TOLERAR of KOLT). TIPOCERT: 0
-- negative, 1 positive, 2 positive with negative effect. One row.
create or replace function web_certidao_deb(p_modulo varchar, p_inscr varchar, p_devedor integer, p_data_ref timestamp)
returns table (tipocert integer, valor double precision, cod_prop integer, prop varchar(100), prefixo varchar(10),
               titulo varchar(10), logra varchar(60), n_imovel varchar(10), complem varchar(30), bairro varchar(36),
               cep varchar(8), quadra varchar(50), lote varchar(20), cod_compr integer, compr varchar(100),
               cod_log integer, atividade varchar(100), deb_iptu double precision, deb_blq double precision,
               deb_ponf double precision, deb_kolt double precision, deb_zoc double precision,
               deb_zoc_kolt double precision, deb_kolt_suspensa double precision,
               deb_kolt_nao_vencido double precision) as $$
declare
  v_succertd integer;
  v_tolerar integer;
  v_posefneg text;
  v_dbtoimob text;
  v_dbtomobi text;
  v_debtozoc text;
  v_cpparven text;
  v_debisspp text;
  v_corte timestamp;
  v_pessoa boolean := upper(trim(p_modulo)) = 'PESSOA';
  v_devedor integer := coalesce(p_devedor, 0);
  v_inscr varchar := trim(p_inscr);
  v_ref_imovel integer;
  v_ref_mob integer;
  v_devedor_zoc integer;
  v_parc_ponf integer := 0;
  v_deb_antecessor double precision;
  v_parc_antecessor integer;
  v_zoc_nao_vencido double precision := 0;
  v_abertas double precision;
  v_acordos_vencidos double precision;
  v_acordos_nao_vencidos double precision;
  v_sql_quadra text;
begin
  -- 1. Parameters and the cut-off date.
  select r_valor::integer into v_succertd from parametrovalor('SUCCERTD', 'PONF', '', '0');
  select r_valor::integer into v_tolerar from parametrovalor('TOLERAR', 'KOLT', '', '0');
  select upper(r_valor) into v_posefneg from parametrovalor('POSEFNEG', 'KOLT', '', 'N');
  select upper(r_valor) into v_dbtoimob from parametrovalor('DBTOIMOB', 'KOLT', '', 'S');
  select upper(r_valor) into v_dbtomobi from parametrovalor('DBTOMOBI', 'KOLT', '', 'S');
  select upper(r_valor) into v_debtozoc from parametrovalor('DEBTOZOC', 'KOLT', '', 'S');
  select upper(r_valor) into v_cpparven from parametrovalor('CPPARVEN', 'KOLT', '', 'N');
  select upper(r_valor) into v_debisspp from parametrovalor('DEBISSPP', 'KOLT', '', 'N');
  if v_dbtoimob is distinct from 'N' then v_dbtoimob := 'S'; end if;
  if v_dbtomobi is distinct from 'N' then v_dbtomobi := 'S'; end if;
  if v_debtozoc is distinct from 'N' then v_debtozoc := 'S'; end if;
  v_corte := coalesce(p_data_ref, localtimestamp) - coalesce(v_tolerar, 0) * interval '1 day';
  deb_iptu := 0; deb_blq := 0; deb_ponf := 0; deb_kolt := 0; deb_zoc := 0; deb_zoc_kolt := 0;
  deb_kolt_suspensa := 0; deb_kolt_nao_vencido := 0;

  -- 2. Property tax and improvement contributions.
  if position('IPTU' in p_modulo) > 0 or v_pessoa then
    if not v_pessoa then
      select i.referencial, i.i001, i.i005, i.i002, substring(i.i007 from 1 for 10), substring(i.i008 from 1 for 30),
             i.i010, i.i006
        into v_ref_imovel, cod_prop, cod_compr, cod_log, n_imovel, complem, cep, lote
        from dryx_imoveis i where i.i000 = v_inscr limit 1;
      select substring(p.nome_razao from 1 for 100) into prop from roj_pessoa p where p.id_pessoa = cod_prop;
      select substring(p.nome_razao from 1 for 100) into compr from roj_pessoa p where p.id_pessoa = cod_compr;
      select substring(trim(a.des_prefixo) from 1 for 10), substring(trim(a.titulo) from 1 for 10),
             substring(trim(a.nome) from 1 for 60), substring(trim(a.bairro) from 1 for 36)
        into prefixo, titulo, logra, bairro
        from proc_dryx_enderecos(cod_log) a limit 1;
      -- The block is what the dictionary's query of field I003 answers,
      -- run with the property's values bound; without it, no block.
      begin
        execute 'select te_parametros from uve_dicionario_dados '
             || 'where upper(tabela) = ''DRYX_IMOVEIS'' and upper(campo) = ''I003'' limit 1'
          into v_sql_quadra;
        v_sql_quadra := regexp_replace(coalesce(v_sql_quadra, ''), '^;[^;]*;', '');
        if trim(v_sql_quadra) <> '' then
          v_sql_quadra := regexp_replace(v_sql_quadra, ':I002\y', '$1', 'gi');
          v_sql_quadra := regexp_replace(v_sql_quadra, ':I000\y', '$2', 'gi');
          v_sql_quadra := regexp_replace(v_sql_quadra, ':REFERENCIAL\y', '$3', 'gi');
          execute v_sql_quadra into quadra using cod_log, v_inscr, v_ref_imovel;
        end if;
      exception when others then
        quadra := null;
      end;
    end if;
    select coalesce(sum(p.valor), 0) into deb_iptu
      from iptu_carnes c
      join iptu_parcelas p on p.referencial_carne = c.referencial
     where ((not v_pessoa and c.referencial_dados = v_ref_imovel)
            or (v_pessoa and c.referencial_dados in (select i.referencial from dryx_imoveis i where i.i001 = v_devedor)))
       and (v_devedor <= 0 or c.devedor = v_devedor)
       and c.status > 1 and c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0
       and coalesce((select td.pag_voluntario from zeq_tributos_detalhes td
                      where td.tributo = c.tributo order by td.competencia desc limit 1), 'N') = 'N'
       and (select d.prox_dia_util from diautil(p.vencimento, 0) d) < v_corte;
    select coalesce(sum(p.valor), 0) into deb_blq
      from blq_cadastro b
      join blq_carnes c on c.referencial_dados = b.referencial
      join blq_parcelas p on p.referencial_carne = c.referencial
     where ((not v_pessoa and b.referencial_imovel = v_ref_imovel)
            or (v_pessoa and b.referencial_imovel in (select i.referencial from dryx_imoveis i where i.i001 = v_devedor)))
       and (v_devedor <= 0 or c.devedor = v_devedor)
       and c.status > 1 and c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0
       and coalesce((select td.pag_voluntario from zeq_tributos_detalhes td
                      where td.tributo = c.tributo order by td.competencia desc limit 1), 'N') = 'N'
       and p.vencimento < v_corte;
    if v_dbtoimob <> 'S' then
      deb_iptu := 0;
    end if;
  end if;

  -- 3. Services tax, with the predecessor's debt of a successor business.
  if position('PONF' in p_modulo) > 0 or v_pessoa then
    if not v_pessoa then
      select m.referencial, m.m002, m.m001, m.m015, substring(m.m019 from 1 for 10), substring(m.m020 from 1 for 30),
             m.m022
        into v_ref_mob, cod_prop, cod_compr, cod_log, n_imovel, complem, cep
        from dryx_mobiliario m where m.m000 = v_inscr limit 1;
      select substring(p.nome_razao from 1 for 100) into prop from roj_pessoa p where p.id_pessoa = cod_prop;
      select substring(p.nome_razao from 1 for 100) into compr from roj_pessoa p where p.id_pessoa = cod_compr;
      select substring(trim(a.des_prefixo) from 1 for 10), substring(trim(a.titulo) from 1 for 10),
             substring(trim(a.nome) from 1 for 60), substring(trim(a.bairro) from 1 for 36)
        into prefixo, titulo, logra, bairro
        from proc_dryx_enderecos(cod_log) a limit 1;
      select substring(s.descricao from 1 for 100) into atividade
        from ponf_sub_atividades s where s.referencial_mob = v_ref_mob order by s.competencia desc limit 1;
    end if;
    select coalesce(sum(p.valor), 0), count(p.referencial) into deb_ponf, v_parc_ponf
      from dryx_mobiliario m
      join ponf_dados_anuais d on d.referencial_mobiliario = m.referencial
      join ponf_carnes c on c.referencial_dados = d.referencial
      join ponf_parcelas p on p.referencial_carne = c.referencial
     where ((not v_pessoa and m.referencial = v_ref_mob) or (v_pessoa and (m.m002 = v_devedor or m.m001 = v_devedor)))
       and c.status > 1 and c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0
       and coalesce((select td.pag_voluntario from zeq_tributos_detalhes td
                      where td.tributo = c.tributo order by td.competencia desc limit 1), 'N') = 'N'
       and (select d2.prox_dia_util from diautil(p.vencimento, 0) d2) < v_corte
       and p.valor > (select v.r_valor::double precision from parametrovalor('VLMINBOL', 'PONF', c.competencia, '0') v);
    if coalesce(v_succertd, 0) > 0 and not v_pessoa then
      select g.r_deb_ponf, g.r_parcdeb_fat into v_deb_antecessor, v_parc_antecessor
        from get_debito_antecessor(v_inscr) g;
      deb_ponf := deb_ponf + coalesce(v_deb_antecessor, 0);
      v_parc_ponf := v_parc_ponf + coalesce(v_parc_antecessor, 0);
    end if;
    if v_dbtomobi <> 'S' then
      deb_ponf := 0;
    end if;
  end if;

  -- 4. Public prices, of the property's owner, the business's company or
  -- the key itself.
  if position('ZOC' in p_modulo) > 0 or v_pessoa or v_debisspp = 'S' then
    if v_pessoa then
      v_devedor_zoc := v_devedor;
    elsif v_ref_imovel is not null then
      select i.i001 into v_devedor_zoc from dryx_imoveis i where i.referencial = v_ref_imovel;
    elsif v_ref_mob is not null then
      select m.m001 into v_devedor_zoc from dryx_mobiliario m where m.referencial = v_ref_mob;
    elsif v_inscr ~ '^[0-9]+$' then
      v_devedor_zoc := v_inscr::integer;
    end if;
    select coalesce(sum(p.valor), 0) into deb_zoc
      from zoc_carnes c
      join zoc_parcelas p on p.referencial_carne = c.referencial
     where c.devedor = v_devedor_zoc
       and c.status > 1 and c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0
       and coalesce((select td.pag_voluntario from zeq_tributos_detalhes td
                      where td.tributo = c.tributo order by td.competencia desc limit 1), 'N') = 'N'
       and (select d.prox_dia_util from diautil(p.vencimento, 0) d) < v_corte;
    select coalesce(sum(d.d010), 0) into deb_zoc_kolt
      from kolt_ldivida d where d.d001 = 'ZOC' and d.d011 = v_devedor_zoc and d.d029 = 0;
    select coalesce(sum(case when (select du.prox_dia_util from diautil(p.vencimento, 0) du) < v_corte
                             then p.valor else 0 end), 0),
           coalesce(sum(case when (select du.prox_dia_util from diautil(p.vencimento, 0) du) < v_corte
                             then 0 else p.valor end), 0)
      into v_acordos_vencidos, v_zoc_nao_vencido
      from kolt_carnes c
      join kolt_parcelas p on p.referencial_carne = c.referencial
     where c.referencial in (select d.d012 from kolt_ldivida d
                              where d.d001 = 'ZOC' and d.d011 = v_devedor_zoc and d.d029 = 1)
       and c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0;
    deb_zoc_kolt := deb_zoc_kolt + v_acordos_vencidos;
    if v_debtozoc <> 'S' then
      deb_zoc := 0;
    end if;
  end if;

  -- 5. Register debts of the inscription (origin named in MODULO; BLQ with
  -- IPTU) or of the person: open or in agreement, and suspended apart.
  select coalesce(sum(case when d.d029 in (0, 1) then d.d010 else 0 end), 0),
         coalesce(sum(case when d.d029 = 6 then d.d010 else 0 end), 0)
    into deb_kolt, deb_kolt_suspensa
    from kolt_ldivida d
   where ((v_pessoa and d.d011 = v_devedor)
            or (not v_pessoa and d.d019 = v_inscr
                and (position(trim(d.d001) in p_modulo) > 0 or (d.d001 = 'BLQ' and position('IPTU' in p_modulo) > 0))
                and (v_devedor <= 0 or d.d011 = v_devedor)));
  if v_pessoa then
    select p.id_pessoa, substring(p.nome_razao from 1 for 100), substring(p.logradouro from 1 for 60),
           substring(p.numero from 1 for 10), substring(p.complemento from 1 for 30),
           substring(p.bairro from 1 for 36), substring(p.cep from 1 for 8)
      into cod_prop, prop, logra, n_imovel, complem, bairro, cep
      from roj_pessoa_view p where p.id_pessoa = v_devedor limit 1;
  elsif v_devedor > 0 or position('ZOC' in p_modulo) > 0 then
    cod_prop := case when v_devedor > 0 then v_devedor else v_devedor_zoc end;
    select substring(p.nome_razao from 1 for 100) into prop from roj_pessoa p where p.id_pessoa = cod_prop;
  end if;

  -- 6. The decision.
  if deb_zoc_kolt + deb_kolt + deb_iptu + deb_ponf + deb_blq + deb_zoc = 0 and v_parc_ponf = 0 then
    if v_posefneg = 'S' and deb_kolt_suspensa > 0 then
      tipocert := 2;
      valor := deb_kolt_suspensa;
    else
      tipocert := 0;
      valor := 0;
    end if;
  elsif deb_kolt = 0 then
    valor := deb_iptu + deb_ponf + deb_blq + deb_zoc;
    deb_kolt := deb_zoc_kolt;
    tipocert := 1;
  else
    -- Open debts without agreement, and the instalments of their
    -- agreements and of the agreements that replaced those.
    select coalesce(sum(d.d010), 0) into v_abertas from kolt_ldivida d
     where d.d029 = 0 and ((v_pessoa and d.d011 = v_devedor)
            or (not v_pessoa and d.d019 = v_inscr
                and (position(trim(d.d001) in p_modulo) > 0 or (d.d001 = 'BLQ' and position('IPTU' in p_modulo) > 0))
                and (v_devedor <= 0 or d.d011 = v_devedor)));
    select coalesce(sum(case when (select du.prox_dia_util from diautil(p.vencimento, 0) du) < v_corte
                             then p.valor else 0 end), 0),
           coalesce(sum(case when (select du.prox_dia_util from diautil(p.vencimento, 0) du) < v_corte
                             then 0 else p.valor end), 0)
      into v_acordos_vencidos, v_acordos_nao_vencidos
      from kolt_carnes c
      join kolt_parcelas p on p.referencial_carne = c.referencial
     where c.status < 6 and p.status in (0, 3, 7) and p.parcela > 0
       and (c.referencial in (select d.d012 from kolt_ldivida d where d.d029 = 1 and ((v_pessoa and d.d011 = v_devedor)
            or (not v_pessoa and d.d019 = v_inscr
                and (position(trim(d.d001) in p_modulo) > 0 or (d.d001 = 'BLQ' and position('IPTU' in p_modulo) > 0))
                and (v_devedor <= 0 or d.d011 = v_devedor))))
            or c.carne_anterior in (select d.d012 from kolt_ldivida d where d.d029 = 1 and ((v_pessoa and d.d011 = v_devedor)
            or (not v_pessoa and d.d019 = v_inscr
                and (position(trim(d.d001) in p_modulo) > 0 or (d.d001 = 'BLQ' and position('IPTU' in p_modulo) > 0))
                and (v_devedor <= 0 or d.d011 = v_devedor)))));
    deb_kolt := v_abertas + v_acordos_vencidos + deb_zoc_kolt;
    deb_kolt_nao_vencido := v_zoc_nao_vencido + v_acordos_nao_vencidos;
    -- DEB_ZOC_KOLT is inside DEB_KOLT already: it is counted once.
    valor := deb_kolt + deb_iptu + deb_ponf + deb_blq + deb_zoc;
    if deb_kolt = 0 then
      if valor > 0 or v_parc_ponf > 0 then
        tipocert := 1;
      elsif v_posefneg = 'S' then
        tipocert := 2;
      elsif deb_kolt_nao_vencido > 0 then
        tipocert := 1;
      else
        tipocert := 0;
      end if;
    elsif v_posefneg = 'S' and v_cpparven = 'N' and deb_kolt = v_acordos_vencidos then
      tipocert := 2;
    else
      tipocert := 1;
    end if;
  end if;
  return next;
end
$$ language plpgsql stable;
