/*
 * Fills a lot with debts in two passes: one statement lists the grouping keys that qualify, a
 * second reads the debts and files them by key, and only debts filed under a listed key can reach
 * the lot. Both statements take their shared conditions and their key expression from the same
 * helpers, so a change there affects both passes alike. Executar checks the filter first, then
 * runs the reads and inserts within one transaction. The search preferences are a separate
 * concern, kept in a KEY=value text file whose reader and writer must agree on the key names.
 */
#include "AdicionarInscricoes.h"

#include "Banco.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "LoteExecucao.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTextStream>
#include <QVariant>

namespace adicionar_inscricoes {

// The statement's text and its bound values, built together so no value
// ever becomes SQL text.
struct TSentenca
{
    QString Texto;
    // Bound by name after the text is complete, so the order in which the helpers add values
    // doesn't matter, but a name must be used once per statement.
    TValoresSQL Valores;

    // Records the value and returns its placeholder: Valor("MINIMO", 50) appends the pair and
    // yields ":MINIMO" for the SQL text.
    QString Valor(const QString &nome, const QVariant &valor)
    {
        Valores.append({nome, valor});
        return u':' + nome;
    }
};

// Used for the selected CHAVE column of both statements and for the group by. The text must come
// out identical in both, because the debts are later looked up by the key string.
QString ExpressaoChave(TChaveGrupoLote chave)
{
    switch (chave) {
    case TChaveGrupoLote::Contribuinte:
        return QStringLiteral("A.D011");
    case TChaveGrupoLote::ContribuinteInscricao:
        return QStringLiteral("cast(A.D011 as varchar(10)) || A.D019");
    case TChaveGrupoLote::Inscricao:
        break;
    }
    return QStringLiteral("A.D019");
}

// The conditions every debt must meet, key or not (without the value and
// inscription conditions).
QString CondicoesComuns(TSentenca &s, const QString &modo, const TFiltroAdicionarInscricoes &f)
{
    // Mode "3" turns the lot test into "= '3'" and other modes into "<> '3'". A debt already in a
    // lot of type 3 is thus still available to the other types, and the reverse.
    const bool protesto = modo == QStringLiteral("3");
    QString c = QStringLiteral(
        "A.D069 is null and (PD.ID_PROTESTO_DIVIDA is null or PD.DT_RETORNO is not null) and A.D044 = 'S' "
        "and A.D004 >= %1 and A.D004 <= %2 "
        "and not exists (select 1 from ZEQ_LOTE_INSCRICOES I join ZEQ_LOTE Z on (Z.ID_LOTE = I.ID_LOTE) "
        "where I.ID_DIVIDA = A.D000 and Z.TIPO_EXECUCAO %3 '3') ")
                    .arg(s.Valor(QStringLiteral("ANO_INICIAL"), QString::number(f.AnoInicial)),
                         s.Valor(QStringLiteral("ANO_FINAL"), QString::number(f.AnoFinal)),
                         protesto ? QStringLiteral("=") : QStringLiteral("<>"));
    // With ComAcordo, one instalment of status 0 due before today rules the debt out. Today is
    // bound at midnight, so an instalment due today doesn't count yet. An invalid Hoje falls back
    // to the server's date.
    c += f.ComAcordo ? QStringLiteral("and A.D029 = 1 and not exists (select 1 from KOLT_PARCELAS PV where "
                                      "PV.REFERENCIAL_CARNE = A.D012 and PV.STATUS = 0 and PV.VENCIMENTO < %1) ")
                           .arg(s.Valor(QStringLiteral("HOJE"),
                                                QDateTime(f.Hoje.isValid() ? f.Hoje : ServerNow().date(), QTime(0, 0))))
                     : QStringLiteral("and (A.D029 = 0 or A.D029 is null) ");
    if (!f.SemLivro)
        c += QStringLiteral("and A.D002 <> 0 and A.D005 > 0 ");
    // A debt with a carnê stays only while its instalments of status 4 or 5 are fewer than those
    // of a status other than 2. With ten instalments, one of them of status 2, eight in 4 or 5
    // pass (8 < 9) and nine do not (9 < 9). A carnê number with no instalments gives 0 < 0 and is
    // left out.
    c += QStringLiteral("and (A.D012 is null or A.D012 = 0 or "
                        "(select count(*) from KOLT_PARCELAS PP where PP.REFERENCIAL_CARNE = A.D012 and PP.STATUS in (4, 5) "
                        "and PP.PARCELA > 0) < (select count(*) from KOLT_PARCELAS PQ where PQ.REFERENCIAL_CARNE = A.D012 "
                        "and PQ.STATUS <> 2 and PQ.PARCELA > 0)) ");
    if (!protesto)
        c += QStringLiteral("and A.D016 = 'N' ");
    QStringList tributos;
    // One placeholder per tribute, numbered from TRIBUTO0. An empty list would leave "in ()",
    // which is why Conferir must run before the statements are built.
    for (int i = 0; i < f.Tributos.size(); ++i)
        tributos.append(s.Valor(QStringLiteral("TRIBUTO%1").arg(i), f.Tributos[i].Codigo));
    c += QStringLiteral("and A.D020 in (%1) ").arg(tributos.join(QStringLiteral(", ")));
    c += QStringLiteral("and A.D001 = %1 ").arg(s.Valor(QStringLiteral("MODULO"), f.Modulo));
    if (!f.CondicaoComplementar.trimmed().isEmpty())
        c += QStringLiteral("and (%1) ").arg(f.CondicaoComplementar);
    return c;
}

// Applies only when the key is the inscription itself, and only to the key search. The debts'
// statement doesn't need it, since debts of rejected keys are never looked up.
QString CondicaoInscricao(TSentenca &s, const TFiltroAdicionarInscricoes &f)
{
    if (f.Chave != TChaveGrupoLote::Inscricao)
        return QString();
    QString texto = f.Inscricao;
    TCondicaoInscricao condicao = f.Condicao;
    // With no text typed, Sem00 becomes the condition "does not start with 00", except for module
    // PONF. Typed text takes precedence, and Sem00 is then ignored.
    if (texto.isEmpty()) {
        if (f.Modulo == QStringLiteral("PONF") || !f.Sem00)
            return QString();
        texto = QStringLiteral("00");
        condicao = TCondicaoInscricao::NaoComecaCom;
    }
    switch (condicao) {
    case TCondicaoInscricao::Igual:
        return QStringLiteral("and A.D019 = %1 ").arg(s.Valor(QStringLiteral("INSCRICAO"), texto));
    case TCondicaoInscricao::Diferente:
        return QStringLiteral("and A.D019 <> %1 ").arg(s.Valor(QStringLiteral("INSCRICAO"), texto));
    // The typed text is escaped before the % is added, so a % or _ in it matches literally and
    // only the final % acts as a wildcard.
    case TCondicaoInscricao::ComecaCom:
        return QStringLiteral("and A.D019 like %1 escape '\\' ")
            .arg(s.Valor(QStringLiteral("INSCRICAO"), EscaparLike(texto) + u'%'));
    case TCondicaoInscricao::NaoComecaCom:
        break;
    }
    return QStringLiteral("and A.D019 not like %1 escape '\\' ")
        .arg(s.Valor(QStringLiteral("INSCRICAO"), EscaparLike(texto) + u'%'));
}

// The keys (the grouping values) that pass the key conditions, by key.
QStringList Chaves(const QString &conexao, const QString &modo, const TFiltroAdicionarInscricoes &f)
{
    TSentenca s;
    QString valor;
    // Ungrouped, the value range tests each debt here in the where clause. Grouped, it tests the
    // key's sum in the having clause further down. A maximum of zero or less means no upper limit.
    if (!f.AgruparValor) {
        valor = QStringLiteral("and A.D010 >= %1 ").arg(s.Valor(QStringLiteral("MINIMO"), f.Minimo));
        if (f.Maximo > 0)
            valor += QStringLiteral("and A.D010 <= %1 ").arg(s.Valor(QStringLiteral("MAXIMO"), f.Maximo));
    }
    const QString chave = ExpressaoChave(f.Chave);
    s.Texto = QStringLiteral("select %1 as CHAVE from KOLT_LDIVIDA A left join KOLT_PROTESTO_DIVIDA PD on "
                             "(PD.ID_DIVIDA = A.D000) where ")
                  .arg(chave);
    s.Texto += CondicoesComuns(s, modo, f) + valor + CondicaoInscricao(s, f);
    // The minimum year is taken over the debts that passed the where clause, so years before
    // AnoInicial play no part. For 2018 to 2020, a key whose oldest remaining debt is from 2019
    // fails the "=" test but passes with QualquerAno.
    s.Texto += QStringLiteral("group by %1 having min(A.D004) %2 %3 ")
                   .arg(chave, f.QualquerAno ? QStringLiteral(">=") : QStringLiteral("="),
                        s.Valor(QStringLiteral("ANO_CHAVE"), QString::number(f.AnoInicial)));
    // With a minimum of 100, debts of 60 and 50 under one key pass together as 110, though neither
    // would pass alone.
    if (f.AgruparValor) {
        s.Texto += QStringLiteral("and sum(A.D010) >= %1 ").arg(s.Valor(QStringLiteral("SOMA_MINIMA"), f.Minimo));
        if (f.Maximo > 0)
            s.Texto += QStringLiteral("and sum(A.D010) <= %1 ").arg(s.Valor(QStringLiteral("SOMA_MAXIMA"), f.Maximo));
    }
    // The fixed order makes the limit below keep the first keys in sequence rather than an
    // arbitrary set.
    s.Texto += QStringLiteral("order by 1");
    TConsulta consulta(conexao);
    consulta.Preparar(s.Texto);
    for (const auto &[nome, v] : s.Valores)
        consulta.Vincular(nome, v);
    consulta.Executar();
    QStringList chaves;
    // The limit counts keys, not debts, and zero or less reads them all.
    while (consulta.Proximo() && (f.Limite <= 0 || chaves.size() < f.Limite))
        chaves.append(consulta.Valor(0).toString());
    return chaves;
}

// A debt as the lot insertion takes it, plus the two values that only the prescription test needs.
struct TDividaCandidata
{
    TDividaLote Divida;
    QString Tributo;
    // Invalid when the prescription option is off or the debt has no open detail.
    QDate PrimeiroVencimento;
};

// The debts of the matching keys, by key, in the order D019, D004.
QHash<QString, QList<TDividaCandidata>> DividasPorChave(const QString &conexao, const QString &modo,
                                                       const TFiltroAdicionarInscricoes &f)
{
    TSentenca s;
    // Debts of zero value are kept out even when the minimum is 0 or applies to the sum: both
    // cases use "> 0", while a nonzero minimum per debt uses ">=".
    QString valor = f.AgruparValor || f.Minimo == 0
                        ? QStringLiteral("and A.D010 > %1 ").arg(s.Valor(QStringLiteral("MINIMO"),
                                                                         f.AgruparValor ? 0.0 : f.Minimo))
                        : QStringLiteral("and A.D010 >= %1 ").arg(s.Valor(QStringLiteral("MINIMO"), f.Minimo));
    if (!f.AgruparValor && f.Maximo > 0)
        valor += QStringLiteral("and A.D010 <= %1 ").arg(s.Valor(QStringLiteral("MAXIMO"), f.Maximo));
    // The earliest open detail is read only for the prescription option.
    const QString vencimento = f.Prescricao ? QStringLiteral("(select min(DT.VENCIMENTO) from KOLT_DETALHE DT where "
                                                             "DT.REF_LDIVIDA = A.D000 and DT.STATUS = 0)")
                                            : QStringLiteral("cast(null as timestamp)");
    s.Texto = QStringLiteral("select %1 as CHAVE, A.D000, A.D001, A.D019, A.D011, A.D020, %2 "
                             "from KOLT_LDIVIDA A left join KOLT_PROTESTO_DIVIDA PD on (PD.ID_DIVIDA = A.D000) where ")
                  .arg(ExpressaoChave(f.Chave), vencimento);
    // Neither the inscription condition nor the key limit is applied here, so more keys may come
    // back than Chaves listed. D000 settles ties and keeps the order repeatable.
    s.Texto += CondicoesComuns(s, modo, f) + valor + QStringLiteral("order by A.D019, A.D004, A.D000");
    TConsulta consulta(conexao);
    consulta.Preparar(s.Texto);
    for (const auto &[nome, v] : s.Valores)
        consulta.Vincular(nome, v);
    consulta.Executar();
    QHash<QString, QList<TDividaCandidata>> dividas;
    while (consulta.Proximo()) {
        TDividaCandidata d;
        d.Divida.Divida = consulta.Valor(1).toInt();
        d.Divida.Modulo = consulta.Valor(2).toString().trimmed();
        d.Divida.Inscricao = consulta.Valor(3).toString();
        d.Divida.Devedor = consulta.Valor(4).toInt();
        d.Tributo = consulta.Valor(5).toString().trimmed();
        d.PrimeiroVencimento = consulta.Valor(6).toDate();
        // The key is stored untrimmed, exactly as Chaves returns it; trimming only one side would
        // make the lookup miss.
        dividas[consulta.Valor(0).toString()].append(d);
    }
    return dividas;
}

// With the prescription option: the debt's earliest open detail falls after
// its tribute's date (a debt without open details does not pass).
bool PassaPrescricao(const TDividaCandidata &d, const TFiltroAdicionarInscricoes &f)
{
    if (!f.Prescricao)
        return true;
    // This early date stands when no tribute in the filter matches, so that any valid due date
    // passes. Otherwise the tribute's own date applies, and a due date equal to it fails because
    // the comparison is strict.
    QDate limite(1899, 12, 31);
    for (const TTributoFiltro &t : f.Tributos)
        if (t.Codigo.trimmed() == d.Tributo)
            limite = t.DataDetalhe;
    return d.PrimeiroVencimento.isValid() && d.PrimeiroVencimento > limite;
}

// Only an exact capital S or N counts; anything else, including a missing entry, gives the
// default.
bool LerBool(const QString &texto, bool padrao)
{
    if (texto == QStringLiteral("S"))
        return true;
    if (texto == QStringLiteral("N"))
        return false;
    return padrao;
}

// The whole text must be a number: an empty value or "12a" gives the default rather than 0 or 12.
int LerInteiro(const QString &texto, int padrao)
{
    bool ok = false;
    const int valor = texto.toInt(&ok);
    return ok ? valor : padrao;
}

// Expects a decimal point whatever the system's locale, matching what Gravar writes; "10,5" gives
// the default.
double LerValor(const QString &texto, double padrao)
{
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? valor : padrao;
}

} // namespace adicionar_inscricoes

