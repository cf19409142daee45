/*
 * Turns the unpaid instalments of one inscription into a flat table of typed rows, which layout
 * bands then print. Abrir drives it: it reads the instalments into lists, sorts the debts, and
 * lets ParteOrigem and ParteDividas walk the lists, writing headings, instalments and closing
 * totals into FLinhas. The walkers find their groups by comparing neighbours, so the lists have to
 * be in group order beforehand. Both parts add to the same overdue, not yet due and running
 * totals, and Montar comes last because it hands finished totals to the summary.
 */
#include "relLevantamentoDebitosPorExecucao.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"
#include "LevantamentoBandas.h"
#include "RelatorioLayout.h"
#include "TabelasModulo.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

using namespace BandasLayout;

// Montar registers FLinhas with the report under this name and the bands' fields look it up by the
// same name, so the two must stay equal.
const QString levexe_Linhas = QStringLiteral("Linhas");

// The kinds of printed lines: the origin part, then the debt part.
enum levexe_Tipo {
    // The number is stored in the row's TIPO field and tested by the band conditions in Montar. A
    // new kind of row needs a condition there that names it, or no text band prints it.
    levexe_Origem = 0, levexe_OrigemAno = 1, levexe_OrigemCarne = 2, levexe_OrigemParcela = 3,
    levexe_OrigemVencidas = 4, levexe_OrigemAVencer = 5, levexe_OrigemTotal = 6,
    levexe_Estagio = 10, levexe_Processo = 11, levexe_Situacao = 12, levexe_Ano = 13, levexe_Tributo = 14,
    levexe_Parcela = 15, levexe_Vencidas = 16, levexe_AVencer = 17, levexe_Total = 18,
};

// The unpaid instalments of the agreements over the inscription's debts,
// once each, under the greatest stage of the carnê's debts and the process
// of its debts (the latest when they are in several). The carnês come from
// the inscription's debts first: asked as "in (select ...)", Firebird walks
// every carnê of the register.
const QString levexe_SQLAcordos = QStringLiteral(
    "select a.REFERENCIAL as CARNE, a.TIPO_CARNE, t.DESCRICAO as DESCRICAOTPCARNE, a.AVISO, a.DATA_CRIACAO,\n"
    "  b.REFERENCIAL as REFPARCELA, b.PARCELA, b.VENCIMENTO, b.VALOR,\n"
    "  (select max(x.D016) from KOLT_LDIVIDA x where x.D012 = a.REFERENCIAL) as STEXECUCAO,\n"
    "  e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PROCESSO_CNJ\n"
    "from (select distinct d.D012 as CARNE from KOLT_LDIVIDA d\n"
    "    where d.D019 = :INSCRICAO and d.D001 = :MODULO and d.D029 = 1) g\n"
    "  join KOLT_CARNES a on (a.REFERENCIAL = g.CARNE)\n"
    "  join KOLT_PARCELAS b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "  left join KOLT_TIPO_CARNE t on (t.REFERENCIAL = a.TIPO_CARNE)\n"
    "  left join KOLT_EXECUCAO e on (e.ID_EXECUCAO =\n"
    "    (select max(x.ID_EXECUCAO) from KOLT_LDIVIDA x where x.D012 = a.REFERENCIAL))\n"
    "where b.STATUS = 0");

// The active origin instalments of the open debts, with their process and
// the sums of their discount rows.
const QString levexe_SQLAbertos = QStringLiteral(
    "select d.D016, e.PR_EXECUCAO, e.PR_EXECUCAO_ANO, e.PROCESSO_CNJ, coalesce(d.D045, d.D004) as ANO,\n"
    "  (select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001) as DESCRICAOTRIBUTO,\n"
    "  dt.PARCELA, dt.VENCIMENTO,\n"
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
    "  left join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO)\n"
    "where d.D019 = :INSCRICAO and d.D001 = :MODULO and d.D029 = 0 and dt.STATUS = 0");

// What an agreement's debts are: their tributes and years, their processes.
const QString levexe_SQLTributosCarne = QStringLiteral(
    "select distinct trim((select max(t.DESCRICAO) from ZEQ_TRIBUTOS t where t.TRIBUTO = d.D020 and t.MODULO = d.D001)),\n"
    "  trim(coalesce(d.D045, d.D004))\n"
    "from KOLT_LDIVIDA d where d.D012 = :CARNE order by 1, 2");
