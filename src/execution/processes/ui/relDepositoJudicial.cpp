/*
 * Builds and previews the printed report of court deposits for one or more execution processes.
 * The constructor does all the preparation: it first opens a master query of deposits with three
 * detail queries that follow its current row, then describes the page as bands bound to those
 * queries by name. The two print entry points, one taking a comma-separated list and the other a
 * single id, create a short-lived report object, have it prepare its pages and hand them to the
 * preview window. The layout and the report refer back to datasets held in that object, so it has
 * to stay alive while pages are prepared.
 */
#include "relDepositoJudicial.h"

#include "ArquivoIni.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "JanelasImpressao.h"
#include "ListaDepositosJudiciais.h"
#include "PaginasPreparadas.h"
#include "RelatorioAcordo.h"

#include <QStringList>

namespace {

using namespace RelAcordo;

// These names tie the parts together: a dataset is created under its name, bands and fields refer
// to it by that name, and Montar registers it with the report under it. Sharing constants keeps
// the three uses from drifting apart.
const QString reldep_Depositos = QStringLiteral("qryDepositos");
const QString reldep_Composicao = QStringLiteral("qryComposicao");
const QString reldep_Devedor = QStringLiteral("qryDevedor");
const QString reldep_Dividas = QStringLiteral("qryDividas");

// The account conditions sit in the left join, not in the where, so a movement whose account is
// absent from the chart still comes out. The coalesce then prints the account number in place of
// the description: account 57 without one shows as "57".
const QString reldep_SQLComposicao = QStringLiteral(
    "select coalesce(P.DESCRICAO, cast(M.ID_CONTA as varchar(10))) as DESCRICAO, M.VL_CONTA, M.TP_LANCAMENTO, M.ID_CONTA\n"
    "from KOLT_DEPOSITOS_JUDICIAIS_MOV M\n"
    "  left join ZEQ_PLANO_CONTAS P on (P.MODULO = 'KOLT' and P.CONTA = M.ID_CONTA and P.COMPETENCIA = '')\n"
    "where M.ID_DEPOSITO_JUDICIAL = :ID_DEPOSITO_JUDICIAL\n"
    "order by M.TP_LANCAMENTO, M.ID_CONTA");

// The debtor and inscription of the first debt the deposit paid.
const QString reldep_SQLDevedor = QStringLiteral(
    "select P.NOME_RAZAO, L.D019\n"
    "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F\n"
    "  join KOLT_LDIVIDA L on (L.D000 = F.ID_DIVIDA)\n"
    "  left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011)\n"
    "where F.ID_DEPOSITO_JUDICIAL = :ID_DEPOSITO_JUDICIAL and F.VALOR_PAGO > 0\n"
    "order by L.D004, L.D000 $$rows(1)$$");

// The row filter and order are the same as in the debtor query, so the debtor printed is that of
// the first debt listed here, and both queries are empty together when the deposit paid nothing.
// RESTANTE is worked out per row: 100.00 owed with 60.00 paid leaves 40.00.
const QString reldep_SQLDividas = QStringLiteral(
    "select L.D000, L.D004, L.D009, F.VALOR_DIVIDA, F.VALOR_PAGO, F.VALOR_DIVIDA - F.VALOR_PAGO as RESTANTE,\n"
    "  L.D029, L.D034, L.D035, L.D036\n"
    "from KOLT_DEPOSITOS_JUDICIAIS_FRACAO F\n"
    "  join KOLT_LDIVIDA L on (L.D000 = F.ID_DIVIDA)\n"
    "where F.ID_DEPOSITO_JUDICIAL = :ID_DEPOSITO_JUDICIAL and F.VALOR_PAGO > 0\n"
    "order by L.D004, L.D000");

// Codes outside 0 to 6 give an empty text. A null value converts to 0 and therefore reads "Em
// Aberto".
QString reldep_StatusDivida(const QVariant &status)
{
    switch (status.toInt()) {
    case 0: return QStringLiteral("Em Aberto");
    case 1: return QStringLiteral("Em Acordo");
    case 2: return QStringLiteral("Em Execução");
    case 3: return QStringLiteral("Quitada");
    case 4: return QStringLiteral("Cancelada");
    case 5: return QStringLiteral("Anistiada");
    case 6: return QStringLiteral("Suspensa");
    default: return QString();
    }
}

} // namespace

// The order matters: Montar registers the datasets that AbrirConsultas has filled and linked.
TrelDepositoJudicial::TrelDepositoJudicial(const QList<int> &processos)
    : FDepositos(reldep_Depositos), FComposicao(reldep_Composicao), FDevedor(reldep_Devedor), FDividas(reldep_Dividas)
{
    AbrirConsultas(processos);
    Montar();
}

