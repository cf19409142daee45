/*
 * Records the blocking and unblocking of persons as new rows of KOLT_LISTA_BLOQUEIO and takes the
 * row with the greatest key as a person's current state. Bloquear writes the options it is given,
 * while BloquearNovamente and Desbloquear read the latest row first and carry its options forward.
 * AlterarOpcoes instead updates the latest row, under a lock and with an audit line. Bloqueada
 * leaves its answer to the database procedure, and the two public SQL texts serve the window's
 * lists.
 */
#include "ListaBloqueio.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Info.h"

namespace {

// The time comes from the database server, so workstations with different clocks still write
// comparable dates.
const QString lbloq_SQLInserir = QStringLiteral(
    "insert into KOLT_LISTA_BLOQUEIO (ID_PESSOA, ID_USUARIO, DT_BLOQUEIO, ST_BLOQUEIO, DS_MOTIVO, TP_BLOQUEIO) "
    "values (:ID_PESSOA, :ID_USUARIO, CURRENT_TIMESTAMP, :ST_BLOQUEIO, :DS_MOTIVO, :TP_BLOQUEIO)");

// Zero is the blocking state, so these values must not be read as a "blocked" flag.
constexpr int lbloq_Bloqueio = 0;
constexpr int lbloq_Desbloqueio = 1;

// The options are not checked here: Bloquear checks them first, and the other callers pass on
// those of a stored row. A reason made only of spaces becomes null, while any other is stored
// untrimmed.
void lbloq_Inserir(int pessoa, int estado, int opcoes, const QString &motivo)
{
    ExecutarSQL(AliasPadrao, lbloq_SQLInserir,
                {{QStringLiteral("ID_PESSOA"), pessoa},
                 {QStringLiteral("ID_USUARIO"), Info.Codigo_Usuario},
                 {QStringLiteral("ST_BLOQUEIO"), estado},
                 {QStringLiteral("DS_MOTIVO"), TextoOuNulo(motivo.trimmed().isEmpty() ? QString() : motivo)},
                 {QStringLiteral("TP_BLOQUEIO"), opcoes}});
}

// The latest row of a listed person; refused for one never listed.
TSituacaoBloqueio lbloq_Listada(int pessoa)
{
    // Callers need an existing row because they copy or change its options, and Situacao reports
    // an unlisted person with Registro 0 instead of throwing.
    const TSituacaoBloqueio situacao = TListaBloqueio::Situacao(pessoa);
    if (!situacao.Listada())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("A pessoa %1 não está na lista de bloqueio.").arg(pessoa));
    return situacao;
}

} // namespace

const QString TListaBloqueio::ChaveAcesso = QStringLiteral("KOLT_GERE_LSTBLQE");

// The subquery picks the greatest key per person, the same rule Situacao follows, so list and
// state agree. The left join keeps a listed person whose ROJ_PESSOA row is absent, with a null
// name.
const QString TListaBloqueio::SQLPessoas = QStringLiteral(
    "select L.ID_PESSOA, substring(P.NOME_RAZAO from 1 for 100) as NOME_RAZAO, L.ST_BLOQUEIO, L.TP_BLOQUEIO, "
    "L.ID_LISTA_BLOQUEIO "
    "from KOLT_LISTA_BLOQUEIO L left join ROJ_PESSOA P on (P.ID_PESSOA = L.ID_PESSOA) "
    "where L.ID_LISTA_BLOQUEIO = (select max(M.ID_LISTA_BLOQUEIO) from KOLT_LISTA_BLOQUEIO M "
    "where M.ID_PESSOA = L.ID_PESSOA) "
    "order by P.NOME_RAZAO, L.ID_PESSOA");

// The key as second sort field settles the order of rows that share one timestamp.
const QString TListaBloqueio::SQLHistorico = QStringLiteral(
    "select U.NOME_COMPLETO, L.DT_BLOQUEIO, L.ST_BLOQUEIO, L.DS_MOTIVO, L.ID_LISTA_BLOQUEIO "
    "from KOLT_LISTA_BLOQUEIO L left join UVE_USUARIOS U on (U.CODIGO_USUARIO = L.ID_USUARIO) "
    "where L.ID_PESSOA = :PESSOA "
    "order by L.DT_BLOQUEIO desc, L.ID_LISTA_BLOQUEIO desc");

QList<QPair<int, QString>> TListaBloqueio::Opcoes()
{
    QList<QPair<int, QString>> opcoes;
    // The values 1 to 7 are all the non-empty sums of the bits 1, 2 and 4.
    for (int valor = 1; valor <= 7; ++valor)
        opcoes.append({valor, TextoOpcoes(valor)});
    return opcoes;
}

// Each bit adds its own text: 5 is 1 + 4 and gives "Geração de Carnê / Ajuizamento".
QString TListaBloqueio::TextoOpcoes(int opcoes)
{
    if (opcoes < 1 || opcoes > 7)
        return QString();
    QStringList partes;
    if (opcoes & 1)
        partes.append(QStringLiteral("Geração de Carnê"));
    if (opcoes & 2)
        partes.append(QStringLiteral("Inscrição em Dívida"));
    if (opcoes & 4)
        partes.append(QStringLiteral("Ajuizamento"));
    return partes.join(QStringLiteral(" / "));
}

