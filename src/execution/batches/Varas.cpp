/*
 * Edits a court and the staff linked to it, and deletes courts. Carregar splits the staff into
 * linked and free members; adding, removing and toggling then change only the lists in memory,
 * marking each member with a state. GravarVara turns those states into inserts, updates and
 * deletes in one transaction with the court's row. Carregar must run first, since it sets the
 * court that Remover checks against and clears the pending removals.
 */
#include "Varas.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <utility>

namespace {

const QString varas_Erro = QStringLiteral("Erro");
const QString varas_Atencao = QStringLiteral("Atenção");

// Every staff member with his link to the court, if any.
const QString varas_SQLEquipe = QStringLiteral(
    "select P.ID_PROCURADOR, P.NOME, P.NR_OAB, case when P.ATIVO = 'S' then 1 else 0 end as ATIVOPROC, "
    "L.ST_PROCURADOR_VARA as ATIVOVARA, L.ID_VARA as VARA "
    "from KOLT_PROCURADORES P "
    "left join KOLT_PROCURADORES_VARAS L on (L.ID_PROCURADOR = P.ID_PROCURADOR and L.ID_VARA = :VARA) "
    "order by P.NOME, P.ID_PROCURADOR");

// Counts only the executions this staff member has in this court; those in other courts do not
// hold up the removal.
int varas_ProcessosDoProcurador(int vara, int procurador)
{
    return ValorUnicoSQL(AliasPadrao,
                         QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_PROCURADOR = :PROC and ID_VARA = :VARA"),
                         {{QStringLiteral("PROC"), procurador}, {QStringLiteral("VARA"), vara}})
        .toInt();
}

// Called twice for a stored link: when it is taken off the list and again inside the saving
// transaction, because executions may have been assigned in between.
void varas_RecusarProcessos(int vara, int procurador)
{
    if (varas_ProcessosDoProcurador(vara, procurador) > 0)
        throw ERecusa(varas_Erro, QStringLiteral("Não é Possível excluir o Procurador pois Existem Processos Vinculados a ele\r\n"
                                                 "Apenas é possível Inativa-lo"));
}

} // namespace

// A null, zero or negative address code gives an empty text without a query, and so does a code
// for which the procedure returns no row.
QString EnderecoDaVara(const QVariant &idEndereco)
{
    if (ValorNulo(idEndereco) || idEndereco.toInt() <= 0)
        return QString();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.BAIRRO, E.PREFIXO, E.NOME from PROC_DRYX_ENDERECOS(:ID) E"));
    consulta.Vincular(QStringLiteral("ID"), idEndereco.toInt());
    consulta.Executar();
    if (!consulta.Proximo())
        return QString();
    // The outer trim clears only the ends, so an empty middle part leaves two spaces between the
    // others. The three-argument arg fills all places in one pass, so a "%1" inside a name is not
    // replaced again.
    return QStringLiteral("%1 %2 %3")
        .arg(consulta.Valor(0).toString().trimmed(), consulta.Valor(1).toString().trimmed(),
             consulta.Valor(2).toString().trimmed())
        .trimmed();
}

// Returns whether the query gave any staff row at all, not whether the court has members. Inactive
// staff without a link go to neither list, while an inactive one already linked still shows among
// the court's members.
bool TEquipeVara::Carregar(int vara)
{
    FVara = vara;
    FDaVara.clear();
    FLivres.clear();
    FRemovidos.clear();
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(varas_SQLEquipe);
    consulta.Vincular(QStringLiteral("VARA"), vara);
    consulta.Executar();
    bool algum = false;
    while (consulta.Proximo()) {
        algum = true;
        TProcuradorVara membro;
        membro.Procurador = consulta.Valor(0).toInt();
        membro.Nome = consulta.Valor(1).toString().trimmed();
        membro.Oab = consulta.Valor(2).toString().trimmed();
        // Column 5 comes from the left join, so it is null, read as 0, when there is no link to
        // this court. A link with status 1 loads as Ativo "1"; any other status, null included,
        // loads as "0".
        if (consulta.Valor(5).toInt() > 0) {
            membro.Ativo = QString::number(consulta.Valor(4).toInt() == 1 ? 1 : 0);
            membro.St = TProcuradorVara::Gravado;
            FDaVara.append(membro);
        } else if (consulta.Valor(3).toInt() > 0) {
            membro.St = TProcuradorVara::Novo;
            FLivres.append(membro);
        }
    }
    return algum;
}

