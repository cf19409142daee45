/*
 * Carries out one action on a payment guide: posting it by hand, undoing its payment, cancelling
 * it or reactivating it. Acao runs Executar, which locks and reads the guide, reduces the statuses
 * of its instalments and carnês to one value each, validates, asks for the process and then writes
 * inside a single transaction. The readings travel between these steps in the object's fields, so
 * the reading order matters: LerGuia fills the module, the tables and the instalment list that the
 * later steps use. Afterwards the fields are cleared, so the caller sets its inputs again before
 * each action.
 */
#include "ManutGuia.h"

#include "Auditoria.h"
#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "GuiasQuitacaoParcela.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "SolicitacaoCredito.h"
#include "StatusCarne.h"
#include "TabelasModulo.h"

#include <QSet>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace {

// Returned when the shared instalment or carnê status is -1, which means that the statuses differ
// or that the guide has no instalments at all.
const QString manutguia_Convergentes = QStringLiteral("Parcelas vinculadas com a Guia estão com situação convergentes");
const QString manutguia_SemAcesso =
    QStringLiteral("Usuário não possui acesso para a baixa de parcelas após a inscrição em dívida");
const QString manutguia_Cancelado = QStringLiteral("Processo cancelado pelo usuário");

// Guides use the carnês' status texts.
QString manutguia_TextoCarne(int status)
{
    // A code outside the table is shown as its number, so -1 gives "-1" instead of indexing past
    // the table's ends.
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : QString::number(status);
}

QString manutguia_TextoParcela(int status)
{
    return status >= 0 && status < vt_Status_Parcela.Count() ? vt_Status_Parcela.Texto(status)
                                                              : QString::number(status);
}

bool manutguia_Em(int status, std::initializer_list<int> codigos)
{
    for (int codigo : codigos) {
        if (status == codigo)
            return true;
    }
    return false;
}

// The details whose origin is an instalment: an agreement's (0) or a loose
// services-tax guide's (3). A debt's (1) or a deposit's (2) origin is no
// instalment, whatever instalment has its number.
QString manutguia_DetalheDeParcela(const QString &detalhe)
{
    // The alias is a parameter because one query uses the detail table twice: "D" gives "D.TIPO in
    // (0, 3)" and "D2" gives the same test on the inner copy.
    return QStringLiteral("%1.TIPO in (0, 3)").arg(detalhe);
}

// The instalments a guide pays: the origins of its instalment details in
// the module's instalment table, with their carnês.
QString manutguia_ParcelasDaGuia(const TTabelasCarne &tabelas)
{
    // Only the FROM, JOIN and WHERE parts are built here. The caller puts its column list in front
    // and its ORDER BY after the final newline, and must bind GUIA. The joins are inner, so a
    // detail that matches no instalment yields no row.
    return QStringLiteral("from ZEQ_LOTE_PARCELAS_DET D\n"
                          "  join %1 P on (P.REFERENCIAL = D.REF_ORIGEM and %4)\n"
                          "  join %2 C on (C.REFERENCIAL = P.%3)\n"
                          "where D.REF_LOTE = :GUIA\n")
        .arg(tabelas.Parcelas, tabelas.Carnes, tabelas.LigacaoCarne, manutguia_DetalheDeParcela(QStringLiteral("D")));
}

// The guides of the module, other than this one, that hold an instalment
// of this guide's carnês.
QString manutguia_GuiasComMesmosCarnes(const TTabelasCarne &tabelas)
{
    // GUIA and GUIA_CARNES must both be bound to the same guide. If guide 50 holds instalment 1 of
    // carnê 7 and guide 61 holds instalment 2 of it, asking for 50 returns 61: sharing the carnê
    // is enough, the instalment need not be the same. The lot's own module is not tested here, so
    // callers add that condition.
    return QStringLiteral("select distinct D.REF_LOTE\n"
                          "from ZEQ_LOTE_PARCELAS_DET D\n"
                          "  join %1 P on (P.REFERENCIAL = D.REF_ORIGEM and %3)\n"
                          "where D.REF_LOTE <> :GUIA\n"
                          "  and P.%2 in (select P2.%2 from ZEQ_LOTE_PARCELAS_DET D2\n"
                          "                 join %1 P2 on (P2.REFERENCIAL = D2.REF_ORIGEM and %4)\n"
                          "               where D2.REF_LOTE = :GUIA_CARNES)")
        .arg(tabelas.Parcelas, tabelas.LigacaoCarne, manutguia_DetalheDeParcela(QStringLiteral("D")),
             manutguia_DetalheDeParcela(QStringLiteral("D2")));
}

} // namespace

