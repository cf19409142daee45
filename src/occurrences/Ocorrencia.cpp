/*
 * Reads, inserts, updates, deletes and toggles rows of UVE_OCORRENCIAS, and checks an occurrence's
 * process against the protocol tables. The change, delete and toggle paths first load the stored
 * row into the object's fields, then decide from Editavel whether to go on. Database errors in the
 * row statements are turned into an exception for that operation, carrying a message for the
 * clerk. A false result from an insert or a change means the process check turned it down, not
 * that the database failed.
 */
#include "Ocorrencia.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Dialogos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "ParametrosOcorrencias.h"

// A stored principal of 0 means the row is its own principal: (0, 57) gives 57, while (12, 57)
// gives 12.
int PrincipalOcorrencia(int idPrincipal, int referencial)
{
    return idPrincipal != 0 ? idPrincipal : referencial;
}

// Overwrites the object's fields with the stored row. When no row has the key, the fields are
// emptied, Editavel becomes true and the result is still true, so the return value does not tell
// whether the row exists. Referencial is not touched here.
bool TOcorrencia::Pesquisar(int AReferencial)
{
    try {
        TConsulta c(AliasPadrao);
        // COALESCE turns a null principal into 0, so null and 0 both resolve to the row's own key
        // below.
        c.Preparar(QStringLiteral("SELECT PROCESSO, DATA, HISTORICO, EDITAVEL, ID_TP_OCORRENCIA, ID_OCORRENCIA,\n"
                                  "  COALESCE(ID_PRINCIPAL, 0) AS ID_PRINCIPAL, REFERENCIAL\n"
                                  "FROM UVE_OCORRENCIAS WHERE REFERENCIAL = :REFERENCIAL"));
        c.Vincular(QStringLiteral("REFERENCIAL"), AReferencial);
        c.Executar();
        const bool achou = c.Proximo();
        Processo = achou ? c.Valor(QStringLiteral("PROCESSO")).toString() : QString();
        Data = achou ? c.Valor(QStringLiteral("DATA")).toDateTime() : QDateTime();
        Historico = achou ? c.Valor(QStringLiteral("HISTORICO")).toString() : QString();
        // The column works the other way round from its name: 0 means the row may be changed, and
        // any other number locks it.
        Editavel = !achou || c.Valor(QStringLiteral("EDITAVEL")).toInt() == 0;
        IdTpOcorrencia = achou ? c.Valor(QStringLiteral("ID_TP_OCORRENCIA")).toInt() : 0;
        IdOcorrencia = achou ? c.Valor(QStringLiteral("ID_OCORRENCIA")).toInt() : 0;
        IdPrincipal = achou ? PrincipalOcorrencia(c.Valor(QStringLiteral("ID_PRINCIPAL")).toInt(), AReferencial) : 0;
    } catch (const EKoltErro &) {
        throw EPesquisaInvalid(QStringLiteral("Erro ao pesquisar a ocorrência!"));
    }
    return true;
}

// Inserts with principal 0, because the row's own key is not known until the database assigns it;
// PrincipalOcorrencia resolves the 0 when the row is read.
bool TOcorrencia::Incluir(int ARefOrigem, int AMotivo, int AIdTpOcorrencia, int AIdOcorrencia, const QString &AProc,
                          const QDateTime &AData, const QString &AHist, const QString &ATipo, bool VerificarProcesso)
{
    return Incluir(0, ARefOrigem, AMotivo, AIdTpOcorrencia, AIdOcorrencia, AProc, AData, AHist, ATipo,
                   VerificarProcesso);
}

