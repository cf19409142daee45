/*
 * Turns open instalments of a module's carnês, or a fine, into a debt of KOLT_LDIVIDA with its
 * KOLT_DETALHE rows, and marks the origins as inscribed. The entries for instalments and carnês
 * pass a reading function to one common routine, which reads the rows, walks them to check that
 * they form one debt, draws the year's numbers under a named lock, writes, and confirms. Refusals
 * that give a code come before the debt is written; later failures are exceptions that undo the
 * unit. A batch may bring its own numbering and its carnês read by slices, two objects that
 * outlive each debt's unit. The numbering therefore moves on only after a confirmation. Fines
 * follow a shorter path through the same insert routines.
 */
#include "Inscricao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "InternasSemPontoSalvamento.h"
#include "ListaChaves.h"
#include "LivroDivida.h"
#include "Ocorrencia.h"
#include "Parametros.h"
#include "ParametrosDividas.h"
#include "TabelasCarne.h"
#include "TabelasModulo.h"
#include "TravaNomeada.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtDebug>

#include <functional>
#include <optional>

namespace {

// Motive of the occurrence written on each inscribed instalment.
constexpr int inscr_MotivoInscricao = 124;

// A null that still carries its type, int here and QDateTime in the next function, so that a
// parameter bound without a value keeps the type of its column.
QVariant inscr_NuloInteiro() { return QVariant(QMetaType::fromType<int>()); }
QVariant inscr_NuloDataHora() { return QVariant(QMetaType::fromType<QDateTime>()); }
// A valid date is bound at midnight and an invalid one as a typed null, so callers may pass an
// absent date without testing it first.
QVariant inscr_DataHora(const QDate &data)
{
    return data.isValid() ? QVariant(QDateTime(data, QTime(0, 0))) : inscr_NuloDataHora();
}

// What the server gives a new debt, in one read inside the unit that
// writes it: its key (KOLT_LDIVIDA_G01), today's date and its year.
struct inscr_Servidor
{
    int D000 = 0;
    QDate Hoje;
    QString Ano;
};

inscr_Servidor inscr_LerServidor()
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    // A sequence is not rolled back with its transaction, so a debt undone after this read leaves
    // a gap in D000. Gaps there are normal and must not be taken for lost debts.
    consulta.Preparar(dialeto.SelectSemTabela(QStringLiteral("$$gen_id(KOLT_LDIVIDA_G01,1)$$ as D000, "
                                                             "cast(%1 as date) as HOJE")
                                                  .arg(dialeto.Agora())));
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("O servidor não deu o número da nova dívida."));
    // The year comes from the same read as the date, so D006, D028 and the year of the lock agree
    // even when the year turns while the debt is being written.
    const QDate hoje = consulta.Valor(QStringLiteral("HOJE")).toDate();
    return {consulta.Valor(QStringLiteral("D000")).toInt(), hoje, QString::number(hoje.year())};
}

// The process given, trimmed; empty when the clerk left it blank (the
// process window gives a blank number and year as "/").
QString inscr_ProcessoDado(const QString &processo)
{
    // The slashes are dropped for the emptiness test alone: " / " gives an empty text, while "
    // 123/2020 " comes back as "123/2020".
    const QString dado = processo.trimmed();
    return QString(dado).remove(u'/').trimmed().isEmpty() ? QString() : dado;
}

} // namespace

// The rows the readers give, in a namespace of this file's own: a batch's
// carnês read beforehand (TCarnesInscricao::TDados) keep them too.
namespace inscricaoleitura {

// One origin instalment as the reader gives it, with its carnê and the
// debtors it may go to.
struct inscr_Linha
{
    int Referencial = 0;
    QString InscOrigem;
    QString Competencia;
    QString CompetenciaBase;
    QString Tributo;
    int Carne = 0;
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    // The walk accepts 0, 3 and 7; the carnê readers also let 1 through, which the walk then
    // refuses.
    int Status = 0;
    int StatusCarne = 0;
    qint64 Aviso = 0;
    // Empty outside IPTU and PONF, the two modules for which the reader names a column.
    QString InscMestre;
    QDate Entrega;
    int Devedor = 0;            // first not blocked of the carnê's and the register's; 0 none
    int DevedorCadastro = 0;    // first not blocked of the register's; 0 none
    std::optional<double> Fracao;   // the carnê's tax share, when read with it
};

} // namespace inscricaoleitura

