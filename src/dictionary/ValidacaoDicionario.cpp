/*
 * Runs a field's validation expression in a math parser and refuses the change when the result is
 * false. ValidateDicField publishes its context through val_Atual, because the parser calls
 * ErrorMsg and Default as plain functions that have no other way to know the field. ErrorMsg marks
 * that the clerk was told, which suppresses the general message; either way a false result ends in
 * EAbortado.
 */
#include "ValidacaoDicionario.h"

#include "Banco.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "MathParser.h"

namespace {

// What the two functions of a validation reach: the field being validated
// and whether ErrorMsg already told the clerk. Validations run on the main
// thread, one at a time.
struct val_Contexto
{
    TConjuntoDados *Dados = nullptr;
    QString Campo;
    bool Falou = false;
};

// Points to a local of ValidateDicField and is set only while the expression runs; being set also
// marks a validation in progress.
val_Contexto *val_Atual = nullptr;

void val_ErrorMsg(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    Dialogos().Mensagem(QStringLiteral("Erro"), argumentos[0].ParaTexto(), IDialogos::TIcone::Erro);
    if (val_Atual)
        val_Atual->Falou = true;
    resultado = TValor::Booleano(false);
}

void val_Default(TMathParser &, const TArgumentos &argumentos, TValor &resultado)
{
    if (val_Atual && val_Atual->Dados) {
        TConjuntoDados &dados = *val_Atual->Dados;
        const QVariant atual = dados.Valor(val_Atual->Campo);
        // Text made only of blanks counts as empty.
        const bool vazio = ValorNulo(atual) || TextoDoCampo(atual).trimmed().isEmpty();
        // Outside an edit or insertion the field is left alone, yet the function still yields
        // true.
        const bool editando = dados.Estado() == TEstadoDados::Edicao || dados.Estado() == TEstadoDados::Insercao;
        if (vazio && editando)
            dados.DefinirValor(val_Atual->Campo, argumentos[0].ParaQVariant());
    }
    resultado = TValor::Booleano(true);
}

} // namespace

void ValidateDicField(TConjuntoDados &dados, const QString &campo, const QString &expressao)
{
    if (val_Atual || expressao.trimmed().isEmpty())
        return;
    val_Contexto contexto{&dados, campo, false};
    val_Atual = &contexto;
    bool aceito = false;
    try {
        TMathParser parser;
        parser.SetVar(QStringLiteral("FieldName"), TValor::Texto(campo));
        parser.RegisterUserDataSet(QStringLiteral("Tabela"), &dados);
        parser.RegisterUserFunction(QStringLiteral("ErrorMsg"), val_ErrorMsg);
        parser.RegisterUserFunction(QStringLiteral("Default"), val_Default);
        aceito = parser.Exec(expressao).ParaBooleano();
    } catch (...) {
        // Left set, it would make every later validation return at once.
        val_Atual = nullptr;
        throw;
    }
    val_Atual = nullptr;
    if (aceito)
        return;
    if (!contexto.Falou)
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Falha de Validação em ") + campo, IDialogos::TIcone::Erro);
    throw EAbortado(QStringLiteral("Falha de Validação"));
}
