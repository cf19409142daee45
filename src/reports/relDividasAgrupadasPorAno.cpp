/*
 * Lists the debts of one module and collection year that are open and not filed, each beside the
 * sum its inscription and tribute reach over a range of years. Gerar checks the options, builds
 * one statement, copies its result into FLinhas and calls Montar, which places those rows in a new
 * layout. Relatorio and Linhas have something to return only after Gerar. The accumulated sum is a
 * subselect used both as a column and, when bounds are given, as the filter.
 */
#include "relDividasAgrupadasPorAno.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "LinhasRelatorio.h"
#include "RelatorioLayout.h"

namespace {

using namespace BandasLayout;

// Ties the fields of the detail band to the rows: Montar uses it for each field and again when it
// hands FLinhas to the report.
const QString divaj_Linhas = QStringLiteral("quDividas");

// What the debts of the inscription and tribute of a, open and not filed,
// of the module and of the years chosen, add up to.
const QString divaj_Acumulado = QStringLiteral(
    "(select sum(c.D010) from KOLT_LDIVIDA c where c.D019 = a.D019 and c.D020 = a.D020 and c.D001 = :MODULO"
    " and c.D016 = 'N' and c.D029 = 0 and c.D004 >= :ANOINI and c.D004 <= :ANOFIM)");

} // namespace

const QStringList &ModulosDividasAjuizar()
{
    static const QStringList modulos{QStringLiteral("BLQ"),  QStringLiteral("JOX"),  QStringLiteral("KOLT"),
                                     QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("ZOC"),
                                     QStringLiteral("DAVZ"), QStringLiteral("WEXL"), QStringLiteral("DAV")};
    // The list is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return modulos;
}

TrelDividasAgrupadasPorAno::TrelDividasAgrupadasPorAno(const TOpcoesDividasAjuizar &opcoes)
    : FOpcoes(opcoes)
{
}

TrelDividasAgrupadasPorAno::~TrelDividasAgrupadasPorAno() = default;

TRelatorioLayout &TrelDividasAgrupadasPorAno::Relatorio()
{
    return *FRelatorio;
}

// Tests the years before the values and stops at the first failure. A ValMax of 0 means no upper
// bound, so ValMin 500 with ValMax 0 passes, while ValMin 500 with ValMax 100 names ValMax. Equal
// years or equal bounds pass.
TrelDividasAgrupadasPorAno::TCampo TrelDividasAgrupadasPorAno::CampoInvalido(const TOpcoesDividasAjuizar &opcoes)
{
    if (opcoes.AnoIni > opcoes.AnoFim)
        return TCampo::AnoFim;
    if (opcoes.ValMax > 0 && opcoes.ValMin > opcoes.ValMax)
        return TCampo::ValMax;
    return TCampo::Nenhum;
}

void TrelDividasAgrupadasPorAno::Validar(const TOpcoesDividasAjuizar &opcoes)
{
    switch (CampoInvalido(opcoes)) {
    case TCampo::AnoFim:
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("O ano que determina até quando o débito será acumulado não pode ser menor que "
                                     "o ano de cobrança."));
    case TCampo::ValMax:
        throw ERecusa(QStringLiteral("Atenção!!!"),
                      QStringLiteral("O valor máximo do débito não pode ser menor que valor mínimo."));
    case TCampo::Nenhum:
        break;
    }
}

