#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "Info.h"
#include "JanelaProcessoTeste.h"
#include "ManutCarne.h"
#include "ProcessoOcorrencia.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>

#include <memory>

namespace {

// An instalment of a case: its number (0 the single payment) and status.
using manutt_Parcela = QPair<int, int>;

// The process dialog answering from a script.
using TJanelaProcessoManut = TJanelaProcessoTeste;

TRespostaProcesso manutt_Aceito(const QString &numero)
{
    TRespostaProcesso resposta;
    resposta.Aceito = true;
    resposta.Numero = numero;
    resposta.Ano = QStringLiteral("2024");
    resposta.Data = QDateTime(QDate(2024, 5, 2), QTime(0, 0));
    return resposta;
}

class ManutCarne : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDialogos.Estrito = true;   // the logic shows nothing it was not asked to
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
        FManut = std::make_unique<TManutParcela>();
        FManut->DefinirModulo(QStringLiteral("IPTU"));
        FManut->Processo = QStringLiteral("PROCESSO");
        FManut->AuditoriaForm = QStringLiteral("(Teste) ");
    }
    void TearDown() override
    {
        FManut.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
        Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, "
                                        "DECIMAIS, VALOR) values ('KOLT', '%1', '', 'I', 1, 0, '%2')")
                             .arg(codigo, valor));
    }

    // An IPTU carnê with its instalments (value 10.00, paid ones paid 10.00
    // on 2 April 2024); their keys in order.
    QList<int> Carne(int status, const QList<manutt_Parcela> &parcelas)
    {
        TDadosTeste dados(AliasPadrao);
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("IPTU");
        carne.Competencia = QStringLiteral("2024");
        carne.Status = status;
        carne.Aviso = 77;
        FCarne = dados.Carne(carne);
        QList<int> refs;
        for (const auto &[numero, st] : parcelas) {
            const int ref = dados.Parcela(QStringLiteral("IPTU"), FCarne, numero, QDate(2024, 3, 10).addMonths(numero), 10.0, st);
            if (st == 4 || st == 5 || st == 6 || st == 12)
                Banco().Executar(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = 10, DATA_PAGTO = '2024-04-02' "
                                                "where REFERENCIAL = %1")
                                     .arg(ref));
            refs << ref;
        }
        return refs;
    }

    QList<int> Status()
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select STATUS from IPTU_PARCELAS where REFERENCIAL_CARNE = :CARNE order by PARCELA"));
        consulta.Vincular(QStringLiteral("CARNE"), FCarne);
        consulta.Executar();
        QList<int> status;
        while (consulta.Proximo())
            status << consulta.Valor(0).toInt();
        return status;
    }
    QVariant Coluna(const QString &coluna, int parcela)
    {
        return Banco().Valor(QStringLiteral("select %1 from IPTU_PARCELAS where REFERENCIAL = %2").arg(coluna).arg(parcela));
    }
    int Auditorias(const QString &texto)
    {
        return Banco().Valor(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like '%%1%'").arg(texto)).toInt();
    }
    int Ocorrencias(int origem)
    {
        return Banco().Valor(QStringLiteral("select count(*) from UVE_OCORRENCIAS where REF_ORIGEM = %1 and TIPO = 'KOPA'").arg(origem)).toInt();
    }

    std::unique_ptr<TManutParcela> FManut;
    int FCarne = 0;
    TInfo FInfo;
    TDialogosTeste FDialogos;
};

