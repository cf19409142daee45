/*
 * Tests the wizard that inscribes debts one at a time, driving TCtrlWinInscricaoIndividual without
 * its screens and checking the outcome in the database tables. AcaoMov is the thread through the
 * cases: 0 is the identification, 2 the list of carnês, 3 the instalments of one carnê and 4 the
 * fines of a plate. Identificar leads from 0 to 2 or 4, EscolherCarne from 2 to 3, a successful
 * Inscrever back to 2, and a successful InscreverMultas back to 0. The fixture fills the tables
 * and parameters before each test, and its helpers add the books and carnês a case needs. Scripted
 * dialogs stand in for the clerk, and the tests rely on their existing before the inscription
 * starts.
 */
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DM_Geral.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "InscricaoIndividual.h"
#include "Inscricao.h"
#include "JanelaProcessoTeste.h"
#include "ParametroTeste.h"
#include "Parametros.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <string>

namespace {
namespace individual_teste {

// The process dialog, answered by script: confirms unless told to cancel.
class TProcessoRoteiro : public TJanelaProcessoTeste
{
public:
    // Read at each request, so a test can change it halfway, as ResultadosRecusados does after two
    // normal requests.
    bool Cancelar = false;
    // The subject of each request in the order asked. An empty list proves that a refusal came
    // before the process was asked for.
    QList<int> Assuntos;

protected:
    // Not called by the tests themselves. The object is never handed to the controller either, yet
    // the requests made during Inscrever arrive here, so it has to be constructed before that
    // call.
    TRespostaProcesso Padrao(const TPedidoProcesso &pedido) override
    {
        // Recorded before the answer is built, so a cancelled request leaves its subject in the
        // list too.
        Assuntos.append(pedido.Assunto);
        TRespostaProcesso r = Aceita(QStringLiteral("10"), QStringLiteral("2024"), QDateTime());
        // A cancel keeps the number and year already filled in; only Aceito tells the two answers
        // apart.
        r.Aceito = !Cancelar;
        return r;
    }
};

// A property, a business, a person with documents, a burial and a plate,
// each with what its module's lookups find; IPTU carnês are made per case.
class InscricaoIndividual : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // Info is shared by the whole program. The copy lets TearDown put it back, so the fixed
        // date does not reach other tests.
        FInfo = Info;
        // A fixed working date keeps the results independent of the day the tests run. It falls
        // after the fines used here and after the start of the UFIR value.
        Info.Data = QDate(2024, 5, 20);
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Dono = Dados->Pessoa(QStringLiteral("Maria Dona"));
        Imovel = Dados->Imovel(QStringLiteral("01.001.001"), Dono);
        DadosIptu = 1;
        // The competence is stored as the year followed by two zeros, while the clerk types four
        // digits: '2019' has to find '201900', and '2020' has to find nothing.
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, "
                                        "COMPETENCIA) values (%1, %2, '01.001.001', '201900')")
                             .arg(DadosIptu)
                             .arg(Imovel));
        // For BLQ the competence column holds the plan: identification with plan 12 finds this
        // row, with plan 13 it does not.
        Banco().Executar(QStringLiteral("insert into BLQ_CADASTRO (REFERENCIAL, COMPETENCIA, M000) values (5, '12', %1)")
                             .arg(Imovel));
        Dados->Empresa(30, QStringLiteral("777"), Dono);
        // This second business gets no row in PONF_DADOS_ANUAIS on purpose. It exists but has no
        // data for the year, which has a warning of its own, different from that of an unknown
        // business.
        Dados->Empresa(31, QStringLiteral("888"), Dono);
        Banco().Executar(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, "
                                        "COMPETENCIA) values (40, 30, '202300')"));
        // Documents are stored without punctuation. The cases type 123.456.789-01, which must be
        // reduced to 12345678901 before the lookup.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) "
                                        "values (%1, '12345678901', '5544')")
                             .arg(Dono));
        // The same person also gets a CNPJ, with capital letters, so both documents lead to the
        // one ZOC record below. The case types 12.abc.345/01de-35, which matches only once the
        // mask is removed and the letters are raised.
        Banco().Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) "
                                        "values (%1, '12ABC34501DE35')")
                             .arg(Dono));
        Banco().Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C001) values (60, %1)").arg(Dono));
        Banco().Executar(QStringLiteral("insert into DAV_SEPULTAMENTOS (ID_SEPULTAMENTO) values (7)"));
        Dados->CriarTabelaMultas();
        Dados->ColunasValorMultas();
        Dados->UnidadeFiscal(QStringLiteral("UFIR"), QStringLiteral("UFIR"), 0);
        // The rate behind the fine values in MultasDaPlaca: a fine of 10 units is worth 10 ×
        // 3.3333 = 33.33. It starts in 2000, so it already applies on the dates of the fines.
        Dados->ValorUnidadeFiscal(QStringLiteral("UFIR"), QDate(2000, 1, 1), 3.3333);
        Dados->Tributo(QStringLiteral("00"), QStringLiteral("IPTU"), QStringLiteral("IPTU"), 0);
        // The first element spells out std::pair because the type of a braced list is deduced from
        // it; the bare braces after it are then converted to that type.
        for (const auto &[codigo, valor] : {std::pair{"INFPD031", "N"}, {"NUMLIVOB", "0"}, {"INSDEVCC", "0"},
                                            {"FOLHAINI", "2"}})
            Parametro(QStringLiteral("KOLT"), QLatin1String(codigo), QLatin1String(valor));
        // The process of a manual write-off is asked, and must be given.
        Parametro(QStringLiteral("KOLT"), QStringLiteral("PROCESSO"), QStringLiteral("0"));
        Parametro(QStringLiteral("WEXL"), QStringLiteral("HABILNDC"), QStringLiteral("N"));
        // Names the fiscal unit created above, so the code here and the one given to UnidadeFiscal
        // have to stay the same.
        Parametro(QStringLiteral("WEXL"), QStringLiteral("UNF_UFIR"), QStringLiteral("UFIR"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the global first, then the data helper, and the
        // base last, since Dados was created on top of what the base had prepared.
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }

    // Also called for a code that already has a value, which it then has to replace: SetUp leaves
    // NUMLIVOB at 0 and RecusasAntesDeInscrever later sets it to 1.
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        GravarParametroTeste(modulo, codigo, valor);
    }
    // An open debt book of the module.
    int Livro(int referencial, const QString &modulo = QStringLiteral("IPTU"))
    {
        // The book refers to its model, so the model is created first and its reference goes into
        // MODLIVRO.
        const int modelo = Dados->ModeloLivro(referencial, 60, 1, 100);
        // %1 appears twice, so the reference and the book number are the same value. That is why
        // tests can compare the returned number directly with D002 of a debt and with RefLivro.
        Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, "
                                        "TIPO_LIVRO, DESCRICAO) values (%1, %1, 2024, 'A', %2, 'D', 'Livro')")
                             .arg(referencial)
                             .arg(modelo));
        // Ties the book to one module. MultasDaPlaca passes WEXL because the default would tie it
        // to IPTU.
        Banco().Executar(
            QStringLiteral("insert into KOLT_LIVROS_USO (ID_LIVRO, MODULO) values (%1, '%2')").arg(referencial).arg(modulo));
        return referencial;
    }
    // An IPTU carnê of the property with one instalment of the value per status.
    int Carne(const QList<int> &status, double valor = 100.00)
    {
        // The carnê hangs on the annual data row of SetUp and has the same year, 2019, which is
        // how identifying the property leads to it. Its debtor is Dono, so blocking that person
        // leaves the carnê without a usable debtor.
        TCarneTeste c;
        c.Dados = DadosIptu;
        c.Competencia = QStringLiteral("2019");
        c.Status = 3;
        c.Devedor = Dono;
        const int carne = Dados->Carne(c);
        // Instalments are numbered from 1 while the status list counts from 0: Carne({0, 1}) gives
        // instalment 1 status 0 and instalment 2 status 1. All have the same value, so the total
        // is the value times the number of statuses.
        for (int i = 0; i < status.size(); ++i)
            Dados->Parcela(QStringLiteral("IPTU"), carne, i + 1, QDate(2024, 3, 10), valor, status.at(i));
        return carne;
    }
    // The controller on screen 3 of the carnê.
    std::unique_ptr<TCtrlWinInscricaoIndividual> NaTela3(int carne)
    {
        auto ctrl = std::make_unique<TCtrlWinInscricaoIndividual>();
        TIdentificacaoInscricao id;
        id.Modulo = QStringLiteral("IPTU");
        id.Inscricao = QStringLiteral("01.001.001");
        ctrl->Identificar(id);
        // Picks the carnê by reference because a property may have several, as in the loop of
        // ParcelaPendente. A reference that is not listed chooses nothing and leaves the
        // controller on screen 2.
        for (const TCarneIndividual &c : ctrl->Carnes())
            if (c.Referencial == carne)
                ctrl->EscolherCarne(c);
        return ctrl;
    }
    TPedidoInscricaoIndividual Pedido(TCtrlWinInscricaoIndividual &ctrl, int livro)
    {
        TPedidoInscricaoIndividual p;
        // A snapshot of the instalments as the screen shows them now. ParcelaAlteradaDepoisDaTela
        // depends on this: it changes the table afterwards and submits the old picture.
        p.Parcelas = ctrl.Parcelas();
        p.Livro = livro;
        return p;
    }
    // Reads the first value of any query, so it serves for a status column as well as for a count.
    // A NULL comes out as 0, because toInt on a null QVariant gives 0; where that difference
    // matters, test isNull instead.
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    std::unique_ptr<TDadosTeste> Dados;
    int Dono = 0;
    int Imovel = 0;
    int DadosIptu = 0;
    TInfo FInfo;
};

