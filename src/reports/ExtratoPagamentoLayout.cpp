/*
 * Builds the statement's page layout over one flat row set, FLinhas, in which a SECAO column tells
 * the four sections apart. Titles, headings, rows and footers are detail bands, each with a
 * condition on the current row, appended in the order they should appear around it. Headings
 * compare the row with the one before it, while footers rely on end flags and sums already stored
 * in the rows. The header and the summary are written as fixed texts, so FCabecalho, FVencido and
 * FEmDia must be final before Montar runs. FLinhas is read again by the conditions and must
 * outlive the report.
 */
#include "Q_Rel_ExtratoPagamento.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Info.h"
#include "RelatorioLayout.h"

#include <QList>
#include <QString>

#include <tuple>
#include <utility>

// The printed layout of the history of postings.
namespace {

// Indexed by section number; the empty entry at 0 lets the sections count from 1.
const char *const extpag_Titulos[] = {"", "Lançamento na Origem", "Lançamento de Dívida",
                                      "Quitação Por Processo (Execução/Dívida)", "Quitação de Dívida Por Guia"};

// A printed column of a section: its field, caption, place, whether it is
// money, whether only the analytic report prints it, and the field that
// colours it.
struct extpag_TColuna
{
    // Campo is a column name of FLinhas, while Rotulo is UTF-8 text and has to go through fromUtf8
    // to keep its accents.
    const char *Campo;
    const char *Rotulo;
    // X and Largura are in millimetres, the unit in which Montar measures the page.
    double X;
    double Largura;
    bool Dinheiro = false;
    bool SoAnalitico = false;
    // Null leaves the component without a colour column.
    const char *CampoCor = nullptr;
};

// The money columns stand in the same place in every section.
constexpr double extpag_XValores[] = {71, 94, 115, 136, 157};
// Each width ends 1 mm before the next column: 71 + 22 = 93 and the second starts at 94. The last
// ends at 157 + 22 = 179, and the columns that follow in each section start at 181.
constexpr double extpag_LarguraValores[] = {22, 20, 20, 20, 22};

// Only the caption of the last column varies. The footers put value v at extpag_XValores[v], so
// their field list must follow this same order and hold no more than five values, or the totals
// would stand under the wrong column.
QList<extpag_TColuna> extpag_ColunasValores(const char *pago)
{
    return {{"INICIAL", "Valor Inicial", extpag_XValores[0], extpag_LarguraValores[0], true},
            {"CORRECAO", "Correção", extpag_XValores[1], extpag_LarguraValores[1], true},
            {"MULTA", "Multa", extpag_XValores[2], extpag_LarguraValores[2], true},
            {"JUROS", "Juros", extpag_XValores[3], extpag_LarguraValores[3], true},
            {"PAGO", pago, extpag_XValores[4], extpag_LarguraValores[4], true}};
}

// Sections 1 and 2: the instalments.
QList<extpag_TColuna> extpag_ColunasParcelas()
{
    // The columns before the money have to end by 71: the due date runs from 52 to 70. PARCELA is
    // not marked as analytic only, so its caption stays in the synthetic report.
    QList<extpag_TColuna> colunas{{"SITUACAO", "Situação", 0, 38, false, true, "CORSITUACAO"},
                                  {"PARCELA", "Parcela", 39, 12},
                                  {"VENCIMENTO", "Vencimento", 52, 18, false, true}};
    colunas += extpag_ColunasValores("Valor Pago");
    colunas += QList<extpag_TColuna>{{"REFPARCELA", "Ref. Parcela", 181, 18, false, true},
                                     {"DATAPAGTO", "Data Pgto", 200, 18, false, true},
                                     {"CONVENIO", "Convênio", 219, 40, false, true},
                                     {"NSA", "NSA", 260, 14, false, true}};
    return colunas;
}

// Section 3: the settlements by process.
QList<extpag_TColuna> extpag_ColunasProcesso()
{
    // No column is marked as analytic only, because these rows are printed in both kinds of
    // report. The last column ends at 223 + 54 = 277, the furthest right of the section tables.
    QList<extpag_TColuna> colunas{{"USUARIO", "Usuário", 0, 30}, {"PROCESSO", "Processo", 31, 22},
                                  {"DIVIDAS", "Ref. da Dívida", 54, 16}};
    // The field is still PAGO; only its caption changes in this section.
    colunas += extpag_ColunasValores("Valor Atual");
    colunas += QList<extpag_TColuna>{{"SITUACAO", "Situação", 181, 22, false, false, "CORSITUACAO"},
                                     {"DATAPAGTO", "Dt. Processo", 204, 18},
                                     {"HISTORICO", "Histórico", 223, 54}};
    return colunas;
}

// Section 4: the settlements by guide.
QList<extpag_TColuna> extpag_ColunasGuia()
{
    // Two columns take a colour here, each from its own field: the guide's status from CORSITUACAO
    // and the debt's from CORSITDIVIDA.
    QList<extpag_TColuna> colunas{{"SITUACAO", "St. Guia", 0, 30, false, false, "CORSITUACAO"},
                                  {"DIVIDAS", "Ref. Dívida", 31, 20},
                                  {"VENCIMENTO", "Vencimento", 52, 18}};
    colunas += extpag_ColunasValores("Valor Pago");
    colunas += QList<extpag_TColuna>{{"SITDIVIDA", "St. Dívida", 181, 18, false, false, "CORSITDIVIDA"},
                                     {"DATAPAGTO", "Data Pgto", 200, 18},
                                     {"USUARIO", "Usuário", 219, 22},
                                     {"CONVENIO", "Convênio", 242, 20},
                                     {"NSA", "NSA", 263, 12}};
    return colunas;
}

// Gives the captions of money columns the right alignment, so that they stand over the end of the
// amounts.
Qt::Alignment extpag_Alinhamento(const extpag_TColuna &c)
{
    return c.Dinheiro ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// Landscape pages: the inscription on every page; each section's title
// before its first row; the year or agreement heading, the carnê heading
// with its accounts and the column captions; a line per instalment, debt
// or settlement in the colour of its status; under each carnê the overdue
// and on-time instalments with their sums, under each year or agreement
// its totals and what was paid so far; the summary of the overdue,
// on-time and whole totals.
void TQ_Rel_ExtratoPagamento::Montar()
{
    using namespace BandasLayout;
    // Starts from an empty layout, so a second call does not add the bands again to those of the
    // first.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Emitido por: ") + Info.Usuario;
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the print options are applied, so a change they make to the page is already
    // in the width that the bands use.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    // The name by which the components find the row set; the same name is given to AdicionarDados
    // at the end.
    const QString dados = QStringLiteral("Extrato");
    const bool analitico = FOpcoes.TipoRel == 1;

    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Inscricao"), 3 * Linha + 1);
    cabecalho.Componentes.append(Texto(QStringLiteral("Inscrição: "), QRectF(0, 0, 20, Linha), true));
    // The inscription is printed only if it was found. The header holds fixed texts rather than
    // fields, so it does not depend on the current row.
    cabecalho.Componentes.append(Texto(FCabecalho.Encontrado ? FOpcoes.Inscricao : QString(), QRectF(20, 0, 80, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Nome: "), QRectF(0, Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Nome, QRectF(20, Linha, 160, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Endereço: "), QRectF(0, 2 * Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Endereco, QRectF(20, 2 * Linha, largura - 20, Linha)));

    // Whether the row before the current one differs in a column.
    const auto muda = [this](const QStringList &colunas) {
        // Looks at the previous row by moving the cursor of FLinhas back and forth. The cursor has
        // to be on the starting row again before returning, since the report walks the same row
        // set. Values are compared as text. With rows (2, 2018) and (2, 2019) in SECAO and GRUPO,
        // the section has not changed but the group key has.
        const int atual = FLinhas.Linha();
        // The first row has nothing before it and counts as a change, which is what prints the
        // first title and headings.
        if (atual == 0)
            return true;
        QStringList agora;
        for (const QString &c : colunas)
            agora.append(FLinhas.Valor(c).toString());
        FLinhas.IrPara(atual - 1);
        QStringList antes;
        for (const QString &c : colunas)
            antes.append(FLinhas.Valor(c).toString());
        FLinhas.IrPara(atual);
        return agora != antes;
    };
    const auto secao = [this](int s) { return FLinhas.Valor(QStringLiteral("SECAO")).toInt() == s; };
    const auto sim = [this](const char *campo) { return FLinhas.Valor(QString::fromLatin1(campo)).toBool(); };
    // The keys include the outer levels, so the same year in another section, or the same carnê in
    // another group, still opens a new heading.
    const QStringList chaveGrupo{QStringLiteral("SECAO"), QStringLiteral("GRUPO")};
    const QStringList chaveCarne{QStringLiteral("SECAO"), QStringLiteral("GRUPO"), QStringLiteral("CARNE")};
    const auto rotulo = [&](const QString &texto, double x, double y, double l) {
        return Texto(texto, QRectF(x, y, l, Linha), true);
    };
    const auto campo = [&](const char *nome, double x, double y, double l) {
        return Campo(dados, QString::fromLatin1(nome), QRectF(x, y, l, Linha));
    };
    // Like campo, but the text takes its colour from a second column of the same row.
    const auto colorido = [&](const char *nome, const char *cor, double x, double y, double l) {
        TComponenteLayout c = Campo(dados, QString::fromLatin1(nome), QRectF(x, y, l, Linha));
        c.CampoCor = QString::fromLatin1(cor);
        return c;
    };
    // Adds the captions at height y of a heading band, leaving out in the synthetic report those
    // marked as analytic only. The row bands use the same column lists, so captions and values
    // share their places.
    const auto rotulos = [&](TBandaLayout &banda, const QList<extpag_TColuna> &colunas, double y) {
        for (const extpag_TColuna &c : colunas)
            if (analitico || !c.SoAnalitico)
                banda.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), QRectF(c.X, y, c.Largura, Linha), true,
                                               extpag_Alinhamento(c)));
    };