// The inner join drops debts without a process, so an agreement that has none gives an empty list
// and its heading goes without the process text. Both list queries return two columns and take
// :CARNE, as levexe_Lista expects.
const QString levexe_SQLProcessosCarne = QStringLiteral(
    "select distinct trim(e.PR_EXECUCAO), e.PR_EXECUCAO_ANO\n"
    "from KOLT_LDIVIDA d join KOLT_EXECUCAO e on (e.ID_EXECUCAO = d.ID_EXECUCAO)\n"
    "where d.D012 = :CARNE order by 1, 2");

// Trimming keeps the blank padding of fixed-width columns out of the group keys and stage
// comparisons. Null becomes a null string, which Qt compares equal to an empty one, so null and
// blank values fall in the same group.
QString levexe_Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// Any other stage gives an empty caption. Its row is still written, and Montar prints it in the
// same band as "S".
QString levexe_TextoEstagio(const QString &estagio)
{
    if (estagio == QLatin1String("N"))
        return QStringLiteral("Não Ajuizado");
    if (estagio == QLatin1String("P"))
        return QStringLiteral("Em Ajuizamento");
    if (estagio == QLatin1String("S"))
        return QStringLiteral("Em Execução");
    return QString();
}

// "a/b, c/d" from the two columns of every row.
QString levexe_Lista(TConsulta &consulta, int carne)
{
    // The caller prepares the query once; here only the carnê changes between executions. Columns
    // are read by position, which lets the tribute and the process queries share this code.
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    QStringList itens;
    while (consulta.Proximo())
        itens.append(levexe_Texto(consulta.Valor(0)) + QLatin1Char('/') + levexe_Texto(consulta.Valor(1)));
    return itens.join(QStringLiteral(", "));
}

} // namespace

// Nothing is read here; the options are copied and the database is first touched in Abrir.
TrelLevantamentoDebitosPorExecucao::TrelLevantamentoDebitosPorExecucao(const TOpcoesLevantamento &opcoes)
    : FOpcoes(opcoes), FLinhas(levexe_Linhas)
{
}

// Defined here because the header only forward-declares TRelatorioLayout, and the unique_ptr needs
// the complete type to delete it.
TrelLevantamentoDebitosPorExecucao::~TrelLevantamentoDebitosPorExecucao() = default;

// Call it only after Abrir has succeeded: the report is created at the end of Montar, and until
// then the pointer is empty. The object keeps ownership, so the reference must not outlive it.
TRelatorioLayout &TrelLevantamentoDebitosPorExecucao::Relatorio()
{
    return *FRelatorio;
}

QString TrelLevantamentoDebitosPorExecucao::Titulo() const
{
    return QStringLiteral("Levantamento de Débitos - ") + FOpcoes.Modulo;
}

void TrelLevantamentoDebitosPorExecucao::Abrir()
{
    // The date comes first because the readers below depend on it: LerAcordos computes additions
    // up to it and LerAbertos compares due dates with it.
    FOpcoes.DataServidor = DataDoLevantamento(FOpcoes);
    FCabecalho = LerCabecalhoLevantamento(FOpcoes.Modulo, FOpcoes.Inscricao);
    // Without the origin search the list is empty and ParteOrigem writes nothing, not even its
    // heading.
    FOrigem = FOpcoes.BuscaOrigem ? LerOrigemLevantamento(FOpcoes) : QList<TParcelaOrigemLevantamento>();
    // Both readers append to this list, so it must start empty.
    FDividas.clear();
    LerAcordos();
    LerAbertos();
    // Stage, process, agreements before open debts, then the tribute, the
    // year or the agreement's creation date (as a date) and its carnê, and
    // the instalment.
    std::stable_sort(FDividas.begin(), FDividas.end(), [](const TParcelaDivida &a, const TParcelaDivida &b) {
        // The tuple compares field by field and the first difference decides. Negating the
        // situation puts agreements (-1) before open debts (0). Agreements get an empty tribute,
        // so among them the creation date decides before the carnê number.
        const auto chave = [](const TParcelaDivida &p) {
            return std::make_tuple(p.Estagio, p.Processo, p.ProcessoAno, -p.Situacao,
                                   p.Situacao == 1 ? QString() : p.Tributo, p.Ano, p.Criacao, p.Carne, p.Parcela);
        };
        return chave(a) < chave(b);
    });

    // These fields are the contract between the rows and the bands: NovaLinha, LinhaValores and
    // LinhaParcela fill them by name and Montar prints them by the same names.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"TIPO", QMetaType::Int},          {"TEXTO", QMetaType::QString},   {"TEXTO2", QMetaType::QString},
        {"LISTA", QMetaType::QString},     {"PARCELA", QMetaType::Int},     {"VENCIMENTO", QMetaType::QDate},
        {"INICIAL", QMetaType::Double},    {"ADITAMENTO", QMetaType::Double}, {"ADITAMENTO_NEG", QMetaType::Double},
        {"CORRECAO", QMetaType::Double},   {"MULTA", QMetaType::Double},    {"JUROS", QMetaType::Double},
        {"ATUAL", QMetaType::Double},      {"ABATIMENTOS", QMetaType::Double}, {"DEVIDO", QMetaType::Double},
        {"ACUMULADO", QMetaType::Double},  {"ESTAGIO", QMetaType::QString}};
    FLinhas.Fechar();
    FLinhas.RemoverCampos();
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
    // The two parts only add to these totals, so they are cleared before either runs. FAcumulado
    // is not cleared between the parts: the debts continue from the sum the origin years reached.
    FVencido = {};
    FAVencer = {};
    FAcumulado = 0;
    ParteOrigem();
    ParteDividas();
    // Writing left the dataset on its last row; the report is built with it back at the start.
    FLinhas.Primeiro();
    Montar();
}

