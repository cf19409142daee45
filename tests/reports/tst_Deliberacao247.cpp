/*
 * Tests the annexes of a report year in three layers: the pure rules that shape fields and
 * results, TRelDeliberacao247 building one annex from the database, and GerarAnexos running over a
 * list of marks. The fixture sets the municipality in the global Info, inserts its court code and
 * hands out a temporary folder that receives the files. A test inserts its rows first and then
 * asks for the annex; where counts matter it reads the annex before and after and compares the
 * difference, so rows already in the database do not disturb it.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ControleProgresso.h"
#include "DialogosTeste.h"
#include "DadosTeste.h"
#include "Deliberacao247.h"
#include "CatalogoBanco.h"
#include "Info.h"
#include "TabelasZEQ.h"
#include "LeituraPdf.h"
#include "Win1252.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QDir>
#include <QFile>

// The audit court's annexes: the fixed-width files byte for byte, the
// inspection results, the counts of the annexes, and the run over the
// marked annexes with its log.

namespace tstDeliberacao247 {

using namespace Deliberacao247;

// InitProgress replaces Maximo but leaves Feitos alone, so the steps of several runs on one object
// add up. Terminado shows that EndProgress was reached, also when the run ends by an exception.
class TProgressoContado : public IControleProgresso
{
public:
    void InitProgress(int maximo, const QString &, bool) override { Maximo = maximo; }
    void UpdateProgress(const QString &) override { ++Feitos; }
    void EndProgress() override { Terminado = true; }
    int Maximo = 0;
    int Feitos = 0;
    bool Terminado = false;
};

TEST(Deliberacao247Regras, AjustaStringCortaOuCompletaSemDeslocar)
{
    // A text too long loses its end, so fifteen digits for fourteen places lose the last one; a
    // short one is filled with blanks, on the left when Esquerda is true and on the right
    // otherwise. A null text becomes all blanks, so the field keeps its width.
    struct { QString Texto; int Tamanho; bool Esquerda; QString Esperado; } casos[] = {
        {QStringLiteral("123456789012345"), 14, false, QStringLiteral("12345678901234")},
        {QStringLiteral("77"), 4, true, QStringLiteral("  77")},
        {QStringLiteral("AI"), 4, false, QStringLiteral("AI  ")},
        {QString(), 3, false, QStringLiteral("   ")},
        {QString(120, QLatin1Char('N')), 100, false, QString(100, QLatin1Char('N'))},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AjustaString(c.Texto, c.Tamanho, c.Esquerda), c.Esperado) << c.Texto.toStdString();
}

TEST(Deliberacao247Regras, ValorDaInfracaoArredondadoEmDezesseisDigitos)
{
    // The cents are not kept, so 1234.56 becomes 1235. A half goes up: 10.5 gives 11, where
    // rounding to the even number would give 10.
    EXPECT_EQ(ValorInfracao(1234.56), QStringLiteral("0000000000001235"));
    EXPECT_EQ(ValorInfracao(0), QStringLiteral("0000000000000000"));
    EXPECT_EQ(ValorInfracao(10.5), QStringLiteral("0000000000000011"));
}

TEST(Deliberacao247Regras, ResultadoDaFiscalizacaoPelasNotificacoes)
{
    // Status, summons (1) or assessment (0), answered, infraction number.
    const TNotificacaoFiscalizacao encerrada{2, 1, 1, false};
    const TNotificacaoFiscalizacao naoAtendida{1, 1, 0, false};
    const TNotificacaoFiscalizacao lancamentoComAuto{1, 0, 1, true};
    const TNotificacaoFiscalizacao intimacaoComAuto{1, 1, 1, true};
    const TNotificacaoFiscalizacao intimacaoSemAuto{1, 1, 1, false};
    const TNotificacaoFiscalizacao lancamentoSemAuto{1, 0, 1, false};
    const TNotificacaoFiscalizacao outra{1, 5, 1, false};
    // Status 2 takes a notice out of the reckoning: two such notices give C like an empty list,
    // and beside a summons with an infraction the result is still AI. An infraction together with
    // a second notice without one gives AINL, and a kind that is neither 0 nor 1 falls to OS.
    struct { QList<TNotificacaoFiscalizacao> Notificacoes; const char *Esperado; } casos[] = {
        {{}, "C"},
        {{encerrada, encerrada}, "C"},
        {{naoAtendida, naoAtendida}, "NC"},
        {{lancamentoComAuto, intimacaoSemAuto}, "AINL"},
        {{intimacaoComAuto, encerrada}, "AI"},
        {{intimacaoSemAuto}, "NL"},
        {{lancamentoSemAuto, encerrada}, "NL"},
        {{outra}, "OS"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ResultadoFiscalizacao(c.Notificacoes), QString::fromLatin1(c.Esperado)) << c.Esperado;
    EXPECT_EQ(SituacaoCarne(10), QStringLiteral("PG"));
    EXPECT_EQ(SituacaoCarne(13), QString());
}

// Inside this namespace the name now means the fixture and hides the namespace Deliberacao247,
// whose functions are still found unqualified through the using directive above. The fixture
// changes Info, which outlives the test, so what SetUp replaces there TearDown has to put back.
class Deliberacao247 : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Saved before it is overwritten; TearDown runs even after a failed ASSERT and restores
        // it, also when the test itself set another code.
        FIbge = Info.Cliente.Codigo_IBGE;
        Info.Cliente.Codigo_IBGE = 9990001;
        // This row ties the municipality to court code 77. A code with no such row is the case of
        // the four leading blanks further down.
        Executar("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF, CODIGO_TJRJ) "
                 "values (9990001, 'Municipio do Teste', 'RJ', 77)");
        FPasta = PastaTemporariaTeste(QStringLiteral("deliberacao247"));
    }

    void TearDown() override
    {
        Info.Cliente.Codigo_IBGE = FIbge;
        TesteBancoDividas::TearDown();
    }

    // Reads sql as UTF-8, so accented literals arrive whole. Values are bound by name, and one
    // name may stand in several places, as :TERMINO and :REF do.
    static void Executar(const char *sql, const TValoresSQL &valores = {})
    {
        ExecutarSQL(AliasPadrao, QString::fromUtf8(sql), valores);
    }

    static QDateTime Data(int ano, int mes, int dia) { return QDateTime(QDate(ano, mes, dia), QTime(0, 0)); }

    // A person with a CPF (11 digits) or a CNPJ (14), under a fresh key.
    static int PessoaComDocumento(int chave, const QString &nome, const QString &documento)
    {
        // The length alone decides: up to 11 characters is a CPF, anything longer a CNPJ. The
        // digits are not checked.
        const bool cpf = documento.size() <= 11;
        if (cpf)
            Executar("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (:ID, :DOC)",
                     {{QStringLiteral("ID"), chave}, {QStringLiteral("DOC"), documento}});
        else
            Executar("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:ID, :DOC)",
                     {{QStringLiteral("ID"), chave}, {QStringLiteral("DOC"), documento}});
        // The document's row goes in first because the person points to it; both share chave. The
        // link that does not apply is a null of type Int, not 0.
        Executar("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO, ID_PESSOA_FISICA, ID_PESSOA_JURIDICA) "
                 "values (:ID, :NOME, :PF, :PJ)",
                 {{QStringLiteral("ID"), chave},
                  {QStringLiteral("NOME"), nome},
                  {QStringLiteral("PF"), cpf ? QVariant(chave) : QVariant(QMetaType(QMetaType::Int))},
                  {QStringLiteral("PJ"), cpf ? QVariant(QMetaType(QMetaType::Int)) : QVariant(chave)}});
        return chave;
    }

    // The name of an extra serves both as column and as parameter: M040 adds M040 to the columns
    // and :M040 to the values. It must not repeat a column or parameter already in the fixed part.
    static void Empresa(int referencial, const QString &inscricao, int pessoa, const TValoresSQL &extras = {})
    {
        QString colunas = QStringLiteral("REFERENCIAL, M000, M001, M005");
        QString valores = QStringLiteral(":REF, :INSC, :PESSOA, 'S'");
        TValoresSQL todos = {{QStringLiteral("REF"), referencial},
                             {QStringLiteral("INSC"), inscricao},
                             {QStringLiteral("PESSOA"), pessoa}};
        for (const auto &[coluna, valor] : extras) {
            colunas += QStringLiteral(", ") + coluna;
            valores += QStringLiteral(", :") + coluna;
            todos.append({coluna, valor});
        }
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into DRYX_MOBILIARIO (%1) values (%2)").arg(colunas, valores),
                    todos);
    }

    // Company and service meet through codigo: A000 in the first row and S000 in the second.
    // referencial is the key of both rows, so each call needs a new one.
    static void Atividade(int referencial, int empresa, const QString &codigo, const QString &descricao,
                          const QString &competencia, const QVariant &aliquota)
    {
        Executar("insert into DRYX_MOB_ATIVIDADE (REFERENCIAL, REFERENCIAL_MOB, A000) values (:REF, :MOB, :COD)",
                 {{QStringLiteral("REF"), referencial}, {QStringLiteral("MOB"), empresa}, {QStringLiteral("COD"), codigo}});
        Executar("insert into PONF_SUB_ATIVIDADES (REFERENCIAL, COMPETENCIA, S000, S002, ID_SERVICO_ALIQUOTA) "
                 "values (:REF, :COMP, :COD, :DESCR, :ALIQ)",
                 {{QStringLiteral("REF"), referencial},
                  {QStringLiteral("COMP"), competencia},
                  {QStringLiteral("COD"), codigo},
                  {QStringLiteral("DESCR"), descricao},
                  {QStringLiteral("ALIQ"), aliquota}});
    }

    // Two concluded inspections of 2021 and one still open, with their
    // notices of 2021 (see the fixtures TAB_RAF.txt and TAB_INFRACAO.txt).
    void CenarioFiscalizacoes()
    {
        // The name has exactly 100 characters, and the ã in the other person's name brings a
        // letter outside ASCII into the scenario.
        const QString nomeA = QStringLiteral("Empresa de Consultoria Tributaria e Auditoria Fiscal do Estado do Rio de "
                                             "Janeiro Limitada ME XXXXXXX");
        const int a = PessoaComDocumento(900001, nomeA, QStringLiteral("12345678000199"));
        const int b = PessoaComDocumento(900002, QStringLiteral("Joana Prestadora São"), QStringLiteral("12345678901"));
        Empresa(900001, QStringLiteral("000123"), a);
        Empresa(900002, QStringLiteral("000456"), b);
        Atividade(900001, 900001, QStringLiteral("0701"), QStringLiteral("Consultoria"), QStringLiteral("202100"), 1);
        Executar("insert into HUL_ORGANOGRAMA (CODIGO, DESCRICAO) values (5, 'Secretaria de Fazenda')");
        Executar("insert into HUL_CADASTRO_FUNCIONARIOS (C000, C001, C031, C017) "
                 "values (9001, 'Fiscal Fulano', '98765432100', 5)");
        // Inspector 1 has another name here than in the employee row, so the output shows which
        // one is used; inspector 2 has no employee and only the name given here.
        Executar("insert into PONF_FISCAL (ID_FISCAL, ID_FUNCIONARIO, NOME) values (1, 9001, 'Outro Nome')");
        Executar("insert into PONF_FISCAL (ID_FISCAL, NOME) values (2, 'Fiscal Externo')");
        const auto fiscalizacao = [](int id, int fiscal, int empresa, int situacao, const char *processo,
                                     const char *ano, const QDateTime &inicio, const QDateTime &termino) {
            Executar("insert into PONF_FISCALIZACAO (ID_FISCALIZACAO, ID_FISCAL, ID_MOBILIARIO, ST_FISCALIZACAO, "
                     "NR_PROCESSO, ANO_PROCESSO, DT_INICIO, DT_TERMINO, DT_TERMINO_FIS, MODULO_ORIGEM) "
                     "values (:ID, :FISCAL, :MOB, :ST, :NR, :ANO, :INICIO, :TERMINO, :TERMINO, 'PONF')",
                     {{QStringLiteral("ID"), id}, {QStringLiteral("FISCAL"), fiscal}, {QStringLiteral("MOB"), empresa},
                      {QStringLiteral("ST"), situacao}, {QStringLiteral("NR"), QString::fromLatin1(processo)},
                      {QStringLiteral("ANO"), QString::fromLatin1(ano)}, {QStringLiteral("INICIO"), inicio},
                      {QStringLiteral("TERMINO"), termino}});
        };
        fiscalizacao(1, 1, 900001, 1, "2021000123", "2021", Data(2021, 2, 1), Data(2021, 6, 30));
        fiscalizacao(2, 2, 900002, 1, "77", "2020", Data(2021, 3, 1), Data(2021, 4, 1));
        // Open by its status 0, but with the same dates as inspection 2, so a filter by date alone
        // would not keep it out.
        fiscalizacao(3, 1, 900002, 0, "99", "2021", Data(2021, 3, 1), Data(2021, 4, 1));
        Executar("insert into PONF_CARNES (REFERENCIAL, STATUS) values (900001, 10)");
        const auto notificacao = [](int id, int fiscalizacao, int numero, const QDateTime &data, int situacao,
                                    const QVariant &intimacao, int atendido) {
            Executar("insert into PONF_NOTIFICACAO (ID_NOTIFICACAO, ID_FISCALIZACAO, NR_NOTIFICACAO, ANO_NOTIFICACAO, "
                     "DT_NOTIFICACAO, ST_NOTIFICACAO, INTIMACAO, ATENDIDO) "
                     "values (:ID, :FISC, :NR, 2021, :DATA, :ST, :INT, :AT)",
                     {{QStringLiteral("ID"), id}, {QStringLiteral("FISC"), fiscalizacao}, {QStringLiteral("NR"), numero},
                      {QStringLiteral("DATA"), data}, {QStringLiteral("ST"), situacao},
                      {QStringLiteral("INT"), intimacao}, {QStringLiteral("AT"), atendido}});
        };
        const QVariant semIntimacao(QMetaType(QMetaType::Int));
        // Inspection 1 gets notices 1 and 3, inspection 2 only notice 2. Notice 2 has status 2,
        // kind 1, is answered and has no infraction, which is the closed notice that the rules
        // test turns into C. Notices 2 and 3 are dated after their inspections ended.
        notificacao(1, 1, 10, Data(2021, 5, 10), 1, 0, 1);
        notificacao(2, 2, 11, Data(2021, 7, 1), 2, 1, 1);
        notificacao(3, 1, 12, Data(2021, 8, 20), 2, semIntimacao, 1);
        // carne points to PONF_CARNES: 900001 is the row with status 10, and 0 meets no row
        // inserted here. The underscore in the name is needed because auto is a keyword.
        const auto auto_ = [](int id, int notificacao, int numero, double valor, const char *base, int carne) {
            Executar("insert into PONF_AUTO_INFRACAO (ID_AUTO_INFRACAO, ID_NOTIFICACAO, NR_AUTO_INFRACAO, "
                     "VL_AUTO_INFRACAO, DS_CARACTERIZACAO, ID_CARNE) values (:ID, :NOT, :NR, :VL, :DS, :CARNE)",
                     {{QStringLiteral("ID"), id}, {QStringLiteral("NOT"), notificacao}, {QStringLiteral("NR"), numero},
                      {QStringLiteral("VL"), valor}, {QStringLiteral("DS"), QString::fromUtf8(base)},
                      {QStringLiteral("CARNE"), carne}});
        };
        auto_(1, 1, 55, 1234.56, "Art. 10 da Lei Complementar 123/2003, paragrafo unico", 900001);
        auto_(2, 3, 56, 10, "Art. 11", 0);
    }

    QByteArray Fixture(const char *nome) const
    {
        // The macro must be a string literal, as it is joined to the slash at compile time. The
        // file is opened without text translation, so its line ends stay as they are.
        QFile arquivo(QStringLiteral(KOLT_DADOS_TESTE_RELATORIOS "/") + QString::fromLatin1(nome));
        // ASSERT cannot be used in a function that returns a value. If the file is missing the
        // test is marked failed and the result is empty.
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome;
        return arquivo.readAll();
    }

    QByteArray Gerado(const QString &nome) const
    {
        QFile arquivo(FPasta->filePath(nome));
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << nome.toStdString();
        return arquivo.readAll();
    }

    // The folder is deleted together with this object, so a file to be looked at later has to be
    // copied out.
    std::unique_ptr<QTemporaryDir> FPasta;

private:
    int FIbge = 0;
};

TEST_P(Deliberacao247, ArquivosDoTribunalByteAByte)
{
    CenarioFiscalizacoes();
    EXPECT_NO_THROW(TRelDeliberacao247(2021, FPasta->path()).Gerar(2));
    EXPECT_NO_THROW(TRelDeliberacao247(2021, FPasta->path()).Gerar(7));
    EXPECT_EQ(Gerado(QStringLiteral("TAB_RAF.txt")), Fixture("TAB_RAF.txt"));
    EXPECT_EQ(Gerado(QStringLiteral("TAB_INFRACAO.txt")), Fixture("TAB_INFRACAO.txt"));
    EXPECT_TRUE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoII.pdf"))));
    // Kept under the build folder to be looked at.
    const QString copia = QDir(PastaImagensTeste()).filePath(QStringLiteral("AnexoVII.pdf"));
    // QFile::copy does not overwrite, so without the removal the copy of an earlier run would
    // stay.
    QFile::remove(copia);
    QFile::copy(FPasta->filePath(QStringLiteral("AnexoVII.pdf")), copia);
    const QString texto = TextoDoPdf(FPasta->filePath(QStringLiteral("AnexoVII.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Secretaria de Fazenda"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ISSQN")));
}

TEST_P(Deliberacao247, MunicipioSemCodigoDoTribunalComecaComQuatroBrancos)
{
    CenarioFiscalizacoes();
    // No row of UVE_MUNICIPIOS is inserted for this code. It is set before rel is built, and
    // TearDown puts the first value back.
    Info.Cliente.Codigo_IBGE = 9990002;
    const TRelDeliberacao247 rel(2021, FPasta->path());
    const QList<std::pair<QString, const char *>> arquivos = {{rel.TabRaf(), "TAB_RAF.txt"},
                                                              {rel.TabInfracao(), "TAB_INFRACAO.txt"}};
    for (const auto &[gerado, fixture] : arquivos) {
        // The CR LF after the last line would leave an empty piece at the end of the split;
        // SkipEmptyParts drops it.
        const QStringList linhas = gerado.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList esperadas = QString::fromLatin1(Fixture(fixture)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The loop indexes both lists by the same i, so a difference in size has to stop the test
        // here.
        ASSERT_EQ(linhas.size(), esperadas.size());
        for (int i = 0; i < linhas.size(); ++i) {
            EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("    "))) << fixture;
            EXPECT_EQ(linhas[i].mid(4), esperadas[i].mid(4)) << fixture;
        }
    }
}

TEST_P(Deliberacao247, AnexoIIIAnexoVEAnexoI)
{
    TRelDeliberacao247 rel(2021, FPasta->path());
    // No accounting revenue: the ratio prints " - ".
    const TTabelaAnexo iii = rel.AnexoIII();
    ASSERT_EQ(iii.Sumario.size(), 1);
    EXPECT_EQ(iii.Sumario[0][1], QStringLiteral(" - "));

    rel.Gerar(5);
    const QString v = TextoDoPdf(FPasta->filePath(QStringLiteral("AnexoV.pdf")));
    for (const char *texto : {"ANEXO V : Arrecadação dos Maiores Contribuintes de IPTU", "3 - Descrição",
                              "4 - Valor (R$)", "Deliberação nº 247/08", "5 - elaborado por:"})
        EXPECT_TRUE(v.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_TRUE(rel.AnexoV().Linhas.isEmpty());

    // A legal person's service business counts in 4.1 by turnover, in
    // neither 4.1 nor 4.2 with another way of taxation.
    const QList<QStringList> antes = rel.AnexoI().Linhas;
    // Fourteen digits make this a legal person. Both companies below belong to it and differ,
    // apart from key, registration and activity code, in M041: 2 for the other way of taxation, 1
    // for turnover.
    const int pj = PessoaComDocumento(900010, QStringLiteral("Servicos Ltda"), QStringLiteral("11222333000144"));
    Empresa(900010, QStringLiteral("MOB-10"), pj, {{QStringLiteral("M040"), 1}, {QStringLiteral("M041"), 2},
                                                  {QStringLiteral("M047"), QStringLiteral("N")}});
    Atividade(900010, 900010, QStringLiteral("0801"), QStringLiteral("Servicos"), QStringLiteral("202100"), 1);
    const QList<QStringList> comOutraForma = rel.AnexoI().Linhas;
    Empresa(900011, QStringLiteral("MOB-11"), pj, {{QStringLiteral("M040"), 1}, {QStringLiteral("M041"), 1},
                                                  {QStringLiteral("M047"), QStringLiteral("N")}});
    Atividade(900011, 900011, QStringLiteral("0802"), QStringLiteral("Servicos"), QStringLiteral("202100"), 1);
    const QList<QStringList> comMovimento = rel.AnexoI().Linhas;
    const auto coluna = [](const QList<QStringList> &linhas, int linha, int coluna) {
        return linhas[linha][coluna].toInt();
    };
    for (int linha : {0, 2}) { // a and c
        EXPECT_EQ(coluna(comOutraForma, linha, 1), coluna(antes, linha, 1));
        EXPECT_EQ(coluna(comOutraForma, linha, 2), coluna(antes, linha, 2));
        EXPECT_EQ(coluna(comMovimento, linha, 1), coluna(antes, linha, 1) + 1);
        EXPECT_EQ(coluna(comMovimento, linha, 4), coluna(antes, linha, 4) + 1);
        EXPECT_EQ(coluna(comMovimento, linha, 6), coluna(antes, linha, 6) + 1);
    }
    EXPECT_EQ(comMovimento[1], antes[1]); // b: not in the Simples
}

// Properties of the register: without an exemption or immunity of the year
// (one that ended the year before counts here), exempt, immune.
TEST_P(Deliberacao247, AnexoIVContaImoveisPorIsencao)
{
    // The exemptions are the common tax module's tables.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("IPTU_ISENTO_IMUNE")))
        TabelasZEQ::IsencoesImunidades();
    // ISENTO_IMUNE 0 makes type 900001 an exemption, 1 makes 900002 an immunity. The properties
    // below use the same numbers, but as keys of another table.
    Executar("insert into IPTU_ISENTO_IMUNE_TIPO (ID_ISENTO_IMUNE_TIPO, DESCRICAO, ISENTO_IMUNE, ATIVO) "
             "values (900001, 'Isenção de teste', 0, 1)");
    Executar("insert into IPTU_ISENTO_IMUNE_TIPO (ID_ISENTO_IMUNE_TIPO, DESCRICAO, ISENTO_IMUNE, ATIVO) "
             "values (900002, 'Imunidade de teste', 1, 1)");
    TRelDeliberacao247 rel(2021, FPasta->path());
    const TTabelaAnexo antes = rel.AnexoIV();
    const auto imovel = [](int referencial, const QVariant &tipo, const QDateTime &inicio) {
        Executar("insert into DRYX_IMOVEIS (REFERENCIAL, I000, I012) values (:REF, :INSC, 'S')",
                 {{QStringLiteral("REF"), referencial}, {QStringLiteral("INSC"), QStringLiteral("IMV-%1").arg(referencial)}});
        // Without a type there is only the property, with no exemption row at all.
        if (tipo.isNull())
            return;
        Executar("insert into IPTU_ISENTO_IMUNE (ID_ISENTO_IMUNE, ID_IMOVEL, ID_ISENTO_IMUNE_TIPO, DT_INICIO, ATIVO) "
                 "values (:REF, :REF, :TIPO, :INICIO, 1)",
                 {{QStringLiteral("REF"), referencial}, {QStringLiteral("TIPO"), tipo}, {QStringLiteral("INICIO"), inicio}});
    };
    imovel(900001, QVariant(), QDateTime());
    imovel(900002, 900001, Data(2020, 5, 1));
    imovel(900003, 900001, Data(2021, 5, 1));
    imovel(900004, 900002, Data(2021, 12, 31));
    const TTabelaAnexo depois = rel.AnexoIV();
    // The count is the third word of the first cell, as in a - 12 (nº): sections 0 and 1 are the
    // letter and the dash.
    const auto numero = [](const TTabelaAnexo &t, int linha) { return t.Linhas[linha][0].section(QLatin1Char(' '), 2, 2).toInt(); };
    // Property 900001 has no exemption and that of 900002 began in 2020, so both count as without
    // one for 2021. That of 900003 began in May 2021, and the immunity of 900004 on 31 December,
    // the last day that still falls in the year.
    EXPECT_EQ(numero(depois, 0) - numero(antes, 0), 2);
    EXPECT_EQ(numero(depois, 1) - numero(antes, 1), 1);
    EXPECT_EQ(numero(depois, 2) - numero(antes, 2), 1);
    EXPECT_TRUE(depois.Sumario[0][0].startsWith(QStringLiteral("d - %1 (nº)").arg(numero(depois, 0) + numero(depois, 1)
                                                                                   + numero(depois, 2))));
}

TEST_P(Deliberacao247, AnexoVIIIInscritosAntesDaDataFixaEExecucoesPorTipo)
{
    TDadosTeste dados(AliasPadrao);
    dados.Tributo(QStringLiteral("88"), QStringLiteral("IPTU"), QStringLiteral("IPTU Teste"), 0);
    dados.Tributo(QStringLiteral("89"), QStringLiteral("PONF"), QStringLiteral("ISSQN Teste"), 0);
    const TRelDeliberacao247 rel2019(2019, FPasta->path());
    TRelDeliberacao247 rel2023(2023, FPasta->path());
    const QList<TLinhaAnexoVIII> antes2019 = rel2019.LinhasAnexoVIII();
    const QList<TLinhaAnexoVIII> antes2023 = rel2023.LinhasAnexoVIII();

    const int pessoa = dados.Pessoa(QStringLiteral("Devedor do Anexo"));
    TDividaTeste iptu;
    iptu.Devedor = pessoa;
    iptu.Tributo = QStringLiteral("88");
    const int dentro = dados.Divida(iptu, 100);
    const int fora = dados.Divida(iptu, 1000);
    for (const int divida : {dentro, fora})
        dados.AlterarDivida(divida, QStringLiteral("D002"), 1);
    // The afternoon of the last day before the limit still counts; the other debt falls at
    // midnight of 15 March 2019 and is left out.
    dados.AlterarDivida(dentro, QStringLiteral("D006"), QDateTime(QDate(2019, 3, 14), QTime(16, 0)));
    dados.AlterarDivida(fora, QStringLiteral("D006"), Data(2019, 3, 15));

    const int execucao = dados.Execucao(1, QStringLiteral("0001234-56.2023.8.19.0001"), 2023);
    dados.AlterarExecucao(execucao, QStringLiteral("DT_RETORNO_FORUM"), Data(2023, 6, 1));
    dados.AlterarExecucao(execucao, QStringLiteral("VL_AJUIZADO"), 300.0);
    iptu.Execucao = execucao;
    dados.Divida(iptu, 50);
    dados.Divida(iptu, 50);
    // Copied after Execucao was set, so the ISSQN debt belongs to the same execution as the two
    // IPTU debts.
    TDividaTeste iss = iptu;
    iss.Modulo = QStringLiteral("PONF");
    iss.Tributo = QStringLiteral("89");
    dados.Divida(iss, 100);

    const QList<TLinhaAnexoVIII> depois2019 = rel2019.LinhasAnexoVIII();
    const QList<TLinhaAnexoVIII> depois2023 = rel2023.LinhasAnexoVIII();
    ASSERT_EQ(depois2023.size(), 5);
    EXPECT_EQ(depois2023[0].Descricao, QStringLiteral("a - IPTU"));
    EXPECT_DOUBLE_EQ(depois2019[0].Inscrito - antes2019[0].Inscrito, 100);
    // The 1000 of fora is missing from both years: the limit date stays the same and does not move
    // with the year of the report.
    EXPECT_DOUBLE_EQ(depois2023[0].Inscrito - antes2023[0].Inscrito, 100);
    // The execution counts once in the IPTU line despite its two debts, and once more in the ISSQN
    // line.
    EXPECT_EQ(depois2023[0].Execucoes - antes2023[0].Execucoes, 1);
    EXPECT_EQ(depois2023[1].Execucoes - antes2023[1].Execucoes, 1);
    // The execution's 300 is shared: IPTU and ISSQN each have 100 of its 200 in debts and get 150.
    // Sharing by number of debts would give 200 and 100.
    EXPECT_NEAR(depois2023[0].Ajuizado - antes2023[0].Ajuizado, 150, 0.005);
    EXPECT_NEAR(depois2023[1].Ajuizado - antes2023[1].Ajuizado, 150, 0.005);
    // DT_RETORNO_FORUM lies in 2023, so the 2019 report gains no execution.
    EXPECT_EQ(depois2019[0].Execucoes, antes2019[0].Execucoes);

    rel2023.Gerar(8);
    EXPECT_TRUE(TextoDoPdf(FPasta->filePath(QStringLiteral("AnexoVIII.pdf"))).contains(QStringLiteral("g - Créditos")));
}

TEST_P(Deliberacao247, ExecucaoSemMarcadosOuSoIXeXNaoGravaNada)
{
    TProgressoContado progresso;
    // Index n stands for annex n + 1, so the second list marks IX and X. A run with nothing to
    // write is still a success, and leaves no log either.
    for (const QList<bool> &marcados :
         {QList<bool>(11, false), QList<bool>{false, false, false, false, false, false, false, false, true, true, false}}) {
        const TResultadoDeliberacao247 r = GerarAnexos(marcados, 2021, FPasta->path(), progresso);
        EXPECT_TRUE(r.Sucesso());
        EXPECT_EQ(r.Mensagem, QStringLiteral("Anexo(s) gerado(s) com sucesso!"));
        EXPECT_TRUE(QDir(FPasta->path()).isEmpty());
    }
    EXPECT_EQ(progresso.Maximo, 11);
    // Two runs of eleven steps: annexes that are not marked advance the bar too.
    EXPECT_EQ(progresso.Feitos, 22);
    EXPECT_TRUE(progresso.Terminado);
}

TEST_P(Deliberacao247, AnexoQueNaoSeGravaFalhaSozinhoEVaiAoLog)
{
    // A folder under the name of the PDF makes the file impossible to create, so annex III fails
    // by itself.
    ASSERT_TRUE(QDir(FPasta->path()).mkdir(QStringLiteral("AnexoIII.pdf")));
    QList<bool> marcados(11, false);
    marcados[2] = true;  // III
    marcados[4] = true;  // V
    marcados[10] = true; // XI
    TProgressoContado progresso;
    const TResultadoDeliberacao247 r = GerarAnexos(marcados, 2021, FPasta->path(), progresso);
    const QString esperado =
        QStringLiteral("Erro na geração do(s) anexo(s) (III : Arrecadação dos Maiores Contribuintes/Responsáveis de "
                       "ISSQN, )");
    EXPECT_EQ(r.Mensagem, esperado);
    EXPECT_TRUE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoV.pdf"))));
    EXPECT_TRUE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoXI.pdf"))));
    const QByteArray log = Gerado(QStringLiteral("Log.txt"));
    EXPECT_TRUE(log.startsWith(ParaWin1252(esperado + QStringLiteral("\r\n"))));
    EXPECT_TRUE(log.contains(ParaWin1252(QStringLiteral("III : Arrecadação dos Maiores Contribuintes/Responsáveis de "
                                                        "ISSQN: "))));
    // One line for the message and one for annex III; V and XI, which succeeded, add none.
    EXPECT_EQ(QString::fromLatin1(log).count(QStringLiteral("\r\n")), 2);
}

// A connection lost in the middle of the run ends it: the error reaches
// the caller as the lost connection, the annexes after it are not tried and
// no log is written; the annex done before stays.
TEST_P(Deliberacao247, ConexaoPerdidaEncerraARodada)
{
    // The server ends the connection once the first item is done.
    struct TProgressoQueda : TProgressoContado
    {
        // exchange empties it before the call, so the connection falls at the first step and not
        // again at later ones.
        std::function<void()> Derrubar;
        void UpdateProgress(const QString &texto) override
        {
            TProgressoContado::UpdateProgress(texto);
            if (Derrubar)
                std::exchange(Derrubar, nullptr)();
        }
    } progresso;
    progresso.Derrubar = [&] { Banco().DerrubarConexao(); };
    QList<bool> marcados(11, false);
    marcados[0] = true;  // I
    marcados[2] = true;  // III
    marcados[10] = true; // XI
    const auto erro = Lancado<EBancoDados>([&] { GerarAnexos(marcados, 2021, FPasta->path(), progresso); });
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(erro->Tipo(), EBancoDados::TTipo::ConexaoPerdida) << erro->TextoServidor().toStdString();
    EXPECT_EQ(erro->Mensagem(), QStringLiteral("A conexão com o banco de dados foi perdida."));
    EXPECT_TRUE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoI.pdf"))));
    EXPECT_FALSE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoIII.pdf"))));
    EXPECT_FALSE(QFile::exists(FPasta->filePath(QStringLiteral("AnexoXI.pdf"))));
    EXPECT_FALSE(QFile::exists(FPasta->filePath(QStringLiteral("Log.txt"))));
    EXPECT_EQ(progresso.Feitos, 2);
    EXPECT_TRUE(progresso.Terminado);
    // The test ended the connection itself, so it opens it again before TearDown.
    Banco().ReabrirConexao();
}

// Runs the TEST_P cases once for each server; the plain TESTs of Deliberacao247Regras stay outside
// and run once, without the fixture.
INSTANTIATE_TEST_SUITE_P(Servidores, Deliberacao247, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstDeliberacao247
