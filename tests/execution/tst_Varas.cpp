// The courts and their staff on both servers: the two lists a court's edit
// keeps, the refusals of the status toggle, a removed stored link that only
// the save deletes, the court and its links saved and deleted as one unit.

#include "Varas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

namespace {

class Varas : public TesteBancoDividas
{
protected:
    void Membro(int id, const QString &ativo = QStringLiteral("S"))
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES (ID_PROCURADOR, NOME, ATIVO, NR_OAB, UF_OAB) "
                                   "values (:ID, :NOME, :ATIVO, '1234', 'SP')"),
                    {{QStringLiteral("ID"), id}, {QStringLiteral("NOME"), QStringLiteral("Membro %1").arg(id)},
                     {QStringLiteral("ATIVO"), ativo}});
    }
    void Vinculo(int procurador, int vara, int st)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                   "values (:P, :V, :S)"),
                    {{QStringLiteral("P"), procurador}, {QStringLiteral("V"), vara}, {QStringLiteral("S"), st}});
    }
    // A stored court 500 (number 5) with members 1 (active) and 2 (inactive
    // in the court); 3 active and unlinked, 4 inactive and unlinked.
    void VaraComEquipe()
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, ID_MUNICIPIO, NR_VARA, ST_VARA, NR_ENDERECO) "
                                   "values (500, 0, '3550308', 5, 1, 10)"),
                    {});
        Membro(1);
        Membro(2, QStringLiteral("N"));
        Membro(3);
        Membro(4, QStringLiteral("N"));
        Vinculo(1, 500, 1);
        Vinculo(2, 500, 0);
    }
    TVara Lida(int id)
    {
        TVara vara;
        vara.Id = id;
        vara.Municipio = QStringLiteral("3550308");
        vara.Numero = QStringLiteral("5");
        return vara;
    }
    int Vinculos(int vara)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_PROCURADORES_VARAS where ID_VARA = :V"),
                             {{QStringLiteral("V"), vara}})
            .toInt();
    }
    static int Indice(const QList<TProcuradorVara> &lista, int procurador)
    {
        for (int i = 0; i < lista.size(); ++i)
            if (lista.at(i).Procurador == procurador)
                return i;
        return -1;
    }
};

// Linked members stay on the court's list whatever their own flag; only
// active unlinked ones are free. The last stored active member cannot be
// inactivated, even beside a member just added; a new link cannot be
// toggled before it is saved.
TEST_P(Varas, ListasEAlternancia)
{
    VaraComEquipe();
    TEquipeVara equipe;
    ASSERT_TRUE(equipe.Carregar(500));
    ASSERT_EQ(equipe.DaVara().size(), 2);
    EXPECT_EQ(equipe.DaVara().at(Indice(equipe.DaVara(), 2)).Ativo, QStringLiteral("0"));
    ASSERT_EQ(equipe.Livres().size(), 1);
    EXPECT_EQ(equipe.Livres().at(0).Procurador, 3);

    equipe.Livres()[0].Adicionar = true;
    equipe.AdicionarMarcados();
    EXPECT_TRUE(equipe.Livres().isEmpty());
    EXPECT_THROW(equipe.AdicionarMarcados(), ERecusa);

    const auto unico = Lancado<ERecusa>([&] { equipe.AlternarAtivo(Indice(equipe.DaVara(), 1)); });
    ASSERT_TRUE(unico.has_value());
    EXPECT_EQ(unico->Mensagem(), QStringLiteral("Procurador não pode ser inativado por ser o único procurador ativo na vara "
                                                "selecionada"));
    EXPECT_EQ(equipe.DaVara().at(Indice(equipe.DaVara(), 1)).Ativo, QStringLiteral("1"));
    EXPECT_THROW(equipe.AlternarAtivo(Indice(equipe.DaVara(), 3)), ERecusa);

    // With member 2 active again, member 1 may go; then 2 may not.
    equipe.AlternarAtivo(Indice(equipe.DaVara(), 2));
    equipe.AlternarAtivo(Indice(equipe.DaVara(), 1));
    EXPECT_EQ(equipe.DaVara().at(Indice(equipe.DaVara(), 1)).Ativo, QStringLiteral("0"));
    EXPECT_THROW(equipe.AlternarAtivo(Indice(equipe.DaVara(), 2)), ERecusa);

    GravarVara(Lida(500), equipe, false);
    EXPECT_EQ(InteirosSQL(AliasPadrao, QStringLiteral("select ST_PROCURADOR_VARA from KOLT_PROCURADORES_VARAS "
                                                      "where ID_VARA = 500 order by ID_PROCURADOR"),
                          {}),
              (QList<int>{0, 1, 1}));
}

