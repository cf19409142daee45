/*
 * Exercises the phone list's data class without its window, once for each server in
 * ServidoresDeTeste. An entry goes through Salvar, with std::nullopt to add it or with the
 * original entry to edit that one, and the outcome is read back from the list, the table and the
 * audit lines. The flag given to the constructor is the right to manage, which Salvar and Excluir
 * enforce themselves. The tests open the list before using it, and again after changing its table
 * by direct SQL where the list must see the change.
 */
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "EscritorioTeste.h"
#include "Excecoes.h"
#include "ListaTelefonica.h"
#include "QReport1_ListaL.h"

#include <gtest/gtest.h>

namespace {

// Local is always "Fazenda", a value the expected audit lines repeat. The arguments left out stay
// empty strings, which is how the validation cases express a missing number.
TTelefone listatst_Entrada(const QString &nome, const QString &telefone, const QString &ramal = QString(),
                           const QString &celular = QString())
{
    TTelefone t;
    t.Nome = nome;
    t.Telefone = telefone;
    t.Ramal = ramal;
    t.Celular = celular;
    t.Local = QStringLiteral("Fazenda");
    return t;
}

// Gives the names in list order, so comparing them also checks the sorting. It walks the list to
// its end, so a caller must position it again before using Atual or Excluir.
QStringList listatst_Nomes(TListaTelefonica &lista)
{
    QStringList nomes;
    for (lista.Lista->Primeiro(); !lista.Lista->Fim(); lista.Lista->Proximo())
        nomes.append(lista.Lista->Valor(QStringLiteral("NOME")).toString());
    return nomes;
}

} // namespace

class ListaTelefonica : public TesteBanco
{
protected:
    TInfoGuardado info;
};

// A save needs a number and a name: a refused entry shows every missing
// condition in one box and stores nothing.
TEST_P(ListaTelefonica, ValidacaoMostraAsDuasMensagensNumaCaixa)
{
    TListaTelefonica lista(true);
    lista.Abrir();
    // Compared character by character, line breaks and wording included: a change to the message
    // in the list needs the same change here.
    const QString semNumero = QStringLiteral("É obrigatório o preenchimento de \npelo o menos um dos campos abaixo:"
                                             "\n\nTelefone, Ramal ou Celular");
    const QString semNome = QStringLiteral("Nome não preenchido!");
    struct Caso {
        const char *nome;
        TTelefone entrada;
        QString mensagem;   // empty: saved
    };
    // The cases cover each condition alone and both together. A name or number made only of spaces
    // counts as missing, and when both are missing the number's message comes first, joined to the
    // other by one line break.
    const Caso casos[] = {
        {"só celular e nome", listatst_Entrada(QStringLiteral("Ana"), QString(), QString(), QStringLiteral("9999")),
         QString()},
        {"só nome", listatst_Entrada(QStringLiteral("Bia"), QStringLiteral("   ")), semNumero},
        {"telefone sem nome", listatst_Entrada(QStringLiteral(" "), QStringLiteral("3333")), semNome},
        {"nem um nem outro", listatst_Entrada(QString(), QString()), semNumero + u'\n' + semNome},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new object for each case, so the expected size of 1 never includes the box of an
        // earlier case.
        TDialogosTeste dialogos;
        EXPECT_EQ(lista.Salvar(c.entrada, std::nullopt), c.mensagem.isEmpty());
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos.mensagens.isEmpty());
        } else {
            ASSERT_EQ(dialogos.mensagens.size(), 1);
            EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Validar Campos"));
            EXPECT_EQ(dialogos.mensagens[0].texto, c.mensagem);
        }
    }
    // Of the four entries only "só celular e nome" was accepted, so one row.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TELEFONES")).toInt(), 1);
}

