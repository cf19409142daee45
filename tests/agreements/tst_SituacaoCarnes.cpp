#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "LeituraPdf.h"
#include "RelatorioLayout.h"
#include "relSituacaoCarnes.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>

#include <memory>
#include <set>

// The agreements report by situation over a small set of agreements, one
// for each way an agreement stands, on both servers: which carnês each
// situation, type choice and execution filter lists, the overdue and
// future figures around the base date, and the printed report.

namespace tstSituacaoCarnes {

using namespace SituacaoCarnes;

struct TParcelaSit
{
    int Numero;
    QDate Vencimento;
    int Status;
    QDate Pagamento;   // invalid: not paid
};

class SituacaoCarnesTeste : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor por Situação"));
        const auto d = [](int mes, int dia) { return QDate(2008, mes, dia); };
        // Two instalments overdue by the base date (one due on it), one
        // after it, one paid.
        A = Acordo(3, d(9, 1), 1, {{1, d(10, 1), 4, d(10, 1)}, {2, d(11, 1), 0, {}}, {3, d(12, 2), 0, {}}, {4, d(12, 3), 0, {}}});
        // Every instalment overdue and open.
        B = Acordo(3, d(9, 5), 2, {{1, d(10, 1), 0, {}}, {2, d(11, 1), 0, {}}, {3, d(12, 1), 0, {}}});
        // Up to date: paid, then one due later.
        C = Acordo(4, d(9, 10), 1, {{1, d(11, 1), 4, d(11, 1)}, {2, QDate(2009, 1, 1), 0, {}}});
        // The 8th open and the 9th paid.
        D = Acordo(4, d(9, 15), 2, {{8, d(11, 1), 0, {}}, {9, d(12, 1), 4, d(12, 1)}});
        // Paid off, the last payment in November.
        E = Acordo(10, d(8, 1), 1, {{1, d(9, 1), 4, d(9, 1)}, {2, d(11, 20), 4, d(11, 20)}});
        // Cancelled in November.
        F = Acordo(6, d(7, 1), 2, {{1, d(8, 1), 0, {}}});
        FDados->HistoricoAcordo(F, FDividas.value(F), QDate(2008, 11, 15), 0);
        // D's debt lies in the execution made into D; B has one debt in its
        // execution and one outside it.
        NaExecucao(D, FDividas.value(D));
        const int outra = Divida(QStringLiteral("2007"));
        FDados->AlterarDivida(outra, QStringLiteral("D012"), B);
        NaExecucao(B, outra);
    }

    int Divida(const QString &ano)
    {
        TDividaTeste divida;
        divida.Ano = ano;
        divida.Devedor = FDevedor;
        divida.Inscricao = QStringLiteral("55.%1").arg(++FInscricoes);
        return FDados->Divida(divida, 100);
    }

    int Acordo(int status, const QDate &criacao, int tipo, const QList<TParcelaSit> &parcelas)
    {
        const int divida = Divida(QStringLiteral("2006"));
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = divida;
        carne.Competencia = QStringLiteral("2008");
        carne.Status = status;
        carne.TipoCarne = tipo;
        carne.Aviso = 7000 + FInscricoes;
        const int referencial = FDados->Carne(carne);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :D where REFERENCIAL = :R"),
                    {{QStringLiteral("D"), QDateTime(criacao, QTime(15, 30))}, {QStringLiteral("R"), referencial}});
        for (const TParcelaSit &p : parcelas) {
            const int parcela = FDados->Parcela(QStringLiteral("KOLT"), referencial, p.Numero, p.Vencimento, 100, p.Status);
            if (p.Pagamento.isValid())
                ExecutarSQL(AliasPadrao,
                            QStringLiteral("update KOLT_PARCELAS set VLR_PAGO = 100, DATA_PAGTO = :D where REFERENCIAL = :P"),
                            {{QStringLiteral("D"), QDateTime(p.Pagamento, QTime(0, 0))}, {QStringLiteral("P"), parcela}});
        }
        FDados->AlterarDivida(divida, QStringLiteral("D012"), referencial);
        FDividas.insert(referencial, divida);
        return referencial;
    }

    void NaExecucao(int carne, int divida)
    {
        const int execucao = FDados->Execucao(1, QStringLiteral("0001%1-00").arg(carne), 2008);
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_CARNE = :C where ID_EXECUCAO = :E"),
                    {{QStringLiteral("C"), carne}, {QStringLiteral("E"), execucao}});
        FDados->AlterarDivida(divida, QStringLiteral("ID_EXECUCAO"), execucao);
    }

    // The carnês of this fixture the report lists (the canonical set has
    // agreements of its own).
    std::set<int> Listados(TrelSituacaoCarnes &relatorio)
    {
        std::set<int> listados;
        if (!relatorio.Abrir())
            return listados;
        for (const int referencial : relatorio.Referenciais()) {
            if (FDividas.contains(referencial))
                listados.insert(referencial);
        }
        return listados;
    }

    std::unique_ptr<TDadosTeste> FDados;
    QHash<int, int> FDividas;   // carnê -> its debt
    int FDevedor = 0;
    int FInscricoes = 0;
    int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
};

