#include "AmbienteTeste.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "EscolhaImpressora.h"
#include "ExecutorSQL.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressaoQt.h"
#include "LayoutDocumento.h"
#include "LeituraPdf.h"
#include "PaginasPreparadas.h"
#include "Q_Padrao.h"
#include "RelatorioLayout.h"
#include "TextosHostis.h"
#include "ValidacaoLayout.h"
#include "frmVisualizarRelatorio.h"
#include "Info.h"
#include "BancoSQL.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// A data set in memory with the given integer and text columns.
std::unique_ptr<TConjuntoDados> lay_Dados(const QString &nome, const QList<std::pair<QString, QMetaType::Type>> &campos)
{
    auto dados = std::make_unique<TConjuntoDados>(nome);
    for (const auto &[campo, tipo] : campos) {
        TCampo novo;
        novo.Nome = campo;
        novo.Tipo = tipo;
        dados->AdicionarCampo(novo);
    }
    dados->CriarDados();
    return dados;
}

void lay_Linha(TConjuntoDados &dados, const QVariantList &valores)
{
    dados.Adicionar();
    for (int i = 0; i < valores.size(); ++i)
        dados.DefinirValor(i, valores.at(i));
    dados.Gravar();
}

TComponenteLayout lay_Componente(TTipoComponente tipo, const QString &texto, const QRectF &caixa,
                                 const QString &campo = QString())
{
    TComponenteLayout c;
    c.Tipo = tipo;
    c.Texto = texto;
    c.Campo = campo;
    c.Caixa = caixa;
    return c;
}

// A list: page header, column header, a detail line per row (its field
// NOME), a page footer "Página n de N" and a summary.
TLayoutDocumento lay_Lista()
{
    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Lista de Débitos");
    layout.AdicionarBanda(TTipoBanda::CabecalhoPagina, QStringLiteral("Cabecalho"), 15)
        .Componentes.append(lay_Componente(TTipoComponente::Sistema, QStringLiteral("titulo"), QRectF(0, 0, 190, 8)));
    layout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 6)
        .Componentes.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Contribuinte"), QRectF(0, 0, 80, 6)));
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    detalhe.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 5), QStringLiteral("NOME")));
    TComponenteLayout valor = lay_Componente(TTipoComponente::Campo, QString(), QRectF(100, 0, 40, 5), QStringLiteral("VALOR"));
    valor.Mascara = QStringLiteral("#,##0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    detalhe.Componentes.append(valor);
    TComponenteLayout pagina = lay_Componente(TTipoComponente::Sistema, QStringLiteral("pagina"), QRectF(0, 0, 60, 5));
    pagina.Mascara = QStringLiteral("Página %1");
    TComponenteLayout total = lay_Componente(TTipoComponente::Expressao, QStringLiteral("PAGECOUNT"), QRectF(60, 0, 40, 5));
    total.Mascara = QStringLiteral("de 0");
    TBandaLayout &rodape = layout.AdicionarBanda(TTipoBanda::RodapePagina, QStringLiteral("Rodape"), 8);
    rodape.Componentes = {pagina, total};
    TBandaLayout &sumario = layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Sumario"), 6);
    sumario.Componentes.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Fim da lista"), QRectF(0, 0, 80, 6)));
    return layout;
}

std::unique_ptr<TConjuntoDados> lay_Debitos(int linhas)
{
    auto dados = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("NOME"), QMetaType::QString},
                                                        {QStringLiteral("GRUPO"), QMetaType::QString},
                                                        {QStringLiteral("VALOR"), QMetaType::Double}});
    for (int i = 1; i <= linhas; ++i)
        lay_Linha(*dados, {QStringLiteral("Contribuinte %1").arg(i), QStringLiteral("G%1").arg((i - 1) / 10 + 1),
                           i * 10.0});
    return dados;
}

bool lay_Contem(const QStringList &textos, const QString &texto)
{
    return textos.contains(texto);
}

// The digits of the interleaved 2 of 5 bars on one row of a picture: the
// runs of dark and light pixels from the first bar, narrow or wide by the
// first bar's width.
QString lay_LerITF(const QImage &imagem, int y)
{
    QList<int> corridas;
    bool escuro = false;
    int inicio = -1;
    for (int x = 0; x < imagem.width(); ++x) {
        const bool agora = qGray(imagem.pixel(x, y)) < 128;
        if (inicio < 0) {
            if (!agora)
                continue;
            inicio = x;
            escuro = true;
            corridas.append(0);
        }
        if (agora != escuro) {
            corridas.append(0);
            escuro = agora;
        }
        ++corridas.last();
    }
    while (!corridas.isEmpty() && corridas.size() % 2 == 0)
        corridas.removeLast();   // the light run after the last bar
    if (corridas.size() < 7)
        return QString();
    const double fina = corridas.first();
    const auto larga = [&](int corrida) { return corrida > fina * 2; };
    static const char *const padroes[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto digito = [&](const QString &padrao) {
        for (int d = 0; d < 10; ++d) {
            if (padrao == QLatin1String(padroes[d]))
                return QChar(u'0' + d);
        }
        return QChar(u'?');
    };
    QString digitos;
    for (qsizetype i = 4; i + 10 <= corridas.size() - 3; i += 10) {
        QString barras;
        QString espacos;
        for (int k = 0; k < 5; ++k) {
            barras.append(larga(corridas.at(i + 2 * k)) ? u'w' : u'n');
            espacos.append(larga(corridas.at(i + 2 * k + 1)) ? u'w' : u'n');
        }
        digitos.append(digito(barras));
        digitos.append(digito(espacos));
    }
    return digitos;
}

} // namespace

class Layouts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TemQApplication());
        ASSERT_TRUE(FPasta.isValid());
    }
    QString Arquivo(const QString &nome) const { return FPasta.filePath(nome); }

    QTemporaryDir FPasta;
};

// A stored list over 60 rows: the page header and the column header on
// every page, the rows in order, the page number with the page count, and
// the summary once at the end.
TEST_F(Layouts, ListaGravadaPaginaEContaPaginas)
{
    const TLayoutDocumento lido = TLayoutDocumento::Ler(lay_Lista().Gravar());
    auto dados = lay_Debitos(60);
    TRelatorioLayout relatorio(lido);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());

    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 3);
    EXPECT_EQ(relatorio.PageCount(), 3);
    EXPECT_EQ(relatorio.RegistrosImpressos(), 60);
    int linhas = 0;
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const QStringList &textos = paginas.TextosDasPaginas().at(p);
        EXPECT_EQ(textos.first(), QStringLiteral("Lista de Débitos"));
        EXPECT_TRUE(lay_Contem(textos, QStringLiteral("Contribuinte")));
        EXPECT_TRUE(lay_Contem(textos, QStringLiteral("Página %1").arg(p + 1)));
        EXPECT_TRUE(lay_Contem(textos, QStringLiteral("de 3")));
        EXPECT_EQ(lay_Contem(textos, QStringLiteral("Fim da lista")), p == 2);
        for (const QString &texto : textos)
            linhas += texto.startsWith(QLatin1String("Contribuinte ")) ? 1 : 0;
    }
    EXPECT_EQ(linhas, 60);
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(0), QStringLiteral("Contribuinte 1")));
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(2), QStringLiteral("Contribuinte 60")));
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(2), QStringLiteral("600,00")));

    // Without the page count the expression prints 0.
    TRelatorioLayout semTotal(lido);
    semTotal.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    semTotal.ContarPaginas = false;
    EXPECT_TRUE(lay_Contem(semTotal.PrepararPaginas().TextosDasPaginas().at(0), QStringLiteral("de 0")));
}

// An empty master prints the frame once without rows; a layout without any
// data prints its detail once.
TEST_F(Layouts, SemLinhasImprimeUmaVez)
{
    auto vazio = lay_Debitos(0);
    TRelatorioLayout relatorio(lay_Lista());
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), vazio.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 1);
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(0), QStringLiteral("Fim da lista")));
    EXPECT_EQ(relatorio.RegistrosImpressos(), 0);

    TLayoutDocumento carne;
    carne.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 50)
        .Componentes.append(lay_Componente(TTipoComponente::Expressao, QStringLiteral("'Guia única'"), QRectF(0, 0, 80, 6)));
    TRelatorioLayout semDados(carne);
    const TPaginasPreparadas guia = semDados.PrepararPaginas();
    ASSERT_EQ(guia.Quantidade(), 1);
    EXPECT_EQ(guia.TextosDasPaginas().at(0), QStringList{QStringLiteral("Guia única")});
}

