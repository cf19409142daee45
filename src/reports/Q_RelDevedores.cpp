/*
 * Lists the agreements that have open debts and instalments to show, one line per agreement, and
 * lays them out as a table with sums. Gerar drives the pass: reldev_Ler reads the agreements into
 * memory, the loop drops those without a counted instalment and lets the clerk stop, and the rest
 * are sorted by Chave and copied to FLinhas. Montar then builds the layout over FLinhas, which
 * feeds both the printed fields and the sums, so it must be filled before Montar runs.
 */
#include "Q_RelDevedores.h"

#include "ArquivoIni.h"
#include "Auditoria.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ControleProgresso.h"
#include "FuncoesMatematicas.h"
#include "LinhasRelatorio.h"
#include "RelatorioLayout.h"

#include <QDateTime>
#include <QList>
#include <QTime>

#include <algorithm>

namespace {

using namespace BandasLayout;

// The name ties three things together: the data set, the fields placed in the detail band and the
// data handed to the report. They must agree or the fields find no data.
const QString reldev_Linhas = QStringLiteral("TBMem_Parc");

// The agreements with open debts (status 0, 1 or 2), each with its first
// inscription, the sum of its open debts' updated values and the counts
// and sums of its instalments: paid (4, 5, 9, 10) whatever their due date,
// and owing (0, 3, 7) overdue (due before :HOJE) or not yet due. One
// grouped read: the instalments are found by the agreement's index.
const QString reldev_SQL = QStringLiteral(
    "select D.D012, D.INSCRICAO, D.ATUALIZADO,\n"
    "  sum(case when P.STATUS in (4, 5, 9, 10) then 1 else 0 end) as PARC_PAGA,\n"
    "  sum(case when P.STATUS in (4, 5, 9, 10) then coalesce(P.VLR_PAGO, 0) else 0 end) as VLR_PAGO,\n"
    "  sum(case when P.STATUS in (0, 3, 7) and P.VENCIMENTO < :HOJE then 1 else 0 end) as PARC_VENC,\n"
    "  sum(case when P.STATUS in (0, 3, 7) and P.VENCIMENTO < :HOJE then coalesce(P.VALOR, 0) else 0 end) as VLR_VENC,\n"
    "  sum(case when P.STATUS in (0, 3, 7) and P.VENCIMENTO >= :HOJE then 1 else 0 end) as PARC_SEMVENC,\n"
    "  sum(case when P.STATUS in (0, 3, 7) and P.VENCIMENTO >= :HOJE then coalesce(P.VALOR, 0) else 0 end) "
    "as VLR_SEMVENC\n"
    "from (select L.D012, min(L.D019) as INSCRICAO, sum(coalesce(L.D010, 0)) as ATUALIZADO\n"
    "      from KOLT_LDIVIDA L where L.D012 > 0 and L.D029 < 3 group by L.D012) D\n"
    "  left join KOLT_PARCELAS P on (P.REFERENCIAL_CARNE = D.D012)\n"
    "group by D.D012, D.INSCRICAO, D.ATUALIZADO\n"
    "order by D.D012");

struct reldev_Linha
{
    qint64 Carne = 0;
    // The smallest D019 among the agreement's open debts, so an agreement that joins several
    // inscriptions shows just one of them.
    QString Divida;
    double TotalDevido = 0;
    int NPago = 0;
    // Sums VLR_PAGO, what was paid; the two owing amounts below sum VALOR instead.
    double Pago = 0;
    int NDevVenc = 0;
    double DevVenc = 0;
    int NDevNaoVenc = 0;
    double DevNaoVenc = 0;
    QString Chave;
};


QList<reldev_Linha> reldev_Ler(const QDate &hoje)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(reldev_SQL);
    // HOJE is bound once, at midnight, for its four uses in the statement. With hoje 10/03, an
    // instalment due 09/03 counts as overdue and one due 10/03 as not yet due.
    consulta.Vincular(QStringLiteral("HOJE"), QDateTime(hoje, QTime(0, 0)));
    consulta.Executar();
    QList<reldev_Linha> linhas;
    while (consulta.Proximo()) {
        reldev_Linha l;
        l.Carne = consulta.Valor(0).toLongLong();
        l.Divida = consulta.Valor(1).toString().trimmed();
        l.TotalDevido = ValorLido(consulta.Valor(2));
        // An agreement without instalments still comes back through the left join: its null status
        // fails each case, so the counts are 0, not null. Gerar drops it later.
        l.NPago = InteiroOuZero(consulta.Valor(3));
        l.Pago = ValorLido(consulta.Valor(4));
        l.NDevVenc = InteiroOuZero(consulta.Valor(5));
        l.DevVenc = ValorLido(consulta.Valor(6));
        l.NDevNaoVenc = InteiroOuZero(consulta.Valor(7));
        l.DevNaoVenc = ValorLido(consulta.Valor(8));
        l.Chave = TQ_RelDevedores::Chave(l.Carne, l.Divida);
        linhas.append(l);
    }
    return linhas;
}

} // namespace

