/*
 * Records, lists and cancels two kinds of deduction on a debt: those of an instalment, kept in
 * KOLT_DEDUCOES, and credits, kept as judicial deposits of type 1. The writing methods follow one
 * path: check the user's right, open a unit, write, recalculate the debt and confirm last, so a
 * refusal on the way leaves the unit unconfirmed. Instalment deductions are recalculated by their
 * own optional formula, credits by the general debt formula. ValorEm uses the same recalculation
 * only to read a value and then undoes it.
 */
#include "Deducoes.h"

#include "Acessos.h"
#include "AtualizadorDivida.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DepositoJudicial.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "ProcessoOcorrencia.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QTime>
#include <QVariant>

#include <memory>

namespace deducoes {

const QString Modulo = QStringLiteral("KOLT");
const QString Separador = QStringLiteral("\r\n---------------------------\r\n");

QString Dinheiro(double valor)
{
    return TextoDinheiro(valor);
}

void ConferirDireito(const QString &titulo)
{
    // Refuses by throwing, so callers have no result to test; they call it before opening their
    // unit.
    if (!Acessos().Conferir(QStringLiteral("KOLT_GERE_DEDUC")))
        throw ERecusa(titulo, QStringLiteral("O Usuário não tem permissão para Dedução!"));
}

// The debt brought to the date by the formula, inside the caller's unit.
void Atualizar(int divida, int formula, const QDateTime &data)
{
    // A new updater is made for each run, so no setting carries over from an earlier debt. The
    // settings go in before Preparar, which takes the date, and Calcular comes last.
    const std::unique_ptr<IAtualizaDivida> atualizador = TFabrica<IAtualizaDivida>::Criar();
    atualizador->SetFormulaPadrao(formula);
    atualizador->SetConcatenacaoD000(QString::number(divida));
    atualizador->SetExibeForm(false);
    atualizador->SetCalculoObrigatorio(true);
    atualizador->Preparar(data);
    atualizador->Calcular();
}

int FormulaDivida()
{
    return ParametroValor(QStringLiteral("FORMDIVI"), Modulo, QStringLiteral("0")).toInt();
}

double D010(int divida)
{
    // A null D010 reads as 0, which makes the limit in DeduzirCredito 0 as well.
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(D010, 0) from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), divida}})
        .toDouble();
}

QString Historico(const QString &inicio, const QString &digitado)
{
    // Blank typed text adds no separator, so the history is then just the opening text. Otherwise
    // the typed part goes in untrimmed.
    return digitado.trimmed().isEmpty() ? inicio : inicio + Separador + digitado;
}

} // namespace deducoes

QList<TDeducao> TDeducoes::Listar(int divida, bool canceladas)
{
    TConsulta c(AliasPadrao);
    // The Valor indexes 0 to 12 below follow this select list, so a column added in the middle
    // shifts those after it. The outer join keeps a deduction whose user has no row in
    // UVE_USUARIOS, with an empty name.
    c.Preparar(QStringLiteral(
                   "select d.ID_DEDUCAO, d.ID_DIVIDA, d.MODULO, d.ID_PARCELA, d.INSCRICAO_ORIGEM, d.NUMERO_PARCELA, "
                   "d.VENCIMENTO_PARCELA, d.VALOR_PARCELA, d.PROCESSO, d.DATA_DEDUCAO, d.ID_USUARIO, u.NOME_COMPLETO, "
                   "d.CANCELADO from KOLT_DEDUCOES d left join UVE_USUARIOS u on u.CODIGO_USUARIO = d.ID_USUARIO "
                   "where d.ID_DIVIDA = :DIVIDA %1 order by d.ID_DEDUCAO")
                   .arg(canceladas ? QString() : QStringLiteral("and d.CANCELADO = 'N'")));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    QList<TDeducao> lista;
    while (c.Proximo()) {
        TDeducao d;
        d.Id = c.Valor(0).toInt();
        d.Divida = c.Valor(1).toInt();
        d.Modulo = c.Valor(2).toString();
        // A null ID_PARCELA, which Deduzir stores when there is no reference, comes back as 0.
        d.RefParcela = c.Valor(3).toInt();
        d.InscricaoOrigem = c.Valor(4).toString();
        d.Parcela = c.Valor(5).toInt();
        d.Vencimento = c.Valor(6).toDate();
        d.Valor = c.Valor(7).toDouble();
        d.Processo = c.Valor(8).toString();
        d.Data = c.Valor(9).toDate();
        d.Usuario = c.Valor(10).toInt();
        d.NomeUsuario = c.Valor(11).toString();
        d.Cancelada = c.Valor(12).toString() == u"S";
        lista.append(d);
    }
    return lista;
}

