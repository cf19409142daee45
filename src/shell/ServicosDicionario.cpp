#include "ServicosDicionario.h"

#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialogos.h"

namespace {

TDialogoFiltro &sdic_Dialogo()
{
    static TDialogoFiltro dialogo;
    return dialogo;
}

TVisualizadorMemoria &sdic_Visualizador()
{
    static TVisualizadorMemoria visualizador;
    return visualizador;
}

} // namespace

void TConstrutorDeFiltro::AddCampos(const QString &ANomeCampo, const QString &ANomeApres, QChar ATipo,
                                    int ATamanho, int ADecimal, const QString &ATabela,
                                    const QString &ACharCase, const QString &TabelaDic,
                                    const QString &Compet)
{
    TCampoFiltro campo;
    campo.Numero = FCampos.size() + 1;
    campo.NomeCampo = ANomeCampo;
    campo.NomeApresentacao = ANomeApres;
    campo.Tipo = ATipo;
    campo.Tamanho = ATamanho;
    campo.Decimais = ADecimal;
    campo.Tabela = ATabela;
    campo.CharCase = ACharCase.toUpper();
    campo.TabelaDic = TabelaDic;
    campo.Competencia = Compet;
    FCampos.append(campo);
}

bool TConstrutorDeFiltro::Executar()
{
    const TDialogoFiltro &dialogo = sdic_Dialogo();
    if (!dialogo)
        return false;   // no composer yet: the previous result stands
    return dialogo(*this);
}

void InstalarDialogoFiltro(TDialogoFiltro dialogo)
{
    sdic_Dialogo() = std::move(dialogo);
}

void TF_Mem::Executa(const QString &Tabela, const QString &NomeCampoChave, const QVariant &CampoChave,
                     int Tamanho_CampoChave, const QString &ChaveAcess, const QString &NomeTela,
                     const QString &Referencial, const QString &InscOrig)
{
    if (Tabela.isEmpty() || !ExisteTabela(AliasPadrao, Tabela)) {
        Dialogos().Mensagem(QString(), QStringLiteral("Tabela de Memória não encontrada !"),
                            IDialogos::TIcone::Aviso);
        return;
    }
    const TVisualizadorMemoria &visualizador = sdic_Visualizador();
    if (!visualizador)
        return;
    visualizador({Tabela, NomeCampoChave, CampoChave, Tamanho_CampoChave, ChaveAcess, NomeTela,
                  Referencial, InscOrig});
}

void InstalarVisualizadorMemoria(TVisualizadorMemoria visualizador)
{
    sdic_Visualizador() = std::move(visualizador);
}
