#include "Q_Rel_ExtratoPagamento.h"

#include "ArquivoIni.h"
#include "BandasLayout.h"
#include "Banco.h"
#include "Info.h"
#include "RelatorioLayout.h"
#include "Constantes.h"
#include "FuncoesMatematicas.h"
#include "LevantamentoComum.h"
#include "QuitacaoPorProcesso.h"
#include "TabelasModulo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>

namespace {

// The instalment situations of sections 1 and 2: with payment, without.
const char *const extpag_SituacaoOrigem[] = {"", "and b.PARCELA > 0 and b.STATUS in (4, 5) ",
                                             "and b.PARCELA > 0 and b.STATUS in (0, 3, 7) "};
const char *const extpag_SituacaoDivida[] = {"", "and (B.STATUS in (4, 5) or D.D029 = 3) ",
                                             "and (B.STATUS in (0, 3, 7) or D.D029 <> 3) "};

// Section 1: the instalments of the inscription's carnês in the origin
// module (fixed names of the module's tables: %1 data, %2 carnês, %3 the
// data column the carnês point to, %4 instalments, %5 the inscription
// column), %6 the situation, %7 the period, %8 the tribute.
const QString extpag_SQLOrigem = QStringLiteral(
    "select a.REFERENCIAL as CARNE, a.STATUS as STATUSCARNE,\n"
    "  substring(coalesce(a.COMPETENCIA_BASE, a.COMPETENCIA) from 1 for 4) as ANO,\n"
    "  b.REFERENCIAL, b.PARCELA, b.VENCIMENTO, coalesce(b.STATUS, 0) as STATUS, coalesce(b.VALOR, 0) as VALOR,\n"
    "  coalesce(b.VLR_PAGO, 0) as VLR_PAGO, b.DATA_PAGTO\n"
    "from %1 d\n"
    "  join %2 a on (a.REFERENCIAL_DADOS = d.%3)\n"
    "  join %4 b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "  join ZEQ_TRIBUTOS c on (c.TRIBUTO = a.TRIBUTO and c.MODULO = :MODULO)\n"
    "  left join ZEQ_TRIBUTOS_DETALHES e on (e.TRIBUTO = a.TRIBUTO and e.COMPETENCIA = a.COMPETENCIA)\n"
    "where d.%5 = :INSCRICAO\n"
    "  and ((e.PAG_VOLUNTARIO = 'N') or (e.PAG_VOLUNTARIO is null))\n"
    "  and ((b.PARCELA > 0) or (a.STATUS <> 8))\n"
    "  %6%7%8");

// Section 1, the public-prices carnês of the owner of a business or a
// property (%1 the register and its owner column, %2 its inscription
// column), %3 the situation, %4 the period, %5 the tribute.
const QString extpag_SQLOrigemZOC = QStringLiteral(
    "select a.REFERENCIAL as CARNE, a.STATUS as STATUSCARNE,\n"
    "  substring(coalesce(a.COMPETENCIA_BASE, a.COMPETENCIA) from 1 for 4) as ANO,\n"
    "  b.REFERENCIAL, b.PARCELA, b.VENCIMENTO, coalesce(b.STATUS, 0) as STATUS, coalesce(b.VALOR, 0) as VALOR,\n"
    "  coalesce(b.VLR_PAGO, 0) as VLR_PAGO, b.DATA_PAGTO\n"
    "from ZOC_CADASTRO_GUIAS g\n"
    "  join ZOC_CARNES a on (a.REFERENCIAL_DADOS = g.REFERENCIAL)\n"
    "  join ZOC_PARCELAS b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "where g.C001 in (select r.%1 from %2 r where r.%3 = :INSCRICAO)\n"
    "  %4%5%6");

// Section 2: the inscription's debts, current ones with their agreement
// and earlier ones with each agreement they belonged to, joined to the
// agreement's carnê and instalments. Debts settled by a guide or by a
// process are left to sections 3 and 4. %1 the settlement by process,
// %2 the period, %3 the situation, %4 the tribute.
const QString extpag_SQLDividas = QStringLiteral(
    "select D.CARNE, D.D000, D.D004, D.D045, D.D009, D.D034, D.D035, D.D036, D.D029, D.D016, D.D014, D.DATACANC,\n"
    "  D.PR_EXECUCAO, D.PR_EXECUCAO_ANO, A.STATUS as STATUSCARNE, A.DATA_CRIACAO,\n"
    "  B.REFERENCIAL, B.PARCELA, B.VENCIMENTO, B.STATUS, B.VALOR, B.VLR_PAGO,\n"
    "  (select max(M.DATA_PAGTO) from FYQ_MOVIMENTOS M where M.MODULO = 'KOLT' and M.REF_PARCELA = B.REFERENCIAL\n"
    "   and coalesce(M.STATUS, 0) <> 5) as DATA_PAGTO\n"
    "from (select L.D012 as CARNE, L.D000, L.D004, L.D045, L.D009, L.D034, L.D035, L.D036, L.D029, L.D016, L.D014,\n"
    "        L.D039 as DATACANC, L.D020, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO\n"
    "      from KOLT_LDIVIDA L left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO)\n"
    "      where L.D019 = :INSCRICAO and L.D001 = :MODULO\n"
    "        and not exists (select 1 from ZEQ_LOTE_PARCELAS_DET DET join ZEQ_LOTE_PARCELAS G on (G.REFERENCIAL = DET.REF_LOTE)\n"
    "                        where DET.TIPO = 1 and DET.REF_ORIGEM = L.D000 and G.STATUS = 10)\n"
    "        and not (L.D029 = 3 and %1)\n"
    "      union all\n"
    "      select GH.REF_ACORDO as CARNE, L.D000, L.D004, L.D045, L.D009, L.D034, L.D035, L.D036, L.D029, L.D016, L.D014,\n"
    "        coalesce(L.D039, GH.DATA) as DATACANC, L.D020, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO\n"
    "      from KOLT_ACORDOS_HISTORICO GH join KOLT_LDIVIDA L on (L.D000 = GH.REF_DIVIDA)\n"
    "        left join KOLT_EXECUCAO E on (E.ID_EXECUCAO = L.ID_EXECUCAO)\n"
    "      where L.D019 = :INSCRICAO and L.D001 = :MODULO and GH.REF_ACORDO <> coalesce(L.D012, 0)) D\n"
    "  left join KOLT_CARNES A on (A.REFERENCIAL = D.CARNE)\n"
    "  left join KOLT_PARCELAS B on (B.REFERENCIAL_CARNE = A.REFERENCIAL)\n"
    "where 0 = 0 %2%3%4");

// Section 3: the settled debts whose settlement by process holds, each
// with the latest settling occurrence (on its execution, else on the debt
// itself), its user and kind: %1 the settlement holds, %2 the period,
// %3 the tribute, %4 %5 %6 the settling occurrence's kind, reason and the
// debt's column it names.
const QString extpag_SQLQuitacaoProcesso = QStringLiteral(
    "select L.D000, L.D004, L.D045, L.D009, L.D034, L.D035, L.D036, L.D010, L.D016, L.D029,\n"
    "  O.DATA, O.PROCESSO, O.MOTIVO, O.REFERENCIAL, U.NOME, T.DS_TP_OCORRENCIA\n"
    "from KOLT_LDIVIDA L\n"
    "  join UVE_OCORRENCIAS O on (O.REFERENCIAL = (select max(O2.REFERENCIAL) from UVE_OCORRENCIAS O2\n"
    "    where O2.TIPO = '%4' and O2.MOTIVO = %5 and O2.REF_ORIGEM = L.%6))\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = O.REF_USUARIO)\n"
    "  left join ZEQ_TP_OCORRENCIA T on (T.ID_TP_OCORRENCIA = O.ID_TP_OCORRENCIA)\n"
    "where L.D019 = :INSCRICAO and L.D001 = :MODULO and L.D029 = 3 and %1 %2%3");

// Section 4: the settled debts with their details in paid guides.
const QString extpag_SQLQuitacaoGuia = QStringLiteral(
    "select G.REFERENCIAL as GUIA, G.DATA_CRIACAO, G.STATUS as STATUSGUIA, G.VENCIMENTO, coalesce(G.VALOR_PAGO, 0) as VALOR_PAGO,\n"
    "  G.DTPAGTO, L.D000, L.D016, L.D029, DET.REFERENCIAL as DETALHE, coalesce(DET.VALOR, 0) as VALOR,\n"
    "  coalesce(DET.CORRECAO, 0) as CORRECAO, coalesce(DET.MULTA, 0) as MULTA, coalesce(DET.JUROS, 0) as JUROS, U.NOME\n"
    "from KOLT_LDIVIDA L\n"
    "  join ZEQ_LOTE_PARCELAS_DET DET on (DET.TIPO = 1 and DET.REF_ORIGEM = L.D000)\n"
    "  join ZEQ_LOTE_PARCELAS G on (G.REFERENCIAL = DET.REF_LOTE and G.STATUS = 10)\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = G.USUARIO)\n"
    "where L.D019 = :INSCRICAO and L.D001 = :MODULO and L.D029 = 3 %1%2\n"
    "order by G.REFERENCIAL, L.D000");

QDate extpag_Data(const QVariant &valor)
{
    return DataLevantamento(valor);
}

QString extpag_Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

QString extpag_StatusParcela(int status)
{
    return status >= 0 && status < vt_Status_Parcela.Count() ? vt_Status_Parcela[status] : QString();
}

QString extpag_StatusDivida(int status)
{
    return status >= 0 && status < vt_Status_DividaAtiva.Count() ? vt_Status_DividaAtiva[status] : QString();
}

} // namespace

