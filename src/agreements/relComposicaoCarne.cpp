/*
 * Loads the movements, debts and instalment summary of a carnê and lays them out as one printable
 * report. The constructor does all the work: AbrirConsultas fills the data sets, then Montar
 * describes the bands and registers the sets under the names the bands refer to. The movements are
 * the master rows; the debts and the summary are sub-details held back until UltimoMovimento says
 * the master is on its last row. The report is given pointers to this object's data sets and the
 * bands hold a lambda on the object, so it has to outlive any use of the report.
 */
#include "relComposicaoCarne.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "JanelasImpressao.h"
#include "PaginasPreparadas.h"
#include "RelatorioAcordo.h"
#include "TabelasModulo.h"

namespace {

using namespace RelAcordo;

// These names tie bands to data: the same constant goes into Banda.Dados, into the field
// components and into AdicionarDados. A name changed in one place alone would leave a band without
// its rows.
const QString relcomp_Composicao = QStringLiteral("qryComposicao");
const QString relcomp_Dividas = QStringLiteral("qryDividas");
const QString relcomp_Acordo = QStringLiteral("qryAcordo");
const QString relcomp_Secoes = QStringLiteral("Secoes");
// Used twice, as the MODULO filter of the chart of accounts and as the module when the account
// kind is looked up, so both read the same chart.
const QString relcomp_Modulo = QStringLiteral("KOLT");

// The left join keeps a movement whose account is not in the chart of this module. Such a row
// still prints its account and value, with TIPO, NOME, DESCRICAO and VARIAVEL null.
const QString relcomp_SQLComposicao = QStringLiteral(
    "select a.CONTA, a.VALOR, b.TIPO, b.NOME, b.DESCRICAO, b.VARIAVEL\n"
    "from KOLT_MOVIMENTOS a\n"
    "  left join ZEQ_PLANO_CONTAS b on (b.CONTA = a.CONTA and b.MODULO = :MODULO)\n"
    "where a.REFERENCIAL_CARNE = :REFCARNE\n"
    "order by a.CONTA");

// The agreement's debts: those of its history and those pointing to it.
const QString relcomp_SQLDividas = QStringLiteral(
    "select d.D019, d.D000, d.D004,\n"
    "  (select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as TRIBUTO,\n"
    "  d.D001, d.D009, d.D010, h.REF_ACORDO as D012, p.NOME_RAZAO\n"
    "from KOLT_ACORDOS_HISTORICO h\n"
    "  join KOLT_LDIVIDA d on (d.D000 = h.REF_DIVIDA)\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011)\n"
    "where h.REF_ACORDO = :ACORDO\n"
    "union\n"
    "select d.D019, d.D000, d.D004,\n"
    "  (select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001),\n"
    "  d.D001, d.D009, d.D010, d.D012, p.NOME_RAZAO\n"
    "from KOLT_LDIVIDA d\n"
    "  left join ROJ_PESSOA p on (p.ID_PESSOA = d.D011)\n"
    "where d.D012 = :ACORDO\n"
    "order by 2");

// One row per distinct instalment value, lowest instalment first. With instalment 1 at 150.00 and
// 2 to 12 at 100.00 it gives two rows: 1 to 1 at 150.00, then 2 to 12 at 100.00.
const QString relcomp_SQLAcordo = QStringLiteral(
    "select min(PARCELA) as MINPARCELA, max(PARCELA) as MAXPARCELA, min(VENCIMENTO) as MINVENCIMENTO,\n"
    "  max(VENCIMENTO) as MAXVENCIMENTO, VALOR\n"
    "from KOLT_PARCELAS where REFERENCIAL_CARNE = :REFCARNE\n"
    "group by VALOR order by 1");

// A null date becomes an invalid QDate, whose text is empty, so a missing due date prints as
// blank.
QString relcomp_Data(const QVariant &valor)
{
    return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// FRelatorio is set at the end of Montar, so a fully constructed object has its report. An error
// in a query leaves the constructor as an exception and no half-built report can be used.
TrelComposicaoCarne::TrelComposicaoCarne(int refCarne, const QString &aviso)
    : FComposicao(relcomp_Composicao), FDividas(relcomp_Dividas), FAcordo(relcomp_Acordo), FSecoes(relcomp_Secoes)
{
    AbrirConsultas(refCarne);
    Montar(refCarne, aviso);
}

// Defined here because the header only forward-declares TRelatorioAcordo, and unique_ptr needs the
// complete type to delete it.
TrelComposicaoCarne::~TrelComposicaoCarne() = default;

// The reference points into this object and dies with it.
TRelatorioLayout &TrelComposicaoCarne::Relatorio()
{
    return *FRelatorio;
}

// The local object lives until the preview call returns, so its data sets are still there while
// the pages are prepared and shown.
void TrelComposicaoCarne::ImprimeComposicaoCarne(int RefCarne, const QString &Aviso)
{
    TrelComposicaoCarne relatorio(RefCarne, Aviso);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

// Movements and summary are read for refCarne itself; the debts alone may be looked up under
// another number. Calculated fields are added before their set is opened, together with the plain
// fields they read.
void TrelComposicaoCarne::AbrirConsultas(int refCarne)
{
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("CONTA"), QMetaType::Int, QStringLiteral("Conta")));
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Valor")));
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("TIPO"), QMetaType::Int, QStringLiteral("Tipo")));
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("DESCRICAO"), QMetaType::QString, QStringLiteral("Descrição")));
    FComposicao.AdicionarCampo(NovoCampo(QStringLiteral("VARIAVEL"), QMetaType::QString, QStringLiteral("Variável")));
    TCampo tipo = NovoCampo(QStringLiteral("Desc_Tipo"), QMetaType::QString, QStringLiteral("Tipo"));
    // TIPO is null when the left join found no account. That gives an empty text instead of a
    // lookup of kind 0, which toInt would make of the null.
    tipo.Calculo = [](const TConjuntoDados &dados) {
        const QVariant codigo = dados.Valor(QStringLiteral("TIPO"));
        return QVariant(codigo.isNull() ? QString() : BuscarDesTipoConta(relcomp_Modulo, codigo.toInt()));
    };
    FComposicao.AdicionarCampo(tipo);
    FComposicao.DefinirConexao(AliasPadrao);
    FComposicao.DefinirSQL(relcomp_SQLComposicao);
    FComposicao.DefinirParametro(QStringLiteral("MODULO"), relcomp_Modulo);
    FComposicao.DefinirParametro(QStringLiteral("REFCARNE"), refCarne);
    FComposicao.Abrir();
    FComposicao.LerTodas();

    // A remade agreement keeps its debts under the first carnê.
    const QVariant anterior = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select CARNE_ANTERIOR from KOLT_CARNES where REFERENCIAL = :REFCARNE"),
        {{QStringLiteral("REFCARNE"), refCarne}});
    // Null, zero or no previous carnê turns into 0 here and keeps refCarne. For example, carnê 500
    // with CARNE_ANTERIOR 320 lists the debts of 320, and with a null it lists those of 500. One
    // step back is taken, not a whole chain.
    const int acordo = anterior.toInt() > 0 ? anterior.toInt() : refCarne;
    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(relcomp_SQLDividas);
    // One parameter feeds both halves of the union. Both give the agreement number as D012, so a
    // debt found in the history and also pointing to the agreement yields two identical rows,
    // which the union merges into one. A column that differed between the halves would print such
    // a debt twice.
    FDividas.DefinirParametro(QStringLiteral("ACORDO"), acordo);
    FDividas.Abrir();
    FDividas.LerTodas();

    // The raw minimum and maximum fields have no label because they are not printed; they feed
    // PARCELAS and VENCIMENTOS below.
    FAcordo.AdicionarCampo(NovoCampo(QStringLiteral("MINPARCELA"), QMetaType::Int, QString()));
    FAcordo.AdicionarCampo(NovoCampo(QStringLiteral("MAXPARCELA"), QMetaType::Int, QString()));
    FAcordo.AdicionarCampo(NovoCampo(QStringLiteral("MINVENCIMENTO"), QMetaType::QDate, QString()));
    FAcordo.AdicionarCampo(NovoCampo(QStringLiteral("MAXVENCIMENTO"), QMetaType::QDate, QString()));
    FAcordo.AdicionarCampo(NovoCampo(QStringLiteral("VALOR"), QMetaType::Double, QString()));
    // "3ª" alone, or "1ª à 12ª" with the first and last due dates.
    TCampo parcelas = NovoCampo(QStringLiteral("PARCELAS"), QMetaType::QString, QStringLiteral("Parcela(s)"));
    parcelas.Calculo = [](const TConjuntoDados &dados) {
        const int menor = dados.Valor(QStringLiteral("MINPARCELA")).toInt();
        const int maior = dados.Valor(QStringLiteral("MAXPARCELA")).toInt();
        if (menor == maior)
            return QVariant(QStringLiteral("%1ª").arg(menor));
        return QVariant(QStringLiteral("%1ª à %2ª").arg(menor).arg(maior));
    };
    FAcordo.AdicionarCampo(parcelas);
    TCampo vencimentos = NovoCampo(QStringLiteral("VENCIMENTOS"), QMetaType::QString, QStringLiteral("Vencimento(s)"));
    // The choice between one date and a range follows the instalment numbers, as in PARCELAS, so
    // both columns agree on being single or a range. Two instalments due on the same day therefore
    // print that day twice.
    vencimentos.Calculo = [](const TConjuntoDados &dados) {
        const QString primeiro = relcomp_Data(dados.Valor(QStringLiteral("MINVENCIMENTO")));
        if (dados.Valor(QStringLiteral("MINPARCELA")).toInt() == dados.Valor(QStringLiteral("MAXPARCELA")).toInt())
            return QVariant(primeiro);
        return QVariant(primeiro + QStringLiteral(" à ") + relcomp_Data(dados.Valor(QStringLiteral("MAXVENCIMENTO"))));
    };
    FAcordo.AdicionarCampo(vencimentos);
    FAcordo.DefinirConexao(AliasPadrao);
    FAcordo.DefinirSQL(relcomp_SQLAcordo);
    // The carnê's own number, not the previous one used for the debts: the summary describes the
    // instalments of the carnê being printed.
    FAcordo.DefinirParametro(QStringLiteral("REFCARNE"), refCarne);
    FAcordo.Abrir();
    FAcordo.LerTodas();

    // One row that carries the section headings under the last movement.
    CriarLinhaUnica(FSecoes);
}

