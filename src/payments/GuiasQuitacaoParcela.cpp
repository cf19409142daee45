/*
 * Lists the payment guides of an instalment, of its carnê or of a registered debt, and carries out
 * the clerk's changes to a guide: cancel, reactivate, post by hand, restitute. FrameOn or
 * FrameOnDivida must run first, because they set the record number and rights that the listing and
 * most of the changes read. Each change asks for rights and process before it opens a transaction,
 * then locks the guide's row, alters it, records an occurrence on what the guide pays and confirms
 * last. A refusal thrown on the way leaves without confirming, so nothing of the change stays.
 */
#include "GuiasQuitacaoParcela.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BaixaParcela.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"
#include "TabelasCarne.h"

#include <optional>

namespace {

// Title of the refusals on the posting path, also handed to TravarGuia for a guide not found.
const QString guiasparc_Baixar = QStringLiteral("Baixar Guia");

// The process of a manual posting as PROCESSO of KOLT asks it; nullopt
// when a mandatory one was not given.
std::optional<TInfoOcorrencia> guiasparc_ProcessoBaixa(const QString &historico, bool &verificar)
{
    // Modes other than "0" and "2" show no dialog: the default TInfoOcorrencia is returned, not
    // nullopt, so the posting goes on with an empty process.
    const QString modo = TParametrosPagamentos::Ler().Processo;
    verificar = false;
    TInfoOcorrencia processo;
    if (modo == QLatin1String("0")) {
        processo = PegarProcesso(true, 100, historico, nullptr);
        // A number counts as given only if something is left without slashes and spaces: " / "
        // leaves nothing and stops the posting even when the clerk confirmed the dialog.
        if (!processo.Confirmado || QString(processo.Processo).remove(u'/').trimmed().isEmpty())
            return std::nullopt;
        // Set only in the mandatory mode; BaixarGuiaManual then has GravarProcesso check the
        // process on the first debt.
        verificar = true;
    } else if (modo == QLatin1String("2")) {
        processo = PegarProcesso(false, -1, historico, nullptr);
        // Cancelar stops the posting even where the process is optional.
        if (!processo.Confirmado)
            return std::nullopt;
    }
    // An optional process left as a bare separator, such as "/", is stored as an empty string, so
    // callers need to handle only one form of "no process".
    if (QString(processo.Processo).remove(u'/').trimmed().isEmpty())
        processo.Processo.clear();
    return processo;
}

} // namespace

// The prefix comes from the running program's module, not from the detail's own: under KOLT, kind
// 1 gives "KOCD" and kind 0 gives "KOPA".
QString TipoOrigemDetalheGuia(int tipoDetalhe)
{
    return Info.Modulo.left(2) + (tipoDetalhe == 1 ? QStringLiteral("CD") : QStringLiteral("PA"));
}

void TGuiasQuitacaoParcela::FrameOn(int refParcela, bool gerencia, bool divida)
{
    RefParc = refParcela;
    Gerencia = gerencia;
    Divida = divida;
    // Cleared here so that an object used for a debt before does not keep listing and posting as
    // one when it is moved to an instalment.
    DaDivida = false;
    GerenciaCadastro = false;
    const QString modulo = Info.Modulo;
    BPARC = Acessos().Conferir(modulo == QLatin1String("KOLT") ? QStringLiteral("KOLT_GERE_BPARC")
                                                              : modulo + QStringLiteral("_GERE_MPBXM"));
    RestituirParcela = Acessos().Conferir(modulo + QStringLiteral("_GERE_MPRES"));
}

void TGuiasQuitacaoParcela::FrameOnDivida(int divida, bool gerencia)
{
    // FrameOn has to come first, since it clears the two flags set below. From here on RefParc
    // holds a debt number, not an instalment number.
    FrameOn(divida, gerencia, true);
    DaDivida = true;
    GerenciaCadastro = Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV"));
}