QString TDeducoes::AnoInscricao(int divida)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D028 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), divida}})
        .toString()
        .trimmed();
}

// Throws at the first failure, so one call reports one problem. A value of 0 or less counts as not
// filled in.
void TDeducoes::Conferir(const TNovaDeducao &nova)
{
    const QString titulo = QStringLiteral("Confirmar Dedução");
    if (!nova.Vencimento.isValid())
        throw ERecusa(titulo, QStringLiteral("O campo vencimento não pode ficar em branco."));
    if (nova.Valor <= 0)
        throw ERecusa(titulo, QStringLiteral("O campo valor da parcela não pode ficar em branco."));
    if (nova.Processo.trimmed().isEmpty())
        throw ERecusa(titulo, QStringLiteral("O campo processo não pode ficar em branco."));
}

QString TDeducoes::TextoProcesso(int divida, const TNovaDeducao &nova)
{
    // Each arg call fills the lowest markers left: the debt takes %1, the instalment %2, and the
    // last call %3 and %4 together.
    return QStringLiteral("Dedução da Dívida de ID %1\r\nParcela: %2\r\nValor: %3\r\nVencimento: %4")
        .arg(divida)
        .arg(nova.Parcela)
        .arg(deducoes::Dinheiro(nova.Valor), nova.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

bool TDeducoes::ExecutarFormula(int divida, const QString &titulo)
{
    const int formula = TParametrosDividas::Ler().FormulaDeducao;
    // Without a formula set there is nothing to run; false tells the caller so and is not a
    // failure.
    if (formula <= 0)
        return false;
    try {
        // Both callers already hold a unit of their own when this one opens, and each still has to
        // confirm its own afterwards.
        TTransacao unidade(AliasPadrao);
        deducoes::Atualizar(divida, formula, QDateTime(ServerToday(), QTime(0, 0)));
        unidade.Confirmar();
    } catch (const EAbortado &) {
        // Handlers are tried in order, so an abort leaves here unchanged before the next one could
        // reword it as a refusal.
        throw;
    } catch (const EKoltErro &erro) {
        // The refusal travels up through Deduzir or Cancelar, which then do not reach their
        // Confirmar, so the row they wrote is not confirmed either.
        throw ERecusa(titulo, QStringLiteral("Erro ao processar o cálculo da dedução.\r\n") + erro.Mensagem());
    }
    return true;
}

TDeducaoGravada TDeducoes::Deduzir(int divida, const TNovaDeducao &nova, const TInfoOcorrencia &processo)
{
    const QString titulo = QStringLiteral("Confirmar Dedução");
    deducoes::ConferirDireito(titulo);
    Conferir(nova);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Preenchimento do processo é obrigatório!"));
    // The right, the input and the confirmed process are checked above, before the unit opens, so
    // those refusals come before anything is written.
    TTransacao unidade(AliasPadrao);
    const int id =
        ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_DEDUCOES"), QStringLiteral("ID_DEDUCAO"), false, QString());
    // Modulo is cut to 4 characters, InscricaoOrigem to 20, and Processo to 10 after trimming. A
    // RefParcela of 0 or less becomes a typed null, and an invalid Data becomes today. The row
    // starts with CANCELADO 'N', the value that Listar and Cancelar take as in force.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_DEDUCOES (ID_DEDUCAO, ID_DIVIDA, MODULO, ID_PARCELA, INSCRICAO_ORIGEM, "
                               "NUMERO_PARCELA, VENCIMENTO_PARCELA, VALOR_PARCELA, PROCESSO, DATA_DEDUCAO, VALOR_DEDUCAO, "
                               "VALOR_CORRIGIDO, FRACAO_REDUZIR, ID_USUARIO, CANCELADO) values (:ID, :DIVIDA, :MODULO, "
                               ":PARCELA, :INSCRICAO, :NUMERO, :VENCIMENTO, :VALOR, :PROCESSO, :DATA, 0, 0, 0, :USUARIO, "
                               "'N')"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("DIVIDA"), divida},
                 {QStringLiteral("MODULO"), nova.Modulo.left(4)},
                 {QStringLiteral("PARCELA"), nova.RefParcela > 0 ? QVariant(nova.RefParcela) : QVariant(QMetaType(QMetaType::Int))},
                 {QStringLiteral("INSCRICAO"), nova.InscricaoOrigem.left(20)},
                 {QStringLiteral("NUMERO"), nova.Parcela},
                 {QStringLiteral("VENCIMENTO"), QDateTime(nova.Vencimento, QTime(0, 0))},
                 {QStringLiteral("VALOR"), RoundDec(nova.Valor, 2)},
                 {QStringLiteral("PROCESSO"), nova.Processo.trimmed().left(10)},
                 {QStringLiteral("DATA"), QDateTime(nova.Data.isValid() ? nova.Data : ServerToday(), QTime(0, 0))},
                 {QStringLiteral("USUARIO"), Info.Codigo_Usuario}});
    // Comes after the insert, so that the recalculation runs with the new row in place.
    const bool calculada = ExecutarFormula(divida, titulo);
    const QString inscricao =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select D017 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                      {{QStringLiteral("DIVIDA"), divida}})
            .toString();
    AuditarNoPrograma(QStringLiteral("Feita dedução da parcela nº %1 com valor = %2|Inscr. Origem: %3 Incr. Divida: %4 "
                                     "(Processo de Execução)")
                          .arg(nova.Parcela)
                          .arg(ValorEmTexto(nova.Valor),
                               nova.InscricaoOrigem, inscricao));
    // processo is const, so a copy takes the change; whatever CodSis the caller had set is
    // replaced by Motivo.
    TInfoOcorrencia ocorrencia = processo;
    ocorrencia.CodSis = Motivo;
    GravarProcesso(deducoes::Modulo, divida, ocorrencia, QString(), false);
    unidade.Confirmar();
    return {id, calculada};
}

