/*
 * Composes seizure and arrest lots from the debts of execution processes, saves them, changes
 * their status, releases their debts and projects the debts' values to the end of the year.
 * Processes gather in a TComposicaoPenhora with their eligible debts, and SalvarPenhora turns it
 * and a TDadosPenhora into a lot row and its detail rows within one unit. Composing, saving and
 * reopening share one rule: a debt held by another lot with ST_PENHORA 0 is left out or refused.
 * PenhorarProcesso runs the chain for each CNJ number: compose, take a number, save, project if
 * asked, then make the petitions. Refusals travel as ERecusa, and a unit's writes stay only once
 * Confirmar is reached.
 */
#include "LotesPenhora.h"
#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "InternasSemPontoSalvamento.h"
#include "IntermediariaPenhora.h"
#include "ListaChaves.h"
#include "LoteSQL.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// Blanks at both ends are dropped, so a stored "S " still equals "S" where SalvarPenhora compares
// it.
QString lp_Parametro(const QString &nome, const QString &padrao)
{
    return ParametroValor(nome, QStringLiteral("KOLT"), padrao).toString().trimmed();
}

// Stops the caller with an ERecusa headed by titulo when the user lacks the right. The callers run
// it before their first write, so a refusal leaves the lots as they were.
void lp_ConferirDireito(const QString &titulo)
{
    if (!Acessos().Conferir(QString::fromLatin1(chaveGerenciaPenhora)))
        throw ERecusa(titulo, QStringLiteral("Usuário sem permissão para gerenciar penhoras / arrestos."));
}

QString lp_Moeda(double valor)
{
    return TextoDinheiro(valor);
}

// Keys 12, 15 and 40 give "12,15,40". An empty list would give an empty text, which
// lp_AtualizarDividas avoids by returning before it gets here.
QString lp_Lista(const QList<int> &chaves)
{
    QStringList itens;
    for (int chave : chaves)
        itens.append(QString::number(chave));
    return itens.join(QLatin1Char(','));
}

// Brings the debts up to the date with the execution's update formula,
// the calculation mandatory. Without a registered updater or a formula
// nothing changes.
void lp_AtualizarDividas(const QList<int> &dividas, const QDate &data)
{
    // Both cases return quietly, so callers go on with the values the debts already have.
    if (dividas.isEmpty() || !TFabrica<IAtualizaDivida>::Registrada())
        return;
    const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    atualizador->SetExibeForm(false);
    atualizador->SetCalculoObrigatorio(true);
    // Zero or less means no formula is imposed, and the updater is left with its own choice.
    const int formula = TParametrosDividas::Ler().FormulaExecucao;
    if (formula > 0)
        atualizador->SetFormulaPadrao(formula);
    // Every setting has to be in place before Preparar, and Calcular runs only if Preparar came
    // through.
    atualizador->SetConcatenacaoD000(lp_Lista(dividas));
    try {
        atualizador->Preparar(QDateTime(data, QTime(0, 0)));
    } catch (const ESemFormula &) {
        return;
    }
    atualizador->Calcular();
}

// One debt in one month of a projection, held in memory because ProjetarPenhora undoes the month's
// update before anything is stored. ProjetarPenhora fills it by position, so the order of the
// fields matters.
struct TLinhaProjecao
{
    int Divida = 0;
    int Mes = 0;
    int Ano = 0;
    double D009 = 0, D010 = 0, D034 = 0, D035 = 0, D036 = 0;
};

// The lot's debts by key, whatever the lot's status; a lot without detail rows gives an empty
// list.
QList<int> lp_DividasDoLote(int idPenhora)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_DIVIDA from KOLT_PENHORA_DETALHE where ID_PENHORA = :PENHORA "
                                     "order by ID_DIVIDA"));
    consulta.Vincular(QStringLiteral("PENHORA"), idPenhora);
    consulta.Executar();
    QList<int> dividas;
    while (consulta.Proximo())
        dividas.append(consulta.Valor(0).toInt());
    return dividas;
}

} // namespace