struct TQ_Rel_ExtratoPagamento::TLinha
{
    int Secao = 0;
    QString Grupo;
    QString Carne;
    QString Dividas;
    QVariant Parcela;
    QDate Vencimento;
    QDate Pagamento;
    int Status = 0;
    QString Situacao;
    double Inicial = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    double Pago = 0;
    double Atual = 0;
    bool Vencida = false;
    QString Processo;
    QString Usuario;
    QString Historico;
};

TQ_Rel_ExtratoPagamento::TQ_Rel_ExtratoPagamento(const TOpcoesExtrato &opcoes)
    : FOpcoes(opcoes)
    , FLinhas(QStringLiteral("Extrato"))
{
    for (QString &tributo : FOpcoes.Tributos)
        tributo = tributo.trimmed().rightJustified(2, QLatin1Char('0'));
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"SECAO", QMetaType::Int},        {"GRUPO", QMetaType::QString},   {"CARNE", QMetaType::QString},
        {"DIVIDAS", QMetaType::QString},  {"PARCELA", QMetaType::Int},     {"VENCIMENTO", QMetaType::QDate},
        {"DATAPAGTO", QMetaType::QDate},  {"STATUS", QMetaType::Int},      {"SITUACAO", QMetaType::QString},
        {"INICIAL", QMetaType::Double},   {"CORRECAO", QMetaType::Double}, {"MULTA", QMetaType::Double},
        {"JUROS", QMetaType::Double},     {"PAGO", QMetaType::Double},     {"ATUAL", QMetaType::Double},
        {"VENCIDA", QMetaType::Bool},     {"NOTOTAL", QMetaType::Bool},    {"PROCESSO", QMetaType::QString},
        {"USUARIO", QMetaType::QString},  {"HISTORICO", QMetaType::QString}};
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    FLinhas.CriarDados();
}

