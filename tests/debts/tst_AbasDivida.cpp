/*
 * Checks what the tabs of a debt show: co-responsibles, notices, documents and history. Montar
 * adds its own rows to the canonical database and keeps the debt numbers in fields that the tests
 * use as keys. Tests on AbasDivida call the loading functions directly and compare the data sets
 * or rights they give. Tests on AbasDividaJanela build the frames, pass them a debt through
 * MostrarDivida and look at the widgets, with the PDF viewer replaced by a recorder. Both fixtures
 * change global state, Info and the viewer factory, which TearDown has to undo.
 */
#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CoResponsaveisDivida.h"
#include "ConjuntoCanonico.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "DocumentosDivida.h"
#include "Fabricas.h"
#include "FrameCoResponsaveis.h"
#include "FrameDocumentosDivida.h"
#include "FrameHistoricoDivida.h"
#include "FrameNotificacoesDivida.h"
#include "Frame_Ocorrencias.h"
#include "GradeKolt.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "NotificacoesDivida.h"
#include "frmDocumentosDigitalizados.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The PDF viewer, scripted: what it was given.
class abasteste_Janelas : public IJanelasImpressao
{
public:
    // Keeps each PDF in call order, so a test can tell the latest print from earlier ones, and
    // opens no window.
    bool VisualizarPDF(const QByteArray &pdf) override
    {
        Pdfs.append(pdf);
        return false;
    }
    QList<QByteArray> Pdfs;
};