// The preferences file stores a position in this list, so reordering it or inserting in the middle
// changes what saved files mean. Append new modules at the end.
QStringList TAdicionarInscricoes::Modulos()
{
    return {QStringLiteral("IPTU"), QStringLiteral("PONF"), QStringLiteral("BLQ"),
            QStringLiteral("DAV"),  QStringLiteral("ZOC"),  QStringLiteral("WEXL")};
}

QList<TTributoFiltro> TAdicionarInscricoes::TributosDoModulo(const QString &modulo)
{
    // Every tribute starts with the date five years before the server's today; on 10 May 2024 that
    // is 10 May 2019.
    const QDate data = ServerNow().date().addYears(-5);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select TRIBUTO, DESCRICAO from ZEQ_TRIBUTOS where MODULO = :MODULO order by TRIBUTO"));
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QList<TTributoFiltro> tributos;
    while (consulta.Proximo())
        tributos.append({consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString(), data});
    return tributos;
}

// Throws instead of returning a result, so Executar stops before its transaction opens.
void TAdicionarInscricoes::Conferir(const TFiltroAdicionarInscricoes &filtro)
{
    if (filtro.Tributos.isEmpty())
        throw ERecusa(QStringLiteral("Adicionar Inscrições"), QStringLiteral("Selecione um tributo para pesquisar!"));
}