namespace {

using inscricaoleitura::inscr_Linha;

// The carnê's columns of the readers of a module, and their joins from the
// carnê C: its yearly data and register, with three debtor candidates and
// whether each is blocked for inscription.
struct inscr_ColunasCarne
{
    QString Colunas;
    QString Juncoes;
};

// Builds the one column list that the three carnê statements share, so a column added here reaches
// all of them; inscr_LerCarne must then read it by the same alias. The debtor candidates are
// ranked by their number: DEV0 is the carnê's own debtor, DEV1 and DEV2 come from the register,
// and each BLQ belongs to the DEV of the same number.
inscr_ColunasCarne inscr_SQLCarne(const QString &modulo, const TParametrosInscricao &parametros)
{
    const TDicInfo dic = DicCamposLink(modulo);
    if (dic.Tabela_Dados.isEmpty() || dic.Tabela_Principal.isEmpty())
        throw EKoltErro(QStringLiteral("O módulo %1 não tem cadastro para inscrição em dívida ativa.").arg(modulo));
    // The cast gives the null a text type, so that INSCMESTRE exists in the result of every module
    // and can be read without a test.
    QString mestre = QStringLiteral("cast(NULL as varchar(30))");
    QString cadastro1 = QStringLiteral("CAD.") + NomeSQL(dic.Pessoa);
    // Outside IPTU the register offers one person, so DEV1 and DEV2 are the same column and the
    // second adds no new candidate.
    QString cadastro2 = cadastro1;
    if (modulo == QLatin1String("IPTU")) {
        mestre = QStringLiteral("D.I042");
        // The promissory buyer is kept as text.
        cadastro1 = QStringLiteral("CAD.I001");
        // nullif turns a blank I011 into null, which the cast lets pass; an empty text cast to
        // integer would make the whole read fail. The swap below changes the rank alone: each
        // block test is built later from the same expression as its candidate, so the pairs stay
        // together.
        cadastro2 = QStringLiteral("cast(nullif(trim(CAD.I011), '') as integer)");
        if (parametros.CompromissarioPrimeiro)
            std::swap(cadastro1, cadastro2);
    } else if (modulo == QLatin1String("PONF")) {
        mestre = QStringLiteral("D.M037");
    }
    // The marker takes the expression of a candidate and is filled three times below, once for
    // each DEV.
    const QString bloqueio = QStringLiteral("(select B.O_BLOQUEIO from PROC_PESSOA_BLOQUEADA(%1, 2) B)");
    inscr_ColunasCarne sql;
    sql.Colunas = QStringLiteral("D.%1 as INSCORIGEM, C.COMPETENCIA, C.TRIBUTO, C.REFERENCIAL as CARNE,\n"
                                 "  C.STATUS as STATUSC, C.AVISO, C.COMPETENCIA_BASE, %2 as INSCMESTRE, C.DT_ENTREGA,\n"
                                 "  C.DEVEDOR as DEV0, %3 as BLQ0, %4 as DEV1, %5 as BLQ1, %6 as DEV2, %7 as BLQ2")
                      .arg(NomeSQL(dic.Campo_Ident), mestre, bloqueio.arg(QStringLiteral("C.DEVEDOR")), cadastro1,
                           bloqueio.arg(cadastro1), cadastro2, bloqueio.arg(cadastro2));
    // With left joins a carnê that has no yearly data or register row still comes back. Its
    // register columns are then null, which leaves the carnê's own debtor as the one possible
    // candidate.
    sql.Juncoes = QStringLiteral("left join %1 D on D.%2 = C.REFERENCIAL_DADOS\n"
                                 "left join %3 CAD on CAD.%4 = D.%5")
                      .arg(NomeSQL(dic.Tabela_Dados), NomeSQL(dic.Campo_Dados_Ref), NomeSQL(dic.Tabela_Principal),
                           NomeSQL(dic.Campo_Principal_Link), NomeSQL(dic.Campo_Dados_Link));
    return sql;
}

// The instalment reader of a module: one instalment by its key, with its
// carnê's columns.
QString inscr_SQLLeitor(const QString &modulo, const TTabelasCarne &tabelas, const TParametrosInscricao &parametros)
{
    const inscr_ColunasCarne carne = inscr_SQLCarne(modulo, parametros);
    // The carnê is joined strictly, so an instalment whose carnê is missing gives no row at all
    // and inscr_LerParcelas treats it as not found.
    return QStringLiteral("select P.REFERENCIAL, P.PARCELA, P.VENCIMENTO, P.VALOR, P.STATUS,\n"
                          "  %1\n"
                          "from %2 P\n"
                          "join %3 C on C.REFERENCIAL = P.%4\n"
                          "%5\n"
                          "where P.REFERENCIAL = :REF")
        .arg(carne.Colunas, tabelas.Parcelas, tabelas.Carnes, tabelas.LigacaoCarne, carne.Juncoes);
}

// The carnê reader of a module: the carnê's columns alone, read once for
// all of its instalments.
QString inscr_SQLLeitorCarne(const QString &modulo, const TTabelasCarne &tabelas,
                             const TParametrosInscricao &parametros)
{
    const inscr_ColunasCarne carne = inscr_SQLCarne(modulo, parametros);
    return QStringLiteral("select %1\n"
                          "from %2 C\n"
                          "%3\n"
                          "where C.REFERENCIAL = :CARNE")
        .arg(carne.Colunas, tabelas.Carnes, carne.Juncoes);
}

// A candidate debtor: present, not -1, not blocked.
bool inscr_Candidato(const QVariant &devedor, const QVariant &bloqueio)
{
    // A null block answer converts to 0 and so does not bar the candidate; 1 is the one answer
    // that does.
    return !ValorNulo(devedor) && devedor.toInt() != -1 && bloqueio.toInt() != 1;
}

// The carnê's columns of a reader's row.
void inscr_LerCarne(const TConsulta &consulta, inscr_Linha &l)
{
    l.InscOrigem = consulta.Valor(QStringLiteral("INSCORIGEM")).toString();
    l.Competencia = consulta.Valor(QStringLiteral("COMPETENCIA")).toString();
    l.CompetenciaBase = consulta.Valor(QStringLiteral("COMPETENCIA_BASE")).toString();
    l.Tributo = consulta.Valor(QStringLiteral("TRIBUTO")).toString();
    l.Carne = consulta.Valor(QStringLiteral("CARNE")).toInt();
    l.StatusCarne = consulta.Valor(QStringLiteral("STATUSC")).toInt();
    l.Aviso = consulta.Valor(QStringLiteral("AVISO")).toLongLong();
    l.InscMestre = consulta.Valor(QStringLiteral("INSCMESTRE")).toString().trimmed();
    l.Entrega = consulta.Valor(QStringLiteral("DT_ENTREGA")).toDate();
    // The loop stops at the first candidate that fits. With DEV0 10 blocked, DEV1 -1 and DEV2 25
    // not blocked, Devedor becomes 25; when none fits it stays 0.
    for (int i = 0; i < 3 && l.Devedor == 0; ++i) {
        const QVariant devedor = consulta.Valor(QStringLiteral("DEV%1").arg(i));
        if (inscr_Candidato(devedor, consulta.Valor(QStringLiteral("BLQ%1").arg(i))))
            l.Devedor = devedor.toInt();
    }
    // Starting at 1 leaves the carnê's own debtor out. With DEV0 10 and DEV1 30, neither blocked,
    // Devedor is 10 and DevedorCadastro is 30, the pair that inscr_Percorrer compares to choose
    // the debtor.
    for (int i = 1; i < 3 && l.DevedorCadastro == 0; ++i) {
        const QVariant devedor = consulta.Valor(QStringLiteral("DEV%1").arg(i));
        if (inscr_Candidato(devedor, consulta.Valor(QStringLiteral("BLQ%1").arg(i))))
            l.DevedorCadastro = devedor.toInt();
    }
}

// The instalment's own columns of a reader's row.
void inscr_LerColunasParcela(const TConsulta &consulta, inscr_Linha &l)
{
    // Three statements feed this function, the reader by key, the reader of one carnê and the
    // batch slice, and each must keep these five column names.
    l.Referencial = consulta.Valor(QStringLiteral("REFERENCIAL")).toInt();
    l.Parcela = consulta.Valor(QStringLiteral("PARCELA")).toInt();
    l.Vencimento = consulta.Valor(QStringLiteral("VENCIMENTO")).toDate();
    l.Valor = consulta.Valor(QStringLiteral("VALOR")).toDouble();
    l.Status = consulta.Valor(QStringLiteral("STATUS")).toInt();
}

// The instalments as given, each read with its carnê; a missing one stays
// empty, for the walk to refuse where it meets it.
QList<std::optional<inscr_Linha>> inscr_LerParcelas(const QString &modulo, const QList<int> &parcelas,
                                                     const TParametrosInscricao &parametros)
{
    const QString sql = inscr_SQLLeitor(modulo, TabelasCarne(modulo), parametros);
    QList<std::optional<inscr_Linha>> linhas;
    TConsulta consulta(AliasPadrao);
    // Prepared once and run again for each key with a new :REF, which keeps the result in the
    // order of the list given, whatever the order of the rows in the table.
    consulta.Preparar(sql);
    for (int referencial : parcelas) {
        consulta.Vincular(QStringLiteral("REF"), referencial);
        consulta.Executar();
        if (!consulta.Proximo()) {
            // The empty entry keeps both lists in step: position i is the same instalment in
            // parcelas and in linhas, and the walk uses that index to name the missing one in its
            // error.
            linhas.append(std::nullopt);
            continue;
        }
        inscr_Linha l;
        l.Referencial = referencial;
        inscr_LerColunasParcela(consulta, l);
        inscr_LerCarne(consulta, l);
        linhas.append(l);
    }
    return linhas;
}

// Every open instalment (0, 1, 3, 7; not the single payment) of the carnê
// in the order of their numbers, read in one statement, with the carnê read
// once in another. Throws when the instalments have no carnê.
QList<std::optional<inscr_Linha>> inscr_LerParcelasCarne(const QString &modulo, int carne,
                                                          const TParametrosInscricao &parametros)
{
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    QList<std::optional<inscr_Linha>> linhas;
    TConsulta parcelas(AliasPadrao);
    // Status 1 is read as well although the walk refuses it. Such an instalment thus stops the
    // inscription of the carnê instead of being left out of the debt unnoticed.
    parcelas.Preparar(QStringLiteral("select REFERENCIAL, PARCELA, VENCIMENTO, VALOR, STATUS from %1\n"
                                     "where %2 = :CARNE and STATUS in (0, 1, 3, 7) and PARCELA > 0\n"
                                     "order by PARCELA, REFERENCIAL")
                          .arg(tabelas.Parcelas, tabelas.LigacaoCarne));
    parcelas.Vincular(QStringLiteral("CARNE"), carne);
    parcelas.Executar();
    while (parcelas.Proximo()) {
        inscr_Linha l;
        inscr_LerColunasParcela(parcelas, l);
        linhas.append(l);
    }
    // A carnê with nothing open is not an error: the empty list makes inscr_Inscrever answer
    // ListaVazia, and the second statement is spared.
    if (linhas.isEmpty())
        return linhas;
    TConsulta leitor(AliasPadrao);
    leitor.Preparar(inscr_SQLLeitorCarne(modulo, tabelas, parametros));
    leitor.Vincular(QStringLiteral("CARNE"), carne);
    leitor.Executar();
    if (!leitor.Proximo())
        throw EKoltErro(QStringLiteral("Carnê %1 não encontrado.").arg(carne));
    // The reader stays on its single row while the columns are copied into each instalment. Fracao
    // is not set here, so the walk works the share out with inscr_Fracao.
    for (std::optional<inscr_Linha> &l : linhas)
        inscr_LerCarne(leitor, *l);
    return linhas;
}

// The share of the carnê's value that is tax: tax / (tax + fee) of its
// movements, by the kind of their accounts; 1 without any; 0 (all fee) for
// modules ZOC and BLQ.
double inscr_Fracao(const QString &modulo, const TTabelasCarne &tabelas, int carne, const QString &competencia)
{
    if (modulo == QLatin1String("ZOC") || modulo == QLatin1String("BLQ"))
        return 0;
    if (tabelas.Movimentos.isEmpty())
        return 1;
    TConsulta consulta(AliasPadrao);
    // An account of a kind other than 0 or 1 adds to neither sum, so it has no weight in the
    // share.
    consulta.Preparar(QStringLiteral(
        "select sum(case when PC.TIPO = 0 then M.VALOR else 0 end) as IMPOSTO,\n"
        "       sum(case when PC.TIPO = 1 then M.VALOR else 0 end) as TAXA\n"
        "from %1 M\n"
        "join ZEQ_PLANO_CONTAS PC on PC.CONTA = M.CONTA and PC.MODULO = :MODULO\n"
        "  and (PC.COMPETENCIA = '' or PC.COMPETENCIA = :COMPETENCIA)\n"
        "where M.%2 = :CARNE")
                          .arg(tabelas.Movimentos, tabelas.LigacaoCarne));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Executar();
    if (!consulta.Proximo())
        return 1;
    const double imposto = consulta.Valor(QStringLiteral("IMPOSTO")).toDouble();
    const double taxa = consulta.Valor(QStringLiteral("TAXA")).toDouble();
    // Sums without a group by give one row even when no movement matches, with nulls that read as
    // 0; the test turns that case into 1 instead of dividing by zero. With 80 of tax and 20 of fee
    // the share is 0.8.
    return imposto + taxa != 0 ? imposto / (imposto + taxa) : 1;
}

} // namespace

