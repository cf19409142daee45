/*
 * Runs a formula for the screen, either in one go or line by line, on top of TPercursoFormula.
 * Both ways use the same mode, whose assignment hook stores E_ results through GravarEstatica
 * while the walk is still going, so values assigned before a failure have already been sent to the
 * table. Failures become text in a TErroExecucao. The full run stops at the first one, while
 * single steps report an ordinary line failure and move on.
 */
#include "ExecucaoFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Info.h"

#include <exception>

namespace {

// Widths of the key columns of UVE_VARIAVEIS: a longer value can match no
// row, and Firebird refuses to compare a bound value longer than its
// column.
constexpr int execucao_LarguraModulo = 4;
// A name of 13 characters is already too long, and GravarEstatica then returns without a query.
constexpr int execucao_LarguraVariavel = 12;
constexpr int execucao_LarguraCompetencia = 8;

QString execucao_Mensagem(const std::exception &e)
{
    // The pointer form of the cast gives null for other exception types, which then fall back to
    // what(), read as UTF-8.
    if (const auto *erro = dynamic_cast<const EKoltErro *>(&e))
        return erro->Mensagem();
    return QString::fromUtf8(e.what());
}

// The text of a value in the variables register.
QString execucao_TextoEstatica(const TValor &valor)
{
    // Empty and null are settled first, so the later branches see only real values.
    if (valor.EhVazio() || valor.EhNulo())
        return QString(QLatin1String(""));
    if (valor.Tipo() == TTipoValor::Booleano)
        return valor.ValorBooleano() ? QStringLiteral("S") : QStringLiteral("N");
    return valor.ParaTexto();
}

// The run screen stores every E_ result as soon as its line assigns it.
void execucao_GravarSeEstatica(const QString &resultado, const TValor &valor)
{
    // The prefix counts in either case: "e_total" is stored too, under the upper-case name
    // GravarEstatica makes of it.
    if (resultado.startsWith(QLatin1String("E_"), Qt::CaseInsensitive))
        GravarEstatica(resultado, valor);
}

// Shared by the full run and the debugger, so that a formula gives the same results and stores the
// same variables in both.
TModoPercurso execucao_ModoTela()
{
    TModoPercurso modo;
    modo.ContaNulaZero = true;
    modo.AoAtribuir = execucao_GravarSeEstatica;
    return modo;
}

void execucao_ErroDesvio(const EDesvioIndefinido &e, TErroExecucao &erro)
{
    switch (e.Diretiva()) {
    case EDesvioIndefinido::TDiretiva::Goto:
        erro.Mensagem = QStringLiteral("Goto para local indefinido");
        break;
    case EDesvioIndefinido::TDiretiva::Gosub:
        erro.Mensagem = QStringLiteral("Gosub para local indefinido");
        break;
    case EDesvioIndefinido::TDiretiva::Return:
        erro.Mensagem = QStringLiteral("Return sem Gosub correspondente");
        break;
    }
    // The line shown is the text the exception carries, in upper case, and not the "result =
    // expression" form of the other failures.
    erro.Linha = e.Texto().toUpper();
}

void execucao_ErroLinha(const TFormulaRec &formula, int linha, const std::exception &e, TErroExecucao &erro)
{
    erro.Mensagem = execucao_Mensagem(e);
    // A line with result X and expression A+B is shown as "X = A+B".
    erro.Linha = formula.Lista_Re.at(linha) + QStringLiteral(" = ") + formula.Lista_St.at(linha);
}

// Runs the walk to its end; the first failure ends it, with its text in
// erro.
void execucao_Concluir(const TFormulaRec &formula, TPercursoFormula &percurso, TErroExecucao &erro)
{
    while (!percurso.Terminou()) {
        try {
            percurso.Passo();
        } catch (const EDesvioIndefinido &e) {
            execucao_ErroDesvio(e, erro);
            // Ending the walk is what stops the loop: Terminou must turn true, or the loop would
            // call Passo again after the failure.
            percurso.Encerrar();
        } catch (const std::exception &e) {
            execucao_ErroLinha(formula, percurso.Linha(), e, erro);
            percurso.Encerrar();
        }
    }
}

} // namespace

