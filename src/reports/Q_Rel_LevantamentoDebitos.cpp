/*
 * Turns the unpaid instalments of one inscription into a flat dataset of typed lines, and builds a
 * layout whose bands pick their lines by TIPO and SECAO. Abrir fixes the reference day, fills up
 * to three lists and hands them one after the other to Secao, which relies on equal groups being
 * adjacent and adds to the shared totals as it writes. Montar has to come last, because the
 * summary receives the totals as they stand at that moment. The report exists only once Montar has
 * ended, so Abrir must precede Relatorio.
 */
#include "Q_Rel_LevantamentoDebitos.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "LevantamentoBandas.h"
#include "RelatorioLayout.h"
#include "TabelasModulo.h"

#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

using namespace BandasLayout;

// Ties the layout to the data: the bands' fields name this dataset and Montar registers FLinhas
// under the same name.
const QString levdeb_Linhas = QStringLiteral("Linhas");

// The kinds of printed lines.
enum levdeb_Tipo {
    // These values are stored in TIPO by Secao and compared by the band conditions in Montar, so a
    // new kind needs both a line written there and a band here that accepts it.
    levdeb_Secao = 0,          // the section's caption
    levdeb_Grupo = 1,          // year header
    levdeb_Subgrupo = 2,       // carnê, agreement or tribute header with the column captions
    levdeb_Parcela = 3,        // an instalment
    levdeb_Vencidas = 4,       // the overdue instalments of the carnê or tribute
    levdeb_AVencer = 5,        // the not yet due ones
    levdeb_TotalGrupo = 6,     // the year's or agreement's totals and the running total
};

// The unpaid instalments of the agreements over the inscription's debts.
const QString levdeb_SQLAcordos = QStringLiteral(
    "select distinct a.REFERENCIAL as REFERENCIALCARNE, coalesce(t.DESCRICAO, 'Padrao') as TIPO_CARNE,\n"
    "  a.AVISO, a.DATA_CRIACAO, b.REFERENCIAL, b.VENCIMENTO, b.PARCELA, b.VALOR as VALORINICIAL\n"
    "from KOLT_LDIVIDA d\n"
    "  join KOLT_CARNES a on (a.REFERENCIAL = d.D012)\n"
    "  join KOLT_PARCELAS b on (b.REFERENCIAL_CARNE = d.D012)\n"
    "  left join KOLT_TIPO_CARNE t on (t.REFERENCIAL = a.TIPO_CARNE)\n"
    "where d.D019 = :INSCRICAO and d.D001 = :MODULO and d.D029 = 1 and b.STATUS = 0\n"
    "order by a.REFERENCIAL, b.PARCELA");

// The years of an agreement's debts, by which the agreements are ordered.
const QString levdeb_SQLAnosAcordo = QStringLiteral(
    "select distinct trim(coalesce(D045, D004)) from KOLT_LDIVIDA where D012 = :CARNE order by 1");

// The active origin instalments of the inscription's open debts, with the
// sums of their discount rows.
const QString levdeb_SQLAbertos = QStringLiteral(
    "select coalesce(d.D045, d.D004) as ANO, d.D020 as TRIBUTO, dt.VENCIMENTO, dt.PARCELA,\n"
    "  (select max(e.DESCRICAO) from ZEQ_TRIBUTOS e where e.TRIBUTO = d.D020 and e.MODULO = d.D001) as DESCRICAOTRIBUTO,\n"
    "  coalesce(dt.VALOR_IMPOSTO, 0) + coalesce(dt.VALOR_TAXA, 0) as VALORINICIAL,\n"
    "  coalesce(dt.SALDO_ADITADO, 0) + coalesce(dt.SALDO_IMPOSTO, 0) + coalesce(dt.SALDO_TAXA, 0) as ADITAMENTO,\n"
    "  coalesce(dt.CORRECAO, 0) as CORRECAO, coalesce(dt.MULTA, 0) as MULTA, coalesce(dt.JUROS, 0) as JUROS,\n"
    "  coalesce(d.D038, 0) as FRACAO,\n"
    "  (select sum(x.PORCENTAGEM) from KOLT_DETALHE_DESCONTO x\n"
    "    where x.REF_LDIVIDA = dt.REF_LDIVIDA and x.REF_PARCELA = dt.REF_PARCELA) as PORCENTAGENS,\n"
    "  (select sum(x.VALOR) from KOLT_DETALHE_DESCONTO x\n"
    "    where x.REF_LDIVIDA = dt.REF_LDIVIDA and x.REF_PARCELA = dt.REF_PARCELA) as VALORES\n"
    "from KOLT_LDIVIDA d\n"
    "  join KOLT_DETALHE dt on (dt.REF_LDIVIDA = d.D000)\n"
    "where d.D019 = :INSCRICAO and d.D001 = :MODULO and d.D029 = 0 and dt.STATUS = 0\n"
    "order by 1, 2, 3, 4");

