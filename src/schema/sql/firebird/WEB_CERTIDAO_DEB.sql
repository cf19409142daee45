set term ^ ;

-- The debt certificate of an inscription (MODULO names IPTU, PONF and/or
-- ZOC) or of a person (MODULO 'PESSOA', DEVEDOR the person) at DATA_REF.
-- An instalment is overdue when its working due date falls before DATA_REF
-- less the tolerance days (parameter TOLERAR of KOLT). TIPOCERT: 0
-- negative, 1 positive, 2 positive with negative effect. One row.
create or alter procedure WEB_CERTIDAO_DEB (MODULO varchar(20), INSCR varchar(20), DEVEDOR integer,
                                            DATA_REF timestamp)
returns (TIPOCERT integer, VALOR double precision, COD_PROP integer, PROP varchar(100), PREFIXO varchar(10),
         TITULO varchar(10), LOGRA varchar(60), N_IMOVEL varchar(10), COMPLEM varchar(30), BAIRRO varchar(36),
         CEP varchar(8), QUADRA varchar(50), LOTE varchar(20), COD_COMPR integer, COMPR varchar(100),
         COD_LOG integer, ATIVIDADE varchar(100), DEB_IPTU double precision, DEB_BLQ double precision,
         DEB_PONF double precision, DEB_KOLT double precision, DEB_ZOC double precision,
         DEB_ZOC_KOLT double precision, DEB_KOLT_SUSPENSA double precision, DEB_KOLT_NAO_VENCIDO double precision)
