/*
 * Makes payment guides in batch for the debts an SQL filter selects, one guide for each run of
 * debts with the same inscription. Ler fills FLidas from the database, and Filtrar copies the
 * accepted rows to FDividas and numbers their groups; later steps work on FDividas. Gerar first
 * notes debts under protest, updates stale ones and reads the list again, then locks and checks
 * each group before writing its guide. Both phases run through TExecucaoLote, so a failing item is
 * refused on its own while a lost connection ends the run. Two further queries find the guide
 * numbers to print.
 */
#include "GuiaQuitacaoLote.h"

#include "AtualizadorDivida.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "Fabricas.h"
#include "FormulaGuia.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>

namespace {

const QString guialote_Titulo = QStringLiteral("Gerar Guia de Quitação em Lote");

// Trims the value so that the exact comparisons with "S", "N", "0" or "1" in the callers are not
// upset by padding.
QString guialote_Parametro(const QString &codigo, const QString &modulo, const QString &padrao)
{
    return ParametroValor(codigo, modulo, padrao).toString().trimmed();
}

// The message of any error.
QString guialote_Mensagem(const std::exception &erro)
{
    // The application's own errors give their text through Mensagem; any other exception only has
    // what(), whose bytes are read in the system's local encoding.
    if (const auto *kolt = dynamic_cast<const EKoltErro *>(&erro))
        return kolt->Mensagem();
    return QString::fromLocal8Bit(erro.what());
}

// The column positions follow the select list in Ler, from D001 at 0 to the REF_LOTE subquery at
// 21. A column added in the middle of that list shifts every index after it, so both places must
// change together.
TDividaGuiaLote guialote_LerDivida(const TConsulta &consulta)
{
    TDividaGuiaLote divida;
    divida.Origem = consulta.Valor(0).toString().trimmed();
    divida.Inscricao = consulta.Valor(1).toString().trimmed();
    divida.RefDivida = consulta.Valor(2).toInt();
    divida.AnoCobranca = consulta.Valor(3).toString().trimmed();
    divida.Valor = consulta.Valor(4).toDouble();
    divida.TotalAtualizado = consulta.Valor(5).toDouble();
    divida.DataAtualizacao = consulta.Valor(6).toDateTime();
    divida.Multa = consulta.Valor(7).toDouble();
    divida.Juros = consulta.Valor(8).toDouble();
    divida.Correcao = consulta.Valor(9).toDouble();
    divida.Tributo = consulta.Valor(10).toString().trimmed();
    divida.Devedor = consulta.Valor(11).toInt();
    divida.Nome = consulta.Valor(12).toString().trimmed();
    divida.FracaoPaga = consulta.Valor(13).toDouble();
    divida.EmExecucao = consulta.Valor(14).toString().trimmed();
    divida.AnoBase = consulta.Valor(15).toString().trimmed();
    divida.Logradouro = consulta.Valor(16).toString().trimmed();
    divida.Numero = consulta.Valor(17).toString().trimmed();
    divida.Bairro = consulta.Valor(18).toString().trimmed();
    divida.Complemento = consulta.Valor(19).toString().trimmed();
    divida.Cep = consulta.Valor(20).toString().trimmed();
    divida.RefLote = consulta.Valor(21).toInt();
    return divida;
}

// Money to the cent; a fraction to the millionth.
bool guialote_Mesmo(const QVariant &guardado, double lido, double escala)
{
    // Comparing scaled integers keeps binary noise in a double from looking like a change. With
    // scale 100, 10.001 and 10.00 both become 1000 and match, while 10.01 becomes 1001 and
    // differs.
    return qRound64(NumeroOuZero(guardado) * escala) == qRound64(lido * escala);
}

// Locks the debt's row until the guide's unit ends and tells what another
// station changed since the list read it: what the guide is built from
// (its status, its paid fraction, its values, its filing state); empty
// when it stands as read.
QString guialote_Alteracao(const TDividaGuiaLote &divida)
{
    // The values come back in the order asked for: v[0] is the status, v[1] the paid fraction,
    // v[2] the updated total, v[3] to v[5] fine, interest and correction, v[6] the filing state.
    // The checks below depend on that order.
    const auto guardada = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                      {QStringLiteral("D029"), QStringLiteral("D038"), QStringLiteral("D010"),
                                       QStringLiteral("D034"), QStringLiteral("D035"), QStringLiteral("D036"),
                                       QStringLiteral("D016")},
                                      {{QStringLiteral("D000"), divida.RefDivida}});
    if (!guardada)
        return QStringLiteral("excluída");
    const QVariantList &v = *guardada;
    // Ler only lists debts with D029 = 0, so any other status means the debt left that state after
    // the list was read. A code outside the status table is shown as its number instead of being
    // looked up.
    const int status = InteiroOuZero(v.at(0));
    if (status != 0)
        return QStringLiteral("situação %1").arg(status >= 0 && status < vt_Status_DividaAtiva.Count()
                                                      ? vt_Status_DividaAtiva.Texto(status)
                                                      : QString::number(status));
    if (!guialote_Mesmo(v.at(1), divida.FracaoPaga, 1e6))
        return QStringLiteral("fração paga");
    if (!guialote_Mesmo(v.at(2), divida.TotalAtualizado, 100) || !guialote_Mesmo(v.at(3), divida.Multa, 100)
        || !guialote_Mesmo(v.at(4), divida.Juros, 100) || !guialote_Mesmo(v.at(5), divida.Correcao, 100))
        return QStringLiteral("valores atualizados");
    // Both sides are trimmed, since guialote_LerDivida trimmed the value when it was read; padding
    // alone must not count as a change.
    if (v.at(6).toString().trimmed() != divida.EmExecucao)
        return QStringLiteral("ajuizamento");
    return QString();
}