// The process check runs only when both the object's Assunto and the caller's VerificarProcesso
// ask for it. On success only Referencial takes a new value; the other fields keep what they held
// before, so call Pesquisar to load the new row.
bool TOcorrencia::Incluir(int AIdPrincipal, int ARefOrigem, int AMotivo, int AIdTpOcorrencia, int AIdOcorrencia,
                          const QString &AProc, const QDateTime &AData, const QString &AHist, const QString &ATipo,
                          bool VerificarProcesso)
{
    if (Assunto && VerificarProcesso && !VerificarAssunto(AProc, AIdTpOcorrencia))
        return false;
    try {
        // The new key comes back from the insert itself: finding it again by
        // the time written would mix up two rows written in the same instant.
        // The last change is stamped by the server's clock in the statement
        // itself, not read beforehand in a statement of its own.
        TConsulta c(AliasPadrao);
        // The %1 receives the dialect's SQL expression for the current time. It is SQL text and
        // not a value, so it has to be spliced in and cannot be bound like the others.
        c.Preparar(QStringLiteral(
            "INSERT INTO UVE_OCORRENCIAS (ID_PRINCIPAL, REF_ORIGEM, TIPO, REF_USUARIO, DATA, ULT_ALTERACAO,\n"
            "  HISTORICO, PROCESSO, EDITAVEL, MOTIVO, ID_TP_OCORRENCIA, ID_OCORRENCIA)\n"
            "VALUES (:ID_PRINCIPAL, :REF_ORIGEM, :TIPO, :REF_USUARIO, :DATA, %1,\n"
            "  :HISTORICO, :PROCESSO, :EDITAVEL, :MOTIVO, :ID_TP_OCORRENCIA, :ID_OCORRENCIA)\n"
            "RETURNING REFERENCIAL").arg(TDialeto::DaConexao(c.Conexao()).Agora()));
        c.Vincular(QStringLiteral("ID_PRINCIPAL"), AIdPrincipal);
        c.Vincular(QStringLiteral("REF_ORIGEM"), ARefOrigem);
        c.Vincular(QStringLiteral("TIPO"), ATipo);
        c.Vincular(QStringLiteral("REF_USUARIO"), Info.Codigo_Usuario);
        c.Vincular(QStringLiteral("DATA"), AData);
        c.Vincular(QStringLiteral("HISTORICO"), AHist);
        c.Vincular(QStringLiteral("PROCESSO"), AProc);
        // An occurrence recorded with a reason is born locked: motive 3 stores EDITAVEL 1, which
        // Pesquisar reads back as Editavel false, while motive 0 stores 0 and leaves it open to
        // change.
        c.Vincular(QStringLiteral("EDITAVEL"), AMotivo != 0 ? 1 : 0);
        c.Vincular(QStringLiteral("MOTIVO"), AMotivo);
        c.Vincular(QStringLiteral("ID_TP_OCORRENCIA"), AIdTpOcorrencia);
        c.Vincular(QStringLiteral("ID_OCORRENCIA"), AIdOcorrencia);
        Referencial = c.ValorUnico().toInt();
    } catch (const EKoltErro &erro) {
        // The clerk is told why: a key already taken, a type that does not
        // exist, a value too long.
        throw EInclusaoInvalid(QStringLiteral("Erro ao incluir a ocorrência!\r\r") + erro.Mensagem());
    }
    return true;
}

// Checks the process whatever Assunto says, unlike Incluir. The lock is tested first, so the clerk
// is not asked about the protocol for a row that cannot be changed.
bool TOcorrencia::Alterar(int AReferencial, int AIdTpOcorrencia, int AIdOcorrencia, const QString &AProc,
                          const QDateTime &AData, const QString &AHist)
{
    // Needed before the test below, since Editavel would otherwise describe whichever row was
    // loaded last. It also leaves the object holding the values from before the update.
    Pesquisar(AReferencial);
    if (!Editavel)
        throw EAlteracaoInvalid(QStringLiteral("Essa ocorrência não pode ser alterada!"));
    if (!VerificarAssunto(AProc, AIdTpOcorrencia))
        return false;
    try {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("UPDATE UVE_OCORRENCIAS SET REF_USUARIO = :REF_USUARIO, DATA = :DATA,\n"
                                  "  ULT_ALTERACAO = :ULT_ALTERACAO, HISTORICO = :HISTORICO, PROCESSO = :PROCESSO,\n"
                                  "  ID_TP_OCORRENCIA = :ID_TP_OCORRENCIA, ID_OCORRENCIA = :ID_OCORRENCIA\n"
                                  "WHERE REFERENCIAL = :REFERENCIAL"));
        c.Vincular(QStringLiteral("REF_USUARIO"), Info.Codigo_Usuario);
        c.Vincular(QStringLiteral("DATA"), AData);
        c.Vincular(QStringLiteral("ULT_ALTERACAO"), ServerNow());
        c.Vincular(QStringLiteral("HISTORICO"), AHist);
        c.Vincular(QStringLiteral("PROCESSO"), AProc);
        c.Vincular(QStringLiteral("ID_TP_OCORRENCIA"), AIdTpOcorrencia);
        c.Vincular(QStringLiteral("ID_OCORRENCIA"), AIdOcorrencia);
        c.Vincular(QStringLiteral("REFERENCIAL"), AReferencial);
        c.Executar();
    } catch (const EKoltErro &) {
        throw EAlteracaoInvalid(QStringLiteral("Erro ao alterar a ocorrência!"));
    }
    return true;
}

// Loads the row first so that the lock tested is the one of the row being deleted. A locked row
// raises EDelecaoInvalid and stays in place.
bool TOcorrencia::Excluir(int AReferencial)
{
    Pesquisar(AReferencial);
    if (!Editavel)
        throw EDelecaoInvalid(QStringLiteral("Essa ocorrência não pode ser excluída!"));
    try {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("DELETE FROM UVE_OCORRENCIAS WHERE REFERENCIAL = :REFERENCIAL"));
        c.Vincular(QStringLiteral("REFERENCIAL"), AReferencial);
        c.Executar();
    } catch (const EKoltErro &) {
        throw EDelecaoInvalid(QStringLiteral("Erro ao excluir a ocorrência!"));
    }
    return true;
}

