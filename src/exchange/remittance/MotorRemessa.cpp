/*
 * Prepares a formula evaluator for one remittance layout and checks the names and expressions
 * typed into it. Preparation empties the evaluator, registers the functions, gives the variables
 * their starting values, finds the prefix of the data source and then adds the dictionary and
 * detail fields under their prefixes. The formula functions receive only the parser, so a registry
 * shared by the engines leads from it back to the engine that holds the keys and output lines. The
 * checks rely on the variables left by that preparation, and they declare new temporary names in
 * the same evaluator as they go.
 */
#include "MotorRemessa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "FontesRemessa.h"
#include "FuncoesBiblioteca.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "VariaveisFormula.h"
#include "VetorFormulas.h"

#include <QDate>
#include <QHash>
#include <QLibrary>

namespace {

// The engines by their parser, for the remittance functions.
QHash<const TMathParser *, TMotorRemessa *> &motor_Registro()
{
    // Built on first use and shared by the engines; an entry lasts from its engine's constructor
    // to its destructor.
    static QHash<const TMathParser *, TMotorRemessa *> registro;
    return registro;
}

// Lets a formula function reach its engine's state. A parser that belongs to no engine is refused
// here, so the callers can use the reference without testing it.
TMotorRemessa &motor_Do(const TMathParser &parser)
{
    TMotorRemessa *motor = TMotorRemessa::DoAvaliador(parser);
    if (!motor)
        throw EKoltErro(QStringLiteral("Função de arquivo remessa fora de um lay-out."));
    return *motor;
}

// Stores a key only when trimming takes nothing off it: "12" is appended and gives true, " 12" is
// left out and gives false. Repeated keys are appended again, not merged.
void motor_GravarChave(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado)
{
    const QString texto = argumentos[0].ParaTexto();
    const bool aceita = texto.size() == texto.trimmed().size();
    if (aceita)
        motor_Do(parser).Chaves().append(texto);
    resultado = TValor::Booleano(aceita);
}

// Gives the zero-based index of the first key equal to the text, ignoring case, or -1 when there
// is none. After "ab" and "CD" are stored, "cd" gives 1. Since 0 is a valid find, a formula must
// test against -1, not for zero.
void motor_LerChave(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado)
{
    if (argumentos.Quantidade() != 1) {
        resultado = TValor::Inteiro(-1);
        return;
    }
    const QString texto = argumentos[0].ParaTexto();
    const QStringList &chaves = motor_Do(parser).Chaves();
    for (int i = 0; i < chaves.size(); ++i) {
        if (chaves.at(i).compare(texto, Qt::CaseInsensitive) == 0) {
            resultado = TValor::Inteiro(i);
            return;
        }
    }
    resultado = TValor::Inteiro(-1);
}

// Turns a formula's value into an index that is sure to exist in the output. With three lines, 0
// to 2 pass and 3 is refused; with no lines yet, every position is refused. The const_cast is
// there only to read the size, and nothing is changed through it.
int motor_PosicaoSaida(const TMotorRemessa &motor, const TValor &valor)
{
    const int posicao = valor.ParaInteiro();
    if (posicao < 0 || posicao >= const_cast<TMotorRemessa &>(motor).Saida().size())
        throw EKoltErro(QStringLiteral("Linha %1 não existe no arquivo remessa.").arg(posicao));
    return posicao;
}

void motor_GravarRemessa(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado)
{
    TMotorRemessa &motor = motor_Do(parser);
    const QString texto = argumentos[0].ParaTexto();
    if (argumentos.Quantidade() < 2)
        throw EKoltErro(QStringLiteral("GravarRemessa requer o texto e a posição."));
    // Position 0 means append, so a replacement addresses the lines from index 1 on, and that line
    // must already exist.
    if (argumentos[1].ParaInteiro() == 0)
        motor.Saida().append(texto);
    else
        motor.Saida()[motor_PosicaoSaida(motor, argumentos[1])] = texto;
    // Reached only once the text is stored: a refused position throws before the engine is marked.
    // Reading a line does not mark it.
    motor.MarcarSaidaUsada();
    resultado = TValor::Booleano(true);
}

void motor_LerRemessa(TMathParser &parser, const TArgumentos &argumentos, TValor &resultado)
{
    TMotorRemessa &motor = motor_Do(parser);
    resultado = TValor::Texto(motor.Saida().at(motor_PosicaoSaida(motor, argumentos[0])));
}

// Date fields start with a real date, 1 January 2000, so that their variables hold a date value
// before any record is read.
TValor motor_DataPadrao()
{
    return TValor::Data(DataParaNumero(QDate(2000, 1, 1)));
}

const QString motor_Atencao = QStringLiteral("Atenção!!!");

} // namespace

// These names become variables with the prefix CA_ when the fields are declared. A name added here
// starts as the number 0 there, unless it meets one of that method's tests for dates or texts.
const QStringList &CamposDetalheRemessa()
{
    static const QStringList campos = {
        QStringLiteral("REFERENCIAL"), QStringLiteral("REFERENCIAL_DADOS"), QStringLiteral("VENCIMENTO"),
        QStringLiteral("TOTAL"), QStringLiteral("COMPETENCIA"), QStringLiteral("PAGTO"), QStringLiteral("TRIBUTO"),
        QStringLiteral("AVISO"), QStringLiteral("VLR_PAGO"), QStringLiteral("TIPO_CARNE"),
        QStringLiteral("COMPETENCIA_BASE"), QStringLiteral("REFERENCIAL_1"), QStringLiteral("REFERENCIAL_CARNE"),
        QStringLiteral("VENCIMENTO_1"), QStringLiteral("DATA_PAGTO"), QStringLiteral("VALOR"),
        QStringLiteral("VLR_PAGO_1"), QStringLiteral("STATUS_1"), QStringLiteral("DATA_CONTABIL"),
        QStringLiteral("PARCELA"), QStringLiteral("STATUS"), QStringLiteral("DESCONTO")};
    return campos;
}

// The registry keeps the address of this object's own evaluator, so the engine must stay where it
// was built: a copy would carry an evaluator that the registry does not know.
TMotorRemessa::TMotorRemessa()
{
    FAvaliador.SetVarCompile(vcAlways);
    motor_Registro().insert(&FAvaliador, this);
}

TMotorRemessa::~TMotorRemessa()
{
    motor_Registro().remove(&FAvaliador);
}

TMotorRemessa *TMotorRemessa::DoAvaliador(const TMathParser &parser)
{
    return motor_Registro().value(&parser, nullptr);
}

// The order matters. The rules step clears the evaluator's variables, so it must come before any
// field is declared, and the prefix must be found before the dictionary fields are named with it.
void TMotorRemessa::Preparar(const TLayoutRemessa &layout, const QList<TItemRemessa> &itens)
{
    PrepararRegras(layout, itens);
    Busca_Sigla(layout);
    Variaveis_Dicionario(layout);
}