// Screen 1: each module's identification finds its record and moves on;
// what finds nothing keeps the screen with the module's warning.
TEST_P(InscricaoIndividual, IdentificacaoPorModulo)
{
    // Stored without hyphen and in capitals. The WEXL case types abc-1234 and must still find it.
    Dados->Multa(Dono, QStringLiteral("ABC1234"), QDate(2024, 1, 10), 50);
    struct Caso
    {
        const char *nome;
        TIdentificacaoInscricao id;
        QString aviso;   // empty: found
        // The expected AcaoMov afterwards: 2 for the modules with carnês, 4 for the fines of a
        // plate, and 0 when the identification is refused and the screen stays.
        int acao;
    };
    auto id = [](const char *modulo) {
        TIdentificacaoInscricao i;
        i.Modulo = QLatin1String(modulo);
        return i;
    };
    // Takes the identification by value and returns the changed copy, so each table row can be
    // written as one expression that sets only the fields it needs.
    auto com = [](TIdentificacaoInscricao i, const std::function<void(TIdentificacaoInscricao &)> &f) {
        f(i);
        return i;
    };
    const QString naoImovel = QStringLiteral("Inscrição cadastral não encontrada.");
    const Caso casos[] = {
        {"IPTU sem competência", com(id("IPTU"), [](auto &i) { i.Inscricao = QStringLiteral("01.001.001"); }), {}, 2},
        {"IPTU da competência", com(id("IPTU"), [](auto &i) { i.Inscricao = QStringLiteral("01.001.001"); i.Competencia = QStringLiteral("2019"); }), {}, 2},
        {"IPTU de outra competência", com(id("IPTU"), [](auto &i) { i.Inscricao = QStringLiteral("01.001.001"); i.Competencia = QStringLiteral("2020"); }), naoImovel, 0},
        {"IPTU desconhecido", com(id("IPTU"), [](auto &i) { i.Inscricao = QStringLiteral("09.999"); }), naoImovel, 0},
        {"BLQ do plano", com(id("BLQ"), [](auto &i) { i.Inscricao = QStringLiteral("01.001.001"); i.Plano = QStringLiteral("12"); }), {}, 2},
        {"BLQ de outro plano", com(id("BLQ"), [](auto &i) { i.Inscricao = QStringLiteral("01.001.001"); i.Plano = QStringLiteral("13"); }), naoImovel, 0},
        {"PONF", com(id("PONF"), [](auto &i) { i.Inscricao = QStringLiteral("777"); i.Competencia = QStringLiteral("2023"); }), {}, 2},
        {"PONF desconhecida", com(id("PONF"), [](auto &i) { i.Inscricao = QStringLiteral("999"); i.Competencia = QStringLiteral("2023"); }),
         QStringLiteral("Inscrição mobiliária não encontrada."), 0},
        {"PONF sem dados do ano", com(id("PONF"), [](auto &i) { i.Inscricao = QStringLiteral("888"); i.Competencia = QStringLiteral("2023"); }),
         QStringLiteral("Inscrição mobiliária não encontrado."), 0},
        {"ZOC por CPF", com(id("ZOC"), [](auto &i) { i.NumeroDocumento = QStringLiteral("123.456.789-01"); }), {}, 2},
        {"ZOC por RG", com(id("ZOC"), [](auto &i) { i.Documento = TDocumentoPessoa::RG; i.NumeroDocumento = QStringLiteral("5544"); }), {}, 2},
        {"ZOC CPF com aspas", com(id("ZOC"), [](auto &i) { i.NumeroDocumento = QStringLiteral("' or '1'='1"); }),
         QStringLiteral("Documento não encontrado."), 0},
        {"ZOC CPF vazio", id("ZOC"), QStringLiteral("Você tem que informar o CPF."), 0},
        {"ZOC por CNPJ com letras", com(id("ZOC"), [](auto &i) { i.Documento = TDocumentoPessoa::CNPJ; i.NumeroDocumento = QStringLiteral("12.abc.345/01de-35"); }), {}, 2},
        {"ZOC CNPJ vazio", com(id("ZOC"), [](auto &i) { i.Documento = TDocumentoPessoa::CNPJ; }), QStringLiteral("Você tem que informar o CNPJ."), 0},
        {"DAV", com(id("DAV"), [](auto &i) { i.Sepultamento = QStringLiteral("7"); }), {}, 2},
        {"DAV desconhecido", com(id("DAV"), [](auto &i) { i.Sepultamento = QStringLiteral("8"); }), QStringLiteral("Número do sepultamento não encontrado."), 0},
        {"DAV não inteiro", com(id("DAV"), [](auto &i) { i.Sepultamento = QStringLiteral("7a"); }), QStringLiteral("Número do sepultamento não encontrado."), 0},
        {"WEXL com máscara", com(id("WEXL"), [](auto &i) { i.Placa = QStringLiteral("abc-1234"); }), {}, 4},
        {"WEXL desconhecida", com(id("WEXL"), [](auto &i) { i.Placa = QStringLiteral("XYZ-9999"); }), QStringLiteral("Placa do Veículo não encontrada."), 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new controller for each case starts at state 0, so a state of 0 after a refusal is not
        // left over from the case before.
        TCtrlWinInscricaoIndividual ctrl;
        const auto recusa = Lancado<ERecusa>([&] { ctrl.Identificar(c.id); });
        if (c.aviso.isEmpty()) {
            EXPECT_FALSE(recusa.has_value()) << (recusa ? recusa->Mensagem().toStdString() : std::string());
            EXPECT_EQ(ctrl.Modulo(), c.id.Modulo);
            EXPECT_FALSE(ctrl.Filtro().isEmpty());
        } else {
            ASSERT_TRUE(recusa.has_value());
            EXPECT_EQ(recusa->Mensagem(), c.aviso);
            EXPECT_EQ(recusa->Titulo(), QStringLiteral("Atenção!!!"));
        }
        EXPECT_EQ(ctrl.AcaoMov(), c.acao);
    }
    // The row inserted by SetUp must still be there after the loop, including the case whose CPF
    // contains quotes: identification only reads.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from ROJ_PESSOA_FISICA")), 1);
}

// The wizard runs the screen of each state until one ends it.
TEST_P(InscricaoIndividual, TelasAteOFim)
{
    TCtrlWinInscricaoIndividual ctrl;
    QList<int> mostradas;
    // Entry i is the state set by the i-th screen shown, and -1 ends the wizard. The first entry,
    // 0, leaves the state unchanged, hence the repeated screen.
    const QList<int> proximas = {0, 2, 3, 2, 0, 4, -1};   // screen 1 shown twice: it left AcaoMov as it was
    ctrl.CarregarTelas([&](TCtrlWinInscricaoIndividual &c) {
        mostradas.append(c.AcaoMov());
        // The state was appended just above, so size() - 1 is the index of the current call. After
        // the seventh call the state is -1; an eighth call would index past the end of the list.
        c.SetAcaoMov(proximas.at(mostradas.size() - 1));
    });
    // The starting 0 followed by the entries of proximas without the final -1, which must not be
    // shown as a screen.
    EXPECT_EQ(mostradas, (QList<int>{0, 0, 2, 3, 2, 0, 4}));
}

// Screen 2: a carnê of total 0 is listed but cannot be chosen.
TEST_P(InscricaoIndividual, CarneZeradoNaoEscolhido)
{
    const int zerado = Carne({0}, 0);
    const int normal = Carne({0, 0});
    TCtrlWinInscricaoIndividual ctrl;
    TIdentificacaoInscricao id;
    id.Modulo = QStringLiteral("IPTU");
    id.Inscricao = QStringLiteral("01.001.001");
    ctrl.Identificar(id);
    const QList<TCarneIndividual> carnes = ctrl.Carnes();
    ASSERT_EQ(carnes.size(), 2);
    EXPECT_EQ(carnes.at(0).Referencial, zerado);
    EXPECT_FALSE(carnes.at(0).PodeEscolher());
    // The list only marks the carnê, so the controller has to refuse it as well. The refusal
    // leaves the state at 2.
    EXPECT_TRUE(Lancado<ERecusa>([&] { ctrl.EscolherCarne(carnes.at(0)); }).has_value());
    EXPECT_EQ(ctrl.AcaoMov(), 2);
    // Two instalments of 100.00 each: the list shows the total of the carnê, not the value of one
    // instalment.
    EXPECT_DOUBLE_EQ(carnes.at(1).Valor, 200.00);
    EXPECT_EQ(carnes.at(1).Devedor, QStringLiteral("Maria Dona"));
    ctrl.EscolherCarne(carnes.at(1));
    EXPECT_EQ(ctrl.RefCarne(), normal);
    EXPECT_EQ(ctrl.AcaoMov(), 3);
}

// Screen 3's refusals before anything is asked.
TEST_P(InscricaoIndividual, RecusasAntesDeInscrever)
{
    const int carne = Carne({0});
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    for (const char *destino : {"0", "1"}) {
        SCOPED_TRACE(destino);
        Parametro(QStringLiteral("KOLT"), QStringLiteral("NUMLIVOB"), QLatin1String(destino));
        auto ctrl = NaTela3(carne);
        TPedidoInscricaoIndividual p = Pedido(*ctrl, 0);
        // Destino() is asked after the parameter is written, so the request goes to the
        // destination in force in this round. Without books, both rounds must end in the same
        // refusal.
        p.CobrancaAmigavel = TCtrlWinInscricaoIndividual::Destino() == DestinoInscricao::CobrancaAmigavel;
        const auto recusa = Lancado<ERecusa>([&] { ctrl->Inscrever(p, {}); });
        ASSERT_TRUE(recusa.has_value());
        EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Não há livros cadastrados. Impossível realizar a inscrição."));
    }
    // With a book in place the previous refusal no longer applies, and the check of the chosen
    // instalments is reached.
    Livro(1);
    auto ctrl = NaTela3(carne);
    TPedidoInscricaoIndividual p = Pedido(*ctrl, 1);
    // Todas has to be off for the empty selection to count: the other tests leave it untouched and
    // their instalments go in without being picked.
    p.Todas = false;
    p.Parcelas.clear();
    EXPECT_EQ(Recusa([&] { ctrl->Inscrever(p, {}); }), QStringLiteral("Escolha pelo menos uma parcela."));
    EXPECT_TRUE(processo.Assuntos.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 0);
}

// Screen 3: the status dialog of a pending instalment decides what goes in;
// a cancel leaves nothing; a success returns to the carnês with the book
// proposed again.
TEST_P(InscricaoIndividual, ParcelaPendente)
{
    const int livro = Livro(1);
    // A second open book makes the proposal at the end of a success a real choice: it has to be
    // the book just used.
    Livro(2);
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    struct Caso
    {
        const char *nome;
        TNovaSituacaoParcela escolha;
        bool inscrita;
        int detalhes;          // of the debt
        int statusPendente;    // afterwards
    };
    const Caso casos[] = {
        {"Cancelar", TNovaSituacaoParcela::Cancelada, false, 0, 1},
        {"Sem Pagamento", TNovaSituacaoParcela::SemPagamento, true, 2, 11},
        {"Baixa Manual", TNovaSituacaoParcela::BaixaManual, true, 1, 4},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int carne = Carne({0, 1});
        auto ctrl = NaTela3(carne);
        const QList<TParcelaIndividual> parcelas = ctrl->Parcelas();
        const int pendente = parcelas.at(1).Referencial;
        // The occurrence without protocol is accepted when asked.
        dialogos.respostas.enqueue(true);
        int perguntas = 0;
        const TResultadoInscricaoIndividual r = ctrl->Inscrever(Pedido(*ctrl, livro), [&](const TParcelaIndividual &p) {
            EXPECT_EQ(p.Referencial, pendente);
            // Asked again only when the write-off was not recorded.
            return ++perguntas == 1 ? c.escolha : TNovaSituacaoParcela::Cancelada;
        });
        // Only some of the cases use up the queued answer. Clearing it keeps a leftover from
        // answering a dialog of the next case.
        dialogos.respostas.clear();
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(r.Inscrita(), c.inscrita);
        EXPECT_EQ(r.Cancelada, !c.inscrita);
        EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(pendente)),
                  c.statusPendente);
        if (c.inscrita) {
            // On success Codigo is the number of the new debt, the key D000 that its details point
            // to. On a refusal the same field carries a ResultadoInscricao code, so check
            // Inscrita() before using it as a key.
            EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_DETALHE where REF_LDIVIDA = %1").arg(r.Codigo)),
                      c.detalhes);
            EXPECT_EQ(Contar(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(r.Codigo)), livro);
            EXPECT_EQ(ctrl->AcaoMov(), 2);
            EXPECT_EQ(ctrl->RefLivro(), livro);
            EXPECT_EQ(ctrl->LivroProposto(ctrl->Livros()), livro);
        } else {
            EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1")
                                 .arg(parcelas.at(0).Referencial)),
                      0);
            EXPECT_EQ(ctrl->AcaoMov(), 3);
        }
    }
    // A manual write-off recorded its occurrence.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from UVE_OCORRENCIAS where MOTIVO = 106")), 1);
    // Two of the three cases inscribe a debt; the cancelled one must not add a third.
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 2);
}