// Any value other than 0 reads as unblocked, here and in TextoAcao.
QString TListaBloqueio::TextoSituacao(int stBloqueio)
{
    return stBloqueio == lbloq_Bloqueio ? QStringLiteral("Bloqueado") : QStringLiteral("Desbloqueado");
}

QString TListaBloqueio::TextoAcao(int stBloqueio)
{
    return stBloqueio == lbloq_Bloqueio ? QStringLiteral("Bloqueio") : QStringLiteral("Desbloqueio");
}

// The purpose goes to the procedure as its enum number and not as a bit: Ajuizamento is sent as 3,
// while its stored bit is 4. Testing the enum value against TP_BLOQUEIO would mix up the purposes.
bool TListaBloqueio::Bloqueada(int pessoa, TFinalidadeBloqueio finalidade)
{
    const QVariant resposta = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select B.O_BLOQUEIO from PROC_PESSOA_BLOQUEADA(:PESSOA, :FINALIDADE) B"),
        {{QStringLiteral("PESSOA"), pessoa}, {QStringLiteral("FINALIDADE"), int(finalidade)}});
    return resposta.toInt() == 1;
}

TSituacaoBloqueio TListaBloqueio::Situacao(int pessoa)
{
    TSituacaoBloqueio situacao;
    situacao.Pessoa = pessoa;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select L.ID_LISTA_BLOQUEIO, L.ST_BLOQUEIO, L.TP_BLOQUEIO, P.NOME_RAZAO "
        "from KOLT_LISTA_BLOQUEIO L left join ROJ_PESSOA P on (P.ID_PESSOA = L.ID_PESSOA) "
        "where L.ID_PESSOA = :PESSOA order by L.ID_LISTA_BLOQUEIO desc"));
    // Sorted by key descending, so the first row is the latest and the rest are not fetched.
    // Without a row only Pessoa is filled in and Listada() is false.
    consulta.Vincular(QStringLiteral("PESSOA"), pessoa);
    consulta.Executar();
    if (consulta.Proximo()) {
        situacao.Registro = consulta.Valor(0).toInt();
        situacao.Bloqueado = consulta.Valor(1).toInt() == lbloq_Bloqueio;
        situacao.Opcoes = consulta.Valor(2).toInt();
        situacao.Nome = consulta.Valor(3).toString().trimmed();
    }
    return situacao;
}

// The current state is not looked at, so a person already blocked simply gets a newer row with the
// new options.
void TListaBloqueio::Bloquear(int pessoa, int opcoes, const QString &motivo)
{
    if (pessoa <= 0 || opcoes < 1 || opcoes > 7)
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Escolha a pessoa e as opções de bloqueio."));
    lbloq_Inserir(pessoa, lbloq_Bloqueio, opcoes, motivo);
}

// The options may come from an unblock row, which works because Desbloquear copies them instead of
// clearing them.
void TListaBloqueio::BloquearNovamente(int pessoa, const QString &motivo)
{
    const TSituacaoBloqueio situacao = lbloq_Listada(pessoa);
    lbloq_Inserir(pessoa, lbloq_Bloqueio, situacao.Opcoes, motivo);
}

void TListaBloqueio::Desbloquear(int pessoa, const QString &motivo)
{
    const TSituacaoBloqueio situacao = lbloq_Listada(pessoa);
    lbloq_Inserir(pessoa, lbloq_Desbloqueio, situacao.Opcoes, motivo);
}

bool TListaBloqueio::AlterarOpcoes(int pessoa, int opcoes)
{
    // Invalid options give false here, whereas Bloquear throws for them.
    if (opcoes < 1 || opcoes > 7)
        return false;
    TTransacao transacao(AliasPadrao);
    // This first read only finds which row to lock; its values may be outdated by the time the
    // lock is held.
    const TSituacaoBloqueio situacao = lbloq_Listada(pessoa);
    // The latest row is locked: two clerks changing it write one after the other.
    TravarLinha(AliasPadrao, QStringLiteral("KOLT_LISTA_BLOQUEIO"), {QStringLiteral("TP_BLOQUEIO")},
                {{QStringLiteral("ID_LISTA_BLOQUEIO"), situacao.Registro}});
    // Read again under the lock. If the first read found row 10 and this one finds row 11, another
    // clerk has blocked or unblocked the person meanwhile, and the method returns false without
    // changing either row.
    const TSituacaoBloqueio travada = Situacao(pessoa);
    if (travada.Registro != situacao.Registro || travada.Opcoes == opcoes)
        return false;
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_LISTA_BLOQUEIO set TP_BLOQUEIO = :TP_BLOQUEIO where ID_LISTA_BLOQUEIO = :ID"),
                {{QStringLiteral("TP_BLOQUEIO"), opcoes}, {QStringLiteral("ID"), travada.Registro}});
    // The old value is the one read under the lock, so the line names what was really replaced.
    // Both values are bit sums, as in a change from [1] to [5].
    AuditarAcessoNoPrograma(ChaveAcesso,
                            QStringLiteral("Editou as opções de bloqueio da pessoa [%1 - %2] de [%3] para [%4]")
                                .arg(pessoa)
                                .arg(travada.Nome)
                                .arg(travada.Opcoes)
                                .arg(opcoes));
    transacao.Confirmar();
    return true;
}
