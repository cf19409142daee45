// The printouts of a finished debt book on both servers, written to PDF and
// read back: the terms on pages of their own with the pages in words, the
// book's pages each on a page marked "Folha:" in the footer, the columns
// and totals a model without updated values leaves out, and the counts of
// the block layout.

#include "LivroDividaAtiva.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "LeituraPdf.h"
#include "LivrosDivida.h"
#include "PaginasPreparadas.h"
#include "RelatorioLayout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace {

const QString livtst_Cliente = QStringLiteral("Prefeitura Municipal de Vila Serena");

// The text of a PDF page with its runs of blanks and line breaks as one
// blank, so a sentence reads the same wherever its lines wrap.
QString livtst_Simples(const QString &texto)
{
    return texto.simplified();
}

class LivroDividaAtiva : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        Info.Cliente.ClienteExtenso = livtst_Cliente;
        TDadosTeste dados(AliasPadrao);
        Modelo = dados.ModeloLivro(1, 3, 1, 100);
        dados.Tributo(QStringLiteral("01"), QStringLiteral("IPTU"), QStringLiteral("IMPOSTO PREDIAL"), 0);
        dados.Tributo(QStringLiteral("02"), QStringLiteral("PONF"), QStringLiteral("ISS MENSAL"), 0);
        const int maria = dados.Pessoa(QStringLiteral("MARIA DAS DORES"));
        const int jose = dados.Pessoa(QStringLiteral("JOSE DA PRAIA"));

        TLivroDivida livro;
        livro.Ano = 2026;
        livro.Livro = 7;
        livro.Descricao = QStringLiteral("Livro de IPTU e ISS");
        livro.Modelo = Modelo;
        Livro = GravarLivro(livro, opInserir);
        IncluirModuloLivro(Livro, QStringLiteral("IPTU"));
        IncluirModuloLivro(Livro, QStringLiteral("PONF"));
        Banco().Executar(QStringLiteral("update KOLT_LIVROS set STATUS = 'F', ULTIMA_PAGINA = 4 where REFERENCIAL = %1")
                             .arg(Livro));

        // Pages 2 to 4: two debts, one, and one in an agreement. The fine,
        // interest and correction of each are unmistakable amounts.
        struct TDivida {
            QString Modulo;
            QString Tributo;
            int Devedor;
            QString Inscricao;
            int Folha;
            double Imposto;
            double Taxa;
        };
        const QList<TDivida> dividas{
            {QStringLiteral("IPTU"), QStringLiteral("01"), maria, QStringLiteral("01.001.0001"), 2, 100, 10},
            {QStringLiteral("IPTU"), QStringLiteral("01"), jose, QStringLiteral("01.001.0002"), 2, 200, 20},
            {QStringLiteral("PONF"), QStringLiteral("02"), jose, QStringLiteral("5501"), 3, 300, 30},
            {QStringLiteral("IPTU"), QStringLiteral("01"), maria, QStringLiteral("01.001.0003"), 4, 400, 40},
        };
        for (qsizetype i = 0; i < dividas.size(); ++i) {
            const TDivida &d = dividas.at(i);
            TDividaTeste divida;
            divida.Modulo = d.Modulo;
            divida.Ano = QStringLiteral("2024");
            divida.Devedor = d.Devedor;
            divida.Inscricao = d.Inscricao;
            divida.Tributo = d.Tributo;
            const int chave = dados.Inscrever(divida, {{d.Imposto, d.Taxa, QDate(2024, 3, 10)}}).Divida;
            const double k = double(i + 1);
            dados.AlterarDivida(chave, QStringLiteral("D002"), Livro);
            dados.AlterarDivida(chave, QStringLiteral("D005"), d.Folha);
            dados.AlterarDivida(chave, QStringLiteral("D017"), 900 + int(i));
            dados.AlterarDivida(chave, QStringLiteral("D045"), QStringLiteral("2024"));
            dados.AlterarDivida(chave, QStringLiteral("D034"), 11.11 * k);
            dados.AlterarDivida(chave, QStringLiteral("D035"), 22.22 * k);
            dados.AlterarDivida(chave, QStringLiteral("D036"), 33.33 * k);
            dados.AlterarDivida(chave, QStringLiteral("D010"), d.Imposto + d.Taxa + 66.66 * k);
            Chaves.append(chave);
        }
        dados.Acordo({Chaves.last()}, {150, 150, 140}, 0, 1, QDate(2026, 2, 5));
    }

    TImpressaoLivro Impressao(int layout, bool valorAtualizado)
    {
        Banco().Executar(QStringLiteral("update KOLT_MODELO_LIVROS set LAYOUT_FIXO = %1, VALOR_ATUALIZADO = '%2' "
                                        "where REFERENCIAL = %3")
                             .arg(layout)
                             .arg(valorAtualizado ? QStringLiteral("S") : QStringLiteral("N"))
                             .arg(Modelo));
        return PrepararImpressaoLivro(Livro);
    }

    // The printout written to a PDF under the build folder; its pages.
    QStringList Imprimir(const TImpressaoLivro &impressao, const QString &nome)
    {
        Arquivo = QDir(PastaImagensTeste())
                      .filePath(QStringLiteral("livro_divida_%1%2.pdf").arg(nome, Postgres() ? QStringLiteral("_pg")
                                                                                            : QStringLiteral("_fb")));
        const auto relatorio = CriarRelLivroDivida(impressao);
        relatorio->Relatorio().SalvarPDF(Arquivo);
        return PaginasDoPdf(Arquivo);
    }

    int Modelo = 0;
    int Livro = 0;
    QList<int> Chaves;
    QString Arquivo;
};