// Vazio reports that no key matched, which differs from Inseridos being zero: keys may be found
// and all their debts then dropped by the prescription test.
TResultadoAdicao TAdicionarInscricoes::Executar(const QString &conexao, int lote, const QString &modo,
                                                int dividasPorGrupo, const TFiltroAdicionarInscricoes &filtro)
{
    using namespace adicionar_inscricoes;
    Conferir(filtro);
    TTransacao transacao(conexao);
    TGruposLote grupos(lote, filtro.Chave, dividasPorGrupo, conexao);
    const QStringList chaves = Chaves(conexao, modo, filtro);
    TResultadoAdicao resultado;
    resultado.Vazio = chaves.isEmpty();
    if (!resultado.Vazio) {
        const QHash<QString, QList<TDividaCandidata>> dividas = DividasPorChave(conexao, modo, filtro);
        TInsercaoItensLote insercao(lote, conexao);
        // Walking the key list, not the hash, keeps the insertion in key order, with the debts of
        // a key together. A key without debts yields an empty list. The group is requested only
        // for debts that pass, so dropped ones are never passed to Grupo.
        for (const QString &chave : chaves)
            for (const TDividaCandidata &d : dividas.value(chave))
                if (PassaPrescricao(d, filtro))
                    insercao.Inserir(d.Divida, grupos.Grupo(d.Divida));
        resultado.Inseridos = insercao.Inseridos();
        TLotesExecucao::LimparProtocolos(lote, conexao);
    }
    // Reached also when nothing matched; an exception anywhere above skips it.
    transacao.Confirmar();
    return resultado;
}