void guialote_Vincular(TConsulta &consulta, const TValoresSQL &valores)
{
    // Has to run between Preparar and Executar, because the names bound here belong to the
    // placeholders in the filter text that the prepared statement contains.
    for (const auto &valor : valores)
        consulta.Vincular(valor.first, valor.second);
}

} // namespace

QList<TRecusaLote> RecusasDasOcorrencias(const QList<TOcorrenciaLote> &ocorrencias)
{
    QList<TRecusaLote> recusas;
    // The first field is the row's position: the size is taken before the append, so the first
    // refusal gets 0, the second 1, and so on.
    for (const TOcorrenciaLote &ocorrencia : ocorrencias)
        recusas.append({int(recusas.size()), QString::number(ocorrencia.RefDivida),
                        QStringLiteral("Grupo %1: %2").arg(ocorrencia.Grupo).arg(ocorrencia.Log)});
    return recusas;
}

// A blank filter becomes "0=0", which keeps the "(%1)" of the queries valid SQL and lets every row
// through. The execution condition is worked out once here, so a parameter changed later has no
// effect on this object.
TGuiaQuitacaoLote::TGuiaQuitacaoLote(const QString &filtro, const TValoresSQL &valoresFiltro)
    : DataGeracao(ServerToday())
    , FFiltro_SQL(filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro)
    , FValoresFiltro(valoresFiltro)
    , FCondicaoExecucao(CondicaoExecucao())
{
}

// The objects held by the unique_ptr members are destroyed here, where their types are complete.
TGuiaQuitacaoLote::~TGuiaQuitacaoLote() = default;

// Gives an SQL fragment that starts with " and ", to be placed right after the bracketed filter,
// or nothing when no restriction applies. ACOREXDA and DIVIEXEC both at "S" lift the restriction
// before ACPREAJU is looked at; otherwise ACPREAJU at "N", also its default, leaves out debts
// whose D016 is 'P'.
QString TGuiaQuitacaoLote::CondicaoExecucao()
{
    if (guialote_Parametro(QStringLiteral("ACOREXDA"), Info.Modulo, QStringLiteral("N")) == QLatin1String("S")
        && guialote_Parametro(QStringLiteral("DIVIEXEC"), QStringLiteral("KOLT"), QStringLiteral("N")) == QLatin1String("S"))
        return QString();
    if (guialote_Parametro(QStringLiteral("ACPREAJU"), Info.Modulo, QStringLiteral("N")) == QLatin1String("N"))
        return QStringLiteral(" and (a.D016 <> 'P')");
    return QString();
}

