/*
 * Lists the payoff guides that touch the debts of one execution process and cancels, posts or
 * refunds one of them. The rights are asked once in the constructor, so the page's button tests
 * and the actions judge by the same two flags. The button tests use what the page already holds,
 * while the actions test the status again in the database, as it may have changed since the list
 * was read. Posting is handed to TGuiasQuitacaoParcela; cancelling and refunding open their own
 * transaction here and count only once Confirmar is reached.
 */
#include "GuiasProcesso.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "BaixaParcela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Constantes.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Parametros.h"
#include "ParametrosPagamentos.h"
#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QLocale>
#include <QVariant>

#include <optional>

namespace {

const QString guiasproc_Baixar = QStringLiteral("Baixar Guia");
const QString guiasproc_Restituir = QStringLiteral("Restituir");

int guiasproc_Status(int guia)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = :REF"),
                         {{QStringLiteral("REF"), guia}})
        .toInt();
}

} // namespace

const QString TGuiasProcesso::SQLDividasGuia = QStringLiteral(
    "select D.REFERENCIAL, D.REF_LOTE, D.TIPO, D.REF_ORIGEM, D.MODULO, D.VALOR, D.CORRECAO, D.MULTA, D.JUROS "
    "from ZEQ_LOTE_PARCELAS_DET D where D.REF_LOTE = :GUIA order by D.REFERENCIAL");

const QString TGuiasProcesso::SQLPagamentosGuia = QStringLiteral(
    "select M.DATA_PAGTO, M.VALOR_PAGO, M.STATUS, M.REF_MOVIMENTO, M.REF_PARCELA from FYQ_MOVIMENTOS M "
    "where M.MODULO = 'ZEQ' and M.REF_PARCELA = :GUIA order by M.DATA_PAGTO desc");

TGuiasProcesso::TGuiasProcesso(int execucao)
    : FExecucao(execucao)
    , FGereGuias(Acessos().Conferir(QStringLiteral("KOLT_GERE_GUQTDV")))
    , FGereProcesso(Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX")))
{
}

bool TGuiasProcesso::MostrarResponsavel()
{
    return TParametrosPagamentos::Ler().ResponsavelGuia;
}

QString TGuiasProcesso::SqlGuias(bool canceladas)
{
    // The exists test ties a guide to the process through its detail lines and keeps a guide with
    // three debts of the process at one row, where a join would give three. Guias reads these
    // columns by position, so a column added or moved here must be followed there.
    return QStringLiteral(
               "select LP.REFERENCIAL, LP.VENCIMENTO, LP.VALOR, LP.VALOR_PAGO, LP.STATUS, LP.DTPAGTO, LP.DATA_CRIACAO, "
               "LP.REF_CARNE, LP.MODULO, LP.DT_CALCULO, "
               "(select ZU.NOME from UVE_USUARIOS ZU where ZU.CODIGO_USUARIO = LP.USUARIO) as USUARIO, "
               "(select SP.NOME_RAZAO from ROJ_PESSOA SP where SP.ID_PESSOA = LP.RESPONSAVEL_GUIA) as RESPONSAVEL_GUIA "
               "from ZEQ_LOTE_PARCELAS LP "
               "where LP.REF_CARNE = -1 and LP.MODULO = 'KOLT' and exists (select 1 from ZEQ_LOTE_PARCELAS_DET PD "
               "join KOLT_LDIVIDA L on L.D000 = PD.REF_ORIGEM where PD.REF_LOTE = LP.REFERENCIAL and L.ID_EXECUCAO = :E)%1 "
               "order by LP.REFERENCIAL")
        .arg(canceladas ? QString() : QStringLiteral(" AND LP.STATUS <> 6 "));
}

QList<TGuiaParcela> TGuiasProcesso::Guias(bool canceladas) const
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SqlGuias(canceladas));
    consulta.Vincular(QStringLiteral("E"), FExecucao);
    consulta.Executar();
    const bool responsavel = MostrarResponsavel();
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
        guia.Usuario = consulta.Valor(10).toString().trimmed();
        if (responsavel)
            guia.Responsavel = consulta.Valor(11).toString().trimmed();
        guias.append(guia);
    }
    return guias;
}

// The three statuses shut out here are the ones the update in Cancelar shuts out, so both must
// change together. The amount paid is not known here: a guide with status 1 and a part payment
// passes this test, and Cancelar then returns false.
bool TGuiasProcesso::PodeCancelar(bool temGuias, int status) const
{
    return FGereGuias && temGuias && status != 4 && status != 6 && status != 10;
}

bool TGuiasProcesso::PodeRestituir(bool temGuias, int status, bool temDividas) const
{
    return FGereGuias && temGuias && temDividas && status == 10;
}

QString TGuiasProcesso::TextoStatus(int status)
{
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne.Texto(status) : QString();
}