// The debts of a process that may enter a lot: D016 "S", status 0 (or also 1 with comAcordo), and
// in no lot with ST_PENHORA 0. Debts whose lots all have another status are eligible again. The
// process and lot conditions are the query's; the others are applied while reading.
QList<TDividaPenhora> DividasElegiveisPenhora(int idExecucao, bool comAcordo)
{
    // Found by the process alone, filed and open chosen here, and sorted
    // here: the filing and status columns are shared by most debts, and
    // over their indexes, or walking the debts in key order for the
    // sorting, the server would read the whole table for each process.
    // The lot rows of each debt, then their lots: led by the lots, the
    // server would read every open lot for each debt.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.D000, L.D019, L.D001, L.D029, L.D010, L.D011, L.D034, L.D035, L.D036, L.D016 from KOLT_LDIVIDA L "
        "where (L.ID_EXECUCAO = :EXECUCAO) and not exists (select 1 from KOLT_PENHORA_DETALHE D where "
        "(D.ID_DIVIDA = L.D000) and exists (select 1 from KOLT_PENHORA P where (P.ID_PENHORA = D.ID_PENHORA) "
        "and (P.ST_PENHORA = 0)))"));
    consulta.Vincular(QStringLiteral("EXECUCAO"), idExecucao);
    consulta.Executar();
    // Without comAcordo this is 0, so the test below lets through status 0 alone; with it,
    // statuses 0 and 1 pass.
    const int acordo = comAcordo ? 1 : 0;
    QList<TDividaPenhora> dividas;
    while (consulta.Proximo()) {
        // Kept as a QVariant because toInt turns null into 0, and a debt with no status would then
        // pass as status 0.
        const QVariant situacao = consulta.Valor(3);
        TDividaPenhora d;
        d.IdDivida = consulta.Valor(0).toInt();
        d.Situacao = situacao.toInt();
        // Column 9 is D016. With comAcordo off, a debt with "S" and status 1 is skipped here; with
        // it on, the same debt is kept and status 2 is still skipped.
        if (d.IdDivida <= 0 || consulta.Valor(9).toString() != QStringLiteral("S") || situacao.isNull()
            || (d.Situacao != 0 && d.Situacao != acordo))
            continue;
        d.Inscricao = consulta.Valor(1).toString();
        d.Modulo = consulta.Valor(2).toString();
        d.D010 = consulta.Valor(4).toDouble();
        d.D011 = consulta.Valor(5).toInt();
        d.D034 = consulta.Valor(6).toDouble();
        d.D035 = consulta.Valor(7).toDouble();
        d.D036 = consulta.Valor(8).toDouble();
        d.IdExecucao = idExecucao;
        dividas.append(d);
    }
    std::sort(dividas.begin(), dividas.end(),
              [](const TDividaPenhora &a, const TDividaPenhora &b) { return a.IdDivida < b.IdDivida; });
    return dividas;
}

// Looks the process up by number and year, by CNJ number, or by either when both are given, and
// adds the processes found that have eligible debts. One number can bring several rows, such as a
// process and its sub-executions. Adicionado means that every row found brought debts; SemDividas
// means at least one had none, though the others were still added.
TAdicaoProcesso TComposicaoPenhora::AdicionarProcesso(const QString &numero, int ano, const QString &cnj)
{
    // Only the sides given are searched ("-1" or empty gives none): an "or"
    // over both would keep the server from its index on either.
    const bool porNumero = !numero.trimmed().isEmpty() && numero.trimmed() != QStringLiteral("-1");
    const bool porCnj = !cnj.trimmed().isEmpty() && cnj.trimmed() != QStringLiteral("-1");
    QStringList condicoes;
    if (porNumero)
        condicoes.append(QStringLiteral("((E.PR_EXECUCAO = :NUMERO) and (E.PR_EXECUCAO_ANO = :ANO))"));
    if (porCnj)
        condicoes.append(QStringLiteral("(E.PROCESSO_CNJ = :CNJ)"));
    // With no condition the "where" would be left without a body, so the search ends before the
    // query is built.
    if (condicoes.isEmpty())
        return TAdicaoProcesso::NaoEncontrado;
    // The value of the process sums its debts not cancelled, chosen inside
    // the sum: a condition on their status beside the process would have
    // the server read the status index, which holds most debts.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PT_FORUM, E.PT_FORUM_ANO, E.PROCESSO_CNJ, "
        "E.PR_SUBEXECUCAO, (select sum(case when L.D029 < 3 then L.D010 end) from KOLT_LDIVIDA L "
        "where L.ID_EXECUCAO = E.ID_EXECUCAO), E.ELETRONICO, E.ID_PROCURADOR from KOLT_EXECUCAO E where %1 "
        "order by E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PR_SUBEXECUCAO")
                          .arg(condicoes.join(QStringLiteral(" or "))));
    // Binds follow the same two flags as the conditions, since a parameter is in the text only
    // when its side was given.
    if (porNumero) {
        consulta.Vincular(QStringLiteral("NUMERO"), numero.trimmed());
        consulta.Vincular(QStringLiteral("ANO"), ano);
    }
    if (porCnj)
        consulta.Vincular(QStringLiteral("CNJ"), cnj.trimmed());
    consulta.Executar();
    QList<TProcessoPenhora> achados;
    while (consulta.Proximo()) {
        TProcessoPenhora p;
        p.IdExecucao = consulta.Valor(0).toInt();
        p.Processo = consulta.Valor(1).toString().trimmed() + QLatin1Char('/') + consulta.Valor(2).toString();
        // A process without a forum protocol keeps Protocolo empty instead of showing a lone "/".
        if (!consulta.Valor(3).isNull())
            p.Protocolo = consulta.Valor(3).toString() + QLatin1Char('/') + consulta.Valor(4).toString();
        p.ProcessoCnj = consulta.Valor(5).toString();
        p.SubExecucao = consulta.Valor(6).toInt();
        // The sum is null when no debt of the process is below status 3, and it then counts as 0.
        p.ValorExecucao = consulta.Valor(7).toDouble();
        p.Eletronico = consulta.Valor(8).toInt();
        p.IdProcurador = consulta.Valor(9).toInt();
        achados.append(p);
    }
    if (achados.isEmpty())
        return TAdicaoProcesso::NaoEncontrado;
    // A repeat is refused before the lists or the total are touched, so the composition stays as
    // it was.
    for (const TProcessoPenhora &p : std::as_const(FProcessos))
        if (p.IdExecucao == achados.constFirst().IdExecucao)
            return TAdicaoProcesso::JaAdicionado;
    bool todos = true;
    for (const TProcessoPenhora &p : std::as_const(achados)) {
        // Eligibility is read at this moment with the current ComAcordo; changing that flag later
        // does not revisit the debts already added.
        const QList<TDividaPenhora> dividas = DividasElegiveisPenhora(p.IdExecucao, ComAcordo);
        if (dividas.isEmpty()) {
            todos = false;
            continue;
        }
        FProcessos.append(p);
        // The whole value of the process is added, not only that of its eligible debts. With one
        // eligible debt of 100 and another of 50 in status 2, the total grows by 150 while one
        // debt enters the lot.
        FValorSolicitado += p.ValorExecucao;
        FDividas.append(dividas);
    }
    return todos ? TAdicaoProcesso::Adicionado : TAdicaoProcesso::SemDividas;
}

