/*
 * Creates the tables of the execution events and fills them for the processes with a pending
 * petition. CriarEventosExecucao makes the type table and its rows, then the tables that refer to
 * it; PreencherEventosExecucao needs all of these in place. The filling takes each pending process
 * through the block functions, which look for origins in the database and hand what they find to
 * one shared TGravadorEventos. That recorder alone inserts events, and it passes over those
 * already recorded, so a repeated fill does not double them.
 */
#include "PassosKOLT.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "FuncoesTexto.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>

#include <optional>

// Step 9.107: the execution events. Each event says that something
// happened to a process (it was paid, a debt left it, an agreement was
// made) and waits for the petition that tells the court.
//
// The events of the processes whose petition waits to be sent are found
// here, in the program, by the same statements on both servers: which
// origin counts is a chain of small questions per process, easier to follow
// in C++ than in two server-side languages.

namespace {

// The occurrence subjects of a process's administrative payment, and of
// their reversals.
constexpr int eventos_QuitacaoProcesso = 139;
constexpr int eventos_ReversaoProcesso = 140;
// This pair is tried in eventos_ProcessoQuitado after the agreement and the guide, while the pair
// 139 and 140 is tried before them. Both give an event of type 3.
constexpr int eventos_QuitacaoDividas = 215;
constexpr int eventos_ReversaoDividas = 216;

// Carne and RetornoForum stay QVariant so that a null can be told from a value: without a carnê
// the agreement lookups are left out, and without a return date the default date is used.
struct TProcessoPendente {
    int Id = 0;
    int Status = 0;
    QVariant Carne;
    QVariant RetornoForum;
};

// One event to insert: its type, its origin row and when it happened.
struct TEventoExecucao {
    int Tipo = 0;
    int Origem = 0;
    QDateTime Data;
};

// Stands in for a date the origin lacks, because KOLT_EVENTOS.DT_EVENTO is NOT NULL. It lies
// before any real petition, so an event dated with it can join whichever petition is the latest.
QDateTime eventos_DataPadrao()
{
    return QDateTime(QDate(1899, 12, 31), QTime(0, 0));
}

// Event types with ST_EVENTO_TIPO other than 1 are left out, and TGravadorEventos then drops their
// events without an error.
QSet<int> eventos_TiposAtivos()
{
    QSet<int> tipos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("SELECT ID_EVENTO_TIPO FROM KOLT_EVENTOS_TIPOS WHERE ST_EVENTO_TIPO = 1"));
    consulta.Executar();
    while (consulta.Proximo())
        tipos.insert(consulta.Valor(0).toInt());
    return tipos;
}

// A process qualifies through a petition with ST_PETICIONAMENTO 0 and ST_ENVIO 1. EXISTS gives the
// process once even when several petitions qualify, where a join would repeat it. The rows are
// copied to a list, so this query is finished before the first event is written.
QList<TProcessoPendente> eventos_ProcessosPendentes()
{
    QList<TProcessoPendente> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "SELECT E.ID_EXECUCAO, E.STATUS, E.ID_CARNE, E.DT_RETORNO_FORUM FROM KOLT_EXECUCAO E "
        "WHERE EXISTS (SELECT 1 FROM KOLT_PETICIONAMENTO P WHERE P.ID_EXECUCAO = E.ID_EXECUCAO "
        "AND P.ID_PETICIONAMENTO > 0 AND P.ST_PETICIONAMENTO = 0 AND P.ST_ENVIO = 1) "
        "ORDER BY E.ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2), consulta.Valor(3)});
    return processos;
}

// An event found by a query of two columns (origin, date); none when the
// query gives no row.
std::optional<TEventoExecucao> eventos_Buscar(int tipo, const QString &sql, const QVariantMap &valores)
{
    // The keys of valores are the placeholder names without the colon. Just the first row is read,
    // so a statement that can match several must order them itself.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.Vincular(it.key(), it.value());
    consulta.Executar();
    if (!consulta.Proximo())
        return std::nullopt;
    // An origin without a date still makes an event; it gets the default date.
    const QDateTime data = consulta.Valor(1).toDateTime();
    return TEventoExecucao{tipo, consulta.Valor(0).toInt(), data.isValid() ? data : eventos_DataPadrao()};
}

