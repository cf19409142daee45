#include "BotoesFrameAcordos.h"

#include "Acessos.h"
#include "Parametros.h"

#include <QVariant>

namespace botoes_frame_acordos {

bool Sim(const QString &codigo)
{
    return ParametroValor(codigo, QStringLiteral("KOLT"), QStringLiteral("N")).toString().trimmed().toUpper()
           == QLatin1String("S");
}

bool Tem(const char *chave) { return Acessos().Conferir(QString::fromLatin1(chave)); }

bool Entre(int valor, int de, int ate) { return valor >= de && valor <= ate; }

} // namespace botoes_frame_acordos

using namespace botoes_frame_acordos;

TDireitosFrameAcordos TDireitosFrameAcordos::Ler(bool gerencia)
{
    TDireitosFrameAcordos d;
    d.Gerencia = gerencia;
    d.ALEXC = Tem("KOLT_GERE_ALEXC");
    d.ALTCARCA = Sim(QStringLiteral("ALTCARCA"));
    d.CAACO = Tem("KOLT_GERE_CAACO");
    d.BPARC = Tem("KOLT_GERE_BPARC");
    d.ACHONO = Tem("KOLT_GERE_ACHONO");
    d.GereAcordo = Tem("KOLT_GERE_ADDACEX");
    d.GerenciaGuia = Tem("KOLT_GERE_GEGQU");
    d.ALTVLRPA = Sim(QStringLiteral("ALTVLRPA"));
    d.ACPREAJU = Sim(QStringLiteral("ACPREAJU"));
    return d;
}

bool CarneAlteravel(int statusCarne) { return Entre(statusCarne, 0, 5) || statusCarne == 8 || statusCarne == 10; }

TBotoesFrameAcordos BotoesFrameAcordos(const TEstadoFrameAcordos &e, const TDireitosFrameAcordos &d)
{
    TBotoesFrameAcordos b;
    const bool navegando = e.StatusBaixa == 0;
    const bool ok = CarneAlteravel(e.StatusCarne);
    const int p = e.StatusParcela;
    const int c = e.StatusCarne;
    const bool livre = !e.Bloqueado;

    b.Reativar = !ok;
    b.TextoCarne = ok ? QStringLiteral("Cancelar Aco&rdo") : QStringLiteral("Reativar Aco&rdo");
    b.TextoBaixar = p == 2 ? QStringLiteral("&Reativar") : QStringLiteral("&Baixar");

    b.Salvar = !navegando && livre;
    b.Cancelar = b.Salvar;
    b.CancelarReativar = navegando && e.TemLinhas && (d.Gerencia || d.CAACO) && livre;
    // A complementary carnê changes only with its own key, except to bring
    // an annulled instalment back.
    if (b.CancelarReativar && p != 2 && !e.CarneInicial)
        b.CancelarReativar = d.ACHONO;
    b.Baixar = navegando && e.TemParcelas && Entre(p, 0, 2) && ok && livre
               && ((d.Gerencia && d.BPARC) || (e.TipoCarne == 6 && d.ACHONO));
    b.Editar = navegando && e.TemParcelas && d.Gerencia && (p == 0 || p == 1 || p == 4 || p == 5 || p == 12)
               && (ok || d.AlteraCancelados()) && livre;
    b.EditarVisivel = navegando;
    b.Refazer = navegando && e.TemLinhas && livre && d.Gerencia;
    b.Imprimir = navegando && e.TemLinhas;
    b.EditarResponsavel = b.Refazer;
    b.PainelVencimento = !navegando && e.Selecionadas == 1;
    b.EscolhasVisiveis = !navegando && e.TemParcelas && d.Gerencia;
    b.Grade = navegando;
    b.ValorPagamento = !navegando && e.StatusBaixa == 1;
    b.Vencimento = !navegando && Entre(p, 0, 1) && e.StatusBaixa == 2;
    b.GeraGuia = d.GerenciaGuia && livre;
    b.Simulacao = livre;

    const bool escolhas = d.Gerencia && e.TemParcelas;
    b.Escolha[0] = escolhas && p != 0 && c != 6;
    b.Escolha[1] = escolhas && p == 0 && c != 6;
    b.Escolha[2] = escolhas && (p != 0 || (c == 6 && d.AlteraCancelados()));
    b.Escolha[3] = escolhas && p != 0 && c != 6;
    b.Escolha[4] = escolhas && d.ALTVLRPA && p == 0 && Entre(c, 1, 4);
    return b;
}

TBotoesPesquisaAcordos BotoesPesquisaAcordos(bool aberta, bool temLinhas, int situacao, int statusExecucao,
                                             const TDireitosFrameAcordos &d)
{
    TBotoesPesquisaAcordos b;
    b.Novo = (aberta && situacao == 0 && statusExecucao == 0) || (statusExecucao == 2 && d.ACPREAJU && d.Gerencia);
    b.Refazer = aberta && situacao == 1 && d.Gerencia;
    b.Imprimir = temLinhas;
    return b;
}

TEscolhaStatus EscolhaStatus(int indice)
{
    switch (indice) {
    case 0:
        return {QStringLiteral("Valor restituído:"), true, false};
    case 3:
        return {QStringLiteral("Valor pago:"), false, true};
    case 4:
        return {QStringLiteral("Valor parcela:"), true, false};
    default:
        return {QStringLiteral("Valor pago:"), false, false};
    }
}
