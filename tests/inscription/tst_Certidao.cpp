// The certificate of debts: the decision of the kind over the findings,
// the search over the debt register and the origin instalments on both
// servers, the person register's search, the control codes, the record of
// emitted certificates and the numbers in words of the debt books.

#include "Certidao.h"
#include "CertidoesEmitidas.h"
#include "EmissaoCertidao.h"
#include "ModelosCertidao.h"
#include "ValorExtenso.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "GeradorCertidao.h"
#include "F_Imprime_Rel_Gerado.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <functional>

namespace {

// ---- The decision, over the findings and the three parameters

struct CasoDecisao
{
    // Shown by SCOPED_TRACE when a row fails; it is the only thing that tells the rows apart in
    // the output.
    const char *nome;
    TAchadosCertidao achados;
    // The three switches are filled by position in the table below. All are bool, so two swapped
    // columns would still compile and quietly test another case.
    bool posEfNeg;
    bool suspenso;
    bool cpParVen;
    int esperado;
};

// Starts from default findings and lets the callback raise flags, so each case states only how it
// differs from a taxpayer without debts.
TAchadosCertidao Achado(std::function<void(TAchadosCertidao &)> marcar)
{
    TAchadosCertidao a;
    marcar(a);
    return a;
}

TEST(DecisaoCertidao, TabelaDeAchados)
{
    const auto nada = Achado([](auto &) {});
    const auto aberta = Achado([](auto &a) { a.DividasAbertas = true; });
    const auto noPrazo = Achado([](auto &a) { a.AcordosNoPrazo = true; });
    const auto acordoVencido = Achado([](auto &a) { a.AcordosAbertos = true; });
    const auto suspensa = Achado([](auto &a) { a.DividasSuspensas = true; });
    const auto origemVencida = Achado([](auto &a) { a.ParcelasVencidas = true; });
    const auto carneSuspenso = Achado([](auto &a) { a.CarnesSuspensos = true; });
    // Two findings at once, to check which one prevails.
    const auto abertaEPrazo = Achado([](auto &a) {
        a.DividasAbertas = true;
        a.AcordosNoPrazo = true;
    });
    using namespace TipoCertidao;
    // Columns after the findings are PosEfNeg, Suspenso and CpParVen. An open debt or an overdue
    // origin instalment gives Positiva in the rows tested. An overdue agreement is Positiva only
    // under CpParVen; otherwise it counts like one still in term, where PosEfNeg chooses between
    // PositivaEfeitoNegativa and Negativa. For suspended debts Suspenso comes first and gives
    // Negativa, even with PosEfNeg also set; without it PosEfNeg gives PositivaEfeitoNegativa, and
    // with neither the result is Positiva.
    const CasoDecisao casos[] = {
        {"sem debito", nada, true, false, true, Negativa},
        {"divida aberta", aberta, true, true, false, Positiva},
        {"aberta vence o prazo", abertaEPrazo, true, false, false, Positiva},
        {"acordo no prazo, POSEFNEG S", noPrazo, true, false, false, PositivaEfeitoNegativa},
        {"acordo no prazo, POSEFNEG N", noPrazo, false, false, false, Negativa},
        {"acordo vencido, CPPARVEN S", acordoVencido, false, false, true, Positiva},
        {"acordo vencido, CPPARVEN N, POSEFNEG S", acordoVencido, true, false, false, PositivaEfeitoNegativa},
        {"acordo vencido, CPPARVEN N, POSEFNEG N", acordoVencido, false, false, false, Negativa},
        {"parcela de origem vencida", origemVencida, true, true, false, Positiva},
        {"suspensa, POSEFNEG N, SUSPENSO N", suspensa, false, false, false, Positiva},
        {"suspensa, POSEFNEG S, SUSPENSO N", suspensa, true, false, false, PositivaEfeitoNegativa},
        {"suspensa, POSEFNEG N, SUSPENSO S", suspensa, false, true, false, Negativa},
        {"suspensa, POSEFNEG S, SUSPENSO S", suspensa, true, true, false, Negativa},
        {"carne suspenso, POSEFNEG N, SUSPENSO N", carneSuspenso, false, false, false, Positiva},
        {"carne suspenso, POSEFNEG S, SUSPENSO N", carneSuspenso, true, false, false, PositivaEfeitoNegativa},
        {"carne suspenso, SUSPENSO S", carneSuspenso, true, true, false, Negativa},
    };
    for (const CasoDecisao &c : casos) {
        SCOPED_TRACE(c.nome);
        TParametrosCertidao p;
        p.PosEfNeg = c.posEfNeg;
        p.Suspenso = c.suspenso;
        p.CpParVen = c.cpParVen;
        EXPECT_EQ(DecidirTipoCertidao(c.achados, p), c.esperado);
    }
}

TEST(DecisaoCertidao, ListasDosParametrosSaoValidadas)
{
    // Blanks around an item are cut and empty items dropped, so the doubled comma yields no zero
    // account.
    EXPECT_EQ(ListaContasCertidao(QStringLiteral(" 101, 202 ,,303")), (QList<int>{101, 202, 303}));
    // Letters are accepted in a tribute code and come back in upper case: 2a becomes 2A.
    EXPECT_EQ(ListaTributosCertidao(QStringLiteral("01, 2a")), (QStringList{QStringLiteral("01"), QStringLiteral("2A")}));
    EXPECT_TRUE(ListaContasCertidao(QString()).isEmpty());
    // One bad item refuses the whole list; 10;-- throws although it begins with digits, so the
    // number is not simply read up to the first odd character.
    for (const char *ruim : {"1) or (1=1", "10;--", "abc"})
        EXPECT_THROW(ListaContasCertidao(QString::fromLatin1(ruim)), EKoltErro) << ruim;
    // 001 fails on its length, as 01 passes, and 0% fails on the percent sign.
    for (const char *ruim : {"01') or ('1'='1", "001", "0%"})
        EXPECT_THROW(ListaTributosCertidao(QString::fromLatin1(ruim)), EKoltErro) << ruim;
}

TEST(DecisaoCertidao, ProcessoDaCertidao)
{
    const QString obrigatorio = QStringLiteral("Número e ano do processo são de preenchimento obrigatório!");
    // The text and title are part of what is checked, so this case catches the exception itself;
    // the ones below only need its type.
    try {
        ValidarProcessoCertidao(0, QStringLiteral("123"), QString());
        FAIL() << "aceitou sem ano";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Mensagem(), obrigatorio);
        EXPECT_EQ(e.Titulo(), QStringLiteral("Validar Processo"));
    }
    // With 1 as first argument the number and year may both be empty; with 0 a missing year is
    // refused above.
    EXPECT_NO_THROW(ValidarProcessoCertidao(1, QString(), QString()));
    // The limits from both sides: ten characters and the year 1889 pass, while eleven characters
    // or the year 1888 are refused below.
    EXPECT_NO_THROW(ValidarProcessoCertidao(0, QStringLiteral("1234567890"), QStringLiteral("1889")));
    EXPECT_THROW(ValidarProcessoCertidao(2, QStringLiteral("12345678901"), QStringLiteral("2020")), ERecusa);
    EXPECT_THROW(ValidarProcessoCertidao(2, QStringLiteral("12"), QStringLiteral("1888")), ERecusa);
}

TEST(CodigoControleCertidao, CodigoLongoRecusadoAntesDoBanco)
{
    // No connection is open here: the refusals come before any statement.
    const struct
    {
        const char *codigo;
        const char *mensagem;
    } casos[] = {
        {"1234.5678.90123456", "O Código de Controle digitado possui mais de 15 digitos!"},
        {"ABCD.EFGH.IJKLMNOP", "O Código de Controle digitado possui mais de 15 digitos!"},
        {"    .    .     ", "Digite um Código de Emissão para o Número de Inscrição informado!"},
    };
    // The first two codes have 16 characters without the dots and 18 with them, so they are over
    // fifteen either way. The third is the empty input mask, 15 characters of blanks and dots, and
    // counts as no code at all.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        try {
            ValidarCodigoControle(QStringLiteral("123"), QString::fromLatin1(c.codigo));
            FAIL() << "aceito";
        } catch (const ERecusa &e) {
            // Only the beginning is compared, so text after the sentence does not matter. The
            // messages carry accents and are read as UTF-8, while the codes are plain ASCII.
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8(c.mensagem))) << e.Mensagem().toStdString();
        }
    }
    // A code of accepted length does not help when the inscription is empty.
    EXPECT_THROW(ValidarCodigoControle(QString(), QStringLiteral("1234.5678.90123")), ERecusa);
}