// Accepts a date or a timestamp column and drops the time of day. Null gives an invalid QDate,
// which callers must test before comparing.
QDate levdeb_Data(const QVariant &valor)
{
    if (valor.isNull())
        return QDate();
    return valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate();
}

// Trimming matters beyond looks: the results serve as group keys, and padding that differed
// between rows would split a group.
QString levdeb_Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

} // namespace

// One instalment of a section: its groups and its amounts.
struct TQ_Rel_LevantamentoDebitos::TLinhaValor
{
    // Secao compares these two keys with those of the previous row to decide where groups open and
    // close; the texts below are only printed.
    QString Grupo;        // year, or the agreement
    QString Subgrupo;     // carnê or tribute
    // Stays empty for agreements, which get no group header line of their own.
    QString TextoGrupo;
    QString TextoSubgrupo;
    // Second header line, filled for the origin carnês and the agreements and left empty for open
    // debts.
    QString TextoSubgrupo2;
    int Parcela = 0;
    QDate Vencimento;
    TValoresLevantamento Valores;
    // Decides which block and which summary total receive the amounts.
    bool Vencida = false;
};

TQ_Rel_LevantamentoDebitos::TQ_Rel_LevantamentoDebitos(const TOpcoesLevantamento &opcoes)
    : FOpcoes(opcoes), FLinhas(levdeb_Linhas)
{
}

// Defined here, where TRelatorioLayout is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TQ_Rel_LevantamentoDebitos::~TQ_Rel_LevantamentoDebitos() = default;

TRelatorioLayout &TQ_Rel_LevantamentoDebitos::Relatorio()
{
    // The pointer is null until Abrir has completed, so calling this earlier dereferences null.
    return *FRelatorio;
}

QString TQ_Rel_LevantamentoDebitos::Titulo() const
{
    return QStringLiteral("Levantamento de Débitos - ") + FOpcoes.Modulo;
}

// Answers from the lists rather than from the printed lines; the two agree because Secao writes
// nothing for an empty list. Any other section number gives false.
bool TQ_Rel_LevantamentoDebitos::SecaoImpressa(int secao) const
{
    switch (secao) {
    case 1: return !FOrigem.isEmpty();
    case 2: return !FAcordos.isEmpty();
    case 3: return !FAbertos.isEmpty();
    default: return false;
    }
}

void TQ_Rel_LevantamentoDebitos::Abrir()
{
    // The day is written back into the options so that all three readings judge "overdue" and
    // surcharges against the same date.
    FOpcoes.DataServidor = DataDoLevantamento(FOpcoes);
    FCabecalho = LerCabecalhoLevantamento(FOpcoes.Modulo, FOpcoes.Inscricao);
    FOrigem.clear();
    FAcordos.clear();
    FAbertos.clear();
    // Without this option FOrigem stays empty and section 1 leaves no trace, not even a caption.
    if (FOpcoes.BuscaOrigem)
        LerOrigem();
    LerAcordos();
    LerAbertos();

    // A line fills only the columns its kind needs: Secao sets PARCELA and VENCIMENTO on
    // instalment lines and ACUMULADO on group totals.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"TIPO", QMetaType::Int},          {"SECAO", QMetaType::Int},        {"TEXTO", QMetaType::QString},
        {"TEXTO2", QMetaType::QString},    {"LISTA", QMetaType::QString},    {"PARCELA", QMetaType::Int},
        {"VENCIMENTO", QMetaType::QDate},  {"INICIAL", QMetaType::Double},   {"ADITAMENTO", QMetaType::Double},
        {"ADITAMENTO_NEG", QMetaType::Double}, {"CORRECAO", QMetaType::Double}, {"MULTA", QMetaType::Double},
        {"JUROS", QMetaType::Double},      {"ATUAL", QMetaType::Double},     {"ABATIMENTOS", QMetaType::Double},
        {"DEVIDO", QMetaType::Double},     {"ACUMULADO", QMetaType::Double}};
    FLinhas.Fechar();
    FLinhas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
    // Secao only adds to these three, so they must be zero before the first section.
    FVencido = {};
    FAVencer = {};
    FAcumulado = 0;
    // The order of these calls is the print order, and it also shapes ACUMULADO, which runs on
    // from one section to the next.
    Secao(1, QStringLiteral(" Lançamento origem não inscrito "), FOrigem);
    Secao(2, QStringLiteral("Dívida com acordo"), FAcordos);
    Secao(3, QStringLiteral("Dívida em aberto / sem acordo"), FAbertos);
    FLinhas.Primeiro();
    Montar();
}