// Reads the agreement side of the debts. Ano stays empty, since these groups are keyed by creation
// date and carnê instead.
void TrelLevantamentoDebitosPorExecucao::LerAcordos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(levexe_SQLAcordos);
    consulta.Vincular(QStringLiteral("INSCRICAO"), levexe_Texto(InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao)));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        TParcelaDivida p;
        // This mark selects the agreement branch in the sort, in the group keys and in the
        // headings of ParteDividas.
        p.Situacao = 1;
        p.Estagio = levexe_Texto(consulta.Valor(QStringLiteral("STEXECUCAO")));
        p.Processo = levexe_Texto(consulta.Valor(QStringLiteral("PR_EXECUCAO")));
        p.ProcessoAno = consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO")).toInt();
        p.Cnj = levexe_Texto(consulta.Valor(QStringLiteral("PROCESSO_CNJ")));
        p.Carne = consulta.Valor(QStringLiteral("CARNE")).toInt();
        p.Criacao = DataLevantamento(consulta.Valor(QStringLiteral("DATA_CRIACAO")));
        const int tipo = consulta.Valor(QStringLiteral("TIPO_CARNE")).toInt();
        // Types up to 20 are named by BuscarDesTipoCarne, higher ones by the joined type table. A
        // null type reads as 0 and so takes the first path.
        p.TipoAcordo = tipo <= 20 ? BuscarDesTipoCarne(tipo) : levexe_Texto(consulta.Valor(QStringLiteral("DESCRICAOTPCARNE")));
        p.Aviso = levexe_Texto(consulta.Valor(QStringLiteral("AVISO")));
        p.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        p.Vencimento = DataLevantamento(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // One calculation supplies both the overdue flag and the additions to the value, so an
        // instalment's block and its amounts rest on the same date.
        const TAcrescimos a = Acrescimos(QStringLiteral("KOLT"), consulta.Valor(QStringLiteral("REFPARCELA")).toInt(),
                                         p.Vencimento, FOpcoes.DataServidor);
        p.Vencida = a.Vencida;
        p.Valores = ValoresAcordoLevantamento(consulta.Valor(QStringLiteral("VALOR")).toDouble(), a);
        FDividas.append(p);
    }
}

