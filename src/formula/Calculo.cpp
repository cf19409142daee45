/*
 * Prepares stored formulas and runs them line by line. IniciaFormula reads the header and lines,
 * makes functions and variables known to a new parser and compiles the lines into parallel lists;
 * TPercursoFormula walks these lists with a cursor and a stack of return lines, and
 * CalcularFormula drives the walk to its end. CalculoInicia and CalculoFinaliza bracket a batch of
 * such work and may nest, through a stack of flags. The running module and competence come from
 * the global Info, both while preparing and while rounding accounts.
 */
#include "Calculo.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "FuncoesBiblioteca.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "VariaveisFormula.h"
#include "VetorFormulas.h"

#include <QLibrary>

#include <exception>
#include <vector>

namespace {

// Per CalculoInicia not yet given back: whether it opened the library, so
// that CalculoFinaliza closes only what it opened.
std::vector<bool> calculo_AberturasBiblioteca;

// Widths of the key columns of ZEQ_PLANO_CONTAS: a longer value can match
// no row, and Firebird refuses to compare a bound value longer than its
// column.
constexpr int calculo_LarguraModulo = 4;
constexpr int calculo_LarguraVariavel = 10;
constexpr int calculo_LarguraCompetencia = 8;
constexpr int calculo_DecimaisPadrao = 2;

const QString calculo_TituloAtencao = QStringLiteral("Atenção!!!");

// A line as read from the table: the result is trimmed because it serves as a name or label, the
// expression is kept as stored.
struct TLinhaFormula {
    QString Resultado;
    QString Expressao;
};

// Turns a null competence into an empty text that is not null. Qt's SQL layer takes a null QString
// for SQL NULL, and a comparison with NULL matches no row.
QString calculo_Competencia()
{
    return Info.Competencia.isNull() ? QString(QLatin1String("")) : Info.Competencia;
}

// The header's kind and table; false when the formula does not exist.
bool calculo_LerCabecalho(int codigo, int &tipo, QString &tabela)
{
    // When there is no row, tipo and tabela stay as the caller had them.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT * FROM UVE_FORMULAS_DE_CALCULO WHERE CODIGO = :CODIGO"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    if (!consulta.Proximo())
        return false;
    tipo = consulta.Valor(QStringLiteral("TIPO")).toInt();
    tabela = consulta.Valor(QStringLiteral("TABELA")).toString().trimmed();
    return true;
}

// The order by ORDEM is the order of execution, and it also decides which of two equal labels is
// found first.
std::vector<TLinhaFormula> calculo_LerLinhas(int codigo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT * FROM UVE_FORMULA WHERE CODIGO = :CODIGO ORDER BY ORDEM"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Executar();
    std::vector<TLinhaFormula> linhas;
    while (consulta.Proximo()) {
        linhas.push_back(TLinhaFormula{consulta.Valor(QStringLiteral("RESULTADO")).toString().trimmed(),
                                       consulta.Valor(QStringLiteral("EXPRESSAO")).toString()});
    }
    return linhas;
}

// The accounts of the module and current competence that a line of the
// formula assigns or that appear in one of its expressions.
void calculo_CarregarContas(TFormulaRec &formula)
{
    auto contas = std::make_unique<TConjuntoDados>(QStringLiteral("TM_Contas"));
    TCampo campo;
    campo.Nome = QStringLiteral("Variavel");
    campo.Tamanho = 20;
    contas->AdicionarCampo(campo);
    // Starts from a fresh field so that the width of 20 given to Variavel does not carry over to
    // the numeric ones. From here on only the name and type change.
    campo = TCampo();
    campo.Nome = QStringLiteral("Conta");
    campo.Tipo = QMetaType::Int;
    contas->AdicionarCampo(campo);
    campo.Nome = QStringLiteral("Valor");
    campo.Tipo = QMetaType::Double;
    contas->AdicionarCampo(campo);
    campo.Nome = QStringLiteral("Tipo");
    campo.Tipo = QMetaType::Int;
    contas->AdicionarCampo(campo);
    contas->CriarDados();

    // The LIKE test is a loose one: an account C_1 is also picked when an expression names only
    // C_10. Such an extra account just adds a row and a variable with 0.
    static const QString sql = QStringLiteral(
        "SELECT A.* FROM ZEQ_PLANO_CONTAS A "
        "WHERE (A.MODULO = :XMOD) AND (A.COMPETENCIA = :XCOMP) AND ("
        "(UPPER(A.VARIAVEL) IN (SELECT UPPER(RESULTADO) FROM UVE_FORMULA WHERE CODIGO = :XCOD)) OR "
        "((SELECT COUNT(*) FROM UVE_FORMULA WHERE "
        "(UPPER(EXPRESSAO) LIKE ('%' || TRIM(TRAILING FROM UPPER(A.VARIAVEL)) || '%')) AND (CODIGO = :XCOD2)) > 0))");
    const QString competencia = calculo_Competencia();
    // With a module or competence too long for its column the query is skipped, and the formula
    // gets a table with its fields but no rows.
    if (Info.Modulo.size() <= calculo_LarguraModulo && competencia.size() <= calculo_LarguraCompetencia) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("XMOD"), Info.Modulo);
        consulta.Vincular(QStringLiteral("XCOMP"), competencia);
        consulta.Vincular(QStringLiteral("XCOD"), formula.Codigo);
        consulta.Vincular(QStringLiteral("XCOD2"), formula.Codigo);
        consulta.Executar();
        while (consulta.Proximo()) {
            const QString variavel = consulta.Valor(QStringLiteral("VARIAVEL")).toString().trimmed();
            contas->Adicionar();
            contas->DefinirValor(QStringLiteral("Variavel"), variavel);
            contas->DefinirValor(QStringLiteral("Conta"), consulta.Valor(QStringLiteral("CONTA")));
            contas->DefinirValor(QStringLiteral("Valor"), 0.0);
            contas->DefinirValor(QStringLiteral("Tipo"), consulta.Valor(QStringLiteral("TIPO")));
            contas->Gravar();
            // The account is made known to the parser with 0 here, before calculo_PreencherListas
            // compiles the expressions that may name it.
            formula.Parser->SetVar(variavel, TValor::Inteiro(0));
        }
    }
    formula.TM_Contas = std::move(contas);
}

