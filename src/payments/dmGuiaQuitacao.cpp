/*
 * Turns a list of inscribed debts into one payment guide and returns its number, or -1 with the
 * reason logged once the formulas are open. IniciarCalculo must succeed first, since it builds the
 * two formulas, the updater and the reader that CalcularGuia uses. Each calculation then refreshes
 * the debts, reads their open values into cdsValores, feeds the totals to one formula and writes
 * the guide from both results. A lost connection during a calculation is rethrown.
 */
#include "dmGuiaQuitacao.h"

#include "AtualizadorDivida.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesMatematicas.h"
#include "GeraLote.h"
#include "Info.h"
#include "Parametros.h"

namespace {

// The message of any error, as the log keeps it.
QString dmguia_Mensagem(const std::exception &erro)
{
    if (const auto *kolt = dynamic_cast<const EKoltErro *>(&erro))
        return kolt->Mensagem();
    return QString::fromLocal8Bit(erro.what());
}

// The debt number in the text, or -1 when the whole trimmed text is not an int: " 45 " gives 45,
// while "45a", an empty text or an overflowing number gives -1.
int dmguia_Referencia(const QString &texto)
{
    bool ok = false;
    const int referencia = texto.trimmed().toInt(&ok);
    return ok ? referencia : -1;
}

} // namespace

TdmGuiaQuitacao::TdmGuiaQuitacao() = default;

// Defined here because the header only forward-declares IAtualizaDivida, and unique_ptr needs the
// complete type to delete it.
TdmGuiaQuitacao::~TdmGuiaQuitacao() = default;

void TdmGuiaQuitacao::Registrar(const QString &mensagem)
{
    // The limit covers prefix and error text together, so a long message loses its end.
    FLog.append(mensagem.left(255));
}

bool TdmGuiaQuitacao::IniciarCalculo()
{
    // Cleared at the start and not in FinalizarCalculo, so the messages outlive the closing.
    FLog.clear();
    const int formulaDivida = FormulaGuiaOuEscolha(QStringLiteral("FORMDIVA"), tipoFormulaGuiaDivida);
    const int formulaExecucao = FormulaGuiaOuEscolha(QStringLiteral("FORMEXEA"), tipoFormulaGuiaExecucao);
    if (formulaDivida <= 0 || formulaExecucao <= 0) {
        FinalizarCalculo();
        return false;
    }
    try {
        FormRecDivida = std::make_unique<TFormulaGuia>(formulaDivida);
        FormRecExecucao = std::make_unique<TFormulaGuia>(formulaExecucao);
    } catch (const std::exception &erro) {
        Registrar(QStringLiteral("Ocorreu um erro ao executar a fórmula de guia: ") + dmguia_Mensagem(erro));
        // Drops the first formula when only the second failed to build, so CalcularGuia finds no
        // half-open engine.
        FinalizarCalculo();
        return false;
    }
    objAtualizaDivida = TFabrica<IAtualizaDivida>::Criar();
    objAtualizaDivida->SetCalculoObrigatorio(true);
    objAtualizaDivida->SetExibeForm(false);
    objAtualizaDivida->SetFormulaPadrao(
        ParametroValor(QStringLiteral("FORMGUIE"), Info.Modulo, QStringLiteral("-1")).toString().trimmed().toInt());
    FLeitor = std::make_unique<TLeitorDividaGuia>(AliasPadrao);
    return true;
}

void TdmGuiaQuitacao::DividasGuia(int refDivida)
{
    FListaDividas = {QString::number(refDivida)};
}

int TdmGuiaQuitacao::CalcularGuia()
{
    if (!FormRecDivida || !FormRecExecucao)
        return -1;
    cdsValores.clear();
    // Runs before the values are read, so that the guide takes the updated figures.
    AtualizarDividas();
    TContasGuia movimentos;
    if (!CalcularValores(movimentos))
        return -1;
    return GerarGuia(movimentos);
}

