/*
 * Records issued certificates and asks the database about their validation codes. GravaCodCertidao
 * is the way in for writing: certidao_Gravar takes the server's time, the next number and the
 * document type, and inserts the row in one transaction. ExisteCodCertidaoValida later reads DATA
 * and DIAS_VALIDADE from that table against the same server clock, so a station's own clock has no
 * part in the validity.
 */
#include "CodigoCertidao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "DocumentosEmitidos.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Info.h"
#include "Parametros.h"

#include <QDateTime>

namespace {

// The server's clock as a wall-clock time, as DATA is written.
QDateTime certidao_Agora()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TDialeto::DaConexao(consulta.Conexao()).SelectSemTabela(
        TDialeto::DaConexao(consulta.Conexao()).Agora() + QStringLiteral(" as AGORA")));
    return consulta.ValorUnico().toDateTime();
}

// The year's next number, drawn under the numbering's lock inside the unit
// that inserts it: a second station issuing a certificate at the same
// moment waits for this unit and then reads the number written here. The
// year is the server's, four digits, never outside text.
int certidao_ProximoNumero(int ano)
{
    // ANO is compared as quoted text, the form in which certidao_Gravar binds it.
    return ProximoNumeroMacroTravado(AliasPadrao, QStringLiteral("UVE_DOCUMENTOS_EMISSAO"),
                                     QStringLiteral("NUMERO"), QStringLiteral("ANO = '%1'").arg(ano));
}

qint64 certidao_ProximoReferencial()
{
    TConsulta consulta(AliasPadrao);
    // In Firebird a generator step is not undone by a rollback, so a refused insert can leave a
    // gap in REFERENCIAL.
    consulta.Preparar(TDialeto::DaConexao(consulta.Conexao())
                          .SelectSemTabela(QStringLiteral("$$gen_id(UVE_DOCUMENTOS_EMISSAO_GN, 1)$$ as ID")));
    return consulta.ValorUnico().toLongLong();
}

int certidao_DiasValidade()
{
    bool ok = false;
    const int dias = ParametroValor(QStringLiteral("DIASCERT"), Info.Modulo, QStringLiteral("30")).toInt(&ok);
    // Text that is not a whole number, such as "abc", also gives 30; "45" gives 45.
    return ok ? dias : 30;
}

void certidao_Gravar(const QString &Codigo, const QString &TipoCertidao, const QString &xModulo, int RefDiv,
                     int tipoEmissao)
{
    TTransacao transacao(AliasPadrao);
    // Read once, so DATA, ANO and the year that NUMERO counts in come from the same instant, even
    // at the turn of the year.
    const QDateTime agora = certidao_Agora();
    const int anoServidor = agora.date().year();
    const QString ano = QString::number(anoServidor);
    TConsulta insercao(AliasPadrao);
    insercao.Preparar(QStringLiteral(
        "insert into UVE_DOCUMENTOS_EMISSAO (REFERENCIAL, REF_ORIGEM, TIPO, NUMERO, ANO, DATA, USUARIO, MODULO, "
        "COD_CERTIDAO, DIAS_VALIDADE, REF_DOCUMENTO_TIPO) values (:REFERENCIAL, :REF_ORIGEM, :TIPO, :NUMERO, :ANO, "
        ":DATA, :USUARIO, :MODULO, :COD_CERTIDAO, :DIAS_VALIDADE, :REF_DOCUMENTO_TIPO)"));
    insercao.Vincular(QStringLiteral("REFERENCIAL"), certidao_ProximoReferencial());
    insercao.Vincular(QStringLiteral("REF_ORIGEM"), RefDiv);
    insercao.Vincular(QStringLiteral("TIPO"), tipoEmissao);
    insercao.Vincular(QStringLiteral("NUMERO"), certidao_ProximoNumero(anoServidor));
    insercao.Vincular(QStringLiteral("ANO"), ano);
    insercao.Vincular(QStringLiteral("DATA"), agora);
    insercao.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    insercao.Vincular(QStringLiteral("MODULO"), xModulo);
    insercao.Vincular(QStringLiteral("COD_CERTIDAO"), Codigo);
    insercao.Vincular(QStringLiteral("DIAS_VALIDADE"), certidao_DiasValidade());
    insercao.Vincular(QStringLiteral("REF_DOCUMENTO_TIPO"), RetornaRefTipoDocEmissao(TipoCertidao));
    insercao.ExecutarUmaLinha();
    // Reached only when the insert raised nothing; the number and the row that uses it belong to
    // this same unit.
    transacao.Confirmar();
}

} // namespace

QString CryptoCertidao(const QString &InscDiv, const QString &aModuloUsado, int aRefOrigem, int,
                       const QString &ATipoDocumento)
{
    int refCertidao = 0;
    return GerarCodigoValidacao(ATipoDocumento, InscDiv, aRefOrigem, 0, refCertidao, aModuloUsado);
}

QString DescryptoCertidao(const QString &InscDiv, const QString &codigo)
{
    TConsulta consulta(AliasPadrao);
    // The casts give both parameters a declared type of at most 20 characters.
    consulta.Preparar(QStringLiteral("select * from DESCRYPTOSTR(cast(:CODIGO as varchar(20)), "
                                     "cast(:INSCRICAO as varchar(20)))"));
    consulta.Vincular(QStringLiteral("CODIGO"), codigo);
    consulta.Vincular(QStringLiteral("INSCRICAO"), InscDiv);
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toString() : QString();
}

bool ExisteCodCertidaoValida(int RefDiv)
{
    if (RefDiv <= 0)
        return false;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select DATA, DIAS_VALIDADE from UVE_DOCUMENTOS_EMISSAO "
                                     "where REF_ORIGEM = :REF_ORIGEM and COD_CERTIDAO is not null "
                                     "and COD_CERTIDAO <> '-'"));
    consulta.Vincular(QStringLiteral("REF_ORIGEM"), RefDiv);
    consulta.Executar();
    // Read once before the loop, so each row is measured against the same moment.
    const QDateTime agora = certidao_Agora();
    while (consulta.Proximo()) {
        const QDateTime emissao = consulta.Valor(0).toDateTime();
        // A certificate issued on 10 March at 14:00 with 30 days counts until 9 April at 14:00,
        // that instant included. A row with a null DATA is passed over, and null days count as 0.
        if (emissao.isValid() && emissao.addDays(consulta.Valor(1).toInt()) >= agora)
            return true;
    }
    return false;
}

bool GravaCodCertidao(const QString &Codigo, const QString &TipoCertidao, const QString &xModulo, int RefDiv,
                      int tipoEmissao)
{
    try {
        certidao_Gravar(Codigo, TipoCertidao, xModulo, RefDiv, tipoEmissao);
        return true;
    } catch (const EKoltErro &) {
        // Only EKoltErro becomes false; another kind of exception goes on to the caller.
        return false;
    }
}

int RetornaRefTipoDocEmissao(const QString &TipoCertidao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select REFERENCIAL, DESCRICAO from UVE_DOCUMENTOS_TIPO order by REFERENCIAL"));
    consulta.Executar();
    const QString sigla = TipoCertidao.trimmed();
    while (consulta.Proximo()) {
        // A description starting "CN " matches "CN", while "CPN" does not match "CP" because the
        // whole three-character prefix is compared. The order by REFERENCIAL makes the lowest
        // reference win when two descriptions match.
        if (consulta.Valor(1).toString().left(3).trimmed() == sigla)
            return consulta.Valor(0).toInt();
    }
    return -1;
}