bool TDeducoes::Cancelar(int idDeducao)
{
    const QString titulo = QStringLiteral("Cancelar Dedução");
    deducoes::ConferirDireito(titulo);
    TTransacao unidade(AliasPadrao);
    // The row is locked as it is read, so its state holds until the update below. A missing row
    // and one already cancelled get the same refusal, so a second cancel does not run the formula
    // again.
    const auto linha = TravarLinha(AliasPadrao, QStringLiteral("KOLT_DEDUCOES"),
                                   {QStringLiteral("ID_DIVIDA"), QStringLiteral("CANCELADO")},
                                   {{QStringLiteral("ID_DEDUCAO"), idDeducao}});
    if (!linha || linha->at(1).toString() != u"N")
        throw ERecusa(titulo, QStringLiteral("A dedução %1 não está em vigor para ser cancelada.").arg(idDeducao));
    // The row stays and only its mark changes, so Listar can still show it when canceladas is
    // true.
    TConsulta cancela(AliasPadrao);
    cancela.Preparar(QStringLiteral("update KOLT_DEDUCOES set CANCELADO = 'S' where ID_DEDUCAO = :ID"));
    cancela.Vincular(QStringLiteral("ID"), idDeducao);
    cancela.ExecutarUmaLinha();
    const bool calculada = ExecutarFormula(linha->at(0).toInt(), titulo);
    unidade.Confirmar();
    return calculada;
}

QList<TDeducaoCredito> TDeducoes::ListarCredito(int divida, bool inativas)
{
    TConsulta c(AliasPadrao);
    // Using exists instead of a join gives a deposit once even if it has several fractions on this
    // debt. VL_DEPOSITO_JUDICIAL is read from the deposit itself, not from the debt's fraction.
    c.Preparar(QStringLiteral("select d.ID_DEPOSITO_JUDICIAL, d.DT_DEPOSITO_JUDICIAL, d.VL_DEPOSITO_JUDICIAL, "
                              "d.ST_DEPOSITO_JUDICIAL from KOLT_DEPOSITOS_JUDICIAIS d "
                              "where d.TP_DEPOSITO_JUDICIAL = 1 %1 and exists (select 1 from "
                              "KOLT_DEPOSITOS_JUDICIAIS_FRACAO f where f.ID_DEPOSITO_JUDICIAL = d.ID_DEPOSITO_JUDICIAL "
                              "and f.ID_DIVIDA = :DIVIDA) order by d.ID_DEPOSITO_JUDICIAL")
                   .arg(inativas ? QString() : QStringLiteral("and d.ST_DEPOSITO_JUDICIAL = 1")));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Executar();
    QList<TDeducaoCredito> lista;
    while (c.Proximo())
        lista.append({c.Valor(0).toInt(), c.Valor(1).toDate(), c.Valor(2).toDouble(), c.Valor(3).toInt() == 1});
    return lista;
}