TManutGuia::TManutGuia()
    : FOcorrencia(false, false, -1, QString(), QString(), QString())
{
    // Starts the object with Referencial at -1, which Executar refuses until the caller names a
    // guide.
    Limpar();
}

void TManutGuia::Limpar()
{
    // The -1 values mean "not given" or "not known", since 0 is a real status and a payment of 0
    // is accepted. FTabelas and BaixaPosDivida are not reset: LerGuia replaces the first, and the
    // second stays as it was set.
    Referencial = -1;
    ValorPago = -1;
    DataPagamento = QDate();
    TipoGuia.clear();
    FStatus = -1;
    FStatusParcela = -1;
    FStatusCarne = -1;
    FModuloGuia.clear();
    FModuloLote.clear();
    FIdentificacao.clear();
    FCampoIdent.clear();
    FComProcesso = false;
    FParcelas.clear();
    FAvisos.clear();
}

TResultadoAcaoGuia TManutGuia::Acao(TAcaoGuia AAcao)
{
    // The destructor clears the guide on a normal return and on an exception alike, so a refused
    // action leaves no instalments or warnings behind for the next one.
    struct TLimpeza
    {
        TManutGuia *guia;
        ~TLimpeza() { guia->Limpar(); }
    } limpeza{this};
    TResultadoAcaoGuia resultado = Executar(AAcao);
    // The warnings are copied before the cleanup empties FAvisos. When Executar throws, this line
    // is skipped, which is why the refusal text built there already includes them.
    resultado.Avisos = FAvisos;
    return resultado;
}

// The question to put to the clerk before the action; it is empty for the posting and the payment
// cancellation. It reads Referencial and TipoGuia, so it has to be called before Acao, which
// clears both.
QString TManutGuia::Confirmacao(TAcaoGuia AAcao) const
{
    const QString numero = QString::number(Referencial);
    switch (AAcao) {
    case TAcaoGuia::agCancelaGuia:
        return QStringLiteral("Deseja Cancelar a %1 Ref. %2?").arg(NomeGuia(), numero);
    case TAcaoGuia::agReativaGuia:
        return QStringLiteral("Deseja Reativar a %1 Ref. %2?").arg(NomeGuia(), numero);
    case TAcaoGuia::agBaixaManual:
    case TAcaoGuia::agCancelamentoPagamento:
        break;
    }
    return QString();
}