// Takes out the process, its debts and its share of the requested value, in memory only. An id
// that was not added changes nothing.
void TComposicaoPenhora::RemoverProcesso(int idExecucao)
{
    // Walks backwards so that removeAt does not shift the rows still to be visited.
    for (qsizetype i = FProcessos.size() - 1; i >= 0; --i)
        if (FProcessos.at(i).IdExecucao == idExecucao) {
            // Subtracts the ValorExecucao stored when the process was added, so the total falls by
            // what it had risen. It must run before removeAt, which discards that value.
            FValorSolicitado -= FProcessos.at(i).ValorExecucao;
            FProcessos.removeAt(i);
        }
    FDividas.removeIf([idExecucao](const TDividaPenhora &d) { return d.IdExecucao == idExecucao; });
}

// Empties processes, debts and total together, as the total is kept by hand beside the list.
// ComAcordo keeps its value.
void TComposicaoPenhora::Limpar()
{
    FProcessos.clear();
    FDividas.clear();
    FValorSolicitado = 0;
}

// Advances the generator by one. SalvarPenhora uses the result both as the lot's key and as its
// number.
int NovoIdPenhora()
{
    return int(getGeneratorValor(QStringLiteral("KOLT_PENHORA_G01"), 1));
}

// The trailing space is part of the word: callers append "de Dívida Ativa" or the number straight
// after it. Any kind other than 1 reads as a seizure.
QString PalavraTipoPenhora(int tipo)
{
    return tipo == 1 ? QStringLiteral("Arresto ") : QStringLiteral("Penhora ");
}

// The article comes with the noun so that a "d" placed before it makes the contraction: "da
// penhora" or "do arresto".
QString TextoTipoPenhora(int tipo)
{
    return tipo == 1 ? QStringLiteral("o arresto") : QStringLiteral("a penhora");
}

// Builds the text of the occurrence, with the lot's data above the dashes and the given history
// below them. Lot 15 of 2024, a seizure, starts with "Penhora de Dívida Ativa" and then
// "Número/Ano da penhora: 15/2024".
QString HistoricoOcorrenciaPenhora(const TDadosPenhora &dados, const QString &historico)
{
    const QString texto = TextoTipoPenhora(dados.Tipo);
    return QStringList{PalavraTipoPenhora(dados.Tipo) + QStringLiteral("de Dívida Ativa"),
                       QStringLiteral("Número/Ano d%1: %2/%3").arg(texto).arg(dados.Id).arg(dados.Ano),
                       QStringLiteral("Data d%1: %2").arg(texto, dados.Data.toString(QStringLiteral("dd/MM/yyyy"))),
                       QStringLiteral("Valor da Solicitação d%1: %2").arg(texto, lp_Moeda(dados.ValorSolicitado)),
                       QStringLiteral("--------"), historico}
        .join(QLatin1Char('\n'));
}