TQ_Rel_ExtratoPagamento::~TQ_Rel_ExtratoPagamento() = default;

TRelatorioLayout &TQ_Rel_ExtratoPagamento::Relatorio()
{
    return *FRelatorio;
}

QString TQ_Rel_ExtratoPagamento::Titulo() const
{
    return QStringLiteral("Histórico de Lançamentos - ") + FOpcoes.Modulo;
}

bool TQ_Rel_ExtratoPagamento::Vencida(const QDate &vencimento, const QDate &pagamento, double pago, const QDate &hoje)
{
    if (pagamento.isValid())
        return vencimento.isValid() && pagamento > vencimento;
    if (pago != 0)
        return false;
    return vencimento.isValid() && vencimento < hoje;
}

// A date column from the first day to the end of the last (its rows carry
// a time).
QString TQ_Rel_ExtratoPagamento::CondicaoPeriodo(const QString &coluna) const
{
    if (FOpcoes.TodoPeriodo)
        return QString();
    return QStringLiteral("(%1 >= :INICIO and %1 < :FIMMAIS)").arg(coluna);
}

QString TQ_Rel_ExtratoPagamento::CondicaoTributo(const QString &coluna) const
{
    if (FOpcoes.Tributos.isEmpty())
        return QString();
    QStringList nomes;
    for (int i = 0; i < FOpcoes.Tributos.size(); ++i)
        nomes.append(QStringLiteral(":T%1").arg(i));
    return QStringLiteral("and %1 in (%2) ").arg(coluna, nomes.join(QStringLiteral(", ")));
}

void TQ_Rel_ExtratoPagamento::VincularFiltros(TConsulta &consulta) const
{
    if (!FOpcoes.TodoPeriodo) {
        consulta.Vincular(QStringLiteral("INICIO"), QDateTime(FOpcoes.DataInicio, QTime(0, 0)));
        consulta.Vincular(QStringLiteral("FIMMAIS"), QDateTime(FOpcoes.DataFim.addDays(1), QTime(0, 0)));
    }
    for (int i = 0; i < FOpcoes.Tributos.size(); ++i)
        consulta.Vincular(QStringLiteral("T%1").arg(i), FOpcoes.Tributos[i]);
}

void TQ_Rel_ExtratoPagamento::Abrir()
{
    const QVariant inscricao = InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao);
    FInscricao = inscricao.toString();
    FHoje = FOpcoes.DataServidor.isValid() ? FOpcoes.DataServidor : DataDoLevantamento(TOpcoesLevantamento{});
    FEmDia = {};
    FVencido = {};
    FGrupos.clear();
    FLinhas.Esvaziar();
    if (FOpcoes.BuscaOrigem)
        LerOrigem();
    if (FOpcoes.ConsPessoaZOC)
        LerOrigemPessoaZOC();
    LerDividas();
    LerQuitacaoProcesso();
    LerQuitacaoGuia();
    const TCabecalhoLevantamento cabecalho = LerCabecalhoLevantamento(FOpcoes.Modulo, FOpcoes.Inscricao);
    FCabecalho = {cabecalho.Encontrado, cabecalho.Nome, cabecalho.Endereco};
    FLinhas.Primeiro();
    Montar();
}

// Totals of a row: the group's unless it is an annulled instalment left
// out, the report's unless it is a cancelled posting left out; the due
// value takes the current one of an owing row.
void TQ_Rel_ExtratoPagamento::Acumular(const TLinha &l, bool foraDoTotal, bool foraDoAno, bool devido)
{
    if (!foraDoAno) {
        TBloco &grupo = FGrupos[Chave(l.Secao, l.Grupo)];
        const double valores[] = {l.Inicial, l.Correcao, l.Multa, l.Juros, l.Pago, l.Atual};
        for (int i = 0; i < 6; ++i)
            grupo[i] += valores[i];
    }
    if (foraDoTotal)
        return;
    TBloco &total = l.Vencida ? FVencido : FEmDia;
    total[Inicial] += l.Inicial;
    total[Correcao] += l.Correcao;
    total[Multa] += l.Multa;
    total[Juros] += l.Juros;
    total[Pago] += l.Pago;
    total[Atual] += l.Atual;
    if (devido)
        total[Devido] += l.Atual;
}

