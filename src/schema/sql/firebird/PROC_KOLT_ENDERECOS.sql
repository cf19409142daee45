set term ^ ;

-- The main and delivery addresses of a process party, by the key of its
-- origin and the module: a property (IPTU, BLQ) by its inscription, a
-- business (PONF) by its inscription, else the person that the filter
-- !WEXL picks (set by the installer). The delivery address is the
-- register's own when its street is filled, else the main one.
create or alter procedure PROC_KOLT_ENDERECOS (CHAVE char(20), MODULO char(4))
returns (INSCR_ORIGEM char(20), CODIGO_LOGRA_PRINCIPAL integer, ENDERECO_PRINCIPAL char(250),
         NUMERO_PRINCIPAL char(10), COMPLEMENTO_PRINCIPAL char(40), BAIRRO_PRINCIPAL char(60),
         CIDADE_PRINCIPAL char(200), CEP_PRINCIPAL char(8), ESTADO_PRINCIPAL char(2), ENDERECO_ENTREGA char(250),
         NUMERO_ENTREGA char(20), COMPLEMENTO_ENTREGA char(40), BAIRRO_ENTREGA char(60), CIDADE_ENTREGA char(200),
         CEP_ENTREGA char(8), ESTADO_ENTREGA char(2), CODIGO_TJRJ integer)
as
declare variable RUA_ENTREGA varchar(130);
declare variable ID_PESSOA integer;
declare variable ID_ENDERECO integer;
declare variable ID_ENTREGA integer;
begin
  RUA_ENTREGA = null;
  if (MODULO in ('IPTU', 'BLQ')) then
  begin
    select first 1 I.I000, I.I002, substring(I.I007 from 1 for 10), I.I008, I.I010,
           trim(coalesce(I.I022 || ' ', '') || coalesce(I.I023 || ' ', '') || coalesce(I.I024, '')),
           I.I025, I.I026, I.I027, I.I028, I.I030
      from DRYX_IMOVEIS I where I.I000 = trim(:CHAVE)
      into :INSCR_ORIGEM, :CODIGO_LOGRA_PRINCIPAL, :NUMERO_PRINCIPAL, :COMPLEMENTO_PRINCIPAL, :CEP_PRINCIPAL,
           :RUA_ENTREGA, :NUMERO_ENTREGA, :COMPLEMENTO_ENTREGA, :BAIRRO_ENTREGA, :CIDADE_ENTREGA, :CEP_ENTREGA;
    if (row_count = 0) then
      exit;
  end
  else if (MODULO = 'PONF') then
  begin
    select first 1 M.M000, M.M015, M.M019, M.M020, M.M022,
           trim(coalesce(M.M026 || ' ', '') || coalesce(M.M027 || ' ', '') || coalesce(M.M028, '')),
           M.M029, M.M030, M.M031, M.M032, M.M033
      from DRYX_MOBILIARIO M where M.M000 = trim(:CHAVE)
      into :INSCR_ORIGEM, :CODIGO_LOGRA_PRINCIPAL, :NUMERO_PRINCIPAL, :COMPLEMENTO_PRINCIPAL, :CEP_PRINCIPAL,
           :RUA_ENTREGA, :NUMERO_ENTREGA, :COMPLEMENTO_ENTREGA, :BAIRRO_ENTREGA, :CIDADE_ENTREGA, :CEP_ENTREGA;
    if (row_count = 0) then
      exit;
  end
  else
  begin
    select first 1 P.ID_PESSOA from ROJ_PESSOA P !WEXL into :ID_PESSOA;
    if (ID_PESSOA is null) then
      exit;
    INSCR_ORIGEM = ID_PESSOA;
    select first 1 E.ID_ENDERECO, E.NR_ENDERECO, E.COMPLEMENTO, E.CEP from ROJ_ENDERECO E
     where E.ID_PESSOA = :ID_PESSOA and E.PRINCIPAL = 1 order by E.ID_ENDERECO
      into :ID_ENDERECO, :NUMERO_PRINCIPAL, :COMPLEMENTO_PRINCIPAL, :CEP_PRINCIPAL;
    CODIGO_LOGRA_PRINCIPAL = ID_ENDERECO + 90000000;
    select first 1 E.ID_ENDERECO, E.NR_ENDERECO, E.COMPLEMENTO, E.CEP from ROJ_ENDERECO E
     where E.ID_PESSOA = :ID_PESSOA and E.PRINCIPAL = 0 and E.ENTREGA = 1 order by E.ID_ENDERECO
      into :ID_ENTREGA, :NUMERO_ENTREGA, :COMPLEMENTO_ENTREGA, :CEP_ENTREGA;
    if (ID_ENTREGA is not null) then
      select substring(trim(coalesce(trim(A.DES_PREFIXO) || ' ', '') || trim(A.NOME)) from 1 for 250), A.BAIRRO,
             A.CIDADE, A.ESTADO
        from PROC_DRYX_ENDERECOS(:ID_ENTREGA + 90000000) A
        into :ENDERECO_ENTREGA, :BAIRRO_ENTREGA, :CIDADE_ENTREGA, :ESTADO_ENTREGA;
  end

  select substring(trim(coalesce(trim(A.DES_PREFIXO) || ' ', '') || coalesce(trim(A.TITULO) || ' ', '')
                        || trim(A.NOME)) from 1 for 250),
         A.BAIRRO, A.CIDADE, A.ESTADO, A.CODIGO_TJRJ
    from PROC_DRYX_ENDERECOS(:CODIGO_LOGRA_PRINCIPAL) A
    into :ENDERECO_PRINCIPAL, :BAIRRO_PRINCIPAL, :CIDADE_PRINCIPAL, :ESTADO_PRINCIPAL, :CODIGO_TJRJ;

  if (RUA_ENTREGA is not null and RUA_ENTREGA <> '') then
  begin
    ENDERECO_ENTREGA = RUA_ENTREGA;
    ESTADO_ENTREGA = coalesce(ESTADO_ENTREGA, ESTADO_PRINCIPAL);
  end
  else if (ENDERECO_ENTREGA is null) then
  begin
    ENDERECO_ENTREGA = ENDERECO_PRINCIPAL;
    NUMERO_ENTREGA = NUMERO_PRINCIPAL;
    COMPLEMENTO_ENTREGA = COMPLEMENTO_PRINCIPAL;
    BAIRRO_ENTREGA = BAIRRO_PRINCIPAL;
    CIDADE_ENTREGA = CIDADE_PRINCIPAL;
    CEP_ENTREGA = CEP_PRINCIPAL;
    ESTADO_ENTREGA = ESTADO_PRINCIPAL;
  end
  suspend;
end^

set term ; ^
