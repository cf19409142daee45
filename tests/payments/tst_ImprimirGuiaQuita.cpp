#include "Banco.h"
#include "BancoSQL.h"
#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "CodigoBarras.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Fabricas.h"
#include "GuiaQuitacao.h"
#include "Parametros.h"
#include "FuncoesFormulaPagamentos.h"
#include "ImprimirCarne.h"
#include "ImprimirGuiaQuita.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "F_Imprime_Rel_Gerado.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "PaginaRelatorio.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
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

// ---- The guide layouts a new database ships with

// The preview, scripted: keeps the pages and prints.
class imprimirguiat_Paginas : public IJanelasImpressao
{
public:
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Paginas.append(paginas);
        return true;
    }
    bool Imprimir(const TPaginasPreparadas &paginas, int, int) override
    {
        Paginas.append(paginas);
        return true;
    }
    QList<TPaginasPreparadas> Paginas;
};

// The dark and light runs of a picture's row, from the first dark pixel to
// the last.
QList<int> imprimirguiat_Corridas(const QImage &imagem, int y, int &primeiro, int &ultimo)
{
    QList<int> corridas;
    primeiro = -1;
    ultimo = -1;
    bool escuro = false;
    for (int x = 0; x < imagem.width(); ++x) {
        const bool agora = qGray(imagem.pixel(x, y)) < 128;
        if (agora) {
            if (primeiro < 0)
                primeiro = x;
            ultimo = x;
        }
        if (primeiro < 0)
            continue;
        if (corridas.isEmpty() || agora != escuro) {
            corridas.append(0);
            escuro = agora;
        }
        ++corridas.last();
    }
    while (!corridas.isEmpty() && corridas.size() % 2 == 0)
        corridas.removeLast();
    return corridas;
}

// The digits of interleaved 2 of 5 runs (start, pairs, stop); empty when
// the runs are not such a code.
QString imprimirguiat_ITF(const QList<int> &corridas)
{
    if (corridas.size() < 4 + 10 + 3 || (corridas.size() - 7) % 10 != 0)
        return {};
    static const char *const padroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const double limite = 2 * *std::min_element(corridas.begin(), corridas.end());
    QString digitos;
    for (qsizetype i = 4; i + 10 <= corridas.size() - 3; i += 10) {
        QString barras;
        QString espacos;
        for (int k = 0; k < 5; ++k) {
            barras.append(corridas.at(i + 2 * k) > limite ? u'w' : u'n');
            espacos.append(corridas.at(i + 2 * k + 1) > limite ? u'w' : u'n');
        }
        for (const QString &padrao : {barras, espacos}) {
            int d = 0;
            while (d < 10 && padrao != QLatin1String(padroes[d]))
                ++d;
            if (d == 10)
                return {};
            digitos.append(QChar(u'0' + d));
        }
    }
    return digitos;
}

// The modulo 10 digit of a collection code's digits (weights 2, 1 from the
// right, the digits of each product added).
int imprimirguiat_Modulo10(const QString &digitos)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const int produto = digitos.at(i).digitValue() * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

