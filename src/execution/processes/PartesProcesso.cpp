/*
 * Lists the parties of an execution process and adds or removes them as a register correction,
 * leaving a movement row and an audit entry for each change. Adicionar and Remover share one path:
 * check the right, open the transaction, lock the process row, change the parties, log, audit,
 * confirm. Within a process the parties are numbered by ID_PARTE; adding takes the next number and
 * removing shifts the later ones down, which is why the process row is locked first. The right
 * depends on the user's attorney, reached through the factory that RegistrarProcuradorLogado
 * fills.
 */
#include "PartesProcesso.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FiltroProcessos.h"
#include "Info.h"
#include "ListaBloqueio.h"
#include "Parametros.h"

#include <QVariant>

namespace {

const QString partes_TituloAdicionar = QStringLiteral("Adicionar Parte");
const QString partes_TituloRemover = QStringLiteral("Remover Parte");

// The process row locked for the unit of work in course.
void partes_TravarProcesso(int execucao, const QString &titulo)
{
    if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), {QStringLiteral("ID_EXECUCAO")},
                     {{QStringLiteral("ID_EXECUCAO"), execucao}}))
        throw ERecusa(titulo, QStringLiteral("Processo de execução %1 não encontrado.").arg(execucao));
}

// Runs inside the caller's transaction, before Confirmar, so it belongs to the same unit as the
// change it records. The codes for acao are those TextoAcao reads: 1 included, 2 removed.
// DT_MOVIMENTO is not among the columns, so its value has to come from the database.
void partes_Movimento(int execucao, int pessoa, int acao)
{
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PARTES_PROCESSO_LOG (ID_EXECUCAO, ID_PESSOA, ID_USUARIO, TP_ACAO) "
                               "values (:E, :P, :U, :A)"),
                {{QStringLiteral("E"), execucao},
                 {QStringLiteral("P"), pessoa},
                 {QStringLiteral("U"), Info.Codigo_Usuario},
                 {QStringLiteral("A"), acao}});
}

// Called as the first step of both operations, before any lock is taken; the title makes the
// refusal appear under the operation the user started.
void partes_ExigirDireito(const QString &titulo)
{
    if (!TPartesExecucao::PodeManter())
        throw ERecusa(titulo, QStringLiteral("Somente um usuário com acesso à manutenção de processos e vinculado a "
                                             "um procurador ativo pode alterar as partes do processo."));
}

} // namespace

// A user linked to several active attorneys gets the lowest key, for example 7 out of 7 and 12.
// With none, min gives null and the result is 0, which PodeManter reads as no attorney.
int ProcuradorAtivoDoUsuario()
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select min(ID_PROCURADOR) from KOLT_PROCURADORES "
                                        "where ATIVO = 'S' and ID_USUARIO = :U"),
                         {{QStringLiteral("U"), Info.Codigo_Usuario}})
        .toInt();
}

// Asks the factory rather than calling ProcuradorAtivoDoUsuario directly, so the answer comes from
// whichever implementation is registered.
int IDProcuradorLogado()
{
    return TFabrica<IProcuradorLogado>::Criar()->Executar();
}

void RegistrarProcuradorLogado()
{
    TFabrica<IProcuradorLogado>::RegistrarChamada(&ProcuradorAtivoDoUsuario);
}

// Partes reads the first four columns by position, so new columns belong after them. The left join
// keeps a party whose person is not in the view. The address comes from the party's own row, not
// from the person's register.
const QString TPartesExecucao::SQLPartes = QStringLiteral(
    "select PP.ID_PARTE, PP.ID_PESSOA, PP.TP_PESSOA, PV.NOME_RAZAO, PV.DOCUMENTO_FORMATADO, PP.END_PRINCIPAL, "
    "PP.DS_LOGRADOURO, PP.NR_ENDERECO, PP.COMPLEMENTO, PP.BAIRRO, PP.DS_MUNICIPIO, PP.UF, PP.CEP "
    "from KOLT_PARTES_PROCESSO PP left join ROJ_PESSOA_VIEW PV on PV.ID_PESSOA = PP.ID_PESSOA "
    "where PP.ID_EXECUCAO = :EXECUCAO order by PP.ID_PARTE");