// Checks first, updates the debts if asked, then writes the lot, its details, occurrences and
// audit line in one unit. The number in dados.Id must already have been taken, normally from
// NovoIdPenhora. Any refusal is thrown as ERecusa, and after the unit has begun it takes the lot
// row and the earlier slices with it.
void SalvarPenhora(const TComposicaoPenhora &composicao, const TDadosPenhora &dados)
{
    const QString titulo = QStringLiteral("Salvar Penhora / Arresto");
    lp_ConferirDireito(titulo);
    QStringList problemas;
    // The number is checked within its year, and this problem is gathered with the one below so
    // that the user sees both at once.
    if (ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) from KOLT_PENHORA where NR_PENHORA = :ID and ANO_PENHORA = :ANO"),
                      {{QStringLiteral("ID"), dados.Id}, {QStringLiteral("ANO"), dados.Ano}})
            .toInt()
        > 0)
        problemas.append(QStringLiteral("Número / Ano já utilizado!"));
    if (composicao.Dividas().isEmpty())
        problemas.append(QStringLiteral("Não há dívidas adicionadas!"));
    if (!problemas.isEmpty())
        throw ERecusa(QStringLiteral("Validar Salvar"), problemas.join(QLatin1Char('\n')));
    // Both limits are accepted: 2000 and 3000 pass, 1999 and 3001 are refused.
    if (dados.Ano < 2000 || dados.Ano > 3000)
        throw ERecusa(titulo, QStringLiteral("Ano inválido: informe um ano entre 2000 e 3000."));

    // All the debts of the lot go to the updater in one call, unlike the slices further down.
    QList<int> chaves;
    for (const TDividaPenhora &d : composicao.Dividas())
        chaves.append(d.IdDivida);
    // The update keeps its own writes, whatever becomes of the lot.
    if (dados.AtualizarDividas)
        lp_AtualizarDividas(chaves, dados.Data);
    // One parameter sets the starting value of both release flags of every debt: exactly "S" gives
    // 1, anything else 0. They can be changed afterwards for one debt or for the whole lot.
    const int liberar = lp_Parametro(QStringLiteral("LIBASPEN"), QStringLiteral("N")) == QStringLiteral("S") ? 1 : 0;

    // The occurrence type of the process, looked up once for every debt.
    const std::optional<TInfoOcorrencia> ocorrencia =
        dados.Ocorrencia ? std::optional(ProcessoComTipo(*dados.Ocorrencia, dados.Ocorrencia->CodSis)) : std::nullopt;

    // Whatever fails undoes the whole lot: the occurrences and audit lines
    // written for its debts join this unit without savepoints of their own.
    TTransacao unidade(AliasPadrao);
    InternasSemPontoSalvamento(unidade);
    // ":ID" fills both ID_PENHORA and NR_PENHORA, so the key and the number of a new lot are
    // equal. The status starts at 0, which is what makes the lot hold its debts against others.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, DT_PENHORA, DT_CADASTRO, "
                               "OBSERVACAO, ST_PENHORA, VL_SOLICITADO, TP_PENHORA) values (:ID, :ID, :ANO, :DATA, "
                               ":CADASTRO, :OBS, 0, :VALOR, :TIPO)"),
                {{QStringLiteral("ID"), dados.Id},
                 {QStringLiteral("ANO"), dados.Ano},
                 {QStringLiteral("DATA"), dados.Data},
                 {QStringLiteral("CADASTRO"), ServerNow()},
                 {QStringLiteral("OBS"), dados.Observacao},
                 {QStringLiteral("VALOR"), dados.ValorSolicitado},
                 {QStringLiteral("TIPO"), dados.Tipo}});
    const QList<TDividaPenhora> &dividas = composicao.Dividas();
    // Works in slices because each key is a bound parameter of its own. Were ChavesPorFatia 500, a
    // lot of 1200 debts would go in slices of 500, 500 and 200, all within the same unit.
    for (qsizetype inicio = 0; inicio < dividas.size(); inicio += ChavesPorFatia) {
        const QList<TDividaPenhora> grupo = dividas.mid(inicio, ChavesPorFatia);
        QList<int> chaves;
        for (const TDividaPenhora &d : grupo)
            chaves.append(d.IdDivida);
        // Locked, the debts are checked again: a lot another station saved
        // meanwhile over one of them refuses this one.
        QHash<int, TDividaPenhora> lidas;
        {
            // The row locks last until the unit ends, so they also cover the check and the inserts
            // that follow.
            TConsulta trava(AliasPadrao);
            trava.Preparar(QStringLiteral("select D000, D010, D011, D034, D035, D036 from KOLT_LDIVIDA where %1")
                               .arg(CondicaoFatia(QStringLiteral("D000"), int(chaves.size())))
                           + TDialeto::DaConexao(AliasPadrao).TravaLinha());
            VincularFatia(trava, chaves, int(chaves.size()));
            trava.Executar();
            while (trava.Proximo()) {
                TDividaPenhora d;
                d.D010 = trava.Valor(1).toDouble();
                d.D011 = trava.Valor(2).toInt();
                d.D034 = trava.Valor(3).toDouble();
                d.D035 = trava.Valor(4).toDouble();
                d.D036 = trava.Valor(5).toDouble();
                // The debt's key is kept only as the key of the hash; IdDivida is not filled in
                // these entries, so the loop below takes it from the group.
                lidas.insert(trava.Valor(0).toInt(), d);
            }
        }
        {
            // Must come after the lock: asked before it, two stations could each find the debt
            // free and both save it. The lot's own number is left out of the search, and lots with
            // a status other than 0 do not count.
            TConsulta outros(AliasPadrao);
            outros.Preparar(QStringLiteral("select D.ID_DIVIDA, (select P.NR_PENHORA from KOLT_PENHORA P where "
                                           "P.ID_PENHORA = D.ID_PENHORA), (select P.ANO_PENHORA from KOLT_PENHORA P where "
                                           "P.ID_PENHORA = D.ID_PENHORA) from KOLT_PENHORA_DETALHE D where "
                                           "(D.ID_PENHORA <> :LOTE) and %1 and exists (select 1 from "
                                           "KOLT_PENHORA P where (P.ID_PENHORA = D.ID_PENHORA) and (P.ST_PENHORA = 0))")
                                .arg(CondicaoFatia(QStringLiteral("D.ID_DIVIDA"), int(chaves.size()))));
            outros.Vincular(QStringLiteral("LOTE"), dados.Id);
            VincularFatia(outros, chaves, int(chaves.size()));
            outros.Executar();
            // The first conflict is enough to refuse the lot, so the message names one debt and
            // the lot that holds it.
            if (outros.Proximo())
                throw ERecusa(titulo, QStringLiteral("A dívida %1 já está na penhora / arresto %2/%3 aberta.")
                                          .arg(outros.Valor(0).toInt())
                                          .arg(outros.Valor(1).toString(), outros.Valor(2).toString()));
        }
        TLoteSQL detalhes(AliasPadrao,
                          QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, D010, D011, D034, "
                                         "D035, D036, LIBERAR_ACORDO, LIBERAR_GUIA) values (:LOTE, :DIVIDA, :D010, "
                                         ":D011, :D034, :D035, :D036, :LIBERAR, :LIBERAR)"));
        for (const TDividaPenhora &d : grupo) {
            // A debt composed earlier may be gone by now; without this test lidas[...] would
            // create an empty entry and the detail would be written with zeros.
            if (!lidas.contains(d.IdDivida))
                throw ERecusa(titulo, QStringLiteral("Dívida %1 não encontrada.").arg(d.IdDivida));
            // Re-read when the debts were brought up to date.
            const TDividaPenhora &valores = dados.AtualizarDividas ? lidas[d.IdDivida] : d;
            detalhes.Vincular(QStringLiteral("LOTE"), dados.Id);
            detalhes.Vincular(QStringLiteral("DIVIDA"), d.IdDivida);
            detalhes.Vincular(QStringLiteral("D010"), valores.D010);
            detalhes.Vincular(QStringLiteral("D011"), valores.D011);
            detalhes.Vincular(QStringLiteral("D034"), valores.D034);
            detalhes.Vincular(QStringLiteral("D035"), valores.D035);
            detalhes.Vincular(QStringLiteral("D036"), valores.D036);
            // Bound once, it serves both LIBERAR_ACORDO and LIBERAR_GUIA.
            detalhes.Vincular(QStringLiteral("LIBERAR"), liberar);
            detalhes.AdicionarLinha();
        }
        // Sends the rows gathered for this slice; the next slice starts with a new TLoteSQL.
        detalhes.Executar();
        if (ocorrencia) {
            for (const TDividaPenhora &d : grupo)
                GravarProcesso(QStringLiteral("KOLT"), d.IdDivida, *ocorrencia, QStringLiteral("KOCD"), false);
        }
    }
    // For lot 15 of 2024 with three debts: "Criou o lote de Penhora 15/2024 com ID [15] contendo 3
    // dívidas". The word is passed as UTF-8, which is how asprintf reads "%s". The line is written
    // before Confirmar so that it stands or falls with the lot.
    AuditarAcessoNoPrograma(QString::fromLatin1(chaveGerenciaPenhora),
                            QString::asprintf("Criou o lote de %s%d/%d com ID [%d] contendo %d dívidas",
                                              PalavraTipoPenhora(dados.Tipo).toUtf8().constData(), dados.Id,
                                              dados.Ano, dados.Id, int(composicao.Dividas().size())));
    unidade.Confirmar();
}

