/*
 * Checks the text settings kept with a report layout, the counters of how often a report was
 * printed, and the user parameters asked for before printing. The ParametrosLayout tests only
 * parse strings and need no database. The counter tests call the update functions and read the row
 * back with SQL. The parameter tests pass "UserParN=" lines to ProcessaParametros, which fills a
 * one-row table with a field for each parameter; a scripted dialog records what it was shown and
 * can change or cancel it.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "ParametrosUsuario.h"
#include "RelatoriosEspecificos.h"

#include <gtest/gtest.h>

#include <QDateTime>

// ---- The PARAMETROS text

TEST(ParametrosLayout, SemTextoNaoHaParametrosNemTipoDeDocumento)
{
    const TParametrosLayout p = LerParametrosLayout(QString());
    EXPECT_TRUE(p.UserPar.isEmpty());
    // Missing is -1, because 0 is itself a type with a title, "Indefinido".
    EXPECT_EQ(p.TipoRel, -1);
    EXPECT_TRUE(p.MarcaDagua.isEmpty());
    EXPECT_TRUE(p.Tributos.isEmpty());
    EXPECT_EQ(p.Modulo, 0);
    EXPECT_EQ(p.FiltroRel, 0);
}

TEST(ParametrosLayout, LeAsChavesEOsParametrosNaOrdem)
{
    // Each line tests one rule: keys match in any case, as "marcadagua" does; a value keeps its
    // own semicolons; and UserPar entries stay in the order of the text, so number 9 comes before
    // number 1.
    const QString texto = QStringLiteral("TipoRel=12\r\n"
                                         "UserPar9=Assinante;Nome de quem assina;;C;40\r\n"
                                         "marcadagua=M10;20;300;400\r\n"
                                         "Tributos='01','02'\r\n"
                                         "Modulo=abc;Modulo=3\r\n"
                                         "UserPar1=Obs;Texto;;C;10;0;a;b;N;extra");
    const TParametrosLayout p = LerParametrosLayout(texto);
    EXPECT_EQ(p.TipoRel, 12);
    EXPECT_EQ(p.MarcaDagua, QStringLiteral("M10;20;300;400"));
    EXPECT_EQ(p.Tributos, QStringLiteral("'01','02'"));
    EXPECT_EQ(p.Modulo, 3) << "the first item of that name whose value is an integer counts";
    ASSERT_EQ(p.UserPar.size(), 2);
    EXPECT_EQ(p.UserPar[0].Nome, QStringLiteral("Assinante"));
    EXPECT_EQ(p.UserPar[1].Nome, QStringLiteral("Obs"));
    // The ninth part is the visibility, "N" here; the "extra" after it is ignored.
    EXPECT_FALSE(p.UserPar[1].Visivel);
    EXPECT_EQ(LerParametrosLayout(QStringLiteral("TipoRel=abc")).TipoRel, -1);
}

TEST(ParametrosLayout, UserParCurtoDeixaOsCamposQueFaltamVazios)
{
    // Only five of the nine parts are given. Missing numbers read as 0 and missing texts as empty,
    // but a missing visibility means visible.
    const TUserPar p = LerUserPar(QStringLiteral("Data;Data de referência;;D;10"));
    EXPECT_EQ(p.Tipo, QStringLiteral("D"));
    EXPECT_EQ(p.Tamanho, 10);
    EXPECT_EQ(p.Decimais, 0);
    EXPECT_TRUE(p.ValorDefault.isEmpty());
    EXPECT_TRUE(p.ValorAnterior.isEmpty());
    EXPECT_TRUE(p.Visivel);
}

TEST(ParametrosLayout, ValorComCaractereZeroSeparaNele)
{
    // Once the value holds a zero character, that becomes the separator, so the semicolon in the
    // first part belongs to the name. The empty string in between keeps the third part's place.
    const QString valor = QStringLiteral("Nome;com ponto e vírgula") + QChar(0) + QStringLiteral("Descrição") + QChar(0) +
                          QString() + QChar(0) + QStringLiteral("C") + QChar(0) + QStringLiteral("x");
    const TUserPar p = LerUserPar(valor);
    EXPECT_EQ(p.Nome, QStringLiteral("Nome;com ponto e vírgula"));
    EXPECT_EQ(p.Descricao, QStringLiteral("Descrição"));
    EXPECT_EQ(p.Tipo, QStringLiteral("C"));
    EXPECT_EQ(p.Tamanho, 0) << "a size that is not a number reads as 0";
}

TEST(ParametrosLayout, TitulosDosTipos)
{
    // The cases cover both ends of the range: -1 is a valid entry, 18 is the last title tried, and
    // 19 falls outside and gives an empty text.
    EXPECT_EQ(TituloTipoRelatorio(-1), QStringLiteral("Consulta"));
    EXPECT_EQ(TituloTipoRelatorio(0), QStringLiteral("Indefinido"));
    EXPECT_EQ(TituloTipoRelatorio(8), QStringLiteral("Guia de Quitação com Parcelas"));
    EXPECT_EQ(TituloTipoRelatorio(18), QStringLiteral("VASK - Folha de Rosto"));
    EXPECT_TRUE(TituloTipoRelatorio(19).isEmpty());
}

// ---- Print counters

class ContadoresRelatorio : public TesteBanco
{
};

TEST_P(ContadoresRelatorio, PrimeiraImpressaoCriaAsColunasEConta)
{
    struct Caso {
        const char *nome;
        const char *tabela;
        const char *insercao;
        // Both counter functions share this signature, so one loop tests the two tables.
        bool (*contar)(int);
        bool comUsuarios;
    };
    const Caso casos[] = {
        {"layout", "UVE_RELATORIOS_ESPECIFICOS",
         "insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, DESCRICAO) values (7, 'KOLT', 'Guia')",
         AtualizarContador, true},
        {"relatorio do monitor", "UVE_RELATORIOS",
         "insert into UVE_RELATORIOS (CODIGO, MODULO, DESCRICAO) values (7, 'KOLT', 'Monitor')", AtualizarContadorRel,
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString tabela = QLatin1String(c.tabela);
        // Confirms that the column is absent beforehand, so finding it later proves that the
        // counting call created it.
        ASSERT_FALSE(ExisteCampo(AliasPadrao, tabela, QStringLiteral("NUMERO_IMPRESSAO")));
        Banco().Executar(QLatin1String(c.insercao));

        EXPECT_TRUE(c.contar(7));

        EXPECT_TRUE(ExisteCampo(AliasPadrao, tabela, QStringLiteral("ULTIMA_IMPRESSAO")));
        // Only the layout table gets the users column; for the other table its absence is checked.
        EXPECT_EQ(ExisteCampo(AliasPadrao, tabela, QStringLiteral("XML_USUARIOS")), c.comUsuarios);
        // The two tables name their key differently, so the queries below are built from this
        // choice.
        const QString chave = c.comUsuarios ? QStringLiteral("REFERENCIAL") : QStringLiteral("CODIGO");
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO_IMPRESSAO from %1 where %2 = 7").arg(tabela, chave)).toInt(), 1);
        const QDateTime impressao =
            Banco().Valor(QStringLiteral("select ULTIMA_IMPRESSAO from %1 where %2 = 7").arg(tabela, chave)).toDateTime();
        // Allows two minutes either way, since the time is stored before ServerNow() is asked
        // again.
        EXPECT_LT(qAbs(impressao.secsTo(ServerNow())), 120) << impressao.toString().toStdString();

        // The columns exist by now, so this covers the plain update: the count goes from 1 to 2.
        c.contar(7);
        EXPECT_EQ(Banco().Valor(QStringLiteral("select NUMERO_IMPRESSAO from %1 where %2 = 7").arg(tabela, chave)).toInt(), 2);
    }
}

TEST_P(ContadoresRelatorio, FalhaQuePersisteChegaAoChamador)
{
    // Without the table the columns cannot be made: the second try fails
    // and says so.
    Banco().Executar(QStringLiteral("drop table UVE_RELATORIOS"));
    EXPECT_THROW(AtualizarContadorRel(1), EBancoDados);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ContadoresRelatorio, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

// ---- User parameters

class ParametrosUsuario : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Info.Competencia.clear();
        // A fixed working date makes the default of a date parameter predictable.
        Info.Data = QDate(2026, 3, 15);
        // The rows are copied before FAlterar changes them, so FLinhas shows what the dialog was
        // opened with. Each test steers the outcome through FAlterar and FConfirmar.
        FJanelas.Dialogo = [this](QList<TLinhaParametroUsuario> &linhas) {
            ++FDialogos;
            FLinhas = linhas;
            if (FAlterar)
                FAlterar(linhas);
            return FConfirmar;
        };
        // The wrapper refers to FJanelas by reference, so the registration must be removed in
        // TearDown while the fixture still exists.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // Only the parameter dialog, scripted.
    struct TJanelasParametros : IJanelasImpressao {
        std::function<bool(QList<TLinhaParametroUsuario> &)> Dialogo;
        bool ParametrosUsuario(QList<TLinhaParametroUsuario> &linhas) override { return Dialogo(linhas); }
    };

    TJanelasParametros FJanelas;
    TInfo FInfo;
    int FDialogos = 0;
    bool FConfirmar = true;
    std::function<void(QList<TLinhaParametroUsuario> &)> FAlterar;
    QList<TLinhaParametroUsuario> FLinhas;
};

TEST_P(ParametrosUsuario, CadaTipoChegaNaTabelaComSeuCampo)
{
    // A variable of type M containing 150, for the case that names E_TAXA in its third part.
    Banco().Executar(QStringLiteral("insert into UVE_VARIAVEIS (ID_VARIAVEL, MODULO, VARIAVEL, CONTEUDO, DESCRICAO, "
                                    "COMPETENCIA, TIPO, TAMANHO) values (1, 'KOLT', 'E_TAXA', '150', 'Taxa', '', 'M', 0)"));
    struct Caso {
        const char *nome;
        const char *linha;
        QMetaType::Type tipo;
        QVariant valor;
        const char *formato;
    };
    // The date set in SetUp at midnight, expected when a date has no default or only the blank
    // mask.
    const QDateTime hoje(QDate(2026, 3, 15), QTime(0, 0));
    // Each line goes through the parser, the scripted dialog and the table. For example, "1234,5"
    // with two decimals becomes the double 1234.5 shown as ",0.00", while a number without
    // decimals becomes an integer field. A previous value beats the default, so "Maria;José" gives
    // José. A variable found in the database sets both type and value: E_TAXA yields the integer
    // 150, although the line says C with a default of 99.
    const Caso casos[] = {
        {"texto curto", "UserPar1=P;Nome;;C;40;0;Maria", QMetaType::QString, QStringLiteral("Maria"), ""},
        {"texto de 256 é memo", "UserPar1=P;Obs;;C;256", QMetaType::QString, QStringLiteral(""), ""},
        {"data sem padrão", "UserPar1=P;Data;;D;10", QMetaType::QDateTime, hoje, ""},
        {"data com a máscara vazia", "UserPar1=P;Data;;D;10;0;  /  /    ", QMetaType::QDateTime, hoje, ""},
        {"data com padrão", "UserPar1=P;Data;;D;10;0;01/02/2025", QMetaType::QDateTime,
         QDateTime(QDate(2025, 2, 1), QTime(0, 0)), ""},
        {"lógico sim", "UserPar1=P;Ok;;L;1;0;S", QMetaType::QString, QStringLiteral("S"), ""},
        {"lógico sem padrão", "UserPar1=P;Ok;;L;1", QMetaType::QString, QStringLiteral("N"), ""},
        {"número com 2 decimais", "UserPar1=P;Valor;;N;10;2;1234,5", QMetaType::Double, 1234.5, ",0.00"},
        {"número sem decimais", "UserPar1=P;Qtd;;N;5;0;7", QMetaType::Int, 7, ""},
        {"M sem padrão começa em 0", "UserPar1=P;Qtd;;M;5", QMetaType::Int, 0, ""},
        {"variável do tipo M", "UserPar1=P;Taxa;E_TAXA;C;10;2;99", QMetaType::Int, 150, ""},
        {"variável ausente perde o padrão", "UserPar1=P;Taxa;NADA;C;10;0;99", QMetaType::QString,
         QStringLiteral("P;Taxa;NADA;C;10;0;99"), ""},
        {"valor anterior vence o padrão", "UserPar1=P;Nome;;C;40;0;Maria;José", QMetaType::QString,
         QStringLiteral("José"), ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados tabela(QStringLiteral("Tb_ParamUser"));
        // The TipoRel line is there to be skipped: only UserPar lines may become fields, hence the
        // single field expected next.
        ASSERT_TRUE(ProcessaParametros({QStringLiteral("TipoRel=1"), QString::fromUtf8(c.linha)}, tabela, false));
        ASSERT_EQ(tabela.Campos().size(), 1);
        EXPECT_EQ(tabela.Campo(QStringLiteral("P")).Tipo, c.tipo);
        EXPECT_EQ(tabela.Campo(QStringLiteral("P")).FormatoExibicao, QLatin1String(c.formato));
        EXPECT_EQ(tabela.Quantidade(), 1);
        EXPECT_EQ(tabela.Valor(QStringLiteral("P")), c.valor);
    }
    // Each case has a visible parameter, so each one opened the dialog exactly once.
    EXPECT_EQ(FDialogos, int(std::size(casos)));
}

TEST_P(ParametrosUsuario, DialogoSoComParametroVisivel)
{
    // Both lines fill the ninth part, one with "N" and one with "oculto", and both count as
    // hidden.
    const QStringList ocultos{QStringLiteral("UserPar1=A;Um;;C;10;0;x;;N"), QStringLiteral("UserPar2=B;Um;;N;5;0;3;;oculto")};
    TConjuntoDados tabela;
    ASSERT_TRUE(ProcessaParametros(ocultos, tabela, false));
    EXPECT_EQ(FDialogos, 0);
    EXPECT_EQ(tabela.Valor(QStringLiteral("A")).toString(), QStringLiteral("x"));
    EXPECT_EQ(tabela.Valor(QStringLiteral("B")).toInt(), 3);

    // Two rows with the same caption keep each its own visibility; what the
    // clerk types reaches the table.
    FAlterar = [](QList<TLinhaParametroUsuario> &linhas) { linhas[1].Valor = QStringLiteral("digitado"); };
    // The hidden row is handed to the dialog too, which makes C the row at index 1 that FAlterar
    // changes.
    ASSERT_TRUE(ProcessaParametros({ocultos[0], QStringLiteral("UserPar3=C;Um;;C;10")}, tabela, false));
    EXPECT_EQ(FDialogos, 1);
    ASSERT_EQ(FLinhas.size(), 2);
    EXPECT_FALSE(FLinhas[0].Visivel);
    EXPECT_TRUE(FLinhas[1].Visivel);
    EXPECT_EQ(tabela.Valor(QStringLiteral("C")).toString(), QStringLiteral("digitado"));
    FAlterar = nullptr;

    // LoadOnly fills without asking.
    ASSERT_TRUE(ProcessaParametros({QStringLiteral("UserPar3=C;Um;;C;10;0;pronto")}, tabela, true));
    // Still 1 from the earlier call: C is visible, but loading only must not ask.
    EXPECT_EQ(FDialogos, 1);
    EXPECT_EQ(tabela.Valor(QStringLiteral("C")).toString(), QStringLiteral("pronto"));

    // Cancelled: false, closed and without fields.
    FConfirmar = false;
    EXPECT_FALSE(ProcessaParametros({QStringLiteral("UserPar3=C;Um;;C;10")}, tabela, false));
    // The table was filled by the call before, so this shows that a cancel also clears earlier
    // contents.
    EXPECT_FALSE(tabela.Ativo());
    EXPECT_TRUE(tabela.Campos().isEmpty());
}

TEST_P(ParametrosUsuario, TipoDesconhecidoEhErroClaro)
{
    TConjuntoDados tabela;
    try {
        // The valid parameter comes first, so the error arises after one line was accepted; the
        // checks at the end make sure no half-built table remains.
        ProcessaParametros({QStringLiteral("UserPar1=A;Um;;C;10"), QStringLiteral("UserPar2=Z;Outro;;X;10")}, tabela, true);
        FAIL() << "no error";
    } catch (const EKoltErro &e) {
        // The message must quote the name of the faulty parameter, so whoever maintains the layout
        // can find it.
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("\"Z\""))) << e.Mensagem().toStdString();
    }
    EXPECT_FALSE(tabela.Ativo());
    EXPECT_TRUE(tabela.Campos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ParametrosUsuario, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