// The left joins keep a movement in the history even when its person or user can no longer be
// found; the newest comes first.
const QString TPartesExecucao::SQLMovimentos = QStringLiteral(
    "select L.DT_MOVIMENTO, L.TP_ACAO, L.ID_PESSOA, PV.NOME_RAZAO, PV.DOCUMENTO_FORMATADO, U.NOME as USUARIO "
    "from KOLT_PARTES_PROCESSO_LOG L left join ROJ_PESSOA_VIEW PV on PV.ID_PESSOA = L.ID_PESSOA "
    "left join UVE_USUARIOS U on U.CODIGO_USUARIO = L.ID_USUARIO "
    "where L.ID_EXECUCAO = :EXECUCAO order by L.DT_MOVIMENTO desc");

const QString TPartesExecucao::PerguntaAdicionar = QStringLiteral(
    "Essa opção é somente para correção cadastral, \r\nqualquer ação jurídica de substituição de parte \r\n"
    "deverá ser tomada através da devida petição.\r\n\r\nDeseja realmente adicionar parte ao processo?");

const QString TPartesExecucao::PerguntaRemover = QStringLiteral(
    "Essa opção é somente para correção cadastral, \r\nqualquer ação jurídica de remoção de parte \r\n"
    "deverá ser tomada através da devida petição.\r\n\r\nDeseja realmente remover a parte selecionada do processo?");

// Type 2 is what Adicionar writes. An unknown type gives an empty text, whereas TextoAcao answers
// "Indefinido" for an unknown action.
QString TPartesExecucao::TextoTipo(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("Principal");
    case 1:
        return QStringLiteral("Parte");
    case 2:
        return QStringLiteral("Adicionada");
    default:
        return QString();
    }
}

QString TPartesExecucao::TextoAcao(int acao)
{
    switch (acao) {
    case 1:
        return QStringLiteral("Incluiu");
    case 2:
        return QStringLiteral("Removeu");
    default:
        return QStringLiteral("Indefinido");
    }
}

QList<TParteProcesso> TPartesExecucao::Partes(int execucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(SQLPartes);
    consulta.Vincular(QStringLiteral("EXECUCAO"), execucao);
    consulta.Executar();
    QList<TParteProcesso> partes;
    while (consulta.Proximo())
        partes.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toInt(),
                       consulta.Valor(3).toString().trimmed()});
    return partes;
}

int TPartesExecucao::TempoConfirmacao()
{
    return TParametrosProcessos::Ler().SegundosConfirmacao;
}

bool TPartesExecucao::PodeManter()
{
    // The attorney is looked up only when the access right is held; both are needed.
    return Acessos().Conferir(QStringLiteral("KOLT_GERE_PROEX")) && IDProcuradorLogado() > 0;
}

int TPartesExecucao::Adicionar(int execucao, int pessoa)
{
    partes_ExigirDireito(partes_TituloAdicionar);
    // Tested before the address is read and the transaction opened, so a person barred from
    // execution costs no lock on the process.
    if (TListaBloqueio::Bloqueada(pessoa, TFinalidadeBloqueio::Ajuizamento))
        throw ERecusa(partes_TituloAdicionar, QStringLiteral("Não é possível adicionar a pessoa selecionada pois ela se "
                                                             "encontra atualmente na lista de bloqueio de execução."));
    // The address is copied into the party row, so a later change in the person's register does
    // not reach the parties already added.
    TConsulta endereco(AliasPadrao);
    endereco.Preparar(QStringLiteral("select LOGRADOURO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, CEP "
                                     "from ROJ_PESSOA_VIEW where ID_PESSOA = :P"));
    endereco.Vincular(QStringLiteral("P"), pessoa);
    endereco.Executar();
    if (!endereco.Proximo())
        throw ERecusa(partes_TituloAdicionar, QStringLiteral("Pessoa %1 não encontrada.").arg(pessoa));
    // Null stays null instead of becoming an empty text. Trimming comes before cutting, so leading
    // blanks do not use up the width: "  SP" cut to 2 gives "SP", not two blanks. The widths
    // passed below are the limits for each target column.
    auto texto = [&endereco](int coluna, int tamanho) {
        const QVariant v = endereco.Valor(coluna);
        return v.isNull() ? v : QVariant(v.toString().trimmed().left(tamanho));
    };
    const TValoresSQL colunasEndereco{{QStringLiteral("LOG"), texto(0, 100)}, {QStringLiteral("NUM"), texto(1, 10)},
                                      {QStringLiteral("COMPL"), texto(2, 60)}, {QStringLiteral("BAIRRO"), texto(3, 60)},
                                      {QStringLiteral("MUN"), texto(4, 60)},   {QStringLiteral("UF"), texto(5, 2)},
                                      {QStringLiteral("CEP"), texto(6, 9)}};

    TTransacao transacao(AliasPadrao);
    // Has to come before the duplicate test and the numbering. Without the lock, two stations
    // adding to the same process could both miss each other's row and work out the same next
    // number.
    partes_TravarProcesso(execucao, partes_TituloAdicionar);
    const TValoresSQL chave{{QStringLiteral("E"), execucao}, {QStringLiteral("P"), pessoa}};
    if (ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select count(*) from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E and ID_PESSOA = :P"),
                      chave)
            .toInt()
        > 0)
        throw ERecusa(partes_TituloAdicionar, QStringLiteral("A pessoa selecionada já é parte do processo."));
    // Gives 1 for a process without parties and 4 when the highest is 3. It is safe to use only
    // while the process row stays locked.
    const int parte = ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select coalesce(max(ID_PARTE), 0) + 1 from KOLT_PARTES_PROCESSO "
                                                   "where ID_EXECUCAO = :E"),
                                    {{QStringLiteral("E"), execucao}})
                          .toInt();
    // The names must match the insert's placeholders: chave brings E and P, colunasEndereco the
    // seven address values.
    TValoresSQL valores = chave;
    valores.append({QStringLiteral("PARTE"), parte});
    valores.append(colunasEndereco);
    // The literal 2 is the type TextoTipo shows as "Adicionada", which tells this party from those
    // of types 0 and 1; the 1 after it goes to END_PRINCIPAL.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE, ID_PESSOA, TP_PESSOA, "
                               "END_PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, COMPLEMENTO, BAIRRO, DS_MUNICIPIO, UF, CEP) "
                               "values (:E, :PARTE, :P, 2, 1, :LOG, :NUM, :COMPL, :BAIRRO, :MUN, :UF, :CEP)"),
                valores);
    partes_Movimento(execucao, pessoa, 1);
    AuditarNoPrograma(QStringLiteral("Adicionou a pessoa de ID [%1] como parte do processo de ID [%2]")
                          .arg(pessoa)
                          .arg(execucao));
    transacao.Confirmar();
    return parte;
}