// Works out what each debt of the lot would be worth at the end of each month from hoje's month to
// December, and stores one row per debt, month and year. The debts are really updated for each
// month, read, and put back by undoing the unit. A lot without debts does nothing.
void ProjetarPenhora(int idPenhora, const QDate &hoje)
{
    const QList<int> dividas = lp_DividasDoLote(idPenhora);
    if (dividas.isEmpty())
        return;
    QList<TLinhaProjecao> linhas;
    // From 15 October it runs three times, up to 31 October, 30 November and 31 December; five
    // debts then give 15 rows. In December only that month is projected.
    for (int mes = hoje.month(); mes <= 12; ++mes) {
        const QDate inicio(hoje.year(), mes, 1);
        const QDate fim(hoje.year(), mes, inicio.daysInMonth());
        // Opened before the update so that the read below sees the month's values and Desfazer can
        // take them back. Each month therefore starts from the debts' real values and not from the
        // previous month's.
        TTransacao mesUnidade(AliasPadrao);
        lp_AtualizarDividas(dividas, fim);
        LerPorFatias(AliasPadrao,
                     QStringLiteral("select D000, D009, D010, D034, D035, D036 from KOLT_LDIVIDA where %1"),
                     QStringLiteral("D000"), dividas, [&](const TConsulta &leitura) {
                         linhas.append({leitura.Valor(0).toInt(), mes, hoje.year(), leitura.Valor(1).toDouble(),
                                        leitura.Valor(2).toDouble(), leitura.Valor(3).toDouble(),
                                        leitura.Valor(4).toDouble(), leitura.Valor(5).toDouble()});
                     });
        // The debts keep their values.
        mesUnidade.Desfazer();
    }
    // A separate unit, begun after the last month was undone; rows written inside a month's unit
    // would be lost with it.
    TTransacao unidade(AliasPadrao);
    // The match on debt, month and year makes a repeated projection replace its rows instead of
    // doubling them. Months before hoje's are not touched, so rows from earlier projections
    // remain.
    for (const TLinhaProjecao &l : std::as_const(linhas))
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("$$update_or_insert(into KOLT_PENHORA_PROJECAO (ID_DIVIDA, MES, ANO, D009, D010, "
                                   "D034, D035, D036) values (:DIVIDA, :MES, :ANO, :D009, :D010, :D034, :D035, :D036) "
                                   "matching (ID_DIVIDA, MES, ANO))$$"),
                    {{QStringLiteral("DIVIDA"), l.Divida},
                     {QStringLiteral("MES"), l.Mes},
                     {QStringLiteral("ANO"), l.Ano},
                     {QStringLiteral("D009"), l.D009},
                     {QStringLiteral("D010"), l.D010},
                     {QStringLiteral("D034"), l.D034},
                     {QStringLiteral("D035"), l.D035},
                     {QStringLiteral("D036"), l.D036}});
    unidade.Confirmar();
}

