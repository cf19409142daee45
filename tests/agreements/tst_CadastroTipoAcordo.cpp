// The agreement types' rules on both servers: the code of a new type, the
// save with its audit line, a code taken meanwhile by another workstation,
// and a type without validity date.

#include "CadastroTipoAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

class CadastroTipoAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        Banco().Executar(QStringLiteral("delete from KOLT_TIPO_CARNE"));
    }

    void Tipo(int codigo, const QString &descricao)
    {
        Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE) "
                                        "values (%1, '%2', '2030-12-31 00:00:00')")
                             .arg(codigo)
                             .arg(descricao));
    }

    // The edited row of the window: a new type with its code, or a stored one.
    void AbrirEdicao(TConjuntoDados &edicao, int codigo)
    {
        edicao.DefinirSQL(SQLEdicaoTipoAcordo);
        edicao.DefinirParametro(QStringLiteral("id"), codigo);
        edicao.Abrir();
    }

    QVariant Valor(const QString &sql) { return Banco().Valor(sql); }

    int Auditorias(const QString &texto)
    {
        return Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = '%1'").arg(texto)).toInt();
    }
};

// A new type's code is the highest plus 1, never below 21.
TEST_P(CadastroTipoAcordo, CodigoDeUmTipoNovo)
{
    const struct {
        const char *nome;
        QList<int> existentes;
        int esperado;
    } casos[] = {
        {"tabela vazia", {}, 21},
        {"so tipos baixos", {3, 7}, 21},
        {"ate 30", {21, 25, 30}, 31},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Banco().Executar(QStringLiteral("delete from KOLT_TIPO_CARNE"));
        for (int codigo : c.existentes)
            Tipo(codigo, QStringLiteral("T%1").arg(codigo));
        EXPECT_EQ(ProximoCodigoTipoAcordo(), c.esperado);
    }
}

// A new type is written with its limits and "N" when it does not use them,
// with the audit line naming it; an edit writes the change and "Alterou".
TEST_P(CadastroTipoAcordo, IncluiEAltera)
{
    TConjuntoDados edicao(QStringLiteral("edicao"));
    AbrirEdicao(edicao, 0);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("REFERENCIAL"), ProximoCodigoTipoAcordo());
    edicao.DefinirValor(QStringLiteral("DESCRICAO"), QStringLiteral("REFIS D'ÁGUA"));
    edicao.DefinirValor(QStringLiteral("DATA_VALIDADE"), QDateTime(QDate(2031, 1, 31), QTime(0, 0)));
    const TTipoAcordoGravado novo = GravarTipoAcordo(edicao, opInserir, QStringLiteral("Cadastro de Tipo de Carnê"));
    EXPECT_EQ(novo.Codigo, 21);
    EXPECT_FALSE(novo.Renumerado);
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toString(),
              QStringLiteral("REFIS D'ÁGUA"));
    EXPECT_EQ(Valor(QStringLiteral("select USAR_PARAMETROS from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toString(),
              QStringLiteral("N"));
    EXPECT_EQ(Auditorias(QStringLiteral("Incluiu Tipo de Carnê 21 | REFIS D''ÁGUA (Cadastro de Tipo de Carnê)")), 1);

    TConjuntoDados alteracao(QStringLiteral("alteracao"));
    AbrirEdicao(alteracao, 21);
    alteracao.Editar();
    alteracao.DefinirValor(QStringLiteral("USAR_PARAMETROS"), QStringLiteral("S"));
    alteracao.DefinirValor(QStringLiteral("MAX_PARC"), 12);
    alteracao.DefinirValor(QStringLiteral("VALOR_MIN_PARC"), 50.25);
    EXPECT_EQ(GravarTipoAcordo(alteracao, opEditar, QStringLiteral("Tela")).Codigo, 21);
    EXPECT_EQ(Valor(QStringLiteral("select USAR_PARAMETROS from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(Valor(QStringLiteral("select MAX_PARC from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toInt(), 12);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("select VALOR_MIN_PARC from KOLT_TIPO_CARNE where REFERENCIAL = 21")).toDouble(),
                     50.25);
    EXPECT_EQ(Auditorias(QStringLiteral("Alterou Tipo de Carnê 21 | REFIS D''ÁGUA (Tela)")), 1);

    const QString longa = LinhaAuditoriaTipoAcordo(opInserir, 21, QStringLiteral("X"), QString(300, u'a'));
    EXPECT_EQ(longa.size(), 255);
}

// Another workstation saved a type with the same code between "&Novo" and
// "&Gravar": the type goes in under the next free code, which the caller
// tells the clerk; both types are kept.
TEST_P(CadastroTipoAcordo, CodigoTomadoNoMeioTempo)
{
    Tipo(21, QStringLiteral("PRIMEIRO"));
    TConjuntoDados edicao(QStringLiteral("edicao"));
    AbrirEdicao(edicao, 0);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("REFERENCIAL"), ProximoCodigoTipoAcordo());
    edicao.DefinirValor(QStringLiteral("DESCRICAO"), QStringLiteral("SEGUNDO"));
    edicao.DefinirValor(QStringLiteral("DATA_VALIDADE"), QDateTime(QDate(2031, 1, 31), QTime(0, 0)));
    Tipo(22, QStringLiteral("DA OUTRA ESTACAO"));

    const TTipoAcordoGravado gravado = GravarTipoAcordo(edicao, opInserir, QStringLiteral("Tela"));
    EXPECT_TRUE(gravado.Renumerado);
    EXPECT_EQ(gravado.Codigo, 23);
    EXPECT_EQ(MensagemGravacaoSimultanea(gravado.Codigo),
              QStringLiteral("Houve uma gravação simultânea\rReferencial foi gravado como 23"));
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = 23")).toString(),
              QStringLiteral("SEGUNDO"));
    EXPECT_EQ(Valor(QStringLiteral("select DESCRICAO from KOLT_TIPO_CARNE where REFERENCIAL = 22")).toString(),
              QStringLiteral("DA OUTRA ESTACAO"));
    EXPECT_EQ(Auditorias(QStringLiteral("Incluiu Tipo de Carnê 23 | SEGUNDO (Tela)")), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("Incluiu Tipo de Carnê 22 | SEGUNDO (Tela)")), 0);
}

// Without a validity date nothing is written, audit line included.
TEST_P(CadastroTipoAcordo, ValidadeObrigatoria)
{
    TConjuntoDados edicao(QStringLiteral("edicao"));
    AbrirEdicao(edicao, 0);
    edicao.Adicionar();
    edicao.DefinirValor(QStringLiteral("REFERENCIAL"), 21);
    edicao.DefinirValor(QStringLiteral("DESCRICAO"), QStringLiteral("SEM DATA"));
    try {
        GravarTipoAcordo(edicao, opInserir, QStringLiteral("Tela"));
        ADD_FAILURE() << "gravou sem validade";
    } catch (const EKoltErro &erro) {
        EXPECT_EQ(erro.Mensagem(), QStringLiteral("Data de validade é de preenchimento obrigatório"));
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from KOLT_TIPO_CARNE")).toInt(), 0);
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%SEM DATA%'")).toInt(), 0);
    EXPECT_EQ(edicao.Estado(), TEstadoDados::Insercao);
}

INSTANTIATE_TEST_SUITE_P(Servidores, CadastroTipoAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
