#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Info.h"
#include "Inscricao.h"
#include "LivroDivida.h"
#include "Parametros.h"
#include "SentencasPreparadas.h"
#include "TravaNomeada.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

const QDate DataInscricao(2024, 5, 20);

// A property with its owner and its 2019 data, and accounts of tax and fee
// for IPTU movements: the carnês of each case are made on it.
class Inscricao : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        FInfo = Info;
        Dados = std::make_unique<TDadosTeste>(AliasPadrao);
        Dono = Dados->Pessoa(QStringLiteral("Maria Dona"));
        Outro = Dados->Pessoa(QStringLiteral("José Outro"));
        Imovel = DadosAnuais(QStringLiteral("01.001.001"), Dono);
        for (const auto &[conta, tipo] : {std::pair{901, 0}, std::pair{902, 1}})
            Banco().Executar(QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, NOME, TIPO, COMPETENCIA) "
                                            "values ('IPTU', %1, 'C%1', %2, '')")
                                 .arg(conta)
                                 .arg(tipo));
    }
    void TearDown() override
    {
        Info = FInfo;
        Dados.reset();
        TesteBanco::TearDown();
    }

    // A property and its yearly data row; returns the data row's key.
    int DadosAnuais(const QString &inscricao, int dono)
    {
        const int imovel = Dados->Imovel(inscricao, dono);
        const int dados = Banco().Valor(QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from IPTU_DADOS_ANUAIS")).toInt();
        Banco().Executar(QStringLiteral("insert into IPTU_DADOS_ANUAIS (REFERENCIAL, REFERENCIAL_IMOVEIS, I000, COMPETENCIA) "
                                        "values (%1, %2, '%3', '2019')")
                             .arg(dados)
                             .arg(imovel)
                             .arg(inscricao));
        return dados;
    }

    struct TCarne
    {
        int Carne = 0;
        QList<int> Parcelas;
    };
    // An IPTU carnê of 2019 with one instalment of 100.00 per status given,
    // due on the 10th of March, April...
    TCarne Carne(const QList<int> &statusParcelas, int statusCarne = 3, int devedor = 0,
                 const QString &tributo = QStringLiteral("00"), const QDate &entrega = QDate(), int dados = 0)
    {
        TCarneTeste c;
        c.Dados = dados ? dados : Imovel;
        c.Tributo = tributo;
        c.Competencia = QStringLiteral("2019");
        c.Status = statusCarne;
        c.Devedor = devedor;
        c.Aviso = 123;
        c.Entrega = entrega;
        TCarne carne{Dados->Carne(c), {}};
        for (int i = 0; i < statusParcelas.size(); ++i)
            carne.Parcelas.append(
                Dados->Parcela(QStringLiteral("IPTU"), carne.Carne, i + 1, QDate(2019, 3 + i, 10), 100.00, statusParcelas.at(i)));
        return carne;
    }

    int Inscrever(const QList<int> &parcelas, int livro = 0, const TInfoOcorrencia &info = {})
    {
        return InscreveDividaParcela(QStringLiteral("IPTU"), parcelas, DataInscricao, livro, info,
                                     OrigemDevedorInscricao::Carne);
    }

    int Contar(const QString &tabela) { return Banco().Valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt(); }
    int StatusParcela(int parcela)
    {
        return Banco().Valor(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL = %1").arg(parcela)).toInt();
    }
    int StatusCarne(int carne)
    {
        return Banco().Valor(QStringLiteral("select STATUS from IPTU_CARNES where REFERENCIAL = %1").arg(carne)).toInt();
    }
    QVariant Divida(int divida, const QString &coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from KOLT_LDIVIDA where D000 = %2").arg(coluna).arg(divida));
    }
    void Parametro(const QString &codigo, const QString &valor)
    {
        NovoParametro(QStringLiteral("KOLT"), codigo, codigo, QStringLiteral("C"), 1, 0, valor, QStringLiteral("S"),
                      QString(), QString(), QString(), QString());
        ASSERT_TRUE(GravaParametro(QStringLiteral("KOLT"), codigo, valor));
    }

    std::unique_ptr<TDadosTeste> Dados;
    int Dono = 0;
    int Outro = 0;
    int Imovel = 0;
    TInfo FInfo;
};

// Every refusal writes nothing: no debt, no detail, the instalments as they
// were.
TEST_P(Inscricao, CodigosDeRecusa)
{
    struct Caso
    {
        const char *nome;
        std::function<QList<int>()> parcelas;
        int esperado;
    };
    const Caso casos[] = {
        {"lista vazia", [] { return QList<int>(); }, ResultadoInscricao::ListaVazia},
        {"tributos diferentes",
         [this] {
             return QList<int>{Carne({0}).Parcelas.first(), Carne({0}, 3, 0, QStringLiteral("01")).Parcelas.first()};
         },
         ResultadoInscricao::Diverge},
        {"devedores diferentes",
         [this] {
             return QList<int>{Carne({0}, 3, Dono).Parcelas.first(), Carne({0}, 3, Outro).Parcelas.first()};
         },
         ResultadoInscricao::Diverge},
        {"inscrições diferentes",
         [this] {
             const int outroImovel = DadosAnuais(QStringLiteral("02.002.002"), Dono);
             return QList<int>{Carne({0}).Parcelas.first(), Carne({0}, 3, 0, QStringLiteral("00"), QDate(), outroImovel).Parcelas.first()};
         },
         ResultadoInscricao::Diverge},
        {"parcela já inscrita", [this] { return Carne({0, 11}).Parcelas; }, ResultadoInscricao::ParcelaInvalida},
        {"parcela paga", [this] { return Carne({5}).Parcelas; }, ResultadoInscricao::ParcelaInvalida},
        {"carnê cancelado", [this] { return Carne({0}, 6).Parcelas; }, ResultadoInscricao::CarneInvalido},
        {"carnê só calculado", [this] { return Carne({0}, 1).Parcelas; }, ResultadoInscricao::CarneInvalido},
        {"sem devedor",
         [this] {
             const int semDono = DadosAnuais(QStringLiteral("03.003.003"), 0);
             return Carne({0}, 3, 0, QStringLiteral("00"), QDate(), semDono).Parcelas;
         },
         ResultadoInscricao::SemDevedor},
        {"devedor bloqueado para inscrição",
         [this] {
             Banco().Executar(QStringLiteral("insert into KOLT_LISTA_BLOQUEIO (ID_LISTA_BLOQUEIO, ID_PESSOA, "
                                               "ST_BLOQUEIO, TP_BLOQUEIO) values (1, %1, 0, 2)")
                                    .arg(Dono));
             return Carne({0}).Parcelas;
         },
         ResultadoInscricao::SemDevedor},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<int> parcelas = c.parcelas();
        QList<int> antes;
        for (int p : parcelas)
            antes.append(StatusParcela(p));
        EXPECT_EQ(Inscrever(parcelas), c.esperado);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 0);
        EXPECT_EQ(Contar(QStringLiteral("KOLT_DETALHE")), 0);
        for (int i = 0; i < parcelas.size(); ++i)
            EXPECT_EQ(StatusParcela(parcelas.at(i)), antes.at(i));
        Banco().Executar(QStringLiteral("delete from KOLT_LISTA_BLOQUEIO"));
    }
}