    // One title band per section, each with a condition that holds only on the section's first
    // row.
    for (int s = Origem; s <= QuitacaoGuia; ++s) {
        TBandaLayout titulo = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Titulo%1").arg(s), Linha + 3);
        // The conditions run while the report is printed, after Montar has returned, so they copy
        // what they use; capturing these locals by reference would leave them dangling. The copied
        // lambdas still hold this, so the report object must be alive then.
        titulo.Banda.Condicao = [secao, muda, s] { return secao(s) && muda({QStringLiteral("SECAO")}); };
        // Keeps the title from being left alone at the foot of a page.
        titulo.Banda.ManterComProxima = true;
        titulo.Componentes.append(Texto(QString::fromUtf8(extpag_Titulos[s]), QRectF(0, 2, 120, Linha), true));
        FLayout.Bandas.append(titulo);
    }

    // The year or agreement heading of sections 2 to 4.
    TBandaLayout ano = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Ano"), Linha + 1);
    // Section 1 is left out because its carnê heading prints the year itself.
    ano.Banda.Condicao = [secao, muda, chaveGrupo] { return !secao(Origem) && muda(chaveGrupo); };
    ano.Banda.ManterComProxima = true;
    ano.Componentes.append(rotulo(QStringLiteral("Ano:"), 0, 1, 10));
    ano.Componentes.append(campo("ANOBASE", 10, 1, 80));
    FLayout.Bandas.append(ano);

