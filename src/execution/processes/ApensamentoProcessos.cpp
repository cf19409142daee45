#include "ApensamentoProcessos.h"

#include "AjudaExecucao.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"

#include <QVariant>

namespace {

QList<int> apens_Ids(TConsulta &consulta)
{
    consulta.Executar();
    QList<int> ids;
    while (consulta.Proximo())
        ids.append(consulta.Valor(0).toInt());
    return ids;
}

// Open and standalone, with nothing attached to it (alias E).
const QString apens_Livre = QStringLiteral(
    "E.STATUS = 0 and not exists (select 1 from KOLT_EXECUCAO F where F.ID_MESTRE = E.ID_EXECUCAO and "
    "F.ID_EXECUCAO <> E.ID_EXECUCAO)");

void apens_Mover(int idMestre, const QString &numeroMestre, const QList<int> &processos, bool apensar)
{
    TTransacao transacao(AliasPadrao);
    for (const int processo : processos) {
        const QVariant anterior = ValorUnicoSQL(
            AliasPadrao, QStringLiteral("select ID_MESTRE from KOLT_EXECUCAO where ID_EXECUCAO = :ID"),
            {{QStringLiteral("ID"), processo}});
        const int novo = apensar ? idMestre : processo;
        CriaHistorico(processo, QStringLiteral("ID_MESTRE"),
                      apensar ? QStringLiteral("Apensar Processo") : QStringLiteral("Desapensar Processo"),
                      anterior.toString(), QString::number(novo));
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO set ID_MESTRE = :MESTRE where ID_EXECUCAO = :ID"),
                    {{QStringLiteral("MESTRE"), novo}, {QStringLiteral("ID"), processo}});
    }
    const QString texto = (apensar ? QStringLiteral("Apensou o Processo nº ") : QStringLiteral("Desapensou o Processo nº "))
                          + numeroMestre + QStringLiteral(" |ID_Execucao: ") + QString::number(idMestre)
                          + QStringLiteral(" (Processo de Execução)");
    AuditarAcessoNoPrograma(apensar ? QString() : QStringLiteral("KOLT_GERE_PROEX"), texto);
    transacao.Confirmar();
}

} // namespace

namespace ApensamentoProcessos {

QList<int> Candidatos(int idMestre, const QString &inscricao, int devedor, bool porContribuinte)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where E.ID_MESTRE = E.ID_EXECUCAO and "
                                     "E.ID_EXECUCAO <> :MESTRE and ")
                      + apens_Livre
                      + (porContribuinte ? QStringLiteral(" and exists (select 1 from KOLT_LDIVIDA D where "
                                                          "D.ID_EXECUCAO = E.ID_EXECUCAO and D.D011 = :CHAVE)")
                                         : QStringLiteral(" and exists (select 1 from KOLT_LDIVIDA D where "
                                                          "D.ID_EXECUCAO = E.ID_EXECUCAO and D.D019 = :CHAVE)"))
                      + QStringLiteral(" order by E.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("MESTRE"), idMestre);
    consulta.Vincular(QStringLiteral("CHAVE"), porContribuinte ? QVariant(devedor) : QVariant(inscricao));
    return apens_Ids(consulta);
}

QList<int> Apensados(int idMestre)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where E.ID_MESTRE = :MESTRE and "
                                     "E.ID_EXECUCAO <> E.ID_MESTRE and ")
                      + apens_Livre + QStringLiteral(" order by E.ID_EXECUCAO"));
    consulta.Vincular(QStringLiteral("MESTRE"), idMestre);
    return apens_Ids(consulta);
}

void Apensar(int idMestre, const QString &numeroMestre, const QList<int> &processos)
{
    if (processos.isEmpty())
        throw ERecusa(QStringLiteral("Apensar Processos"), QStringLiteral("Selecione ao menos um processo!"));
    apens_Mover(idMestre, numeroMestre, processos, true);
}

void Desapensar(int idMestre, const QString &numeroMestre, const QList<int> &processos)
{
    if (processos.isEmpty())
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Selecione ao menos um Processo."));
    apens_Mover(idMestre, numeroMestre, processos, false);
}

QList<int> CandidatosNumero()
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select E.ID_EXECUCAO from KOLT_EXECUCAO E where coalesce(E.PR_EXECUCAO, '') = '' "
                                     "and exists (select 1 from KOLT_LDIVIDA D where D.ID_EXECUCAO = E.ID_EXECUCAO and "
                                     "D.D029 = 4) order by E.ID_EXECUCAO"));
    return apens_Ids(consulta);
}

QString PerguntaNumero(const QString &numero, int origem, int destino)
{
    return QStringLiteral("Deseja realmente Alterar o número do processo de execução de número \r\n") + numero
           + QStringLiteral(" do processo ") + QString::number(origem) + QStringLiteral(" para o processo ")
           + QString::number(destino) + QStringLiteral(" ?");
}

void AlterarNumero(int origem, int destino)
{
    TConsulta leitura(AliasPadrao);
    leitura.Preparar(QStringLiteral("select PR_EXECUCAO, PR_EXECUCAO_ANO from KOLT_EXECUCAO where ID_EXECUCAO = :ID"));
    leitura.Vincular(QStringLiteral("ID"), origem);
    leitura.Executar();
    if (!leitura.Proximo())
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Processo de execução %1 não encontrado.").arg(origem));
    const QString numero = leitura.Valor(0).toString().trimmed();
    const QVariant ano = leitura.Valor(1);
    bool inteiro = !numero.isEmpty();
    for (const QChar c : numero)
        inteiro = inteiro && c.isDigit() && c.unicode() < 128;
    const qlonglong antigo = numero.toLongLong(&inteiro);
    if (!inteiro || antigo > 2147483647)
        throw ERecusa(QStringLiteral("Atenção"),
                      QStringLiteral("O número do processo \"%1\" não é numérico e não pode ser transferido.").arg(numero));

    TTransacao transacao(AliasPadrao);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = null, PR_EXECUCAO_ANO = null, PR_ANTIGO = :ANTIGO "
                               "where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ANTIGO"), int(antigo)}, {QStringLiteral("ID"), origem}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_EXECUCAO set PR_EXECUCAO = :NUMERO, PR_EXECUCAO_ANO = :ANO where ID_EXECUCAO = :ID"),
                {{QStringLiteral("NUMERO"), numero}, {QStringLiteral("ANO"), ano}, {QStringLiteral("ID"), destino}});
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_LDIVIDA set D029 = 6 where ID_EXECUCAO = :ID"),
                {{QStringLiteral("ID"), origem}});
    AuditarAcessoNoPrograma(QStringLiteral("KOLT_GERE_SUBPR"),
                            QStringLiteral("Alterado o número do processo de Execução ") + numero
                                + QStringLiteral(" do processo ") + QString::number(origem) + QStringLiteral(" para ")
                                + QString::number(destino));
    transacao.Confirmar();
}

} // namespace ApensamentoProcessos