// A detail band that names no data set runs over the master (the first data
// set given). Over an empty master, with every field from another data set,
// it would print a blank page: the layout is refused before the first page,
// saying which band and which data. A band that names its data, reads the
// master too, or runs over a master with rows prints as before.
TEST_F(Layouts, DetalheSemDadosComCamposDeOutrosDados)
{
    auto vazio = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("VAZIO"), QMetaType::Int}});
    auto umaLinha = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("VAZIO"), QMetaType::Int}});
    lay_Linha(*umaLinha, {1});
    auto debitos = lay_Debitos(3);
    const auto imprimir = [&](TConjuntoDados *mestre, const std::function<void(TBandaLayout &)> &ajustar) {
        TLayoutDocumento layout = lay_Lista();
        TBandaLayout &detalhe = layout.Bandas[2];
        for (TComponenteLayout &c : detalhe.Componentes)
            c.Dados = QStringLiteral("Consulta1");
        ajustar(detalhe);
        TRelatorioLayout relatorio(layout);
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), mestre);
        relatorio.AdicionarDados(QStringLiteral("Consulta1"), debitos.get());
        debitos->Primeiro();
        return relatorio.PrepararPaginas();
    };
    try {
        imprimir(vazio.get(), [](TBandaLayout &) {});
        ADD_FAILURE() << "imprimiu uma página em branco";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("A banda Detalhe do layout não diz de que dados é: seus campos são "
                                                  "de Consulta1, mas ela percorre os dados principais, que não têm "
                                                  "linhas. Escolha o \"Conjunto de dados\" da banda."));
    }
    const TPaginasPreparadas comDados =
        imprimir(vazio.get(), [](TBandaLayout &b) { b.Banda.Dados = QStringLiteral("Consulta1"); });
    EXPECT_TRUE(lay_Contem(comDados.TextosDasPaginas().at(0), QStringLiteral("Contribuinte 3")));
    const TPaginasPreparadas comMestre = imprimir(vazio.get(), [](TBandaLayout &b) {
        b.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(150, 0, 20, 5),
                                            QStringLiteral("VAZIO")));
    });
    EXPECT_EQ(comMestre.Quantidade(), 1);
    // A lookup per master row: the current row of the other data set.
    const TPaginasPreparadas consulta = imprimir(umaLinha.get(), [](TBandaLayout &) {});
    EXPECT_TRUE(lay_Contem(consulta.TextosDasPaginas().at(0), QStringLiteral("Contribuinte 1")));
}

// Groups: the header prints when the key changes and again on top of a new
// page while its group goes on; the footer totals its own group. A
// sub-detail prints its rows under each master row, nothing without rows.
TEST_F(Layouts, GruposESubDetalhes)
{
    auto dados = lay_Debitos(25);
    auto parcelas = lay_Dados(QStringLiteral("Parcelas"), {{QStringLiteral("NOME"), QMetaType::QString},
                                                           {QStringLiteral("PARCELA"), QMetaType::Int}});
    lay_Linha(*parcelas, {QStringLiteral("Contribuinte 3"), 1});
    lay_Linha(*parcelas, {QStringLiteral("Contribuinte 3"), 2});

    TLayoutDocumento layout;
    TBandaLayout &cabecalho = layout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("PorGrupo"), 10);
    cabecalho.Banda.Grupo = QStringLiteral("TB_Dados->GRUPO");
    cabecalho.Banda.RepetirEmCadaPagina = true;
    cabecalho.Banda.ManterComProxima = true;
    cabecalho.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 6), QStringLiteral("GRUPO")));
    // Ten rows of 20 mm: 13 fit on a page of 277 mm with the group header.
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 20);
    detalhe.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 6), QStringLiteral("NOME")));
    TBandaLayout &sub = layout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Parcelas"), 5);
    sub.Banda.Dados = QStringLiteral("DS_Parcelas");
    TComponenteLayout parcela = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 5), QStringLiteral("PARCELA"));
    parcela.Dados = QStringLiteral("Parcelas");
    parcela.Mascara = QStringLiteral("Parcela 0");
    sub.Componentes.append(parcela);
    // The sub-detail shows the rows of its data set, here filtered by the
    // master's row through a print condition.
    sub.Banda.ImprimirSe = QStringLiteral("Parcelas->NOME = TB_Dados->NOME");
    TBandaLayout &nunca = layout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("SemLinhas"), 5);
    nunca.Banda.Dados = QStringLiteral("Vazio");
    nunca.Componentes.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Sem linhas"), QRectF(0, 0, 80, 5)));
    TBandaLayout &rodape = layout.AdicionarBanda(TTipoBanda::RodapeGrupo, QStringLiteral("TotalGrupo"), 8);
    rodape.Banda.Pai = QStringLiteral("PorGrupo");
    TComponenteLayout soma = lay_Componente(TTipoComponente::Expressao, QStringLiteral("TB_Dados->VALOR"), QRectF(0, 0, 60, 6));
    soma.Somar = true;
    soma.Mascara = QStringLiteral("Total #,##0.00");
    rodape.Componentes.append(soma);

    TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    relatorio.AdicionarDados(QStringLiteral("Parcelas"), parcelas.get());
    auto vazio = lay_Dados(QStringLiteral("Vazio"), {{QStringLiteral("X"), QMetaType::Int}});
    relatorio.AdicionarDados(QStringLiteral("Vazio"), vazio.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 3);
    QStringList todos;
    for (const QStringList &textos : paginas.TextosDasPaginas())
        todos += textos;
    // 10 + 100 ... the sum of rows 1 to 10, 11 to 20 and 21 to 25.
    EXPECT_EQ(todos.filter(QStringLiteral("Total ")),
              (QStringList{QStringLiteral("Total 550,00"), QStringLiteral("Total 1.550,00"), QStringLiteral("Total 1.150,00")}));
    EXPECT_EQ(todos.filter(QStringLiteral("Parcela ")), (QStringList{QStringLiteral("Parcela 1"), QStringLiteral("Parcela 2")}));
    EXPECT_FALSE(todos.contains(QStringLiteral("Sem linhas")));
    // Page 2 opens inside group G1 or G2 and repeats its header first.
    const QStringList &segunda = paginas.TextosDasPaginas().at(1);
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_TRUE(segunda.first().startsWith(QLatin1String("G"))) << segunda.first().toStdString();
    EXPECT_EQ(todos.count(QStringLiteral("G1")) + todos.count(QStringLiteral("G2")) + todos.count(QStringLiteral("G3")), 5);
}

namespace {

// Carnês and their instalments: a detail per carnê (field ID, text NOME)
// and a sub-detail over the instalments of DS_Parcelas.
TLayoutDocumento lay_Carnes(double alturaCarne, double alturaParcela)
{
    TLayoutDocumento layout;
    TBandaLayout &carne = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Carne"), alturaCarne);
    carne.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 6), QStringLiteral("NOME")));
    TBandaLayout &parcela = layout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Parcelas"), alturaParcela);
    parcela.Banda.Dados = QStringLiteral("DS_Parcelas");
    TComponenteLayout texto = lay_Componente(TTipoComponente::Campo, QString(), QRectF(10, 0, 80, 5), QStringLiteral("TEXTO"));
    texto.Dados = QStringLiteral("Parcelas");
    parcela.Componentes.append(texto);
    return layout;
}

// Carnês 1 to n named "Carnê n", with parcelas[n - 1] instalments each
// ("Parcela i do carnê n", linked by ID_CARNE).
std::pair<std::unique_ptr<TConjuntoDados>, std::unique_ptr<TConjuntoDados>> lay_DadosCarnes(const QList<int> &parcelas)
{
    auto carnes = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("ID"), QMetaType::Int},
                                                         {QStringLiteral("NOME"), QMetaType::QString}});
    auto linhas = lay_Dados(QStringLiteral("Parcelas"), {{QStringLiteral("ID_CARNE"), QMetaType::Double},
                                                         {QStringLiteral("TEXTO"), QMetaType::QString}});
    // The instalments come mixed, not in the carnês' order.
    for (int i = 1; i <= *std::max_element(parcelas.cbegin(), parcelas.cend()); ++i) {
        for (qsizetype c = parcelas.size(); c >= 1; --c) {
            if (i <= parcelas.at(c - 1))
                lay_Linha(*linhas, {double(c), QStringLiteral("Parcela %1 do carnê %2").arg(i).arg(c)});
        }
    }
    for (qsizetype c = 1; c <= parcelas.size(); ++c)
        lay_Linha(*carnes, {int(c), QStringLiteral("Carnê %1").arg(c)});
    return {std::move(carnes), std::move(linhas)};
}

// What the PDF shows, one line of text per entry, blank lines dropped.
QStringList lay_LinhasDoPdf(const QString &arquivo)
{
    QStringList linhas = TextoDoPdf(arquivo).split(QRegularExpression(QStringLiteral("[\\n\\f]")), Qt::SkipEmptyParts);
    for (QString &linha : linhas)
        linha = linha.trimmed();
    linhas.removeAll(QString());
    return linhas;
}

} // namespace