QList<TGuiaParcela> TGuiasQuitacaoParcela::Guias(bool doCarne, bool canceladas) const
{
    // The first condition lets guides of every status through, cancelled ones included; the second
    // leaves out status 6. Both name the alias LP, which each of the two selects must therefore
    // keep.
    const QString situacao = canceladas ? QStringLiteral("LP.REFERENCIAL > 0") : QStringLiteral("LP.STATUS <> 6");
    TConsulta consulta(AliasPadrao);
    if (DaDivida) {
        // The exists test gives a guide once even if several of its details take the debt. The two
        // empty strings stand where the other select has the tribute and its description, keeping
        // the column positions LerGuias reads.
        consulta.Preparar(
            QStringLiteral(
                "select LP.REFERENCIAL, LP.VENCIMENTO, LP.VALOR, LP.VALOR_PAGO, LP.STATUS, LP.DTPAGTO, "
                "LP.DATA_CRIACAO, LP.REF_CARNE, LP.MODULO, LP.DT_CALCULO, '', '', "
                "(select ZU.NOME from UVE_USUARIOS ZU where ZU.CODIGO_USUARIO = LP.USUARIO) as USUARIO, "
                "(select SP.NOME_RAZAO from ROJ_PESSOA SP where SP.ID_PESSOA = LP.RESPONSAVEL_GUIA) as RESPONSAVEL_GUIA "
                "from ZEQ_LOTE_PARCELAS LP "
                "where exists (select 1 from ZEQ_LOTE_PARCELAS_DET PD where PD.REF_LOTE = LP.REFERENCIAL "
                "and PD.REF_ORIGEM = :DIVIDA and PD.MODULO = 'KOLT') and (%1) order by LP.REFERENCIAL")
                .arg(situacao));
        consulta.Vincular(QStringLiteral("DIVIDA"), RefParc);
    } else {
        PrepararGuiasParcela(consulta, doCarne, situacao);
    }
    consulta.Executar();
    return LerGuias(consulta);
}

void TGuiasQuitacaoParcela::PrepararGuiasParcela(TConsulta &consulta, bool doCarne, const QString &situacao) const
{
    const TTabelasCarne tabelas = TabelasCarne(Info.Modulo);
    // For the carnê, the subquery finds the link value of the instalment in RefParc and the filter
    // takes every instalment sharing it. Either form names :PARCELA once, so the binding below
    // serves both.
    const QString filtro = doCarne ? QStringLiteral("(P.%1 = (select ZP.%1 from %2 ZP where ZP.REFERENCIAL = :PARCELA))")
                                         .arg(tabelas.LigacaoCarne, tabelas.Parcelas)
                                   : QStringLiteral("P.REFERENCIAL = :PARCELA");
    // The distinct is needed because the joins give one row per detail: a guide paying three
    // instalments of the carnê comes out three times and is reduced to one. The left joins keep a
    // guide whose carnê or tribute is not found. TIPO = 0 stops a debt with the same number as the
    // instalment from matching.
    consulta.Preparar(
        QStringLiteral(
            "select distinct LP.REFERENCIAL, LP.VENCIMENTO, LP.VALOR, LP.VALOR_PAGO, LP.STATUS, LP.DTPAGTO, "
            "LP.DATA_CRIACAO, LP.REF_CARNE, LP.MODULO, LP.DT_CALCULO, C.TRIBUTO, T.DESCRICAO, "
            "(select ZU.NOME from UVE_USUARIOS ZU where ZU.CODIGO_USUARIO = LP.USUARIO) as USUARIO, "
            "(select SP.NOME_RAZAO from ROJ_PESSOA SP where SP.ID_PESSOA = LP.RESPONSAVEL_GUIA) as RESPONSAVEL_GUIA "
            "from %1 P "
            "left join %2 C on (C.REFERENCIAL = P.%3) "
            "left join ZEQ_TRIBUTOS T on (T.TRIBUTO = C.TRIBUTO) "
            "join ZEQ_LOTE_PARCELAS_DET PD on ((PD.REF_ORIGEM = P.REFERENCIAL) and (PD.TIPO = 0) and (PD.MODULO = :MODULO)) "
            "join ZEQ_LOTE_PARCELAS LP on (LP.REFERENCIAL = PD.REF_LOTE) "
            "where (%4) and (%5) order by LP.REFERENCIAL")
            .arg(tabelas.Parcelas, tabelas.Carnes, tabelas.LigacaoCarne, filtro, situacao));
    consulta.Vincular(QStringLiteral("PARCELA"), RefParc);
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
}

// Reads by position, so a column added or moved in one select must be added or moved in the other
// too. The query must already be executed; no rows give an empty list.
QList<TGuiaParcela> TGuiasQuitacaoParcela::LerGuias(TConsulta &consulta)
{
    QList<TGuiaParcela> guias;
    while (consulta.Proximo()) {
        TGuiaParcela guia;
        guia.Referencial = consulta.Valor(0).toInt();
        guia.Vencimento = consulta.Valor(1).toDateTime().date();
        guia.Valor = consulta.Valor(2).toDouble();
        guia.ValorPago = consulta.Valor(3).toDouble();
        guia.Status = consulta.Valor(4).toInt();
        guia.DataPagamento = consulta.Valor(5).toDateTime().date();
        guia.DataCriacao = consulta.Valor(6).toDateTime();
        guia.RefCarne = consulta.Valor(7).toInt();
        guia.Modulo = consulta.Valor(8).toString().trimmed();
        guia.DataCalculo = consulta.Valor(9).toDateTime().date();
        guia.Tributo = consulta.Valor(10).toString().trimmed();
        guia.DescricaoTributo = consulta.Valor(11).toString().trimmed();
        guia.Usuario = consulta.Valor(12).toString().trimmed();
        guia.Responsavel = consulta.Valor(13).toString().trimmed();
        guias.append(guia);
    }
    return guias;
}