// What a batch knows of its carnês. A carnê starts unread, enters Lidos and Pendentes together
// when its slice is read, and leaves Pendentes when it is handed out. One found in Lidos but not
// in Pendentes has therefore been given already, and its rows may have changed since.
struct TCarnesInscricao::TDados
{
    // A carnê read with its slice: its open instalments in the order of
    // their numbers, each with the carnê's columns; none when none is open.
    struct TLido
    {
        QList<inscricaoleitura::inscr_Linha> Parcelas;
        bool SemCarne = false;   // instalments whose carnê row is missing
    };
    QString Modulo;
    QList<int> Carnes;
    QHash<int, qsizetype> Posicoes;   // each carnê's first position in the list
    QSet<int> Lidos;                  // read already, given or not
    QHash<int, TLido> Pendentes;      // read and not given yet
};

// Nothing is read from the database here. Each slice is loaded when a debt first asks for a carnê
// of it, inside that debt's unit.
TCarnesInscricao::TCarnesInscricao(const QString &modulo, const QList<int> &carnes)
    : FDados(std::make_unique<TDados>())
{
    FDados->Modulo = modulo;
    FDados->Carnes = carnes;
    for (qsizetype i = 0; i < carnes.size(); ++i) {
        // The first position must win. In the list 7, 9, 7 a second insert would move carnê 7 from
        // position 0 to 2, and the slice started for it would pass over 9.
        if (!FDados->Posicoes.contains(carnes.at(i)))
            FDados->Posicoes.insert(carnes.at(i), i);
    }
}

// Destroying the unique_ptr needs the full definition of TDados, which stands above in this
// source.
TCarnesInscricao::~TCarnesInscricao() = default;

const QString &TCarnesInscricao::Modulo() const
{
    return FDados->Modulo;
}