// A sub-detail linked to its master by fields prints under each carnê its
// own instalments only, in their order, and nothing under a carnê without
// any; the link is kept in the stored layout.
TEST_F(Layouts, SubDetalheLigadoAoMestre)
{
    auto [carnes, parcelas] = lay_DadosCarnes({2, 3, 0});
    TLayoutDocumento layout = lay_Carnes(8, 5);
    layout.Banda(QStringLiteral("Parcelas"))->Banda.CamposMestre = QStringLiteral("ID");
    layout.Banda(QStringLiteral("Parcelas"))->Banda.CamposDetalhe = QStringLiteral("ID_CARNE");
    const TLayoutDocumento lido = TLayoutDocumento::Ler(layout.Gravar());
    EXPECT_EQ(lido.Bandas.at(1).Banda.CamposDetalhe, QStringLiteral("ID_CARNE"));

    TRelatorioLayout relatorio(lido);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), carnes.get());
    relatorio.AdicionarDados(QStringLiteral("Parcelas"), parcelas.get());
    const QString pdf = QDir(PastaImagensTeste()).filePath(QStringLiteral("carnes_com_parcelas.pdf"));
    relatorio.SalvarPDF(pdf);
    EXPECT_EQ(lay_LinhasDoPdf(pdf),
              (QStringList{QStringLiteral("Carnê 1"), QStringLiteral("Parcela 1 do carnê 1"), QStringLiteral("Parcela 2 do carnê 1"),
                           QStringLiteral("Carnê 2"), QStringLiteral("Parcela 1 do carnê 2"), QStringLiteral("Parcela 2 do carnê 2"),
                           QStringLiteral("Parcela 3 do carnê 2"), QStringLiteral("Carnê 3")}));

    // Link fields that do not match stop the run before the first page.
    for (const auto &[mestre, detalhe] : {std::pair{QStringLiteral("ID"), QStringLiteral("CARNE")},
                                          std::pair{QStringLiteral("CODIGO"), QStringLiteral("ID_CARNE")},
                                          std::pair{QStringLiteral("ID;NOME"), QStringLiteral("ID_CARNE")}}) {
        SCOPED_TRACE(mestre.toStdString() + " / " + detalhe.toStdString());
        TLayoutDocumento errado = lay_Carnes(8, 5);
        errado.Banda(QStringLiteral("Parcelas"))->Banda.CamposMestre = mestre;
        errado.Banda(QStringLiteral("Parcelas"))->Banda.CamposDetalhe = detalhe;
        TRelatorioLayout falho(errado);
        falho.AdicionarDados(QStringLiteral("TB_Dados"), carnes.get());
        falho.AdicionarDados(QStringLiteral("Parcelas"), parcelas.get());
        EXPECT_THROW(falho.Preparar(), EKoltErro);
        EXPECT_EQ(falho.PaginasImpressas(), 0);
    }
}

// Kept together, a carnê moves to a new page with all its instalments when
// they do not fit below the one before, and so does a whole group (header,
// rows and footer); not kept together, they are cut at the page's end. The
// page's body is 277 mm.
TEST_F(Layouts, ManterJuntoLevaOGrupoInteiro)
{
    const auto paginaDe = [](const QList<QStringList> &paginas, const QString &texto) {
        for (qsizetype p = 0; p < paginas.size(); ++p) {
            if (paginas.at(p).contains(texto))
                return int(p + 1);
        }
        return 0;
    };
    // Carnê 1 takes 20 + 20 x 10 mm, carnê 2 20 + 5 x 10 mm.
    auto [carnes, parcelas] = lay_DadosCarnes({20, 5});
    for (const bool junto : {false, true}) {
        SCOPED_TRACE(junto);
        TLayoutDocumento layout = lay_Carnes(20, 10);
        layout.Banda(QStringLiteral("Carne"))->Banda.ManterJunto = junto;
        layout.Banda(QStringLiteral("Parcelas"))->Banda.CamposMestre = QStringLiteral("ID");
        layout.Banda(QStringLiteral("Parcelas"))->Banda.CamposDetalhe = QStringLiteral("ID_CARNE");
        TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), carnes.get());
        relatorio.AdicionarDados(QStringLiteral("Parcelas"), parcelas.get());
        relatorio.Preparar();
        const QList<QStringList> &paginas = relatorio.TextosDasPaginas();
        EXPECT_EQ(paginaDe(paginas, QStringLiteral("Carnê 2")), junto ? 2 : 1);
        EXPECT_EQ(paginaDe(paginas, QStringLiteral("Parcela 1 do carnê 2")), junto ? 2 : 1);
        EXPECT_EQ(paginaDe(paginas, QStringLiteral("Parcela 5 do carnê 2")), 2);
    }

    // Groups of rows: G1 takes 10 + 12 x 20 + 10 mm, G2 10 + 2 x 20 + 10 mm;
    // G2's header alone would fit on the first page.
    auto linhas = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("NOME"), QMetaType::QString},
                                                         {QStringLiteral("GRUPO"), QMetaType::QString}});
    for (int i = 1; i <= 14; ++i)
        lay_Linha(*linhas, {QStringLiteral("Linha %1").arg(i), i <= 12 ? QStringLiteral("G1") : QStringLiteral("G2")});
    for (const bool junto : {false, true}) {
        SCOPED_TRACE(junto);
        TLayoutDocumento layout;
        TBandaLayout &cabecalho = layout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("PorGrupo"), 10);
        cabecalho.Banda.Grupo = QStringLiteral("TB_Dados->GRUPO");
        cabecalho.Banda.ManterJunto = junto;
        cabecalho.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 6), QStringLiteral("GRUPO")));
        layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 20)
            .Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 6), QStringLiteral("NOME")));
        TBandaLayout &rodape = layout.AdicionarBanda(TTipoBanda::RodapeGrupo, QStringLiteral("FimGrupo"), 10);
        rodape.Banda.Pai = QStringLiteral("PorGrupo");
        rodape.Componentes.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Fim do grupo"), QRectF(0, 0, 80, 6)));
        TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), linhas.get());
        relatorio.Preparar();
        const QList<QStringList> &paginas = relatorio.TextosDasPaginas();
        ASSERT_EQ(paginas.size(), 2);
        EXPECT_EQ(paginaDe(paginas, QStringLiteral("G2")), junto ? 2 : 1);
        EXPECT_EQ(paginaDe(paginas, QStringLiteral("Linha 13")), 2);
        EXPECT_EQ(paginas.at(1).first(), junto ? QStringLiteral("G2") : QStringLiteral("Linha 13"));
    }
}

// A band that starts a new page: the rows of each group on pages of their
// own, after a title that stands alone on the first page, and a closing
// band alone on the last; without the title the first row does not leave
// the first page blank.
TEST_F(Layouts, BandaQueComecaPagina)
{
    class TQuebras : public TRelatorioLayout
    {
    public:
        TQuebras(const TLayoutDocumento &layout, QHash<QString, std::function<bool()>> quebras)
            : TRelatorioLayout(layout), FQuebras(std::move(quebras))
        {
        }

    protected:
        QList<TBanda> Bandas() override
        {
            QList<TBanda> bandas = TRelatorioLayout::Bandas();
            for (TBanda &banda : bandas)
                banda.NovaPagina = FQuebras.value(banda.Nome);
            return bandas;
        }

    private:
        QHash<QString, std::function<bool()>> FQuebras;
    };

    auto dados = lay_Debitos(25);   // groups of 10 rows: G1, G2, G3
    const auto novoGrupo = [&] {
        const int linha = dados->Linha();
        if (linha == 0)
            return true;
        const QString grupo = dados->Valor(QStringLiteral("GRUPO")).toString();
        dados->IrPara(linha - 1);
        const bool mudou = dados->Valor(QStringLiteral("GRUPO")).toString() != grupo;
        dados->IrPara(linha);
        return mudou;
    };
    for (const bool titulo : {true, false}) {
        SCOPED_TRACE(titulo);
        TLayoutDocumento layout = lay_Lista();
        if (titulo)
            layout.AdicionarBanda(TTipoBanda::Titulo, QStringLiteral("Abertura"), 20)
                .Componentes.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Abertura"), QRectF(0, 0, 80, 6)));
        TQuebras relatorio(layout, {{QStringLiteral("Detalhe"), novoGrupo}, {QStringLiteral("Sumario"), [] { return true; }}});
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
        relatorio.Preparar();
        const QList<QStringList> &paginas = relatorio.TextosDasPaginas();
        const int primeira = titulo ? 1 : 0;
        ASSERT_EQ(paginas.size(), primeira + 4);
        if (titulo) {
            EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Abertura")));
            EXPECT_FALSE(paginas.at(0).contains(QStringLiteral("Contribuinte 1")));
        }
        for (int g = 0; g < 3; ++g) {
            const QStringList &pagina = paginas.at(primeira + g);
            EXPECT_TRUE(pagina.contains(QStringLiteral("Contribuinte %1").arg(g * 10 + 1))) << g;
            EXPECT_FALSE(pagina.contains(QStringLiteral("Contribuinte %1").arg(g * 10 + 11))) << g;
            EXPECT_FALSE(pagina.contains(QStringLiteral("Fim da lista"))) << g;
        }
        EXPECT_TRUE(paginas.last().contains(QStringLiteral("Fim da lista")));
        EXPECT_FALSE(paginas.last().contains(QStringLiteral("Contribuinte 25")));
        EXPECT_EQ(relatorio.RegistrosImpressos(), 25);
    }
}

