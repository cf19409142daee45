/*
 * Works out what a document shows for a column. AvalField reads the column's dictionary row and
 * mask, then picks the path by kind: stored value, descriptive table, outside table, formula or
 * SQL. The queries issued here share one read-only executor, created on first use. Dictionary
 * rows, masks and descriptive tables are cached for the object's life, so a dictionary change made
 * meanwhile is not seen; outside-table and virtual values are queried on each call.
 */
#include "ValoresExibidos.h"

#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "ExecutorSQL.h"
#include "ExportaGrade.h"
#include "MascaraEdicao.h"
#include "MathParser.h"
#include "ParserFuncLib.h"
#include "Valor.h"

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

const QString TValoresExibidos::CampoVirtualSemSuporte = QStringLiteral("Campo Virtual sem suporte");
const QString TValoresExibidos::CampoSemSuporte = QStringLiteral("Campo sem suporte");

namespace {

enum vex_Tipo { vex_Simples = 0, vex_Descritiva = 1, vex_Externa = 2, vex_Formula = 3, vex_Virtual = 4 };

bool vex_Vazio(const QVariant &valor)
{
    return !valor.isValid() || valor.isNull();
}

// The separator keeps pairs apart that would otherwise join alike: "AB" with "C" gives "AB|C", "A"
// with "BC" gives "A|BC".
QString vex_Chave(const QString &tabela, const QString &campo)
{
    return tabela.trimmed().toUpper() + QLatin1Char('|') + campo.trimmed().toUpper();
}

// Replaces a null by an empty text; other values keep their type.
QVariant vex_Resultado(const QVariant &valor)
{
    return vex_Vazio(valor) ? QVariant(QString()) : valor;
}

} // namespace

QVariant ValorComMascara(const QString &tipo, const QString &mascara, const QVariant &valor)
{
    if (mascara.isEmpty() || vex_Vazio(valor))
        return valor;
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("C"))
        return TextoComMascara(mascara, valor.toString());
    if (t == QLatin1String("D")) {
        QString formato = mascara;
        // For example, "dd/mm/aaaa" becomes "dd/mm/yyyy" before it is used as a format.
        formato.replace(QLatin1Char('a'), QLatin1Char('y')).replace(QLatin1Char('A'), QLatin1Char('y'));
        const QDateTime dataHora = valor.typeId() == QMetaType::QDate ? valor.toDate().startOfDay() : valor.toDateTime();
        return FormatarDataHora(formato, dataHora.date(), dataHora.time());
    }
    // The value goes through a double, so a text that is not a number is formatted as 0. Virtual
    // leaves empty texts unmasked for that reason.
    if (t == QLatin1String("N"))
        return TextoCelula(valor.toDouble(), mascara);
    return valor;
}

TValoresExibidos::TValoresExibidos(const QString &conexao) : FConexao(conexao) {}

TValoresExibidos::~TValoresExibidos() = default;

// Creates the executor at the first query, so an object that is never asked for a value opens
// none. The reference stays valid as long as this object.
TExecutorSQL &TValoresExibidos::Leitor()
{
    if (!FLeitor) {
        FLeitor = std::make_unique<TExecutorSQL>(FConexao, TModoSQL::SomenteLeitura);
        FLeitor->ManterLeituras(true);
    }
    return *FLeitor;
}

// Absence is cached too: an empty optional is stored for a column without a row, so later calls do
// not search both dictionaries again.
std::optional<TValoresExibidos::TLinhaDicionario> TValoresExibidos::Linha(const QString &tabela, const QString &campo)
{
    const QString chave = vex_Chave(tabela, campo);
    const auto lida = FLinhas.constFind(chave);
    if (lida != FLinhas.constEnd())
        return *lida;
    std::optional<TLinhaDicionario> linha;
    // The order matters: the second dictionary is asked only when the first has no row. The names
    // are fixed literals because a table name cannot be bound.
    for (const char *dicionario : {"UVE_DICIONARIO_DADOS", "UVE_DICIONARIO_MESES"}) {
        const TResultadoSQL resultado = Leitor().Executar(
            QStringLiteral("select TIPO, TIPO_DADO, MASCARA, ASSOCIA_TABELA, TABELA_EXTERNA, TE_PARAMETROS, VALIDACAO "
                           "from %1 where upper(TABELA) = :TABELA and upper(NOME_CAMPO) = :CAMPO")
                .arg(QLatin1String(dicionario)),
            {{QStringLiteral("TABELA"), tabela.trimmed().toUpper()}, {QStringLiteral("CAMPO"), campo.trimmed().toUpper()}});
        if (resultado.Linhas.isEmpty())
            continue;
        const QVariantList &l = resultado.Linhas.first();
        // The kind is the remainder by 16, so a stored 18 gives 2, an outside table. The mask,
        // TE_PARAMETROS and VALIDACAO are kept untrimmed.
        linha = TLinhaDicionario{l.at(0).toString().trimmed(), l.at(1).toInt() % 16, l.at(2).toString(),
                                 l.at(3).toString().trimmed(), l.at(4).toString().trimmed(), l.at(5).toString(),
                                 l.at(6).toString()};
        break;
    }
    FLinhas.insert(chave, linha);
    return linha;
}

