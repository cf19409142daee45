/*
 * Holds the naming and value-text rules of formula variables, and the queries that look for their
 * use and update them in bulk. Names travel with a two-character prefix, which NomeCompleto adds
 * and NomeSemPrefixo cuts off. In the batch update, ListarLote loads rows whose new value equals
 * the stored one, ValorPorIndice or ValorFixo can supply other texts, and GravarLote writes the
 * rows where the two differ. Values stay text throughout, with a decimal comma for numbers, and
 * are turned into a double just for the multiplication.
 */
#include "Variaveis.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"

namespace {

// The formulas using a variable; the name goes as a literal LIKE pattern.
const QString var_SQLFormulasQueUsam = QStringLiteral(
    "select distinct nome from uve_formulas_de_calculo where (0=0) and (codigo in ( select distinct codigo "
    "from uve_formula where upper(expressao) like :VARIAVEL1 escape '\\' or upper(resultado) like :VARIAVEL2 "
    "escape '\\'))");

// ListarLote reads these columns by position, 0 to 3, so their order must not change without it.
const QString var_SQLLote = QStringLiteral(
    "select ID_VARIAVEL, VARIAVEL, DESCRICAO, CONTEUDO from UVE_VARIAVEIS where MODULO = :MODULO and "
    "COMPETENCIA = '' and (TIPO = 'F' or TIPO = 'M') order by VARIAVEL");

const QString var_SQLAtualizaLote =
    QStringLiteral("UPDATE UVE_VARIAVEIS SET CONTEUDO = :NOVO_VALOR WHERE ID_VARIAVEL = :ID_VARIAVEL");

} // namespace

namespace Variaveis {

QString NomeTipo(QChar tipo)
{
    switch (tipo.unicode()) {
    case u'I': return QStringLiteral("Inteiro");
    case u'F': return QStringLiteral("Decimal");
    case u'M': return QStringLiteral("Monetário");
    case u'D': return QStringLiteral("Data");
    case u'C': return QStringLiteral("Caracter");
    case u'L': return QStringLiteral("Lógica");
    default: return QString();
    }
}

QString ValorInicial(QChar tipo, const QDate &hoje)
{
    switch (tipo.unicode()) {
    case u'M': return QStringLiteral("0,00");
    case u'D': return hoje.toString(QStringLiteral("dd/MM/yyyy"));
    case u'C': return QString();
    case u'L': return QStringLiteral("N");
    default: return QStringLiteral("0");
    }
}

QString NomeCompleto(const QString &nome, bool constante)
{
    // A name that already carries a prefix gets a second one: " taxa " as a constant gives
    // "S_TAXA", and "S_TAXA" would give "S_S_TAXA".
    return (constante ? QStringLiteral("S_") : QStringLiteral("E_")) + nome.trimmed().toUpper();
}

bool Constante(const QString &variavel)
{
    return variavel.startsWith(QStringLiteral("S_"), Qt::CaseInsensitive);
}

QString NomeSemPrefixo(const QString &variavel)
{
    // Cuts two characters without looking at them, so it must get a prefixed name: "E_TAXA" gives
    // "TAXA", but "TAXA" gives "XA".
    return variavel.mid(2);
}

QString ErroNome(const QString &nome)
{
    // Blanks at the ends are forgiven, as NomeCompleto trims them too; a name of blanks alone ends
    // up in the second message.
    const QString limpo = nome.trimmed();
    if (limpo.contains(u' '))
        return QStringLiteral("O Nome da Variável não deve conter espaços!");
    if (limpo.isEmpty())
        return QStringLiteral("O Nome da Variável deve ser informado!");
    return QString();
}

QStringList FormulasQueUsam(const QString &variavel)
{
    // Upper case pairs with the upper() of the query. The "%" on both sides finds the name
    // anywhere in a line, so a search for S_TAXA also finds formulas that use S_TAXA2.
    const QString padrao = u'%' + EscaparLike(variavel.trimmed().toUpper()) + u'%';
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(var_SQLFormulasQueUsam);
    consulta.Vincular(QStringLiteral("VARIAVEL1"), padrao);
    consulta.Vincular(QStringLiteral("VARIAVEL2"), padrao);
    consulta.Executar();
    QStringList nomes;
    while (consulta.Proximo())
        nomes.append(consulta.Valor(0).toString());
    return nomes;
}

double IndiceValido(double indice)
{
    // Both limits are accepted as they are: 1 and 19999 pass, 0.5 and 20000 become 1.
    return indice < 1 || indice > 19999 ? 1.0 : indice;
}

QString ValorPorIndice(const QString &valor, double indice)
{
    bool numero = false;
    const double base = QString(valor).trimmed().replace(u',', u'.').toDouble(&numero);
    return TextoNumero((numero ? base : 0.0) * indice);
}

QString TextoNumero(double valor)
{
    // QString::number writes a point whatever the locale, so the replace is enough. Fifteen digits
    // hide binary residue: 0.1 + 0.2 gives "0,3". From 1e15 on, the text takes the exponent form.
    return QString::number(valor, 'g', 15).replace(u'.', u',');
}

QString ValorFixo(const QString &valor)
{
    return valor.trimmed().isEmpty() ? QStringLiteral("0") : valor.trimmed();
}

QList<TLinhaLote> ListarLote(const QString &modulo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(var_SQLLote);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Executar();
    QList<TLinhaLote> linhas;
    while (consulta.Proximo()) {
        TLinhaLote linha;
        linha.IdVariavel = consulta.Valor(0).toInt();
        linha.Variavel = consulta.Valor(1).toString();
        linha.Descricao = consulta.Valor(2).toString();
        linha.Valor = consulta.Valor(3).toString();
        linha.NovoValor = linha.Valor;
        linhas.append(linha);
    }
    return linhas;
}

int GravarLote(const QList<TLinhaLote> &linhas)
{
    int gravadas = 0;
    // Confirmar comes after the whole loop, so an exception from one row's update or audit leaves
    // without confirming the rows before it.
    TTransacao transacao(AliasPadrao);
    for (const TLinhaLote &linha : linhas) {
        // Compares the texts, not the numbers, so "1" against "1,00" counts as a change.
        // Selecionar plays no part here.
        if (linha.NovoValor == linha.Valor)
            continue;
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(var_SQLAtualizaLote);
        consulta.Vincular(QStringLiteral("NOVO_VALOR"), linha.NovoValor);
        consulta.Vincular(QStringLiteral("ID_VARIAVEL"), linha.IdVariavel);
        consulta.ExecutarUmaLinha();
        // Runs after the update, so a row whose update throws gets no audit line. The three texts
        // go into one arg call, which replaces in a single pass: a "%2" inside a value stays as it
        // is.
        AuditarNoPrograma(QStringLiteral("Formulário: Atualização de Variáveis em Lote || Atualizou o valor da "
                                         "variável '%1' de %2 para %3")
                              .arg(linha.Variavel, linha.Valor.trimmed(), linha.NovoValor.trimmed()));
        ++gravadas;
    }
    transacao.Confirmar();
    return gravadas;
}

} // namespace Variaveis