// Reads LetTab and Tabela, so both must be filled before this is called.
void calculo_VariaveisMotor(TFormulaRec &formula)
{
    TMathParser &parser = *formula.Parser;
    parser.SetVar(QStringLiteral("__Modulo"), TValor::Texto(Info.Modulo));
    parser.SetVar(QStringLiteral("__CodFormula"), TValor::Inteiro(formula.Codigo));
    parser.SetVar(QStringLiteral("__AliasPadrao"), TValor::Texto(AliasPadrao));
    parser.SetVar(QStringLiteral("__Competencia"), TValor::Texto(calculo_Competencia()));
    parser.SetVar(QStringLiteral("__Suplementar"), TValor::Inteiro(Info.Suplementar));
    parser.SetVar(QStringLiteral("__Letra"), TValor::Texto(formula.LetTab));
    parser.SetVar(QStringLiteral("__Tabela"), TValor::Texto(formula.Tabela));
}

// The kind's letter followed by "_" names a field of the record data set:
// "DA_D010" becomes "DA->D010". Purely textual, quoted texts included.
QString calculo_ReescreverCampos(QString expressao, const QString &letra)
{
    // With an empty letter the search text would be a lone "_", and every underscore in the
    // expression would be rewritten.
    if (letra.isEmpty())
        return expressao;
    const QString procura = letra + QLatin1Char('_');
    // Each pass rewrites the first place left. With the letter "DA", "da_D010+DA_D020" becomes
    // "da->D010+DA_D020" and then "da->D010+DA->D020"; the letter keeps the case it was typed in.
    for (;;) {
        const qsizetype pos = expressao.indexOf(procura, 0, Qt::CaseInsensitive);
        if (pos < 0)
            break;
        expressao = expressao.left(pos + letra.size()) + QStringLiteral("->") + expressao.mid(pos + letra.size() + 1);
    }
    return expressao;
}