QList<TParcelaDaGuia> TGuiasQuitacaoParcela::ParcelasDaGuia(int guia)
{
    const TTabelasCarne tabelas = TabelasCarne(Info.Modulo);
    TConsulta consulta(AliasPadrao);
    // TIPO = 0 belongs in the join, not in the where: a debt detail still returns its row, with no
    // instalment data, so callers that record occurrences reach it too.
    consulta.Preparar(QStringLiteral("select D.REFERENCIAL, D.REF_ORIGEM, D.VALOR, P.PARCELA, P.%1, P.STATUS, D.TIPO "
                                     "from ZEQ_LOTE_PARCELAS_DET D left join %2 P on ((P.REFERENCIAL = D.REF_ORIGEM) and (D.TIPO = 0)) "
                                     "where D.REF_LOTE = :REFERENCIAL order by D.REFERENCIAL")
                          .arg(tabelas.LigacaoCarne, tabelas.Parcelas));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), guia);
    consulta.Executar();
    QList<TParcelaDaGuia> parcelas;
    while (consulta.Proximo())
        parcelas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toDouble(),
                         consulta.Valor(3).toInt(), consulta.Valor(4).toInt(), consulta.Valor(5).toInt(),
                         consulta.Valor(6).toInt()});
    return parcelas;
}

QList<TPagamentoGuia> TGuiasQuitacaoParcela::PagamentosDaGuia(int guia)
{
    TConsulta consulta(AliasPadrao);
    // Under module ZEQ, REF_PARCELA carries the guide's number, the same pairing that
    // BaixarGuiaManual passes to BaixarParcela. Movements of status 5 are left out and the newest
    // payment comes first.
    consulta.Preparar(QStringLiteral("select DATA_PAGTO, VALOR_PAGO, STATUS, REF_MOVIMENTO, REF_PARCELA from FYQ_MOVIMENTOS "
                                     "where (MODULO = 'ZEQ') and (STATUS <> 5) and (REF_PARCELA = :REF) "
                                     "order by DATA_PAGTO desc"));
    consulta.Vincular(QStringLiteral("REF"), guia);
    consulta.Executar();
    QList<TPagamentoGuia> pagamentos;
    while (consulta.Proximo())
        pagamentos.append({consulta.Valor(0).toDateTime().date(), consulta.Valor(1).toDouble(), consulta.Valor(2).toInt(),
                           consulta.Valor(3).toInt(), consulta.Valor(4).toInt()});
    return pagamentos;
}

QList<TDividaDaGuia> TGuiasQuitacaoParcela::DividasDaGuia(int guia)
{
    TConsulta consulta(AliasPadrao);
    // The debt register is joined only for details of kind 1, so an instalment detail whose number
    // equals some debt's does not borrow that debt's year.
    consulta.Preparar(QStringLiteral("select D.REFERENCIAL, D.TIPO, D.REF_ORIGEM, D.MODULO, D.VALOR, D.CORRECAO, D.MULTA, "
                                     "D.JUROS, L.D004 as ANO_BASE from ZEQ_LOTE_PARCELAS_DET D "
                                     "left join KOLT_LDIVIDA L on ((L.D000 = D.REF_ORIGEM) and (D.TIPO = 1)) "
                                     "where D.REF_LOTE = :REFERENCIAL order by L.D004, D.REFERENCIAL"));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), guia);
    consulta.Executar();
    QList<TDividaDaGuia> dividas;
    while (consulta.Proximo()) {
        TDividaDaGuia divida;
        divida.Referencial = consulta.Valor(0).toInt();
        divida.Tipo = consulta.Valor(1).toInt();
        divida.RefOrigem = consulta.Valor(2).toInt();
        divida.Modulo = consulta.Valor(3).toString().trimmed();
        divida.Valor = consulta.Valor(4).toDouble();
        divida.Correcao = consulta.Valor(5).toDouble();
        divida.Multa = consulta.Valor(6).toDouble();
        divida.Juros = consulta.Valor(7).toDouble();
        divida.AnoBase = consulta.Valor(8).toString().trimmed();
        dividas.append(divida);
    }
    return dividas;
}

bool TGuiasQuitacaoParcela::BaixarGuiaDivida(int guia, double valor, const QDate &dataPagamento)
{
    // The right is asked again at the moment of posting instead of relying on GerenciaCadastro,
    // which was read when the frame was opened.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV")))
        throw ERecusa(guiasparc_Baixar, QStringLiteral("Usuário não tem acesso à baixa manual de guias de quitação."));
    // RefParc must hold a debt here, so this method needs FrameOnDivida before it. The inscription
    // serves only the audit line.
    const QString inscricao =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                      {{QStringLiteral("DIVIDA"), RefParc}})
            .toString()
            .trimmed();
    return BaixarGuiaManual(guia, valor, dataPagamento, inscricao);
}

// Checks no rights itself; the caller must have done so.
bool TGuiasQuitacaoParcela::BaixarGuiaManual(int guia, double valor, const QDate &dataPagamento, const QString &inscricao)
{
    const QString historico = QStringLiteral("BAIXA MANUAL DA GUIA: %1\r\n").arg(guia);
    bool verificar = false;
    // Asked before the transaction opens, so that no row stays locked while the clerk fills in the
    // dialog.
    const std::optional<TInfoOcorrencia> processo = guiasparc_ProcessoBaixa(historico, verificar);
    if (!processo)
        return false;
    const QDateTime dataSessao(ServerToday(), QTime(0, 0));

    TTransacao transacao(AliasPadrao);
    // The status is read under the lock, so two clerks cannot both find the guide open: the second
    // waits and then sees what the first left. A guide of status 2 goes on; 4, 6 and 10 are all
    // refused.
    if (TravarGuia(guia, guiasparc_Baixar) >= 4)
        throw ERecusa(guiasparc_Baixar, QStringLiteral("Não é possível baixar guia com o status atual!"));
    BaixarParcela(QStringLiteral("ZEQ"), guia, dataPagamento, RoundDec(valor, 2), 4, processo->Processo,
                  processo->TipoOcorrencia, processo->IdOcorrencia);
    // Keeps the process the clerk gave but overwrites code, date and history, so every debt gets
    // the same occurrence whatever the dialog returned in those fields.
    TInfoOcorrencia baixa = *processo;
    baixa.CodSis = 100;
    baixa.Data = dataSessao;
    baixa.Historico = historico;
    bool primeira = true;
    for (const TDividaDaGuia &divida : DividasDaGuia(guia)) {
        // Each occurrence goes under the detail's own module, since RefOrigem is a number within
        // it. The process is the same for all debts, so it is checked only with the first; a 0 for
        // any debt abandons the whole posting, the guide's included.
        if (GravarProcesso(divida.Modulo, divida.RefOrigem, baixa, TipoOrigemDetalheGuia(divida.Tipo),
                           verificar && primeira)
            == 0)
            throw ERecusa(guiasparc_Baixar, QStringLiteral("O processo informado não foi aceito."));
        primeira = false;
    }
    // Written before the confirmation, so the audit line stands or falls with the posting.
    AuditarNoPrograma(QStringLiteral("Baixa Manual da Guia Ref. %1 | Inscrição %2").arg(guia).arg(inscricao));
    transacao.Confirmar();
    return true;
}

// Needs a transaction already open in the caller, as the lock is meant to last until that
// transaction ends.
int TGuiasQuitacaoParcela::TravarGuia(int guia, const QString &titulo)
{
    const std::optional<QVariantList> linha = TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"),
                                                          {QStringLiteral("STATUS")}, {{QStringLiteral("REFERENCIAL"), guia}});
    if (!linha)
        throw ERecusa(titulo, QStringLiteral("Guia %1 não encontrada.").arg(guia));
    return linha->at(0).toInt();
}

void TGuiasQuitacaoParcela::CancelarGuia(int guia)
{
    MudarStatus(guia, true);
}

void TGuiasQuitacaoParcela::ReativarGuia(int guia)
{
    MudarStatus(guia, false);
}