void GravarEstatica(const QString &variavel, const TValor &valor)
{
    const QString nome = variavel.toUpper();
    // An SQL equality with null matches no row, so a null value is replaced by an empty text
    // before it is bound.
    const QString competencia = Info.Competencia.isNull() ? QString(QLatin1String("")) : Info.Competencia;
    if (nome.size() > execucao_LarguraVariavel || Info.Modulo.size() > execucao_LarguraModulo
        || competencia.size() > execucao_LarguraCompetencia)
        return;
    TConsulta consulta(AliasPadrao);
    // Only an existing row is changed. A variable without a row for this MODULO and COMPETENCIA
    // stays unstored, and no error is raised here.
    consulta.Preparar(QStringLiteral("UPDATE UVE_VARIAVEIS SET CONTEUDO = :CONT "
                                     "WHERE (MODULO = :MODU) AND (VARIAVEL = :VARI) AND (COMPETENCIA = :COMP)"));
    consulta.Vincular(QStringLiteral("CONT"), execucao_TextoEstatica(valor));
    consulta.Vincular(QStringLiteral("MODU"), Info.Modulo);
    consulta.Vincular(QStringLiteral("VARI"), nome);
    consulta.Vincular(QStringLiteral("COMP"), competencia);
    consulta.Executar();
}

void CalcularFormulaTela(TFormulaRec &formula, TErroExecucao &erro)
{
    erro.Limpar();
    TPercursoFormula percurso(formula, execucao_ModoTela());
    execucao_Concluir(formula, percurso, erro);
}

// ---- TDepuracaoFormula

TDepuracaoFormula::TDepuracaoFormula(TFormulaRec &formula)
    : FFormula(formula)
    , FPercurso(formula, execucao_ModoTela())
{
}

bool TDepuracaoFormula::Terminou() const
{
    return FPercurso.Terminou();
}

TDepuracaoFormula::TPasso TDepuracaoFormula::ProximaLinha()
{
    TPasso passo;
    // Returns before FErro is cleared, so the error that ended the walk can still be read after a
    // further call.
    if (FPercurso.Terminou())
        return passo;
    FErro.Limpar();
    // Taken before the step, because Passo may move the walk to another line and the texts must be
    // those of the line being run.
    const int linha = FPercurso.Linha();
    passo.Resultado = FFormula.Lista_Re.at(linha);
    passo.Expressao = FFormula.Lista_St.at(linha);
    try {
        const TPassoFormula feito = FPercurso.Passo();
        // A label counts as passed over, not executed; every failure below sets the flag itself.
        passo.Executou = feito.Tipo != TPassoFormula::TTipo::Rotulo;
        switch (feito.Tipo) {
        case TPassoFormula::TTipo::Salto:
        case TPassoFormula::TTipo::Subrotina:
            // Jumps have no value to show, so the target stands in its place: a jump to FIM shows
            // "[Salto para FIM]".
            passo.Valor = TValor::Texto(QStringLiteral("[Salto para %1]").arg(feito.Rotulo));
            break;
        case TPassoFormula::TTipo::Retorno:
            passo.Valor = TValor::Texto(QStringLiteral("[Retorna]"));
            break;
        default:
            passo.Valor = feito.Valor;
            break;
        }
    } catch (const EDesvioIndefinido &e) {
        passo.Executou = true;
        execucao_ErroDesvio(e, FErro);
        FPercurso.Encerrar();
    } catch (const ELimiteLinhasExecutadas &e) {
        // Reaching the line limit ends the walk. Handled as an ordinary failure it would only skip
        // this line and let the stepping go on.
        passo.Executou = true;
        execucao_ErroLinha(FFormula, linha, e, FErro);
        FPercurso.Encerrar();
    } catch (const std::exception &e) {
        passo.Executou = true;
        // The failure belongs to this step alone: it goes into the step and not into FErro, and
        // Avancar passes the failed line so the next call does not repeat it.
        passo.Excecao = execucao_Mensagem(e);
        FPercurso.Avancar();
    }
    return passo;
}

void TDepuracaoFormula::ExecutarRestante()
{
    // From here the rules of the full run hold: a line failure that ProximaLinha would step over
    // now ends the walk and is kept in FErro.
    execucao_Concluir(FFormula, FPercurso, FErro);
}
