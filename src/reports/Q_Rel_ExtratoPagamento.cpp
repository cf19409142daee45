/*
 * Builds the payment history of one inscription as a flat dataset for a printed report. Abrir
 * fixes the day and the inscription, then runs the section readers in print order: origin
 * instalments, register debts with their agreements, settlements by process and settlements by
 * guide. A reader turns query rows into TLinha values, adds them to the totals through Acumular
 * and queues them through Gravar. Escrever then walks the full queue and writes the dataset, since
 * a footer sits on the last row of its carnê or group, known only by looking at the next row.
 */
#include "Q_Rel_ExtratoPagamento.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "RelatorioLayout.h"
#include "Constantes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "ListaChaves.h"
#include "LevantamentoComum.h"
#include "QuitacaoPorProcesso.h"
#include "TabelasModulo.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// The instalment situations of sections 1 and 2: with payment, without.
const char *const extpag_SituacaoOrigem[] = {"", "and b.PARCELA > 0 and b.STATUS in (4, 5) ",
                                             "and b.PARCELA > 0 and b.STATUS in (0, 3, 7) "};
// Indexed, like the array above, by FOpcoes.SituacaoParcela, which must therefore lie between 0
// and 2; 0 adds no condition. A debt without agreement instalments has a null B.STATUS, so the
// D029 half decides for it: with D029 of 3 it passes index 1 but not 2, with D029 of 1 it passes
// index 2 but not 1.
const char *const extpag_SituacaoDivida[] = {"", "and (B.STATUS in (4, 5) or D.D029 = 3) ",
                                             "and (B.STATUS in (0, 3, 7) or D.D029 <> 3) "};

// The bank data of an instalment of module :MODULO (alias b, its carnê
// a): the movement that paid it last (a restituted one, status 5, aside),
// its file and the file's covenant. One movement per instalment, so an
// instalment paid twice still prints once.
const QString extpag_SQLBanco = QStringLiteral(
    "  left join FYQ_MOVIMENTOS M on (M.REF_MOVIMENTO = (select max(M2.REF_MOVIMENTO) from FYQ_MOVIMENTOS M2\n"
    "    where M2.REF_PARCELA = b.REFERENCIAL and M2.MODULO = :MODULO\n"
    "      and ((M2.TRIBUTO is null) or (M2.TRIBUTO = a.TRIBUTO)) and coalesce(M2.STATUS, 0) <> 5))\n"
    "  left join FYQ_ARQUIVOS ARQ on (ARQ.REFERENCIAL = M.REF_ARQUIVO)\n"
    "  left join FYQ_CONVENIOS CONV on (CONV.REFERENCIAL = ARQ.REF_CONVENIO)\n");

// The columns of an origin instalment (alias b, its carnê a, its tribute c).
const QString extpag_SQLColunasOrigem = QStringLiteral(
    "select a.REFERENCIAL as CARNE, a.STATUS as STATUSCARNE, a.TIPO_CARNE, a.AVISO, a.DATA_CRIACAO,\n"
    "  substring(coalesce(a.COMPETENCIA_BASE, a.COMPETENCIA) from 1 for 4) as ANO, c.DESCRICAO as DESCTRIBUTO,\n"
    "  b.REFERENCIAL, b.PARCELA, b.VENCIMENTO, coalesce(b.STATUS, 0) as STATUS, coalesce(b.VALOR, 0) as VALOR,\n"
    "  coalesce(b.VLR_PAGO, 0) as VLR_PAGO, b.DATA_PAGTO, CONV.CONVENIO, ARQ.NUM_SEQ_ARQ\n");

// Section 1: the instalments of the inscription's carnês in the origin
// module (fixed names of the module's tables: %1 data, %2 carnês, %3 the
// data column the carnês point to, %4 instalments, %5 the inscription
// column), %6 the situation, %7 the period, %8 the tribute.
const QString extpag_SQLOrigem = extpag_SQLColunasOrigem + QStringLiteral(
    "from %1 d\n"
    "  join %2 a on (a.REFERENCIAL_DADOS = d.%3)\n"
    "  join %4 b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "  join ZEQ_TRIBUTOS c on (c.TRIBUTO = a.TRIBUTO and c.MODULO = :MODULO)\n"
    "  left join ZEQ_TRIBUTOS_DETALHES e on (e.TRIBUTO = a.TRIBUTO and e.COMPETENCIA = a.COMPETENCIA)\n")
    + extpag_SQLBanco + QStringLiteral(
    "where d.%5 = :INSCRICAO\n"
    "  and ((e.PAG_VOLUNTARIO = 'N') or (e.PAG_VOLUNTARIO is null))\n"
    "  and ((b.PARCELA > 0) or (a.STATUS <> 8))\n"
    "  %6%7%8");

// The accounts of the section's carnês, types 0 and 1 of the carnê's
// module and competence: %1 the module's account movements, %2 its
// carnês, %3 the condition on the carnês.
const QString extpag_SQLContas = QStringLiteral(
    "select distinct MV.REFERENCIAL_CARNE, CP.DESCRICAO\n"
    "from %1 MV\n"
    "  join %2 a on (a.REFERENCIAL = MV.REFERENCIAL_CARNE)\n"
    "  join ZEQ_PLANO_CONTAS CP on (CP.MODULO = :MODULO and CP.CONTA = MV.CONTA and CP.TIPO in (0, 1)\n"
    "    and CP.COMPETENCIA = a.COMPETENCIA)\n"
    "where %3\n"
    "order by 1, 2");

// The manual postings of instalments ("Baixa Manual", status 4): the
// latest occurrence of kind "KOPA" of each, its user and history; %1 the
// instalments.
const QString extpag_SQLBaixaManual = QStringLiteral(
    "select O.REF_ORIGEM, U.NOME, O.HISTORICO\n"
    "from UVE_OCORRENCIAS O\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = O.REF_USUARIO)\n"
    "where O.TIPO = 'KOPA' and %1\n"
    "order by O.REF_ORIGEM, O.REFERENCIAL desc");

// What became of origin instalments at "Divida Ativa" (status 11): the
// register debt that holds each, an active detail first, the newest debt
// first; %1 the instalments.
const QString extpag_SQLDividaDaParcela = QStringLiteral(
    "select det.REF_PARCELA, det.STATUS, det.REF_LDIVIDA, div.D029, div.D016, div.D002\n"
    "from KOLT_DETALHE det\n"
    "  left join KOLT_LDIVIDA div on (div.D000 = det.REF_LDIVIDA)\n"
    "where div.D001 = :MODULO and %1\n"
    "order by det.REF_PARCELA, det.STATUS, det.REF_LDIVIDA desc");

// Section 1, the public-prices carnês of the owner of a business or a
// property (%1 the register and its owner column, %2 its inscription
// column), %3 the situation, %4 the period, %5 the tribute.
const QString extpag_SQLOrigemZOC = extpag_SQLColunasOrigem + QStringLiteral(
    "from ZOC_CADASTRO_GUIAS g\n"
    "  join ZOC_CARNES a on (a.REFERENCIAL_DADOS = g.REFERENCIAL)\n"
    "  join ZOC_PARCELAS b on (b.REFERENCIAL_CARNE = a.REFERENCIAL)\n"
    "  left join ZEQ_TRIBUTOS c on (c.TRIBUTO = a.TRIBUTO)\n")
    + extpag_SQLBanco + QStringLiteral(
    "where g.C001 in (select r.%1 from %2 r where r.%3 = :INSCRICAO)\n"
    "  %4%5%6");

// Section 2: the inscription's debts, current ones with their agreement
// and earlier ones with each agreement they belonged to, joined to the
// agreement's carnê and instalments. Debts settled by a guide or by a
// process are left to sections 3 and 4. %1 the settlement by process,
// %2 the period, %3 the situation, %4 the tribute.
const QString extpag_SQLDividas = QStringLiteral(
    "select D.CARNE, D.D000, D.D004, D.D045, D.D009, D.D034, D.D035, D.D036, D.D029, D.D016, D.D014, D.DATACANC,\n"
    "  D.PR_EXECUCAO, D.PR_EXECUCAO_ANO, A.STATUS as STATUSCARNE, A.DATA_CRIACAO, A.TIPO_CARNE, A.AVISO,\n"
    "  B.REFERENCIAL, B.PARCELA, B.VENCIMENTO, B.STATUS, B.VALOR, B.VLR_PAGO,\n"
    "  M.DATA_PAGTO, CONV.CONVENIO, ARQ.NUM_SEQ_ARQ, C.DESCRICAO as DESCTRIBUTO\n"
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
    "  left join ZEQ_TRIBUTOS C on (C.TRIBUTO = D.D020)\n")
    + QString(extpag_SQLBanco).replace(QStringLiteral(":MODULO"), QStringLiteral("'KOLT'"))
    + QStringLiteral("where 0 = 0 %2%3%4");