// True when a debt of this lot is also in another lot with ST_PENHORA 0. If debt 7 is in cancelled
// lot 10 and in open lot 12, lot 10 is blocked; once lot 12 is cancelled too, lot 10 can be
// reopened.
bool PenhoraBloqueiaReabertura(int idPenhora)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_PENHORA_DETALHE D "
                                        "join KOLT_PENHORA P on (P.ID_PENHORA = D.ID_PENHORA) "
                                        "where (P.ST_PENHORA = 0) and (P.ID_PENHORA <> :LOTE) and D.ID_DIVIDA in "
                                        "(select ID_DIVIDA from KOLT_PENHORA_DETALHE where ID_PENHORA = :LOTE)"),
                         {{QStringLiteral("LOTE"), idPenhora}})
               .toInt()
           > 0;
}

namespace {

// The refusal of a change from the status atual.
void lp_ConferirStatus(int idPenhora, int atual, TStatusPenhora novo)
{
    // The moves allowed are from open to cancelled, closed or suspended, and from cancelled or
    // suspended back to open. A closed lot has no way out, and asking for the status the lot
    // already has is refused.
    switch (novo) {
    case penhoraAberta:
        if (atual != penhoraCancelada && atual != penhoraSuspensa)
            throw ERecusa(QStringLiteral("Reabrir"),
                          QStringLiteral("Somente penhoras ou arrestos cancelados ou suspensos podem ser reabertos!"));
        // While the lot was not open its debts were free to enter another, so reopening has to
        // look for them again.
        if (PenhoraBloqueiaReabertura(idPenhora))
            throw ERecusa(QStringLiteral("Validar Reabertura"),
                          QStringLiteral("Não é possível reabrir a penhora/arresto selecionada, pois\n"
                                         "há dívida(s) desse registro em outra penhora/arresto aberta!"));
        break;
    case penhoraCancelada:
        if (atual != penhoraAberta)
            throw ERecusa(QStringLiteral("Cancelar"), QStringLiteral("Somente penhoras ou arrestos abertos podem ser cancelados!"));
        break;
    case penhoraEncerrada:
        if (atual != penhoraAberta)
            throw ERecusa(QStringLiteral("Encerrar"), QStringLiteral("Somente penhoras ou arrestos abertos podem ser encerrados!"));
        break;
    case penhoraSuspensa:
        if (atual != penhoraAberta)
            throw ERecusa(QStringLiteral("Suspender"), QStringLiteral("Somente penhoras ou arrestos abertos podem ser suspensos!"));
        break;
    }
}

} // namespace

// Asks whether the change would be accepted, without locking or writing anything. The answer can
// age, so AlterarStatusPenhora repeats the check on the locked row.
void ConferirStatusPenhora(int idPenhora, TStatusPenhora novo)
{
    const QVariant atual = ValorUnicoSQL(AliasPadrao, QStringLiteral("select ST_PENHORA from KOLT_PENHORA where ID_PENHORA = :ID"),
                                         {{QStringLiteral("ID"), idPenhora}});
    // No value back means there is no lot to change, which is reported as nothing being selected.
    if (atual.isNull())
        throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
    lp_ConferirStatus(idPenhora, atual.toInt(), novo);
}