TResultadoAcaoGuia TManutGuia::Executar(TAcaoGuia AAcao)
{
    // Only the unset value -1 is caught here, before a transaction is opened. Another number
    // without a guide is refused by LerGuia with the same text.
    const QString invalido = QStringLiteral("Referencial %1 inválido").arg(Referencial);
    if (Referencial == -1)
        throw ERecusa(QStringLiteral("Erro"), invalido);

    // The guide row stays locked until the action ends, so that two clerks
    // acting on one guide take turns.
    TTransacao transacao(AliasPadrao);
    // The three readings depend on this order: both status checks walk the list of instalments
    // that LerGuia fills.
    LerGuia();
    LerStatusCarnes();
    LerStatusParcelas();
    // A posting without a date or with a negative value ends with a default result and no
    // exception. A value of 0 passes. As the guide has been read by now, an invalid reference is
    // reported ahead of missing payment data.
    if (AAcao == TAcaoGuia::agBaixaManual && (ValorPago < 0 || !DataPagamento.isValid()))
        return {};
    // Validation comes before the process question, so the clerk is not asked for a process on a
    // guide that will be refused. Warnings alone do not refuse: a guide with mixed instalment
    // statuses can still be cancelled, and its warnings then go back with the result.
    const QString recusa = Validar(AAcao);
    if (!recusa.isEmpty())
        throw ERecusa(QStringLiteral("Erro"), FAvisos.isEmpty() ? recusa
                                                                : recusa + QStringLiteral("\n\n") + FAvisos.join(QStringLiteral("\n\n")));
    // Must run before the writing, because the audit line of each action takes the identifying
    // column and its value from here.
    LerIdentificacao();

    // Everything the action writes, the process records first; a failure
    // undoes it all and reaches the caller.
    const auto gravar = [&](const std::function<void()> &escrita) {
        GravarProcessoParcelas();
        escrita();
        transacao.Confirmar();
    };
    // Used by the cancellation and the reactivation when PerguntarProcesso says no. The posting
    // and the payment cancellation return a default result in that case, without this message.
    const TResultadoAcaoGuia naoFeita{false, QStringLiteral("Informação"), manutguia_Cancelado, {}};
    switch (AAcao) {
    case TAcaoGuia::agBaixaManual:
        if (!PerguntarProcesso(100, Historico(QStringLiteral("BAIXA MANUAL DA GUIA: "))))
            return {};
        gravar([this] { BaixaManual(); });
        return {true, QStringLiteral("Baixar Guia"), QStringLiteral("Baixa concluída com sucesso!"), {}};
    case TAcaoGuia::agCancelamentoPagamento:
        if (!PerguntarProcesso(106, Historico(QStringLiteral("CANCELAMENTO DO PAGAMENTO DA GUIA: "))))
            return {};
        gravar([this] { CancelamentoPagamento(); });
        return {true, QStringLiteral("Informação"), QStringLiteral("Cancelamento do Pagamento concluido com sucesso"), {}};
    case TAcaoGuia::agCancelaGuia:
        if (!PerguntarProcesso(110, Historico(QStringLiteral("CANCELAMENTO DA GUIA: "))))
            return naoFeita;
        gravar([this] { CancelaGuia(); });
        return {true, QStringLiteral("Informação"), QStringLiteral("Cancelamento concluído com sucesso"), {}};
    case TAcaoGuia::agReativaGuia:
        if (!PerguntarProcesso(111, Historico(QStringLiteral("REATIVAÇÃO DA GUIA: "))))
            return naoFeita;
        gravar([this] { ReativaGuia(); });
        return {true, QStringLiteral("Informação"), QStringLiteral("Reativação concluida com sucesso"), {}};
    }
    return {};
}

// ---- Reading the guide

void TManutGuia::LerGuia()
{
    const QString invalido = QStringLiteral("Referencial %1 inválido").arg(Referencial);
    // The row is locked and read in one step. The values come back in the order of the column
    // list: STATUS at 0, MODULO at 1.
    const std::optional<QVariantList> guia =
        TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"),
                    {QStringLiteral("STATUS"), QStringLiteral("MODULO")},
                    {{QStringLiteral("REFERENCIAL"), Referencial}});
    if (!guia)
        throw ERecusa(QStringLiteral("Erro"), invalido);
    FStatus = guia->at(0).toInt();
    // Two modules are kept. This one, from the lot, limits the search for other guides; the one
    // from the first detail selects the instalment and carnê tables and the process's module.
    FModuloLote = guia->at(1).toString().trimmed();

    TConsulta modulo(AliasPadrao);
    modulo.Preparar(QStringLiteral("select D.MODULO from ZEQ_LOTE_PARCELAS_DET D where D.REF_LOTE = :GUIA "
                                   // "+ 0": the first row is found by the filter's index, not by a walk of the primary key.
                                   "order by D.REFERENCIAL + 0 $$rows(1)$$"));
    modulo.Vincular(QStringLiteral("GUIA"), Referencial);
    FModuloGuia = modulo.ValorUnico().toString().trimmed();
    // A guide without details pays nothing these actions could check.
    if (FModuloGuia.isEmpty())
        throw ERecusa(QStringLiteral("Erro"), invalido);
    // Has to be set before the next query is built, since its table and link column names are
    // taken from it.
    FTabelas = TabelasCarne(FModuloGuia);

    TConsulta parcelas(AliasPadrao);
    parcelas.Preparar(QStringLiteral("select P.REFERENCIAL, P.PARCELA, P.%1, P.STATUS, C.STATUS\n")
                          .arg(FTabelas.LigacaoCarne)
                      + manutguia_ParcelasDaGuia(FTabelas) + QStringLiteral("order by D.REFERENCIAL"));
    parcelas.Vincular(QStringLiteral("GUIA"), Referencial);
    parcelas.Executar();
    while (parcelas.Proximo()) {
        // The values follow the select list: instalment, its number, its carnê, its status and the
        // carnê's status. A guide whose details are all of type 1 or 2 leaves the list empty; both
        // shared statuses then stay at -1, so of the four actions only the cancellation can pass
        // validation.
        FParcelas.append({parcelas.Valor(0).toInt(), parcelas.Valor(1).toInt(), parcelas.Valor(2).toInt(),
                          parcelas.Valor(3).toInt(), parcelas.Valor(4).toInt()});
    }
}