// The edit (0) and posting (1) checks: the carnê replaced, amnestied or in
// execution refuses both; in the debt register neither; then the
// instalment's own status.
TEST_P(ManutCarne, VerificarParcela)
{
    for (const int carne : {7, 9, 11}) {
        SCOPED_TRACE(carne);
        FManut->Referencial = Carne(carne, {{1, 0}}).first();
        for (const int tipo : {0, 1}) {
            try {
                FManut->VerificarParcela(tipo);
                ADD_FAILURE() << "carnê aceito";
            } catch (const ECarneStatusInvalido &e) {
                EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Operação cancelada, status do carnê: ")));
            }
        }
    }
    FManut->Referencial = Carne(8, {{1, 0}}).first();
    EXPECT_NO_THROW(FManut->VerificarParcela(0));
    EXPECT_NO_THROW(FManut->VerificarParcela(1));

    const QList<int> recusaEdicao{2, 3, 6, 7, 8, 9, 10, 11};
    const QList<int> recusaBaixa{3, 4, 5, 6, 7, 8, 9, 10, 12};
    for (int status = 0; status <= 13; ++status) {
        SCOPED_TRACE(status);
        FManut->Referencial = Carne(2, {{1, status}}).first();
        for (const int tipo : {0, 1}) {
            const bool recusa = (tipo == 0 ? recusaEdicao : recusaBaixa).contains(status);
            try {
                FManut->VerificarParcela(tipo);
                EXPECT_FALSE(recusa) << "tipo " << tipo;
            } catch (const EParcelaStatusInvalido &e) {
                EXPECT_TRUE(recusa) << "tipo " << tipo;
                EXPECT_EQ(e.Mensagem(), QStringLiteral("Operação cancelada, status da parcela: ") + FManut->StatusParcelaStr());
            }
        }
        // Other kinds check the carnê only.
        EXPECT_NO_THROW(FManut->VerificarParcela(5));
    }
}

// A posting under a carnê in the debt register or of an inscribed
// instalment needs the right and writes 12; without it nothing is written.
TEST_P(ManutCarne, BaixaAposDivida)
{
    struct Caso {
        const char *nome;
        int carne;
        int parcela;
        bool direito;
        bool resultado;
        int depois;
    };
    const Caso casos[] = {
        {"comum", 2, 0, false, true, 4},
        {"carne em divida sem direito", 8, 0, false, false, 0},
        {"carne em divida com direito", 8, 0, true, true, 12},
        {"parcela inscrita sem direito", 4, 11, false, false, 11},
        {"parcela inscrita com direito", 4, 11, true, true, 12},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const int ref = Carne(c.carne, {{1, c.parcela}, {2, 0}}).first();
        const int antes = Auditorias(QStringLiteral("Baixa Manual da parcela 1 | Ref. %1 |").arg(ref));
        FManut->Referencial = ref;
        FManut->BaixaPosDivida = c.direito;
        FManut->DefinirValorPago(10.5);
        FManut->DefinirDataPagamento(QDate(2024, 4, 20));
        EXPECT_EQ(FManut->Baixar(), c.resultado);
        EXPECT_EQ(Coluna(QStringLiteral("STATUS"), ref).toInt(), c.depois);
        EXPECT_EQ(Auditorias(QStringLiteral("Baixa Manual da parcela 1 | Ref. %1 |").arg(ref)) - antes, c.resultado ? 1 : 0);
        if (c.resultado)
            EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VLR_PAGO"), ref).toDouble(), 10.5);
        else
            EXPECT_TRUE(Coluna(QStringLiteral("DATA_PAGTO"), ref).isNull() || ValorNulo(Coluna(QStringLiteral("DATA_PAGTO"), ref)));
    }
}