// Through the carnê, a pending instalment refuses it; with INFPD031 "S"
// and no process nothing is written.
TEST_P(Inscricao, CarnePendenteEProcessoExigido)
{
    int livro = 0;
    const TCarne pendente = Carne({0, 1});
    EXPECT_EQ(InscreveDividaCarne(QStringLiteral("IPTU"), pendente.Carne, livro, DataInscricao, {},
                                  OrigemDevedorInscricao::Carne),
              ResultadoInscricao::ParcelaInvalida);

    // Parameters read once by a batch and passed in are the ones that count.
    TParametrosInscricao exige;
    exige.ExigeProcesso = true;
    const TCarne outro = Carne({0});
    EXPECT_EQ(InscreveDividaCarne(QStringLiteral("IPTU"), outro.Carne, livro, DataInscricao, {},
                                  OrigemDevedorInscricao::Carne, &exige),
              ResultadoInscricao::NadaGravado);

    Parametro(QStringLiteral("INFPD031"), QStringLiteral("S"));
    const TCarne aberto = Carne({0, 0});
    EXPECT_EQ(InscreveDividaCarne(QStringLiteral("IPTU"), aberto.Carne, livro, DataInscricao, {},
                                  OrigemDevedorInscricao::Carne),
              ResultadoInscricao::NadaGravado);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 0);
    EXPECT_EQ(StatusParcela(aberto.Parcelas.first()), 0);
}