// Can be called again at any time: the filter last given to Filtrar is applied to the fresh rows,
// so a reread keeps the user's choice.
void TGuiaQuitacaoLote::Ler()
{
    TConsulta consulta(AliasPadrao);
    // The ordering by D001 and D019 brings the debts of one inscription together, which
    // NumerarGrupos needs because it only compares neighbours. Filter and condition go in through
    // a single arg call, which replaces in one pass, so a "%2" inside the filter text is not taken
    // for a placeholder.
    consulta.Preparar(QStringLiteral(
        "select distinct a.D001, a.D019, a.D000, a.D004, a.D009, a.D010, a.D025, a.D034, a.D035, a.D036, "
        "T.DESCRICAO, a.D011, P.NOME_RAZAO, a.D038, a.D016, a.D045, "
        "E.DS_LOGRADOURO, E.NR_ENDERECO, E.BAIRRO, E.COMPLEMENTO, E.CEP, "
        "(select max(PD.REF_LOTE) from ZEQ_LOTE_PARCELAS_DET PD where PD.REF_ORIGEM = a.D000) as REF_LOTE "
        "from KOLT_LDIVIDA a "
        "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = a.D020) "
        "left join ROJ_PESSOA P on (P.ID_PESSOA = a.D011) "
        "left join ROJ_ENDERECO E on (E.ID_PESSOA = a.D011 and E.PRINCIPAL = 1) "
        "where (a.D029 = 0) and (a.D009 > 0) and (a.D010 > 0) and (%1)%2 "
        "order by a.D001, a.D019, a.D000")
                          .arg(FFiltro_SQL, FCondicaoExecucao));
    guialote_Vincular(consulta, FValoresFiltro);
    consulta.Executar();
    // The old rows are dropped only after the query has run, so a statement that throws leaves the
    // previous list in place.
    FLidas.clear();
    while (consulta.Proximo())
        FLidas.append(guialote_LerDivida(consulta));
    // The filter is passed by value, so Filtrar moves a copy back into FFiltro and the stored
    // filter survives.
    Filtrar(FFiltro);
}

// Starts from FLidas each time, so a new filter replaces the former one instead of narrowing it
// further. An empty function accepts every row.
void TGuiaQuitacaoLote::Filtrar(std::function<bool(const TDividaGuiaLote &)> filtro)
{
    FFiltro = std::move(filtro);
    FDividas.clear();
    for (const TDividaGuiaLote &divida : std::as_const(FLidas)) {
        if (!FFiltro || FFiltro(divida))
            FDividas.append(divida);
    }
    // Group numbers depend on which rows are left, so they are valid only until the next filter or
    // read.
    NumerarGrupos();
}

// Lets the database evaluate the condition and keeps the references it accepts as an ordinary
// filter. A blank condition removes the filter.
void TGuiaQuitacaoLote::FiltrarPorCondicao(const QString &condicao)
{
    if (condicao.trimmed().isEmpty()) {
        Filtrar({});
        return;
    }
    TConsulta consulta(AliasPadrao);
    // The inner select gives the columns readable names such as valor or nome, and wrapping it as
    // L lets the condition use them. It repeats the filter and the fixed conditions of Ler, so the
    // bound values of the filter are needed here too.
    consulta.Preparar(QStringLiteral(
        "select L.ref_divida from (select a.D000 as ref_divida, a.D001 as origem, a.D004 as ano_cobranca, "
        "a.D009 as valor, a.D010 as total_atualizado, a.D034 as multa, a.D035 as juros, a.D036 as correcao, "
        "a.D019 as inscricao, a.D025 as data_atualizacao, T.DESCRICAO as tributo, P.NOME_RAZAO as nome, "
        "a.D038 as fracao_paga from KOLT_LDIVIDA a "
        "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = a.D020) "
        "left join ROJ_PESSOA P on (P.ID_PESSOA = a.D011) "
        "where (a.D029 = 0) and (a.D009 > 0) and (a.D010 > 0) and (%1)%2) L where (%3)")
                          .arg(FFiltro_SQL, FCondicaoExecucao, condicao));
    guialote_Vincular(consulta, FValoresFiltro);
    consulta.Executar();
    QSet<int> aceitas;
    while (consulta.Proximo())
        aceitas.insert(consulta.Valor(0).toInt());
    // The set is captured by value because FFiltro outlives this call. Later reads test the same
    // references and do not evaluate the condition again, so a debt stays chosen even if an update
    // moves its values out of the condition.
    Filtrar([aceitas](const TDividaGuiaLote &divida) { return aceitas.contains(divida.RefDivida); });
}