// Section 3: the settled debts whose settlement by process holds, each
// with the latest settling occurrence (on its execution, else on the debt
// itself), its user and kind: %1 the settlement holds, %2 the period,
// %3 the tribute, %4 %5 %6 the settling occurrence's kind, reason and the
// debt's column it names.
const QString extpag_SQLQuitacaoProcesso = QStringLiteral(
    "select L.D000, L.D004, L.D045, L.D009, L.D034, L.D035, L.D036, L.D010, L.D016, L.D029,\n"
    "  O.DATA, O.PROCESSO, O.MOTIVO, O.REFERENCIAL, U.NOME, T.DS_TP_OCORRENCIA, C.DESCRICAO as DESCTRIBUTO\n"
    "from KOLT_LDIVIDA L\n"
    "  left join ZEQ_TRIBUTOS C on (C.TRIBUTO = L.D020)\n"
    "  join UVE_OCORRENCIAS O on (O.REFERENCIAL = (select max(O2.REFERENCIAL) from UVE_OCORRENCIAS O2\n"
    "    where O2.TIPO = '%4' and O2.MOTIVO = %5 and O2.REF_ORIGEM = L.%6))\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = O.REF_USUARIO)\n"
    "  left join ZEQ_TP_OCORRENCIA T on (T.ID_TP_OCORRENCIA = O.ID_TP_OCORRENCIA)\n"
    "where L.D019 = :INSCRICAO and L.D001 = :MODULO and L.D029 = 3 and %1 %2%3");

// Section 4: the settled debts with their details in paid guides, and the
// bank movement that paid the guide on its due date (the last one, a
// restituted one aside), its file and covenant.
const QString extpag_SQLQuitacaoGuia = QStringLiteral(
    "select G.REFERENCIAL as GUIA, G.DATA_CRIACAO, G.STATUS as STATUSGUIA, G.VENCIMENTO, coalesce(G.VALOR_PAGO, 0) as VALOR_PAGO,\n"
    "  G.DTPAGTO, L.D000, L.D016, L.D029, DET.REFERENCIAL as DETALHE, coalesce(DET.VALOR, 0) as VALOR,\n"
    "  coalesce(DET.CORRECAO, 0) as CORRECAO, coalesce(DET.MULTA, 0) as MULTA, coalesce(DET.JUROS, 0) as JUROS, U.NOME,\n"
    "  CONV.CONVENIO, ARQ.NUM_SEQ_ARQ\n"
    "from KOLT_LDIVIDA L\n"
    "  join ZEQ_LOTE_PARCELAS_DET DET on (DET.TIPO = 1 and DET.REF_ORIGEM = L.D000)\n"
    "  join ZEQ_LOTE_PARCELAS G on (G.REFERENCIAL = DET.REF_LOTE and G.STATUS = 10)\n"
    "  left join UVE_USUARIOS U on (U.CODIGO_USUARIO = G.USUARIO)\n"
    "  left join FYQ_MOVIMENTOS M on (M.REF_MOVIMENTO = (select max(M2.REF_MOVIMENTO) from FYQ_MOVIMENTOS M2\n"
    "    where M2.REF_PARCELA = G.REFERENCIAL and M2.MODULO = 'ZEQ' and M2.DATA_VENC = G.VENCIMENTO\n"
    "      and coalesce(M2.STATUS, 0) <> 5))\n"
    "  left join FYQ_ARQUIVOS ARQ on (ARQ.REFERENCIAL = M.REF_ARQUIVO)\n"
    "  left join FYQ_CONVENIOS CONV on (CONV.REFERENCIAL = ARQ.REF_CONVENIO)\n"
    "where L.D019 = :INSCRICAO and L.D001 = :MODULO and L.D029 = 3 %1%2\n"
    "order by G.REFERENCIAL, L.D000");

QDate extpag_Data(const QVariant &valor)
{
    return DataLevantamento(valor);
}

// Null and blank columns both end up as an empty text, so callers need to test isEmpty alone.
// Trimming also drops the padding a fixed-width column would bring.
QString extpag_Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

QString extpag_StatusParcela(int status)
{
    // A status outside the table gives an empty text instead of an index past its end, so an
    // unknown code prints blank. The debt and carnê functions below keep the same rule with tables
    // of their own, and a code of one kind must not go to the function of another.
    return status >= 0 && status < vt_Status_Parcela.Count() ? vt_Status_Parcela[status] : QString();
}

QString extpag_StatusDivida(int status)
{
    return status >= 0 && status < vt_Status_DividaAtiva.Count() ? vt_Status_DividaAtiva[status] : QString();
}

QString extpag_StatusCarne(int status)
{
    return status >= 0 && status < vt_Status_Carne.Count() ? vt_Status_Carne[status] : QString();
}

// The report's text colours: an instalment status s takes index s, a debt
// status d index 14 + d.
constexpr QRgb extpag_Cores[] = {
    0x000080, 0x800080, 0x808080, 0x800000, 0x008080, 0x008080, 0xFF0000, // instalment statuses 0 to 6
    0xFF0000, 0x800000, 0x808000, 0x808000, 0xFF0000, 0x008080, 0x808000, // 7 to 13
    0x800080, 0x0000FF, 0xFF0000, 0x008000, 0x808080, 0x00FFFF, 0x808000, // debt statuses 0 to 6
};
// Where the debt colours start in extpag_Cores, so it must equal the number of instalment colours
// before them. Debt status 3 reads index 17, the fourth entry of the last row, and status 6 reads
// index 20, the last entry. Adding an instalment colour means raising this value too.
constexpr int extpag_CoresDivida = 14;

QString extpag_Cor(int indice)
{
    // QColor ignores the alpha byte of a plain QRgb, so 0x000080 becomes the opaque "#000080" and
    // not a transparent colour. An index outside the table gives an empty name.
    return indice >= 0 && indice < int(std::size(extpag_Cores)) ? QColor(extpag_Cores[indice]).name() : QString();
}

QString extpag_CorParcela(int status)
{
    // The upper bound is the start of the debt colours, not the size of the table: without it,
    // status 14 would take the colour of debt status 0.
    return status >= 0 && status < extpag_CoresDivida ? extpag_Cor(status) : QString();
}

QString extpag_CorDivida(int status)
{
    // The upper end is left to extpag_Cor: status 7 asks for index 21, one past the last, and gets
    // an empty text. The lower end must be tested here, because -1 would become index 13, which is
    // an instalment colour.
    return status >= 0 ? extpag_Cor(extpag_CoresDivida + status) : QString();
}

QString extpag_CorCarne(int status)
{
    return status >= 0 && status < vt_Cores_Status_Carnes.Count() ? QColor(QRgb(vt_Cores_Status_Carnes[status])).name()
                                                                   : QString();
}

// Light grey behind the rows of a cancelled carnê or debt.
QString extpag_Cinza()
{
    return QColor(215, 215, 215).name();
}

// The filing stage of a debt by the letter of D016.
QString extpag_Estagio(const QString &d016)
{
    // The comparison is with a single letter, so callers cut D016 with left(1) first. An empty
    // text, as a null D016 gives, and letters other than P and S fall through to entry 0.
    if (d016 == QLatin1String("P"))
        return vt_Status_Execucao[1];
    if (d016 == QLatin1String("S"))
        return vt_Status_Execucao[2];
    return vt_Status_Execucao[0];
}

// A carnê kind: the agreement kinds above 20 by their register, the others
// by the fixed table.
QString extpag_TipoCarne(const QVariant &codigo, const QHash<int, QString> &tipos)
{
    if (codigo.isNull())
        return QString();
    const int tipo = codigo.toInt();
    // Kinds from 21 up are looked up in the hash, where an unregistered one yields an empty text.
    // Kinds 0 to 20 take one piece of the fixed table's ';' separated entry, and a negative kind
    // or one beyond that table is blank as well.
    if (tipo > 20)
        return tipos.value(tipo);
    return tipo >= 0 && tipo < vt_Tipo_Carne.Count() ? PegarTexto(vt_Tipo_Carne[tipo], 1, QLatin1Char(';')) : QString();
}

const QString extpag_SQLTiposCarne = QStringLiteral("select REFERENCIAL, DESCRICAO from KOLT_TIPO_CARNE");