// Two carnês alike become one debt: each detail is split by its own
// carnê's movements (200 tax / 100 fee; none: all tax); the carnê whose
// open instalments all went becomes 8, the one with an instalment left out
// keeps its status.
TEST_P(Inscricao, DoisCarnesUmaDivida)
{
    const TCarne comMovimentos = Carne({0, 3}, 3, 0, QStringLiteral("00"), QDate(2019, 2, 1));
    Dados->Movimento(QStringLiteral("IPTU"), comMovimentos.Carne, 901, 200.00);
    Dados->Movimento(QStringLiteral("IPTU"), comMovimentos.Carne, 902, 100.00);
    const TCarne semMovimentos = Carne({7, 0}, 4);

    const int divida = Inscrever({comMovimentos.Parcelas.at(0), comMovimentos.Parcelas.at(1), semMovimentos.Parcelas.at(0)});
    ASSERT_GT(divida, 0);

    EXPECT_EQ(Divida(divida, QStringLiteral("D001")).toString(), QStringLiteral("IPTU"));
    EXPECT_EQ(Divida(divida, QStringLiteral("D004")).toString(), QStringLiteral("2019"));
    EXPECT_EQ(Divida(divida, QStringLiteral("D007")).toString(), QStringLiteral("00000123"));
    EXPECT_DOUBLE_EQ(Divida(divida, QStringLiteral("D009")).toDouble(), 300.00);
    EXPECT_DOUBLE_EQ(Divida(divida, QStringLiteral("D010")).toDouble(), 300.00);
    EXPECT_EQ(Divida(divida, QStringLiteral("D011")).toInt(), Dono);
    EXPECT_EQ(Divida(divida, QStringLiteral("D019")).toString(), QStringLiteral("01.001.001"));
    EXPECT_EQ(Divida(divida, QStringLiteral("D017")).toInt(), 1);
    EXPECT_EQ(Divida(divida, QStringLiteral("D028")).toString(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(Divida(divida, QStringLiteral("D014")).toDate(), DataInscricao);
    EXPECT_EQ(Divida(divida, QStringLiteral("D074")).toDate(), QDate(2019, 2, 1));
    EXPECT_TRUE(Divida(divida, QStringLiteral("D002")).isNull());
    EXPECT_TRUE(Divida(divida, QStringLiteral("D056")).isNull());
    EXPECT_TRUE(Divida(divida, QStringLiteral("D066")).isNull());

    const QString detalhe = QStringLiteral("select %1 from KOLT_DETALHE where REF_LDIVIDA = %2 and REF_PARCELA = %3");
    for (int p : comMovimentos.Parcelas) {
        EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_IMPOSTO")).arg(divida).arg(p)).toDouble(), 66.67);
        EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_TAXA")).arg(divida).arg(p)).toDouble(), 33.33);
        EXPECT_EQ(StatusParcela(p), 11);
    }
    const int p3 = semMovimentos.Parcelas.at(0);
    EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_IMPOSTO")).arg(divida).arg(p3)).toDouble(), 100.00);
    EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_TAXA")).arg(divida).arg(p3)).toDouble(), 0.00);
    EXPECT_EQ(StatusCarne(comMovimentos.Carne), 8);
    EXPECT_EQ(StatusCarne(semMovimentos.Carne), 4);
    EXPECT_EQ(StatusParcela(semMovimentos.Parcelas.at(1)), 0);

    // The next debt of the year takes the next number.
    const int segunda = Inscrever(Carne({0}).Parcelas);
    EXPECT_EQ(Divida(segunda, QStringLiteral("D017")).toInt(), 2);
}

// A batch's carnês read a slice at a time give what each carnê read alone
// gives: the tax share of its own movements, its refusals, a carnê without
// open instalments. A carnê asked again, or not in the list, is read
// alone; an instalment paid after its slice was read undoes that carnê's
// debt whole.
TEST_P(Inscricao, CarnesLidosEmFatias)
{
    const TCarne comMovimentos = Carne({0, 3});
    Dados->Movimento(QStringLiteral("IPTU"), comMovimentos.Carne, 901, 200.00);
    Dados->Movimento(QStringLiteral("IPTU"), comMovimentos.Carne, 902, 100.00);
    const TCarne semMovimentos = Carne({7});
    const TCarne pendente = Carne({0, 1});
    const TCarne pago = Carne({2});
    const TCarne pagoDepois = Carne({0, 0});
    const TCarne foraDaLista = Carne({0});
    TCarnesInscricao carnes(QStringLiteral("IPTU"), {comMovimentos.Carne, semMovimentos.Carne, pendente.Carne,
                                                     pago.Carne, pagoDepois.Carne, comMovimentos.Carne});
    int livro = 0;
    const auto inscrever = [&](int carne) {
        return InscreveDividaCarne(QStringLiteral("IPTU"), carne, livro, DataInscricao, {},
                                   OrigemDevedorInscricao::Carne, nullptr, nullptr, &carnes);
    };

    const int primeira = inscrever(comMovimentos.Carne);
    ASSERT_GT(primeira, 0);
    // Another station pays an instalment of a carnê already read.
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set STATUS = 2 where REFERENCIAL = %1")
                         .arg(pagoDepois.Parcelas.at(1)));
    const QString detalhe = QStringLiteral("select %1 from KOLT_DETALHE where REF_LDIVIDA = %2 and REF_PARCELA = %3");
    for (int p : comMovimentos.Parcelas) {
        EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_IMPOSTO")).arg(primeira).arg(p)).toDouble(), 66.67);
        EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_TAXA")).arg(primeira).arg(p)).toDouble(), 33.33);
    }
    EXPECT_EQ(StatusCarne(comMovimentos.Carne), 8);

    const int segunda = inscrever(semMovimentos.Carne);
    ASSERT_GT(segunda, 0);
    EXPECT_DOUBLE_EQ(Banco().Valor(detalhe.arg(QStringLiteral("VALOR_IMPOSTO")).arg(segunda).arg(semMovimentos.Parcelas.at(0)))
                         .toDouble(),
                     100.00);
    EXPECT_DOUBLE_EQ(Divida(segunda, QStringLiteral("D010")).toDouble(), 100.00);
    EXPECT_EQ(Divida(segunda, QStringLiteral("D017")).toInt(), 2);

    EXPECT_EQ(inscrever(pendente.Carne), ResultadoInscricao::ParcelaInvalida);
    EXPECT_EQ(inscrever(pago.Carne), ResultadoInscricao::ListaVazia);
    EXPECT_EQ(inscrever(pagoDepois.Carne), ResultadoInscricao::NadaGravado);
    EXPECT_EQ(StatusParcela(pagoDepois.Parcelas.at(0)), 0);
    EXPECT_EQ(inscrever(comMovimentos.Carne), ResultadoInscricao::ListaVazia);
    EXPECT_GT(inscrever(foraDaLista.Carne), 0);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 3);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DETALHE")), 4);
}