TFiltroSituacaoCarnes sit_PorBase(int situacao, int parcelas)
{
    TFiltroSituacaoCarnes filtro;
    filtro.Situacao = situacao;
    filtro.DataBase = QDate(2008, 12, 12);
    filtro.DiasTolerancia = 10;
    filtro.Parcelas = parcelas;
    filtro.DataInicial = QDate(2008, 11, 12);
    filtro.DataFinal = QDate(2008, 12, 12);
    return filtro;
}

TFiltroSituacaoCarnes sit_NoPeriodo(int situacao, const QDate &inicio, const QDate &fim, bool porPagamento = false)
{
    TFiltroSituacaoCarnes filtro;
    filtro.Situacao = situacao;
    filtro.DataInicial = inicio;
    filtro.DataFinal = fim;
    filtro.PorPagamento = porPagamento;
    return filtro;
}

// Each situation, with its base date or period, lists exactly the
// agreements that stand so. Tolerance 10 from 12/12/2008 makes
// instalments due by 02/12/2008 overdue.
TEST_P(SituacaoCarnesTeste, CadaSituacaoListaOsSeus)
{
    const QDate set1(2008, 9, 1), set30(2008, 9, 30), nov1(2008, 11, 1), nov30(2008, 11, 30);
    struct TCaso
    {
        const char *Nome;
        TFiltroSituacaoCarnes Filtro;
        std::set<int> Esperados;
    };
    TFiltroSituacaoCarnes feitosOuPagosTipo = sit_NoPeriodo(FeitosOuPagos, QDate(2008, 9, 12), nov30);
    feitosOuPagosTipo.Tipos = {1};
    TFiltroSituacaoCarnes feitosOuPagosTipos = feitosOuPagosTipo;
    feitosOuPagosTipos.Tipos = {1, 2};
    TFiltroSituacaoCarnes soExecucao = sit_NoPeriodo(FeitosNoPeriodo, QDate(2008, 7, 1), set30);
    soExecucao.Execucao = TFiltroExecucaoCarnes::ApenasExecucao;
    TFiltroSituacaoCarnes soDivida = soExecucao;
    soDivida.Execucao = TFiltroExecucaoCarnes::ApenasDivida;
    TFiltroSituacaoCarnes ambos = soExecucao;
    ambos.Execucao = TFiltroExecucaoCarnes::DividaEExecucao;
    const QList<TCaso> casos{
        {"em atraso", sit_PorBase(EmAtraso, 0), {A, B, D}},
        {"em atraso com 3", sit_PorBase(EmAtraso, 3), {B}},
        {"inadimplencia", sit_PorBase(EmInadimplencia, 0), {B}},
        {"em dia", sit_PorBase(EmDia, 0), {C}},
        {"vencidas ate a data", sit_PorBase(VencidasAteAData, 0), {A, B, D}},
        {"quitados pela criacao", sit_NoPeriodo(Quitados, QDate(2008, 8, 1), QDate(2008, 8, 31)), {E}},
        {"quitados pelo pagamento", sit_NoPeriodo(Quitados, nov1, nov30, true), {E}},
        {"quitados com ultimo pagamento", sit_NoPeriodo(QuitadosNoPeriodo, nov1, nov30), {E}},
        {"quitados sem ultimo pagamento", sit_NoPeriodo(QuitadosNoPeriodo, set1, set30), {}},
        {"validos", sit_NoPeriodo(Validos, set1, set30), {A, B, C, D}},
        // made in the afternoon of the last day
        {"validos ate o dia", sit_NoPeriodo(Validos, QDate(2008, 9, 5), QDate(2008, 9, 15)), {B, C, D}},
        {"feitos", sit_NoPeriodo(FeitosNoPeriodo, QDate(2008, 7, 1), set30), {A, B, C, D, E, F}},
        {"pagos", sit_NoPeriodo(PagosNoPeriodo, nov1, nov30), {C, E}},
        {"feitos ou pagos de um tipo", feitosOuPagosTipo, {A, C, E}},
        {"feitos ou pagos de dois tipos", feitosOuPagosTipos, {A, C, D, E}},
        {"falha na sequencia", sit_NoPeriodo(FalhaNaSequencia, set1, set30), {D}},
        {"cancelados", sit_NoPeriodo(CanceladosNoPeriodo, nov1, nov30), {F}},
        {"apenas em execucao", soExecucao, {D}},
        {"apenas em divida", soDivida, {A, C, E, F}},
        {"em divida e em execucao", ambos, {B}},
    };
    for (const TCaso &caso : casos) {
        TrelSituacaoCarnes relatorio(caso.Filtro);
        EXPECT_EQ(Listados(relatorio), caso.Esperados) << caso.Nome;
        // Nothing of the filter is pasted into the statement.
        EXPECT_FALSE(relatorio.SQL().contains(QStringLiteral("2008"))) << caso.Nome;
    }
    TFiltroSituacaoCarnes umTipo = feitosOuPagosTipo;
    EXPECT_TRUE(TrelSituacaoCarnes(umTipo).SQL().contains(QStringLiteral("c.TIPO_CARNE in (:CHAVE0)")));
    EXPECT_TRUE(TrelSituacaoCarnes(feitosOuPagosTipos).SQL().contains(QStringLiteral("c.TIPO_CARNE in (:CHAVE0,:CHAVE1)")));
}