// Reads the open side. Situacao keeps its default 0, and correction, fine and interest come as
// stored in the detail rows, whereas LerAcordos has them calculated.
void TrelLevantamentoDebitosPorExecucao::LerAbertos()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(levexe_SQLAbertos);
    consulta.Vincular(QStringLiteral("INSCRICAO"), levexe_Texto(InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao)));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        TParcelaDivida p;
        p.Estagio = levexe_Texto(consulta.Valor(QStringLiteral("D016")));
        p.Processo = levexe_Texto(consulta.Valor(QStringLiteral("PR_EXECUCAO")));
        p.ProcessoAno = consulta.Valor(QStringLiteral("PR_EXECUCAO_ANO")).toInt();
        p.Cnj = levexe_Texto(consulta.Valor(QStringLiteral("PROCESSO_CNJ")));
        p.Ano = levexe_Texto(consulta.Valor(QStringLiteral("ANO")));
        p.Tributo = levexe_Texto(consulta.Valor(QStringLiteral("DESCRICAOTRIBUTO")));
        p.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
        p.Vencimento = DataLevantamento(consulta.Valor(QStringLiteral("VENCIMENTO")));
        // Due on the server date itself is not yet overdue: with a due date of 10 May, the
        // instalment turns overdue on 11 May. One without a valid date counts as not yet due.
        p.Vencida = p.Vencimento.isValid() && p.Vencimento < FOpcoes.DataServidor;
        // Takes the query itself and reads the row it stands on, so the column aliases of
        // levexe_SQLAbertos must be kept.
        p.Valores = ValoresAbertoLevantamento(consulta);
        FDividas.append(p);
    }
}

// Leaves the new row open so that the caller can set further fields; the caller must then call
// Gravar.
void TrelLevantamentoDebitosPorExecucao::NovaLinha(int tipo, const QString &texto, const QString &texto2)
{
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("TIPO"), tipo);
    FLinhas.DefinirValor(QStringLiteral("TEXTO"), texto);
    FLinhas.DefinirValor(QStringLiteral("TEXTO2"), texto2);
}

// Like NovaLinha, it does not post the row: the callers still add the running total, or the
// instalment's number and date, before Gravar.
void TrelLevantamentoDebitosPorExecucao::LinhaValores(int tipo, const QString &texto, const QString &lista,
                                                 const TValoresLevantamento &v)
{
    NovaLinha(tipo, texto);
    DefinirValoresLevantamento(FLinhas, lista, v);
}

// The overdue and not yet due blocks of the group that closes.
void TrelLevantamentoDebitosPorExecucao::FecharBlocos(int tipoVencidas, int tipoAVencer, const QString &rotuloVencidas,
                                                      TBlocosLevantamento &blocos)
{
    // Both rows are written even when one block has no instalments. The lists hold the instalment
    // numbers, joined as in "1, 2, 3".
    LinhaValores(tipoVencidas, rotuloVencidas, blocos.ListaVencidas.join(QStringLiteral(", ")), blocos.Vencidas);
    FLinhas.Gravar();
    LinhaValores(tipoAVencer, QStringLiteral("À Vencer"), blocos.ListaAVencer.join(QStringLiteral(", ")), blocos.AVencer);
    FLinhas.Gravar();
    // Cleared only after both rows are written. The year's sum in Grupo is still needed by
    // fecharAno, which runs after this and resets it itself.
    blocos.LimparBlocos();
}

// An instalment's line; it counts in its group, its block and the summary.
void TrelLevantamentoDebitosPorExecucao::LinhaParcela(int tipo, int parcela, const QDate &vencimento,
                                                      const TValoresLevantamento &valores, bool vencida,
                                                      TBlocosLevantamento &blocos)
{
    // The text stays empty because an instalment is identified by its number and due date, which
    // have fields of their own.
    LinhaValores(tipo, QString(), QString(), valores);
    FLinhas.DefinirValor(QStringLiteral("PARCELA"), parcela);
    FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), vencimento);
    FLinhas.Gravar();
    blocos.Somar(parcela, vencida, valores);
    (vencida ? FVencido : FAVencer) += valores;
}

