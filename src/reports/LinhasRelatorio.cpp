#include "LinhasRelatorio.h"

#include "FuncoesMatematicas.h"

std::unique_ptr<TConjuntoDados> NovasLinhas(const QString &nome, const QList<TCampoLinha> &campos)
{
    auto linhas = std::make_unique<TConjuntoDados>(nome);
    for (const TCampoLinha &c : campos) {
        TCampo campo = NovoCampo(c.Nome, c.Tipo, c.Rotulo.isEmpty() ? c.Nome : c.Rotulo);
        if (c.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral("#,##0.00");
        linhas->AdicionarCampo(campo);
    }
    linhas->CriarDados();
    return linhas;
}

double ValorLido(const QVariant &valor)
{
    return valor.isNull() ? 0 : RoundDec(valor.toDouble(), 2);
}

void GravarLinha(TConjuntoDados &linhas, const QList<std::pair<QString, QVariant>> &valores)
{
    linhas.Adicionar();
    for (const auto &[campo, valor] : valores)
        linhas.DefinirValor(campo, valor);
    linhas.Gravar();
}