// Layout 1: the opening term alone on page 1, the book's pages 2 to 4 each
// on a page of its own marked in the footer, the totals after the last
// debt, the closing term alone on the last page; the client in every
// footer, the column headers only over the debts.
TEST_P(LivroDividaAtiva, PaginasDoLivroETermos)
{
    const QStringList paginas = Imprimir(Impressao(1, true), QStringLiteral("layout1"));
    ASSERT_EQ(paginas.size(), 5);
    const QRegularExpression folha(QStringLiteral("Folha:\\s*(\\d+)"));
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString pagina = paginas.at(p);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Livro de Inscrição em Dívida Ativa")));
        EXPECT_TRUE(pagina.contains(livtst_Cliente));
        EXPECT_FALSE(pagina.contains(QStringLiteral("Página")));
        const bool termo = p == 0 || p == 4;
        const QRegularExpressionMatch marca = folha.match(pagina);
        EXPECT_EQ(marca.hasMatch(), !termo);
        if (!termo) {
            EXPECT_EQ(marca.captured(1).toInt(), p + 1);
        }
        EXPECT_EQ(pagina.contains(QStringLiteral("Ano Base")), !termo);
    }
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Termo de Abertura")));
    EXPECT_TRUE(paginas.at(4).contains(QStringLiteral("Termo de Encerramento")));
    EXPECT_TRUE(livtst_Simples(paginas.at(0)).contains(QStringLiteral("Livro: 7/2026 Denominado: Livro de IPTU e ISS")));
    EXPECT_TRUE(livtst_Simples(paginas.at(4)).contains(QStringLiteral("Assinatura do responsável Nome: CPF:")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("MARIA DAS DORES")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("JOSE DA PRAIA")));
    EXPECT_TRUE(paginas.at(2).contains(QStringLiteral("5501")));
    EXPECT_TRUE(paginas.at(3).contains(QStringLiteral("01.001.0003")));
    // Totals: tax 1.000,00, fees 100,00, fine 111,10, updated total
    // 1.100,00 + 666,60.
    const QString totais = livtst_Simples(paginas.at(3));
    for (const QString &trecho : {QStringLiteral("Total------------>"), QStringLiteral("Imposto: R$ 1.000,00"),
                                  QStringLiteral("Taxas: R$ 100,00"), QStringLiteral("Multa: R$ 111,10"),
                                  QStringLiteral("Juros: R$ 222,20"), QStringLiteral("Correção: R$ 333,30"),
                                  QStringLiteral("Total: R$ 1.766,60")})
        EXPECT_TRUE(totais.contains(trecho)) << trecho.toStdString();

    // Printing again gives the same totals.
    const auto relatorio = CriarRelLivroDivida(Impressao(1, true));
    relatorio->Relatorio().Preparar();
    relatorio->Relatorio().Preparar();
    EXPECT_TRUE(relatorio->Relatorio().TextosDasPaginas().at(3).contains(QStringLiteral("R$ 1.766,60")));
}

// The pages in words in both terms, feminine and without currency: the
// opening term with a blank before the parenthesis, the closing one without.
TEST_P(LivroDividaAtiva, PaginasPorExtensoNosTermos)
{
    struct Caso {
        int Paginas;
        const char *Abertura;
        const char *Encerramento;
    };
    for (const Caso &caso : {Caso{5, "Contém o presente livro 5 (CINCO ) folhas numeradas de 1 a 5",
                                  "Contém o presente livro 5(CINCO ) folhas numeradas de 1 a 5"},
                             Caso{51, "Contém o presente livro 51 (CINQUENTA E UMA ) folhas numeradas de 1 a 51",
                                  "Contém o presente livro 51(CINQUENTA E UMA ) folhas numeradas de 1 a 51"}}) {
        SCOPED_TRACE(caso.Paginas);
        TImpressaoLivro impressao = Impressao(2, true);
        impressao.Paginas = caso.Paginas;
        const QStringList paginas = Imprimir(impressao, QStringLiteral("termos%1").arg(caso.Paginas));
        ASSERT_GE(paginas.size(), 3);
        const QString abertura = livtst_Simples(paginas.first());
        const QString encerramento = livtst_Simples(paginas.last());
        EXPECT_TRUE(abertura.contains(QString::fromUtf8(caso.Abertura))) << abertura.toStdString();
        EXPECT_TRUE(encerramento.contains(QString::fromUtf8(caso.Encerramento))) << encerramento.toStdString();
        const QString resto = QStringLiteral(", compondo o livro de Dívida Ativa do Exercício de 2026 dos seguintes "
                                             "módulos: (IPTU, PONF) da ") + livtst_Cliente + u'.';
        EXPECT_TRUE(abertura.contains(resto));
        EXPECT_TRUE(encerramento.contains(resto));
    }
}