// A run of debts of the same inscription is one group; a debt without
// inscription is a group of its own, whether or not a filter left debts
// without inscription next to each other.
void TGuiaQuitacaoLote::NumerarGrupos()
{
    int grupo = -1;
    for (int i = 0; i < FDividas.size(); ++i) {
        TDividaGuiaLote &divida = FDividas[i];
        // Inscriptions A, A, empty, empty, B get groups 0, 0, 1, 2, 3: the second empty one opens
        // a group because the row before it is empty. The first row always opens one, which is why
        // the counter starts at -1.
        const bool novo = i == 0 || FDividas.at(i - 1).Inscricao.isEmpty()
                          || FDividas.at(i - 1).Inscricao != divida.Inscricao;
        if (novo)
            ++grupo;
        divida.Grupo = grupo;
    }
}

// The update phase must come first, as it fills FBloqueios and rereads the list the guides are
// built from. False means only that there was nothing to do; true does not mean that every guide
// was made, as failures are gathered in FErros.
bool TGuiaQuitacaoLote::Gerar(IControleProgresso *progresso)
{
    if (FDividas.isEmpty())
        return false;
    FGuias.clear();
    FErros.clear();
    AtualizarDividas(progresso);
    GerarGuias(progresso);
    return true;
}

// ---- Phase 1: protests and updates

// The stale debts are updated a slice at a time, each slice an item of the
// batch: a slice the updater refuses is listed and the next goes on; a lost
// connection ends the run, the slice under way undone.
void TGuiaQuitacaoLote::AtualizarDividas(IControleProgresso *progresso)
{
    FBloqueios.clear();
    FRecusasAtualizacao.clear();
    const QDate hoje = ServerToday();
    // The protests of the whole list in one ask, not a statement a debt.
    QList<int> listadas;
    for (const TDividaGuiaLote &divida : std::as_const(FDividas))
        listadas.append(divida.RefDivida);
    const QList<int> protestadas = Protesto()->Protestadas(listadas);
    const QSet<int> emProtesto(protestadas.cbegin(), protestadas.cend());
    QList<int> pendentes;
    for (const TDividaGuiaLote &divida : std::as_const(FDividas)) {
        if (emProtesto.contains(divida.RefDivida))
            FBloqueios.append({divida.Grupo, divida.RefDivida, QStringLiteral("Dívida em protesto")});
        // A debt with no update date has an invalid date, which differs from today, so it counts
        // as stale too. Debts under protest are not excluded from the update, only from the
        // guides.
        if (divida.DataAtualizacao.date() != hoje)
            pendentes.append(divida.RefDivida);
    }
    // With "1", the default, no debt is updated. "0" updates the stale ones with the calculation
    // marked as mandatory, and any other value updates them without that mark.
    const QString atualizar = guialote_Parametro(QStringLiteral("ATUA_DAT"), Info.Modulo, QStringLiteral("1"));
    if (atualizar != QLatin1String("1") && !pendentes.isEmpty()) {
        QList<QList<int>> fatias;
        // mid stops at the end of the list, so the last slice may be shorter: with slices of 100,
        // 250 debts would give 100, 100 and 50.
        for (qsizetype inicio = 0; inicio < pendentes.size(); inicio += TamanhoLoteAtualizacao)
            fatias.append(pendentes.mid(inicio, TamanhoLoteAtualizacao));
        TExecucaoLote lote(AliasPadrao, progresso);
        lote.Executar(
            int(fatias.size()), QStringLiteral("Atualizando Dívidas - Total de Dívidas: %1").arg(FDividas.size()),
            [&](int indice) {
                // The label shows the references of the slice's first and last debts, not their
                // positions in the list.
                return QStringLiteral("Dívidas %1 a %2").arg(fatias.at(indice).first()).arg(fatias.at(indice).last());
            },
            [&](int indice) { AtualizarLista(fatias.at(indice), atualizar == QLatin1String("0")); });
        FRecusasAtualizacao = lote.Recusas();
    }
    // Runs even when nothing was updated, so the guide phase starts from current rows. Groups may
    // be renumbered here, which is why GerarGuias looks up the groups of the blocked debts again.
    Ler();
}