// ---- Numbers in words

TEST(ValorExtensoFeminino, SemMoeda)
{
    const struct
    {
        double valor;
        const char *texto;
    } casos[] = {
        {1, "UMA "},
        {5, "CINCO "},
        {10, "DEZ "},
        {15, "QUINZE "},
        {20, "VINTE "},
        {21, "VINTE E UMA "},
        {51, "CINQUENTA E UMA "},
        {100, "CEM "},
        {101, "CENTO E UMA "},
        {110, "CENTO E DEZ "},
        {200, "DUZENTAS "},
        {999, "NOVECENTAS E NOVENTA E NOVE "},
        {1000, "UMA MIL "},
        {1200, "UMA MIL  E DUZENTAS "},
        {2002, "DUAS MIL  E DUAS "},
        {1000000, "UM MILHÃO "},
        {2000000, "DOIS MILHÕES "},
    };
    // The blanks belong to the expected text: one at the end, and two between MIL and the E that
    // follows. The feminine form reaches units, hundreds and thousands (UMA MIL, DUZENTAS) but not
    // millions, which stay UM MILHÃO and DOIS MILHÕES.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        // The arguments 4 and 1 give feminine words without a currency; the next test passes 0
        // last and gets masculine ones.
        EXPECT_EQ(ValorExtenso(c.valor, 4, 1).toStdString(), std::string(c.texto));
    }
}

TEST(ValorExtensoFeminino, MoedaECentavos)
{
    // The second argument picks the currency: 0 and 3 give reais here, and 2 gives dollars.
    EXPECT_EQ(ValorExtenso(1, 0, 0), QStringLiteral("UM REAL "));
    EXPECT_EQ(ValorExtenso(2.5, 3, 0), QStringLiteral("DOIS REAIS  E CINQUENTA CENTAVOS"));
    // With no whole part the text starts at the cents, without a zero or the word for reais.
    EXPECT_EQ(ValorExtenso(0.01, 3, 0), QStringLiteral("UM CENTAVO"));
    // No E stands between MIL and DUZENTOS because tens and units follow; a round 1200 in the
    // table above does have it.
    EXPECT_EQ(ValorExtenso(1234.56, 2, 0), QStringLiteral("UM MIL DUZENTOS E TRINTA E QUATRO DOLARES  E CINQUENTA E SEIS CENTAVOS"));
}

// ---- The search on both servers

class CertidaoBanco : public TesteBanco
{
protected:
    // Leaves a register without debts: Dono holds IMO-1 and Outro holds IMO-2. Each test adds the
    // findings it needs and overrides single parameters afterwards.
    void SetUp() override
    {
        TesteBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        Dono = dados.Pessoa(QStringLiteral("Maria da Silva"));
        Outro = dados.Pessoa(QStringLiteral("José Souza"));
        Imovel = dados.Imovel(QStringLiteral("IMO-1"), Dono);
        dados.Imovel(QStringLiteral("IMO-2"), Outro);
        // The two codes are removed first because the database may already have them, and the
        // tests rely on the module and description given here.
        Banco().Executar(QStringLiteral("delete from ZEQ_TRIBUTOS where TRIBUTO in ('00', '01')"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                                        "values ('00', 'KOLT', 'Dívida', 0)"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                                        "values ('01', 'IPTU', 'IPTU Predial', 0)"));
        // Every parameter the tests vary gets a starting value, so a result does not hang on what
        // the database held. With POSEFNEG, SUSPENSO and CPPARVEN all at N, a suspended debt gives
        // Positiva and an agreement gives Negativa.
        const QList<std::pair<QString, QString>> parametros{
            {QStringLiteral("DBTOIMOB"), QStringLiteral("S")}, {QStringLiteral("DBTOMOBI"), QStringLiteral("S")},
            {QStringLiteral("DEBTOBLQ"), QStringLiteral("N")}, {QStringLiteral("DEBTOZOC"), QStringLiteral("N")},
            {QStringLiteral("POSEFNEG"), QStringLiteral("N")}, {QStringLiteral("SUSPENSO"), QStringLiteral("N")},
            {QStringLiteral("CPPARVEN"), QStringLiteral("N")}, {QStringLiteral("VINCENDA"), QStringLiteral("N")},
            {QStringLiteral("TOLERAR"), QStringLiteral("0")},  {QStringLiteral("DEBISSPP"), QStringLiteral("N")},
            {QStringLiteral("DEBISSTR"), QString()},           {QStringLiteral("PROCCERT"), QStringLiteral("1")}};
        for (const auto &[codigo, valor] : parametros)
            Parametro(QStringLiteral("KOLT"), codigo, valor);
    }

    // Replaces the parameter by deleting and inserting, which works whether or not it was there.
    // The delete takes the rows of all competences, and the new row has an empty one.
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = '%1' and PARAMETRO = '%2'").arg(modulo, codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                        "VALOR) values ('%1', '%2', '', 'C', 10, 0, '%3')")
                             .arg(modulo, codigo, valor));
    }

    // The debtor is Dono whatever the inscription, so a debt on IMO-2 is still his although that
    // property belongs to Outro. The amount is 150, and the key of the debt is returned.
    int Divida(int status, const QString &inscricao = QStringLiteral("IMO-1"))
    {
        TDadosTeste dados(AliasPadrao);
        TDividaTeste d;
        d.Ano = QStringLiteral("2019");
        d.Devedor = Dono;
        d.Inscricao = inscricao;
        d.Status = status;
        return dados.Divida(d, 150);
    }

    // An agreement over one open debt; its instalments fall due monthly
    // from a month after the date.
    void Acordo(const QDate &data)
    {
        TDadosTeste dados(AliasPadrao);
        // The debt is made first because the agreement needs its key.
        const int divida = Divida(0);
        dados.Acordo({divida}, {50, 50}, 2, 1, data);
    }

    // An IPTU instalment of the property, open, due on the date.
    void ParcelaIptu(const QDate &vencimento, int status = 0)
    {
        // Takes the next free key, and coalesce gives 1 on an empty table, so the helper can be
        // called more than once in a test.
        const int anuais = Banco().Valor(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from IPTU_DADOS_ANUAIS")).toInt();
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA, "
                                        "I001) values (%1, %2, 'IMO-1', '2024', %3)")
                             .arg(anuais)
                             .arg(Imovel)
                             .arg(Dono));
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Dados = anuais;
        // Tribute 01 is the row SetUp put under the module IPTU, which is how the instalment comes
        // to be listed as IPTU.
        carne.Tributo = QStringLiteral("01");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = 2;
        carne.Devedor = Dono;
        const int ref = dados.Carne(carne);
        // The status passed in goes to the instalment and not to its booklet; 0 is open, and the
        // suspended case passes 13.
        dados.Parcela(QStringLiteral("IPTU"), ref, 1, vencimento, 80, status);
    }

    TPesquisaCertidao Pesquisar(TSistemaCertidao sistema = TSistemaCertidao::Imobiliario,
                                const QString &inscricao = QStringLiteral("IMO-1"))
    {
        // The parameters are read again on each call, so a test can change one between two
        // searches. They serve twice: for the decision, and for the modules that DoSistema
        // switches on.
        const TParametrosCertidao p = TParametrosCertidao::Ler();
        TPesquisaCertidao pesquisa(p);
        pesquisa.Pesquisar(TOpcoesCertidao::DoSistema(sistema, inscricao, p));
        return pesquisa;
    }

    // SetUp stores here the keys of the two persons and of IMO-1, for tests that search by person
    // or compare a reference.
    int Dono = 0;
    int Outro = 0;
    int Imovel = 0;
};

