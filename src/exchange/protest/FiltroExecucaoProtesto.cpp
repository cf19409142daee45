/*
 * Feeds the debt filter with the fields of the execution process and the lists of values some of
 * them offer. A field names its list by a text key, and the entries are added under the same key,
 * so the two spellings must match. Some lists are fixed here and others are read from the database
 * each time the filter is built. The expressions use alias E, so a condition made from them only
 * works in a statement that joins KOLT_EXECUCAO under that alias.
 */
#include "FiltroExecucaoProtesto.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ServicosDicionario.h"

namespace filtro_execucao_protesto {

// One filter field as plain constant data. The pointers refer to string literals, so the table
// needs no construction or release.
struct TCampoExecucao
{
    // SQL put before the operator and the value; it may be a column, a subquery or an unfinished
    // condition such as LotePeticao.
    const char *Expressao;
    const char *Titulo;
    char Tipo;
    int Tamanho;
    int Decimais;
    // Key of the value list, or an empty text when the field has none.
    const char *Tabela;
};

// The petition lot holding the process: the composer writes the operator
// and the list's value, which closes the parenthesis.
constexpr const char *LotePeticao =
    "e.id_execucao in (select ex.id_execucao from kolt_peticao_lote pl left join kolt_peticao p on "
    "(pl.id_peticao_lote = p.id_peticao_lote) left join kolt_execucao ex on (p.id_execucao = ex.id_execucao) "
    "where pl.id_peticao_lote ";

// The titles hold accented letters and are read as UTF-8. Besides plain columns there are computed
// fields: the count of overdue unpaid installments, the sum of D010 over the debts of the process,
// and the ratified agreement. That last one ends in a COALESCE, so that the operator and value
// complete it: with "= 1" it asks for status 1 and at least one installment in status 4, 5 or 12.
constexpr TCampoExecucao Campos[] = {
    {"E.ID_EXECUCAO", "ID Execução [Execução]", 'N', 0, 0, ""},
    {"E.PR_EXECUCAO_ANO", "Ano do Processo [Execução]", 'N', 0, 0, ""},
    {"E.DT_ATUALIZACAO_CALCULO", "Data de Atualização do Cálculo [Execução]", 'D', 10, 0, ""},
    {"E.DT_ENVIO_FORUM", "Data de Envio [Execução]", 'D', 10, 0, ""},
    {"E.DT_RETORNO_FORUM", "Data de Retorno [Execução]", 'D', 10, 0, ""},
    {"E.ID_MESTRE", "ID Mestre [Execução]", 'N', 0, 0, ""},
    {"E.ID_PROCURADOR", "ID Procurador [Execução]", 'N', 0, 0, ""},
    {"E.FORMA_INSCRICAO", "Forma Inscrição [Execução]", 'C', 1, 0, ""},
    {"E.GARE_PAGO", "Gare Pago [Execução]", 'C', 1, 0, ""},
    {"E.HONORARIO_PAGO", "Honorário Pago [Execução]", 'C', 1, 0, ""},
    {"E.ID_LOTE", "Lote [Execução]", 'N', 0, 0, ""},
    {LotePeticao, "Lote de Petição [Execução]", 'C', 0, 0, "TABPETLOTE"},
    {"E.ID_CARNE", "Número do Acordo [Execução]", 'N', 0, 0, ""},
    {"E.PT_FORUM", "Protocolo Fórum [Execução]", 'N', 0, 0, ""},
    {"E.SEQUENCIA", "Processo Admin. [Execução]", 'N', 0, 0, ""},
    // A year: the column is a number, filtered as one.
    {"E.SEQUENCIA_ANO", "Processo Admin. Ano [Execução]", 'N', 0, 0, ""},
    {"E.PR_EXECUCAO", "Processo de Execução [Execução]", 'C', 20, 0, ""},
    {"E.PT_FORUM_ANO", "Pt. Fórum Ano [Execução]", 'N', 0, 0, ""},
    {"E.STATUS", "Situação [Execução]", 'N', 0, 0, "TABSTATUS"},
    {"E.PR_SUBEXECUCAO", "Sub Execução [Execução]", 'N', 0, 0, ""},
    {"E.VL_AJUIZADO", "Valor Ajuizado [Execução]", 'N', 8, 2, ""},
    {"E.VL_AJUIZADO_CORRECAO", "Vlr. Ajuizado Correção [Execução]", 'N', 8, 2, ""},
    {"E.VL_AJUIZADO_JUROS", "Vlr. Ajuizado Juros [Execução]", 'N', 8, 2, ""},
    {"E.VL_AJUIZADO_MULTA", "Vlr. Ajuizado Multa [Execução]", 'N', 8, 2, ""},
    {"E.PROCESSO_CNJ", "Processo C.N.J. [Execução]", 'C', 25, 0, ""},
    {"(select Count(p.referencial) from kolt_parcelas p  where p.vencimento < CAST('now' AS DATE) and       "
     "p.data_pagto is null and        p.referencial_carne = e.id_execucao) ",
     "Num. de Parcelas Vencidas [Execução]", 'N', 0, 0, ""},
    {"(select Sum(D010) from kolt_ldivida ld where ld.id_execucao = e.id_execucao)", "Valor Atualizado [Execução]", 'N',
     8, 2, ""},
    {"E.PR_EXECUCAO_FEDERAL", "Número de Execução Federal [Execução]", 'C', 20, 0, ""},
    {"E.PR_EXEC_FEDERAL_ANO", "Ano de Execução Federal [Execução]", 'C', 6, 0, ""},
    {"E.ELETRONICO", "Execução Eletrônica [Execução]", 'N', 1, 0, "LOGICO"},
    {"E.DT_QUITACAO", "Data de Quitação [Execução]", 'D', 10, 0, ""},
    {"E.ST_JURIDICO", "Situação Jurídica [Execução]", 'N', 0, 0, "TABSTJURIDICO"},
    {"E.DT_DESPACHO", "Data Despacho Citatório [Execução]", 'D', 10, 0, ""},
    {"E.ST_EMBARGOS", "Embargos / Exceção [Execução]", 'N', 1, 0, "LOGICO"},
    {"E.STATUS = 1 AND COALESCE( ( SELECT DISTINCT 1 FROM KOLT_LDIVIDA GL LEFT JOIN KOLT_PARCELAS ZP ON "
     "(GL.D012 = ZP.REFERENCIAL_CARNE) WHERE GL.ID_EXECUCAO = E.ID_EXECUCAO AND ZP.STATUS IN (4, 5, 12) ), 0)",
     "Acordo Homologado [Execução]", 'N', 1, 0, "LOGICO"},
};

// One entry per row of the query: its first column the value, its second
// the text shown.
void TabelaDaConsulta(TConstrutorDeFiltro &filtro, const QString &tabela, const QString &sql, const QString &sufixo)
{
    // The identifier is written as a whole number followed by the suffix. With lot 12 and the
    // suffix ")" the value is "12)", and the field's condition ends in "pl.id_peticao_lote = 12)".
    // A query without rows adds no entries.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Executar();
    while (consulta.Proximo())
        filtro.AddTabela(tabela, consulta.Valor(1).toString().trimmed(), u'N',
                         QString::number(consulta.Valor(0).toLongLong()) + sufixo);
}

} // namespace filtro_execucao_protesto

