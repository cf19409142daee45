-- Revenue classifications with their accounts, tributes and chart-of-
-- accounts codes, for the suite's services: the tributes of the modules
-- with a chart of accounts (the account at its latest competence, of type
-- up to 2), the public prices (the account is a price of the list), and the
-- catch-all rows of account -999999.
create or alter view API_CLASSIFICACAO_RECEITA (ID_CLASSIFICACAO_RECEITA, TRIBUTO, CONTA, CP_ANO_CONTA,
    ID_TP_CLASSIFICACAO, MAIOR_ANO, CP_ANO, MODULO, DS_TRIBUTO, NOME_CONTA, DS_CONTA, DS_TP_CLASSIFICACAO,
    CD_PLANO_CONTA, ID_ENTIDADE) as
select CR.ID_CLASSIFICACAO_RECEITA,
       cast(CR.TRIBUTO as char(2) character set WIN1252) collate WIN_PTBR,
       CR.CONTA,
       cast(case when trim(PC.COMPETENCIA) = '' then '0000' else substring(PC.COMPETENCIA from 1 for 4) end
            as char(4) character set WIN1252) collate WIN_PTBR,
       CR.ID_TP_CLASSIFICACAO, CR.MAIOR_ANO, RC.CP_ANO,
       cast(T.MODULO as char(4) character set WIN1252) collate WIN_PTBR,
       cast(T.DESCRICAO as char(35) character set WIN1252) collate WIN_PTBR,
       cast(PC.NOME as char(15) character set WIN1252) collate WIN_PTBR,
       cast(PC.DESCRICAO as char(150) character set WIN1252) collate WIN_PTBR,
       cast(TI.DESCRICAO as char(255) character set WIN1252) collate WIN_PTBR,
       cast(RC.CD_PLANO_CONTA as varchar(30) character set WIN1252) collate WIN_PTBR,
       RC.ID_ENTIDADE
  from ZEQ_CLASSIFICACAO_RECEITA CR
  join ZEQ_TRIBUTOS T on T.TRIBUTO = CR.TRIBUTO and T.MODULO <> 'ZOC'
  join ZEQ_PLANO_CONTAS PC on PC.MODULO = T.MODULO and PC.CONTA = CR.CONTA and PC.TIPO <= 2
   and PC.COMPETENCIA = (select max(PC2.COMPETENCIA) from ZEQ_PLANO_CONTAS PC2
                          where PC2.MODULO = PC.MODULO and PC2.CONTA = PC.CONTA)
  left join ZEQ_CLASSIFICACAO_REC_CONTA RC on RC.ID_CLASSIFICACAO_RECEITA = CR.ID_CLASSIFICACAO_RECEITA
  left join UVE_TABELAS_INTERNAS TI on TI.TIPO = 'ZEQ_CONT' and TI.CHAVE = cast(CR.ID_TP_CLASSIFICACAO as varchar(10))
union all
select CR.ID_CLASSIFICACAO_RECEITA,
       cast(CR.TRIBUTO as char(2) character set WIN1252) collate WIN_PTBR,
       CR.CONTA,
       cast('0000' as char(4) character set WIN1252) collate WIN_PTBR,
       CR.ID_TP_CLASSIFICACAO, CR.MAIOR_ANO, RC.CP_ANO,
       cast(T.MODULO as char(4) character set WIN1252) collate WIN_PTBR,
       cast(T.DESCRICAO as char(35) character set WIN1252) collate WIN_PTBR,
       cast(Z.CODIGO as char(15) character set WIN1252) collate WIN_PTBR,
       cast(Z.DESCRICAO as char(150) character set WIN1252) collate WIN_PTBR,
       cast(TI.DESCRICAO as char(255) character set WIN1252) collate WIN_PTBR,
       cast(RC.CD_PLANO_CONTA as varchar(30) character set WIN1252) collate WIN_PTBR,
       RC.ID_ENTIDADE
  from ZEQ_CLASSIFICACAO_RECEITA CR
  join ZEQ_TRIBUTOS T on T.TRIBUTO = CR.TRIBUTO and T.MODULO = 'ZOC'
  join ZOC_CADASTRO Z on Z.REFERENCIAL = CR.CONTA
  left join ZEQ_CLASSIFICACAO_REC_CONTA RC on RC.ID_CLASSIFICACAO_RECEITA = CR.ID_CLASSIFICACAO_RECEITA
  left join UVE_TABELAS_INTERNAS TI on TI.TIPO = 'ZEQ_CONT' and TI.CHAVE = cast(CR.ID_TP_CLASSIFICACAO as varchar(10))
union all
select CR.ID_CLASSIFICACAO_RECEITA,
       cast(CR.TRIBUTO as char(2) character set WIN1252) collate WIN_PTBR,
       CR.CONTA,
       cast('0000' as char(4) character set WIN1252) collate WIN_PTBR,
       CR.ID_TP_CLASSIFICACAO, CR.MAIOR_ANO, RC.CP_ANO,
       cast('RESI' as char(4) character set WIN1252) collate WIN_PTBR,
       cast('REDÍDUO' as char(35) character set WIN1252) collate WIN_PTBR,
       cast('RESÍDUO' as char(15) character set WIN1252) collate WIN_PTBR,
       cast('RESÍDUO' as char(150) character set WIN1252) collate WIN_PTBR,
       cast(TI.DESCRICAO as char(255) character set WIN1252) collate WIN_PTBR,
       cast(RC.CD_PLANO_CONTA as varchar(30) character set WIN1252) collate WIN_PTBR,
       RC.ID_ENTIDADE
  from ZEQ_CLASSIFICACAO_RECEITA CR
  left join ZEQ_CLASSIFICACAO_REC_CONTA RC on RC.ID_CLASSIFICACAO_RECEITA = CR.ID_CLASSIFICACAO_RECEITA
  left join UVE_TABELAS_INTERNAS TI on TI.TIPO = 'ZEQ_CONT' and TI.CHAVE = cast(CR.ID_TP_CLASSIFICACAO as varchar(10))
 where CR.CONTA = -999999;