QHash<int, QString> extpag_TiposCarne()
{
    // Abrir reads the whole register once into FTiposCarne, so naming the kind of a carnê costs no
    // query per row.
    QHash<int, QString> tipos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(extpag_SQLTiposCarne);
    consulta.Executar();
    while (consulta.Proximo())
        tipos.insert(consulta.Valor(0).toInt(), extpag_Texto(consulta.Valor(1)));
    return tipos;
}

using extpag_TRodape = std::array<double, TQ_Rel_ExtratoPagamento::ValoresRodape>;

} // namespace

// One printed row, shared by the four sections: a reader fills what its section has and the
// defaults stand for the rest. Secao and Grupo decide where a group closes, Carne where a carnê
// closes within it, and Vencida which of the two blocks the amounts join. A null Parcela or
// RefParcela means the row is tied to no instalment.
struct TQ_Rel_ExtratoPagamento::TLinha
{
    int Secao = 0;
    QString Grupo;
    QString Carne;
    QString Dividas;
    QVariant Parcela;
    QVariant RefParcela;
    QDate Vencimento;
    QDate Pagamento;
    // The numbering depends on the row: an instalment status in section 1 and for agreement
    // instalments, the debt's D029 in section 3 and for a debt shown alone, the guide's status in
    // section 4. A test for a number such as 4 must therefore first know which kind of row it has.
    int Status = 0;
    QString Situacao;
    QString CorSituacao;
    double Inicial = 0;
    double Correcao = 0;
    double Multa = 0;
    double Juros = 0;
    double Pago = 0;
    // Initial value plus charges in sections 1 and 2. The readers of sections 3 and 4 leave it at
    // zero, so settled rows add nothing to the current value totals.
    double Atual = 0;
    bool Vencida = false;
    QString Processo;
    QString Usuario;
    QString Historico;
    // The group's and carnê's heading.
    QString AnoBase;
    QString Tributo;
    QDate Criacao;
    QString RotuloCriacao = QStringLiteral("Criado em: ");
    QString TipoCarne;
    QVariant Aviso;
    QString StatusCarne;
    QString CorStatusCarne;
    QString Conta;
    QString Estagio;
    // Section 4: the debt's status.
    QString SituacaoDivida;
    QString CorSituacaoDivida;
    // The bank: the covenant and the file's sequence number.
    QString Convenio;
    QVariant Nsa;
    QString Fundo;
    // Such a row counts in its group's totals but stays out of the carnê's instalment lists and
    // blocks in Escrever, and its Status is a debt status.
    bool Sozinha = false;      // section 2: a debt without instalments
    int CodigoCarne = 0;       // the carnê read, for its accounts
    // Drives the cancelled test and the grey background. It stays -1 in sections 3 and 4, becomes
    // 0 for a null status in section 1 and 8 for a null one in section 2.
    int StatusCarneCodigo = -1;
};

// A row waiting to be written with its group's footers.
struct TQ_Rel_ExtratoPagamento::TLinhaGravada
{
    TLinha Linha;
    // Lets the paid value into the running ACUMULADO of the report; it is also written out in the
    // NOTOTAL field.
    bool NoTotal = true;
    // Lets the amounts into the footer of the row's group. It is separate from NoTotal because a
    // row can count in its year and yet be left out of the report's totals.
    bool NoAno = true;
};

TQ_Rel_ExtratoPagamento::TQ_Rel_ExtratoPagamento(const TOpcoesExtrato &opcoes)
    : FOpcoes(opcoes)
    , FLinhas(QStringLiteral("Extrato"))
{
    // Brings the tribute codes to at least two characters before they are bound as filters: "7"
    // becomes "07", while "123" stays whole because rightJustified does not cut longer texts by
    // default.
    for (QString &tributo : FOpcoes.Tributos)
        tributo = tributo.trimmed().rightJustified(2, QLatin1Char('0'));
    // GravarLinha and Escrever set these fields by name, so a new column needs an entry here and a
    // DefinirValor there under exactly the same name.
    const QList<std::pair<const char *, QMetaType::Type>> campos{
        {"SECAO", QMetaType::Int},          {"GRUPO", QMetaType::QString},      {"CARNE", QMetaType::QString},
        {"DIVIDAS", QMetaType::QString},    {"PARCELA", QMetaType::Int},        {"REFPARCELA", QMetaType::Int},
        {"VENCIMENTO", QMetaType::QDate},   {"DATAPAGTO", QMetaType::QDate},    {"STATUS", QMetaType::Int},
        {"SITUACAO", QMetaType::QString},   {"CORSITUACAO", QMetaType::QString}, {"INICIAL", QMetaType::Double},
        {"CORRECAO", QMetaType::Double},    {"MULTA", QMetaType::Double},       {"JUROS", QMetaType::Double},
        {"PAGO", QMetaType::Double},        {"ATUAL", QMetaType::Double},       {"VENCIDA", QMetaType::Bool},
        {"NOTOTAL", QMetaType::Bool},       {"PROCESSO", QMetaType::QString},   {"USUARIO", QMetaType::QString},
        {"HISTORICO", QMetaType::QString},  {"ANOBASE", QMetaType::QString},    {"TRIBUTO", QMetaType::QString},
        {"CRIACAO", QMetaType::QDate},      {"ROTULOCRIACAO", QMetaType::QString}, {"TIPOCARNE", QMetaType::QString},
        {"AVISO", QMetaType::Int},          {"STATUSCARNE", QMetaType::QString}, {"CORSTATUSCARNE", QMetaType::QString},
        {"CONTA", QMetaType::QString},      {"ESTAGIO", QMetaType::QString},    {"SITDIVIDA", QMetaType::QString},
        {"CORSITDIVIDA", QMetaType::QString}, {"CONVENIO", QMetaType::QString}, {"NSA", QMetaType::Int},
        {"FUNDO", QMetaType::QString},      {"SOZINHA", QMetaType::Bool},
        // The footers, on the last row of a carnê and of a group.
        {"FIMCARNE", QMetaType::Bool},      {"FIMGRUPO", QMetaType::Bool},      {"LISTAVENCIDAS", QMetaType::QString},
        {"LISTAEMDIA", QMetaType::QString}, {"ACUMULADO", QMetaType::Double}};
    for (const auto &[nome, tipo] : campos)
        FLinhas.AdicionarCampo(NovoCampo(QString::fromLatin1(nome), tipo, QString::fromLatin1(nome)));
    // One numeric field for each pair of block prefix and amount: overdue, on time and group.
    // Escrever joins the same prefixes to the same CamposRodape names, so a prefix changed here
    // must change there too.
    for (const char *bloco : {"VENC_", "EMDIA_", "ANO_"})
        for (const char *campo : CamposRodape)
            FLinhas.AdicionarCampo(NovoCampo(QLatin1String(bloco) + QLatin1String(campo), QMetaType::Double,
                                             QLatin1String(bloco) + QLatin1String(campo)));
    FLinhas.CriarDados();
}

TQ_Rel_ExtratoPagamento::~TQ_Rel_ExtratoPagamento() = default;

TRelatorioLayout &TQ_Rel_ExtratoPagamento::Relatorio()
{
    // The constructor leaves FRelatorio empty and it is dereferenced here without a test, so the
    // report must have been built before a caller asks for it.
    return *FRelatorio;
}

QString TQ_Rel_ExtratoPagamento::Titulo() const
{
    return QStringLiteral("Histórico de Lançamentos - ") + FOpcoes.Modulo;
}

bool TQ_Rel_ExtratoPagamento::Vencida(const QDate &vencimento, const QDate &pagamento, double pago, const QDate &hoje)
{
    // With a payment date only the two dates matter, and paying on the due date is on time: due on
    // 10 March, paid on the 12th gives true, paid on the 10th gives false. Without a valid due
    // date a paid row is not overdue.
    if (pagamento.isValid())
        return vencimento.isValid() && pagamento > vencimento;
    // A paid value without a payment date counts as on time, since there is no day to compare with
    // the due date. This test must come before the next one, or such a row would be judged as
    // unpaid once its due date passed.
    if (pago != 0)
        return false;
    // The comparison is strict, so an unpaid instalment due today is still on time and becomes
    // overdue tomorrow.
    return vencimento.isValid() && vencimento < hoje;
}

