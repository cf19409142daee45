/*
 * Reports the value amendments of the debts under one inscription, with a running balance for each
 * debt. Gerar validates the inscription, reads the amendments sorted by debt and date, and writes
 * a header row, one row per amendment and a closing balance row for each debt. It then calls
 * Montar, which gives each kind of row its own band and prints the inscription and debtor once per
 * column heading. FLinhas holds the rows that the finished report reads, so it must stay in place
 * as long as the report is used.
 */
#include "RelAditamento.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "LinhasRelatorio.h"
#include "RelatorioLayout.h"

#include <tuple>

namespace {

using namespace BandasLayout;

// Links the layout's fields to the rows: the name used by Campo and Moeda must be the one given to
// AdicionarDados.
const QString adit_Linhas = QStringLiteral("Qu_Aditamentos");

// Stored in TIPO by Gerar and matched to a band in Montar, so a number changed here applies to
// both.
enum adit_Tipo { adit_Divida = 1, adit_Aditamento = 2, adit_Saldo = 3 };

} // namespace

// Trimmed once here, so the query, the title and the heading all use the same text.
TRelAditamento::TRelAditamento(const QString &inscricao)
    : FInscricao(inscricao.trimmed())
{
}

// Placed here because the header only declares TRelatorioLayout, whose full definition unique_ptr
// needs for deletion.
TRelAditamento::~TRelAditamento() = default;

TRelatorioLayout &TRelAditamento::Relatorio()
{
    // Valid after Gerar has completed; before that FRelatorio is null.
    return *FRelatorio;
}

void TRelAditamento::Validar(const QString &inscricao)
{
    // Trims for itself, since a caller may pass text straight from an input field; blanks alone
    // are refused like an empty value.
    if (inscricao.trimmed().isEmpty())
        throw ERecusa(QStringLiteral("Atenção!"), QStringLiteral("Você tem que informar um número de Inscrição válido."));
}

QString TRelAditamento::Titulo(const QString &inscricao)
{
    return QStringLiteral("Relação de Aditamento para a Inscrição ") + inscricao;
}

