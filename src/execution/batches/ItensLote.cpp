/*
 * Puts debts into an execution batch and gives each one a group number. TGruposLote reads the
 * items already in the batch once and then hands out numbers from memory, TInsercaoItensLote
 * writes the rows, and InserirItensEmUmaUnidade drives the writes with progress and turns a
 * refusal or a stop into an exception. AdicionarDividasAoLote joins the three inside one
 * transaction, which must be open before the groups are read. DividasEscolhidas and
 * DividasForaDeLote supply the candidates, leaving out debts that already have an item in some
 * batch.
 */
#include "ItensLote.h"

#include "Banco.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "LoteExecucao.h"

#include <QStringList>

#include <algorithm>
#include <QVariant>

// Index 0 and whatever falls outside 1 and 2, such as -1 for no selection, give the grouping by
// inscription.
TChaveGrupoLote ChaveGrupoDoIndice(int indice)
{
    switch (indice) {
    case 1:
        return TChaveGrupoLote::Contribuinte;
    case 2:
        return TChaveGrupoLote::ContribuinteInscricao;
    default:
        return TChaveGrupoLote::Inscricao;
    }
}

// A dividasPorGrupo of zero or less becomes 5, the same default TParametrosLoteExecucao uses for
// QTDIDAPR.
TGruposLote::TGruposLote(int lote, TChaveGrupoLote chave, int dividasPorGrupo, const QString &conexao)
    : FLote(lote), FChave(chave), FPorGrupo(dividasPorGrupo > 0 ? dividasPorGrupo : 5)
{
    // The lock must come before the read below: otherwise two workstations could read the same
    // greatest number and both hand out the next one.
    if (!TravarLinha(conexao, QStringLiteral("ZEQ_LOTE"), {QStringLiteral("ID_LOTE")},
                     {{QStringLiteral("ID_LOTE"), lote}}))
        throw ERecusa(QStringLiteral("Lote de Execução"), QStringLiteral("Lote %1 não encontrado.").arg(lote));
    TConsulta itens(conexao);
    // The left join keeps items whose debt row is gone, so their group numbers still count towards
    // the greatest.
    itens.Preparar(QStringLiteral("select I.ID_AGRUPA_CONTRIBUINTE, L.D019, L.D011, L.D069 from ZEQ_LOTE_INSCRICOES I "
                                  "left join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = :LOTE"));
    itens.Vincular(QStringLiteral("LOTE"), lote);
    itens.Executar();
    int maior = 0;
    while (itens.Proximo()) {
        const int grupo = itens.Valor(0).toInt();
        // Taken before the skip below, so the number of a group that holds only skipped items is
        // not handed out again.
        maior = qMax(maior, grupo);
        if (!itens.Valor(3).isNull() || (itens.Valor(1).isNull() && itens.Valor(2).isNull()))
            continue;   // a prescribed debt, or the debt is gone
        TDividaLote divida;
        divida.Inscricao = itens.Valor(1).toString();
        divida.Devedor = itens.Valor(2).toInt();
        // The rows come in no fixed order and the result does not depend on it. For one value with
        // groups 3, 5, 5, 3 the entry goes {3,1}, {5,1}, {5,2} and stays {5,2}. A null group reads
        // as 0 and leaves Grupo at 0, which Grupo() treats as having no group yet.
        TUltimo &ultimo = FUltimos[Valor(divida)];
        if (grupo > ultimo.Grupo)
            ultimo = {grupo, 1};
        else if (grupo == ultimo.Grupo)
            ++ultimo.Itens;
    }
    // A batch without items starts at 1.
    FProximo = maior + 1;
}

// The separator keeps pairs apart: debtor 1 with inscription 23 gives "1|23" and debtor 12 with
// inscription 3 gives "12|3", where plain joining would give "123" for both. Trimming stops
// padding from splitting one inscription into two groups.
QString TGruposLote::Valor(const TDividaLote &divida) const
{
    switch (FChave) {
    case TChaveGrupoLote::Contribuinte:
        return QString::number(divida.Devedor);
    case TChaveGrupoLote::ContribuinteInscricao:
        return QString::number(divida.Devedor) + u'|' + divida.Inscricao.trimmed();
    case TChaveGrupoLote::Inscricao:
        break;
    }
    return divida.Inscricao.trimmed();
}

// With 5 per group and a last group 7 holding 4 items, the next debt joins 7 and the one after it
// opens a new group with a count of 1. The reference stays valid across NovoGrupo because that
// call does not touch the hash.
int TGruposLote::Grupo(const TDividaLote &divida)
{
    TUltimo &ultimo = FUltimos[Valor(divida)];
    if (ultimo.Grupo == 0 || ultimo.Itens >= FPorGrupo)
        ultimo = {NovoGrupo(), 0};
    ++ultimo.Itens;
    return ultimo.Grupo;
}

TInsercaoItensLote::TInsercaoItensLote(int lote, const QString &conexao) : FLote(lote), FConexao(conexao)
{
}