// A date column from the first day to the end of the last (its rows carry
// a time).
QString TQ_Rel_ExtratoPagamento::CondicaoPeriodo(const QString &coluna) const
{
    // The empty text means no filter. Callers must test for it before putting "and" in front, or
    // the statement would be left with a bare "and".
    if (FOpcoes.TodoPeriodo)
        return QString();
    // The one argument fills both %1 marks. The end is open: the bound FIMMAIS is midnight after
    // the last day, so a row stamped 18:00 on that last day still falls inside the period.
    return QStringLiteral("(%1 >= :INICIO and %1 < :FIMMAIS)").arg(coluna);
}

QString TQ_Rel_ExtratoPagamento::CondicaoTributo(const QString &coluna) const
{
    if (FOpcoes.Tributos.isEmpty())
        return QString();
    // The number of tributes sets how many values the condition expects, and VincularFiltros
    // passes VincularFatia the same count; the two must stay in step.
    return QStringLiteral("and %1 ").arg(CondicaoFatia(coluna, int(FOpcoes.Tributos.size())));
}

void TQ_Rel_ExtratoPagamento::VincularFiltros(TConsulta &consulta) const
{
    // Binds exactly what CondicaoPeriodo and CondicaoTributo put in the text, under the same two
    // tests on the options. A statement using this method must therefore carry both conditions.
    // For a period ending on 31 January, FIMMAIS is 1 February at 00:00.
    if (!FOpcoes.TodoPeriodo) {
        consulta.Vincular(QStringLiteral("INICIO"), QDateTime(FOpcoes.DataInicio, QTime(0, 0)));
        consulta.Vincular(QStringLiteral("FIMMAIS"), QDateTime(FOpcoes.DataFim.addDays(1), QTime(0, 0)));
    }
    if (!FOpcoes.Tributos.isEmpty())
        VincularFatia(consulta, FOpcoes.Tributos, int(FOpcoes.Tributos.size()));
}

void TQ_Rel_ExtratoPagamento::Abrir()
{
    // LerOrigem binds the variant this function returns, while sections 2 to 4 bind its text form,
    // kept in FInscricao. FInscricao must be set before those readers run.
    const QVariant inscricao = InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao);
    FInscricao = inscricao.toString();
    // One day serves the whole report, both for the overdue test and for valuing unpaid
    // instalments, so its rows agree even when the reading runs past midnight. The server date in
    // the options wins when it is valid.
    FHoje = FOpcoes.DataServidor.isValid() ? FOpcoes.DataServidor : DataDoLevantamento(TOpcoesLevantamento{});
    // Totals, groups, queue and dataset are emptied together, because Acumular and Gravar only
    // ever add to them: a second Abrir would otherwise count the first reading again.
    FEmDia = {};
    FVencido = {};
    FGrupos.clear();
    FPendentes.clear();
    FLinhas.Esvaziar();
    // Must come before the readers, since LinhaOrigem and LerDividas name carnê kinds from this
    // hash while they go through their rows.
    FTiposCarne = extpag_TiposCarne();
    if (FOpcoes.BuscaOrigem)
        LerOrigem();
    if (FOpcoes.ConsPessoaZOC)
        LerOrigemPessoaZOC();
    // Gravar appends to the queue, so the order of these calls is the order of the sections in
    // print. Escrever has to follow the last reader: a row queued after it would miss the dataset,
    // and the footers depend on the row that comes next.
    LerDividas();
    LerQuitacaoProcesso();
    LerQuitacaoGuia();
    Escrever();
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
        // The key joins section and group, so the year 2020 of section 1 and the year 2020 of
        // section 3 keep separate totals. The amounts fill positions 0 to 5 of the block in the
        // order of the array below.
        TBloco &grupo = FGrupos[Chave(l.Secao, l.Grupo)];
        const double valores[] = {l.Inicial, l.Correcao, l.Multa, l.Juros, l.Pago, l.Atual};
        for (int i = 0; i < 6; ++i)
            grupo[i] += valores[i];
    }
    // Leaves after the group's part, so a cancelled row can still count in its group while staying
    // out of FVencido, FEmDia and the due value.
    if (foraDoTotal)
        return;
    // A row goes wholly to one side: a late payment adds even its paid value to the overdue block,
    // and a row whose reader never sets Vencida goes to the on-time block.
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

void TQ_Rel_ExtratoPagamento::Gravar(const TLinha &linha, bool noTotal, bool noAno)
{
    // Keeps a copy of the row, so a reader's local lists may go away before Escrever runs. The
    // flags say what the row counts in, the opposite of the arguments of Acumular, which is why
    // callers negate them.
    FPendentes.push_back({linha, noTotal, noAno});
}

// Writes the rows in print order with their footers: the last row of a
// carnê carries the lists of its overdue and on-time instalments and
// their blocks, the last of a group (year or agreement) the group's
// totals and what was paid so far in the whole report.
void TQ_Rel_ExtratoPagamento::Escrever()
{
    // The carnê's text alone is not enough, as sections may hold the same number and a carnê may
    // span two groups. Section and group are part of the key, so a carnê's footer never runs
    // across a group boundary.
    const auto chaveCarne = [](const TLinha &l) { return Chave(l.Secao, l.Grupo) + QLatin1Char('|') + l.Carne; };
    extpag_TRodape vencidas{}, emDia{}, ano{};
    QStringList listaVencidas, listaEmDia;
    double acumulado = 0;
    for (std::size_t i = 0; i < FPendentes.size(); ++i) {
        const TLinhaGravada &g = FPendentes[i];
        const TLinha &l = g.Linha;
        // Value v is written later under the name CamposRodape[v], so these five must keep the
        // order of that list.
        const extpag_TRodape valores{l.Inicial, l.Correcao, l.Multa, l.Juros, l.Pago};
        if (g.NoAno)
            for (int v = 0; v < ValoresRodape; ++v)
                ano[v] += valores[v];
        // The carnê's blocks take every instalment, including rows barred from the year or from
        // the report's total. A debt shown alone has no instalment number to list and is skipped.
        if (!l.Sozinha) {
            extpag_TRodape &bloco = l.Vencida ? vencidas : emDia;
            for (int v = 0; v < ValoresRodape; ++v)
                bloco[v] += valores[v];
            (l.Vencida ? listaVencidas : listaEmDia).append(l.Parcela.isNull() ? QString() : l.Parcela.toString());
        }
        // Never reset inside the loop, so it carries on through groups and sections: 100 paid in
        // the first group and 50 in the second print 100 and then 150.
        if (g.NoTotal)
            acumulado += l.Pago;
        const bool ultima = i + 1 == FPendentes.size();
        const TLinha *proxima = ultima ? nullptr : &FPendentes[i + 1].Linha;
        // Only neighbours are compared, so rows of one group must be queued side by side to share
        // a footer; the readers' sorting serves this. The last row of the queue closes everything,
        // and the test on it comes first because there is no next row to look at.
        const bool fimGrupo = ultima || Chave(proxima->Secao, proxima->Grupo) != Chave(l.Secao, l.Grupo);
        // The end of a group also ends the carnê, so no instalment list is carried over into the
        // next group.
        const bool fimCarne = fimGrupo || chaveCarne(*proxima) != chaveCarne(l);

        // Opens the dataset row and leaves it open, so that the footer fields below go into the
        // same row before FLinhas.Gravar closes it.
        GravarLinha(l, g.NoTotal);
        // Debts shown alone and settlements by process get no carnê footer. The block below still
        // runs for them, and it must, because it clears the sums and lists that would otherwise
        // leak into the next carnê.
        FLinhas.DefinirValor(QStringLiteral("FIMCARNE"), fimCarne && !l.Sozinha && l.Secao != QuitacaoProcesso);
        FLinhas.DefinirValor(QStringLiteral("FIMGRUPO"), fimGrupo);
        if (fimCarne) {
            FLinhas.DefinirValor(QStringLiteral("LISTAVENCIDAS"), listaVencidas.join(QStringLiteral(", ")));
            FLinhas.DefinirValor(QStringLiteral("LISTAEMDIA"), listaEmDia.join(QStringLiteral(", ")));
            for (int v = 0; v < ValoresRodape; ++v) {
                FLinhas.DefinirValor(QStringLiteral("VENC_") + QLatin1String(CamposRodape[v]), vencidas[v]);
                FLinhas.DefinirValor(QStringLiteral("EMDIA_") + QLatin1String(CamposRodape[v]), emDia[v]);
            }
            vencidas = {};
            emDia = {};
            listaVencidas.clear();
            listaEmDia.clear();
        }
        if (fimGrupo) {
            for (int v = 0; v < ValoresRodape; ++v)
                FLinhas.DefinirValor(QStringLiteral("ANO_") + QLatin1String(CamposRodape[v]), ano[v]);
            // Written on the last row of the group after this row's own payment was added, so it
            // covers everything paid up to and including this group.
            FLinhas.DefinirValor(QStringLiteral("ACUMULADO"), acumulado);
            ano = {};
        }
        FLinhas.Gravar();
    }
    FPendentes.clear();
}