// Runs inside the slice's unit of the batch.
void TGuiaQuitacaoLote::AtualizarLista(const QList<int> &dividas, bool obrigatorio)
{
    // The updater is created at the first slice and reused for the following ones; the default
    // formula is set only then, while the debts and the mandatory mark are set for each slice.
    if (!FAtualizador) {
        FAtualizador = TFabrica<IAtualizaDivida>::Criar();
        FAtualizador->SetExibeForm(false);
        FAtualizador->SetFormulaPadrao(guialote_Parametro(QStringLiteral("FORMGUIE"), Info.Modulo, QStringLiteral("-1")).toInt());
    }
    FAtualizador->SetConcatenacaoD000(JuntarReferencias(dividas));
    FAtualizador->SetCalculoObrigatorio(obrigatorio);
    FAtualizador->Preparar(QDateTime(DataGeracao, QTime(0, 0)));
    FAtualizador->Calcular();
    // The formula is known only after Calcular. When none was used, the debts are not marked.
    if (FAtualizador->FormulaUsada() != IAtualizaDivida::SemFormula)
        GravarFormulaAtualizacao(dividas, FAtualizador->FormulaUsada());
}

// ---- Phase 2: one guide per group

TFormulaGuia &TGuiaQuitacaoLote::Formula(bool execucao)
{
    // A reference to the member, so the formula made here is kept for the next groups. Each kind
    // is built on first use, and a batch with no debts in execution never builds that formula.
    std::unique_ptr<TFormulaGuia> &formula = execucao ? FFormulaExecucao : FFormulaDivida;
    if (!formula)
        formula = std::make_unique<TFormulaGuia>(execucao ? FCodigoFormulaExecucao : FCodigoFormulaDivida);
    return *formula;
}