double TDeducoes::ValorEm(int divida, const QDate &data)
{
    if (!data.isValid())
        throw ERecusa(QStringLiteral("Calcular"), QStringLiteral("Informe a data para o cálculo."));
    // Computed and read, then undone: the stored values stay today's.
    TTransacao unidade(AliasPadrao);
    deducoes::Atualizar(divida, deducoes::FormulaDivida(), QDateTime(data, QTime(0, 0)));
    // D010 must be read before Desfazer, because the value for that date exists only within this
    // unit.
    const double valor = RoundDec(deducoes::D010(divida), 2);
    unidade.Desfazer();
    return valor;
}

int TDeducoes::DeduzirCredito(int divida, const QDate &data, double valor, const TInfoOcorrencia &processo)
{
    const QString titulo = QStringLiteral("Salvar Dedução");
    deducoes::ConferirDireito(titulo);
    if (valor <= 0)
        throw ERecusa(titulo, QStringLiteral("Valor da dedução deve estar preenchido!"));
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Preenchimento do processo é obrigatório!"));
    if (!data.isValid())
        throw ERecusa(titulo, QStringLiteral("Informe a data da dedução."));
    // Read once, so that both recalculations below use the same formula.
    const int formula = deducoes::FormulaDivida();
    TTransacao unidade(AliasPadrao);
    // The limit is the debt's value on the deduction date, so the debt is first brought to that
    // date.
    deducoes::Atualizar(divida, formula, QDateTime(data, QTime(0, 0)));
    const double maximo = RoundDec(deducoes::D010(divida), 2);
    // Both sides are rounded to cents: against a limit of 100.00, a value of 100.004 passes and
    // 100.01 is refused. Deducting the whole debt is allowed.
    if (RoundDec(valor, 2) > maximo)
        throw ERecusa(titulo, QStringLiteral("O valor da dedução não pode ser maior que o valor da dívida em %1 (%2).")
                                  .arg(data.toString(QStringLiteral("dd/MM/yyyy")), deducoes::Dinheiro(maximo)));
    TLancamentoDeposito lancamento;
    lancamento.Tipo = 1;
    lancamento.Dividas = {divida};
    lancamento.Data = data;
    lancamento.Valor = RoundDec(valor, 2);
    const int id = DepositoJudicial()->LancarDepositoJudicial(lancamento);
    TInfoOcorrencia ocorrencia = processo;
    ocorrencia.CodSis = Motivo;
    ocorrencia.Historico = deducoes::Historico(
        QStringLiteral("Data de dedução: ") + data.toString(QStringLiteral("dd/MM/yyyy")), processo.Historico);
    GravarProcesso(deducoes::Modulo, divida, ocorrencia, QString(), false);
    // The first run left the debt at the deduction date; this one brings it to today with the
    // deposit already recorded. Without it, the confirmed values would be those of the earlier
    // run.
    deducoes::Atualizar(divida, formula, QDateTime(ServerToday(), QTime(0, 0)));
    unidade.Confirmar();
    return id;
}

// The two ids must belong together: the process and the recalculation go to divida, the
// inactivation to idDeposito.
void TDeducoes::InativarCredito(int divida, int idDeposito, const TInfoOcorrencia &processo)
{
    const QString titulo = QStringLiteral("Inativar Dedução");
    deducoes::ConferirDireito(titulo);
    if (!processo.Confirmado)
        throw ERecusa(titulo, QStringLiteral("Preenchimento do processo é obrigatório!"));
    TTransacao unidade(AliasPadrao);
    TInfoOcorrencia ocorrencia = processo;
    ocorrencia.CodSis = Motivo;
    ocorrencia.Historico = deducoes::Historico(QStringLiteral("Inativação de dedução"), processo.Historico);
    GravarProcesso(deducoes::Modulo, divida, ocorrencia, QString(), false);
    DepositoJudicial()->InativarDepositoJudicial(idDeposito);
    // Comes after the inactivation, so the debt is recalculated with the deposit already inactive.
    deducoes::Atualizar(divida, deducoes::FormulaDivida(), QDateTime(ServerToday(), QTime(0, 0)));
    unidade.Confirmar();
}