namespace {

// The carnês of the list from the one asked on that were not read yet, at
// most a slice of them.
QList<int> inscr_FatiaAler(TCarnesInscricao::TDados &dados, int carne)
{
    QList<int> fatia;
    // Looking forward from the carnê asked reads ahead what a batch that follows its list will
    // want next. If a slice held 3 carnês, the list 5, 6, 6, 8, 9 asked for 5 would give 5, 6, 8.
    // The caller has checked that the carnê is in the list, as an unknown one would start at
    // position 0.
    for (qsizetype i = dados.Posicoes.value(carne); i < dados.Carnes.size() && fatia.size() < ChavesPorFatia; ++i) {
        const int c = dados.Carnes.at(i);
        if (!dados.Lidos.contains(c) && !fatia.contains(c))
            fatia.append(c);
    }
    return fatia;
}

// Reads a slice of the batch's carnês: their carnê columns, their tax
// shares and their open instalments, one statement each.
void inscr_LerFatia(TCarnesInscricao::TDados &dados, const QList<int> &fatia, const TParametrosInscricao &parametros)
{
    const QString &modulo = dados.Modulo;
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    const inscr_ColunasCarne sqlCarne = inscr_SQLCarne(modulo, parametros);
    // One template per carnê: its columns are read first, its tax share is added next, and each
    // instalment is then made as a copy of the template. The three reads must keep this order.
    QHash<int, inscr_Linha> carnes;
    // The first argument puts the marker %1 back in its own place. The form of arg() with several
    // strings replaces them all in one pass, so the marker survives for the condition of each
    // slice.
    LerPorFatias(AliasPadrao,
                 QStringLiteral("select %2\nfrom %3 C\n%4\nwhere %1").arg(QStringLiteral("%1"), sqlCarne.Colunas,
                                                                         tabelas.Carnes, sqlCarne.Juncoes),
                 QStringLiteral("C.REFERENCIAL"), fatia, [&](const TConsulta &consulta) {
                     inscr_Linha l;
                     inscr_LerCarne(consulta, l);
                     carnes.insert(l.Carne, l);
                 });
    // The tax share as inscr_Fracao gives it, by the carnê's competence; a
    // carnê without movements keeps 1.
    const bool comFracao = modulo != QLatin1String("ZOC") && modulo != QLatin1String("BLQ")
                           && !tabelas.Movimentos.isEmpty();
    // Without a share computed here Fracao stays unset, and the walk falls back on inscr_Fracao,
    // which answers these same cases without a query.
    if (comFracao) {
        // The grouped statement below gives no row for a carnê without movements, so the default
        // has to be in place before it runs.
        for (inscr_Linha &l : carnes)
            l.Fracao = 1;
        // The carnê is joined for its competence, because one statement covers carnês of several
        // competences, where the read of a single carnê can bind its own as a parameter.
        LerPorFatias(AliasPadrao,
                     QStringLiteral("select M.%2 as CARNE,\n"
                                    "  sum(case when PC.TIPO = 0 then M.VALOR else 0 end) as IMPOSTO,\n"
                                    "  sum(case when PC.TIPO = 1 then M.VALOR else 0 end) as TAXA\n"
                                    "from %3 M\n"
                                    "join %4 C on C.REFERENCIAL = M.%2\n"
                                    "join ZEQ_PLANO_CONTAS PC on PC.CONTA = M.CONTA and PC.MODULO = :MODULO\n"
                                    "  and (PC.COMPETENCIA = '' or PC.COMPETENCIA = C.COMPETENCIA)\n"
                                    "where %1\n"
                                    "group by M.%2")
                         .arg(QStringLiteral("%1"), tabelas.LigacaoCarne, tabelas.Movimentos, tabelas.Carnes),
                     QStringLiteral("M.") + tabelas.LigacaoCarne, fatia,
                     [&](const TConsulta &consulta) {
                         const auto carne = carnes.find(consulta.Valor(QStringLiteral("CARNE")).toInt());
                         // The sums come from another statement than the templates, so a carnê may
                         // appear here without a template; it has nowhere to keep a share and is
                         // passed over.
                         if (carne == carnes.end())
                             return;
                         const double imposto = consulta.Valor(QStringLiteral("IMPOSTO")).toDouble();
                         const double taxa = consulta.Valor(QStringLiteral("TAXA")).toDouble();
                         carne->Fracao = imposto + taxa != 0 ? imposto / (imposto + taxa) : 1;
                     },
                     {{QStringLiteral("MODULO"), modulo}});
    }
    QHash<int, TCarnesInscricao::TDados::TLido> lidos;
    // The order by number matters beyond display: the first instalment of each carnê gives the
    // debt its header values in inscr_Inscrever and, for BLQ, its base year.
    LerPorFatias(AliasPadrao,
                 QStringLiteral("select %2 as CARNE_PARCELA, REFERENCIAL, PARCELA, VENCIMENTO, VALOR, STATUS from %3\n"
                                "where %1 and STATUS in (0, 1, 3, 7) and PARCELA > 0\n"
                                "order by %2, PARCELA, REFERENCIAL")
                     .arg(QStringLiteral("%1"), tabelas.LigacaoCarne, tabelas.Parcelas),
                 tabelas.LigacaoCarne, fatia, [&](const TConsulta &consulta) {
                     const int carne = consulta.Valor(QStringLiteral("CARNE_PARCELA")).toInt();
                     TCarnesInscricao::TDados::TLido &lido = lidos[carne];
                     const auto modelo = carnes.constFind(carne);
                     if (modelo == carnes.cend()) {
                         // The missing carnê is noted and not thrown at once. An exception here
                         // would fail the debt of whichever carnê asked for the slice; the error
                         // waits until this one is asked for.
                         lido.SemCarne = true;
                         return;
                     }
                     // The copy brings the carnê's columns, debtors and tax share; the next call
                     // fills in what belongs to the instalment itself.
                     inscr_Linha l = *modelo;
                     inscr_LerColunasParcela(consulta, l);
                     lido.Parcelas.append(l);
                 });
    // The slice is registered after its reads have succeeded, so a failure leaves its carnês
    // unread and a later request tries again. A carnê without open instalments has no entry in
    // lidos and gets an empty one here, which answers it later without another query.
    for (int carne : fatia) {
        dados.Lidos.insert(carne);
        dados.Pendentes.insert(carne, lidos.value(carne));
    }
}

// The carnê's open instalments as inscr_LerParcelasCarne gives them, from
// its slice of the batch's carnês.
QList<std::optional<inscr_Linha>> inscr_LerParcelasDoLote(TCarnesInscricao &carnes, int carne,
                                                           const TParametrosInscricao &parametros)
{
    TCarnesInscricao::TDados &dados = carnes.Dados();
    if (!dados.Pendentes.contains(carne)) {
        // A carnê asked for a second time, or one outside the list, is read straight from the
        // database, because an earlier debt of the batch may have changed the instalments of the
        // first.
        if (dados.Lidos.contains(carne) || !dados.Posicoes.contains(carne))
            return inscr_LerParcelasCarne(dados.Modulo, carne, parametros);
        // Rows read ahead can be out of date when their turn comes. The walk cannot see that; the
        // status condition in inscr_MarcarParcelas stops an instalment that is no longer open.
        inscr_LerFatia(dados, inscr_FatiaAler(dados, carne), parametros);
    }
    // take() hands the carnê out and forgets it, which frees its rows and sends a repeated request
    // to the fresh read above.
    const TCarnesInscricao::TDados::TLido lido = dados.Pendentes.take(carne);
    if (lido.SemCarne)
        throw EKoltErro(QStringLiteral("Carnê %1 não encontrado.").arg(carne));
    QList<std::optional<inscr_Linha>> linhas;
    for (const inscr_Linha &l : lido.Parcelas)
        linhas.append(l);
    return linhas;
}

// What the walk over the instalments found: the debt to write.
struct inscr_Divida
{
    // The first entry gives the debt its tribute, notice, origin and delivery date; the walk has
    // compared the columns that must be equal in the others.
    QList<inscr_Linha> Parcelas;
    QHash<int, double> Fracoes;   // by carnê
    QList<int> Carnes;            // in the order met
    double Total = 0;
    // The earliest due date of the list, which need not be that of the first instalment.
    QDate PrimeiroVencimento;
    int Devedor = 0;
    QString Competencia;
    QString CompetenciaBase;
    int AnoPrimeiraParcela = 0;   // BLQ
};

// Steps through the instalments read, in their order, checking that they
// belong together and may be inscribed; a code ≤ 0 when not.
int inscr_Percorrer(const QString &modulo, const QList<int> &parcelas,
                    const QList<std::optional<inscr_Linha>> &lidas, int origemDevedor, inscr_Divida &divida)
{
    const TTabelasCarne tabelas = TabelasCarne(modulo);
    bool doCadastro = false;
    for (int i = 0; i < lidas.size(); ++i) {
        // The index into parcelas holds because only the reader by key leaves empty entries. The
        // two carnê readers leave none, so the empty parcelas that their entries pass is not
        // indexed here.
        if (!lidas.at(i))
            throw EKoltErro(QStringLiteral("Parcela %1 não encontrada.").arg(parcelas.at(i)));
        const inscr_Linha &l = *lidas.at(i);
        if (divida.Parcelas.isEmpty()) {
            // The source of the debtor is chosen once, at the first instalment, and kept for the
            // others. With carnê debtor 10 and register debtor 30, origemDevedor 1 or 3 gives the
            // debt to 30, and another value leaves it with 10. Without a carnê debtor that fits,
            // the register is used whatever origemDevedor says.
            doCadastro = l.Devedor == 0
                         || ((origemDevedor == 1 || origemDevedor == 3) && l.Devedor >= 1
                             && l.Devedor != l.DevedorCadastro);
            divida.AnoPrimeiraParcela = l.Vencimento.year();
        }
        const int devedor = doCadastro ? l.DevedorCadastro : l.Devedor;
        // A debt holds one tribute, debtor, competence, base competence and origin, so each later
        // instalment must match the first in all five. A single difference refuses the whole list.
        if (!divida.Parcelas.isEmpty()) {
            const inscr_Linha &p = divida.Parcelas.first();
            if (l.Tributo != p.Tributo || devedor != divida.Devedor || l.Competencia != p.Competencia
                || l.CompetenciaBase != p.CompetenciaBase || l.InscOrigem != p.InscOrigem)
                return ResultadoInscricao::Diverge;
        }
        divida.Devedor = devedor;
        // 0 means that the chosen source has no candidate that fits.
        if (devedor < 1)
            return ResultadoInscricao::SemDevedor;
        divida.Parcelas.append(l);
        // Rounding at each step keeps the running total on whole cents, so small binary errors do
        // not pile up over a long list.
        divida.Total = RoundDec(divida.Total + l.Valor, 2);
        if (!divida.PrimeiroVencimento.isValid() || l.Vencimento < divida.PrimeiroVencimento)
            divida.PrimeiroVencimento = l.Vencimento;
        // The same three statuses are the condition of the update in inscr_MarcarParcelas. A
        // status accepted here alone would pass the walk and then fail at the write.
        if (l.Status != 0 && l.Status != 3 && l.Status != 7)
            return ResultadoInscricao::ParcelaInvalida;
        // Done at the first instalment of each carnê, so that its share is worked out and its
        // status tested once however many instalments it has. Carnes is kept beside the hash
        // because a hash does not remember the order of insertion.
        if (!divida.Fracoes.contains(l.Carne)) {
            divida.Fracoes.insert(l.Carne, l.Fracao ? *l.Fracao : inscr_Fracao(modulo, tabelas, l.Carne, l.Competencia));
            divida.Carnes.append(l.Carne);
            if (l.StatusCarne != 2 && l.StatusCarne != 3 && l.StatusCarne != 4 && l.StatusCarne != 8)
                return ResultadoInscricao::CarneInvalido;
        }
    }
    return 1;
}

// The debt's competence and base competence, by module.
void inscr_Competencias(const QString &modulo, inscr_Divida &divida)
{
    // Needs at least one instalment, which holds because inscr_Inscrever has refused an empty list
    // by now.
    const inscr_Linha &primeira = divida.Parcelas.first();
    const int anoVencimento = divida.PrimeiroVencimento.year();
    // The general rule, which the module cases below replace in part or in full: a competence such
    // as "202300" becomes "2023", and the base competence is kept as it is.
    divida.Competencia = primeira.Competencia.left(4);
    divida.CompetenciaBase = primeira.CompetenciaBase;
    if (modulo == QLatin1String("ZOC")) {
        // The smaller of the base and the earliest due year wins and gets two zeros: base 2022
        // with a due year of 2021 gives "202100", which inscr_D045 brings back to "2021".
        divida.CompetenciaBase =
            QString::number(qMin(primeira.CompetenciaBase.toInt(), anoVencimento)) + QStringLiteral("00");
    } else if (modulo == QLatin1String("BLQ")) {
        // The two years come from different instalments, the competence from the earliest due date
        // and the base from the first in the list, so they can differ.
        divida.Competencia = QString::number(anoVencimento);
        divida.CompetenciaBase = QString::number(divida.AnoPrimeiraParcela);
    } else if (modulo == QLatin1String("DAV") || modulo == QLatin1String("WEXL")) {
        divida.Competencia = QString::number(anoVencimento);
        divida.CompetenciaBase = divida.Competencia;
    }
}

// D045: the base competence's year (as text for BLQ and DAV).
QString inscr_D045(const QString &modulo, const QString &competenciaBase)
{
    // inscr_Competencias has already set a bare year for these two modules; the division below
    // would cut "2023" down to "20".
    if (modulo == QLatin1String("BLQ") || modulo == QLatin1String("DAV"))
        return competenciaBase;
    if (modulo == QLatin1String("WEXL"))
        return QString::number(competenciaBase.toInt());
    // Integer division drops the last two digits: "202304" gives "2023".
    return QString::number(competenciaBase.toInt() / 100);
}

// The numbers of the year drawn for a new debt, under the year's lock.
struct inscr_Numeros
{
    int Inscricao = 0;      // D017
    QVariant Certidao;      // D056, null without a book
};

int inscr_Maximo(const QString &coluna, const QString &ano)
{
    // The highest number of the year through the index (D028, column),
    // rather than a max() that would read every debt of the year.
    TConsulta consulta(AliasPadrao);
    // The column is put into the text because a name cannot be bound as a parameter. Both parts of
    // the order by run downwards, so the first row holds the highest number.
    consulta.Preparar(QStringLiteral("select %1 from KOLT_LDIVIDA\n"
                                     "where D028 = :ANO and %1 is not null\n"
                                     "order by D028 desc, %1 desc $$rows(1)$$")
                          .arg(coluna));
    consulta.Vincular(QStringLiteral("ANO"), ano);
    return consulta.ValorUnico().toInt();
}

// These names also serve as keys of the batch's numbering: Ultimo and Usar compare with the
// certificate column and take any other name for the inscription number.
const QString inscr_ColunaInscricao = QStringLiteral("D017");
const QString inscr_ColunaCertidao = QStringLiteral("D056");

// Under the year's lock: taken here, or held by the batch's numbering.
inscr_Numeros inscr_Numerar(const QString &ano, bool comLivro, TNumeracaoInscricao *numeracao)
{
    inscr_Numeros numeros;
    // A batch's numbering is used for its own year alone. For a batch locked in December that runs
    // on into January, the new debts take the path below, with the lock and the highest numbers of
    // the new year.
    if (numeracao && numeracao->Ano() == ano) {
        // The number is proposed here and not yet counted as used; inscr_Usados does that once the
        // debt is confirmed.
        numeros.Inscricao = numeracao->Ultimo(inscr_ColunaInscricao) + 1;
        numeros.Certidao =
            comLivro ? QVariant(numeracao->Ultimo(inscr_ColunaCertidao) + 1) : inscr_NuloInteiro();
        return numeros;
    }
    // The lock must come before the reads. Two workstations that both read 41 before locking would
    // both write 42.
    TravarNome(AliasPadrao, NomeTravaInscricao(ano));
    numeros.Inscricao = inscr_Maximo(inscr_ColunaInscricao, ano) + 1;
    // D056 counts apart from D017, so the two numbers of one debt may differ.
    numeros.Certidao = comLivro ? QVariant(inscr_Maximo(inscr_ColunaCertidao, ano) + 1) : inscr_NuloInteiro();
    return numeros;
}

// Once the debt's unit is confirmed: the batch counts on from its numbers.
void inscr_Usados(const QString &ano, const inscr_Numeros &numeros, TNumeracaoInscricao *numeracao)
{
    // The same test as in inscr_Numerar: a number drawn under another year's lock must not move
    // the counter of this one.
    if (!numeracao || numeracao->Ano() != ano)
        return;
    numeracao->Usar(inscr_ColunaInscricao, numeros.Inscricao);
    // Without a certificate number the counter of D056 stays where it is.
    if (!numeros.Certidao.isNull())
        numeracao->Usar(inscr_ColunaCertidao, numeros.Certidao.toInt());
}

// The columns of a new debt that every inscription writes.
struct inscr_NovaDivida
{
    int D000 = 0;
    QString Modulo;
    QString Competencia;
    int Livro = 0;             // 0: no book
    // Has a meaning with a book only; without one D005 is written as null whatever stands here.
    int Pagina = 0;
    QString Aviso;
    double Total = 0;
    int Devedor = 0;
    // The inscription date the caller chose (D014), apart from the server's date that goes into
    // D006.
    QDate DataInsc;
    QString Inscricao;         // D019
    QString Tributo;
    QString Mestre;
    QString D045;
    QString Processo;
    QDate Entrega;
    bool Multa = false;        // a fine keeps no debtor of the book (D066)
};

void inscr_InserirDivida(const inscr_NovaDivida &d, const inscr_Servidor &servidor, const inscr_Numeros &numeros)
{
    TConsulta consulta(AliasPadrao);
    // The literals are the state of each new debt: D029 0 is open and D016 'N' is not filed, so
    // ConcatenarDividas finds it among the open debts that are not in execution.
    consulta.Preparar(QStringLiteral(
        "insert into KOLT_LDIVIDA (D000, D001, D004, D002, D005, D056, D006, D007, D009, D010, D011, D066, D014,\n"
        "  D016, D017, D019, D020, D028, D029, D037, D043, D044, D045, D031, D059, D060, D074)\n"
        "values (:D000, :D001, :D004, :D002, :D005, :D056, :D006, :D007, :D009, :D010, :D011, :D066, :D014,\n"
        "  'N', :D017, :D019, :D020, :D028, 0, '001', :D043, 'S', :D045, :D031, :D059, :D060, :D074)"));
    // One flag rules the book's columns together, so that D002 and D005 are both filled or both
    // null.
    const bool livro = d.Livro > 0;
    consulta.Vincular(QStringLiteral("D000"), d.D000);
    consulta.Vincular(QStringLiteral("D001"), d.Modulo);
    consulta.Vincular(QStringLiteral("D004"), d.Competencia);
    consulta.Vincular(QStringLiteral("D002"), livro ? QVariant(d.Livro) : inscr_NuloInteiro());
    consulta.Vincular(QStringLiteral("D005"), livro ? QVariant(d.Pagina) : inscr_NuloInteiro());
    consulta.Vincular(QStringLiteral("D056"), numeros.Certidao);
    consulta.Vincular(QStringLiteral("D006"), inscr_DataHora(servidor.Hoje));
    consulta.Vincular(QStringLiteral("D007"), d.Aviso);
    consulta.Vincular(QStringLiteral("D009"), d.Total);
    // D009 and D010 start with the same amount.
    consulta.Vincular(QStringLiteral("D010"), d.Total);
    consulta.Vincular(QStringLiteral("D011"), d.Devedor);
    consulta.Vincular(QStringLiteral("D066"), livro && !d.Multa ? QVariant(d.Devedor) : inscr_NuloInteiro());
    consulta.Vincular(QStringLiteral("D014"), inscr_DataHora(d.DataInsc));
    consulta.Vincular(QStringLiteral("D017"), numeros.Inscricao);
    consulta.Vincular(QStringLiteral("D019"), TextoOuNulo(d.Inscricao));
    consulta.Vincular(QStringLiteral("D020"), d.Tributo);
    consulta.Vincular(QStringLiteral("D028"), servidor.Ano);
    consulta.Vincular(QStringLiteral("D043"), TextoOuNulo(d.Mestre));
    consulta.Vincular(QStringLiteral("D045"), TextoOuNulo(d.D045));
    consulta.Vincular(QStringLiteral("D031"), TextoOuNulo(d.Processo));
    consulta.Vincular(QStringLiteral("D059"), Info.Codigo_Usuario);
    consulta.Vincular(QStringLiteral("D060"), TextoOuNulo(Info.NomeComputador));
    // A delivery date up to 1 January 1900 counts as no date and is written as null.
    consulta.Vincular(QStringLiteral("D074"),
                      d.Entrega.isValid() && d.Entrega > QDate(1900, 1, 1) ? inscr_DataHora(d.Entrega)
                                                                          : inscr_NuloDataHora());
    consulta.Executar();
}

// REF_PARCELA keeps the key of the origin row, an instalment's REFERENCIAL or a fine's ID_MULTA,
// so it can be read only together with the module of the debt. PARCELA is the number within the
// origin.
void inscr_InserirDetalhe(int divida, int parcela, int numero, const QDate &vencimento, double imposto,
                          double taxa)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "insert into KOLT_DETALHE (REF_LDIVIDA, REF_PARCELA, PARCELA, VENCIMENTO, VALOR_IMPOSTO, VALOR_TAXA, STATUS)\n"
        "values (:DIVIDA, :PARCELA, :NUMERO, :VENCIMENTO, :IMPOSTO, :TAXA, 0)"));
    consulta.Vincular(QStringLiteral("DIVIDA"), divida);
    consulta.Vincular(QStringLiteral("PARCELA"), parcela);
    consulta.Vincular(QStringLiteral("NUMERO"), numero);
    consulta.Vincular(QStringLiteral("VENCIMENTO"), inscr_DataHora(vencimento));
    consulta.Vincular(QStringLiteral("IMPOSTO"), imposto);
    consulta.Vincular(QStringLiteral("TAXA"), taxa);
    consulta.Executar();
}