// Changes the status of a lot, with its date and value where the new status needs them, and audits
// it, all in one unit. data counts only for closing and suspending, and valor only for closing;
// other changes ignore them.
void AlterarStatusPenhora(int idPenhora, TStatusPenhora novo, const QDate &data, double valor, const QDate &hoje)
{
    const QStringList colunas{QStringLiteral("ST_PENHORA"), QStringLiteral("NR_PENHORA"), QStringLiteral("ANO_PENHORA"),
                              QStringLiteral("TP_PENHORA")};
    TTransacao unidade(AliasPadrao);
    lp_ConferirDireito(QStringLiteral("Penhora"));
    // The row is locked before its status is judged, so another station cannot change it between
    // the check and the update. The values come back in the order of colunas, which the at(0) to
    // at(3) below rely on.
    const std::optional<QVariantList> lote =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_PENHORA"), colunas, {{QStringLiteral("ID_PENHORA"), idPenhora}});
    if (!lote)
        throw ERecusa(QStringLiteral("Selecionar"), QStringLiteral("Selecione um registro!"));
    lp_ConferirStatus(idPenhora, lote->at(0).toInt(), novo);
    QString auditoria;
    switch (novo) {
    case penhoraAberta:
        // Clears the end date left by a suspension. VL_PENHORA needs no reset here, as this method
        // writes it only on closing and a closed lot cannot be reopened.
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set DT_ENCERRAMENTO = null where ID_PENHORA = :ID"),
                    {{QStringLiteral("ID"), idPenhora}});
        auditoria = QStringLiteral("Reabriu ");
        break;
    case penhoraCancelada:
        auditoria = QStringLiteral("Cancelou ");
        break;
    case penhoraEncerrada:
    case penhoraSuspensa: {
        // Closing and suspending share DT_ENCERRAMENTO: for a closed lot it is the closing date,
        // for a suspended one the day the suspension ends.
        const bool encerra = novo == penhoraEncerrada;
        // Today is accepted and yesterday is not. The validity test is needed on its own for the
        // case of no date being given.
        if (!data.isValid() || data < hoje)
            throw ERecusa(QStringLiteral("Penhora"), QStringLiteral("A data não pode ser anterior a %1.")
                                                          .arg(hoje.toString(QStringLiteral("dd/MM/yyyy"))));
        // A suspension takes no value, so whatever comes in valor is neither checked nor stored
        // for it.
        if (encerra && (valor < 0.01 || valor > 9999999999.0))
            throw ERecusa(QStringLiteral("Penhora"), QStringLiteral("Informe um valor entre 0,01 e 9.999.999.999,00."));
        if (encerra)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_PENHORA set VL_PENHORA = :VALOR, DT_ENCERRAMENTO = :DATA "
                                       "where ID_PENHORA = :ID"),
                        {{QStringLiteral("VALOR"), valor}, {QStringLiteral("DATA"), data}, {QStringLiteral("ID"), idPenhora}});
        else
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set DT_ENCERRAMENTO = :DATA where ID_PENHORA = :ID"),
                        {{QStringLiteral("DATA"), data}, {QStringLiteral("ID"), idPenhora}});
        // A suspension is audited as a closing.
        auditoria = QStringLiteral("Encerrou ");
        break;
    }
    }
    // Reached only after the checks of every case have passed, and common to all four statuses.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_PENHORA set ST_PENHORA = :STATUS where ID_PENHORA = :ID"),
                {{QStringLiteral("STATUS"), int(novo)}, {QStringLiteral("ID"), idPenhora}});
    // Reads, for example, "Cancelou Penhora de Número [15/2024]", using the number, year and kind
    // from the locked row.
    AuditarAcessoNoPrograma(QString::fromLatin1(chaveGerenciaPenhora),
                            auditoria + (lote->at(3).toInt() == 1 ? QStringLiteral("Arresto") : QStringLiteral("Penhora"))
                                + QStringLiteral(" de Número [") + lote->at(1).toString() + QLatin1Char('/')
                                + lote->at(2).toString() + QLatin1Char(']'));
    unidade.Confirmar();
}

// Sets or clears one release flag of one debt: the agreement's with acordo, the payment slip's
// without it. The other flag stays as it is. The lot's status is not looked at, and a debt that is
// not in the lot matches no row.
void LiberarDividaPenhora(int idPenhora, int idDivida, bool acordo, bool liberar)
{
    TTransacao unidade(AliasPadrao);
    lp_ConferirDireito(QStringLiteral("Penhora"));
    ExecutarSQL(AliasPadrao,
                acordo ? QStringLiteral("update KOLT_PENHORA_DETALHE set LIBERAR_ACORDO = :LIBERAR "
                                        "where ID_PENHORA = :LOTE and ID_DIVIDA = :DIVIDA")
                       : QStringLiteral("update KOLT_PENHORA_DETALHE set LIBERAR_GUIA = :LIBERAR "
                                        "where ID_PENHORA = :LOTE and ID_DIVIDA = :DIVIDA"),
                {{QStringLiteral("LIBERAR"), liberar ? 1 : 0},
                 {QStringLiteral("LOTE"), idPenhora},
                 {QStringLiteral("DIVIDA"), idDivida}});
    unidade.Confirmar();
}

// Does the same for every debt of the lot in one statement, overriding what was set debt by debt
// for that flag.
void LiberarTodasDividasPenhora(int idPenhora, bool acordo, bool liberar)
{
    TTransacao unidade(AliasPadrao);
    lp_ConferirDireito(QStringLiteral("Penhora"));
    ExecutarSQL(AliasPadrao,
                acordo ? QStringLiteral("update KOLT_PENHORA_DETALHE set LIBERAR_ACORDO = :LIBERAR where ID_PENHORA = :LOTE")
                       : QStringLiteral("update KOLT_PENHORA_DETALHE set LIBERAR_GUIA = :LIBERAR where ID_PENHORA = :LOTE"),
                {{QStringLiteral("LIBERAR"), liberar ? 1 : 0}, {QStringLiteral("LOTE"), idPenhora}});
    unidade.Confirmar();
}