void TQ_Rel_LevantamentoDebitos::LerOrigem()
{
    // The rows are kept in the order received, with no sorting here, so the year and carnê groups
    // depend on that order.
    for (const TParcelaOrigemLevantamento &parcela : LerOrigemLevantamento(FOpcoes)) {
        TLinhaValor linha;
        linha.Grupo = parcela.Ano;
        linha.TextoGrupo = QStringLiteral("Ano : ") + parcela.Ano;
        // The group key is the carnê, while the header's first line shows the tribute of the
        // carnê's first row.
        linha.Subgrupo = parcela.Carne;
        linha.TextoSubgrupo = parcela.Tributo;
        linha.TextoSubgrupo2 = QStringLiteral("Carnê : %1     Aviso : %2").arg(parcela.Carne, parcela.Aviso);
        linha.Parcela = parcela.Parcela;
        linha.Vencimento = parcela.Vencimento;
        linha.Valores = parcela.Valores;
        linha.Vencida = parcela.Vencida;
        FOrigem.append(linha);
    }
}

// An agreement can cover several debts, and the join would then return each instalment once per
// debt; the query's "distinct" folds them back into one, so amounts are not counted twice.
void TQ_Rel_LevantamentoDebitos::LerAcordos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(levdeb_SQLAcordos);
    consulta.Vincular(QStringLiteral("INSCRICAO"), levdeb_Texto(InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao)));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    TConsulta anos(AliasPadrao);
    anos.Preparar(levdeb_SQLAnosAcordo);
    // Remembers each agreement's years, so the second query runs once per agreement and not once
    // per instalment. The sort at the end needs it too.
    QHash<QString, QString> anosDoCarne;
    while (consulta.Proximo()) {
        TLinhaValor linha;
        const QString carne = levdeb_Texto(consulta.Valor(QStringLiteral("REFERENCIALCARNE")));
        if (!anosDoCarne.contains(carne)) {
            QStringList lista;
            anos.Vincular(QStringLiteral("CARNE"), carne.toInt());
            anos.Executar();
            while (anos.Proximo())
                lista.append(levdeb_Texto(anos.Valor(0)));
            // The years become one text key, for example "2019,2020"; an agreement with no years
            // found would get an empty key and sort first.
            anosDoCarne.insert(carne, lista.join(QLatin1Char(',')));
        }
        // Group and subgroup share the key, so an agreement's blocks and its total always close
        // together.
        linha.Grupo = carne;
        linha.Subgrupo = carne;
        const QDate criacao = levdeb_Data(consulta.Valor(QStringLiteral("DATA_CRIACAO")));
        linha.TextoSubgrupo = QStringLiteral("Acordo: %1     Criado em: %2")
                                  .arg(carne, criacao.toString(QStringLiteral("dd/MM/yyyy")));
        linha.TextoSubgrupo2 = QStringLiteral("Tipo de Acordo : %1     Aviso : %2")
                                   .arg(levdeb_Texto(consulta.Valor(QStringLiteral("TIPO_CARNE"))),
                                        levdeb_Texto(consulta.Valor(QStringLiteral("AVISO"))));
        linha.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        linha.Vencimento = levdeb_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // Surcharges are looked up by the instalment's own REFERENCIAL, not the agreement's, and
        // also decide whether it is overdue.
        const TAcrescimos a = Acrescimos(QStringLiteral("KOLT"), consulta.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                                         linha.Vencimento, FOpcoes.DataServidor);
        linha.Vencida = a.Vencida;
        linha.Valores = ValoresAcordoLevantamento(consulta.Valor(QStringLiteral("VALORINICIAL")).toDouble(), a);
        FAcordos.append(linha);
    }
    // Agreements in the order of their debts' years (as text), each with
    // its instalments in order.
    std::stable_sort(FAcordos.begin(), FAcordos.end(), [&anosDoCarne](const TLinhaValor &a, const TLinhaValor &b) {
        // The query delivers rows by agreement and instalment, and the stable sort keeps that
        // order among equal keys. With agreement 7 at "2020,2021" and 9 at "2019", 9 prints first.
        // If two agreements share the same years, an unstable sort could mix their instalments,
        // and Secao would open each agreement several times.
        return anosDoCarne.value(a.Grupo) < anosDoCarne.value(b.Grupo);
    });
}

