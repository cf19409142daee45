// The status actions over the listed execution processes against the
// engine's own speed, on an embedded Firebird file, and on PostgreSQL too
// when KOLT_TEST_PG names a server, over the debt generator's set:
//   - "Suspender Débitos do Filtro": every open or being-filed process
//     suspended with its debts in one run;
//   - "Cancelar Débitos do Filtro": the cancellation of debts over the same
//     list, as the process window runs it;
// each beside the bare baseline of its own rows: the processes' debts read
// forward only, then what the run writes (the processes' and debts'
// statuses, two memory rows a debt and one a process, one occurrence a
// debt, an audit line a process) by batched statements in one transaction.
// Program and bare runs alternate on fresh copies of the set, as
// ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_acoes_execucao [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AcoesExecucao.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"
#include "SuspensaoLoteExecucao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bacx_Semente = 1;

// The listed processes: open or being filed.
QList<TProcessoAcao> bacx_Listados()
{
    QList<TProcessoAcao> processos;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_EXECUCAO, STATUS, PR_EXECUCAO from KOLT_EXECUCAO where STATUS in (0, 2) "
                                     "order by ID_EXECUCAO"));
    consulta.Executar();
    while (consulta.Proximo())
        processos.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), false, consulta.Valor(2).isNull(),
                          consulta.Valor(2).toString(), 0});
    return processos;
}

TInfoOcorrencia bacx_Ocorrencia()
{
    TInfoOcorrencia info;
    info.Confirmado = true;
    info.Data = QDateTime::currentDateTime();
    return info;
}

std::function<void()> bacx_Suspender()
{
    CriarTravasBench();
    QList<TProcessoSuspensao> processos;
    for (const TProcessoAcao &p : bacx_Listados())
        processos.append({p.IdExecucao, p.Status, p.Processo});
    return [processos] {
        TSuspensaoLoteExecucao::Suspender(processos, bacx_Ocorrencia(), QStringLiteral("KOLT_GERE_PROEX"));
    };
}

std::function<void()> bacx_CancelarDebitos()
{
    CriarTravasBench();
    const QList<TProcessoAcao> processos = bacx_Listados();
    return [processos] {
        TPerguntasAcaoExecucao perguntas;
        perguntas.Confirmar = [](const QString &, int) { return true; };
        perguntas.Perguntar = [](const QString &, const QString &) { return true; };
        perguntas.InformarProcesso = [](int) { return bacx_Ocorrencia(); };
        TdmAcoesExecucao acoes;
        acoes.ExecutarAcao(processos, taeCancelarDebitos, true, perguntas);
    };
}

