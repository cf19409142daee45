/*
 * Lists the instalments of one module that fall due in a period, with what was paid on them, and
 * builds the printed report from that list. Abrir turns the filter into one SQL statement, runs it
 * and fills FLinhas; Relatorio then lays out columns, totals and footer over those same rows, so
 * it has to follow an Abrir made with the same filter. Contas and DeclararFiltro serve the choices
 * made beforehand: the accounts on offer and the fields a free condition may name. Those field
 * names and the statement's table aliases must stay in step.
 */
#include "relLancamentos.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BandasLayout.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "RelatorioLayout.h"
#include "RelatoriosPeriodo.h"
#include "ServicosDicionario.h"
#include "TabelasModulo.h"

#include <QStringList>

namespace {

using namespace BandasLayout;
using namespace RelatoriosPeriodo;

// The module's instalments due in the period with their carnê, debt and
// debtor (the composer's fields name b, car, a, p, f, j); %1 the module's
// tables, the accounts' movements joined when chosen, the person's kinds
// when the composer gave a condition (%9).
const QString rellan_SQL = QStringLiteral(
    "select car.REFERENCIAL, b.PARCELA,\n"
    "  (select max(x.PARCELA) from %2 x where x.REFERENCIAL_CARNE = car.REFERENCIAL) as TOTAL_PARCELAS,\n"
    "  b.VALOR, b.VENCIMENTO, p.NOME_RAZAO as NOME, b.REFERENCIAL as NR_GUIA, b.DATA_PAGTO, b.VLR_PAGO%7\n"
    "from %2 b\n"
    "  left join %1 car on (car.REFERENCIAL = b.REFERENCIAL_CARNE)\n"
    "  left join %3 a on (a.%4 = car.REFERENCIAL_DADOS)\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = a.%5)%9%6\n"
    "where b.VENCIMENTO >= :INICIAL and b.VENCIMENTO < :FINAL%8\n"
    "order by b.VENCIMENTO, p.NOME_RAZAO, b.REFERENCIAL");

// The accounts of the module that belong to the competence or are active.
// Only a condition of the composer may name the person's kinds; Firebird
// sorts every joined row whole, so they are not joined for nothing.
const QString rellan_SQLPessoas = QStringLiteral(
    "\n  left join ROJ_PESSOA_FISICA f on (f.ID_PESSOA_FISICA = p.ID_PESSOA_FISICA)"
    "\n  left join ROJ_PESSOA_JURIDICA j on (j.ID_PESSOA_JURIDICA = p.ID_PESSOA_JURIDICA)");

// The order by CONTA is needed by Contas, which drops repeated codes by looking only at the last
// one it kept. An account described differently in two rows survives the distinct twice.
const QString rellan_SQLContas = QStringLiteral(
    "select distinct CONTA, DESCRICAO from ZEQ_PLANO_CONTAS\n"
    "where MODULO = :MODULO and (COMPETENCIA = :COMPETENCIA or ATIVA = 'S')\n"
    "order by CONTA");

} // namespace

// Names the dataset and also ties the printed fields to it: Relatorio uses it both for the field
// components and when it hands FLinhas to the report.
const QString TrelLancamentos::Nome = QStringLiteral("QLancamentos");

// The columns are fixed here once and Abrir only empties and refills them. PARCELA is text because
// it holds a phrase such as "3 de 12", not the bare number.
TrelLancamentos::TrelLancamentos(const QString &modulo)
    : FModulo(modulo)
    , FLinhas(Nome)
{
    CriarLinhas(FLinhas, {{QStringLiteral("REFERENCIAL"), QMetaType::Int},
                          {QStringLiteral("PARCELA"), QMetaType::QString},
                          {QStringLiteral("VALOR"), QMetaType::Double},
                          {QStringLiteral("VENCIMENTO"), QMetaType::QDate},
                          {QStringLiteral("NOME"), QMetaType::QString},
                          {QStringLiteral("NR_GUIA"), QMetaType::Int},
                          {QStringLiteral("DATA_PAGTO"), QMetaType::QDate},
                          {QStringLiteral("VLR_PAGO"), QMetaType::Double}});
}

// Destroying the report held by FRelatorio needs the complete TRelatorioLayout type, which is
// included here.
TrelLancamentos::~TrelLancamentos() = default;