// A stored link removed in an edit stays stored until the save; the save
// deletes it. A member named by a process of the court is not removed.
TEST_P(Varas, RemocaoSoNaGravacao)
{
    VaraComEquipe();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_VARA, ID_PROCURADOR) values (9501, 0, 500, 1)"),
                {});
    {
        TEquipeVara cancelada;
        cancelada.Carregar(500);
        EXPECT_THROW(cancelada.Remover(Indice(cancelada.DaVara(), 1)), ERecusa);
        cancelada.Remover(Indice(cancelada.DaVara(), 2));
        EXPECT_EQ(cancelada.DaVara().size(), 1);
        EXPECT_FALSE(cancelada.PodeRemover());
    }
    EXPECT_EQ(Vinculos(500), 2);

    TEquipeVara equipe;
    equipe.Carregar(500);
    equipe.Remover(Indice(equipe.DaVara(), 2));
    GravarVara(Lida(500), equipe, false);
    EXPECT_EQ(Vinculos(500), 1);
}

// The save's checks in order, the house number kept only when whole, and
// one unit: a link that cannot be deleted leaves the court as it was.
TEST_P(Varas, GravacaoEmUmaUnidade)
{
    Membro(1);
    TEquipeVara equipe;
    const int id = NovaVaraId();
    EXPECT_EQ(NovaVaraId(), id + 1);
    ASSERT_TRUE(equipe.Carregar(id));

    struct TCaso {
        const char *nome;
        QString numero, municipio;
        bool comEquipe;
        QString mensagem;
    };
    for (const TCaso &caso : {TCaso{"sem número", QString(), QStringLiteral("3550308"), true,
                                    QStringLiteral("Necessário preencher < Nº da Vara > !")},
                              TCaso{"sem município", QStringLiteral("7"), QString(), true,
                                    QStringLiteral("Necessário preencher < Município / Comarca > !")},
                              TCaso{"sem equipe", QStringLiteral("7"), QStringLiteral("3550308"), false,
                                    QStringLiteral("Necessário ao menos 1 Procurador por Vara !")}}) {
        SCOPED_TRACE(caso.nome);
        TVara vara;
        vara.Id = id;
        vara.Numero = caso.numero;
        vara.Municipio = caso.municipio;
        TEquipeVara vazia;
        if (caso.comEquipe) {
            vazia.Carregar(id);
            vazia.Livres()[0].Adicionar = true;
            vazia.AdicionarMarcados();
        }
        const auto recusa = Lancado<ERecusa>([&] { GravarVara(vara, vazia, true); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), caso.mensagem);
    }

    TVara vara;
    vara.Id = id;
    vara.Numero = QStringLiteral("7");
    vara.Municipio = QStringLiteral("3550308");
    vara.NumeroEndereco = QStringLiteral("12A");
    equipe.Livres()[0].Adicionar = true;
    equipe.AdicionarMarcados();
    GravarVara(vara, equipe, true);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select NR_ENDERECO from KOLT_VARAS where ID_VARA = :V"),
                            {{QStringLiteral("V"), id}})
                  .toInt(),
              -1);
    EXPECT_EQ(Vinculos(id), 1);

    // Member 2 joins and member 1 is removed; meanwhile a process of the
    // court names member 1: nothing of the edit is written.
    Membro(2);
    TEquipeVara edicao;
    edicao.Carregar(id);
    edicao.Livres()[Indice(edicao.Livres(), 2)].Adicionar = true;
    edicao.AdicionarMarcados();
    edicao.Remover(Indice(edicao.DaVara(), 1));
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, ID_VARA, ID_PROCURADOR) values (9502, 0, :V, 1)"),
                {{QStringLiteral("V"), id}});
    vara.Numero = QStringLiteral("8");
    EXPECT_THROW(GravarVara(vara, edicao, false), ERecusa);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select NR_VARA from KOLT_VARAS where ID_VARA = :V"),
                            {{QStringLiteral("V"), id}})
                  .toInt(),
              7);
    EXPECT_EQ(Vinculos(id), 1);

    // A court with processes is kept; without, it goes with its links.
    EXPECT_THROW(ExcluirVara(id), ERecusa);
    Banco().Executar(QStringLiteral("delete from KOLT_EXECUCAO where ID_EXECUCAO = 9502"));
    ExcluirVara(id);
    EXPECT_EQ(Vinculos(id), 0);
    EXPECT_EQ(ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_VARAS where ID_VARA = :V"),
                            {{QStringLiteral("V"), id}})
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(Servidores, Varas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