void TGuiaQuitacaoLote::GerarGuias(IControleProgresso *progresso)
{
    // The codes are settled once before the batch begins, and the formulas kept from an earlier
    // run are dropped so that Formula builds them again with these codes.
    FCodigoFormulaExecucao = FormulaGuiaOuEscolha(QStringLiteral("FORMEXEA"), tipoFormulaGuiaExecucao);
    FCodigoFormulaDivida = FormulaGuiaOuEscolha(QStringLiteral("FORMDIVA"), tipoFormulaGuiaDivida);
    FFormulaDivida.reset();
    FFormulaExecucao.reset();
    FLeitor = std::make_unique<TLeitorDividaGuia>(AliasPadrao);

    // The groups as runs [inicio, fim) of the list; a group that holds a
    // debt under protest is left out.
    QSet<int> bloqueadas;
    for (const TOcorrenciaLote &bloqueio : std::as_const(FBloqueios))
        bloqueadas.insert(bloqueio.RefDivida);
    // A blocked debt's group as the list read again numbers it (its last
    // row when it is listed twice).
    QHash<int, int> grupoDe;
    for (const TDividaGuiaLote &divida : std::as_const(FDividas))
        if (bloqueadas.contains(divida.RefDivida))
            grupoDe.insert(divida.RefDivida, divida.Grupo);
    for (TOcorrenciaLote &bloqueio : FBloqueios) {
        // A blocked debt that the new list no longer contains keeps the group number it had
        // before.
        const auto grupo = grupoDe.constFind(bloqueio.RefDivida);
        if (grupo != grupoDe.cend())
            bloqueio.Grupo = *grupo;
    }
    QList<std::pair<int, int>> grupos;
    // With groups 0, 0, 1 and a blocked debt in group 1, the only run kept is [0, 2). One blocked
    // debt leaves out its whole group, since the guide covers all the group's debts.
    for (int inicio = 0; inicio < FDividas.size();) {
        int fim = inicio + 1;
        while (fim < FDividas.size() && FDividas.at(fim).Grupo == FDividas.at(inicio).Grupo)
            ++fim;
        bool livre = true;
        for (int i = inicio; i < fim; ++i)
            livre = livre && !bloqueadas.contains(FDividas.at(i).RefDivida);
        if (livre)
            grupos.append({inicio, fim});
        inicio = fim;
    }

    // Guides are confirmed a chunk at a time; a chunk with a failing guide
    // runs again guide by guide, so that only that guide is left out.
    FGuiasPorGrupo.clear();
    FErrosPorGrupo.clear();
    TExecucaoLote lote(AliasPadrao, progresso);
    lote.ConfirmarACada(GuiasPorConfirmacao);
    lote.Executar(
        int(grupos.size()), QStringLiteral("Gerando Guias de Quitação - Total de Dívidas: %1").arg(FDividas.size()),
        [&](int indice) { return QStringLiteral("Grupo %1").arg(FDividas.at(grupos.at(indice).first).Grupo); },
        [&](int indice) {
            // The guide is built from what the list read: its debts are held
            // and must still stand so, else the group is refused before
            // anything of it is written.
            const QString alterada = ConferirGrupo(grupos.at(indice).first, grupos.at(indice).second);
            if (!alterada.isEmpty()) {
                lote.RecusarAntesDeEscrever(alterada);
                return;
            }
            GerarGuiaDoGrupo(grupos.at(indice).first, grupos.at(indice).second);
        });
    FFormulaDivida.reset();
    FFormulaExecucao.reset();
    FGuias = FGuiasPorGrupo.values();
    FErros = FErrosPorGrupo.values();
}

// A guide that failed: kept once per group (a chunk run again guide by
// guide meets the same failure again), and its message for the refusal.
QString TGuiaQuitacaoLote::Errar(int grupo, int divida, const QString &mensagem)
{
    // The recorded error and the refusal share the same text, cut to 100 characters including any
    // prefix the caller added.
    const QString texto = mensagem.left(100);
    FErrosPorGrupo.insert(grupo, {grupo, divida, texto});
    // A guide number noted for this group must not stay in the results once the group has failed.
    FGuiasPorGrupo.remove(grupo);
    return texto;
}

// Stops at the first debt that changed and returns the refusal text; empty means every debt of the
// group is locked and stands as read.
QString TGuiaQuitacaoLote::ConferirGrupo(int inicio, int fim)
{
    for (int i = inicio; i < fim; ++i) {
        const TDividaGuiaLote &divida = FDividas.at(i);
        const QString alteracao = guialote_Alteracao(divida);
        if (!alteracao.isEmpty())
            return Errar(divida.Grupo, divida.RefDivida,
                         QStringLiteral("Dívida alterada por outra estação desde a leitura da lista (%1).").arg(alteracao));
    }
    return QString();
}