TrelDepositoJudicial::~TrelDepositoJudicial() = default;

// The reference is valid only while this object lives, since the object owns the report.
TRelatorioLayout &TrelDepositoJudicial::Relatorio()
{
    return *FRelatorio;
}

// Empty parts are skipped and blanks around numbers ignored, so "12, 15,,20" gives 12, 15 and 20.
// A part that isn't an integer, even one made only of blanks, raises the error before any query is
// opened, so a bad list prints nothing at all.
void TrelDepositoJudicial::ImprimirLote(const QString &processos)
{
    QList<int> chaves;
    for (const QString &parte : processos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int chave = parte.trimmed().toInt(&ok);
        if (!ok)
            throw EKoltErro(QStringLiteral("Processo de execução inválido: %1").arg(parte.trimmed()));
        chaves.append(chave);
    }
    TrelDepositoJudicial relatorio(chaves);
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

// Passes a list of one, so a single process goes through the same query and layout as a batch.
void TrelDepositoJudicial::ImprimirIndividual(int idExecucao)
{
    TrelDepositoJudicial relatorio({idExecucao});
    JanelasImpressao()->Visualizar(relatorio.Relatorio().PrepararPaginas());
}

void TrelDepositoJudicial::AbrirConsultas(const QList<int> &processos)
{
    TValoresSQL valores;
    // This call also fills valores with the parameters its condition uses, so it must come before
    // the loop that hands them to the dataset.
    const QString condicao = CondicaoEmLista(QStringLiteral("D.ID_EXECUCAO"),
                                             QVariantList(processos.cbegin(), processos.cend()), QStringLiteral("P"), valores);
    for (const auto &[nome, valor] : valores)
        FDepositos.DefinirParametro(nome, valor);
    FDepositos.DefinirConexao(AliasPadrao);
    // Ordering by process first is what the group header relies on: it breaks when ID_EXECUCAO
    // changes, so scattered rows would repeat the header. Processes without a deposit in the
    // requested status bring no row and don't appear.
    FDepositos.DefinirSQL(QStringLiteral("select D.ID_DEPOSITO_JUDICIAL, D.ID_EXECUCAO, D.DT_DEPOSITO_JUDICIAL, "
                                         "D.VL_DEPOSITO_JUDICIAL, D.OBS_DEPOSITO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.PROCESSO_CNJ\n"
                                         "from KOLT_DEPOSITOS_JUDICIAIS D\n"
                                         "  join KOLT_EXECUCAO E on (E.ID_EXECUCAO = D.ID_EXECUCAO)\n"
                                         "where D.ST_DEPOSITO_JUDICIAL = 1 and %1\n"
                                         "order by D.ID_EXECUCAO, D.DT_DEPOSITO_JUDICIAL, D.ID_DEPOSITO_JUDICIAL")
                              .arg(condicao));
    FDepositos.Abrir();
    FDepositos.LerTodas();

    // The details get no explicit value for :ID_DEPOSITO_JUDICIAL; it comes from the master's
    // current row, whose column has the same name.
    FComposicao.DefinirConexao(AliasPadrao);
    FComposicao.DefinirSQL(reldep_SQLComposicao);
    FComposicao.DefinirMestre(&FDepositos);
    FDevedor.DefinirConexao(AliasPadrao);
    FDevedor.DefinirSQL(reldep_SQLDevedor);
    FDevedor.DefinirMestre(&FDepositos);
    FDividas.AdicionarCampo(NovoCampo(QStringLiteral("D000"), QMetaType::Int, QStringLiteral("Ref. Dívida")));
    FDividas.AdicionarCampo(NovoCampo(QStringLiteral("D004"), QMetaType::QString, QStringLiteral("Ano")));
    for (const char *campo : {"D009", "VALOR_DIVIDA", "VALOR_PAGO", "RESTANTE"})
        FDividas.AdicionarCampo(NovoCampo(QString::fromLatin1(campo), QMetaType::Double, QString()));
    TCampo situacao = NovoCampo(QStringLiteral("D029"), QMetaType::Int, QStringLiteral("Situação"));
    situacao.TextoExibicao = reldep_StatusDivida;
    FDividas.AdicionarCampo(situacao);
    for (const char *campo : {"D034", "D035", "D036"})
        FDividas.AdicionarCampo(NovoCampo(QString::fromLatin1(campo), QMetaType::Double, QString()));
    // SITUACAO isn't in the SQL: it is calculated from D029 of the row being read, which gives the
    // debts band a plain text field to print.
    TCampo textoSituacao = NovoCampo(QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação"));
    textoSituacao.Calculo = [](const TConjuntoDados &dados) {
        return QVariant(reldep_StatusDivida(dados.Valor(QStringLiteral("D029"))));
    };
    FDividas.AdicionarCampo(textoSituacao);
    FDividas.DefinirConexao(AliasPadrao);
    FDividas.DefinirSQL(reldep_SQLDividas);
    FDividas.DefinirMestre(&FDepositos);
    // Puts the master on its first deposit before the details open, so they start with a key. With
    // no deposits the move is skipped, as there is no row 0.
    if (FDepositos.rowCount() > 0)
        FDepositos.IrPara(0);
    FComposicao.Abrir();
    FDevedor.Abrir();
    FDividas.Abrir();
}

void TrelDepositoJudicial::Montar()
{
    FBase.ReportTitle = QStringLiteral("Depósitos Judiciais");
    FBase.Pagina.setMargins(QMarginsF(10, 10, 10, 10));
    // The width is measured only after the print options are applied to the page, because boxes
    // that end at the right margin are sized from it. On a page 210 mm wide, the 10 mm margins
    // leave 190, and the C.N.J. box starting at 125 gets 65.
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();

    TBandaLayout &processo = FLayout.AdicionarBanda(TTipoBanda::CabecalhoGrupo, QStringLiteral("Processo"), Linha + 3);
    // Groups by the internal id, not by the number and year printed. The function captures this
    // and reads the deposit current at the moment it is called.
    processo.Banda.ChaveGrupo = [this] { return FDepositos.Valor(QStringLiteral("ID_EXECUCAO")); };
    processo.Componentes.append(Texto(QStringLiteral("Processo de Execução:"), QRectF(0, 1, 38, Linha), true));
    processo.Componentes.append(Campo(reldep_Depositos, QStringLiteral("PR_EXECUCAO"), QRectF(38, 1, 30, Linha)));
    processo.Componentes.append(Texto(QStringLiteral("Ano:"), QRectF(70, 1, 9, Linha), true));
    processo.Componentes.append(Campo(reldep_Depositos, QStringLiteral("PR_EXECUCAO_ANO"), QRectF(79, 1, 14, Linha)));
    processo.Componentes.append(Texto(QStringLiteral("Processo C.N.J.:"), QRectF(96, 1, 29, Linha), true));
    processo.Componentes.append(Campo(reldep_Depositos, QStringLiteral("PROCESSO_CNJ"), QRectF(125, 1, largura - 125, Linha)));
    processo.Componentes.append(Regua(Linha + 2, largura));

    // Holds three text rows, starting at 1, Linha + 1 and 2 * Linha + 2. The last one carries the
    // headings of the composition band below, whose columns must keep the same positions, 50 and
    // 130.
    TBandaLayout &deposito = FLayout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Deposito"), 3 * Linha + 3);
    deposito.Banda.Dados = reldep_Depositos;
    deposito.Componentes.append(Texto(QStringLiteral("Nº Depósito Judicial:"), QRectF(0, 1, 36, Linha), true));
    deposito.Componentes.append(Campo(reldep_Depositos, QStringLiteral("ID_DEPOSITO_JUDICIAL"), QRectF(36, 1, 20, Linha)));
    deposito.Componentes.append(Texto(QStringLiteral("Data Depósito:"), QRectF(60, 1, 26, Linha), true));
    deposito.Componentes.append(Campo(reldep_Depositos, QStringLiteral("DT_DEPOSITO_JUDICIAL"), QRectF(86, 1, 22, Linha),
                                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("dd/MM/yyyy")));
    deposito.Componentes.append(Texto(QStringLiteral("Valor Depósito:"), QRectF(112, 1, 28, Linha), true));
    deposito.Componentes.append(Moeda(reldep_Depositos, QStringLiteral("VL_DEPOSITO_JUDICIAL"), QRectF(140, 1, 30, Linha)));
    deposito.Componentes.append(Texto(QStringLiteral("Observações:"), QRectF(0, Linha + 1, 24, Linha), true));
    deposito.Componentes.append(Campo(reldep_Depositos, QStringLiteral("OBS_DEPOSITO"), QRectF(24, Linha + 1, largura - 24, Linha)));
    deposito.Componentes.append(Texto(QStringLiteral("Composição do Depósito:"), QRectF(0, 2 * Linha + 2, 45, Linha), true));
    deposito.Componentes.append(Texto(QStringLiteral("Conta"), QRectF(50, 2 * Linha + 2, 80, Linha), true));
    deposito.Componentes.append(
        Texto(QStringLiteral("Valor"), QRectF(130, 2 * Linha + 2, 30, Linha), true, Qt::AlignRight | Qt::AlignVCenter));

    TBandaLayout &conta = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Composicao"), Linha);
    conta.Banda.Dados = reldep_Composicao;
    conta.Componentes.append(Campo(reldep_Composicao, QStringLiteral("DESCRICAO"), QRectF(50, 0, 80, Linha)));
    conta.Componentes.append(Moeda(reldep_Composicao, QStringLiteral("VL_CONTA"), QRectF(130, 0, 30, Linha)));

    // Besides the debtor, this band carries the column headings of the debts. As the debtor query
    // yields at most one row per deposit, the headings are printed once above its debts.
    TBandaLayout &devedor = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Devedor"), 2 * Linha + 3);
    devedor.Banda.Dados = reldep_Devedor;
    devedor.Componentes.append(Texto(QStringLiteral("Devedor:"), QRectF(0, 1, 16, Linha), true));
    devedor.Componentes.append(Campo(reldep_Devedor, QStringLiteral("NOME_RAZAO"), QRectF(16, 1, 110, Linha)));
    devedor.Componentes.append(Texto(QStringLiteral("Inscrição:"), QRectF(128, 1, 18, Linha), true));
    devedor.Componentes.append(Campo(reldep_Devedor, QStringLiteral("D019"), QRectF(146, 1, largura - 146, Linha)));
    // Columns are 1 mm apart: the first ends at 18 and the next starts at 19. The last takes what
    // remains of the width, 22 mm out of 190. The debts band repeats these positions and widths,
    // so a change here has to be made there too.
    const QList<std::pair<QString, QRectF>> titulos = {
        {QStringLiteral("Ref. Dívida"), QRectF(0, Linha + 2, 18, Linha)},
        {QStringLiteral("Ano"), QRectF(19, Linha + 2, 9, Linha)},
        {QStringLiteral("Vl. Origem"), QRectF(29, Linha + 2, 20, Linha)},
        {QStringLiteral("Devido na Data"), QRectF(50, Linha + 2, 22, Linha)},
        {QStringLiteral("Pago Dep."), QRectF(73, Linha + 2, 20, Linha)},
        {QStringLiteral("Restante"), QRectF(94, Linha + 2, 20, Linha)},
        {QStringLiteral("Situação"), QRectF(115, Linha + 2, 18, Linha)},
        {QStringLiteral("Multa"), QRectF(134, Linha + 2, 16, Linha)},
        {QStringLiteral("Juros"), QRectF(151, Linha + 2, 16, Linha)},
        {QStringLiteral("Correção"), QRectF(168, Linha + 2, largura - 168, Linha)},
    };
    for (const auto &[titulo, caixa] : titulos)
        devedor.Componentes.append(Texto(titulo, caixa, true));

    TBandaLayout &divida = FLayout.AdicionarBanda(TTipoBanda::SubDetalhe, QStringLiteral("Dividas"), Linha);
    divida.Banda.Dados = reldep_Dividas;
    divida.Componentes.append(Campo(reldep_Dividas, QStringLiteral("D000"), QRectF(0, 0, 18, Linha)));
    divida.Componentes.append(Campo(reldep_Dividas, QStringLiteral("D004"), QRectF(19, 0, 9, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("D009"), QRectF(29, 0, 20, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("VALOR_DIVIDA"), QRectF(50, 0, 22, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("VALOR_PAGO"), QRectF(73, 0, 20, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("RESTANTE"), QRectF(94, 0, 20, Linha)));
    divida.Componentes.append(Campo(reldep_Dividas, QStringLiteral("SITUACAO"), QRectF(115, 0, 18, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("D034"), QRectF(134, 0, 16, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("D035"), QRectF(151, 0, 16, Linha)));
    divida.Componentes.append(Moeda(reldep_Dividas, QStringLiteral("D036"), QRectF(168, 0, largura - 168, Linha)));

    // The frame goes in before the report is created, so that the layout handed over is complete.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioAcordo>(FLayout);
    // The names must equal those given to the bands and fields above. The report receives pointers
    // to members of this object, not datasets of its own.
    FRelatorio->AdicionarDados(reldep_Depositos, &FDepositos);
    FRelatorio->AdicionarDados(reldep_Composicao, &FComposicao);
    FRelatorio->AdicionarDados(reldep_Devedor, &FDevedor);
    FRelatorio->AdicionarDados(reldep_Dividas, &FDividas);
}
