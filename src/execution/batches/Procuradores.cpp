/*
 * Saves and deletes the members of the attorneys' office together with the process digits they own
 * and their links to courts. A save checks the required fields, takes a new key or locks the row,
 * checks the digits and decides whether a deactivation may go ahead; only then does it write the
 * row, the links, the digits and the audit line in one transaction. A deletion locks the row,
 * makes sure no process refers to it and removes the dependent rows first.
 */
#include "Procuradores.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Excecoes.h"
#include "FuncoesDB.h"

#include <QStringList>

namespace {

const QString proc_Tabela = QStringLiteral("KOLT_PROCURADORES");
const QString proc_Chave = QStringLiteral("ID_PROCURADOR");
const QString proc_Fim = QStringLiteral("\r\n");

// The courts where the member holds the only active link.
const QString proc_SQLVarasUnicoAtivo = QStringLiteral(
    "select distinct V.NR_VARA from KOLT_PROCURADORES_VARAS L "
    "join KOLT_VARAS V on (V.ID_VARA = L.ID_VARA) "
    "where L.ID_PROCURADOR = :PROC and L.ST_PROCURADOR_VARA = 1 "
    "and not exists (select 1 from KOLT_PROCURADORES_VARAS O where O.ID_VARA = L.ID_VARA "
    "and O.ID_PROCURADOR <> :OUTRO and O.ST_PROCURADOR_VARA = 1) "
    "order by V.NR_VARA");

// The labels of the required fields left empty.
QStringList proc_CamposFaltando(const TConjuntoDados &edicao)
{
    const QList<std::pair<QString, QString>> obrigatorios = {
        {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo")},
        {QStringLiteral("NR_OAB"), QStringLiteral("Número OAB")},
        {QStringLiteral("UF_OAB"), QStringLiteral("UF da OAB")},
    };
    QStringList faltando;
    for (const auto &[campo, rotulo] : obrigatorios) {
        // A null or a text of blanks alone counts as missing. The label, not the column name, is
        // what the message shows.
        if (edicao.Valor(campo).toString().trimmed().isEmpty())
            faltando.append(rotulo);
    }
    return faltando;
}

void proc_ConferirFaixas(int procurador, const QList<int> &faixas)
{
    for (const int faixa : faixas) {
        if (faixa < 0 || faixa > 9)
            throw ERecusa(QStringLiteral("Validação"),
                          QStringLiteral("A faixa de processo deve ser um dígito de 0 a 9."));
    }
    // Digits already owned by this same member pass, because proc_GravarFaixas replaces them. A
    // new member must have its key by now, or the comparison with the owner would mean nothing.
    for (const auto &[faixa, dono] : DonosFaixas()) {
        if (dono != procurador && faixas.contains(faixa))
            throw ERecusa(QStringLiteral("Validação"),
                          QStringLiteral("A faixa de processo %1 já pertence a outro funcionário da procuradoria.")
                              .arg(faixa));
    }
}

void proc_GravarFaixas(int procurador, const QList<int> &faixas)
{
    // The member's digits are replaced as a set, so an empty list leaves the member with none.
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = :PROC"),
                {{QStringLiteral("PROC"), procurador}});
    for (const int faixa : faixas)
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into KOLT_PROCURADORES_FAIXA (FAIXA, ID_PROCURADOR) values (:FAIXA, :PROC)"),
                    {{QStringLiteral("FAIXA"), faixa}, {QStringLiteral("PROC"), procurador}});
}

QString proc_LinhaAuditoria(const QString &verbo, int procurador)
{
    // For "Editou" and member 12 this gives "Editou o registro número 12 - " followed by the
    // title.
    return verbo + QStringLiteral(" o registro número ") + QString::number(procurador) + QStringLiteral(" - ")
        + TituloCadastroProcuradores;
}

} // namespace

QList<std::pair<int, int>> DonosFaixas()
{
    // Each pair is the digit first, then its owner; proc_ConferirFaixas unpacks them in that
    // order.
    QList<std::pair<int, int>> donos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(
        QStringLiteral("select FAIXA, ID_PROCURADOR from KOLT_PROCURADORES_FAIXA order by ID_PROCURADOR, FAIXA"));
    consulta.Executar();
    while (consulta.Proximo())
        donos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt()});
    return donos;
}

QString MensagemUnicoAtivo(const QList<int> &varas)
{
    // varas holds court numbers (NR_VARA), as gathered in VarasUnicoAtivo, not court ids. Each
    // goes on a line of its own, and the text ends with a line break.
    QString mensagem = QStringLiteral("Funcionário da Procuradoria não pode ser inativado por ser o único ativo da(s) vara(s)")
        + proc_Fim;
    for (const int vara : varas)
        mensagem += QString::number(vara) + proc_Fim;
    return mensagem;
}