// The canonical set with what the tabs read around its debts: the
// co-owners of the first property, the partners of business "80", a
// public-prices debt with its record's partners, a fine debt, notices of a
// printed batch and of one still being generated.
class AbasDivida : public TesteBancoDividas
{
protected:
    // The base set-up comes first because Montar looks up properties, businesses and debts of the
    // canonical set. Info is saved before the user is changed, so that TearDown can put it back.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FInfo = Info;
        Info.Codigo_Usuario = 1;
        TDadosTeste dados(AliasPadrao);
        Montar(dados);
    }
    void TearDown() override
    {
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Sql(const QString &sql, const TValoresSQL &valores = {}) { ExecutarSQL(AliasPadrao, sql, valores); }
    // A null or non-numeric result becomes 0, the same value the key fields hold before Montar
    // fills them.
    int Inteiro(const QString &sql, const TValoresSQL &valores = {})
    {
        return ValorUnicoSQL(AliasPadrao, sql, valores).toInt();
    }

    // Creates a person with personal documents. The person's number also serves as the
    // ROJ_PESSOA_FISICA key; that row is inserted first and only then linked from ROJ_PESSOA.
    // Returns the number for use as partner or debtor.
    int Pessoa(TDadosTeste &dados, const QString &nome, const QString &cpf, const QString &rg)
    {
        const int pessoa = dados.Pessoa(nome);
        Sql(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF, RG_NUMERO) values (:ID, :CPF, :RG)"),
            {{QStringLiteral("ID"), pessoa}, {QStringLiteral("CPF"), cpf}, {QStringLiteral("RG"), rg}});
        Sql(QStringLiteral("update ROJ_PESSOA set ID_PESSOA_FISICA = :ID where ID_PESSOA = :ID2"),
            {{QStringLiteral("ID"), pessoa}, {QStringLiteral("ID2"), pessoa}});
        return pessoa;
    }

    // Links a person to a record of the given module. The record number goes into REFERENCIAL_MOB
    // whether it is a property, a business or a ZOC record, so modulo is what tells them apart.
    // Without a termino the end date is stored as null, which marks the partner as active.
    void Socio(int registro, int pessoa, const QString &modulo, int tipo, double percentagem, const QDate &inicio,
               const QDate &termino = QDate())
    {
        // Partner keys are numbered from 1 within each test, so they rely on no other row in
        // DRYX_SOCIOS holding those numbers.
        ++FSocios;
        Sql(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                           "PERCENTAGEM, DATA_TERMINO, ID_TIPO_SOCIO) values (:ID, :REG, :PESSOA, :INICIO, :MODULO, "
                           ":PCT, :TERMINO, :TIPO)"),
            {{QStringLiteral("ID"), FSocios},
             {QStringLiteral("REG"), registro},
             {QStringLiteral("PESSOA"), pessoa},
             {QStringLiteral("INICIO"), QDateTime(inicio, QTime(0, 0))},
             {QStringLiteral("MODULO"), modulo},
             {QStringLiteral("PCT"), percentagem},
             {QStringLiteral("TERMINO"), termino.isValid() ? QVariant(QDateTime(termino, QTime(0, 0)))
                                                           : QVariant(QMetaType(QMetaType::QDateTime))},
             {QStringLiteral("TIPO"), tipo}});
    }

    // A notice of batch lote for the debt.
    void Notificacao(int id, int lote, int divida, const QString &modulo, int guia, const QByteArray &documento)
    {
        // The id also gives the sequence number and the day in May 2024, so it must stay between 1
        // and 31: id 2 becomes sequence 20, dated 2 May. A guia of 0 stores typed nulls for both
        // the guide and its model; any positive one gets model 72.
        Sql(QStringLiteral("insert into KOLT_NOTIFICACOES_GERADAS (IDNOTIFICACAOGERADA, LOTE, SEQ_NUM, SEQ_ANO, DIVIDA, "
                           "MODULO, DTGERACAO, REFDOCUMENTO, DOCUMENTO, USUARIO, ID_GUIA_QUITACAO, ID_MODELO_GUIA) "
                           "values (:ID, :LOTE, :SEQ, 2024, :DIVIDA, :MODULO, :DATA, 71, :DOC, 1, :GUIA, :MODGUIA)"),
            {{QStringLiteral("ID"), id},
             {QStringLiteral("LOTE"), lote},
             {QStringLiteral("SEQ"), id * 10},
             {QStringLiteral("DIVIDA"), divida},
             {QStringLiteral("MODULO"), modulo},
             {QStringLiteral("DATA"), QDateTime(QDate(2024, 5, id), QTime(0, 0))},
             {QStringLiteral("DOC"), documento},
             {QStringLiteral("GUIA"), guia > 0 ? QVariant(guia) : QVariant(QMetaType(QMetaType::Int))},
             {QStringLiteral("MODGUIA"), guia > 0 ? QVariant(72) : QVariant(QMetaType(QMetaType::Int))}});
        // The detail row repeats the debt and module, and its module has to match for the debt to
        // list the notice.
        Sql(QStringLiteral("insert into KOLT_NOTIFICACOES_DETALHE (ID_NOTIFICACAO, ID_DIVIDA, MODULO) "
                           "values (:ID, :DIVIDA, :MODULO)"),
            {{QStringLiteral("ID"), id}, {QStringLiteral("DIVIDA"), divida}, {QStringLiteral("MODULO"), modulo}});
    }

    // Builds the extra rows in order of dependence: people before the partners that point to them,
    // and debts before their notices. Changing a share or a date here changes the figures expected
    // in the tests below.
    void Montar(TDadosTeste &dados)
    {
        const QDate inicio(2015, 1, 1);
        Imovel = Inteiro(QStringLiteral("select REFERENCIAL from DRYX_IMOVEIS where I000 = '01.001.0001'"));
        const int dono = Inteiro(QStringLiteral("select I001 from DRYX_IMOVEIS where I000 = '01.001.0001'"));
        Socia = Pessoa(dados, QStringLiteral("Sócia Ativa"), QStringLiteral("12345678901"), QStringLiteral("112233"));
        const int antiga = Pessoa(dados, QStringLiteral("Sócia Antiga"), QStringLiteral("98765432100"), QString());
        const int conjuge = dados.Pessoa(QStringLiteral("Cônjuge"));
        for (int tipo : {1, 2})
            Sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP) values ('IPTU', :T, :D)"),
                {{QStringLiteral("T"), tipo},
                 {QStringLiteral("D"), tipo == 1 ? QStringLiteral("Proprietário") : QStringLiteral("Compromissário")}});
        // Owner and two co-owners of his kind (one left), one of another kind.
        Socio(Imovel, dono, QStringLiteral("IPTU"), 1, 40, inicio);
        // This active 30 of the owner's kind leaves him 100 - 30 = 70. His own row stores 40, so
        // the tests can tell the computed share from the stored one.
        Socio(Imovel, Socia, QStringLiteral("IPTU"), 1, 30, inicio);
        // She left in 2020, so her 20 is listed only with the inactive partners and is never taken
        // from the owner's 70.
        Socio(Imovel, antiga, QStringLiteral("IPTU"), 1, 20, inicio, QDate(2020, 1, 1));
        // Being of kind 2, this 10 is listed but does not lower the owner's share, so the listed
        // shares may add up to more than 100.
        Socio(Imovel, conjuge, QStringLiteral("IPTU"), 2, 10, inicio);

        // Business 80: its holder M012 and a partner of the same kind.
        const int titular = Inteiro(QStringLiteral("select M001 from DRYX_MOBILIARIO where M000 = '80'"));
        Sql(QStringLiteral("update DRYX_MOBILIARIO set M012 = M001 where M000 = '80'"));
        // The holder's row stores 0; the 75 expected for him can only come from 100 less the
        // partner's 25.
        Socio(80, titular, QStringLiteral("PONF"), 4, 0, inicio);
        Socio(80, Socia, QStringLiteral("PONF"), 4, 25, inicio);

        // A public-prices debt whose origin instalment's carnê belongs to
        // record 500, which has one partner.
        Sql(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001) values (500, 'Feira', :P)"),
            {{QStringLiteral("P"), Socia}});
        // The chain runs from carnê to instalment to debt detail, and each step needs the number
        // returned by the one before.
        TCarneTeste zoc;
        zoc.Modulo = QStringLiteral("ZOC");
        zoc.Dados = 500;
        zoc.Competencia = QStringLiteral("2022");
        zoc.Devedor = Socia;
        const int carneZoc = dados.Carne(zoc);
        const int parcelaZoc = dados.Parcela(QStringLiteral("ZOC"), carneZoc, 1, QDate(2022, 3, 10), 80.00, 11);
        TDividaTeste dividaZoc;
        dividaZoc.Modulo = QStringLiteral("ZOC");
        dividaZoc.Ano = QStringLiteral("2022");
        dividaZoc.Devedor = Socia;
        dividaZoc.Inscricao = QString::number(Socia);
        DividaZoc = dados.Divida(dividaZoc, 80.00);
        // This detail is what ties the debt to the instalment, and so through the carnê to record
        // 500 and its partner.
        dados.Detalhe(DividaZoc, parcelaZoc, 1, {80.00, 0, QDate(2022, 3, 10)});
        Socio(500, conjuge, QStringLiteral("ZOC"), 1, 50, inicio);

        TDividaTeste multa;
        multa.Modulo = QStringLiteral("WEXL");
        multa.Ano = QStringLiteral("2021");
        multa.Inscricao = QStringLiteral("ABC1D23");
        DividaWexl = dados.Divida(multa, 100.00);
        // The debt carries the property's inscription, so it is expected to list the same
        // co-owners as the IPTU debt, yet to have no origin record for documents.
        TDividaTeste blq;
        blq.Modulo = QStringLiteral("BLQ");
        blq.Ano = QStringLiteral("2019");
        blq.Inscricao = QStringLiteral("01.001.0001");
        DividaBlq = dados.Divida(blq, 50.00);

        // The lowest number makes the choice repeatable if the inscription has several debts. The
        // module filter keeps out the BLQ debt just created with the same inscription.
        DividaIptu = Inteiro(QStringLiteral("select min(D000) from KOLT_LDIVIDA where D001 = 'IPTU' "
                                            "and D019 = '01.001.0001'"));
        DividaPonf = Inteiro(QStringLiteral("select min(D000) from KOLT_LDIVIDA where D001 = 'PONF' and D019 = '80'"));

        // Batch 1 printed (step 3), batch 2 still generating (step 2).
        Sql(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, ST_LOTE, "
                           "ST_ETAPA) values (1, 1, 2024, 1, 3)"));
        Sql(QStringLiteral("insert into KOLT_NOTIFICACAO_LOTE (ID_NOTIFICACAO_LOTE, NR_LOTE, ANO_LOTE, ST_LOTE, "
                           "ST_ETAPA) values (2, 2, 2024, 0, 2)"));
        Sql(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                           "values (71, 'KOLT', 11, 'Notificação Padrão')"));
        Sql(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO) "
                           "values (72, 'KOLT', 7, 'Guia Padrão')"));
        Notificacao(1, 1, DividaIptu, QStringLiteral("IPTU"), 0, QByteArrayLiteral("%PDF-1.4 notificacao"));
        Notificacao(2, 1, DividaIptu, QStringLiteral("IPTU"), 9, QByteArrayLiteral("%PDF-1.4 com guia"));
        // The shared insert has no column for the guide's PDF, so it is added here, for notice 2
        // alone.
        Sql(QStringLiteral("update KOLT_NOTIFICACOES_GERADAS set GUIA_QUITACAO = :G where IDNOTIFICACAOGERADA = 2"),
            {{QStringLiteral("G"), QByteArrayLiteral("%PDF-1.4 guia")}});
        // It belongs to the right debt and module, but its batch is still at step 2, so it must
        // stay out of the list.
        Notificacao(3, 2, DividaIptu, QStringLiteral("IPTU"), 0, QByteArray());
        // A detail row of another module for the same debt number is not its.
        Notificacao(4, 1, DividaIptu, QStringLiteral("PONF"), 0, QByteArray());
    }

    // Name → share of the co-responsibles listed.
    static QMap<QString, double> Cotas(TConjuntoDados &dados)
    {
        // A map makes the comparison independent of row order. Rows with the same name would
        // collapse into one, the last share winning, so the people in a case need distinct names.
        QMap<QString, double> cotas;
        for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
            cotas.insert(dados.Valor(QStringLiteral("NOME_RAZAO")).toString(),
                         dados.Valor(QStringLiteral("PERCENTAGEM")).toDouble());
        return cotas;
    }

    // Keys found or created by Montar, different for each database; they stay 0 until SetUp has
    // run.
    int Imovel = 0;
    int Socia = 0;
    int DividaIptu = 0;
    int DividaPonf = 0;
    int DividaBlq = 0;
    int DividaZoc = 0;
    int DividaWexl = 0;