// Records the process on an origin; a refusal of the protocol check ends
// the inscription.
void inscr_Ocorrencia(int origem, const TInfoOcorrencia &info, const QString &tipo, bool assunto)
{
    TOcorrencia ocorrencia;
    ocorrencia.Assunto = assunto;
    // An exception is used and not a code, because the debt and at least one detail are written by
    // now and the unit has to undo them.
    if (!ocorrencia.Incluir(origem, inscr_MotivoInscricao, info.TipoOcorrencia, info.IdOcorrencia, info.Processo,
                            info.Data, info.Historico, tipo, false))
        throw EAbortado(QStringLiteral("Processo Cancelado pelo usuário"));
}

// The origin instalments are inscribed, a slice of them by one statement:
// only from an open status, so that an instalment another workstation
// changed meanwhile (or one listed twice) undoes this debt.
void inscr_MarcarParcelas(const TTabelasCarne &tabelas, const QList<int> &parcelas)
{
    for (const QList<int> &fatia : FatiasDeChaves(parcelas)) {
        const QString sql = QStringLiteral("update %1 set STATUS = 11 where %2 and STATUS in (0, 3, 7)")
                                .arg(tabelas.Parcelas, CondicaoFatia(QStringLiteral("REFERENCIAL"), int(fatia.size())));
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        VincularFatia(consulta, fatia, int(fatia.size()));
        consulta.Executar();
        // A slice of 3 keys with one instalment already at 11 alters 2 rows, and the exception
        // undoes the debt with its details.
        if (consulta.LinhasAfetadas() != fatia.size())
            throw EFormaResultado(QStringLiteral("A instrução deveria alterar %1 linhas e alterou %2:\n%3")
                                      .arg(fatia.size())
                                      .arg(consulta.LinhasAfetadas())
                                      .arg(sql),
                                  sql);
    }
}

