/*
 * Puts the symbols a formula may use onto a TMathParser. The system and static loaders each query
 * UVE_VARIAVEIS and pass the rows to variaveis_Carregar, which converts the content by its type
 * with ConverterVariavel and sets it under the variable's name. Temporaries and accounts have no
 * stored value here and are declared as 0. The loaders add to the parser and do not clear it, so a
 * caller that reuses one has to empty it first.
 */
#include "VariaveisFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Info.h"
#include "MathParser.h"

namespace {

// Competence as the tables keep it: never null.
QString variaveis_Competencia(const QString &competencia)
{
    // A null text is commonly bound as SQL NULL, and a comparison with NULL is true for no row.
    return competencia.isNull() ? QString(QLatin1String("")) : competencia;
}

// Whether the module and competence fit the key columns of UVE_VARIAVEIS:
// longer values match no row, and Firebird refuses to compare a bound
// value longer than its column.
bool variaveis_ChaveCabe(const QString &modulo, const QString &competencia)
{
    return modulo.size() <= 4 && competencia.size() <= 8;
}

// Reads the columns by name, so a query handed in must yield VARIAVEL, TIPO and CONTEUDO. Name and
// type are trimmed; the content is not, since blanks can belong to a text value.
void variaveis_Carregar(TConsulta &consulta, TMathParser &parser)
{
    while (consulta.Proximo()) {
        const QString nome = consulta.Valor(QStringLiteral("VARIAVEL")).toString().trimmed();
        const QString tipo = consulta.Valor(QStringLiteral("TIPO")).toString().trimmed();
        const QString conteudo = consulta.Valor(QStringLiteral("CONTEUDO")).toString();
        TValor valor;
        if (!ConverterVariavel(tipo, conteudo, valor)) {
            Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                                QStringLiteral("A Variavel [%1] não possui um valor válido coerente ao Tipo.").arg(nome),
                                IDialogos::TIcone::Aviso);
            // One bad row costs only itself: its name stays unset and loading goes on, with a
            // warning for each such row.
            continue;
        }
        // A Vazio value comes from a type letter that ConverterVariavel does not handle; the name
        // is then left out without a warning.
        if (!valor.EhVazio())
            parser.SetVar(nome, valor);
    }
}

} // namespace

bool ConverterVariavel(const QString &tipo, const QString &conteudo, TValor &valor)
{
    // Cleared first, so that a false return or an unhandled type leaves Vazio and not what the
    // caller had there before.
    valor = TValor();
    if (tipo == QLatin1String("F") || tipo == QLatin1String("I") || tipo == QLatin1String("M")) {
        try {
            // Goes through a text value to use its conversion to number. Only EErroConversao means
            // "not a number"; other exceptions pass on to the caller.
            valor = TValor::Numero(TValor::Texto(conteudo).ParaNumero());
        } catch (const EErroConversao &) {
            return false;
        }
    } else if (tipo == QLatin1String("D")) {
        double data = 0;
        if (!LerDataHora(conteudo, false, data))
            return false;
        valor = TValor::Data(data);
    } else if (tipo == QLatin1String("C")) {
        valor = TValor::Texto(conteudo);
    } else if (tipo == QLatin1String("L")) {
        // Looks at the first character and minds the case: "S" and "Sim" are true, "s" and " S"
        // are false.
        valor = TValor::Booleano(conteudo.startsWith(QLatin1Char('S')));
    }
    return true;
}

void VariaveisSistema(const QString &modulo, const QString &competencia, TMathParser &parser)
{
    // One constant can load twice: S_TAXA with its value in the given competence and A_TAXA with
    // that of the current one. The A_ name keeps at most 12 characters after the prefix. ORDER BY
    // 2 sorts the union by the variable name.
    static const QString sql = QStringLiteral(
        "SELECT MODULO, TRIM(VARIAVEL) AS VARIAVEL, DESCRICAO, TIPO, CONTEUDO, COMPETENCIA, TAMANHO, SISTEMA "
        "FROM UVE_VARIAVEIS "
        "WHERE (MODULO = :XMOD) AND (COMPETENCIA = :XCOMP) AND (VARIAVEL LIKE 'S_%') "
        "UNION "
        "SELECT MODULO, 'A_' || TRIM(SUBSTRING(VARIAVEL FROM 3 FOR 12)) AS VARIAVEL, DESCRICAO, TIPO, CONTEUDO, "
        "COMPETENCIA, TAMANHO, SISTEMA "
        "FROM UVE_VARIAVEIS "
        "WHERE (MODULO = :XMODA) AND (COMPETENCIA = :XCOMPA) AND (VARIAVEL LIKE 'S_%') "
        "ORDER BY 2");
    // Both competences are bound in the one query, so if either is too long neither the S_ nor the
    // A_ names are loaded.
    if (!variaveis_ChaveCabe(modulo, competencia) || !variaveis_ChaveCabe(modulo, Info.Competencia))
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("XMOD"), modulo);
    consulta.Vincular(QStringLiteral("XCOMP"), variaveis_Competencia(competencia));
    consulta.Vincular(QStringLiteral("XMODA"), modulo);
    consulta.Vincular(QStringLiteral("XCOMPA"), variaveis_Competencia(Info.Competencia));
    consulta.Executar();
    variaveis_Carregar(consulta, parser);
}

void VariaveisEstaticas(const QString &modulo, const QString &competencia, TMathParser &parser)
{
    static const QString sql = QStringLiteral(
        "SELECT * FROM UVE_VARIAVEIS "
        "WHERE (MODULO = :XMOD) AND (COMPETENCIA = :XCOMP) AND (VARIAVEL LIKE 'E_%') "
        "ORDER BY VARIAVEL");
    if (!variaveis_ChaveCabe(modulo, competencia))
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("XMOD"), modulo);
    consulta.Vincular(QStringLiteral("XCOMP"), variaveis_Competencia(competencia));
    consulta.Executar();
    variaveis_Carregar(consulta, parser);
}

bool EhTemporaria(const QString &resultado)
{
    // Three characters let "T_" stand first or second: "T_X" and ":T_X" pass, "ABT_X" does not.
    return resultado.left(3).contains(QLatin1String("T_"), Qt::CaseInsensitive);
}

void VariaveisTemporarias(TConjuntoDados &linhas, TMathParser &parser, const QString &campoResultado)
{
    for (int i = 0; i < linhas.Quantidade(); ++i) {
        // Valor reads the row IrPara moved to, and the earlier position is not restored; a caller
        // that needs it must keep it.
        linhas.IrPara(i);
        const QString resultado = linhas.Valor(campoResultado).toString().trimmed();
        if (EhTemporaria(resultado))
            parser.SetVar(resultado, TValor::Inteiro(0));
    }
}

void RegistrarContas(TMathParser &parser, const QString &competencia)
{
    Q_UNUSED(competencia);   // the accounts of every competence are declared
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT VARIAVEL FROM ZEQ_PLANO_CONTAS WHERE (MODULO = :XMOD) AND (ATIVA = 'S')");
    // Only the module is bound in this query, so the competence is passed empty just to satisfy
    // the length check.
    if (!variaveis_ChaveCabe(Info.Modulo, QString()))
        return;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("XMOD"), Info.Modulo);
    consulta.Executar();
    while (consulta.Proximo()) {
        // Trimmed before the test, so an account whose variable is only blanks is not declared
        // under an empty name.
        const QString variavel = consulta.Valor(0).toString().trimmed();
        if (!variavel.isEmpty())
            parser.SetVar(variavel, TValor::Inteiro(0));
    }
}