TEST_P(CertidaoBanco, SemDebitoNegativaEInscricaoInexistenteRecusada)
{
    const TPesquisaCertidao pesquisa = Pesquisar();
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Negativa);
    EXPECT_TRUE(pesquisa.Resultados().isEmpty());
    // The base data is filled in even when no debt is found, since a negative certificate also
    // names its holder.
    EXPECT_EQ(pesquisa.Base().Referencial, Imovel);
    EXPECT_EQ(pesquisa.Base().Nome, QStringLiteral("Maria da Silva"));

    try {
        // An unknown inscription has to throw: treated as a search without findings, a typing
        // mistake would give a Negativa.
        Pesquisar(TSistemaCertidao::Imobiliario, QStringLiteral("NAO-EXISTE"));
        FAIL() << "inscrição inexistente aceita";
    } catch (const ERecusa &e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Sigla digitada não existe para os Módulos selecionados!")));
    }
    // A person with letters: refused as such with the shared person base,
    // found nowhere with the older register.
    const bool usaRoj = Info.UsaRojPessoa;
    const struct
    {
        bool usaRojPessoa;
        const char *valor;
        const char *inicio;
    } pessoas[] = {
        {true, "12A", "A Pesquisa por pessoa só deverá possuir Números"},
        {false, "12A", "Sigla digitada não existe para os Módulos selecionados!"},
        {true, "99999999999", "Sigla digitada não existe para os Módulos selecionados!"},
    };
    // 12A is stopped by the check for letters only when the flag is on; with it off the text goes
    // on to the search and is not found. 99999999999 has digits only but is beyond a 32-bit
    // integer (2147483647), and must still end as not found.
    for (const auto &c : pessoas) {
        SCOPED_TRACE(c.usaRojPessoa);
        Info.UsaRojPessoa = c.usaRojPessoa;
        try {
            Pesquisar(TSistemaCertidao::Pessoas, QString::fromLatin1(c.valor));
            // ADD_FAILURE lets the loop go on; FAIL would return from the test and leave the flag
            // changed.
            ADD_FAILURE() << "pessoa aceita: " << c.valor;
        } catch (const ERecusa &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8(c.inicio))) << e.Mensagem().toStdString();
        }
    }
    Info.UsaRojPessoa = usaRoj;
    // Outside text reaches the server only bound.
    EXPECT_THROW(Pesquisar(TSistemaCertidao::Imobiliario, QStringLiteral("x' or '1'='1")), ERecusa);
}

TEST_P(CertidaoBanco, DividaAbertaDoImovelEDaPessoa)
{
    Divida(0);
    // This debt hangs on IMO-2 but has Dono as debtor. The property search must leave it out and
    // the person search must include it.
    Divida(0, QStringLiteral("IMO-2"));
    const TPesquisaCertidao imovel = Pesquisar();
    EXPECT_EQ(imovel.Tipo(), TipoCertidao::Positiva);
    ASSERT_EQ(imovel.Resultados().size(), 1);
    EXPECT_EQ(imovel.Resultados().at(0).Modulo, QStringLiteral("KOLT"));
    EXPECT_DOUBLE_EQ(imovel.Resultados().at(0).Total, 150);

    const TPesquisaCertidao pessoa = Pesquisar(TSistemaCertidao::Pessoas, QString::number(Dono));
    EXPECT_EQ(pessoa.Tipo(), TipoCertidao::Positiva);
    // The person search goes by debtor, so it returns the debts of both inscriptions.
    EXPECT_EQ(pessoa.Resultados().size(), 2);
    // Referencial follows the kind of search: here it is the person's key, and in a property
    // search the key of the property.
    EXPECT_EQ(pessoa.Base().Referencial, Dono);
}

// Without the contributions module's register, a search that includes it
// stops with the message that tells the clerk to leave it out; without it
// the same search runs.
TEST_P(CertidaoBanco, ContribuicoesAusentesRecusadasComOrientacao)
{
    Divida(0);
    // Outside PostgreSQL the procedure goes before the tables, as Firebird refuses to drop a table
    // that a procedure still depends on.
    if (!Postgres())
        Banco().Executar(QStringLiteral("drop procedure WEB_CERTIDAO_DEB"));
    Banco().Executar(QStringLiteral("drop table BLQ_CADASTRO_M"));
    Banco().Executar(QStringLiteral("drop table BLQ_CADASTRO"));
    const TParametrosCertidao p = TParametrosCertidao::Ler();
    const struct
    {
        TSistemaCertidao sistema;
        QString inscricao;
    } casos[] = {{TSistemaCertidao::Imobiliario, QStringLiteral("IMO-1")},
                 {TSistemaCertidao::Pessoas, QString::number(Dono)}};
    for (const auto &caso : casos) {
        TOpcoesCertidao opcoes = TOpcoesCertidao::DoSistema(caso.sistema, caso.inscricao, p);
        // SetUp turned contributions off through DEBTOBLQ, so the box is ticked by hand on top of
        // the options built from the parameters.
        opcoes.Contribuicao = true;
        TPesquisaCertidao pesquisa(p);
        try {
            pesquisa.Pesquisar(opcoes);
            ADD_FAILURE() << "pesquisa sem o módulo BLQ aceita: " << caso.inscricao.toStdString();
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Erro ao consultar o módulo BLQ!"));
            EXPECT_TRUE(e.Mensagem().startsWith(
                QStringLiteral("Você está com uma versão desatualizada ou não possui o módulo BLQ. \r\rPor favor, desmarque a "
                               "opção Contribuição e Melhorias")));
        }
        // The same search object is used again after the refusal, so a stopped search must leave
        // nothing behind that spoils the next one.
        opcoes.Contribuicao = false;
        pesquisa.Pesquisar(opcoes);
        // The open debt made at the start is found once the missing register is left out.
        EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
    }
    // Only the contributions register holds the inscription: the existence
    // check itself reads it.
    TOpcoesCertidao opcoes = TOpcoesCertidao::DoSistema(TSistemaCertidao::Mobiliario, QStringLiteral("SO-BLQ"), p);
    // DoSistema sets the boxes for a business; these lines strip them down to contributions alone,
    // so no other register can answer for SO-BLQ.
    opcoes.Imobiliario = false;
    opcoes.Mobiliario = false;
    opcoes.PrecoPublico = false;
    opcoes.Contribuicao = true;
    opcoes.Sistema = TSistemaCertidao::Nenhum;
    TPesquisaCertidao pesquisa(p);
    try {
        pesquisa.Pesquisar(opcoes);
        ADD_FAILURE() << "registro de contribuições ausente não notado";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Erro ao consultar o módulo BLQ!"));
    }
}

TEST_P(CertidaoBanco, AcordosConformeParametros)
{
    const struct
    {
        const char *nome;
        // With 6, the two instalments fell due five and four months ago and the agreement is
        // overdue. With 0, the first one is due a month from today and the agreement is in term.
        int mesesAtras;     // the agreement's date
        const char *posEfNeg;
        const char *cpParVen;
        int esperado;
    } casos[] = {
        {"no prazo, POSEFNEG S", 0, "S", "N", TipoCertidao::PositivaEfeitoNegativa},
        {"no prazo, POSEFNEG N", 0, "N", "N", TipoCertidao::Negativa},
        {"vencido, CPPARVEN S", 6, "N", "S", TipoCertidao::Positiva},
        {"vencido, CPPARVEN N, POSEFNEG S", 6, "S", "N", TipoCertidao::PositivaEfeitoNegativa},
        {"vencido, CPPARVEN N, POSEFNEG N", 6, "N", "N", TipoCertidao::Negativa},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case left, so each one sees only its own agreement. Both
        // statements touch all rows and therefore have to run before Acordo creates the new ones.
        Banco().Executar(QStringLiteral("delete from KOLT_PARCELAS"));
        Banco().Executar(QStringLiteral("update KOLT_LDIVIDA set D029 = 3"));
        Acordo(QDate::currentDate().addMonths(-c.mesesAtras));
        Parametro(QStringLiteral("KOLT"), QStringLiteral("POSEFNEG"), QString::fromLatin1(c.posEfNeg));
        Parametro(QStringLiteral("KOLT"), QStringLiteral("CPPARVEN"), QString::fromLatin1(c.cpParVen));
        // The parameters were changed after the rows were made, which works because Pesquisar
        // reads them at this point.
        EXPECT_EQ(Pesquisar().Tipo(), c.esperado);
    }
}