// A pending instalment paid by another clerk after the screen read it:
// nothing is asked about it, nothing is written, and the clerk is told.
TEST_P(InscricaoIndividual, ParcelaAlteradaDepoisDaTela)
{
    const int livro = Livro(1);
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    const int carne = Carne({0, 1});
    auto ctrl = NaTela3(carne);
    const TPedidoInscricaoIndividual pedido = Pedido(*ctrl, livro);
    const QList<TParcelaIndividual> &parcelas = pedido.Parcelas;
    // The request was built before this update, so it still shows the second instalment as pending
    // while the table already has status 2. That difference is what Inscrever has to notice.
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set STATUS = 2 where REFERENCIAL = %1").arg(parcelas.at(1).Referencial));
    int perguntas = 0;
    try {
        ctrl->Inscrever(pedido, [&](const TParcelaIndividual &) {
            ++perguntas;
            return TNovaSituacaoParcela::SemPagamento;
        });
        ADD_FAILURE() << "the changed instalment must refuse the inscription";
    } catch (const ERecusa &recusa) {
        EXPECT_EQ(recusa.Mensagem(), QStringLiteral("A parcela 2 foi alterada por outro usuário. Nenhuma dívida foi inscrita."));
    }
    // The comparison with the table has to come before the question, or the clerk would decide on
    // an instalment that has already changed.
    EXPECT_EQ(perguntas, 0);
    // The status set by the other clerk must survive; writing back the one from the screen would
    // lose it.
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcelas.at(1).Referencial)), 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 0);
}