    // Section 1: the carnê's heading, its accounts and the captions.
    TBandaLayout carneOrigem = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("CarneOrigem"), 3 * Linha + 1);
    // Repeats for each carnê, and also when the year or the section changes around the same carnê
    // number.
    carneOrigem.Banda.Condicao = [secao, muda, chaveCarne] { return secao(Origem) && muda(chaveCarne); };
    carneOrigem.Banda.ManterComProxima = true;
    // The three lines stand at 1, 1 + Linha and 1 + 2 * Linha, which is why the band is 3 * Linha
    // + 1 high. The status takes what is left of the page after 224 mm.
    carneOrigem.Componentes += {rotulo(QStringLiteral("Ano:"), 0, 1, 8), campo("GRUPO", 8, 1, 12),
                                campo("TRIBUTO", 21, 1, 50), rotulo(QStringLiteral("Carnê:"), 72, 1, 11),
                                campo("CARNE", 83, 1, 18), rotulo(QStringLiteral("Criado em: "), 102, 1, 17),
                                campo("CRIACAO", 119, 1, 18), rotulo(QStringLiteral("Tipo:"), 138, 1, 9),
                                campo("TIPOCARNE", 147, 1, 32), rotulo(QStringLiteral("Aviso:"), 180, 1, 11),
                                campo("AVISO", 191, 1, 16), rotulo(QStringLiteral("Situação:"), 208, 1, 16),
                                colorido("STATUSCARNE", "CORSTATUSCARNE", 224, 1, largura - 224),
                                campo("CONTA", 0, 1 + Linha, largura)};
    rotulos(carneOrigem, extpag_ColunasParcelas(), 1 + 2 * Linha);
    FLayout.Bandas.append(carneOrigem);

    // Section 2: the debts of the agreement, its executions, its heading.
    TBandaLayout carneDivida = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("CarneDivida"), 5 * Linha + 1);
    carneDivida.Banda.Condicao = [secao, muda, chaveCarne] { return secao(Divida) && muda(chaveCarne); };
    carneDivida.Banda.ManterComProxima = true;
    // Two lines more than in section 1, for the debts and the executions, push the agreement, the
    // accounts and the captions down. The captions start at 1 + 4 * Linha and end exactly at the
    // band's height of 5 * Linha + 1.
    carneDivida.Componentes += {rotulo(QStringLiteral("Ref. Dívida: "), 0, 1, 22), campo("DIVIDAS", 22, 1, largura - 22),
                                rotulo(QStringLiteral("Processo Execução/Ano:"), 0, 1 + Linha, 38),
                                campo("PROCESSO", 38, 1 + Linha, largura - 38),
                                campo("TRIBUTO", 0, 1 + 2 * Linha, 50), rotulo(QStringLiteral("Acordo: "), 51, 1 + 2 * Linha, 14),
                                campo("CARNE", 65, 1 + 2 * Linha, 18), campo("ROTULOCRIACAO", 84, 1 + 2 * Linha, 18),
                                campo("CRIACAO", 102, 1 + 2 * Linha, 18),
                                rotulo(QStringLiteral("Tipo de Acordo:"), 121, 1 + 2 * Linha, 26),
                                campo("TIPOCARNE", 147, 1 + 2 * Linha, 32), rotulo(QStringLiteral("Aviso:"), 180, 1 + 2 * Linha, 11),
                                campo("AVISO", 191, 1 + 2 * Linha, 16), rotulo(QStringLiteral("Situação:"), 208, 1 + 2 * Linha, 16),
                                colorido("STATUSCARNE", "CORSTATUSCARNE", 224, 1 + 2 * Linha, largura - 224),
                                campo("CONTA", 0, 1 + 3 * Linha, largura)};
    rotulos(carneDivida, extpag_ColunasParcelas(), 1 + 4 * Linha);
    FLayout.Bandas.append(carneDivida);

    // Section 3: the stage and the tribute, once per year.
    TBandaLayout processo = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("CabecalhoProcesso"), 2 * Linha + 1);
    // Tests the group key, not the carnê key, so the settlements of one year share a heading even
    // when their CARNE differs.
    processo.Banda.Condicao = [secao, muda, chaveGrupo] { return secao(QuitacaoProcesso) && muda(chaveGrupo); };
    processo.Banda.ManterComProxima = true;
    processo.Componentes += {campo("ESTAGIO", 0, 1, 40), rotulo(QStringLiteral("Tributo:"), 41, 1, 14),
                             campo("TRIBUTO", 55, 1, 80)};
    rotulos(processo, extpag_ColunasProcesso(), 1 + Linha);
    FLayout.Bandas.append(processo);

    // Section 4: the guide.
    TBandaLayout guia = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("CabecalhoGuia"), 2 * Linha + 1);
    // In this section the CARNE column carries the guide, so the carnê key opens one heading per
    // guide.
    guia.Banda.Condicao = [secao, muda, chaveCarne] { return secao(QuitacaoGuia) && muda(chaveCarne); };
    guia.Banda.ManterComProxima = true;
    guia.Componentes += {campo("ESTAGIO", 0, 1, 40), rotulo(QStringLiteral("Guia: "), 41, 1, 10), campo("CARNE", 51, 1, 24),
                         rotulo(QStringLiteral("Criado em: "), 76, 1, 17), campo("CRIACAO", 93, 1, 18),
                         rotulo(QStringLiteral("Tipo: "), 112, 1, 10), Texto(QStringLiteral("GUIA"), QRectF(122, 1, 20, Linha))};
    rotulos(guia, extpag_ColunasGuia(), 1 + Linha);
    FLayout.Bandas.append(guia);

    // The rows: the synthetic report prints only the debts alone and the
    // settlements by process, yet every row adds to the totals.
    const QList<std::pair<int, QList<extpag_TColuna>>> linhas{{Origem, extpag_ColunasParcelas()},
                                                              {Divida, extpag_ColunasParcelas()},
                                                              {QuitacaoProcesso, extpag_ColunasProcesso()},
                                                              {QuitacaoGuia, extpag_ColunasGuia()}};
    // One row band per section, with the section's columns; the conditions exclude one another
    // through secao(s), so a row is printed by one of them at most.
    for (const auto &[s, colunas] : linhas) {
        TBandaLayout linha = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Linha%1").arg(s), Linha);
        // The capture s = s makes a plain copy, because a structured binding cannot be captured by
        // name in C++17. In the synthetic report section 3 prints each row, and the other sections
        // only rows with SOZINHA set. Hiding a row does not change the footers, whose sums are
        // read from fields.
        linha.Banda.Condicao = [secao, sim, analitico, s = s] {
            return secao(s) && (analitico || s == QuitacaoProcesso || sim("SOZINHA"));
        };
        // An empty text as wide as the page that takes its background from the FUNDO column. It is
        // added before the values so that it lies beneath them.
        TComponenteLayout fundo = Texto(QString(), QRectF(0, 0, largura, Linha));
        fundo.Dados = dados;
        fundo.CampoFundo = QStringLiteral("FUNDO");
        linha.Componentes.append(fundo);
        for (const extpag_TColuna &c : colunas) {
            const QRectF caixa(c.X, 0, c.Largura, Linha);
            // Money goes through Moeda and the rest through Campo, both in the place where the
            // caption was put.
            TComponenteLayout componente = c.Dinheiro ? Moeda(dados, QString::fromLatin1(c.Campo), caixa)
                                                      : Campo(dados, QString::fromLatin1(c.Campo), caixa);
            if (c.CampoCor)
                componente.CampoCor = QString::fromLatin1(c.CampoCor);
            linha.Componentes.append(componente);
        }
        FLayout.Bandas.append(linha);
    }

    // Under each carnê (each guide): its overdue and on-time instalments.
    TBandaLayout rodapeCarne = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("RodapeCarne"), 2 * Linha + 1);
    // Depends on the FIMCARNE flag alone, with no test of section or kind of report, so it also
    // prints under a row that the synthetic report hides.
    rodapeCarne.Banda.Condicao = [sim] { return sim("FIMCARNE"); };
    const QList<std::tuple<const char *, const char *, const char *>> blocos{
        {"Vencidas", "LISTAVENCIDAS", "VENC_"}, {"Em Dia", "LISTAEMDIA", "EMDIA_"}};
    // The overdue line stands at 0.5 and the on-time line one Linha below it.
    for (int b = 0; b < blocos.size(); ++b) {
        const auto &[titulo, lista, prefixo] = blocos[b];
        const double y = 0.5 + b * Linha;
        rodapeCarne.Componentes.append(rotulo(QString::fromUtf8(titulo), 0, y, 16));
        // The list of instalments starts at 16 and is 71 - 17 = 54 wide, so it ends at 70, just
        // before the first money column.
        rodapeCarne.Componentes.append(campo(lista, 16, y, extpag_XValores[0] - 17));
        for (int v = 0; v < ValoresRodape; ++v) {
            // The field name is the prefix of the line plus the name of the value, so FLinhas
            // needs a VENC_ and an EMDIA_ column for each entry of CamposRodape.
            TComponenteLayout valor = Moeda(dados, QLatin1String(prefixo) + QLatin1String(CamposRodape[v]),
                                            QRectF(extpag_XValores[v], y, extpag_LarguraValores[v], Linha));
            valor.Negrito = true;
            rodapeCarne.Componentes.append(valor);
        }
    }
    FLayout.Bandas.append(rodapeCarne);

    // Under each year or agreement: its totals and what was paid so far.
    TBandaLayout rodapeAno = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("RodapeAno"), 2 * Linha + 3);
    // Appended after the carnê footer, so that on a row with both flags the carnê closes before
    // its year or agreement.
    rodapeAno.Banda.Condicao = [sim] { return sim("FIMGRUPO"); };
    rodapeAno.Componentes.append(Regua(0.5, largura));
    rodapeAno.Componentes.append(rotulo(QStringLiteral("Acumulado Pago: "), 0, 1, 28));
    rodapeAno.Componentes.append(Moeda(dados, QStringLiteral("ACUMULADO"), QRectF(28, 1, 24, Linha)));
    rodapeAno.Componentes.append(rotulo(QStringLiteral("Total do ano :"), 0, 1 + Linha, 28));
    // The ANO_ columns stand on the second line, under the same money columns as the rows; the
    // first line holds only what was paid so far.
    for (int v = 0; v < ValoresRodape; ++v) {
        TComponenteLayout valor = Moeda(dados, QStringLiteral("ANO_") + QLatin1String(CamposRodape[v]),
                                        QRectF(extpag_XValores[v], 1 + Linha, extpag_LarguraValores[v], Linha));
        valor.Negrito = true;
        rodapeAno.Componentes.append(valor);
    }
    FLayout.Bandas.append(rodapeAno);

    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), 5 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, largura));
    // Pairs each caption with its index in a TBloco. Reordering this list moves caption and value
    // together, since both loops below use it.
    const QList<std::pair<const char *, int>> colResumo{{"Valor Inicial", Inicial}, {"Correção", Correcao},
                                                         {"Multa", Multa},          {"Juros", Juros},
                                                         {"Valor Pago", Pago},      {"Valor Devido", Devido}};
    for (int i = 0; i < colResumo.size(); ++i)
        resumo.Componentes.append(Texto(QString::fromUtf8(colResumo[i].first), QRectF(75 + 25 * i, 1, 24, Linha), true,
                                        Qt::AlignRight | Qt::AlignVCenter));
    // Starts at zero and adds the overdue and on-time blocks column by column: 120 overdue and 80
    // on time give 200. It covers each column of the block, not only the six printed.
    TBloco geral{};
    for (int c = 0; c < Colunas; ++c)
        geral[c] = FVencido[c] + FEmDia[c];
    const QList<std::pair<QString, TBloco>> totais{{QStringLiteral("Total Vencido"), FVencido},
                                                   {QStringLiteral("Total Em Dia"), FEmDia},
                                                   {QStringLiteral("Total Geral de Lançamentos"), geral}};
    // The captions take the first line, so total b stands on line b + 1. The columns are 25 mm
    // apart and 24 wide, the sixth ending at 75 + 125 + 24 = 224; they do not follow the money
    // columns of the sections.
    for (int b = 0; b < totais.size(); ++b) {
        const double y = 1 + (b + 1) * Linha;
        resumo.Componentes.append(Texto(totais[b].first, QRectF(0, y, 70, Linha), true));
        for (int i = 0; i < colResumo.size(); ++i)
            resumo.Componentes.append(Texto(TextoMoeda(totais[b].second[colResumo[i].second]),
                                            QRectF(75 + 25 * i, y, 24, Linha), false, Qt::AlignRight | Qt::AlignVCenter));
    }

    AdicionarMolduraPadrao(FLayout, FBase);
    // Built only now, when the bands and the frame are in FLayout. Assigning it releases the
    // report of an earlier call.
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The row set is handed over by address, so FLinhas must stay in place for as long as the
    // report is used.
    FRelatorio->AdicionarDados(dados, &FLinhas);
}