// The three lists must grow together, because one index, the cursor of the walk, reads all of
// them. Positions in the lists can differ from those in linhas, since lines with an empty
// expression are left out.
void calculo_PreencherListas(TFormulaRec &formula, const std::vector<TLinhaFormula> &linhas)
{
    for (const TLinhaFormula &linha : linhas) {
        // Labels are tested before the empty expression, so a label without an expression is kept
        // as a jump target. Its text is stored uncompiled, as Passo goes past labels without
        // running them.
        if (linha.Resultado.startsWith(QLatin1Char(':'))) {
            formula.Lista_Re.append(linha.Resultado.toUpper());
            formula.Lista_Ex.append(linha.Expressao.toUtf8());
            formula.Lista_St.append(linha.Expressao);
            continue;
        }
        if (linha.Expressao.isEmpty())
            continue;
        // Only the compiled text has the fields rewritten; Lista_St keeps the stored expression,
        // which the error message shows.
        const QByteArray codigo = formula.Parser->Compile(calculo_ReescreverCampos(linha.Expressao, formula.LetTab));
        formula.Lista_Re.append(linha.Resultado.toUpper());
        formula.Lista_Ex.append(codigo);
        formula.Lista_St.append(linha.Expressao);
    }
}

// Decimals of an account variable: DECIMAIS (2 when null) of an account of
// a type above 1, and 2 for any other.
int calculo_Decimais(TFormulaRec &formula, const QString &variavel)
{
    const QString competencia = calculo_Competencia();
    // A value too long for its column can match no account, so the answer is the default of 2
    // without going to the database.
    if (variavel.size() > calculo_LarguraVariavel || Info.Modulo.size() > calculo_LarguraModulo
        || competencia.size() > calculo_LarguraCompetencia)
        return calculo_DecimaisPadrao;
    // The statement is prepared at the first account assignment and then kept in the formula, so
    // later lines and records only bind new values and run it.
    if (!formula.ConsultaDecimais) {
        formula.ConsultaDecimais = std::make_shared<TConsulta>(AliasPadrao);
        formula.ConsultaDecimais->Preparar(QStringLiteral(
            "SELECT TIPO, COALESCE(DECIMAIS, 2) AS DECIMAIS FROM ZEQ_PLANO_CONTAS "
            "WHERE MODULO = :MOD AND VARIAVEL = :VARIAVEL AND TIPO > 1 AND COMPETENCIA = :COMPETENCIA"));
    }
    TConsulta &consulta = *formula.ConsultaDecimais;
    consulta.Vincular(QStringLiteral("MOD"), Info.Modulo);
    consulta.Vincular(QStringLiteral("VARIAVEL"), variavel);
    consulta.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    consulta.Executar();
    // Column 1 is DECIMAIS, the second of the SELECT. No row means an unknown account or one of
    // type 1 or less, and gives 2.
    const int decimais = consulta.Proximo() ? consulta.Valor(1).toInt() : calculo_DecimaisPadrao;
    // Ends the open result, so the statement does not hold a cursor until the next account is
    // looked up.
    consulta.Query().finish();
    return decimais;
}

// The fast form of the code of a line, made at the line's first run. It
// keeps a share of the code it was made from, so the same buffer in
// Lista_Ex means the same code.
TCodigoRapido &calculo_CodigoRapido(TFormulaRec &formula, int linha)
{
    // The list starts empty and is brought to the size of Lista_Ex on demand; entries already made
    // are kept.
    if (formula.Lista_Rapida.size() < size_t(formula.Lista_Ex.size()))
        formula.Lista_Rapida.resize(size_t(formula.Lista_Ex.size()));
    std::unique_ptr<TCodigoRapido> &rapido = formula.Lista_Rapida[size_t(linha)];
    const QByteArray &codigo = formula.Lista_Ex.at(linha);
    // Compares the address and size of the buffer, not its bytes, which keeps the test cheap on
    // every run of a line. The parser is compared too, because the fast form is built on one
    // parser and cannot serve another.
    if (!rapido || rapido->Parser() != formula.Parser.get() || rapido->Codigo().constData() != codigo.constData()
        || rapido->Codigo().size() != codigo.size())
        rapido = std::make_unique<TCodigoRapido>(*formula.Parser, codigo);
    return *rapido;
}

} // namespace