// The one status every carnê of the guide stands at; -1 (and a warning)
// when they differ.
void TManutGuia::LerStatusCarnes()
{
    FStatusCarne = -1;
    if (FParcelas.isEmpty())
        return;
    // The first carnê sets the status the others are compared with. With statuses 0, 0 and 8 the
    // third is reported and the result is -1. The loop stops at the first difference, so at most
    // one carnê warning is added.
    FStatusCarne = FParcelas.first().StatusCarne;
    for (const TParcelaGuia &parcela : FParcelas) {
        if (parcela.StatusCarne == FStatusCarne)
            continue;
        FAvisos.append(QStringLiteral("Carnê: %1 com Situação inválida[%2]\n\n"
                                      "Para prosseguir é necessário que todos os Carnês estejam com a mesma "
                                      "situação")
                           .arg(QString::number(parcela.Carne), manutguia_TextoCarne(parcela.StatusCarne)));
        FStatusCarne = -1;
        return;
    }
}

// The same for the instalments.
void TManutGuia::LerStatusParcelas()
{
    FStatusParcela = -1;
    if (FParcelas.isEmpty())
        return;
    // Compared with the first instalment as the carnês are, again with one warning at most. An
    // empty list gives -1 without a warning.
    FStatusParcela = FParcelas.first().Status;
    for (const TParcelaGuia &parcela : FParcelas) {
        if (parcela.Status == FStatusParcela)
            continue;
        // Instalment number 0 is the single payment, so it is shown by name.
        const QString nome = parcela.Parcela == 0 ? QStringLiteral("Única") : QString::number(parcela.Parcela);
        FAvisos.append(QStringLiteral("Parcela %1 Carnê: %2 com Situação inválida[%3]\n\n"
                                      "Para prosseguir é necessário que todas as parcelas estejam com a "
                                      "mesma situação")
                           .arg(nome, QString::number(parcela.Carne), manutguia_TextoParcela(parcela.Status)));
        FStatusParcela = -1;
        return;
    }
}