// The query sorts by year, tribute, due date and instalment, which gives Secao the adjacent groups
// it needs without sorting here.
void TQ_Rel_LevantamentoDebitos::LerAbertos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(levdeb_SQLAbertos);
    consulta.Vincular(QStringLiteral("INSCRICAO"), levdeb_Texto(InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao)));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        TLinhaValor linha;
        const QString ano = levdeb_Texto(consulta.Valor(QStringLiteral("ANO")));
        linha.Grupo = ano;
        linha.TextoGrupo = QStringLiteral("Ano : ") + ano;
        linha.Subgrupo = levdeb_Texto(consulta.Valor(QStringLiteral("TRIBUTO")));
        linha.TextoSubgrupo = levdeb_Texto(consulta.Valor(QStringLiteral("DESCRICAOTRIBUTO")));
        linha.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        linha.Vencimento = levdeb_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // An instalment due on the reference day is not yet overdue: with 10 March as the day, 9
        // March is overdue and 10 March is not. The validity test is needed because an invalid
        // QDate compares as earlier than any real one, which would make a missing due date
        // overdue.
        linha.Vencida = linha.Vencimento.isValid() && linha.Vencimento < FOpcoes.DataServidor;
        // Receives the query itself, so it must run while the cursor is still on this row.
        linha.Valores = ValoresAbertoLevantamento(consulta);
        FAbertos.append(linha);
    }
}

// Leaves the new row open: the caller may set further columns and must then call Gravar.
void TQ_Rel_LevantamentoDebitos::NovaLinha(int tipo, int secao, const QString &texto)
{
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("TIPO"), tipo);
    FLinhas.DefinirValor(QStringLiteral("SECAO"), secao);
    FLinhas.DefinirValor(QStringLiteral("TEXTO"), texto);
}

// Like NovaLinha, it does not post the row, so instalment and total lines can still add their own
// columns.
void TQ_Rel_LevantamentoDebitos::LinhaValores(int tipo, int secao, const QString &texto, const QString &lista,
                                              const TValoresLevantamento &v)
{
    NovaLinha(tipo, secao, texto);
    DefinirValoresLevantamento(FLinhas, lista, v);
}

