/*
 * Puts in the test database what a protest lot needs and removes its traces from the shared
 * session data afterwards. SetUp writes the municipality, the client, the bank and street 15, then
 * saves a TXT configuration that points at that bank. Divida turns a TDividaCenario into person,
 * property and debt rows and returns the debt's id. LoteCom gathers such ids into a new lot, and
 * Gerar makes its file. The lot helpers read the parameters from the database at the moment of the
 * call, so a configuration saved between two steps counts from the next one on.
 */
#pragma once

#include "ConfiguracaoProtesto.h"
#include "LotesProtesto.h"

#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "LoteExecucao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The protest scenario of the exchange suites: the client body, its
// municipality and bank, the configuration, and debts with their
// properties' delivery addresses.

inline QByteArray lp_Fixture(const char *nome)
{
    QFile arquivo(QDir(QStringLiteral(KOLT_DADOS_TESTE_TROCA)).filePath(QString::fromLatin1(nome)));
    // A fixture that cannot be opened comes back empty, so a comparison with generated bytes fails
    // instead of stopping the run here.
    if (!arquivo.open(QIODevice::ReadOnly))
        return QByteArray();
    return arquivo.readAll();
}

// A debt of the scenario: its property's delivery address and its debtor.
struct TDividaCenario
{
    QString Inscricao;
    int Cda = 0;
    QDate Inscricao_em;
    double Valor = 0;
    QString Devedor;
    int Tipo = 2;
    // At most one of Cpf and Cnpj is filled in the scenario's own debts. An empty one means that
    // Divida writes no row for that document.
    QString Cpf;
    QString Cnpj;
    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cep;
};