// The administrative payment of a process: its latest occurrence of the
// subject changed after every reversal of it.
std::optional<TEventoExecucao> eventos_Ocorrencia(int processo, int quitacao, int reversao)
{
    // The comparison is strict: a payment last changed at 10:00 counts against a reversal of 09:59
    // but not against one of 10:00. With no reversal on record COALESCE supplies a date in 1899,
    // so any dated payment passes; a payment with a null ULT_ALTERACAO does not. The process
    // number is bound twice, under two names, because it stands in both the outer and the inner
    // query.
    return eventos_Buscar(
        3,
        QStringLiteral("SELECT O.REFERENCIAL, O.DATA FROM UVE_OCORRENCIAS O "
                       "WHERE O.TIPO = 'KOPR' AND O.REF_ORIGEM = :PROCESSO AND O.MOTIVO = :QUITACAO "
                       "AND O.ULT_ALTERACAO > COALESCE((SELECT MAX(R.ULT_ALTERACAO) FROM UVE_OCORRENCIAS R "
                       "WHERE R.TIPO = 'KOPR' AND R.REF_ORIGEM = :PROCESSO2 AND R.MOTIVO = :REVERSAO), "
                       "CAST('1899-12-01' AS TIMESTAMP)) "
                       "ORDER BY O.ULT_ALTERACAO DESC $$rows(1)$$"),
        {{QStringLiteral("PROCESSO"), processo},
         {QStringLiteral("QUITACAO"), quitacao},
         {QStringLiteral("PROCESSO2"), processo},
         {QStringLiteral("REVERSAO"), reversao}});
}

// The agreement that paid the process: its carnê paid off, dated by its
// last instalment payment.
std::optional<TEventoExecucao> eventos_Acordo(const TProcessoPendente &processo)
{
    if (processo.Carne.isNull())
        return std::nullopt;
    // Carnês of types 6 to 20 are shut out, as is one whose type is null, since neither comparison
    // then holds. A paid carnê without any DATA_PAGTO still gives an event, dated by default.
    return eventos_Buscar(1,
                          QStringLiteral("SELECT C.REFERENCIAL, (SELECT MAX(P.DATA_PAGTO) FROM KOLT_PARCELAS P "
                                         "WHERE P.REFERENCIAL_CARNE = C.REFERENCIAL) FROM KOLT_CARNES C "
                                         "WHERE C.REFERENCIAL = :CARNE AND C.STATUS = 10 "
                                         "AND (C.TIPO_CARNE <= 5 OR C.TIPO_CARNE > 20)"),
                          {{QStringLiteral("CARNE"), processo.Carne}});
}

// The first paid payment guide of the module holding a debt of the process.
std::optional<TEventoExecucao> eventos_Guia(int processo)
{
    // The guide tables belong to another module, so a database may lack them; the query would then
    // fail instead of finding nothing.
    if (!ExisteTabela(AliasPadrao, QStringLiteral("ZEQ_LOTE_PARCELAS_DET")))
        return std::nullopt;
    // A guide counts as soon as one of its details points to one debt now in the process; the rest
    // of the process's debts are not looked at. Of several such guides the lowest REFERENCIAL is
    // taken.
    return eventos_Buscar(2,
                          QStringLiteral("SELECT L.REFERENCIAL, L.DTPAGTO FROM ZEQ_LOTE_PARCELAS L WHERE L.STATUS = 10 "
                                         "AND EXISTS (SELECT 1 FROM ZEQ_LOTE_PARCELAS_DET D "
                                         "JOIN KOLT_LDIVIDA V ON V.D000 = D.REF_ORIGEM "
                                         "WHERE D.REF_LOTE = L.REFERENCIAL AND D.MODULO = 'KOLT' AND D.TIPO = 1 "
                                         "AND V.ID_EXECUCAO = :PROCESSO) "
                                         "ORDER BY L.REFERENCIAL $$rows(1)$$"),
                          {{QStringLiteral("PROCESSO"), processo}});
}

// An active judicial deposit that paid the whole process: the shares it
// paid of the debts add up to 1. The sum of doubles is taken as 1 within
// the last digits, as a debt's paid fraction is.
std::optional<TEventoExecucao> eventos_Deposito(int processo)
{
    // The sum is made for each deposit by itself: two deposits of 0.5 give no event, while one
    // with shares of 0.25 and 0.75 does. A deposit without shares has a null sum and is not
    // matched.
    return eventos_Buscar(4,
                          QStringLiteral("SELECT D.ID_DEPOSITO_JUDICIAL, D.DT_DEPOSITO_JUDICIAL FROM KOLT_DEPOSITOS_JUDICIAIS D "
                                         "WHERE D.ID_EXECUCAO = :PROCESSO AND D.ST_DEPOSITO_JUDICIAL = 1 "
                                         "AND (SELECT SUM(F.FRACAO_PAGA) FROM KOLT_DEPOSITOS_JUDICIAIS_FRACAO F "
                                         "WHERE F.ID_DEPOSITO_JUDICIAL = D.ID_DEPOSITO_JUDICIAL) "
                                         "BETWEEN 0.99999999 AND 1.00000001 "
                                         "ORDER BY D.ID_DEPOSITO_JUDICIAL $$rows(1)$$"),
                          {{QStringLiteral("PROCESSO"), processo}});
}

// Holds the active types for the length of one fill and is the one place that writes to
// KOLT_EVENTOS here. The types are read when the object is made, so it must be constructed after
// the type rows exist, and later changes to them are not seen.
class TGravadorEventos
{
public:
    TGravadorEventos() : FAtivos(eventos_TiposAtivos()) {}

    // Inserts the event unless its type is inactive or the process holds
    // one of that type (and, with porOrigem, of that origin). With
    // ligarPeticao, the event joins the process's latest petition filed on
    // or after it, and waits (0) while that petition was only sent.
    void Gravar(int processo, const TEventoExecucao &evento, bool porOrigem, bool ligarPeticao)
    {
        if (!FAtivos.contains(evento.Tipo) || Existe(processo, evento, porOrigem))
            return;
        // Typed nulls, so the insert binds an integer and a timestamp column even when no petition
        // is found.
        QVariant peticao(QMetaType::fromType<int>());
        QVariant dataPeticao(QMetaType::fromType<QDateTime>());
        int situacao = 0;
        if (ligarPeticao) {
            // Petitions with ST_PETICIONAMENTO 0, the state that makes a process pending, are not
            // candidates. A null DT_HR_PROTOCOLO fails the comparison too, so a petition found
            // here has a filing date. For an event of 10 May and petitions filed on 9, 12 and 20
            // May, the one of 20 May is taken; equal times are settled by the higher
            // ID_PETICIONAMENTO.
            TConsulta consulta(AliasPadrao);
            consulta.Preparar(QStringLiteral("SELECT ID_PETICIONAMENTO, ST_ENVIO, DT_HR_PROTOCOLO FROM KOLT_PETICIONAMENTO "
                                             "WHERE ID_EXECUCAO = :PROCESSO AND ST_PETICIONAMENTO IN (1, 2) "
                                             "AND DT_HR_PROTOCOLO >= :DATA "
                                             "ORDER BY DT_HR_PROTOCOLO DESC, ID_PETICIONAMENTO DESC $$rows(1)$$"));
            consulta.Vincular(QStringLiteral("PROCESSO"), processo);
            consulta.Vincular(QStringLiteral("DATA"), evento.Data);
            consulta.Executar();
            if (consulta.Proximo()) {
                peticao = consulta.Valor(0);
                // ST_ENVIO 1 leaves the event at 0, another value makes it 1. Without a petition
                // the 0 set above stands.
                situacao = consulta.Valor(1).toInt() == 1 ? 0 : 1;
                dataPeticao = consulta.Valor(2);
            }
        }
        // ID_EVENTO is not given: the trigger KOLT_EVENTOS_T01, made in CriarEventosExecucao,
        // supplies the key.
        ComandoKOLT(QStringLiteral("INSERT INTO KOLT_EVENTOS (TP_EVENTO, ID_ORIGEM, ID_PETICIONAMENTO, ID_EXECUCAO, "
                                   "DT_EVENTO, DT_PETICIONAMENTO, ST_EVENTO) "
                                   "VALUES (:TIPO, :ORIGEM, :PETICAO, :PROCESSO, :DATA, :DATA_PETICAO, :SITUACAO)"),
                    {{QStringLiteral("TIPO"), evento.Tipo},
                     {QStringLiteral("ORIGEM"), evento.Origem},
                     {QStringLiteral("PETICAO"), peticao},
                     {QStringLiteral("PROCESSO"), processo},
                     {QStringLiteral("DATA"), evento.Data},
                     {QStringLiteral("DATA_PETICAO"), dataPeticao},
                     {QStringLiteral("SITUACAO"), situacao}});
    }

private:
    // Without porOrigem one event of the type is enough to block another, whatever its origin,
    // which suits facts that hold for the process as a whole. With it, each origin may have its
    // own event, as with several debts of one process.
    static bool Existe(int processo, const TEventoExecucao &evento, bool porOrigem)
    {
        QString sql = QStringLiteral("SELECT 1 FROM KOLT_EVENTOS WHERE ID_EXECUCAO = :PROCESSO AND TP_EVENTO = :TIPO");
        QVariantMap valores{{QStringLiteral("PROCESSO"), processo}, {QStringLiteral("TIPO"), evento.Tipo}};
        if (porOrigem) {
            sql += QStringLiteral(" AND ID_ORIGEM = :ORIGEM");
            valores.insert(QStringLiteral("ORIGEM"), evento.Origem);
        }
        return ValorKOLT(sql, valores).isValid();
    }

    QSet<int> FAtivos;
};

// Block 1: a paid process; the first origin found wins.
void eventos_ProcessoQuitado(TGravadorEventos &gravador, const TProcessoPendente &processo)
{
    // The order of the attempts is the order of preference, and each lookup runs only while
    // nothing has been found. A process with both a paid agreement and a full deposit therefore
    // gets the agreement's event and none for the deposit.
    std::optional<TEventoExecucao> evento = eventos_Ocorrencia(processo.Id, eventos_QuitacaoProcesso, eventos_ReversaoProcesso);
    if (!evento)
        evento = eventos_Acordo(processo);
    if (!evento)
        evento = eventos_Guia(processo.Id);
    if (!evento)
        evento = eventos_Ocorrencia(processo.Id, eventos_QuitacaoDividas, eventos_ReversaoDividas);
    if (!evento)
        evento = eventos_Deposito(processo.Id);
    // Finding no origin is not an error: the process gets no payment event, although its status is
    // 3. With porOrigem false, a later run that finds another origin of the same type adds
    // nothing.
    if (evento)
        gravador.Gravar(processo.Id, *evento, false, true);
}