// ---- TFormulaRec

TFormulaRec::TFormulaRec() = default;
// Defined here because the header only declares TConjuntoDados, and destroying a unique_ptr needs
// the complete type.
TFormulaRec::~TFormulaRec() = default;
TFormulaRec::TFormulaRec(TFormulaRec &&) noexcept = default;
TFormulaRec &TFormulaRec::operator=(TFormulaRec &&) noexcept = default;

// ---- The protocol

void CalculoInicia()
{
    const bool aberta = DM_Geral && DM_Geral->FuncDLL_Abrir();
    VetorFormulas_Criar();
    // The flag goes on the stack before the catalogue is filled, so if the filling throws,
    // CalculoFinaliza can still undo this call.
    calculo_AberturasBiblioteca.push_back(aberta);
    VetorFormulas_Preencher(Info.Modulo, 0);
}

void CalculoFinaliza()
{
    // A call without a matching CalculoInicia does nothing.
    if (calculo_AberturasBiblioteca.empty())
        return;
    // The last flag in is the first out. With true and then false stacked, the first call leaves
    // the library open and the second one closes it.
    const bool aberta = calculo_AberturasBiblioteca.back();
    calculo_AberturasBiblioteca.pop_back();
    // The catalogue is released before the library is closed, the reverse of the order in
    // CalculoInicia.
    VetorFormulas_Destruir();
    if (aberta && DM_Geral)
        DM_Geral->FuncDLL_Fechar();
}

int CalculoUsuarios()
{
    return int(calculo_AberturasBiblioteca.size());
}

TFormulaRec IniciaFormula(int codigo, TConjuntoDados *dados)
{
    TFormulaRec formula;
    formula.Parser = std::make_unique<TMathParser>();
    formula.Parser->SetVarCompile(vcSome);
    formula.Codigo = codigo;
    const bool existe = calculo_LerCabecalho(codigo, formula.Tipo, formula.Tabela);
    // The preparation goes on after the message, with kind 0, an empty table name and no lines, so
    // the caller gets a formula whose walk is over at once.
    if (!existe) {
        Dialogos().Mensagem(calculo_TituloAtencao,
                            QStringLiteral("Fórmula de cálculo inexistente!\r\nFavor alterar o parâmetro correspondente"),
                            IDialogos::TIcone::Erro);
    }
    formula.Campo_Chave = Regras(Info.Modulo, formula.Tabela, formula.Tipo, srCampoChave);
    formula.Campo_Critica = Regras(Info.Modulo, formula.Tabela, formula.Tipo, srCampoCritica);

    // Every function and variable is known before the lines compile, so
    // that compilation binds them.
    TMathParser &parser = *formula.Parser;
    RegistrarFuncoes(BibliotecaFuncoesAberta().get(), &parser, formula.Tipo, QStringLiteral("C"), &formula.Funcoes);
    VariaveisSistema(Info.Modulo, Info.Competencia, parser);
    VariaveisInternas(Info.Modulo, formula.Tipo, parser);
    VariaveisEstaticas(Info.Modulo, Info.Competencia, parser);
    const std::vector<TLinhaFormula> linhas = existe ? calculo_LerLinhas(codigo) : std::vector<TLinhaFormula>();
    // Temporaries are variables that the lines themselves assign. Giving them 0 first makes them
    // known to the compiler even where a line reads one before the line that assigns it.
    for (const TLinhaFormula &linha : linhas) {
        if (EhTemporaria(linha.Resultado))
            parser.SetVar(linha.Resultado, TValor::Inteiro(0));
    }
    Parametros(formula.Tipo, parser);

    // The letter has to be known before calculo_VariaveisMotor publishes it and
    // calculo_PreencherListas rewrites the fields with it.
    formula.LetTab = Regras(Info.Modulo, formula.Tabela, formula.Tipo, srLetra);
    // The data set stays the caller's; the formula keeps a plain pointer, so the caller must keep
    // it alive while the formula runs. With null, no data set is registered under the letter.
    if (dados) {
        formula.Dataset = dados;
        parser.RegisterUserDataSet(formula.LetTab, dados);
    }
    formula.TemConta = Regras(Info.Modulo, formula.Tabela, formula.Tipo, srTemConta) == QLatin1String("S");
    if (formula.TemConta)
        calculo_CarregarContas(formula);
    calculo_VariaveisMotor(formula);
    // Compiles last, after the accounts and engine variables above have been set as well.
    calculo_PreencherListas(formula, linhas);
    return formula;
}

