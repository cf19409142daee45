#include "ExecucaoFormula.h"

void GravarEstatica(const QString &, const TValor &)
{
}

void CalcularFormulaTela(TFormulaRec &formula, TErroExecucao &erro)
{
    erro.Limpar();
    try {
        CalcularFormula(formula);
    } catch (const std::exception &e) {
        erro.Mensagem = QString::fromUtf8(e.what());
    }
}

TDepuracaoFormula::TDepuracaoFormula(TFormulaRec &formula)
    : FFormula(formula)
{
}

bool TDepuracaoFormula::Terminou() const
{
    return FLinhaNo >= int(FFormula.Lista_Re.size());
}

TDepuracaoFormula::TPasso TDepuracaoFormula::ProximaLinha()
{
    TPasso passo;
    if (Terminou())
        return passo;
    passo.Resultado = FFormula.Lista_Re.at(FLinhaNo);
    passo.Expressao = FFormula.Lista_St.at(FLinhaNo);
    ++FLinhaNo;
    return passo;
}

void TDepuracaoFormula::ExecutarRestante()
{
    while (!Terminou())
        ProximaLinha();
}