// The identifying column of the guide's module and its value in the
// register row behind the guide's first instalment; empty when the module
// has no register the dictionary links.
void TManutGuia::LerIdentificacao()
{
    const TDicInfo dic = DicCamposLink(FModuloGuia);
    // Stored before the checks below, so the audit line can still carry the column's name when no
    // value is looked up.
    FCampoIdent = dic.Campo_Ident;
    // "FALTA" and "NTEM" count as no name, like an empty text. These names become part of the SQL
    // itself, so a single one without a real table or column ends the reading before a query is
    // built.
    const auto semColuna = [](const QString &nome) {
        return nome.isEmpty() || nome == QLatin1String("FALTA") || nome == QLatin1String("NTEM");
    };
    for (const QString &nome : {dic.Tabela_Dados, dic.Tabela_Principal, dic.Campo_Ident, dic.Campo_Dados_Ref,
                                dic.Campo_Dados_Link, dic.Campo_Principal_Link}) {
        if (semColuna(nome))
            return;
    }
    TConsulta identificacao(AliasPadrao);
    // The path runs from the detail to the instalment, the carnê, its data row and the main
    // register row. All ten names are filled in by one arg call, where %10 is the tenth marker and
    // not %1 followed by a zero. If a link of the chain has no row, the identification is empty
    // and the action still goes on.
    identificacao.Preparar(QStringLiteral("select PR.%1\n"
                                          "from ZEQ_LOTE_PARCELAS_DET D\n"
                                          "  join %2 P on (P.REFERENCIAL = D.REF_ORIGEM and %10)\n"
                                          "  join %3 C on (C.REFERENCIAL = P.%4)\n"
                                          "  join %5 A on (A.%6 = C.REFERENCIAL_DADOS)\n"
                                          "  join %7 PR on (PR.%8 = A.%9)\n"
                                          "where D.REF_LOTE = :GUIA\n"
                                          "order by D.REFERENCIAL + 0 $$rows(1)$$")
                               .arg(NomeSQL(dic.Campo_Ident), FTabelas.Parcelas, FTabelas.Carnes,
                                    FTabelas.LigacaoCarne, NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref),
                                    NomeSQL(dic.Tabela_Principal), NomeSQL(dic.Campo_Principal_Link),
                                    NomeSQL(dic.Campo_Dados_Link), manutguia_DetalheDeParcela(QStringLiteral("D"))));
    identificacao.Vincular(QStringLiteral("GUIA"), Referencial);
    FIdentificacao = identificacao.ValorUnico().toString().trimmed();
}

// ---- Checks

QString TManutGuia::Validar(TAcaoGuia AAcao) const
{
    // An empty text lets the action go on; any other text is the refusal that Executar raises.
    switch (AAcao) {
    case TAcaoGuia::agBaixaManual:
        return ValidarBaixa();
    case TAcaoGuia::agCancelamentoPagamento:
        return ValidarCancelamentoPagamento();
    case TAcaoGuia::agCancelaGuia:
        return ValidarCancelamento();
    case TAcaoGuia::agReativaGuia:
        return ValidarReativacao();
    }
    return QString();
}

QString TManutGuia::ValidarBaixa() const
{
    // Comes first because -1 is in none of the status lists below and would pass them as if it
    // were acceptable.
    if (FStatusParcela < 0 || FStatusCarne < 0)
        return manutguia_Convergentes;
    if (manutguia_Em(FStatusParcela, {2, 4, 5, 8, 9, 12}))
        return QStringLiteral("Parcelas vinculadas com situação inválida para a baixa: ")
               + manutguia_TextoParcela(FStatusParcela);
    if (manutguia_Em(FStatusCarne, {6, 7, 10}))
        return QStringLiteral("Carnês vinculados com situação inválida para a baixa: ")
               + manutguia_TextoCarne(FStatusCarne);
    if (manutguia_Em(FStatus, {6, 10}))
        return QStringLiteral("Guia com situação inválida para a baixa: ") + manutguia_TextoCarne(FStatus);
    // Carnês at 8 or 11 go with instalments at 11. That pair is posted only with BaixaPosDivida.
    // Carnês at 8 with instalments at 0 pass the lists above but are refused below as diverging.
    const bool carneEmDivida = manutguia_Em(FStatusCarne, {8, 11});
    if (FStatusParcela == 11 && carneEmDivida && !BaixaPosDivida)
        return manutguia_SemAcesso;
    if (carneEmDivida && FStatusParcela != 11)
        return QStringLiteral("Situação do(s) Carnê(s) vinculado(s) e das Parcelas vinculadas divergem\n\n"
                              "Parcelas: %1 Carnê(s): %2")
            .arg(manutguia_TextoParcela(FStatusParcela), manutguia_TextoCarne(FStatusCarne));
    return QString();
}