void TRelAditamento::Gerar()
{
    Validar(FInscricao);
    FLinhas = NovasLinhas(adit_Linhas, {{QStringLiteral("TIPO"), QMetaType::Int},
                                        {QStringLiteral("REFDIVIDA"), QMetaType::Int},
                                        {QStringLiteral("ANODIVIDA"), QMetaType::QString},
                                        {QStringLiteral("TRIBUTO"), QMetaType::QString},
                                        {QStringLiteral("VALOR_INICIAL"), QMetaType::Double},
                                        {QStringLiteral("XDATA"), QMetaType::QDate},
                                        {QStringLiteral("PROCESSO"), QMetaType::QString},
                                        {QStringLiteral("HISTORICO"), QMetaType::QString},
                                        {QStringLiteral("ACRESCIMO"), QMetaType::Double},
                                        {QStringLiteral("DECRESCIMO"), QMetaType::Double},
                                        {QStringLiteral("SALDO"), QMetaType::Double}});
    TConsulta consulta(AliasPadrao);
    // The inner join to the amendments drops debts that have none. Sorting by D000 keeps a debt's
    // rows together, as the grouping below requires; ID_ADITAMENTO settles the order of amendments
    // on the same date. A launch type other than 0 or 1 gives zero in both columns, so it prints
    // without changing the balance.
    consulta.Preparar(QStringLiteral(
        "select a.D000, a.D004, a.D009, cast(t.DESCRICAO as varchar(35)), cast(pe.NOME_RAZAO as varchar(100)),"
        " b.DT_LANCAMENTO, b.PROCESSO_NUMERO, b.PROCESSO_ANO, b.OBS,"
        " case when b.TIPO_LANCAMENTO = 0 then b.VALOR else 0 end as ACRESCIMO,"
        " case when b.TIPO_LANCAMENTO = 1 then b.VALOR else 0 end as DECRESCIMO"
        " from KOLT_LDIVIDA a join KOLT_DETALHE_ADITAMENTOS b on (b.REF_LDIVIDA = a.D000)"
        " left join ZEQ_TRIBUTOS t on (t.TRIBUTO = a.D020)"
        " left join ROJ_PESSOA pe on (pe.ID_PESSOA = a.D011)"
        " where a.D019 = :INSCRICAO and b.ESTORNO = 'N' order by a.D000, b.DT_LANCAMENTO, b.ID_ADITAMENTO"));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FInscricao);
    consulta.Executar();
    int divida = 0;
    double saldo = 0;
    bool primeira = true;
    // Writes the closing row from the captured debt and balance, so it must run before either is
    // overwritten for the next debt.
    const auto fechar = [&] {
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), adit_Saldo}, {QStringLiteral("REFDIVIDA"), divida},
                               {QStringLiteral("SALDO"), saldo}});
    };
    while (consulta.Proximo()) {
        const int ref = consulta.Valor(0).toInt();
        // The flag decides the first row because divida starts at 0, which could equal a real
        // D000.
        if (primeira || ref != divida) {
            if (!primeira)
                fechar();
            divida = ref;
            // Each debt starts again from its own initial value, so nothing carries over from the
            // previous debt. For an initial 1000.00 with an increase of 200.00 and a decrease of
            // 50.00, the balance goes to 1200.00 and then to 1150.00.
            saldo = ValorLido(consulta.Valor(2));
            // Overwritten at each new debt, so the heading shows the name found on the last one
            // read.
            FDevedor = consulta.Valor(4).toString().trimmed();
            GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), adit_Divida},
                                   {QStringLiteral("REFDIVIDA"), ref},
                                   {QStringLiteral("ANODIVIDA"), consulta.Valor(1).toString().trimmed()},
                                   {QStringLiteral("TRIBUTO"), consulta.Valor(3).toString().trimmed()},
                                   {QStringLiteral("VALOR_INICIAL"), saldo}});
            primeira = false;
        }
        const double acrescimo = ValorLido(consulta.Valor(9));
        const double decrescimo = ValorLido(consulta.Valor(10));
        // This is the signed effect of one amendment, and it is what its own row shows under
        // SALDO: 200.00 and -50.00 in the example above. The accumulated balance appears on the
        // closing row alone.
        const double diferenca = RoundDec(acrescimo - decrescimo, 2);
        saldo = RoundDec(saldo + diferenca, 2);
        GravarLinha(*FLinhas, {{QStringLiteral("TIPO"), adit_Aditamento},
                               {QStringLiteral("REFDIVIDA"), ref},
                               {QStringLiteral("XDATA"), consulta.Valor(5).toDate()},
                               {QStringLiteral("PROCESSO"), consulta.Valor(6).toString().trimmed() + u'/' +
                                                                consulta.Valor(7).toString().trimmed()},
                               {QStringLiteral("HISTORICO"), consulta.Valor(8).toString().simplified()},
                               {QStringLiteral("ACRESCIMO"), acrescimo},
                               {QStringLiteral("DECRESCIMO"), decrescimo},
                               {QStringLiteral("SALDO"), diferenca}});
    }
    // The last debt has no following row to close it. When the query returns nothing, no row is
    // written, and Montar still builds the page with its heading.
    if (!primeira)
        fechar();
    FLinhas->Primeiro();
    Montar();
}

void TRelAditamento::Montar()
{
    // Discards the bands of an earlier run before new ones are added.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo(FInscricao);
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    TConjuntoDados *linhas = FLinhas.get();
    const auto banda = [linhas](int tipo, const QString &nome, double altura) {
        return BandaDoTipo(linhas, tipo, nome, altura);
    };
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;

    // The inscription and the name are fixed text rather than fields, because they belong to the
    // whole report and aren't stored in the rows.
    TBandaLayout pessoa = NovaBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Inscricao"), Linha + 2);
    pessoa.Componentes.append(Texto(QStringLiteral("Inscricao:"), QRectF(0, 0, 18, Linha), true));
    pessoa.Componentes.append(Texto(FInscricao, QRectF(19, 0, 50, Linha)));
    pessoa.Componentes.append(Texto(QStringLiteral("Contribuinte:"), QRectF(75, 0, 22, Linha), true));
    pessoa.Componentes.append(Texto(FDevedor, QRectF(98, 0, 170, Linha)));
    FLayout.Bandas.append(pessoa);

    TBandaLayout cabecalho = banda(adit_Divida, QStringLiteral("Divida"), 2 * Linha + 3);
    // Holds the debt's header together with the first amendment, so it isn't left alone at the
    // foot of a page.
    cabecalho.Banda.ManterComProxima = true;
    const QList<std::tuple<const char *, const char *, double, double>> dados{
        {"Divida:", "REFDIVIDA", 0, 20}, {"Ano:", "ANODIVIDA", 45, 14}, {"Tributo:", "TRIBUTO", 75, 70}};
    // Each label is 14 wide and its field starts 15 after it: "Ano:" stands at 45 and its value
    // runs from 60 to 74, just short of "Tributo:" at 75. Widening a field means moving the next
    // pair.
    for (const auto &[rotulo, campo, x, largura] : dados) {
        cabecalho.Componentes.append(Texto(QString::fromUtf8(rotulo), QRectF(x, 1, 14, Linha), true));
        cabecalho.Componentes.append(Campo(adit_Linhas, QString::fromLatin1(campo), QRectF(x + 15, 1, largura, Linha)));
    }
    cabecalho.Componentes.append(Texto(QStringLiteral("Valor Inicial:"), QRectF(180, 1, 24, Linha), true));
    cabecalho.Componentes.append(Moeda(adit_Linhas, QStringLiteral("VALOR_INICIAL"), QRectF(205, 1, 30, Linha)));
    struct TColuna { const char *Campo; const char *Rotulo; double X; double Largura; bool Dinheiro; };
    // Titles and values are both placed from this table. The last column ends at 237 + 40 = 277,
    // which is also the length of the rule above the balance.
    const QList<TColuna> colunas{{"XDATA", "Data", 0, 20, false},          {"PROCESSO", "Processo", 21, 24, false},
                                 {"HISTORICO", "Historico", 46, 120, false}, {"ACRESCIMO", "Acrescimos", 167, 34, true},
                                 {"DECRESCIMO", "Decrescimos", 202, 34, true}, {"SALDO", "Saldo Aditado", 237, 40, true}};
    TBandaLayout aditamento = banda(adit_Aditamento, QStringLiteral("Aditamento"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        // The titles go in the debt's header band, one line lower than its data, so they appear
        // again for each debt.
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), caixa.translated(0, Linha + 2), true,
                                           c.Dinheiro ? direita : Qt::AlignLeft | Qt::AlignVCenter));
        aditamento.Componentes.append(c.Dinheiro ? Moeda(adit_Linhas, QString::fromLatin1(c.Campo), caixa)
                                                 : Campo(adit_Linhas, QString::fromLatin1(c.Campo), caixa));
    }
    TBandaLayout saldo = banda(adit_Saldo, QStringLiteral("Saldo"), Linha + 3);
    saldo.Componentes.append(Regua(0.5, 277));
    saldo.Componentes.append(Texto(QStringLiteral("Saldo Aditado:"), QRectF(202, 1, 34, Linha), true, direita));
    // Reads the same SALDO field as the amendment rows and has the same position, so the debt's
    // final balance stands under the individual differences.
    TComponenteLayout valor = Moeda(adit_Linhas, QStringLiteral("SALDO"), QRectF(237, 1, 40, Linha));
    valor.Negrito = true;
    saldo.Componentes.append(valor);
    FLayout.Bandas.append(cabecalho);
    FLayout.Bandas.append(aditamento);
    FLayout.Bandas.append(saldo);
    // Only the amendments print: no count of rows.
    FBase.lblqregcount.Enabled = false;
    // Set before the frame is added, since AdicionarMolduraPadrao is given FBase.
    FBase.lblqreg.Enabled = false;
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // FLinhas keeps ownership; the report only receives a pointer to the rows.
    FRelatorio->AdicionarDados(adit_Linhas, FLinhas.get());
}