// Expressions run row after row give each row's own value, also where a
// variable changes kind between rows (a number, then a text, then a
// number again), and the page total adds them all.
TEST_F(Layouts, ExpressoesPorLinha)
{
    auto dados = lay_Debitos(6);
    TLayoutDocumento layout;
    layout.Variaveis.append({QStringLiteral("V"), QStringLiteral("TB_Dados->VALOR / 10")});
    layout.Variaveis.append({QStringLiteral("W"), QStringLiteral("V * 100")});
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 6);
    TComponenteLayout calculo = lay_Componente(TTipoComponente::Expressao, QStringLiteral("IF(V > 3; V * 2; V + 0.5)"),
                                               QRectF(0, 0, 40, 5));
    calculo.Mascara = QStringLiteral("A 0.00");
    TComponenteLayout w = lay_Componente(TTipoComponente::Expressao, QStringLiteral("W"), QRectF(50, 0, 40, 5));
    detalhe.Componentes = {calculo, w};
    TComponenteLayout total = lay_Componente(TTipoComponente::Expressao, QStringLiteral("V * 2 - V"), QRectF(0, 0, 40, 5));
    total.Somar = true;
    total.Mascara = QStringLiteral("Total 0.00");
    layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Fim"), 6).Componentes.append(total);

    TRelatorioLayout relatorio(layout);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    relatorio.VariavelCalculada = [&](const QString &nome, const QString &) -> QVariant {
        if (nome == QLatin1String("W") && dados->Valor(QStringLiteral("VALOR")).toDouble() == 40)
            return QStringLiteral("isento");
        return {};
    };
    const QStringList textos = relatorio.PrepararPaginas().TextosDasPaginas().at(0);
    EXPECT_EQ(textos.filter(QStringLiteral("A ")),
              (QStringList{QStringLiteral("A 1,50"), QStringLiteral("A 2,50"), QStringLiteral("A 3,50"), QStringLiteral("A 8,00"),
                           QStringLiteral("A 10,00"), QStringLiteral("A 12,00")}));
    EXPECT_EQ(textos.mid(0, 12).filter(QRegularExpression(QStringLiteral("^(isento|\\d+,00)$"))),
              (QStringList{QStringLiteral("100,00"), QStringLiteral("200,00"), QStringLiteral("300,00"), QStringLiteral("isento"),
                           QStringLiteral("500,00"), QStringLiteral("600,00")}));
    EXPECT_TRUE(textos.contains(QStringLiteral("Total 21,00")));
}

// A row drawn by two detail bands counts once in a total, and the total of
// a second print of the same report starts again.
TEST_F(Layouts, LinhaDeDoisDetalhesSomaUmaVez)
{
    auto dados = lay_Debitos(4);
    TLayoutDocumento layout;
    for (const QString &nome : {QStringLiteral("Linha"), QStringLiteral("Observacao")}) {
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, nome, 6);
        detalhe.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 5), QStringLiteral("NOME")));
    }
    TComponenteLayout total = lay_Componente(TTipoComponente::Expressao, QStringLiteral("TB_Dados->VALOR"), QRectF(0, 0, 40, 5));
    total.Somar = true;
    total.Mascara = QStringLiteral("Total 0.00");
    layout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Fim"), 6).Componentes.append(total);

    TRelatorioLayout relatorio(layout);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    // 10 + 20 + 30 + 40, each row once.
    for (int vez = 0; vez < 2; ++vez) {
        const QStringList textos = relatorio.PrepararPaginas().TextosDasPaginas().at(0);
        EXPECT_EQ(textos.filter(QStringLiteral("Total ")), QStringList{QStringLiteral("Total 100,00")}) << vez;
    }
}

// A certificate's amount and date fields laid out without a mask: every
// amount prints with two decimals in the Brazilian form and a date held in a
// timestamp column prints without its midnight time, in the PDF as read.
TEST_F(Layouts, CamposSemMascaraImprimemDuasCasasEDataSemHora)
{
    auto dados = lay_Dados(QStringLiteral("TB_Certidao"), {{QStringLiteral("VALOR"), QMetaType::Double},
                                                           {QStringLiteral("VENCIMENTO"), QMetaType::QDateTime}});
    const QList<double> valores = {918.2, 1058.3, 480.6, 2563.7, 1234.0, 0.5, 10987.05};
    for (int i = 0; i < valores.size(); ++i)
        lay_Linha(*dados, {valores.at(i), QDateTime(QDate(2021, 1, 20 + i), QTime(0, 0))});
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Debito"), 6);
    detalhe.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 40, 5), QStringLiteral("VENCIMENTO")));
    detalhe.Componentes.append(lay_Componente(TTipoComponente::Campo, QString(), QRectF(60, 0, 40, 5), QStringLiteral("VALOR")));

    TRelatorioLayout relatorio(layout);
    relatorio.AdicionarDados(QStringLiteral("TB_Certidao"), dados.get());
    const QString pdf = Arquivo(QStringLiteral("certidao.pdf"));
    relatorio.SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    for (const char *esperado : {"918,20", "1.058,30", "480,60", "2.563,70", "1.234,00", "0,50", "10.987,05",
                                 "20/01/2021", "26/01/2021"}) {
        SCOPED_TRACE(esperado);
        EXPECT_TRUE(texto.contains(QString::fromLatin1(esperado)));
    }
    // No amount with one decimal, no midnight time.
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\d,\\d(?!\\d)")))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("00:00"))) << texto.toStdString();
}

// A variable "BARRA=" (any case) gives every barcode of the layout its
// content; the bars drawn read back as the same 44 digits.
TEST_F(Layouts, BarraPreencheOsCodigosDeBarras)
{
    const QString codigo = QStringLiteral("34191790010104351004791020150008291070026000");
    auto dados = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("CODIGO"), QMetaType::QString}});
    lay_Linha(*dados, {codigo});

    for (const QString &prefixo : {QStringLiteral("BARRA="), QStringLiteral("barra=")}) {
        SCOPED_TRACE(prefixo.toStdString());
        TLayoutDocumento layout;
        layout.Variaveis.append({QStringLiteral("CODBARRA"), prefixo + QStringLiteral("TB_Dados->CODIGO")});
        TBandaLayout &guia = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 60);
        TComponenteLayout barras = lay_Componente(TTipoComponente::CodigoBarras, QStringLiteral("'0'"), QRectF(10, 5, 110, 13));
        barras.LarguraFina = 0.4;
        guia.Componentes = {barras, barras};
        guia.Componentes[1].Caixa.moveTop(30);
        TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
        const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
        EXPECT_EQ(relatorio.ConteudoBarras(), codigo);
        EXPECT_EQ(relatorio.Parser().GetVar(QStringLiteral("CODBARRA")).ParaTexto(), codigo);
        // 300 dpi: a narrow bar is about 4.7 pixels.
        const QImage imagem = paginas.Imagem(0, 300);
        const double pixelsPorMm = 300 / 25.4;
        for (const double meio : {10 + 5 + 6.5, 10 + 30 + 6.5}) {
            SCOPED_TRACE(meio);
            EXPECT_EQ(lay_LerITF(imagem, qRound(meio * pixelsPorMm)), codigo);
        }
    }
}

namespace {

// The first and last dark pixel of a picture's row; -1 when none.
std::pair<int, int> lay_Escuros(const QImage &imagem, int y)
{
    int primeiro = -1;
    int ultimo = -1;
    for (int x = 0; x < imagem.width(); ++x) {
        if (qGray(imagem.pixel(x, y)) < 128) {
            if (primeiro < 0)
                primeiro = x;
            ultimo = x;
        }
    }
    return {primeiro, ultimo};
}

} // namespace

// A guide's 44 digits keep inside the barcode's box: the narrow bar asked
// for when the code fits, a narrower one (not under 0.25 mm) that fills the
// box when it does not; read back whole either way.
TEST_F(Layouts, BarrasCabemNaCaixa)
{
    const QString codigo = QStringLiteral("34191790010104351004791020150008291070026000");
    auto dados = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("CODIGO"), QMetaType::QString}});
    lay_Linha(*dados, {codigo});
    struct Caso { double largura; double fina; double comprimento; };
    // 405 narrow units: 133.65 mm at 0.33 mm.
    const Caso casos[] = {{103, 0.33, 103}, {110, 0.4, 110}, {140, 0.33, 133.65}, {90, 0.33, 90}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.largura);
        TLayoutDocumento layout;
        TBandaLayout &guia = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Guia"), 20);
        TComponenteLayout barras = lay_Componente(TTipoComponente::CodigoBarras, QStringLiteral("TB_Dados->CODIGO"),
                                                  QRectF(5, 2, c.largura, 13));
        barras.LarguraFina = c.fina;
        guia.Componentes.append(barras);
        TRelatorioLayout relatorio(layout);
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
        const QImage imagem = relatorio.PrepararPaginas().Imagem(0, 600);
        const double pixelsPorMm = 600 / 25.4;
        const int y = qRound((layout.Margens.top() + 2 + 6.5) * pixelsPorMm);
        const auto [primeiro, ultimo] = lay_Escuros(imagem, y);
        const double esquerda = (layout.Margens.left() + 5) * pixelsPorMm;
        EXPECT_NEAR(primeiro, esquerda, 2);
        EXPECT_LE(ultimo, esquerda + c.largura * pixelsPorMm + 1) << "bars past the box";
        if (c.largura >= 101.25) {
            EXPECT_NEAR((ultimo - primeiro) / pixelsPorMm, c.comprimento, 0.3);
            EXPECT_EQ(lay_LerITF(imagem, y), codigo);
        }
    }
    EXPECT_DOUBLE_EQ(LarguraFinaITF(codigo, 103, 0.33, 3), 103 / 405.0);
    EXPECT_DOUBLE_EQ(LarguraFinaITF(codigo, 90, 0.33, 3), LarguraFinaMinimaITF);
}