void TQ_Rel_ExtratoPagamento::GravarLinha(const TLinha &l, bool noTotal)
{
    // Starts a row without saving it; Escrever adds the footers and then saves. Calling this
    // method alone would leave the row pending.
    FLinhas.Adicionar();
    FLinhas.DefinirValor(QStringLiteral("SECAO"), l.Secao);
    FLinhas.DefinirValor(QStringLiteral("GRUPO"), l.Grupo);
    FLinhas.DefinirValor(QStringLiteral("CARNE"), l.Carne);
    FLinhas.DefinirValor(QStringLiteral("DIVIDAS"), l.Dividas);
    FLinhas.DefinirValor(QStringLiteral("PARCELA"), l.Parcela);
    FLinhas.DefinirValor(QStringLiteral("REFPARCELA"), l.RefParcela);
    FLinhas.DefinirValor(QStringLiteral("VENCIMENTO"), l.Vencimento);
    FLinhas.DefinirValor(QStringLiteral("DATAPAGTO"), l.Pagamento);
    FLinhas.DefinirValor(QStringLiteral("STATUS"), l.Status);
    FLinhas.DefinirValor(QStringLiteral("SITUACAO"), l.Situacao);
    FLinhas.DefinirValor(QStringLiteral("CORSITUACAO"), l.CorSituacao);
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
    // Only section 2 fills AnoBase, with the base years of the debts joined in the row. In the
    // other sections the group itself is the year and takes its place.
    FLinhas.DefinirValor(QStringLiteral("ANOBASE"), l.AnoBase.isEmpty() ? l.Grupo : l.AnoBase);
    FLinhas.DefinirValor(QStringLiteral("TRIBUTO"), l.Tributo);
    FLinhas.DefinirValor(QStringLiteral("CRIACAO"), l.Criacao);
    FLinhas.DefinirValor(QStringLiteral("ROTULOCRIACAO"), l.RotuloCriacao);
    FLinhas.DefinirValor(QStringLiteral("TIPOCARNE"), l.TipoCarne);
    FLinhas.DefinirValor(QStringLiteral("AVISO"), l.Aviso);
    FLinhas.DefinirValor(QStringLiteral("STATUSCARNE"), l.StatusCarne);
    FLinhas.DefinirValor(QStringLiteral("CORSTATUSCARNE"), l.CorStatusCarne);
    FLinhas.DefinirValor(QStringLiteral("CONTA"), l.Conta);
    FLinhas.DefinirValor(QStringLiteral("ESTAGIO"), l.Estagio);
    FLinhas.DefinirValor(QStringLiteral("SITDIVIDA"), l.SituacaoDivida);
    FLinhas.DefinirValor(QStringLiteral("CORSITDIVIDA"), l.CorSituacaoDivida);
    FLinhas.DefinirValor(QStringLiteral("CONVENIO"), l.Convenio);
    FLinhas.DefinirValor(QStringLiteral("NSA"), l.Nsa);
    FLinhas.DefinirValor(QStringLiteral("FUNDO"), l.Fundo);
    FLinhas.DefinirValor(QStringLiteral("SOZINHA"), l.Sozinha);
}

// An origin instalment as section 1 prints it: overdue ones valued at
// their payment date, else at the day; module names the valuation's module.
TQ_Rel_ExtratoPagamento::TLinha TQ_Rel_ExtratoPagamento::LinhaOrigem(const TConsulta &consulta, const QString &modulo) const
{
    // Reads the query's current row by column name, so the method serves both origin statements as
    // long as they share extpag_SQLColunasOrigem. It does not move the cursor.
    const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
    TLinha l;
    l.Secao = Origem;
    l.Grupo = extpag_Texto(valor("ANO"));
    l.Carne = extpag_Texto(valor("CARNE"));
    l.CodigoCarne = valor("CARNE").toInt();
    l.Parcela = valor("PARCELA");
    l.RefParcela = valor("REFERENCIAL");
    l.Vencimento = extpag_Data(valor("VENCIMENTO"));
    l.Pagamento = extpag_Data(valor("DATA_PAGTO"));
    l.Status = valor("STATUS").toInt();
    l.Situacao = extpag_StatusParcela(l.Status);
    l.CorSituacao = extpag_CorParcela(l.Status);
    l.Inicial = valor("VALOR").toDouble();
    l.Pago = valor("VLR_PAGO").toDouble();
    l.Vencida = Vencida(l.Vencimento, l.Pagamento, l.Pago, FHoje);
    // A row on time keeps zero charges, so its current value equals the initial one. A late
    // payment is valued at its payment date, which stops its charges there, and an unpaid row is
    // valued up to FHoje.
    if (l.Vencida) {
        const TAcrescimos a = Acrescimos(modulo, l.RefParcela.toInt(), l.Vencimento, l.Pagamento.isValid() ? l.Pagamento : FHoje);
        l.Multa = a.Multa;
        l.Juros = a.Juros;
        l.Correcao = a.Correcao;
    }
    // For example, 100 with a fine of 2, interest of 1 and correction of 0.5 gives 103.5. Rounding
    // to four decimals drops the tail that adding doubles leaves.
    l.Atual = RoundDec(l.Inicial + l.Multa + l.Juros + l.Correcao, 4);
    l.Tributo = extpag_Texto(valor("DESCTRIBUTO"));
    l.Criacao = extpag_Data(valor("DATA_CRIACAO"));
    l.TipoCarne = extpag_TipoCarne(valor("TIPO_CARNE"), FTiposCarne);
    l.Aviso = valor("AVISO");
    l.StatusCarneCodigo = valor("STATUSCARNE").toInt();
    l.StatusCarne = extpag_StatusCarne(l.StatusCarneCodigo);
    l.CorStatusCarne = extpag_CorCarne(l.StatusCarneCodigo);
    if (l.StatusCarneCodigo == 6)
        l.Fundo = extpag_Cinza();
    l.Convenio = extpag_Texto(valor("CONVENIO"));
    l.Nsa = valor("NUM_SEQ_ARQ");
    return l;
}

// The accounts of each carnê read (types 0 and 1 of the module, by its
// movements), listed on its heading, 255 characters at most.
void TQ_Rel_ExtratoPagamento::LerContas(QList<TLinha *> &linhas, const QString &modulo, const QString &movimentos,
                                        const QString &carnes) const
{
    // Gathers each carnê once, though it has a row per instalment. A debt without a carnê has
    // CodigoCarne 0 and is left out, which keeps meaningless keys out of the query.
    QList<int> chaves;
    for (const TLinha *l : linhas)
        if (l->CodigoCarne > 0 && !chaves.contains(l->CodigoCarne))
            chaves.append(l->CodigoCarne);
    // Without a movement table's name the statement would have a hole where the table belongs, so
    // the rows simply keep an empty account.
    if (chaves.isEmpty() || movimentos.isEmpty())
        return;
    QHash<int, QStringList> contas;
    // The table names fill %1 and %2 here, while %3 stays in the text for the condition on the
    // carnê column. The accounts are gathered by carnê first, because a carnê may have several of
    // them.
    LerPorFatias(AliasPadrao, extpag_SQLContas.arg(movimentos, carnes), QStringLiteral("MV.REFERENCIAL_CARNE"), chaves,
                 [&contas](const TConsulta &c) {
                     const QString conta = extpag_Texto(c.Valor(1));
                     QStringList &lista = contas[c.Valor(0).toInt()];
                     if (!conta.isEmpty() && !lista.contains(conta))
                         lista.append(conta);
                 },
                 {{QStringLiteral("MODULO"), modulo}});
    // All the instalments of a carnê receive the same text. A carnê without accounts finds no
    // entry and gets an empty one.
    for (TLinha *l : linhas)
        l->Conta = contas.value(l->CodigoCarne).join(QStringLiteral(", ")).left(255);
}