TQ_RelDevedores::TQ_RelDevedores(bool naoVencidas)
    : FNaoVencidas(naoVencidas)
    , FLinhas(reldev_Linhas)
{
    // The names here must match those used when Gerar fills the lines and when Montar places and
    // sums the columns; CriarDados comes after the last field is added.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"Carne", QMetaType::LongLong}, {"Pago", QMetaType::Double},        {"DevVenc", QMetaType::Double},
        {"DevNaoVenc", QMetaType::Double}, {"NPago", QMetaType::Int},      {"NDevVenc", QMetaType::Int},
        {"NDevNaoVenc", QMetaType::Int}, {"TotalDevido", QMetaType::Double}, {"Divida", QMetaType::QString},
        {"Chave", QMetaType::QString}};
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
}

// Defined here, where TRelatorioLayout is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TQ_RelDevedores::~TQ_RelDevedores() = default;

QString TQ_RelDevedores::Chave(qint64 carne, const QString &inscricao)
{
    // Carnê 1234 with inscription 567 gives 00001234567. The zeros make text order follow numeric
    // order up to 99999999; a longer number is not cut, and then sorts by its first digits.
    return QStringLiteral("%1").arg(carne, 8, 10, QLatin1Char('0')) + inscricao;
}

bool TQ_RelDevedores::Gerar(IControleProgresso &progresso, const QDate &hoje)
{
    // The old report and lines go first, so a pass that is stopped leaves neither behind.
    FRelatorio.reset();
    FLinhas.Esvaziar();
    QList<reldev_Linha> lidas = reldev_Ler(hoje);
    progresso.InitProgress(int(lidas.size()), QStringLiteral("Processando..."), false);
    // Lines gather in this local list and reach FLinhas only after the loop, which is why a stop
    // halfway leaves no partial data.
    QList<reldev_Linha> linhas;
    for (const reldev_Linha &l : lidas) {
        if (progresso.ParadaSolicitada()) {
            progresso.EndProgress();
            return false;
        }
        // An agreement whose instalments all have other statuses, or that has none, adds up to 0
        // and is left out, and its debts stay out of the sums too. Progress still advances for it,
        // so the count reaches the total given to InitProgress.
        if (l.NPago + l.NDevVenc + l.NDevNaoVenc > 0)
            linhas.append(l);
        progresso.UpdateProgress();
    }
    progresso.EndProgress();
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const reldev_Linha &a, const reldev_Linha &b) { return a.Chave < b.Chave; });
    // Each record is opened by Adicionar, filled and closed by Gravar, in key order, since the
    // report prints FLinhas as it stands.
    for (const reldev_Linha &l : linhas) {
        FLinhas.Adicionar();
        FLinhas.DefinirValor(QStringLiteral("Carne"), l.Carne);
        FLinhas.DefinirValor(QStringLiteral("Pago"), l.Pago);
        FLinhas.DefinirValor(QStringLiteral("DevVenc"), l.DevVenc);
        FLinhas.DefinirValor(QStringLiteral("DevNaoVenc"), l.DevNaoVenc);
        FLinhas.DefinirValor(QStringLiteral("NPago"), l.NPago);
        FLinhas.DefinirValor(QStringLiteral("NDevVenc"), l.NDevVenc);
        FLinhas.DefinirValor(QStringLiteral("NDevNaoVenc"), l.NDevNaoVenc);
        FLinhas.DefinirValor(QStringLiteral("TotalDevido"), l.TotalDevido);
        FLinhas.DefinirValor(QStringLiteral("Divida"), l.Divida);
        FLinhas.DefinirValor(QStringLiteral("Chave"), l.Chave);
        FLinhas.Gravar();
    }
    FLinhas.Primeiro();
    Montar();
    return true;
}

void TQ_RelDevedores::Auditar()
{
    AuditarNoPrograma(QStringLiteral("Imprimiu relatório de devedores"));
}

TRelatorioLayout &TQ_RelDevedores::Relatorio()
{
    return *FRelatorio;
}