// Origin: a year holds carnês, each closing with its overdue and not yet
// due blocks; the year closes with its totals and the running total.
void TrelLevantamentoDebitosPorExecucao::ParteOrigem()
{
    // Returning here also guarantees at least one instalment for the closing calls after the loop.
    if (FOrigem.isEmpty())
        return;
    NovaLinha(levexe_Origem, QStringLiteral("Origem"));
    FLinhas.Gravar();
    TBlocosLevantamento blocos;
    const auto fecharCarne = [&] {
        FecharBlocos(levexe_OrigemVencidas, levexe_OrigemAVencer, QStringLiteral("Vencidas"), blocos);
    };
    const auto fecharAno = [&] {
        // The origin part accumulates the current value, while ParteDividas accumulates what is
        // owed after deductions. Years of 100.00 and 50.00 show 100.00 and then 150.00.
        FAcumulado += blocos.Grupo.Atual;
        LinhaValores(levexe_OrigemTotal, QStringLiteral("Total do ano :"), QString(), blocos.Grupo);
        FLinhas.DefinirValor(QStringLiteral("ACUMULADO"), FAcumulado);
        FLinhas.Gravar();
        blocos.Grupo = {};
    };
    for (int i = 0; i < FOrigem.size(); ++i) {
        const TParcelaOrigemLevantamento &p = FOrigem[i];
        // The test for the first instalment comes first so that index -1 is never read. A new year
        // also forces a new carnê, even if the carnê number repeats across the two years.
        const bool novoAno = i == 0 || p.Ano != FOrigem[i - 1].Ano;
        const bool novoCarne = novoAno || p.Carne != FOrigem[i - 1].Carne;
        // Closing rows belong to the previous group, so they are written before the new headings,
        // the inner group before the outer one.
        if (i > 0 && novoCarne)
            fecharCarne();
        if (i > 0 && novoAno)
            fecharAno();
        if (novoAno) {
            NovaLinha(levexe_OrigemAno, QStringLiteral("Ano : ") + p.Ano);
            FLinhas.Gravar();
        }
        if (novoCarne) {
            NovaLinha(levexe_OrigemCarne, QStringLiteral("Tributo : ") + p.Tributo,
                  QStringLiteral("Carnê : %1     Aviso : %2").arg(p.Carne, p.Aviso));
            FLinhas.Gravar();
        }
        LinhaParcela(levexe_OrigemParcela, p.Parcela, p.Vencimento, p.Valores, p.Vencida, blocos);
    }
    // The last carnê and year have no following instalment to trigger their closing.
    fecharCarne();
    fecharAno();
}