// An origin instalment that became debt (status 11) tells what became of
// the debt: its status and its stage ("Divida Ativa" when no debt holds
// it), coloured by the debt's status.
void TQ_Rel_ExtratoPagamento::LerDividaDasParcelas(QList<TLinha *> &linhas) const
{
    QList<int> chaves;
    for (const TLinha *l : linhas)
        if (l->Status == 11 && !l->RefParcela.isNull())
            chaves.append(l->RefParcela.toInt());
    if (chaves.isEmpty())
        return;
    struct TDividaParcela { QString Texto; int Status = 0; };
    QHash<int, TDividaParcela> achadas;
    LerPorFatias(AliasPadrao, extpag_SQLDividaDaParcela, QStringLiteral("det.REF_PARCELA"), chaves,
                 [&achadas](const TConsulta &c) {
                     const int parcela = c.Valor(0).toInt();
                     if (achadas.contains(parcela))
                         return; // the first row: an active detail, the newest debt
                     // A null D029 reads as 0, so the row takes the colour of debt status 0, but
                     // the null test below keeps the status text empty in that case.
                     const int d029 = c.Valor(3).toInt();
                     QString situacao;
                     // A detail with status 1 is described by the detail's own status, whatever
                     // D029 holds. Otherwise the debt's status is used, limited to 0 to 6, the
                     // range for which the palette has debt colours.
                     if (c.Valor(1).toInt() == 1)
                         situacao = vt_Status_DetalhesDivida[1];
                     else if (!c.Valor(3).isNull() && d029 >= 0 && d029 <= 6)
                         situacao = vt_Status_DividaAtiva[d029];
                     const QString d016 = extpag_Texto(c.Valor(4));
                     QString estagio;
                     // The letter of D016 decides first, S or P. D002 is looked at only when
                     // neither applies: null or -1 gives entry 0, and another value gives the
                     // plain text of instalment status 11.
                     if (d016 == QLatin1String("S"))
                         estagio = vt_status11_Parc[2];
                     else if (d016 == QLatin1String("P"))
                         estagio = vt_status11_Parc[1];
                     else if (c.Valor(5).isNull() || c.Valor(5).toInt() == -1)
                         estagio = vt_status11_Parc[0];
                     else
                         estagio = vt_Status_Parcela[11];
                     achadas.insert(parcela, {situacao + QStringLiteral(" (") + estagio + QLatin1Char(')'), d029});
                 },
                 {{QStringLiteral("MODULO"), FOpcoes.Modulo}});
    for (TLinha *l : linhas) {
        if (l->Status != 11)
            continue;
        const auto achada = achadas.constFind(l->RefParcela.toInt());
        // No debt found leaves the plain text of status 11 with debt status 0 for the colour, so
        // each row of status 11 has its colour replaced by a debt colour.
        const TDividaParcela d = achada == achadas.constEnd() ? TDividaParcela{vt_Status_Parcela[11], 0} : *achada;
        l->Situacao = d.Texto;
        l->CorSituacao = extpag_CorDivida(d.Status);
    }
}

// An instalment posted by hand reads "Baixa Manual / " and the user of the
// posting's latest occurrence; its history takes the covenant's place.
void TQ_Rel_ExtratoPagamento::LerBaixasManuais(QList<TLinha *> &linhas) const
{
    QList<int> chaves;
    // The null test matters because section 2 passes debts shown alone as well: their Status is a
    // debt status, where 4 means cancelled and not a manual posting. They have no RefParcela,
    // which keeps them out here and in the second loop.
    for (const TLinha *l : linhas)
        if (l->Status == 4 && !l->RefParcela.isNull())
            chaves.append(l->RefParcela.toInt());
    if (chaves.isEmpty())
        return;
    QHash<int, std::pair<QString, QString>> baixas;
    LerPorFatias(AliasPadrao, extpag_SQLBaixaManual, QStringLiteral("O.REF_ORIGEM"), chaves, [&baixas](const TConsulta &c) {
        const int parcela = c.Valor(0).toInt();
        // Rows come by instalment with the highest occurrence first, so the first one met is kept
        // and older ones are ignored.
        if (!baixas.contains(parcela)) // the latest
            baixas.insert(parcela, {extpag_Texto(c.Valor(1)), extpag_Texto(c.Valor(2)).left(255)});
    });
    for (TLinha *l : linhas) {
        const auto baixa = l->Status == 4 && !l->RefParcela.isNull() ? baixas.constFind(l->RefParcela.toInt())
                                                                      : baixas.constEnd();
        // A manual posting without a recorded occurrence keeps the situation and covenant it was
        // read with. When the occurrence exists but its user does not, the text ends after the
        // slash.
        if (baixa == baixas.constEnd())
            continue;
        l->Situacao = QStringLiteral("Baixa Manual / ") + baixa->first;
        l->Historico = baixa->second;
        l->Convenio = baixa->second;
    }
}

void TQ_Rel_ExtratoPagamento::GravarOrigem(const QList<TLinha> &linhas)
{
    for (const TLinha &l : linhas) {
        // Carnê status 6 or 12 and instalment status 2 or 8 count as cancelled. With
        // SomaCanceladas off, an instalment of status 8 leaves the report's totals but stays in
        // its year, while status 2 leaves both; with it on, both stay in. Status 0 alone feeds the
        // due value.
        const bool cancelada =
            l.StatusCarneCodigo == 6 || l.StatusCarneCodigo == 12 || l.Status == 2 || l.Status == 8;
        const bool foraDoTotal = !FOpcoes.SomaCanceladas && cancelada;
        const bool foraDoAno = !FOpcoes.SomaCanceladas && l.Status == 2;
        Acumular(l, foraDoTotal, foraDoAno, l.Status == 0);
        Gravar(l, !foraDoTotal, !foraDoAno);
    }
}

void TQ_Rel_ExtratoPagamento::LerOrigem()
{
    const TDicInfo dic = DicCamposLink(FOpcoes.Modulo);
    TConsulta consulta(AliasPadrao);
    const QString periodo = CondicaoPeriodo(QStringLiteral("a.DATA_CRIACAO"));
    // Table and column names cannot be bound, so they enter as text from the module's dictionary,
    // while the inscription and the filters are bound. All the marks are filled in one call, so a
    // piece put in is not searched for marks again. A carnê without a creation date passes the
    // period filter here.
    consulta.Preparar(extpag_SQLOrigem.arg(dic.Tabela_Dados, dic.Tabela_Carnes, dic.Campo_Dados_Ref, dic.Tabela_Parcelas,
                                           dic.Campo_Ident, QLatin1String(extpag_SituacaoOrigem[FOpcoes.SituacaoParcela]),
                                           periodo.isEmpty() ? QString()
                                                             : QStringLiteral("and (%1 or a.DATA_CRIACAO is null) ").arg(periodo),
                                           CondicaoTributo(QStringLiteral("a.TRIBUTO"))));
    consulta.Vincular(QStringLiteral("MODULO"), FOpcoes.Modulo);
    consulta.Vincular(QStringLiteral("INSCRICAO"), InscricaoVinculada(FOpcoes.Modulo, FOpcoes.Inscricao));
    VincularFiltros(consulta);
    consulta.Executar();
    QList<TLinha> linhas;
    while (consulta.Proximo())
        linhas.append(LinhaOrigem(consulta, FOpcoes.Modulo));
    // The pointers are taken once the list is complete, since adding rows could move them. They
    // must be used before the sort below, which moves the rows between places: a pointer would
    // then lead to another instalment.
    QList<TLinha *> todas;
    for (TLinha &l : linhas)
        todas.append(&l);
    LerContas(todas, FOpcoes.Modulo, dic.Tabela_Movimentos, dic.Tabela_Carnes);
    LerDividaDasParcelas(todas);
    LerBaixasManuais(todas);
    // Orders by carnê, base year and instalment number. The numbers are compared as integers, so
    // instalment 2 comes before 10, which would not hold for text.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TLinha &a, const TLinha &b) {
        return std::tuple(a.CodigoCarne, a.Grupo, a.Parcela.toInt()) < std::tuple(b.CodigoCarne, b.Grupo, b.Parcela.toInt());
    });
    GravarOrigem(linhas);
}