void TGuiaQuitacaoLote::GerarGuiaDoGrupo(int inicio, int fim)
{
    const int grupo = FDividas.at(inicio).Grupo;
    // Follows the debt being handled, so that a failure is recorded against it; after the loop it
    // stays on the group's last debt.
    int atual = FDividas.at(inicio).RefDivida;
    try {
        TGeraLote guia(Info.Modulo, DataGeracao, -1, 1, 0, QDate());
        guia.LoteDet().Modulo = Info.Modulo;
        TValoresGuiaDivida somas;
        QList<int> referencias;
        std::array<double, 4> funset{0, 0, 0, 0};   // value, interest, correction, fine
        double totalFunset = 0;
        bool execucao = false;
        QString modulo;
        for (int i = inicio; i < fim; ++i) {
            const TDividaGuiaLote &divida = FDividas.at(i);
            atual = divida.RefDivida;
            referencias.append(divida.RefDivida);
            const TValoresGuiaDivida valores = FLeitor->Somas(divida.RefDivida, false);
            // Only the unpaid share enters the sums given to the formula: with a paid fraction of
            // 0.25, a tax of 200.00 counts as 150.00.
            const double aberta = 1.0 - divida.FracaoPaga;
            somas.Imposto += valores.Imposto * aberta;
            somas.Taxa += valores.Taxa * aberta;
            somas.Multa += valores.Multa * aberta;
            somas.Juros += valores.Juros * aberta;
            somas.Correcao += valores.Correcao * aberta;
            execucao = divida.EmExecucao == QLatin1String("S");
            modulo = divida.Origem;

            // The main value is what remains of the total without its additions: 130.00 with fine
            // 10.00, interest 15.00 and correction 5.00 gives 100.00. The order value, interest,
            // correction, fine must match funset and the Definir calls below.
            std::array<double, 4> partes{
                RoundDec(divida.TotalAtualizado - divida.Multa - divida.Juros - divida.Correcao, 2),
                divida.Juros, divida.Correcao, divida.Multa};
            if (OrigemFunset(divida.Origem)) {
                // Moves a share of each part to the funset totals: if ParteFunset gives 20.00 for
                // a value of 100.00, the detail keeps 80.00 and funset[0] grows by 20.00. Rounding
                // at each step stops cent errors from building up over many debts.
                for (size_t p = 0; p < partes.size(); ++p) {
                    const double parte = ParteFunset(partes.at(p));
                    partes[p] = RoundDec(partes.at(p) - parte, 2);
                    funset[p] = RoundDec(funset.at(p) + parte, 2);
                    totalFunset = RoundDec(totalFunset + parte, 2);
                }
            }
            guia.LoteDet().RefOrigem = divida.RefDivida;
            guia.LoteDet().DefinirValor(partes.at(0));
            guia.LoteDet().DefinirJuros(partes.at(1));
            guia.LoteDet().DefinirCorrecao(partes.at(2));
            guia.LoteDet().DefinirMulta(partes.at(3));
            guia.LoteDet().Save();
        }

        const int codigo = execucao ? FCodigoFormulaExecucao : FCodigoFormulaDivida;
        TContasGuia contas;
        // Without a formula code contas stays empty, so the group is refused below as having no
        // movement.
        if (codigo > 0) {
            TEntradaFormulaGuia entrada;
            entrada.Modulo = modulo;
            entrada.Dividas = JuntarReferencias(referencias);
            entrada.Valores = somas;
            contas = Formula(execucao).Calcular(entrada);
        }
        if (contas.Vazia()) {
            guia.Abort();
            throw ERecusa(guialote_Titulo, Errar(grupo, atual, QStringLiteral("Erro ao Gerar a GUIA - SEM MOVIMENTO!")));
        }
        // The first four accounts are taken to be value, interest, correction and fine, in the
        // order of funset, and each gives up the share set apart for it; 100.00 with 20.00 in
        // funset[0] is written as 80.00. Accounts from the fifth on keep their full value. A
        // formula that orders its accounts differently would have the wrong ones reduced.
        for (int j = 0; j < contas.Contas.size(); ++j) {
            guia.LoteMov().Conta = contas.Contas.at(j);
            guia.LoteMov().DefinirValor(RoundDec(contas.Valor(j) - (j < 4 ? funset.at(size_t(j)) : 0.0), 2));
            guia.LoteMov().Save();
        }
        // What was taken from the accounts above is written as one movement of its own, so the
        // 80.00 and 20.00 of the example still add up to 100.00.
        if (totalFunset > 0) {
            guia.LoteMov().Conta = contaFunset;
            guia.LoteMov().DefinirValor(totalFunset);
            guia.LoteMov().Save();
        }
        guia.Save();
        // Keyed by group, so a chunk run again replaces the number from the undone pass instead of
        // adding a second one.
        FGuiasPorGrupo.insert(grupo, guia.Lote().Referencial());
    } catch (const ERecusa &) {
        // The refusal for empty accounts was already recorded by Errar and passes as it is,
        // without a second prefix.
        throw;
    } catch (const EBancoDados &erro) {
        // Passed on unchanged so that it ends the batch; turned into a refusal, it would count
        // against this group only and the next one would start on a dead connection.
        if (erro.Tipo() == EBancoDados::TTipo::ConexaoPerdida)
            throw;
        throw ERecusa(guialote_Titulo, Errar(grupo, atual, QStringLiteral("Erro ao Gerar a GUIA! ") + erro.Mensagem()));
    } catch (const std::exception &erro) {
        // Refused as an item of the batch: its unit is undone, the next
        // group goes on (a refusal of the guide builder must not stop it).
        throw ERecusa(guialote_Titulo,
                      Errar(grupo, atual, QStringLiteral("Erro ao Gerar a GUIA! ") + guialote_Mensagem(erro)));
    }
}