TEST_P(CertidaoBanco, SomenteDividaSuspensa)
{
    // Status 6 is a suspended debt, as the finding checked at the end of the loop confirms.
    Divida(6);
    const struct
    {
        const char *posEfNeg;
        const char *suspenso;
        int esperado;
        // Whether the debt appears among the results: SUSPENSO at S takes it off the list as well
        // as out of the decision.
        bool listada;
    } casos[] = {
        {"N", "N", TipoCertidao::Positiva, true},
        {"S", "N", TipoCertidao::PositivaEfeitoNegativa, true},
        {"N", "S", TipoCertidao::Negativa, false},
        {"S", "S", TipoCertidao::Negativa, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.posEfNeg) + c.suspenso);
        Parametro(QStringLiteral("KOLT"), QStringLiteral("POSEFNEG"), QString::fromLatin1(c.posEfNeg));
        Parametro(QStringLiteral("KOLT"), QStringLiteral("SUSPENSO"), QString::fromLatin1(c.suspenso));
        const TPesquisaCertidao pesquisa = Pesquisar();
        EXPECT_EQ(pesquisa.Tipo(), c.esperado);
        EXPECT_EQ(pesquisa.Resultados().size(), c.listada ? 1 : 0);
        // The finding is recorded in all four cases, also where the row is hidden and the result
        // is Negativa; the parameter acts after the debt has been found.
        EXPECT_TRUE(pesquisa.Achados().DividasSuspensas);
    }
}

TEST_P(CertidaoBanco, ToleranciaDeParcelaDeOrigem)
{
    // Three days late: a tolerance of 5 still covers it and gives Negativa, while a tolerance of 2
    // does not and gives Positiva.
    ParcelaIptu(QDate::currentDate().addDays(-3));
    Parametro(QStringLiteral("KOLT"), QStringLiteral("TOLERAR"), QStringLiteral("5"));
    EXPECT_EQ(Pesquisar().Tipo(), TipoCertidao::Negativa);
    Parametro(QStringLiteral("KOLT"), QStringLiteral("TOLERAR"), QStringLiteral("2"));
    const TPesquisaCertidao pesquisa = Pesquisar();
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
    ASSERT_EQ(pesquisa.Resultados().size(), 1);
    const TLinhaCertidao &linha = pesquisa.Resultados().at(0);
    EXPECT_EQ(linha.Modulo, QStringLiteral("IPTU"));
    // The key joins the module, the competence 2024, the tribute 01 and the instalment number
    // filled up to five digits, 00001.
    EXPECT_EQ(linha.Chave, QStringLiteral("IPTU20240100001"));
    EXPECT_EQ(linha.Proprietario, QStringLiteral("Proprietário"));
    EXPECT_DOUBLE_EQ(linha.Valor, 80);
    // A box left unchecked leaves the module out.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("DBTOIMOB"), QStringLiteral("N"));
    // The instalment is as late as before; only the parameter has changed, so the result turns
    // back to Negativa.
    EXPECT_EQ(Pesquisar().Tipo(), TipoCertidao::Negativa);
}

TEST_P(CertidaoBanco, ParcelaDeCarneSuspenso)
{
    // The instalment is thirty days late as well as suspended, so this also settles which finding
    // it raises.
    ParcelaIptu(QDate::currentDate().addDays(-30), 13);
    const TPesquisaCertidao pesquisa = Pesquisar();
    EXPECT_TRUE(pesquisa.Achados().CarnesSuspensos);
    // The suspended instalment must not count as overdue too: that finding gives Positiva even
    // when SUSPENSO is at S.
    EXPECT_FALSE(pesquisa.Achados().ParcelasVencidas);
    // Positiva follows from POSEFNEG and SUSPENSO, both left at N by SetUp.
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
}

TEST_P(CertidaoBanco, PesquisarDebitosPreencheOsDoisConjuntos)
{
    TConjuntoDados debitos;
    TConjuntoDados base;
    // An empty inscription, and further down an unknown module, leave both sets empty and raise
    // nothing; Pesquisar by contrast throws for an inscription it cannot find.
    PesquisarDebitos(debitos, base, QStringLiteral("DRYX"), QString());
    EXPECT_TRUE(debitos.Vazio());
    EXPECT_TRUE(base.Vazio());
    PesquisarDebitos(debitos, base, QStringLiteral("XPTO"), QString::number(Dono));
    EXPECT_TRUE(debitos.Vazio());
    EXPECT_TRUE(base.Vazio());

    Divida(0);
    // DRYX searches by person, so the inscription is the key of Dono written as text.
    PesquisarDebitos(debitos, base, QStringLiteral("DRYX"), QString::number(Dono));
    ASSERT_EQ(debitos.Quantidade(), 1);
    debitos.Primeiro();
    EXPECT_EQ(debitos.Valor(QStringLiteral("MODULO")).toString(), QStringLiteral("KOLT"));
    EXPECT_EQ(debitos.Campo(QStringLiteral("TOTAL")).RotuloExibido(), QStringLiteral("Total Corrigido (R$)"));
    // The base set has a single row, which also carries the type of certificate decided.
    ASSERT_EQ(base.Quantidade(), 1);
    base.Primeiro();
    EXPECT_EQ(base.Valor(QStringLiteral("TIPO_CERTIDAO")).toInt(), TipoCertidao::Positiva);

    // A second call starts from empty sets.
    PesquisarDebitos(debitos, base, QStringLiteral("KRAZ"), QStringLiteral("IMO-2"));
    EXPECT_TRUE(debitos.Vazio());
    ASSERT_EQ(base.Quantidade(), 1);
    base.Primeiro();
    EXPECT_EQ(base.Valor(QStringLiteral("TIPO_CERTIDAO")).toInt(), TipoCertidao::Negativa);
}

// The base row carries the name, the trade name and the address: a
// person's newest address cut to the widths of its columns, the street of
// the property from the street register.
TEST_P(CertidaoBanco, LinhaBaseComNomeFantasiaEEndereco)
{
    TDadosTeste dados(AliasPadrao);
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, FANTASIA) values (7, 'Silva Imóveis')"));
    // The trade name is in a table of its own and reaches the person only through this link.
    Banco().Executar(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_JURIDICA = 7 where ID_PESSOA = %1").arg(Dono));
    const int antigo = dados.Endereco(Dono, 0, QStringLiteral("Rua Velha"), QStringLiteral("1"));
    // The key is one above the older address, which makes this the newest. Its number has twelve
    // digits and comes back cut to ten, 1234567890.
    Banco().Executar(QStringLiteral("insert into ROJ_ENDERECO (ID_ENDERECO, ID_PESSOA, PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, "
                                    "COMPLEMENTO) values (%1, %2, 0, 'Avenida Nova', '123456789012', 'Sala 4')")
                         .arg(antigo + 1)
                         .arg(Dono));
    // The main address is the older one: the newest wins. Another person's
    // later address is not his.
    dados.Endereco(Outro, 0, QStringLiteral("Rua do Outro"), QStringLiteral("2"));
    Banco().Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L000, L004) values (31, 31, 'Rua das Flores')"));
    // The property holds the key of its street, 31, together with its own number and complement;
    // only the street name comes from DRYX_LOGRA.
    Banco().Executar(QStringLiteral("update DRYX_IMOVEIS set I002 = 31, I007 = '45', I008 = 'Fundos' where I000 = 'IMO-1'"));

    const struct
    {
        const char *modulo;
        QString inscricao;
        const char *logradouro, *numero, *complemento;
    } casos[] = {
        {"DRYX", QString::number(Dono), "Avenida Nova", "1234567890", "Sala 4"},
        {"IPTU", QStringLiteral("IMO-1"), "Rua das Flores", "45", "Fundos"},
    };
    // The module decides where the address comes from: DRYX takes the person's own, and IPTU that
    // of the property. The name and trade name are the same in both, as Dono holds IMO-1.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modulo);
        TConjuntoDados debitos;
        TConjuntoDados base;
        PesquisarDebitos(debitos, base, QLatin1String(c.modulo), c.inscricao);
        ASSERT_EQ(base.Quantidade(), 1);
        base.Primeiro();
        EXPECT_EQ(base.Valor(QStringLiteral("CONTRIBUINTE")).toString(), QStringLiteral("Maria da Silva"));
        EXPECT_EQ(base.Valor(QStringLiteral("P035")).toString(), QStringLiteral("Silva Imóveis"));
        EXPECT_EQ(base.Valor(QStringLiteral("L004")).toString(), QString::fromUtf8(c.logradouro));
        EXPECT_EQ(base.Valor(QStringLiteral("NUMERO")).toString(), QString::fromUtf8(c.numero));
        EXPECT_EQ(base.Valor(QStringLiteral("COMPLEMENTO")).toString(), QString::fromUtf8(c.complemento));
    }
    // A person without an address has none.
    TConjuntoDados debitos;
    TConjuntoDados base;
    // Only the addresses of Dono go. Outro still has one, so an empty street also shows that
    // nobody else's address is put in its place.
    Banco().Executar(QStringLiteral("delete from ROJ_ENDERECO where ID_PESSOA = %1").arg(Dono));
    PesquisarDebitos(debitos, base, QStringLiteral("DRYX"), QString::number(Dono));
    base.Primeiro();
    EXPECT_TRUE(base.Valor(QStringLiteral("L004")).toString().isEmpty());
}