void TQ_Rel_ExtratoPagamento::Gravar(const TLinha &l, bool noTotal)
{
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("SECAO"), l.Secao);
    FLinhas.DefinirValor(QStringLiteral("GRUPO"), l.Grupo);
    FLinhas.DefinirValor(QStringLiteral("CARNE"), l.Carne);
    FLinhas.DefinirValor(QStringLiteral("DIVIDAS"), l.Dividas);
    FLinhas.DefinirValor(QStringLiteral("PARCELA"), l.Parcela);
    FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), l.Vencimento);
    FLinhas.DefinirValor(QStringLiteral("DATAPAGTO"), l.Pagamento);
    FLinhas.DefinirValor(QStringLiteral("STATUS"), l.Status);
    FLinhas.DefinirValor(QStringLiteral("SITUACAO"), l.Situacao);
    FLinhas.DefinirValor(QStringLiteral("INICIAL"), l.Inicial);
    FLinhas.DefinirValor(QStringLiteral("CORRECAO"), l.Correcao);
    FLinhas.DefinirValor(QStringLiteral("MULTA"), l.Multa);
    FLinhas.DefinirValor(QStringLiteral("JUROS"), l.Juros);
    FLinhas.DefinirValor(QStringLiteral("PAGO"), l.Pago);
    FLinhas.DefinirValor(QStringLiteral("ATUAL"), l.Atual);
    FLinhas.DefinirValor(QStringLiteral("VENCIDA"), l.Vencida);
    FLinhas.DefinirValor(QStringLiteral("NOTOTAL"), noTotal);
    FLinhas.DefinirValor(QStringLiteral("PROCESSO"), l.Processo);
    FLinhas.DefinirValor(QStringLiteral("USUARIO"), l.Usuario);
    FLinhas.DefinirValor(QStringLiteral("HISTORICO"), l.Historico);
    FLinhas.Gravar();
}

namespace {

// An origin or agreement instalment as the report values it: overdue ones
// at their payment date, else at the day.
struct extpag_Parcela
{
    int Referencial = 0;
    QDate Vencimento;
    QDate Pagamento;
    double Valor = 0;
    double Pago = 0;
};

} // namespace

void TQ_Rel_ExtratoPagamento::LerOrigem()
{
    const TDicInfo dic = DicCamposLink(FOpcoes.Modulo);
    TConsulta consulta(AliasPadrao);
    const QString periodo = CondicaoPeriodo(QStringLiteral("a.DATA_CRIACAO"));
    consulta.Preparar(extpag_SQLOrigem.arg(dic.Tabela_Dados, dic.Tabela_Carnes, dic.Campo_Dados_Ref, dic.Tabela_Parcelas,
                                           dic.Campo_Ident, QLatin1String(extpag_SituacaoOrigem[FOpcoes.SituacaoParcela]),
                                           periodo.isEmpty() ? QString()
                                                             : QStringLiteral("and (%1 or a.DATA_CRIACAO is null) ").arg(periodo),
                                           CondicaoTributo(QStringLiteral("a.TRIBUTO"))));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Vincular(QStringLiteral("INSCRICAO"), InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao));
    VincularFiltros(consulta);
    consulta.Executar();
    struct TOrigem { QString Ano; int Carne; int Parcela; TLinha Linha; int StatusCarne; };
    QList<TOrigem> linhas;
    while (consulta.Proximo()) {
        TLinha l;
        l.Secao = Origem;
        l.Grupo = extpag_Texto(consulta.Valor(QStringLiteral("ANO")));
        l.Carne = extpag_Texto(consulta.Valor(QStringLiteral("CARNE")));
        l.Parcela = consulta.Valor(QStringLiteral("PARCELA"));
        l.Vencimento = extpag_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
        l.Pagamento = extpag_Data(consulta.Valor(QStringLiteral("DATA_PAGTO")));
        l.Status = consulta.Valor(QStringLiteral("STATUS")).toInt();
        l.Situacao = extpag_StatusParcela(l.Status);
        l.Inicial = consulta.Valor(QStringLiteral("VALOR")).toDouble();
        l.Pago = consulta.Valor(QStringLiteral("VLR_PAGO")).toDouble();
        l.Vencida = Vencida(l.Vencimento, l.Pagamento, l.Pago, FHoje);
        if (l.Vencida) {
            const TAcrescimos a = Acrescimos(FOpcoes.Modulo, consulta.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                                             l.Vencimento, l.Pagamento.isValid() ? l.Pagamento : FHoje);
            l.Multa = a.Multa;
            l.Juros = a.Juros;
            l.Correcao = a.Correcao;
        }
        l.Atual = RoundDec(l.Inicial + l.Multa + l.Juros + l.Correcao, 4);
        linhas.append({l.Grupo, l.Carne.toInt(), l.Parcela.toInt(), l,
                       consulta.Valor(QStringLiteral("STATUSCARNE")).toInt()});
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const TOrigem &a, const TOrigem &b) {
        return std::tie(a.Carne, a.Ano, a.Parcela) < std::tie(b.Carne, b.Ano, b.Parcela);
    });
    for (const TOrigem &o : linhas) {
        const bool cancelada = o.StatusCarne == 6 || o.StatusCarne == 12 || o.Linha.Status == 2 || o.Linha.Status == 8;
        const bool foraDoTotal = !FOpcoes.SomaCanceladas && cancelada;
        Acumular(o.Linha, foraDoTotal, !FOpcoes.SomaCanceladas && o.Linha.Status == 2, o.Linha.Status == 0);
        Gravar(o.Linha, !foraDoTotal);
    }
}

