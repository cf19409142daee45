/*
 * Lists the instalments of an inscribed debt with their balances, and saves edits and status
 * changes made to them. Salvar and AlterarStatus follow one path: access and protest checks first,
 * then a unit of work in which the process is recorded, the rows and the audit line are written,
 * and Confirmar comes last. Leaving before Confirmar, by a refusal or a return, keeps nothing. A
 * status change also rewrites the debt's own totals and may reactivate or cancel the debt, inside
 * the same unit.
 */
#include "DetalhesDivida.h"

#include "Acessos.h"
#include "AtualizacaoBanco.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CalculoDesconto.h"
#include "CatalogoBanco.h"
#include "Constantes.h"
#include "Descontos.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesMatematicas.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"
#include "StatusDivida.h"
#include "TabelasModulo.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace detalhesdiv {

const QString Modulo = QStringLiteral("KOLT");
const QString Protesto = QStringLiteral("Dívida aguardando protesto, não pode ser modificada.");
// Motives handed to GravarProcesso. Salvar uses the first two, for a new detail and for an edit;
// AlterarStatus uses the next two, and the last one when the change leads to cancelling the debt.
constexpr int MotivoInclusao = 124;
constexpr int MotivoAlteracao = 125;
constexpr int MotivoReativacao = 126;
constexpr int MotivoDesativacao = 127;
constexpr int MotivoCancelamento = 120;

// The debt's origin module, status and filing flag.
struct TDivida
{
    QString Modulo;
    int Status = 0;
    QString Ajuizamento;
};

// Refuses an unknown debt, so callers can use the result without testing it.
TDivida LerDivida(int divida)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D001, D029, D016 from KOLT_LDIVIDA where D000 = :DIVIDA"));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    if (!c.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Dívida %1 não encontrada.").arg(divida));
    // The values fill TDivida by position, so the select list and the order of the fields must
    // match.
    return {c.Valor(0).toString().trimmed(), c.Valor(1).toInt(), c.Valor(2).toString().trimmed()};
}

} // namespace detalhesdiv