// A business's "Nome Fantasia" is its holder's trade name, in the
// inscription list, in its filter and in the base row alike.
TEST_P(CertidaoBanco, NomeFantasiaDaEmpresa)
{
    TDadosTeste dados(AliasPadrao);
    Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, FANTASIA) values (7, 'Silva Comércio')"));
    // CD_ESPECIAL gets a different text, so a trade name read from that column would fail the
    // comparisons below.
    Banco().Executar(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_JURIDICA = 7, CD_ESPECIAL = 'X-99' where ID_PESSOA = %1")
                         .arg(Dono));
    dados.Empresa(10, QStringLiteral("MOB-1"), Dono);
    Banco().Executar(QStringLiteral("update DRYX_MOBILIARIO set M005 = 'S' where REFERENCIAL = 10"));

    TConjuntoDados lista;
    ListarInscricoesCertidao(lista, TSistemaCertidao::Mobiliario, QStringLiteral("MOB-1"), false, QString());
    ASSERT_EQ(lista.Quantidade(), 1);
    lista.Primeiro();
    EXPECT_EQ(lista.Valor(QStringLiteral("NOME_FANTASIA")).toString().trimmed(), QStringLiteral("Silva Comércio"));

    // The filter composer's field finds it by that name.
    const auto campos = CamposFiltroInscricoesCertidao(TSistemaCertidao::Mobiliario);
    // The size is asserted before at(2) is used, because at needs an index within the list. The
    // third field is the one for the trade name.
    ASSERT_EQ(campos.size(), 3);
    // The inscription is empty this time and the last argument carries the condition. It is built
    // from the field's own Campo, so the test fails if that expression does not fit the query.
    ListarInscricoesCertidao(lista, TSistemaCertidao::Mobiliario, QString(), true,
                             campos.at(2).Campo + QStringLiteral(" = 'Silva Comércio'"));
    EXPECT_EQ(lista.Quantidade(), 1);

    const TPesquisaCertidao pesquisa = Pesquisar(TSistemaCertidao::Mobiliario, QStringLiteral("MOB-1"));
    EXPECT_EQ(pesquisa.Base().NomeFantasia, QStringLiteral("Silva Comércio"));
}

// The generator's certificate person, as the benchmark measures him: every
// register debt and every overdue instalment is a row.
TEST_P(CertidaoBanco, PessoaDoGeradorComDuasMilLinhas)
{
    TOpcoesGerador opcoes{10, 7, false};
    // Set before the generator runs, since the person looked up below is made only as part of that
    // run.
    opcoes.Certidao = true;
    GerarDividas(AliasPadrao, opcoes);
    const int pessoa = PessoaCertidaoGerada(AliasPadrao);
    // Zero would mean that no such person was generated, and the search would then be refused for
    // a less obvious reason.
    ASSERT_NE(pessoa, 0);
    const TPesquisaCertidao pesquisa = Pesquisar(TSistemaCertidao::Pessoas, QString::number(pessoa));
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
    int registro = 0;
    int iptu = 0;
    for (const TLinhaCertidao &l : pesquisa.Resultados()) {
        if (l.Modulo == QStringLiteral("KOLT"))
            ++registro;
        else if (l.Modulo == QStringLiteral("IPTU"))
            ++iptu;
    }
    EXPECT_EQ(registro, 800 + 20 * 10);
    EXPECT_EQ(iptu, 1000);
    // 800 + 20 * 10 = 1000 debts of the register and 1000 instalments make 2000, so no row comes
    // from any other module.
    EXPECT_EQ(pesquisa.Resultados().size(), 2000);
}