// The status a cancelled payment leaves, by the paid instalments of the
// other kind, the suspended carnê and a payment after inscription; the
// single payment at 4 or 5 makes a regular one 9 whatever.
TEST_P(ManutCarne, CancelarPagamento)
{
    struct Caso {
        const char *nome;
        int carne;
        QList<manutt_Parcela> parcelas;
        int cancelada;
        QList<int> depois;
    };
    const QList<Caso> casos{
        {"unica com regular paga", 4, {{0, 4}, {1, 4}, {2, 0}}, 0, {10, 4, 0}},
        {"regular com unica paga", 10, {{0, 5}, {1, 4}, {2, 9}}, 1, {5, 9, 9}},
        {"carne suspenso", 12, {{1, 4}, {2, 13}}, 0, {13, 13}},
        {"baixa apos divida", 4, {{1, 12}, {2, 11}}, 0, {11, 11}},
        {"nada pago", 4, {{0, 0}, {1, 4}, {2, 0}}, 1, {0, 0, 0}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<int> refs = Carne(c.carne, c.parcelas);
        FManut->Referencial = refs[c.cancelada];
        EXPECT_TRUE(FManut->CancelarPagamento());
        EXPECT_EQ(Status(), c.depois);
        EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VLR_PAGO"), refs[c.cancelada]).toDouble(), 0.0);
        EXPECT_TRUE(ValorNulo(Coluna(QStringLiteral("DATA_PAGTO"), refs[c.cancelada])));
    }
}

// Restitution: all of it clears the payment, part of it leaves the rest
// paid on the same date, more than was paid is refused before anything is
// written.
TEST_P(ManutCarne, RestituirPagamento)
{
    QList<int> refs = Carne(4, {{1, 4}, {2, 0}});
    FManut->Referencial = refs[0];
    FManut->DefinirValorPago(3.25);
    EXPECT_TRUE(FManut->RestituirPagamento());
    EXPECT_EQ(Coluna(QStringLiteral("STATUS"), refs[0]).toInt(), 4);
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VLR_PAGO"), refs[0]).toDouble(), 6.75);
    EXPECT_EQ(Coluna(QStringLiteral("DATA_PAGTO"), refs[0]).toDateTime().date(), QDate(2024, 4, 2));
    EXPECT_EQ(Auditorias(QStringLiteral("Restituição parcial do pagamento da parcela 1")), 1);

    FManut->DefinirValorPago(6.76);
    try {
        FManut->RestituirPagamento();
        ADD_FAILURE() << "restituição maior aceita";
    } catch (const EValorRestituicaoInvalido &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Valor para restituição deve ser menor ou igual ao valor pago"));
    }
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VLR_PAGO"), refs[0]).toDouble(), 6.75);

    FManut->DefinirValorPago(6.75);
    EXPECT_TRUE(FManut->RestituirPagamento());
    EXPECT_EQ(Status(), (QList<int>{0, 0}));
    EXPECT_TRUE(ValorNulo(Coluna(QStringLiteral("DATA_PAGTO"), refs[0])));
    EXPECT_EQ(Auditorias(QStringLiteral("Restituição total do pagamento da parcela 1")), 1);
}

// The single payment and the regular instalments follow each other: left
// paid (4) it turns the open regular ones to 9, left open it turns them
// back to 0.
TEST_P(ManutCarne, ConsistenciaUnicaRegulares)
{
    const QList<int> refs = Carne(4, {{0, 5}, {1, 0}, {2, 4}, {3, 2}});
    FManut->Referencial = refs[0];
    FManut->DefinirValorPago(4);
    EXPECT_TRUE(FManut->RestituirPagamento());
    EXPECT_EQ(Status(), (QList<int>{4, 9, 4, 9}));

    FManut->DefinirValorPago(6);
    EXPECT_TRUE(FManut->RestituirPagamento());
    // A regular one is still paid: the single payment waits at 10, and the
    // regular ones come back.
    EXPECT_EQ(Status(), (QList<int>{10, 0, 4, 0}));
}

// A change of data writes only what differs; nothing different writes
// nothing, not even the audit line. A change of value keeps the first
// value and is refused outside an open instalment of an active carnê.
TEST_P(ManutCarne, AlterarDadosEValor)
{
    const QList<int> refs = Carne(2, {{1, 0}, {2, 4}});
    FManut->Referencial = refs[0];
    FManut->DefinirDataVencimento(QDate(2024, 4, 10));
    FManut->DefinirValorParcela(10.0);
    EXPECT_FALSE(FManut->AlterarDados());
    EXPECT_EQ(Auditorias(QStringLiteral("Alterou dados da parcela")), 0);

    FManut->DefinirDataVencimento(QDate(2024, 6, 30));
    EXPECT_TRUE(FManut->AlterarDados());
    EXPECT_EQ(Coluna(QStringLiteral("VENCIMENTO"), refs[0]).toDateTime().date(), QDate(2024, 6, 30));
    EXPECT_EQ(Auditorias(QStringLiteral("Alterou dados da parcela 1 | Referencial %1 | Carnê de Aviso 77").arg(refs[0])), 1);
    EXPECT_EQ(Auditorias(QStringLiteral("| Data do vencimento: 30/06/2024 (Manutenção de Carnês)")), 1);

    FManut->DefinirValorParcela(12.5);
    EXPECT_TRUE(FManut->AlterarVlrParcela());
    FManut->DefinirValorParcela(13.0);
    EXPECT_TRUE(FManut->AlterarVlrParcela());
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VALOR"), refs[0]).toDouble(), 13.0);
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VL_ORIGINAL"), refs[0]).toDouble(), 10.0);

    FManut->Referencial = refs[1];
    EXPECT_FALSE(FManut->AlterarVlrParcela());
    FManut->Referencial = Carne(6, {{1, 0}}).first();
    EXPECT_FALSE(FManut->AlterarVlrParcela());
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VALOR"), FManut->Referencial).toDouble(), 10.0);
}

// The process parameter: 1 asks nothing; 2 and 0 stop on a cancelled
// dialog; 0 records the process confirmed for the instalment with the
// change.
TEST_P(ManutCarne, ProcessoPorParametro)
{
    TJanelaProcessoManut janela;
    const QList<int> refs = Carne(2, {{1, 0}, {2, 0}, {3, 0}, {4, 0}});

    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("1"));
    FManut->Referencial = refs[0];
    EXPECT_TRUE(FManut->Anular());
    EXPECT_TRUE(janela.pedidos.isEmpty());

    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("2"));
    FManut->Referencial = refs[1];
    EXPECT_FALSE(FManut->Anular());
    EXPECT_EQ(janela.pedidos.size(), 1);
    EXPECT_FALSE(janela.pedidos.last().Obrigatorio);
    EXPECT_EQ(Ocorrencias(refs[1]), 0);

    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("0"));
    FManut->Referencial = refs[2];
    EXPECT_FALSE(FManut->Anular());
    EXPECT_EQ(janela.pedidos.size(), 2);
    EXPECT_TRUE(janela.pedidos.last().Obrigatorio);
    EXPECT_EQ(janela.pedidos.last().Assunto, 103);

    // The protocol refuses the process (the occurrence says so itself):
    // nothing is written.
    FDialogos.mensagensPermitidas = 1;
    Banco().Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"));
    Banco().Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                    "VALOR) values ('VASK', 'ZEQEPROT', '', 'I', 1, 0, '0')"));
    janela.respostas.enqueue(manutt_Aceito(QStringLiteral("15")));
    FManut->Referencial = refs[3];
    EXPECT_FALSE(FManut->Anular());
    EXPECT_EQ(Ocorrencias(refs[3]), 0);

    Banco().Executar(QStringLiteral("update UVE_PARAMETROS set VALOR = '1' where MODULO = 'VASK' and PARAMETRO = 'ZEQEPROT'"));
    janela.respostas.enqueue(manutt_Aceito(QStringLiteral("15")));
    EXPECT_TRUE(FManut->Anular());
    EXPECT_EQ(Ocorrencias(refs[3]), 1);
    // The optional process cancelled left its instalment as it was.
    EXPECT_EQ(Status(), (QList<int>{2, 0, 0, 2}));
}