// Walks the section's instalments: a year (or agreement) group holds carnê
// (or tribute) groups; each carnê closes with its overdue and not yet due
// blocks, each year with its totals and the running total.
void TQ_Rel_LevantamentoDebitos::Secao(int secao, const QString &titulo, const QList<TLinhaValor> &linhas)
{
    // Besides skipping the caption, this protects the call to last() at the end, which needs at
    // least one row.
    if (linhas.isEmpty())
        return;
    NovaLinha(levdeb_Secao, secao, titulo);
    FLinhas.Gravar();
    TBlocosLevantamento blocos;
    // Writes both blocks even when one has no instalments, then clears them. The group's sum is
    // left alone, since further carnês of the same group may follow.
    const auto fecharSubgrupo = [&] {
        LinhaValores(levdeb_Vencidas, secao, secao == 1 ? QStringLiteral("Vencidas") : QStringLiteral("Vencidas "),
                     blocos.ListaVencidas.join(QStringLiteral(", ")), blocos.Vencidas);
        FLinhas.Gravar();
        LinhaValores(levdeb_AVencer, secao, QStringLiteral("À Vencer"), blocos.ListaAVencer.join(QStringLiteral(", ")),
                     blocos.AVencer);
        FLinhas.Gravar();
        blocos.LimparBlocos();
    };
    // Takes the last row of the group being closed, because by then the loop already stands on the
    // first row of the next one.
    const auto fecharGrupo = [&](const TLinhaValor &ultima) {
        // The open section's running total is what is owed.
        FAcumulado += secao == 3 ? blocos.Grupo.Devido() : blocos.Grupo.Atual;
        LinhaValores(levdeb_TotalGrupo, secao,
                     secao == 3 ? QStringLiteral("Total de: ") + ultima.Grupo : QStringLiteral("Total do ano :"),
                     QString(), blocos.Grupo);
        // The total is not reset between groups or sections: an origin year of 100 followed by an
        // agreement of 50 shows 100 and then 150.
        FLinhas.DefinirValor(QStringLiteral("ACUMULADO"), FAcumulado);
        FLinhas.Gravar();
        blocos.Grupo = {};
    };
    for (int i = 0; i < linhas.size(); ++i) {
        const TLinhaValor &linha = linhas[i];
        const bool novoGrupo = i == 0 || linha.Grupo != linhas[i - 1].Grupo;
        // A new group forces a new subgroup even when the key repeats. For tribute 5 in 2020
        // followed by tribute 5 in 2021, the second row still closes the first tribute and prints
        // its own header.
        const bool novoSubgrupo = novoGrupo || linha.Subgrupo != linhas[i - 1].Subgrupo;
        // The subgroup closes before the group, so the last carnê's blocks print above the year's
        // total.
        if (i > 0 && novoSubgrupo)
            fecharSubgrupo();
        if (i > 0 && novoGrupo)
            fecharGrupo(linhas[i - 1]);
        // For agreements the subgroup header already identifies the group.
        if (novoGrupo && secao != 2) {
            NovaLinha(levdeb_Grupo, secao, linha.TextoGrupo);
            FLinhas.Gravar();
        }
        if (novoSubgrupo) {
            NovaLinha(levdeb_Subgrupo, secao, linha.TextoSubgrupo);
            FLinhas.DefinirValor(QStringLiteral("TEXTO2"), linha.TextoSubgrupo2);
            FLinhas.Gravar();
        }
        LinhaValores(levdeb_Parcela, secao, QString(), QString(), linha.Valores);
        FLinhas.DefinirValor(QStringLiteral("PARCELA"), linha.Parcela);
        FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), linha.Vencimento);
        FLinhas.Gravar();
        // Feeds the carnê's blocks and the group's sum. It comes after the closing steps above, so
        // the row counts in its own group and not in the previous one.
        blocos.Somar(linha.Parcela, linha.Vencida, linha.Valores);
        (linha.Vencida ? FVencido : FAVencer) += linha.Valores;
    }
    // The loop closes groups only when a later row differs, so the last subgroup and group are
    // closed here.
    fecharSubgrupo();
    fecharGrupo(linhas.last());
}