void TrelDividasAgrupadasPorAno::Gerar()
{
    Validar(FOpcoes);
    // Rows come from the first year only, the sum from the whole range. For 2020 to 2023, a 2020
    // debt of 100 whose inscription and tribute also owe 150 in 2021 and 50 in 2023 shows 300. Two
    // 2020 debts of the same inscription and tribute each show the same sum.
    QString sql = QStringLiteral("select a.D000, a.D019, cast(b.NOME_RAZAO as varchar(100)) as P001, a.D017, ") +
                  divaj_Acumulado +
                  QStringLiteral(" as VALOR_ACUMULADO from KOLT_LDIVIDA a join ROJ_PESSOA b on (b.ID_PESSOA = a.D011)"
                                 " where a.D001 = :MODULO and a.D004 = :ANOINI and a.D016 = 'N' and a.D029 = 0");
    // The subselect is written out again because a where clause cannot use the column alias
    // VALOR_ACUMULADO.
    if (FOpcoes.ValMin > 0)
        sql += QStringLiteral(" and ") + divaj_Acumulado + QStringLiteral(" >= :VALMIN");
    if (FOpcoes.ValMax > 0)
        sql += QStringLiteral(" and ") + divaj_Acumulado + QStringLiteral(" <= :VALMAX");
    sql += QStringLiteral(" order by a.D019, a.D000");

    FLinhas = NovasLinhas(divaj_Linhas, {{QStringLiteral("D000"), QMetaType::Int},
                                         {QStringLiteral("D019"), QMetaType::QString},
                                         {QStringLiteral("P001"), QMetaType::QString},
                                         {QStringLiteral("D017"), QMetaType::QString},
                                         {QStringLiteral("VALOR_ACUMULADO"), QMetaType::Double}});
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    // The year of collection is kept as text.
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Vincular(QStringLiteral("ANOINI"), QString::number(FOpcoes.AnoIni));
    consulta.Vincular(QStringLiteral("ANOFIM"), QString::number(FOpcoes.AnoFim));
    // The tests match those that added the conditions, so a bound value is given only when its
    // parameter stands in the statement.
    if (FOpcoes.ValMin > 0)
        consulta.Vincular(QStringLiteral("VALMIN"), FOpcoes.ValMin);
    if (FOpcoes.ValMax > 0)
        consulta.Vincular(QStringLiteral("VALMAX"), FOpcoes.ValMax);
    consulta.Executar();
    while (consulta.Proximo())
        GravarLinha(*FLinhas, {{QStringLiteral("D000"), consulta.Valor(0)},
                               {QStringLiteral("D019"), consulta.Valor(1).toString().trimmed()},
                               {QStringLiteral("P001"), consulta.Valor(2).toString().trimmed()},
                               {QStringLiteral("D017"), consulta.Valor(3).isNull() ? QString() : consulta.Valor(3).toString()},
                               {QStringLiteral("VALOR_ACUMULADO"), ValorLido(consulta.Valor(4))}});
    FLinhas->Primeiro();
    // Montar comes last because it gives the report a pointer to the rows just filled.
    Montar();
}

void TrelDividasAgrupadasPorAno::Montar()
{
    // Starting from an empty layout keeps a second Gerar from adding its bands to those of the
    // first.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = QStringLiteral("Rol de Dívidas a serem Ajuizadas");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    TBandaLayout cabecalho = NovaBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 3 * Linha + 2);
    cabecalho.Componentes.append(Texto(QStringLiteral("Módulo Origem:"), QRectF(0, 0, 24, Linha), true));
    cabecalho.Componentes.append(Texto(FOpcoes.Modulo, QRectF(25, 0, 30, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Ano de Cobrança:"), QRectF(60, 0, 28, Linha), true));
    cabecalho.Componentes.append(Texto(QString::number(FOpcoes.AnoIni), QRectF(89, 0, 20, Linha)));
    struct TColuna { QString Rotulo; const char *Campo; double X; double Largura; };
    const QList<TColuna> colunas{{QStringLiteral("Inscrição Origem"), "D019", 0, 36},
                                 {QStringLiteral("Proprietário"), "P001", 37, 88},
                                 {QStringLiteral("Inscrição Dívida"), "D017", 126, 26},
                                 {QStringLiteral("Valor Acumulado até %1").arg(FOpcoes.AnoFim), "VALOR_ACUMULADO", 153, 37}};
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        const bool valor = QLatin1String(c.Campo) == QLatin1String("VALOR_ACUMULADO");
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        // The captions sit one line and 2 mm lower than in the detail band, below the line with
        // the module and year.
        cabecalho.Componentes.append(Texto(c.Rotulo, caixa.translated(0, Linha + 2), true,
                                           valor ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
        detalhe.Componentes.append(valor ? Moeda(divaj_Linhas, QString::fromLatin1(c.Campo), caixa)
                                         : Campo(divaj_Linhas, QString::fromLatin1(c.Campo), caixa));
    }
    cabecalho.Componentes.append(Regua(3 * Linha + 1, 190));
    FLayout.Bandas.append(cabecalho);
    FLayout.Bandas.append(detalhe);
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(divaj_Linhas, FLinhas.get());
}