// ---- The walk

EDesvioIndefinido::EDesvioIndefinido(TDiretiva diretiva, const QString &texto, const QString &mensagem)
    : EKoltErro(mensagem)
    , FDiretiva(diretiva)
    , FTexto(texto)
{
}

// Holds the formula by reference and the mode by value; the cursor, the count and the return stack
// start fresh with each walk.
TPercursoFormula::TPercursoFormula(TFormulaRec &formula, TModoPercurso modo)
    : FFormula(formula)
    , FModo(modo)
{
}

TPassoFormula TPercursoFormula::Passo()
{
    TPassoFormula passo;
    // Label lines are passed without being counted. Every jump is made by a line that runs, so an
    // endless loop still reaches the limit.
    const QString &resultado = FFormula.Lista_Re.at(FLinha);
    if (resultado.startsWith(QLatin1Char(':'))) {
        ++FLinha;
        return passo;
    }
    if (++FExecutadas > LimiteLinhasExecutadas)
        throw ELimiteLinhasExecutadas(QStringLiteral("A fórmula %1 passou de %2 linhas executadas: um desvio se repete sem fim")
                                          .arg(FFormula.Codigo)
                                          .arg(LimiteLinhasExecutadas));
    passo.Valor = calculo_CodigoRapido(FFormula, FLinha).Avaliar();
    // Only a text value can be a directive. It moves the cursor itself, so the assignment and the
    // step to the next line below are skipped.
    if (passo.Valor.EhTexto() && passo.Valor.ValorTexto().startsWith(QLatin1String("::"))) {
        Diretiva(passo, passo.Valor.ValorTexto());
        return passo;
    }
    // The cursor moves only after the assignment has worked. If it throws, the cursor still points
    // at the failing line, which CalcularFormula needs for its message.
    Atribuir(resultado, passo.Valor);
    passo.Tipo = TPassoFormula::TTipo::Atribuicao;
    ++FLinha;
    return passo;
}

int TPercursoFormula::PosicaoRotulo(EDesvioIndefinido::TDiretiva diretiva, const QString &texto,
                                    const QString &rotulo) const
{
    // Builds the label as Lista_Re holds it: "fim" becomes ":FIM". The texts are compared whole,
    // and of two equal labels the first one wins.
    const QString procurado = QLatin1Char(':') + rotulo.toUpper();
    const int posicao = int(FFormula.Lista_Re.indexOf(procurado));
    if (posicao < 0)
        throw EDesvioIndefinido(diretiva, texto,
                                QStringLiteral("Rótulo '%1' não encontrado na fórmula %2").arg(rotulo).arg(FFormula.Codigo));
    return posicao;
}

