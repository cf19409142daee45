/*
 * Checks values given to system parameters and registers a fixed set of general ones for a module.
 * CheckValParametro applies rules tied to particular parameter codes and answers with an error
 * text, empty when the value is accepted; for a formula code it relies on ConfereCodForm, which
 * queries the database under the current module. ValidarParametro instead evaluates an expression
 * supplied by the caller. CriarParametros_Geral walks a constant table.
 */
#include "RegrasParametro.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Info.h"
#include "MathParser.h"
#include "Parametros.h"
#include "Valor.h"


namespace {

// A formula of the agreements kind (the kinds of UVE_FORMULAS_DE_CALCULO).
constexpr int regpar_TipoAcordos = 1;

struct TParametroGeral {
    const char *Codigo;
    const char *Tipo;
    int Tamanho;
    const char *Valor;
    const char *Descricao;
    const char *Itens;
};

const TParametroGeral regpar_Gerais[] = {
    {"EMLAYPAD", "N", 0, "0", "Layout de E-mail Padrão", ""},
    {"EMSVRPAD", "N", 0, "0", "Servidor de E-mail Padrão", ""},
    {"HABTHUMB", "L", 1, "S", "Habilita Thumbnails no Preview do Relatório.", ""},
    {"IMPTOTPG", "L", 1, "N", "Imprimir total de páginas nos relatórios", ""},
    {"HABETTPG", "L", 1, "N", "Habilita a exibição do Total de Páginas dos Relatórios.", ""},
    {"POSMARCA", "B", 1, "4", "Qual alinhamento da marca Korvane.",
     "Superior Esquerda;Superior Direita;Superior Centralizado;Inferior Esquerda;Inferior Direita;"
     "Inferior Centralizado"},
};

} // namespace

bool ConfereCodForm(const QString &codigo)
{
    bool ok = false;
    // Text that is empty, not a whole number or too large for an int fails here, before the
    // database is queried.
    const int numero = codigo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select TIPO from UVE_FORMULAS_DE_CALCULO where CODIGO = :CODIGO and MODULO = :MODULO"));
    consulta.Vincular(QStringLiteral("CODIGO"), numero);
    consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    const QVariant tipo = consulta.ValorUnico();
    // The null test covers both a code with no row in this module and a row whose TIPO is null.
    return !tipo.isNull() && tipo.toInt() == regpar_TipoAcordos;
}

QString CheckValParametro(const QString &parametro, const QString &valor)
{
    const QString codigo = parametro.trimmed().toUpper();
    if (codigo == QStringLiteral("FORMACOR")) {
        // "0" is accepted without a lookup, so it needs no matching formula.
        if (valor.trimmed() != QStringLiteral("0") && !ConfereCodForm(valor))
            return QStringLiteral("Código Inválido para uma Fórmula de Acordo de Execução");
    } else if (codigo == QStringLiteral("DIASCERT")) {
        if (valor.trimmed() == QStringLiteral("0"))
            return QStringLiteral("O Valor do parâmetro deve ser maior que 0!");
    }
    return QString();
}

bool ValidarParametro(TMathParser &parser, const QString &validacao, const QString &valor, const QString &tipo)
{
    // A blank expression accepts every value and leaves the parser untouched.
    if (validacao.trimmed().isEmpty())
        return true;
    // The text stays as the variable when a numeric type's value does not convert.
    TValor variavel = TValor::Texto(valor);
    if (tipo.startsWith(u'N', Qt::CaseInsensitive)) {
        // The number edit writes no thousands separators: a comma can only
        // be the decimal separator.
        bool ok = false;
        // "1,5" becomes 1.5, but "1.234,5" turns into "1.234.5", fails to convert and reaches the
        // expression as text.
        const double numero = QString(valor).replace(u',', u'.').trimmed().toDouble(&ok);
        if (ok)
            variavel = TValor::Numero(numero);
    }
    parser.SetVarCompile(vcSome);
    parser.SetVar(QStringLiteral("Variavel"), variavel);
    return parser.Exec(validacao).ParaBooleano();
}

void CriarParametros_Geral(const QString &modulo)
{
    // The table's accented texts are narrow literals, hence the decoding from UTF-8; a new row is
    // registered with no change here.
    for (const TParametroGeral &p : regpar_Gerais) {
        NovoParametro(modulo, QString::fromUtf8(p.Codigo), QString::fromUtf8(p.Descricao), QString::fromUtf8(p.Tipo),
                      p.Tamanho, 0, QString::fromUtf8(p.Valor), QStringLiteral("S"), QString(), QString(),
                      QString::fromUtf8(p.Itens), QString());
    }
}