// Moves the ticked free members to the court's list, keeping the order of both groups. With free
// members but none ticked, nothing changes and nothing is refused.
void TEquipeVara::AdicionarMarcados()
{
    if (FLivres.isEmpty())
        throw ERecusa(varas_Erro, QStringLiteral("Erro ao adicionar novo procurador.\r\n"
                                                 "Não há mais procuradores disponíveis a serem utilizados nessa vara!"));
    QList<TProcuradorVara> ficam;
    for (TProcuradorVara membro : std::as_const(FLivres)) {
        if (!membro.Adicionar) {
            ficam.append(membro);
            continue;
        }
        // The tick is cleared so that a member later sent back to the free list is not added again
        // by the next call.
        membro.Adicionar = false;
        membro.St = TProcuradorVara::Novo;
        FDaVara.append(membro);
    }
    FLivres = ficam;
}

// An index outside the list is ignored. A member added in this edit simply returns to the free
// list, whereas a stored one is queued for deletion and does not become free again until the next
// Carregar.
void TEquipeVara::Remover(int indice)
{
    if (indice < 0 || indice >= FDaVara.size())
        return;
    TProcuradorVara membro = FDaVara.at(indice);
    // The check comes before the list is touched, so a refusal leaves the member in place. A new
    // member has no stored link to protect and skips it.
    if (membro.St != TProcuradorVara::Novo)
        varas_RecusarProcessos(FVara, membro.Procurador);
    FDaVara.removeAt(indice);
    if (membro.St == TProcuradorVara::Novo) {
        membro.Ativo = QStringLiteral("1");
        FLivres.append(membro);
    } else {
        FRemovidos.append(membro.Procurador);
    }
}

// Example: with stored A active, stored B inactive and C just added, A cannot be switched off;
// once B is switched on, B counts as the other active member and A can be.
void TEquipeVara::AlternarAtivo(int indice)
{
    if (indice < 0 || indice >= FDaVara.size())
        return;
    TProcuradorVara &membro = FDaVara[indice];
    if (membro.St == TProcuradorVara::Novo)
        throw ERecusa(varas_Erro, QStringLiteral("Não é possível alterar o Status do procurador sem que tenha vinculo com a vara.\r\n"
                                                 "Salve antes de alterar o status"));
    if (membro.Ativo == QLatin1String("1")) {
        // Another stored link must stay active, as it will be once saved:
        // members added in this edit are not linked yet.
        bool outroAtivo = false;
        for (int i = 0; i < FDaVara.size(); ++i) {
            const TProcuradorVara &outro = FDaVara.at(i);
            if (i != indice && outro.St != TProcuradorVara::Novo && outro.Ativo == QLatin1String("1"))
                outroAtivo = true;
        }
        membro.St = TProcuradorVara::StatusMudado;
        if (!outroAtivo)
            throw ERecusa(varas_Erro,
                          QStringLiteral("Procurador não pode ser inativado por ser o único procurador ativo na vara selecionada"));
        membro.Ativo = QStringLiteral("0");
    } else {
        membro.Ativo = QStringLiteral("1");
        membro.St = TProcuradorVara::StatusMudado;
    }
}

int NovaVaraId()
{
    return int(getGeneratorValor(QStringLiteral("KOLT_VARAS_GN"), 1));
}

// Gives -1 for an empty text, for one with letters and for a number too large for an int: " 45 "
// gives 45, "45A" gives -1.
int NumeroEnderecoVara(const QString &texto)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    return ok ? numero : -1;
}