// Adding, editing and deleting: each audited under the manage key with the
// entry's values; an edit keeps the card text; after a save the list stands
// on the first entry of that name; only the chosen one of two identical
// entries goes away.
TEST_P(ListaTelefonica, IncluiEditaExcluiEAudita)
{
    TListaTelefonica lista(true);
    lista.Abrir();
    TDialogosTeste dialogos;
    ASSERT_TRUE(lista.Salvar(listatst_Entrada(QStringLiteral("Carla"), QStringLiteral("3333-1000"),
                                              QStringLiteral("210")),
                             std::nullopt));
    // The card text is written by SQL because listatst_Entrada does not fill it. No where clause
    // is needed: Carla is still the only row.
    Banco().Executar(QStringLiteral("update UVE_TELEFONES set CARTAO = 'Cartão da Carla'"));
    ASSERT_TRUE(lista.Salvar(listatst_Entrada(QStringLiteral("Bruno"), QStringLiteral("3333-2000")), std::nullopt));
    // Two identical entries on purpose: later an edit and a delete must each touch only one of
    // them.
    ASSERT_TRUE(lista.Salvar(listatst_Entrada(QStringLiteral("Bruno"), QStringLiteral("3333-2000")), std::nullopt));
    EXPECT_EQ(listatst_Nomes(lista), QStringList({"Bruno", "Bruno", "Carla"}));

    lista.Lista->Localizar(QStringLiteral("NOME"), QStringLiteral("Carla"));
    // A copy from before the change. Salvar receives it next to the new values, as the name itself
    // changes and could not be used to find the row.
    const TTelefone original = lista.Atual();
    TTelefone alterada = original;
    // The apostrophe would break SQL put together without quoting, and the accented letters must
    // survive both the table and the audit line.
    alterada.Nome = QStringLiteral("Bruna's ção");
    alterada.Celular = QStringLiteral("9888");
    ASSERT_TRUE(lista.Salvar(alterada, original));
    EXPECT_EQ(lista.Lista->Linha(), 0);   // the first row named "Bruna's ção"... which sorts first
    EXPECT_EQ(lista.Atual().Nome, QStringLiteral("Bruna's ção"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select CARTAO from UVE_TELEFONES where NOME = 'Bruna''s ção'")).toString(),
              QStringLiteral("Cartão da Carla"));

    // Saving one of two entries of the same name stands on the first.
    lista.Lista->IrPara(2);
    // Rows count from 0 and the order is now "Bruna's ção", "Bruno", "Bruno", so row 2 is the
    // second Bruno. After the save the list stands on row 1, the first of that name.
    ASSERT_EQ(lista.Atual().Nome, QStringLiteral("Bruno"));
    TTelefone bruno = lista.Atual();
    TTelefone brunoNovo = bruno;
    brunoNovo.Ramal = QStringLiteral("300");
    ASSERT_TRUE(lista.Salvar(brunoNovo, bruno));
    EXPECT_EQ(lista.Lista->Linha(), 1);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TELEFONES where NOME = 'Bruno'")).toInt(), 2);
    // Both rows matched the original values in every column, yet only one may take the new
    // extension.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TELEFONES where RAMAL = '300'")).toInt(), 1);

    // Deleting (the window asks first): audited, only the current entry.
    Banco().Executar(QStringLiteral("update UVE_TELEFONES set RAMAL = NULL"));
    // With the extensions cleared the two Brunos are identical again, which the delete needs. The
    // update bypassed the list, so it is opened again to load the new values.
    lista.Abrir();
    lista.Lista->IrPara(1);
    EXPECT_TRUE(lista.PodeExcluir());
    EXPECT_TRUE(lista.Excluir());
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    EXPECT_EQ(listatst_Nomes(lista), QStringList({"Bruna's ção", "Bruno"}));

    const auto linhas = LinhasAuditoriaEscritorio();
    // Three additions, two edits and one deletion, in that order: index 0 is Carla's addition, 3
    // her edit and 5 the deletion.
    ASSERT_EQ(linhas.size(), 6);
    for (const auto &linha : linhas)
        EXPECT_EQ(linha.first, QStringLiteral("UVE_GERI_RAMAIS"));
    // Empty values still keep their place in the text, so "Celular" is followed by two spaces
    // before the dash.
    EXPECT_EQ(linhas[0].second, QStringLiteral("Incluiu telefone número 3333-1000 - Ramal 210 - Celular  - Nome "
                                               "Carla - Local Fazenda"));
    EXPECT_EQ(linhas[3].second, QStringLiteral("Editou telefone número 3333-1000 - Ramal 210 - Celular 9888 - Nome "
                                               "Bruna's ção - Local Fazenda"));
    EXPECT_EQ(linhas[5].second, QStringLiteral("Excluiu telefone número 3333-2000 - Ramal  - Celular  - Nome "
                                               "Bruno - Local Fazenda"));
}

// Without UVE_GERI_RAMAIS nothing is written, whatever the window shows.
TEST_P(ListaTelefonica, SemDireitoDeGerirNadaEGravado)
{
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, TELEFONE) values ('Davi', '1234')"));
    TListaTelefonica lista(false);
    lista.Abrir();
    TDialogosTeste dialogos;
    // A "yes" is waiting, so a question could not be what stops the deletion: the refusal has to
    // come from the missing right.
    dialogos.respostas.enqueue(true);
    // The entry has a name and a number and would pass validation. A missing right raises
    // EKoltErro, while an invalid entry only makes Salvar return false.
    EXPECT_THROW(lista.Salvar(listatst_Entrada(QStringLiteral("Eva"), QStringLiteral("1")), std::nullopt),
                 EKoltErro);
    EXPECT_THROW(lista.Excluir(), EKoltErro);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_TELEFONES")).toInt(), 1);
    EXPECT_TRUE(LinhasAuditoriaEscritorio().isEmpty());
}