// Reads the details first, then completes each one in a second pass with its discount, its balance
// and its status in the origin module. With inativos false only details of status 0 are listed.
QList<TDetalheDivida> TDetalhesDivida::Listar(int divida, bool inativos)
{
    const detalhesdiv::TDivida dados = detalhesdiv::LerDivida(divida);
    // D038 is the fraction of the debt already paid, applied alike to every detail below; a null
    // counts as nothing paid.
    const double fracao =
        NumeroOuZero(ValorUnicoSQL(AliasPadrao, QStringLiteral("select D038 from KOLT_LDIVIDA where D000 = :D"),
                                          {{QStringLiteral("D"), divida}}));
    // The origin instalment's status (and, for the services tax, its launch
    // code) from the origin module's own table, when it has one.
    const TDicInfo dic = DicCamposLink(dados.Modulo);
    std::unique_ptr<TConsulta> origem;
    // With no origin table known, or none in this database, origem stays null and the second pass
    // leaves StatusOrigem and Base at their defaults.
    if (!dic.Tabela_Parcelas.isEmpty() && ExisteTabela(AliasPadrao, dic.Tabela_Parcelas)) {
        // BASE is read only for PONF, and only when the column exists. Otherwise a literal 0 takes
        // its place, so the second column can be read in both cases.
        const bool base = dados.Modulo == u"PONF" && ExisteCampo(AliasPadrao, dic.Tabela_Parcelas, QStringLiteral("BASE"));
        origem = std::make_unique<TConsulta>(AliasPadrao);
        origem->Preparar(QStringLiteral("select STATUS, %1 from %2 where REFERENCIAL = :REFERENCIAL")
                             .arg(base ? QStringLiteral("cast(BASE as double precision)") : QStringLiteral("0"),
                                  NomeSQL(dic.Tabela_Parcelas)));
    }
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, MULTA, "
                              "JUROS, CORRECAO, DESCONTO, STATUS, SALDO_ADITADO, SALDO_IMPOSTO, SALDO_TAXA, "
                              "DATA_INATIVACAO, CANCELAMENTO_MANUAL from KOLT_DETALHE d "
                              "where (d.REF_LDIVIDA = :DIVIDA) %1 order by d.PARCELA, d.REF_PARCELA")
                   .arg(inativos ? QString() : QStringLiteral("and (STATUS = 0)")));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    QList<TDetalheDivida> lista;
    while (c.Proximo()) {
        TDetalheDivida d;
        d.Divida = c.Valor(0).toInt();
        d.RefParcela = c.Valor(1).toInt();
        d.Parcela = c.Valor(2).toInt();
        d.Vencimento = c.Valor(3).toDate();
        d.Imposto = NumeroOuZero(c.Valor(4));
        d.Taxa = NumeroOuZero(c.Valor(5));
        d.Multa = NumeroOuZero(c.Valor(6));
        d.Juros = NumeroOuZero(c.Valor(7));
        d.Correcao = NumeroOuZero(c.Valor(8));
        // The stored discount is kept apart from Desconto, which the second pass computes and
        // which is the one the balance uses.
        d.DescontoGravado = NumeroOuZero(c.Valor(9));
        d.Status = c.Valor(10).toInt();
        d.SaldoAditado = NumeroOuZero(c.Valor(11));
        d.SaldoImposto = NumeroOuZero(c.Valor(12));
        d.SaldoTaxa = NumeroOuZero(c.Valor(13));
        d.DataInativacao = c.Valor(14).toDateTime();
        d.CancelamentoManual = c.Valor(15).toInt();
        lista.append(d);
    }
    TCalculoDesconto calculo;
    // One prepared origin query serves the whole list, run again with each detail's key.
    for (TDetalheDivida &d : lista) {
        // Example with a paid fraction of 0.25: tax 100 and fee 20, with no other balances, give a
        // principal of 120; fine 2, interest 3, correction 5 and discount 10 make the total 120,
        // so Pago is 30 and Total is 90.
        d.Principal = RoundDec(d.Imposto + d.Taxa + d.SaldoAditado + d.SaldoTaxa + d.SaldoImposto, 4);
        d.Desconto = RoundDec(calculo.Total(d.Divida, d.RefParcela), 2);
        const double total = RoundDec(d.Multa + d.Juros + d.Correcao + d.Principal - d.Desconto, 4);
        d.Pago = RoundDec(fracao * total, 2);
        // The paid part is taken off unrounded and the result keeps four places, while Pago is
        // rounded to cents; the two can therefore add up to slightly more or less than the full
        // total.
        d.Total = RoundDec(total - fracao * total, 4);
        if (origem) {
            origem->Vincular(QStringLiteral("REFERENCIAL"), d.RefParcela);
            origem->Executar();
            if (origem->Proximo()) {
                const int status = origem->Valor(0).toInt();
                // A status outside the table of texts is shown as its number, so the clerk still
                // sees something.
                d.StatusOrigem = status >= 0 && status < vt_Status_Parcela.Count() ? vt_Status_Parcela.Texto(status)
                                                                                     : QString::number(status);
                d.Base = NumeroOuZero(origem->Valor(1));
            }
            // Releases the result set before the next detail runs the same prepared query.
            origem->Query().finish();
        }
    }
    return lista;
}

// The values are read by position, in the order of the select list. Texts are trimmed because
// fixed-width columns come padded with blanks, which would spoil comparisons of the module code.
TDividaDetalhes TDetalhesDivida::LerDivida(int divida)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select D000, D001, D004, D017, D028, D019, D029, D016, D025 from KOLT_LDIVIDA "
                              "where D000 = :DIVIDA"));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    if (!c.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Dívida %1 não encontrada.").arg(divida));
    TDividaDetalhes d;
    d.Divida = c.Valor(0).toInt();
    d.Modulo = c.Valor(1).toString().trimmed();
    d.Ano = c.Valor(2).toString().trimmed();
    d.Inscricao = c.Valor(3).toString().trimmed();
    d.AnoInscricao = c.Valor(4).toString().trimmed();
    d.InscOrigem = c.Valor(5).toString().trimmed();
    d.Status = c.Valor(6).toInt();
    d.Ajuizamento = c.Valor(7).toString().trimmed();
    d.Atualizacao = c.Valor(8).toDateTime();
    return d;
}

