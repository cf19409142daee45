#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Fabricas.h"
#include "ImprimirGuiaQuita.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace {

// The preview, scripted: the first page's texts of each preview, and
// whether the clerk prints from it.
class imprimirguiat_Janelas : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        return Imprime;
    }
    QStringList Previas;
    bool Imprime = true;
};

class ImprimirGuiaQuitaJanela : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        ASSERT_TRUE(CriarCamposContador());
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
        GravarLayout();
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // The one guide layout of kind 8: the guide's number.
    void GravarLayout()
    {
        TLayoutDocumento layout;
        TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 10);
        TComponenteLayout numero;
        numero.Tipo = TTipoComponente::Campo;
        numero.Caixa = QRectF(0, 0, 40, 6);
        numero.Campo = QStringLiteral("REFERENCIAL");
        banda.Componentes.append(numero);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                  "ST_RELATORIO) values (1, 'KOLT', 8, 'Guia de Quitação', :RELATORIO, 1)"));
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Executar();
    }

    int Guia(int status)
    {
        TDadosTeste dados(AliasPadrao);
        const int guia = dados.Guia(QStringLiteral("KOLT"), QDate(2024, 7, 31), 50.0, status);
        dados.DetalheGuia(guia, 0, 990001, QStringLiteral("KOLT"), 50.0);
        return guia;
    }
    int Status(int guia)
    {
        return Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1").arg(guia)).toInt();
    }
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like 'Imprimiu a Guia%' order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }

    TInfo FInfo;
    TDialogosTeste FDialogos;
    imprimirguiat_Janelas FJanelas;
};

// The chooser, the status rules, the second-copy question and the preview
// of a guide, case by case.
TEST_P(ImprimirGuiaQuitaJanela, ImprimePelaEscolha)
{
    const QString semCalculo = QStringLiteral("A Guia de Quitação não possui calculo e não poderá ser impressa");
    const QString segundaVia = QStringLiteral("A Guia de Quitação já foi impressa, deseja imprimr a 2ª via?");
    struct TCaso
    {
        const char *nome;
        int status;
        bool escolhe;          // the clerk prints from the chooser (else closes it)
        QList<bool> respostas; // to the second-copy question
        bool imprimePrevia;
        bool comOutras;        // Refs names two other guides
        int esperado;
        int previas;
        QString mensagem;
        QStringList perguntas;
        QString auditoria;     // %1 the guide
        int outras;
    };
    const QList<TCaso> casos{
        {"fechou a escolha", 1, false, {}, true, false, 1, 0, {}, {}, {}, 1},
        {"sem calculo", 0, true, {}, true, false, 0, 0, semCalculo, {}, {}, 1},
        {"primeira via", 1, true, {}, true, false, 2, 1, {}, {},
         QStringLiteral("Imprimiu a Guia de Quitação  1ª via  Referencial da Quia:%1"), 1},
        {"previa sem imprimir", 1, true, {}, false, false, 1, 1, {}, {}, {}, 1},
        {"segunda via recusada", 2, true, {false}, true, false, 2, 0, {}, {segundaVia}, {}, 1},
        {"segunda via", 2, true, {true}, true, false, 2, 1, {}, {segundaVia}, {}, 1},
        {"paga", 10, true, {true}, true, false, 10, 1, {}, {segundaVia}, {}, 1},
        {"suspensa", 12, true, {true}, true, true, 2, 1, {}, {segundaVia},
         QStringLiteral("Imprimiu a Guia de Quitação  2ª via  Referencial da Guia:%1"), 12},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const int guia = Guia(caso.status);
        const QList<int> outras{Guia(1), Guia(1)};
        const QString refs = caso.comOutras ? QStringLiteral("%1, %2").arg(outras[0]).arg(outras[1]) : QString();
        FJanelas.Previas.clear();
        FJanelas.Imprime = caso.imprimePrevia;
        FDialogos.mensagens.clear();
        FDialogos.perguntas.clear();
        for (bool resposta : caso.respostas)
            FDialogos.respostas.enqueue(resposta);
        const int auditadas = Auditoria().size();

        const bool escolhe = caso.escolhe;
        QuandoAbrir<TF_Impressao_Carne_Escolha>([escolhe](TF_Impressao_Carne_Escolha *janela) {
            EXPECT_EQ(janela->Chave().toInt(), 1);
            (escolhe ? janela->Btn_Imprimir : janela->Btn_Fechar)->click();
        });
        ImprimirGuiaQuita(guia, 8, refs);

        EXPECT_EQ(Status(guia), caso.esperado);
        EXPECT_EQ(Status(outras[0]), caso.outras);
        EXPECT_EQ(Status(outras[1]), caso.outras);
        ASSERT_EQ(FJanelas.Previas.size(), caso.previas);
        if (caso.previas > 0) {
            EXPECT_TRUE(FJanelas.Previas[0].contains(QString::number(guia))) << FJanelas.Previas[0].toStdString();
        }
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(FDialogos.mensagens.isEmpty());
        } else {
            ASSERT_EQ(FDialogos.mensagens.size(), 1);
            EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(FDialogos.mensagens[0].texto, caso.mensagem);
        }
        EXPECT_EQ(FDialogos.perguntas, caso.perguntas);
        EXPECT_TRUE(FDialogos.respostas.isEmpty());
        const QStringList novas = Auditoria().mid(auditadas);
        EXPECT_EQ(novas, caso.auditoria.isEmpty() ? QStringList() : QStringList{caso.auditoria.arg(guia)});
    }
}

// A list of other guides that is not a list of numbers is refused before
// anything is shown.
TEST_P(ImprimirGuiaQuitaJanela, ListaDeGuiasInvalida)
{
    const int guia = Guia(12);
    EXPECT_THROW(ImprimirGuiaQuita(guia, 8, QStringLiteral("1; drop table ZEQ_LOTE_PARCELAS")), EErroConversao);
    EXPECT_EQ(Status(guia), 12);
    EXPECT_TRUE(FJanelas.Previas.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ImprimirGuiaQuitaJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