// An instalment due exactly on the last overdue day counts as overdue and
// as future; the report prints the overdue numbers of each carnê, the
// groups and the summary.
TEST_P(SituacaoCarnesTeste, VencidasEFuturasNoRelatorio)
{
    TFiltroSituacaoCarnes filtro = sit_PorBase(VencidasAteAData, 0);
    filtro.Detalhe = TDetalheSituacaoCarnes::Parcelas;
    TrelSituacaoCarnes relatorio(filtro);
    ASSERT_TRUE(relatorio.Abrir());
    auto &carnes = const_cast<TConjuntoDados &>(relatorio.Carnes());
    bool achou = false;
    for (int linha = 0; linha < carnes.Quantidade(); ++linha) {
        carnes.IrPara(linha);
        if (carnes.Valor(QStringLiteral("REFERENCIAL")).toInt() != A)
            continue;
        achou = true;
        EXPECT_EQ(carnes.Valor(QStringLiteral("VENCIDAS_QTD")).toInt(), 2);
        EXPECT_EQ(carnes.Valor(QStringLiteral("FUTURAS_QTD")).toInt(), 2);
        EXPECT_EQ(carnes.Valor(QStringLiteral("ATRASADAS")).toString(), QStringLiteral("2,3"));
        EXPECT_EQ(carnes.Valor(QStringLiteral("PAGAS_QTD")).toInt(), 1);
        EXPECT_DOUBLE_EQ(carnes.Valor(QStringLiteral("VALOR_ACORDO")).toDouble(), 400);
        EXPECT_EQ(carnes.Valor(QStringLiteral("DATA")).toString(), QStringLiteral("1/9/2008"));
    }
    EXPECT_TRUE(achou);

    const QString base = QDir(PastaImagensTeste()).filePath(QStringLiteral("situacao_carnes") +
                                                            (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho :
         {QStringLiteral("Lista de Acordos com Parcelas Vencidas até a Data ( 12/11/2008 a 12/12/2008 )"),
          QStringLiteral("Data do Acordo :"), QStringLiteral("1/9/2008"), QStringLiteral("Parcelas que estão em atraso:"),
          QStringLiteral("2,3"), QStringLiteral("Total :"), QStringLiteral("Situação da Parcela"), QStringLiteral("3ª"),
          QStringLiteral("Número de carnês em inadimplencia:"), QStringLiteral("Devedor por Situação")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();

    // The cancelled list groups by the cancellation day and shows the
    // agreement's value under the overdue value's place.
    TrelSituacaoCarnes cancelados(sit_NoPeriodo(CanceladosNoPeriodo, QDate(2008, 11, 1), QDate(2008, 11, 30)));
    ASSERT_TRUE(cancelados.Abrir());
    cancelados.Relatorio().SalvarPDF(base + QStringLiteral("_cancelados.pdf"));
    const QString textoCancelados = TextoDoPdf(base + QStringLiteral("_cancelados.pdf"));
    for (const QString &trecho : {QStringLiteral("Data do Cancelamento:"), QStringLiteral("15/11/2008"), QStringLiteral("Valor do Acordo")})
        EXPECT_TRUE(textoCancelados.contains(trecho)) << trecho.toStdString() << "\n" << textoCancelados.toStdString();
    EXPECT_FALSE(textoCancelados.contains(QStringLiteral("Valor Futuro"))) << textoCancelados.toStdString();

    // Nothing to list.
    TrelSituacaoCarnes nenhum(sit_NoPeriodo(Quitados, QDate(1990, 1, 1), QDate(1990, 1, 31)));
    EXPECT_FALSE(nenhum.Abrir());
}

INSTANTIATE_TEST_SUITE_P(Servidores, SituacaoCarnesTeste, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstSituacaoCarnes
