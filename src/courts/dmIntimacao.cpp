/*
 * Stores the court's subpoenas and the changes made to them, most with a history row. A new one is
 * looked up by its act number, inserted under a named lock together with its first history entry,
 * and only then completed with its documents, outside that transaction. Later changes set their
 * own parameters on the shared script and hand over to ExecutarComHistorico, which runs the
 * statement and the history insert as one unit. Because the script object and its parameters are
 * shared by the methods, values must be set before the statement that uses them runs.
 */
#include "dmIntimacao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "TJSPIntimacao.h"
#include "TJSPWebService.h"
#include "TravaNomeada.h"

#include <QDateTime>
#include <QDebug>

namespace {
namespace dmintimacao {

// The statements of the script, in their positions. InserirHistorico takes
// the server's clock from the dialect (%1).
const char *const comandos[][2] = {
    {"AtribuirProcurador",
     "UPDATE KOLT_INTIMACAO SET ID_PROCURADOR = :ID_PROCURADOR WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"SalvarDocumentosIntimacao",
     "UPDATE KOLT_INTIMACAO SET DOC_CIENCIA = :DOC_CIENCIA, ZIP_DOCUMENTOS = :ZIP_DOCUMENTOS "
     "WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"AtualizarIntimacao",
     "UPDATE KOLT_INTIMACAO SET ST_INTIMACAO = :ST_INTIMACAO, DS_MOVIMENTACAO = :DS_MOVIMENTACAO, "
     "DS_COMPLEMENTO = :DS_COMPLEMENTO, DT_MOVIMENTACAO = :DT_MOVIMENTACAO, DT_INTIMACAO = :DT_INTIMACAO, "
     "DIAS_PRAZO = :DIAS_PRAZO WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"AtualizarIDPeticionamento",
     "UPDATE KOLT_INTIMACAO SET ID_PETICIONAMENTO = :ID_PETICIONAMENTO WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"ArquivarIntimacao",
     "UPDATE KOLT_INTIMACAO SET ST_INTIMACAO = :ST_INTIMACAO, ID_MOTIVO_ARQUIVAMENTO = :ID_MOTIVO_ARQUIVAMENTO, "
     "MOTIVO_ARQUIVAMENTO = :MOTIVO_ARQUIVAMENTO WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"InserirHistorico",
     "INSERT INTO KOLT_INTIMACAO_HISTORICO (ID_INTIMACAO, ID_USUARIO, DS_HISTORICO, DT_HISTORICO, ST_HISTORICO, "
     "OBSERVACAO) VALUES (:ID_INTIMACAO, :ID_USUARIO, :DS_HISTORICO, %1, :ST_HISTORICO, :OBSERVACAO)"},
    {"EditarPrazo", "UPDATE KOLT_INTIMACAO SET DIAS_PRAZO = :PRAZO WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"VincularCNJOriginal",
     "UPDATE KOLT_INTIMACAO SET CNJ_ORIGINAL = :CNJ_ORIGINAL WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"SalvarDescricaoExtra",
     "UPDATE KOLT_INTIMACAO SET ID_DESCRICAO_EXTRA = :ID_DESCRICAO WHERE ID_INTIMACAO = :ID_INTIMACAO"},
    {"SalvarObsExtra", "UPDATE KOLT_INTIMACAO SET OBS_EXTRA = :OBS_EXTRA WHERE ID_INTIMACAO = :ID_INTIMACAO"},
};

// One value answers two questions: no row gives null, a row without DOC_CIENCIA gives 1 and a row
// with it gives 0. ZIP_DOCUMENTS plays no part, so a missing ZIP alone doesn't cause another
// download.
const QString sqlLocalizar = QStringLiteral(
    "SELECT CASE WHEN DOC_CIENCIA IS NULL THEN 1 ELSE 0 END FROM KOLT_INTIMACAO "
    "WHERE ID_INTIMACAO > 0 AND ID_INTIMACAO = :ID_INTIMACAO");

// The new subpoena, unless a row of that act exists: its execution is the
// first electronic one of that CNJ number; %1 its attorney, %2 to %6 the
// texts as the dialect binds them for their columns.
const QString sqlInserir = QStringLiteral(
    "INSERT INTO KOLT_INTIMACAO (ID_INTIMACAO, ID_ATO, ID_EXECUCAO, NR_PROCESSO, ST_INTIMACAO, ID_PROCURADOR, "
    "ID_TIPO_ATO, ID_FORO, ID_VARA, ID_CLASSE, ID_ASSUNTO, ID_MOVIMENTACAO, DS_FORO, DS_VARA, DS_CLASSE, "
    "DS_ASSUNTO, DT_DISPONIBILIZACAO) "
    "SELECT CAST(:ID_INTIMACAO AS INTEGER), CAST(:ID_INTIMACAO AS INTEGER), "
    "(SELECT E.ID_EXECUCAO FROM KOLT_EXECUCAO E WHERE E.ID_EXECUCAO > 0 AND E.PROCESSO_CNJ = %2 "
    "   AND E.ELETRONICO = 1 ORDER BY E.ID_EXECUCAO $$rows(1)$$), "
    "%2, 0, %1, CAST(:ID_TIPO_ATO AS INTEGER), CAST(:ID_FORO AS INTEGER), CAST(:ID_VARA AS INTEGER), "
    "CAST(:ID_CLASSE AS INTEGER), CAST(:ID_ASSUNTO AS INTEGER), CAST(:ID_MOVIMENTACAO AS INTEGER), "
    "%3, %4, %5, %6, CAST(:DT_DISPONIBILIZACAO AS TIMESTAMP) "
    "FROM ROJ_SEQUENCIA SS LEFT JOIN KOLT_INTIMACAO GI ON (GI.ID_INTIMACAO = CAST(:ID_INTIMACAO AS INTEGER)) "
    "WHERE SS.ID_SEQUENCIA = 1 AND GI.ID_INTIMACAO IS NULL");

// The active attorney of the most recently made available subpoena of an
// execution with the same CNJ number (%1).
const QString sqlProcuradorAnterior = QStringLiteral(
    "(SELECT I.ID_PROCURADOR FROM KOLT_INTIMACAO I "
    "JOIN KOLT_EXECUCAO E ON (E.ID_EXECUCAO = I.ID_EXECUCAO) "
    "JOIN KOLT_PROCURADORES P ON (P.ID_PROCURADOR = I.ID_PROCURADOR) "
    "WHERE E.PROCESSO_CNJ = %1 AND P.ATIVO = 'S' "
    "ORDER BY I.DT_DISPONIBILIZACAO DESC NULLS LAST, I.ID_INTIMACAO DESC $$rows(1)$$)");

// Held by the unit that stores a new subpoena.
const QString travaIntimacoes = QStringLiteral("KOLT_INTIMACAO");

const QString historicoSincronizada = QStringLiteral("Sincronizada do Tribunal de Justiça");

// A court code: "-1" when the court sent none, or a text that is no
// integer.
int Codigo(const QString &texto)
{
    // toInt also gives 0 when it fails, so the flag is what keeps a real code 0 apart from a
    // missing one.
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    return ok ? codigo : -1;
}

// A court date "yyyy-mm-dd"; null when the text gives no date after the
// date-time number 0.
QVariant Data(const QString &texto)
{
    const QDateTime data = StrDateToDateTime(texto, QStringLiteral("yyyy/mm/dd"), QLatin1Char('-'), QLatin1Char(':'));
    if (!data.isValid() || DataHoraParaNumero(data) <= 0)
        return QVariant(QMetaType::fromType<QDateTime>());
    return data;
}

// The null carries the integer type, and the caller decides when it applies; the value is then
// ignored.
QVariant Inteiro(int valor, bool nulo)
{
    return nulo ? QVariant(QMetaType::fromType<int>()) : QVariant(valor);
}

// Empty content has to become null, not an empty blob: sqlLocalizar tests DOC_CIENCIA for null to
// find the subpoenas whose documents are still to be fetched.
QVariant Bytes(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(bytes);
}

} // namespace dmintimacao
} // namespace