void TQ_Rel_ExtratoPagamento::LerOrigemPessoaZOC()
{
    QString registro, dono, ident;
    if (FOpcoes.Modulo == QLatin1String("PONF"))
        registro = QStringLiteral("DRYX_MOBILIARIO"), dono = QStringLiteral("M001"), ident = QStringLiteral("M000");
    else if (FOpcoes.Modulo == QLatin1String("IPTU"))
        registro = QStringLiteral("DRYX_IMOVEIS"), dono = QStringLiteral("I001"), ident = QStringLiteral("I000");
    else
        return;
    const QString periodo = CondicaoPeriodo(QStringLiteral("a.DATA_CRIACAO"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(extpag_SQLOrigemZOC.arg(dono, registro, ident,
                                              QLatin1String(extpag_SituacaoOrigem[FOpcoes.SituacaoParcela]),
                                              periodo.isEmpty() ? QString() : QStringLiteral("and %1 ").arg(periodo),
                                              CondicaoTributo(QStringLiteral("a.TRIBUTO"))));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
    VincularFiltros(consulta);
    consulta.Executar();
    while (consulta.Proximo()) {
        TLinha l;
        l.Secao = Origem;
        l.Grupo = extpag_Texto(consulta.Valor(QStringLiteral("ANO")));
        l.Carne = extpag_Texto(consulta.Valor(QStringLiteral("CARNE")));
        l.Parcela = consulta.Valor(QStringLiteral("PARCELA"));
        l.Vencimento = extpag_Data(consulta.Valor(QStringLiteral("VENCIMENTO")));
        l.Pagamento = extpag_Data(consulta.Valor(QStringLiteral("DATA_PAGTO")));
        l.Status = consulta.Valor(QStringLiteral("STATUS")).toInt();
        l.Situacao = extpag_StatusParcela(l.Status);
        l.Inicial = consulta.Valor(QStringLiteral("VALOR")).toDouble();
        l.Pago = consulta.Valor(QStringLiteral("VLR_PAGO")).toDouble();
        l.Vencida = Vencida(l.Vencimento, l.Pagamento, l.Pago, FHoje);
        if (l.Vencida) {
            const TAcrescimos a = Acrescimos(QStringLiteral("ZOC"), consulta.Valor(QStringLiteral("REFERENCIAL")).toInt(),
                                             l.Vencimento, l.Pagamento.isValid() ? l.Pagamento : FHoje);
            l.Multa = a.Multa;
            l.Juros = a.Juros;
            l.Correcao = a.Correcao;
        }
        l.Atual = RoundDec(l.Inicial + l.Multa + l.Juros + l.Correcao, 4);
        const int statusCarne = consulta.Valor(QStringLiteral("STATUSCARNE")).toInt();
        const bool cancelada = statusCarne == 6 || statusCarne == 12 || l.Status == 2 || l.Status == 8;
        const bool foraDoTotal = !FOpcoes.SomaCanceladas && cancelada;
        Acumular(l, foraDoTotal, !FOpcoes.SomaCanceladas && l.Status == 2, l.Status == 0);
        Gravar(l, !foraDoTotal);
    }
}

void TQ_Rel_ExtratoPagamento::LerDividas()
{
    const QString periodo = CondicaoPeriodo(QStringLiteral("A.DATA_CRIACAO"));
    const QString periodoDivida = CondicaoPeriodo(QStringLiteral("D.D014"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(extpag_SQLDividas.arg(QuitacaoPorProcessoVale(QStringLiteral("L")),
                                            periodo.isEmpty() ? QString()
                                                              : QStringLiteral("and (%1 or %2) ").arg(periodo, periodoDivida),
                                            QLatin1String(extpag_SituacaoDivida[FOpcoes.SituacaoParcela]),
                                            CondicaoTributo(QStringLiteral("D.D020"))));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FInscricao);
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    VincularFiltros(consulta);
    consulta.Executar();

    // One row per agreement instalment (its debts listed) or per debt
    // shown alone.
    struct TDivida
    {
        QString Ano;
        QString RefAno;
        int Carne = 0;
        int Parcela = 0;
        TLinha Linha;
        int StatusCarne = 8;
        QStringList Dividas;
        QStringList Processos;
        bool Sozinha = false;
    };
    QList<TDivida> linhas;
    QHash<int, int> daParcela;
    while (consulta.Proximo()) {
        const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
        const QString divida = extpag_Texto(valor("D000"));
        const QString processo = valor("PR_EXECUCAO").isNull()
                                     ? QString()
                                     : extpag_Texto(valor("PR_EXECUCAO")) + QLatin1Char('/') + extpag_Texto(valor("PR_EXECUCAO_ANO"));
        const QVariant parcela = valor("REFERENCIAL");
        if (!parcela.isNull() && daParcela.contains(parcela.toInt())) {
            TDivida &d = linhas[daParcela.value(parcela.toInt())];
            if (!d.Dividas.contains(divida))
                d.Dividas.append(divida);
            if (!processo.isEmpty() && !d.Processos.contains(processo))
                d.Processos.append(processo);
            continue;
        }
        TDivida d;
        const QDate criacao = extpag_Data(valor("DATA_CRIACAO"));
        const QDate inscricao = extpag_Data(valor("D014"));
        d.Ano = QString::number(criacao.isValid() ? criacao.year() : inscricao.year());
        d.Carne = valor("CARNE").toInt();
        d.RefAno = (d.Carne > 0 ? QString::number(d.Carne) : divida) + QLatin1Char('/') + d.Ano;
        d.Dividas.append(divida);
        if (!processo.isEmpty())
            d.Processos.append(processo);
        TLinha &l = d.Linha;
        l.Secao = Divida;
        l.Grupo = d.RefAno;
        l.Carne = d.Carne > 0 ? QString::number(d.Carne) : QString();
        if (!valor("STATUSCARNE").isNull())
            d.StatusCarne = valor("STATUSCARNE").toInt();
        d.Sozinha = parcela.isNull();
        if (d.Sozinha) {
            // A debt shown alone: its own amounts, always overdue.
            l.Status = valor("D029").toInt();
            l.Situacao = extpag_StatusDivida(l.Status);
            l.Inicial = valor("D009").toDouble();
            l.Multa = valor("D034").toDouble();
            l.Juros = valor("D035").toDouble();
            l.Correcao = valor("D036").toDouble();
            l.Vencida = true;
        } else {
            d.Parcela = valor("PARCELA").toInt();
            l.Parcela = d.Parcela;
            l.Vencimento = extpag_Data(valor("VENCIMENTO"));
            l.Pagamento = extpag_Data(valor("DATA_PAGTO"));
            l.Status = valor("STATUS").toInt();
            l.Situacao = extpag_StatusParcela(l.Status);
            l.Inicial = valor("VALOR").toDouble();
            l.Pago = valor("VLR_PAGO").toDouble();
            l.Vencida = Vencida(l.Vencimento, l.Pagamento, l.Pago, FHoje);
            if (l.Vencida) {
                const TAcrescimos a = Acrescimos(QStringLiteral("KOLT"), parcela.toInt(), l.Vencimento,
                                                 l.Pagamento.isValid() ? l.Pagamento : FHoje);
                l.Multa = a.Multa;
                l.Juros = a.Juros;
                l.Correcao = a.Correcao;
            }
            daParcela.insert(parcela.toInt(), int(linhas.size()));
        }
        l.Atual = RoundDec(l.Inicial + l.Multa + l.Juros + l.Correcao, 4);
        linhas.append(d);
    }
    std::stable_sort(linhas.begin(), linhas.end(), [](const TDivida &a, const TDivida &b) {
        return std::tie(a.Ano, a.RefAno, a.Carne, a.Parcela) < std::tie(b.Ano, b.RefAno, b.Carne, b.Parcela);
    });
    for (TDivida &d : linhas) {
        d.Linha.Dividas = d.Dividas.join(QStringLiteral(", "));
        d.Linha.Processo = d.Processos.join(QStringLiteral(", "));
        const int status = d.Linha.Status;
        const bool cancelada = d.StatusCarne == 6 || d.StatusCarne == 12 || status == 2 || status == 8;
        const bool foraDoTotal = !FOpcoes.SomaCanceladas && cancelada;
        Acumular(d.Linha, foraDoTotal, !FOpcoes.SomaCanceladas && status == 2, status >= 0 && status <= 2);
        Gravar(d.Linha, !foraDoTotal);
    }
}

void TQ_Rel_ExtratoPagamento::LerQuitacaoProcesso()
{
    struct TQuitacao { QDateTime Data; TLinha Linha; };
    QList<TQuitacao> linhas;
    const QString periodo = CondicaoPeriodo(QStringLiteral("O.DATA"));
    const struct { QString Vale; const char *Tipo; int Motivo; const char *Origem; } formas[] = {
        {QuitacaoPorExecucaoVale(QStringLiteral("L")), "KOPR", 139, "ID_EXECUCAO"},
        {QuitacaoPorDividaVale(QStringLiteral("L")), "KOCD", 215, "D000"}};
    for (const auto &forma : formas) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(extpag_SQLQuitacaoProcesso.arg(forma.Vale,
                                                         periodo.isEmpty() ? QString() : QStringLiteral("and %1 ").arg(periodo),
                                                         CondicaoTributo(QStringLiteral("L.D020")),
                                                         QLatin1String(forma.Tipo), QString::number(forma.Motivo),
                                                         QLatin1String(forma.Origem)));
        consulta.Vincular(QStringLiteral("INSCRICAO"), FInscricao);
        consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
        VincularFiltros(consulta);
        consulta.Executar();
        while (consulta.Proximo()) {
            const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
            TLinha l;
            l.Secao = QuitacaoProcesso;
            l.Grupo = extpag_Texto(valor("D045")).isEmpty() ? extpag_Texto(valor("D004")) : extpag_Texto(valor("D045"));
            l.Dividas = extpag_Texto(valor("D000"));
            l.Status = valor("D029").toInt();
            l.Situacao = extpag_StatusDivida(l.Status);
            l.Inicial = valor("D009").toDouble();
            l.Multa = valor("D034").toDouble();
            l.Juros = valor("D035").toDouble();
            l.Correcao = valor("D036").toDouble();
            l.Pago = valor("D010").toDouble();
            l.Pagamento = extpag_Data(valor("DATA"));
            l.Processo = extpag_Texto(valor("PROCESSO"));
            l.Usuario = extpag_Texto(valor("NOME"));
            l.Historico = extpag_Texto(valor("DS_TP_OCORRENCIA"));
            linhas.append({valor("DATA").toDateTime(), l});
        }
    }
    // Newest settlement first.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TQuitacao &a, const TQuitacao &b) { return a.Data > b.Data; });
    for (const TQuitacao &q : linhas) {
        Acumular(q.Linha, false, false, false);
        Gravar(q.Linha, true);
    }
}

void TQ_Rel_ExtratoPagamento::LerQuitacaoGuia()
{
    const QString periodo = CondicaoPeriodo(QStringLiteral("G.DATA_CRIACAO"));
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(extpag_SQLQuitacaoGuia.arg(periodo.isEmpty() ? QString() : QStringLiteral("and %1 ").arg(periodo),
                                                 CondicaoTributo(QStringLiteral("L.D020"))));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FInscricao);
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    VincularFiltros(consulta);
    consulta.Executar();
    QSet<int> guiasContadas;
    while (consulta.Proximo()) {
        const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
        TLinha l;
        l.Secao = QuitacaoGuia;
        const int guia = valor("GUIA").toInt();
        const QDate criacao = extpag_Data(valor("DATA_CRIACAO"));
        l.Grupo = QString::number(criacao.year());
        l.Carne = QString::number(guia) + QLatin1Char('/') + QString::number(criacao.year());
        l.Dividas = extpag_Texto(valor("D000"));
        l.Parcela = -1;
        l.Vencimento = extpag_Data(valor("VENCIMENTO"));
        l.Pagamento = extpag_Data(valor("DTPAGTO"));
        l.Status = valor("STATUSGUIA").toInt();
        l.Situacao = l.Status >= 0 && l.Status < vt_Status_Carne.Count() ? vt_Status_Carne[l.Status] : QString();
        l.Inicial = valor("VALOR").toDouble();
        l.Correcao = valor("CORRECAO").toDouble();
        l.Multa = valor("MULTA").toDouble();
        l.Juros = valor("JUROS").toDouble();
        // A guide settling several debts counts its paid value once.
        const double pagoGuia = valor("VALOR_PAGO").toDouble();
        l.Pago = guiasContadas.contains(guia) ? 0 : pagoGuia;
        guiasContadas.insert(guia);
        l.Vencida = Vencida(l.Vencimento, l.Pagamento, pagoGuia, FHoje);
        l.Usuario = extpag_Texto(valor("NOME"));
        Acumular(l, false, false, false);
        Gravar(l, true);
    }
}

namespace {

const char *const extpag_Titulos[] = {"", "Lançamento na Origem", "Lançamento de Dívida",
                                      "Quitação Por Processo (Execução/Dívida)", "Quitação de Dívida Por Guia"};

} // namespace

// Landscape pages: the inscription on every page; each section's title
// before its first row, each group's heading before its first row, a line
// per row, and the summary of the overdue, on-time and whole totals.
void TQ_Rel_ExtratoPagamento::Montar()
{
    using namespace BandasLayout;
    FLayout = TLayoutDocumento();
    FBase.ReportTitle = Titulo();
    FBase.NomeRelatorio.Caption = QStringLiteral("Emitido por: ") + Info.Usuario;
    FBase.lblqreg.Enabled = false;
    FBase.lblqregcount.Enabled = false;
    AplicarOpcoesImpressao(FBase, TArquivoIni(ArquivoConfiguracaoLocal()));
    const double largura = FBase.Pagina.paintRect(QPageLayout::Millimeter).width();
    const QString dados = QStringLiteral("Extrato");

    TBandaLayout &cabecalho = FLayout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Inscricao"), 3 * Linha + 1);
    cabecalho.Componentes.append(Texto(QStringLiteral("Inscrição: "), QRectF(0, 0, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Encontrado ? FOpcoes.Inscricao : QString(), QRectF(20, 0, 80, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Nome: "), QRectF(0, Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Nome, QRectF(20, Linha, 160, Linha)));
    cabecalho.Componentes.append(Texto(QStringLiteral("Endereço: "), QRectF(0, 2 * Linha, 20, Linha), true));
    cabecalho.Componentes.append(Texto(FCabecalho.Endereco, QRectF(20, 2 * Linha, largura - 20, Linha)));

    // Whether the row before the current one differs in a column.
    const auto muda = [this](const QStringList &colunas) {
        const int atual = FLinhas.Linha();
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

    struct TColuna { const char *Campo; const char *Rotulo; double X; double Largura; bool Dinheiro; };
    const QList<TColuna> colunas{
        {"SITUACAO", "Situação", 0, 40, false},    {"PARCELA", "Parcela", 41, 12, false},
        {"VENCIMENTO", "Vencimento", 54, 20, false}, {"INICIAL", "Valor Inicial", 75, 24, true},
        {"CORRECAO", "Correção", 100, 22, true},    {"MULTA", "Multa", 123, 22, true},
        {"JUROS", "Juros", 146, 22, true},          {"PAGO", "Valor Pago", 169, 24, true},
        {"DIVIDAS", "Ref. Dívida", 194, 30, false}, {"DATAPAGTO", "Data Pgto", 225, 20, false},
        {"PROCESSO", "Processo / Usuário", 246, 40, false}};
    for (int s = Origem; s <= QuitacaoGuia; ++s) {
        TBandaLayout titulo = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Titulo%1").arg(s), Linha + 3);
        titulo.Banda.Condicao = [secao, muda, s] { return secao(s) && muda({QStringLiteral("SECAO")}); };
        titulo.Banda.ManterComProxima = true;
        titulo.Componentes.append(Texto(QString::fromUtf8(extpag_Titulos[s]), QRectF(0, 2, 120, Linha), true));
        FLayout.Bandas.append(titulo);
    }
    TBandaLayout grupo = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Grupo"), 2 * Linha + 2);
    grupo.Banda.Condicao = [muda] { return muda({QStringLiteral("SECAO"), QStringLiteral("GRUPO"), QStringLiteral("CARNE")}); };
    grupo.Banda.ManterComProxima = true;
    grupo.Componentes.append(Texto(QStringLiteral("Ano / Carnê:"), QRectF(0, 1, 24, Linha), true));
    grupo.Componentes.append(Campo(dados, QStringLiteral("GRUPO"), QRectF(25, 1, 30, Linha)));
    grupo.Componentes.append(Campo(dados, QStringLiteral("CARNE"), QRectF(56, 1, 30, Linha)));
    for (const TColuna &c : colunas)
        grupo.Componentes.append(Texto(QString::fromUtf8(c.Rotulo), QRectF(c.X, 1 + Linha, c.Largura, Linha), true,
                                       c.Dinheiro ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter));
    FLayout.Bandas.append(grupo);
    TBandaLayout linha = NovaBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), Linha);
    for (const TColuna &c : colunas) {
        const QRectF caixa(c.X, 0, c.Largura, Linha);
        if (c.Dinheiro)
            linha.Componentes.append(Moeda(dados, QString::fromLatin1(c.Campo), caixa));
        else if (QLatin1String(c.Campo) == QLatin1String("PROCESSO"))
            linha.Componentes.append(Campo(dados, QStringLiteral("PROCESSO"), caixa));
        else
            linha.Componentes.append(Campo(dados, QString::fromLatin1(c.Campo), caixa));
    }
    FLayout.Bandas.append(linha);

    TBandaLayout &resumo = FLayout.AdicionarBanda(TTipoBanda::Sumario, QStringLiteral("Resumo"), 5 * Linha + 2);
    resumo.Componentes.append(Regua(0.5, largura));
    const QList<std::pair<const char *, int>> colResumo{{"Valor Inicial", Inicial}, {"Correção", Correcao},
                                                         {"Multa", Multa},          {"Juros", Juros},
                                                         {"Valor Pago", Pago},      {"Valor Devido", Devido}};
    for (int i = 0; i < colResumo.size(); ++i)
        resumo.Componentes.append(Texto(QString::fromUtf8(colResumo[i].first), QRectF(75 + 25 * i, 1, 24, Linha), true,
                                        Qt::AlignRight | Qt::AlignVCenter));
    TBloco geral{};
    for (int c = 0; c < Colunas; ++c)
        geral[c] = FVencido[c] + FEmDia[c];
    const QList<std::pair<QString, TBloco>> blocos{{QStringLiteral("Total Vencido"), FVencido},
                                                   {QStringLiteral("Total Em Dia"), FEmDia},
                                                   {QStringLiteral("Total Geral de Lançamentos"), geral}};
    for (int b = 0; b < blocos.size(); ++b) {
        const double y = 1 + (b + 1) * Linha;
        resumo.Componentes.append(Texto(blocos[b].first, QRectF(0, y, 70, Linha), true));
        for (int i = 0; i < colResumo.size(); ++i)
            resumo.Componentes.append(Texto(TextoMoeda(blocos[b].second[colResumo[i].second]),
                                            QRectF(75 + 25 * i, y, 24, Linha), false, Qt::AlignRight | Qt::AlignVCenter));
    }

    AdicionarMolduraPadrao(FLayout, FBase);
    FRelatorio = std::make_unique<TRelatorioLayout>(FLayout);
    FRelatorio->AdicionarDados(dados, &FLinhas);
}