// The debtor: the carnê's unless the caller asks for the register's (1 or
// 3) and they differ; the register's when the carnê has none.
TEST_P(Inscricao, DevedorDoCarneOuDoCadastro)
{
    struct Caso
    {
        const char *nome;
        bool devedorNoCarne;
        int origem;
        bool esperaDono;
    };
    const Caso casos[] = {
        {"carnê", true, 0, false},
        {"carnê, sempre", true, 2, false},
        {"cadastro quando difere", true, 1, true},
        {"cadastro sempre", true, 3, true},
        {"carnê sem devedor", false, 0, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        int livro = 0;
        const TCarne carne = Carne({0}, 3, c.devedorNoCarne ? Outro : 0);
        const int divida = InscreveDividaParcela(QStringLiteral("IPTU"), carne.Parcelas, DataInscricao, livro, {}, c.origem);
        ASSERT_GT(divida, 0);
        EXPECT_EQ(Divida(divida, QStringLiteral("D011")).toInt(), c.esperaDono ? Dono : Outro);
    }
}

// With a process the occurrence of motive 124 goes on every instalment and
// on the debt, and D031 holds the process when INFPD031 asks for one.
TEST_P(Inscricao, ComProcesso)
{
    Parametro(QStringLiteral("INFPD031"), QStringLiteral("S"));
    TInfoOcorrencia info;
    info.Processo = QStringLiteral("123/2024");
    info.Data = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
    info.Historico = QStringLiteral("Inscrição d'água 100% _ €");
    const TCarne carne = Carne({0, 0});
    const int divida = Inscrever(carne.Parcelas, 0, info);
    ASSERT_GT(divida, 0);
    EXPECT_EQ(Divida(divida, QStringLiteral("D031")).toString(), QStringLiteral("123/2024"));
    const QString ocorrencias = QStringLiteral("select count(*) from UVE_OCORRENCIAS where MOTIVO = 124 and %1");
    for (int p : carne.Parcelas)
        EXPECT_EQ(Banco().Valor(ocorrencias.arg(QStringLiteral("REF_ORIGEM = %1 and TIPO = 'IPPA'").arg(p))).toInt(), 1);
    EXPECT_EQ(Banco().Valor(ocorrencias.arg(QStringLiteral("REF_ORIGEM = %1 and TIPO = 'KOCD'").arg(divida))).toInt(), 1);
}

// A process left blank reaches the inscription as "/": it is no process,
// so no occurrence is written, and where INFPD031 asks for one nothing is.
TEST_P(Inscricao, ProcessoEmBranco)
{
    TInfoOcorrencia branco;
    branco.Processo = QStringLiteral(" / ");
    const int divida = Inscrever(Carne({0, 0}).Parcelas, 0, branco);
    ASSERT_GT(divida, 0);
    EXPECT_EQ(Contar(QStringLiteral("UVE_OCORRENCIAS")), 0);

    Parametro(QStringLiteral("INFPD031"), QStringLiteral("S"));
    const TCarne exigido = Carne({0});
    EXPECT_EQ(Inscrever(exigido.Parcelas, 0, branco), ResultadoInscricao::NadaGravado);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 1);
    EXPECT_EQ(StatusParcela(exigido.Parcelas.first()), 0);
}

// A delivery on or before 1/1/1900 is no delivery; a carnê of ZOC is all
// fee, and its debt carries the debtor as inscription.
TEST_P(Inscricao, EntregaAntigaEModuloSoDeTaxa)
{
    int livro = 0;
    const int antiga = InscreveDividaCarne(QStringLiteral("IPTU"), Carne({0}, 3, 0, QStringLiteral("00"), QDate(1900, 1, 1)).Carne,
                                           livro, DataInscricao, {}, OrigemDevedorInscricao::Carne);
    ASSERT_GT(antiga, 0);
    EXPECT_TRUE(Divida(antiga, QStringLiteral("D074")).isNull());

    Banco().Executar(QStringLiteral("insert into ZOC_CADASTRO_GUIAS (REFERENCIAL, C000, C001) values (1, 'Guia', %1)").arg(Outro));
    TCarneTeste c;
    c.Modulo = QStringLiteral("ZOC");
    c.Dados = 1;
    c.Competencia = QStringLiteral("2020");
    c.Status = 2;
    const int carne = Dados->Carne(c);
    Dados->Parcela(QStringLiteral("ZOC"), carne, 1, QDate(2020, 6, 10), 80.00, 0);
    const int zoc = InscreveDividaCarne(QStringLiteral("ZOC"), carne, livro, DataInscricao, {}, OrigemDevedorInscricao::Carne);
    ASSERT_GT(zoc, 0);
    EXPECT_EQ(Divida(zoc, QStringLiteral("D019")).toString(), QString::number(Outro));
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR_TAXA from KOLT_DETALHE where REF_LDIVIDA = %1").arg(zoc)).toDouble(), 80.00);
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR_IMPOSTO from KOLT_DETALHE where REF_LDIVIDA = %1").arg(zoc)).toDouble(), 0.00);
}