// A carnê left without open instalments is in the debt register (8),
// unless it was cancelled or beyond.
void inscr_MarcarCarne(const TTabelasCarne &tabelas, int carne)
{
    // Has to run after inscr_MarcarParcelas: before it the instalments of this debt would still
    // count as open and hold the carnê back. No altered row is a normal result here, since a carnê
    // may keep other open instalments.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update %1 set STATUS = 8\n"
                                     "where REFERENCIAL = :CARNE and STATUS < 6\n"
                                     "  and not exists (select 1 from %2 P where P.%3 = :CARNE_PARCELAS\n"
                                     "                  and P.PARCELA > 0 and P.STATUS in (0, 1, 3, 7))")
                          .arg(tabelas.Carnes, tabelas.Parcelas, tabelas.LigacaoCarne));
    consulta.Vincular(QStringLiteral("CARNE"), carne);
    consulta.Vincular(QStringLiteral("CARNE_PARCELAS"), carne);
    consulta.Executar();
}

// Reads the instalments inside the debt's unit.
using inscr_Leitura = std::function<QList<std::optional<inscr_Linha>>(const TParametrosInscricao &)>;

// Gives the D000 of the new debt or a ResultadoInscricao code, and lets exceptions through to the
// caller. refLivro is written at the very end, so a refusal or a failure leaves the caller's book
// number as it was.
int inscr_Inscrever(const QString &modulo, const QList<int> &parcelas, const inscr_Leitura &ler,
                    const QDate &dataInsc, int &refLivro, const TInfoOcorrencia &info, int origemDevedor,
                    const TParametrosInscricao &parametros, TNumeracaoInscricao *numeracao)
{
    // The unit undoes the debt when it fails (the caller goes on with the
    // next one, or undoes the batch item it joined); the units of its audit
    // line and occurrences join it. A refusal before any write confirms it:
    // there is nothing to undo, and a joined unit must not doom the item.
    TTransacao unidade(AliasPadrao);
    InternasSemPontoSalvamento(unidade);
    const auto recusar = [&unidade](int codigo) {
        unidade.Confirmar();
        return codigo;
    };
    const QList<std::optional<inscr_Linha>> lidas = ler(parametros);
    if (lidas.isEmpty())
        return recusar(ResultadoInscricao::ListaVazia);
    const QString dado = inscr_ProcessoDado(info.Processo);
    // A required process that was left blank refuses the debt before the walk, whatever the state
    // of the instalments.
    if (parametros.ExigeProcesso && dado.isEmpty())
        return recusar(ResultadoInscricao::NadaGravado);
    // D031 receives the process only when the parameter requires one. The text given stays in
    // dado, because the occurrences below are written whenever there is a process, required or
    // not.
    const QString processo = parametros.ExigeProcesso ? dado : QString();
    inscr_Divida divida;
    const int walk = inscr_Percorrer(modulo, parcelas, lidas, origemDevedor, divida);
    if (walk <= 0)
        return recusar(walk);
    inscr_Competencias(modulo, divida);

    // Read after the refusals, so that a refused list uses up no key of the sequence.
    const inscr_Servidor servidor = inscr_LerServidor();
    const int d000 = servidor.D000;
    QStringList referencias;
    for (const inscr_Linha &l : std::as_const(divida.Parcelas))
        referencias.append(QString::number(l.Referencial));
    // Cut to 255 characters: for a long list the last keys are missing from the audit line, while
    // the count at its start is still that of the whole debt.
    AuditarNoPrograma(QStringLiteral("Inseriu %1 parcelas para a dívida %2:[%3]")
                          .arg(divida.Parcelas.size())
                          .arg(d000)
                          .arg(referencias.join(QLatin1Char(',')))
                          .left(255));

    // BuscaLivro works on a local copy, and the caller sees the book number after the
    // confirmation.
    int livro = refLivro;
    int pagina = 0;
    if (livro >= 1) {
        int sequencia = 0;
        BuscaLivro(livro, pagina, sequencia);
    }
    const inscr_Numeros numeros = inscr_Numerar(servidor.Ano, livro >= 1, numeracao);

    const inscr_Linha &primeira = divida.Parcelas.first();
    inscr_NovaDivida nova;
    nova.D000 = d000;
    nova.Modulo = modulo;
    nova.Competencia = divida.Competencia;
    nova.Livro = livro >= 1 ? livro : 0;
    nova.Pagina = pagina;
    // Filled with zeros on the left to eight digits: 1234 becomes "00001234", and a longer number
    // keeps all its digits.
    nova.Aviso = QStringLiteral("%1").arg(primeira.Aviso, 8, 10, QLatin1Char('0'));
    nova.Total = divida.Total;
    nova.Devedor = divida.Devedor;
    nova.DataInsc = dataInsc;
    // A ZOC debt is identified by its debtor, the other modules by the registration of the origin.
    nova.Inscricao = modulo == QLatin1String("ZOC") ? QString::number(divida.Devedor) : primeira.InscOrigem;
    nova.Tributo = primeira.Tributo;
    nova.Mestre = primeira.InscMestre;
    // Takes the base competence of the debt and not that of the instalment, so inscr_Competencias
    // must have run.
    nova.D045 = inscr_D045(modulo, divida.CompetenciaBase);
    nova.Processo = processo;
    nova.Entrega = primeira.Entrega;
    inscr_InserirDivida(nova, servidor, numeros);

    const TTabelasCarne tabelas = TabelasCarne(modulo);
    const bool comProcesso = !dado.isEmpty();
    // The first two letters of the module and "PA": IPTU gives "IPPA".
    const QString tipoOrigem = modulo.left(2) + QStringLiteral("PA");
    QList<int> marcadas;
    for (int i = 0; i < divida.Parcelas.size(); ++i) {
        const inscr_Linha &l = divida.Parcelas.at(i);
        const int referencial = l.Referencial;
        // The fee is what is left after the tax is rounded, so the two parts add up to the
        // instalment. 100.01 with a share of 0.3333 gives 33.33 of tax and 66.68 of fee; rounding
        // each part by itself could lose or add a cent.
        const double imposto = RoundDec(l.Valor * divida.Fracoes.value(l.Carne), 2);
        inscr_InserirDetalhe(d000, referencial, l.Parcela, l.Vencimento, imposto, RoundDec(l.Valor - imposto, 2));
        if (comProcesso) {
            // With a process each instalment gets an occurrence, and the debt gets one of its own
            // after the first. The subject flag is set on the first call alone.
            inscr_Ocorrencia(referencial, info, tipoOrigem, i == 0);
            if (i == 0)
                inscr_Ocorrencia(d000, info, QStringLiteral("KOCD"), false);
        }
        marcadas.append(referencial);
    }
    // The instalments go first, all together, because the test on each carnê looks at what is
    // still open after them.
    inscr_MarcarParcelas(tabelas, marcadas);
    for (int carne : divida.Carnes)
        inscr_MarcarCarne(tabelas, carne);

    unidade.Confirmar();
    // If the last number is 41 and this debt fails before this point, the next debt of the batch
    // draws 42 again. Counting it before the confirmation would leave a hole in the year.
    inscr_Usados(servidor.Ano, numeros, numeracao);
    refLivro = livro;
    return d000;
}