TPreferenciasAdicionar TPreferenciasAdicionar::Ler(const QString &arquivo, int anoAtual)
{
    using namespace adicionar_inscricoes;
    TPreferenciasAdicionar p;
    // Set before the file is opened, so a missing or unreadable file still returns the current
    // year for both ends of the range.
    p.AnoInicial = p.AnoFinal = anoAtual;
    QFile file(arquivo);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return p;
    QHash<QString, QString> valores;
    QTextStream leitor(&file);
    while (!leitor.atEnd()) {
        const QString linha = leitor.readLine();
        // Splits at the first "=", so a value may itself contain one. Lines without "=" or
        // starting with it are skipped, names are matched in any letter case, and a repeated name
        // keeps its last value.
        const qsizetype igual = linha.indexOf(u'=');
        if (igual > 0)
            valores.insert(linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1).trimmed());
    }
    const int modulo = LerInteiro(valores.value(QStringLiteral("MODULO")), 0);
    // A position outside the module list falls back to the first module, so the result is always a
    // valid index.
    p.Modulo = modulo >= 0 && modulo < TAdicionarInscricoes::Modulos().size() ? modulo : 0;
    p.Limite = LerInteiro(valores.value(QStringLiteral("MAXAJUIZAR")), 1);
    p.AnoInicial = LerInteiro(valores.value(QStringLiteral("ANO_INI")), anoAtual);
    p.AnoFinal = LerInteiro(valores.value(QStringLiteral("ANO_FIM")), anoAtual);
    p.QualquerAno = LerBool(valores.value(QStringLiteral("AGR_ANO")), false);
    p.Minimo = LerValor(valores.value(QStringLiteral("VLR_MIN")), 0);
    p.Maximo = LerValor(valores.value(QStringLiteral("VLR_MAX")), 0);
    p.AgruparValor = LerBool(valores.value(QStringLiteral("AGR_VAL")), false);
    const int condicao = LerInteiro(valores.value(QStringLiteral("FILTRO")), 0);
    // Out-of-range values become 0, keeping the stored condition within 0 to 3.
    p.Condicao = condicao >= 0 && condicao <= 3 ? condicao : 0;
    p.Inscricao = valores.value(QStringLiteral("INSCRICAO")).left(20);
    p.Sem00 = LerBool(valores.value(QStringLiteral("FIL_I00")), false);
    return p;
}