// Block 2: every debt that left the process.
void eventos_DividasRemovidas(TGravadorEventos &gravador, const TProcessoPendente &processo)
{
    // The rows are gathered first and recorded afterwards, so the queries and inserts of Gravar do
    // not run between two reads of this one.
    QList<TEventoExecucao> eventos;
    TConsulta consulta(AliasPadrao);
    // Debts come from two sources: the history of the process, and those still in it with D029 =
    // 4. A history row without a date borrows D039 of the debt; the left join keeps the row even
    // if the debt is gone, and the default date then applies. UNION merges rows equal in both debt
    // and date, so one debt with two dates still comes twice.
    consulta.Preparar(QStringLiteral("SELECT H.ID_DIVIDA, COALESCE(H.DATA_HISTORICO, V.D039) FROM KOLT_EXECUCAO_HISTORICO H "
                                     "LEFT JOIN KOLT_LDIVIDA V ON V.D000 = H.ID_DIVIDA WHERE H.ID_EXECUCAO = :PROCESSO "
                                     "UNION "
                                     "SELECT V.D000, V.D039 FROM KOLT_LDIVIDA V "
                                     "WHERE V.ID_EXECUCAO = :PROCESSO2 AND V.D029 = 4 "
                                     "ORDER BY 1"));
    consulta.Vincular(QStringLiteral("PROCESSO"), processo.Id);
    consulta.Vincular(QStringLiteral("PROCESSO2"), processo.Id);
    consulta.Executar();
    while (consulta.Proximo()) {
        const QDateTime data = consulta.Valor(1).toDateTime();
        eventos.append({5, consulta.Valor(0).toInt(), data.isValid() ? data : eventos_DataPadrao()});
    }
    // Recorded by origin: each debt gets its own event, and a second row of the same debt is
    // refused by Existe.
    for (const TEventoExecucao &evento : std::as_const(eventos))
        gravador.Gravar(processo.Id, evento, true, true);
}

// Block 3: the debts the sent petition named that now belong to another
// process, when nobody changed the process by hand and the petition's
// count of debts no longer matches.
void eventos_DividasTransferidas(TGravadorEventos &gravador, const TProcessoPendente &processo)
{
    if (ValorKOLT(QStringLiteral("SELECT 1 FROM KOLT_EXECUCAO_HISTORICO WHERE ID_EXECUCAO = :PROCESSO "
                                 "AND ID_USUARIO IS NOT NULL"),
                  {{QStringLiteral("PROCESSO"), processo.Id}})
            .isValid())
        return;
    // Of several pending petitions the one with the highest ID_PETICIONAMENTO is read. Without any
    // XML no marker is found below, so no event is made.
    const QByteArray xml = ValorKOLT(QStringLiteral("SELECT XML_ENVIO FROM KOLT_PETICIONAMENTO WHERE ID_EXECUCAO = :PROCESSO "
                                                    "AND ID_PETICIONAMENTO > 0 AND ST_PETICIONAMENTO = 0 AND ST_ENVIO = 1 "
                                                    "ORDER BY ID_PETICIONAMENTO DESC $$rows(1)$$"),
                                     {{QStringLiteral("PROCESSO"), processo.Id}})
                               .toByteArray();
    const int dividas = ValorKOLT(QStringLiteral("SELECT COUNT(*) FROM KOLT_LDIVIDA WHERE ID_EXECUCAO = :PROCESSO"),
                                  {{QStringLiteral("PROCESSO"), processo.Id}})
                            .toInt();
    // The closing tags give the number of debts the petition named. With 3 tags and 2 debts left
    // in the process the search goes on; with 3 and 3 it ends here, without comparing which debts
    // they are.
    if (xml.count("</CDA>") == dividas)
        return;
    const QByteArray marca = "NomeDocumento=\"";
    const QDateTime retorno = processo.RetornoForum.toDateTime();
    // Each pass resumes one byte after the last marker found, so every occurrence is visited and
    // the loop ends when indexOf gives -1.
    for (qsizetype posicao = xml.indexOf(marca); posicao >= 0; posicao = xml.indexOf(marca, posicao + 1)) {
        // The 35 bytes are the 15 of the marker, which holds no digit, and the 20 that follow it,
        // where the debt's number is looked for.
        const int divida = Digitos(QString::fromLatin1(xml.mid(posicao, 35))).toInt();
        const QVariant outro = ValorKOLT(QStringLiteral("SELECT ID_EXECUCAO FROM KOLT_LDIVIDA WHERE D000 = :DIVIDA"),
                                         {{QStringLiteral("DIVIDA"), divida}});
        // A debt that is not found, or belongs to no process, is passed over: it must have gone to
        // another process. The event takes the date of the return from the court, and because
        // ligarPeticao is false it stays without a petition, at 0.
        if (!outro.isNull() && outro.toInt() != processo.Id)
            gravador.Gravar(processo.Id, {5, divida, retorno.isValid() ? retorno : eventos_DataPadrao()}, true, false);
    }
}

