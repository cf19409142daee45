// The inscription summary: the years and dates that bound it, the rows its
// grid and its report list, the report's totals and title, and the status
// texts and colours of the grid.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DicionarioDados.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "JanelaTeste.h"
#include "ImprimirGrade.h"
#include "ImpressaoGrade.h"
#include "JanelasImpressao.h"
#include "LinhaFiltroGrade.h"
#include "PaginasPreparadas.h"
#include "RelInscricaoDivida.h"
#include "ServicosDicionario.h"
#include "frmPrintGridConfig.h"
#include "frmRelInscricaoDivida.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QTime>

namespace tstRelInscricaoDivida {

// The preview: the pages it was given.
class TPreviaTeste : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Textos = paginas.TextosDasPaginas();
        paginas.SalvarPDF(QDir(PastaImagensTeste()).filePath(Nome));
        ++Vezes;
        return false;
    }
    QList<QStringList> Textos;
    QString Nome = QStringLiteral("ResumoInscricao.pdf");
    int Vezes = 0;
};

class RelInscricaoDivida : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // Base year as the inscription year; inscribed in mid-year, one on
        // the afternoon of the year's last day, one on the first day of
        // the next (outside its year), one with a status without a text.
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D045 = D028"));
        const QStringList anos = AnosInscricaoDividas(AliasPadrao);
        for (const QString &ano : anos)
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D014 = :DATA where D028 = :ANO"),
                        {{QStringLiteral("DATA"), QDateTime(QDate(ano.toInt(), 6, 15), QTime(0, 0))},
                         {QStringLiteral("ANO"), ano}});
        // The year with the most debts.
        {
            TConsulta c(AliasPadrao);
            c.Preparar(QStringLiteral("select D028 from KOLT_LDIVIDA group by D028 order by count(*) desc, D028"));
            c.Executar();
            ASSERT_TRUE(c.Proximo());
            FAno = TextoDoCampo(c.Valor(0)).trimmed();
        }
        const int primeira = Chave(QStringLiteral("min"));
        const int ultima = Chave(QStringLiteral("max"));
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D014 = :DATA, D029 = 7 where D000 = :D"),
                    {{QStringLiteral("DATA"), QDateTime(QDate(FAno.toInt(), 12, 31), QTime(14, 30))},
                     {QStringLiteral("D"), primeira}});
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D014 = :DATA where D000 = :D"),
                    {{QStringLiteral("DATA"), QDateTime(QDate(FAno.toInt() + 1, 1, 1), QTime(0, 0))},
                     {QStringLiteral("D"), ultima}});
        FStatus7 = primeira;
        FForaDoAno = ultima;
        TFabrica<IJanelasImpressao>::Registrar([&j = FPrevia] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        TFabrica<IDialogoFiltro>::Remover();
        TesteJanela::TearDown();
    }

    int Chave(const QString &funcao)
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select %1(D000) from KOLT_LDIVIDA where D028 = :ANO").arg(funcao),
                             {{QStringLiteral("ANO"), FAno}})
            .toInt();
    }
    int Contar(const QString &condicao)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LDIVIDA A where ") + condicao, {})
            .toInt();
    }
    double Somar(const QString &coluna, const QString &condicao)
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select sum(%1) from KOLT_LDIVIDA A where ").arg(coluna) + condicao, {})
            .toDouble();
    }

    // The composer applies this condition, readable as that text.
    void Composer(const QString &sql, const QString &texto)
    {
        TFabrica<IDialogoFiltro>::RegistrarChamada([sql, texto](TConstrutorDeFiltro &c) {
            c.LinhaRetornoSQL = sql;
            c.LinhaApres = texto;
            c.AcaoBotao = 1;
        });
    }

    QString FAno;
    int FStatus7 = 0;
    int FForaDoAno = 0;
    TPreviaTeste FPrevia;
};