// All field checks run before the transaction opens. The team must have been loaded for this same
// court, because its links are written under vara.Id.
void GravarVara(const TVara &vara, const TEquipeVara &equipe, bool inserir)
{
    if (vara.Numero.trimmed().isEmpty())
        throw ERecusa(varas_Atencao, QStringLiteral("Necessário preencher < Nº da Vara > !"));
    if (vara.Municipio.trimmed().isEmpty())
        throw ERecusa(varas_Atencao, QStringLiteral("Necessário preencher < Município / Comarca > !"));
    if (equipe.DaVara().isEmpty())
        throw ERecusa(varas_Atencao, QStringLiteral("Necessário ao menos 1 Procurador por Vara !"));
    bool numeroOk = false;
    const int numero = vara.Numero.trimmed().toInt(&numeroOk);
    if (!numeroOk)
        throw ERecusa(varas_Atencao, QStringLiteral("O Nº da Vara deve ser um número inteiro."));

    // The insert and the update share these values, so the names here must match the placeholders
    // of both statements.
    const TValoresSQL valores = {
        {QStringLiteral("VARA"), vara.Id},
        {QStringLiteral("ID_ENDERECO"), vara.IdEndereco},
        {QStringLiteral("ID_MUNICIPIO"), vara.Municipio},
        {QStringLiteral("NR_VARA"), numero},
        {QStringLiteral("COMPLEMENTO"), TextoOuNulo(vara.Complemento)},
        {QStringLiteral("CEP"), TextoOuNulo(vara.Cep)},
        {QStringLiteral("ST_VARA"), vara.Ativa ? 1 : 0},
        {QStringLiteral("NR_ENDERECO"), NumeroEnderecoVara(vara.NumeroEndereco)},
        {QStringLiteral("DS_VARA"), TextoOuNulo(vara.Descricao)},
    };
    TTransacao transacao(AliasPadrao);
    if (inserir) {
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_VARAS (ID_VARA, ID_ENDERECO, ID_MUNICIPIO, NR_VARA, COMPLEMENTO, CEP, "
                                   "ST_VARA, NR_ENDERECO, DS_VARA) values (:VARA, :ID_ENDERECO, :ID_MUNICIPIO, :NR_VARA, "
                                   ":COMPLEMENTO, :CEP, :ST_VARA, :NR_ENDERECO, :DS_VARA)"),
                    valores);
    } else {
        // The lock also tells whether the row still exists; without that test, an update of a
        // deleted court would match no row and its links would still be written.
        if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_VARAS"), {QStringLiteral("ID_VARA")},
                         {{QStringLiteral("ID_VARA"), vara.Id}}))
            throw ERecusa(varas_Erro, QStringLiteral("A vara selecionada não existe mais."));
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_VARAS set ID_ENDERECO = :ID_ENDERECO, ID_MUNICIPIO = :ID_MUNICIPIO, "
                                   "NR_VARA = :NR_VARA, COMPLEMENTO = :COMPLEMENTO, CEP = :CEP, ST_VARA = :ST_VARA, "
                                   "NR_ENDERECO = :NR_ENDERECO, DS_VARA = :DS_VARA where ID_VARA = :VARA"),
                    valores);
    }
    for (const int procurador : equipe.Removidos()) {
        varas_RecusarProcessos(vara.Id, procurador);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("delete from KOLT_PROCURADORES_VARAS where ID_PROCURADOR = :PROC and ID_VARA = :VARA"),
                    {{QStringLiteral("PROC"), procurador}, {QStringLiteral("VARA"), vara.Id}});
    }
    // Members still in state Gravado match neither branch and cost no statement. New links are
    // stored with status 1, changed ones with the status chosen in the edit.
    for (const TProcuradorVara &membro : equipe.DaVara()) {
        if (membro.St == TProcuradorVara::Novo)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_PROCURADORES_VARAS (ID_PROCURADOR, ID_VARA, ST_PROCURADOR_VARA) "
                                       "values (:PROC, :VARA, 1)"),
                        {{QStringLiteral("PROC"), membro.Procurador}, {QStringLiteral("VARA"), vara.Id}});
        else if (membro.St == TProcuradorVara::StatusMudado)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("update KOLT_PROCURADORES_VARAS set ST_PROCURADOR_VARA = :ST "
                                       "where ID_PROCURADOR = :PROC and ID_VARA = :VARA"),
                        {{QStringLiteral("ST"), membro.Ativo.toInt()},
                         {QStringLiteral("PROC"), membro.Procurador},
                         {QStringLiteral("VARA"), vara.Id}});
    }
    transacao.Confirmar();
}

// The count takes in every execution of the court, whoever its attorney is. It runs after the row
// is locked and before the first delete, so a refusal leaves the links untouched.
void ExcluirVara(int vara)
{
    TTransacao transacao(AliasPadrao);
    TravarLinha(AliasPadrao, QStringLiteral("KOLT_VARAS"), {QStringLiteral("ID_VARA")}, {{QStringLiteral("ID_VARA"), vara}});
    const int processos = ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_VARA = :VARA"),
                                        {{QStringLiteral("VARA"), vara}})
                              .toInt();
    if (processos > 0)
        throw ERecusa(varas_Erro, QStringLiteral("Não é possível excluir a vara, pois existem processos vinculados a ela.\r\n"
                                                 "Para inativa-la click em editar e desabilite a opção ativo"));
    // The links go before the court they refer to, so no link is left pointing at a missing court.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PROCURADORES_VARAS where ID_VARA = :VARA"),
                {{QStringLiteral("VARA"), vara}});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_VARAS where ID_VARA = :VARA"), {{QStringLiteral("VARA"), vara}});
    transacao.Confirmar();
}
