set term ^ ;

-- What the taxpayer search of the shared person register reads beyond the
-- person tables: the text-into-mask procedure of the suite, and the
-- suite's person view.
-- Firebird form: SQL dialect 1 database, WIN1252; no DATE/TIME columns.

-- One row: RESULT is TEXTO laid into MASCARA, each '0' of the mask taking
-- the next character of the text and every other character of the mask
-- kept as it stands ('52998224725' and '000.000.000-00' give
-- '529.982.247-25'). The result stops where the text runs out; a null text
-- gives a null RESULT.
create procedure FORMATSTRING (TEXTO varchar(100), MASCARA varchar(100))
returns (RESULT varchar(100))
as
declare variable I integer;
declare variable J integer;
declare variable C char(1);
begin
  RESULT = null;
  if (TEXTO is not null) then
  begin
    RESULT = '';
    I = 1;
    J = 1;
    while (I <= char_length(MASCARA) and J <= char_length(TEXTO)) do
    begin
      C = substring(MASCARA from I for 1);
      if (C = '0') then
      begin
        RESULT = RESULT || substring(TEXTO from J for 1);
        J = J + 1;
      end
      else
        RESULT = RESULT || C;
      I = I + 1;
    end
  end
  suspend;
end^

set term ; ^

-- A person with the document and the main address: what the suite's
-- services show of one. DOCUMENTO_FORMATADO is read from where the document
-- is kept: the CPF of a natural person and the CNPJ of a legal one, laid
-- into their masks, else the special code. The main address is the lowest
-- principal one.
create view ROJ_PESSOA_VIEW (ID_PESSOA, ID_TP_ENTIDADE, NOME_RAZAO, DOCUMENTO_FORMATADO, LOGRADOURO, NUMERO,
                             COMPLEMENTO, BAIRRO, CEP, CIDADE, UF) as
select P.ID_PESSOA, P.ID_TP_ENTIDADE, P.NOME_RAZAO,
       cast(case P.ID_TP_ENTIDADE
              when 1 then (select FJ.RESULT from FORMATSTRING(J.CNPJ, '00.000.000/0000-00') FJ)
              when 2 then (select FF.RESULT from FORMATSTRING(F.CPF, '000.000.000-00') FF)
              else P.CD_ESPECIAL
            end as varchar(20)),
       cast(trim(coalesce(TL.DS_TP_LOGRADOURO || ' ', '') || coalesce(E.DS_LOGRADOURO, '')) as varchar(131)),
       E.NR_ENDERECO, E.COMPLEMENTO, E.BAIRRO, E.CEP, M.DS_MUNICIPIO, ES.UF
  from ROJ_PESSOA P
  left join ROJ_PESSOA_FISICA F on F.ID_PESSOA_FISICA = P.ID_PESSOA_FISICA
  left join ROJ_PESSOA_JURIDICA J on J.ID_PESSOA_JURIDICA = P.ID_PESSOA_JURIDICA
  left join ROJ_ENDERECO E on E.ID_ENDERECO = (select min(E2.ID_ENDERECO) from ROJ_ENDERECO E2
                                                where E2.ID_PESSOA = P.ID_PESSOA and E2.PRINCIPAL = 1)
  left join ROJ_TP_LOGRADOURO TL on TL.ID_TP_LOGRADOURO = E.ID_TP_LOGRADOURO
  left join ROJ_MUNICIPIO M on M.ID_MUNICIPIO = E.ID_MUNICIPIO
  left join ROJ_ESTADO ES on ES.ID_ESTADO = M.ID_ESTADO;