namespace {

// The lot (number/year) that holds a debt of the process with that CNJ
// number, whatever its status; empty when none does.
QString lp_LoteDoProcesso(const QString &cnj)
{
    // The lot rows of each debt of the process, the least taken here: led
    // by the process's debts (an outer join keeps them first), the server
    // looks up the few lot rows of each; asked for the least lot, it would
    // walk every lot row in key order.
    QVariant lote;
    // One CNJ number can belong to several executions, so the least lot is sought across all of
    // them.
    for (int execucao : InteirosSQL(AliasPadrao,
                                    QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where PROCESSO_CNJ = :CNJ"),
                                    {{QStringLiteral("CNJ"), cnj}})) {
        TConsulta linhas(AliasPadrao);
        linhas.Preparar(QStringLiteral("select D.ID_PENHORA from KOLT_LDIVIDA L left join KOLT_PENHORA_DETALHE D "
                                       "on (D.ID_DIVIDA = L.D000) where L.ID_EXECUCAO = :EXECUCAO"));
        linhas.Vincular(QStringLiteral("EXECUCAO"), execucao);
        linhas.Executar();
        while (linhas.Proximo()) {
            const QVariant deste = linhas.Valor(0);
            // The outer join gives a null for a debt in no lot, which must not count as lot 0.
            // With rows null, 31 and 18, the result is 18.
            if (!deste.isNull() && (lote.isNull() || deste.toInt() < lote.toInt()))
                lote = deste;
        }
    }
    if (lote.isNull())
        return QString();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select NR_PENHORA, ANO_PENHORA from KOLT_PENHORA where ID_PENHORA = :ID"));
    consulta.Vincular(QStringLiteral("ID"), lote.toInt());
    consulta.Executar();
    // A detail row whose lot is not found counts as no lot at all.
    if (!consulta.Proximo())
        return QString();
    return consulta.Valor(0).toString() + QLatin1Char('/') + consulta.Valor(1).toString();
}

} // namespace

// Makes one lot per CNJ number, each number on its own, so that a refused one does not stop the
// rest. Returns a log in the order of itens, with the new lot, the lot already there, or the
// reason for refusal.
QList<TLogPenhoraLote> PenhorarProcesso(const QList<TItemPenhoraLote> &itens, const TOpcoesPenhoraLote &opcoes,
                                        const QDate &hoje, IControleProgresso *progresso)
{
    // One line per number, kept by its place so that a refused number's
    // reason takes its turn.
    QList<std::optional<TLogPenhoraLote>> linhas(itens.size());
    TExecucaoLote lote(AliasPadrao, progresso);
    // The save and the petitions let their failures reach the number, which
    // is undone whole; the projection undoes each month's unit, which then
    // needs a savepoint of its own.
    lote.JuntarUnidadesDosItens(!opcoes.Projetar);
    lote.Executar(
        int(itens.size()), QStringLiteral("Penhorando processos de execução"),
        [&itens](int i) { return itens.at(i).Cnj; },
        [&](int i) {
            const QString cnj = itens.at(i).Cnj.trimmed();
            // Any lot counts here, even a cancelled or closed one. This is stricter than
            // composing, which looks only at lots with ST_PENHORA 0.
            const QString existente = lp_LoteDoProcesso(cnj);
            if (!existente.isEmpty()) {
                linhas[i] = TLogPenhoraLote{0, existente, cnj,
                                            QStringLiteral("Penhora / arresto já lançado para o processo de execução.")};
                return;
            }
            TComposicaoPenhora composicao;
            composicao.ComAcordo = opcoes.ComAcordo;
            // An empty number is stopped before the search. SemDividas also ends here, so a number
            // with several executions gets a lot only if each of them has eligible debts.
            if (cnj.isEmpty() || composicao.AdicionarProcesso(QString(), 0, cnj) != TAdicaoProcesso::Adicionado
                || composicao.Dividas().isEmpty()) {
                linhas[i] = TLogPenhoraLote{0, QString(), cnj,
                                            QStringLiteral("Não foram encontradas dívidas nas condições atuais para "
                                                           "a realização de penhora / arresto.")};
                return;
            }
            TDadosPenhora dados;
            // Taken only once there is something to save, so numbers that bring no debts do not
            // use one up.
            dados.Id = NovoIdPenhora();
            dados.Ano = hoje.year();
            dados.Data = hoje;
            dados.Tipo = opcoes.Tipo;
            dados.ValorSolicitado = composicao.ValorSolicitado();
            dados.AtualizarDividas = opcoes.AtualizarDividas;
            SalvarPenhora(composicao, dados);
            // Runs after the save because it reads the debts from the lot's detail rows.
            if (opcoes.Projetar)
                ProjetarPenhora(dados.Id, hoje);
            GerarIntermediaria(composicao.Processos(), opcoes.PerfilIntermediaria, itens.at(i).Intimacao,
                               opcoes.ProgressoPeticoes);
            linhas[i] = TLogPenhoraLote{0, QStringLiteral("%1/%2").arg(dados.Id).arg(hoje.year()), cnj,
                                        QStringLiteral("Penhora / arresto adicionado para o processo de execução.")};
        });
    // The reason takes the place of whatever the item had noted. The range test keeps out a
    // refusal that is not tied to an item.
    for (const TRecusaLote &recusa : lote.Recusas())
        if (recusa.Indice >= 0 && recusa.Indice < linhas.size())
            linhas[recusa.Indice] = TLogPenhoraLote{0, QString(), itens.at(recusa.Indice).Cnj.trimmed(), recusa.Motivo};
    QList<TLogPenhoraLote> log;
    // An item with neither an outcome nor a refusal left its place empty and gets no line.
    for (const std::optional<TLogPenhoraLote> &linha : std::as_const(linhas))
        if (linha) {
            log.append(*linha);
            // Numbered from 1 over the lines kept: with three places and the second empty, the
            // lines get 1 and 2.
            log.last().IdLog = int(log.size());
        }
    return log;
}