void TPartesExecucao::Remover(int execucao, int pessoa)
{
    partes_ExigirDireito(partes_TituloRemover);
    TTransacao transacao(AliasPadrao);
    partes_TravarProcesso(execucao, partes_TituloRemover);
    const TValoresSQL chave{{QStringLiteral("E"), execucao}, {QStringLiteral("P"), pessoa}};
    // Read before the delete because the number is the lower bound for the renumbering below. Kept
    // as a QVariant so that null, meaning the person is not a party, stays distinct from a number.
    const QVariant parte = ValorUnicoSQL(
        AliasPadrao, QStringLiteral("select ID_PARTE from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E and ID_PESSOA = :P"),
        chave);
    if (parte.isNull())
        throw ERecusa(partes_TituloRemover, QStringLiteral("A pessoa selecionada não é parte do processo."));
    // Deleting first frees the number that the next party is about to take.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PARTES_PROCESSO where ID_EXECUCAO = :E and ID_PESSOA = :P"),
                chave);
    // One row at a time from the lowest, so that the key never meets a
    // number still taken.
    const QList<int> seguintes = InteirosSQL(AliasPadrao,
                                             QStringLiteral("select ID_PARTE from KOLT_PARTES_PROCESSO "
                                                            "where ID_EXECUCAO = :E and ID_PARTE > :PARTE order by ID_PARTE"),
                                             {{QStringLiteral("E"), execucao}, {QStringLiteral("PARTE"), parte}});
    // With parties 1 to 4 and number 2 removed, 3 becomes 2 and then 4 becomes 3. The list was
    // read in full beforehand, so the updates do not affect which rows are visited. When the last
    // party is removed the list is empty and nothing is renumbered.
    for (int numero : seguintes)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PARTES_PROCESSO set ID_PARTE = :NOVO where ID_EXECUCAO = :E "
                                   "and ID_PARTE = :PARTE"),
                    {{QStringLiteral("NOVO"), numero - 1}, {QStringLiteral("E"), execucao}, {QStringLiteral("PARTE"), numero}});
    // The log keeps the person and not the party number, so shifting the numbers does not disturb
    // earlier movements.
    partes_Movimento(execucao, pessoa, 2);
    AuditarNoPrograma(QStringLiteral("Removeu a pessoa de ID [%1] como parte do processo de ID [%2]")
                          .arg(pessoa)
                          .arg(execucao));
    // Deletion, renumbering, movement and audit call all come before this point, so a failure in
    // any of them leaves the unit unconfirmed.
    transacao.Confirmar();
}