// What a run leaves: the layout read back writes the same bytes; prepared
// pages read back render the same pictures and keep their texts; two runs
// give the same PDF text; a PDF holds text a reader finds.
TEST_F(Layouts, IdasEVoltas)
{
    TLayoutDocumento layout = lay_Lista();
    layout.Paisagem = true;
    layout.Largura = 297;
    layout.Altura = 210;
    layout.Margens = QMarginsF(15, 12, 8, 9);
    layout.Variaveis.append({QStringLiteral("DOBRO"), QStringLiteral("TB_Dados->VALOR * 2")});
    TComponenteLayout memo = lay_Componente(TTipoComponente::Memo, QStringLiteral("<b>Aviso</b> &amp; texto"), QRectF(0, 8, 100, 4));
    memo.Rico = true;
    memo.Cor = QColor(10, 20, 30);
    memo.Fundo = QColor(Qt::yellow);
    layout.Bandas[0].Componentes.append(memo);
    TComponenteLayout figura = lay_Componente(TTipoComponente::Imagem, QString(), QRectF(150, 0, 10, 10));
    QImage verde(4, 4, QImage::Format_RGB32);
    verde.fill(Qt::green);
    QByteArray png;
    {
        QBuffer saida(&png);
        saida.open(QIODevice::WriteOnly);
        verde.save(&saida, "PNG");
    }
    figura.Png = png;
    figura.Ajuste = TPaginaRelatorio::TAjuste::Esticar;
    layout.Bandas[0].Componentes.append(figura);
    const QByteArray gravado = layout.Gravar();
    const TLayoutDocumento lido = TLayoutDocumento::Ler(gravado);
    EXPECT_EQ(lido.Gravar(), gravado);
    EXPECT_EQ(lido.Pagina().fullRect(QPageLayout::Millimeter).size().toSize(), QSize(297, 210));
    EXPECT_EQ(lido.Bandas[0].Componentes.last().Png, png);

    auto dados = lay_Debitos(45);
    TRelatorioLayout relatorio(lido);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_GE(paginas.Quantidade(), 2);
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(0), QStringLiteral("Aviso & texto")));

    const TPaginasPreparadas relidas = TPaginasPreparadas::Ler(paginas.Gravar());
    ASSERT_EQ(relidas.Quantidade(), paginas.Quantidade());
    EXPECT_EQ(relidas.TextosDasPaginas(), paginas.TextosDasPaginas());
    EXPECT_EQ(relidas.Pagina.fullRect(QPageLayout::Millimeter), paginas.Pagina.fullRect(QPageLayout::Millimeter));
    for (int p = 0; p < paginas.Quantidade(); ++p)
        EXPECT_EQ(relidas.Imagem(p, 50), paginas.Imagem(p, 50)) << p;
    // A replayed page looks as the page drawn directly (texts of the same
    // size in the same places): few pixels differ.
    const QImage direta = relatorio.Imagens(50).first();
    const QImage replay = paginas.Imagem(0, 50);
    replay.save(QDir(PastaImagensTeste()).filePath(QStringLiteral("layout_paisagem.png")));
    ASSERT_EQ(direta.size(), replay.size());
    int diferentes = 0;
    for (int y = 0; y < direta.height(); ++y) {
        for (int x = 0; x < direta.width(); ++x)
            diferentes += std::abs(qGray(direta.pixel(x, y)) - qGray(replay.pixel(x, y))) > 96 ? 1 : 0;
    }
    EXPECT_LT(diferentes, direta.width() * direta.height() / 50);
    // The header's picture, stretched, is green where it stands.
    const QImage primeira = paginas.Imagem(0, 100);
    const double pixelsPorMm = 100 / 25.4;
    EXPECT_EQ(primeira.pixelColor(qRound((15 + 155) * pixelsPorMm), qRound((12 + 5) * pixelsPorMm)), QColor(Qt::green));

    const QString pdf1 = Arquivo(QStringLiteral("um.pdf"));
    const QString pdf2 = Arquivo(QStringLiteral("dois.pdf"));
    relatorio.SalvarPDF(pdf1);
    relidas.SalvarPDF(pdf2);
    const QString texto = TextoDoPdf(pdf1);
    EXPECT_TRUE(texto.contains(QStringLiteral("Contribuinte 45")));
    EXPECT_EQ(TextoDoPdf(pdf2), texto);
    EXPECT_EQ(TamanhoDaPagina(pdf1), QSize(297, 210));
    EXPECT_THROW(TPaginasPreparadas::Ler(QByteArrayLiteral("KOLT-PAGINAS\x00\x00\x00\x09")), EKoltErro);
}