// A group lists the instalments it could not change and changes the
// others; a group posting lists those it may not post.
TEST_P(ManutCarne, GrupoComFalhas)
{
    const QList<int> refs = Carne(4, {{1, 4}, {2, 4}});
    FManut->Referenciais = {QString::number(refs[0]), QStringLiteral("999999"), QString::number(refs[1])};
    FManut->DefinirValorPago(10);
    FManut->DefinirDataPagamento(QDate(2024, 5, 15));
    EXPECT_TRUE(FManut->AlterarGrupo(4));
    EXPECT_EQ(FManut->LogGrupo, QStringList{QStringLiteral("999999")});
    EXPECT_TRUE(FManut->Referenciais.isEmpty());
    for (const int ref : refs)
        EXPECT_EQ(Coluna(QStringLiteral("DATA_PAGTO"), ref).toDateTime().date(), QDate(2024, 5, 15));

    const QList<int> emDivida = Carne(4, {{1, 11}, {2, 0}});
    FManut->Referenciais = {QString::number(emDivida[0]), QString::number(emDivida[1])};
    EXPECT_TRUE(FManut->BaixarGrupo());
    EXPECT_EQ(FManut->LogGrupo, QStringList{QString::number(emDivida[0])});
    EXPECT_EQ(Status(), (QList<int>{11, 4}));
}