as
declare variable SUCCERTD integer;
declare variable TOLERAR integer;
declare variable POSEFNEG char(1);
declare variable DBTOIMOB char(1);
declare variable DBTOMOBI char(1);
declare variable DEBTOZOC char(1);
declare variable CPPARVEN char(1);
declare variable DEBISSPP char(1);
declare variable CORTE timestamp;
declare variable PESSOA integer;
declare variable REF_IMOVEL integer;
declare variable REF_MOB integer;
declare variable DEVEDOR_ZOC integer;
declare variable PARC_PONF integer;
declare variable DEB_ANTECESSOR double precision;
declare variable PARC_ANTECESSOR integer;
declare variable ZOC_NAO_VENCIDO double precision;
declare variable ABERTAS double precision;
declare variable ACORDOS_VENCIDOS double precision;
declare variable ACORDOS_NAO_VENCIDOS double precision;
declare variable SQL_QUADRA varchar(4000);
begin
  -- 1. Parameters and the cut-off date.
  select cast(R_VALOR as integer) from PARAMETROVALOR('SUCCERTD', 'PONF', '', '0') into :SUCCERTD;
  select cast(R_VALOR as integer) from PARAMETROVALOR('TOLERAR', 'KOLT', '', '0') into :TOLERAR;
  select upper(R_VALOR) from PARAMETROVALOR('POSEFNEG', 'KOLT', '', 'N') into :POSEFNEG;
  select upper(R_VALOR) from PARAMETROVALOR('DBTOIMOB', 'KOLT', '', 'S') into :DBTOIMOB;
  select upper(R_VALOR) from PARAMETROVALOR('DBTOMOBI', 'KOLT', '', 'S') into :DBTOMOBI;
  select upper(R_VALOR) from PARAMETROVALOR('DEBTOZOC', 'KOLT', '', 'S') into :DEBTOZOC;
  select upper(R_VALOR) from PARAMETROVALOR('CPPARVEN', 'KOLT', '', 'N') into :CPPARVEN;
  select upper(R_VALOR) from PARAMETROVALOR('DEBISSPP', 'KOLT', '', 'N') into :DEBISSPP;
  if (DBTOIMOB is distinct from 'N') then DBTOIMOB = 'S';
  if (DBTOMOBI is distinct from 'N') then DBTOMOBI = 'S';
  if (DEBTOZOC is distinct from 'N') then DEBTOZOC = 'S';
  CORTE = dateadd(-coalesce(TOLERAR, 0) day to coalesce(DATA_REF, current_timestamp));
  PESSOA = iif(upper(trim(MODULO)) = 'PESSOA', 1, 0);
  DEVEDOR = coalesce(DEVEDOR, 0);
  INSCR = trim(INSCR);
  DEB_IPTU = 0; DEB_BLQ = 0; DEB_PONF = 0; DEB_KOLT = 0; DEB_ZOC = 0; DEB_ZOC_KOLT = 0;
  DEB_KOLT_SUSPENSA = 0; DEB_KOLT_NAO_VENCIDO = 0; ZOC_NAO_VENCIDO = 0; PARC_PONF = 0;

  -- 2. Property tax and improvement contributions.
  if (position('IPTU' in MODULO) > 0 or PESSOA = 1) then
  begin
    if (PESSOA = 0) then
    begin
      select first 1 I.REFERENCIAL, I.I001, I.I005, I.I002, substring(I.I007 from 1 for 10),
             substring(I.I008 from 1 for 30), I.I010, I.I006
        from DRYX_IMOVEIS I where I.I000 = :INSCR
        into :REF_IMOVEL, :COD_PROP, :COD_COMPR, :COD_LOG, :N_IMOVEL, :COMPLEM, :CEP, :LOTE;
      select first 1 substring(P.NOME_RAZAO from 1 for 100) from ROJ_PESSOA P where P.ID_PESSOA = :COD_PROP into :PROP;
      select first 1 substring(P.NOME_RAZAO from 1 for 100) from ROJ_PESSOA P where P.ID_PESSOA = :COD_COMPR into :COMPR;
      select first 1 substring(trim(A.DES_PREFIXO) from 1 for 10), substring(trim(A.TITULO) from 1 for 10),
             substring(trim(A.NOME) from 1 for 60), substring(trim(A.BAIRRO) from 1 for 36)
        from PROC_DRYX_ENDERECOS(:COD_LOG) A
        into :PREFIXO, :TITULO, :LOGRA, :BAIRRO;
      -- The block is what the dictionary's query of field I003 answers,
      -- run with the property's values bound; without it, no block.
      begin
        SQL_QUADRA = null;
        execute statement 'select first 1 TE_PARAMETROS from UVE_DICIONARIO_DADOS '
                       || 'where upper(TABELA) = ''DRYX_IMOVEIS'' and upper(CAMPO) = ''I003'''
          into :SQL_QUADRA;
        if (SQL_QUADRA starting with ';') then
          SQL_QUADRA = substring(SQL_QUADRA from position(';', SQL_QUADRA, 2) + 1);
        -- Every named parameter must be used: the query is wrapped in one
        -- that names the three.
        if (trim(coalesce(SQL_QUADRA, '')) <> '') then
          execute statement ('select first 1 Q.* from (' || SQL_QUADRA || ') Q '
                             || 'where (cast(:I002 as integer) is null or 1 = 1) '
                             || 'and (cast(:I000 as varchar(20)) is null or 1 = 1) '
                             || 'and (cast(:REFERENCIAL as integer) is null or 1 = 1)')
            (I002 := :COD_LOG, I000 := :INSCR, REFERENCIAL := :REF_IMOVEL)
            into :QUADRA;
        when any do
          QUADRA = null;
      end
    end
    select coalesce(sum(P.VALOR), 0)
      from IPTU_CARNES C
      join IPTU_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where ((:PESSOA = 0 and C.REFERENCIAL_DADOS = :REF_IMOVEL)
            or (:PESSOA = 1 and C.REFERENCIAL_DADOS in (select I.REFERENCIAL from DRYX_IMOVEIS I where I.I001 = :DEVEDOR)))
       and (:DEVEDOR <= 0 or C.DEVEDOR = :DEVEDOR)
       and C.STATUS > 1 and C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
       and coalesce((select first 1 TD.PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES TD
                      where TD.TRIBUTO = C.TRIBUTO order by TD.COMPETENCIA desc), 'N') = 'N'
       and (select D.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) D) < :CORTE
      into :DEB_IPTU;
    select coalesce(sum(P.VALOR), 0)
      from BLQ_CADASTRO B
      join BLQ_CARNES C on C.REFERENCIAL_DADOS = B.REFERENCIAL
      join BLQ_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where ((:PESSOA = 0 and B.REFERENCIAL_IMOVEL = :REF_IMOVEL)
            or (:PESSOA = 1 and B.REFERENCIAL_IMOVEL in (select I.REFERENCIAL from DRYX_IMOVEIS I where I.I001 = :DEVEDOR)))
       and (:DEVEDOR <= 0 or C.DEVEDOR = :DEVEDOR)
       and C.STATUS > 1 and C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
       and coalesce((select first 1 TD.PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES TD
                      where TD.TRIBUTO = C.TRIBUTO order by TD.COMPETENCIA desc), 'N') = 'N'
       and P.VENCIMENTO < :CORTE
      into :DEB_BLQ;
    if (DBTOIMOB <> 'S') then
      DEB_IPTU = 0;
  end

  -- 3. Services tax, with the predecessor's debt of a successor business.
  if (position('PONF' in MODULO) > 0 or PESSOA = 1) then
  begin
    if (PESSOA = 0) then
    begin
      select first 1 M.REFERENCIAL, M.M002, M.M001, M.M015, substring(M.M019 from 1 for 10),
             substring(M.M020 from 1 for 30), M.M022
        from DRYX_MOBILIARIO M where M.M000 = :INSCR
        into :REF_MOB, :COD_PROP, :COD_COMPR, :COD_LOG, :N_IMOVEL, :COMPLEM, :CEP;
      select first 1 substring(P.NOME_RAZAO from 1 for 100) from ROJ_PESSOA P where P.ID_PESSOA = :COD_PROP into :PROP;
      select first 1 substring(P.NOME_RAZAO from 1 for 100) from ROJ_PESSOA P where P.ID_PESSOA = :COD_COMPR into :COMPR;
      select first 1 substring(trim(A.DES_PREFIXO) from 1 for 10), substring(trim(A.TITULO) from 1 for 10),
             substring(trim(A.NOME) from 1 for 60), substring(trim(A.BAIRRO) from 1 for 36)
        from PROC_DRYX_ENDERECOS(:COD_LOG) A
        into :PREFIXO, :TITULO, :LOGRA, :BAIRRO;
      select first 1 substring(S.DESCRICAO from 1 for 100) from PONF_SUB_ATIVIDADES S
       where S.REFERENCIAL_MOB = :REF_MOB order by S.COMPETENCIA desc
        into :ATIVIDADE;
    end
    select coalesce(sum(P.VALOR), 0), count(P.REFERENCIAL)
      from DRYX_MOBILIARIO M
      join PONF_DADOS_ANUAIS D on D.REFERENCIAL_MOBILIARIO = M.REFERENCIAL
      join PONF_CARNES C on C.REFERENCIAL_DADOS = D.REFERENCIAL
      join PONF_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where ((:PESSOA = 0 and M.REFERENCIAL = :REF_MOB) or (:PESSOA = 1 and (M.M002 = :DEVEDOR or M.M001 = :DEVEDOR)))
       and C.STATUS > 1 and C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
       and coalesce((select first 1 TD.PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES TD
                      where TD.TRIBUTO = C.TRIBUTO order by TD.COMPETENCIA desc), 'N') = 'N'
       and (select D2.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) D2) < :CORTE
       and P.VALOR > (select cast(V.R_VALOR as double precision)
                        from PARAMETROVALOR('VLMINBOL', 'PONF', C.COMPETENCIA, '0') V)
      into :DEB_PONF, :PARC_PONF;
    if (coalesce(SUCCERTD, 0) > 0 and PESSOA = 0) then
    begin
      select R_DEB_PONF, R_PARCDEB_FAT from GET_DEBITO_ANTECESSOR(:INSCR) into :DEB_ANTECESSOR, :PARC_ANTECESSOR;
      DEB_PONF = DEB_PONF + coalesce(DEB_ANTECESSOR, 0);
      PARC_PONF = PARC_PONF + coalesce(PARC_ANTECESSOR, 0);
    end
    if (DBTOMOBI <> 'S') then
      DEB_PONF = 0;
  end

  -- 4. Public prices, of the property's owner, the business's company or
  -- the key itself.
  if (position('ZOC' in MODULO) > 0 or PESSOA = 1 or DEBISSPP = 'S') then
  begin
    if (PESSOA = 1) then
      DEVEDOR_ZOC = DEVEDOR;
    else if (REF_IMOVEL is not null) then
      select I.I001 from DRYX_IMOVEIS I where I.REFERENCIAL = :REF_IMOVEL into :DEVEDOR_ZOC;
    else if (REF_MOB is not null) then
      select M.M001 from DRYX_MOBILIARIO M where M.REFERENCIAL = :REF_MOB into :DEVEDOR_ZOC;
    else if (INSCR similar to '[0-9]+') then
      DEVEDOR_ZOC = cast(INSCR as integer);
    select coalesce(sum(P.VALOR), 0)
      from ZOC_CARNES C
      join ZOC_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where C.DEVEDOR = :DEVEDOR_ZOC
       and C.STATUS > 1 and C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
       and coalesce((select first 1 TD.PAG_VOLUNTARIO from ZEQ_TRIBUTOS_DETALHES TD
                      where TD.TRIBUTO = C.TRIBUTO order by TD.COMPETENCIA desc), 'N') = 'N'
       and (select D.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) D) < :CORTE
      into :DEB_ZOC;
    select coalesce(sum(D.D010), 0) from KOLT_LDIVIDA D
     where D.D001 = 'ZOC' and D.D011 = :DEVEDOR_ZOC and D.D029 = 0
      into :DEB_ZOC_KOLT;
    select coalesce(sum(iif((select DU.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) DU) < :CORTE, P.VALOR, 0)), 0),
           coalesce(sum(iif((select DU.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) DU) < :CORTE, 0, P.VALOR)), 0)
      from KOLT_CARNES C
      join KOLT_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where C.REFERENCIAL in (select D.D012 from KOLT_LDIVIDA D
                              where D.D001 = 'ZOC' and D.D011 = :DEVEDOR_ZOC and D.D029 = 1)
       and C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
      into :ACORDOS_VENCIDOS, :ZOC_NAO_VENCIDO;
    DEB_ZOC_KOLT = DEB_ZOC_KOLT + ACORDOS_VENCIDOS;
    if (DEBTOZOC <> 'S') then
      DEB_ZOC = 0;
  end

  -- 5. Register debts of the inscription (origin named in MODULO; BLQ with
  -- IPTU) or of the person: open or in agreement, and suspended apart.
  select coalesce(sum(iif(D.D029 in (0, 1), D.D010, 0)), 0), coalesce(sum(iif(D.D029 = 6, D.D010, 0)), 0)
    from KOLT_LDIVIDA D
   where ((:PESSOA = 1 and D.D011 = :DEVEDOR)
          or (:PESSOA = 0 and D.D019 = :INSCR
              and (position(trim(D.D001) in :MODULO) > 0 or (D.D001 = 'BLQ' and position('IPTU' in :MODULO) > 0))
              and (:DEVEDOR <= 0 or D.D011 = :DEVEDOR)))
    into :DEB_KOLT, :DEB_KOLT_SUSPENSA;
  if (PESSOA = 1) then
    select first 1 P.ID_PESSOA, substring(P.NOME_RAZAO from 1 for 100), substring(P.LOGRADOURO from 1 for 60),
           substring(P.NUMERO from 1 for 10), substring(P.COMPLEMENTO from 1 for 30),
           substring(P.BAIRRO from 1 for 36), substring(P.CEP from 1 for 8)
      from ROJ_PESSOA_VIEW P where P.ID_PESSOA = :DEVEDOR
      into :COD_PROP, :PROP, :LOGRA, :N_IMOVEL, :COMPLEM, :BAIRRO, :CEP;
  else if (DEVEDOR > 0 or position('ZOC' in MODULO) > 0) then
  begin
    COD_PROP = iif(DEVEDOR > 0, DEVEDOR, DEVEDOR_ZOC);
    select first 1 substring(P.NOME_RAZAO from 1 for 100) from ROJ_PESSOA P where P.ID_PESSOA = :COD_PROP into :PROP;
  end

  -- 6. The decision.
  if (DEB_ZOC_KOLT + DEB_KOLT + DEB_IPTU + DEB_PONF + DEB_BLQ + DEB_ZOC = 0 and PARC_PONF = 0) then
  begin
    if (POSEFNEG = 'S' and DEB_KOLT_SUSPENSA > 0) then
    begin
      TIPOCERT = 2;
      VALOR = DEB_KOLT_SUSPENSA;
    end
    else
    begin
      TIPOCERT = 0;
      VALOR = 0;
    end
  end
  else if (DEB_KOLT = 0) then
  begin
    VALOR = DEB_IPTU + DEB_PONF + DEB_BLQ + DEB_ZOC;
    DEB_KOLT = DEB_ZOC_KOLT;
    TIPOCERT = 1;
  end
  else
  begin
    -- Open debts without agreement, and the instalments of their
    -- agreements and of the agreements that replaced those.
    select coalesce(sum(D.D010), 0) from KOLT_LDIVIDA D
     where D.D029 = 0
       and ((:PESSOA = 1 and D.D011 = :DEVEDOR)
            or (:PESSOA = 0 and D.D019 = :INSCR
                and (position(trim(D.D001) in :MODULO) > 0 or (D.D001 = 'BLQ' and position('IPTU' in :MODULO) > 0))
                and (:DEVEDOR <= 0 or D.D011 = :DEVEDOR)))
      into :ABERTAS;
    select coalesce(sum(iif((select DU.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) DU) < :CORTE, P.VALOR, 0)), 0),
           coalesce(sum(iif((select DU.PROX_DIA_UTIL from DIAUTIL(P.VENCIMENTO, 0) DU) < :CORTE, 0, P.VALOR)), 0)
      from KOLT_CARNES C
      join KOLT_PARCELAS P on P.REFERENCIAL_CARNE = C.REFERENCIAL
     where C.STATUS < 6 and P.STATUS in (0, 3, 7) and P.PARCELA > 0
       and (C.REFERENCIAL in (select D.D012 from KOLT_LDIVIDA D
                               where D.D029 = 1
                                 and ((:PESSOA = 1 and D.D011 = :DEVEDOR)
                                      or (:PESSOA = 0 and D.D019 = :INSCR
                                          and (position(trim(D.D001) in :MODULO) > 0
                                               or (D.D001 = 'BLQ' and position('IPTU' in :MODULO) > 0))
                                          and (:DEVEDOR <= 0 or D.D011 = :DEVEDOR))))
            or C.CARNE_ANTERIOR in (select D.D012 from KOLT_LDIVIDA D
                                     where D.D029 = 1
                                       and ((:PESSOA = 1 and D.D011 = :DEVEDOR)
                                            or (:PESSOA = 0 and D.D019 = :INSCR
                                                and (position(trim(D.D001) in :MODULO) > 0
                                                     or (D.D001 = 'BLQ' and position('IPTU' in :MODULO) > 0))
                                                and (:DEVEDOR <= 0 or D.D011 = :DEVEDOR)))))
      into :ACORDOS_VENCIDOS, :ACORDOS_NAO_VENCIDOS;
    DEB_KOLT = ABERTAS + ACORDOS_VENCIDOS + DEB_ZOC_KOLT;
    DEB_KOLT_NAO_VENCIDO = ZOC_NAO_VENCIDO + ACORDOS_NAO_VENCIDOS;
    -- DEB_ZOC_KOLT is inside DEB_KOLT already: it is counted once.
    VALOR = DEB_KOLT + DEB_IPTU + DEB_PONF + DEB_BLQ + DEB_ZOC;
    if (DEB_KOLT = 0) then
    begin
      if (VALOR > 0 or PARC_PONF > 0) then
        TIPOCERT = 1;
      else if (POSEFNEG = 'S') then
        TIPOCERT = 2;
      else if (DEB_KOLT_NAO_VENCIDO > 0) then
        TIPOCERT = 1;
      else
        TIPOCERT = 0;
    end
    else if (POSEFNEG = 'S' and CPPARVEN = 'N' and DEB_KOLT = ACORDOS_VENCIDOS) then
      TIPOCERT = 2;
    else
      TIPOCERT = 1;
  end
  suspend;
end^

set term ; ^