// A component coloured by fields of its row: the background and the text
// each row names (kept through the stored format); a row whose field is
// empty or names no colour prints in the fixed colours.
TEST_F(Layouts, CoresPorLinha)
{
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    TComponenteLayout nome = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 80, 10), QStringLiteral("NOME"));
    nome.CampoFundo = QStringLiteral("FUNDO");
    nome.CampoCor = QStringLiteral("COR");
    detalhe.Componentes.append(nome);
    const TLayoutDocumento lido = TLayoutDocumento::Ler(layout.Gravar());
    EXPECT_EQ(lido.Bandas[0].Componentes[0].CampoFundo, QStringLiteral("FUNDO"));
    EXPECT_EQ(lido.Bandas[0].Componentes[0].CampoCor, QStringLiteral("COR"));

    auto dados = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("NOME"), QMetaType::QString},
                                                        {QStringLiteral("FUNDO"), QMetaType::QString},
                                                        {QStringLiteral("COR"), QMetaType::QString}});
    lay_Linha(*dados, {QStringLiteral("Cinza"), QStringLiteral("#d7d7d7"), QStringLiteral("#ff0000")});
    lay_Linha(*dados, {QStringLiteral("Branca"), QString(), QStringLiteral("nenhuma")});
    TRelatorioLayout relatorio(lido);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    const QImage pagina = relatorio.Imagens(100).first();
    const double pixelsPorMm = 100 / 25.4;
    const auto cor = [&](double x, double y) {
        return pagina.pixelColor(qRound((10 + x) * pixelsPorMm), qRound((10 + y) * pixelsPorMm));
    };
    EXPECT_EQ(cor(70, 5), QColor(215, 215, 215));
    EXPECT_EQ(cor(70, 15), QColor(Qt::white));
    // Some of the first row's letters are red, none of the second's.
    const auto vermelhos = [&](double y0) {
        int n = 0;
        for (int y = qRound((10 + y0) * pixelsPorMm); y < qRound((20 + y0) * pixelsPorMm); ++y)
            for (int x = qRound(10 * pixelsPorMm); x < qRound(40 * pixelsPorMm); ++x) {
                const QColor c = pagina.pixelColor(x, y);
                n += c.red() > 180 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(vermelhos(0), 0);
    EXPECT_EQ(vermelhos(10), 0);
}

// A blob that is not a layout of this format is refused with one message;
// a layout that names what the run lacks fails before the first page and
// leaves no file behind.
TEST_F(Layouts, EntradasRuinsNaoImprimemNada)
{
    const QString formato = MensagemFormatoLayout();
    const QByteArray valido = lay_Lista().Gravar();
    QByteArray desconhecido = valido;
    desconhecido.replace("<Banda ", "<Script>x</Script><Banda ");
    QByteArray novo = valido;
    novo.replace("versao=\"1\"", "versao=\"2\"");
    const struct {
        const char *nome;
        QByteArray bytes;
    } blobs[] = {
        {"designer antigo", QByteArrayLiteral("TPF0\x0bTQuickRep\x0bQuickRep1")},
        {"pdf", QByteArrayLiteral("%PDF-1.4 ...")},
        {"elemento desconhecido", desconhecido},
        {"versão mais nova", novo},
        {"xml de outro formato", QByteArrayLiteral("<Layout formato=\"OUTRO\" versao=\"1\"/>")},
        {"vazio", QByteArray()},
    };
    for (const auto &caso : blobs) {
        SCOPED_TRACE(caso.nome);
        try {
            TLayoutDocumento::Ler(caso.bytes);
            ADD_FAILURE() << "aceito";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), formato);
        }
    }
    EXPECT_TRUE(TLayoutDocumento::EhPDF(QByteArrayLiteral("%pdf-1.7")));

    const auto consulta = [&](const QString &sql) {
        TLayoutDocumento comConsulta = lay_Lista();
        comConsulta.Consultas.append({QStringLiteral("qryExtra"), sql});
        return comConsulta.Gravar();
    };
    EXPECT_THROW(TLayoutDocumento::Ler(consulta(QStringLiteral("select 1 from RDB$DATABASE; delete from UVE_USUARIOS"))),
                 ESQLNaoPermitido);
    EXPECT_THROW(TLayoutDocumento::Ler(consulta(QStringLiteral("update UVE_USUARIOS set NOME = 'x'"))), ESQLNaoPermitido);

    auto dados = lay_Debitos(3);
    const auto comCampo = [](const QString &campo, const QString &dadosCampo) {
        TLayoutDocumento layout = lay_Lista();
        TComponenteLayout c = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 10, 5), campo);
        c.Dados = dadosCampo;
        layout.Bandas[2].Componentes.append(c);
        return layout;
    };
    TLayoutDocumento subSemDados = lay_Lista();
    subSemDados.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Itens"), 5).Banda.Dados = QStringLiteral("Itens");
    TLayoutDocumento expressaoErrada = lay_Lista();
    expressaoErrada.Bandas[2].Componentes.append(
        lay_Componente(TTipoComponente::Expressao, QStringLiteral("(1 + 2"), QRectF(0, 0, 10, 5)));
    const struct {
        const char *nome;
        TLayoutDocumento layout;
        QString mensagem;
    } casos[] = {
        {"campo que falta", comCampo(QStringLiteral("INEXISTENTE"), QString()),
         QStringLiteral("O campo INEXISTENTE do layout não existe nos dados principais.")},
        {"dados que faltam", comCampo(QStringLiteral("NOME"), QStringLiteral("qryCertidao")),
         QStringLiteral("O layout usa o conjunto de dados qryCertidao, que não foi entregue à impressão.")},
        {"sub-detalhe sem dados", subSemDados,
         QStringLiteral("O layout usa o conjunto de dados Itens, que não foi entregue à impressão.")},
        {"expressão errada", expressaoErrada, EParserError(1).Mensagem()},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TRelatorioLayout relatorio(caso.layout);
        relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
        const QString pdf = Arquivo(QStringLiteral("ruim.pdf"));
        try {
            relatorio.SalvarPDF(pdf);
            ADD_FAILURE() << "impresso";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), caso.mensagem);
        }
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// A measure that is no number, infinite or out of its range is refused when
// read, naming where it stands; so is a layout with more bands or
// components than any design holds.
TEST_F(Layouts, MedidasEQuantidadesForaDosLimites)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinito = std::numeric_limits<double>::infinity();
    const struct {
        const char *nome;
        std::function<void(TLayoutDocumento &)> alterar;
        QString onde;
    } casos[] = {
        {"largura nan", [&](TLayoutDocumento &l) { l.Bandas[2].Componentes[0].Caixa.setWidth(nan); },
         QStringLiteral("componente sem nome da banda Detalhe, atributo largura: \"nan\"")},
        {"altura infinita", [&](TLayoutDocumento &l) { l.Bandas[2].Componentes[0].Caixa.setHeight(infinito); },
         QStringLiteral("banda Detalhe, atributo altura: \"inf\"")},
        {"posição muito além da folha", [](TLayoutDocumento &l) { l.Bandas[2].Componentes[0].Caixa.moveLeft(-20000); },
         QStringLiteral("banda Detalhe, atributo x: \"-20000\"")},
        {"altura da banda nan", [&](TLayoutDocumento &l) { l.Bandas[2].Banda.Altura = nan; },
         QStringLiteral("em banda Detalhe, atributo altura")},
        {"fonte de tamanho zero", [](TLayoutDocumento &l) { l.Bandas[2].Componentes[0].Tamanho = 0; },
         QStringLiteral("banda Detalhe, atributo tamanho")},
        {"margem negativa", [](TLayoutDocumento &l) { l.Margens.setLeft(-1); },
         QStringLiteral("em página, atributo margemEsquerda")},
        {"página enorme", [](TLayoutDocumento &l) { l.Largura = 1e9; }, QStringLiteral("em página, atributo largura")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TLayoutDocumento layout = lay_Lista();
        caso.alterar(layout);
        try {
            TLayoutDocumento::Ler(layout.Gravar());
            ADD_FAILURE() << "aceito";
        } catch (const EKoltErro &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(caso.onde)) << erro.Mensagem().toStdString();
        }
    }

    // A component dragged a little past its band's left edge still reads.
    TLayoutDocumento foraDaBanda = lay_Lista();
    foraDaBanda.Bandas[2].Componentes[0].Caixa.moveLeft(-2);
    EXPECT_EQ(TLayoutDocumento::Ler(foraDaBanda.Gravar()).Bandas[2].Componentes[0].Caixa.left(), -2);

    TLayoutDocumento muitasBandas = lay_Lista();
    while (muitasBandas.Bandas.size() < TLayoutDocumento::LimiteBandas)
        muitasBandas.AdicionarBanda(TTipoBanda::Filha, QString(), 1);
    EXPECT_EQ(TLayoutDocumento::Ler(muitasBandas.Gravar()).Bandas.size(), TLayoutDocumento::LimiteBandas);
    muitasBandas.AdicionarBanda(TTipoBanda::Filha, QString(), 1);
    TLayoutDocumento muitosComponentes = lay_Lista();
    for (int i = 0; i < TLayoutDocumento::LimiteComponentes; ++i)
        muitosComponentes.Bandas[2].Componentes.append(muitosComponentes.Bandas[2].Componentes.first());
    const struct {
        const char *nome;
        QByteArray bytes;
        QString mensagem;
    } grandes[] = {
        {"bandas", muitasBandas.Gravar(),
         QStringLiteral("O layout tem bandas demais (mais de %1).").arg(TLayoutDocumento::LimiteBandas)},
        {"componentes", muitosComponentes.Gravar(),
         QStringLiteral("O layout tem componentes demais (mais de %1).").arg(TLayoutDocumento::LimiteComponentes)},
    };
    for (const auto &caso : grandes) {
        SCOPED_TRACE(caso.nome);
        try {
            TLayoutDocumento::Ler(caso.bytes);
            ADD_FAILURE() << "aceito";
        } catch (const EKoltErro &erro) {
            EXPECT_EQ(erro.Mensagem(), caso.mensagem);
        }
    }
}

// The preview runs the report once: repaints, thumbnails and the search use
// the pages of that run; printing from it is told to the caller.
TEST_F(Layouts, VisualizacaoNaoExecutaDeNovo)
{
    auto dados = lay_Debitos(60);
    TLayoutDocumento layout = lay_Lista();
    layout.Variaveis.append({QStringLiteral("CONTA"), QStringLiteral("1")});
    int chamadas = 0;
    TRelatorioLayout relatorio(layout);
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    relatorio.VariavelCalculada = [&](const QString &, const QString &) {
        ++chamadas;
        return QVariant(1);
    };
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(Arquivo(QStringLiteral("impresso.pdf")));
    TfrmVisualizarRelatorio janela(relatorio, impressora);
    janela.EscolherAoImprimir = false;   // the PDF printer was chosen before
    janela.show();
    const int depoisDeAbrir = chamadas;
    EXPECT_GT(depoisDeAbrir, 0);
    EXPECT_EQ(janela.QuantidadePaginas(), 3);
    EXPECT_EQ(janela.lstMiniaturas->count(), 3);
    janela.Visualizacao->updatePreview();
    janela.Visualizacao->setCurrentPage(2);
    EXPECT_TRUE(janela.Pesquisar(QStringLiteral("contribuinte 60")));
    EXPECT_EQ(janela.PaginaAtual(), 3);
    EXPECT_FALSE(janela.Impresso());
    janela.ImprimirClick();
    EXPECT_TRUE(janela.Impresso());
    EXPECT_EQ(chamadas, depoisDeAbrir);
    const QStringList impressas = PaginasDoPdf(Arquivo(QStringLiteral("impresso.pdf")));
    ASSERT_EQ(impressas.size(), 3);
    EXPECT_TRUE(impressas.at(2).contains(QStringLiteral("Contribuinte 60"))) << impressas.at(2).toStdString();
    janela.resize(1000, 700);
    janela.grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("visualizacao_layout.png")));
}

// The preview opens at the top of the first page, also after the window is
// sized again, and going to another page shows that page from its top.
TEST_F(Layouts, VisualizacaoAbreNoTopoDaPagina)
{
    auto dados = lay_Debitos(60);
    TRelatorioLayout relatorio(lay_Lista());
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(Arquivo(QStringLiteral("topo.pdf")));
    TfrmVisualizarRelatorio janela(relatorio, impressora);
    janela.resize(1000, 700);
    janela.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    auto *vista = janela.Visualizacao->findChild<QGraphicsView *>();
    ASSERT_NE(vista, nullptr);
    const auto topos = [vista] {
        QList<double> t;
        for (const QGraphicsItem *item : vista->scene()->items()) {
            if (!item->parentItem())
                t.append(item->sceneBoundingRect().top());
        }
        std::sort(t.begin(), t.end());
        return t;
    };
    const auto visivel = [vista] { return vista->mapToScene(vista->viewport()->rect()).boundingRect(); };
    ASSERT_EQ(topos().size(), 3);
    // The page is taller than the view at the page's width.
    ASSERT_LT(visivel().height(), topos().at(1) - topos().at(0));
    EXPECT_LE(visivel().top(), topos().at(0) + visivel().height() / 50);
    EXPECT_GT(visivel().bottom(), topos().at(0));
    // The window sized again (maximized, say): the page is fitted to the
    // new width and still shown from its top.
    janela.resize(1200, 900);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_LE(visivel().top(), topos().at(0) + visivel().height() / 50);
    EXPECT_GT(visivel().bottom(), topos().at(0));
    janela.IrParaPagina(2);
    EXPECT_EQ(janela.PaginaAtual(), 2);
    EXPECT_LE(visivel().top(), topos().at(1) + visivel().height() / 50);
    EXPECT_GT(visivel().bottom(), topos().at(1));
    EXPECT_GT(visivel().top(), topos().at(0)) << "page 2 shown from its top";
}

