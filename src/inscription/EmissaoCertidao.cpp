/*
 * Makes and checks the control codes of certificates and keeps the record of those emitted. Input
 * is refused before the database is asked, and an empty or failed answer becomes an exception.
 * RegistrarCertidao reuses today's certificate or creates one; the Id it returns is what
 * CertidaoTemDocumento and GravarDocumentoCertidao take to look for the PDF and to store it. The
 * functions that open a TTransacao confirm it as their last database step, so an exception on the
 * way leaves it unconfirmed.
 */
#include "EmissaoCertidao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CodigoCertidao.h"
#include "DM_Geral.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "TabelasModulo.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

QString CodigoSemSeparadores(const QString &codigo)
{
    QString r = codigo;
    r.remove(QLatin1Char('.'));
    r.remove(QLatin1Char(' '));
    r.remove(QLatin1Char('_'));
    return r;
}

QString ValidarCodigoControle(const QString &inscricao, const QString &codigo)
{
    const QString atencao = QStringLiteral("Atenção!!!");
    if (inscricao.trimmed().isEmpty())
        throw ERecusa(atencao, QStringLiteral("Digite o Número da Inscrição!"));
    // Points, blanks and underscores do not count towards the limit: "123.456 789" has 11
    // characters but counts as 9. A code made only of them counts as empty.
    const QString limpo = CodigoSemSeparadores(codigo);
    if (limpo.isEmpty())
        throw ERecusa(atencao, QStringLiteral("Digite um Código de Emissão para o Número de Inscrição informado!"));
    if (limpo.size() > 15)
        throw ERecusa(atencao, QStringLiteral("O Código de Controle digitado possui mais de 15 digitos!\r\rPor favor, "
                                              "corrija o Código de Controle e clique em Validar novamente."));
    return DescryptoCertidao(inscricao.trimmed(), codigo.trimmed());
}

QString GerarCodigoControle(const TGeracaoCodigo &g, IDialogos &dialogos)
{
    const QString atencao = QStringLiteral("Atenção!!!");
    if (g.Inscricao.trimmed().isEmpty())
        throw ERecusa(atencao, QStringLiteral("Inscrição não digitada!"));
    // The clerk is asked only when a valid code exists, since && stops at the first false. An
    // empty answer therefore means the clerk said No; failures throw.
    if (ExisteCodCertidaoValida(g.Chave)
        && !dialogos.Pergunta(atencao, QStringLiteral("Esta Inscrição possui um código válido gravado. Deseja gravar outro "
                                                      "código para a mesma Inscrição?")))
        return QString();
    const QString codigo = CryptoCertidao(g.Inscricao.trimmed(), g.Modulo, g.Chave, 0, QStringLiteral("CN")).trimmed();
    if (codigo.isEmpty())
        throw ERecusa(atencao, QStringLiteral("Erro ao gerar o Código de Controle!"));
    if (!GravaCodCertidao(codigo, g.Sigla, g.Modulo, g.Chave, g.TipoEmissao))
        throw ERecusa(atencao, QStringLiteral("Erro ao gravar Código de Controle!"));
    return codigo;
}

int ChaveInscricaoCertidao(int sistema, const QString &inscricao, bool inativas)
{
    const QString valor = inscricao.trimmed();
    if (sistema == 3) {
        // Nine digits at most keep toInt within range, as 999999999 fits an int and a ten-digit
        // number may not. Other input gives 0, the mark for no key.
        static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,9}$"));
        return digitos.match(valor).hasMatch() ? valor.toInt() : 0;
    }
    // The register, its identifying column and its key come from the
    // module's link record.
    if (sistema != 1 && sistema != 2)
        return 0;
    const TDicInfo dic = DicCamposLink(sistema == 1 ? QStringLiteral("IPTU") : QStringLiteral("PONF"));
    // Table and column names cannot be bound, so they come from the link record through arg, while
    // the typed inscription goes in only as :V. Without a matching row max gives null, which toInt
    // reads as 0.
    QString sql = QStringLiteral("select max(%1) from %2 where %3 = :V")
                      .arg(dic.Campo_Principal_Link, dic.Tabela_Principal, dic.Campo_Ident);
    if (sistema == 2 && !inativas)
        sql += QStringLiteral(" and (%1 = 'S')").arg(dic.Ativo);
    return ValorUnicoSQL(AliasPadrao, sql, {{QStringLiteral("V"), valor}}).toInt();
}

