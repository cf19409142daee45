// An agreement read for display: the carnê, its instalments in order and
// the names of its people and types, on both servers over the canonical
// set, with a carnê of the test's own.

#include "ObjAcordo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoCanonico.h"
#include "DadosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

class ObjAcordo : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        TDadosTeste dados(AliasPadrao);
        FDevedor = dados.Pessoa(ConjuntoCanonico::NomeApostrofo);
        FResponsavelCarne = dados.Pessoa(QStringLiteral("Marta Responsável"));
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO, INTRUSO) "
                                        "values (7700, 'PARCELADOR', 'Parcelador da Silva', 'N')"));
        Banco().Executar(QStringLiteral("insert into KOLT_TIPO_CARNE (REFERENCIAL, DESCRICAO, DATA_VALIDADE) "
                                        "values (21, 'PARCELAMENTO ESPECIAL', '2030-12-31 00:00:00')"));
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = 1;
        carne.Devedor = FDevedor;
        carne.TipoCarne = 21;
        FAcordo = dados.Carne(carne);
        // Instalments written out of their order.
        FParcelas[2] = dados.Parcela(QStringLiteral("KOLT"), FAcordo, 3, QDate(2024, 7, 10), 300.00, 0);
        FParcelas[0] = dados.Parcela(QStringLiteral("KOLT"), FAcordo, 1, QDate(2024, 5, 10), 100.25, 4);
        FParcelas[1] = dados.Parcela(QStringLiteral("KOLT"), FAcordo, 2, QDate(2024, 6, 10), 200.50, 0);
        Executar(QStringLiteral("update KOLT_CARNES set RESPONSAVEL = 7700, RESPONSAVEL_CARNE = %1, TOTAL = 600.75, "
                                "TIPO = 'ACORDO', PROCESSO = '123/2024', DATA_CRIACAO = '2024-04-02 14:30:00' "
                                "where REFERENCIAL = %2")
                     .arg(FResponsavelCarne)
                     .arg(FAcordo));
    }

    void Executar(const QString &sql) { Banco().Executar(sql); }

    int FDevedor = 0;
    int FResponsavelCarne = 0;
    int FAcordo = 0;
    int FParcelas[3] = {};
};

// The carnê's values, its instalments by number (not by key) read once, and
// its texts: RESPONSAVEL is the user who split the debts, RESPONSAVEL_CARNE
// a person.
TEST_P(ObjAcordo, CarneParcelasETextos)
{
    TobjAcordo acordo(FAcordo);
    const TvoAcordo &vo = acordo.Campos();
    EXPECT_EQ(vo.Referencial(), FAcordo);
    EXPECT_EQ(vo.Devedor(), FDevedor);
    EXPECT_EQ(vo.Responsavel(), 7700);
    EXPECT_EQ(vo.Responsavel_Carne(), FResponsavelCarne);
    EXPECT_EQ(vo.Tipo_Carne(), 21);
    EXPECT_DOUBLE_EQ(vo.Total(), 600.75);
    EXPECT_EQ(vo.Tipo(), QStringLiteral("ACORDO"));
    EXPECT_EQ(vo.processo(), QStringLiteral("123/2024"));
    EXPECT_EQ(vo.competencia(), QStringLiteral("2024"));
    EXPECT_EQ(vo.Data_Criacao(), QDateTime(QDate(2024, 4, 2), QTime(14, 30)));
    EXPECT_TRUE(vo.Pagto().isNull());   // null in the table: no date
    EXPECT_EQ(acordo.GetDescricaoStatusAcordo(), QStringLiteral("Calculado"));

    const TKoltListaParcelas &lista = acordo.GetListaParcelas();
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(&acordo.GetListaParcelas(), &lista);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lista.Items(i).Campos().Referencial(), FParcelas[i]);
        EXPECT_EQ(lista.Items(i).Campos().Parcela(), i + 1);
        EXPECT_EQ(lista.Items(i).Campos().Referencial_Carne(), FAcordo);
    }
    EXPECT_DOUBLE_EQ(lista.Items(0).Campos().Valor(), 100.25);
    EXPECT_EQ(lista.Items(0).Campos().Vencimento().date(), QDate(2024, 5, 10));
    EXPECT_TRUE(lista.Items(0).Campos().Data_Pagto().isNull());
    EXPECT_EQ(lista.Items(0).GetDescricaoStatusParcela(), QStringLiteral("Baixa Manual"));
    EXPECT_EQ(lista.Items(1).GetDescricaoStatusParcela(), QStringLiteral("Sem Pagamento"));

    TobjAcordoCamposVinculados &textos = acordo.CamposVinculados();
    EXPECT_EQ(textos.aSTATUS(), 1);
    EXPECT_EQ(textos.GetDevedor(), ConjuntoCanonico::NomeApostrofo);
    EXPECT_EQ(textos.GetResponsavel(), QStringLiteral("PARCELADOR"));
    EXPECT_EQ(textos.GetResponsavel_Carne(), QStringLiteral("Marta Responsável"));
    EXPECT_EQ(textos.GetTipo(), QStringLiteral("N/D"));   // 21 is no built-in type
    EXPECT_EQ(textos.GetTipo_Carne(), QStringLiteral("PARCELAMENTO ESPECIAL"));
}