TEST_P(CertidaoBanco, VersaoDoUVE)
{
    Banco().Executar(QStringLiteral("delete from UVE_VERSOES where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("delete from UVE_MODULOS where MODULO = 'UVEZ'"));
    // The version is written to both tables and later changed in both, so the test holds whichever
    // of them the check reads.
    Banco().Executar(QStringLiteral("insert into UVE_MODULOS (MODULO, VERSAO) values ('UVEZ', '9.000021')"));
    Banco().Executar(QStringLiteral("insert into UVE_VERSOES (MODULO, VERSAO) values ('UVEZ', '9.000021')"));
    // 9.000021 stands for 9.21 and is refused, and 9.000022 is accepted below, so the lowest
    // version allowed lies exactly between them.
    try {
        ExigirVersaoUVECertidao();
        FAIL() << "9.21 aceita";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Versão do UVE desatualizada!"));
    }
    Banco().Executar(QStringLiteral("update UVE_MODULOS set VERSAO = '9.000022' where MODULO = 'UVEZ'"));
    Banco().Executar(QStringLiteral("update UVE_VERSOES set VERSAO = '9.000022' where MODULO = 'UVEZ'"));
    EXPECT_NO_THROW(ExigirVersaoUVECertidao());
}

// ---- Codes and emitted certificates

class EmissaoCertidaoBanco : public CertidaoBanco
{
protected:
    // Creates or replaces a certificate type that is valid for 30 days. The letters before the
    // dash in the description are how the type is found by code. With reemissao at 0 a second
    // request on the same day gets the first certificate back; with 1 it gets a new one.
    void TipoDocumento(int id, const QString &descricao, int reemissao)
    {
        Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_TIPO where REFERENCIAL = %1").arg(id));
        Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_TIPO (REFERENCIAL, TABELA, DESCRICAO, REEMISSAO, "
                                        "DIAS_VALIDADE) values (%1, 2, '%2', %3, 30)")
                             .arg(id)
                             .arg(descricao)
                             .arg(reemissao));
    }
    int Emitidas()
    {
        // Counts the rows of all types and origins, so tests can tell whether a call wrote
        // anything.
        return Banco().Valor(QStringLiteral("select count(1) from UVE_DOCUMENTOS_EMISSAO")).toInt();
    }
};

TEST_P(EmissaoCertidaoBanco, ReemissaoNoMesmoDia)
{
    // Removes the types already there, so that CN and CP can each match only one row.
    Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_TIPO"));
    TipoDocumento(1, QStringLiteral("CN - Certidão Negativa"), 0);
    TipoDocumento(2, QStringLiteral("CP - Certidão Positiva"), 1);

    const TCertidaoEmitida primeira = RegistrarCertidao(Imovel, QStringLiteral("CN"), 1, QStringLiteral("IPTU"), 7);
    ASSERT_GT(primeira.Id, 0);
    EXPECT_EQ(primeira.Codigo.size(), 15);
    // Same origin, type and day, and CN does not allow re-emission, so the first row is handed
    // back and marked as reused.
    const TCertidaoEmitida segunda = RegistrarCertidao(Imovel, QStringLiteral("CN"), 1, QStringLiteral("IPTU"), 7);
    EXPECT_EQ(segunda.Id, primeira.Id);
    EXPECT_TRUE(segunda.Reaproveitada);
    // Another origin, and a type that allows re-emission, get rows of their own.
    EXPECT_NE(RegistrarCertidao(Imovel + 1, QStringLiteral("CN"), 1, QStringLiteral("IPTU"), 7).Id, primeira.Id);
    const int cp1 = RegistrarCertidao(Imovel, QStringLiteral("CP"), 1, QStringLiteral("IPTU"), 7).Id;
    const int cp2 = RegistrarCertidao(Imovel, QStringLiteral("CP"), 1, QStringLiteral("IPTU"), 7).Id;
    EXPECT_NE(cp1, cp2);
    // Four rows from five calls: the shared CN, the CN of the other origin and the two CP.
    EXPECT_EQ(Emitidas(), 4);

    // The document is stored apart from the registration, using the key it returned; the row
    // exists before the PDF does.
    GravarDocumentoCertidao(primeira.Id, QByteArray("%PDF-1.4 teste"));
    EXPECT_TRUE(Banco()
                    .Valor(QStringLiteral("select DOCUMENTO from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = %1").arg(primeira.Id))
                    .toByteArray()
                    .startsWith("%PDF"));

    // The layout's document type names the type code.
    EXPECT_EQ(SiglaCertidaoDoLayout(QStringLiteral("Modulo=1\nTipoRel=2\n"), QStringLiteral("CN")), QStringLiteral("CP"));
    EXPECT_EQ(SiglaCertidaoDoLayout(QStringLiteral("Modulo=1\n"), QStringLiteral("CPN")), QStringLiteral("CPN"));
}

TEST_P(EmissaoCertidaoBanco, GerarCodigoPerguntaEValida)
{
    Banco().Executar(QStringLiteral("delete from UVE_DOCUMENTOS_TIPO"));
    // Re-emission is allowed for this type, so a second code is held back only by the clerk's
    // answer.
    TipoDocumento(1, QStringLiteral("CN - Certidão Negativa"), 1);
    TDialogosTeste dialogos;
    TGeracaoCodigo g;
    g.Inscricao = QStringLiteral("IMO-1");
    // Turns the inscription into the key that codes are stored under; for IMO-1 it must be the
    // property's own.
    g.Chave = ChaveInscricaoCertidao(1, g.Inscricao, false);
    ASSERT_EQ(g.Chave, Imovel);
    g.Sigla = QStringLiteral("CN");
    g.Modulo = QStringLiteral("IPTU");
    g.TipoEmissao = 1;

    const QString codigo = GerarCodigoControle(g, dialogos);
    ASSERT_FALSE(codigo.isEmpty());
    // No code exists for the inscription yet, so the first one is made without a question.
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
    const int depois = Emitidas();

    dialogos.respostas.enqueue(false);
    // Answering no gives an empty code and writes no row, as the count below confirms.
    EXPECT_TRUE(GerarCodigoControle(g, dialogos).isEmpty());
    ASSERT_EQ(dialogos.perguntas.size(), 1);
    EXPECT_EQ(dialogos.perguntas.at(0),
              QStringLiteral("Esta Inscrição possui um código válido gravado. Deseja gravar outro código para a mesma Inscrição?"));
    EXPECT_EQ(Emitidas(), depois);

    EXPECT_TRUE(ValidarCodigoControle(QStringLiteral("IMO-1"), codigo).contains(QStringLiteral("VÁLIDO")));
    // The code was made for IMO-1, so together with IMO-2 it must not be given a validity date.
    EXPECT_FALSE(ValidarCodigoControle(QStringLiteral("IMO-2"), codigo).contains(QStringLiteral("VÁLIDO ATÉ")));

    // Chave is still filled in; the empty inscription alone is enough for the refusal.
    g.Inscricao.clear();
    EXPECT_THROW(GerarCodigoControle(g, dialogos), ERecusa);
}


// ---- The services-tax checks of a business

class ServicosCertidaoBanco : public CertidaoBanco
{
protected:
    void SetUp() override
    {
        // Comes first because it creates Dono, who holds the business registered here.
        CertidaoBanco::SetUp();
        TDadosTeste dados(AliasPadrao);
        Empresa = dados.Empresa(10, QStringLiteral("MOB-1"), Dono);
        Banco().Executar(QStringLiteral("update DRYX_MOBILIARIO set M005 = 'S' where REFERENCIAL = 10"));
        Banco().Executar(QStringLiteral("delete from ZEQ_TRIBUTOS where TRIBUTO = '05'"));
        Banco().Executar(QStringLiteral("insert into ZEQ_TRIBUTOS (TRIBUTO, MODULO, DESCRICAO, NATUREZA_COBRANCA) "
                                        "values ('05', 'PONF', 'ISS Nota Fiscal', 0)"));
        for (const char *codigo : {"PONKNLIN", "EDEBWEBQ", "CERTSECA"})
            Parametro(QStringLiteral("PONF"), QString::fromLatin1(codigo), QStringLiteral("S"));
        Parametro(QStringLiteral("PONF"), QStringLiteral("DTIMPONK"), QStringLiteral("0"));
        // Names a charge function that does not exist, so an invoice's total stays equal to its
        // tax.
        Parametro(QStringLiteral("PONF"), QStringLiteral("PROCJUR"), QStringLiteral("nao_existe"));
        // Every month of this year and the last two is due on the 10th of
        // the next month, under the schedule V1, with tribute 05.
        const int ano = QDate::currentDate().year();
        // Three years are covered because the tests place entries up to two years back, and each
        // of those months needs a due date and a tribute.
        for (int a = ano - 2; a <= ano; ++a) {
            ParametroAno(QStringLiteral("VENCFAT"), a, QStringLiteral("V1"));
            ParametroAno(QStringLiteral("FATURA"), a, QStringLiteral("05"));
            for (int m = 1; m <= 12; ++m)
                Vencimento(a, m, QDate(a, m, 1).addMonths(1).addDays(9));
        }
        // Active since four months ago, every month closed.
        const QDate inicio = QDate::currentDate().addMonths(-4);
        Banco().Executar(QStringLiteral("insert into DRYX_MOB_ATIVIDADE (REFERENCIAL, REFERENCIAL_MOB, A000, A005, A003) "
                                        "values (1, 10, '0101', 1, '%1')")
                             .arg(inicio.toString(QStringLiteral("yyyy-MM-dd"))));
        // Walks by first days of the month up to today. On 15 June the start is 15 February, and
        // the months from February to June get a row each, all closed.
        for (QDate m(inicio.year(), inicio.month(), 1); m < QDate::currentDate(); m = m.addMonths(1))
            Competencia(m, 1);
    }

    // Replaces the value of one year only, whereas Parametro clears the parameter for all years;
    // using that one here would wipe out the years set before.
    void ParametroAno(const QString &codigo, int ano, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'PONF' and PARAMETRO = '%1' and "
                                        "COMPETENCIA = '%2'").arg(codigo).arg(ano));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                        "VALOR) values ('PONF', '%1', '%2', 'C', 10, 0, '%3')")
                             .arg(codigo)
                             .arg(ano)
                             .arg(valor));
    }
    // Replaces the due date of a single month, so a test can move one without touching the rest of
    // the schedule.
    void Vencimento(int ano, int mes, const QDate &data)
    {
        Banco().Executar(QStringLiteral("delete from PONF_VENCIMENTOS where CODIGO = 'V1' and ANO = %1 and MES = %2").arg(ano).arg(mes));
        Banco().Executar(QStringLiteral("insert into PONF_VENCIMENTOS (CODIGO, ANO, MES, VENCIMENTO) values ('V1', %1, %2, '%3')")
                             .arg(ano)
                             .arg(mes)
                             .arg(data.toString(QStringLiteral("yyyy-MM-dd"))));
    }
    // Status 1 is a closed month and 2 a reopened one. A month without a row counts as not
    // created.
    void Competencia(const QDate &mes, int status)
    {
        ++FCompetencias;
        Banco().Executar(QStringLiteral("insert into PONF_COMPETENCIAS (REFERENCIAL, ID_MOBILIARIO, CP_ANO, CP_MES, STATUS) "
                                        "values (%1, 10, %2, %3, %4)")
                             .arg(FCompetencias)
                             .arg(mes.year())
                             .arg(mes.month())
                             .arg(status));
    }
    // The fixed flags describe an active, taxed and valid invoice that is neither reversed nor a
    // draft; tests vary the month, the tax and the withholding.
    void NotaFiscal(int ano, int mes, double iss, int retido = 1)
    {
        ++FNotas;
        Banco().Executar(QStringLiteral("insert into PONF_NF (REFERENCIAL, ID_PRESTADOR, ID_TOMADOR, TIPO_LANCAMENTO, CP_ANO, CP_MES, "
                                        "VL_ISS, ATIVO, TRIBUTADO, ESTORNADO, RASCUNHO, VALIDA, RETIDO) values "
                                        "(%1, 10, 99, 0, %2, %3, %4, 'S', 'S', 'N', 'N', 'S', %5)")
                             .arg(FNotas)
                             .arg(ano)
                             .arg(mes)
                             .arg(iss)
                             .arg(retido));
    }
    // Does the work of Pesquisar for MOB-1, but builds the options itself, because the bookkeeping
    // box has to be set after DoSistema and before the search.
    TPesquisaCertidao PesquisarEmpresa(bool considerar = false)
    {
        const TParametrosCertidao p = TParametrosCertidao::Ler();
        TPesquisaCertidao pesquisa(p);
        TOpcoesCertidao o = TOpcoesCertidao::DoSistema(TSistemaCertidao::Mobiliario, QStringLiteral("MOB-1"), p);
        o.ConsiderarEscrituracao = considerar;
        pesquisa.Pesquisar(o);
        return pesquisa;
    }

    int Empresa = 0;
    // Last keys used for competences and invoices. They go up before each insert and carry on from
    // SetUp into the test, so a row added later gets a key of its own.
    int FCompetencias = 0;
    int FNotas = 0;
};