TdmIntimacao::TdmIntimacao(const QString &conexao)
    : FConexao(conexao.isEmpty() ? AliasPadrao : conexao)
    , scrIntimacao(FConexao)
{
    const QString agora = TDialeto::DaConexao(FConexao).Agora();
    // Positions follow the order of the table and must match the TComando values used with
    // Executar. Only InserirHistorico contains %1; replace() leaves the others as they are.
    for (const auto &comando : dmintimacao::comandos)
        scrIntimacao.AdicionarComando(QString::fromLatin1(comando[0]),
                                      QString::fromLatin1(comando[1]).replace(QStringLiteral("%1"), agora));
}

void TdmIntimacao::Definir(const QString &parametro, const QVariant &valor)
{
    scrIntimacao.DefinirParametro(parametro, valor);
}

void TdmIntimacao::Executar(TComando comando)
{
    ExecStatement(scrIntimacao, comando);
}

int TdmIntimacao::SalvarIntimacao(TTJSPWebService &webService, TTJSPIntimacao &intimacao, bool seguirAnterior,
                                  bool simulacao)
{
    const int ato = intimacao.cdAto;
    // 0 tells the caller that nothing was stored; an act number of 0 or less ends here, before any
    // query. Otherwise the act number itself is the id of the row.
    if (ato <= 0)
        return 0;
    const TLocalizada localizada = LocalizarIntimacao(ato);
    if (localizada.Existe) {
        // A known subpoena is not updated; it only gets another attempt at its documents if an
        // earlier one left it without them. A simulation skips the downloads here and below, but a
        // new row is still inserted.
        if (localizada.SemDocumentos && !simulacao)
            BaixarDocumentos(webService, intimacao);
        return ato;
    }
    // False also covers a row that another workstation stored between the lookup and the insert.
    // The result is then 0 and the documents are not fetched in this call.
    if (!InserirIntimacao(intimacao, seguirAnterior))
        return 0;
    if (!simulacao)
        BaixarDocumentos(webService, intimacao);
    return ato;
}

TdmIntimacao::TLocalizada TdmIntimacao::LocalizarIntimacao(int ato)
{
    TConsulta qryLocalizarIntimacao(FConexao);
    qryLocalizarIntimacao.Preparar(dmintimacao::sqlLocalizar);
    qryLocalizarIntimacao.Vincular(QStringLiteral("ID_INTIMACAO"), ato);
    const QVariant semDocumentos = qryLocalizarIntimacao.ValorUnico();
    TLocalizada localizada;
    // Existence must be read from the null before the conversion: InteiroOuZero alone couldn't
    // tell a missing row from one that has its documents.
    localizada.Existe = !ValorNulo(semDocumentos);
    localizada.SemDocumentos = InteiroOuZero(semDocumentos) == 1;
    return localizada;
}

// Two workstations that store the same act at once both find no row: the
// unit takes the subpoenas' lock first, so the second one waits for the
// first one's unit and then finds the row, storing nothing. (Should a row
// of that act come in without the lock, the key refuses the second one
// just the same.)
bool TdmIntimacao::InserirIntimacao(const TTJSPIntimacao &intimacao, bool seguirAnterior)
{
    using namespace dmintimacao;
    const TDialeto dialeto = TDialeto::DaConexao(FConexao);
    const QString processo = dialeto.TextoVinculado(QStringLiteral(":NR_PROCESSO"), 25);
    // The attorney is a piece of SQL, not a bound value: either the subquery on earlier subpoenas
    // of the same CNJ number or a null. The null is cast because it stands in a select list, where
    // a bare NULL has no type of its own.
    const QString procurador =
        seguirAnterior ? sqlProcuradorAnterior.arg(processo) : QStringLiteral("CAST(NULL AS INTEGER)");
    // All six texts go into one arg call, which fills the placeholders in a single pass. %2 occurs
    // twice, for the execution lookup and for the stored number, and both refer to the same
    // :NR_PROCESSO parameter, as does the attorney's subquery when it is used.
    const QString sql = sqlInserir.arg(procurador, processo, dialeto.TextoVinculado(QStringLiteral(":DS_FORO"), 100),
                                       dialeto.TextoVinculado(QStringLiteral(":DS_VARA"), 100),
                                       dialeto.TextoVinculado(QStringLiteral(":DS_CLASSE"), 100),
                                       dialeto.TextoVinculado(QStringLiteral(":DS_ASSUNTO"), 250));
    try {
        TTransacao transacao(FConexao);
        // Taken inside the unit and before the insert. The insert's own check for an existing row
        // is what decides; the lock makes a second workstation run that check after the first has
        // finished.
        TravarNome(FConexao, travaIntimacoes);
        {
            TConsulta qrySalvarIntimacao(FConexao);
            qrySalvarIntimacao.Preparar(sql);
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_INTIMACAO"), intimacao.cdAto);
            // This one value is stored as NR_PROCESSO and also compared with PROCESSO_CNJ to find
            // the execution, so a change in its form affects both.
            qrySalvarIntimacao.Vincular(QStringLiteral("NR_PROCESSO"), Digitos(intimacao.nuProcesso));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_TIPO_ATO"), Codigo(intimacao.cdTipoAto()));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_FORO"), Codigo(intimacao.cdForo()));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_VARA"), Codigo(intimacao.cdVara()));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_CLASSE"), Codigo(intimacao.cdClasse()));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_ASSUNTO"), Codigo(intimacao.cdAssunto()));
            qrySalvarIntimacao.Vincular(QStringLiteral("ID_MOVIMENTACAO"), Codigo(intimacao.cdMovimentacao()));
            qrySalvarIntimacao.Vincular(QStringLiteral("DS_FORO"), intimacao.nmForo);
            qrySalvarIntimacao.Vincular(QStringLiteral("DS_VARA"), intimacao.nmVara);
            qrySalvarIntimacao.Vincular(QStringLiteral("DS_CLASSE"), intimacao.deClasse);
            qrySalvarIntimacao.Vincular(QStringLiteral("DS_ASSUNTO"), intimacao.deAssunto);
            qrySalvarIntimacao.Vincular(QStringLiteral("DT_DISPONIBILIZACAO"), Data(intimacao.dtDisponibilizacao));
            qrySalvarIntimacao.Executar();
            // The insert selects from a one-row source and yields nothing when the act is already
            // there. Leaving at this point skips both the history entry and the confirmation, so
            // an existing subpoena doesn't get a second "synchronised" entry.
            if (qrySalvarIntimacao.LinhasAfetadas() <= 0)
                return false;
        }
        // In the same unit as the insert, so a subpoena isn't confirmed without its first history
        // entry.
        SalvarHistorico(intimacao.cdAto, historicoSincronizada, hiSincronizacao);
        transacao.Confirmar();
        return true;
    } catch (const EBancoDados &erro) {
        // A duplicate key means the act is already stored, the same outcome as no affected rows.
        // Other database errors go on to the caller.
        if (erro.Tipo() != EBancoDados::TTipo::Duplicado)
            throw;
        return false;
    }
}

// Outside any unit: the court may take its time, and the row is already
// there for the other workstations. A court that fails leaves the row
// without documents for the next synchronisation.
void TdmIntimacao::BaixarDocumentos(TTJSPWebService &webService, TTJSPIntimacao &intimacao)
{
    try {
        // A false answer leaves the row untouched, so a DOC_CIENCIA that is null stays null and
        // the next synchronisation tries again.
        if (!webService.IntimacaoCompleta(intimacao, intimacao.cdAto))
            return;
    } catch (const EAbortado &) {
        // An abort is passed on rather than logged as a failure of the court, so it also ends the
        // caller's work; this handler has to stay ahead of the general one.
        throw;
    } catch (const EKoltErro &erro) {
        qWarning().noquote() << QStringLiteral("Documentos da intimação %1 não obtidos:").arg(intimacao.cdAto)
                             << erro.Mensagem();
        return;
    }
    using namespace dmintimacao;
    // Opened only now that the court has answered, so no transaction stays open during the
    // download.
    TTransacao transacao(FConexao);
    Definir(QStringLiteral("ID_INTIMACAO"), intimacao.cdAto);
    // Either document may be absent, which is a null pointer here; it is stored as null through
    // Bytes. If only the ZIP came, DOC_CIENCIA stays null and the subpoena is fetched again next
    // time.
    Definir(QStringLiteral("DOC_CIENCIA"), Bytes(intimacao.CienciaPDF ? *intimacao.CienciaPDF : QByteArray()));
    Definir(QStringLiteral("ZIP_DOCUMENTOS"),
            Bytes(intimacao.DocumentosZIP ? intimacao.DocumentosZIP->Salvar() : QByteArray()));
    Executar(cmdSalvarDocumentosIntimacao);
    transacao.Confirmar();
}

// Unlike the other changes, this one opens no unit and writes no history itself. On failure the
// message goes into erro and the result is false; on success erro is left as it was.
bool TdmIntimacao::SalvarCiencia(const TTJSPIntimacao &intimacao, int id, int status, QString &erro)
{
    using namespace dmintimacao;
    try {
        bool numero = false;
        const int dias = intimacao.nuDiasPrazo.trimmed().toInt(&numero);
        Definir(QStringLiteral("ID_INTIMACAO"), id);
        Definir(QStringLiteral("ST_INTIMACAO"), status);
        Definir(QStringLiteral("DS_MOVIMENTACAO"), intimacao.deMovimentacao);
        Definir(QStringLiteral("DS_COMPLEMENTO"), intimacao.deComplemento);
        Definir(QStringLiteral("DT_MOVIMENTACAO"), Data(intimacao.dtMovimentacao));
        Definir(QStringLiteral("DT_INTIMACAO"), Data(intimacao.dtIntimacao));
        // A deadline that isn't a whole number is stored as 0 days: " 15 " gives 15, while an
        // empty text or "15 dias" gives 0.
        Definir(QStringLiteral("DIAS_PRAZO"), numero ? dias : 0);
        Executar(cmdAtualizarIntimacao);
        return true;
    } catch (const EKoltErro &falha) {
        // A lost connection isn't a failure of this one subpoena, so it is thrown on instead of
        // being reported through erro.
        if (ConexaoPerdida(falha))
            throw;
        erro = falha.Mensagem();
        return false;
    }
}

// Opens no unit of its own: InserirIntimacao and ExecutarComHistorico call it inside theirs, so
// that the entry stands or falls with the change it describes. It sets all five parameters of the
// insert, ID_INTIMACAO included, so nothing left from an earlier statement gets into the row.
void TdmIntimacao::SalvarHistorico(int id, const QString &texto, int tipo, const QString &observacao)
{
    Definir(QStringLiteral("ID_INTIMACAO"), id);
    Definir(QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario);
    Definir(QStringLiteral("DS_HISTORICO"), texto);
    Definir(QStringLiteral("ST_HISTORICO"), tipo);
    Definir(QStringLiteral("OBSERVACAO"), TextoOuNulo(observacao));
    Executar(cmdInserirHistorico);
}

// The caller sets the parameters particular to the statement first; only the id is set here. If
// the statement or the history insert throws, the confirmation is not reached and the error goes
// to the caller.
void TdmIntimacao::ExecutarComHistorico(TComando comando, int id, const QString &texto, int tipo,
                                        const QString &observacao)
{
    TTransacao transacao(FConexao);
    Definir(QStringLiteral("ID_INTIMACAO"), id);
    Executar(comando);
    SalvarHistorico(id, texto, tipo, observacao);
    transacao.Confirmar();
}

