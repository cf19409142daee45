/*
 * Builds the report of debts entered in a period, and offers helpers for its filter: the years to
 * choose from, a date moved to another year, the SQL condition and the title. Gerar joins the
 * condition with an optional extra one, loads the rows into FLinhas, adds up the original and
 * current values and then calls Montar, which turns title, columns and totals into the layout.
 * Relatorio only hands out what Gerar left in FRelatorio, so Gerar has to complete first.
 */
#include "RelInscricaoDivida.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BandasLayout.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "RelatorioLayout.h"

#include <QList>
#include <QRectF>

namespace relinsc {

using namespace BandasLayout;

// One name ties together the row set, the field components and the data registered with the
// report; they have to agree.
const QString Dados = QStringLiteral("TB_Relatorio");

// The debts with their book and debtor; the condition follows.
const QString SQLRelatorio = QStringLiteral(
    "Select A.D000 as Ref_Divida, A.D001 as Modulo, L.Livro, A.D005 as Folha, A.D004 as Ano_Cobranca,\n"
    "  P.NOME_RAZAO as Devedor, A.D014 as Data_Inscricao, A.D017 as N_Inscricao, A.D019 as Origem,\n"
    "  A.D028 as Exercicio_Inscricao, A.D009 as Valor, A.D010 as Vlr_Atual\n"
    "From KOLT_LDIVIDA A\n"
    "Left Join ROJ_PESSOA P on (A.D011 = P.ID_PESSOA)\n"
    "Left Join KOLT_LIVROS L on (A.D002 = L.Referencial)\n"
    "Where ");

// The column name is pasted into the statement, since an identifier cannot be bound, so callers
// must pass a fixed name as the two below do. A single arg() fills all three %1 places. Rows
// without a year are left out, and the order is descending.
QStringList Anos(const QString &conexao, const QString &coluna)
{
    TConsulta c(conexao);
    c.Preparar(QStringLiteral("SELECT DISTINCT D.%1 FROM KOLT_LDIVIDA D WHERE D.%1 IS NOT NULL ORDER BY D.%1 DESC")
                   .arg(coluna));
    c.Executar();
    QStringList anos;
    while (c.Proximo())
        anos.append(TextoDoCampo(c.Valor(0)).trimmed());
    return anos;
}

} // namespace relinsc

QStringList AnosBaseDividas(const QString &conexao)
{
    return relinsc::Anos(conexao, QStringLiteral("D045"));
}

QStringList AnosInscricaoDividas(const QString &conexao)
{
    return relinsc::Anos(conexao, QStringLiteral("D028"));
}

// Moves a date to another year, keeping month and day. The day is capped at the month's length:
// 29/02/2024 moved to 2023 becomes 28/02/2023. An invalid date, or a year that is not a positive
// number, returns the date unchanged.
QDate DataNoAno(const QDate &data, const QString &ano)
{
    bool numero = false;
    const int a = ano.trimmed().toInt(&numero);
    if (!data.isValid() || !numero || a <= 0)
        return data;
    const int ultimo = QDate(a, data.month(), 1).daysInMonth();
    return QDate(a, data.month(), qMin(data.day(), ultimo));
}

QString CondicaoInscricaoDivida(const TFiltroInscricaoDivida &filtro)
{
    // The dates are written month first, and the end carries the last second of its day so that
    // entries made during that day still match: 31/12/2024 becomes "12/31/2024 23:59:59".
    const QString de = filtro.De.toString(QStringLiteral("MM/dd/yyyy"));
    const QString ate = filtro.Ate.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 23:59:59");
    return QStringLiteral("(D045 = ") + TextoLiteralSQL(filtro.AnoBase) + QStringLiteral(") and (D028 = ")
        + TextoLiteralSQL(filtro.AnoInscricao) + QStringLiteral(") and (D014 Between ") + TextoLiteralSQL(de)
        + QStringLiteral(" and ") + TextoLiteralSQL(ate) + u')';
}

QString TituloInscricaoDivida(const TFiltroInscricaoDivida &filtro, const QString &linhaApres)
{
    return QStringLiteral("Resumo de Inscrição em Dívida \r\n Ano Cobrança: ") + filtro.AnoBase
        + QStringLiteral(" Exercício de Inscrição: ") + filtro.AnoInscricao + u' ' + linhaApres;
}

QString TextoTotalInscricao(double valor)
{
    return TextoDinheiro(RoundDec(valor, 2));
}

TRelInscricaoDivida::TRelInscricaoDivida()
    : FLinhas(relinsc::Dados)
{
}

TRelInscricaoDivida::~TRelInscricaoDivida() = default;