// The mask of the first dictionary row of that column name, in any table.
QString TValoresExibidos::MascaraDoCampo(const QString &campo)
{
    const QString chave = campo.trimmed().toUpper();
    const auto lida = FMascaras.constFind(chave);
    if (lida != FMascaras.constEnd())
        return *lida;
    const TResultadoSQL resultado = Leitor().Executar(
        QStringLiteral("select MASCARA from UVE_DICIONARIO_DADOS where upper(NOME_CAMPO) = :CAMPO"),
        {{QStringLiteral("CAMPO"), chave}});
    // A column without a row gets an empty mask, which is cached as well and makes ValorComMascara
    // return the value unchanged.
    const QString mascara = resultado.Linhas.isEmpty() ? QString() : resultado.Linhas.first().at(0).toString();
    FMascaras.insert(chave, mascara);
    return mascara;
}

// Loads the whole descriptive table at its first use and answers later codes from memory. Codes
// are trimmed on both sides, so blank padding does not prevent a match; an unknown code gives an
// empty text.
QString TValoresExibidos::Descricao(const QString &associaTabela, const QString &chave)
{
    auto tabela = FDescritivas.find(associaTabela);
    if (tabela == FDescritivas.end()) {
        QHash<QString, QString> linhas;
        bool ok = false;
        const int id = associaTabela.toInt(&ok);
        // A reference that is not a number runs no query; its empty table is cached and every code
        // in it shows as empty.
        if (ok) {
            const TResultadoSQL resultado = Leitor().Executar(
                QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where ID = :ID"),
                {{QStringLiteral("ID"), id}});
            for (const QVariantList &l : resultado.Linhas)
                linhas.insert(l.at(0).toString().trimmed(), l.at(1).toString());
        }
        tabela = FDescritivas.insert(associaTabela, linhas);
    }
    return tabela->value(chave.trimmed());
}

// TE_PARAMETROS holds the key column, the result column and an optional condition.
// "CODIGO;NOME;ATIVO = 1" over CLIENTES gives "select NOME from CLIENTES where ( CODIGO = :VALOR )
// and (ATIVO = 1)".
QVariant TValoresExibidos::TabelaExterna(const TLinhaDicionario &linha, const QVariant &valor)
{
    const QStringList partes = linha.TeParametros.split(QLatin1Char(';'));
    if (partes.size() < 2)
        throw EKoltErro(QStringLiteral("Parâmetros da tabela externa incompletos: \"%1\"").arg(linha.TeParametros));
    const QString tabela = NomeDoDicionario(linha.TabelaExterna.toUpper());
    const QString chave = NomeDoDicionario(partes.at(0));
    const QString resultado = NomeDoDicionario(partes.at(1));
    QString sql = QStringLiteral("select %1 from %2 where ( %3 = :VALOR )").arg(resultado, tabela, chave);
    if (partes.size() == 3)
        sql += QStringLiteral(" and (") + partes.at(2) + QLatin1Char(')');
    const TResultadoSQL lido = Leitor().Executar(sql, {{QStringLiteral("VALOR"), valor.toString()}});
    const QVariant achado = lido.Linhas.isEmpty() ? QVariant() : lido.Linhas.first().at(0);
    // The mask comes from the result column's own dictionary row in the outside table, not from
    // the column being shown. No matching row leaves a null, which ends as an empty text.
    return formatartexto(tabela, resultado, achado);
}

