/*
 * Checks the functions behind carnê printing against database rows: the kinds offered and their
 * order, the chooser's message, the recording of a first printing, the headings of the
 * consultation prints and the data sets of a ZOC carnê. The tests write their rows through
 * TDadosTeste or plain SQL, call one function and compare its exact text or values. Status and
 * audit lines are read back with queries of the fixture, not through the functions being tested.
 * The global Info steers some of these functions, so the fixture saves it and puts it back around
 * each test.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "ImprimirCarne.h"
#include "Info.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace {

// The helpers here serve the KOLT module only, with its name written into their SQL; the ZOC and
// DAV rows are made inside their own tests.
class ImprimirCarne : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        // The copy is taken after the base set-up, so TearDown returns Info to the state the base
        // left it in, not to the one before.
        TesteBancoDividas::SetUp();
        FInfo = Info;
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A null value leaves the module with no PRTCARNE row at all, which is a different case from a
    // row holding '0'. The value is placed in the SQL text as it stands, so pass plain digits.
    void DefinirPrtCarne(const QString &valor)
    {
        // Deleting first lets the cases of one test follow each other on the same database: the
        // row of the previous case would otherwise still be there.
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = 'PRTCARNE'"));
        if (!valor.isNull())
            Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, VALOR) "
                                            "values ('KOLT', 'PRTCARNE', '', 'B', '%1')")
                                 .arg(valor));
    }
    // Returns the number of a new KOLT carnê. The notice 77 and the competence 202403 are the
    // values MensagemDaEscolha expects to find in its text.
    int Carne(int status)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("202403");
        carne.Status = status;
        carne.Aviso = 77;
        return dados.Carne(carne);
    }
    int Status(int carne)
    {
        return Banco().Valor(QStringLiteral("select STATUS from KOLT_CARNES where REFERENCIAL = %1").arg(carne)).toInt();
    }
    // The pattern stops at "carn", so the match does not hang on the accented letter. The order by
    // REFERENCIAL matters because callers count the lines first and later take the new ones from
    // the tail with mid.
    QStringList Auditoria()
    {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("select OCORRENCIA from UVE_AUDITORIA where OCORRENCIA like '%Imprimiu carn%' "
                                  "order by REFERENCIAL"));
        c.Executar();
        QStringList linhas;
        while (c.Proximo())
            linhas << c.Valor(0).toString();
        return linhas;
    }

    TInfo FInfo;
};

// The chooser's kinds by the debt module's parameter and the accounts.
TEST_P(ImprimirCarne, TiposDaEscolha)
{
    struct TCaso
    {
        const char *nome;
        const char *modulo;
        QString prtCarne;   // null: no parameter row
        bool comContas;
        // Compared in order: {-1, 2} and {2, -1} are different results.
        QList<int> tipos;
    };
    // Only the value '1' puts 2 ahead of -1; no row and '0' give the same list. Accounts add 6 at
    // the end in either order. In the last case the KOLT row does hold '1' but the current module
    // is IPTU, so the order stays {-1, 2}.
    const QList<TCaso> casos{
        {"sem parametro", "KOLT", QString(), false, {-1, 2}},
        {"sem parametro com contas", "KOLT", QString(), true, {-1, 2, 6}},
        {"parametro 0", "KOLT", QStringLiteral("0"), false, {-1, 2}},
        {"carne primeiro", "KOLT", QStringLiteral("1"), false, {2, -1}},
        {"carne primeiro com contas", "KOLT", QStringLiteral("1"), true, {2, -1, 6}},
        {"outro modulo", "IPTU", QStringLiteral("1"), false, {-1, 2}},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The function receives only comContas, so the module has to be set in Info before the
        // call.
        Info.Modulo = QString::fromLatin1(caso.modulo);
        DefinirPrtCarne(caso.prtCarne);
        EXPECT_EQ(TiposImpressaoCarne(caso.comContas), caso.tipos);
    }
}

TEST_P(ImprimirCarne, MensagemDaEscolha)
{
    // The tax goes in as text and keeps its leading zero, while the competence 202403 is shown by
    // its year only, 2024.
    const int carne = Carne(1);
    EXPECT_EQ(MensagemEscolhaCarne(QStringLiteral("KOLT"), carne, QStringLiteral("05")),
              QStringLiteral("Tributo: 05 Aviso: 77 Competencia: 2024"));
}

// Only a carnê at 1 becomes printed, with its audit line; any other stays
// unaudited. The status decides what may be printed at all.
TEST_P(ImprimirCarne, RegistraSoAPrimeiraImpressao)
{
    // 0 has no calculation and 1 is a first copy; 2 and 10 are both second copies, so a status
    // above 2 still allows printing.
    EXPECT_EQ(SituacaoImpressaoCarne(0), TSituacaoImpressaoCarne::SemCalculo);
    EXPECT_EQ(SituacaoImpressaoCarne(1), TSituacaoImpressaoCarne::PrimeiraVia);
    EXPECT_EQ(SituacaoImpressaoCarne(2), TSituacaoImpressaoCarne::SegundaVia);
    EXPECT_EQ(SituacaoImpressaoCarne(10), TSituacaoImpressaoCarne::SegundaVia);

    const int calculado = Carne(1);
    const int impresso = Carne(2);
    // Counted before the two calls, so audit lines already in the database do not enter the
    // comparison. The expected list has one entry, which also proves that the carnê already at 2
    // wrote nothing.
    const int antes = Auditoria().size();
    // The last two arguments frame the audit text, and their own spaces separate the words:
    // "Acordos: " + "Imprimiu carnê" + " 1ª via " + "Referencial Carnê:" and the number.
    RegistrarImpressaoCarne(QStringLiteral("KOLT"), calculado, QStringLiteral("Acordos: "), QStringLiteral(" 1ª via "));
    RegistrarImpressaoCarne(QStringLiteral("KOLT"), impresso, QStringLiteral("Acordos: "), QStringLiteral(" 2ª via "));
    EXPECT_EQ(Status(calculado), 2);
    EXPECT_EQ(Status(impresso), 2);
    EXPECT_EQ(Auditoria().mid(antes),
              QStringList{QStringLiteral("Acordos: Imprimiu carnê 1ª via Referencial Carnê:%1").arg(calculado)});

    // A number with no carnê must raise an error in both functions, rather than pass silently or
    // open an empty set.
    EXPECT_THROW(RegistrarImpressaoCarne(QStringLiteral("KOLT"), 987654, QString(), QString()), EKoltErro);
    EXPECT_THROW(AbrirCarneImpressao(QStringLiteral("KOLT"), 987654), EKoltErro);
}

// The headings of the consultation print over the canonical register.
TEST_P(ImprimirCarne, Cabecalhos)
{
    // Two properties of the canonical data, one with an owner and one without: the label changes
    // from Proprietário to Compromissário along with the person named. The first argument finds
    // the property and the second is only printed, which is why "-X" shows up in the heading
    // without disturbing the search.
    const QString comDono = QStringLiteral("01.001.0001");
    const QString semDono = QStringLiteral("01.001.0002");
    EXPECT_EQ(CabecalhoConsultaIPTU(comDono, QStringLiteral("01.001.0001-X")),
              QStringLiteral("Identificação: 01.001.0001-X\nProprietário: ") + ConjuntoCanonico::NomeApostrofo
                  + QStringLiteral("\n"));
    EXPECT_EQ(CabecalhoConsultaIPTU(semDono, semDono),
              QStringLiteral("Identificação: 01.001.0002\nCompromissário: ") + ConjuntoCanonico::NomeCompromissario
                  + QStringLiteral("\n"));
    // The base printer names the register's person; KRAZ reads IPTU.
    EXPECT_EQ(CabecalhoConsultaCarne(QStringLiteral("KRAZ"), comDono, comDono),
              QStringLiteral("Identificação: 01.001.0001\n") + ConjuntoCanonico::NomeApostrofo);

    // Here too the formatted text goes to the identification line, while the plate line keeps the
    // plain key.
    EXPECT_EQ(CabecalhoConsultaWEXL(QStringLiteral("ABC1D23"), QStringLiteral("ABC-1D23")),
              QStringLiteral("Identificação: ABC-1D23\nPlaca do Veículo: ABC1D23\n") + ConjuntoCanonico::NomeSublinhado);

    TDadosTeste dados(AliasPadrao);
    TDividaTeste divida;
    divida.Ano = QStringLiteral("2019");
    // The name carries a quote, a semicolon and a double dash, and must come out in the heading
    // unchanged.
    divida.Devedor = dados.Pessoa(ConjuntoCanonico::NomeAcentos + QStringLiteral(" '; --"));
    const int ref = dados.Divida(divida, 100.0);
    // Three different numbers for three places in the heading, so that a swap would show: D017
    // gives the inscription 123, D002 the book 7 and D005 the page 42.
    dados.AlterarDivida(ref, QStringLiteral("D017"), 123);
    dados.AlterarDivida(ref, QStringLiteral("D002"), 7);
    dados.AlterarDivida(ref, QStringLiteral("D005"), 42);
    EXPECT_EQ(CabecalhoConsultaKOLT(ref, QStringLiteral("01.001.0001")),
              QStringLiteral("Devedor: ") + ConjuntoCanonico::NomeAcentos
                  + QStringLiteral(" '; --\nInscrição da dívida: 123 - Inscrição de origem: 01.001.0001\n"
                                   "Inscrito no livro: 7 - Folha: 42\nAno da cobrança: 2019"));
}

// The business, cemetery and deceased headings read their register on a
// new database: the activity and sub-activity of a business, the person
// responsible for a deceased, the debtor of a cemetery carnê of one origin.
TEST_P(ImprimirCarne, CabecalhosPONFDAVZDAV)
{
    TDadosTeste dados(AliasPadrao);
    const int empresa = dados.Pessoa(QStringLiteral("Padaria Pão & Cia ' Ltda"));
    dados.Empresa(9101, QStringLiteral("PONF-9101"), empresa);
    // The district is reached through the street: L005 of the street holds the district's B000,
    // 9101.
    dados.Executar(QStringLiteral("insert into DRYX_BAIRROS (B000, B001) values (9101, 'Centro')"));
    dados.Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004, L005) values (9101, 'Rua das Flores', 9101)"));
    dados.Executar(QStringLiteral("insert into PONF_ATIVIDADES (REFERENCIAL, CODIGO, DESCRICAO) "
                                  "values (41, '4721', 'Comércio de pães')"));
    // The description is stored with blanks around it and expected without them, after the code
    // and a dash.
    dados.Executar(QStringLiteral("insert into PONF_SUB_ATIVIDADES (REFERENCIAL, S000, S002) "
                                  "values (42, '4721-1/02', '  Padaria e confeitaria  ')"));
    // Ties the business to the rows above: activity 41, sub-activity 42 and street 9101. With
    // number and complement the address line becomes "Rua das Flores 12 Loja 2 Centro".
    dados.Executar(QStringLiteral("update DRYX_MOBILIARIO set M002 = 41, M004 = 42, M015 = 9101, M019 = '12', "
                                  "M020 = 'Loja 2' where REFERENCIAL = 9101"));
    EXPECT_EQ(CabecalhoConsultaPONF(QStringLiteral("PONF-9101"), QStringLiteral("9101-X")),
              QStringLiteral("Identificação: 9101-X\nPadaria Pão & Cia ' Ltda\nRua das Flores 12 Loja 2 Centro\n"
                             "Atividade: Comércio de pães\nTipo: 4721-1/02 - Padaria e confeitaria"));

    const int responsavel = dados.Pessoa(ConjuntoCanonico::NomeAcentos);
    // F001 is the code the heading is asked by, and F013 points to the person it names. An unknown
    // code such as F-9999 gives the bare label, not an error.
    dados.Executar(QStringLiteral("insert into DAVZ_FALECIDOS (REFERENCIAL, F001, F013) values (7, 'F-0007', %1)")
                       .arg(responsavel));
    EXPECT_EQ(CabecalhoConsultaDAVZ(QStringLiteral("F-0007")), QStringLiteral("Responsável: ") + ConjuntoCanonico::NomeAcentos);
    EXPECT_EQ(CabecalhoConsultaDAVZ(QStringLiteral("F-9999")), QStringLiteral("Responsável: "));

    // The same carnê number under two origins: the heading names the
    // debtor of the origin asked for.
    const int outro = dados.Pessoa(QStringLiteral("Outro Devedor"));
    dados.Executar(QStringLiteral("insert into DAV_CARNES (REFERENCIAL, DEVEDOR, ID_ORIGEM) values (501, %1, 1)")
                       .arg(outro));
    dados.Executar(QStringLiteral("insert into DAV_CARNES (REFERENCIAL, DEVEDOR, ID_ORIGEM) values (502, %1, 2)")
                       .arg(responsavel));
    // Number and origin must both match. 502 is stored under origin 2, so asking for it under
    // origin 1 finds no debtor and returns the label alone.
    EXPECT_EQ(CabecalhoConsultaDAV(502, 2), QStringLiteral("Responsável: ") + ConjuntoCanonico::NomeAcentos);
    EXPECT_EQ(CabecalhoConsultaDAV(502, 1), QStringLiteral("Responsável: "));
}

// A public-prices carnê prints over its four named data sets: the register
// row and its carnê twice, the carnê's accounts and its instalments; other
// carnês of the same register stay out.
TEST_P(ImprimirCarne, ConjuntosZOC)
{
    TDadosTeste dados(AliasPadrao);
    const int pessoa = dados.Pessoa(ConjuntoCanonico::NomeApostrofo);
    dados.Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001, C002, C003) "
                                  "values (300, 'Alvará de feira', %1, '1.1.2.3', 'P-2024/77')")
                       .arg(pessoa));
    dados.Executar(QStringLiteral("insert into ZOC_CADASTRO (REFERENCIAL, CODIGO, DESCRICAO) values (11, '0101', 'Banca')"));
    dados.Executar(QStringLiteral("insert into ZOC_CADASTRO (REFERENCIAL, CODIGO, DESCRICAO) values (12, '0102', 'Taxa')"));
    // The same structure creates both carnês, so they share register 300, competence and notice
    // and differ by number. The second is there only to be left out.
    TCarneTeste carne;
    carne.Modulo = QStringLiteral("ZOC");
    carne.Dados = 300;
    carne.Competencia = QStringLiteral("202405");
    carne.Status = 1;
    carne.Aviso = 9;
    const int impresso = dados.Carne(carne);
    const int outro = dados.Carne(carne);
    // The total 150 agrees with the two accounts, 100 + 50, and with the two instalments of 75.
    dados.Executar(QStringLiteral("update ZOC_CARNES set TOTAL = 150, DESCONTO = 5 where REFERENCIAL = %1").arg(impresso));
    dados.Movimento(QStringLiteral("ZOC"), impresso, 11, 100.0);
    dados.Movimento(QStringLiteral("ZOC"), impresso, 12, 50.0);
    // The rows of the other carnê carry 999: if they leaked in, the row counts checked below would
    // be 3 instead of 2.
    dados.Movimento(QStringLiteral("ZOC"), outro, 12, 999.0);
    // No carnê is named in the condition; account 11 was given only to the carnê being printed.
    dados.Executar(QStringLiteral("update ZOC_MOVIMENTOS set QTDE = 2 where CONTA = 11"));
    dados.Parcela(QStringLiteral("ZOC"), impresso, 1, QDate(2024, 5, 10), 75.0, 0);
    dados.Parcela(QStringLiteral("ZOC"), impresso, 2, QDate(2024, 6, 10), 75.0, 0);
    dados.Parcela(QStringLiteral("ZOC"), outro, 1, QDate(2024, 5, 10), 999.0, 0);

    // The register number arrives as text and may have blanks around it. Anything that is not a
    // number, like the text tried at the end, must be refused with an error.
    const auto conjuntos = AbrirConjuntosZOC(QStringLiteral(" 300 "), impresso);
    ASSERT_EQ(conjuntos.size(), 4u);
    const QList<TConjuntoDados *> lista = ListaConjuntos(conjuntos);
    QStringList nomes;
    for (TConjuntoDados *conjunto : lista)
        nomes << conjunto->objectName();
    // The order is checked as well as the names, because the sets are read by position from here
    // on.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("TB_Guias"), QStringLiteral("TB_Dados"), QStringLiteral("TB_Movimento"),
                                  QStringLiteral("TB_Parcelas")}));
    // The first two sets must show the same single row, so one loop checks both.
    for (int i : {0, 1}) {
        TConjuntoDados &guia = *lista[i];
        ASSERT_EQ(guia.Quantidade(), 1);
        EXPECT_EQ(guia.Valor(QStringLiteral("TITULO")).toString(), QStringLiteral("Alvará de feira"));
        EXPECT_EQ(guia.Valor(QStringLiteral("CODIGO_CONTRIBUINTE")).toInt(), pessoa);
        EXPECT_EQ(guia.Valor(QStringLiteral("RECEITA_PRINCIPAL")).toString().trimmed(), QStringLiteral("1.1.2.3"));
        EXPECT_EQ(guia.Valor(QStringLiteral("PROTOCOLO")).toString().trimmed(), QStringLiteral("P-2024/77"));
        EXPECT_EQ(guia.Valor(QStringLiteral("CONTRIBUINTE")).toString(), ConjuntoCanonico::NomeApostrofo);
        // Register and carnê each have a REFERENCIAL; the set must expose the carnê's number, not
        // 300.
        EXPECT_EQ(guia.Valor(QStringLiteral("REFERENCIAL")).toInt(), impresso);
        EXPECT_DOUBLE_EQ(guia.Valor(QStringLiteral("DESCONTO")).toDouble(), 5.0);
        EXPECT_EQ(guia.Valor(QStringLiteral("AVISO")).toInt(), 9);
    }
    TConjuntoDados &movimento = *lista[2];
    ASSERT_EQ(movimento.Quantidade(), 2);
    // The accounts are expected in code order, 0101 first, with the quantity 2 set by the update
    // above.
    movimento.Primeiro();
    EXPECT_EQ(movimento.Valor(QStringLiteral("CODIGO")).toString().trimmed(), QStringLiteral("0101"));
    EXPECT_EQ(movimento.Valor(QStringLiteral("DESCRICAO")).toString(), QStringLiteral("Banca"));
    EXPECT_DOUBLE_EQ(movimento.Valor(QStringLiteral("QTDE")).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(movimento.Valor(QStringLiteral("VALOR")).toDouble(), 100.0);
    TConjuntoDados &parcelas = *lista[3];
    ASSERT_EQ(parcelas.Quantidade(), 2);
    parcelas.Primeiro();
    EXPECT_EQ(parcelas.Valor(QStringLiteral("PARCELA")).toInt(), 1);
    EXPECT_DOUBLE_EQ(parcelas.Valor(QStringLiteral("VALOR")).toDouble(), 75.0);

    EXPECT_THROW(AbrirConjuntosZOC(QStringLiteral("300; --"), impresso), EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ImprimirCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