void TQ_Rel_LevantamentoDebitos::Montar()
{
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Levantamento de Débitos");
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Printable width in millimetres, read after the print options have been applied to the base
    // page.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    const bool analitico = FOpcoes.TipoRel != 0;
    // Reads the dataset's current row each time it is called, so conditions built on it follow the
    // row being printed. The conditions outlive this method, hence the helpers are captured by
    // value.
    const auto valor = [this](const char *campo) { return FLinhas.Valor(QString::fromLatin1(campo)); };
    const auto tipo = [valor](int t) { return valor("TIPO").toInt() == t; };
    // Only section 3, the open debts, uses the wider set of columns.
    const auto longa = [valor] { return valor("SECAO").toInt() == 3; };

    // The amount columns: the open section adds the amendment, payments and
    // discounts and the due value.
    TBandasLevantamento bandas(FLayout, levdeb_Linhas,
                               {{"INICIAL", "Valor Inicial", 60, false}, {"ADITAMENTO", "Aditamento", 86, true},
                                {"CORRECAO", "Correção", 112, false},    {"MULTA", "Multa", 138, false},
                                {"JUROS", "Juros", 164, false},          {"ATUAL", "Valor Atual", 190, false},
                                {"ABATIMENTOS", "Pagtos/Desc", 216, true}, {"DEVIDO", "Valor Devido", 242, true}},
                               0, largura);
    bandas.Cabecalho(FCabecalho, FOpcoes.Inscricao);

    TBandaLayout secao = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Secao"), Linha + 3);
    secao.Banda.Condicao = [tipo] { return tipo(levdeb_Secao); };
    // Keeps the caption from being left alone at the foot of a page.
    secao.Banda.ManterComProxima = true;
    TComponenteLayout tituloSecao = Campo(levdeb_Linhas, QStringLiteral("TEXTO"), QRectF(0, 1, largura, Linha + 1));
    tituloSecao.Negrito = true;
    tituloSecao.Tamanho = 9;
    secao.Componentes.append(tituloSecao);
    FLayout.Bandas.append(secao);

    TBandaLayout grupo = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Ano"), Linha + 1);
    grupo.Banda.Condicao = [tipo] { return tipo(levdeb_Grupo); };
    grupo.Banda.ManterComProxima = true;
    TComponenteLayout ano = Campo(levdeb_Linhas, QStringLiteral("TEXTO"), QRectF(0, 0.5, 80, Linha));
    ano.Negrito = true;
    grupo.Componentes.append(ano);
    FLayout.Bandas.append(grupo);

    // Carnê, agreement or tribute headers: the origin section always shows
    // the instalment captions, the others only in the analytic kind.
    for (const bool longaBanda : {false, true}) {
        // One band per column set. The two conditions exclude each other, so a subgroup line
        // matches exactly one of them.
        TBandaLayout sub = NovaBanda(TTipoBanda::Detalhe,
                                     longaBanda ? QStringLiteral("Tributo") : QStringLiteral("Carne"), 2 * Linha + 1);
        sub.Banda.Condicao = [tipo, longa, longaBanda] { return tipo(levdeb_Subgrupo) && longa() == longaBanda; };
        sub.Banda.ManterComProxima = true;
        TComponenteLayout texto = Campo(levdeb_Linhas, QStringLiteral("TEXTO"), QRectF(0, 0, 120, Linha));
        texto.Negrito = true;
        sub.Componentes.append(texto);
        sub.Componentes.append(Campo(levdeb_Linhas, QStringLiteral("TEXTO2"), QRectF(0, Linha, 160, Linha)));
        FLayout.Bandas.append(sub);
        for (const bool parcela : {true, false}) {
            bandas.Rotulos(
                [tipo, longa, longaBanda, parcela, analitico, valor] {
                    // Chooses between captions with and without the instalment columns. In the
                    // synthetic kind, section 1 gives true and takes the first variant, while
                    // sections 2 and 3 give false and take the second; in the analytic kind all
                    // take the first.
                    const bool comParcela = analitico || valor("SECAO").toInt() == 1;
                    return tipo(levdeb_Subgrupo) && longa() == longaBanda && comParcela == parcela;
                },
                longaBanda, parcela);
        }
    }

    // The instalments print in the analytic kind only; they count always.
    for (const bool longaBanda : {false, true}) {
        bandas.Parcela([tipo, longa, longaBanda,
                        analitico] { return analitico && tipo(levdeb_Parcela) && longa() == longaBanda; },
                       longaBanda);
    }

    // Overdue and not yet due blocks, then the year's totals.
    for (const bool longaBanda : {false, true}) {
        // One band serves both kinds of block, as the line's TEXTO already says which one it is.
        bandas.Bloco([tipo, longa,
                      longaBanda] { return (tipo(levdeb_Vencidas) || tipo(levdeb_AVencer)) && longa() == longaBanda; },
                     longaBanda);
        bandas.TotalGrupo([tipo, longa, longaBanda] { return tipo(levdeb_TotalGrupo) && longa() == longaBanda; },
                          longaBanda);
    }

    // The summary: overdue, not yet due and the whole debt.
    bandas.Resumo({{QStringLiteral("Total vencido"), FVencido},
                   {QStringLiteral("Total à vencer"), FAVencer},
                   {QStringLiteral("Total de Débito"), TotalDebito()}});

    AdicionarMolduraPadrao(FLayout, FBase);
    // Built only after the last band and the standard frame have been added to the layout.
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives a pointer to FLinhas, not ownership. FRelatorio is declared last in the
    // class, so it is destroyed before the dataset it points to; keep that order.
    FRelatorio->AdicionarDados(levdeb_Linhas, &FLinhas);
}