void AdicionarFiltroExecucaoProtesto(TConstrutorDeFiltro &filtro)
{
    using namespace filtro_execucao_protesto;
    // Every field is added to the same group, ECNORMAL, in the order of the table.
    for (const TCampoExecucao &c : Campos)
        filtro.AddCampos(QString::fromUtf8(c.Expressao), QString::fromUtf8(c.Titulo), QChar::fromLatin1(c.Tipo),
                         c.Tamanho, c.Decimais, QString::fromLatin1(c.Tabela), QStringLiteral("ECNORMAL"));
    // The position is the stored status code: "Em Aberto" is 0, "Em Acordo" 1 and "Desmembrado" 6.
    // A new status goes at the end; inserting one in the middle would shift the codes after it.
    const QStringList situacoes{QStringLiteral("Em Aberto"), QStringLiteral("Em Acordo"),
                                QStringLiteral("Em Ajuizamento"), QStringLiteral("Quitado"),
                                QStringLiteral("Cancelado"), QStringLiteral("Suspenso"),
                                QStringLiteral("Desmembrado")};
    for (int i = 0; i < situacoes.size(); ++i)
        filtro.AddTabela(QStringLiteral("TABSTATUS"), situacoes[i], u'N', QString::number(i));
    // One list serves the three yes/no fields, whose expressions are compared with the numbers 1
    // and 0.
    filtro.AddTabela(QStringLiteral("LOGICO"), QStringLiteral("Sim"), u'N', QStringLiteral("1"));
    filtro.AddTabela(QStringLiteral("LOGICO"), QStringLiteral("Não"), u'N', QStringLiteral("0"));
    // A petition lot's value closes the field's parenthesis.
    TabelaDaConsulta(filtro, QStringLiteral("TABPETLOTE"),
                     QStringLiteral("select GPL.ID_PETICAO_LOTE, GPL.ID_PETICAO_LOTE || ' - ' || "
                                    "coalesce(GPL.DS_PETICAO_LOTE, '<N/D>') from KOLT_PETICAO_LOTE GPL"),
                     QStringLiteral(")"));
    // No suffix here: E.ST_JURIDICO is a plain column and opens no parenthesis to be closed.
    TabelaDaConsulta(filtro, QStringLiteral("TABSTJURIDICO"),
                     QStringLiteral("select ID_STATUS, DS_STATUS from KOLT_EXECUCAO_STATUS"), QString());
}