// An update that fails leaves the stored values, which the guide then uses;
// a lost connection ends the action.
void TdmGuiaQuitacao::AtualizarDividas()
{
    try {
        objAtualizaDivida->SetConcatenacaoD000(FListaDividas.join(QLatin1Char(',')));
        objAtualizaDivida->Preparar();
        objAtualizaDivida->Calcular();
    } catch (const std::exception &erro) {
        if (ConexaoPerdida(erro))
            throw;
        Registrar(QStringLiteral("Erro ao atualizar dívidas: ") + dmguia_Mensagem(erro));
    }
}

bool TdmGuiaQuitacao::CalcularValores(TContasGuia &movimentos)
{
    try {
        TValoresGuiaDivida somas;
        for (const QString &texto : std::as_const(FListaDividas)) {
            const int divida = dmguia_Referencia(texto);
            TDividaGuia dados;
            const TValoresGuiaDivida valores = FLeitor->ValoresAbertos(divida, &dados);
            // Overwritten on each pass: with several debts, the module and status of the last one
            // decide the formula for the whole guide.
            FModulo = dados.Modulo;
            FStatusExecucao = dados.StatusExecucao;
            cdsValores.append({divida, valores});
            somas.Somar(valores);
        }
        TFormulaGuia &formula = FStatusExecucao == QLatin1String("N") ? *FormRecDivida : *FormRecExecucao;
        TEntradaFormulaGuia entrada;
        entrada.Modulo = FModulo;
        entrada.Dividas = FListaDividas.join(QLatin1Char(','));
        // Rounding comes after the adding, so cents are not rounded debt by debt.
        entrada.Valores = somas.Arredondado();
        const TContasGuia contas = formula.Calcular(entrada);
        movimentos = TContasGuia();
        for (int i = 0; i < contas.Contas.size(); ++i) {
            const double valor = RoundDec(contas.Valor(i), 2);
            // Tested after rounding: 0.004 becomes 0 and is dropped, 0.006 becomes 0.01 and is
            // kept; negative values are dropped too.
            if (valor > 0) {
                movimentos.Contas.append(contas.Contas.at(i));
                movimentos.Valores.append(valor);
            }
        }
        return true;
    } catch (const std::exception &erro) {
        if (ConexaoPerdida(erro))
            throw;
        Registrar(QStringLiteral("Ocorreu um erro ao executar a fórmula de guia: ") + dmguia_Mensagem(erro));
        return false;
    }
}

// A guide that cannot be written (no movement above 0, a database error)
// is logged too: the caller only sees -1, and the clerk must learn why. A
// lost connection ends the caller's action instead.
int TdmGuiaQuitacao::GerarGuia(const TContasGuia &movimentos)
{
    try {
        TGeraLote guia(Info.Modulo, DataGuia, -1, 1, 0, QDate());
        guia.LoteDet().Modulo = Info.Modulo;
        // One detail row per debt, through the same LoteDet object: each field is set again before
        // Save, or a row would carry the previous debt's value.
        for (const TValoresDivida &linha : std::as_const(cdsValores)) {
            guia.LoteDet().RefOrigem = linha.Divida;
            guia.LoteDet().DefinirValor(linha.Valores.Imposto + linha.Valores.Taxa);
            guia.LoteDet().DefinirJuros(linha.Valores.Juros);
            guia.LoteDet().DefinirCorrecao(linha.Valores.Correcao);
            guia.LoteDet().DefinirMulta(linha.Valores.Multa);
            guia.LoteDet().Save();
        }
        for (int i = 0; i < movimentos.Contas.size(); ++i) {
            guia.LoteMov().Conta = movimentos.Contas.at(i);
            guia.LoteMov().DefinirValor(movimentos.Valores.at(i));
            guia.LoteMov().Save();
        }
        guia.Save();
        return guia.Lote().Referencial();
    } catch (const std::exception &erro) {
        if (ConexaoPerdida(erro))
            throw;
        Registrar(QStringLiteral("Erro ao gravar a guia de quitação das dívidas %1: ")
                      .arg(FListaDividas.join(QLatin1Char(',')))
                  + dmguia_Mensagem(erro));
        return -1;
    }
}

// Can be called repeatedly. Afterwards CalcularGuia returns -1 until IniciarCalculo succeeds
// again; the updater stays until it is replaced there.
void TdmGuiaQuitacao::FinalizarCalculo()
{
    FormRecDivida.reset();
    FormRecExecucao.reset();
    FLeitor.reset();
}