QString TManutGuia::ValidarCancelamentoPagamento() const
{
    if (FStatusParcela < 0 || FStatusCarne < 0)
        return manutguia_Convergentes;
    // Instalments must be at 4, 5 or 12, which include the two statuses BaixaManual chooses
    // between. Carnê status 10, which stops a posting, is not refused here.
    if (!manutguia_Em(FStatusParcela, {4, 5, 12}))
        return QStringLiteral("Parcelas vinculadas com situação inválida para o cancelamento do pagamento: ")
               + manutguia_TextoParcela(FStatusParcela);
    if (manutguia_Em(FStatusCarne, {6, 7}))
        return QStringLiteral("Carnes vinculados com situação inválida para o cancelamento do pagamento: ")
               + manutguia_TextoCarne(FStatusCarne);
    if (FStatus != 10)
        return QStringLiteral("Guia com situação inválida para a baixa: ") + manutguia_TextoCarne(FStatus);
    // Instalments at 12 were posted from 11, so undoing their payment needs the same right as
    // posting them.
    if (FStatusParcela == 12 && !BaixaPosDivida)
        return manutguia_SemAcesso;
    return QString();
}

// A paid guide (10, also when its payment was less than its value) keeps
// its status: cancelling it would hide the payment, and its reactivation
// would let it be paid twice. Its payment is cancelled first.
QString TManutGuia::ValidarCancelamento() const
{
    if (FStatus == 10)
        return QStringLiteral("Guia com situação inválida para o Cancelamento: ") + manutguia_TextoCarne(FStatus);
    return QString();
}

QString TManutGuia::ValidarReativacao() const
{
    // Tested before the statuses, so that the clerk is told which guide paid the carnês even when
    // the instalments also differ among themselves.
    const int quitada = GuiaQuitadaComMesmosCarnes();
    if (quitada > 0)
        return QStringLiteral("Os carnês referentes a guia foram quitados na Guia ") + QString::number(quitada);
    if (FStatusParcela < 0 || FStatusCarne < 0)
        return manutguia_Convergentes;
    // Only a guide at 6 or 12 can be reactivated.
    if (!manutguia_Em(FStatus, {6, 12}))
        return QStringLiteral("Guia com situação inválida para o Cancelamento: ") + manutguia_TextoCarne(FStatus);
    return QString();
}

// Another paid guide of the module holding any carnê of this one; 0 when
// none.
int TManutGuia::GuiaQuitadaComMesmosCarnes() const
{
    TConsulta guias(AliasPadrao);
    // min() returns one row even when no guide matches; its null converts to 0, the "none" value.
    // With several paid guides the lowest reference is the one named to the clerk.
    guias.Preparar(QStringLiteral("select min(L.REFERENCIAL) from ZEQ_LOTE_PARCELAS L\n"
                                  "where L.MODULO = :MODULO and L.STATUS = 10\n"
                                  "  and L.REFERENCIAL in (%1)")
                       .arg(manutguia_GuiasComMesmosCarnes(FTabelas)));
    guias.Vincular(QStringLiteral("MODULO"), FModuloLote);
    guias.Vincular(QStringLiteral("GUIA"), Referencial);
    guias.Vincular(QStringLiteral("GUIA_CARNES"), Referencial);
    return guias.ValorUnico().toInt();
}

// ---- The process, the audit line and the carnês

