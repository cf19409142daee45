// The program's grid over a data set that reads its rows a page at a time:
// it shows the first page, asks more as it scrolls, and its footer, groups,
// sorting and printing agree with a grid over every row. On both servers.

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "RodapeGrade.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

constexpr int gsd_Linhas = 300;
constexpr int gsd_Pagina = 40;

// A window with a grid over T_DEBITO, its rows read a page at a time (or
// all at once with pagina 0).
struct gsd_TJanela : QWidget
{
    explicit gsd_TJanela(int pagina)
    {
        Dados = new TConjuntoDados(QStringLiteral("qDebitos"), this);
        Dados->DefinirSQL(QStringLiteral("select ID, SITUACAO, CONTRIBUINTE, VALOR from T_DEBITO order by ID"));
        Dados->DefinirCamposChave(QStringLiteral("ID"));
        Dados->DefinirLinhasPorPagina(pagina);
        TCampo id = NovoCampo(QStringLiteral("ID"), QMetaType::Int, QStringLiteral("Código"));
        TCampo situacao = NovoCampo(QStringLiteral("SITUACAO"), QMetaType::Int, QStringLiteral("Situação"));
        TCampo contribuinte = NovoCampo(QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Contribuinte"));
        TCampo valor = NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor"));
        valor.FormatoExibicao = QStringLiteral(",0.00");
        for (const TCampo &campo : {id, situacao, contribuinte, valor})
            Dados->AdicionarCampo(campo);
        Dados->Abrir();
        Grade = new TGradeKolt(this);
        Grade->setModel(Dados);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(Grade);
        resize(620, 360);
        Grade->DefinirResumos({{QStringLiteral("VALOR"), TTipoResumo::Soma, QStringLiteral(",0.00")},
                               {QStringLiteral("ID"), TTipoResumo::Contagem, QStringLiteral("Registros: 0")},
                               {QStringLiteral("CONTRIBUINTE"), TTipoResumo::Maximo, QString()},
                               {QStringLiteral("SITUACAO"), TTipoResumo::Media, QStringLiteral("0.000")}});
    }

    QStringList Rodape() const
    {
        QStringList textos;
        for (const QString &campo : {QStringLiteral("VALOR"), QStringLiteral("ID"), QStringLiteral("CONTRIBUINTE"),
                                     QStringLiteral("SITUACAO")})
            textos.append(Grade->TextoRodape(campo));
        return textos;
    }

    TConjuntoDados *Dados = nullptr;
    TGradeKolt *Grade = nullptr;
};

class GradeSobDemanda : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        Banco().Executar(QStringLiteral("create table T_DEBITO (ID integer not null primary key, SITUACAO integer,"
                                        " CONTRIBUINTE varchar(40), VALOR double precision)"));
        TTransacao transacao(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("insert into T_DEBITO (ID, SITUACAO, CONTRIBUINTE, VALOR)"
                                         " values (:ID, :SITUACAO, :CONTRIBUINTE, :VALOR)"));
        for (int id = 1; id <= gsd_Linhas; ++id) {
            consulta.Vincular(QStringLiteral("ID"), id);
            consulta.Vincular(QStringLiteral("SITUACAO"), id % 4);
            consulta.Vincular(QStringLiteral("CONTRIBUINTE"), QStringLiteral("Contribuinte %1").arg(id % 97, 3, 10, QChar(u'0')));
            consulta.Vincular(QStringLiteral("VALOR"), id % 7 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(id * 10.01));
            consulta.Executar();
        }
        transacao.Confirmar();
    }
};