void TRelInscricaoDivida::Gerar(const QString &conexao, const QString &condicao, const QString &condicaoFiltro,
                                const QString &titulo)
{
    // The old report was given a pointer to FLinhas, so it goes before the rows are closed and
    // reloaded.
    FRelatorio.reset();
    FLinhas.Fechar();
    // Each condition gets its own parentheses so that an "or" inside one cannot swallow the other:
    // "a or b" with "c" becomes "(a or b) and (c)". The first must not be empty, as "()" is not
    // valid SQL; a blank second one is skipped.
    QString onde = u'(' + condicao + u')';
    if (!condicaoFiltro.trimmed().isEmpty())
        onde += QStringLiteral(" and (") + condicaoFiltro + u')';
    FLinhas.DefinirConexao(conexao);
    FLinhas.DefinirSQL(relinsc::SQLRelatorio + onde + QStringLiteral("\nOrder by A.D000"));
    FLinhas.Abrir();
    FLinhas.LerTodas();
    FTotalOrigem = 0;
    FTotalAtual = 0;
    for (FLinhas.Primeiro(); !FLinhas.Fim(); FLinhas.Proximo()) {
        // Rounding at each step keeps binary residue out of the sum: 0.1 + 0.2 is held as 0.30. A
        // null value converts to 0 and adds nothing.
        FTotalOrigem = RoundDec(FTotalOrigem + FLinhas.Valor(QStringLiteral("Valor")).toDouble(), 2);
        FTotalAtual = RoundDec(FTotalAtual + FLinhas.Valor(QStringLiteral("Vlr_Atual")).toDouble(), 2);
    }
    // The loop left the set past its last row, so it is rewound for the report. Montar comes last
    // because it prints the totals as finished text.
    FLinhas.Primeiro();
    Montar(titulo);
}

TRelatorioLayout &TRelInscricaoDivida::Relatorio()
{
    // FRelatorio is empty until Gerar has run through, and the next Gerar destroys the report
    // returned here.
    return *FRelatorio;
}

void TRelInscricaoDivida::Montar(const QString &titulo)
{
    using namespace BandasLayout;
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = titulo;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));

    struct TColuna
    {
        const char *Campo;
        const char *Rotulo;
        double X;
        double Largura;
        // Marks the money columns, which are right-aligned and formatted with two decimals.
        bool Valor;
    };
    // Eight of the query's twelve columns are printed. The last ends at 166 + 24 = 190, the width
    // of the rules.
    const QList<TColuna> colunas{{"REF_DIVIDA", "Ref. da Dívida", 0, 18, false},
                                 {"MODULO", "Modulo", 19, 12, false},
                                 {"DEVEDOR", "Devedor", 32, 62, false},
                                 {"N_INSCRICAO", "Insc.", 95, 22, false},
                                 {"LIVRO", "Livro", 118, 12, false},
                                 {"FOLHA", "Pág", 131, 10, false},
                                 {"VALOR", "Valor Origem", 142, 23, true},
                                 {"VLR_ATUAL", "Valor Atual", 166, 24, true}};
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        const Qt::Alignment alinhamento =
            c.Valor ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), caixa, true, alinhamento));
        detalhe.Componentes.append(Campo(relinsc::Dados, QString::fromLatin1(c.Campo), caixa, alinhamento,
                                         c.Valor ? QStringLiteral("0.00") : QString()));
    }
    cabecalho.Componentes.append(Regua(Linha + 1, 190));
    // Appended only after the last use of cabecalho, since growing the list may invalidate that
    // reference. The same holds for resumo below, which is filled completely before the frame is
    // added.
    FLayout.Bandas.append(detalhe);

    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 2 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 190));
    resumo.Componentes.append(
        Texto(QStringLiteral("Total Origem"), QRectF(120, 1, 22, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    // The box runs from 142 to 190, across both value columns, so a total has more room than a
    // single debt's value and still ends at the right margin.
    resumo.Componentes.append(Texto(TextoTotalInscricao(FTotalOrigem), QRectF(142, 1, 48, Linha), false,
                                    Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(QStringLiteral("Total Atual"), QRectF(120, 1 + Linha, 22, Linha), true,
                                    Qt::AlignRight | Qt::AlignVCenter));
    resumo.Componentes.append(Texto(TextoTotalInscricao(FTotalAtual), QRectF(142, 1 + Linha, 48, Linha), false,
                                    Qt::AlignRight | Qt::AlignVCenter));

    // The frame takes its data from FBase, so the title and the print options have to be set
    // before this.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(relinsc::Dados, &FLinhas);
}
