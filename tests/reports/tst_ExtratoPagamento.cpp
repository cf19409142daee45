/*
 * Checks the payment history of one property: which section each posting lands in, whether it is
 * overdue, what enters the totals and what the footers and the PDF show. The fixture seeds one
 * debtor and one property, and its helpers add debts, settlement occurrences and a ready-made
 * agreement, adjusting dates and payments straight in the tables. A report takes its options when
 * constructed and fills its rows on Abrir, so the tests build a new report for each change of
 * options. Linhas copies the rows for comparison, while the longest test moves the report's own
 * cursor.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "LeituraPdf.h"
#include "Q_Rel_ExtratoPagamento.h"
#include "RelatorioLayout.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

// The history of postings of one property: the overdue rule, the
// agreements' instalments, the debts alone, the settlements by process and
// by guide, the cancelled postings left out of the totals and the filters.

namespace tstExtratoPagamento {

// The report takes this as its current day, so what is overdue does not shift as time passes.
const QDate extpag_Hoje(2025, 6, 10);
const QString extpag_Inscricao = QStringLiteral("EX-1");

// One printed row.
struct TLinhaExtrato
{
    int Secao = 0;
    // Carne is text because a guide is shown as its key and year, such as 15/2024; Dividas holds
    // debt keys as text.
    QString Carne, Dividas, Grupo;
    // Null for a debt alone, the number within an agreement, and -1 for a settlement by guide.
    QVariant Parcela;
    bool Vencida = false;
    // False when the amounts print but stay out of the report's totals.
    bool NoTotal = false;
    double Inicial = 0, Multa = 0, Juros = 0, Correcao = 0, Pago = 0;
};

class ExtratoPagamento : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Contribuinte do Extrato"));
        FDados->Imovel(extpag_Inscricao, FDevedor);
    }

    // The debts differ only in status, tribute and value; the tests tell them apart by the key
    // returned, which the rows show in DIVIDAS. Status 1 is used for a debt under agreement, 3 for
    // a settled one and 4 for a cancelled one.
    int Divida(int status, const QString &tributo = QStringLiteral("01"), double valor = 100)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2022");
        divida.Devedor = FDevedor;
        divida.Inscricao = extpag_Inscricao;
        divida.Tributo = tributo;
        divida.Status = status;
        const int chave = FDados->Divida(divida, valor);
        FDados->AlterarDivida(chave, QStringLiteral("D014"), QDateTime(QDate(2023, 2, 1), QTime(10, 0)));
        return chave;
    }

    void Ocorrencia(const QString &tipo, int origem, int motivo, const QDate &data)
    {
        // The next free key is taken by hand: coalesce turns the null of an empty table into 0,
        // giving 1, and a highest key of 7 gives 8.
        const int chave =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REFERENCIAL), 0) + 1 from UVE_OCORRENCIAS"), {})
                .toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, MOTIVO, DATA, PROCESSO) "
                                   "values (:R, :O, :T, :M, :D, '123/2024')"),
                    {{QStringLiteral("R"), chave}, {QStringLiteral("O"), origem}, {QStringLiteral("T"), tipo},
                     {QStringLiteral("M"), motivo}, {QStringLiteral("D"), QDateTime(data, QTime(9, 30))}});
    }

    // Overwrites an instalment that Acordo has already created, found by its key and not by its
    // number. The payment day is not set here; it comes with the bank movement.
    void Parcela(int parcela, const QDate &vencimento, int status, double pago)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set VENCIMENTO = :V, STATUS = :S, VLR_PAGO = :P where REFERENCIAL = :R"),
                    {{QStringLiteral("V"), QDateTime(vencimento, QTime(0, 0))}, {QStringLiteral("S"), status},
                     {QStringLiteral("P"), pago}, {QStringLiteral("R"), parcela}});
    }

    void CriacaoCarne(int carne, const QDateTime &criacao)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set DATA_CRIACAO = :D where REFERENCIAL = :R"),
                    {{QStringLiteral("D"), criacao}, {QStringLiteral("R"), carne}});
    }

    TOpcoesExtrato Opcoes() const
    {
        // TipoRel 1 prints each instalment and 0 leaves them out. Options not set here keep their
        // defaults, under which cancelled postings stay out of the totals.
        TOpcoesExtrato opcoes;
        opcoes.Modulo = QStringLiteral("IPTU");
        opcoes.Inscricao = extpag_Inscricao;
        opcoes.TipoRel = 1;
        opcoes.DataServidor = extpag_Hoje;
        return opcoes;
    }

    static QList<TLinhaExtrato> Linhas(const TQ_Rel_ExtratoPagamento &relatorio, int secao = 0)
    {
        // Reading by position moves the dataset's cursor, which the const reference does not
        // allow; the cast serves only to move that position, and the cursor ends on the last row.
        // Section 0 means no filter.
        TConjuntoDados &dados = const_cast<TConjuntoDados &>(relatorio.Linhas());
        QList<TLinhaExtrato> linhas;
        for (int i = 0; i < dados.Quantidade(); ++i) {
            dados.IrPara(i);
            const auto v = [&dados](const char *campo) { return dados.Valor(QString::fromLatin1(campo)); };
            if (secao != 0 && v("SECAO").toInt() != secao)
                continue;
            // The values fill TLinhaExtrato by position, so their order must follow the order of
            // its fields.
            linhas.append({v("SECAO").toInt(), v("CARNE").toString(), v("DIVIDAS").toString(), v("GRUPO").toString(),
                           v("PARCELA"), v("VENCIDA").toBool(), v("NOTOTAL").toBool(), v("INICIAL").toDouble(),
                           v("MULTA").toDouble(), v("JUROS").toDouble(), v("CORRECAO").toDouble(), v("PAGO").toDouble()});
        }
        return linhas;
    }

    // An agreement of three instalments of 100: paid on its due date, paid
    // ten days late, and due in 2090 unpaid.
    TAcordoTeste AcordoPago(int divida)
    {
        const TAcordoTeste acordo = FDados->Acordo({divida}, {100, 100, 100}, 1, 1, QDate(2024, 1, 5));
        Parcela(acordo.Parcelas[0], QDate(2024, 2, 5), 5, 100);
        FDados->MovimentoBancario(QStringLiteral("KOLT"), acordo.Parcelas[0], QDate(2024, 2, 5), 100);
        Parcela(acordo.Parcelas[1], QDate(2024, 3, 5), 5, 100);
        // The lateness comes from this movement's day alone; status and paid value are the same as
        // in the first instalment.
        FDados->MovimentoBancario(QStringLiteral("KOLT"), acordo.Parcelas[1], QDate(2024, 3, 15), 100);
        Parcela(acordo.Parcelas[2], QDate(2090, 4, 5), 0, 0);
        CriacaoCarne(acordo.Carne, QDateTime(QDate(2024, 1, 5), QTime(14, 0)));
        return acordo;
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

TEST(ExtratoPagamentoRegra, VencidaPeloPagamentoOuPeloDia)
{
    // A known payment day decides alone and today plays no part. Without one, a paid value is
    // enough to call the instalment not overdue, and only an unpaid one is compared with today,
    // strictly, so the due day itself is still on time.
    const QDate venc(2024, 3, 5);
    const QDate hoje(2025, 6, 10);
    EXPECT_FALSE(TQ_Rel_ExtratoPagamento::Vencida(venc, venc, 100, hoje));          // paid on its due date
    EXPECT_TRUE(TQ_Rel_ExtratoPagamento::Vencida(venc, venc.addDays(1), 100, hoje)); // paid a day late
    EXPECT_FALSE(TQ_Rel_ExtratoPagamento::Vencida(venc, QDate(), 100, hoje));        // paid, no date recorded
    EXPECT_TRUE(TQ_Rel_ExtratoPagamento::Vencida(venc, QDate(), 0, hoje));           // unpaid, past due
    EXPECT_FALSE(TQ_Rel_ExtratoPagamento::Vencida(hoje, QDate(), 0, hoje));          // unpaid, due today
    EXPECT_FALSE(TQ_Rel_ExtratoPagamento::Vencida(QDate(2090, 1, 1), QDate(), 0, hoje));
}

// Section 2 lists the agreement's instalments (on time, late, not yet
// due) and a debt alone; a debt whose settlement by process holds (215
// after the latest 216, or no 216) goes to section 3, one whose 216 came
// later stays in section 2; one settled by a paid guide goes to section
// 4, the guide's paid value counted once for its two debts.
TEST_P(ExtratoPagamento, SecoesEQuitacoes)
{
    const int emAcordo = Divida(1);
    const TAcordoTeste acordo = AcordoPago(emAcordo);
    const int sozinha = Divida(0);
    const int quitada = Divida(3);
    // 215 records the settlement and 216 its reversal. Here the reversal is of April and the
    // settlement of May, so the settlement stands.
    Ocorrencia(QStringLiteral("KOCD"), quitada, 216, QDate(2024, 4, 1));
    Ocorrencia(QStringLiteral("KOCD"), quitada, 215, QDate(2024, 5, 1));
    const int semEstorno = Divida(3);
    Ocorrencia(QStringLiteral("KOCD"), semEstorno, 215, QDate(2024, 6, 1));
    const int estornada = Divida(3);
    // The same two codes in the opposite order: reversed in May, the debt returns to section 2 in
    // spite of its status 3.
    Ocorrencia(QStringLiteral("KOCD"), estornada, 215, QDate(2024, 4, 1));
    Ocorrencia(QStringLiteral("KOCD"), estornada, 216, QDate(2024, 5, 1));
    const int porGuia1 = Divida(3);
    const int porGuia2 = Divida(3);
    // Due on 10 July and paid on the 9th, below, so not overdue. Its 230 covers two debts of 100;
    // counted once per debt it would show as 460.
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2024, 7, 10), 230, 10);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 230, DTPAGTO = :P, DATA_CRIACAO = :C "
                               "where REFERENCIAL = :G"),
                {{QStringLiteral("P"), QDateTime(QDate(2024, 7, 9), QTime(0, 0))},
                 {QStringLiteral("C"), QDateTime(QDate(2024, 7, 1), QTime(8, 0))}, {QStringLiteral("G"), guia}});
    FDados->DetalheGuia(guia, 1, porGuia1, QStringLiteral("KOLT"), 100);
    FDados->DetalheGuia(guia, 1, porGuia2, QStringLiteral("KOLT"), 100);

    TQ_Rel_ExtratoPagamento relatorio(Opcoes());
    relatorio.Abrir();
    const QList<TLinhaExtrato> dividas = Linhas(relatorio, TQ_Rel_ExtratoPagamento::Divida);
    QList<TLinhaExtrato> parcelas, sozinhas;
    // Both branches name existing lists, so append goes into the chosen one and not into a copy.
    for (const TLinhaExtrato &l : dividas)
        (l.Parcela.isNull() ? sozinhas : parcelas).append(l);
    ASSERT_EQ(parcelas.size(), 3);
    EXPECT_EQ(parcelas[0].Carne, QString::number(acordo.Carne));
    EXPECT_EQ(parcelas[0].Dividas, QString::number(emAcordo));
    EXPECT_FALSE(parcelas[0].Vencida);
    EXPECT_DOUBLE_EQ(parcelas[0].Multa + parcelas[0].Juros + parcelas[0].Correcao, 0);
    EXPECT_TRUE(parcelas[1].Vencida);
    EXPECT_FALSE(parcelas[2].Vencida); // not yet due
    QStringList alone;
    for (const TLinhaExtrato &l : sozinhas) {
        alone.append(l.Dividas);
        // A debt alone and unpaid counts as overdue here, and so does the one whose settlement was
        // reversed.
        EXPECT_TRUE(l.Vencida);
    }
    // The order between them is not under test, and both lists hold keys as text, so both are
    // sorted the same way.
    alone.sort();
    QStringList esperadas{QString::number(sozinha), QString::number(estornada)};
    esperadas.sort();
    EXPECT_EQ(alone, esperadas);

    QStringList processos;
    for (const TLinhaExtrato &l : Linhas(relatorio, TQ_Rel_ExtratoPagamento::QuitacaoProcesso))
        processos.append(l.Dividas);
    EXPECT_EQ(processos, (QStringList{QString::number(semEstorno), QString::number(quitada)})); // newest first

    const QList<TLinhaExtrato> guias = Linhas(relatorio, TQ_Rel_ExtratoPagamento::QuitacaoGuia);
    ASSERT_EQ(guias.size(), 2);
    EXPECT_DOUBLE_EQ(guias[0].Pago + guias[1].Pago, 230);
    EXPECT_EQ(guias[0].Parcela.toInt(), -1);
    EXPECT_FALSE(guias[0].Vencida);

    // The server's suffix keeps the files of one run from overwriting those of the other.
    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("extrato_pagamento") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("Histórico de Lançamentos - IPTU"), QStringLiteral("Lançamento de Dívida"),
                                  QStringLiteral("Quitação Por Processo (Execução/Dívida)"),
                                  QStringLiteral("Quitação de Dívida Por Guia"), QStringLiteral("Total Geral de Lançamentos"),
                                  QStringLiteral("Contribuinte do Extrato")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();
}

// Unticked "Somar Lançamentos Cancelados no Total Geral": the instalments
// of a cancelled agreement print but stay out of the report's totals.
TEST_P(ExtratoPagamento, CanceladosForaDoTotal)
{
    // Its three instalments of 100 give the total of 300 that must remain without the cancelled
    // ones.
    AcordoPago(Divida(1));
    const int cancelada = Divida(1);
    // Status 6 cancels the agreement as a whole, and its two instalments of 50 are what the option
    // adds or leaves out.
    const TAcordoTeste acordo = FDados->Acordo({cancelada}, {50, 50}, 6, 1, QDate(2024, 1, 5));
    CriacaoCarne(acordo.Carne, QDateTime(QDate(2024, 1, 5), QTime(14, 0)));

    TOpcoesExtrato opcoes = Opcoes();
    TQ_Rel_ExtratoPagamento sem(opcoes);
    sem.Abrir();
    int canceladas = 0;
    for (const TLinhaExtrato &l : Linhas(sem, TQ_Rel_ExtratoPagamento::Divida))
        if (l.Carne == QString::number(acordo.Carne)) {
            ++canceladas;
            EXPECT_FALSE(l.NoTotal);
        }
    EXPECT_EQ(canceladas, 2);
    // The sum of both totals is compared, so it does not matter whether an instalment falls among
    // the overdue or the on-time ones. The debts behind the agreements add nothing of their own:
    // 300, not more.
    const double semTotal =
        sem.TotalEmDia()[TQ_Rel_ExtratoPagamento::Inicial] + sem.TotalVencido()[TQ_Rel_ExtratoPagamento::Inicial];

    opcoes.SomaCanceladas = true;
    TQ_Rel_ExtratoPagamento com(opcoes);
    com.Abrir();
    const double comTotal =
        com.TotalEmDia()[TQ_Rel_ExtratoPagamento::Inicial] + com.TotalVencido()[TQ_Rel_ExtratoPagamento::Inicial];
    EXPECT_DOUBLE_EQ(comTotal - semTotal, 100);
    EXPECT_DOUBLE_EQ(semTotal, 300);
}

// The period (its last day whole) and the tributes restrict the sections;
// the payment situation only sections 1 and 2; a ZOC inscription must be
// a whole number.
TEST_P(ExtratoPagamento, PeriodoTributoESituacao)
{
    const int emAcordo = Divida(1);
    const TAcordoTeste acordo = AcordoPago(emAcordo);
    // A limit at midnight of 31 March would lose this carnê. All three instalments come in by its
    // creation day, although one falls due in February and another in 2090.
    CriacaoCarne(acordo.Carne, QDateTime(QDate(2024, 3, 31), QTime(17, 45))); // last day of the period
    const int outroTributo = Divida(3, QStringLiteral("02"));
    Ocorrencia(QStringLiteral("KOCD"), outroTributo, 215, QDate(2024, 3, 10));
    const int quitada = Divida(3);
    Ocorrencia(QStringLiteral("KOCD"), quitada, 215, QDate(2024, 3, 10));

    TOpcoesExtrato opcoes = Opcoes();
    opcoes.TodoPeriodo = false;
    opcoes.DataInicio = QDate(2024, 3, 1);
    opcoes.DataFim = QDate(2024, 3, 31);
    // Written as 1 but stored as 01 in the debts: the filter has to match them as the same
    // tribute.
    opcoes.Tributos = {QStringLiteral("1")};
    TQ_Rel_ExtratoPagamento relatorio(opcoes);
    relatorio.Abrir();
    EXPECT_EQ(Linhas(relatorio, TQ_Rel_ExtratoPagamento::Divida).size(), 3);
    const QList<TLinhaExtrato> processos = Linhas(relatorio, TQ_Rel_ExtratoPagamento::QuitacaoProcesso);
    ASSERT_EQ(processos.size(), 1);
    EXPECT_EQ(processos[0].Dividas, QString::number(quitada));

    opcoes.DataFim = QDate(2024, 3, 30);
    TQ_Rel_ExtratoPagamento antes(opcoes);
    antes.Abrir();
    EXPECT_TRUE(Linhas(antes, TQ_Rel_ExtratoPagamento::Divida).isEmpty());

    opcoes.DataFim = QDate(2024, 3, 31);
    opcoes.SituacaoParcela = 1; // with payment
    TQ_Rel_ExtratoPagamento pagas(opcoes);
    pagas.Abrir();
    // The instalment of 2090 is unpaid and drops out, leaving two; the settlement by process is
    // not touched by this option.
    EXPECT_EQ(Linhas(pagas, TQ_Rel_ExtratoPagamento::Divida).size(), 2);
    EXPECT_EQ(Linhas(pagas, TQ_Rel_ExtratoPagamento::QuitacaoProcesso).size(), 1);

    TOpcoesExtrato zoc = Opcoes();
    zoc.Modulo = QStringLiteral("ZOC");
    zoc.Inscricao = QStringLiteral("12A");
    // Construction accepts the inscription; it is refused when the report is opened.
    TQ_Rel_ExtratoPagamento invalido(zoc);
    EXPECT_THROW(invalido.Abrir(), ERecusa);
}

// What a row and its footers print beyond the amounts: the covenant and
// the file's sequence number of the movement that paid the instalment (a
// restituted one aside; for a guide, the movement of its due date), the
// carnê's accounts, the colour of each status, a grey background for a
// cancelled debt, and under the carnê and the agreement the overdue and
// on-time instalments with their sums and what was paid so far.
TEST_P(ExtratoPagamento, BancoContasCoresERodapes)
{
    const int emAcordo = Divida(1);
    const TAcordoTeste acordo = AcordoPago(emAcordo);
    const int convenio = FDados->Convenio(QStringLiteral("Banco do Extrato"), 1, QStringLiteral("C-991"), 1);
    const auto arquivo = [&](int chave, int nsa) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into FYQ_ARQUIVOS (REFERENCIAL, REF_CONVENIO, NOME_ARQUIVO, NUM_SEQ_ARQ) "
                                   "values (:R, :C, 'RET.RET', :N)"),
                    {{QStringLiteral("R"), chave}, {QStringLiteral("C"), convenio}, {QStringLiteral("N"), nsa}});
        return chave;
    };
    const auto noArquivo = [&](int movimento, int chaveArquivo, int status) {
        ExecutarSQL(AliasPadrao, QStringLiteral("update FYQ_MOVIMENTOS set REF_ARQUIVO = :A, STATUS = :S where REF_MOVIMENTO = :M"),
                    {{QStringLiteral("A"), chaveArquivo}, {QStringLiteral("S"), status}, {QStringLiteral("M"), movimento}});
    };
    // AcordoPago does not hand over the movement's key, so it is looked up. This has to happen
    // before the restitution is added below, which would otherwise be the highest.
    const int pagoNoPrazo = ValorUnicoSQL(AliasPadrao,
                                          QStringLiteral("select max(REF_MOVIMENTO) from FYQ_MOVIMENTOS where REF_PARCELA = :P"),
                                          {{QStringLiteral("P"), acordo.Parcelas[0]}})
                                .toInt();
    // Status 0 stands for an ordinary payment, and 77 is the number expected in NSA. The movement
    // that follows is later but has status 5, so its 78 must not replace it.
    noArquivo(pagoNoPrazo, arquivo(901, 77), 0);
    // A later restitution of the same instalment, in another file.
    noArquivo(FDados->MovimentoBancario(QStringLiteral("KOLT"), acordo.Parcelas[0], QDate(2024, 6, 1), 100), arquivo(902, 78), 5);

    // The carnê takes the COMPETENCIA of the account rows inserted below, and its postings name
    // the same accounts, 901 and 917, which is how the descriptions can be found.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set COMPETENCIA = '2099' where REFERENCIAL = :C"),
                {{QStringLiteral("C"), acordo.Carne}});
    for (const auto &[conta, descricao] : {std::pair{901, "Principal do Extrato"}, std::pair{917, "Taxas do Extrato"}}) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_PLANO_CONTAS (MODULO, CONTA, DESCRICAO, TIPO, COMPETENCIA) "
                                   "values ('KOLT', :C, :D, 1, '2099')"),
                    {{QStringLiteral("C"), conta}, {QStringLiteral("D"), QString::fromUtf8(descricao)}});
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into KOLT_MOVIMENTOS (REFERENCIAL_CARNE, CONTA, VALOR) values (:R, :C, 10)"),
                    {{QStringLiteral("R"), acordo.Carne}, {QStringLiteral("C"), conta}});
    }
    // In a debt, 4 means cancelled; in an instalment, as below, it means posted by hand.
    const int cancelada = Divida(4);
    // The late instalment was posted by hand, twice: the latest posting's
    // user and history show.
    Parcela(acordo.Parcelas[1], QDate(2024, 3, 5), 4, 100);
    // Two users, one for each posting below. Neither posting is given a day, so the latest is the
    // one with the higher key, 9802.
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME) values (9901, 'Ana Caixa')"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME) values (9902, 'Rui Tesouro')"), {});
    for (const auto &[chave, usuario, historico] :
         {std::tuple{9801, 9901, "Primeira baixa"}, std::tuple{9802, 9902, "Guia paga no caixa"}})
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, REF_USUARIO, HISTORICO) "
                                   "values (:R, :P, 'KOPA', :U, :H)"),
                    {{QStringLiteral("R"), chave}, {QStringLiteral("P"), acordo.Parcelas[1]},
                     {QStringLiteral("U"), usuario}, {QStringLiteral("H"), QString::fromUtf8(historico)}});

    const int porGuia = Divida(3);
    const int guia = FDados->Guia(QStringLiteral("KOLT"), QDate(2024, 7, 10), 100, 10);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update ZEQ_LOTE_PARCELAS set VALOR_PAGO = 100, DTPAGTO = :P, DATA_CRIACAO = :P where REFERENCIAL = :G"),
                {{QStringLiteral("P"), QDateTime(QDate(2024, 7, 10), QTime(0, 0))}, {QStringLiteral("G"), guia}});
    FDados->DetalheGuia(guia, 1, porGuia, QStringLiteral("KOLT"), 100);
    const auto movimentoGuia = [&](const QDate &vencimento, int chaveArquivo) {
        // Both movements are paid on the same day with the same value; only DATA_VENC differs, and
        // only the one that matches the guide's due date may supply the NSA, 79 and not 80.
        const int movimento = FDados->MovimentoBancario(QStringLiteral("ZEQ"), guia, QDate(2024, 7, 10), 100);
        ExecutarSQL(AliasPadrao, QStringLiteral("update FYQ_MOVIMENTOS set DATA_VENC = :V where REF_MOVIMENTO = :M"),
                    {{QStringLiteral("V"), QDateTime(vencimento, QTime(0, 0))}, {QStringLiteral("M"), movimento}});
        noArquivo(movimento, chaveArquivo, 0);
    };
    movimentoGuia(QDate(2024, 7, 10), arquivo(903, 79));
    movimentoGuia(QDate(2024, 6, 10), arquivo(904, 80)); // another due date: another guide's payment

    TQ_Rel_ExtratoPagamento relatorio(Opcoes());
    relatorio.Abrir();
    TConjuntoDados &dados = const_cast<TConjuntoDados &>(relatorio.Linhas());
    // Reads the row the cursor is on, so each group of checks depends on the linhaDa call or loop
    // just before it.
    const auto v = [&dados](const char *campo) { return dados.Valor(QString::fromLatin1(campo)); };
    // The result is the cursor as much as the value returned: it stays on the row found, or on the
    // last row when none matches.
    const auto linhaDa = [&](int secao, const QString &carne, int parcela) {
        for (int i = 0; i < dados.Quantidade(); ++i) {
            dados.IrPara(i);
            if (v("SECAO").toInt() == secao && v("CARNE").toString() == carne && v("PARCELA").toInt() == parcela)
                return true;
        }
        return false;
    };

    ASSERT_TRUE(linhaDa(TQ_Rel_ExtratoPagamento::Divida, QString::number(acordo.Carne), 1));
    EXPECT_EQ(v("CONVENIO").toString(), QStringLiteral("C-991"));
    EXPECT_EQ(v("NSA").toInt(), 77);
    EXPECT_EQ(v("CONTA").toString(), QStringLiteral("Principal do Extrato, Taxas do Extrato"));
    EXPECT_EQ(v("CORSITUACAO").toString(), QStringLiteral("#008080")); // "Baixa Automatica"
    EXPECT_TRUE(v("FUNDO").toString().isEmpty());
    // Footers print on the last row of a group, and two instalments are still to come.
    EXPECT_FALSE(v("FIMCARNE").toBool());

    ASSERT_TRUE(linhaDa(TQ_Rel_ExtratoPagamento::Divida, QString::number(acordo.Carne), 2));
    EXPECT_EQ(v("SITUACAO").toString(), QStringLiteral("Baixa Manual / Rui Tesouro"));
    // For an instalment posted by hand this column holds the posting's history, not the covenant.
    EXPECT_EQ(v("CONVENIO").toString(), QStringLiteral("Guia paga no caixa"));

    // The agreement's last row closes the carnê and the agreement: the
    // second instalment was paid late, the first on time, the third is
    // not yet due.
    ASSERT_TRUE(linhaDa(TQ_Rel_ExtratoPagamento::Divida, QString::number(acordo.Carne), 3));
    EXPECT_EQ(v("CORSITUACAO").toString(), QStringLiteral("#000080")); // "Sem Pagamento"
    EXPECT_TRUE(v("FIMCARNE").toBool());
    EXPECT_TRUE(v("FIMGRUPO").toBool());
    EXPECT_EQ(v("LISTAVENCIDAS").toString(), QStringLiteral("2"));
    // On time here means not overdue, so the unpaid third instalment is listed too and its 100
    // enters the initial sum, 200; the paid sums take only what was received, instalments 1 and 2,
    // also 200.
    EXPECT_EQ(v("LISTAEMDIA").toString(), QStringLiteral("1, 3"));
    EXPECT_DOUBLE_EQ(v("VENC_PAGO").toDouble(), 100);
    EXPECT_DOUBLE_EQ(v("EMDIA_INICIAL").toDouble(), 200);
    EXPECT_DOUBLE_EQ(v("ANO_PAGO").toDouble(), 200);
    EXPECT_DOUBLE_EQ(v("ACUMULADO").toDouble(), 200);

    // A cancelled debt alone: grey, in its status' colour, no carnê footer.
    bool achada = false;
    // A debt alone has no carnê to search by, so it is found by its key. The condition stops the
    // loop before the cursor moves on, leaving it on the row.
    for (int i = 0; i < dados.Quantidade() && !achada; ++i) {
        dados.IrPara(i);
        achada = v("DIVIDAS").toString() == QString::number(cancelada);
    }
    ASSERT_TRUE(achada);
    EXPECT_EQ(v("FUNDO").toString(), QStringLiteral("#d7d7d7"));
    EXPECT_EQ(v("CORSITUACAO").toString(), QStringLiteral("#808080"));
    EXPECT_FALSE(v("FIMCARNE").toBool());
    EXPECT_TRUE(v("FIMGRUPO").toBool());

    // A guide settling one debt is a single row, so that row also closes its footer, and -1 stands
    // in the list where the instalment number would be.
    ASSERT_TRUE(linhaDa(TQ_Rel_ExtratoPagamento::QuitacaoGuia, QString::number(guia) + QStringLiteral("/2024"), -1));
    EXPECT_EQ(v("NSA").toInt(), 79);
    EXPECT_EQ(v("CORSITDIVIDA").toString(), QStringLiteral("#008000")); // "Quitado"
    EXPECT_TRUE(v("FIMCARNE").toBool());
    EXPECT_EQ(v("LISTAEMDIA").toString(), QStringLiteral("-1"));

    const QString base = QDir(PastaImagensTeste())
                             .filePath(QStringLiteral("extrato_rodapes") +
                                       (Postgres() ? QStringLiteral("_pg") : QStringLiteral("_fb")));
    relatorio.Relatorio().SalvarPDF(base + QStringLiteral(".pdf"));
    relatorio.Relatorio().Imagens(100).first().save(base + QStringLiteral(".png"));
    const QString texto = TextoDoPdf(base + QStringLiteral(".pdf"));
    for (const QString &trecho : {QStringLiteral("C-991"), QStringLiteral("Principal do Extrato, Taxas do Extrato"),
                                  QStringLiteral("Vencidas"), QStringLiteral("Em Dia"), QStringLiteral("Acumulado Pago:"),
                                  QStringLiteral("Total do ano :"), QStringLiteral("Tipo de Acordo:"), QStringLiteral("NSA")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString() << "\n" << texto.toStdString();

    // The synthetic report prints no instalment, yet the same footers; a
    // debt alone still prints.
    TOpcoesExtrato opcoes = Opcoes();
    // Only the printing differs: the overdue totals compared at the end are the same as in the
    // analytic report.
    opcoes.TipoRel = 0;
    TQ_Rel_ExtratoPagamento sintetico(opcoes);
    sintetico.Abrir();
    sintetico.Relatorio().SalvarPDF(base + QStringLiteral("_sintetico.pdf"));
    sintetico.Relatorio().Imagens(100).first().save(base + QStringLiteral("_sintetico.png"));
    const QString resumido = TextoDoPdf(base + QStringLiteral("_sintetico.pdf"));
    // This status text belongs to an instalment's row, so its absence shows that none was printed.
    EXPECT_FALSE(resumido.contains(QStringLiteral("Baixa Automatica")));
    EXPECT_FALSE(resumido.contains(QStringLiteral("Ref. Parcela")));
    EXPECT_TRUE(resumido.contains(QStringLiteral("Cancelado")));
    EXPECT_TRUE(resumido.contains(QStringLiteral("Vencidas")));
    EXPECT_TRUE(resumido.contains(QStringLiteral("Acumulado Pago:")));
    EXPECT_EQ(sintetico.TotalVencido(), relatorio.TotalVencido());
}

INSTANTIATE_TEST_SUITE_P(Servidores, ExtratoPagamento, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstExtratoPagamento
