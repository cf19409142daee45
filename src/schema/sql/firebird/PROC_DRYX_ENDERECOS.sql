set term ^ ;

-- The street address of a code: below 90,000,000 a street of the technical
-- register; from 90,000,000 to 99,999,999 a person's address (id = code -
-- 90,000,000); above, an address outside the municipality. No row when the
-- code names nothing.
create or alter procedure PROC_DRYX_ENDERECOS (COD_LOGRA integer)
returns (CODIGO integer, PREFIXO char(8), TITULO char(8), NOME char(60), BAIRRO char(30),
         DES_PREFIXO char(60), DES_TITULO char(60), CIDADE char(60), ESTADO char(2),
         COD_TP_LOGRA integer, CODIGO_MUNICIPIO char(7), ID_MUNICIPIO integer, CODIGO_TJRJ integer)
as
begin
  if (COD_LOGRA is null) then
    exit;
  if (COD_LOGRA < 90000000) then
  begin
    select first 1 L.REFERENCIAL, substring(L.L003 from 1 for 8), substring(L.L002 from 1 for 8),
           substring(L.L004 from 1 for 60), substring(B.B001 from 1 for 30),
           substring(T26.DESCRICAO from 1 for 60), substring(T27.DESCRICAO from 1 for 60), L.L008
      from DRYX_LOGRA L
      left join DRYX_BAIRROS B on B.B000 = L.L005
      left join UVE_TABELAS_DESCRITIVAS T26 on T26.ID = 26 and T26.CHAVE = cast(L.L008 as varchar(11))
      left join UVE_TABELAS_DESCRITIVAS T27 on T27.ID = 27 and T27.CHAVE = trim(L.L002)
     where L.REFERENCIAL = :COD_LOGRA
      into :CODIGO, :PREFIXO, :TITULO, :NOME, :BAIRRO, :DES_PREFIXO, :DES_TITULO, :COD_TP_LOGRA;
    if (row_count = 0) then
      exit;
    -- The city, state and codes of the client's own municipality.
    select first 1 substring(M.NOME_MUNICIPIO from 1 for 60), M.UF,
           substring(cast(M.ID_MUNICIPIO as varchar(11)) from 1 for 7), M.ID_MUNICIPIO, M.CODIGO_TJRJ
      from UVE_CLIENTES C
      join UVE_MUNICIPIOS M on M.CODIGO_MUNICIPIO = C.CODIGO_MUNICIPIO
      into :CIDADE, :ESTADO, :CODIGO_MUNICIPIO, :ID_MUNICIPIO, :CODIGO_TJRJ;
    suspend;
  end
  else if (COD_LOGRA <= 99999999) then
  begin
    select first 1 :COD_LOGRA, substring(TL.DS_TP_LOGRADOURO from 1 for 8), substring(E.DS_LOGRADOURO from 1 for 60),
           substring(E.BAIRRO from 1 for 30), substring(TL.DS_TP_LOGRADOURO from 1 for 60),
           substring(M.DS_MUNICIPIO from 1 for 60), ES.UF, E.ID_TP_LOGRADOURO, E.ID_MUNICIPIO
      from ROJ_ENDERECO E
      left join ROJ_TP_LOGRADOURO TL on TL.ID_TP_LOGRADOURO = E.ID_TP_LOGRADOURO
      left join ROJ_MUNICIPIO M on M.ID_MUNICIPIO = E.ID_MUNICIPIO
      left join ROJ_ESTADO ES on ES.ID_ESTADO = M.ID_ESTADO
     where E.ID_ENDERECO = :COD_LOGRA - 90000000
      into :CODIGO, :PREFIXO, :NOME, :BAIRRO, :DES_PREFIXO, :CIDADE, :ESTADO, :COD_TP_LOGRA, :ID_MUNICIPIO;
    if (row_count > 0) then
      suspend;
  end
  else
  begin
    select first 1 E.E000, substring(E.E001 from 1 for 8), substring(E.E002 from 1 for 8),
           substring(E.E003 from 1 for 60), substring(E.E006 from 1 for 30),
           substring(T26.DESCRICAO from 1 for 60), substring(T27.DESCRICAO from 1 for 60),
           substring(M.DS_MUNICIPIO from 1 for 60), E.E008, E.E009,
           substring(trim(E.E007) from 1 for 7), M.ID_MUNICIPIO, UM.CODIGO_TJRJ
      from DRYX_ENDERECOS E
      left join UVE_TABELAS_DESCRITIVAS T26 on T26.ID = 26 and T26.CHAVE = cast(E.E009 as varchar(11))
      left join UVE_TABELAS_DESCRITIVAS T27 on T27.ID = 27 and T27.CHAVE = trim(E.E002)
      left join ROJ_MUNICIPIO M on cast(M.ID_MUNICIPIO as varchar(11)) = trim(E.E007)
      left join UVE_MUNICIPIOS UM on UM.ID_MUNICIPIO = M.ID_MUNICIPIO
     where E.E000 = :COD_LOGRA
      into :CODIGO, :PREFIXO, :TITULO, :NOME, :BAIRRO, :DES_PREFIXO, :DES_TITULO, :CIDADE, :ESTADO,
           :COD_TP_LOGRA, :CODIGO_MUNICIPIO, :ID_MUNICIPIO, :CODIGO_TJRJ;
    if (row_count > 0) then
      suspend;
  end
end^

set term ; ^