private:
    // Copy of the global Info as it was before the test changed it.
    TInfo FInfo;
    int FSocios = 0;
};

TEST_P(AbasDivida, CoResponsaveisPorModuloDeOrigem)
{
    const QString dono = ConjuntoCanonico::NomeApostrofo;
    const QString titular = ConjuntoCanonico::NomePorcento;
    struct Caso {
        const char *nome;
        int divida;
        bool inativos;
        QMap<QString, double> esperado;
    };
    // The holder's share is what the active partners of his kind leave.
    const Caso casos[] = {
        {"IPTU: owner, co-owner, other kind", DividaIptu, false,
         {{dono, 70}, {QStringLiteral("Sócia Ativa"), 30}, {QStringLiteral("Cônjuge"), 10}}},
        {"IPTU with those who left",
         DividaIptu,
         true,
         {{dono, 70}, {QStringLiteral("Sócia Ativa"), 30}, {QStringLiteral("Sócia Antiga"), 20},
          {QStringLiteral("Cônjuge"), 10}}},
        {"BLQ lists the property's co-owners", DividaBlq, false,
         {{dono, 70}, {QStringLiteral("Sócia Ativa"), 30}, {QStringLiteral("Cônjuge"), 10}}},
        {"PONF: holder and partner", DividaPonf, false,
         {{titular, 75}, {QStringLiteral("Sócia Ativa"), 25}}},
        {"ZOC: partners of the origin record", DividaZoc, false, {{QStringLiteral("Cônjuge"), 50}}},
        {"WEXL has none", DividaWexl, false, {}},
    };
    // Each round uses a fresh data set, and the trace names the case in any failure. In the first
    // case the 70, 30 and 10 are the owner, the active co-owner and the one of another kind;
    // asking for inactive ones adds the 20 and leaves the 70 as it is.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TConjuntoDados dados;
        AbrirCoResponsaveis(dados, QString(), LerDividaAtual(QString(), c.divida), c.inativos);
        EXPECT_EQ(Cotas(dados), c.esperado);
    }
}