// The update names the guide and its conditions; no row changed means the
// guide did not meet them, which the clerk is told instead of a success.
void TGuiasQuitacaoParcela::MudarStatus(int guia, bool cancelar)
{
    if (!Gerencia)
        throw ERecusa(cancelar ? QStringLiteral("Cancelar Guia de Quitação") : QStringLiteral("Reativar Guia de Quitação"),
                      DaDivida ? QStringLiteral("Usuário não tem acesso à manutenção de guias de quitação de dívida!")
                               : QStringLiteral("Usuário não tem acesso à cancelar guia de quitação de acordo!"));
    TTransacao transacao(AliasPadrao);
    // The status returned is not used, because the update carries its own conditions. The call
    // holds the row and gives a missing guide its own message instead of the general one below.
    TGuiasQuitacaoParcela::TravarGuia(guia, QStringLiteral("Atenção!!!"));
    TConsulta consulta(AliasPadrao);
    // Reactivation sets status 2 whatever the guide had before: one cancelled at status 1 comes
    // back as 2. A null VALOR_PAGO does not equal 0 in SQL, so such a guide is refused both ways.
    // PodeCancelar and PodeReativar look at the status alone, so a button may be enabled for a
    // guide with an amount paid that this update then refuses.
    consulta.Preparar(cancelar ? QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 6 where REFERENCIAL = :REF "
                                                "and STATUS <> 4 and STATUS <> 6 and STATUS <> 10 and VALOR_PAGO = 0")
                               : QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 2 where REFERENCIAL = :REF "
                                                "and STATUS = 6 and VALOR_PAGO = 0"));
    consulta.Vincular(QStringLiteral("REF"), guia);
    consulta.Executar();
    if (consulta.LinhasAfetadas() == 0)
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      cancelar ? QStringLiteral("Guia não Cancelada: a guia está paga, já cancelada ou tem valor pago.")
                               : QStringLiteral("Guia não Reativada: só uma guia cancelada e sem valor pago pode ser "
                                                "reativada."));
    const QString acao = cancelar ? QStringLiteral("CANCELAMENTO DA GUIA: ") : QStringLiteral("REATIVAÇÃO DA GUIA: ");
    TInfoOcorrencia ocorrencia;
    // The two actions are told apart in the occurrences by code as well as by text: 110 for a
    // cancellation, 111 for a reactivation.
    ocorrencia.CodSis = cancelar ? 110 : 111;
    ocorrencia.Data = ServerNow();
    ocorrencia.Historico = acao + QString::number(guia) + QStringLiteral("\r\n");
    for (const TParcelaDaGuia &parcela : ParcelasDaGuia(guia))
        GravarProcesso(Info.Modulo, parcela.RefOrigem, ocorrencia, TipoOrigemDetalheGuia(parcela.Tipo), false);
    AuditarNoPrograma((cancelar ? QStringLiteral("Cancelou a guia de quitação [%1]")
                                : QStringLiteral("Reativou a guia de quitação [%1]"))
                          .arg(guia));
    transacao.Confirmar();
}

bool TGuiasQuitacaoParcela::Restituir(int guia, int refMovimento)
{
    // Either right is enough, as in PodeRestituir; the status that PodeRestituir also asks for is
    // not tested here.
    if (!RestituirParcela && !Gerencia)
        throw ERecusa(QStringLiteral("Restituir"), QStringLiteral("Usuário não tem acesso à restituição de guias de quitação."));
    // The process is always asked here, whatever the PROCESSO parameter says, and again before any
    // lock is taken.
    const TInfoOcorrencia processo = PegarProcesso(true, 101, QString(), nullptr);
    if (!processo.Confirmado)
        return false;
    TTransacao transacao(AliasPadrao);
    TGuiasQuitacaoParcela::TravarGuia(guia, QStringLiteral("Restituir"));
    bool primeira = true;
    for (const TParcelaDaGuia &parcela : ParcelasDaGuia(guia)) {
        // Only the first instalment's record has the process checked, and a 0 from it ends the
        // restitution before any payment is reversed.
        if (GravarProcesso(Info.Modulo, parcela.RefOrigem, processo, TipoOrigemDetalheGuia(parcela.Tipo), primeira) == 0
            && primeira)
            throw ERecusa(QStringLiteral("Restituir"), QStringLiteral("O processo informado não foi aceito."));
        primeira = false;
    }
    // A movement number of 0 means none was given: the reversal then goes by the guide alone and
    // no movement is marked. Otherwise the movement gets status 4, which PagamentosDaGuia does not
    // filter out.
    if (refMovimento != 0) {
        ReverterBaixaMovimento(refMovimento, guia, QStringLiteral("ZEQ"), 0);
        ExecutarSQL(AliasPadrao, QStringLiteral("update FYQ_MOVIMENTOS set STATUS = 4 where REF_MOVIMENTO = :REF_MOV"),
                    {{QStringLiteral("REF_MOV"), refMovimento}});
    } else {
        ReverterBaixaMovimento(0, guia, QStringLiteral("ZEQ"), 0);
    }
    transacao.Confirmar();
    return true;
}