TEST_P(ServicosCertidaoBanco, SemPendenciaNadaAcrescenta)
{
    // With 0 a gap counts even when the box is unticked, so the Negativa below really means that
    // no month is missing.
    Parametro(QStringLiteral("PONF"), QStringLiteral("CONESCDE"), QStringLiteral("0"));
    const TPesquisaCertidao pesquisa = PesquisarEmpresa();
    EXPECT_TRUE(pesquisa.Resultados().isEmpty());
    EXPECT_TRUE(pesquisa.Lacunas().isEmpty());
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Negativa);
}

TEST_P(ServicosCertidaoBanco, CompetenciaFaltanteConformeCONESCDE)
{
    // The month two months ago has no competence row.
    const QDate faltante = QDate::currentDate().addMonths(-2);
    Banco().Executar(QStringLiteral("delete from PONF_COMPETENCIAS where CP_ANO = %1 and CP_MES = %2")
                         .arg(faltante.year())
                         .arg(faltante.month()));
    const struct
    {
        const char *conescde;
        bool considerar;
        int esperado;
    } casos[] = {
        {"0", false, TipoCertidao::Positiva},
        {"1", true, TipoCertidao::Negativa},
        {"2", false, TipoCertidao::Negativa},
        {"2", true, TipoCertidao::Positiva},
    };
    // Under 0 the gap counts with the box unticked, under 1 it does not count even with the box
    // ticked, and under 2 the box decides.
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.conescde) + (c.considerar ? " marcada" : " desmarcada"));
        Parametro(QStringLiteral("PONF"), QStringLiteral("CONESCDE"), QString::fromLatin1(c.conescde));
        const TPesquisaCertidao pesquisa = PesquisarEmpresa(c.considerar);
        // The gap is reported in all four cases; the parameter only decides whether it weighs on
        // the type and joins the combined list.
        ASSERT_EQ(pesquisa.Lacunas().size(), 1);
        const TLinhaCertidao &lacuna = pesquisa.Lacunas().at(0);
        EXPECT_EQ(lacuna.Status, QStringLiteral("Competência não encerrada - Não Criada"));
        EXPECT_EQ(lacuna.Parcela, faltante.month());
        EXPECT_EQ(lacuna.Competencia, QString::number(faltante.year()));
        // The tribute comes from the FATURA parameter of that year and is given as its code.
        EXPECT_EQ(lacuna.Tributo, QStringLiteral("05"));
        EXPECT_EQ(lacuna.Proprietario, QStringLiteral("Compromissário"));
        // The gap stays out of the plain results even when it makes the certificate positive; only
        // ResultadosComLacunas puts the two together.
        EXPECT_TRUE(pesquisa.Resultados().isEmpty());
        EXPECT_EQ(pesquisa.Tipo(), c.esperado);
        EXPECT_EQ(pesquisa.ResultadosComLacunas().size(), c.esperado == TipoCertidao::Positiva ? 1 : 0);
    }
    // A reopened month is a gap too; a closed one is not.
    Competencia(faltante, 2);
    ASSERT_EQ(PesquisarEmpresa().Lacunas().size(), 1);
    EXPECT_EQ(PesquisarEmpresa().Lacunas().at(0).Status, QStringLiteral("Competência não encerrada - Reaberta"));
}

TEST_P(ServicosCertidaoBanco, NotaVencendoDentroDaTolerancia)
{
    // With 1 a gap cannot affect the type, so the results below depend on the invoice alone.
    Parametro(QStringLiteral("PONF"), QStringLiteral("CONESCDE"), QStringLiteral("1"));
    const int ano = QDate::currentDate().year() - 2;
    // Moves the due date of an old month to three days from now, so the invoice is still to fall
    // due.
    Vencimento(ano, 3, QDate::currentDate().addDays(3));
    NotaFiscal(ano, 3, 42.5, 2);
    Parametro(QStringLiteral("KOLT"), QStringLiteral("TOLERAR"), QStringLiteral("0"));
    EXPECT_EQ(PesquisarEmpresa().Tipo(), TipoCertidao::Negativa);
    // The tolerance looks ahead here: with 0 an invoice due in three days is left out, and with 5
    // it is already listed. For origin instalments it works the other way and excuses a delay.
    Parametro(QStringLiteral("KOLT"), QStringLiteral("TOLERAR"), QStringLiteral("5"));
    const TPesquisaCertidao pesquisa = PesquisarEmpresa();
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
    ASSERT_EQ(pesquisa.Resultados().size(), 1);
    const TLinhaCertidao &nota = pesquisa.Resultados().at(0);
    EXPECT_EQ(nota.Modulo, QStringLiteral("PONF"));
    // The key has the month in the place of the instalment, filled up to five digits: March gives
    // 00003.
    EXPECT_EQ(nota.Chave, QStringLiteral("PONF") + QString::number(ano) + QStringLiteral("00ISS Nota Fiscal00003"));
    EXPECT_EQ(nota.Tributo, QStringLiteral("ISS Nota Fiscal"));
    EXPECT_EQ(nota.Status, QStringLiteral(" - Divergente com Prestador"));
    // The charge function named does not exist: no charge.
    EXPECT_DOUBLE_EQ(nota.Total, 42.5);
    EXPECT_EQ(nota.InscricaoOrigem, QStringLiteral("MOB-1"));

    // A name that is no plain identifier is never run.
    Parametro(QStringLiteral("PONF"), QStringLiteral("PROCJUR"), QStringLiteral("x(1);--"));
    EXPECT_DOUBLE_EQ(PesquisarEmpresa().Resultados().at(0).Total, 42.5);
}

TEST_P(ServicosCertidaoBanco, LancamentosNaoFaturadosERegimes)
{
    Parametro(QStringLiteral("PONF"), QStringLiteral("CONESCDE"), QStringLiteral("1"));
    const int ano = QDate::currentDate().year() - 1;
    // The one entry that must be listed: active, not reversed and without a guide. Its tax is 1000
    // * 5 / 100 = 50.
    Banco().Executar(QStringLiteral("insert into PONF_COSIF_LANCAMENTOS (REFERENCIAL, ID_MOBILIARIO, CP_ANO, CP_MES, CONTA, "
                                    "VALOR, ALIQUOTA, ATIVO, ESTORNADO) values (1, 10, %1, 4, 'Tarifas', 1000, 5, 'S', 'N')")
                         .arg(ano));
    // Reversed, or already in a guide: not listed.
    Banco().Executar(QStringLiteral("insert into PONF_COSIF_SERV_LOTERICAS (REFERENCIAL, ID_MOBILIARIO, CP_ANO, CP_MES, EXTRACAO, "
                                    "VALOR_SERVICO, ALIQUOTA, ATIVO, ESTORNADO) values (1, 10, %1, 4, 'Mega', 100, 5, 'S', 'S')")
                         .arg(ano));
    Banco().Executar(QStringLiteral("insert into PONF_RODOVIAS_FATURAMENTO (REFERENCIAL, ID_MOBILIARIO, CP_ANO, CP_MES, RODOVIA, "
                                    "RECEITA_BRUTA, BASE_CALCULO, ALIQUOTA, ATIVO, ESTORNADO, ID_PARCELA) values "
                                    "(1, 10, %1, 5, 'BR-101', 100, 80, 5, 'S', 'N', 7)")
                         .arg(ano));
    Banco().Executar(QStringLiteral("insert into PONF_REGIMES (REFERENCIAL, DESCRICAO) values (1, 'Simples Nacional')"));
    // Needs no condition, as SetUp created a single activity.
    Banco().Executar(QStringLiteral("update DRYX_MOB_ATIVIDADE set ID_REGIME = 1"));
    const TPesquisaCertidao pesquisa = PesquisarEmpresa();
    ASSERT_EQ(pesquisa.Resultados().size(), 1);
    EXPECT_EQ(pesquisa.Resultados().at(0).Tributo, QStringLiteral("Lançamento de Contas COSIF : Tarifas"));
    EXPECT_DOUBLE_EQ(pesquisa.Resultados().at(0).Valor, 50);
    // The tax of 50 appears only as Valor and the total stays at zero, yet the certificate is
    // positive: the type follows from the entry being there and not from the total.
    EXPECT_DOUBLE_EQ(pesquisa.Resultados().at(0).Total, 0);
    EXPECT_EQ(pesquisa.Tipo(), TipoCertidao::Positiva);
    EXPECT_EQ(pesquisa.Regimes(), QStringLiteral("Regimes de Imposto: Simples Nacional"));
}