void TInsercaoItensLote::Inserir(const TDividaLote &divida, int grupo)
{
    ExecutarSQL(FConexao,
                QStringLiteral("insert into ZEQ_LOTE_INSCRICOES (ID_LOTE, MODULO, ID_DIVIDA, INSCRITO, DT_PROCESSAMENTO, "
                               "CRITICADO, ID_AGRUPA_CONTRIBUINTE) values (:LOTE, :MODULO, :DIVIDA, 'N', "
                               "current_timestamp, 'N', :GRUPO)"),
                {{QStringLiteral("LOTE"), FLote},
                 {QStringLiteral("MODULO"), divida.Modulo},
                 {QStringLiteral("DIVIDA"), divida.Divida},
                 {QStringLiteral("GRUPO"), grupo}});
    // Reached only when the insert did not throw, so a refused debt is not counted.
    ++FInseridos;
}

void InserirItensEmUmaUnidade(const QString &conexao, int quantidade, const QString &titulo,
                              IControleProgresso *progresso, const std::function<void(int indice)> &inserir)
{
    // The caller must already hold a transaction on this connection. An empty list still passes a
    // chunk size of 1.
    TExecucaoLote execucao(conexao, progresso);
    // One chunk of every item inside the caller's unit: no savepoint per
    // item, and the first refusal ends the run, to be undone whole.
    execucao.ConfirmarACada(qMax(1, quantidade));
    execucao.PararNaPrimeiraRecusa(true);
    execucao.JuntarUnidadesDosItens(true);
    const TResultadoLote resultado =
        execucao.Executar(quantidade, titulo, [](int indice) { return QString::number(indice + 1); }, inserir);
    // The run reports refusals in its result, so they are thrown here to keep the caller from
    // reaching its Confirmar.
    if (resultado.Recusados > 0)
        throw ERecusa(titulo, execucao.Recusas().first().Motivo);
    if (resultado.Interrompido)
        throw EAbortado(QStringLiteral("Processo interrompido."));
}

int AdicionarDividasAoLote(int lote, const QList<TDividaLote> &dividas, TChaveGrupoLote chave, int dividasPorGrupo,
                           IControleProgresso *progresso)
{
    TTransacao transacao(AliasPadrao);
    TGruposLote grupos(lote, chave, dividasPorGrupo);
    TInsercaoItensLote insercao(lote);
    // The groups are settled before the run, so an item run again counts
    // nothing twice.
    QList<int> grupoDa;
    grupoDa.reserve(dividas.size());
    for (const TDividaLote &divida : dividas)
        grupoDa.append(grupos.Grupo(divida));
    InserirItensEmUmaUnidade(AliasPadrao, int(dividas.size()), QStringLiteral("Adicionando dívidas"), progresso,
                             [&](int i) { insercao.Inserir(dividas.at(i), grupoDa.at(i)); });
    // Done in the same transaction as the inserts, so the protocols are cleared only if the items
    // stay.
    TLotesExecucao::LimparProtocolos(lote);
    transacao.Confirmar();
    return insercao.Inseridos();
}

QList<TDividaEscolhida> DividasEscolhidas(const QList<int> &dividas, bool semLivro)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.D000, L.D001, L.D019, L.D011, L.D002, L.D005, cast(L.D017 || '/' || L.D028 as varchar(16)), L.D020, "
        "L.D004, L.D045, P.NOME_RAZAO, L.D010 from KOLT_LDIVIDA L left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011) "
        "where L.D000 = :DIVIDA and not exists (select 1 from ZEQ_LOTE_INSCRICOES I where I.ID_DIVIDA = L.D000)"));
    QList<TDividaEscolhida> lista;
    // One prepared query is bound again for each id. An id that no longer exists or already has an
    // item returns no row and is dropped without notice.
    for (const int id : dividas) {
        consulta.Vincular(QStringLiteral("DIVIDA"), id);
        consulta.Executar();
        if (!consulta.Proximo())
            continue;
        // A null book or page reads as 0 and so counts as missing.
        if (!semLivro && (consulta.Valor(4).toInt() <= 0 || consulta.Valor(5).toInt() <= 0))
            continue;
        TDividaEscolhida d;
        d.Divida.Divida = consulta.Valor(0).toInt();
        d.Divida.Modulo = consulta.Valor(1).toString().trimmed();
        d.Divida.Inscricao = consulta.Valor(2).toString();
        d.Divida.Devedor = consulta.Valor(3).toInt();
        d.Ida = consulta.Valor(6).toString();
        d.Tributo = consulta.Valor(7).toString();
        d.Ano = consulta.Valor(8).toString();
        d.AnoBase = consulta.Valor(9).toString();
        d.Contribuinte = consulta.Valor(10).toString();
        d.Valor = consulta.Valor(11).toDouble();
        lista.append(d);
    }
    // The stable sort keeps the order of the ids among debts of the same debtor, so group numbers
    // given in this order are repeatable.
    std::stable_sort(lista.begin(), lista.end(), [](const TDividaEscolhida &a, const TDividaEscolhida &b) {
        return a.Divida.Devedor < b.Divida.Devedor;
    });
    return lista;
}

QList<TDividaLote> DividasForaDeLote(const QList<int> &dividas, bool semLivro)
{
    QList<TDividaLote> lista;
    for (const TDividaEscolhida &d : DividasEscolhidas(dividas, semLivro))
        lista.append(d.Divida);
    return lista;
}