void TPreferenciasAdicionar::Gravar(const QString &arquivo) const
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // The text goes to a temporary file that replaces the old one only at commit, so a failed
    // write leaves the previous preferences intact.
    QSaveFile file(arquivo);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    const auto sn = [](bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); };
    QTextStream escritor(&file);
    // The names must match those looked up in Ler. Amounts are rounded to two decimals with a
    // decimal point, so 1234.5 is written as 1234.50.
    escritor << "MODULO=" << Modulo << '\n'
             << "MAXAJUIZAR=" << Limite << '\n'
             << "ANO_INI=" << AnoInicial << '\n'
             << "ANO_FIM=" << AnoFinal << '\n'
             << "AGR_ANO=" << sn(QualquerAno) << '\n'
             << "VLR_MIN=" << QString::number(Minimo, 'f', 2) << '\n'
             << "VLR_MAX=" << QString::number(Maximo, 'f', 2) << '\n'
             << "AGR_VAL=" << sn(AgruparValor) << '\n'
             << "FILTRO=" << Condicao << '\n'
             << "INSCRICAO=" << Inscricao << '\n'
             << "FIL_I00=" << sn(Sem00) << '\n';
    // The stream buffers its text, so it must be flushed before commit or the file could be
    // finalised without its content.
    escritor.flush();
    file.commit();
}