TCertidaoEmitida RegistrarCertidao(int referencia, const QString &sigla, int tipoEmissao, const QString &modulo,
                                   int usuario)
{
    TCertidaoEmitida r;
    TConsulta tipo(AliasPadrao);
    tipo.Preparar(QStringLiteral("select DT.REFERENCIAL, DT.REEMISSAO, DT.DIAS_VALIDADE from UVE_DOCUMENTOS_TIPO DT "
                                 "where DT.DESCRICAO like :PREFIXO order by DT.REFERENCIAL"));
    // The blank before % ends the type code: "CP %" matches "CP - ..." but not "CPN - ...".
    // EscaparLike is applied to the code alone, so this % stays a wildcard.
    tipo.Vincular(QStringLiteral("PREFIXO"), EscaparLike(sigla.trimmed().toUpper()) + QStringLiteral(" %"));
    tipo.Executar();
    // When several document types match the prefix, the one with the lowest REFERENCIAL decides.
    // When none matches, reuse is skipped and a new certificate is recorded.
    if (tipo.Proximo() && tipo.Valor(1).toInt() == 0 && tipo.Valor(2).toInt() != -1) {
        TConsulta anterior(AliasPadrao);
        anterior.Preparar(QStringLiteral(
            "select E.REFERENCIAL, E.COD_CERTIDAO from UVE_DOCUMENTOS_EMISSAO E where E.REF_ORIGEM = :ORIGEM "
            "and E.TIPO = :TIPO and E.MODULO = :MODULO and E.REF_DOCUMENTO_TIPO = :DOCUMENTO "
            "and E.COD_CERTIDAO is not null and E.COD_CERTIDAO <> '' and E.DATA >= :HOJE "
            "order by E.DATA desc, E.REFERENCIAL desc"));
        anterior.Vincular(QStringLiteral("ORIGEM"), referencia);
        anterior.Vincular(QStringLiteral("TIPO"), tipoEmissao);
        anterior.Vincular(QStringLiteral("MODULO"), modulo);
        anterior.Vincular(QStringLiteral("DOCUMENTO"), tipo.Valor(0).toInt());
        anterior.Vincular(QStringLiteral("HOJE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        anterior.Executar();
        if (anterior.Proximo()) {
            r.Id = anterior.Valor(0).toInt();
            r.Codigo = anterior.Valor(1).toString().trimmed();
            r.Reaproveitada = true;
            // Leaves before the transaction opens, as a reuse writes nothing.
            return r;
        }
    }
    // ADE_CRYPT is called through a select yet records the certificate, so the read needs a
    // transaction and has to be confirmed.
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select CODIGO, REFCERTIDAO from ADE_CRYPT(:REFERENCIA, :TIPO, :EMISSAO, :MODULO, "
                                     ":USUARIO, '')"));
    consulta.Vincular(QStringLiteral("REFERENCIA"), referencia);
    consulta.Vincular(QStringLiteral("TIPO"), sigla.trimmed().toUpper());
    consulta.Vincular(QStringLiteral("EMISSAO"), tipoEmissao);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    consulta.Vincular(QStringLiteral("USUARIO"), usuario);
    consulta.Executar();
    if (!consulta.Proximo())
        throw EKoltErro(QStringLiteral("ERRO AO GRAVAR"));
    r.Codigo = consulta.Valor(0).toString().trimmed();
    r.Id = consulta.Valor(1).toInt();
    transacao.Confirmar();
    return r;
}

QString SiglaCertidaoDoLayout(const QString &parametros, const QString &siglaDoTipo)
{
    const int posicao = parametros.indexOf(QStringLiteral("TipoRel="));
    if (posicao < 0)
        return siglaDoTipo;
    bool ok = false;
    // Skips the eight characters of "TipoRel=" and reads at most two: "TipoRel=12" gives 12. The
    // trim lets a one-digit id followed by a line break parse as well.
    const int id = parametros.mid(posicao + 8, 2).trimmed().toInt(&ok);
    if (!ok)
        return siglaDoTipo;
    const QString descricao = ValorUnicoSQL(AliasPadrao,
                                            QStringLiteral("select DESCRICAO from UVE_DOCUMENTOS_TIPO where REFERENCIAL = :ID"),
                                            {{QStringLiteral("ID"), id}})
                                  .toString();
    if (descricao.isEmpty())
        return siglaDoTipo;
    // "CN - Certidão Negativa" gives "CN"; a description without "-" comes back whole.
    return descricao.section(QLatin1Char('-'), 0, 0).trimmed();
}

bool CertidaoTemDocumento(int id)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(1) from UVE_DOCUMENTOS_EMISSAO where REFERENCIAL = :ID "
                                        "and DOCUMENTO is not null"),
                         {{QStringLiteral("ID"), id}})
               .toInt()
        > 0;
}

// Replaces a PDF already stored, so a caller that must keep the first one has to ask
// CertidaoTemDocumento beforehand.
void GravarDocumentoCertidao(int id, const QByteArray &pdf)
{
    TTransacao transacao(AliasPadrao);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("update UVE_DOCUMENTOS_EMISSAO set DOCUMENTO = :DOCUMENTO where REFERENCIAL = :ID"));
    consulta.Vincular(QStringLiteral("DOCUMENTO"), pdf);
    consulta.Vincular(QStringLiteral("ID"), id);
    consulta.ExecutarUmaLinha();
    transacao.Confirmar();
}