// The condition takes the whole last day and only the typed values; the
// report reads the rows of the window's and the composer's conditions,
// totals them to the cent and prints them with the currency sign.
TEST_P(RelInscricaoDivida, CondicaoTotaisETitulo)
{
    TFiltroInscricaoDivida filtro{FAno, FAno, QDate(FAno.toInt(), 1, 1), QDate(FAno.toInt(), 12, 31)};
    const QString condicao = CondicaoInscricaoDivida(filtro);
    const int doAno = Contar(QStringLiteral("D028 = '%1' and D000 <> %2").arg(FAno).arg(FForaDoAno));
    ASSERT_GT(doAno, 1);
    EXPECT_EQ(Contar(condicao), doAno);   // the 31st at 14:30 counts, the 1st of the next year does not

    // A year typed with a quote stays a value.
    TFiltroInscricaoDivida hostil = filtro;
    hostil.AnoBase = QStringLiteral("2019') or (1=1");
    EXPECT_EQ(Contar(CondicaoInscricaoDivida(hostil)), 0);

    EXPECT_EQ(DataNoAno(QDate(2024, 2, 29), QStringLiteral("2023")), QDate(2023, 2, 28));
    EXPECT_EQ(DataNoAno(QDate(2024, 3, 5), QString()), QDate(2024, 3, 5));

    const QString composer = QStringLiteral("A.D001 = 'IPTU'");
    TRelInscricaoDivida relatorio;
    const QString titulo = TituloInscricaoDivida(filtro, QStringLiteral("Módulo igual a IPTU"));
    EXPECT_TRUE(titulo.endsWith(QStringLiteral(" Módulo igual a IPTU")));
    relatorio.Gerar(AliasPadrao, condicao, composer, titulo);
    const QString ambas = u'(' + condicao + QStringLiteral(") and ") + composer;
    EXPECT_EQ(relatorio.Linhas().Quantidade(), Contar(ambas));
    EXPECT_LT(relatorio.Linhas().Quantidade(), doAno);
    EXPECT_NEAR(relatorio.TotalOrigem(), Somar(QStringLiteral("D009"), ambas), 0.001);
    EXPECT_NEAR(relatorio.TotalAtual(), Somar(QStringLiteral("D010"), ambas), 0.001);
    EXPECT_EQ(TextoTotalInscricao(1234567.891), QStringLiteral("R$ 1.234.567,89"));
}

