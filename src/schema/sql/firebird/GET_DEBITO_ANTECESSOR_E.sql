set term ^ ;

-- The overdue services-tax debt that the predecessor of a successor
-- business left: the active succession (ST_SUCESSAO 1) whose successor
-- (REF_MOB_SUCESSOR) is the business of the inscription names the
-- predecessor (REF_MOB_ANTECESSOR); its instalments of the tribute of the
-- parameter SUCTRIB, carnê status 2 to 5, instalment status 0, 3 or 7,
-- number above 0, due before now, not of voluntary payment, are summed and
-- counted.
create or alter procedure GET_DEBITO_ANTECESSOR (P_SUCESSOR varchar(20))
returns (R_DEB_PONF double precision, R_PARCDEB_FAT integer)
as
declare variable TRIBUTO varchar(200);
begin
  select R_VALOR from PARAMETROVALOR('SUCTRIB', 'PONF', '', '') into :TRIBUTO;
  select coalesce(sum(P.VALOR), 0), count(P.REFERENCIAL)
    from NAQ_SUCESSAO S
    join DRYX_MOBILIARIO SUC on SUC.REFERENCIAL = S.REF_MOB_SUCESSOR
    join PONF_DADOS_ANUAIS D on D.REFERENCIAL_MOBILIARIO = S.REF_MOB_ANTECESSOR
    join PONF_CARNES C on C.REFERENCIAL_DADOS = D.REFERENCIAL
    join PONF_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
   where SUC.M000 = trim(:P_SUCESSOR) and S.ST_SUCESSAO = 1
     and C.TRIBUTO = :TRIBUTO and C.STATUS > 1 and C.STATUS < 6
     and P.STATUS in (0, 3, 7) and P.PARCELA > 0 and P.VENCIMENTO < current_timestamp
     and coalesce((select first 1 TD.PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES TD
                    where TD.TRIBUTO = C.TRIBUTO order by TD.COMPETENCIA desc), 'N') = 'N'
    into :R_DEB_PONF, :R_PARCDEB_FAT;
  suspend;
end^

set term ; ^