bool TManutGuia::PerguntarProcesso(int AMotivo, const QString &AHistorico)
{
    // False stops the action, true lets it go on, and FComProcesso tells GravarProcessoParcelas
    // whether there is a process to save. It is reset first because the answer can be true without
    // one.
    FComProcesso = false;
    FOcorrencia.LimparOcorrencia();
    FOcorrencia.Assunto = AMotivo;
    FOcorrencia.Modulo = FModuloGuia;
    FOcorrencia.Historico = AHistorico;
    // Every motive of these actions (110 and 111 too) is recorded on the
    // guide's instalments, under the instalment kind.
    FOcorrencia.Tipo = TipoOrigemDetalheGuia(0);
    bool numero = false;
    // The parameter is 0 for a mandatory process, 1 for no question and 2 for an optional one. A
    // text that is not a number, or a number outside 0 to 2, stops the action.
    const int parametro = TParametrosPagamentos::Ler().Processo.toInt(&numero);
    if (!numero || parametro < 0 || parametro > 2)
        return false;
    // Goes on with FComProcesso still false, so no process is saved later.
    if (parametro == 1)
        return true;
    FOcorrencia.Obrigatorio = parametro == 0;
    // Cancelar stops the action even where the process is optional.
    const bool confirmado = FOcorrencia.IniciarOcorrencia();
    if (!confirmado)
        return false;
    FComProcesso = confirmado;
    return true;
}

// The process on every instalment of the guide, checked against the
// protocol for the first.
void TManutGuia::GravarProcessoParcelas()
{
    if (!FComProcesso)
        return;
    bool primeira = true;
    for (const TParcelaGuia &parcela : FParcelas) {
        FOcorrencia.VerificarProcesso = primeira;
        FOcorrencia.SalvarOcorrencia(parcela.Referencial);
        primeira = false;
    }
}

QString TManutGuia::Historico(const QString &AAcao) const
{
    // For guide 57 the cancellation gives "CANCELAMENTO DA GUIA: 57" followed by a line of dashes.
    return AAcao + QString::number(Referencial) + QStringLiteral("\r\n----------------------------------------");
}

QString TManutGuia::NomeGuia() const
{
    // Only these two exact texts are used in messages and audit lines; anything else, including an
    // empty type, becomes "Guia".
    if (TipoGuia == QLatin1String("Guia Mensal") || TipoGuia == QLatin1String("Guia Avulsa"))
        return TipoGuia;
    return QStringLiteral("Guia");
}

void TManutGuia::Auditar(const QString &AInicio) const
{
    // For guide 57 a posting reads "Baixa Manual da Guia Ref. 57 | " followed by the identifying
    // column and its value.
    AuditarNoPrograma(AInicio + QStringLiteral(" Ref. ") + QString::number(Referencial) + QStringLiteral(" | ")
                      + FCampoIdent + u' ' + FIdentificacao);
}

// Every carnê of the guide that is neither cancelled nor suspended takes
// the status its instalments give it.
void TManutGuia::RecalcularCarnes() const
{
    // A guide may hold several instalments of one carnê; the set makes each carnê be handled once.
    QSet<int> feitos;
    for (const TParcelaGuia &parcela : FParcelas) {
        if (feitos.contains(parcela.Carne))
            continue;
        feitos.insert(parcela.Carne);
        TConsulta status(AliasPadrao);
        // The status is read again from the table, because the one kept in FParcelas dates from
        // before the action's writes.
        status.Preparar(QStringLiteral("select STATUS from %1 where REFERENCIAL = :CARNE").arg(FTabelas.Carnes));
        status.Vincular(QStringLiteral("CARNE"), parcela.Carne);
        if (!manutguia_Em(status.ValorUnico().toInt(), {6, 12}))
            UpdateCarne(parcela.Carne, true, true, FModuloGuia, false);
    }
}

// ---- The actions

void TManutGuia::BaixaManual()
{
    // Instalments at 11 become 12 and the others become 4. CancelamentoPagamento relies on this
    // difference to know which status to restore.
    const int status = FStatusParcela == 11 ? 12 : 4;
    BaixarParcela(QStringLiteral("ZEQ"), Referencial, DataPagamento, ValorPago, status, QString(), -1, -1);
    CancelarGuiasIrmas();
    Auditar(QStringLiteral("Baixa Manual da Guia"));
    // Comes last, so that the carnês are worked out after the posting has been made.
    RecalcularCarnes();
}