void TMotorRemessa::PrepararRegras(const TLayoutRemessa &layout, const QList<TItemRemessa> &itens)
{
    // Drops what an earlier layout left, keys and output lines included, so that one engine can be
    // prepared again.
    FAvaliador.ClearVars();
    FAvaliador.ClearFuncs();
    FListaDeFun.clear();
    FChaves.clear();
    FSaida.clear();
    FSaidaUsada = false;

    RegistrarFuncoes(BibliotecaFuncoesAberta().get(), &FAvaliador, 0, QStringLiteral("C"), &FListaDeFun);
    FAvaliador.RegisterUserFunction(QStringLiteral("LerChave"), motor_LerChave);
    FAvaliador.RegisterUserFunction(QStringLiteral("GravarChave"), motor_GravarChave);
    FAvaliador.RegisterUserFunction(QStringLiteral("LerRemessa"), motor_LerRemessa);
    FAvaliador.RegisterUserFunction(QStringLiteral("GravarRemessa"), motor_GravarRemessa);

    VariaveisInternas(Info.Modulo, 0, FAvaliador);
    VariaveisSistema(Info.Modulo, Info.Competencia, FAvaliador);
    VariaveisEstaticas(Info.Modulo, Info.Competencia, FAvaliador);

    // Temporary names used as results, the parameters' first and then the steps', get the value 0
    // so that they already exist when a formula mentions them before any step has assigned them.
    for (const bool parametros : {true, false})
        for (const TItemRemessa &item : itens)
            if (item.Parametro == parametros && EhTemporaria(item.Resulta))
                FAvaliador.SetVar(item.Resulta.trimmed(), TValor::Inteiro(0));

    // The next sequence number: a layout whose last one was 41 runs as 42, and one never generated
    // runs as 1. It is only computed here; the layout itself is not changed.
    FNSA = InteiroOuZero(layout.NSA) + 1;
    FAvaliador.SetVar(QStringLiteral("NSA"), TValor::Inteiro(FNSA));
    FAvaliador.SetVar(QStringLiteral("__Modulo"), TValor::Texto(Info.Modulo));
    FAvaliador.SetVar(QStringLiteral("__CodFormula"), TValor::Inteiro(0));
    FAvaliador.SetVar(QStringLiteral("__AliasPadrao"), TValor::Texto(AliasPadrao));
    FAvaliador.SetVar(QStringLiteral("__Competencia"), TValor::Texto(Info.Competencia));
    FAvaliador.SetVar(QStringLiteral("__Suplementar"), TValor::Inteiro(Info.Suplementar));
    // Set after the temporaries, so that the output line starts as empty text and not as the 0 a
    // step's result may have received above.
    FAvaliador.SetVar(QStringLiteral("T_Saida"), TValor::Texto(QString()));
}

void TMotorRemessa::Busca_Sigla(const TLayoutRemessa &layout)
{
    // Finds the prefix for the source's field variables, trying the source's own rule kind first
    // and then kinds 1 to 5 until one gives a letter.
    const TFonteRemessa fonte = FonteRemessa(layout.TipoArquivo);
    FModuloDicionario = fonte.ModuloDicionario;
    FSigla = Regras(Info.Modulo, fonte.TabelaDados, fonte.TipoRegra, srLetra);
    // The catalogue names no letter under the data source's kind: the
    // table's letter under the module's other kinds, so that the data set
    // has a name the engine accepts and the same one the fields use.
    for (int tipo = 1; FSigla.isEmpty() && tipo <= 5; ++tipo)
        FSigla = Regras(Info.Modulo, fonte.TabelaDados, tipo, srLetra);
}

