/*
 * Publishes to the formula parser, under fixed names, the functions that build payment lines,
 * barcodes and bank numbers, along with the fiscal units and sequence numbers. The wrappers
 * convert the parser's arguments by position, call the plain function and store its text as the
 * result. In each bank's section one builder makes the barcode, and the line function passes that
 * same barcode through LinhaXXX, so a change to the builder reaches both. AnosAcordo differs in
 * that it reads the database here. RegistrarFuncoesPagamentos has to run before formulas can use
 * these names.
 */
#include "FuncoesFormulaPagamentos.h"

#include "AvisosDocumento.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Bancos.h"
#include "CodigoBarras.h"
#include "FuncoesDatas.h"
#include "FuncoesRelatorio.h"
#include "MathParser.h"
#include "ParserRegFunc.h"
#include "ValoresParcela.h"
#include "ZeqNumero.h"
#include "Valor.h"

#include <QStringList>

namespace {

QString pag_Texto(const TArgumentos &a, int i)
{
    return a[i].ParaTexto();
}

// Kept at 64 bits for long document numbers; callers whose target takes an int narrow the result
// themselves.
qint64 pag_Inteiro(const TArgumentos &a, int i)
{
    return a[i].ParaInteiro();
}

double pag_Valor(const TArgumentos &a, int i)
{
    return a[i].ParaNumero();
}

// The day of a date argument; its time of day is dropped.
QDate pag_Data(const TArgumentos &a, int i)
{
    QDate data;
    QTime hora;
    NumeroParaDataHora(a[i].ParaData(), data, hora);
    return data;
}

// An optional last argument: present when exactly that many arguments were
// given and it is not null.
bool pag_Opcional(const TArgumentos &a, int i)
{
    // The count is tested first, so a missing argument is not read. The match is exact:
    // pag_Opcional(a, 4) holds with five arguments, but not with four or six.
    return a.Quantidade() == i + 1 && !a[i].EhNulo();
}

// The wrappers return text even for codes made of digits, because a number would lose leading
// zeros and could not hold a full barcode exactly.
void pag_Resultado(TValor &resultado, const QString &texto)
{
    resultado = TValor::Texto(texto);
}

// ---- The collection code

void pag_LinhaDigitavel(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaDigitavel(pag_Texto(a, 0)));
}

void pag_MontarCodBarras(TMathParser &, const TArgumentos &a, TValor &r)
{
    // A date of 0 is today.
    const double data = a[4].ParaData();
    // The raw number is tested before any conversion, so 0 reaches MontarCodBarras as a null QDate
    // and not as whatever day pag_Data would make of it.
    pag_Resultado(r, MontarCodBarras(pag_Texto(a, 0), int(pag_Inteiro(a, 1)), pag_Valor(a, 2), pag_Texto(a, 3),
                                     data == 0 ? QDate() : pag_Data(a, 4), pag_Texto(a, 5), pag_Inteiro(a, 6),
                                     pag_Inteiro(a, 7), pag_Inteiro(a, 8), pag_Texto(a, 9)));
}

// Numero as an integer when the formula holds it so, otherwise as its text.
QString pag_Febraban(const TArgumentos &a, bool linha)
{
    // A company code of 0 only notes a warning for the document; the code is still built and
    // returned below.
    const qint64 codCli = pag_Inteiro(a, 0);
    // The bars are valid, but no bank credits a collection to company 0.
    if (codCli == 0)
        TAvisosDocumento::Anotar(
            QStringLiteral("O código de barras de arrecadação do documento traz o código da empresa/órgão FEBRABAN igual "
                           "a zero: nenhum banco poderá creditar o pagamento.\rInforme o código do município no "
                           "designer do layout (botão \"Relatório\" da lista de layouts), como primeiro argumento de "
                           "BarraFebraban e LinhaFebraban."));
    const QDate vencimento = pag_Data(a, 1);
    const double valor = a[2].ParaNumero();
    // The number of arguments alone decides here, unlike in pag_Opcional: a fifth argument
    // replaces the default "6" even when it is null.
    const QString identificador = a.Quantidade() >= 5 ? pag_Texto(a, 4) : QStringLiteral("6");
    // The type held by the formula picks the overload, not the look of the value. An integer 123
    // goes on as a qint64, while the text "000123" is handed over with its zeros. A number held in
    // another type also goes on as text.
    if (a[3].Tipo() == TTipoValor::Inteiro) {
        const qint64 numero = a[3].ValorInteiro();
        return linha ? LinhaFebraban(codCli, vencimento, valor, numero, identificador)
                     : BarraFebraban(codCli, vencimento, valor, numero, identificador);
    }
    const QString numero = pag_Texto(a, 3);
    return linha ? LinhaFebraban(codCli, vencimento, valor, numero, identificador)
                 : BarraFebraban(codCli, vencimento, valor, numero, identificador);
}

void pag_BarraFebraban(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Febraban(a, false));
}