// Block 4: an agreement that is being kept (something paid, and nothing
// owed is overdue).
void eventos_AcordoValido(TGravadorEventos &gravador, const TProcessoPendente &processo)
{
    if (processo.Carne.isNull())
        return;
    // The earliest due date among the instalments with status 0, 1, 3 or 7 must be later than
    // today at 00:00. If today is 10 May, one due on 11 May passes, but one stored as 10 May 00:00
    // does not. When no such instalment is left MIN is null and there is no event. Today's date
    // comes from the machine running the program, not from the server.
    const std::optional<TEventoExecucao> evento = eventos_Buscar(
        6,
        QStringLiteral("SELECT C.REFERENCIAL, C.DATA_CRIACAO FROM KOLT_CARNES C WHERE C.REFERENCIAL = :CARNE "
                       "AND EXISTS (SELECT 1 FROM KOLT_PARCELAS P WHERE P.REFERENCIAL_CARNE = C.REFERENCIAL "
                       "AND P.STATUS IN (4, 5, 6, 12)) "
                       "AND (SELECT MIN(P.VENCIMENTO) FROM KOLT_PARCELAS P WHERE P.REFERENCIAL_CARNE = C.REFERENCIAL "
                       "AND P.STATUS IN (0, 1, 3, 7)) > :HOJE"),
        {{QStringLiteral("CARNE"), processo.Carne}, {QStringLiteral("HOJE"), QDateTime(QDate::currentDate(), QTime(0, 0))}});
    if (evento)
        gravador.Gravar(processo.Id, *evento, false, true);
}

} // namespace

// Rows are matched by ID_EVENTO_TIPO, so a repeated run rewrites the texts instead of failing on
// the key. ST_EVENTO_TIPO is written as 1 on an existing row too, which makes a type that had been
// turned off active again. Mind the order of the arguments: the origin's description comes before
// its table.
void AdicionarTipoEvento(int id, const QString &evento, const QString &campoOrigem, const QString &descricaoOrigem,
                         const QString &tabelaOrigem)
{
    ComandoKOLT(QStringLiteral("$$update_or_insert(INTO KOLT_EVENTOS_TIPOS (ID_EVENTO_TIPO, DS_EVENTO, "
                               "DS_CAMPO_ORIGEM, DS_TABELA_ORIGEM, DS_ORIGEM, ST_EVENTO_TIPO) "
                               "VALUES (:ID, :EVENTO, :CAMPO, :TABELA, :ORIGEM, 1) MATCHING (ID_EVENTO_TIPO))$$"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("EVENTO"), evento},
                 {QStringLiteral("CAMPO"), campoOrigem},
                 {QStringLiteral("TABELA"), tabelaOrigem},
                 {QStringLiteral("ORIGEM"), descricaoOrigem}});
}

// The order follows the references: the types come before the profile and event tables whose keys
// point to them. KOLT_PETICIONA_PERFIS, KOLT_PETICIONAMENTO and KOLT_EXECUCAO are not made here
// and must already exist.
void CriarEventosExecucao()
{
    CriarTabelaKOLT(QStringLiteral("KOLT_EVENTOS_TIPOS"),
                    QStringLiteral("CREATE TABLE KOLT_EVENTOS_TIPOS (ID_EVENTO_TIPO INTEGER NOT NULL, "
                                   "DS_EVENTO VARCHAR(100) NOT NULL, DS_CAMPO_ORIGEM VARCHAR(40) NOT NULL, "
                                   "DS_TABELA_ORIGEM VARCHAR(40) NOT NULL, DS_ORIGEM VARCHAR(100) NOT NULL, "
                                   "ST_EVENTO_TIPO DM_LOGICO, "
                                   "CONSTRAINT KOLT_EVENTOS_TIPOS_PK PRIMARY KEY (ID_EVENTO_TIPO))"));
    // The type rows go in before any event can, since KOLT_EVENTOS_FK01 refuses an event whose
    // type is not on record.
    TransacaoPasso([] {
        const QString acordo = QStringLiteral("Referencial do acordo");
        const QString divida = QStringLiteral("Referencial da dívida");
        const QString carnes = QStringLiteral("KOLT_CARNES");
        const QString dividas = QStringLiteral("KOLT_LDIVIDA");
        AdicionarTipoEvento(1, QStringLiteral("Quitação de processo de execução (por acordo)"), QStringLiteral("REFERENCIAL"), acordo, carnes);
        AdicionarTipoEvento(2, QStringLiteral("Quitação de processo de execução (por guia de quitação)"), QStringLiteral("REFERENCIAL"),
                            QStringLiteral("Referencial da guia"), QStringLiteral("ZEQ_LOTE_PARCELAS"));
        AdicionarTipoEvento(3, QStringLiteral("Quitação de processo de execução (por processo administrativo)"), QStringLiteral("REFERENCIAL"),
                            QStringLiteral("Referencial da ocorrência de quitação"), QStringLiteral("UVE_OCORRENCIAS"));
        AdicionarTipoEvento(4, QStringLiteral("Quitação de processo de execução (por depósito judicial sem guia)"),
                            QStringLiteral("ID_DEPOSITO_JUDICIAL"), QStringLiteral("Referencial do depósito"),
                            QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"));
        AdicionarTipoEvento(5, QStringLiteral("Quitação de dívida (por acordo)"), QStringLiteral("REFERENCIAL"), acordo, carnes);
        AdicionarTipoEvento(6, QStringLiteral("Quitação de dívida (por guia de quitação)"), QStringLiteral("ID"), divida, dividas);
        AdicionarTipoEvento(7, QStringLiteral("Quitação de dívida (por processo administrativo)"), QStringLiteral("D000"), divida, dividas);
        AdicionarTipoEvento(8, QStringLiteral("Quitação de dívida (por depósito judicial)"), QStringLiteral("D000"), divida, dividas);
        AdicionarTipoEvento(9, QStringLiteral("Cancelamento / Remoção de CDA do processo de execução"), QStringLiteral("D000"), divida, dividas);
        AdicionarTipoEvento(10, QStringLiteral("Acordo para processo de execução"), QStringLiteral("REFERENCIAL"), acordo, carnes);
        AdicionarTipoEvento(11, QStringLiteral("Penhora de processo de execução"), QStringLiteral("ID_PENHORA"),
                            QStringLiteral("Referencial da penhora"), QStringLiteral("KOLT_PENHORA"));
        AdicionarTipoEvento(12, QStringLiteral("Remissão / Aditamento de dívida em execução"), QStringLiteral("D000"), divida, dividas);
    });

    // Each key is made when it is missing, whether or not its table was new
    // now: a run cut short after a table is resumed here.
    CriarTabelaKOLT(QStringLiteral("KOLT_EVENTOS_PERFIS"),
                    QStringLiteral("CREATE TABLE KOLT_EVENTOS_PERFIS (ID_EVENTO_TIPO INTEGER NOT NULL, "
                                   "ID_PERFIL INTEGER NOT NULL, "
                                   "CONSTRAINT KOLT_EVENTOS_PERFIS_PK PRIMARY KEY (ID_EVENTO_TIPO, ID_PERFIL))"));
    CriarForeignKeyKOLT(QStringLiteral("KOLT_EVENTOS_PERFIS"), QStringLiteral("ID_EVENTO_TIPO"),
                        QStringLiteral("KOLT_EVENTOS_PERFIS_FK01"), QStringLiteral("KOLT_EVENTOS_TIPOS"),
                        QStringLiteral("ID_EVENTO_TIPO"));
    // Deleting a petition profile takes its links to event types with it. The key to the types has
    // no such clause, so a type in use by a profile cannot be deleted.
    CriarForeignKeyKOLT(QStringLiteral("KOLT_EVENTOS_PERFIS"), QStringLiteral("ID_PERFIL"),
                        QStringLiteral("KOLT_EVENTOS_PERFIS_FK02"), QStringLiteral("KOLT_PETICIONA_PERFIS"),
                        QStringLiteral("ID_PERFIL"), QStringLiteral("ON DELETE CASCADE"));
    CriarTabelaKOLT(QStringLiteral("KOLT_EVENTOS"),
                    QStringLiteral("CREATE TABLE KOLT_EVENTOS (ID_EVENTO INTEGER NOT NULL, TP_EVENTO INTEGER NOT NULL, "
                                   "ID_ORIGEM INTEGER NOT NULL, ID_PETICIONAMENTO INTEGER, "
                                   "ID_EXECUCAO INTEGER NOT NULL, DT_EVENTO TIMESTAMP NOT NULL, "
                                   "DT_PETICIONAMENTO TIMESTAMP, ST_EVENTO SMALLINT NOT NULL, "
                                   "CONSTRAINT KOLT_EVENTOS_PK PRIMARY KEY (ID_EVENTO))"));
    CriarForeignKeyKOLT(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("TP_EVENTO"), QStringLiteral("KOLT_EVENTOS_FK01"),
                        QStringLiteral("KOLT_EVENTOS_TIPOS"), QStringLiteral("ID_EVENTO_TIPO"));
    // An event outlives its petition: when that is deleted the column becomes null, which is why
    // ID_PETICIONAMENTO is declared without NOT NULL.
    CriarForeignKeyKOLT(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_PETICIONAMENTO"),
                        QStringLiteral("KOLT_EVENTOS_FK02"), QStringLiteral("KOLT_PETICIONAMENTO"),
                        QStringLiteral("ID_PETICIONAMENTO"), QStringLiteral("ON DELETE SET NULL"));
    // No delete rule is given, so a process that has events cannot be deleted before them.
    CriarForeignKeyKOLT(QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_EXECUCAO"), QStringLiteral("KOLT_EVENTOS_FK03"),
                        QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
    CriarIndiceKOLT(QStringLiteral("KOLT_EVENTOS_IX01"), QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_ORIGEM,TP_EVENTO"));
    // The generator comes before the trigger that draws the keys from it.
    CriarGeneratorKOLT(QStringLiteral("KOLT_EVENTOS_G01"));
    CriarTriggerChaveKOLT(QStringLiteral("KOLT_EVENTOS_T01"), QStringLiteral("KOLT_EVENTOS"), QStringLiteral("ID_EVENTO"),
                          QStringLiteral("KOLT_EVENTOS_G01"));
}

// One recorder serves the whole fill, so the active types are read once, and all the events go
// through a single TransacaoPasso call.
void PreencherEventosExecucao()
{
    TransacaoPasso([] {
        TGravadorEventos gravador;
        for (const TProcessoPendente &processo : eventos_ProcessosPendentes()) {
            // The payment block needs status 3 and the agreement block status 1, so a process gets
            // at most one of the two; the debt blocks run for any status.
            if (processo.Status == 3)
                eventos_ProcessoQuitado(gravador, processo);
            // Runs before the transferred debts on purpose of the check in Existe: both blocks
            // write type 5 by debt, so a debt found here keeps this event, with its own date and
            // petition, and the next block adds just the debts not yet recorded.
            eventos_DividasRemovidas(gravador, processo);
            eventos_DividasTransferidas(gravador, processo);
            if (processo.Status == 1)
                eventos_AcordoValido(gravador, processo);
        }
    });
}