// A text found once is kept: renaming the rows afterwards changes nothing.
// A text not found is asked again.
TEST_P(ObjAcordo, TextosLidosUmaVez)
{
    Executar(QStringLiteral("update KOLT_CARNES set DEVEDOR = 990001 where REFERENCIAL = %1").arg(FAcordo));
    TobjAcordoCamposVinculados textos(FAcordo);
    EXPECT_EQ(textos.GetResponsavel(), QStringLiteral("PARCELADOR"));
    EXPECT_EQ(textos.GetResponsavel_Carne(), QStringLiteral("Marta Responsável"));
    EXPECT_EQ(textos.GetTipo_Carne(), QStringLiteral("PARCELAMENTO ESPECIAL"));
    EXPECT_EQ(textos.GetDevedor(), QString());

    Executar(QStringLiteral("update UVE_USUARIOS set NOME = 'OUTRO' where CODIGO_USUARIO = 7700"));
    Executar(QStringLiteral("update ROJ_PESSOA set NOME_RAZAO = 'Outra' where ID_PESSOA = %1").arg(FResponsavelCarne));
    Executar(QStringLiteral("update KOLT_TIPO_CARNE set DESCRICAO = 'OUTRO' where REFERENCIAL = 21"));
    Executar(QStringLiteral("insert into ROJ_PESSOA (ID_PESSOA, NOME_RAZAO) values (990001, 'Devedor Novo')"));
    EXPECT_EQ(textos.GetResponsavel(), QStringLiteral("PARCELADOR"));
    EXPECT_EQ(textos.GetResponsavel_Carne(), QStringLiteral("Marta Responsável"));
    EXPECT_EQ(textos.GetTipo_Carne(), QStringLiteral("PARCELAMENTO ESPECIAL"));
    EXPECT_EQ(textos.GetDevedor(), QStringLiteral("Devedor Novo"));
}

// Keys that find nothing: a responsible person missing shows the debtor, a
// user missing and a type not registered show nothing, a built-in type its
// name; a null status reads 0 among the keys.
TEST_P(ObjAcordo, ChavesSemLinha)
{
    Executar(QStringLiteral("update KOLT_CARNES set RESPONSAVEL = 990002, RESPONSAVEL_CARNE = 990003, "
                            "TIPO_CARNE = 5, STATUS = null where REFERENCIAL = %1")
                 .arg(FAcordo));
    TobjAcordo acordo(FAcordo);
    EXPECT_EQ(acordo.Campos().Status(), 0);
    TobjAcordoCamposVinculados &textos = acordo.CamposVinculados();
    EXPECT_EQ(textos.aSTATUS(), 0);
    EXPECT_EQ(textos.GetResponsavel_Carne(), ConjuntoCanonico::NomeApostrofo);
    EXPECT_EQ(textos.GetResponsavel(), QString());
    EXPECT_EQ(textos.GetTipo(), QStringLiteral("Avulso"));
    EXPECT_EQ(textos.GetTipo_Carne(), QString());
}