TEST(CertidoesEmitidasPeriodo, SubtituloEDatasTrocadas)
{
    const QDate a(2024, 3, 10);
    const QDate b(2024, 4, 5);
    // Passed in the wrong order; the function swaps the two through its references.
    QDate inicial = b;
    QDate final = a;
    OrdenarPeriodoCertidoes(inicial, final);
    EXPECT_EQ(inicial, a);
    EXPECT_EQ(final, b);
    // While no search has been made the dates are ignored, even when both are filled in.
    EXPECT_EQ(SubtituloCertidoesEmitidas(false, a, b), QStringLiteral("Nenhuma Pesquisa Efetuada"));
    EXPECT_EQ(SubtituloCertidoesEmitidas(true, a, b), QStringLiteral("Emitidas entre 10/03/2024 e 05/04/2024"));
    // With one end open the text names the day outside the period: from 10/03 on reads as after
    // 09/03, and up to 05/04 reads as before 06/04.
    EXPECT_EQ(SubtituloCertidoesEmitidas(true, a, QDate()), QStringLiteral("Emitidas após 09/03/2024"));
    EXPECT_EQ(SubtituloCertidoesEmitidas(true, QDate(), b), QStringLiteral("Emitidas antes de 06/04/2024"));
}

TEST_P(EmissaoCertidaoBanco, CertidoesEmitidasNoPeriodo)
{
    // Rows 901 and 902 lie on the first and last day of the period, the latter at 18:30, so an end
    // taken as midnight would lose it. Row 903 falls in between but belongs to a person.
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, "
                                    "USUARIO, MODULO) values (901, %1, 1, 7, '2024', '2024-03-10 08:00:00', 0, 'IPTU')")
                         .arg(Imovel));
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, "
                                    "USUARIO, MODULO) values (902, %1, 1, 8, '2024', '2024-04-05 18:30:00', 0, 'IPTU')")
                         .arg(Imovel));
    Banco().Executar(QStringLiteral("insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, "
                                    "USUARIO, MODULO) values (903, %1, 4, 9, '2024', '2024-03-20 08:00:00', 0, 'DRYX')")
                         .arg(Dono));
    // The search below takes its dates in order, so the pair typed the wrong way round goes
    // through OrdenarPeriodoCertidoes first.
    QDate inicial(2024, 4, 5);
    QDate final(2024, 3, 10);
    OrdenarPeriodoCertidoes(inicial, final);
    TConjuntoDados dados;
    PesquisarCertidoesEmitidas(dados, inicial, final);
    // The whole final day counts; persons' certificates are not listed.
    ASSERT_EQ(dados.Quantidade(), 2);
    dados.Primeiro();
    EXPECT_EQ(dados.Valor(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("IMO-1"));
    EXPECT_EQ(dados.Valor(QStringLiteral("CONTRIBUINTE")).toString(), QStringLiteral("Maria da Silva"));
    EXPECT_EQ(dados.Valor(QStringLiteral("NUMERO_CERTIDAO")).toString(), QStringLiteral("7/2024"));
    // User 0 has no name to show, so the list says that the certificate came from the web.
    EXPECT_EQ(dados.Valor(QStringLiteral("USUARIO")).toString(), QStringLiteral("Gerado pela WEB"));
    // A null final date leaves the period open. From 11 March only 902 remains, as 901 is a day
    // too early and 903 is a person's.
    PesquisarCertidoesEmitidas(dados, QDate(2024, 3, 11), QDate());
    EXPECT_EQ(dados.Quantidade(), 1);
}

// ---- The certificate layout a new database ships with

class certidaot_Previa : public IJanelasImpressao
{
public:
    // Stands in for the preview window: it copies the texts of the first page and reports success.
    // value(0) gives an empty list when there are no pages, so the checks fail by comparison and
    // not by a bad index.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Textos = paginas.TextosDasPaginas().value(0);
        return true;
    }
    // Holds its own copy of the texts, to be read after the printing has ended.
    QStringList Textos;
};

class CertidaoBancoNovo : public TesteBanco
{
};

// The certificate of debts prints on a new database with the layout it
// ships: the inscription, the taxpayer, the process, each debt with its
// date and two-decimal amounts, and the total counted once per debt.
TEST_P(CertidaoBancoNovo, ImprimeComOLayoutPadrao)
{
    certidaot_Previa previa;
    // The factory now holds a reference to the local previa, so the registration must not outlive
    // this test.
    TFabrica<IJanelasImpressao>::Registrar([&previa] { return std::make_unique<TJanelasImpressaoDe>(previa); });
    TConjuntoDados debitos(QStringLiteral("TB_Debitos"));
    // Creates the columns, which must exist before the debts are copied in.
    CamposDebitosCertidao(debitos);
    TLinhaCertidao linha;
    linha.Modulo = QStringLiteral("KOLT");
    linha.Aviso = 77;
    linha.Parcela = 1;
    linha.Vencimento = QDate(2021, 1, 20);
    linha.Valor = 918.2;
    linha.Total = 1058.3;
    // A second instalment under the same notice; the two must still print as separate debts.
    TLinhaCertidao outra = linha;
    outra.Parcela = 2;
    outra.Valor = 480.6;
    outra.Total = 480.6;
    CopiarDebitosCertidao({linha, outra}, debitos);
    TConjuntoDados base(QStringLiteral("TB_Base"));
    CamposBaseCertidao(base);
    TBaseCertidao dadosBase;
    dadosBase.Inscricao = QStringLiteral("IMO1");
    dadosBase.Nome = QStringLiteral("Maria da Silva");
    CopiarBaseCertidao(dadosBase, base);
    TConjuntoDados processo(QStringLiteral("TB_Processo"));
    // This set has no ready-made layout, so it is built by hand in the order needed: column,
    // storage, new row, value, and the save that completes the row.
    processo.AdicionarCampo(NovoCampo(QStringLiteral("PROCESSO"), QMetaType::QString, QString(), false, 20));
    processo.CriarDados();
    processo.Adicionar();
    processo.DefinirValor(QStringLiteral("PROCESSO"), QStringLiteral("345/2026"));
    processo.Gravar();
    debitos.Primeiro();

    const bool impresso = ImprimeRel(804, {&debitos, &base, &processo}, mdVisualizar, 0, -1, 1, QString(), 0, 2);
    // Removed before the assertion, which returns from the test on failure and would leave the
    // factory pointing at a preview that no longer exists.
    TFabrica<IJanelasImpressao>::Remover();
    ASSERT_TRUE(impresso);
    // The total adds the corrected amounts: 1058.30 + 480.60 = 1538.90. Adding the original values
    // would give 1398.80, and counting each debt twice 3077.80.
    for (const QString &texto : {QStringLiteral("CERTIDÃO DE DÉBITOS"), QStringLiteral("IMO1"),
                                 QStringLiteral("Maria da Silva"), QStringLiteral("345/2026"),
                                 QStringLiteral("20/01/2021"), QStringLiteral("918,20"), QStringLiteral("1.058,30"),
                                 QStringLiteral("480,60"), QStringLiteral("Total: 1.538,90")})
        EXPECT_TRUE(previa.Textos.contains(texto)) << texto.toStdString() << " | " << previa.Textos.join(u'|').toStdString();
}

// Each fixture is a suite of its own to gtest. The two derived from CertidaoBanco do not take over
// its servers, so they need their own lines for their tests to run.
INSTANTIATE_TEST_SUITE_P(Servidores, CertidaoBancoNovo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, ServicosCertidaoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, CertidaoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, EmissaoCertidaoBanco, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