void TQ_RelDevedores::Montar()
{
    // Starts from an empty layout, because Gerar can run again and the bands would otherwise pile
    // up.
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = QStringLiteral("Relação de Devedores");
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));

    // Carnê, inscription, then each class's count and value; the not-yet-due
    // pair only when asked for.
    struct TColuna { const char *Campo; const char *Rotulo; double X; double Largura; bool Dinheiro; bool NaoVencida; };
    // Fixed positions with a gap of 1 between columns: Carne takes 0 to 16 and Divida starts at
    // 17. The last column ends at 166 + 24 = 190, the length of the rules. Without the not-yet-due
    // pair its space stays blank; nothing shifts.
    const QList<TColuna> colunas{
        {"Carne", "Carnê", 0, 16, false, false},           {"Divida", "Inscrição Origem", 17, 34, false, false},
        {"NPago", "Pagas", 52, 10, false, false},          {"Pago", "Valor Pago", 63, 22, true, false},
        {"NDevVenc", "Vencidas", 86, 14, false, false},    {"DevVenc", "Valor Vencido", 101, 22, true, false},
        {"NDevNaoVenc", "Nao Vencidas", 124, 18, false, true}, {"DevNaoVenc", "Não Vencido", 143, 22, true, true},
        {"TotalDevido", "Atualizado", 166, 24, true, false}};
    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), Linha + 2);
    // Built as a separate value and appended after the loop, so no band is added while the
    // cabecalho reference is still in use.
    TBandaLayout detalhe = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), Linha);
    for (const TColuna &c : colunas) {
        if (c.NaoVencida && !FNaoVencidas)
            continue;
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        const bool texto = QLatin1String(c.Campo) == QLatin1String("Divida");
        const Qt::Alignment alinhamento = texto ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
        // Captions carry accents and are decoded as UTF-8; the field names are plain ASCII.
        cabecalho.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), caixa, true, alinhamento));
        detalhe.Componentes.append(c.Dinheiro ? Moeda(reldev_Linhas, QString::fromLatin1(c.Campo), caixa)
                                              : Campo(reldev_Linhas, QString::fromLatin1(c.Campo), caixa, alinhamento));
    }
    cabecalho.Componentes.append(Regua(Linha + 1, 190));
    FLayout.Bandas.append(detalhe);

    // The sums of the columns, computed over the lines.
    double pago = 0, devVenc = 0, devNaoVenc = 0, total = 0;
    int nDevVenc = 0;
    // Walks the data set's own cursor, so Primeiro must follow to put it back on the first line
    // for printing.
    for (int i = 0; i < FLinhas.Quantidade(); ++i) {
        FLinhas.IrPara(i);
        pago += FLinhas.Valor(QStringLiteral("Pago")).toDouble();
        devVenc += FLinhas.Valor(QStringLiteral("DevVenc")).toDouble();
        devNaoVenc += FLinhas.Valor(QStringLiteral("DevNaoVenc")).toDouble();
        total += FLinhas.Valor(QStringLiteral("TotalDevido")).toDouble();
        nDevVenc += FLinhas.Valor(QStringLiteral("NDevVenc")).toInt();
    }
    FLinhas.Primeiro();
    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Somas"), 3 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, 190));
    resumo.Componentes.append(Texto(QStringLiteral("Total de Soma das Colunas"), QRectF(0, 1, 50, Linha), true));
    struct TSoma { const char *Rotulo; QString Valor; double X; double Largura; bool NaoVencida; };
    // Positions repeat those of the columns above, so a column that moves must move here as well.
    const QList<TSoma> somas{{"Pagas", TextoMoeda(pago), 63, 22, false},
                             {"Vencidas", QString::number(nDevVenc), 86, 14, false},
                             {"Valor Vencido", TextoMoeda(devVenc), 101, 22, true},
                             {"Não Vencido", TextoMoeda(devNaoVenc), 143, 22, true},
                             {"Atualizado", TextoMoeda(total), 166, 24, false}};
    for (const TSoma &s : somas) {
        if (s.NaoVencida && !FNaoVencidas)
            continue;
        resumo.Componentes.append(Texto(QString::fromUtf8(s.Rotulo), QRectF(s.X, 1, s.Largura, Linha), true,
                                        Qt::AlignRight | Qt::AlignVCenter));
        resumo.Componentes.append(
            Texto(s.Valor, QRectF(s.X, 1 + Linha, s.Largura, Linha), false, Qt::AlignRight | Qt::AlignVCenter));
    }

    // The frame is added once the bands are complete, and the report is built from the finished
    // layout. It gets a pointer to FLinhas, which therefore has to outlive its use.
    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(reldev_Linhas, &FLinhas);
}
