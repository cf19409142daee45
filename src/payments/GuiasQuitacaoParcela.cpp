#include "GuiasQuitacaoParcela.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BaixaParcela.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"
#include "TabelasCarne.h"

void TGuiasQuitacaoParcela::FrameOn(int refParcela, bool gerencia, bool divida)
{
    RefParc = refParcela;
    Gerencia = gerencia;
    Divida = divida;
    DaDivida = false;
    const QString modulo = Info.Modulo;
    BPARC = Acessos().Conferir(modulo == QLatin1String("KOLT") ? QStringLiteral("KOLT_GERE_BPARC")
                                                              : modulo + QStringLiteral("_GERE_MPBXM"));
    RestituirParcela = Acessos().Conferir(modulo + QStringLiteral("_GERE_MPRES"));
}

void TGuiasQuitacaoParcela::FrameOnDivida(int divida, bool gerencia)
{
    FrameOn(divida, gerencia, true);
    DaDivida = true;
}

QList<TGuiaParcela> TGuiasQuitacaoParcela::Guias(bool doCarne, bool canceladas) const
{
    const QString situacao = canceladas ? QStringLiteral("LP.REFERENCIAL > 0") : QStringLiteral("LP.STATUS <> 6");
    TConsulta consulta(AliasPadrao);
    if (DaDivida) {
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
    const QString filtro = doCarne ? QStringLiteral("(P.%1 = (select ZP.%1 from %2 ZP where ZP.REFERENCIAL = :PARCELA))")
                                         .arg(tabelas.LigacaoCarne, tabelas.Parcelas)
                                   : QStringLiteral("P.REFERENCIAL = :PARCELA");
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
    consulta.Preparar(QStringLiteral("select D.REFERENCIAL, D.REF_ORIGEM, D.VALOR, P.PARCELA, P.%1, P.STATUS "
                                     "from ZEQ_LOTE_PARCELAS_DET D left join %2 P on ((P.REFERENCIAL = D.REF_ORIGEM) and (D.TIPO = 0)) "
                                     "where D.REF_LOTE = :REFERENCIAL order by D.REFERENCIAL")
                          .arg(tabelas.LigacaoCarne, tabelas.Parcelas));
    consulta.Vincular(QStringLiteral("REFERENCIAL"), guia);
    consulta.Executar();
    QList<TParcelaDaGuia> parcelas;
    while (consulta.Proximo())
        parcelas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toDouble(),
                         consulta.Valor(3).toInt(), consulta.Valor(4).toInt(), consulta.Valor(5).toInt()});
    return parcelas;
}

QList<TPagamentoGuia> TGuiasQuitacaoParcela::PagamentosDaGuia(int guia)
{
    TConsulta consulta(AliasPadrao);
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
    TTransacao transacao(AliasPadrao);
    if (!TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), {QStringLiteral("STATUS")},
                     {{QStringLiteral("REFERENCIAL"), guia}}))
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Guia %1 não encontrada.").arg(guia));
    TConsulta consulta(AliasPadrao);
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
    const QDateTime agora = ServerNow();
    bool primeira = true;
    for (const TParcelaDaGuia &parcela : ParcelasDaGuia(guia)) {
        GravaProc(Info.Modulo, parcela.RefOrigem, cancelar ? 110 : 111, QString(), agora,
                  acao + QString::number(guia) + QStringLiteral("\r\n"), primeira, 0, 0, false, nullptr);
        primeira = false;
    }
    AuditarNoPrograma((cancelar ? QStringLiteral("Cancelou a guia de quitação [%1]")
                                : QStringLiteral("Reativou a guia de quitação [%1]"))
                          .arg(guia));
    transacao.Confirmar();
}

bool TGuiasQuitacaoParcela::Restituir(int guia, int refMovimento)
{
    const TInfoOcorrencia processo = PegarProcesso(true, 101, QString(), nullptr);
    if (!processo.Confirmado)
        return false;
    TTransacao transacao(AliasPadrao);
    if (!TravarLinha(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS"), {QStringLiteral("STATUS")},
                     {{QStringLiteral("REFERENCIAL"), guia}}))
        throw ERecusa(QStringLiteral("Restituir"), QStringLiteral("Guia %1 não encontrada.").arg(guia));
    bool primeira = true;
    for (const TParcelaDaGuia &parcela : ParcelasDaGuia(guia)) {
        if (GravarProcesso(Info.Modulo, parcela.RefOrigem, processo, QString(), primeira) == 0 && primeira)
            throw ERecusa(QStringLiteral("Restituir"), QStringLiteral("O processo informado não foi aceito."));
        primeira = false;
    }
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
