#include "OrigensOcorrencia.h"

#include "Info.h"

namespace {

struct TFaixaOrigem
{
    int De;
    int Ate;
    const char *Sufixo;          // empty: the person kind of the module
    const char *PalavraGravaProc;
    const char *PalavraGravarProcesso;   // nullptr: GravarProcesso does not know the range
};

// One table for both recorders; the audit words differ only in accents.
const TFaixaOrigem origens_Faixas[] = {
    {100, 109, "PA", "parcela", "Parcela"},
    {110, 119, "CA", "carnê", "Carnê"},
    {120, 129, "CD", "cadastro", "Cadastro"},
    {130, 149, "PR", "processo de execução", "Processo de execução"},
    {150, 199, "AI", "Auto de Infração", "Auto de Infração"},
    {201, 204, "CD", "Processo", "Processo"},
    {205, 230, "CD", "cadastro", "Cadastro"},
    {231, 240, "CI", "Cadastro Imobiliario", "Cadastro Imobiliário"},
    {241, 250, "CM", "Cadastro Mobiliario", "Cadastro Mobiliário"},
    {251, 259, "CM", "Cadastro Mobiliario", nullptr},
    {260, 270, "", "ROJ Pessoa", nullptr},
};

QString origens_TipoPessoa(const QString &modulo)
{
    // ROJ, the shared system module, is the only module naming persons here.
    return modulo == QStringLiteral("ROJ") ? QStringLiteral("WUXE") : QString();
}

} // namespace

TOrigemOcorrencia OrigemOcorrencia(int codigoSistema, TLeituraOrigem leitura, const QString &modulo)
{
    for (const TFaixaOrigem &faixa : origens_Faixas) {
        if (codigoSistema < faixa.De || codigoSistema > faixa.Ate)
            continue;
        const char *palavra =
            leitura == TLeituraOrigem::GravaProc ? faixa.PalavraGravaProc : faixa.PalavraGravarProcesso;
        if (palavra == nullptr)
            return {};
        const QString sufixo = QString::fromUtf8(faixa.Sufixo);
        if (sufixo.isEmpty())
            return {origens_TipoPessoa(modulo), QString::fromUtf8(palavra)};
        return {Info.Modulo.left(2) + sufixo, QString::fromUtf8(palavra)};
    }
    return {};
}