// The open guides (0, 1, 3, 7) of the module for the same carnês are
// cancelled: their instalments are paid now.
void TManutGuia::CancelarGuiasIrmas() const
{
    TConsulta irmas(AliasPadrao);
    // Finding no sibling guide is normal, so this update runs through Executar and not through
    // ExecutarUmaLinha as the updates of a single guide do. Siblings at other statuses, such as a
    // paid one at 10, are left alone.
    irmas.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 6\n"
                                  "where MODULO = :MODULO and STATUS in (0, 1, 3, 7)\n"
                                  "  and REFERENCIAL in (%1)")
                       .arg(manutguia_GuiasComMesmosCarnes(FTabelas)));
    irmas.Vincular(QStringLiteral("MODULO"), FModuloLote);
    irmas.Vincular(QStringLiteral("GUIA"), Referencial);
    irmas.Vincular(QStringLiteral("GUIA_CARNES"), Referencial);
    irmas.Executar();
}

void TManutGuia::CancelamentoPagamento()
{
    TConsulta tipo(AliasPadrao);
    // The type of the first detail, by REFERENCIAL, decides for the whole guide whether there is a
    // credit to take back.
    tipo.Preparar(QStringLiteral("select D.TIPO from ZEQ_LOTE_PARCELAS_DET D where D.REF_LOTE = :GUIA "
                                 "order by D.REFERENCIAL + 0 $$rows(1)$$"));
    tipo.Vincular(QStringLiteral("GUIA"), Referencial);
    // A loose services-tax guide gave a credit when paid; it is taken back.
    if (tipo.ValorUnico().toInt() == 3)
        TSolicitacaoCredito::CancelarGuiaAvulsa(Referencial, true);

    // The column for the paid value has a different name in the tables for which Murv() is true.
    const QString valorPago = FTabelas.Murv() ? QStringLiteral("VALOR_PAGTO") : QStringLiteral("VLR_PAGO");
    for (const TParcelaGuia &p : FParcelas) {
        TConsulta parcela(AliasPadrao);
        parcela.Preparar(QStringLiteral("update %1 set DATA_PAGTO = null, %2 = 0, STATUS = :STATUS "
                                        "where REFERENCIAL = :PARCELA")
                             .arg(FTabelas.Parcelas, valorPago));
        // Reverses the choice made in BaixaManual: 12 goes back to 11, while 4 and 5 go to 0.
        parcela.Vincular(QStringLiteral("STATUS"), FStatusParcela == 12 ? 11 : 0);
        parcela.Vincular(QStringLiteral("PARCELA"), p.Referencial);
        parcela.ExecutarUmaLinha();
    }

    TConsulta guia(AliasPadrao);
    // The guide leaves 10 for 2 and loses its paid value and date. Being no longer at 10, it stops
    // blocking the reactivation of other guides that share its carnês.
    guia.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 2, VALOR_PAGO = 0, DTPAGTO = null "
                                 "where REFERENCIAL = :GUIA"));
    guia.Vincular(QStringLiteral("GUIA"), Referencial);
    guia.ExecutarUmaLinha();
    Auditar(QStringLiteral("Cancelamento do Pagamento da Guia"));
    // Runs after the instalments are reset, because the carnês' statuses follow from them.
    RecalcularCarnes();
}

void TManutGuia::CancelaGuia()
{
    TConsulta guia(AliasPadrao);
    // Only the guide's own row changes. The instalments and carnês keep their statuses, so no
    // recalculation follows.
    guia.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 6 where REFERENCIAL = :GUIA"));
    guia.Vincular(QStringLiteral("GUIA"), Referencial);
    guia.ExecutarUmaLinha();
    Auditar(QStringLiteral("Cancelamento da ") + NomeGuia());
}

void TManutGuia::ReativaGuia()
{
    TConsulta guia(AliasPadrao);
    // The guide goes to 2 whether it stood at 6 or 12; the earlier status is not restored. Here
    // too the instalments and carnês are untouched.
    guia.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 2 where REFERENCIAL = :GUIA"));
    guia.Vincular(QStringLiteral("GUIA"), Referencial);
    guia.ExecutarUmaLinha();
    Auditar(QStringLiteral("Reativação da ") + NomeGuia());
}
