#include "DadosCNPJ.h"

#include <QStringList>

namespace {

// The line after the one equal to the label; empty when there is none.
QString dadoscnpj_Valor(const QStringList &linhas, const QString &rotulo)
{
    const qsizetype posicao = linhas.indexOf(rotulo);
    if (posicao < 0 || posicao + 1 >= linhas.size())
        return QString();
    return linhas.at(posicao + 1).trimmed();
}

QString dadoscnpj_Digitos(const QString &texto)
{
    QString digitos;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    return digitos;
}

} // namespace

void PreencherDadosCNPJ(const QString &textoPagina, TSelTPContribuinte &dados)
{
    QString texto = textoPagina;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList linhas = texto.split(u'\n');

    dados.NomeEmpresa = dadoscnpj_Valor(linhas, QStringLiteral("NOME EMPRESARIAL "));
    dados.NomeFantasia = dadoscnpj_Valor(linhas, QStringLiteral("TÍTULO DO ESTABELECIMENTO (NOME DE FANTASIA) "));
    if (dados.NomeFantasia.contains(QStringLiteral("**")))
        dados.NomeFantasia.clear();
    dados.Telefone = dadoscnpj_Valor(linhas, QStringLiteral("TELEFONE "));
    dados.Email = dadoscnpj_Valor(linhas, QStringLiteral("ENDEREÇO ELETRÔNICO "));
    dados.Endereco = dadoscnpj_Valor(linhas, QStringLiteral("LOGRADOURO "));
    dados.Numero = dadoscnpj_Valor(linhas, QStringLiteral("NÚMERO "));
    dados.CEP = dadoscnpj_Digitos(dadoscnpj_Valor(linhas, QStringLiteral("CEP ")));
    dados.Bairro = dadoscnpj_Valor(linhas, QStringLiteral("BAIRRO/DISTRITO "));
    dados.Municipio = dadoscnpj_Valor(linhas, QStringLiteral("MUNICÍPIO "));
    dados.UF = dadoscnpj_Valor(linhas, QStringLiteral("UF "));
    dados.DataInscricao = dadoscnpj_Valor(
        linhas, QStringLiteral("COMPROVANTE DE INSCRIÇÃO E DE SITUAÇÃO CADASTRAL DATA DE ABERTURA "));
}
