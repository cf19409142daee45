/*
 * Builds short SQL statements, runs them through TConsulta and turns the first row into a number,
 * a value or a yes/no answer. Table and column names pass through NomeSQL, while conditions and
 * expressions enter the text as given, so they must be written by the program. Whole numbers are
 * read by InteiroDoBanco, which throws instead of yielding 0 for text it cannot read. The
 * numbering functions share one rule: an empty result means 1, and the locked variants take their
 * lock before they read. TrazerCampo turns a failed query into a null value, which DBCount turns
 * back into an error.
 */
#include "FuncoesDB.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Dialeto.h"
#include "DialetoInterno.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "TravaNomeada.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlField>
#include <QSqlRecord>

namespace {

// Reads the value through its text, so integer and text columns are handled alike. A null value
// becomes an empty text and throws, which is why callers that accept null test for it first; " 12
// " gives 12, while "12.5" throws.
int InteiroDoBanco(const QVariant &valor)
{
    bool ok = false;
    const int numero = valor.toString().trimmed().toInt(&ok);
    if (!ok)
        throw EErroConversao(QStringLiteral("\"%1\" não é um número inteiro válido.")
                                 .arg(valor.toString()));
    return numero;
}

// A value of TrazerCampo's list as text, in the workstation's format.
QString TextoDaLista(const QVariant &valor)
{
    // A null still takes its place in the list as an empty entry: "a", null, "b" joined by ","
    // give "a,,b".
    if (valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // As a currency amount: at most four decimals, none written when
        // not needed.
        return QLocale().toString(RoundDec(valor.toDouble(), 4), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime momento = valor.toDateTime();
        // A time of exactly midnight is taken as a date without time, so such a moment loses its
        // "00:00:00" in the list.
        if (momento.time() == QTime(0, 0))
            return momento.toString(QStringLiteral("dd/MM/yyyy"));
        return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
        return TextoDoCampo(valor);
    }
}

// Does the work of TrazerCampo but lets errors through. Campo is not passed through NomeSQL
// because it may be an expression such as "Count(1)". Without an order in the condition, both the
// "first" row and the order of the "A" list are whatever the server delivers.
QVariant TrazerCampoOuFalha(const QString &Alias, const QString &Tabela, const QString &Campo,
                            const QString &Condicao, const QString &TipoRetorno,
                            const QString &Separador)
{
    QString expressao = Campo;
    if (TipoRetorno == QLatin1String("S"))
        expressao = QStringLiteral(" Sum(") + Campo + QStringLiteral(") ");
    QString sql = QStringLiteral("Select ") + expressao + QStringLiteral(" From ") + NomeSQL(Tabela);
    if (!Condicao.isEmpty())
        sql += QStringLiteral(" where ") + Condicao;

    TConsulta consulta(Alias);
    consulta.Preparar(sql);
    consulta.Executar();

    if (TipoRetorno != QLatin1String("A")) {
        // A sum over no rows still delivers one row holding null, whereas a plain column delivers
        // no row; both reach the caller as a null value.
        if (!consulta.Proximo())
            return QVariant();
        const QVariant valor = consulta.Valor(0);
        if (valor.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QByteArray)
            return TextoDoCampo(valor);
        return valor;
    }

    QString lista;
    // A flag, not a test for an empty list, decides on the separator: when the first value is
    // itself empty, the second must still be preceded by one.
    bool primeiro = true;
    while (consulta.Proximo()) {
        if (!primeiro)
            lista += Separador;
        lista += TextoDaLista(consulta.Valor(0));
        primeiro = false;
    }
    return lista;
}

} // namespace

// ---- Numbering

int ProximoNumero(const QString &xConnectionName, const QString &Tabela, const QString &Campo,
                  bool Buraco, const QString &filtro)
{
    if (Buraco)
        return ProximoNumeroBuraco(xConnectionName, Tabela, Campo, filtro);
    return ProximoNumeroMacro(xConnectionName, Tabela, Campo, filtro);
}

// MAX over no rows delivers one row with null, hence the null test that starts the series at 1.
// With 3 and 7 stored the result is 8. Nothing is reserved here: until the number is written and
// committed, another connection can compute the same one.
int ProximoNumeroMacro(const QString &xConnectionName, const QString &Tabela,
                       const QString &Campo, const QString &Filtro)
{
    QString sql = QStringLiteral("Select MAX(%1) as MaxNumber\nFROM %2")
                      .arg(NomeSQL(Campo), NomeSQL(Tabela));
    // The filter is appended after arg() has run, so a "%1" inside a LIKE pattern is not mistaken
    // for a place marker.
    if (!Filtro.isEmpty())
        sql += QStringLiteral("\nWhere ") + Filtro;

    TConsulta consulta(xConnectionName);
    consulta.Preparar(sql);
    consulta.Executar();
    if (!consulta.Proximo() || consulta.Valor(0).isNull())
        return 1;
    return InteiroDoBanco(consulta.Valor(0)) + 1;
}

namespace {

// One lock per numbered column, whatever the filter: series of one column
// kept apart by a filter wait for each other, which costs little and never
// lets two of them draw from a half-seen state.
void funcoesdb_TravarNumeracao(const QString &conexao, const QString &tabela, const QString &campo)
{
    TravarNome(conexao, TravaDaNumeracao(tabela, campo));
}

} // namespace

// Both names are put in upper case so that callers who spell the same column with different case
// meet on the same lock. Changing this text in one program version while another is still running
// would let the two draw numbers without waiting for each other.
QString TravaDaNumeracao(const QString &Tabela, const QString &Campo)
{
    return QStringLiteral("NUMERO:%1.%2").arg(NomeSQL(Tabela).toUpper(), NomeSQL(Campo).toUpper());
}

int ProximoNumeroTravado(const QString &xConnectionName, const QString &Tabela, const QString &Campo,
                         bool Buraco, const QString &filtro)
{
    // The lock has to come before the select: a maximum or gap read first could be out of date by
    // the time the wait for the other transaction ends.
    funcoesdb_TravarNumeracao(xConnectionName, Tabela, Campo);
    return ProximoNumero(xConnectionName, Tabela, Campo, Buraco, filtro);
}

int ProximoNumeroMacroTravado(const QString &xConnectionName, const QString &Tabela,
                              const QString &Campo, const QString &Filtro)
{
    // Same order as in ProximoNumeroTravado, and the same lock, so gap and maximum draws on one
    // column also wait for each other.
    funcoesdb_TravarNumeracao(xConnectionName, Tabela, Campo);
    return ProximoNumeroMacro(xConnectionName, Tabela, Campo, Filtro);
}

int ProximoNumeroBuraco(const QString &xConnectionName, const QString &Tabela,
                        const QString &Campo, const QString &Filtro)
{
    // The filter restricts both the numbers taken and the successor looked
    // for: a number used outside the filter does not fill a gap inside it.
    // In each select the filter's unqualified columns name that select's
    // own table.
    const QString campo = NomeSQL(Campo);
    const QString tabela = NomeSQL(Tabela);
    // The parentheses keep a filter containing "or" from escaping the "and" that precedes it.
    const QString filtro = Filtro.isEmpty() ? QString() : QStringLiteral(" and (%1)").arg(Filtro);
    // The inner select lists the numbers taken, "not exists" keeps those whose successor is
    // missing, and min picks the lowest. With 1, 2 and 4 stored, 2 and 4 remain and the result is
    // 3; with 5 and 6 it is 7, although 1 to 4 are free. The three-text arg() replaces its markers
    // in one pass, so a "%" inside the filter is left alone.
    const QString sql =
        QStringLiteral("select min(A.NUMERO) + 1 as NUMERO\n"
                       "from (select %1 as NUMERO from %2 where (%1 is not null)%3) A\n"
                       "where not exists (select 1 from %2 B\n"
                       "                  where (B.%1 = A.NUMERO + 1)%3)")
            .arg(campo, tabela, filtro);

    TConsulta consulta(xConnectionName);
    consulta.Preparar(sql);
    consulta.Executar();
    // With no numbers to choose from, min delivers a row with null, and the series starts at 1.
    if (!consulta.Proximo() || consulta.Valor(0).isNull())
        return 1;
    return InteiroDoBanco(consulta.Valor(0));
}

// Generators stand outside transactions on both servers: a number drawn stays used when the unit
// of work is undone, so gaps in such a series are normal.
qint64 getGeneratorValor(const QString &Generator, int Incremento)
{
    // PostgreSQL's gen_id takes the generator's name as text (the macro
    // quotes it).
    TConsulta consulta(AliasPadrao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(dialeto.SelectSemTabela(
        QStringLiteral("$$gen_id(%1, %2)$$ as ID").arg(NomeSQL(Generator)).arg(Incremento)));
    return consulta.ValorUnico().toLongLong();
}

qint64 getGeneratorValorRx(const QString &Generator, int Incremento)
{
    return getGeneratorValor(Generator, Incremento);
}

// ---- Single values

QVariant TrazerCampo(const QString &Alias, const QString &Tabela, const QString &Campo,
                     const QString &Condicao, const QString &TipoRetorno,
                     const QString &Separador)
{
    try {
        // Only EKoltErro is turned into null. The caller therefore cannot tell a failed query from
        // a missing row or a stored null; where that matters, the null must be checked, as DBCount
        // does.
        return TrazerCampoOuFalha(Alias, Tabela, Campo, Condicao, TipoRetorno, Separador);
    } catch (const EKoltErro &) {
        return QVariant();
    }
}

int DBCount(const QString &Tabela, const QString &Condicao)
{
    const QVariant contagem =
        TrazerCampo(AliasPadrao, Tabela, QStringLiteral("Count(1)"), Condicao, QString(),
                    QStringLiteral(" "));
    // A count always delivers a number, 0 for an empty table, so null here can only mean that the
    // query failed.
    if (contagem.isNull())
        throw EErroConversao(QStringLiteral("Não foi possível contar os registros de %1.")
                                 .arg(Tabela));
    return InteiroDoBanco(contagem);
}

bool ExisteValor(const QString &Alias, const QString &Tabela, const QString &Campo,
                 const QVariant &Valor)
{
    QString tipoBase;
    // The column's type decides the comparison: upper() on both sides suits text, while other
    // types are compared directly with the bound value.
    const QString tipo = getFieldType(Alias, Tabela, Campo, tipoBase).toUpper();
    TConsulta consulta(Alias);
    QString sql = QStringLiteral("select 1 from ") + NomeSQL(Tabela);
    if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("BLOB"))) {
        // A text longer than the column finds nothing (Firebird would size
        // the parameter by the column and refuse it).
        const int tamanho = qMax(1, int(Valor.toString().size()));
        // The parameter is sized by the value, not by the column; qMax keeps the size at 1 for an
        // empty text, since a length of 0 is not a valid text type.
        sql += QStringLiteral(" where upper(%1) = upper(%2)")
                   .arg(NomeSQL(Campo), TDialeto::DaConexao(consulta.Conexao()).TextoVinculado(QStringLiteral(":VALOR"), tamanho));
    } else {
        sql += QStringLiteral(" where (%1) = (:VALOR)").arg(NomeSQL(Campo));
    }
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("VALOR"), Valor.isNull() ? QVariant(QString()) : Valor);
    consulta.Executar();
    return consulta.Proximo();
}