// The preview of a layout comes with no print dialog before it: its
// "Imprimir" lets the clerk choose where the pages go, a printer or a PDF
// file, so a machine without a printer still prints; a cancel prints
// nothing and says nothing.
TEST_F(Layouts, ImprimirDaVisualizacaoDeixaEscolherImpressoraOuPDF)
{
    auto dados = lay_Debitos(60);
    TRelatorioLayout relatorio(lay_Lista());
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 3);

    struct TCaso {
        const char *nome;
        bool escolhe;
    };
    for (const TCaso caso : {TCaso{"PDF escolhido", true}, TCaso{"cancelado", false}}) {
        SCOPED_TRACE(caso.nome);
        TDialogosTeste dialogos;
        const QString destino = Arquivo(QString::fromLatin1(caso.nome) + QStringLiteral(".pdf"));
        int escolhas = 0;
        TFabrica<IEscolhaImpressora>::RegistrarChamada([&](QPrinter &impressora, QWidget *) {
            ++escolhas;
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(destino);
            return caso.escolhe;
        });
        QuandoAbrir<TfrmVisualizarRelatorio>([](TfrmVisualizarRelatorio *previa) {
            previa->ImprimirClick();
            previa->accept();
        });
        TJanelasImpressaoQt janelas;
        EXPECT_EQ(janelas.Visualizar(paginas), caso.escolhe);
        TFabrica<IEscolhaImpressora>::Remover();
        EXPECT_EQ(escolhas, 1);
        EXPECT_TRUE(dialogos.mensagens.isEmpty())
            << (dialogos.mensagens.isEmpty() ? std::string() : dialogos.mensagens.first().texto.toStdString());
        if (caso.escolhe) {
            EXPECT_EQ(PaginasDoPdf(destino).size(), 3);
        }
    }
}

// A print without a dialog on a machine without any printer asks where to
// print instead of failing with "Não foi possível iniciar a impressão.".
TEST_F(Layouts, ImpressaoDiretaSemImpressoraPergunta)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "esta máquina tem impressoras";
    auto dados = lay_Debitos(5);
    TRelatorioLayout relatorio(lay_Lista());
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    const QString destino = Arquivo(QStringLiteral("direto.pdf"));
    bool aceita = false;
    TFabrica<IEscolhaImpressora>::RegistrarChamada([&](QPrinter &impressora, QWidget *) {
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(destino);
        return aceita;
    });
    TJanelasImpressaoQt janelas;
    EXPECT_FALSE(janelas.Imprimir(paginas, -1, 1));
    EXPECT_FALSE(QFile::exists(destino));
    aceita = true;
    EXPECT_TRUE(janelas.Imprimir(paginas, -1, 1));
    EXPECT_EQ(PaginasDoPdf(destino).size(), 1);
    TFabrica<IEscolhaImpressora>::Remover();
}

// ---- On the database

class LayoutsBanco : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        ASSERT_TRUE(TemQApplication());
        FInfoSalvo = Info;
        FAliasSalvo = BancoSQL.Alias;
        Info.ModuloExtenso = QStringLiteral("Dívida Ativa");
        Info.Titulo2 = QStringLiteral("Secretaria Municipal da Fazenda");
        Info.NomeUsuario = QStringLiteral("Maria da Conceição");
        Info.Cliente.ClienteExtenso = QStringLiteral("Prefeitura Municipal de Água Clara");
        BancoSQL.Alias = QStringLiteral("QELM2000_HOMOLOG");
        Banco().Executar(QStringLiteral("create table TX_LAYOUT (ID integer not null, NOME varchar(30))"));
        Banco().Executar(QStringLiteral("insert into TX_LAYOUT (ID, NOME) values (1, 'Ana')"));
        Banco().Executar(QStringLiteral("insert into TX_LAYOUT (ID, NOME) values (2, 'Bruno')"));
    }
    void TearDown() override
    {
        Info = FInfoSalvo;
        BancoSQL.Alias = FAliasSalvo;
        TesteBanco::TearDown();
    }

    TInfo FInfoSalvo;
    QString FAliasSalvo;
};

// A list built as a layout with the standard frame prints the same page
// texts as the report class over the same rows.
TEST_P(LayoutsBanco, MolduraPadraoIgualAoRelatorio)
{
    class TLinhas : public TQ_Padrao
    {
    public:
        TLinhas()
        {
            ReportTitle = QStringLiteral("Relatório de Conferência");
            NomeRelatorio.Caption = QStringLiteral("UVE - 999");
            ExibirTotalPaginas = true;
        }

    protected:
        void PrimeiroRegistro() override { FAtual = 0; }
        bool FimDosRegistros() const override { return FAtual >= 60; }
        void ProximoRegistro() override { ++FAtual; }
        double AlturaTitulosColunas() const override { return 6; }
        void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override
        {
            pagina.Texto(area, QStringLiteral("Descrição da linha"), FonteRelatorio(9, true));
        }
        double AlturaDetalhe() const override { return 5; }
        void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override
        {
            pagina.Texto(area, QStringLiteral("Linha %1").arg(FAtual + 1), FonteRelatorio(9));
        }

    private:
        int FAtual = 0;
    };

    TLinhas classe;
    classe.Preparar();
    const QList<QStringList> esperado = classe.TextosDasPaginas();
    ASSERT_EQ(esperado.size(), 2);

    auto linhas = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("N"), QMetaType::Int}});
    for (int i = 1; i <= 60; ++i)
        lay_Linha(*linhas, {i});
    TLayoutDocumento layout;
    TComponenteLayout titulo = lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Descrição da linha"), QRectF(0, 0, 190, 6));
    titulo.Negrito = true;
    layout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 6).Componentes.append(titulo);
    TComponenteLayout linha = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 190, 5), QStringLiteral("N"));
    linha.Mascara = QStringLiteral("Linha 0");
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5).Componentes.append(linha);
    AdicionarMolduraPadrao(layout, classe);

    TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), linhas.get());
    EXPECT_EQ(relatorio.PrepararPaginas().TextosDasPaginas(), esperado);
    EXPECT_TRUE(lay_Contem(esperado.at(1), QStringLiteral("Página: 2/2")));
    EXPECT_TRUE(lay_Contem(esperado.at(1), QStringLiteral("HOMOLOG ")));
}

// A layout's query runs read-only with its parameters from the data sets;
// a selectable routine that writes leaves nothing (rolled back on Firebird,
// refused by PostgreSQL).
TEST_P(LayoutsBanco, ConsultaSomenteLeitura)
{
    auto mestre = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("CODIGO"), QMetaType::Int}});
    lay_Linha(*mestre, {2});
    TLayoutDocumento layout;
    layout.Consultas.append({QStringLiteral("qryPessoa"), QStringLiteral("select NOME from TX_LAYOUT where ID = :CODIGO")});
    TComponenteLayout nome = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 50, 5), QStringLiteral("NOME"));
    nome.Dados = QStringLiteral("qryPessoa");
    layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5).Componentes.append(nome);
    TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
    relatorio.ConexaoConsultas = AliasPadrao;
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), mestre.get());
    EXPECT_EQ(relatorio.PrepararPaginas().TextosDasPaginas(), QList<QStringList>{{QStringLiteral("Bruno")}});

    if (Postgres()) {
        Banco().Executar(QStringLiteral(
            "create function grava_layout() returns integer as $$ "
            "begin insert into TX_LAYOUT (ID, NOME) values (99, 'x'); return 1; end $$ language plpgsql"));
    } else {
        Banco().Executar(QStringLiteral(
            "create procedure GRAVA_LAYOUT returns (R integer) as begin "
            "insert into TX_LAYOUT (ID, NOME) values (99, 'x'); R = 1; suspend; end"));
    }
    TLayoutDocumento grava;
    grava.Consultas.append({QStringLiteral("qryGrava"), Postgres() ? QStringLiteral("select grava_layout() as R")
                                                                    : QStringLiteral("select R from GRAVA_LAYOUT")});
    TComponenteLayout r = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 50, 5), QStringLiteral("R"));
    r.Dados = QStringLiteral("qryGrava");
    grava.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5).Componentes.append(r);
    TRelatorioLayout escritor(TLayoutDocumento::Ler(grava.Gravar()));
    escritor.ConexaoConsultas = AliasPadrao;
    if (Postgres())
        EXPECT_THROW(escritor.PrepararPaginas(), EBancoDados);
    else
        EXPECT_NO_THROW(escritor.PrepararPaginas());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from TX_LAYOUT")).toInt(), 2);
}

// A sub-detail over a layout's query whose parameter is the master's key
// (a stored layout without link fields) reads it again for every carnê:
// each carnê shows its own instalments, a carnê without any shows none.
// Read once, the first carnê's instalments printed under every carnê.
TEST_P(LayoutsBanco, SubDetalheRelidoPorCarne)
{
    Banco().Executar(QStringLiteral("create table TX_PARCELA (ID_CARNE integer not null, N integer not null, TEXTO varchar(40))"));
    for (const auto &[carne, n] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{1, 1}, std::pair{2, 2}, std::pair{2, 3}})
        Banco().Executar(QStringLiteral("insert into TX_PARCELA (ID_CARNE, N, TEXTO) values (%1, %2, 'Parcela %2 do carnê %1')")
                             .arg(carne)
                             .arg(n));
    auto carnes = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("ID"), QMetaType::Int},
                                                         {QStringLiteral("NOME"), QMetaType::QString}});
    for (int c = 1; c <= 3; ++c)
        lay_Linha(*carnes, {c, QStringLiteral("Carnê %1").arg(c)});

    TLayoutDocumento layout = lay_Carnes(8, 5);
    layout.Consultas.append({QStringLiteral("Parcelas"),
                             QStringLiteral("select TEXTO from TX_PARCELA where ID_CARNE = :ID order by N")});
    TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
    relatorio.ConexaoConsultas = AliasPadrao;
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), carnes.get());
    const QString pdf = QDir(PastaImagensTeste()).filePath(QStringLiteral("carnes_relidos_%1.pdf").arg(Postgres() ? "pg" : "fb"));
    relatorio.SalvarPDF(pdf);
    EXPECT_EQ(lay_LinhasDoPdf(pdf),
              (QStringList{QStringLiteral("Carnê 1"), QStringLiteral("Parcela 1 do carnê 1"), QStringLiteral("Parcela 2 do carnê 1"),
                           QStringLiteral("Carnê 2"), QStringLiteral("Parcela 1 do carnê 2"), QStringLiteral("Parcela 2 do carnê 2"),
                           QStringLiteral("Parcela 3 do carnê 2"), QStringLiteral("Carnê 3")}));
}

// A layout's query that hides a second statement behind a comment or a
// literal the server ends elsewhere (in the file a carriage return is
// written "&#13;") is refused when the layout is read, when the designer
// tries it and when the report runs: nothing deleted, no user blocked.
TEST_P(LayoutsBanco, ConsultasHostisRecusadas)
{
    PrepararTabelaHostil(Banco().Conexao(), 912);
    const QStringList antes = EstadoHostil(Banco().Conexao());
    for (const TTextoHostil &texto : TextosHostis()) {
        if (!texto.Escrita)
            continue;
        SCOPED_TRACE(texto.Nome);
        TLayoutDocumento layout;
        layout.Consultas.append({QStringLiteral("qryHostil"), texto.SQL});
        TComponenteLayout id = lay_Componente(TTipoComponente::Campo, QString(), QRectF(0, 0, 50, 5), QStringLiteral("ID"));
        id.Dados = QStringLiteral("qryHostil");
        layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5).Componentes.append(id);
        QByteArray arquivo = layout.Gravar();
        arquivo.replace("\r", "&#13;");
        if (texto.SQL.contains(u'\r')) {
            EXPECT_TRUE(arquivo.contains("&#13;"));
        }
        try {
            TRelatorioLayout relatorio(TLayoutDocumento::Ler(arquivo));
            relatorio.ConexaoConsultas = AliasPadrao;
            EXPECT_THROW(relatorio.PrepararPaginas(), EKoltErro);
        } catch (const EKoltErro &) {
            // Refused as the layout is read.
        }
        EXPECT_THROW(ValidacaoLayout::TestarConsulta(texto.SQL, {}, AliasPadrao, 10), EKoltErro);
        EXPECT_EQ(EstadoHostil(Banco().Conexao()), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, LayoutsBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// A carnê-like layout (boxes, texts of several sizes and colours, a tick
// box, an ellipse, a wrapped memo and the ITF bars) written as PDF and PNG
// under the build folder to look at; its texts are on the page.
TEST_F(Layouts, CarneDeExemplo)
{
    auto dados = lay_Dados(QStringLiteral("TB_Dados"), {{QStringLiteral("NOME"), QMetaType::QString},
                                                        {QStringLiteral("VALOR"), QMetaType::Double},
                                                        {QStringLiteral("PAGO"), QMetaType::QString},
                                                        {QStringLiteral("LINHA"), QMetaType::QString}});
    for (int i = 1; i <= 3; ++i)
        lay_Linha(*dados, {QStringLiteral("José da Silva Conceição"), 123.45 * i, i == 1 ? QStringLiteral("S") : QStringLiteral("N"),
                           QStringLiteral("3419179001010435100479102015000%1829107002600").arg(i)});

    TLayoutDocumento layout;
    layout.Titulo = QStringLiteral("Carnê de Parcelamento");
    layout.Variaveis.append({QStringLiteral("COD"), QStringLiteral("barra=TB_Dados->LINHA")});
    TBandaLayout &parcela = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Parcela"), 90);
    QList<TComponenteLayout> &c = parcela.Componentes;
    TComponenteLayout moldura = lay_Componente(TTipoComponente::Forma, QString(), QRectF(0, 0, 190, 85));
    moldura.Espessura = 0.4;
    c.append(moldura);
    TComponenteLayout faixa = lay_Componente(TTipoComponente::Rotulo, QStringLiteral("PREFEITURA MUNICIPAL DE ÁGUA CLARA"),
                                             QRectF(0, 0, 190, 9));
    faixa.Fundo = QColor(0, 70, 140);
    faixa.Cor = Qt::white;
    faixa.Negrito = true;
    faixa.Tamanho = 12;
    faixa.Alinhamento = Qt::AlignCenter;
    c.append(faixa);
    c.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Contribuinte"), QRectF(3, 11, 40, 4)));
    TComponenteLayout nome = lay_Componente(TTipoComponente::Campo, QString(), QRectF(3, 15, 120, 6), QStringLiteral("NOME"));
    nome.Tamanho = 11;
    c.append(nome);
    TComponenteLayout valor = lay_Componente(TTipoComponente::Campo, QString(), QRectF(130, 15, 55, 6), QStringLiteral("VALOR"));
    valor.Mascara = QStringLiteral("R$ #,##0.00");
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    valor.Tamanho = 12;
    valor.Negrito = true;
    c.append(valor);
    TComponenteLayout aviso = lay_Componente(TTipoComponente::Memo,
                                             QStringLiteral("Não receber após o vencimento. <i>Pagável em qualquer banco</i> "
                                                            "até a data indicada; depois dela, procure a prefeitura."),
                                             QRectF(3, 23, 120, 12));
    aviso.Rico = true;
    aviso.Tamanho = 8;
    c.append(aviso);
    TComponenteLayout pago = lay_Componente(TTipoComponente::CaixaMarcar, QString(), QRectF(130, 24, 5, 5), QStringLiteral("PAGO"));
    pago.ValorMarcado = QStringLiteral("S");
    c.append(pago);
    c.append(lay_Componente(TTipoComponente::Rotulo, QStringLiteral("Paga"), QRectF(137, 24, 20, 5)));
    TComponenteLayout selo = lay_Componente(TTipoComponente::Forma, QString(), QRectF(165, 24, 20, 12));
    selo.Forma = TPaginaRelatorio::TForma::Elipse;
    selo.Cor = Qt::darkRed;
    c.append(selo);
    TComponenteLayout linha = lay_Componente(TTipoComponente::Expressao, QStringLiteral("COD"), QRectF(3, 45, 180, 6));
    linha.Fonte = QStringLiteral("Courier New");
    linha.Tamanho = 10;
    c.append(linha);
    TComponenteLayout barras = lay_Componente(TTipoComponente::CodigoBarras, QString(), QRectF(3, 55, 103, 13));
    barras.LarguraFina = 0.33;
    c.append(barras);
    TComponenteLayout corte = lay_Componente(TTipoComponente::Forma, QString(), QRectF(0, 88, 190, 0));
    corte.Forma = TPaginaRelatorio::TForma::Linha;
    corte.Cor = Qt::gray;
    c.append(corte);

    TRelatorioLayout relatorio(TLayoutDocumento::Ler(layout.Gravar()));
    relatorio.AdicionarDados(QStringLiteral("TB_Dados"), dados.get());
    const TPaginasPreparadas paginas = relatorio.PrepararPaginas();
    ASSERT_EQ(paginas.Quantidade(), 1);
    EXPECT_TRUE(lay_Contem(paginas.TextosDasPaginas().at(0), QStringLiteral("R$ 370,35")));
    const QDir pasta(PastaImagensTeste());
    paginas.SalvarPDF(pasta.filePath(QStringLiteral("carne_exemplo.pdf")));
    EXPECT_TRUE(paginas.Imagem(0, 150).save(pasta.filePath(QStringLiteral("carne_exemplo.png"))));
    EXPECT_TRUE(TextoDoPdf(pasta.filePath(QStringLiteral("carne_exemplo.pdf"))).contains(QStringLiteral("José da Silva Conceição")));
}