// Never throws: an error undoes the debt's unit and gives NadaGravado.
int inscr_InscreverSemLancar(const QString &modulo, const QList<int> &parcelas, const inscr_Leitura &ler,
                             const QDate &dataInsc, int &refLivro, const TInfoOcorrencia &info, int origemDevedor,
                             const TParametrosInscricao *parametros, TNumeracaoInscricao *numeracao)
{
    try {
        // Read inside the try, so that a failure to read the parameters also ends as NadaGravado.
        const TParametrosInscricao lidos = parametros ? *parametros : TParametrosInscricao::Ler();
        return inscr_Inscrever(modulo, parcelas, ler, dataInsc, refLivro, info, origemDevedor, lidos, numeracao);
    } catch (const std::exception &erro) {
        // The unit is undone already; the caller counts the result.
        qWarning().noquote() << QStringLiteral("Inscrição em dívida ativa não gravada:") << erro.what();
        return ResultadoInscricao::NadaGravado;
    }
}

} // namespace

TParametrosInscricao TParametrosInscricao::Ler()
{
    // A batch reads the parameters once and passes them on, which spares these reads for each debt
    // and applies one set of rules from its first item to its last.
    TParametrosInscricao p;
    p.ExigeProcesso =
        ParametroValor(QStringLiteral("INFPD031"), QStringLiteral("KOLT"), QString()).toString() == QLatin1String("S");
    p.CompromissarioPrimeiro = TParametrosDividas::Ler().CompromissarioPrimeiro();
    p.TributoMulta =
        ParametroValor(QStringLiteral("TRIB_PAR"), QStringLiteral("WEXL"), QStringLiteral("M1")).toString();
    return p;
}

QString NomeTravaInscricao(const QString &ano)
{
    // The year is part of the name, so inscriptions of different years do not wait for each other.
    // Whoever numbers debts must build the name here, or the locks would not meet.
    return QStringLiteral("KOLT_LDIVIDA.INSCRICAO.%1").arg(ano);
}

TNumeracaoInscricao TNumeracaoInscricao::Travar()
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(dialeto.SelectSemTabela(QStringLiteral("cast(%1 as date) as HOJE").arg(dialeto.Agora())));
    TNumeracaoInscricao numeracao;
    // The year is fixed for the life of the object; debts of another year do not use its counters.
    numeracao.FAno = QString::number(consulta.ValorUnico().toDate().year());
    // Comes before any highest number is read, since Ultimo keeps what it reads and does not look
    // at the table again.
    TravarNome(AliasPadrao, NomeTravaInscricao(numeracao.FAno));
    return numeracao;
}