// A printed guide read back: the bars are the guide's collection code with
// right check digits, inside the 103 mm box the layout puts at the page's
// left margin of 10 mm; the digitable line printed is that code's, each
// block with its digit; the pages are kept under build/ by that name.
void imprimirguiat_Conferir(const TPaginasPreparadas &paginas, int guia, const QDate &vencimento, double valor,
                            const QString &nome)
{
    const double dpi = 600;
    const double pixelsPorMm = dpi / 25.4;
    const QImage imagem = paginas.Imagem(0, dpi);
    const QDir pasta(PastaImagensTeste());
    imagem.save(pasta.filePath(nome + QStringLiteral(".png")));
    paginas.SalvarPDF(pasta.filePath(nome + QStringLiteral(".pdf")));
    QString codigo;
    int primeiro = -1;
    int ultimo = -1;
    for (int y = imagem.height() - 1; y >= 0 && codigo.isEmpty(); --y)
        codigo = imprimirguiat_ITF(imprimirguiat_Corridas(imagem, y, primeiro, ultimo));
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo, BarraFebraban(0, vencimento, valor, qint64(guia)));
    EXPECT_EQ(codigo.mid(4, 11).toLongLong(), qRound64(valor * 100));
    EXPECT_EQ(codigo.at(3).digitValue(), imprimirguiat_Modulo10(codigo.left(3) + codigo.mid(4)));
    // The box: 103 mm from the page's left margin of 10 mm.
    EXPECT_GE(primeiro, qRound(10 * pixelsPorMm) - 1);
    EXPECT_LE(ultimo, qRound(113 * pixelsPorMm) + 1);

    // The line printed: four blocks of eleven digits, each followed by
    // its digit.
    QString linha;
    for (const QString &texto : paginas.TextosDasPaginas().at(0)) {
        if (texto.count(u' ') == 7)
            linha = texto;
    }
    ASSERT_FALSE(linha.isEmpty()) << paginas.TextosDasPaginas().at(0).join(u'|').toStdString();
    const QStringList blocos = linha.split(u' ');
    ASSERT_EQ(blocos.size(), 8);
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(b);
        ASSERT_EQ(blocos.at(2 * b).size(), 11);
        ASSERT_EQ(blocos.at(2 * b + 1).size(), 1);
        EXPECT_EQ(blocos.at(2 * b), codigo.mid(11 * b, 11));
        EXPECT_EQ(blocos.at(2 * b + 1).toInt(), imprimirguiat_Modulo10(blocos.at(2 * b)));
    }
    EXPECT_EQ(linha, LinhaDigitavel(codigo));
    EXPECT_TRUE(paginas.TextosDasPaginas().at(0).contains(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
}

class GuiasBancoNovo : public TesteBanco
{
protected:
    // As the program does at start.
    static void SetUpTestSuite() { RegistrarFuncoesPagamentos(); }
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        FInfo = Info;
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    TInfo FInfo;
    TDialogosTeste FDialogos;
    imprimirguiat_Paginas FJanelas;
};

// A debt guide and an instalment guide print on a new database with the
// layout it ships: the bars read back are the guide's collection code, with
// right check digits, the digitable line printed is that code's, and the
// bars lie inside the 103 mm box of the layout.
TEST_P(GuiasBancoNovo, GuiaImpressaComOLayoutPadrao)
{
    struct Caso { int tipo; int layout; double valor; QString pdf; };
    const Caso casos[] = {{7, 801, 1058.3, QStringLiteral("guia_divida_banco_novo")},
                          {8, 802, 480.6, QStringLiteral("guia_parcelas_banco_novo")}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const QDate vencimento(2026, 12, 30);
        TDadosTeste dados(AliasPadrao);
        const int guia = dados.Guia(QStringLiteral("KOLT"), vencimento, caso.valor, 1);
        dados.DetalheGuia(guia, 0, 990001, QStringLiteral("KOLT"), caso.valor);
        FJanelas.Paginas.clear();
        int oferecido = -1;
        QuandoAbrir<TF_Impressao_Carne_Escolha>([&oferecido](TF_Impressao_Carne_Escolha *janela) {
            oferecido = janela->Chave().toInt();
            janela->Btn_Imprimir->click();
        });
        ImprimirGuiaQuita(guia, caso.tipo);
        EXPECT_EQ(oferecido, caso.layout);
        ASSERT_EQ(FJanelas.Paginas.size(), 1);
        const TPaginasPreparadas &paginas = FJanelas.Paginas.first();
        ASSERT_EQ(paginas.Quantidade(), 1);

        imprimirguiat_Conferir(paginas, guia, vencimento, caso.valor, caso.pdf + (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    }
}

// A batch of guides goes straight to the printer with the debt-guide
// layout a new database names in LYPDGQDV; each guide reads back whole.
TEST_P(GuiasBancoNovo, LoteDeGuiasImpressoComOLayoutPadrao)
{
    const int layout = ParametroValor(QStringLiteral("LYPDGQDV"), QStringLiteral("KOLT"), QStringLiteral("0")).toInt();
    ASSERT_EQ(layout, 801);
    const QDate vencimento(2027, 1, 15);
    const QList<double> valores{2563.7, 918.2, 12.05};
    TDadosTeste dados(AliasPadrao);
    QList<int> guias;
    for (double valor : valores) {
        guias.append(dados.Guia(QStringLiteral("KOLT"), vencimento, valor, 1));
        dados.DetalheGuia(guias.last(), 0, 990001 + int(guias.size()), QStringLiteral("KOLT"), valor);
    }
    for (int guia : std::as_const(guias))
        ASSERT_TRUE(ImprimirGuiaQuitaLote(guia, layout, -1));
    ASSERT_EQ(FJanelas.Paginas.size(), guias.size());
    for (qsizetype i = 0; i < guias.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(FJanelas.Paginas.at(i).Quantidade(), 1);
        imprimirguiat_Conferir(FJanelas.Paginas.at(i), guias.at(i), vencimento, valores.at(i),
                               QStringLiteral("lote_guias_%1_%2").arg(i).arg(Postgres() ? u"pg" : u"fb"));
        EXPECT_EQ(Banco().Valor(QStringLiteral("select STATUS from ZEQ_LOTE_PARCELAS where REFERENCIAL = %1")
                                    .arg(guias.at(i))).toInt(), 2);
    }
}

// An agreement carnê prints on a new database with the carnê layout it
// ships: one collection code per instalment, read back in instalment order,
// each inside its box and with its line printed.
TEST_P(GuiasBancoNovo, CarneDeAcordoImpressoComOLayoutPadrao)
{
    TDadosTeste dados(AliasPadrao);
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("KOLT");
    carne.TipoCarne = 1;
    carne.Status = 1;
    const int acordo = dados.Carne(carne);
    const QList<double> valores{480.6, 1058.3, 2563.7};
    QList<int> parcelas;
    QList<QDate> vencimentos;
    for (int i = 0; i < valores.size(); ++i) {
        vencimentos.append(QDate(2027, 1 + i, 10));
        parcelas.append(dados.Parcela(QStringLiteral("KOLT"), acordo, i + 1, vencimentos.last(), valores.at(i), 0));
    }
    // The layout's instalments are read on the report connection.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TConexoesRelatorioTeste conexoes(Banco(), pasta.path());
    const std::unique_ptr<TConjuntoDados> dadosCarne = AbrirCarneImpressao(QStringLiteral("KOLT"), acordo);
    ASSERT_TRUE(ImprimeRel(803, {dadosCarne.get()}, mdVisualizar, 0, -1, 1, QString(), 0, 2));
    ASSERT_EQ(FJanelas.Paginas.size(), 1);
    const TPaginasPreparadas &paginas = FJanelas.Paginas.first();
    ASSERT_EQ(paginas.Quantidade(), 1);
    const QString nome = QStringLiteral("carne_acordo_banco_novo_") + (Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"));
    paginas.SalvarPDF(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".pdf")));

    const double dpi = 600;
    const double pixelsPorMm = dpi / 25.4;
    const QImage imagem = paginas.Imagem(0, dpi);
    imagem.save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    QStringList codigos;
    for (int y = 0; y < imagem.height(); ++y) {
        int primeiro = -1;
        int ultimo = -1;
        const QString codigo = imprimirguiat_ITF(imprimirguiat_Corridas(imagem, y, primeiro, ultimo));
        if (codigo.isEmpty() || (!codigos.isEmpty() && codigos.last() == codigo))
            continue;
        codigos.append(codigo);
        EXPECT_GE(primeiro, qRound(10 * pixelsPorMm) - 1);
        EXPECT_LE(ultimo, qRound(113 * pixelsPorMm) + 1);
    }
    const QStringList textos = paginas.TextosDasPaginas().at(0);
    ASSERT_EQ(codigos.size(), valores.size());
    for (int i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(codigos.at(i), BarraFebraban(0, vencimentos.at(i), valores.at(i), qint64(parcelas.at(i))));
        EXPECT_EQ(codigos.at(i).at(3).digitValue(),
                  imprimirguiat_Modulo10(codigos.at(i).left(3) + codigos.at(i).mid(4)));
        EXPECT_TRUE(textos.contains(LinhaDigitavel(codigos.at(i))));
        EXPECT_TRUE(textos.contains(vencimentos.at(i).toString(QStringLiteral("dd/MM/yyyy"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, GuiasBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
