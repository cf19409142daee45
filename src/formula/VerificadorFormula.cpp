/*
 * Checks a formula line as it is entered, against the symbols the formula may use. PrepararRegras
 * has to run first: it empties the evaluator, fills it with functions, variables, parameters,
 * accounts and table fields, and reads the rules that govern the result column. VerificarLinha
 * then compiles the expression, tests the result name against those symbols, and either throws
 * ELinhaFormula or returns the result in its normal form. Both work on the same evaluator, so a
 * label or temporary accepted in one line is known when the next one is checked. For labels,
 * fields and new temporaries the value set is a mere marker that the name exists.
 */
#include "VerificadorFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "FuncoesBiblioteca.h"
#include "Info.h"
#include "LinhasFormula.h"
#include "VariaveisFormula.h"
#include "VetorFormulas.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {

const QString verif_Atencao = QStringLiteral("Atenção");

// Calculated and SQL-detail fields (with or without the display-only
// flag 16) hold no value a formula may read.
bool verif_CampoComValor(int tipoDado)
{
    // 19 and 20 are 3 and 4 with the flag added (3 + 16 and 4 + 16), so each kind has to be listed
    // in both forms.
    return tipoDado != 3 && tipoDado != 4 && tipoDado != 19 && tipoDado != 20;
}

} // namespace

TVerificadorFormula::TVerificadorFormula()
{
    FAvaliador.SetVarCompile(vcAlways);
}

bool TVerificadorFormula::Conhece(const QString &nome) const
{
    // A name is known when its value is not Vazio. That is why declarations here set a marker such
    // as "L" or "V", and why setting an empty TValor makes a name unknown again.
    return !FAvaliador.GetVar(nome).EhVazio();
}

bool TVerificadorFormula::EhCampo(const QString &nome) const
{
    // FCampos is filled from the data dictionary only; the columns of a plain table go to the
    // evaluator but are not found here.
    for (const TCampoFormula &campo : FCampos)
        if (campo.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TVerificadorFormula::PrepararRegras(const QString &modulo, int tipo, const QString &tabela,
                                         TLinhasFormula &linhas, QLibrary *biblioteca, const QString &competencia)
{
    // Everything from an earlier formula goes first; otherwise its names would still count as
    // known for this one.
    FAvaliador.ClearVars();
    FAvaliador.ClearFuncs();
    FListaDeFun.clear();
    FCampos.clear();
    RegistrarFuncoes(biblioteca, &FAvaliador, tipo, QStringLiteral("C"), &FListaDeFun);
    VariaveisInternas(modulo, tipo, FAvaliador);
    VariaveisSistema(modulo, competencia, FAvaliador);
    VariaveisEstaticas(modulo, competencia, FAvaliador);
    VariaveisTemporarias(linhas.Dados(), FAvaliador, QStringLiteral("RESULTADO"));
    // The labels the lines already carry, as a posted label is declared.
    for (const TItemFormula &linha : linhas.Linhas())
        if (linha.EhLabel())
            FAvaliador.SetVar(linha.Resultado, TValor::Texto(QStringLiteral("L")));
    Parametros(tipo, FAvaliador);
    // Accounts are declared only when the rule answers "S", so without it an account's variable is
    // not made known by this step.
    if (Regras(modulo, tabela, tipo, srTemConta) == QStringLiteral("S"))
        RegistrarContas(FAvaliador, competencia);
    // Must be set before DeclararCampos, which builds the field prefix from it.
    FLetra = Regras(modulo, tabela, tipo, srLetra);
    // Only an explicit "N" forbids fields in the result; any other answer, an empty one included,
    // allows them.
    FCampoNoResultado = Regras(modulo, tabela, tipo, srCampoNoResulta) != QStringLiteral("N");
    DeclararCampos(modulo, tipo, tabela, linhas);
}

void TVerificadorFormula::DeclararCampos(const QString &modulo, int tipo, const QString &tabela,
                                         const TLinhasFormula &linhas)
{
    const QString nomeTabela = tabela.trimmed();
    if (nomeTabela.isEmpty())
        return;
    // With the letter X, the column salario is declared as X_SALARIO, the name an expression has
    // to use.
    const QString prefixo = FLetra + u'_';
    if (Regras(modulo, nomeTabela, tipo, srTipoArquivo) == QStringLiteral("D")) {
        // A monthly dictionary keeps its fields per competence, so both the table read and the
        // filter change with this flag.
        const bool porCompetencia = Regras(modulo, nomeTabela, tipo, srCompetencia) == QStringLiteral("M");
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("SELECT TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, TE_PARAMETROS\n"
                                  "FROM %1 WHERE TABELA = :TABELA AND TIPO NOT IN ('T', 'M')%2\n"
                                  "ORDER BY TABELA, NOME_CAMPO")
                       .arg(porCompetencia ? QStringLiteral("UVE_DICIONARIO_MESES") : QStringLiteral("UVE_DICIONARIO_DADOS"),
                            porCompetencia ? QStringLiteral(" AND COMPETENCIA = :COMPETENCIA") : QString()));
        c.Vincular(QStringLiteral("TABELA"), nomeTabela);
        // The placeholder exists only in the monthly form of the query, so the binding follows the
        // same condition that added it.
        if (porCompetencia)
            c.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia);
        c.Executar();
        while (c.Proximo()) {
            TCampoFormula campo;
            campo.Nome = (prefixo + c.Valor(1).toString().trimmed()).toUpper();
            campo.Descricao = c.Valor(2).toString().trimmed();
            campo.Tipo = c.Valor(3).toString().trimmed();
            campo.TipoDado = c.Valor(4).toInt();
            campo.Parametros = c.Valor(5).toString();
            // Appended before the test, so EhCampo also recognises calculated fields, although the
            // evaluator does not get them.
            FCampos.append(campo);
            if (verif_CampoComValor(campo.TipoDado))
                FAvaliador.SetVar(campo.Nome, TValor::Texto(campo.Tipo));
        }
        // Results written into the table by the formula's own lines.
        for (const TItemFormula &linha : linhas.Linhas())
            if (!FLetra.isEmpty() && linha.Resultado.left(2).contains(FLetra))
                FAvaliador.SetVar(linha.Resultado, TValor::Texto(QStringLiteral("V")));
        return;
    }
    // A plain table: its columns, whatever they are. The name comes from
    // the kinds catalogue; only a table the database has is read.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so it must
    // first look like a plain identifier ("A B" fails) and then exist in the database.
    if (!identificador.match(nomeTabela).hasMatch() || !ExisteTabela(AliasPadrao, nomeTabela))
        return;
    TConsulta c(AliasPadrao);
    // The false condition returns no rows, yet the result still describes the columns, which is
    // all that is needed here.
    c.Preparar(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(nomeTabela));
    c.Executar();
    const QSqlRecord registro = c.Registro();
    for (int i = 0; i < registro.count(); ++i)
        FAvaliador.SetVar((prefixo + registro.fieldName(i)).toUpper(), TValor::Inteiro(0));
}