// Holder and partner have rows of the same kind in DRYX_SOCIOS, so the kind cannot tell them
// apart; CADASTRADO must be 1 only for the person in the business's M012.
TEST_P(AbasDivida, CoResponsaveisMarcamOTitularCadastrado)
{
    TConjuntoDados dados;
    AbrirCoResponsaveis(dados, QString(), LerDividaAtual(QString(), DividaPonf), false);
    QMap<QString, int> cadastrados;
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        cadastrados.insert(dados.Valor(QStringLiteral("NOME_RAZAO")).toString(),
                           dados.Valor(QStringLiteral("CADASTRADO")).toInt());
    EXPECT_EQ(cadastrados.value(ConjuntoCanonico::NomePorcento), 1);
    EXPECT_EQ(cadastrados.value(QStringLiteral("Sócia Ativa")), 0);
}

// A plain TEST, as masking text needs no database and so no run per server.
TEST(MascaraDocumento, CPFOuCNPJPeloTamanho)
{
    struct Caso {
        const char *documento;
        const char *esperado;
    };
    // Outer spaces are dropped first. Eleven digits take the CPF mask and fourteen the CNPJ one; a
    // shorter number such as "123456" also goes into the CNPJ mask, its 6 digits followed by 8
    // asterisks for the missing places. Empty text stays empty, with no bare mask.
    const Caso casos[] = {
        {"12345678901", "123.456.789-01"},
        {" 12345678901 ", "123.456.789-01"},
        {"12345678000199", "12.345.678/0001-99"},
        {"123456", "12.345.6**/****-**"},
        {"", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.documento);
        EXPECT_EQ(MascararDocumento(QString::fromUtf8(c.documento)), QString::fromUtf8(c.esperado));
    }
}