// The line has its own function here and is not derived from the bars through LinhaXXX as in the
// bank sections. Both start from the same arguments in pag_Febraban, which keeps them in step.
void pag_LinhaFebraban(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Febraban(a, true));
}

void pag_AnosAcordo(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, AnosAcordo(int(pag_Inteiro(a, 0))));
}

void pag_Digito11_001(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Digito11_001(pag_Texto(a, 0)));
}

void pag_Digito10_001(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Digito10_001(pag_Texto(a, 0)));
}

// ---- 001

QString pag_Barra001(const TArgumentos &a)
{
    // Four arguments give the type "21"; a fifth one replaces it. Linha001 and Barra001 share this
    // default through the builder.
    const QString tipo = a.Quantidade() >= 5 ? pag_Texto(a, 4) : QStringLiteral("21");
    return Barra001(pag_Texto(a, 0), pag_Valor(a, 1), pag_Data(a, 2), pag_Texto(a, 3), tipo);
}

void pag_Linha001(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra001(a)));
}

// The wrappers ending in F are the ones published for the barcode; the name a formula uses has no
// F. The builder of the same name without the F returns the text to both wrappers.
void pag_Barra001F(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra001(a));
}

void pag_Numero001(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Numero001(pag_Texto(a, 0), pag_Inteiro(a, 1)));
}

// ---- 033

QString pag_Barra033(const TArgumentos &a)
{
    // The fifth argument selects another function, not just another value: with it
    // Barra033Carteira is called, and without it, or when it is null, Barra033. A layout may
    // therefore pass a null there and get the plain form.
    if (pag_Opcional(a, 4))
        return Barra033Carteira(pag_Texto(a, 0), pag_Valor(a, 1), pag_Data(a, 2), pag_Inteiro(a, 3),
                                int(pag_Inteiro(a, 4)));
    return Barra033(pag_Texto(a, 0), pag_Valor(a, 1), pag_Data(a, 2), pag_Inteiro(a, 3));
}

void pag_Linha033(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra033(a)));
}

void pag_Barra033F(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra033(a));
}

void pag_Numero033(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Numero033(pag_Texto(a, 0), pag_Inteiro(a, 1)));
}

// ---- 104

QString pag_Barra104(const TArgumentos &a)
{
    // Argument positions differ between the banks. The amount is third here, after two texts, but
    // second for 001 and 033 and fourth for 237 and 341, so an index must not be copied from one
    // section to another.
    return Barra104(pag_Texto(a, 0), pag_Texto(a, 1), pag_Valor(a, 2), pag_Data(a, 3), pag_Inteiro(a, 4));
}

void pag_Linha104(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra104(a)));
}

void pag_Barra104F(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra104(a));
}

void pag_Numero104(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Numero104(pag_Inteiro(a, 0)));
}

QString pag_Barra104_SIGCB(const TArgumentos &a)
{
    // The default "24" is repeated in pag_Numero104_SIGCB. The two have to stay equal, or a
    // document that leaves the argument out would show a number and a barcode made for different
    // values.
    const QString carteira = pag_Opcional(a, 5) ? pag_Texto(a, 5) : QStringLiteral("24");
    return Barra104_SIGCB(pag_Texto(a, 0), pag_Texto(a, 1), pag_Valor(a, 2), pag_Data(a, 3), pag_Inteiro(a, 4),
                          carteira);
}

void pag_Linha104_SIGCB(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra104_SIGCB(a)));
}

void pag_Barra104_SIGCBF(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra104_SIGCB(a));
}

void pag_Numero104_SIGCB(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The optional argument is the second here, so it counts only when exactly two are given.
    const QString carteira = pag_Opcional(a, 1) ? pag_Texto(a, 1) : QStringLiteral("24");
    pag_Resultado(r, Numero104_SIGCB(pag_Inteiro(a, 0), carteira));
}

// ---- 237

QString pag_Barra237(const TArgumentos &a)
{
    return Barra237(pag_Texto(a, 0), pag_Texto(a, 1), pag_Texto(a, 2), pag_Valor(a, 3), pag_Data(a, 4),
                    pag_Inteiro(a, 5));
}

void pag_Linha237(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra237(a)));
}

void pag_Barra237F(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra237(a));
}

void pag_Numero237(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, Numero237(pag_Texto(a, 0), pag_Inteiro(a, 1)));
}

// ---- 341

QString pag_Barra341(const TArgumentos &a)
{
    // All seven arguments are expected; none has a default here.
    return Barra341(pag_Texto(a, 0), pag_Texto(a, 1), pag_Texto(a, 2), pag_Valor(a, 3), pag_Data(a, 4),
                    pag_Inteiro(a, 5), pag_Texto(a, 6));
}

void pag_Linha341(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, LinhaXXX(pag_Barra341(a)));
}

void pag_Barra341F(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, pag_Barra341(a));
}