// Gives each account code once with a trimmed description, in code order; the list is empty when
// the module has no account for the competence and no active one.
QList<std::pair<int, QString>> TrelLancamentos::Contas(const QString &modulo, const QString &competencia)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(rellan_SQLContas);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();
    QList<std::pair<int, QString>> contas;
    // Rows 10 "A", 10 "B", 11 "C" give 10 "A" and 11 "C": the first description read for a code
    // wins.
    while (consulta.Proximo())
        if (contas.isEmpty() || contas.last().first != consulta.Valor(0).toInt())
            contas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed()});
    return contas;
}

// Returns false when no instalment matches, the case MensagemVazio words for the user. A reversed
// period is refused before anything is cleared, so the earlier rows and report survive the
// refusal; a period of a single day is accepted.
bool TrelLancamentos::Abrir(const TFiltroLancamentos &filtro)
{
    if (filtro.Final < filtro.Inicial)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("A data inicial não pode ser maior que a data final."));
    // The previous report was given a pointer to FLinhas, so it goes before the rows under it are
    // emptied.
    FRelatorio.reset();
    FLinhas.Esvaziar();
    const TDicInfo tabelas = DicCamposLink(FModulo);
    // An empty account list means every account: no movements are joined and the instalment's own
    // value is listed.
    const bool porConta = !filtro.Contas.isEmpty();
    QString condicoes;
    if (porConta)
        condicoes += QStringLiteral("\n  and m.CONTA in ") + ListaVinculada(QStringLiteral("C"), int(filtro.Contas.size()));
    // The test on car.STATUS also drops instalments without a matching carnê, since a null status
    // never satisfies "not in"; without this switch the left join keeps them.
    if (filtro.ApenasEmAberto)
        condicoes += QStringLiteral("\n  and b.STATUS in (0, 1, 3, 7) and car.STATUS not in (4, 5, 6)");
    const bool comCondicao = !filtro.Condicao.trimmed().isEmpty();
    // The parentheses keep an "or" inside the composed condition from escaping the period and
    // account tests: "x or y" must stay a single term after the "and".
    if (comCondicao)
        condicoes += QStringLiteral("\n  and (") + filtro.Condicao + u')';
    // All nine pieces go in through one arg call, which replaces the markers in a single pass.
    // Chained calls would also rewrite a %1 that came in with the condition, for example inside a
    // like pattern.
    const QString sql =
        rellan_SQL.arg(tabelas.Tabela_Carnes, tabelas.Tabela_Parcelas, tabelas.Tabela_Dados, tabelas.Campo_Dados_Ref,
                       tabelas.Pessoa,
                       porConta ? QStringLiteral("\n  join ") + tabelas.Tabela_Movimentos +
                                      QStringLiteral(" m on (m.REFERENCIAL_CARNE = b.REFERENCIAL_CARNE)")
                                : QString(),
                       porConta ? QStringLiteral(",\n  m.VALOR as MOV_VALOR, (select sum(y.VALOR) from ") +
                                      tabelas.Tabela_Movimentos +
                                      QStringLiteral(" y where y.REFERENCIAL_CARNE = b.REFERENCIAL_CARNE) as TOTAL_MOV")
                                : QString(),
                       condicoes, comCondicao ? rellan_SQLPessoas : QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("INICIAL"), Inicio(filtro.Inicial));
    // The statement compares with "<", so FINAL has to be the start of the day after the last one
    // for due times during that last day to count.
    consulta.Vincular(QStringLiteral("FINAL"), FimExclusivo(filtro.Final));
    // The prefix C and the number of values must match the placeholders ListaVinculada wrote into
    // the condition.
    VincularLista(consulta, QStringLiteral("C"), Valores(filtro.Contas));
    consulta.Executar();
    while (consulta.Proximo()) {
        const double valorParcela = Dinheiro(consulta.Valor(3));
        double valor = valorParcela;
        // Columns 9 and 10 exist only when accounts were chosen, as they are appended after the
        // nine fixed ones. The join gives one row per chosen movement, so an instalment appears
        // once for each.
        if (porConta) {
            // The instalment's share of the account: the movement in the
            // proportion the instalment bears to the carnê's movements.
            const double movimento = Dinheiro(consulta.Valor(9));
            const double total = Dinheiro(consulta.Valor(10));
            // With a movement of 30, an instalment of 25 and carnê movements of 100 in all, the
            // share is 30 * 25 / 100 = 7.50. The total covers all the carnê's accounts, not just
            // the chosen ones; when it is 0 the movement is taken whole to avoid the division.
            valor = total != 0 ? RoundDec(movimento * valorParcela / total, 2) : movimento;
        }
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("REFERENCIAL"), consulta.Valor(0).toInt());
        // The second number is the highest PARCELA in the carnê, not a count of its rows.
        FLinhas.DefinirValor(QStringLiteral("PARCELA"), consulta.Valor(1).toString() + QStringLiteral(" de ") +
                                                            consulta.Valor(2).toString());
        FLinhas.DefinirValor(QStringLiteral("VALOR"), valor);
        FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), consulta.Valor(4).toDateTime().date());
        FLinhas.DefinirValor(QStringLiteral("NOME"), consulta.Valor(5).toString().trimmed());
        FLinhas.DefinirValor(QStringLiteral("NR_GUIA"), consulta.Valor(6).toInt());
        // An unpaid instalment leaves the date unset, so no payment date is stored for it.
        if (!consulta.Valor(7).isNull())
            FLinhas.DefinirValor(QStringLiteral("DATA_PAGTO"), consulta.Valor(7).toDateTime().date());
        FLinhas.DefinirValor(QStringLiteral("VLR_PAGO"), Dinheiro(consulta.Valor(8)));
        FLinhas.Gravar();
    }
    FLinhas.Primeiro();
    return FLinhas.Quantidade() > 0;
}