void Update2Campos(const QString &PAlias, const QString &PTabela, const QString &PCampo1,
                   const QString &Pcampo2, bool Firedac)
{
    Q_UNUSED(PAlias);
    Q_UNUSED(Firedac);
    TConsulta consulta(AliasPadrao);
    // There is no "where": every row changes. Pcampo2 goes into the statement unchecked because it
    // may be an expression, so it must never hold outside text.
    consulta.ExecutarDireto(QStringLiteral(" update %1 set %2 = %3")
                                .arg(NomeSQL(PTabela).toUpper(), NomeSQL(PCampo1), Pcampo2));
}

// ---- Versions

TVersaoModulo PegaVersaoModulo(const QString &AModulo, bool AUsaUVEVersoes)
{
    const QString modulo = AModulo.isEmpty() ? Info.Modulo : AModulo;
    // When A.VERSAO is null, as the left join leaves it for a module without a row in ROJ_VERSAO,
    // the comparison is null too and the CASE falls to M.VERSAO.
    QString sql = QStringLiteral(
        "SELECT\n"
        "CASE WHEN A.VERSAO || '0'>('0'||COALESCE(M.VERSAO,'0')) || '0' THEN\n"
        "    A.VERSAO\n"
        "  ELSE M.VERSAO\n"
        "  END VERSAO_MAX,\n"
        "  A.VERSAO AS VERSAO_UVE\n");
    // Two modules of the suite keep their versions in tables of their own.
    if (QStringLiteral("LUV,MOQ").contains(modulo))
        sql += QStringLiteral(" FROM ROJ_MODULO M\n"
                              " LEFT JOIN ROJ_VERSAO A ON M.id_modulo=A.id_modulo\n"
                              " WHERE M.sigla_modulo=:MODULO");
    else
        sql += QStringLiteral("FROM UVE_VERSOES A\n"
                              "LEFT JOIN UVE_MODULOS M ON M.MODULO=A.MODULO\n"
                              "WHERE A.MODULO=:MODULO");

    TVersaoModulo versao;
    if (modulo.size() > 4)
        return versao;   // no module code is longer: no row
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    // A missing row gives 0 and 0, but a row whose chosen version is null gives an empty text and
    // throws in InteiroDoBanco.
    if (!consulta.Proximo())
        return versao;

    const QString texto =
        consulta.Valor(AUsaUVEVersoes ? QStringLiteral("VERSAO_UVE") : QStringLiteral("VERSAO_MAX"))
            .toString()
            .trimmed();
    const int ponto = texto.indexOf(u'.');
    if (ponto < 0) {
        versao.Versao = InteiroDoBanco(texto);
        return versao;
    }
    // Each side of the first "." is read as a whole number, so "9.05" and "9.5" both give
    // subversion 5, while "9." and "9.1.2" throw.
    versao.Versao = InteiroDoBanco(texto.left(ponto));
    versao.SubVersao = InteiroDoBanco(texto.mid(ponto + 1));
    return versao;
}

