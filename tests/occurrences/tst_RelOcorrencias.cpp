/*
 * Builds the occurrence report from rows the tests insert and checks what it prints, once per test
 * server. Rows go in through the base fixture, a TListaOcorrencias is linked to one origin, and
 * TQ_Rel_Ocorrencias takes that list in its constructor, so the list must be linked, and reloaded
 * if its options change, before a report is made from it. The results are read as header text, row
 * values, the last audit line and the text extracted from a saved PDF.
 */
#include "AmbienteTeste.h"
#include "FrameOcorrenciasTeste.h"
#include "LeituraPdf.h"
#include "ListaOcorrencias.h"
#include "RelOcorrencias.h"
#include "RelatorioLayout.h"

#include <QDir>

namespace {

// The values of one field of the report's rows, in print order.
QStringList relocort_Coluna(const TConjuntoDados &dados, const char *campo)
{
    // A null value still adds an entry, an empty string, so the list has one entry per row and
    // positions match the rows.
    QStringList valores;
    for (int i = 0; i < dados.rowCount(); ++i)
        valores << dados.data(dados.index(i, dados.IndiceCampo(QString::fromLatin1(campo)))).toString();
    return valores;
}

class RelOcorrencias : public TesteFrameOcorrencias
{
protected:
    void SetUp() override
    {
        // The base set-up goes first, so the two inserts below add to the data it leaves.
        TesteFrameOcorrencias::SetUp();
        // A split execution: its debt 110 stays behind, execution 50 of the
        // same forum protocol kept the debts.
        Banco().Executar(QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, STATUS, PR_EXECUCAO, PT_FORUM, "
                                        "PT_FORUM_ANO) values (70, 6, '0009999-11.2023', '777', 2023)"));
        // Debt 110 carries 07.07.007, while the header expected for origin 70 shows 01.02.003, so
        // a header taken from debt 110 fails the comparison in CabecalhoPorOrigem.
        Banco().Executar(QStringLiteral("insert into KOLT_LDIVIDA (D000, D011, D019, D029, D017, D028, ID_EXECUCAO) "
                                        "values (110, 1, '07.07.007', 5, 900, 2020, 70)"));
    }

    void Vincular(TListaOcorrencias &lista, const char *tipo, int referencial)
    {
        // The title passed here comes back in the audit line, after "Formulário:", so changing it
        // breaks CabecalhoPorOrigem.
        lista.Vincular(QString::fromLatin1(tipo), referencial, true, QStringLiteral("F_CadastroDA"),
                       QStringLiteral("Cadastro de Dívidas"));
    }

    QString Pdf(TQ_Rel_Ocorrencias &relatorio, const QString &nome)
    {
        // The suffix keeps one server's PDF from overwriting the other's, as both runs use the
        // same folder and name.
        const QString arquivo = QDir(PastaImagensTeste())
                                    .filePath(nome + (Postgres() ? QStringLiteral("_pg.pdf") : QStringLiteral("_fb.pdf")));
        relatorio.Relatorio().SalvarPDF(arquivo);
        return arquivo;
    }
};

// The header names the origin by its kind, and the audit line says which.
TEST_P(RelOcorrencias, CabecalhoPorOrigem)
{
    Ocorrencia({1, "KOCD", 101});
    Ocorrencia({2, "KOCA", 500});
    Ocorrencia({3, "KOPR", 50});
    Ocorrencia({4, "KOPR", 70});
    Ocorrencia({5, "WUXE", 1});
    Ocorrencia({6, "KOPA", 5003});
    // The debt, booklet, execution and instalment headers all end in this text; the person's
    // header has no debt part.
    const QString divida101 = QStringLiteral("  -  Inscrição da Dívida: 345\n Exercício de Inscrição: 2023  -  Ano Base: "
                                             "2021  - \tProcesso de Execução: 0001234-55.2023  - \tSituação: Em Execução");
    const QString contribuinte = QStringLiteral("JOSÉ D'ÁVILA");
    struct Caso
    {
        const char *tipo;
        int origem;
        QString cabecalho;
        QString palavras;
    };
    // Origins 50 and 70 expect the same header, so only the number closing the audit line tells
    // them apart.
    const Caso casos[] = {
        {"KOCD", 101,
         QStringLiteral("Inscrição : 01.02.003  -  Contribuinte : ") + contribuinte + divida101, QStringLiteral("o registro")},
        {"KOCA", 500,
         QStringLiteral("Carnê de referencial:  500 - tributo: DA\n - Inscrição: 01.02.003 - Contribuinte: ") + contribuinte
             + divida101,
         QStringLiteral("o carnê")},
        {"KOPR", 50, QStringLiteral("Inscrição: 01.02.003  -  Contribuinte : ") + contribuinte + divida101,
         QStringLiteral("a execucao")},
        // Split: the first debt of the execution that kept the forum protocol.
        {"KOPR", 70, QStringLiteral("Inscrição: 01.02.003  -  Contribuinte : ") + contribuinte + divida101,
         QStringLiteral("a execucao")},
        {"WUXE", 1, QStringLiteral(" Pessoa ID 1\n Nome: ") + contribuinte, QStringLiteral("a pessoa")},
        {"KOPA", 5003,
         QStringLiteral("Parcela: 3 - vencimento em 10/04/2024 - referencial: 6 - tributo: DA\n - Inscrição: 01.02.003 "
                        "Contribuinte: ")
             + contribuinte + divida101,
         QStringLiteral("a parcela")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.origem));
        TListaOcorrencias lista;
        Vincular(lista, c.tipo, c.origem);
        // An empty list ends the whole test here, before a report is built from it.
        ASSERT_FALSE(lista.Vazia());
        TQ_Rel_Ocorrencias relatorio(lista);
        EXPECT_EQ(relatorio.Cabecalho(), c.cabecalho);
        relatorio.Auditar();
        // Only the last audit entry is read, so it has to be compared before the next case writes
        // its own.
        EXPECT_EQ(UltimaAuditoria(), QStringLiteral("Formulário: Cadastro de Dívidas || Imprimiu as Ocorrências para ")
                                         + c.palavras + QStringLiteral(" | referencial de origem ")
                                         + QString::number(c.origem));
    }
    // Code 6 has a text; 7 and null give an empty string rather than the number.
    EXPECT_EQ(SituacaoDividaRelatorio(QVariant(6)), QStringLiteral("Suspenso"));
    EXPECT_EQ(SituacaoDividaRelatorio(QVariant(7)), QString());
    EXPECT_EQ(SituacaoDividaRelatorio(QVariant()), QString());
}