// An inscription that fails after it wrote its debt (the second detail of
// an instalment listed twice meets the first) inside a caller's open unit
// leaves nothing of that debt, and the caller's earlier writes stay.
TEST_P(Inscricao, FalhaNaUnidadeDoChamadorNaoDeixaMeiaDivida)
{
    const TCarne carne = Carne({0});
    TTransacao chamador(AliasPadrao);
    const int pessoa = Dados->Pessoa(QStringLiteral("Escrita antes"));
    EXPECT_EQ(Inscrever({carne.Parcelas.first(), carne.Parcelas.first()}), ResultadoInscricao::NadaGravado);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 0);
    // The unit goes on: a good inscription after the failed one is kept.
    const int boa = Inscrever(Carne({0}).Parcelas);
    EXPECT_GT(boa, 0);
    chamador.Confirmar();

    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 1);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_DETALHE")), 1);
    EXPECT_EQ(StatusParcela(carne.Parcelas.first()), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from ROJ_PESSOA where ID_PESSOA = %1").arg(pessoa)).toInt(), 1);
}

// A debt placed in a book takes the book's slot and the year's certificate
// number; a book without model is refused and nothing is written.
TEST_P(Inscricao, NoLivro)
{
    const int modelo = Dados->ModeloLivro(1, 60, 4, 100);
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO) "
                                    "values (1, 1, 2024, 'A', %1, 'D')")
                         .arg(modelo));
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO) "
                                    "values (2, 2, 2024, 'A', 999, 'D')"));

    const int divida = Inscrever(Carne({0}).Parcelas, 1);
    ASSERT_GT(divida, 0);
    EXPECT_EQ(Divida(divida, QStringLiteral("D002")).toInt(), 1);
    EXPECT_EQ(Divida(divida, QStringLiteral("D005")).toInt(), 2);
    EXPECT_EQ(Divida(divida, QStringLiteral("D056")).toInt(), 1);
    EXPECT_EQ(Divida(divida, QStringLiteral("D066")).toInt(), Dono);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select NUM_REGISTROS from KOLT_LIVROS where REFERENCIAL = 1")).toInt(), 1);

    const TCarne semModelo = Carne({0});
    EXPECT_EQ(Inscrever(semModelo.Parcelas, 2), ResultadoInscricao::NadaGravado);
    EXPECT_EQ(Contar(QStringLiteral("KOLT_LDIVIDA")), 1);
    EXPECT_EQ(StatusParcela(semModelo.Parcelas.first()), 0);
}

// A fine: tribute "M1", notice of 8 digits, the fine marked inscribed, the
// detail due on the infraction day when the fine has no due date.
TEST_P(Inscricao, Multa)
{
    Dados->CriarTabelaMultas();
    const int id = Dados->Multa(Dono, QStringLiteral("ABC1234"), QDate(2023, 7, 14), 195.23);
    TMultaInscricao multa;
    multa.IdMulta = id;
    multa.Infracao = QDate(2023, 7, 14);
    multa.ValorAtualizado = 210.50;
    multa.Devedor = Dono;
    multa.Renavam = QStringLiteral("00123456789");
    int livro = 0;
    const int divida = InscreveDividaMultas(multa, livro, DataInscricao, QString());
    ASSERT_GT(divida, 0);
    EXPECT_EQ(Divida(divida, QStringLiteral("D020")).toString(), QStringLiteral("M1"));
    EXPECT_EQ(Divida(divida, QStringLiteral("D007")).toString(), QStringLiteral("%1").arg(id, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(Divida(divida, QStringLiteral("D004")).toString(), QStringLiteral("2023"));
    EXPECT_EQ(Divida(divida, QStringLiteral("D019")).toString(), QStringLiteral("00123456789"));
    EXPECT_DOUBLE_EQ(Divida(divida, QStringLiteral("D009")).toDouble(), 210.50);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select ST_MULTA from WEXL_MULTAS where ID_MULTA = %1").arg(id)).toInt(), 4);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select VENCIMENTO from KOLT_DETALHE where REF_LDIVIDA = %1").arg(divida)).toDate(),
              QDate(2023, 7, 14));
}

// What a second workstation does while this one's inscription unit is
// open: it takes the year's and the book's locks, as its own inscription
// would, and reads the highest number and the book's counter. It must wait
// for this unit to end and then read what it wrote.
struct TOutraEstacao
{
    std::atomic<bool> leu{false};
    int inscricao = 0;
    int registros = 0;
    std::string falha;
};

void OutraEstacaoInscreve(const TParametrosConexao &parametros, const QString &trava, const QString &ano, int livro,
                          TOutraEstacao &saida)
{
    const QString nome = QStringLiteral("kolt_teste_inscricao_outra");
    try {
        AbrirConexao(nome, parametros);
        {
            TTransacao unidade(nome);
            TravarNome(nome, trava);
            TConsulta maximo(nome);
            maximo.Preparar(QStringLiteral("select max(D017) from KOLT_LDIVIDA where D028 = :ANO"));
            maximo.Vincular(QStringLiteral("ANO"), ano);
            saida.inscricao = maximo.ValorUnico().toInt();
            TConsulta contador(nome);
            contador.Preparar(QStringLiteral("select NUM_REGISTROS from KOLT_LIVROS where REFERENCIAL = :LIVRO"));
            contador.Vincular(QStringLiteral("LIVRO"), livro);
            saida.registros = contador.ValorUnico().toInt();
            saida.leu = true;
            unidade.Confirmar();
        }
    } catch (const std::exception &erro) {
        saida.falha = erro.what();
        saida.leu = true;
    }
    RemoverConexao(nome);
}

TEST_P(Inscricao, DuasEstacoesNaoTiramOMesmoNumero)
{
    const int modelo = Dados->ModeloLivro(1, 60, 4, 100);
    Banco().Executar(QStringLiteral("insert into KOLT_LIVROS (REFERENCIAL, LIVRO, ANO, STATUS, MODLIVRO, TIPO_LIVRO) "
                                    "values (1, 1, 2024, 'A', %1, 'D')")
                         .arg(modelo));
    const TCarne carne = Carne({0});
    const QString ano = QString::number(QDate::currentDate().year());
    const TParametrosConexao parametros = Banco().Parametros();

    {
        // The book's row is held until the unit ends: its counter cannot be
        // written by another workstation before.
        TTransacao lote(AliasPadrao);
        ASSERT_GT(Inscrever(carne.Parcelas, 1), 0);
        EXPECT_TRUE(OutraConexaoEspera(
            parametros, QStringLiteral("update KOLT_LIVROS set NUM_REGISTROS = NUM_REGISTROS where REFERENCIAL = 1"),
            [&] { lote.Confirmar(); }));
    }

    // Each lock alone makes the other workstation wait for this unit and
    // then read the numbers it wrote.
    const QString travas[] = {NomeTravaInscricao(ano), NomeTravaLivro(1)};
    int inscritas = 1;
    for (const QString &trava : travas) {
        SCOPED_TRACE(trava.toStdString());
        TTransacao lote(AliasPadrao);
        ASSERT_GT(Inscrever(Carne({0}).Parcelas, 1), 0);
        ++inscritas;
        TOutraEstacao outra;
        std::thread estacao([&] { OutraEstacaoInscreve(parametros, trava, ano, 1, outra); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const bool leuAntes = outra.leu;
        lote.Confirmar();
        estacao.join();

        EXPECT_EQ(outra.falha, "");
        EXPECT_FALSE(leuAntes);
        EXPECT_EQ(outra.inscricao, inscritas);   // it draws the next number
        EXPECT_EQ(outra.registros, inscritas);   // and takes the next slot
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, Inscricao, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
