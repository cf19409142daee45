/*
 * Runs the receipt, debt, agreement and amendment reports against a test database and compares
 * their rows, totals, titles, refusals and audit entries with figures that can be worked out by
 * hand. One fixture writes instalments, guides, bank movements and posting occurrences and commits
 * them; its tests then fill an options object, generate a report from it and walk the resulting
 * row set. A derived fixture adds carnês on top of that data for the receipts by tribute. A third
 * fixture holds only a debtor and a debt helper, so its tests write and commit their own rows
 * before they generate. A value is read only after the row set has been moved to its row, and the
 * row's TIPO tells the lines under test from the rest. The PDF, image and workbook files go to the
 * test image folder under names that differ by server.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "ExportaGrade.h"
#include "LeituraPdf.h"
#include "LeituraPlanilha.h"
#include "Q_TipoCarne.h"
#include "RelAditamento.h"
#include "Rel_Baixas.h"
#include "Rel_Recebimentos.h"
#include "RelatorioLayout.h"
#include "relDividasAgrupadasPorAno.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTime>

#include <memory>

// The receipts of a period and the receipts by tribute over one fixture of
// agreement instalments, payment guides, bank movements and posting
// occurrences, all in March 2031 (the canonical set pays nothing then).
//
// Tribute "00" fines 2 % from the first day late. The fixture:
//   agreement A of debt RB-1 (tribute "00"), instalments of 100.00:
//     1: posted by the bank on its due date, 10/03/2031 at 15:00;
//     2: posted by hand 13 days late (fine 2.00), paid 100.00, so 2.00 short;
//        it stands in an unpaid guide; a posting occurrence by "MARIA";
//     3: its payment cancelled (status 3), paid 06/03/2031;
//   guide G1 of debt RB-2, 200.00 due 28/02/2031, paid 204.00 on 08/03/2031
//     by hand; a posting occurrence by "JOAO" on the debt;
//   guide G3 of debt RB-2, 150.00 paid by the bank on 09/03/2031.

namespace tstRelRecebimentos {

// The period covers every payment of the fixture: 05/03, 06/03, 08/03, 09/03 and 10/03. Moving
// either bound changes the expected lists and totals of nearly all the receipt tests.
const QDate relrec_Inicio(2031, 3, 1);
// This is also the day of the bank payment at 15:00, so the tests fail if a report compares with
// midnight of the final date and not with the whole day.
const QDate relrec_Fim(2031, 3, 10);

// GoogleTest builds a new object and runs SetUp() for every test, so the keys kept in the fields
// belong to the current test's rows only. The helpers write through AliasPadrao, the same alias
// the audit counts are read from.
class RelRecebimentos : public TesteBancoDividas
{
protected:
    // The order matters: the debtor comes before the debts, since Divida() reads FDevedor; the
    // agreement before its payments; and the occurrence type before the first occurrence, since
    // Ocorrencia() writes FTipoBaixa. A step moved up would store a key that is still 0.
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        TTransacao transacao(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Pagador de Recebimentos"));
        const int d1 = Divida(QStringLiteral("RB-1"));
        FDivida2 = Divida(QStringLiteral("RB-2"));
        // The three instalments are created first and then overwritten by Pagar(), so the due
        // dates that follow from this first date don't reach the reports. FParcelas[0] is the
        // instalment printed as "1".
        const TAcordoTeste acordo = FDados->Acordo({d1}, {100, 100, 100}, 2, 1, QDate(2031, 1, 10));
        FCarne = acordo.Carne;
        FParcelas = acordo.Parcelas;
        // Tribute "00" is what brings the 2 % fine into the expected figures, and the carnê gets
        // the debtor whose name the analytic report prints.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_CARNES set DEVEDOR = :P, TRIBUTO = '00', AVISO = 77 where REFERENCIAL = :C"),
                    {{QStringLiteral("P"), FDevedor}, {QStringLiteral("C"), FCarne}});
        // The second argument is the status: 5 for the instalment the bank posted, 4 for the one
        // posted by hand, 3 for the cancelled one. The options of the report separate these
        // payments, so a changed status moves an instalment to another list.
        Pagar(FParcelas[0], 5, QDate(2031, 3, 10), QDateTime(QDate(2031, 3, 10), QTime(15, 0)), 100);
        // Due on 20/02 and paid on 05/03: 8 days left in February 2031 plus 5 in March make 13
        // days late. The amount paid is the bare 100.00, which leaves the 2.00 fine unpaid.
        Pagar(FParcelas[1], 4, QDate(2031, 2, 20), QDateTime(QDate(2031, 3, 5), QTime(10, 0)), 100);
        // Paid before its due date of 10/04, and inside the period, so only its status keeps it
        // out of the lists of payments.
        Pagar(FParcelas[2], 3, QDate(2031, 4, 10), QDateTime(QDate(2031, 3, 6), QTime(9, 0)), 100);
        // The bank's own record of instalment 1, with the same date and amount as the payment.
        // Instalment 2 has none, in keeping with its posting by hand.
        const int movimento = FDados->MovimentoBancario(QStringLiteral("KOLT"), FParcelas[0], QDate(2031, 3, 10), 100);
        // The movement is created without a tribute argument, so it is set here to the same "00"
        // as the carnê.
        ExecutarSQL(AliasPadrao, QStringLiteral("update FYQ_MOVIMENTOS set TRIBUTO = '00' where REF_MOVIMENTO = :M"),
                    {{QStringLiteral("M"), movimento}});

        const int maria = Usuario(QStringLiteral("MARIA"));
        const int joao = Usuario(QStringLiteral("JOAO"));
        // Kept in a field because every later call of Ocorrencia(), including those made inside
        // the tests, refers to this type.
        FTipoBaixa = ProximaChave(QStringLiteral("ZEQ_TP_OCORRENCIA"), QStringLiteral("ID_TP_OCORRENCIA"));
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into ZEQ_TP_OCORRENCIA (ID_TP_OCORRENCIA, DS_TP_OCORRENCIA, CODSIS) "
                                   "values (:T, 'Baixa manual', 100)"),
                    {{QStringLiteral("T"), FTipoBaixa}});
        // This occurrence hangs on the instalment's key, while the one for the guide below hangs
        // on the debt's key. The tests expect the report to find the poster by both routes.
        Ocorrencia(FParcelas[1], maria, QStringLiteral("Pago no balcão"));

        // The last argument is 2 for the two guides that receive a payment and 0 for the open one.
        FGuia1 = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 2, 28), 200, 2);
        FDados->DetalheGuia(FGuia1, 1, FDivida2, QStringLiteral("KOLT"), 200);
        // Due on 28/02 and paid 8 days later: 200.00 plus 2 % is 204.00, so this payment is exact
        // and must show no excess.
        PagarGuia(FGuia1, QDateTime(QDate(2031, 3, 8), QTime(11, 0)), 204);
        Ocorrencia(FDivida2, joao, QStringLiteral("Guia paga no balcão"));
        // An unpaid guide that holds the already paid instalment 2. It must neither add a line of
        // its own nor hide or double the instalment: the expected lists show "2|100.00" once and
        // no guide of 100.00.
        const int emAberto = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 3, 30), 100, 0);
        // The second argument is 0 here, where the guide's origin is an instalment, and 1 in the
        // calls whose origin is a debt. It has to agree with the kind of key that follows it.
        FDados->DetalheGuia(emAberto, 0, FParcelas[1], QStringLiteral("KOLT"), 100);
        FGuia3 = FDados->Guia(QStringLiteral("KOLT"), QDate(2031, 3, 9), 150, 2);
        FDados->DetalheGuia(FGuia3, 1, FDivida2, QStringLiteral("KOLT"), 150);
        PagarGuia(FGuia3, QDateTime(QDate(2031, 3, 9), QTime(8, 0)), 150);
        // The module is "ZEQ" because the key is that of a guide; the movement of instalment 1
        // uses "KOLT". This record marks guide G3 as posted by the bank, while G1 has none and
        // counts as posted by hand.
        FDados->MovimentoBancario(QStringLiteral("ZEQ"), FGuia3, QDate(2031, 3, 9), 150);
        // Commits the fixture in one step, after its last insert, so that the reports read a
        // complete set of rows.
        transacao.Confirmar();
    }

    // Creates a debt of 300.00 for the year 2030 and returns its key. It needs FDados and FDevedor
    // to be set. The year differs on purpose from that of the payments, 2031, which is the one the
    // synthetic report groups by.
    int Divida(const QString &inscricao)
    {
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2030");
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        return FDados->Divida(divida, 300);
    }

    // Takes the highest key plus one; an empty table gives coalesce(null, 0) + 1 = 1. Nothing is
    // reserved, so the row must be inserted before the next call for the same table, or both calls
    // return the same key. The table and column names are pasted into the SQL, so pass only
    // literals.
    static int ProximaChave(const QString &tabela, const QString &coluna)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(%1), 0) + 1 from %2").arg(coluna, tabela), {})
            .toInt();
    }

    // Writes the due date as well as the payment, so that a test decides how late a payment is.
    // The due date is stored at midnight, while the payment keeps its time of day, on which the
    // check of the period's last day depends.
    static void Pagar(int parcela, int status, const QDate &vencimento, const QDateTime &pagamento, double valor)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARCELAS set STATUS = :S, VENCIMENTO = :V, DATA_PAGTO = :D, VLR_PAGO = :P "
                                   "where REFERENCIAL = :R"),
                    {{QStringLiteral("S"), status},
                     {QStringLiteral("V"), QDateTime(vencimento, QTime(0, 0))},
                     {QStringLiteral("D"), pagamento},
                     {QStringLiteral("P"), valor},
                     {QStringLiteral("R"), parcela}});
    }

    // Writes the payment only; the guide's status stays as Guia() set it, so the guide must be
    // created as paid. The creation date, 01/02/2031, comes before the due dates of both guides
    // paid here.
    static void PagarGuia(int guia, const QDateTime &pagamento, double valor)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update ZEQ_LOTE_PARCELAS set DTPAGTO = :D, VALOR_PAGO = :P, DATA_CRIACAO = :C "
                                   "where REFERENCIAL = :G"),
                    {{QStringLiteral("D"), pagamento},
                     {QStringLiteral("P"), valor},
                     {QStringLiteral("C"), QDateTime(QDate(2031, 2, 1), QTime(0, 0))},
                     {QStringLiteral("G"), guia}});
    }

    // Inserts a user whose short and full names are the same text, and returns the code that
    // Ocorrencia() stores as the poster.
    static int Usuario(const QString &nome)
    {
        const int codigo = ProximaChave(QStringLiteral("UVE_USUARIOS"), QStringLiteral("CODIGO_USUARIO"));
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) "
                                                "values (:C, :N, :N)"),
                    {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), nome}});
        return codigo;
    }

    // The origin is the key of an instalment or of a debt, and the column doesn't say which. All
    // occurrences carry the same date and time, so two of the same origin differ in order only by
    // their key, which grows with each call.
    void Ocorrencia(int origem, int usuario, const QString &historico)
    {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_OCORRENCIAS (REFERENCIAL, REF_ORIGEM, TIPO, REF_USUARIO, DATA, "
                                   "HISTORICO, PROCESSO, ID_TP_OCORRENCIA) values (:R, :O, 'KOPA', :U, :D, :H, '12/2031', :T)"),
                    {{QStringLiteral("R"), ProximaChave(QStringLiteral("UVE_OCORRENCIAS"), QStringLiteral("REFERENCIAL"))},
                     {QStringLiteral("O"), origem},
                     {QStringLiteral("U"), usuario},
                     {QStringLiteral("D"), QDateTime(QDate(2031, 3, 5), QTime(10, 0))},
                     {QStringLiteral("H"), historico},
                     {QStringLiteral("T"), FTipoBaixa}});
    }

    // Keeps the output of the two servers apart: without it the run on one would overwrite the
    // files of the other.
    QString Sufixo() const { return Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"); }

    // Sets only the option and the period. Types, filter and blocks keep their defaults, so a test
    // has to switch on what it wants to see.
    static TOpcoesBaixas Opcoes(int listar)
    {
        TOpcoesBaixas opcoes;
        opcoes.Listar = listar;
        opcoes.Inicial = relrec_Inicio;
        opcoes.Final = relrec_Fim;
        return opcoes;
    }

    // The payment lines of the analytic report: "parcela or GUIA|paid".
    static QStringList Baixas(TConjuntoDados &linhas)
    {
        QStringList baixas;
        // IrPara() moves the row set's cursor, and Valor() then reads from that row. After the
        // loop the cursor is left on the last row, so a caller that goes on reading must position
        // it again.
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            // Only lines with TIPO 1 are payments here; the blocks that may follow a payment carry
            // other numbers and would spoil the comparison.
            if (linhas.Valor(QStringLiteral("TIPO")).toInt() == 1)
                baixas << linhas.Valor(QStringLiteral("PARCELA")).toString() + u'|' +
                              QString::number(linhas.Valor(QStringLiteral("VLR_PAGO")).toDouble(), 'f', 2);
        }
        // Sorting takes the report's own order out of the comparison. Expected lists must
        // therefore be written in text order: "1|100.00", "2|100.00", "GUIA|150.00",
        // "GUIA|204.00", with digits before letters.
        baixas.sort();
        return baixas;
    }

    // The payment line of a parcel ("1", "2", "GUIA" with its paid value).
    static QVariantMap Linha(TConjuntoDados &linhas, const QString &parcela, double pago)
    {
        // The paid amount is part of the match because both guides print "GUIA" as their
        // instalment; only 150 or 204 tells them apart. The tolerance of 0.001 absorbs
        // floating-point noise and is well below a cent.
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (linhas.Valor(QStringLiteral("TIPO")).toInt() != 1 ||
                linhas.Valor(QStringLiteral("PARCELA")).toString() != parcela ||
                qAbs(linhas.Valor(QStringLiteral("VLR_PAGO")).toDouble() - pago) > 0.001)
                continue;
            // The values go into a map, so the result stays valid after the cursor moves on to
            // look for another line.
            QVariantMap valores;
            for (const char *c : {"INSCRICAO", "NOME", "VALOR_PRINCIPAL", "CORRECAO", "MULTA", "JUROS", "EXCEDENTE",
                                  "LADO", "USUARIO", "DATA_PAGTO"})
                valores.insert(QString::fromLatin1(c), linhas.Valor(QString::fromLatin1(c)));
            return valores;
        }
        // With no match the map is empty, and its values read as 0 and as empty text. A test that
        // expects an excess of 0 should therefore also check a text, such as the poster, that a
        // missing line can't supply.
        return {};
    }

    // Counts the audit rows that begin with the given text. A short beginning takes in several
    // kinds of report, a long one a single kind. The text is a LIKE pattern, so "%" or "_" inside
    // it would match more than itself.
    static int Auditorias(const QString &inicio)
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like :O"),
                             {{QStringLiteral("O"), inicio + u'%'}})
            .toInt();
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
    // Debt RB-2, which stands behind both paid guides.
    int FDivida2 = 0;
    int FCarne = 0;
    // In instalment order and counted from zero: instalment 2 is FParcelas[1].
    QList<int> FParcelas;
    int FGuia1 = 0;
    int FGuia3 = 0;
    int FTipoBaixa = 0;
};

// Each "Listar" option selects its postings; the bank's payment at 15:00 on
// the final date is inside the period.
TEST_P(RelRecebimentos, CadaOpcaoSelecionaSuasBaixas)
{
    // Option 0 lists what the bank and the clerks posted, 1 only the bank's, 2 and 4 only the
    // manual ones, and 3 the cancelled payment. Option 5 leaves out the instalment posted by the
    // bank but keeps both guides, the one paid by the bank included. The cancelled instalment "3"
    // appears under option 3 alone.
    const struct { int Listar; QStringList Baixas; } casos[] = {
        {0, {QStringLiteral("1|100.00"), QStringLiteral("2|100.00"), QStringLiteral("GUIA|150.00"), QStringLiteral("GUIA|204.00")}},
        {1, {QStringLiteral("1|100.00"), QStringLiteral("GUIA|150.00")}},
        {2, {QStringLiteral("2|100.00"), QStringLiteral("GUIA|204.00")}},
        {3, {QStringLiteral("3|100.00")}},
        {4, {QStringLiteral("2|100.00"), QStringLiteral("GUIA|204.00")}},
        {5, {QStringLiteral("2|100.00"), QStringLiteral("GUIA|150.00"), QStringLiteral("GUIA|204.00")}},
    };
    for (const auto &caso : casos) {
        // Adds the option's number to a failure message, since the same two checks run for six
        // cases.
        SCOPED_TRACE(caso.Listar);
        TRelBaixas relatorio(Opcoes(caso.Listar));
        relatorio.Analitico();
        EXPECT_EQ(Baixas(relatorio.Linhas()), caso.Baixas);
        // The option is also the index into the list of captions, so the two must keep the same
        // order. Option 3 is the exception: its title is a fixed text.
        EXPECT_EQ(relatorio.Titulo(), caso.Listar == 3 ? QStringLiteral("Relação de Cancelamentos")
                                                       : QStringLiteral("Relação de Pagamento (") +
                                                             CaptionsListarBaixas().at(caso.Listar) + u')');
    }
    // A period that ends the day before leaves the 15:00 payment out.
    TOpcoesBaixas anterior = Opcoes(1);
    // The period now ends on 09/03. The guide paid at 08:00 on that day must stay and the payment
    // of 10/03 must go, which checks the upper bound from both sides.
    anterior.Final = relrec_Fim.addDays(-1);
    TRelBaixas relatorio(anterior);
    relatorio.Analitico();
    EXPECT_EQ(Baixas(relatorio.Linhas()), QStringList{QStringLiteral("GUIA|150.00")});
}

// Fine, interest and correction valued again for the payment date: the
// exact payment has no excess and no side; the short one shows "A menor"
// with the positive difference; the guide takes its own update (2 % of
// 200.00), the instalment the agreement's; the posters; the totals.
TEST_P(RelRecebimentos, ExcedenteEPostadores)
{
    TRelBaixas relatorio(Opcoes(0));
    relatorio.Analitico();
    // Paid on the due date, so nothing is added to the 100.00: the excess is 0, and the text that
    // names its side stays empty.
    const QVariantMap exata = Linha(relatorio.Linhas(), QStringLiteral("1"), 100);
    EXPECT_DOUBLE_EQ(exata.value(QStringLiteral("EXCEDENTE")).toDouble(), 0);
    EXPECT_TRUE(exata.value(QStringLiteral("LADO")).toString().isEmpty());
    // The text for a bank posting is compared letter by letter, and it differs between an
    // instalment, here without the accent, and a guide, below with it.
    EXPECT_EQ(exata.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("Baixa Automatica"));
    EXPECT_EQ(exata.value(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("RB-1"));
    EXPECT_EQ(exata.value(QStringLiteral("NOME")).toString(), QStringLiteral("Pagador de Recebimentos"));

    // Owed 100.00 + 2.00 fine = 102.00, paid 100.00: the difference is 2.00. It is stored as a
    // positive number, and only LADO says that the payment was short.
    const QVariantMap menor = Linha(relatorio.Linhas(), QStringLiteral("2"), 100);
    EXPECT_DOUBLE_EQ(menor.value(QStringLiteral("MULTA")).toDouble(), 2.00);
    EXPECT_DOUBLE_EQ(menor.value(QStringLiteral("EXCEDENTE")).toDouble(), 2.00);
    EXPECT_EQ(menor.value(QStringLiteral("LADO")).toString(), QStringLiteral("A menor"));
    EXPECT_EQ(menor.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("MARIA"));

    // Owed 200.00 + 4.00 fine = 204.00, which is the amount paid, so the excess is 0. The poster
    // comes from the occurrence on the debt, not from one on the guide itself.
    const QVariantMap guia = Linha(relatorio.Linhas(), QStringLiteral("GUIA"), 204);
    EXPECT_DOUBLE_EQ(guia.value(QStringLiteral("VALOR_PRINCIPAL")).toDouble(), 200.00);
    EXPECT_DOUBLE_EQ(guia.value(QStringLiteral("MULTA")).toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(guia.value(QStringLiteral("EXCEDENTE")).toDouble(), 0);
    EXPECT_EQ(guia.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("JOAO"));
    EXPECT_EQ(guia.value(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("RB-2"));
    EXPECT_EQ(Linha(relatorio.Linhas(), QStringLiteral("GUIA"), 150).value(QStringLiteral("USUARIO")).toString(),
              QStringLiteral("Baixa Automática"));

    // Paid: 100 + 100 + 150 + 204 = 554. Principal: 100 + 100 + 150 + 200 = 550. Fines: 2 + 4 = 6.
    // The figures close: 550 + 6 - 2 short = 554. Short and excess payments are totalled apart, so
    // one can't cancel the other.
    const TRelBaixas::TTotaisAnalitico &t = relatorio.TotaisAnalitico();
    EXPECT_DOUBLE_EQ(t.Pago, 554.00);
    EXPECT_DOUBLE_EQ(t.Principal, 550.00);
    EXPECT_DOUBLE_EQ(t.Multa, 6.00);
    EXPECT_DOUBLE_EQ(t.ExcedenteMenor, 2.00);
    EXPECT_DOUBLE_EQ(t.ExcedenteMaior, 0);
}

// Ticking every type or none restricts nothing and keeps the period as the
// subtitle; a type the agreement is not of leaves only the guides. The
// filter composer's condition reaches both parts.
TEST_P(RelRecebimentos, TiposDeCarneEFiltro)
{
    // Three ticked types out of QuantidadeTipos = 3 must behave like an empty list. The report can
    // tell "all ticked" only by comparing the two counts, so both have to be set.
    for (const QList<int> &tipos : {QList<int>{}, QList<int>{0, 3, 5}}) {
        TOpcoesBaixas opcoes = Opcoes(0);
        opcoes.TiposCarne = tipos;
        opcoes.QuantidadeTipos = 3;
        TRelBaixas relatorio(opcoes);
        relatorio.Analitico();
        EXPECT_EQ(Baixas(relatorio.Linhas()).size(), 4);
        EXPECT_EQ(relatorio.Subtitulo(), QStringLiteral("Período: 01/03/2031 à 10/03/2031"));
        EXPECT_EQ(relatorio.Titulo(), QStringLiteral("Relação de Pagamento (Automática + Manual)"));
    }
    // One type out of three is a real restriction. The agreement isn't of type 3, so its
    // instalments drop out; the guides aren't carnês and stay.
    TOpcoesBaixas opcoes = Opcoes(0);
    opcoes.TiposCarne = {3};
    opcoes.QuantidadeTipos = 3;
    opcoes.TextoTipos = QStringLiteral("Tipo 3");
    TRelBaixas restrito(opcoes);
    restrito.Analitico();
    EXPECT_EQ(Baixas(restrito.Linhas()), (QStringList{QStringLiteral("GUIA|150.00"), QStringLiteral("GUIA|204.00")}));
    // The types take the place of the period in the subtitle, so the period moves into the title
    // and is still printed.
    EXPECT_EQ(restrito.Subtitulo(), QStringLiteral("Somente carnês do(s) tipo(s): Tipo 3"));
    EXPECT_EQ(restrito.Titulo(),
              QStringLiteral("Relação de Pagamento (Automática + Manual) de 01/03/2031 à 10/03/2031"));

    // D019 is the inscription on the debt. Both guides belong to RB-2 and must vanish, which shows
    // that the condition is applied to the guides as well as to the instalments.
    TOpcoesBaixas filtrado = Opcoes(0);
    filtrado.Filtro = QStringLiteral("D019 = 'RB-1'");
    filtrado.TextoFiltro = QStringLiteral("Inscrição igual a RB-1");
    TRelBaixas comFiltro(filtrado);
    comFiltro.Analitico();
    EXPECT_EQ(Baixas(comFiltro.Linhas()), (QStringList{QStringLiteral("1|100.00"), QStringLiteral("2|100.00")}));
}

// The initial date after the final one refuses the analytic report and the
// export with their own messages and audits nothing; the synthetic report
// runs and lists nothing.
TEST_P(RelRecebimentos, PeriodoInvertido)
{
    TOpcoesBaixas opcoes = Opcoes(0);
    std::swap(opcoes.Inicial, opcoes.Final);
    // Taken as a starting count because the audit table may already hold such rows; the test
    // compares before and after and doesn't expect zero.
    const int antes = Auditorias(QStringLiteral("Imprimiu relatório"));
    TRelBaixas relatorio(opcoes);
    try {
        relatorio.Analitico();
        // Reached only if no refusal was thrown. It records a failure without leaving the test, so
        // the checks after it still run.
        ADD_FAILURE() << "a recusa não veio";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Imprimir Recebimentos"));
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Data inicial maior que a data final!"));
    }
    try {
        relatorio.Exportar();
        ADD_FAILURE() << "a recusa não veio";
    } catch (const ERecusa &e) {
        EXPECT_EQ(e.Titulo(), QStringLiteral("Exportar Recebimentos"));
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Data inicial maior que a data final. Selecione o período novamente."));
    }
    // The synthetic report has no such refusal: with 10/03 as the start and 01/03 as the end no
    // payment matches, and its row set is empty.
    relatorio.Sintetico();
    EXPECT_EQ(relatorio.Linhas().Quantidade(), 0);
    // The short beginning matches both the analytic and the export audit texts, so this one count
    // covers the two refused calls and the synthetic run.
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu relatório")), antes);
}

// The synthetic report: a row per tribute and year, March carrying the
// payments; its thirteen totals are the sums of its rows.
TEST_P(RelRecebimentos, SinteticoSomaSuasLinhas)
{
    TRelBaixas relatorio(Opcoes(0));
    relatorio.Sintetico();
    TConjuntoDados &linhas = relatorio.Linhas();
    ASSERT_GT(linhas.Quantidade(), 0);
    // Twelve months and the total: index 0 is January, 2 is March and 12 is TOTAL. The column
    // names below must follow the order of TotaisMeses(), since both are read with the same index.
    QList<double> somas(13, 0.0);
    static const QStringList meses{QStringLiteral("JANEIRO"), QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"),
                                   QStringLiteral("ABRIL"),   QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                                   QStringLiteral("JULHO"),   QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                                   QStringLiteral("OUTUBRO"), QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO"),
                                   QStringLiteral("TOTAL")};
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        linhas.IrPara(i);
        // The year of the payment; the debts themselves are of 2030.
        EXPECT_EQ(linhas.Valor(QStringLiteral("ANO")).toInt(), 2031);
        for (int m = 0; m < 13; ++m)
            somas[m] += linhas.Valor(meses.at(m)).toDouble();
    }
    // Compares the totals with sums made from the rows, so the check holds for any number of
    // tributes.
    for (int m = 0; m < 13; ++m)
        EXPECT_NEAR(relatorio.TotaisMeses().at(m), somas.at(m), 0.001) << m;
    // Every payment of the fixture that counts fell in March, so March and the yearly total both
    // equal the 554.00 of the analytic report.
    EXPECT_DOUBLE_EQ(relatorio.TotaisMeses().at(2), 554.00);
    EXPECT_DOUBLE_EQ(relatorio.TotaisMeses().at(12), 554.00);
}

// Option 4 with the blocks: the posting occurrence, the debts behind the
// payment and the carnê's accounts follow each row; the analytic and the
// synthetic layouts print.
TEST_P(RelRecebimentos, BlocosEImpressao)
{
    // Two account entries on the agreement's carnê, 250 and 50. Their sum is the 300.00 expected
    // below from the account lines.
    FDados->Movimento(QStringLiteral("KOLT"), FCarne, 1, 250);
    FDados->Movimento(QStringLiteral("KOLT"), FCarne, 21, 50);
    // Option 4 lists instalment 2 and guide G1, the two payments that have an occurrence, so there
    // are two payment lines for the blocks to follow.
    TOpcoesBaixas opcoes = Opcoes(4);
    opcoes.Tributo = true;
    opcoes.Composicao = true;
    opcoes.Detalhes = true;
    TRelBaixas relatorio(opcoes);
    relatorio.Analitico();
    QStringList tipos;
    QStringList textos;
    // Adds up VALOR only on lines with TIPO 8. The carnê stands behind one of the two payments, so
    // its accounts must come out once: 250 + 50 = 300.00, not double.
    double contas = 0;
    TConjuntoDados &linhas = relatorio.Linhas();
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        linhas.IrPara(i);
        tipos << linhas.Valor(QStringLiteral("TIPO")).toString();
        textos << linhas.Valor(QStringLiteral("T1")).toString();
        if (linhas.Valor(QStringLiteral("TIPO")).toInt() == 8)
            contas += linhas.Valor(QStringLiteral("VALOR")).toDouble();
    }
    // MARIA can come only from the occurrence on instalment 2, and the debt's number only from the
    // debts behind the guide. Both are looked up in T1 because the blocks share that column.
    EXPECT_TRUE(textos.contains(QStringLiteral("MARIA")));
    EXPECT_TRUE(textos.contains(QString::number(FDivida2)));
    EXPECT_DOUBLE_EQ(contas, 300.00);
    EXPECT_EQ(tipos.count(QStringLiteral("1")), 2);
    EXPECT_EQ(tipos.count(QStringLiteral("2")), 2);

    const QString pasta = QDir(PastaImagensTeste()).filePath(QStringLiteral("recebimentos_") + Sufixo());
    // The folder is created before the first file is written to it; mkpath() succeeds when it
    // already exists, so repeated runs are fine.
    QDir().mkpath(pasta);
    relatorio.Relatorio().SalvarPDF(QDir(pasta).filePath(QStringLiteral("analitico.pdf")));
    relatorio.Relatorio().Imagens(100).first().save(QDir(pasta).filePath(QStringLiteral("analitico.png")));
    TRelBaixas sintetico(Opcoes(0));
    sintetico.Sintetico();
    sintetico.Relatorio().SalvarPDF(QDir(pasta).filePath(QStringLiteral("sintetico.pdf")));
    // The audit is a separate call. An exact count of 1 also shows that generating the report and
    // saving its files wrote no such entry.
    relatorio.AuditarAnalitico();
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu relatório analítico de recebimentos - Relação de Pagamento (Bx. "
                                        "Manual Detalhada) | 'Ordenado por Data do Pagamento'")),
              1);
}

// The export: one row per payment with its histories joined, the two paid
// columns under distinct captions, amounts as numbers in the workbook.
TEST_P(RelRecebimentos, ExportacaoEmPlanilha)
{
    // A second occurrence on the same instalment, by another user. A plain join would now give two
    // rows for one payment, which the next checks rule out.
    Ocorrencia(FParcelas[1], Usuario(QStringLiteral("ANA")), QStringLiteral("Conferido"));
    TOpcoesBaixas opcoes = Opcoes(4);
    TRelBaixas relatorio(opcoes);
    relatorio.Exportar();
    TConjuntoDados &linhas = relatorio.LinhasExportacao();
    // One row in spite of the two occurrences. The guide of 204.00, which option 4 lists in the
    // analytic report, has no row in the export.
    ASSERT_EQ(linhas.Quantidade(), 1);
    linhas.Primeiro();
    // The histories are joined in the order they were entered, while the single user shown is that
    // of the later entry, ANA and not MARIA.
    EXPECT_EQ(linhas.Valor(QStringLiteral("HISTO1")).toString(), QStringLiteral("Pago no balcão | Conferido"));
    EXPECT_EQ(linhas.Valor(QStringLiteral("USUARIO")).toString(), QStringLiteral("ANA"));
    // The export pads the inscription on the left to 20 characters: "RB-1" gets 16 blanks before
    // it. The analytic report gives the same value without them.
    EXPECT_EQ(linhas.Valor(QStringLiteral("INSCRICAO")).toString(), QStringLiteral("RB-1").rightJustified(20));
    EXPECT_DOUBLE_EQ(linhas.Valor(QStringLiteral("VALOR_MULTAS")).toDouble(), 2.00);

    const QString arquivo =
        QDir(PastaImagensTeste()).filePath(QStringLiteral("recebimentos_%1.xlsx").arg(Sufixo()));
    ExportarDadosGrade(DadosDoModelo(linhas), arquivo, TTipoGrade::Nova);
    // The workbook is read back from disk, so the checks see what was written to the file and not
    // what the row set held.
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(lido.readAll());
    QStringList titulos;
    // Collects the captions of row 1 from the columns with a single letter, A to Z. A column
    // without a cell gives an empty caption, which keeps the list's index equal to the column's
    // position.
    for (char coluna = 'A'; coluna <= 'Z'; ++coluna)
        titulos << celulas.value(QString(QLatin1Char(coluna)) + u'1').Conteudo;
    // The paid column must have this caption alone. With two equal captions the lookup by name
    // below would stop at the first and could read the wrong column.
    EXPECT_EQ(titulos.count(QStringLiteral("Valor Pago")), 1);
    EXPECT_TRUE(titulos.contains(QStringLiteral("Valor da Parcela")));
    // Turns the position back into a letter: index 3 is column D, so the amount would be read from
    // D2, the first row under the captions.
    const int colunaPago = int(titulos.indexOf(QStringLiteral("Valor Pago")));
    const TCelulaLida pago = celulas.value(QString(QLatin1Char(char('A' + colunaPago))) + u'2');
    // An amount written as text would show the same digits but couldn't be added up in the
    // spreadsheet, so the cell's type is checked before its value.
    EXPECT_TRUE(pago.Numero);
    EXPECT_DOUBLE_EQ(pago.Conteudo.toDouble(), 100.0);

    // This text carries the period as well, unlike the entry of the analytic report, so the two
    // audits can't be mistaken for each other by their beginnings.
    relatorio.AuditarExportacao();
    EXPECT_EQ(Auditorias(QStringLiteral("Imprimiu relatório - Relação de Pagamento (Bx. Manual Detalhada) de "
                                        "01/03/2031 à 10/03/2031 | 'Ordenado por Data do Pagamento'")),
              1);
}

// ---- Receipts by tribute

class RecebimentosPorTributo : public RelRecebimentos
{
protected:
    // A carnê of the debt RB-1 with one instalment paid in the period.
    int CarnePago(int tipo, int parcelas, double valor, const QList<std::pair<const char *, int>> &flags = {})
    {
        // Needs FDivida1, which SetUp() fills only after the base fixture has created the debt.
        TCarneTeste carne;
        carne.Modulo = QStringLiteral("KOLT");
        carne.Dados = FDivida1;
        carne.Status = 2;
        carne.TipoCarne = tipo;
        const int c = FDados->Carne(carne);
        // The first part of a pair is a column name, which can't be bound as a parameter and is
        // therefore pasted into the SQL; the value itself is bound.
        for (const auto &[flag, v] : flags)
            ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set %1 = :V where REFERENCIAL = :C").arg(QLatin1String(flag)),
                        {{QStringLiteral("V"), v}, {QStringLiteral("C"), c}});
        // The instalments are posted by hand on 02/03/2031 for exactly their face value, so a
        // payment's parts must add up to that value.
        for (int n = 1; n <= parcelas; ++n) {
            const int p = FDados->Parcela(QStringLiteral("KOLT"), c, n, QDate(2031, 3, 1), valor, 0);
            Pagar(p, 4, QDate(2031, 3, 1), QDateTime(QDate(2031, 3, 2), QTime(9, 0)), valor);
        }
        // Returned so that the caller can add account entries to the carnê.
        return c;
    }

    // The base fixture keeps the key of RB-1 in a local variable only, so it is looked up again by
    // inscription once the base rows exist.
    void SetUp() override
    {
        RelRecebimentos::SetUp();
        FDivida1 = ValorUnicoSQL(AliasPadrao, QStringLiteral("select D000 from KOLT_LDIVIDA where D019 = 'RB-1'"), {}).toInt();
    }

    // The payments' parts by instalment number and value.
    static QList<QStringList> Pagamentos(TConjuntoDados &linhas)
    {
        // A payment becomes seven texts: instalment, paid, city, GARE, fees, costs and GRU, in
        // that order. In this report the payment lines carry TIPO 4, not 1 as in the analytic one.
        // Equal payments stay as separate entries, so they can be counted.
        QList<QStringList> pagamentos;
        for (int i = 0; i < linhas.Quantidade(); ++i) {
            linhas.IrPara(i);
            if (linhas.Valor(QStringLiteral("TIPO")).toInt() != 4)
                continue;
            QStringList p{linhas.Valor(QStringLiteral("PARCELA")).toString()};
            for (const char *c : {"VALOR", "PREFEITURA", "VALOR_GARE", "VALOR_HONO", "VALOR_TRAM", "VALOR_GRU"})
                p << QString::number(linhas.Valor(QString::fromLatin1(c)).toDouble(), 'f', 2);
            pagamentos << p;
        }
        return pagamentos;
    }

    int FDivida1 = 0;
};

// Carnês of types 6, 7, 8 and 11 count wholly as fees, costs, GARE and GRU;
// flag 2 puts the carnê's whole share on instalment 1, flag 3 shares it
// equally; a guide counts costs from account 22 and every account above 1000.
TEST_P(RecebimentosPorTributo, PartesDeCadaPagamento)
{
    // The four single carnês have different values, 10 to 13, so that each can be recognised among
    // the payments by its amount.
    TTransacao transacao(AliasPadrao);
    CarnePago(6, 1, 10);
    CarnePago(7, 1, 11);
    CarnePago(8, 1, 12);
    CarnePago(11, 1, 13);
    // Two instalments of 50 with 30 on account 23. Flag 2 takes the 30 out of the first one only:
    // 50 - 30 = 20 for the city, while the second leaves its whole 50 to the city.
    const int flag2 = CarnePago(0, 2, 50, {{"GARE", 2}});
    FDados->Movimento(QStringLiteral("KOLT"), flag2, 23, 30);
    // Three instalments of 40 with 30 on account 21. Flag 3 takes 30 / 3 = 10 from each one, which
    // leaves 40 - 10 = 30 for the city every time.
    const int flag3 = CarnePago(0, 3, 40, {{"HONO", 3}});
    FDados->Movimento(QStringLiteral("KOLT"), flag3, 21, 30);
    // The accounts of guide G1: 22 and 1001 are costs, 5 + 7 = 12; 23 is GARE, 11; 21 is fees, 20.
    // The city gets the rest of the 204.00 paid: 204 - 12 - 11 - 20 = 161.
    for (const auto &[conta, valor] : {std::pair{22, 5.0}, std::pair{1001, 7.0}, std::pair{23, 11.0}, std::pair{21, 20.0}})
        ExecutarSQL(AliasPadrao, QStringLiteral("insert into ZEQ_LOTE_PARCELAS_MOV (REF_LOTE, CONTA, VALOR) values (:G, :C, :V)"),
                    {{QStringLiteral("G"), FGuia1}, {QStringLiteral("C"), conta}, {QStringLiteral("V"), valor}});
    // The new rows are committed before the report is built, as the fixture's own rows were.
    transacao.Confirmar();

    TOpcoesRecebimentos opcoes;
    opcoes.Inicial = relrec_Inicio;
    opcoes.Final = relrec_Fim;
    opcoes.Origens = {QStringLiteral("IPTU")};
    opcoes.Detalhado = true;
    TRelRecebimentos relatorio(opcoes);
    relatorio.Gerar();
    const QList<QStringList> pagamentos = Pagamentos(relatorio.Linhas());
    // Compares the whole list of seven texts, so a payment with the right amount but wrongly
    // divided parts isn't found.
    const auto tem = [&pagamentos](const QStringList &p) { return pagamentos.contains(p); };
    // parcel, paid, city, GARE, fees, costs, GRU
    EXPECT_TRUE(tem({"1", "10.00", "0.00", "0.00", "10.00", "0.00", "0.00"}));
    EXPECT_TRUE(tem({"1", "11.00", "0.00", "0.00", "0.00", "11.00", "0.00"}));
    EXPECT_TRUE(tem({"1", "12.00", "0.00", "12.00", "0.00", "0.00", "0.00"}));
    EXPECT_TRUE(tem({"1", "13.00", "0.00", "0.00", "0.00", "0.00", "13.00"}));
    EXPECT_TRUE(tem({"1", "50.00", "20.00", "30.00", "0.00", "0.00", "0.00"}));
    EXPECT_TRUE(tem({"2", "50.00", "50.00", "0.00", "0.00", "0.00", "0.00"}));
    // Counted, not just looked for: an instalment listed twice would pass a plain search but would
    // double its amount in the totals.
    EXPECT_EQ(pagamentos.count({"3", "40.00", "30.00", "0.00", "10.00", "0.00", "0.00"}), 1);
    EXPECT_EQ(pagamentos.count({"2", "40.00", "30.00", "0.00", "10.00", "0.00", "0.00"}), 1);
    EXPECT_TRUE(tem({"GUIA", "204.00", "161.00", "11.00", "20.00", "12.00", "0.00"}));
    // The period's totals are the sums of the payments.
    double pago = 0, prefeitura = 0;
    // Starts from the listed payments, those of the base fixture included, so the totals are
    // checked against what the report shows and not against fixed numbers.
    for (const QStringList &p : pagamentos) {
        pago += p.at(1).toDouble();
        prefeitura += p.at(2).toDouble();
    }
    EXPECT_NEAR(relatorio.Totais().Valor, pago, 0.001);
    EXPECT_NEAR(relatorio.Totais().Prefeitura, prefeitura, 0.001);

    const QString pasta = QDir(PastaImagensTeste()).filePath(QStringLiteral("recebimentos_") + Sufixo());
    QDir().mkpath(pasta);
    relatorio.Relatorio().SalvarPDF(QDir(pasta).filePath(QStringLiteral("por_tributo_detalhado.pdf")));
    // The same period and origin without the detail, grouped by tribute. The rows differ, but the
    // total must stay the same.
    opcoes.Detalhado = false;
    opcoes.Tributo = true;
    TRelRecebimentos simples(opcoes);
    simples.Gerar();
    simples.Relatorio().SalvarPDF(QDir(pasta).filePath(QStringLiteral("por_tributo_simples.pdf")));
    EXPECT_NEAR(simples.Totais().Valor, pago, 0.001);
}

// Another origin lists nothing of the fixture; no origin and a reversed
// period are refused.
TEST_P(RecebimentosPorTributo, OrigensEPeriodo)
{
    TOpcoesRecebimentos opcoes;
    opcoes.Inicial = relrec_Inicio;
    opcoes.Final = relrec_Fim;
    // The fixture's debts are reached through the origin "IPTU", so another origin gives a total
    // of 0 and no refusal.
    opcoes.Origens = {QStringLiteral("ZOC")};
    TRelRecebimentos outra(opcoes);
    outra.Gerar();
    EXPECT_DOUBLE_EQ(outra.Totais().Valor, 0);

    // Each case breaks one rule only: the first keeps a valid period, the second names an origin.
    // The message therefore shows which check refused.
    const struct { QStringList Origens; bool Invertido; QString Mensagem; } casos[] = {
        {{}, false, QStringLiteral("Nenhuma origem selecionada.")},
        {{QStringLiteral("IPTU")}, true, QStringLiteral("Data inicial maior que a data final!")},
    };
    for (const auto &caso : casos) {
        // A copy, so that the swapped dates of one case don't carry over to the next.
        TOpcoesRecebimentos o = opcoes;
        o.Origens = caso.Origens;
        if (caso.Invertido)
            std::swap(o.Inicial, o.Final);
        TRelRecebimentos relatorio(o);
        try {
            relatorio.Gerar();
            ADD_FAILURE() << "a recusa não veio";
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Atenção"));
            EXPECT_EQ(e.Mensagem(), caso.Mensagem);
        }
    }
}

// Runs the suite's tests once for each server returned by ServidoresDeTeste(), with a readable
// server name in the test's name.
INSTANTIATE_TEST_SUITE_P(Servidores, RelRecebimentos, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
// A derived fixture is a suite of its own: it doesn't repeat the tests of its base class, and
// without this line its own tests would never be run.
INSTANTIATE_TEST_SUITE_P(Servidores, RecebimentosPorTributo, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelRecebimentos

// ---- Debts to be filed, agreements by carnê type, amendments

namespace tstRelRecebimentos {

// Prepares only a debtor. The tests write their own debts in a transaction and commit it before
// they generate a report, and they use years or inscriptions of their own so that other rows don't
// enter the figures.
class RelatoriosDividas : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
        FDevedor = FDados->Pessoa(QStringLiteral("Devedor a Ajuizar"));
    }

    // The defaults describe a debt that can still be filed: status 0 and "N" for not filed. A test
    // passes another value only for the debts that the report must leave out.
    int Divida(const QString &modulo, const QString &ano, const QString &inscricao, const QString &tributo, double valor,
               int status = 0, const QString &ajuizamento = QStringLiteral("N"))
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = ano;
        divida.Devedor = FDevedor;
        divida.Inscricao = inscricao;
        divida.Tributo = tributo;
        divida.Status = status;
        divida.Ajuizamento = ajuizamento;
        return FDados->Divida(divida, valor);
    }

    std::unique_ptr<TDadosTeste> FDados;
    int FDevedor = 0;
};

// A module and year no other debt has: ZOC's debts of 2041.
TEST_P(RelatoriosDividas, DividasAAjuizar)
{
    TTransacao transacao(AliasPadrao);
    // AJ-1 owes 400 + 300 in 2041 and 500 in 2042, an accumulated 1200.00 for a range that ends in
    // 2042. Both debts of 2041 must show that same figure.
    const int a1 = Divida(QStringLiteral("ZOC"), QStringLiteral("2041"), QStringLiteral("AJ-1"), QStringLiteral("00"), 400);
    const int a2 = Divida(QStringLiteral("ZOC"), QStringLiteral("2041"), QStringLiteral("AJ-1"), QStringLiteral("00"), 300);
    Divida(QStringLiteral("ZOC"), QStringLiteral("2042"), QStringLiteral("AJ-1"), QStringLiteral("00"), 500);
    // Outside the first range, so it must not count at first. Once the last year becomes 2043 it
    // raises the accumulated value to 1200 + 1000 = 2200.00.
    Divida(QStringLiteral("ZOC"), QStringLiteral("2043"), QStringLiteral("AJ-1"), QStringLiteral("00"), 1000);
    // This inscription owes nothing in 2041, the year being charged. Later years only add to a
    // value, so it must not get a line.
    Divida(QStringLiteral("ZOC"), QStringLiteral("2042"), QStringLiteral("AJ-9"), QStringLiteral("00"), 50);
    const int b1 = Divida(QStringLiteral("ZOC"), QStringLiteral("2041"), QStringLiteral("AJ-2"), QStringLiteral("00"), 90);
    // Filed already, through "S" here and open otherwise; the next debt is not filed but has
    // status 3. Each tests one reason for being left out.
    Divida(QStringLiteral("ZOC"), QStringLiteral("2041"), QStringLiteral("AJ-3"), QStringLiteral("00"), 90, 0,
           QStringLiteral("S"));
    Divida(QStringLiteral("ZOC"), QStringLiteral("2041"), QStringLiteral("AJ-4"), QStringLiteral("00"), 90, 3);
    transacao.Confirmar();

    // Gives "debt:accumulated value" for a set of options, in the report's own order. Nothing is
    // sorted here, so the comparisons below check the order as well.
    const auto linhas = [](const TOpcoesDividasAjuizar &opcoes) {
        TrelDividasAgrupadasPorAno relatorio(opcoes);
        relatorio.Gerar();
        QStringList lidas;
        TConjuntoDados &l = relatorio.Linhas();
        for (int i = 0; i < l.Quantidade(); ++i) {
            l.IrPara(i);
            lidas << QStringLiteral("%1:%2").arg(l.Valor(QStringLiteral("D000")).toInt())
                         .arg(l.Valor(QStringLiteral("VALOR_ACUMULADO")).toDouble(), 0, 'f', 2);
        }
        return lidas;
    };
    // The fields are the module, the year charged, the last year that accumulates, the minimum and
    // the maximum; 0 in the last two sets no bound.
    TOpcoesDividasAjuizar opcoes{QStringLiteral("ZOC"), 2041, 2042, 0, 0};
    const QString m1 = QStringLiteral("%1:1200.00").arg(a1), m2 = QStringLiteral("%1:1200.00").arg(a2),
                  b = QStringLiteral("%1:90.00").arg(b1);
    // No bound: the two debts of AJ-1 with the same accumulated value, the
    // later years only in that value, filed and settled debts left out.
    EXPECT_EQ(linhas(opcoes), (QStringList{m1, m2, b}));
    // A maximum of 1.000,00 keeps only AJ-2; a minimum of 100 only AJ-1; a
    // maximum of 0 with a minimum sets no upper bound.
    opcoes.ValMax = 1000.00;
    // The bounds apply to the accumulated value: AJ-1's debts of 400 and 300 are each below
    // 1000.00, but their 1200.00 is above it.
    EXPECT_EQ(linhas(opcoes), QStringList{b});
    // The maximum must be cleared before the minimum is tested, or both bounds would apply. With a
    // minimum of 100, AJ-2 falls out with its 90.00.
    opcoes.ValMax = 0;
    opcoes.ValMin = 100;
    EXPECT_EQ(linhas(opcoes), (QStringList{m1, m2}));
    opcoes.AnoFim = 2043;
    opcoes.ValMin = 0;
    EXPECT_EQ(linhas(opcoes).first(), QStringLiteral("%1:2200.00").arg(a1));

    // The first case has no value bounds and the second a valid range of years, so only the
    // intended rule can refuse.
    const struct { int AnoFim; double Min; double Max; QString Mensagem; } recusas[] = {
        {2040, 0, 0, QStringLiteral("O ano que determina até quando o débito será acumulado não pode ser menor que o ano de cobrança.")},
        {2042, 200, 100, QStringLiteral("O valor máximo do débito não pode ser menor que valor mínimo.")},
    };
    for (const auto &r : recusas) {
        try {
            TrelDividasAgrupadasPorAno::Validar({QStringLiteral("ZOC"), 2041, r.AnoFim, r.Min, r.Max});
            ADD_FAILURE() << "a recusa não veio";
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Atenção!!!"));
            EXPECT_EQ(e.Mensagem(), r.Mensagem);
        }
    }
    // A maximum of 0 is below the minimum of 200 but means "no maximum", so this call must pass.
    // An exception here would fail the test.
    TrelDividasAgrupadasPorAno::Validar({QStringLiteral("ZOC"), 2041, 2042, 200, 0});

    TrelDividasAgrupadasPorAno relatorio({QStringLiteral("ZOC"), 2041, 2042, 0, 0});
    relatorio.Gerar();
    relatorio.Relatorio().SalvarPDF(QDir(PastaImagensTeste())
                                        .filePath(QStringLiteral("dividas_ajuizar_%1.pdf")
                                                      .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
}

// Agreements by carnê type: no type ticked lists every type, a fixed kind
// lists its carnês; an agreement over two inscriptions is listed once; the
// unpaid count; the four refusals.
TEST_P(RelatoriosDividas, AcordosPorTipoDeCarne)
{
    TTransacao transacao(AliasPadrao);
    const int d1 = Divida(QStringLiteral("IPTU"), QStringLiteral("2030"), QStringLiteral("TC-1"), QStringLiteral("00"), 100);
    const int d2 = Divida(QStringLiteral("IPTU"), QStringLiteral("2030"), QStringLiteral("TC-2"), QStringLiteral("00"), 100);
    // One agreement over two debts with different inscriptions, the case in which a join on the
    // debts could list it twice.
    const TAcordoTeste gare = FDados->Acordo({d1, d2}, {60, 60, 60}, 2, 1, QDate(2030, 1, 10));
    // The fixed kinds are told by number: 8 must come out as "Gare" and 11, set on the other
    // agreement, as "GRU".
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 8 where REFERENCIAL = :C"),
                {{QStringLiteral("C"), gare.Carne}});
    // Only the first instalment is paid, on its due date, which leaves two of three unpaid.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PARCELAS set STATUS = 4, VLR_PAGO = 60, DATA_PAGTO = VENCIMENTO "
                               "where REFERENCIAL = :P"),
                {{QStringLiteral("P"), gare.Parcelas[0]}});
    const int d3 = Divida(QStringLiteral("IPTU"), QStringLiteral("2030"), QStringLiteral("TC-3"), QStringLiteral("00"), 100);
    const TAcordoTeste gru = FDados->Acordo({d3}, {50, 50}, 2, 1, QDate(2030, 1, 10));
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_CARNES set TIPO_CARNE = 11 where REFERENCIAL = :C"),
                {{QStringLiteral("C"), gru.Carne}});
    transacao.Confirmar();

    // Collects the agreement lines, TIPO 2, under the carnê's key in D012. The value is a list so
    // that an agreement listed twice gives two entries and fails the comparison, where a plain map
    // would hide it.
    const auto acordos = [](const TOpcoesTipoCarne &opcoes) {
        TQ_TipoCarne relatorio(opcoes);
        relatorio.Gerar();
        QMap<int, QStringList> lidos;
        TConjuntoDados &l = relatorio.Linhas();
        for (int i = 0; i < l.Quantidade(); ++i) {
            l.IrPara(i);
            if (l.Valor(QStringLiteral("TIPO")).toInt() == 2)
                lidos[l.Valor(QStringLiteral("D012")).toInt()]
                    << QStringLiteral("%1|%2|%3|%4|%5|%6")
                           .arg(l.Valor(QStringLiteral("DESCTPCARNE")).toString(), l.Valor(QStringLiteral("D019")).toString())
                           .arg(l.Valor(QStringLiteral("QTDPARC")).toInt())
                           .arg(l.Valor(QStringLiteral("PAGAS")).toInt())
                           .arg(l.Valor(QStringLiteral("NVENC")).toInt())
                           .arg(l.Valor(QStringLiteral("ACORDO")).toDouble(), 0, 'f', 2);
        }
        return lidos;
    };
    TOpcoesTipoCarne opcoes;
    opcoes.Filtro = 1;
    const QMap<int, QStringList> todos = acordos(opcoes);
    // Three instalments, one paid, two unpaid, 3 x 60 = 180.00. Of the two inscriptions only the
    // first, TC-1, is shown.
    EXPECT_EQ(todos.value(gare.Carne), QStringList{QStringLiteral("Gare|TC-1|3|1|2|180.00")});
    EXPECT_EQ(todos.value(gru.Carne), QStringList{QStringLiteral("GRU|TC-3|2|0|2|100.00")});
    // An empty list of types means no restriction, as in the call before; a single number keeps
    // only the carnês of that type.
    opcoes.Tipos = {8};
    const QMap<int, QStringList> soGare = acordos(opcoes);
    EXPECT_TRUE(soGare.contains(gare.Carne));
    EXPECT_FALSE(soGare.contains(gru.Carne));
    // Three unpaid instalments or more, whatever their due date: neither.
    opcoes.Tipos = {};
    // With Intercalado the limit is a minimum number of unpaid instalments, without a base date.
    // The first agreement has two, so a limit of 3 leaves it out and a limit of 2 lets it in.
    opcoes.Filtro = 3;
    opcoes.Intercalado = true;
    opcoes.Parcelas = 3;
    EXPECT_FALSE(acordos(opcoes).contains(gare.Carne));
    opcoes.Parcelas = 2;
    EXPECT_TRUE(acordos(opcoes).contains(gare.Carne));

    // Here -1 stands for a number that wasn't given, and no case sets a base date. The last case
    // gives the number of instalments and is still refused, because without Intercalado the base
    // date is required too.
    const struct { int Filtro; bool Intercalado; int Dias; int Parcelas; QString Mensagem; } recusas[] = {
        {0, false, -1, -1, QStringLiteral("Por Favor, informe a Data Base.")},
        {2, false, -1, -1, QStringLiteral("Por Favor, informe a Data Base e/ou o número de Dias.")},
        {3, true, -1, -1, QStringLiteral("Por Favor, informe o número de Parcelas.")},
        {3, false, -1, 2, QStringLiteral("Por Favor, informe a Data Base e/ou o número de Parcelas.")},
    };
    for (const auto &r : recusas) {
        // A new object for each case, so that the fields not set here keep their defaults.
        TOpcoesTipoCarne o;
        o.Filtro = r.Filtro;
        o.Intercalado = r.Intercalado;
        o.Dias = r.Dias;
        o.Parcelas = r.Parcelas;
        try {
            TQ_TipoCarne::Validar(o);
            ADD_FAILURE() << "a recusa não veio";
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Atenção!!!"));
            EXPECT_EQ(e.Mensagem(), r.Mensagem);
        }
    }
    TOpcoesTipoCarne periodo;
    periodo.Filtro = 2;
    periodo.DataBase = QDate(2030, 6, 1);
    periodo.Dias = 10;
    // The title is built from the options alone, before a report exists.
    EXPECT_EQ(TQ_TipoCarne::Titulo(periodo),
              QStringLiteral("Filtro: Parcelas Vencidas (Período) - 10 Dia(s) / Data Base: 01/06/2030"));
    TQ_TipoCarne relatorio(periodo);
    relatorio.Gerar();
    relatorio.Relatorio().SalvarPDF(QDir(PastaImagensTeste())
                                        .filePath(QStringLiteral("acordos_tipo_%1.pdf")
                                                      .arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));
}

// Amendments of one inscription: 500,00 with +100,00 and -30,00 gives the
// rows 100,00 and -30,00 and the balance 570,00; a reversed amendment is
// left out; an empty inscription is refused.
TEST_P(RelatoriosDividas, AditamentosDaInscricao)
{
    TTransacao transacao(AliasPadrao);
    const int divida = Divida(QStringLiteral("IPTU"), QStringLiteral("2030"), QStringLiteral("AD-77"), QStringLiteral("00"), 500);
    // The balance starts from this figure, so it is set explicitly to 500.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D009 = 500 where D000 = :D"), {{QStringLiteral("D"), divida}});
    // The amounts are stored positive and the type gives the sign: 0 adds, 1 subtracts. The
    // balance is 500 + 100 - 30 = 570. The third entry is reversed; if it were counted, the
    // balance would be 1569.
    const struct { int Tipo; double Valor; const char *Estorno; } aditamentos[] = {{0, 100, "N"}, {1, 30, "N"}, {0, 999, "S"}};
    // Starts from the highest existing key, or from 0 in an empty table, and is raised before each
    // insert, so the first key used is always new.
    int id = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_ADITAMENTO), 0) from KOLT_DETALHE_ADITAMENTOS"), {})
                 .toInt();
    // The list in braces is evaluated from left to right, so the date is built from the key just
    // raised. The remainder plus one keeps the day between 1 and 28: key 27 gives day 28, key 28
    // gives day 1.
    for (const auto &a : aditamentos)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (ID_ADITAMENTO, REF_LDIVIDA, DT_LANCAMENTO, ESTORNO, "
                                   "TIPO_LANCAMENTO, PROCESSO_NUMERO, PROCESSO_ANO, VALOR, OBS) "
                                   "values (:I, :D, :DT, :E, :T, '123', '2030', :V, 'Revisão')"),
                    {{QStringLiteral("I"), ++id}, {QStringLiteral("D"), divida},
                     {QStringLiteral("DT"), QDateTime(QDate(2030, 5, id % 28 + 1), QTime(0, 0))},
                     {QStringLiteral("E"), QString::fromLatin1(a.Estorno)}, {QStringLiteral("T"), a.Tipo},
                     {QStringLiteral("V"), a.Valor}});
    transacao.Confirmar();

    TRelAditamento relatorio(QStringLiteral("AD-77"));
    relatorio.Gerar();
    QStringList saldos;
    TConjuntoDados &l = relatorio.Linhas();
    // Lines with TIPO 1 are skipped; the others must be the two amendments and, last, the balance.
    // The order is compared too.
    for (int i = 0; i < l.Quantidade(); ++i) {
        l.IrPara(i);
        if (l.Valor(QStringLiteral("TIPO")).toInt() != 1)
            saldos << QString::number(l.Valor(QStringLiteral("SALDO")).toDouble(), 'f', 2);
    }
    EXPECT_EQ(saldos, (QStringList{QStringLiteral("100.00"), QStringLiteral("-30.00"), QStringLiteral("570.00")}));
    EXPECT_EQ(TRelAditamento::Titulo(QStringLiteral("AD-77")), QStringLiteral("Relação de Aditamento para a Inscrição AD-77"));
    const QString pdf = QDir(PastaImagensTeste())
                            .filePath(QStringLiteral("aditamento_%1.pdf").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb")));
    // The PDF is read back to check the printed form, which uses a decimal comma: "570,00" on
    // paper for the 570.00 in the row set.
    relatorio.Relatorio().SalvarPDF(pdf);
    const QString texto = TextoDoPdf(pdf);
    for (const QString &trecho : {QStringLiteral("Saldo Aditado:"), QStringLiteral("570,00"), QStringLiteral("-30,00")})
        EXPECT_TRUE(texto.contains(trecho)) << trecho.toStdString();

    // A text of blanks must be refused just like an empty one. Construction and generation are
    // both inside the try, so the refusal may come from either.
    for (const QString &vazia : {QString(), QStringLiteral("   ")}) {
        try {
            TRelAditamento(vazia).Gerar();
            ADD_FAILURE() << "a recusa não veio";
        } catch (const ERecusa &e) {
            EXPECT_EQ(e.Titulo(), QStringLiteral("Atenção!"));
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Você tem que informar um número de Inscrição válido."));
        }
    }
}

// This fixture shares no tests with the receipt suites and needs its own registration to run on
// the test servers.
INSTANTIATE_TEST_SUITE_P(Servidores, RelatoriosDividas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace tstRelRecebimentos