class TesteProtesto : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The global Info is copied before its fields change, and TearDown puts the copy back, so
        // the user, date and client set here do not reach other suites.
        FInfo = Info;
        Info.Codigo_Usuario = 1;
        // The generated file's name follows this date and the presenter: 999, 25/03 and 24 can be
        // read in "B9992503.241", the name TesteRetornoProtesto expects. Changing the date changes
        // that name.
        Info.Data = QDate(2024, 3, 25);
        Info.Cliente.ClienteExtenso = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TESTE");
        // The key path lies inside this test's own temporary folder, and the variable object is
        // held until TearDown resets it.
        FChave = std::make_unique<TVariavelAmbiente>("KOLT_CHAVE_SEGREDOS", QDir(FPasta.path()).filePath(QStringLiteral("chave")));
        // Clears the table first, so that the client inserted below is its only row.
        Banco().Executar(QStringLiteral("delete from UVE_CLIENTES"));
        Executar(QStringLiteral("insert into UVE_MUNICIPIOS (CODIGO_MUNICIPIO, NOME_MUNICIPIO, UF) values (990001, :N, 'SP')"),
                 {{QStringLiteral("N"), QStringLiteral("SÃO TESTE")}});
        // The CGC is stored with its punctuation and a trailing space, so code that reads it meets
        // a value that is not digits only.
        Executar(QStringLiteral("insert into UVE_CLIENTES (NOME, CGC, ENDERECO, CEP, CODIGO_MUNICIPIO) "
                                "values (:NOME, '12.345.678/0001-90 ', :END, '13100000', 990001)"),
                 {{QStringLiteral("NOME"), QStringLiteral("PREFEITURA DE SÃO TESTE")},
                  {QStringLiteral("END"), QStringLiteral("PRAÇA DA MATRIZ, 100")}});
        Banco().Executar(QStringLiteral("insert into UVE_BANCOS (REFERENCIAL, BANCO, AGENCIA, NOME_BANCO) "
                                        "values (7001, '001', '1234-5', 'BANCO TESTE')"));
        // Street 15 is the one Divida links to each property through I002.
        Banco().Executar(QStringLiteral("insert into DRYX_LOGRA (REFERENCIAL, L004, L008) values (15, 'DAS PALMEIRAS', 1)"));
        Configurar(QStringLiteral("TXT"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the base class last.
        Info = FInfo;
        FChave.reset();
        TesteBanco::TearDown();
    }

    void Executar(const QString &sql, const TValoresSQL &valores) { ExecutarSQL(AliasPadrao, sql, valores); }
    int Contar(const QString &sql) { return Banco().Valor(sql).toInt(); }

    // Only builds the value and saves nothing, so a test can change fields before handing it to
    // SalvarConfiguracaoProtesto. Banco 7001 is the row inserted by SetUp.
    TConfiguracaoProtesto Configuracao(const QString &formato)
    {
        TConfiguracaoProtesto c;
        c.Apresentante = QStringLiteral("999");
        c.Municipio = 3550308;
        c.Banco = 7001;
        c.Conta = QStringLiteral("99887-6");
        c.Aceite = QStringLiteral("B");
        c.Portador = QString();
        c.Formato = formato;
        return c;
    }
    void Configurar(const QString &formato) { SalvarConfiguracaoProtesto(Configuracao(formato)); }

    // Works in dependency order: the person, its document, the property owned by that person, then
    // the debt that names both. The id returned is the one that Condicao and LoteCom take.
    int Divida(const TDividaCenario &d)
    {
        TDadosTeste dados(AliasPadrao);
        const int pessoa = dados.Pessoa(d.Devedor);
        Executar(QStringLiteral("update ROJ_PESSOA set ID_TP_ENTIDADE = :T where ID_PESSOA = :P"),
                 {{QStringLiteral("T"), d.Tipo}, {QStringLiteral("P"), pessoa}});
        if (!d.Cpf.isEmpty())
            Executar(QStringLiteral("insert into ROJ_PESSOA_FISICA (ID_PESSOA_FISICA, CPF) values (:P, :D)"),
                     {{QStringLiteral("P"), pessoa}, {QStringLiteral("D"), d.Cpf}});
        if (!d.Cnpj.isEmpty())
            Executar(QStringLiteral("insert into ROJ_PESSOA_JURIDICA (ID_PESSOA_JURIDICA, CNPJ) values (:P, :D)"),
                     {{QStringLiteral("P"), pessoa}, {QStringLiteral("D"), d.Cnpj}});
        const int imovel = dados.Imovel(d.Inscricao, pessoa);
        // Street, number, complement and CEP pass through TextoOuNulo, while the district is bound
        // as it stands. The city is the same for every debt.
        Executar(QStringLiteral("update DRYX_IMOVEIS set I002 = 15, I024 = :RUA, I025 = :NUM, I026 = :COMPL, "
                                "I027 = :BAIRRO, I028 = :CIDADE, I030 = :CEP where REFERENCIAL = :I"),
                 {{QStringLiteral("RUA"), TextoOuNulo(d.Rua)},
                  {QStringLiteral("NUM"), TextoOuNulo(d.Numero)},
                  {QStringLiteral("COMPL"), TextoOuNulo(d.Complemento)},
                  {QStringLiteral("BAIRRO"), d.Bairro},
                  {QStringLiteral("CIDADE"), QStringLiteral("SÃO TESTE")},
                  {QStringLiteral("CEP"), TextoOuNulo(d.Cep)},
                  {QStringLiteral("I"), imovel}});
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2023");
        divida.Devedor = pessoa;
        divida.Inscricao = d.Inscricao;
        // The debt is created with the value 1, and D010 below replaces it with the scenario's
        // value.
        const int id = dados.Divida(divida, 1);
        dados.AlterarDivida(id, QStringLiteral("D056"), d.Cda);
        dados.AlterarDivida(id, QStringLiteral("D014"), QDateTime(d.Inscricao_em, QTime(0, 0)));
        dados.AlterarDivida(id, QStringLiteral("D010"), d.Valor);
        return id;
    }

    // The three debts of the fixtures.
    QList<int> TresDividas()
    {
        // A braced list is evaluated from left to right, so the debts are created in this order,
        // and tests rely on their ids following it. The values all end in half a cent (0.125,
        // 2.665, 1234.375) to exercise rounding; 2.665 has no exact binary form, the other two do.
        // The second name carries "&", "<" and ">", which XML must escape, and the third debtor
        // has neither CPF nor CNPJ.
        return {Divida({QStringLiteral("01.001"), 20240001, QDate(2024, 1, 10), 0.125, QStringLiteral("JOSÉ DA SILVA"), 2,
                        QStringLiteral("12345678901"), QString(), QStringLiteral("RUA DAS FLORES"), QStringLiteral("10"),
                        QString(), QStringLiteral("CENTRO"), QStringLiteral("13100001")}),
                Divida({QStringLiteral("01.002"), 20240002, QDate(2024, 1, 11), 2.665,
                        QStringLiteral("SILVA & FILHOS <ME> LTDA"), 1, QString(), QStringLiteral("12345678000199"),
                        QStringLiteral("AVENIDA BRASIL"), QStringLiteral("2000"), QStringLiteral("SALA 5"),
                        QStringLiteral("JARDIM"), QStringLiteral("13100002")}),
                Divida({QStringLiteral("01.003"), 20240003, QDate(2024, 1, 12), 1234.375,
                        QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA FERNANDES DE SOUZA"), 3, QString(), QString(),
                        QStringLiteral("RUA PROFESSOR DOUTOR JOAQUIM ANTONIO DE ALMEIDA PRADO"), QStringLiteral("1234"),
                        QStringLiteral("APTO 12"), QStringLiteral("VILA NOVA"), QStringLiteral("13100003")})};
    }

    // A debt whose property has no street.
    int DividaSemEndereco(const QString &inscricao)
    {
        return Divida({inscricao, 1, QDate(2024, 1, 1), 50, QStringLiteral("SEM ENDERECO"), 2, QString(), QString(),
                       QString(), QString(), QString(), QStringLiteral("CENTRO"), QStringLiteral("13100009")});
    }

    QString Condicao(const QList<int> &dividas)
    {
        // Ids 1, 2 and 3 give "A.D000 in (1,2,3)". The list needs at least one id, since an empty
        // one leaves nothing between the parentheses.
        QStringList ids;
        for (const int d : dividas)
            ids.append(QString::number(d));
        return QStringLiteral("A.D000 in (%1)").arg(ids.join(u','));
    }

    int LoteCom(const QList<int> &dividas)
    {
        const int lote = TLotesProtesto::NovoLote(TParametrosProtesto::Ler());
        // The number of debts added must match the number asked for. A mismatch fails the test but
        // does not stop it, and the lot is still returned.
        EXPECT_EQ(TLotesProtesto::AdicionarDividas(lote, Condicao(dividas), 0, false), dividas.size());
        return lote;
    }

    TResultadoGeracaoProtesto Gerar(int lote)
    {
        // Default options carry no folder or guide date; a test that wants attachments calls
        // GerarArquivo with its own.
        return TLotesProtesto::GerarArquivo(lote, TParametrosProtesto::Ler(), TOpcoesGeracaoProtesto(), nullptr);
    }

    QString Recusa(const std::function<void()> &acao, QString *titulo = nullptr)
    {
        // Only ERecusa is caught, so another kind of exception still reaches the test. Without a
        // refusal the result is a null string and titulo keeps its earlier content.
        try {
            acao();
        } catch (const ERecusa &erro) {
            if (titulo)
                *titulo = erro.Titulo();
            return erro.Mensagem();
        }
        return QString();
    }

    QTemporaryDir FPasta;
    TInfo FInfo;
    std::unique_ptr<TVariavelAmbiente> FChave;
};