// AInativar is the value written to ATIVO, so 0 makes the row inactive and 1 makes it active
// again. AAlteracao lets the caller toggle a row even when it is locked.
bool TOcorrencia::Inativar(int AReferencial, int AInativar, bool AAlteracao)
{
    // Completes the messages to match the direction: 0 gives "inativada" and "inativar", other
    // values give "ativada" and "ativar".
    const QString prefixo = AInativar == 0 ? QStringLiteral("in") : QString();
    Pesquisar(AReferencial);
    if (!Editavel && !AAlteracao)
        throw EInativacaoInvalid(QStringLiteral("Essa ocorrência não pode ser ") + prefixo + QStringLiteral("ativada!"));
    try {
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("UPDATE UVE_OCORRENCIAS SET ATIVO = :ATIVO, ID_PRINCIPAL = :ID_PRINCIPAL\n"
                                  "WHERE REFERENCIAL = :REFERENCIAL"));
        c.Vincular(QStringLiteral("ATIVO"), AInativar);
        // Writes back the principal Pesquisar resolved, so the first toggle of row 57 stored with
        // principal 0 changes it to 57. Without the load above, another row's principal could be
        // written here.
        c.Vincular(QStringLiteral("ID_PRINCIPAL"), IdPrincipal);
        c.Vincular(QStringLiteral("REFERENCIAL"), AReferencial);
        c.Executar();
    } catch (const EKoltErro &) {
        throw EInativacaoInvalid(QStringLiteral("Erro ao ") + prefixo + QStringLiteral("ativar ocorrência!"));
    }
    return true;
}

// Passes at once when the process is registered and its subject is linked to the occurrence type.
// Otherwise, including when one of the four tables is absent, the Protocolo parameter decides: "0"
// refuses with a warning, "2" leaves it to the clerk, and other values accept silently.
bool TOcorrencia::VerificarAssunto(const QString &AProc, int Id_TP_Ocorrencia)
{
    const bool temTabelas = ExisteTabela(AliasPadrao, QStringLiteral("PRO_CADASTRO"))
                            && ExisteTabela(AliasPadrao, QStringLiteral("PRO_ASSUNTOS"))
                            && ExisteTabela(AliasPadrao, QStringLiteral("ZEQ_LINK_ASSUNTO"))
                            && ExisteTabela(AliasPadrao, QStringLiteral("ZEQ_TP_OCORRENCIA"));
    if (temTabelas) {
        // Splits at the first "/" and keeps at most four characters of the year: "12/2024" gives
        // "12" and "2024". Without a "/", the whole text is the number and the year is empty.
        const int barra = AProc.indexOf(u'/');
        const QString numero = barra < 0 ? AProc : AProc.left(barra);
        const QString ano = barra < 0 ? QString() : AProc.mid(barra + 1, 4);
        TConsulta c(AliasPadrao);
        // The condition on TP.ID_TP_OCORRENCIA discards rows where the outer joins found no match,
        // so a result needs the whole chain from process to subject to link to type.
        c.Preparar(QStringLiteral(
            "SELECT A.DESCRICAO FROM PRO_CADASTRO C\n"
            "LEFT JOIN PRO_ASSUNTOS A ON (C.ASSUNTO = A.CODIGO_ASSUNTO)\n"
            "LEFT JOIN ZEQ_LINK_ASSUNTO L ON (L.REF_ASSUNTO = A.CODIGO_ASSUNTO)\n"
            "LEFT JOIN ZEQ_TP_OCORRENCIA TP ON (TP.ID_TP_OCORRENCIA = L.REF_TP_OCORRENCIA)\n"
            "WHERE C.NUMERO_PROCESSO = :PROCESSO AND C.ANO_PROCESSO = :ANO AND TP.ID_TP_OCORRENCIA = :OCORRENCIA"));
        // The number is compared zero-padded to 10 characters, "12" becoming "0000000012"; a
        // longer one is left uncut.
        c.Vincular(QStringLiteral("PROCESSO"), numero.rightJustified(10, u'0'));
        c.Vincular(QStringLiteral("ANO"), ano);
        c.Vincular(QStringLiteral("OCORRENCIA"), Id_TP_Ocorrencia);
        c.Executar();
        // A subject with a blank description does not count as a match, so the search goes on to
        // the next row.
        while (c.Proximo())
            if (!c.Valor(0).toString().trimmed().isEmpty())
                return true;
    }
    const QString protocolo = TParametrosOcorrencias::Ler().Protocolo;
    if (protocolo == QStringLiteral("0")) {
        Dialogos().Mensagem(QStringLiteral("Atenção!!!"),
                            QStringLiteral("Ocorrência não possui Registro no Protocolo, Ocorrência Cancelada."),
                            IDialogos::TIcone::Aviso);
        return false;
    }
    if (protocolo == QStringLiteral("2"))
        return Dialogos().Pergunta(QStringLiteral("Atenção!!!"),
                                   QStringLiteral("Esta Ocorrência não possui registro no Protocolo, Prosseguir?"));
    return true;
}