// Moves the cursor as the directive of the line at the cursor says.
void TPercursoFormula::Diretiva(TPassoFormula &passo, const QString &texto)
{
    using TDiretiva = EDesvioIndefinido::TDiretiva;
    // The offsets skip the "::" and the keyword: in "::GOTO=FIM", characters 2 to 6 are "GOTO="
    // and the label starts at 7. "GOSUB=" is one longer, so its label starts at 8.
    if (texto.mid(2, 5).toUpper() == QLatin1String("GOTO=")) {
        passo.Tipo = TPassoFormula::TTipo::Salto;
        passo.Rotulo = texto.mid(7);
        FLinha = PosicaoRotulo(TDiretiva::Goto, texto, passo.Rotulo);
    } else if (texto.mid(2, 6).toUpper() == QLatin1String("GOSUB=")) {
        passo.Tipo = TPassoFormula::TTipo::Subrotina;
        passo.Rotulo = texto.mid(8);
        // The target is looked up before the line is pushed, so a jump to an unknown label leaves
        // the return stack unchanged.
        const int destino = PosicaoRotulo(TDiretiva::Gosub, texto, passo.Rotulo);
        FRetornos.push_back(FLinha);
        FLinha = destino;
    } else if (texto.mid(2, 6).toUpper() == QLatin1String("RETURN")) {
        if (FRetornos.empty())
            throw EDesvioIndefinido(TDiretiva::Return, texto,
                                    QStringLiteral("RETURN sem GOSUB na fórmula %1").arg(FFormula.Codigo));
        passo.Tipo = TPassoFormula::TTipo::Retorno;
        // The stack holds the GOSUB line itself, hence the 1 added: a GOSUB at index 3 comes back
        // to index 4. Nested ones return in reverse order.
        FLinha = FRetornos.back() + 1;
        FRetornos.pop_back();
    } else {
        // The cursor must still move here, or the same line would run again until the limit.
        passo.Tipo = TPassoFormula::TTipo::DiretivaSemEfeito;
        ++FLinha;
    }
}

// Assigns the value of a line; an account result is rounded to the
// account's decimals (an empty value is 0; a null fails unless the mode
// makes it 0).
void TPercursoFormula::Atribuir(const QString &resultado, const TValor &valor)
{
    // The test can be case-sensitive because the names in Lista_Re are already upper-cased.
    if (!resultado.startsWith(QLatin1String("C_"))) {
        FFormula.Parser->SetVar(resultado, valor);
        if (FModo.AoAtribuir)
            FModo.AoAtribuir(resultado, valor);
        return;
    }
    double numero = 0;
    // The decimals are looked up only when there is a value to round; otherwise numero stays 0
    // without a query. With 2 decimals, 12.3456 is stored as 12.35.
    if (!valor.EhVazio() && !(valor.EhNulo() && FModo.ContaNulaZero))
        numero = RoundDec(valor.ParaNumero(), calculo_Decimais(FFormula, resultado));
    const TValor conta = TValor::Numero(numero);
    FFormula.Parser->SetVar(resultado, conta);
    // The callback gets the rounded value, the same one the parser now holds, and runs after the
    // variable is set.
    if (FModo.AoAtribuir)
        FModo.AoAtribuir(resultado, conta);
}

// ---- The reference interpreter

void CalcularFormula(TFormulaRec &formula)
{
    TPercursoFormula percurso(formula);
    while (!percurso.Terminou()) {
        try {
            percurso.Passo();
        } catch (const std::exception &) {
            // Linha() still gives the failing line, as Passo leaves the cursor there when it
            // throws. Lista_St is used because it holds the readable expression, while Lista_Ex
            // holds byte code.
            Dialogos().Mensagem(calculo_TituloAtencao,
                                QStringLiteral("Erro na Linha '%1'").arg(formula.Lista_St.at(percurso.Linha())),
                                IDialogos::TIcone::Erro);
            // Thrown again with its own type, so the caller can tell the kinds of failure apart
            // and stop its batch.
            throw;
        }
    }
}

// The fast forms go before the parser they were built on. The data set is only forgotten, not
// freed. The code, kind and names stay readable, and a second call finds nothing left to free.
void FinalizaFormula(TFormulaRec &formula)
{
    formula.ConsultaDecimais.reset();
    formula.TM_Contas.reset();
    formula.Lista_Rapida.clear();
    formula.Parser.reset();
    formula.Lista_Re.clear();
    formula.Lista_Ex.clear();
    formula.Lista_St.clear();
    formula.Funcoes.clear();
    formula.Dataset = nullptr;
}