// ---- Accent- and case-free filters

QString AjustaFiltroCampo(const QString &texto)
{
    // Wraps the column side of a comparison; the value side must go through AjustaFiltroTexto, or
    // "São" would be compared with "sao" and not match. The server needs PostgreSQL's unaccent
    // extension.
    if (TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao)))
        return QStringLiteral("lower(unaccent(") + texto + QStringLiteral("))");
    return texto;
}

QString AjustaFiltroTexto(const QString &texto)
{
    if (TServidorDoDialeto::Postgres(TDialeto::DaConexao(AliasPadrao)))
        return NoAccentsANSI(texto).toLower();
    return texto;
}

// ---- Pending transaction

bool EmTransacao()
{
    return TransacaoAberta(AliasPadrao);
}

// Call it before starting work that must not run inside someone else's open transaction. The
// number is asked of the server only once a transaction is known to be open.
void ValidarTransacao()
{
    if (!EmTransacao())
        return;
    throw ERecusa(QStringLiteral("Validar Transação"),
                  QStringLiteral("Existe(m) tarefa(s) não concluída(s) que impede(m) a execução dessa tarefa.")
                      + QLatin1Char('\r') + QStringLiteral("ID Transacao: ") + QString::number(idTransacao()));
}

qint64 idTransacao()
{
    TConsulta consulta(AliasPadrao);
    const TDialeto dialeto = TDialeto::DaConexao(consulta.Conexao());
    consulta.Preparar(dialeto.SelectSemTabela(dialeto.IdTransacao() + QStringLiteral(" as ID")));
    return consulta.ValorUnico().toLongLong();
}