TEST_P(AbasDivida, NotificacoesSoDeLotesImpressos)
{
    TConjuntoDados dados;
    const TDividaAtual divida = LerDividaAtual(QString(), DividaIptu);
    AbrirNotificacoesDivida(dados, QString(), divida);
    // Of the four notices made, number 3 is in an unprinted batch and number 4 has a detail of
    // another module, which leaves 1 and 2.
    ASSERT_EQ(dados.Quantidade(), 2);
    dados.Primeiro();
    EXPECT_EQ(dados.Valor(QStringLiteral("IDNOTIFICACAOGERADA")).toInt(), 1);
    EXPECT_EQ(dados.Valor(QStringLiteral("GUIA_GERADA")).toString(), QStringLiteral("Não"));
    // Read through data(), as a grid would read it, because the text for a missing guide is
    // checked as display text.
    EXPECT_EQ(dados.data(dados.index(0, dados.IndiceCampo(QStringLiteral("MODELO_GUIA")))).toString(),
              QStringLiteral("(GUIA DE QUITAÇÃO NÃO GERADA)"));
    EXPECT_EQ(dados.Valor(QStringLiteral("MODELO_NOTIFICACAO")).toString(), QStringLiteral("Notificação Padrão"));
    dados.Proximo();
    EXPECT_EQ(dados.Valor(QStringLiteral("GUIA_GERADA")).toString(), QStringLiteral("Sim"));
    EXPECT_EQ(dados.Valor(QStringLiteral("MODELO_GUIA")).toString(), QStringLiteral("Guia Padrão"));

    EXPECT_EQ(CabecalhoNotificacoes(divida, true),
              QStringLiteral("Dívida: %1   Inscrição: 01.001.0001   Módulo: IPTU   Status: %2")
                  .arg(DividaIptu)
                  .arg(QStringLiteral("Em Acordo")));

    // Notice 4 has a PONF detail but carries the IPTU debt's number, so it must not turn up for
    // this debt either.
    TConjuntoDados nenhuma;
    const TDividaAtual semNotificacao = LerDividaAtual(QString(), DividaPonf);
    AbrirNotificacoesDivida(nenhuma, QString(), semNotificacao);
    EXPECT_EQ(nenhuma.Quantidade(), 0);
    EXPECT_EQ(CabecalhoNotificacoes(semNotificacao, false),
              QStringLiteral("Não há notificações para a dívida selecionada"));
}