bool TdmIntimacao::AtribuirProcurador(int id, int procurador, const QString &nomeAnterior, const QString &nomeNovo,
                                      const QString &observacao)
{
    // An attorney of 0 or less removes the assignment by storing null.
    Definir(QStringLiteral("ID_PROCURADOR"), dmintimacao::Inteiro(procurador, procurador <= 0));
    // Both names go into one arg call, so a "%2" inside the first name stays plain text. Without
    // an earlier attorney the entry names just the new one.
    const QString texto = nomeAnterior.isEmpty()
                              ? QStringLiteral("Atribuída para [%1]").arg(nomeNovo)
                              : QStringLiteral("Atribuída de [%1] para [%2]").arg(nomeAnterior, nomeNovo);
    ExecutarComHistorico(cmdAtribuirProcurador, id, texto, hiAtribuicao, observacao);
    return true;
}

void TdmIntimacao::ArquivarIntimacao(int id, const QString &motivo, const QString &descricaoMotivo,
                                     const QString &observacao)
{
    // With an observation, its text goes into the row as typed and into the history behind the
    // reason: reason "Duplicada" and text "ver autos" give "[Duplicada] ver autos". With a blank
    // one the history gets no observation, and so no reason description either.
    const bool observada = !observacao.trimmed().isEmpty();
    Definir(QStringLiteral("ST_INTIMACAO"), stArquivada);
    Definir(QStringLiteral("ID_MOTIVO_ARQUIVAMENTO"), TextoOuNulo(motivo));
    Definir(QStringLiteral("MOTIVO_ARQUIVAMENTO"), observada ? QVariant(observacao) : TextoOuNulo(QString()));
    ExecutarComHistorico(cmdArquivarIntimacao, id, QStringLiteral("Arquivamento"), hiArquivamento,
                         observada ? QStringLiteral("[%1] %2").arg(descricaoMotivo, observacao) : QString());
}

// The old deadline serves only the history text and isn't compared with the row. The parameter
// here is PRAZO, not the DIAS_PRAZO that SalvarCiencia sets.
void TdmIntimacao::EditarPrazo(int id, int atual, int novo)
{
    Definir(QStringLiteral("PRAZO"), novo);
    ExecutarComHistorico(cmdEditarPrazo, id, QStringLiteral("Prazo alterado de [%1] para [%2] dias").arg(atual).arg(novo),
                         hiEdicaoPrazo);
}

bool TdmIntimacao::VincularResposta(int id, int peticionamento)
{
    // One method links and unlinks: a positive id is stored and logged as "Criação", while 0 or
    // less stores null and logs "Exclusão". True is the only result; failures arrive as
    // exceptions.
    const bool vincula = peticionamento > 0;
    Definir(QStringLiteral("ID_PETICIONAMENTO"), dmintimacao::Inteiro(peticionamento, !vincula));
    ExecutarComHistorico(cmdAtualizarIDPeticionamento, id,
                         QStringLiteral("%1 de resposta à intimação")
                             .arg(vincula ? QStringLiteral("Criação") : QStringLiteral("Exclusão")),
                         hiResposta);
    return true;
}

bool TdmIntimacao::VincularCNJOriginal(int id, const QString &cnj)
{
    Definir(QStringLiteral("CNJ_ORIGINAL"), TextoOuNulo(cnj));
    ExecutarComHistorico(cmdVincularCNJOriginal, id, QStringLiteral("Vinculado ao CNJ Original %1").arg(cnj),
                         hiCNJOriginal);
    return true;
}

// Only the key is stored in the subpoena; the title and the description just make up the history
// text, as "title: description".
void TdmIntimacao::SalvarDescricaoExtra(int id, const QString &chave, const QString &titulo,
                                        const QString &descricao)
{
    Definir(QStringLiteral("ID_DESCRICAO"), TextoOuNulo(chave));
    ExecutarComHistorico(cmdSalvarDescricaoExtra, id, titulo + QStringLiteral(": ") + descricao, hiDescricaoExtra);
}

void TdmIntimacao::EditarObsExtra(int id, const QString &texto)
{
    // Runs its own unit instead of ExecutarComHistorico because this change leaves no history
    // entry.
    TTransacao transacao(FConexao);
    Definir(QStringLiteral("ID_INTIMACAO"), id);
    Definir(QStringLiteral("OBS_EXTRA"), TextoOuNulo(texto));
    Executar(cmdSalvarObsExtra);
    transacao.Confirmar();
}