// The checks come first and the declarations last, so a refused line declares no label or
// temporary. indice is the line being edited, negative for one not yet in the list. The return
// value is the trimmed, upper-case result: " t_x " comes back as "T_X".
QString TVerificadorFormula::VerificarLinha(const QString &digitado, const QString &expressao,
                                            const TLinhasFormula &linhas, int indice)
{
    const QString resultado = digitado.trimmed().toUpper();
    const bool label = resultado.startsWith(u':');
    // The colon must be the very first character of the expression, since it is not trimmed here;
    // " :x" is compiled like any other expression.
    if (expressao.startsWith(u':') && !resultado.isEmpty())
        throw ELinhaFormula(verif_Atencao, QStringLiteral("Linha de comentário não pode ter conteúdo no Resultado."));
    if (!label && !expressao.trimmed().isEmpty() && !expressao.startsWith(u':')) {
        try {
            // Compile reports a bad expression with EKoltErro; it is rethrown with the same
            // message, so that the caller sees the line errors under one type.
            FAvaliador.Compile(expressao);
        } catch (const EKoltErro &erro) {
            throw ELinhaFormula(verif_Atencao, erro.Mensagem());
        }
    }
    // Needs its own test because system variables are loaded into the evaluator, and Conhece would
    // accept them as a result.
    if (resultado.startsWith(QStringLiteral("S_")))
        throw ELinhaFormula(verif_Atencao, QStringLiteral("Variáveis de Sistema não podem entrar no Resultado."));
    if (label) {
        // Skipping the line's own index lets it keep its label when edited again; a new line, with
        // a negative index, is compared with them all.
        for (int i = 0; i < linhas.Quantidade(); ++i)
            if (i != indice && linhas.Linha(i).Resultado == resultado)
                throw ELinhaFormula(QStringLiteral("Atenção!!!"), QStringLiteral("Label já existente."));
    }
    bool novaTemporaria = false;
    if (!label && !resultado.isEmpty()) {
        // An unknown name is accepted only as a new temporary: T_SOMA gets declared below, while
        // SOMA is refused.
        if (!Conhece(resultado)) {
            if (!resultado.startsWith(QStringLiteral("T_")))
                throw ELinhaFormula(QStringLiteral("Erro"),
                                    QStringLiteral("O Resultado [%1] não é uma Variável válida.").arg(resultado));
            novaTemporaria = true;
        } else if (!FCampoNoResultado && EhCampo(resultado)) {
            throw ELinhaFormula(verif_Atencao, QStringLiteral("Nesta fórmula você não pode colocar campo no Resultado."));
        }
        // Reached only with a result present, so a line with both parts empty passes.
        if (expressao.trimmed().isEmpty())
            throw ELinhaFormula(verif_Atencao, QStringLiteral("Você deve especificar a Expressão."));
    }

    if (label)
        FAvaliador.SetVar(resultado, TValor::Texto(QStringLiteral("L")));
    if (novaTemporaria) {
        FAvaliador.SetVar(resultado, TValor::Texto(QStringLiteral("V")));
        // A label renamed into a temporary: forget the label when no
        // other line carries it.
        const QString antigo = indice >= 0 ? linhas.Linha(indice).Resultado : QString();
        if (antigo.startsWith(u':')) {
            bool emUso = false;
            for (int i = 0; i < linhas.Quantidade(); ++i)
                emUso = emUso || (i != indice && linhas.Linha(i).Resultado == antigo);
            if (!emUso)
                FAvaliador.SetVar(antigo, TValor());
        }
    }
    return resultado;
}