// The bare writes of a run: novoStatus for the processes, statusDivida for
// the debts not paid, cancelled or suspended. The status change of each
// process is remembered twice, as the program does: once for the process
// and once for its debts' action.
void bacx_Nua(int novoStatus, int statusDivida)
{
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    {
        const QDateTime hoje = QDateTime::currentDateTime();
        const QString textoHoje = hoje.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        QVariantList processos, anteriores, dividas, ocorrencias, memChave, memCampo, memAnterior, memAtual;
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select E.ID_EXECUCAO, E.STATUS, D.D000, D.D029, D.D039 from KOLT_EXECUCAO E "
                                        "join KOLT_LDIVIDA D on D.ID_EXECUCAO = E.ID_EXECUCAO where E.STATUS in (0, 2) "
                                        "order by E.ID_EXECUCAO, D.D000"));
            int anterior = 0;
            while (leitura.next()) {
                const int id = leitura.value(0).toInt();
                if (id != anterior) {
                    processos.append(id);
                    anteriores.append(leitura.value(1).toString());
                }
                anterior = id;
                ocorrencias.append(leitura.value(2));
                const int status = leitura.value(3).toInt();
                if (status == 3 || status == 4 || status == 6)
                    continue;
                dividas.append(leitura.value(2));
                memChave << leitura.value(2) << leitura.value(2);
                memCampo << QStringLiteral("D029") << QStringLiteral("D039");
                memAnterior << QString::number(status) << leitura.value(4).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
                memAtual << QString::number(statusDivida) << textoHoje;
            }
        }
        const qsizetype n = processos.size();
        db.transaction();
        const qint64 ultima = getGeneratorValor(QStringLiteral("uve_auditoria_g01"), int(n));
        QVariantList audRef, audTexto;
        for (qsizetype i = 0; i < n; ++i) {
            audRef.append(ultima - n + 1 + i);
            audTexto.append(QStringLiteral("Suspendeu o Débito da Execução de nº %1").arg(processos.at(i).toInt()));
        }
        const bool certo =
            LoteNuo(db, QStringLiteral("update KOLT_EXECUCAO set STATUS = ? where ID_EXECUCAO = ?"),
                    {ColunaRepetida(novoStatus, n), processos})
            && LoteNuo(db,
                       QStringLiteral("insert into KOLT_EXECUCAO_M (Campo_Chave, Campo, Data, Usuario, "
                                      "Conteudo_Modificado, Valor_Atual, Acao) values (?, ?, ?, ?, ?, ?, ?)"),
                       {processos + processos, ColunaRepetida(QStringLiteral("STATUS"), 2 * n),
                        ColunaRepetida(hoje, 2 * n), ColunaRepetida(1, 2 * n), anteriores + anteriores,
                        ColunaRepetida(QString::number(novoStatus), 2 * n),
                        ColunaRepetida(QStringLiteral("Suspensão de Processo de Execução"), n)
                            + ColunaRepetida(QStringLiteral("Suspender Débito da Execução"), n)})
            && LoteNuo(db,
                       QStringLiteral("insert into KOLT_LDIVIDA_M (Campo_Chave, Campo, Data, Usuario, "
                                      "Conteudo_Modificado, Valor_Atual) values (?, ?, ?, ?, ?, ?)"),
                       {memChave, memCampo, ColunaRepetida(hoje, memChave.size()), ColunaRepetida(1, memChave.size()),
                        memAnterior, memAtual})
            && LoteNuo(db, QStringLiteral("update KOLT_LDIVIDA set D029 = ?, D039 = ? where D000 = ?"),
                       {ColunaRepetida(statusDivida, dividas.size()), ColunaRepetida(hoje, dividas.size()), dividas})
            && LoteNuo(db,
                       QStringLiteral("insert into UVE_OCORRENCIAS (TIPO, REF_ORIGEM, DATA, PROCESSO, HISTORICO, "
                                      "REF_USUARIO, ULT_ALTERACAO, EDITAVEL, MOTIVO) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {ColunaRepetida(QStringLiteral("KOCD"), ocorrencias.size()), ocorrencias,
                        ColunaRepetida(hoje, ocorrencias.size()), ColunaRepetida(QString(), ocorrencias.size()),
                        ColunaRepetida(QString(), ocorrencias.size()), ColunaRepetida(1, ocorrencias.size()),
                        ColunaRepetida(hoje, ocorrencias.size()), ColunaRepetida(1, ocorrencias.size()),
                        ColunaRepetida(0, ocorrencias.size())})
            && LoteNuo(db,
                       QStringLiteral("insert into uve_auditoria (modulo, codigo_usuario, chave_do_acesso, "
                                      "nome_computador, data_ocorrencia, ocorrencia, referencial) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       {ColunaRepetida(QStringLiteral("KOLT"), n), ColunaRepetida(1, n),
                        ColunaRepetida(QStringLiteral("KOLT_GERE_PROEX"), n), ColunaRepetida(QString(), n),
                        ColunaRepetida(hoje, n), audTexto, audRef});
        if (!certo) {
            db.rollback();
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        }
        db.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutarComparacaoBench(
        argc, argv, TOpcoesGerador{0, bacx_Semente, false}, QStringLiteral("kolt_bench_acoes_execucao"),
        {{"suspender_filtro", bacx_Suspender, [] { CriarTravasBench(); return [] { bacx_Nua(5, 6); }; }},
         {"cancelar_debitos_filtro", bacx_CancelarDebitos, [] { CriarTravasBench(); return [] { bacx_Nua(4, 4); }; }}});
}