// A model without updated values prints layouts 1 and 2 without fine,
// interest, correction and total, in columns and in totals; with them,
// layout 2's line total is the sum of the five amounts.
TEST_P(LivroDividaAtiva, SemValorAtualizadoOcultaValores)
{
    for (const int layout : {1, 2}) {
        for (const bool atualizado : {true, false}) {
            SCOPED_TRACE(QStringLiteral("layout %1 %2").arg(layout).arg(atualizado).toStdString());
            const QString texto = livtst_Simples(
                Imprimir(Impressao(layout, atualizado), QStringLiteral("layout%1%2").arg(layout).arg(atualizado ? "" : "_n"))
                    .join(u' '));
            for (const QString &oculto : {QStringLiteral("Multa"), QStringLiteral("Juros"), QStringLiteral("Correção"),
                                          QStringLiteral("Total:"), QStringLiteral("22,22"), QStringLiteral("33,33"),
                                          QStringLiteral("11,11")})
                EXPECT_EQ(texto.contains(oculto), atualizado) << oculto.toStdString();
            for (const QString &visivel : {QStringLiteral("Imposto: R$ 1.000,00"), QStringLiteral("Taxas: R$ 100,00"),
                                           QStringLiteral("Ano Base"), QStringLiteral("Módulo"), QStringLiteral("PONF")})
                EXPECT_TRUE(texto.contains(visivel)) << visivel.toStdString();
        }
    }
    // Debt 1 on layout 2: 100 + 10 + 11,11 + 22,22 + 33,33.
    EXPECT_TRUE(livtst_Simples(Imprimir(Impressao(2, true), QStringLiteral("layout2")).at(1)).contains(
        QStringLiteral("176,66")));
}

// Layout 3: one block per debt with its agreement, and the counts: a line
// for each module with debts, every situation.
TEST_P(LivroDividaAtiva, BlocosEContagens)
{
    const QStringList paginas = Imprimir(Impressao(3, true), QStringLiteral("layout3"));
    ASSERT_EQ(paginas.size(), 5);
    const QString divida4 = livtst_Simples(paginas.at(3));
    for (const QString &trecho : {QStringLiteral("Folha: 4"), QStringLiteral("Situação: Em Acordo"),
                                  QStringLiteral("Nr Parcelas: 3"), QStringLiteral("Cada Parcela: 150,00"),
                                  QStringLiteral("1° Vencimento 05/03/2026"), QStringLiteral("Últ.Vencimento 05/05/2026"),
                                  QStringLiteral("Data do Acordo: 05/02/2026"), QStringLiteral("I.D.A.: 903/2024"),
                                  QStringLiteral("Tributo: IMPOSTO PREDIAL")})
        EXPECT_TRUE(divida4.contains(trecho)) << trecho.toStdString();
    for (const QString &trecho : {QStringLiteral("IPTU: 3"), QStringLiteral("PONF: 1"), QStringLiteral("Em Aberto: 3"),
                                  QStringLiteral("Em Acordo: 1"), QStringLiteral("Em Execução: 0"),
                                  QStringLiteral("Anistiada: 0"), QStringLiteral("Total: R$ 1.766,60")})
        EXPECT_TRUE(divida4.contains(trecho)) << trecho.toStdString();
    for (const QString &ausente : {QStringLiteral("ZOC:"), QStringLiteral("DAV:"), QStringLiteral("BLQ:"),
                                   QStringLiteral("WEXL:")})
        EXPECT_FALSE(divida4.contains(ausente)) << ausente.toStdString();
    EXPECT_FALSE(paginas.at(4).contains(QStringLiteral("Folha:")));
}

// The books window's printout shows the chosen layout in the preview under
// the book's title; a model without a fixed layout is refused.
TEST_P(LivroDividaAtiva, VisualizacaoDoLivro)
{
    struct TJanelas : IJanelasImpressao
    {
        bool Visualizar(const TPaginasPreparadas &paginas) override
        {
            Titulo = paginas.Titulo;
            Paginas = paginas.Quantidade();
            return false;
        }
        QString Titulo;
        int Paginas = 0;
    } janelas;
    TFabrica<IJanelasImpressao>::Registrar([&janelas] { return std::make_unique<TJanelasImpressaoDe>(janelas); });
    ImprimirLivroDividaAtiva(Impressao(3, false));
    TFabrica<IJanelasImpressao>::Remover();
    EXPECT_EQ(janelas.Titulo, QStringLiteral("Livro de Inscrição em Dívida Ativa"));
    EXPECT_EQ(janelas.Paginas, 5);

    TImpressaoLivro semLayout = Impressao(1, true);
    semLayout.Layout = 0;
    const auto recusa = Lancado<ERecusa>([&] { CriarRelLivroDivida(semLayout); });
    ASSERT_TRUE(recusa.has_value());
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("O modelo deste livro está sem layout fixo do sistema!"));
}

INSTANTIATE_TEST_SUITE_P(Servidores, LivroDividaAtiva, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