QString TGuiasProcesso::RotuloPagamentos(int guia, const QDate &vencimento)
{
    return QStringLiteral("Pagamentos da Dívida Selecionada\r%1  -  %2")
        .arg(guia)
        .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

QString TGuiasProcesso::TituloDadosGuia(const TGuiaParcela &guia)
{
    // The last three texts go in through one arg call, which fills %3 to %5 in a single pass, so a
    // percent sign inside one of them cannot be taken for a placeholder.
    return QStringLiteral("Guia de Quitação: %1\rRef. do Carnê: %2     Data de Vencimento: %3     Valor: %4     "
                          "Status da Guia: %5")
        .arg(guia.Referencial)
        .arg(guia.RefCarne)
        .arg(guia.Vencimento.toString(QStringLiteral("dd/MM/yyyy")), ValorEmTexto(guia.Valor),
             TextoStatus(guia.Status));
}

bool TGuiasProcesso::Cancelar(int guia) const
{
    if (!FGereGuias)
        throw ERecusa(QStringLiteral("Cancelar Guia de Quitação"),
                      QStringLiteral("Usuário não tem acesso ao cancelamento de guias de quitação."));
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // The conditions sit in the update itself, so test and change are one step: a guide paid after
    // the page read it matches no row.
    consulta.Preparar(QStringLiteral("update ZEQ_LOTE_PARCELAS set STATUS = 6 where REFERENCIAL = :REF "
                                     "and STATUS <> 4 and STATUS <> 6 and STATUS <> 10 and VALOR_PAGO = 0"));
    consulta.Vincular(QStringLiteral("REF"), guia);
    try {
        // A guide that fails the conditions changes no row, which arrives as EFormaResultado and
        // becomes a plain false before Confirmar is reached. Other errors go on to the caller.
        consulta.ExecutarUmaLinha();
    } catch (const EFormaResultado &) {
        return false;
    }
    transacao.Confirmar();
    return true;
}

bool TGuiasProcesso::Baixar(int guia, double valor, const QDate &dataPagamento) const
{
    if (!FGereProcesso)
        throw ERecusa(guiasproc_Baixar, QStringLiteral("Usuário não tem acesso à baixa manual de guias de quitação."));
    // Status 3 goes on to the posting; 4, 6 and 10 are refused before anything is looked up or
    // written.
    if (guiasproc_Status(guia) >= 4)
        throw ERecusa(guiasproc_Baixar, QStringLiteral("Não é possível baixar guia com o status atual!"));
    // A process may have several debts; the one with the lowest D000 gives the inscription handed
    // to the posting.
    const QString inscricao =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select D019 from KOLT_LDIVIDA where D000 = "
                                     // "+ 0": the least key is found by the filter's index, not by a walk of the primary key.
                                     "(select min(L.D000 + 0) from KOLT_LDIVIDA L where L.ID_EXECUCAO = :E)"),
                      {{QStringLiteral("E"), FExecucao}})
            .toString()
            .trimmed();
    return TGuiasQuitacaoParcela::BaixarGuiaManual(guia, valor, dataPagamento, inscricao);
}

bool TGuiasProcesso::Restituir(int guia, int refMovimento) const
{
    if (!FGereGuias)
        throw ERecusa(guiasproc_Restituir, QStringLiteral("Usuário não tem acesso à restituição de guias de quitação."));
    // The process is asked before the transaction opens, so a dialog left waiting keeps no unit of
    // work open, and leaving it unconfirmed ends with nothing written.
    const TInfoOcorrencia processo = PegarProcesso(true, 101, QString(), nullptr);
    if (!processo.Confirmado)
        return false;
    TTransacao transacao(AliasPadrao);
    // The status is taken again inside the transaction, because the one PodeRestituir judged by
    // may be out of date.
    if (TGuiasQuitacaoParcela::TravarGuia(guia, guiasproc_Restituir) != 10)
        throw ERecusa(guiasproc_Restituir, QStringLiteral("Somente uma guia quitada pode ser restituída."));
    bool primeira = true;
    // Each debt line gets an occurrence under its own module and origin. Only a 0 on the first
    // line refuses the refund: with two lines, a 0 on the first throws before Confirmar, a 0 on
    // the second is passed over.
    for (const TDividaDaGuia &linha : TGuiasQuitacaoParcela::DividasDaGuia(guia)) {
        if (GravarProcesso(linha.Modulo, linha.RefOrigem, processo, TipoOrigemDetalheGuia(linha.Tipo), primeira) == 0
            && primeira)
            throw ERecusa(guiasproc_Restituir, QStringLiteral("O processo informado não foi aceito."));
        primeira = false;
    }
    ReverterBaixaMovimento(refMovimento, guia, QStringLiteral("ZEQ"), 0);
    // With movement key 0 there is no row to mark. With any other key exactly one row must change,
    // or the exception leaves before Confirmar and the occurrences and the reversal do not stand.
    if (refMovimento != 0) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("update FYQ_MOVIMENTOS set STATUS = 4 where REF_MOVIMENTO = :MOV"));
        consulta.Vincular(QStringLiteral("MOV"), refMovimento);
        consulta.ExecutarUmaLinha();
    }
    transacao.Confirmar();
    return true;
}