// The filter composer's condition narrows the list; an empty one lists
// every entry again. The printed list follows the filtered list.
TEST_P(ListaTelefonica, FiltroEImpressao)
{
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, LOCAL, TELEFONE) values ('Davi', 'Obras', '1')"));
    Banco().Executar(QStringLiteral("insert into UVE_TELEFONES (NOME, LOCAL, RAMAL) values ('Ana', 'Fazenda', '22')"));
    TListaTelefonica lista(false);
    // The condition comes without the word "where" and leaves only Davi out of the two rows.
    lista.Abrir(QStringLiteral("LOCAL = 'Obras'"));
    EXPECT_TRUE(lista.FiltroAtivo());
    EXPECT_EQ(listatst_Nomes(lista), QStringList({"Davi"}));

    TQReport1_ListaL relatorio;
    relatorio.DataSet = lista.Lista;
    relatorio.Preparar();
    EXPECT_EQ(relatorio.RegistrosImpressos(), 1);
    // value(0) gives an empty list when the report has no page, so the checks below fail instead
    // of reading out of range.
    const QStringList textos = relatorio.TextosDasPaginas().value(0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Davi")));
    EXPECT_TRUE(textos.contains(QStringLiteral("E-Mail")));
    EXPECT_TRUE(textos.contains(QStringLiteral("QReport1_Lista")));
    EXPECT_FALSE(textos.contains(QStringLiteral("Ana")));

    lista.Abrir(QString());
    EXPECT_FALSE(lista.FiltroAtivo());
    EXPECT_EQ(listatst_Nomes(lista), QStringList({"Ana", "Davi"}));
}

// An older table without the phone, mobile and card columns gets them when
// the window opens; a second opening changes nothing.
TEST_P(ListaTelefonica, EsquemaAcrescentaAsColunasQueFaltam)
{
    Banco().Executar(QStringLiteral("drop table UVE_TELEFONES"));
    Banco().Executar(QStringLiteral("create table UVE_TELEFONES (NOME char(40), LOCAL char(40), RAMAL char(20), "
                                    "EMAIL char(60))"));
    // Called twice in a row: the second call finds the columns already there and must not try to
    // add them again.
    TListaTelefonica::AjustarEsquema();
    TListaTelefonica::AjustarEsquema();
    for (const char *coluna : {"TELEFONE", "CELULAR", "CARTAO"})
        EXPECT_TRUE(ExisteCampo(AliasPadrao, QStringLiteral("UVE_TELEFONES"), QString::fromLatin1(coluna))) << coluna;
    TListaTelefonica lista(true);
    lista.Abrir();
    TDialogosTeste dialogos;
    // Saving an entry shows that the added columns can be written to, and not merely that they
    // exist.
    EXPECT_TRUE(lista.Salvar(listatst_Entrada(QStringLiteral("Ana"), QStringLiteral("1")), std::nullopt));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ListaTelefonica, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
