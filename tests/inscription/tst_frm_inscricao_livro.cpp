// The book inscription window as a clerk uses it: the years with the book
// chosen in each row's cell, the checks before the list, the list under the
// dictionary filter, and a run whose close is refused, whose failures are
// listed and whose final message is shown.

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "EditoresGrade.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "ParametroTeste.h"
#include "ServicosDicionario.h"
#include "frm_inscricao_livro.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {
namespace janela_livro_teste {

const QDate Hoje(2024, 5, 20);

// Debts of the IPTU module without book, books of a model of two records
// per page and three pages.
class JanelaInscricaoLivro : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication());
        // Without the model a new database ships: these cases number their own.
        Banco().Executar(QStringLiteral("delete from KOLT_MODELO_LIVROS"));
        FInfo = Info;
        Info.Data = Hoje;   // the server's date at login
        Info.UsaRojPessoa = true;
        Info.Codigo_Usuario = 7;
        Info.NomeComputador = QStringLiteral("ESTACAO-1");
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Ana = Dados->Pessoa(QStringLiteral("Ana"));
        Modelo = Dados->ModeloLivro(1, 2, 1, 3);
        for (const auto &[codigo, valor] : {std::pair{"AGRUPCDA", "N"}, {"FOLHAINI", "2"}, {"INSCLVEA", "N"},
                                            {"PAGGRADE", "300"}})
            GravarParametroTeste(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
    }
    void TearDown() override
    {
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }
    int Livro(int referencial, int ano, const QString &composicao = QStringLiteral("U"))
    {
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO, "
                                        "DESCRICAO, COMPOSICAO) values (%1, %1, %2, 'A', %3, 'D', 'Livro', '%4')")
                             .arg(referencial)
                             .arg(ano)
                             .arg(Modelo)
                             .arg(composicao));
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, 'IPTU')").arg(referencial));
        return referencial;
    }
    int Divida(int ano, const QString &origem = QStringLiteral("01"))
    {
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Devedor = Ana;
        d.Inscricao = origem;
        const int divida = Dados->Divida(d, 100);
        Dados->AlterarDivida(divida, QStringLiteral("D045"), QString::number(ano));
        Dados->AlterarDivida(divida, QStringLiteral("D028"), QVariant(QMetaType::fromType<QString>()));
        return divida;
    }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }
    void Retratar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
    std::unique_ptr<Tfrm_inscricao_livro> Abrir()
    {
        auto janela = std::make_unique<Tfrm_inscricao_livro>();
        janela->resize(1000, 600);
        janela->show();
        QCoreApplication::processEvents();
        return janela;
    }

    std::unique_ptr<TDadosTeste> Dados;
    int Ana = 0;
    int Modelo = 0;
    TInfo FInfo;
};

// A debt without its year: the support message, and the window closes.
TEST_P(JanelaInscricaoLivro, AnoZeroFecha)
{
    Divida(0);
    TDialogosTeste dialogos;
    auto *janela = new Tfrm_inscricao_livro;
    QPointer<Tfrm_inscricao_livro> vigia(janela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atribuir livro ao ano da dívida"));
    EXPECT_EQ(dialogos.mensagens.first().texto,
              QStringLiteral("Há inscrições sem o ano da dívida preenchido.\rFavor contatar o Suporte para continuar."));
    EXPECT_TRUE(vigia.isNull() || !vigia->isVisible());
    delete vigia.data();
}

// The years: each row's cell offers its year's books and those of several
// exercises; the checks of "&Avançar", a future date asked about.
TEST_P(JanelaInscricaoLivro, AnosEAvanco)
{
    Divida(2019);
    Divida(2021);
    Livro(1, 2019);
    Livro(2, 2021);
    Livro(3, 2030, QStringLiteral("V"));
    TDialogosTeste dialogos;
    auto janela = Abrir();
    ASSERT_EQ(janela->Anos()->rowCount(), 2);
    EXPECT_TRUE(janela->btnAvancar->isEnabled());
    TEditoresGrade *editores = EditoresDaGrade(*janela->grdAnos);
    const QAbstractItemModel *anos = janela->grdAnos->model();
    const auto itens = [&](int linha) {
        QList<int> livros;
        for (const TItemLista &item : editores->ItensCelula(anos->index(linha, 1)))
            livros.append(item.Codigo.toInt());
        return livros;
    };
    EXPECT_EQ(itens(0), (QList<int>{1, 3}));
    EXPECT_EQ(itens(1), (QList<int>{2, 3}));
    EXPECT_EQ(janela->cbLivroTodos->count(), 2);   // empty, and the book of several exercises

    struct Caso
    {
        const char *nome;
        QString exercicio;
        QDate data;
        QString aviso;
    };
    const QDate hoje = Hoje;
    const Caso casos[] = {
        {"sem exercício", QString(), hoje, QStringLiteral("Exercício da Inscrição não preenchido!")},
        {"sem data", QStringLiteral("2024"), QDate(), QStringLiteral("Data de Inscrição não preenchida!")},
        {"ano sem livro", QStringLiteral("2024"), hoje, QStringLiteral("É necessário selecionar livro para todos os anos!")},
    };
    janela->EscolherLivro(2019, 1);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.mensagens.clear();
        janela->edExercicio->setText(c.exercicio);
        MostrarDataNoCampo(janela->edData, c.data);
        janela->btnAvancar->click();
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Avançar"));
        EXPECT_EQ(dialogos.mensagens.first().texto, c.aviso);
        EXPECT_EQ(janela->pgPaginas->currentIndex(), 0);
    }
    Retratar(*janela, QStringLiteral("frm_inscricao_livro_anos"));

    // One book for every year, then a date in the future: "Não" stays,
    // "Sim" goes on to the list.
    dialogos.mensagens.clear();
    janela->cbLivroTodos->setCurrentIndex(1);
    emit janela->cbLivroTodos->activated(1);
    EXPECT_EQ(anos->index(1, 1).data(Qt::EditRole).toInt(), 3);
    EXPECT_EQ(janela->grdAnos->TextoExibido(anos->index(1, 1)), QStringLiteral("3 - Modelo: 1 - Ano: 2030 - Livro"));
    MostrarDataNoCampo(janela->edData, hoje.addDays(3));
    for (const bool sim : {false, true}) {
        dialogos.respostas.enqueue(sim);
        janela->btnAvancar->click();
        EXPECT_EQ(janela->pgPaginas->currentIndex(), sim ? 1 : 0);
    }
    EXPECT_EQ(dialogos.perguntas,
              QStringList(2, QStringLiteral("Data de Inscrição é maior que a data atual. Deseja Continuar?")));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(janela->Dividas()->Quantidade(), 2);
    EXPECT_TRUE(janela->lbCabecalho->text().startsWith(QStringLiteral("Módulo: IPTU    Exercício: 2024    Data de Inscrição: ")));
}

// The run over the selected debts: two years in their own books, closing
// refused meanwhile, a debt gone since the listing listed as not inscribed
// and shown in the log window; the list is read again.
TEST_P(JanelaInscricaoLivro, ExecucaoComFalha)
{
    const int a = Divida(2019, QStringLiteral("01"));
    const int b = Divida(2021, QStringLiteral("02"));
    const int c = Divida(2019, QStringLiteral("03"));
    Livro(1, 2019);
    Livro(2, 2021);
    TDialogosTeste dialogos;
    auto janela = Abrir();
    janela->EscolherLivro(2019, 1);
    janela->EscolherLivro(2021, 2);
    janela->btnAvancar->click();
    ASSERT_EQ(janela->pgPaginas->currentIndex(), 1);
    ASSERT_EQ(janela->grdDividas->model()->rowCount(), 3);
    EXPECT_TRUE(janela->btnInscrever->isEnabled());
    Retratar(*janela, QStringLiteral("frm_inscricao_livro_dividas"));

    // Nothing selected.
    janela->btnInscrever->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Selecione ao menos uma dívida para inscrever."));
    dialogos.mensagens.clear();

    janela->grdDividas->selectAll();
    Banco().Executar(QStringLiteral("delete from KOLT_LDIVIDA where D000 = %1").arg(c));
    bool fechou = false;
    bool painel = false;
    QObject::connect(janela->pbContador, &QProgressBar::valueChanged, janela.get(), [&] {
        painel = janela->pnContador->isVisible() && !janela->pnBotoes->isEnabled();
        fechou = fechou || janela->close();
    });
    dialogos.respostas.enqueue(true);   // "Deseja visualizar o log das inscrições?"
    janela->btnInscrever->click();
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(painel);
    ASSERT_GE(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Fechar Formulário"));
    EXPECT_EQ(dialogos.mensagens.first().texto,
              QStringLiteral("Não é possível fechar, há inscrição de dívidas em livro em andamento."));
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_TRUE(dialogos.perguntas.first().startsWith(QStringLiteral("3 dívida(s) processada(s).\rInicio: ")));
    EXPECT_TRUE(dialogos.perguntas.first().endsWith(
        QStringLiteral("1 dívida(s) não inscrita(s) por erro.\rDeseja visualizar o log das inscrições?")));
    // The refused debt is listed with its reason.
    ASSERT_EQ(dialogos.alertas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().titulo, QStringLiteral("Dívidas não inscritas em livro"));
    ASSERT_EQ(dialogos.alertas.first().linhas.size(), 1);
    EXPECT_EQ(dialogos.alertas.first().linhas.first().value(0).toString(), QString::number(c));
    EXPECT_FALSE(dialogos.alertas.first().linhas.first().value(1).toString().isEmpty());
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(a)).toInt(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(b)).toInt(), 2);
    EXPECT_FALSE(janela->pnContador->isVisible());
    EXPECT_TRUE(janela->pnBotoes->isEnabled());
    // Read again: the debt gone is gone, and the others, in their own
    // year's books now, are not listed again.
    EXPECT_EQ(janela->grdDividas->model()->rowCount(), 0);
    EXPECT_TRUE(janela->isVisible());
}

// The dictionary filter: its condition and its row limit, the limit kept
// inside while the list is read a page at a time; all debts inscribed go
// back to the years.
TEST_P(JanelaInscricaoLivro, FiltroComLimiteEPaginas)
{
    GravarParametroTeste(QStringLiteral("KOLT"), QStringLiteral("PAGGRADE"), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        Divida(2019, QStringLiteral("0%1").arg(i));
    Livro(1, 2019, QStringLiteral("V"));
    TDialogosTeste dialogos;
    auto janela = Abrir();
    janela->EscolherLivro(2019, 1);
    janela->btnAvancar->click();
    ASSERT_EQ(janela->pgPaginas->currentIndex(), 1);
    TFabrica<IDialogoFiltro>::RegistrarChamada([](TConstrutorDeFiltro &construtor) {
        construtor.LinhaRetornoSQL = QStringLiteral("a.D019 <> '00'");
        construtor.LinhaApres = construtor.LinhaRetornoSQL;
        construtor.Limite = 2;
        construtor.AcaoBotao = 1;
    });
    janela->btnFiltrar->click();
    TFabrica<IDialogoFiltro>::Remover();
    janela->Dividas()->LerTodas();
    EXPECT_EQ(janela->Dividas()->rowCount(), 2);

    janela->chkTodas->setChecked(true);
    dialogos.botoes.enqueue(IDialogos::mrSimParaTodos);
    janela->btnInscrever->click();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Log"));
    EXPECT_TRUE(dialogos.mensagens.first().texto.startsWith(QStringLiteral("2 dívida(s) processada(s).")));
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA where D005 > 0")), 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA where D005 > 0 and D019 = '00'")), 0);
    EXPECT_EQ(janela->pgPaginas->currentIndex(), 0);
    EXPECT_EQ(janela->Anos()->rowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servidores, JanelaInscricaoLivro, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace janela_livro_teste
} // namespace