// The window: the latest years first; a new inscription year takes that
// whole year; a typed date moves into it; the status colours; the report
// with the composer's condition in its rows and its title.
TEST_P(RelInscricaoDivida, Janela)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TfrmRelInscricaoDivida;
    area.Hospedar(janela);
    ASSERT_GT(janela->CBO_Exercicio->count(), 0);
    EXPECT_EQ(janela->CBO_Exercicio->currentText(), AnosInscricaoDividas(AliasPadrao).first());
    janela->CBO_AnoBase->setCurrentIndex(janela->CBO_AnoBase->findText(FAno));
    janela->CBO_Exercicio->setCurrentIndex(janela->CBO_Exercicio->findText(FAno));
    TConjuntoDados *grade = janela->Dicionario().GridDataSet();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(DataDoCampo(janela->edt_DataI), QDate(FAno.toInt(), 1, 1));
    EXPECT_EQ(DataDoCampo(janela->edt_DataF), QDate(FAno.toInt(), 12, 31));
    grade->LerTodas();
    EXPECT_EQ(grade->Quantidade(), Contar(janela->Filtro()));
    EXPECT_EQ(grade->Quantidade(), Contar(QStringLiteral("D028 = '%1' and D000 <> %2").arg(FAno).arg(FForaDoAno)));

    // Status 7: no text, in black, bold.
    TGradeKolt &dbg = *janela->DBG_Dividas;
    const int coluna = dbg.IndiceColuna(QStringLiteral("D029"));
    ASSERT_GE(coluna, 0);
    bool achou = false;
    for (int linha = 0; linha < grade->rowCount(); ++linha) {
        if (grade->index(linha, grade->IndiceCampo(QStringLiteral("D000"))).data(Qt::EditRole).toInt() != FStatus7)
            continue;
        achou = true;
        const QModelIndex celula = dbg.IndiceNaGrade(grade->index(linha, coluna));
        EXPECT_EQ(dbg.TextoExibido(celula), QString());
        EXPECT_EQ(dbg.EstiloCelula(celula).Texto, QColor(Qt::black));
        EXPECT_TRUE(dbg.EstiloCelula(celula).Negrito);
    }
    EXPECT_TRUE(achou);

    // Another inscription year: both dates move into it, the whole year.
    if (janela->CBO_Exercicio->count() > 1) {
        const int atual = janela->CBO_Exercicio->currentIndex();
        janela->CBO_Exercicio->setCurrentIndex(atual == 0 ? 1 : 0);
        const QString outro = janela->CBO_Exercicio->currentText();
        EXPECT_EQ(DataDoCampo(janela->edt_DataI), QDate(outro.toInt(), 1, 1));
        EXPECT_EQ(DataDoCampo(janela->edt_DataF), QDate(outro.toInt(), 12, 31));
        grade->LerTodas();
        EXPECT_EQ(grade->Quantidade(), Contar(janela->Filtro()));
        janela->CBO_Exercicio->setCurrentIndex(atual);
    }
    // A date typed in another year keeps its day and month in this one,
    // and the grid lists what the fields show.
    MostrarDataNoCampo(janela->edt_DataI, QDate(2001, 12, 31));
    EXPECT_EQ(DataDoCampo(janela->edt_DataI), QDate(FAno.toInt(), 12, 31));
    grade->LerTodas();
    EXPECT_EQ(grade->Quantidade(), 1);   // the debt of the 31st
    MostrarDataNoCampo(janela->edt_DataI, QDate(FAno.toInt(), 1, 1));

    // The composer narrows the grid and the report alike.
    Composer(QStringLiteral("A.D001 = 'IPTU'"), QStringLiteral("Módulo = IPTU"));
    janela->BT_Filtrar->click();
    grade->LerTodas();
    const int filtradas = Contar(u'(' + janela->Filtro() + QStringLiteral(") and A.D001 = 'IPTU'"));
    EXPECT_EQ(grade->Quantidade(), filtradas);
    janela->ImprimirRelatorio();
    ASSERT_EQ(FPrevia.Vezes, 1);
    const QString texto = FPrevia.Textos.isEmpty() ? QString() : FPrevia.Textos.first().join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Módulo = IPTU"))) << texto.toStdString();
    const double total = Somar(QStringLiteral("D010"), u'(' + janela->Filtro() + QStringLiteral(") and A.D001 = 'IPTU'"));
    EXPECT_TRUE(texto.contains(TextoTotalInscricao(total))) << texto.toStdString();
    EXPECT_TRUE(dialogos.mensagens.isEmpty())
        << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();

    // The grid's own column filter narrows "Consulta" and is its filter text.
    dbg.LinhaFiltro()->DefinirTexto(QStringLiteral("D029"), QStringLiteral("zzz"));
    QList<TImpressaoGrade> impressas;
    TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
        [&](QWidget *, const TImpressaoGrade &impressao) { impressas.append(impressao); });
    QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
    janela->ImprimirConsulta();
    TFabrica<IVisualizacaoImpressao>::Remover();
    ASSERT_EQ(impressas.size(), 1);
    EXPECT_TRUE(impressas.first().Rodape.Esquerda.endsWith(QStringLiteral("contém 'zzz'")))
        << impressas.first().Rodape.Esquerda.toStdString();
    EXPECT_TRUE(impressas.first().Linhas.isEmpty());
    dbg.LinhaFiltro()->DefinirTexto(QStringLiteral("D029"), QString());
    Capturar(*janela, QStringLiteral("frmRelInscricaoDivida"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, RelInscricaoDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelInscricaoDivida
