// The plain form of the person picker (natural persons of the technical
// register) and the condition both forms take, offscreen on both servers.

#include "BancoTeste.h"

#include "AssociaPessoa.h"
#include "ConjuntoDados.h"
#include "GradeKolt.h"
#include "JanelaModalTeste.h"

#include <QDir>
#include <QPushButton>

namespace {

// Runs TAssociaPessoa up to its modal list and acts inside it through QuandoAbrir, which has to be
// called before Executar because Executar returns only when the list is closed. SetRH picks the
// form: false lists natural persons from DRYX_PESSOAS, true the employees of
// HUL_CADASTRO_FUNCIONARIOS.
class AssociaPessoaSimples : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only; without this
        // check the inserts would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(TemQApplication()) << "as janelas precisam de uma QApplication";
        // Person 13 is inserted first, so the order 10, 11, 13 must come from the list's own
        // sorting. P002 tells natural persons ('001') from legal ones ('002'), which keeps 12 out.
        // DRYX_PESSOAS is created here, while the employees' table must already exist.
        for (const char *sql : {
                 "create table DRYX_PESSOAS (P000 integer not null primary key, P001 varchar(60), "
                 "P002 varchar(3), P003 varchar(14), P004 varchar(16))",
                 "insert into DRYX_PESSOAS values (13, 'CARLA', '001', null, '99')",
                 "insert into DRYX_PESSOAS values (10, 'ANA D''ÁVILA', '001', '52998224725', '1234')",
                 "insert into DRYX_PESSOAS values (12, 'EMPRESA LTDA', '002', null, null)",
                 "insert into DRYX_PESSOAS values (11, 'BRUNO', '001', '11144477735', null)",
                 "insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001) values (7, 'ANA FUNCIONÁRIA')",
                 "insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001) values (8, 'BRUNO FUNCIONÁRIO')",
             })
            Banco().Executar(QString::fromUtf8(sql));
    }

    // The codes the list offers, in its order, and the current one.
    static QList<int> Codigos(const TF_SelecionaPessoa &lista)
    {
        QList<int> codigos;
        // Reads through model indexes and doesn't move the current row, so Atual still sees the
        // preselected person afterwards.
        for (int linha = 0; linha < lista.Qu_Pessoas->rowCount(); ++linha)
            codigos.append(lista.Qu_Pessoas->index(linha, lista.Qu_Pessoas->IndiceCampo(QStringLiteral("CODIGO")))
                               .data()
                               .toInt());
        return codigos;
    }
    static int Atual(TF_SelecionaPessoa &lista)
    {
        // Valor reads the current row, so a row has to be chosen for the code to say anything
        // about the preselection.
        EXPECT_TRUE(lista.LinhaEscolhida());
        return lista.Qu_Pessoas->Valor(QStringLiteral("CODIGO")).toInt();
    }
};

// With RH false: the natural persons by code, the given code preselected;
// the choice gives code and name, a cancel keeps them.
TEST_P(AssociaPessoaSimples, ListaPessoasFisicas)
{
    TAssociaPessoa associa;
    associa.SetRH(false);
    associa.SetTitulo(QStringLiteral("Selecione a pessoa"));
    associa.SetCodigo(11);
    QuandoAbrir<TF_SelecionaPessoa>([this](TF_SelecionaPessoa *lista) {
        // QuandoAbrir waits for the base type, which the employees' form derives from, so the cast
        // tells which of the two has opened.
        EXPECT_EQ(qobject_cast<TF_SelecionaPessoaRH *>(lista), nullptr);
        EXPECT_EQ(lista->windowTitle(), QStringLiteral("Selecione a pessoa"));
        EXPECT_EQ(Codigos(*lista), (QList<int>{10, 11, 13}));   // not the legal person 12
        EXPECT_EQ(Atual(*lista), 11);
        EXPECT_EQ(lista->dxDBGrid1->currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("BRUNO"));
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        EXPECT_TRUE(lista->grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/seleciona_pessoa_%1.png")
                                           .arg(Postgres() ? QStringLiteral("postgres") : QStringLiteral("firebird"))));
        // Leaves the preselected 11 for the first row, person 10, so the result can't simply be
        // the code that was passed in.
        lista->dxDBGrid1->setCurrentIndex(lista->dxDBGrid1->model()->index(0, 1));
        lista->BT_Ok->click();
    });
    EXPECT_TRUE(associa.Executar());
    EXPECT_EQ(associa.Codigo(), 10);
    EXPECT_EQ(associa.Nome(), QStringLiteral("ANA D'ÁVILA"));

    QuandoAbrir<TF_SelecionaPessoa>([](TF_SelecionaPessoa *lista) {
        // The same object runs again: its last choice, 10, is now preselected and no longer the 11
        // set at the start.
        EXPECT_EQ(Atual(*lista), 10);
        // Row 2 is person 13. Cancelling there must not carry that person over.
        lista->dxDBGrid1->setCurrentIndex(lista->dxDBGrid1->model()->index(2, 1));
        lista->BT_Cancelar->click();
    });
    EXPECT_FALSE(associa.Executar());
    EXPECT_EQ(associa.Codigo(), 10);
    EXPECT_EQ(associa.Nome(), QStringLiteral("ANA D'ÁVILA"));
}

// The caller's condition narrows either list, only with FiltraResultados.
TEST_P(AssociaPessoaSimples, FiltroDoChamador)
{
    struct Caso {
        const char *nome;
        bool rh;
        const char *filtro;
        bool filtra;
        QList<int> codigos;
    };
    // The condition is written in the columns of the form's own table, P001 for persons and C000
    // for employees. With the flag, "P001 like 'B%'" keeps 11 out of 10, 11 and 13; without it the
    // same text has no effect.
    for (const Caso &c : {Caso{"pessoas filtradas", false, "P001 like 'B%'", true, {11}},
                          Caso{"pessoas sem aplicar", false, "P001 like 'B%'", false, {10, 11, 13}},
                          Caso{"funcionários filtrados", true, "C000 = 8", true, {8}},
                          Caso{"funcionários sem aplicar", true, "C000 = 8", false, {7, 8}}}) {
        SCOPED_TRACE(c.nome);
        TAssociaPessoa associa;
        associa.SetRH(c.rh);
        associa.SetFiltro(QString::fromUtf8(c.filtro));
        associa.SetFiltraResultados(c.filtra);
        QList<int> vistos;
        QuandoAbrir<TF_SelecionaPessoa>([&vistos, &c](TF_SelecionaPessoa *lista) {
            EXPECT_EQ(qobject_cast<TF_SelecionaPessoaRH *>(lista) != nullptr, c.rh);
            // Only collected here and compared after Executar, when the list has closed.
            vistos = Codigos(*lista);
            lista->BT_Cancelar->click();
        });
        EXPECT_FALSE(associa.Executar());
        EXPECT_EQ(vistos, c.codigos);
        // No code was set and the list was cancelled, so the code is still -1.
        EXPECT_EQ(associa.Codigo(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AssociaPessoaSimples, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