QVariant TValoresExibidos::Formula(const TLinhaDicionario &linha, TConjuntoDados &registro)
{
    TMathParser parser;
    // The expression reaches the current row under the name "Tabela". The parser gets a pointer to
    // registro and lives only for this call.
    parser.RegisterUserDataSet(QStringLiteral("Tabela"), &registro);
    const QVariant valor = parser.Exec(linha.Validacao).ParaQVariant();
    if (linha.Mascara.isEmpty())
        return valor;
    return ValorComMascara(linha.Tipo, linha.Mascara, valor);
}

QVariant TValoresExibidos::Virtual(const TLinhaDicionario &linha, const QString &mascara, TConjuntoDados &registro)
{
    if (linha.TabelaExterna.compare(QLatin1String("SQL"), Qt::CaseInsensitive) != 0)
        return CampoVirtualSemSuporte;
    const QStringList partes = linha.TeParametros.split(QLatin1Char(';'));
    // The second part names the result column and the rest is the SQL. Joining without separators
    // drops the semicolons: "X;NOME;select NOME from T;" runs "select NOME from T".
    const QString sql = partes.mid(2).join(QString());
    QHash<QString, QVariant> parametros;
    for (const QString &nome : TExecutorSQL::Parametros(sql)) {
        // Parameters are filled from fields of the same name in the current row; one without such
        // a field is left out of the map.
        if (registro.IndiceCampo(nome) >= 0)
            parametros.insert(nome, registro.Valor(nome));
    }
    const TResultadoSQL lido = Leitor().Executar(sql, parametros);
    const QString coluna = partes.value(1).trimmed();
    qsizetype indice = 0;
    while (indice < lido.Colunas.size() && lido.Colunas.at(indice).compare(coluna, Qt::CaseInsensitive) != 0)
        ++indice;
    // When the named column is not in the result, the index has reached the column count and the
    // value is null.
    if (lido.Linhas.isEmpty() || indice >= lido.Colunas.size())
        return QVariant();
    const QVariant valor = lido.Linhas.first().at(indice);
    if (mascara.isEmpty() || vex_Vazio(valor) || valor.toString().isEmpty())
        return valor;
    return ValorComMascara(linha.Tipo, mascara, valor);
}

QVariant TValoresExibidos::AvalField(const QString &tabela, const QString &campo, TConjuntoDados &registro)
{
    // This mask, found by column name alone, serves the plain and virtual kinds. The outside kind
    // uses the result column's mask and the formula kind that of its own row.
    const QString mascara = MascaraDoCampo(campo);
    const std::optional<TLinhaDicionario> linha = Linha(tabela, campo);
    if (!linha)
        return vex_Resultado(registro.Valor(campo.trimmed()));
    switch (linha->TipoDado) {
    case vex_Simples: {
        const QVariant valor = registro.Valor(campo.trimmed());
        return vex_Resultado(ValorComMascara(linha->Tipo, mascara, valor));
    }
    case vex_Descritiva:
        return Descricao(linha->AssociaTabela, registro.Valor(campo.trimmed()).toString());
    case vex_Externa:
        return vex_Resultado(TabelaExterna(*linha, registro.Valor(campo.trimmed())));
    case vex_Formula:
        return vex_Resultado(Formula(*linha, registro));
    case vex_Virtual:
        return vex_Resultado(Virtual(*linha, mascara, registro));
    default:
        return CampoSemSuporte;
    }
}

// TabelaExterna also formats through here, so a formatting error there shows as an empty text,
// while an error of its lookup query still reaches the caller.
QString TValoresExibidos::formatartexto(const QString &tabela, const QString &campo, const QVariant &valor)
{
    try {
        const std::optional<TLinhaDicionario> linha = Linha(tabela, campo);
        if (!linha)
            return valor.toString();
        return ValorComMascara(linha->Tipo, linha->Mascara, valor).toString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString NomeDoDicionario(const QString &nome)
{
    static const QRegularExpression simples(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // Trimming comes first because "$" would also match before a final line break. " CLIENTES " is
    // accepted as "CLIENTES"; "A B", "1A" and an empty name throw. Letter case is kept, so callers
    // that need upper case convert it themselves.
    const QString limpo = nome.trimmed();
    if (!simples.match(limpo).hasMatch())
        throw EKoltErro(QStringLiteral("Nome inválido no dicionário de dados: \"%1\"").arg(nome));
    return limpo;
}