TProcuradorGravado GravarProcurador(TConjuntoDados &edicao, TOperacao operacao, const QList<int> &faixas)
{
    // Checked before the transaction opens, so an incomplete form takes no lock and draws no
    // number.
    const QStringList faltando = proc_CamposFaltando(edicao);
    if (!faltando.isEmpty())
        throw ERecusa(QStringLiteral("Validação"), QStringLiteral("Os seguintes campos estão errados ou nulos: ") + proc_Fim
                                                        + faltando.join(QStringLiteral(",") + proc_Fim));

    TProcuradorGravado gravado;
    TTransacao transacao(AliasPadrao);
    if (operacao == opInserir) {
        edicao.DefinirValor(proc_Chave, ProximoNumeroMacroTravado(AliasPadrao, proc_Tabela, proc_Chave, QString()));
    } else {
        // The deactivation check below reads the links under this lock.
        TravarLinha(AliasPadrao, proc_Tabela, {QStringLiteral("ATIVO")},
                    {{proc_Chave, edicao.Valor(proc_Chave)}});
    }
    const int procurador = edicao.Valor(proc_Chave).toInt();
    proc_ConferirFaixas(procurador, faixas);

    // Only an edit can deactivate links; inserting a member with ATIVO "N" skips this step.
    const bool inativar = operacao == opEditar && edicao.Valor(QStringLiteral("ATIVO")).toString().trimmed() == QLatin1String("N");
    if (inativar) {
        // Both markers get the same id: the first picks the member's active links, the second
        // looks for somebody else's. If court 5 has members 12 and 15 active and court 7 only 12,
        // deactivating 12 lists court 7 alone. One such court is enough to put ATIVO back to "S";
        // the rest of the edit is still saved, and the caller learns of it from VarasUnicoAtivo.
        gravado.VarasUnicoAtivo = InteirosSQL(AliasPadrao, proc_SQLVarasUnicoAtivo,
                                              {{QStringLiteral("PROC"), procurador}, {QStringLiteral("OUTRO"), procurador}});
        if (!gravado.VarasUnicoAtivo.isEmpty())
            edicao.DefinirValor(QStringLiteral("ATIVO"), QStringLiteral("S"));
    }

    // Has to follow the check above, which may have changed ATIVO in edicao.
    GravarLinhaCadastro(edicao, operacao, proc_Tabela, proc_Chave);
    if (inativar && gravado.VarasUnicoAtivo.isEmpty())
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_PROCURADORES_VARAS set ST_PROCURADOR_VARA = 0 where ID_PROCURADOR = :PROC"),
                    {{QStringLiteral("PROC"), procurador}});
    proc_GravarFaixas(procurador, faixas);
    AuditarAcessoNoPrograma(ChaveGerenciaProcuradores,
                            proc_LinhaAuditoria(operacao == opInserir ? QStringLiteral("Inseriu") : QStringLiteral("Editou"),
                                                procurador));
    // edicao.Gravar comes after the commit, so an exception during the writes skips it.
    transacao.Confirmar();
    edicao.Gravar();
    gravado.Id = procurador;
    return gravado;
}

void ConferirExclusaoProcurador(int procurador)
{
    // Processes of every status count, cancelled and settled ones too.
    const int processos = ValorUnicoSQL(AliasPadrao,
                                        QStringLiteral("select count(*) from KOLT_EXECUCAO where ID_PROCURADOR = :PROC"),
                                        {{QStringLiteral("PROC"), procurador}})
                              .toInt();
    if (processos > 0)
        throw ERecusa(QStringLiteral("Excluir Funcionário da Procuradoria"),
                      QStringLiteral("Não é possível excluir o funcionário pois existem processos vinculados a ele")
                          + proc_Fim + QStringLiteral("Apenas é possível inativá-lo"));
}

void ExcluirProcurador(int procurador)
{
    TTransacao transacao(AliasPadrao);
    if (!TravarLinha(AliasPadrao, proc_Tabela, {proc_Chave}, {{proc_Chave, procurador}}))
        throw ERecusa(QStringLiteral("Excluir Funcionário da Procuradoria"),
                      QStringLiteral("O funcionário selecionado não existe mais."));
    // Counted again under the lock, whatever the caller checked earlier. A refusal here comes
    // before the audit line, so only a deletion that goes ahead is recorded.
    ConferirExclusaoProcurador(procurador);
    AuditarAcessoNoPrograma(ChaveGerenciaProcuradores, proc_LinhaAuditoria(QStringLiteral("Excluiu"), procurador));
    // The digits and the court links go before the member they refer to.
    for (const QString &sql : {QStringLiteral("delete from KOLT_PROCURADORES_FAIXA where ID_PROCURADOR = :PROC"),
                               QStringLiteral("delete from KOLT_PROCURADORES_VARAS where ID_PROCURADOR = :PROC"),
                               QStringLiteral("delete from KOLT_PROCURADORES where ID_PROCURADOR = :PROC")})
        ExecutarSQL(AliasPadrao, sql, {{QStringLiteral("PROC"), procurador}});
    transacao.Confirmar();
}