void pag_Numero341(TMathParser &, const TArgumentos &a, TValor &r)
{
    // The integer comes third here, between texts, whereas Numero001, Numero033 and Numero237 take
    // it second and Numero104 takes it first.
    pag_Resultado(r, Numero341(pag_Texto(a, 0), pag_Texto(a, 1), pag_Inteiro(a, 2), pag_Texto(a, 3)));
}

// ---- Lines and barcodes back and forth

void pag_VoltaBarra(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, VoltaBarra(pag_Texto(a, 0)));
}

void pag_VoltaLinha(TMathParser &, const TArgumentos &a, TValor &r)
{
    pag_Resultado(r, VoltaLinha(pag_Texto(a, 0)));
}

} // namespace

void RegistrarFuncoesPagamentos()
{
    // The flag lets several callers ask for the registration while the names are registered only
    // once.
    static bool registradas = false;
    if (registradas)
        return;
    // Set before the first registration, so a call that arrives while the list is still being
    // worked through returns at once.
    registradas = true;
    // Published in this order: the fiscal units and the sequence numbers
    // first, then the codes.
    ParserRegFunction(QStringLiteral("UNIDADE_FISCAL"), FuncaoUnidadeFiscal);
    // Formulas find a function by the text given here. Renaming an entry breaks the formulas that
    // call it, while the C++ function behind it can be renamed freely.
    ParserRegFunction(QStringLiteral("UNIDADE_FISCAL_AC"), FuncaoUnidadeFiscalAc);
    ParserRegFunction(QStringLiteral("Pegar_Numero_Sequencia"), _Pegar_Numero_Sequencia);
    ParserRegFunction(QStringLiteral("Pegar_Numero_Sequencia_Convenio"), _Pegar_Numero_Sequencia_Convenio);
    ParserRegFunction(QStringLiteral("LinhaDigitavel"), pag_LinhaDigitavel);
    ParserRegFunction(QStringLiteral("MontarCodBarras"), pag_MontarCodBarras);
    ParserRegFunction(QStringLiteral("AnosAcordo"), pag_AnosAcordo);
    ParserRegFunction(QStringLiteral("PEGARENDERECO"), _PEGARENDERECO);
    ParserRegFunction(QStringLiteral("Digito11_001"), pag_Digito11_001);
    ParserRegFunction(QStringLiteral("Digito10_001"), pag_Digito10_001);
    ParserRegFunction(QStringLiteral("Linha001"), pag_Linha001);
    ParserRegFunction(QStringLiteral("Barra001"), pag_Barra001F);
    ParserRegFunction(QStringLiteral("Numero001"), pag_Numero001);
    ParserRegFunction(QStringLiteral("Linha033"), pag_Linha033);
    ParserRegFunction(QStringLiteral("Barra033"), pag_Barra033F);
    ParserRegFunction(QStringLiteral("Numero033"), pag_Numero033);
    ParserRegFunction(QStringLiteral("Linha104"), pag_Linha104);
    ParserRegFunction(QStringLiteral("Barra104"), pag_Barra104F);
    ParserRegFunction(QStringLiteral("Numero104"), pag_Numero104);
    ParserRegFunction(QStringLiteral("Linha104_SIGCB"), pag_Linha104_SIGCB);
    ParserRegFunction(QStringLiteral("Barra104_SIGCB"), pag_Barra104_SIGCBF);
    ParserRegFunction(QStringLiteral("Numero104_SIGCB"), pag_Numero104_SIGCB);
    ParserRegFunction(QStringLiteral("Linha237"), pag_Linha237);
    ParserRegFunction(QStringLiteral("Barra237"), pag_Barra237F);
    ParserRegFunction(QStringLiteral("Numero237"), pag_Numero237);
    ParserRegFunction(QStringLiteral("Linha341"), pag_Linha341);
    ParserRegFunction(QStringLiteral("Barra341"), pag_Barra341F);
    ParserRegFunction(QStringLiteral("Numero341"), pag_Numero341);
    // The warning in pag_Febraban quotes this name and the next one to the user, so a change here
    // has to be made in that message too.
    ParserRegFunction(QStringLiteral("BarraFebraban"), pag_BarraFebraban);
    ParserRegFunction(QStringLiteral("LinhaFebraban"), pag_LinhaFebraban);
    ParserRegFunction(QStringLiteral("VOLTABARRA"), pag_VoltaBarra);
    ParserRegFunction(QStringLiteral("VOLTALINHA"), pag_VoltaLinha);
}

// Debts are found through their link to the agreement, D012. Three debts with 2019, 2020 and 2019
// in D004 give "2019, 2020", since distinct removes the repeat and the order comes from the query.
// A carnê to which no debt is linked gives an empty text.
QString AnosAcordo(int carneAcordo)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select distinct D004 from KOLT_LDIVIDA where D012 = :CARNE order by D004"));
    consulta.Vincular(QStringLiteral("CARNE"), carneAcordo);
    consulta.Executar();
    QStringList anos;
    while (consulta.Proximo())
        anos.append(consulta.Valor(0).toString().trimmed());
    return anos.join(QStringLiteral(", "));
}
