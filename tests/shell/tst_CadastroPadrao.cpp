// The logic of the register windows without a database: the column
// expressions offered to the filter composer, the macros of the list
// statement and the audit texts.

#include "CadastroPadrao.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

TEST(CadastroPadrao, ExpressaoDaColunaNoFiltro)
{
    const QString juncao = QStringLiteral("select a.id, b.nome as descricao from TIPOS a join PESSOAS b on b.id = a.id");
    const QString linhas = QStringLiteral("SELECT\r\n  T.ID,\r\n  T.TAXA * 2 As DOBRO,\r\n  T.NOME\r\nFROM TIPOS T");
    struct Caso
    {
        const char *nome;
        QString sql;
        QString campo;
        QString esperado;
    };
    const Caso casos[] = {
        {"qualificado", juncao, QStringLiteral("id"), QStringLiteral("A.ID")},
        {"apelido de outra coluna", juncao, QStringLiteral("DESCRICAO"), QStringLiteral("B.NOME")},
        {"todas de uma tabela", QStringLiteral("select a.* from TIPOS a"), QStringLiteral("NOME"),
         QStringLiteral("A.NOME")},
        {"todas sem tabela", QStringLiteral("select * from TIPOS"), QStringLiteral("NOME"), QStringLiteral("NOME")},
        {"coluna simples", QStringLiteral("select ID, NOME from TIPOS"), QStringLiteral("NOME"),
         QStringLiteral("NOME")},
        {"a primeira qualificada vence", QStringLiteral("select a.nome, b.nome as outro from A a, B b"),
         QStringLiteral("NOME"), QStringLiteral("A.NOME")},
        {"nome dentro de outro nome", QStringLiteral("select a.idade, b.id from A a, B b"), QStringLiteral("ID"),
         QStringLiteral("B.ID")},
        {"quebras de linha e expressão com apelido", linhas, QStringLiteral("DOBRO"), QStringLiteral("T.TAXA*2")},
        {"coluna que a lista não tem", QStringLiteral("select ID from TIPOS"), QStringLiteral("NOME"),
         QStringLiteral("NOME")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(ExpressaoColunaFiltro(c.sql, c.campo), c.esperado);
    }
}

// The macros become program-written conditions; what the clerk typed goes
// only into bound values, and a "%" inside quotes is left alone.
TEST(CadastroPadrao, MacrosDaLista)
{
    TMacrosSQL macros;
    const QString sql = QStringLiteral("select * from TIPOS where %pesquisa and %ativos and %Filtro and X like '%abc'");
    EXPECT_EQ(macros.Expandir(sql), QStringLiteral("select * from TIPOS where 0=0 and 0=0 and 0=0 and X like '%abc'"));

    DefinirMacroPesquisa(macros, QStringLiteral("t.NOME"), QStringLiteral("d'água; drop"));
    DefinirMacroAtivos(macros, QStringLiteral("ATIVO"), QStringLiteral("0,1"));
    macros.Definir(QStringLiteral("FILTRO"), QStringLiteral("T.TAXA > 1"));
    const QString expandido = macros.Expandir(sql);
    EXPECT_EQ(expandido, QStringLiteral("select * from TIPOS where UPPER(t.NOME) like cast(:PESQUISA_TEXTO as "
                                        "varchar(1000)) escape '\\' and ATIVO in (:STATUS_0, :STATUS_1) and "
                                        "T.TAXA > 1 and X like '%abc'"));
    const auto valores = macros.Valores();
    EXPECT_EQ(valores.value(QStringLiteral("PESQUISA_TEXTO")).toString(), QStringLiteral("%D'ÁGUA; DROP%"));
    EXPECT_EQ(valores.value(QStringLiteral("STATUS_1")).toInt(), 1);

    DefinirMacroPesquisa(macros, QStringLiteral("NOME"), QString());
    EXPECT_EQ(macros.Condicao(QStringLiteral("pesquisa")), QStringLiteral("0=0"));
    EXPECT_THROW(DefinirMacroAtivos(macros, QStringLiteral("ATIVO"), QStringLiteral("1) or (1=1")), EErroConversao);
    EXPECT_THROW(DefinirMacroPesquisa(macros, QStringLiteral("NOME) or (1"), QStringLiteral("x")), ENomeSQLInvalido);
}

TEST(CadastroPadrao, TextosDeAuditoria)
{
    TTextosAuditoria textos;
    textos.Padroes(QStringLiteral("Tipos"));
    EXPECT_EQ(textos.GravouCriacao(QStringLiteral("15")),
              QStringLiteral("Formulário: Tipos || Gravou a criação do novo registro de identificação: 15"));
    EXPECT_EQ(textos.AntesInserir(), QStringLiteral("Formulário: Tipos || Criar o novo registro"));
    EXPECT_EQ(textos.CancelouCriacao(), QStringLiteral("Formulário: Tipos || Cancelou a criação do novo registro"));
    EXPECT_EQ(textos.Imprimiu(), QStringLiteral("Formulário: Tipos || Imprimiu Tipos"));

    textos.Editar = QStringLiteral("o tipo");
    textos.Campo = QStringLiteral("Nome");
    EXPECT_EQ(textos.AntesEditar(QStringLiteral("3")), QStringLiteral("Formulário: Tipos || Editar o tipo de identificação: 3"))
        << "sem valor, o campo não entra";
    textos.Valor = QStringLiteral("BETA");
    EXPECT_EQ(textos.GravouAlteracao(QStringLiteral("3")),
              QStringLiteral("Formulário: Tipos || Gravou a alteração do tipo de identificação: 3, Nome: BETA"));
    EXPECT_EQ(textos.CancelouAlteracao(QStringLiteral("3")),
              QStringLiteral("Formulário: Tipos || Cancelou a alteração do tipo de identificação: 3, Nome: BETA"));
}

// A required field: an empty text, a real number 0 and the date 0 count as
// empty; a whole number 0 is a value.
TEST(CadastroPadrao, CamposObrigatorios)
{
    TConjuntoDados dados(QStringLiteral("cdsObrigatorios"));
    const auto campo = [&dados](const char *nome, QMetaType::Type tipo) {
        TCampo c;
        c.Nome = QString::fromLatin1(nome);
        c.Tipo = tipo;
        c.Obrigatorio = true;
        dados.AdicionarCampo(c);
    };
    campo("ORDEM", QMetaType::Int);
    campo("NOME", QMetaType::QString);
    campo("TAXA", QMetaType::Double);
    campo("INICIO", QMetaType::QDateTime);
    dados.CriarDados();
    dados.Adicionar();
    dados.DefinirValor(QStringLiteral("ORDEM"), 0);
    dados.DefinirValor(QStringLiteral("NOME"), QString());
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 1);
    dados.DefinirValor(QStringLiteral("NOME"), QStringLiteral("A"));
    dados.DefinirValor(QStringLiteral("TAXA"), 0.0);
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 2);
    EXPECT_TRUE(dados.Valor(QStringLiteral("TAXA")).isNull()) << "o zero vira nulo";
    dados.DefinirValor(QStringLiteral("TAXA"), 0.5);
    dados.DefinirValor(QStringLiteral("INICIO"), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(CampoObrigatorioFaltando(dados), 3);
    dados.DefinirValor(QStringLiteral("INICIO"), QDateTime(QDate(2024, 5, 2), QTime(0, 0)));
    EXPECT_EQ(CampoObrigatorioFaltando(dados), -1);
    EXPECT_EQ(dados.Valor(QStringLiteral("ORDEM")).toInt(), 0);
}