TParametrosDetalhes TDetalhesDivida::LerParametros()
{
    TParametrosDetalhes p;
    // Both flags are on only when the parameter is exactly "S"; the fallback passed is "N", so
    // they are off unless switched on.
    p.AlteraDividaEmExecucao =
        ParametroValor(QStringLiteral("ACOREXDA"), detalhesdiv::Modulo, QStringLiteral("N")).toString() == u"S";
    p.UsarPercentual = ParametroValor(QStringLiteral("DESPERAT"), detalhesdiv::Modulo, QStringLiteral("N")).toString() == u"S";
    p.FormulaDeducao = TParametrosDividas::Ler().FormulaDeducao;
    return p;
}

// Only ZOC depends on a version, its database's, and needs 9.7 or later: 9.6 gives false, 9.7 and
// 10.0 give true. The subversion counts only when the version is 9, so that 10.0 is not refused
// for its 0.
bool TDetalhesDivida::ModuloPermiteRetorno(const QString &modulo)
{
    if (modulo != u"ZOC")
        return true;
    const int versao = VersaoBanco(QStringLiteral("ZOC"), 0);
    return versao > 9 || (versao == 9 && SubVersaoBanco(QStringLiteral("ZOC"), 0) >= 7);
}

QString TDetalhesDivida::LegendaAtualizacao(const QDateTime &d025)
{
    // 30/12/1899 is day zero of the Delphi and OLE date format, so a stored zero means no update,
    // the same as a null.
    if (!d025.isValid() || d025.date() <= QDate(1899, 12, 30))
        return QStringLiteral("Dívida não atualizada");
    QString texto = QStringLiteral("Dívida atualizada em ") + d025.toString(QStringLiteral("dd/MM/yyyy"));
    // Midnight is taken as a date without a time, and the hour is then left out of the text.
    if (d025.time() != QTime(0, 0))
        texto += QStringLiteral(" às ") + d025.toString(QStringLiteral("hh:mm:ss"));
    return texto;
}

bool TDetalhesDivida::AguardandoProtesto(int divida)
{
    // A database may lack the protest table; the test avoids an error in the count, and no table
    // means no debt is waiting.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA")))
        return false;
    // A debt is waiting while at least one of its protest rows has no return date; returned rows
    // do not block it.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where ID_DIVIDA = :DIVIDA "
                                        "and DT_RETORNO is null"),
                         {{QStringLiteral("DIVIDA"), divida}})
               .toInt()
           > 0;
}

void TDetalhesDivida::ConferirDesconto(double desconto, double imposto, double taxa)
{
    // Both sides are rounded to cents first, so a fraction below a cent does not refuse a discount
    // equal to the limit: against 80 of tax and 20 of fee, 100.004 passes and 100.01 is refused.
    // Fine, interest and correction do not raise the limit.
    if (RoundDec(desconto, 2) > RoundDec(imposto + taxa, 2))
        throw ERecusa(QStringLiteral("Erro"),
                      QStringLiteral("Desconto não pode ser maior do que a soma do valor do Imposto com o valor da Taxa!"));
}

// Only instalments in status 0, 1, 3 or 7 move to 11; one in another status is left as it is, and
// that is no error. A module without an instalment table has nothing to mark.
void TDetalhesDivida::AtualizaParcela(const QString &modulo, int refParcela)
{
    const TDicInfo dic = DicCamposLink(modulo);
    if (dic.Tabela_Parcelas.isEmpty())
        return;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update %1 set STATUS = 11 where REFERENCIAL = :PARCELA and STATUS in (0, 1, 3, 7)")
                    .arg(NomeSQL(dic.Tabela_Parcelas)),
                {{QStringLiteral("PARCELA"), refParcela}});
}