// Debts: stage, process, situation, year (or the agreement's date and
// carnê), tribute (or agreement); the tribute closes with its blocks, the
// year with its totals and the running total of what is owed.
void TrelLevantamentoDebitosPorExecucao::ParteDividas()
{
    // Both queries are prepared once, outside the loop, and executed again for each agreement
    // heading.
    TConsulta tributos(AliasPadrao);
    tributos.Preparar(levexe_SQLTributosCarne);
    TConsulta processos(AliasPadrao);
    processos.Preparar(levexe_SQLProcessosCarne);
    TBlocosLevantamento blocos;
    // Keeps the label of the group being totalled: when fecharAno runs, the loop already stands on
    // the next group's first instalment.
    QString ultimoAno;
    const auto fecharTributo = [&] {
        FecharBlocos(levexe_Vencidas, levexe_AVencer, QStringLiteral("Vencidas "), blocos);
    };
    const auto fecharAno = [&] {
        FAcumulado += blocos.Grupo.Devido();
        LinhaValores(levexe_Total, QStringLiteral("Total de: ") + ultimoAno, QString(), blocos.Grupo);
        FLinhas.DefinirValor(QStringLiteral("ACUMULADO"), FAcumulado);
        FLinhas.Gravar();
        blocos.Grupo = {};
    };
    // The keys run from the outermost group to the innermost, and the level numbers below are
    // positions in this list. An agreement's year key joins date and carnê, as in
    // "2021-03-05/871", so two agreements made on the same day keep separate totals.
    const auto chaves = [](const TParcelaDivida &p) {
        const QString grupoAno = p.Situacao == 1 ? p.Criacao.toString(Qt::ISODate) + u'/' + QString::number(p.Carne) : p.Ano;
        const QString grupoTributo = p.Situacao == 1 ? QString::number(p.Carne) : p.Tributo;
        return QStringList{p.Estagio, p.Processo + u'/' + QString::number(p.ProcessoAno), QString::number(p.Situacao),
                           grupoAno, grupoTributo};
    };
    for (int i = 0; i < FDividas.size(); ++i) {
        const TParcelaDivida &p = FDividas[i];
        const QStringList atual = chaves(p);
        // The outermost group that changes; every group inside it starts over.
        int nivel = 0;
        if (i > 0) {
            const QStringList anterior = chaves(FDividas[i - 1]);
            // Level 5 means that no key changed, so only the instalment row is written. If the
            // stage, process and situation match but the year goes from 2019 to 2020, the level is
            // 3: tribute and year close, then only the year and tribute headings are written anew.
            nivel = 5;
            for (int k = 0; k < 5; ++k) {
                if (atual[k] != anterior[k]) {
                    nivel = k;
                    break;
                }
            }
            if (nivel <= 4)
                fecharTributo();
            if (nivel <= 3)
                fecharAno();
        }
        if (nivel <= 0) {
            NovaLinha(levexe_Estagio, levexe_TextoEstagio(p.Estagio));
            FLinhas.DefinirValor(QStringLiteral("ESTAGIO"), p.Estagio);
            FLinhas.Gravar();
        }
        // Debts without a process still form a group of their own; they just get no heading for
        // it.
        if (nivel <= 1 && !p.Processo.isEmpty()) {
            NovaLinha(levexe_Processo, QStringLiteral("Processo de Execução :") + p.Processo + u'/' + QString::number(p.ProcessoAno),
                  QStringLiteral("Processo C.N.J:") + p.Cnj);
            FLinhas.Gravar();
        }
        if (nivel <= 2) {
            NovaLinha(levexe_Situacao, p.Situacao == 1 ? QStringLiteral("Em Acordo") : QStringLiteral("Em Aberto"));
            FLinhas.Gravar();
        }
        if (nivel <= 3) {
            // Set after fecharAno has used the old label.
            ultimoAno = p.Situacao == 1 ? p.Criacao.toString(QStringLiteral("d/M/yyyy")) : p.Ano;
            // The agreement is grouped under one process, but its debts may belong to several;
            // this list names them all.
            const QString processosCarne = p.Situacao == 1 ? levexe_Lista(processos, p.Carne) : QString();
            NovaLinha(levexe_Ano, (p.Situacao == 1 ? QStringLiteral("Criado em : ") : QStringLiteral("Ano : ")) + ultimoAno,
                  processosCarne.isEmpty() ? QString() : QStringLiteral("Processo Execução : ") + processosCarne);
            FLinhas.Gravar();
        }
        if (nivel <= 4) {
            if (p.Situacao == 1)
                NovaLinha(levexe_Tributo,
                      QStringLiteral("Acordo : %1     Tipo de Acordo : %2     Aviso : %3")
                          .arg(QString::number(p.Carne), p.TipoAcordo, p.Aviso),
                      QStringLiteral("Tributo : ") + levexe_Lista(tributos, p.Carne));
            else
                NovaLinha(levexe_Tributo, QStringLiteral("Tributo : ") + p.Tributo);
            FLinhas.Gravar();
        }
        LinhaParcela(levexe_Parcela, p.Parcela, p.Vencimento, p.Valores, p.Vencida, blocos);
    }
    // There is no early return in this part, so an inscription without debts must skip the closing
    // rows here.
    if (!FDividas.isEmpty()) {
        fecharTributo();
        fecharAno();
    }
}