// Screen 3: a refused inscription leaves nothing (the status changes of the
// dialog included) and is worded by its code.
TEST_P(InscricaoIndividual, ResultadosRecusados)
{
    const int livro = Livro(1);
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;

    const int semValidas = Carne({2, 5});
    auto ctrl = NaTela3(semValidas);
    // Neither status 2 nor 5 goes into a debt or raises a question, so no callback is given. The
    // outcome comes back as a result code, not as an ERecusa, and the screen stays at 3.
    TResultadoInscricaoIndividual r = ctrl->Inscrever(Pedido(*ctrl, livro), {});
    EXPECT_EQ(r.Codigo, ResultadoInscricao::ListaVazia);
    EXPECT_EQ(r.Mensagem(), QStringLiteral("Carnê sem parcelas validas para a inscrição na dívida ativa."));
    EXPECT_EQ(ctrl->AcaoMov(), 3);

    const int bloqueado = Carne({0, 1});
    Dados->BloquearPessoa(Dono, 2);
    ctrl = NaTela3(bloqueado);
    const int pendente = ctrl->Parcelas().at(1).Referencial;
    // The answer would move the pending instalment to status 11, as in ParcelaPendente. As the
    // debtor is refused, the instalment must be back at 1 afterwards, so the status change and the
    // inscription stand or fall together.
    r = ctrl->Inscrever(Pedido(*ctrl, livro), [](const TParcelaIndividual &) { return TNovaSituacaoParcela::SemPagamento; });
    EXPECT_EQ(r.Codigo, ResultadoInscricao::SemDevedor);
    EXPECT_EQ(r.Mensagem(), QStringLiteral("Devedor não encontrado ou bloqueado para inscrição em dívida."));
    EXPECT_EQ(Contar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(pendente)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 0);
    // Livro() does not fill NUM_REGISTROS, hence the coalesce: the counter of the book must not
    // have moved for the refused debt.
    EXPECT_EQ(Contar(QStringLiteral("select coalesce(NUM_REGISTROS, 0) from KOLT_LIVROS where REFERENCIAL = %1").arg(livro)), 0);

    // The process cancelled: nothing asked of the instalments, nothing written.
    processo.Cancelar = true;
    // Same carnê, still with its pending instalment, but no callback this time: the cancel has to
    // take effect before any instalment is asked about.
    r = ctrl->Inscrever(Pedido(*ctrl, livro), {});
    EXPECT_TRUE(r.Cancelada);
    EXPECT_EQ(processo.Assuntos.last(), 124);
}