// The statement runs once per row of the list, but an origin prints once,
// newest first; inactive rows only with "Exibir Inativos". The PDF holds
// the frame, the header and the history as typed (no markup read).
TEST_P(RelOcorrencias, UmaOrigemUmaVez)
{
    // The dates do not follow the keys: row 3, of March 5, falls between row 1, of March 1, and
    // row 2, of March 9. Its seventh value, 0, makes it inactive.
    Ocorrencia({1, "KOCD", 101, 7, "2024-03-01", 0, 1, "12/2024", "primeira linha\nsegunda <b>linha</b>"});
    Ocorrencia({2, "KOCD", 101, 8, "2024-03-09", 0, 1, "13/2024", "mais nova"});
    Ocorrencia({3, "KOCD", 101, 7, "2024-03-05", 0, 0, "14/2024", "inativa"});
    TListaOcorrencias lista;
    Vincular(lista, "KOCD", 101);
    {
        // The block ends this report's life before the list it was built from is changed and
        // reloaded below.
        TQ_Rel_Ocorrencias relatorio(lista);
        EXPECT_EQ(relocort_Coluna(relatorio.Dados(), "Processo"), QStringList({"13/2024", "12/2024"}));
        EXPECT_EQ(relocort_Coluna(relatorio.Dados(), "Usuario"), QStringList({"BRUNO", "ANA PAULA"}));
        const QString pdf = Pdf(relatorio, QStringLiteral("rel_ocorrencias"));
        const QString texto = TextoDoPdf(pdf);
        for (const char *trecho : {"Histórico de ocorrências", "Inscrição : 01.02.003", "Contribuinte : JOSÉ D'ÁVILA",
                                   "Situação: Em Execução", "Usuário", "Processo", "Data", "Histórico", "13/2024",
                                   "09/03/2024", "mais nova", "primeira linha\nsegunda <b>linha</b>"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("inativa")));
        // The list holds two active rows of origin 101, so printing the origin once per row would
        // give a count of 2.
        EXPECT_EQ(texto.count(QStringLiteral("mais nova")), 1);
    }
    // The report follows the list's option: after the reload the inactive 14/2024 takes its place
    // by date, between 13/2024 and 12/2024.
    lista.RecInativo = true;
    lista.Recarregar();
    TQ_Rel_Ocorrencias comInativas(lista);
    EXPECT_EQ(relocort_Coluna(comInativas.Dados(), "Processo"), QStringList({"13/2024", "14/2024", "12/2024"}));
}

// "Todas as Parcelas": each instalment's occurrences with the "Parcela"
// column.
TEST_P(RelOcorrencias, ParcelasDoCarne)
{
    Ocorrencia({1, "KOPA", 5003, 7, "2024-03-01", 0, 1, "1/2024", "da terceira", 0, 9002});
    Ocorrencia({2, "KOPA", 5000, 7, "2024-03-02", 0, 1, "2/2024", "da única", 0, 9002});
    TListaOcorrencias lista;
    // Set before linking, so no reload is needed: the list is linked to instalment 5003 alone, yet
    // the report also brings the row of 5000.
    lista.TodasParcelas = true;
    Vincular(lista, "KOPA", 5003);
    TQ_Rel_Ocorrencias relatorio(lista);
    EXPECT_EQ(relocort_Coluna(relatorio.Dados(), "Parcela"), QStringList({"Única", "3ª"}));
    const QString texto = TextoDoPdf(Pdf(relatorio, QStringLiteral("rel_ocorrencias_parcelas")));
    for (const char *trecho : {"Parcela", "Única", "3ª", "da terceira", "da única"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

// Runs each TEST_P above once per server in ServidoresDeTeste(); without this line none of them
// would run.
INSTANTIATE_TEST_SUITE_P(Servidores, RelOcorrencias, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