// Asked while the report runs, through the lambda in Montar, so the answer follows the current row
// of FComposicao.
bool TrelComposicaoCarne::UltimoMovimento() const
{
    return NaUltimaLinha(FComposicao);
}

// Bands are added in printing order. Each one is filled before the next is added, so no reference
// from AdicionarBanda is used after the band list has grown.
void TrelComposicaoCarne::Montar(int refCarne, const QString &aviso)
{
    FBase.ReportTitle = QStringLiteral("Composição do Carne");
    FBase.Pagina.setMargins(QMarginsF(10, 10, 10, 10));
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the margins are set and the printing options applied, because paintRect
    // leaves out the margins. On a portrait A4 page with these margins it is 210 - 20 = 190 mm,
    // which leaves 190 - 166 = 24 mm for the Valor column.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    // Captures this, so the bands stay bound to this very object; that is one reason why it must
    // not be copied.
    const auto aposUltimo = [this] { return UltimoMovimento(); };

    TBandaLayout &acordo = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Acordo"), 2 * Linha + 2);
    acordo.Componentes.append(Texto(QStringLiteral("Acordo:"), QRectF(0, 0, 14, Linha), true));
    acordo.Componentes.append(Texto(QString::number(refCarne), QRectF(14, 0, 30, Linha)));
    acordo.Componentes.append(Texto(QStringLiteral("Aviso:"), QRectF(46, 0, 12, Linha), true));
    acordo.Componentes.append(Texto(aviso, QRectF(58, 0, 40, Linha)));
    acordo.Componentes.append(Texto(QStringLiteral("Composição do Carnê"), QRectF(0, Linha + 1, largura, Linha), true,
                                    Qt::AlignHCenter | Qt::AlignVCenter));

    // The movements' column titles, once and again on every page.
    TBandaLayout &titulos =
        FLayout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("qrgrpComposicao"), Linha + 1);
    titulos.Banda.RepetirEmCadaPagina = true;
    // A constant key never changes from row to row, so all movements form a single group and no
    // group break occurs between them.
    titulos.Banda.ChaveGrupo = [] { return QVariant(1); };
    // Positions and widths have to match the fields of the Movimento band below, or titles and
    // values drift apart. Columns are 1 mm apart: Tipo ends at 30 and Conta starts at 31.
    const QList<std::pair<QString, QRectF>> colunas = {
        {QStringLiteral("Tipo"), QRectF(0, 0, 30, Linha)},        {QStringLiteral("Conta"), QRectF(31, 0, 14, Linha)},
        {QStringLiteral("Nome"), QRectF(46, 0, 30, Linha)},       {QStringLiteral("Descrição"), QRectF(77, 0, 65, Linha)},
        {QStringLiteral("Variável"), QRectF(143, 0, 22, Linha)},
    };
    for (const auto &[titulo, caixa] : colunas)
        titulos.Componentes.append(Texto(titulo, caixa, true));
    titulos.Componentes.append(Texto(QStringLiteral("Valor"), QRectF(166, 0, largura - 166, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    titulos.Componentes.append(Regua(Linha + 0.5, largura));

    // The master band: it runs over the movements, and the sub-detail bands that follow hang from
    // its rows.
    TBandaLayout &movimento = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Movimento"), Linha);
    movimento.Banda.Dados = relcomp_Composicao;
    movimento.Componentes.append(Campo(relcomp_Composicao, QStringLiteral("Desc_Tipo"), QRectF(0, 0, 30, Linha)));
    movimento.Componentes.append(Campo(relcomp_Composicao, QStringLiteral("CONTA"), QRectF(31, 0, 14, Linha)));
    movimento.Componentes.append(Campo(relcomp_Composicao, QStringLiteral("NOME"), QRectF(46, 0, 30, Linha)));
    movimento.Componentes.append(Campo(relcomp_Composicao, QStringLiteral("DESCRICAO"), QRectF(77, 0, 65, Linha)));
    movimento.Componentes.append(Campo(relcomp_Composicao, QStringLiteral("VARIAVEL"), QRectF(143, 0, 22, Linha)));
    movimento.Componentes.append(Moeda(relcomp_Composicao, QStringLiteral("VALOR"), QRectF(166, 0, largura - 166, Linha)));

    // Under the last movement: the debts, then the summary.
    TBandaLayout &cabDividas =
        FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("CabecalhoDividas"), 2 * Linha + 4);
    // The single row of Secoes makes the heading print once, whatever the number of debts. The
    // condition picks the movement: with five movements it is false under the first four and true
    // under the fifth.
    cabDividas.Banda.Dados = relcomp_Secoes;
    cabDividas.Banda.Condicao = aposUltimo;
    cabDividas.Componentes.append(Texto(QStringLiteral("Dívidas do Acordo"), QRectF(0, 2, largura, Linha), true,
                                        Qt::AlignHCenter | Qt::AlignVCenter));
    // The heading text ends at Linha + 2, so the column titles start 1 mm below it and end 1 mm
    // before the band does. The summary heading reuses this offset and has the same height.
    const double y = Linha + 3;
    const QList<std::pair<QString, QRectF>> colunasDividas = {
        {QStringLiteral("Devedor"), QRectF(0, y, 52, Linha)},   {QStringLiteral("Inscrição"), QRectF(53, y, 26, Linha)},
        {QStringLiteral("Ref. Divida"), QRectF(80, y, 18, Linha)}, {QStringLiteral("Ano"), QRectF(99, y, 10, Linha)},
        {QStringLiteral("Tributo"), QRectF(110, y, 30, Linha)}, {QStringLiteral("Módulo"), QRectF(141, y, 11, Linha)},
    };
    for (const auto &[titulo, caixa] : colunasDividas)
        cabDividas.Componentes.append(Texto(titulo, caixa, true));
    cabDividas.Componentes.append(Texto(QStringLiteral("Valor Inicial"), QRectF(152, y, 18, Linha), true, Qt::AlignRight | Qt::AlignVCenter));
    cabDividas.Componentes.append(
        Texto(QStringLiteral("Valor Atual"), QRectF(171, y, largura - 171, Linha), true, Qt::AlignRight | Qt::AlignVCenter));

    // Runs through all debts of FDividas under the last movement; its boxes repeat the x positions
    // of colunasDividas without the y offset.
    TBandaLayout &divida = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("qrsbdtlDividas1"), Linha);
    divida.Banda.Dados = relcomp_Dividas;
    divida.Banda.Condicao = aposUltimo;
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("NOME_RAZAO"), QRectF(0, 0, 52, Linha)));
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("D019"), QRectF(53, 0, 26, Linha)));
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("D000"), QRectF(80, 0, 18, Linha)));
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("D004"), QRectF(99, 0, 10, Linha)));
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("TRIBUTO"), QRectF(110, 0, 30, Linha)));
    divida.Componentes.append(Campo(relcomp_Dividas, QStringLiteral("D001"), QRectF(141, 0, 11, Linha)));
    divida.Componentes.append(Moeda(relcomp_Dividas, QStringLiteral("D009"), QRectF(152, 0, 18, Linha)));
    divida.Componentes.append(Moeda(relcomp_Dividas, QStringLiteral("D010"), QRectF(171, 0, largura - 171, Linha)));

    TBandaLayout &cabResumo =
        FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("CabecalhoResumo"), 2 * Linha + 4);
    cabResumo.Banda.Dados = relcomp_Secoes;
    cabResumo.Banda.Condicao = aposUltimo;
    cabResumo.Componentes.append(Texto(QStringLiteral("Resumo do Acordo"), QRectF(0, 2, largura, Linha), true,
                                       Qt::AlignHCenter | Qt::AlignVCenter));
    cabResumo.Componentes.append(Texto(QStringLiteral("Parcela(s)"), QRectF(0, y, 30, Linha), true));
    cabResumo.Componentes.append(Texto(QStringLiteral("Vencimento(s)"), QRectF(32, y, 50, Linha), true));
    cabResumo.Componentes.append(Texto(QStringLiteral("Valor"), QRectF(84, y, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));

    // One line per row of FAcordo, that is per distinct instalment value, using the two calculated
    // texts instead of the raw minimum and maximum.
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("qrsbdtlAcordos1"), Linha);
    resumo.Banda.Dados = relcomp_Acordo;
    resumo.Banda.Condicao = aposUltimo;
    resumo.Componentes.append(Campo(relcomp_Acordo, QStringLiteral("PARCELAS"), QRectF(0, 0, 30, Linha)));
    resumo.Componentes.append(Campo(relcomp_Acordo, QStringLiteral("VENCIMENTOS"), QRectF(32, 0, 50, Linha)));
    resumo.Componentes.append(Moeda(relcomp_Acordo, QStringLiteral("VALOR"), QRectF(84, 0, 30, Linha)));

    AdicionarMolduraPadrao(FLayout, FBase);
    // Built once FLayout holds all bands and the standard frame, then given each data set under
    // the name its bands use. The sets stay members of this object; the report receives their
    // addresses.
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    FRelatorio->AdicionarDados(relcomp_Composicao, &FComposicao);
    FRelatorio->AdicionarDados(relcomp_Dividas, &FDividas);
    FRelatorio->AdicionarDados(relcomp_Acordo, &FAcordo);
    FRelatorio->AdicionarDados(relcomp_Secoes, &FSecoes);
}
