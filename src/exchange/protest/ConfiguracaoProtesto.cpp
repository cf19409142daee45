/*
 * Converts the protest configuration between the struct its page edits and one stored module
 * parameter, a text of thirteen values joined by "|". The stored text carries no item names, so
 * the order of Itens() and the order in ValorParametroProtesto must stay the same. Saving declares
 * the parameter, builds the text with the password encrypted and writes it. Reading goes through
 * TParametrosProtesto, fills in defaults for blank letters and decrypts the password.
 */
#include "ConfiguracaoProtesto.h"

#include "Criptografia.h"
#include "Excecoes.h"
#include "LoteExecucao.h"
#include "Parametros.h"

#include <QStringList>

namespace configuracao_protesto {

const QString Modulo = QStringLiteral("KOLT");
const QString Codigo = QStringLiteral("PROTESTO");

// One line per item: code, caption, type and size. The password's size is
// that of its encrypted text.
QString Itens()
{
    // An item's place here is the place of its value in the stored text: PORTADOR is sixth here
    // and sixth in ValorParametroProtesto. A new item needs its value added there at the same
    // position.
    return QStringList{QStringLiteral("APRESEN|Apresentante|C|3"),
                       QStringLiteral("MUNICIP|Município|N"),
                       QStringLiteral("BANCO|Banco|N"),
                       QStringLiteral("CONTA|Conta|C|10"),
                       QStringLiteral("EXECUCAO|Adicionar dívidas em execução|L"),
                       QStringLiteral("PORTADOR|Declaração do Portador|C|1"),
                       QStringLiteral("ACEITE|Letra do aceite|C|1"),
                       QStringLiteral("LAYCDA|Layout de CDA|N"),
                       QStringLiteral("LAYGUIA|Layout de Guia|N"),
                       QStringLiteral("GERARARQ|Gerar arquivos de CDA e Guia|L"),
                       QStringLiteral("FORMATAQ|Formato de arquivo|C|5"),
                       QStringLiteral("USERXML|Usuário do webservice|C|20"),
                       QStringLiteral("SENHAXML|Senha do webservice|C|120")}
        .join(QStringLiteral("\r\n"));
}

QString Logico(bool valor)
{
    return valor ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace configuracao_protesto

void DeclararParametroProtesto()
{
    using namespace configuracao_protesto;
    // The long text holds starting values in item order. Presenter, municipality and bank start at
    // "0", and both layouts at -1, which GerarAnexos takes as no layout.
    NovoParametro(Modulo, Codigo, QStringLiteral("Configurações do Protesto de dívidas"), QStringLiteral("V"), 200, 0,
                  QStringLiteral("0|0|0||False|C|N|-1|-1|False||"), QStringLiteral("S"), QString(), QString(),
                  Itens(), QString());
    ReconfiguraParametro(Modulo, Codigo, {QStringLiteral("ITEMS")}, {Itens()});
}

TConfiguracaoProtesto LerConfiguracaoProtesto()
{
    using namespace configuracao_protesto;
    const TParametrosProtesto p = TParametrosProtesto::Ler();
    TConfiguracaoProtesto c;
    // Read apart from p, because the page has its own default presenter.
    c.Apresentante = ParametroValor(QStringLiteral("PROTESTO.APRESEN"), Modulo, TParametrosProtesto::ApresentanteDaPagina)
                         .toString()
                         .trimmed();
    c.Municipio = p.Municipio;
    c.Banco = p.Banco;
    c.Conta = p.Conta;
    c.Execucao = p.Execucao;
    c.Portador = p.Portador.isEmpty() ? QStringLiteral("C") : p.Portador;
    c.Aceite = p.Aceite.isEmpty() ? QStringLiteral("N") : p.Aceite;
    c.LayoutCDA = p.LayoutCDA;
    c.LayoutGuia = p.LayoutGuia;
    c.GerarArquivos = p.GerarArquivos;
    c.Formato = p.Formato;
    c.Usuario = p.UsuarioWebService;
    // An unreadable password must not keep the page from opening: the field is left empty and the
    // reason goes to AvisoSenha. Exceptions other than ESegredo pass to the caller.
    try {
        c.Senha = DescriptografarSenha(p.SenhaWebService);
    } catch (const ESegredo &erro) {
        c.Senha.clear();
        c.AvisoSenha = QStringLiteral("A senha do webservice do protesto (parâmetro PROTESTO.SENHAXML) não pôde ser "
                                      "lida: %1 Digite-a novamente.")
                           .arg(erro.Mensagem());
    }
    return c;
}

QString ValorParametroProtesto(const TConfiguracaoProtesto &c)
{
    using namespace configuracao_protesto;
    // Other letters, a blank and lower case included, are stored as "N".
    const QString aceite = c.Aceite == QStringLiteral("S") || c.Aceite == QStringLiteral("B") ? c.Aceite
                                                                                               : QStringLiteral("N");
    // Each value is forced into its item's size: presenter "ab" becomes "AB0", municipality 1234
    // becomes "0001234" and -5 becomes "0000000". A layout of 0 is stored as -1. The password is
    // cut to 20 characters before encryption, since cutting the encrypted text would make it
    // undecipherable.
    return QStringList{c.Apresentante.trimmed().toUpper().left(3).leftJustified(3, u'0'),
                       QString::number(qBound(0, c.Municipio, 9999999)).rightJustified(7, u'0'),
                       QString::number(c.Banco),
                       c.Conta.left(10),
                       Logico(c.Execucao),
                       c.Portador.trimmed().isEmpty() ? QStringLiteral("C") : c.Portador.trimmed().left(1),
                       aceite,
                       QString::number(c.LayoutCDA > 0 ? c.LayoutCDA : -1),
                       QString::number(c.LayoutGuia > 0 ? c.LayoutGuia : -1),
                       Logico(c.GerarArquivos),
                       c.Formato == QStringLiteral("XML") ? QStringLiteral("XML") : QStringLiteral("TXT"),
                       c.Usuario.left(20),
                       CriptografarSenha(c.Senha.left(20))}
        .join(u'|');
}

void SalvarConfiguracaoProtesto(const TConfiguracaoProtesto &configuracao)
{
    using namespace configuracao_protesto;
    DeclararParametroProtesto();
    if (!ParametroGrava(Modulo, Codigo, ValorParametroProtesto(configuracao)))
        throw EKoltErro(QStringLiteral("Não foi possível gravar a configuração do protesto."));
}