// Adds a detail or edits one. The checks run before the unit of work opens, so a refusal there
// comes before the clerk is asked for the process.
void TDetalhesDivida::Salvar(const TEdicaoDetalhe &detalhe, bool novo)
{
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV")))
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Usuário não tem acesso ao cadastro de detalhes da dívida."));
    if (detalhe.RefParcela <= 0)
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Preenchimento Obrigatório para o Campo selecionado."));
    ConferirDesconto(detalhe.Desconto, detalhe.Imposto, detalhe.Taxa);
    if (AguardandoProtesto(detalhe.Divida))
        throw ERecusa(QStringLiteral("Editar Dívida"), detalhesdiv::Protesto);
    // Needed for the module, which tells AtualizaParcela whose instalment table to mark. It also
    // refuses an unknown debt before anything is written.
    const detalhesdiv::TDivida divida = detalhesdiv::LerDivida(detalhe.Divida);

    TTransacao unidade(AliasPadrao);
    const int motivo = novo ? detalhesdiv::MotivoInclusao : detalhesdiv::MotivoAlteracao;
    // The audit line is written only once the process is given.
    if (!GravarProcesso(detalhesdiv::Modulo, detalhe.Divida, motivo, QStringLiteral("PROC_DAT"), QString()))
        throw ERecusa(QStringLiteral("Aviso"), QStringLiteral("Preenchimento do processo é obrigatório"));
    TAuditoria().Auditar(QStringLiteral("%1 o detalhe da divida. Referencial da Divida [%2] - Referencial da Parcela [%3]")
                             .arg(novo ? QStringLiteral("Incluiu") : QStringLiteral("Alterou"))
                             .arg(detalhe.Divida)
                             .arg(detalhe.RefParcela));
    // No discount is stored as null, not as 0. The null is given the type Double so that it is
    // bound as a number.
    const QVariant desconto = detalhe.Desconto > 0 ? QVariant(RoundDec(detalhe.Desconto, 2)) : QVariant(QMetaType(QMetaType::Double));
    if (novo) {
        // A new detail starts active, with status 0, and its amounts are stored in cents.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, "
                                   "VALOR_TAXA, MULTA, JUROS, CORRECAO, DESCONTO, STATUS) values (:DIVIDA, :REF, :PARCELA, "
                                   ":VENCIMENTO, :IMPOSTO, :TAXA, :MULTA, :JUROS, :CORRECAO, :DESCONTO, 0)"),
                    {{QStringLiteral("DIVIDA"), detalhe.Divida},
                     {QStringLiteral("REF"), detalhe.RefParcela},
                     {QStringLiteral("PARCELA"), detalhe.Parcela},
                     {QStringLiteral("VENCIMENTO"), QDateTime(detalhe.Vencimento, QTime(0, 0))},
                     {QStringLiteral("IMPOSTO"), RoundDec(detalhe.Imposto, 2)},
                     {QStringLiteral("TAXA"), RoundDec(detalhe.Taxa, 2)},
                     {QStringLiteral("MULTA"), RoundDec(detalhe.Multa, 2)},
                     {QStringLiteral("JUROS"), RoundDec(detalhe.Juros, 2)},
                     {QStringLiteral("CORRECAO"), RoundDec(detalhe.Correcao, 2)},
                     {QStringLiteral("DESCONTO"), desconto}});
    } else {
        // An edit changes only the number, the due date and the discount; tax, fee, fine, interest
        // and correction keep their stored values whatever detalhe brings.
        TConsulta altera(AliasPadrao);
        altera.Preparar(QStringLiteral("update KOLT_DETALHE set PARCELA = :PARCELA, VENCIMENTO = :VENCIMENTO, "
                                       "DESCONTO = :DESCONTO where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :REF"));
        altera.Vincular(QStringLiteral("PARCELA"), detalhe.Parcela);
        altera.Vincular(QStringLiteral("VENCIMENTO"), QDateTime(detalhe.Vencimento, QTime(0, 0)));
        altera.Vincular(QStringLiteral("DESCONTO"), desconto);
        altera.Vincular(QStringLiteral("DIVIDA"), detalhe.Divida);
        altera.Vincular(QStringLiteral("REF"), detalhe.RefParcela);
        altera.ExecutarUmaLinha();
    }
    // Inside the unit, so the origin instalment is marked only if the detail is saved too.
    AtualizaParcela(divida.Modulo, detalhe.RefParcela);
    unidade.Confirmar();
}