// A group posting whose process cannot be written for one instalment
// refuses that instalment whole (its posting undone) and lists it with the
// reason; the others are posted with their process.
TEST_P(ManutCarne, BaixaGrupoComProcessoQueFalha)
{
    const QList<int> refs = Carne(4, {{1, 0}, {2, 0}});
    Parametro(QStringLiteral("PROCESSO"), QStringLiteral("2"));
    TJanelaProcessoManut janela;
    janela.respostas.enqueue(manutt_Aceito(QStringLiteral("15")));
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS add constraint CK_MANUT_TESTE check (REF_ORIGEM <> %1)")
                         .arg(refs[1]));
    FManut->Referenciais = {QString::number(refs[0]), QString::number(refs[1])};
    FManut->DefinirValorPago(10);
    FManut->DefinirDataPagamento(QDate(2024, 5, 15));
    const bool feito = FManut->BaixarGrupo();
    Banco().Executar(QStringLiteral("alter table UVE_OCORRENCIAS drop constraint CK_MANUT_TESTE"));
    EXPECT_TRUE(feito);
    EXPECT_EQ(FManut->LogGrupo, QStringList{QString::number(refs[1])});
    ASSERT_EQ(FManut->RecusasGrupo.size(), 1);
    EXPECT_FALSE(FManut->RecusasGrupo.first().Motivo.isEmpty());
    EXPECT_EQ(Status(), (QList<int>{4, 0}));
    EXPECT_EQ(Ocorrencias(refs[0]), 1);
    EXPECT_EQ(Ocorrencias(refs[1]), 0);
}

// A group is one unit of work: an instalment whose change raises an error
// leaves every instalment of the group as it was.
TEST_P(ManutCarne, GrupoComErroDesfazTudo)
{
    const QList<int> refs = Carne(4, {{1, 4}, {2, 4}});
    Banco().Executar(QStringLiteral("update IPTU_PARCELAS set VLR_PAGO = 2 where REFERENCIAL = %1").arg(refs[1]));
    FManut->Referencial = refs[0];
    FManut->Referenciais = {QString::number(refs[0]), QString::number(refs[1])};
    FManut->DefinirValorPago(5);
    EXPECT_THROW(FManut->AlterarGrupo(3), EValorRestituicaoInvalido);
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VLR_PAGO"), refs[0]).toDouble(), 10.0);
    EXPECT_EQ(Status(), (QList<int>{4, 4}));
}

// A change locks the carnê and the instalment before it reads them: a
// second station changing the carnê waits for the unit to end, also when
// the change writes only the instalment.
TEST_P(ManutCarne, TravaCarneAntesDeLer)
{
    const QList<int> refs = Carne(2, {{1, 0}});
    TTransacao unidade(AliasPadrao);
    FManut->Referencial = refs[0];
    FManut->DefinirDataVencimento(QDate(2024, 9, 30));
    ASSERT_TRUE(FManut->AlterarDados());
    EXPECT_TRUE(OutraConexaoEspera(Banco().Parametros(),
                                   QStringLiteral("update IPTU_CARNES set AVISO = 78 where REFERENCIAL = %1").arg(FCarne),
                                   [&] { unidade.Confirmar(); }));
    EXPECT_EQ(Coluna(QStringLiteral("VENCIMENTO"), refs[0]).toDateTime().date(), QDate(2024, 9, 30));
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Servidores, ManutCarne, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