void TQ_Rel_ExtratoPagamento::LerOrigemPessoaZOC()
{
    // Only a business or a property has an owner to look up here; other modules return without
    // rows. The names chosen are those of the register, its owner column and its inscription
    // column.
    QString registro, dono, ident;
    if (FOpcoes.Modulo == QLatin1String("PONF"))
        registro = QStringLiteral("DRYX_MOBILIARIO"), dono = QStringLiteral("M001"), ident = QStringLiteral("M000");
    else if (FOpcoes.Modulo == QLatin1String("IPTU"))
        registro = QStringLiteral("DRYX_IMOVEIS"), dono = QStringLiteral("I001"), ident = QStringLiteral("I000");
    else
        return;
    const QString periodo = CondicaoPeriodo(QStringLiteral("a.DATA_CRIACAO"));
    TConsulta consulta(AliasPadrao);
    // Unlike LerOrigem, a period here leaves out carnês without a creation date, as the null
    // alternative is not added.
    consulta.Preparar(extpag_SQLOrigemZOC.arg(dono, registro, ident,
                                              QLatin1String(extpag_SituacaoOrigem[FOpcoes.SituacaoParcela]),
                                              periodo.isEmpty() ? QString() : QStringLiteral("and %1 ").arg(periodo),
                                              CondicaoTributo(QStringLiteral("a.TRIBUTO"))));
    consulta.Vincular(QStringLiteral("INSCRICAO"), FOpcoes.Inscricao);
    // Read by the bank join, which looks for movements of the module that owns the instalments,
    // here ZOC and not the module of the report.
    consulta.Vincular(QStringLiteral("MODULO"), QStringLiteral("ZOC"));
    VincularFiltros(consulta);
    consulta.Executar();
    QList<TLinha> linhas;
    while (consulta.Proximo())
        linhas.append(LinhaOrigem(consulta, QStringLiteral("ZOC")));
    QList<TLinha *> todas;
    for (TLinha &l : linhas)
        todas.append(&l);
    // LerDividaDasParcelas is not called here, so an instalment of status 11 keeps its plain
    // status text and colour.
    const TDicInfo dic = DicCamposLink(QStringLiteral("ZOC"));
    LerContas(todas, QStringLiteral("ZOC"), dic.Tabela_Movimentos, dic.Tabela_Carnes);
    LerBaixasManuais(todas);
    // The public-prices carnês follow the module's in the order read.
    GravarOrigem(linhas);
}

void TQ_Rel_ExtratoPagamento::LerDividas()
{
    const QString periodo = CondicaoPeriodo(QStringLiteral("A.DATA_CRIACAO"));
    // A debt without an agreement has no carnê creation date, so the period also accepts the
    // debt's own date D014. One of the two inside the period is enough.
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
        // Ano is the year of the agreement, or of the debt when it has none, and leads the sort.
        // RefAno puts the carnê or debt number before it and becomes the printed group. The base
        // years of the debts are a different thing and collect in Anos.
        QString Ano;
        QString RefAno;
        int Carne = 0;
        int Parcela = 0;
        TLinha Linha;
        QStringList Dividas;
        QStringList Processos;
        QStringList Anos;
        QStringList Tributos;
        QDate Cancelamento;
    };
    QList<TDivida> linhas;
    // Positions and not pointers are kept, because the list still grows while rows are read. The
    // first hash finds an instalment by its key, the second a debt shown alone.
    QHash<int, int> daParcela;
    QHash<QString, int> daDivida;
    const auto juntar = [](QStringList &lista, const QString &valor) {
        if (!valor.isEmpty() && !lista.contains(valor))
            lista.append(valor);
    };
    // The join gives one row per pair of debt and instalment. An agreement of 2 debts in 3
    // instalments is read as 6 rows and becomes 3 lines, each listing both debts, so the value of
    // an instalment is counted once.
    while (consulta.Proximo()) {
        const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
        const QString divida = extpag_Texto(valor("D000"));
        const QString processo = valor("PR_EXECUCAO").isNull()
                                     ? QString()
                                     : extpag_Texto(valor("PR_EXECUCAO")) + QLatin1Char('/') + extpag_Texto(valor("PR_EXECUCAO_ANO"));
        const QString anoBase = extpag_Texto(valor("D045")).isEmpty() ? extpag_Texto(valor("D004")) : extpag_Texto(valor("D045"));
        const QString tributo = extpag_Texto(valor("DESCTRIBUTO"));
        const QDate cancelamento = extpag_Data(valor("DATACANC"));
        const QVariant parcela = valor("REFERENCIAL");
        // An instalment met again (another debt of its agreement), or a
        // debt alone met again (another agreement of its history).
        const bool sozinha = parcela.isNull();
        const QString chaveSozinha = divida + QLatin1Char('|') + extpag_Texto(valor("CARNE"));
        const int vista = sozinha ? daDivida.value(chaveSozinha, -1) : daParcela.value(parcela.toInt(), -1);
        if (vista >= 0) {
            TDivida &d = linhas[vista];
            juntar(d.Dividas, divida);
            juntar(d.Processos, processo);
            juntar(d.Anos, anoBase);
            juntar(d.Tributos, tributo);
            // Keeps the latest cancellation among the joined debts. An invalid QDate compares
            // below a valid one, so the first real date replaces a missing one.
            if (cancelamento > d.Cancelamento)
                d.Cancelamento = cancelamento;
            continue;
        }
        TDivida d;
        const QDate criacao = extpag_Data(valor("DATA_CRIACAO"));
        const QDate inscricao = extpag_Data(valor("D014"));
        // The agreement's creation year, or the debt's year of D014 when no carnê is joined. Carnê
        // 350 created in 2021 makes the group "350/2021", and debt 90 of 2019 without a carnê
        // makes "90/2019".
        d.Ano = QString::number(criacao.isValid() ? criacao.year() : inscricao.year());
        d.Carne = valor("CARNE").toInt();
        d.RefAno = (d.Carne > 0 ? QString::number(d.Carne) : divida) + QLatin1Char('/') + d.Ano;
        juntar(d.Dividas, divida);
        juntar(d.Processos, processo);
        juntar(d.Anos, anoBase);
        juntar(d.Tributos, tributo);
        d.Cancelamento = cancelamento;
        TLinha &l = d.Linha;
        l.Secao = Divida;
        l.Grupo = d.RefAno;
        l.Carne = d.Carne > 0 ? QString::number(d.Carne) : QString();
        l.CodigoCarne = d.Carne;
        l.Criacao = criacao.isValid() ? criacao : inscricao;
        l.Aviso = valor("AVISO");
        l.Estagio = extpag_Estagio(extpag_Texto(valor("D016")).left(1));
        l.StatusCarneCodigo = valor("STATUSCARNE").isNull() ? 8 : valor("STATUSCARNE").toInt();
        l.Sozinha = sozinha;
        if (sozinha) {
            // A debt shown alone: its own amounts, always overdue, in the
            // colour of its status, grey when cancelled.
            l.Status = valor("D029").toInt();
            l.Situacao = extpag_StatusDivida(l.Status);
            l.CorSituacao = extpag_CorDivida(l.Status);
            l.Inicial = valor("D009").toDouble();
            l.Multa = valor("D034").toDouble();
            l.Juros = valor("D035").toDouble();
            l.Correcao = valor("D036").toDouble();
            l.Vencida = true;
            l.RotuloCriacao = QStringLiteral("Data Insc.: ");
            l.TipoCarne = d.Carne > 0 ? QStringLiteral("Acordo Sem Parcelas") : QStringLiteral("Sem Acordo");
            if (l.Status == 4)
                l.Fundo = extpag_Cinza();
            // The size before the append is the position the row is about to take, so this must
            // stay ahead of linhas.append.
            daDivida.insert(chaveSozinha, int(linhas.size()));
        } else {
            d.Parcela = valor("PARCELA").toInt();
            l.Parcela = d.Parcela;
            l.RefParcela = parcela;
            l.Vencimento = extpag_Data(valor("VENCIMENTO"));
            // Here the payment date comes from the bank movement and not from the instalment. An
            // instalment with a paid value but no movement has no date, and Vencida then treats it
            // as on time.
            l.Pagamento = extpag_Data(valor("DATA_PAGTO"));
            l.Status = valor("STATUS").toInt();
            l.Situacao = extpag_StatusParcela(l.Status);
            l.CorSituacao = extpag_CorParcela(l.Status);
            l.Inicial = valor("VALOR").toDouble();
            l.Pago = valor("VLR_PAGO").toDouble();
            l.Vencida = Vencida(l.Vencimento, l.Pagamento, l.Pago, FHoje);
            if (l.Vencida) {
                // Agreement instalments are valued in module KOLT, whatever the module of the
                // report, because that is where their carnês live.
                const TAcrescimos a = Acrescimos(QStringLiteral("KOLT"), parcela.toInt(), l.Vencimento,
                                                 l.Pagamento.isValid() ? l.Pagamento : FHoje);
                l.Multa = a.Multa;
                l.Juros = a.Juros;
                l.Correcao = a.Correcao;
            }
            l.TipoCarne = extpag_TipoCarne(valor("TIPO_CARNE"), FTiposCarne);
            l.Convenio = extpag_Texto(valor("CONVENIO"));
            l.Nsa = valor("NUM_SEQ_ARQ");
            daParcela.insert(parcela.toInt(), int(linhas.size()));
        }
        l.Atual = RoundDec(l.Inicial + l.Multa + l.Juros + l.Correcao, 4);
        linhas.append(d);
    }
    QList<TLinha *> todas;
    // The joined texts are made in a second pass, as the lists of an instalment are complete only
    // after the last row has been read.
    for (TDivida &d : linhas) {
        TLinha &l = d.Linha;
        l.Dividas = d.Dividas.join(QStringLiteral(", "));
        l.Processo = d.Processos.join(QStringLiteral(", "));
        l.AnoBase = d.Anos.join(QStringLiteral(","));
        l.Tributo = d.Tributos.join(QStringLiteral(", "));
        // The carnê's status, with the debt's stage and its cancellation
        // for a debt alone.
        l.StatusCarne = extpag_StatusCarne(l.StatusCarneCodigo);
        l.CorStatusCarne = extpag_CorCarne(l.StatusCarneCodigo);
        if (l.StatusCarneCodigo == 6 && d.Cancelamento.isValid())
            l.StatusCarne += QStringLiteral(" em: ") + d.Cancelamento.toString(QStringLiteral("dd/MM/yyyy"));
        // For a debt alone the stage is added unless its status is 1, and the cancellation date
        // when it is 4, for example the carnê's status text, then the stage in brackets, then " -
        // Cancelado em: 05/03/2020". Its heading also takes the debt's colour in place of the
        // carnê's.
        if (l.Sozinha) {
            if (l.Status != 1)
                l.StatusCarne += QStringLiteral(" (") + l.Estagio + QLatin1Char(')');
            if (l.Status == 4 && d.Cancelamento.isValid())
                l.StatusCarne += QStringLiteral(" - Cancelado em: ") + d.Cancelamento.toString(QStringLiteral("dd/MM/yyyy"));
            l.CorStatusCarne = l.CorSituacao;
        }
        todas.append(&l);
    }
    // Both calls write through the pointers, so they stand before the sort that moves the rows.
    LerContas(todas, QStringLiteral("KOLT"), QStringLiteral("KOLT_MOVIMENTOS"), QStringLiteral("KOLT_CARNES"));
    LerBaixasManuais(todas);
    // Sorting by year and then by RefAno brings the rows of a group together, as Escrever needs.
    // RefAno is compared as text, so "100/2020" comes before "20/2020"; the instalments within it
    // are compared as numbers.
    std::stable_sort(linhas.begin(), linhas.end(), [](const TDivida &a, const TDivida &b) {
        return std::tie(a.Ano, a.RefAno, a.Carne, a.Parcela) < std::tie(b.Ano, b.RefAno, b.Carne, b.Parcela);
    });
    for (const TDivida &d : linhas) {
        const int status = d.Linha.Status;
        const bool cancelada = d.Linha.StatusCarneCodigo == 6 || d.Linha.StatusCarneCodigo == 12 || status == 2 || status == 8;
        const bool foraDoTotal = !FOpcoes.SomaCanceladas && cancelada;
        const bool foraDoAno = !FOpcoes.SomaCanceladas && status == 2;
        // Statuses 0 to 2 feed the due value, a wider range than the status 0 of section 1. Status
        // 2 reaches it only with SomaCanceladas on, because Acumular leaves earlier for a row
        // outside the total.
        Acumular(d.Linha, foraDoTotal, foraDoAno, status >= 0 && status <= 2);
        Gravar(d.Linha, !foraDoTotal, !foraDoAno);
    }
}