// Describes the pages only. The conditions given to the bands run later, against whichever row is
// current, so they capture this object and copies of values, not references to locals of this
// method.
void TrelLevantamentoDebitosPorExecucao::Montar()
{
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Levantamento de Débitos");
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    // Measured after the print options are applied, so that any change they make to the page is
    // taken into account.
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    // With TipoRel 0 the instalment rows are not printed, but they remain in FLinhas and count in
    // the blocks and totals.
    const bool analitico = FOpcoes.TipoRel != 0;
    const auto tipo = [this](std::initializer_list<int> tipos) {
        const int t = FLinhas.Valor(QStringLiteral("TIPO")).toInt();
        return std::find(tipos.begin(), tipos.end(), t) != tipos.end();
    };

    // Right-aligned, a long caption reaches to the left of its column.
    TBandasLevantamento bandas(FLayout, levexe_Linhas,
                               {{"INICIAL", "Valor Inicial", 60, false}, {"ADITAMENTO", "", 86, true},
                                {"CORRECAO", "Correção", 112, false},    {"MULTA", "Multa", 138, false},
                                {"JUROS", "Juros", 164, false},          {"ATUAL", "Valor Atual", 190, false},
                                {"ABATIMENTOS", "Abatimentos / Pagamentos", 216, true},
                                {"DEVIDO", "Valor Devido", 242, true}},
                               12, largura);
    const auto texto = [&](const QString &nome, std::initializer_list<int> tipos, bool negrito, double tamanho,
                           bool segunda, const QColor &cor = Qt::black, const QString &estagio = QString()) {
        TBandaLayout banda = NovaBanda(TTipoBanda::Detalhe, nome, segunda ? 2 * Linha + 1 : Linha + 1);
        // The condition needs its own copy, because the array behind an initializer_list does not
        // outlive the call.
        const QList<int> lista(tipos);
        banda.Banda.Condicao = [this, lista, estagio] {
            const int t = FLinhas.Valor(QStringLiteral("TIPO")).toInt();
            if (!lista.contains(t))
                return false;
            // A null stage means that the band does not look at the stage at all; the stage
            // headings pass a letter or "*".
            if (estagio.isNull())
                return true;
            const QString e = FLinhas.Valor(QStringLiteral("ESTAGIO")).toString();
            // "*" takes whatever is neither N nor P, including a blank stage, so each stage row
            // matches exactly one of the three coloured bands.
            return estagio == QLatin1String("*") ? e != QLatin1String("N") && e != QLatin1String("P") : e == estagio;
        };
        // Keeps a heading from being left alone at the foot of a page.
        banda.Banda.ManterComProxima = true;
        TComponenteLayout t = Campo(levexe_Linhas, QStringLiteral("TEXTO"), QRectF(0, 0.5, 200, Linha));
        t.Negrito = negrito;
        t.Tamanho = tamanho;
        t.Cor = cor;
        banda.Componentes.append(t);
        if (segunda)
            banda.Componentes.append(Campo(levexe_Linhas, QStringLiteral("TEXTO2"), QRectF(0, Linha + 0.5, 200, Linha)));
        FLayout.Bandas.append(banda);
    };

    bandas.Cabecalho(FCabecalho, FOpcoes.Inscricao);

    texto(QStringLiteral("Origem"), {levexe_Origem}, true, 9, false);
    texto(QStringLiteral("OrigemAno"), {levexe_OrigemAno}, true, Pontos, false);
    texto(QStringLiteral("OrigemCarne"), {levexe_OrigemCarne}, true, Pontos, true);
    // The stage in its colour: blue not filed, green being filed, red in execution.
    texto(QStringLiteral("EstagioN"), {levexe_Estagio}, true, 9, false, Qt::blue, QStringLiteral("N"));
    texto(QStringLiteral("EstagioP"), {levexe_Estagio}, true, 9, false, Qt::darkGreen, QStringLiteral("P"));
    texto(QStringLiteral("EstagioS"), {levexe_Estagio}, true, 9, false, Qt::red, QStringLiteral("*"));
    texto(QStringLiteral("Processo"), {levexe_Processo}, true, Pontos, true);
    texto(QStringLiteral("Situacao"), {levexe_Situacao}, true, Pontos, false);
    texto(QStringLiteral("Ano"), {levexe_Ano}, true, Pontos, true);
    texto(QStringLiteral("Tributo"), {levexe_Tributo}, true, Pontos, true);

    // The first pass adds the origin bands, the second the debt bands. The captions test the same
    // row kind as the carnê or tribute heading, so they are repeated for each such group.
    for (const bool divida : {false, true}) {
        bandas.Rotulos([tipo, divida] { return tipo({divida ? levexe_Tributo : levexe_OrigemCarne}); }, divida,
                       analitico);
        bandas.Parcela(
            [tipo, divida, analitico] { return analitico && tipo({divida ? levexe_Parcela : levexe_OrigemParcela}); },
            divida);
        bandas.Bloco(
            [tipo, divida] {
                return divida ? tipo({levexe_Vencidas, levexe_AVencer})
                              : tipo({levexe_OrigemVencidas, levexe_OrigemAVencer});
            },
            divida);
        bandas.TotalGrupo([tipo, divida] { return tipo({divida ? levexe_Total : levexe_OrigemTotal}); }, divida);
    }

    // The amounts are passed as they stand now, which is why both parts must have run before
    // Montar.
    bandas.Resumo({{QStringLiteral("Total à vencer"), FAVencer},
                   {QStringLiteral("Total vencido"), FVencido},
                   {QStringLiteral("Total de Débito"), TotalDebito()}});

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    // The report receives a pointer to the dataset, not a copy. FRelatorio is declared after
    // FLinhas and is therefore destroyed first, and the class cannot be copied, so the pointer
    // holds for the report's whole life.
    FRelatorio->AdicionarDados(levexe_Linhas, &FLinhas);
}