// Sets the status of the chosen details, recomputes the debt's totals from those still active and
// lets the debt's own status follow. Returns false, with nothing kept, when the clerk gives no
// process; the other refusals are thrown.
bool TDetalhesDivida::AlterarStatus(int divida, const QList<int> &parcelas, bool desativar, bool alteraEmExecucao,
                                    TEfeitoStatusDetalhe *efeito, QList<TRecusaLote> *recusas)
{
    // Set before the checks, so the caller finds a defined value even when one of them refuses.
    if (efeito != nullptr)
        *efeito = TEfeitoStatusDetalhe::Nenhum;
    const QString titulo = desativar ? QStringLiteral("Desativar") : QStringLiteral("Reativar");
    // Both rights are required; having one of them is not enough.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_CADIV")) || !Acessos().Conferir(QStringLiteral("KOLT_GERE_BDESA")))
        throw ERecusa(titulo, QStringLiteral("Usuário não tem acesso à desativação de detalhes da dívida."));
    if (parcelas.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!"), QStringLiteral("Selecione pelo menos um detalhe para a manutenção"));
    if (AguardandoProtesto(divida))
        throw ERecusa(titulo, detalhesdiv::Protesto);

    TTransacao unidade(AliasPadrao);
    // The debt's row is locked before its status is read, because the choice between reactivating
    // and cancelling at the end rests on that status. The values come in the order of the column
    // list: D029, then D016.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_LDIVIDA"),
                                   {QStringLiteral("D029"), QStringLiteral("D016")}, {{QStringLiteral("D000"), divida}});
    if (!linha)
        throw ERecusa(titulo, QStringLiteral("Dívida %1 não encontrada.").arg(divida));
    const int status = linha->at(0).toInt();
    const QString ajuizamento = linha->at(1).toString().trimmed();
    if (!GravarProcesso(detalhesdiv::Modulo, divida,
                        desativar ? detalhesdiv::MotivoDesativacao : detalhesdiv::MotivoReativacao,
                        QStringLiteral("PROC_DAT"), QString()))
        return false;

    TConsulta altera(AliasPadrao);
    // STATUS and CANCELAMENTO_MANUAL change together: both 1 when deactivating, both 0 when
    // reactivating, so a reactivated detail keeps no trace of the manual mark.
    altera.Preparar(QStringLiteral("update KOLT_DETALHE set STATUS = :STATUS, CANCELAMENTO_MANUAL = :MANUAL "
                                   "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :REF"));
    QStringList refs;
    for (const int parcela : parcelas) {
        altera.Vincular(QStringLiteral("STATUS"), desativar ? 1 : 0);
        altera.Vincular(QStringLiteral("MANUAL"), desativar ? 1 : 0);
        altera.Vincular(QStringLiteral("DIVIDA"), divida);
        altera.Vincular(QStringLiteral("REF"), parcela);
        altera.ExecutarUmaLinha();
        refs.append(QString::number(parcela));
    }
    // One audit line covers the whole selection. The prefix completes the verb, "Desativou" or
    // "Reativou", and the keys are joined as in "12, 15".
    TAuditoria().Auditar(QStringLiteral("%1ativou o(s) detalhe(s) da divida. Referencial da Divida [%2] - "
                                        "Referencial(ais) da(s) Parcela(s) [%3]")
                             .arg(desativar ? QStringLiteral("Des") : QStringLiteral("Re"))
                             .arg(divida)
                             .arg(refs.join(QStringLiteral(", "))));

    // D009 and D010 from the active details (the correction summed over
    // them all).
    TConsulta somas(AliasPadrao);
    // Runs after the updates and in the same unit, so it counts the new statuses. An aggregate
    // without group by gives one row even when no detail is active, with 0 in each column, and the
    // debt's totals then become 0.
    somas.Preparar(QStringLiteral("select count(*), coalesce(sum(coalesce(VALOR_IMPOSTO, 0)), 0), "
                                  "coalesce(sum(coalesce(VALOR_TAXA, 0)), 0), coalesce(sum(coalesce(CORRECAO, 0)), 0) "
                                  "from KOLT_DETALHE where REF_LDIVIDA = :DIVIDA and STATUS = 0"));
    somas.Vincular(QStringLiteral("DIVIDA"), divida);
    somas.Executar();
    somas.Proximo();
    const int ativos = somas.Valor(0).toInt();
    // D009 receives tax plus fee and D010 adds the correction: 100 of tax, 20 of fee and 5 of
    // correction give 120 and 125. Fine, interest and discount take no part here.
    const double principal = RoundDec(somas.Valor(1).toDouble() + somas.Valor(2).toDouble(), 2);
    const double correcao = somas.Valor(3).toDouble();
    somas.Query().finish();
    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update KOLT_LDIVIDA set D009 = :D009, D010 = :D010 where D000 = :DIVIDA"));
    grava.Vincular(QStringLiteral("D009"), principal);
    grava.Vincular(QStringLiteral("D010"), RoundDec(principal + correcao, 2));
    grava.Vincular(QStringLiteral("DIVIDA"), divida);
    grava.ExecutarUmaLinha();
    // Comes after D009 and D010 are written, so the update starts from the new totals. A debt the
    // updater refuses is reported in recusas and does not stop the change.
    TDescontos::AtualizarDividas({divida}, recusas);

    // The test looks at the active details left and at the status read under the lock, not at
    // desativar. A debt in status 4 with an active detail is reactivated; one in status 0 with
    // none is cancelled, provided D016 is "N" or blank or alteraEmExecucao allows it. In the
    // remaining cases the debt keeps its status.
    if (ativos > 0 && status == 4) {
        ReativarDivida(divida, QStringLiteral("Dívida-Detalhe"));
        if (efeito != nullptr)
            *efeito = TEfeitoStatusDetalhe::DividaReativada;
    } else if (ativos == 0 && status == 0 && (ajuizamento == u"N" || ajuizamento.isEmpty() || alteraEmExecucao)) {
        // The message only informs; the clerk can still stop the cancellation by not giving the
        // process asked for next.
        Dialogos().Mensagem(QStringLiteral("Aviso"),
                            QStringLiteral("Esta dívida será cancelada por não conter mais acordo ou detalhes ativos!"),
                            IDialogos::TIcone::Aviso);
        // Without the cancellation's process the debt would stay open with no
        // active detail: the whole change is undone instead.
        if (!GravarProcesso(detalhesdiv::Modulo, divida, detalhesdiv::MotivoCancelamento, QStringLiteral("PROC_DAT"),
                            QString()))
            throw ERecusa(QStringLiteral("Aviso"),
                          QStringLiteral("Erro ao cancelar a Dívida!\rPreenchimento do processo é obrigatório"));
        CancelarDivida(divida, QStringLiteral("Dívida-Detalhe"), true, false, false, alteraEmExecucao);
        if (efeito != nullptr)
            *efeito = TEfeitoStatusDetalhe::DividaCancelada;
    }
    // Last step, so details, totals, audit line and the debt's new status are kept together or not
    // at all.
    unidade.Confirmar();
    return true;
}