int TNumeracaoInscricao::Ultimo(const QString &coluna)
{
    // A reference to the member, so the value read below is kept. A negative one means not read
    // yet: each column costs one query, and a batch without a book does not ask for D056.
    int &ultimo = coluna == inscr_ColunaCertidao ? FCertidao : FInscricao;
    if (ultimo < 0)
        ultimo = inscr_Maximo(coluna, FAno);
    return ultimo;
}

void TNumeracaoInscricao::Usar(const QString &coluna, int numero)
{
    int &ultimo = coluna == inscr_ColunaCertidao ? FCertidao : FInscricao;
    // The counter never goes back, even if a lower number is reported after a higher one.
    ultimo = qMax(ultimo, numero);
}

// For callers that go on after a failure: an error in one debt comes back as NadaGravado.
// InscreverParcelasNoItem does the same work and lets the error through.
int InscreveDividaParcela(const QString &Modulo, const QList<int> &Parcelas, const QDate &DataInsc, int &Ref_Livro,
                          const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                          const TParametrosInscricao *Parametros, TNumeracaoInscricao *Numeracao)
{
    if (Parcelas.isEmpty())
        return ResultadoInscricao::ListaVazia;
    // Captures by reference, which holds because the function is called before this one returns.
    const auto ler = [&](const TParametrosInscricao &parametros) {
        return inscr_LerParcelas(Modulo, Parcelas, parametros);
    };
    return inscr_InscreverSemLancar(Modulo, Parcelas, ler, DataInsc, Ref_Livro, InfoOcorrencia, OrigemDevedor,
                                    Parametros, Numeracao);
}

int InscreveDividaCarne(const QString &Modulo, int Carne, int &Ref_Livro, const QDate &DataInsc,
                        const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                        const TParametrosInscricao *Parametros, TNumeracaoInscricao *Numeracao,
                        TCarnesInscricao *Carnes)
{
    const auto ler = [&](const TParametrosInscricao &parametros) {
        // The batch's carnês serve their own module alone, since the same carnê number in another
        // module belongs to another table.
        if (Carnes && Carnes->Modulo() == Modulo)
            return inscr_LerParcelasDoLote(*Carnes, Carne, parametros);
        return inscr_LerParcelasCarne(Modulo, Carne, parametros);
    };
    // The list of keys is empty because the instalments become known when the function reads them
    // inside the unit.
    return inscr_InscreverSemLancar(Modulo, {}, ler, DataInsc, Ref_Livro, InfoOcorrencia, OrigemDevedor, Parametros,
                                    Numeracao);
}

// For a batch item with a transaction of its own: an exception must reach the item, which then
// undoes this debt together with the rest of its work. The batch has to bring its parameters and
// numbering, as neither is read here.
int InscreverParcelasNoItem(const QString &Modulo, const QList<int> &Parcelas, const QDate &DataInsc, int &Ref_Livro,
                            const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                            const TParametrosInscricao &Parametros, TNumeracaoInscricao &Numeracao)
{
    if (Parcelas.isEmpty())
        return ResultadoInscricao::ListaVazia;
    const auto ler = [&](const TParametrosInscricao &parametros) {
        return inscr_LerParcelas(Modulo, Parcelas, parametros);
    };
    return inscr_Inscrever(Modulo, Parcelas, ler, DataInsc, Ref_Livro, InfoOcorrencia, OrigemDevedor, Parametros,
                           &Numeracao);
}

// The counterpart for a whole carnê, with errors passed on as well. Carnes may be null, and the
// carnê is then read by itself.
int InscreverCarneNoItem(const QString &Modulo, int Carne, int &Ref_Livro, const QDate &DataInsc,
                         const TInfoOcorrencia &InfoOcorrencia, int OrigemDevedor,
                         const TParametrosInscricao &Parametros, TNumeracaoInscricao &Numeracao,
                         TCarnesInscricao *Carnes)
{
    const auto ler = [&](const TParametrosInscricao &parametros) {
        if (Carnes && Carnes->Modulo() == Modulo)
            return inscr_LerParcelasDoLote(*Carnes, Carne, parametros);
        return inscr_LerParcelasCarne(Modulo, Carne, parametros);
    };
    return inscr_Inscrever(Modulo, {}, ler, DataInsc, Ref_Livro, InfoOcorrencia, OrigemDevedor, Parametros,
                           &Numeracao);
}

// One fine makes one debt with a single detail. Errors reach the caller, no occurrence is
// recorded, and there is no walk, because the values come ready in Multa.
int InscreveDividaMultas(const TMultaInscricao &Multa, int &RefLivro, const QDate &DataInsc, const QString &Processo,
                         const TParametrosInscricao *Parametros, TNumeracaoInscricao *Numeracao)
{
    const TParametrosInscricao parametros = Parametros ? *Parametros : TParametrosInscricao::Ler();
    // As with instalments, the process goes into D031 only when the parameter requires one.
    const QString processo = parametros.ExigeProcesso ? inscr_ProcessoDado(Processo) : QString();
    TTransacao unidade(AliasPadrao);
    const inscr_Servidor servidor = inscr_LerServidor();
    const int d000 = servidor.D000;
    int livro = RefLivro;
    int pagina = 0;
    if (livro > 0) {
        int sequencia = 0;
        BuscaLivro(livro, pagina, sequencia);
    }
    // A fine draws no certificate number, so D056 stays null even when the debt goes into a book.
    const inscr_Numeros numeros = inscr_Numerar(servidor.Ano, false, Numeracao);

    inscr_NovaDivida nova;
    nova.D000 = d000;
    nova.Modulo = QStringLiteral("WEXL");
    nova.Multa = true;
    nova.Competencia = QString::number(Multa.Infracao.year());
    nova.Livro = livro > 0 ? livro : 0;
    nova.Pagina = pagina;
    // The key of the fine stands in for the notice number: 57 becomes "00000057".
    nova.Aviso = QStringLiteral("%1").arg(Multa.IdMulta, 8, 10, QLatin1Char('0'));
    nova.Total = Multa.ValorAtualizado;
    nova.Devedor = Multa.Devedor;
    nova.DataInsc = DataInsc;
    nova.Inscricao = Multa.Renavam;
    nova.Tributo = parametros.TributoMulta;
    nova.D045 = QString::number(Multa.Infracao.year());
    nova.Processo = processo;
    inscr_InserirDivida(nova, servidor, numeros);
    // The whole value is written as tax with a fee of 0, and a fine without a due date takes the
    // date of the infraction.
    inscr_InserirDetalhe(d000, Multa.IdMulta, 1, Multa.Vencimento.isValid() ? Multa.Vencimento : Multa.Infracao,
                         Multa.ValorAtualizado, 0);

    TConsulta multa(AliasPadrao);
    // The fine changes status in the same unit as the debt, so neither is kept without the other.
    multa.Preparar(QStringLiteral("update WEXL_MULTAS set ST_MULTA = 4 where ID_MULTA = :MULTA"));
    multa.Vincular(QStringLiteral("MULTA"), Multa.IdMulta);
    multa.ExecutarUmaLinha();
    AuditarNoPrograma(QStringLiteral("Inseriu a multa %1 para a dívida %2").arg(Multa.IdMulta).arg(d000));
    unidade.Confirmar();
    // As in inscr_Inscrever, the counter and the caller's book number move after the confirmation,
    // and a failure leaves both as they were.
    inscr_Usados(servidor.Ano, numeros, Numeracao);
    RefLivro = livro;
    return d000;
}