TEST_P(AbasDivida, OrigemDosDocumentos)
{
    // Only the IPTU search right is granted. Pesquisa follows the module the debt came from, so it
    // is true for the first origin and false for the PONF one.
    TAcessosTeste acessos({QStringLiteral("IPTU_PESQ_DOCOC")});
    const TOrigemDocumentos iptu = OrigemDocumentosDivida(QString(), DividaIptu);
    EXPECT_EQ(iptu.Tabela, QStringLiteral("DRYX_IMOVEIS"));
    EXPECT_EQ(iptu.Referencial, Imovel);
    EXPECT_EQ(iptu.Modulo, QStringLiteral("IPTU"));
    EXPECT_TRUE(iptu.Pesquisa);

    const TOrigemDocumentos ponf = OrigemDocumentosDivida(QString(), DividaPonf);
    EXPECT_EQ(ponf.Tabela, QStringLiteral("DRYX_MOBILIARIO"));
    EXPECT_EQ(ponf.Referencial, 80);
    EXPECT_FALSE(ponf.Pesquisa);

    // A fine and a contribution have no origin record of their own here.
    EXPECT_EQ(OrigemDocumentosDivida(QString(), DividaWexl).Referencial, 0);
    EXPECT_EQ(OrigemDocumentosDivida(QString(), DividaBlq).Referencial, 0);
}

TEST_P(AbasDivida, DireitosDosDocumentosDaDivida)
{
    struct Caso {
        const char *nome;
        QStringList chaves;
        bool gerencia;
        bool pesquisa;
    };
    // Managing and searching are separate rights, and neither brings the other. The supervisor key
    // gives both, while the same right in another module gives nothing on the debt's own
    // documents.
    const Caso casos[] = {
        {"none", {}, false, false},
        {"manage", {QStringLiteral("KOLT_GERE_DOCOC")}, true, false},
        {"search", {QStringLiteral("KOLT_PESQ_DOCOC")}, false, true},
        {"supervisor", {QStringLiteral("UVE_USERS_SUPER")}, true, true},
        {"another module's", {QStringLiteral("IPTU_GERE_DOCOC")}, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Built anew in each round, before the rights are read, so that a case sees just its own
        // keys.
        TAcessosTeste acessos(c.chaves);
        const TDireitosDocumentos direitos = DireitosDocumentosDivida(QString());
        EXPECT_EQ(direitos.Gerencia, c.gerencia);
        EXPECT_EQ(direitos.Pesquisa, c.pesquisa);
    }
}

// ---- The frames

class AbasDividaJanela : public AbasDivida
{
protected:
    void SetUp() override
    {
        AbasDivida::SetUp();
        // A fatal failure in SetUp skips the test body, so no frame is created without a
        // QApplication.
        ASSERT_TRUE(TemQApplication());
        // Each request to the factory gets a new wrapper around the same recorder, so the PDFs
        // remain readable after a frame has dropped its wrapper. The lambda refers to a member of
        // this fixture, and TearDown must therefore unregister it before the fixture goes away.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        AbasDivida::TearDown();
    }

    // Saves a picture for people to look at; nothing compares it. The events are processed after
    // show() so that layout and painting are done before the grab.
    static void Foto(QWidget &janela, const QString &nome)
    {
        janela.resize(900, 420);
        janela.show();
        QCoreApplication::processEvents();
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + QStringLiteral(".png")));
    }

    abasteste_Janelas FJanelas;
};