void TMotorRemessa::Variaveis_Dicionario(const TLayoutRemessa &)
{
    FCampos.clear();
    if (!FModuloDicionario.isEmpty()) {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("SELECT NOME_CAMPO, TIPO FROM UVE_DICIONARIO_DADOS\n"
                                  "WHERE (MODULO = :MODULO)\n"
                                  "ORDER BY NOME_CAMPO"));
        c.Vincular(QStringLiteral("MODULO"), FModuloDicionario);
        c.Executar();
        while (c.Proximo()) {
            const QString campo = c.Valor(0).toString().trimmed();
            const QString tipo = c.Valor(1).toString().trimmed().toUpper();
            // The list keeps the bare column name, while the variable carries the prefix: with the
            // prefix A, a column NOME is listed as NOME and declared as A_NOME. A column of a type
            // not tested below is listed but gets no variable.
            FCampos.append(campo);
            const QString nome = FSigla + u'_' + campo;
            if (tipo == QLatin1String("C"))
                FAvaliador.SetVar(nome, TValor::Texto(QString()));
            else if (tipo == QLatin1String("D"))
                FAvaliador.SetVar(nome, motor_DataPadrao());
            else if (tipo == QLatin1String("L") || tipo == QLatin1String("S"))
                FAvaliador.SetVar(nome, TValor::Texto(QStringLiteral("N")));
            else if (tipo == QLatin1String("N"))
                FAvaliador.SetVar(nome, TValor::Inteiro(0));
        }
    }
    // The starting value fixes the kind of each field, chosen by its name. CA_VENCIMENTO_1 starts
    // as a date and CA_COMPETENCIA_BASE as empty text, both by their first letters; CA_STATUS_1 is
    // text while CA_STATUS is the number 0. The prefix is fixed and does not depend on the one
    // found for the data source.
    for (const QString &campo : CamposDetalheRemessa()) {
        const QString nome = QStringLiteral("CA_") + campo;
        if (campo == QLatin1String("TRIBUTO") || campo.startsWith(QLatin1String("VENCIMENTO")) || campo == QLatin1String("PAGTO")
            || campo == QLatin1String("DATA_PAGTO") || campo == QLatin1String("DATA_CONTABIL"))
            FAvaliador.SetVar(nome, motor_DataPadrao());
        else if (campo.startsWith(QLatin1String("COMPETENCIA")) || campo == QLatin1String("AVISO") || campo == QLatin1String("STATUS_1"))
            FAvaliador.SetVar(nome, TValor::Texto(QString()));
        else
            FAvaliador.SetVar(nome, TValor::Inteiro(0));
    }
    FAvaliador.SetVar(QStringLiteral("CHAVE_REFERENCIAL"), TValor::Inteiro(0));
    FAvaliador.SetVar(QStringLiteral("CHAVE_CHAVE"), TValor::Texto(QString()));
}

// A name is known when the evaluator holds a value for it, which is why declaring a name also
// assigns one.
bool TMotorRemessa::Conhece(const QString &nome) const
{
    return !FAvaliador.GetVar(nome).EhVazio();
}

bool TMotorRemessa::CampoValido(const QString &nome) const
{
    return FCampos.contains(nome);
}

// Only names starting with T_, in either case, may be created by typing them; others are refused
// with the caller's message and focus field. The text "V" is a placeholder that makes the name
// known to later checks.
void TMotorRemessa::DeclararNome(const QString &nome, const QString &campoFoco, const QString &mensagemInvalido)
{
    if (!nome.left(2).toUpper().startsWith(QLatin1String("T_")))
        throw ERecusaRemessa(campoFoco, mensagemInvalido);
    FAvaliador.SetVar(nome, TValor::Texto(QStringLiteral("V")));
}

// Trims the name in the item itself, so the caller goes on with the cleaned name. An unknown name
// is declared on the spot if it may be temporary; a known one must not be a dictionary column. The
// step number holds a parameter's size, and zero is accepted.
void TMotorRemessa::VerificarParametro(TItemRemessa &item)
{
    if (item.Resulta.isEmpty())
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O nome da variável deve ser preenchido."));
    if (item.Resulta == QLatin1String("T_Saida"))
        throw ERecusaRemessa(QStringLiteral("RESULTA"),
                             QStringLiteral("Esta variável é exclusiva para gravar o arquivo de remessa."));
    item.Resulta = item.Resulta.trimmed();
    if (item.Resulta.startsWith(u':'))
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O parâmetro não aceita label."));
    if (!Conhece(item.Resulta))
        DeclararNome(item.Resulta, QStringLiteral("RESULTA"), QStringLiteral("O nome dado à variável não é válido."));
    else if (CampoValido(item.Resulta))
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O nome dado à variável não pode ser um campo."));
    if (item.Passo < 0)
        throw ERecusaRemessa(QStringLiteral("PASSO"), QStringLiteral("O tamanho deve ser maior ou igual a zero."));
}