// Updates the debt by the usual rule and then, when FORMADIT is above 0, calculates it again with
// that formula. Both runs share one unit of work, so an error in the second also undoes the first.
QList<TRecusaLote> TDetalhesDivida::AtualizarAposAditamento(int divida)
{
    QList<TRecusaLote> recusas;
    TTransacao unidade(AliasPadrao);
    TDescontos::AtualizarDividas({divida}, &recusas);
    const int formula = ParametroValor(QStringLiteral("FORMADIT"), detalhesdiv::Modulo, QStringLiteral("0")).toInt();
    if (formula > 0) {
        const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
        // The formula, the debt and the options are set before Preparar, and Calcular comes after
        // it. The debt's key goes as text, and the updater is told not to show its form.
        atualizador->SetFormulaPadrao(formula);
        atualizador->SetConcatenacaoD000(QString::number(divida));
        atualizador->SetExibeForm(false);
        atualizador->SetCalculoObrigatorio(true);
        atualizador->Preparar();
        atualizador->Calcular();
        // Refusals of the second run are added to those of the first, so a debt refused by both
        // appears twice.
        recusas.append(atualizador->Recusas());
    }
    // Refusals do not prevent the confirmation; they go back to the caller to be shown.
    unidade.Confirmar();
    return recusas;
}
