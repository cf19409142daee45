/*
 * Checks the search that leads from an inscription or a document to a carnê and one of its
 * instalments, first in TLocalizarCarne and then through its screens. ConfirmarPesquisa turns the
 * typed search into FFiltro, AbrirCarnes lists the carnês it matches, FRefCarne names the one
 * taken, and AbrirParcelas and EscolherParcela do the same for its instalments. FFiltroCarne and
 * FFiltroParcela are the caller's own conditions on the two lists. FAcaoMov carries the direction:
 * 1 after an accepted search, -1 once the search has ended. The street search and its picker are
 * tested on the same data.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "ConjuntoDados.h"
#include "Constantes.h"
#include "CtrlWinLocalizarCarne.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "F_PegarLograPorNome.h"
#include "FiltroLogra.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "LocalizarCarne.h"
#include "frmLocalizarCarne.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// The canonical set with what the finders look through: yearly rows of the
// first property (2023 active and inactive, 2022), its carnês of 2023 (one
// paid, one cancelled), a contribution scheme "0005" of the property,
// business 90 with 2023 data and business 100 without, persons with and
// without public-price records, and the street register.
class LocalizarCarne : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        // Info is shared by the whole program, so it is copied here and put back in TearDown. A
        // change made during one test then does not reach the next.
        FInfo = Info;
        TDadosTeste dados(AliasPadrao);
        Montar(dados);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // Values go in as named parameters and not in the text, so quotes and accents in test data
    // need no escaping.
    void Sql(const QString &sql, const TValoresSQL &valores = {}) { ExecutarSQL(AliasPadrao, sql, valores); }

    // Person and personal data share one key. The RG is the first seven digits of the CPF:
    // 11122233344 gives 1112223, the number the search by RG uses.
    int PessoaFisica(TDadosTeste &dados, const QString &nome, const QString &cpf)
    {
        const int pessoa = dados.Pessoa(nome);
        Sql(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (:ID, :CPF, :RG)"),
            {{QStringLiteral("ID"), pessoa}, {QStringLiteral("CPF"), cpf}, {QStringLiteral("RG"), cpf.left(7)}});
        // The person is created without this link, so it is set once the row it points to exists.
        Sql(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_FISICA = :ID where ID_PESSOA = :ID2"),
            {{QStringLiteral("ID"), pessoa}, {QStringLiteral("ID2"), pessoa}});
        return pessoa;
    }

    // Builds from the top down, because later rows need earlier keys: the property, its yearly
    // rows, the carnês on those rows, then the instalments. Row keys such as 700, 800, 900 and 500
    // are fixed, and the tests expect them in the filters.
    void Montar(TDadosTeste &dados)
    {
        const int imovel = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = :I"),
                                         {{QStringLiteral("I"), QStringLiteral("01.001.0001")}})
                               .toInt();
        struct TAnual {
            int ref;
            const char *competencia;
            int status;
        };
        // Row 700 is the one a search for 2023 must find. Row 701 has the same year but is
        // inactive, and 702 is active but of another year, so a search that forgets either
        // condition gives itself away.
        for (const TAnual &a : {TAnual{700, "202300", 1}, TAnual{701, "202300", 0}, TAnual{702, "202200", 1}})
            Sql(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, COMPETENCIA, STATUS) "
                               "values (:R, :I, :C, :S)"),
                {{QStringLiteral("R"), a.ref},
                 {QStringLiteral("I"), imovel},
                 {QStringLiteral("C"), QString::fromLatin1(a.competencia)},
                 {QStringLiteral("S"), a.status}});
        // For this module the COMPETENCIA column holds the scheme number, not a year.
        Sql(QStringLiteral("insert into BLQ_CADASTRO (REFERENCIAL, REFERENCIAL_IMOVEL, COMPETENCIA, M000) "
                           "values (800, :I, '0005', :I2)"),
            {{QStringLiteral("I"), imovel}, {QStringLiteral("I2"), imovel}});
        Sql(QStringLiteral("insert into PONF_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_MOBILIARIO, COMPETENCIA, STATUS) "
                           "values (900, 90, '202300', 1)"));

        // The property's owner becomes the debtor of its carnês, so the list can be checked for
        // the owner's name.
        const int dono = ValorUnicoSQL(AliasPadrao, QStringLiteral("select I001 from DRYX_IMOVEIS where REFERENCIAL = :I"),
                                       {{QStringLiteral("I"), imovel}})
                             .toInt();
        TCarneTeste pago;
        pago.Dados = 700;
        pago.Competencia = QStringLiteral("2023");
        pago.Status = 4;
        pago.Devedor = dono;
        pago.TipoCarne = 1;
        pago.Aviso = 2301;
        CarnePago = dados.Carne(pago);
        ParcelaPaga = dados.Parcela(QStringLiteral("IPTU"), CarnePago, 1, QDate(2023, 3, 10), 120.50, 4);
        // Paid amount and value differ, 121.00 against 120.50, so the tests can tell which one a
        // field received.
        Sql(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = 121.00 where REFERENCIAL = :P"),
            {{QStringLiteral("P"), ParcelaPaga}});
        // Left open, so that the condition on paid instalments has something to leave out.
        dados.Parcela(QStringLiteral("IPTU"), CarnePago, 2, QDate(2023, 4, 10), 120.50, 0);
        // A copy of the paid carnê that differs in its status alone, so it appears or disappears
        // through the status condition and nothing else.
        TCarneTeste cancelado = pago;
        cancelado.Status = 6;
        CarneCancelado = dados.Carne(cancelado);
        // Hangs on the inactive yearly row. Its key is not kept, because it must not turn up in a
        // list; the exact comparisons of keys would show it.
        TCarneTeste inativo = pago;
        inativo.Dados = 701;
        dados.Carne(inativo);

        TCarneTeste blq;
        blq.Modulo = QStringLiteral("BLQ");
        blq.Dados = 800;
        blq.Status = 4;
        CarneBlq = dados.Carne(blq);

        // Two persons with valid documents, but just the first gets a guide register row. The
        // second shows that a known person without records is refused like an unknown one.
        ComGuia = PessoaFisica(dados, QStringLiteral("Feirante"), QStringLiteral("11122233344"));
        PessoaFisica(dados, QStringLiteral("Sem Guias"), QStringLiteral("55566677788"));
        Sql(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001) values (500, 'Feira', :P)"),
            {{QStringLiteral("P"), ComGuia}});

        struct TRua {
            int ref;
            int codigo;
            const char *nome;
            const char *ativo;
        };
        // Streets 3 (code 0) and 4 (inactive) must stay out of the lists. Street 2 has a percent
        // sign in its name to test that the search takes it literally, and street 5 has accents.
        for (const TRua &r : {TRua{1, 10, "RUA DAS FLORES", "S"}, TRua{2, 20, "AVENIDA 100% BRASIL", "S"},
                              TRua{3, 0, "RUA SEM CODIGO", "S"}, TRua{4, 30, "RUA INATIVA", "N"},
                              TRua{5, 40, "BECO DO CORAÇÃO", "S"}})
            Sql(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L000, L004, L009) values (:R, :C, :N, :A)"),
                {{QStringLiteral("R"), r.ref},
                 {QStringLiteral("C"), r.codigo},
                 {QStringLiteral("N"), QString::fromUtf8(r.nome)},
                 {QStringLiteral("A"), QString::fromLatin1(r.ativo)}});
    }

    // Returns the keys in list order, so the comparisons check the order too. It leaves the set
    // past its last row, so a caller that reads values afterwards goes back with Primeiro first.
    static QList<int> Referenciais(TConjuntoDados &dados)
    {
        QList<int> refs;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            refs.append(dados.Valor(QStringLiteral("REFERENCIAL")).toInt());
        return refs;
    }

    // Keys handed out while Montar runs, and 0 until then.
    int CarnePago = 0;
    int CarneCancelado = 0;
    int CarneBlq = 0;
    int ParcelaPaga = 0;
    int ComGuia = 0;

private:
    // The copy of Info taken in SetUp.
    TInfo FInfo;
};

TEST_P(LocalizarCarne, PrimeiraTelaAchaOsDadosDoRegistro)
{
    // One search and its outcome: a filter when it is accepted, or a message and the field it
    // concerns when it is refused. campo defaults to the year or scheme field, so rows refused for
    // that field leave it out.
    struct Caso {
        const char *nome;
        TPesquisaCarne pesquisa;
        QString filtro;                           // empty: refused
        QString mensagem;
        TCampoLocalizar campo = TCampoLocalizar::Competencia;
    };
    const QString imovel = QStringLiteral("01.001.0001");
    // The document searches set the fields by name, since they use no year or inscription.
    const auto pessoa = [](TDocumentoPessoa documento, const QString &numero) {
        TPesquisaCarne p;
        p.Modulo = QStringLiteral("ZOC");
        p.Documento = documento;
        p.Numero = numero;
        return p;
    };
    // Values longer than their column and an inscription with quotes in it must end as an ordinary
    // "not found", not as a database error or a match. For PONF, an unknown business and a known
    // one without data have messages that differ by one letter (encontrada, encontrado), which
    // tells the two refusals apart.
    const Caso casos[] = {
        {"IPTU: the active yearly row of the year", {QStringLiteral("IPTU"), QStringLiteral("2023"), imovel},
         QStringLiteral("(REFERENCIAL_DADOS = 700)")},
        {"IPTU without year", {QStringLiteral("IPTU"), QString(), imovel}, QString(),
         QStringLiteral("Você tem que informar a competência.")},
        {"IPTU unknown property", {QStringLiteral("IPTU"), QStringLiteral("2023"), QStringLiteral("99.999")}, QString(),
         QStringLiteral("Inscrição cadastral não encontrada."), TCampoLocalizar::Inscricao},
        {"IPTU without yearly data that year", {QStringLiteral("IPTU"), QStringLiteral("2021"), imovel}, QString(),
         QStringLiteral("Inscrição cadastral não encontrada."), TCampoLocalizar::Inscricao},
        {"IPTU inscription with quotes",
         {QStringLiteral("IPTU"), QStringLiteral("2023"), QStringLiteral("01.001.0001' or '1'='1")}, QString(),
         QStringLiteral("Inscrição cadastral não encontrada."), TCampoLocalizar::Inscricao},
        {"IPTU year longer than the column", {QStringLiteral("IPTU"), QStringLiteral("2023202320"), imovel}, QString(),
         QStringLiteral("Inscrição cadastral não encontrada."), TCampoLocalizar::Inscricao},
        {"BLQ without scheme", {QStringLiteral("BLQ"), QString(), imovel}, QString(),
         QStringLiteral("Você tem que informar o número do plano.")},
        {"BLQ: the scheme's row", {QStringLiteral("BLQ"), QStringLiteral("0005"), imovel},
         QStringLiteral("(REFERENCIAL_DADOS = 800)")},
        {"PONF unknown business", {QStringLiteral("PONF"), QStringLiteral("2023"), QStringLiteral("999")}, QString(),
         QStringLiteral("Inscrição mobiliária não encontrada."), TCampoLocalizar::Inscricao},
        {"PONF business without data", {QStringLiteral("PONF"), QStringLiteral("2023"), QStringLiteral("100")},
         QString(), QStringLiteral("Inscrição mobiliária não encontrado."), TCampoLocalizar::Inscricao},
        {"PONF: the business's row", {QStringLiteral("PONF"), QStringLiteral("2023"), QStringLiteral("90")},
         QStringLiteral("(REFERENCIAL_DADOS = 900)")},
        {"ZOC without CPF", pessoa(TDocumentoPessoa::CPF, QString()), QString(),
         QStringLiteral("Você tem que informar o CPF."), TCampoLocalizar::Documento},
        {"ZOC without RG", pessoa(TDocumentoPessoa::RG, QString()), QString(),
         QStringLiteral("Você tem que informar o RG."), TCampoLocalizar::Documento},
        {"ZOC without CNPJ", pessoa(TDocumentoPessoa::CNPJ, QString()), QString(),
         QStringLiteral("Você tem que informar o CNPJ."), TCampoLocalizar::Documento},
        {"ZOC person without records", pessoa(TDocumentoPessoa::CPF, QStringLiteral("55566677788")), QString(),
         QStringLiteral("Documento não encontrado."), TCampoLocalizar::Documento},
        {"ZOC unknown document", pessoa(TDocumentoPessoa::CNPJ, QStringLiteral("12345678000199")), QString(),
         QStringLiteral("Documento não encontrado."), TCampoLocalizar::Documento},
        {"ZOC CPF longer than the column", pessoa(TDocumentoPessoa::CPF, QStringLiteral("111222333440000")), QString(),
         QStringLiteral("Documento não encontrado."), TCampoLocalizar::Documento},
        {"ZOC person by CPF", pessoa(TDocumentoPessoa::CPF, QStringLiteral("11122233344")),
         QStringLiteral("(REFERENCIAL_DADOS = 500)")},
        {"ZOC person by RG", pessoa(TDocumentoPessoa::RG, QStringLiteral("1112223")),
         QStringLiteral("(REFERENCIAL_DADOS = 500)")},
        {"ZOC company by a CNPJ with letters, typed small", pessoa(TDocumentoPessoa::CNPJ, QStringLiteral("12abc34501de35")),
         QStringLiteral("(REFERENCIAL_DADOS = 501)")},
    };
    // A company whose CNPJ's base holds letters, with a guide register row.
    TDadosTeste dados(AliasPadrao);
    // Added here and not in Montar because this test alone needs it. The CNPJ is stored in
    // capitals while the search types it in small letters, so the match depends on the search
    // ignoring case.
    const int empresa = dados.Pessoa(QStringLiteral("Empresa Nova"));
    Sql(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:ID, '12ABC34501DE35')"),
        {{QStringLiteral("ID"), empresa}});
    Sql(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_JURIDICA = :ID, ID_TP_ENTIDADE = 1 where ID_PESSOA = :ID2"),
        {{QStringLiteral("ID"), empresa}, {QStringLiteral("ID2"), empresa}});
    Sql(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001) values (501, 'Loja', :P)"),
        {{QStringLiteral("P"), empresa}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new object for each case, so that FAcaoMov and the filter cannot come from the case
        // before.
        TLocalizarCarne localizar;
        if (c.filtro.isEmpty()) {
            try {
                localizar.ConfirmarPesquisa(c.pesquisa);
                // Reached when no exception was thrown, which would otherwise let a wrongly
                // accepted search pass.
                ADD_FAILURE() << "accepted";
            } catch (const ELocalizarCarne &erro) {
                EXPECT_EQ(erro.Mensagem(), c.mensagem);
                EXPECT_EQ(erro.Titulo(), QStringLiteral("Atenção!!!"));
                EXPECT_EQ(erro.Campo(), c.campo);
            }
            // A refused search must not move the screens on, so the direction stays at its
            // starting value.
            EXPECT_EQ(localizar.FAcaoMov, 0);
        } else {
            // An accepted search throws nothing; if it did, the exception would end the test as a
            // failure.
            localizar.ConfirmarPesquisa(c.pesquisa);
            EXPECT_EQ(localizar.FFiltro, c.filtro);
            EXPECT_EQ(localizar.FModulo, c.pesquisa.Modulo);
            EXPECT_EQ(localizar.FAcaoMov, 1);
        }
    }
}

TEST_P(LocalizarCarne, CarnesEParcelasSeguemOsFiltrosDoChamador)
{
    TLocalizarCarne localizar;
    localizar.ConfirmarPesquisa({QStringLiteral("IPTU"), QStringLiteral("2023"), QStringLiteral("01.001.0001")});
    EXPECT_EQ(localizar.FInscricao, QStringLiteral("01.001.0001"));
    TConjuntoDados carnes;
    localizar.AbrirCarnes(carnes);
    // Both carnês of row 700 and not the one of row 701, since FFiltro names the active yearly
    // row.
    EXPECT_EQ(Referenciais(carnes), (QList<int>{CarnePago, CarneCancelado}));
    // Referenciais ran to the end, so the set is moved back before a value is read.
    carnes.Primeiro();
    // data() gives the text shown in the grid, so status 4 comes out as its wording and not as a
    // number.
    EXPECT_EQ(carnes.data(carnes.index(0, carnes.IndiceCampo(QStringLiteral("STATUS")))).toString(),
              vt_Status_Carne.Texto(4));
    EXPECT_EQ(carnes.Valor(QStringLiteral("DEVEDOR")).toString(), ConjuntoCanonico::NomeApostrofo);

    // The deductions' conditions: paid carnês, paid instalments.
    localizar.FFiltroCarne = QStringLiteral("(a.status = 4)");
    localizar.AbrirCarnes(carnes);
    EXPECT_EQ(Referenciais(carnes), QList<int>{CarnePago});
    // Set by hand, in place of the choice made on the carnê screen.
    localizar.FRefCarne = CarnePago;
    // The condition is an or without outer brackets. Joined bare to another condition, SQL would
    // tie that one to the first half alone, and instalments of other carnês with status 5 could
    // come in.
    localizar.FFiltroParcela = QStringLiteral("(a.status = 4) or (a.status = 5)");
    TConjuntoDados parcelas;
    localizar.AbrirParcelas(parcelas);
    // Has to hold before going on, because EscolherParcela reads the current row.
    ASSERT_EQ(Referenciais(parcelas), QList<int>{ParcelaPaga});
    parcelas.Primeiro();
    localizar.EscolherParcela(parcelas);
    EXPECT_EQ(localizar.FRefParcela, ParcelaPaga);
    EXPECT_EQ(localizar.FParcela, 1);
    EXPECT_EQ(localizar.FVencimento, QDate(2023, 3, 10));
    EXPECT_DOUBLE_EQ(localizar.FValor, 120.50);
    // Value and amount paid are both kept, each in its own field.
    EXPECT_DOUBLE_EQ(localizar.FValorPago, 121.00);
    // The choice of an instalment is the last step, so the direction turns to -1.
    EXPECT_EQ(localizar.FAcaoMov, -1);

    // Reads the heading of the carnê in FRefCarne. The values go back to Montar: type 1 is shown
    // as Inicial, and the notice number is 2301.
    const TCabecalhoCarne cabecalho = localizar.LerCarne();
    EXPECT_EQ(cabecalho.Referencial, CarnePago);
    EXPECT_EQ(cabecalho.TipoCarne, QStringLiteral("Inicial"));
    EXPECT_EQ(cabecalho.Aviso, 2301);
}

TEST_P(LocalizarCarne, PrecosPublicosSemCriacaoNemResponsavel)
{
    // A carnê on guide register row 500, the one that belongs to the person whose CPF is searched
    // below.
    TCarneTeste zoc;
    zoc.Modulo = QStringLiteral("ZOC");
    zoc.Dados = 500;
    zoc.Devedor = ComGuia;
    TDadosTeste dados(AliasPadrao);
    const int carne = dados.Carne(zoc);
    TLocalizarCarne localizar;
    localizar.ConfirmarPesquisa({QStringLiteral("ZOC"), QString(), QString(), TDocumentoPessoa::CPF,
                                 QStringLiteral("11122233344")});
    // A search by document has no inscription to keep, unlike the search by property.
    EXPECT_TRUE(localizar.FInscricao.isEmpty());
    TConjuntoDados carnes;
    localizar.AbrirCarnes(carnes);
    EXPECT_EQ(Referenciais(carnes), QList<int>{carne});
    EXPECT_TRUE(localizar.OcultaCriacaoResponsavel());
    // The two columns are hidden but not removed: DATA_CRIACAO can still be read below, and it
    // gives today's date.
    EXPECT_FALSE(carnes.Campo(QStringLiteral("DATA_CRIACAO")).Visivel);
    EXPECT_FALSE(carnes.Campo(QStringLiteral("RESPONSAVEL")).Visivel);
    carnes.Primeiro();
    EXPECT_EQ(carnes.Valor(QStringLiteral("DATA_CRIACAO")).toDate(), QDate::currentDate());
}

TEST_P(LocalizarCarne, LogradourosAtivosComPesquisaLiteral)
{
    // pesquisa is the text typed and esperado the keys in the order listed.
    struct Caso {
        const char *pesquisa;
        QList<int> esperado;
    };
    // Small letters match too: "rua" finds street 1 but not 3 and 4, which also begin with RUA.
    // "20" matches by code, as no name holds it. "%" finds just the street with that sign and "_"
    // finds none, so neither works as a wildcard. Texts longer than a name give an empty list and
    // no error.
    const Caso casos[] = {
        {"", {2, 5, 1}},
        {"rua", {1}},
        {"20", {2}},
        {"%", {2}},
        {"_", {}},
        {"' OR 1=1 --", {}},
        {"CORAÇÃO", {5}},
        {"AVENIDA 100% BRASIL E MAIS ALGUMA COISA", {}},
        {"%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pesquisa);
        TConjuntoDados ruas;
        AbrirLogradourosAtivos(ruas, QString(), QString::fromUtf8(c.pesquisa));
        EXPECT_EQ(Referenciais(ruas), c.esperado);
    }

    TFiltroLogra filtro;
    // Two calls on one filter, so the second must add to it: conditions are joined with or, names
    // with a comma. The space after FLORES is cut, otherwise it would stand before the comma.
    AcrescentarLogradouros(filtro, QStringLiteral("CAMPO"), {{1, QStringLiteral("RUA DAS FLORES ")}});
    AcrescentarLogradouros(filtro, QStringLiteral("CAMPO"), {{2, QStringLiteral("AVENIDA 100% BRASIL")}});
    EXPECT_EQ(filtro.LograFiltro, QStringLiteral("(CAMPO = 1) or (CAMPO = 2)"));
    EXPECT_EQ(filtro.LograApresentacao, QStringLiteral("RUA DAS FLORES, AVENIDA 100% BRASIL"));
}

// ---- The screens

class LocalizarCarneJanela : public LocalizarCarne
{
protected:
    void SetUp() override
    {
        LocalizarCarne::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no window is built without
        // a QApplication. The check stands here once for all the screen tests.
        ASSERT_TRUE(TemQApplication());
    }

    // Does not call show, because the windows are already open when the handlers run.
    static void Foto(QWidget *janela, const QString &nome)
    {
        janela->grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }
};

TEST_P(LocalizarCarneJanela, LocalizadorDeParcelaAteOFim)
{
    TDialogosTeste dialogos;
    TCtrlWinLocalizarParcela ctrl;
    ctrl.FModulo = QStringLiteral("IPTU");
    // Statuses 4 to 6 and 10 let in both the paid (4) and the cancelled (6) carnê, hence the 2
    // rows counted on the carnê screen.
    ctrl.FFiltroCarne = QStringLiteral("((a.status >= 4) and (a.status <= 6)) or (a.status = 10)");
    ctrl.FFiltroParcela = QStringLiteral("(a.status = 4) or (a.status = 5)");
    QString legendaCarnes;
    QString legendaParcelas;
    // Makes the way back happen once, so that the chain of windows comes to an end.
    bool voltou = false;
    // The path is first screen, carnês, back to the first screen, carnês again, instalments. Each
    // handler sets up the one for the next window before it clicks. Captions are stored in outer
    // variables, because the windows may be gone when they are compared.
    QuandoAbrir<TfrmLocalizarModulo>([&](TfrmLocalizarModulo *tela) {
        EXPECT_EQ(tela->cbModulo->currentText(), QStringLiteral("IPTU"));
        EXPECT_FALSE(tela->btnVoltar->isVisible());
        tela->edtCompetencia->setText(QStringLiteral("2023"));
        tela->edtInscricao->setText(QStringLiteral("01.001.0001"));
        Foto(tela, QStringLiteral("frmLocalizarModulo"));
        QuandoAbrir<TfrmLocalizarCarnes>([&](TfrmLocalizarCarnes *carnes) {
            legendaCarnes = carnes->btnProximo->text();
            EXPECT_EQ(carnes->Carnes()->Quantidade(), 2);
            Foto(carnes, QStringLiteral("frmLocalizarCarnes"));
            if (!voltou) {
                // Back to the first screen, which is shown again.
                voltou = true;
                // Voltar opens the first screen again, so its new handler has to be in place
                // before that click. This second pass then goes on to the instalments.
                QuandoAbrir<TfrmLocalizarModulo>([&](TfrmLocalizarModulo *denovo) {
                    denovo->edtCompetencia->setText(QStringLiteral("2023"));
                    denovo->edtInscricao->setText(QStringLiteral("01.001.0001"));
                    QuandoAbrir<TfrmLocalizarCarnes>([&](TfrmLocalizarCarnes *segunda) {
                        QuandoAbrir<TfrmLocalizarParcelas>([&](TfrmLocalizarParcelas *parcelas) {
                            legendaParcelas = parcelas->btnProximo->text();
                            EXPECT_EQ(parcelas->Parcelas()->Quantidade(), 1);
                            Foto(parcelas, QStringLiteral("frmLocalizarParcelas"));
                            parcelas->btnProximo->click();
                        });
                        segunda->btnProximo->click();
                    });
                    denovo->btnProximo->click();
                });
                carnes->btnVoltar->click();
            }
        });
        tela->btnProximo->click();
    });
    // Runs the screens until the last one closes, so the results can be read straight from the
    // controller below.
    ctrl.CarregarTelas(QStringLiteral("Localizar parcela referente a dedução a ser realizada"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
    // The carnê screen is a step on the way here, so its button says Próximo; the instalment
    // screen is the last and says Confirma.
    EXPECT_EQ(legendaCarnes, QStringLiteral("Próximo"));
    EXPECT_EQ(legendaParcelas, QStringLiteral("Confirma"));
    EXPECT_EQ(ctrl.FRefCarne, CarnePago);
    EXPECT_EQ(ctrl.FRefParcela, ParcelaPaga);
    EXPECT_EQ(ctrl.FModulo, QStringLiteral("IPTU"));
    EXPECT_EQ(ctrl.FInscricao, QStringLiteral("01.001.0001"));
    EXPECT_DOUBLE_EQ(ctrl.FValorPago, 121.00);
}

TEST_P(LocalizarCarneJanela, RecusaDaPrimeiraTelaEFechar)
{
    TDialogosTeste dialogos;
    TCtrlWinLocalizarCarne ctrl;
    ctrl.FModulo = QStringLiteral("ZOC");
    QuandoAbrir<TfrmLocalizarModulo>([&](TfrmLocalizarModulo *tela) {
        EXPECT_EQ(tela->cbModulo->currentText(), QStringLiteral("ZOC"));
        // The document of the person without guide records: the person exists, but the search has
        // nothing to lead to.
        tela->edtDocumento->setText(QStringLiteral("55566677788"));
        tela->btnProximo->click();
        // Refused: the screen stays, the message under its title.
        EXPECT_TRUE(tela->isVisible());
        // After a refusal the screen stays open, so it must be closed here or CarregarTelas would
        // not return.
        tela->btnFechar->click();
    });
    ctrl.CarregarTelas(QStringLiteral("Localizar carnê"));
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.first().texto, QStringLiteral("Documento não encontrado."));
    // Nothing was chosen: the carnê key is still 0, and the direction is -1 because the search was
    // closed.
    EXPECT_EQ(ctrl.FRefCarne, 0);
    EXPECT_EQ(ctrl.FAcaoMov, -1);

    // The carnê finder's second screen is its last: it confirms.
    TCtrlWinLocalizarCarne carne;
    // Put by hand in the state that follows an accepted first screen, so the button's role can be
    // asked without opening windows. This finder has no instalment screen, so the carnê screen
    // confirms.
    carne.FAcaoMov = 1;
    EXPECT_TRUE(carne.BotaoConfirma());
}

TEST_P(LocalizarCarneJanela, FecharNaUltimaTelaNaoDeixaEscolha)
{
    TCtrlWinLocalizarParcela ctrl;
    ctrl.FModulo = QStringLiteral("IPTU");
    QuandoAbrir<TfrmLocalizarModulo>([&](TfrmLocalizarModulo *tela) {
        tela->edtCompetencia->setText(QStringLiteral("2023"));
        tela->edtInscricao->setText(QStringLiteral("01.001.0001"));
        QuandoAbrir<TfrmLocalizarCarnes>([&](TfrmLocalizarCarnes *carnes) {
            // The carnê is chosen with Próximo and the search is then given up on the instalment
            // screen.
            QuandoAbrir<TfrmLocalizarParcelas>([&](TfrmLocalizarParcelas *parcelas) { parcelas->btnFechar->click(); });
            carnes->btnProximo->click();
        });
        tela->btnProximo->click();
    });
    ctrl.CarregarTelas(QStringLiteral("Localizar parcela"));
    // The carnê chosen on the way must be forgotten as well, so a caller that tests FRefCarne does
    // not take half a choice for a full one.
    EXPECT_EQ(ctrl.FRefCarne, 0);
    EXPECT_EQ(ctrl.FRefParcela, 0);
}

TEST_P(LocalizarCarneJanela, SeletorDeLogradouros)
{
    // OK with none selected takes every street listed.
    QuandoAbrir<TF_PegarLograPorNome>([](TF_PegarLograPorNome *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Selecione o Logradouro Desejado"));
        // The field turns typed letters into capitals. Three listed streets hold an A: AVENIDA
        // 100% BRASIL, BECO DO CORAÇÃO and RUA DAS FLORES.
        Digitar(janela->edtPesquisa, QStringLiteral("a"));
        EXPECT_EQ(janela->edtPesquisa->text(), QStringLiteral("A"));
        EXPECT_EQ(janela->Logradouros()->Quantidade(), 3);
        janela->resize(560, 300);
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("F_PegarLograPorNome.png")));
        janela->btnOK->click();
    });
    TFiltroLogra todos = TF_PegarLograPorNome::SelecionaLogradouro(QStringLiteral("CAMPO"));
    // The conditions follow the list, which is in order of name and not of key: 2, 5, 1.
    EXPECT_EQ(todos.LograFiltro, QStringLiteral("(CAMPO = 2) or (CAMPO = 5) or (CAMPO = 1)"));

    QuandoAbrir<TF_PegarLograPorNome>([](TF_PegarLograPorNome *janela) {
        // Rows count from 0, so row 2 is the third street, RUA DAS FLORES with key 1. With a row
        // selected, OK takes that one alone.
        janela->grdLogradouros->selectRow(2);
        janela->btnOK->click();
    });
    TFiltroLogra um = TF_PegarLograPorNome::SelecionaLogradouro(QStringLiteral("CAMPO"));
    EXPECT_EQ(um.LograFiltro, QStringLiteral("(CAMPO = 1)"));
    EXPECT_EQ(um.LograApresentacao, QStringLiteral("RUA DAS FLORES"));

    // Cancelling gives a filter without conditions, unlike OK with nothing selected, which takes
    // the streets listed.
    QuandoAbrir<TF_PegarLograPorNome>([](TF_PegarLograPorNome *janela) { janela->btnCancelar->click(); });
    EXPECT_TRUE(TF_PegarLograPorNome::SelecionaLogradouro(QStringLiteral("CAMPO")).LograFiltro.isEmpty());
}

// The screen tests need their own line below: an instantiation covers the tests of the named
// fixture, not those of a class derived from it.
INSTANTIATE_TEST_SUITE_P(Servidores, LocalizarCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, LocalizarCarneJanela, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace
