-- The overdue services-tax debt that the predecessor of a successor
-- business left: the active succession (ST_SUCESSAO 1) whose successor
-- (REF_MOB_SUCESSOR) is the business of the inscription names the
-- predecessor (REF_MOB_ANTECESSOR); its instalments of the tribute of the
-- parameter SUCTRIB, carnê status 2 to 5, instalment status 0, 3 or 7,
-- number above 0, due before now, not of voluntary payment, are summed and
-- counted.
create or replace function get_debito_antecessor(p_sucessor varchar)
returns table (r_deb_ponf double precision, r_parcdeb_fat integer) as $$
declare
  v_tributo varchar;
begin
  select r_valor into v_tributo from parametrovalor('SUCTRIB', 'PONF', '', '');
  select coalesce(sum(p.valor), 0), count(p.referencial) into r_deb_ponf, r_parcdeb_fat
    from naq_sucessao s
    join dryx_mobiliario suc on suc.referencial = s.ref_mob_sucessor
    join ponf_dados_anuais d on d.referencial_mobiliario = s.ref_mob_antecessor
    join ponf_carnes c on c.referencial_dados = d.referencial
    join ponf_parcelas p on p.referencial_carne = c.referencial
   where suc.m000 = trim(p_sucessor) and s.st_sucessao = 1
     and c.tributo = v_tributo and c.status > 1 and c.status < 6
     and p.status in (0, 3, 7) and p.parcela > 0 and p.vencimento < localtimestamp
     and coalesce((select td.pag_voluntario from zeq_tributos_detalhes td
                    where td.tributo = c.tributo order by td.competencia desc limit 1), 'N') = 'N';
  return next;
end
$$ language plpgsql stable;