void TQ_Rel_ExtratoPagamento::LerQuitacaoProcesso()
{
    // The full moment is kept beside the row because the row's Pagamento holds only the day, and
    // two settlements of one day must still be put in order.
    struct TQuitacao { QDateTime Data; TLinha Linha; };
    QList<TQuitacao> linhas;
    const QString periodo = CondicaoPeriodo(QStringLiteral("O.DATA"));
    // The two ways a settlement by process is recorded, each with its validity condition, the
    // occurrence's kind and reason, and the column of the debt that the occurrence points to. The
    // same statement runs once for each, with these parts put in as text.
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
            // Carne, Parcela and Vencida keep their defaults: there is no instalment to list, and
            // the amounts go to the on-time block. Pago comes from the debt's D010, and the
            // charges are the stored ones, not worked out again.
            TLinha l;
            l.Secao = QuitacaoProcesso;
            l.Grupo = extpag_Texto(valor("D045")).isEmpty() ? extpag_Texto(valor("D004")) : extpag_Texto(valor("D045"));
            l.Dividas = extpag_Texto(valor("D000"));
            l.Status = valor("D029").toInt();
            l.Situacao = extpag_StatusDivida(l.Status);
            l.CorSituacao = extpag_CorDivida(l.Status);
            l.Inicial = valor("D009").toDouble();
            l.Multa = valor("D034").toDouble();
            l.Juros = valor("D035").toDouble();
            l.Correcao = valor("D036").toDouble();
            l.Pago = valor("D010").toDouble();
            l.Pagamento = extpag_Data(valor("DATA"));
            l.Processo = extpag_Texto(valor("PROCESSO"));
            l.Usuario = extpag_Texto(valor("NOME"));
            l.Historico = extpag_Texto(valor("DS_TP_OCORRENCIA"));
            l.Tributo = extpag_Texto(valor("DESCTRIBUTO"));
            l.Estagio = extpag_Estagio(extpag_Texto(valor("D016")).left(1));
            linhas.append({valor("DATA").toDateTime(), l});
        }
    }
    // Newest settlement first.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TQuitacao &a, const TQuitacao &b) { return a.Data > b.Data; });
    for (const TQuitacao &q : linhas) {
        // No row is left out and none is owing, so SomaCanceladas has no effect in this section or
        // the next.
        Acumular(q.Linha, false, false, false);
        Gravar(q.Linha, true, true);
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
    // Holds the guides already met across the whole reading, since a guide comes back once for
    // each debt detail it settled.
    QSet<int> guiasContadas;
    while (consulta.Proximo()) {
        const auto valor = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)); };
        TLinha l;
        l.Secao = QuitacaoGuia;
        const int guia = valor("GUIA").toInt();
        const QDate criacao = extpag_Data(valor("DATA_CRIACAO"));
        l.Grupo = QString::number(criacao.year());
        // The guide's number and year stand in for a carnê, so Escrever closes a block for each
        // guide; the statement's order by guide keeps its rows together.
        l.Carne = QString::number(guia) + QLatin1Char('/') + QString::number(criacao.year());
        l.Criacao = criacao;
        l.Dividas = extpag_Texto(valor("D000"));
        // A set value, unlike the null of section 3, although a guide has no instalment number.
        l.Parcela = -1;
        l.Vencimento = extpag_Data(valor("VENCIMENTO"));
        l.Pagamento = extpag_Data(valor("DTPAGTO"));
        l.Status = valor("STATUSGUIA").toInt();
        l.Situacao = extpag_StatusCarne(l.Status);
        l.CorSituacao = extpag_CorCarne(l.Status);
        const int statusDivida = valor("D029").toInt();
        l.SituacaoDivida = extpag_StatusDivida(statusDivida);
        l.CorSituacaoDivida = extpag_CorDivida(statusDivida);
        l.Estagio = extpag_Estagio(extpag_Texto(valor("D016")).left(1));
        l.Inicial = valor("VALOR").toDouble();
        l.Correcao = valor("CORRECAO").toDouble();
        l.Multa = valor("MULTA").toDouble();
        l.Juros = valor("JUROS").toDouble();
        // A guide settling several debts counts its paid value once.
        const double pagoGuia = valor("VALOR_PAGO").toDouble();
        // The first row of a guide carries its payment and the others carry zero: a guide of 300
        // settling two debts gives 300 and 0, so the totals add up to 300 and not 600.
        l.Pago = guiasContadas.contains(guia) ? 0 : pagoGuia;
        guiasContadas.insert(guia);
        // Tested with the guide's full payment and not with l.Pago: a second row, set to zero,
        // would look unpaid if the guide had no payment date, and rows of one guide could then
        // fall into different blocks.
        l.Vencida = Vencida(l.Vencimento, l.Pagamento, pagoGuia, FHoje);
        l.Usuario = extpag_Texto(valor("NOME"));
        l.Convenio = extpag_Texto(valor("CONVENIO"));
        l.Nsa = valor("NUM_SEQ_ARQ");
        Acumular(l, false, false, false);
        Gravar(l, true, true);
    }
}
