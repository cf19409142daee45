/*
 * Exercises the rules behind the management of print layouts. The plain tests call the functions
 * that choose the options of a row and merge its parameter lines. The fixture's cases write rows
 * into UVE_RELATORIOS_ESPECIFICOS, act through TGerenciaLayouts or AbrirListaLayouts, and read the
 * layout and audit tables back with their own SQL. They share the global Info, which decides the
 * user and the module, so it is set before a case and put back after it. The cases that count or
 * number rows rely on the layout table being emptied first.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "GerenciaLayouts.h"
#include "Info.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"

#include <gtest/gtest.h>

TEST(OpcoesLayout, SeguemALinhaSelecionada)
{
    // Input and expected result stand in one row; linhas says whether the list has a selection at
    // all. Without one the kind is ignored: the first case is a certificate, yet tipoVisivel is
    // false.
    struct Caso
    {
        const char *nome;
        bool linhas;
        int st, tipo;
        bool copiar;
        QString ativacao;
        bool tipoVisivel;
    } casos[] = {
        {"empty list", false, 1, TipoLayoutCertidao, false, QStringLiteral("Inativar"), false},
        {"inactive certificate", true, 0, TipoLayoutCertidao, true, QStringLiteral("Reativar"), true},
        {"active carnê", true, 1, 2, true, QStringLiteral("Inativar"), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TOpcoesLayout o = OpcoesLayout(c.linhas, c.st, c.tipo);
        EXPECT_EQ(o.Copiar, c.copiar);
        EXPECT_EQ(o.TextoAtivacao, c.ativacao);
        EXPECT_EQ(o.DefinirTipoVisivel, c.tipoVisivel);
        // DefinirTipo needs no column of its own because it follows linhas alone. In the carnê
        // case it is true although DefinirTipoVisivel is false.
        EXPECT_EQ(o.DefinirTipo, c.linhas);
    }
}

TEST(ParametrosLayout, EditorDevolveUserParSemPerderOResto)
{
    const QStringList parametros{QStringLiteral("UserPar1=Antigo;Velho;;C;10;0;"), QStringLiteral("TipoRel=4"),
                                 QStringLiteral("Tributos='IP','IS'")};
    const QStringList userPar{QStringLiteral("UserPar1=Novo;Novo;;C;10;0;"), QStringLiteral("UserPar2=Dt;Data;;D;10;0;")};
    // The editor's lines come first, then the stored lines that are not UserPar, in their old
    // order. The stored "UserPar1=Antigo" is dropped, not kept beside its replacement, so two plus
    // three lines give four.
    EXPECT_EQ(MesclarParametros(userPar, parametros),
              (QStringList{userPar[0], userPar[1], QStringLiteral("TipoRel=4"), QStringLiteral("Tributos='IP','IS'")}));
    // Every parameter removed in the editor: the other lines stay.
    EXPECT_EQ(MesclarParametros({}, parametros), (QStringList{parametros[1], parametros[2]}));

    // Two TipoRel lines (one with blanks and another case) leave one, last.
    EXPECT_EQ(DefinirTipoRel({QStringLiteral("TipoRel=1"), QStringLiteral("marcadagua="),
                              QStringLiteral(" tiporel =2")}, 9),
              (QStringList{QStringLiteral("marcadagua="), QStringLiteral("TipoRel=9")}));

    EXPECT_TRUE(TributoMarcado(QStringLiteral("IP"), QStringLiteral("'IP','IS'")));
    EXPECT_FALSE(TributoMarcado(QStringLiteral("TX"), QStringLiteral("'IP','IS'")));
    // A null list marks no tribute.
    EXPECT_FALSE(TributoMarcado(QStringLiteral("IP"), QString()));
}

// Gives each case a database with no layouts and a known user: number 12, without administrator
// rights. Layout, Auditoria and Parametros go straight to the tables, so preparing and checking a
// case does not depend on the saving code it tests.
class GerenciaLayouts : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        // Copied after the base set-up and before the changes below, so that TearDown hands the
        // base the same Info its SetUp left.
        FInfo = Info;
        Info.Codigo_Usuario = 12;
        Info.SysAdmin = false;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBanco::TearDown();
    }
    // The activity is text, placed without quotes, so that a case can pass "null" as well as a
    // number. The other texts go between quotes as they are and must hold no apostrophe. The last
    // arg call fills %4 and %5 in one pass, so a percent mark followed by a digit in the
    // description is not taken for a placeholder.
    void Layout(int id, const QString &descricao, int tipo = 2, const QString &st = QStringLiteral("1"),
                const QString &modulo = QStringLiteral("KOLT"))
    {
        Banco().Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                        "ST_RELATORIO) values (%1, '%2', %3, '%4', %5)")
                             .arg(id).arg(modulo).arg(tipo).arg(descricao, st));
    }
    // Opens the list for kind 2 only and keeps the order of the dataset, so comparing the result
    // checks the sorting as well as the filter.
    QStringList Descricoes(bool exibirInativos)
    {
        TConjuntoDados lista(QStringLiteral("Qu_Relatorios"));
        AbrirListaLayouts(lista, 2, exibirInativos);
        QStringList descricoes;
        for (int i = 0; i < lista.Quantidade(); ++i) {
            lista.IrPara(i);
            descricoes << lista.Valor(QStringLiteral("DESCRICAO")).toString();
        }
        return descricoes;
    }
    // Reads the whole table as "key|occurrence", in the order of REFERENCIAL. An expected list
    // must therefore name each line the case caused, in the order of writing.
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select CHAVE_DO_ACESSO, OCORRENCIA from UVE_AUDITORIA order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString() + QLatin1Char('|') + c.Valor(1).toString();
        return linhas;
    }
    QString Parametros(int id)
    {
        return Banco()
            .Valor(QStringLiteral("select PARAMETROS from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = %1").arg(id))
            .toString();
    }

    TInfo FInfo;
};

// The list: the module's layouts of the kind, active ones unless the
// inactive are asked for (a row from before the activity column counts as
// active), the rows the user may see, by description. A database without
// the print counters gets them on the first opening.
TEST_P(GerenciaLayouts, ListaPorTipoAtividadeEUsuarios)
{
    // Each row differs in one condition: 2 is inactive, 3 has a null activity, 4 is of another
    // kind and 5 of another module. Layouts 6 and 7 get their users further down.
    Layout(1, QStringLiteral("Carnê B"));
    Layout(2, QStringLiteral("Carnê A inativo"), 2, QStringLiteral("0"));
    Layout(3, QStringLiteral("Carnê C antigo"), 2, QStringLiteral("null"));
    Layout(4, QStringLiteral("Certidão"), 1);
    Layout(5, QStringLiteral("Carnê de outro módulo"), 2, QStringLiteral("1"), QStringLiteral("IPTU"));
    Layout(6, QStringLiteral("Carnê D de outros"));
    Layout(7, QStringLiteral("Carnê E meu"));

    // No layout has a user list yet, and a row without one is open to everybody, so 6 and 7 both
    // appear for user 12.
    EXPECT_EQ(Descricoes(false), (QStringList{QStringLiteral("Carnê B"), QStringLiteral("Carnê C antigo"),
                                              QStringLiteral("Carnê D de outros"), QStringLiteral("Carnê E meu")}));
    // Counting a column gives a number even when all its values are null, so this holds as soon as
    // the column exists.
    EXPECT_FALSE(Banco().Valor(QStringLiteral("select count(NUMERO_IMPRESSAO) from UVE_RELATORIOS_ESPECIFICOS")).isNull())
        << "the counters were created";

    // A row with a user list is shown only to those on it. Layout 6 names user 13 and so
    // disappears for user 12, while layout 7 names 12 and stays.
    TUsuariosRegistro outros(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL"));
    outros.Carregar(6);
    outros.Adicionar({13, QStringLiteral("ana"), QStringLiteral("Ana")});
    TUsuariosRegistro meu(QStringLiteral("UVE_RELATORIOS_ESPECIFICOS"), QStringLiteral("REFERENCIAL"));
    meu.Carregar(7);
    meu.Adicionar({12, QStringLiteral("joao"), QStringLiteral("João")});
    meu.Adicionar({120, QStringLiteral("rui"), QStringLiteral("Rui")});

    EXPECT_EQ(Descricoes(true), (QStringList{QStringLiteral("Carnê A inativo"), QStringLiteral("Carnê B"),
                                             QStringLiteral("Carnê C antigo"), QStringLiteral("Carnê E meu")}));
    // An administrator sees past the user lists: layout 6 is back although its list still names
    // only user 13.
    Info.SysAdmin = true;
    EXPECT_TRUE(Descricoes(false).contains(QStringLiteral("Carnê D de outros")));
}

// Saving: the description is required; a new row takes the next number,
// this kind, the module and the active flag; each change leaves its audit
// line under the held key.
TEST_P(GerenciaLayouts, SalvarExcluirEAuditorias)
{
    // Number 8 is taken here so that the next one, expected below, is 9.
    Layout(8, QStringLiteral("Existente"));
    const TGerenciaLayouts gerencia(2, QStringLiteral("KOLT_GERE_GELAY"));

    TDialogosTeste dialogos;
    TLayoutEdicao novo = gerencia.Novo();
    // Blanks alone count as no description.
    novo.Descricao = QStringLiteral("  ");
    try {
        gerencia.Salvar(novo);
        ADD_FAILURE() << "a layout without a description was saved";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Especificar uma Descrição para o Relatório"));
    }
    // The frame shows the refusal; the rules tell nobody.
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // Only layout 8 is there: the refusal came before anything was inserted.
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS")).toInt(), 1);

    // The apostrophes and the percent mark must reach both the column and the audit line
    // unchanged.
    novo.Descricao = QStringLiteral("Guia 'única' 100%");
    novo.Aplicacao = QStringLiteral("Para a guia");
    novo.Parametros = {QStringLiteral("UserPar1=Obs;Observação;;C;30;0;"), QStringLiteral("TipoRel=3")};
    gerencia.Salvar(novo);
    // Salvar writes the new number back into the object it was given.
    EXPECT_EQ(novo.Referencial, 9);
    const auto coluna = [this](const QString &nome) {
        return Banco().Valor(QStringLiteral("select %1 from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 9").arg(nome));
    };
    EXPECT_EQ(coluna(QStringLiteral("MODULO")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(coluna(QStringLiteral("TIPO")).toInt(), 2);
    EXPECT_EQ(coluna(QStringLiteral("ST_RELATORIO")).toInt(), 1);
    EXPECT_EQ(coluna(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Guia 'única' 100%"));

    TLayoutEdicao edicao = gerencia.Editar(9);
    EXPECT_EQ(edicao.Parametros, novo.Parametros);
    EXPECT_EQ(edicao.Aplicacao, QStringLiteral("Para a guia"));
    // The audit line of this change carries the description from before it, "Guia 'única' 100%",
    // as the list at the end shows.
    edicao.Descricao = QStringLiteral("Guia nova");
    gerencia.Salvar(edicao);
    EXPECT_EQ(LerParametrosLayout(Parametros(9)).TipoRel, 3);

    gerencia.AuditarDesigner(QStringLiteral("Guia nova"));
    gerencia.Excluir(9, QStringLiteral("Guia nova"));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_RELATORIOS_ESPECIFICOS where REFERENCIAL = 9")).toInt(), 0);
    EXPECT_EQ(Auditoria(), (QStringList{QStringLiteral("KOLT_GERE_GELAY|Inseriu o Layout Guia 'única' 100%"),
                                        QStringLiteral("KOLT_GERE_GELAY|Alterou o Layout Guia 'única' 100%"),
                                        QStringLiteral("KOLT_GERE_GELAY|Editou o Layout Guia nova"),
                                        QStringLiteral("KOLT_GERE_GELAY|Deletou o Layout Guia nova")}));
}

// A row deleted by another clerk while this one edits it: the save fails
// and leaves no audit line behind.
TEST_P(GerenciaLayouts, SalvarLinhaQueSumiuNaoDeixaAuditoria)
{
    Layout(8, QStringLiteral("Existente"));
    const TGerenciaLayouts gerencia(2, QStringLiteral("KOLT_GERE_GELAY"));
    TLayoutEdicao edicao = gerencia.Editar(8);
    // The row goes away after Editar loaded it, so the update in Salvar finds nothing to change
    // and must raise an error.
    Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
    edicao.Descricao = QStringLiteral("Outra");
    EXPECT_THROW(gerencia.Salvar(edicao), EFormaResultado);
    EXPECT_TRUE(Auditoria().isEmpty());
    EXPECT_THROW(gerencia.Editar(8), EKoltErro);
}

// "Definir Tipo" keeps one TipoRel and every other line; the activity
// switch treats a row from before the column as active.
TEST_P(GerenciaLayouts, TipoRelEAtividade)
{
    Layout(8, QStringLiteral("Certidão"), TipoLayoutCertidao, QStringLiteral("null"));
    TConsulta parametros(AliasPadrao);
    parametros.Preparar(QStringLiteral("update UVE_RELATORIOS_ESPECIFICOS set PARAMETROS = :P"));
    parametros.Vincular(QStringLiteral("P"), QStringLiteral("UserPar1=A;B;;C;1;0;\r\nTipoRel=1\r\nTipoRel=2\r\n"));
    parametros.Executar();
    const TGerenciaLayouts gerencia(TipoLayoutCertidao, QString());
    gerencia.GravarTipoRel(8, 5);
    // Both old TipoRel lines go and the new one is put last. The lines are joined with CR LF and
    // none is left at the end, although the stored text had one there.
    EXPECT_EQ(Parametros(8), QStringLiteral("UserPar1=A;B;;C;1;0;\r\nTipoRel=5"));

    const auto st = [this] {
        return Banco().Valor(QStringLiteral("select ST_RELATORIO from UVE_RELATORIOS_ESPECIFICOS")).toInt();
    };
    // The null activity counts as active, so the first switch gives 0 and the second gives 1.
    gerencia.AlternarAtivo(8);
    EXPECT_EQ(st(), 0);
    gerencia.AlternarAtivo(8);
    EXPECT_EQ(st(), 1);
}

TEST_P(GerenciaLayouts, TributosDoModulo)
{
    Info.Modulo = QStringLiteral("TSTM");
    // T2 is inserted before T1 but expected after it, so the order cannot come from the insertion.
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, ST_TRIBUTO) "
                                    "values ('T2', 'TSTM', 'Taxa inativa', 0)"));
    Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, ST_TRIBUTO) "
                                    "values ('T1', 'TSTM', 'Taxa de lixo', 1)"));
    const QList<TTributoLayout> tributos = TributosDoModulo();
    ASSERT_EQ(tributos.size(), 2);
    EXPECT_EQ(tributos[0].Texto, QStringLiteral("T1 - Taxa de lixo"));
    EXPECT_TRUE(tributos[0].Habilitado);
    // An inactive tribute is still listed, only not enabled.
    EXPECT_FALSE(tributos[1].Habilitado);
    EXPECT_TRUE(TributosVisiveis(2));
    EXPECT_FALSE(TributosVisiveis(1));
}

// The TEST_P bodies run only through this line, once for each server in the list.
INSTANTIATE_TEST_SUITE_P(Servidores, GerenciaLayouts, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