// Friendly collection: the debt goes without book.
TEST_P(InscricaoIndividual, CobrancaAmigavel)
{
    const int livro = Livro(1);
    TDialogosTeste dialogos;
    TProcessoRoteiro processo;
    auto ctrl = NaTela3(Carne({0}));
    TPedidoInscricaoIndividual p = Pedido(*ctrl, livro);
    // The request still names a book. The flag must win: the debt is stored without one, although
    // the controller remembers the book for its next proposal.
    p.CobrancaAmigavel = true;
    const TResultadoInscricaoIndividual r = ctrl->Inscrever(p, {});
    ASSERT_TRUE(r.Inscrita());
    // Checked with isNull and not with Contar, which would read a NULL and a stored 0 alike.
    EXPECT_TRUE(Banco().Valor(QStringLiteral("select D002 from KOLT_LDIVIDA where D000 = %1").arg(r.Codigo)).isNull());
    EXPECT_EQ(ctrl->RefLivro(), livro);
}

// Screen 4: the plate's open fines with their values; all of them in one
// unit, a failing fine undoing the others and named.
TEST_P(InscricaoIndividual, MultasDaPlaca)
{
    const int livro = Livro(1, QStringLiteral("WEXL"));
    const int a = Dados->MultaValorada(Dono, QStringLiteral("R1"), QDateTime(QDate(2024, 1, 5), QTime(0, 0)), 10, 0.5, 0);
    const int b = Dados->MultaValorada(Dono, QStringLiteral("R1"), QDateTime(QDate(2024, 2, 5), QTime(0, 0)), 20, 0, 0);
    TCtrlWinInscricaoIndividual ctrl;
    TIdentificacaoInscricao id;
    id.Modulo = QStringLiteral("WEXL");
    id.Placa = QStringLiteral("ABC-1234");
    ctrl.Identificar(id);
    ASSERT_EQ(ctrl.AcaoMov(), 4);
    QList<TMultaLote> multas = ctrl.Multas();
    ASSERT_EQ(multas.size(), 2);
    EXPECT_EQ(multas.at(0).IdMulta, a);
    EXPECT_DOUBLE_EQ(multas.at(0).Valor, 16.67);   // 10 × 3.3333 = 33.33, half paid
    // 20 × 3.3333 = 66.666, rounded to 66.67, with nothing paid yet.
    EXPECT_DOUBLE_EQ(multas.at(1).Valor, 66.67);

    // The second fine is gone before the confirmation: the first is undone.
    Banco().Executar(QStringLiteral("delete from WEXL_MULTAS where ID_MULTA = %1").arg(b));
    // The list was read before the delete and still holds both fines. The first can be inscribed
    // and the second cannot, so its failure has to take the first one back: no debt, status still
    // 0 and the screen still at 4.
    const QString erro = Recusa([&] { ctrl.InscreverMultas(multas, livro, false); });
    EXPECT_TRUE(erro.contains(QStringLiteral("multa %1").arg(b))) << erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA")), 0);
    EXPECT_EQ(Contar(QStringLiteral("select ST_MULTA from WEXL_MULTAS where ID_MULTA = %1").arg(a)), 0);
    EXPECT_EQ(ctrl.AcaoMov(), 4);

    // Drops the deleted fine, which is last in the list, so the same call can now succeed with the
    // first alone.
    multas.removeLast();
    ctrl.InscreverMultas(multas, livro, false);
    EXPECT_EQ(Contar(QStringLiteral("select count(1) from KOLT_LDIVIDA where D002 = %1").arg(livro)), 1);
    EXPECT_EQ(Contar(QStringLiteral("select ST_MULTA from WEXL_MULTAS where ID_MULTA = %1").arg(a)), 4);
    // Unlike Inscrever, which goes back to the list of carnês, a success here returns to the
    // identification.
    EXPECT_EQ(ctrl.AcaoMov(), 0);
}

// Runs each test above once for each server returned by ServidoresDeTeste(), with
// NomeServidorTeste supplying the suffix of the test name, so the SQL written here has to be
// accepted by all of them.
INSTANTIATE_TEST_SUITE_P(Servidores, InscricaoIndividual, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace individual_teste
} // namespace