// An instalment with null columns keeps the defaults (status "not loaded":
// "Parcela Inconsistente"); a carnê without instalments has an empty list;
// an instalment of another module is read from that module's table.
TEST_P(ObjAcordo, ParcelasIncompletasEDeOutroModulo)
{
    Executar(QStringLiteral("update KOLT_PARCELAS set STATUS = null, VALOR = null, VENCIMENTO = null "
                            "where REFERENCIAL = %1")
                 .arg(FParcelas[1]));
    const TKoltParcela parcela(FParcelas[1]);
    EXPECT_EQ(parcela.Campos().Status(), -1);
    EXPECT_EQ(parcela.GetDescricaoStatusParcela(), QStringLiteral("Parcela Inconsistente"));
    EXPECT_DOUBLE_EQ(parcela.Campos().Valor(), 0);
    EXPECT_TRUE(parcela.Campos().Vencimento().isNull());
    EXPECT_EQ(parcela.Campos().Parcela(), 2);

    TDadosTeste dados(AliasPadrao);
    TCarneTeste vazio;
    vazio.Modulo = QStringLiteral("KOLT");
    vazio.Devedor = FDevedor;
    TobjAcordo semParcelas(dados.Carne(vazio));
    EXPECT_EQ(semParcelas.GetListaParcelas().Count(), 0);

    const int carneIptu = dados.Carne(TCarneTeste{});
    const int parcelaIptu = dados.Parcela(QStringLiteral("IPTU"), carneIptu, 1, QDate(2024, 3, 1), 45.5, 1);
    const TParcela iptu(QStringLiteral("IPTU"), parcelaIptu);
    EXPECT_EQ(iptu.Campos().Referencial_Carne(), carneIptu);
    EXPECT_DOUBLE_EQ(iptu.Campos().Valor(), 45.5);
    EXPECT_EQ(iptu.GetDescricaoStatusParcela(), QStringLiteral("Pendente"));
}

// MURV links an instalment by REF_CARNE and keeps its paid value in
// VALOR_PAGTO; the other modules read VLR_PAGO.
TEST_P(ObjAcordo, ValorPagoDeCadaModulo)
{
    Executar(QStringLiteral("insert into MURV_PARCELAS (REFERENCIAL, REF_CARNE, PARCELA, VALOR, STATUS, DATA_PAGTO, "
                            "VALOR_PAGTO) values (880001, 880010, 1, 60, 2, '2024-03-05 00:00:00', 58.75)"));
    const TParcela murv(QStringLiteral("MURV"), 880001);
    EXPECT_EQ(murv.Campos().Referencial_Carne(), 880010);
    EXPECT_DOUBLE_EQ(murv.Campos().VLR_Pago(), 58.75);
    EXPECT_DOUBLE_EQ(murv.Campos().Valor(), 60);
    EXPECT_EQ(murv.Campos().Data_Pagto(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

    Executar(QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100.25 where REFERENCIAL = %1").arg(FParcelas[0]));
    EXPECT_DOUBLE_EQ(TKoltParcela(FParcelas[0]).Campos().VLR_Pago(), 100.25);
}

// A number that finds no carnê or instalment: each loader's own error with
// "Número do acordo não existe.".
TEST_P(ObjAcordo, NumeroInexistente)
{
    const auto mensagem = [](const auto &carregar) {
        try {
            carregar();
        } catch (const EFactoryError &erro) {
            return erro.Mensagem();
        }
        return QStringLiteral("nenhum erro");
    };
    EXPECT_THROW(TobjAcordo{990009}, EobjAcordoGetAcordo);
    EXPECT_THROW(TobjAcordoCamposVinculados{990009}, EobjAcordoGetAcordoCamposVinculados);
    EXPECT_THROW(TKoltParcela{990009}, EobjParcelaGetParcela);
    EXPECT_EQ(mensagem([] { TobjAcordo{990009}; }), QStringLiteral("Número do acordo não existe."));
    EXPECT_EQ(mensagem([] { TKoltParcela{990009}; }), QStringLiteral("Número do acordo não existe."));
}

INSTANTIATE_TEST_SUITE_P(Servidores, ObjAcordo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