// The prefixes are the aliases of rellan_SQL, so renaming one there breaks the conditions composed
// here. F and J are joined only when Abrir receives a condition, which is enough because nothing
// else names them.
void TrelLancamentos::DeclararFiltro(TConstrutorDeFiltro &filtro) const
{
    filtro.LimpaCampos();
    filtro.SetMode(TConstrutorDeFiltro::moSQL);
    // The registration field differs by module, so its name comes from the dictionary, under the
    // alias of the module's data table.
    const QString identificador = QStringLiteral("A.") + DicCamposLink(FModulo).Campo_Ident;
    filtro.AddCampos(QStringLiteral("CAR.REFERENCIAL"), QStringLiteral("Referencial do Carnê"), u'N', 10, 0, {}, {});
    filtro.AddCampos(QStringLiteral("B.PARCELA"), QStringLiteral("N° da Parcela"), u'N', 10, 0, {}, {});
    filtro.AddCampos(QStringLiteral("B.VENCIMENTO"), QStringLiteral("Vencimento da Parcela"), u'D', 10, 0, {}, {});
    filtro.AddCampos(QStringLiteral("P.NOME_RAZAO"), QStringLiteral("Nome Razão"), u'C', 100, 0, {}, {});
    filtro.AddCampos(QStringLiteral("B.DATA_PAGTO"), QStringLiteral("Data de Pagamento da Parcela"), u'D', 10, 0, {}, {});
    filtro.AddCampos(QStringLiteral("B.VLR_PAGO"), QStringLiteral("Valor Pago da Parcela"), u'N', 10, 2, {}, {});
    filtro.AddCampos(identificador, QStringLiteral("Inscrição"), u'C', 20, 0, {}, {});
    filtro.AddCampos(QStringLiteral("F.CPF"), QStringLiteral("CPF"), u'C', 11, 0, {}, {});
    filtro.AddCampos(QStringLiteral("J.CNPJ"), QStringLiteral("CNPJ"), u'C', 14, 0, {}, {});
}

QString TrelLancamentos::MensagemVazio(const TFiltroLancamentos &filtro)
{
    return QStringLiteral("Não localizado lançamento") +
           (filtro.ApenasEmAberto ? QStringLiteral(" em aberto") : QString()) +
           QStringLiteral(" para este período e tipo de Guia !");
}

// Heading for the chosen accounts: none prints as all, several as codes, such as "Código: 12,15",
// and a single one as its description.
QString TrelLancamentos::DescricaoContas(const QList<int> &contas) const
{
    if (contas.isEmpty())
        return QStringLiteral("Código: <Todas>");
    if (contas.size() > 1) {
        QStringList codigos;
        for (int conta : contas)
            codigos.append(QString::number(conta));
        return QStringLiteral("Código: ") + codigos.join(u',');
    }
    // The max reduces the account's rows, possibly one per competence, to a single description.
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select max(DESCRICAO) from ZEQ_PLANO_CONTAS where MODULO = :M and CONTA = :C"),
                         {{QStringLiteral("M"), FModulo}, {QStringLiteral("C"), contas.first()}})
        .toString()
        .trimmed();
}

QString TrelLancamentos::Titulo(bool apenasEmAberto)
{
    return QStringLiteral("Relatório de Lançamentos ") + (apenasEmAberto ? QStringLiteral(" (Em aberto) ") : QString());
}

// The returned report belongs to this object and lasts until the next Abrir or Relatorio. Dates
// and accounts in the heading come from filtro, while the rows come from the last Abrir.
TRelatorioLayout &TrelLancamentos::Relatorio(const TFiltroLancamentos &filtro, const QString &usuario)
{
    // Starting from an empty layout keeps a second call from adding the bands twice.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo(filtro.ApenasEmAberto);
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const QString q = Nome;

    // This reference points into FLayout, so the detail band is built apart and appended only once
    // the heading is finished; adding a band earlier could move the one referred to.
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 3 * Linha + 2);
    cabecalho.Componentes.append(Texto(DescricaoContas(filtro.Contas), QRectF(0, 0, 190, Linha), true));
    cabecalho.Componentes.append(Texto(QStringLiteral("Data Inicial: ") + filtro.Inicial.toString(QStringLiteral("dd/MM/yyyy")) +
                                           QStringLiteral(" - Data Final: ") +
                                           filtro.Final.toString(QStringLiteral("dd/MM/yyyy")),
                                       QRectF(0, Linha, 190, Linha)));
    struct TColuna { const char *Titulo; const char *Campo; double X; double Largura; bool Direita; };
    // "Nr. Ref" prints the instalment's own number and "Nr. Acordo" the carnê's. Each X starts
    // just past the previous column's end (0 + 58, then 59), so widening one means shifting those
    // after it.
    const QList<TColuna> colunas{{"Nome", "NOME", 0, 58, false},          {"Nr. Ref", "NR_GUIA", 59, 16, true},
                                 {"Nr. Acordo", "REFERENCIAL", 76, 18, true}, {"Parcela", "PARCELA", 96, 18, false},
                                 {"Valor", "VALOR", 115, 20, true},        {"Vencimento", "VENCIMENTO", 137, 18, false},
                                 {"Valor Pago", "VLR_PAGO", 156, 18, true}, {"Pago em", "DATA_PAGTO", 176, 18, false}};
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        const Qt::Alignment alinhamento = c.Direita ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Titulo), caixa.translated(0, 2 * Linha), true, alinhamento));
        const QString campo = QString::fromLatin1(c.Campo);
        // Moeda takes no alignment, so for the two money columns Direita affects only the heading.
        const bool dinheiro = campo == QLatin1String("VALOR") || campo == QLatin1String("VLR_PAGO");
        detalhe.Componentes.append(dinheiro ? Moeda(q, campo, caixa) : Campo(q, campo, caixa, alinhamento));
    }
    cabecalho.Componentes.append(Regua(3 * Linha + 1, 190));
    FLayout.Bandas.append(detalhe);

    // Rounding to cents after each addition stops binary fractions from piling up over a long
    // list.
    double total = 0, pago = 0;
    for (int i = 0; i < FLinhas.Quantidade(); ++i) {
        FLinhas.IrPara(i);
        total = RoundDec(total + FLinhas.Valor(QStringLiteral("VALOR")).toDouble(), 2);
        pago = RoundDec(pago + FLinhas.Valor(QStringLiteral("VLR_PAGO")).toDouble(), 2);
    }
    // The summing loop moved the dataset's cursor to the last row, so it is put back before the
    // report uses it.
    FLinhas.Primeiro();
    TBandaLayout resumo = NovaBanda(TTipoBanda::Sumario, QStringLiteral("Totais"), 2 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 190));
    resumo.Componentes.append(Texto(QStringLiteral("Total Lançado: ") + TextoMoeda(total), QRectF(60, 1, 60, Linha), true));
    resumo.Componentes.append(Texto(QStringLiteral("Total Pago: ") + TextoMoeda(pago), QRectF(125, 1, 65, Linha), true));
    FLayout.Bandas.append(resumo);

    // The issuing user on every page, above the base's footer.
    TBandaLayout emitido = NovaBanda(TTipoBanda::RodapePagina, QStringLiteral("Emitido"), Linha);
    emitido.Componentes.append(Texto(QStringLiteral("Emitido por: ") + usuario, QRectF(0, 0, 120, Linha)));
    FLayout.Bandas.append(emitido);

    // The frame takes FBase, so the title and print options have to be set by now, and it joins
    // the layout before the report is built from it.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(q, &FLinhas);
    return *FRelatorio;
}