// The caller finds out whether the step number or label is repeated; this method only turns the
// answers into refusals. A label skips the variable checks, and an empty result is allowed.
void TMotorRemessa::VerificarPasso(TItemRemessa &item, bool passoRepetido, bool labelRepetido)
{
    if (passoRepetido)
        throw ERecusaRemessa(QStringLiteral("PASSO"), QStringLiteral("Este passo já foi cadastrado."));
    if (item.Passo < 0)
        throw ERecusaRemessa(QStringLiteral("PASSO"), QStringLiteral("O passo deve ser maior ou igual a zero."));
    item.Resulta = item.Resulta.trimmed();
    if (!item.EhLabel()) {
        if (!item.Resulta.isEmpty() && !Conhece(item.Resulta))
            DeclararNome(item.Resulta, QStringLiteral("RESULTA"), QStringLiteral("O resultado não é uma variável válida."));
        else if (!item.Resulta.isEmpty() && CampoValido(item.Resulta))
            throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O resultado não pode ser um campo."));
    } else if (labelRepetido) {
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("Este label já existe."));
    }
    // Compiled after the result name is declared, so an expression may use the variable it
    // assigns, as in a running total. A compile error comes back as a refusal that puts the focus
    // on the expression.
    if (!item.Expressao.isEmpty()) {
        try {
            FAvaliador.Compile(item.Expressao);
        } catch (const EKoltErro &erro) {
            throw ERecusaRemessa(QStringLiteral("EXPRESSAO"), erro.Mensagem());
        }
    }
    // Derived again at each check, whatever the item held before: a result of T_Saida in any case
    // marks the step that gives the line's text.
    item.Tipo = item.Resulta.toUpper() == QLatin1String("T_SAIDA") ? 1 : 0;
}

// Applies the parameter's name rules to a name typed on its own, with no item to change. The
// caller must use the returned name, which is trimmed, and not the typed one.
QString TMotorRemessa::VerificarNovaVariavel(const QString &digitado, const QString &resultaAtual)
{
    if (digitado == resultaAtual)
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("Esta variavel já existe."));
    if (digitado.isEmpty())
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O nome da variável deve ser preenchido."));
    if (digitado == QLatin1String("T_Saida"))
        throw ERecusaRemessa(QStringLiteral("RESULTA"),
                             QStringLiteral("Esta variável é exclusiva para gravar o arquivo de remessa."));
    const QString nome = digitado.trimmed();
    if (nome.startsWith(u':'))
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O parâmetro não aceita label."));
    if (!Conhece(nome))
        DeclararNome(nome, QStringLiteral("RESULTA"), QStringLiteral("O nome dado à variável não é válido."));
    else if (CampoValido(nome))
        throw ERecusaRemessa(QStringLiteral("RESULTA"), QStringLiteral("O nome dado à variável não pode ser um campo."));
    return nome;
}

// Rewrites prefixed field names into the arrow form: with the prefix CA, "ca_valor + t_ca_x"
// becomes "CA->VALOR + T_CA_X". The whole text comes back in upper case, even when the prefix is
// empty and nothing is replaced.
QString Troca_Sigla(const QString &expressao, const QString &sigla)
{
    const QString texto = expressao.toUpper();
    const QString marca = sigla.toUpper() + u'_';
    if (sigla.isEmpty())
        return texto;
    QString resultado;
    // Each replacement adds one character, "->" for "_", so the spare room covers eight of them
    // before the string has to grow.
    resultado.reserve(texto.size() + 8);
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype achado = texto.indexOf(marca, inicio);
        if (achado < 0) {
            resultado += QStringView(texto).mid(inicio);
            return resultado;
        }
        resultado += QStringView(texto).mid(inicio, achado - inicio);
        const QChar antes = achado > inicio ? texto.at(achado - 1) : QChar();
        // A letter or underscore just before the match means it is the tail of a longer name, like
        // the CA_ inside T_CA_X, and it is copied unchanged.
        const bool continuaNome = achado > inicio && ((antes >= u'A' && antes <= u'Z') || antes == u'_');
        resultado += continuaNome ? marca : sigla.toUpper() + QStringLiteral("->");
        // Moves past the match whether or not it was replaced, so the search always advances and
        // the loop ends.
        inicio = achado + marca.size();
    }
}