// ---- Printing

QList<int> TGuiaQuitacaoLote::GuiasMaisRecentesDasDividas(const QString &filtro, const TValoresSQL &valores)
{
    TConsulta consulta(AliasPadrao);
    // Takes the highest guide number of each debt, restricted to module 'KOLT'. The filter must
    // name the debt columns through the alias a.
    consulta.Preparar(QStringLiteral("select max(PD.REF_LOTE) from ZEQ_LOTE_PARCELAS_DET PD "
                                     "join KOLT_LDIVIDA a on (a.D000 = PD.REF_ORIGEM) "
                                     "where (PD.MODULO = 'KOLT') and (PD.TIPO = 1) and (%1) "
                                     "group by a.D000 order by 1")
                          .arg(filtro.trimmed().isEmpty() ? QStringLiteral("0=0") : filtro));
    guialote_Vincular(consulta, valores);
    consulta.Executar();
    QList<int> guias;
    while (consulta.Proximo()) {
        const int guia = consulta.Valor(0).toInt();
        // Debts paid by one guide each yield its number: two debts in guide 50 and one in 51 give
        // 50, 50, 51, and the list keeps 50 and 51 in ascending order.
        if (guia > 0 && !guias.contains(guia))
            guias.append(guia);
    }
    return guias;
}

// Works from the constructor's filter and the execution condition, not from the rows left by
// Filtrar, and asks the database rather than FGuias, so guides made in earlier runs can be among
// the results.
QList<int> TGuiaQuitacaoLote::GuiasParaImpressao() const
{
    TConsulta consulta(AliasPadrao);
    // Grouping by inscription and origin gives one number for each such pair, the highest among
    // its debts, unlike GuiasMaisRecentesDasDividas, which looks at each debt.
    consulta.Preparar(QStringLiteral("select max(PD.REF_LOTE) from ZEQ_LOTE_PARCELAS_DET PD "
                                     "join KOLT_LDIVIDA a on (a.D000 = PD.REF_ORIGEM) "
                                     "where (PD.MODULO = :MODULO_GUIA) and (PD.TIPO = 1) and (%1)%2 "
                                     "group by a.D019, a.D001 order by 1")
                          .arg(FFiltro_SQL, FCondicaoExecucao));
    consulta.Vincular(QStringLiteral("MODULO_GUIA"), Info.Modulo);
    guialote_Vincular(consulta, FValoresFiltro);
    consulta.Executar();
    QList<int> guias;
    while (consulta.Proximo()) {
        if (consulta.Valor(0).toInt() > 0)
            guias.append(consulta.Valor(0).toInt());
    }
    return guias;
}