TEST_P(AbasDividaJanela, CoResponsaveisSomamNoRodapeEReleemAoMarcarInativos)
{
    TFrameCoResponsaveis frame;
    // Ticked beforehand so that the check below proves MostrarDivida resets it.
    frame.chkInativos->setChecked(true);
    frame.MostrarDivida(QString(), DividaIptu);
    // Entering the tab unticks the inactive partners.
    EXPECT_FALSE(frame.chkInativos->isChecked());
    EXPECT_EQ(frame.Socios()->Quantidade(), 3);
    // The footer is a plain sum, 70 + 30 + 10, and may pass 100 because the other kind is counted
    // too.
    EXPECT_EQ(frame.grdCoResponsaveis->TextoRodape(QStringLiteral("PERCENTAGEM")), QStringLiteral("110 %"));
    const int documento = frame.Socios()->IndiceCampo(QStringLiteral("DOCUMENTO"));
    QStringList documentos;
    for (int linha = 0; linha < frame.Socios()->Quantidade(); ++linha)
        documentos.append(frame.Socios()->index(linha, documento).data().toString());
    EXPECT_TRUE(documentos.contains(QStringLiteral("123.456.789-01"))) << documentos.join(u'|').toStdString();
    Foto(frame, QStringLiteral("FrameCoResponsaveis"));

    // Ticking the box alone must reload the list, with no new MostrarDivida; the fourth row is the
    // partner who left.
    frame.chkInativos->setChecked(true);
    EXPECT_EQ(frame.Socios()->Quantidade(), 4);
}

TEST_P(AbasDividaJanela, NotificacoesImprimemOQueFoiGuardado)
{
    TDialogosTeste dialogos;
    TFrameNotificacoesDivida frame;
    frame.MostrarDivida(QString(), DividaIptu);
    EXPECT_TRUE(frame.btnImprimir->isEnabled());
    EXPECT_TRUE(frame.lblCabecalho->text().startsWith(QStringLiteral("Dívida: %1").arg(DividaIptu)));
    Foto(frame, QStringLiteral("FrameNotificacoesDivida"));

    // The first notice: its document, audited; it has no guide.
    frame.grdNotificacoes->IrParaLinhaOrigem(0);
    frame.acNotificacao->trigger();
    // The ASSERT protects first() from an empty list.
    ASSERT_EQ(FJanelas.Pdfs.size(), 1);
    EXPECT_EQ(FJanelas.Pdfs.first(), QByteArrayLiteral("%PDF-1.4 notificacao"));
    // The audit text quotes the notice's model, 71, and the debt number; exactly one such row
    // means the print was recorded once.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :T"),
                      {{QStringLiteral("T"), QStringLiteral("Imprimiu notificação [71] para a dívida [%1]")
                                                 .arg(DividaIptu)}}),
              1);
    // The same notice has no guide, so this must give a message and leave the number of PDFs at 1.
    frame.acGuia->trigger();
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.first().titulo, QStringLiteral("Impressão de Guia de Quitação"));
    EXPECT_EQ(dialogos.mensagens.first().texto,
              QStringLiteral("Não existe Guia de Quitção Vinculada a Notificação Selecionada"));
    EXPECT_EQ(FJanelas.Pdfs.size(), 1);

    // The second: its guide.
    frame.grdNotificacoes->IrParaLinhaOrigem(1);
    frame.acGuia->trigger();
    ASSERT_EQ(FJanelas.Pdfs.size(), 2);
    EXPECT_EQ(FJanelas.Pdfs.last(), QByteArrayLiteral("%PDF-1.4 guia"));
    // For a guide the audit quotes the guide's own number, 9, and not its model.
    EXPECT_EQ(Inteiro(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :T"),
                      {{QStringLiteral("T"), QStringLiteral("Imprimiu Guia de Quitação [9] para a dívida [%1]")
                                                 .arg(DividaIptu)}}),
              1);

    // A debt without notices.
    frame.MostrarDivida(QString(), DividaPonf);
    // The frame is reused on purpose: nothing of the previous debt may remain in the button or the
    // header.
    EXPECT_FALSE(frame.btnImprimir->isEnabled());
    EXPECT_EQ(frame.lblCabecalho->text(), QStringLiteral("Não há notificações para a dívida selecionada"));
}