// Writes what the window shows when KOLT_TEST_IMAGENS names a folder.
void gsd_Fotografar(QWidget &janela, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("KOLT_TEST_IMAGENS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(pasta + u'/' + nome + QStringLiteral(".png"));
}

TEST_P(GradeSobDemanda, PrimeiraPaginaRolagemERodape)
{
    gsd_TJanela todas(0);
    gsd_TJanela janela(gsd_Pagina);
    janela.show();
    QCoreApplication::processEvents();

    // The grid shows the first page; the footer sums every row.
    EXPECT_EQ(janela.Grade->model()->rowCount(), gsd_Pagina);
    EXPECT_FALSE(janela.Dados->TodasLidas());
    EXPECT_TRUE(janela.Grade->Rodape()->isVisible());
    EXPECT_EQ(janela.Rodape(), todas.Rodape());
    EXPECT_EQ(janela.Grade->TextoRodape(QStringLiteral("ID")), QStringLiteral("Registros: %1").arg(gsd_Linhas));
    gsd_Fotografar(janela, QStringLiteral("grade_sob_demanda"));

    // Scrolled to the end, the grid asks the next page.
    janela.Grade->verticalScrollBar()->setValue(janela.Grade->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.Grade->model()->rowCount(), 2 * gsd_Pagina);
    EXPECT_EQ(janela.Rodape(), todas.Rodape());

    // An edit in memory counts in the footer, as on a grid of every row.
    for (gsd_TJanela *j : {&todas, &janela}) {
        j->Dados->IrPara(3);
        j->Dados->Editar();
        j->Dados->DefinirValor(QStringLiteral("VALOR"), 1000000.0);
        j->Dados->Gravar();
    }
    EXPECT_EQ(janela.Rodape(), todas.Rodape());
    EXPECT_FALSE(janela.Dados->TodasLidas());

    // A row not read yet is found, and the grid goes to it.
    ASSERT_TRUE(janela.Dados->Localizar(QStringLiteral("ID"), 290));
    janela.Grade->IrParaLinhaOrigem(janela.Dados->Linha());
    EXPECT_EQ(janela.Grade->currentIndex().siblingAtColumn(0).data(Qt::EditRole).toInt(), 290);

    // Printing and export show every row.
    janela.Dados->Fechar();
    janela.Dados->Abrir();
    EXPECT_EQ(ColetarDadosGrade(*janela.Grade).Linhas.size(), gsd_Linhas + 1);   // and the footer's row
    EXPECT_TRUE(janela.Dados->TodasLidas());
}

TEST_P(GradeSobDemanda, AgrupamentoEOrdenacaoLeemTodasAsLinhas)
{
    gsd_TJanela todas(0);
    gsd_TJanela janela(gsd_Pagina);
    for (gsd_TJanela *j : {&todas, &janela})
        j->Grade->DefinirAgrupamento({{QStringLiteral("SITUACAO"), false}});
    EXPECT_TRUE(janela.Dados->TodasLidas());
    const int grupos = janela.Grade->model()->rowCount();
    ASSERT_EQ(grupos, 4);
    for (int linha = 0; linha < grupos; ++linha) {
        SCOPED_TRACE(linha);
        const int coluna = janela.Grade->IndiceColuna(QStringLiteral("VALOR"));
        EXPECT_EQ(janela.Grade->ModeloAgrupado()->TextoResumoGrupo(linha, coluna),
                  todas.Grade->ModeloAgrupado()->TextoResumoGrupo(linha, coluna));
        EXPECT_EQ(janela.Grade->model()->index(linha, 0).data(TAgrupamentoGrade::PapelTextoGrupo),
                  todas.Grade->model()->index(linha, 0).data(TAgrupamentoGrade::PapelTextoGrupo));
    }
    EXPECT_EQ(janela.Rodape(), todas.Rodape());

    // Reopened while grouped: the groups still hold every row.
    janela.Dados->Fechar();
    janela.Dados->Abrir();
    EXPECT_TRUE(janela.Dados->TodasLidas());
    EXPECT_EQ(janela.Grade->model()->index(0, 0).data(TAgrupamentoGrade::PapelTextoGrupo),
              todas.Grade->model()->index(0, 0).data(TAgrupamentoGrade::PapelTextoGrupo));
    janela.show();
    janela.Grade->ExpandirTudo();
    gsd_Fotografar(janela, QStringLiteral("grade_sob_demanda_agrupada"));

    // Sorted by the grid, the first row is the largest of all the rows.
    gsd_TJanela ordenada(gsd_Pagina);
    ordenada.Grade->DefinirColunasOrdenadas({{QStringLiteral("ID"), true}});
    EXPECT_EQ(ordenada.Grade->model()->index(0, 0).data(Qt::EditRole).toInt(), gsd_Linhas);
    EXPECT_EQ(ordenada.Grade->model()->rowCount(), gsd_Linhas);

    // The rest failing to come, a click on a title tells the clerk; the grid
    // keeps its rows as they were.
    gsd_TJanela falha(gsd_Pagina);
    TDialogosTeste dialogos;
    falha.Dados->DefinirSQL(QStringLiteral("select ID, SITUACAO, CONTRIBUINTE, VALOR from T_NAO_EXISTE order by ID"));
    emit falha.Grade->horizontalHeader()->sectionClicked(0);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.first().icone, IDialogos::TIcone::Erro);
    EXPECT_EQ(falha.Grade->model()->rowCount(), gsd_Pagina);
    EXPECT_TRUE(falha.Grade->ColunasOrdenadas().isEmpty());
    EXPECT_EQ(falha.Grade->model()->index(0, 0).data(Qt::EditRole).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, GradeSobDemanda, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
