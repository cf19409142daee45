/*
 * Creates the seven detail tables from data instead of seven written statements.
 * CriarTabelasDJO184 walks the definitions in djo184_Tabelas and gives each to djo184_Criar, which
 * splits its column list, has djo184_Coluna turn each name into a typed column, and then makes the
 * generator, the table and its comments in that order. A change to a table's columns is therefore
 * made in the list, while the naming rules for types sit in one function.
 */
#include "PassosKOLT.h"

#include "Banco.h"

#include <QStringList>

// Step 9.176: the seven detail records of the bank's judicial-deposit
// statement (layout DJO 184), one table each.
//
// The columns are listed by name; a name with "(n)" is char(n), a date
// (dt_) a timestamp, an amount (vlr_) a double precision, and every other
// code and count an integer. Amounts are double precision on both servers:
// a single-precision float would lose the cents of large deposits.

namespace {

// Detalhe is the record number and ends the table's name. Titulo goes into the table comment, and
// Colunas is a single text of names separated by blanks, in the order the table gets them.
struct TTabelaDJO184 {
    int Detalhe;
    const char *Titulo;
    const char *Colunas;
};

// Adjacent literals are joined by the compiler with nothing between them, so each line of a list
// but the last must end in a blank, or two names would fuse into one column. Each list ends in the
// same five columns, from cd_bb_tribunal_justica to tp_modalidade; djo184_Criar relies on
// tp_modalidade being in every table, since it writes a comment on it.
const TTabelaDJO184 djo184_Tabelas[] = {
    {1, "Saldo de depósitos",
     "nr_prefixo_agencia nm_agencia(20) nr_conta_judicial(13) nr_parcela_deposito dt_saldo_deposito nr_processo(30) "
     "nm_tribunal(25) uf_justica(2) nm_comarca(25) nm_orgao(25) ds_natureza_acao(25) nr_guia(15) dt_guia tp_ir "
     "nm_reclamado(30) cpf_cnpj_reclamado(14) nm_advogado_reclamado(30) nm_reclamante(30) cpf_cnpj_reclamante(14) "
     "nm_advogado_reclamante(30) cd_depositante vlr_original_aplicado vlr_saldo_capital vlr_juros "
     "vlr_correcao_monetaria vlr_bruto_pago vlr_ir_pago "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {2, "Aplicações no período",
     "nr_prefixo_agencia nm_agencia(20) nr_conta_judicial(13) nr_parcela_deposito dt_aplicacao_periodo "
     "nr_processo(30) nm_tribunal(25) uf_justica(2) nm_comarca(25) nm_orgao(25) ds_natureza_acao(25) "
     "nm_reclamado(30) cpf_cnpj_reclamado(14) nm_advogado_reclamado(30) nm_reclamante(30) cpf_cnpj_reclamante(14) "
     "nm_advogado_reclamante(30) nr_guia(15) dt_guia vlr_original_aplicado aplicacao_cheque(1) cd_banco_origem(3) "
     "cd_depositante "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {3, "Resgates no período",
     "nr_conta_judicial(13) nr_parcela_deposito dt_resgate_periodo nr_prefixo_agencia nm_agencia(20) "
     "nr_processo(30) nm_reclamado(30) cpf_cnpj_reclamado(14) nm_reclamante(30) cpf_cnpj_reclamante(14) dt_resgate "
     "vlr_capital vlr_juros vlr_correcao vlr_imposto_renda "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {4, "Transferências no período",
     "nr_conta_judicial(13) nr_parcela_deposito dt_transferencia_periodo nr_processo(30) nm_reclamado(30) "
     "cpf_cnpj_reclamado(14) nm_reclamante(30) cpf_cnpj_reclamante(14) dt_transferencia "
     "nr_prefixo_agencia_destino nm_agencia_destino(20) "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {5, "Cancelamentos no período",
     "nr_conta_judicial(13) nr_parcela_deposito dt_cancelamento_periodo nr_prefixo_agencia nm_agencia(20) "
     "nr_processo(30) nm_reclamado(30) cpf_cnpj_reclamado(14) nm_reclamante(30) cpf_cnpj_reclamante(14) "
     "dt_cancelamento vlr_cancelado "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {6, "Bloqueios no período",
     "nr_conta_judicial(13) nr_parcela_deposito dt_bloqueio_periodo nr_prefixo_agencia nm_agencia(20) "
     "nr_processo(30) nm_reclamado(30) cpf_cnpj_reclamado(14) nm_reclamante(30) cpf_cnpj_reclamante(14) "
     "dt_bloqueio nr_alvara dt_alvara vlr_bloqueado "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
    {7, "Desbloqueios no período",
     "nr_conta_judicial(13) nr_parcela_deposito dt_desbloqueio_periodo nr_prefixo_agencia nm_agencia(20) "
     "nr_processo(30) nm_reclamado(30) cpf_cnpj_reclamado(14) nm_reclamante(30) cpf_cnpj_reclamante(14) "
     "dt_desbloqueio nr_alvara dt_alvara vlr_desbloqueado "
     "cd_bb_tribunal_justica cd_bb_comarca_justica cd_bb_orgao_justica cd_bb_natureza_acao_judicial tp_modalidade"},
};

// Where the bank publishes the layout.
const char *const djo184_Endereco = "https://www.bb.com.br";

// The tests run in order and the first that fits decides: "nm_agencia(20)" gives "nm_agencia
// char(20)", "dt_guia" gives "dt_guia timestamp", "vlr_juros" gives "vlr_juros double precision"
// and "tp_ir" gives "tp_ir integer". A misspelt prefix raises no error here; the column falls
// through to integer.
QString djo184_Coluna(const QString &coluna)
{
    // Tested before the prefixes, so a length in brackets wins over them: a name such as "dt_x(8)"
    // would become a char.
    const qsizetype parentese = coluna.indexOf(QLatin1Char('('));
    if (parentese > 0)
        return coluna.left(parentese) + QStringLiteral(" char") + coluna.mid(parentese);
    if (coluna.startsWith(QLatin1String("dt_")))
        return coluna + QStringLiteral(" timestamp");
    if (coluna.startsWith(QLatin1String("vlr_")))
        return coluna + QStringLiteral(" double precision");
    return coluna + QStringLiteral(" integer");
}

void djo184_Criar(const TTabelaDJO184 &definicao)
{
    // Detail 1 gives KOLT_DJO18401 and the generator KOLT_DJO18401_G01.
    const QString tabela = QStringLiteral("KOLT_DJO1840%1").arg(definicao.Detalhe);
    CriarGeneratorKOLT(tabela + QStringLiteral("_G01"));
    // Two columns that are not in the lists open every table: its own key and id_arquivo, which is
    // declared without a foreign key.
    QStringList colunas{QStringLiteral("id integer primary key"), QStringLiteral("id_arquivo integer")};
    for (const QString &coluna : QString::fromLatin1(definicao.Colunas).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        colunas.append(djo184_Coluna(coluna));
    // The comments are written again on every run: a run cut short after
    // the table is finished here.
    CriarTabelaKOLT(tabela, QStringLiteral("create table %1 (%2)").arg(tabela, colunas.join(QStringLiteral(", "))));
    // Titulo is read as UTF-8 because it holds accented letters; the column names are plain ASCII,
    // for which Latin-1 is enough. The text ends up between single quotes in the statement below,
    // so a title must hold no apostrophe.
    const QString comentario = QStringLiteral("layout Banco do Brasil DJO 184 detalhe %1 - %2, conforme URL %3")
                                   .arg(definicao.Detalhe)
                                   .arg(QString::fromUtf8(definicao.Titulo), QString::fromLatin1(djo184_Endereco));
    DefinicaoKOLT(QStringLiteral("comment on table %1 is '%2'").arg(tabela, comentario));
    DefinicaoKOLT(QStringLiteral("comment on column %1.tp_modalidade is '4-Federal, 5-Estadual, 6-Trabalhista'").arg(tabela));
    // Detail 1 is the one list with a tp_ir column; the comment would name a missing column in the
    // other tables.
    if (definicao.Detalhe == 1)
        DefinicaoKOLT(QStringLiteral("comment on column %1.tp_ir is '0 - Tributado, 1 - Imune'").arg(tabela));
}

} // namespace

void CriarTabelasDJO184()
{
    for (const TTabelaDJO184 &tabela : djo184_Tabelas)
        djo184_Criar(tabela);
}