TEST_P(AbasDividaJanela, DocumentosDeOrigemFechadosSemRegistroDeOrigem)
{
    // With the supervisor key no right is lacking, so whether the origin tab opens depends only on
    // the debt having an origin record.
    TAcessosTeste acessos({QStringLiteral("UVE_USERS_SUPER")});
    TFrameDocumentosDivida frame;
    frame.MostrarDivida(QString(), DividaIptu);
    EXPECT_TRUE(frame.pgcDocumentos->isTabEnabled(1));
    ASSERT_NE(frame.FormDocumentos, nullptr);
    EXPECT_EQ(frame.FormDocOrigem, nullptr);   // made on first use
    // Selecting the tab is what creates the origin form; until then the pointer is null and must
    // be checked before use.
    frame.pgcDocumentos->setCurrentIndex(1);
    EXPECT_NE(frame.FormDocOrigem, nullptr);
    Foto(frame, QStringLiteral("FrameDocumentosDivida"));

    // Moving to a fine: back on the debt's documents, origin closed.
    frame.MostrarDivida(QString(), DividaWexl);
    // The origin tab was current for the previous debt, so the frame has to go back to the first
    // page as well as disable the second.
    EXPECT_EQ(frame.pgcDocumentos->currentIndex(), 0);
    EXPECT_FALSE(frame.pgcDocumentos->isTabEnabled(1));
    // Even a selection made from code must not bring up the disabled tab.
    frame.pgcDocumentos->setCurrentIndex(1);
    EXPECT_EQ(frame.pgcDocumentos->currentIndex(), 0);

    // The debt view's navigation asks the register to move.
    int anteriores = 0;
    // A functor connected without a context object runs directly inside the emit, so the counter
    // can be read right after click().
    QObject::connect(&frame, &TFrameDocumentosDivida::RegistroAnterior, [&anteriores] { ++anteriores; });
    frame.FormDocumentos->btnRegistroAnterior->click();
    EXPECT_EQ(anteriores, 1);
}

TEST_P(AbasDividaJanela, HistoricoMostraAsOcorrenciasDaDivida)
{
    TFrameHistoricoDivida frame;
    frame.MostrarDivida(QString(), DividaIptu);
    Foto(frame, QStringLiteral("FrameHistoricoDivida"));
    EXPECT_TRUE(frame.FrameOcorrencias->isEnabled());
}

// An empty register (no current debt) shows empty tabs.
TEST_P(AbasDividaJanela, SemDividaAtualAsAbasFicamVazias)
{
    // Supervisor rights again, so that the closed origin tab below is due to the missing debt and
    // not to a missing right.
    TAcessosTeste acessos({QStringLiteral("UVE_USERS_SUPER")});
    TFrameCoResponsaveis coResponsaveis;
    coResponsaveis.MostrarDivida(QString(), 0);
    EXPECT_EQ(coResponsaveis.Socios()->Quantidade(), 0);
    TFrameNotificacoesDivida notificacoes;
    notificacoes.MostrarDivida(QString(), 0);
    EXPECT_FALSE(notificacoes.btnImprimir->isEnabled());
    TFrameDocumentosDivida documentos;
    documentos.MostrarDivida(QString(), 0);
    EXPECT_FALSE(documentos.pgcDocumentos->isTabEnabled(1));
    TFrameHistoricoDivida historico;
    // Nothing is checked afterwards; the call only has to get through with no debt.
    historico.MostrarDivida(QString(), 0);
}

// Each fixture needs its own instantiation, since a derived fixture does not inherit the tests of
// its base. Both run once per server from ServidoresDeTeste.
INSTANTIATE_TEST_SUITE_P(Servidores, AbasDivida, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
INSTANTIATE_TEST_SUITE_P(Servidores, AbasDividaJanela, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
