// The batch cancellation of execution processes against the engine's own
// speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server, over the debt generator's set (about one
// debt in twenty in an execution process):
//   - "Cancelar Débitos em Lote": each listed process one unit of work, its
//     debts cancelled in place, the process cancelled with its occurrence
//     and its audit line;
//   - "Cancelar Processo de Execução em Lote": each process one unit, its
//     debts released with a history row each, its batch rows deleted, the
//     process cancelled with its occurrence and its audit line;
// each beside the bare baseline of its own rows: the processes' debts read
// forward only, then everything the form writes (the debts, for the
// processes their history and change memory rows, the processes, an
// occurrence and two audit lines a process) by batched statements
// (execBatch) in one transaction. Program and bare runs alternate on fresh
// copies of the set, as ComparacaoBench.h runs them.
//   build/bench/bench/kolt_bench_cancela_execucao_lote [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CancelaExecucaoLote.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QSqlQuery>

#include <functional>
#include <string>

namespace {

constexpr quint32 bcel_Semente = 1;

// The process dialog, answered at once.
class TProcessoBcel : public IJanelaProcesso
{
public:
    TRespostaProcesso Mostrar(const TPedidoProcesso &) override
    {
        TRespostaProcesso resposta;
        resposta.Aceito = true;
        resposta.Numero = QStringLiteral("1");
        resposta.Ano = QStringLiteral("2026");
        resposta.Data = QDateTime::currentDateTime();
        return resposta;
    }
};

// The processes both windows list (open or being filed, with a debt).
QList<int> bcel_Listados()
{
    QList<int> ids;
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TCancelaExecucaoLote::SqlListagem(QString(), QString(), QString()));
    consulta.Executar();
    while (consulta.Proximo())
        ids.append(consulta.Valor(0).toInt());
    return ids;
}

std::function<void()> bcel_Cancelar(TCancelaExecucaoLote::TForma forma)
{
    CriarTravasBench();
    const QList<int> execucoes = bcel_Listados();
    return [execucoes, forma] {
        TCancelaExecucaoLote run(forma);
        const TResultadoCancelaExecucao resultado = run.Processar(execucoes, nullptr);
        if (resultado.Erros > 0 && !run.Recusas().isEmpty())
            throw EKoltErro(run.Recusas().first().Motivo);
    };
}

// The run's rows for the bare baseline: per process its occurrence and its
// two audit lines (the occurrence's and the cancellation's), per debt what
// the form changes, the processes' cancellation; written by batched
// statements in one transaction.
struct TEscritaNuaBcel
{
    QVariantList Processos;                                   // one per process
    QVariantList DividaId, DividaMomento;                     // one per debt
    QVariantList HistExecucao, HistDivida, HistNumero, HistAno;
    QVariantList MemChave, MemCampo, MemAnterior, MemAtual;   // change memory rows
};

// The baseline of one form, over the listed processes' debts read forward
// only (the columns the run reads): the process's numbers and batch, the
// debt's status, filing stage and cancellation moment.
void bcel_Nua(TCancelaExecucaoLote::TForma forma)
{
    const bool processos = forma == TCancelaExecucaoLote::TForma::Processos;
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    {
        TEscritaNuaBcel e;
        const QDateTime hoje = QDateTime::currentDateTime();
        const QString textoHoje = hoje.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        {
            QSqlQuery leitura(db);
            leitura.setForwardOnly(true);
            leitura.exec(QStringLiteral("select E.ID_EXECUCAO, E.PR_EXECUCAO, E.PR_EXECUCAO_ANO, E.ID_LOTE, D.D000, D.D029, "
                                        "D.D016, D.D039 from KOLT_EXECUCAO E join KOLT_LDIVIDA D on D.ID_EXECUCAO = "
                                        "E.ID_EXECUCAO where E.STATUS in (0, 2) order by E.ID_EXECUCAO, D.D000"));
            int anterior = 0;
            while (leitura.next()) {
                const int id = leitura.value(0).toInt();
                if (id != anterior)
                    e.Processos.append(id);
                anterior = id;
                e.DividaId.append(leitura.value(4));
                e.DividaMomento.append(hoje);
                if (!processos)
                    continue;
                e.HistExecucao.append(id);
                e.HistDivida.append(leitura.value(4));
                e.HistNumero.append(leitura.value(1));
                e.HistAno.append(leitura.value(2));
                const auto memoria = [&](const char *campo, const QString &anterior, const QString &atual) {
                    if (anterior.trimmed() == atual.trimmed())
                        return;
                    e.MemChave.append(leitura.value(4));
                    e.MemCampo.append(QString::fromLatin1(campo));
                    e.MemAnterior.append(anterior);
                    e.MemAtual.append(atual);
                };
                memoria("ID_EXECUCAO", QString::number(id), QString());
                memoria("D016", leitura.value(6).toString(), QStringLiteral("N"));
                memoria("D039", leitura.value(7).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), textoHoje);
            }
        }
        const qsizetype n = e.Processos.size();
        db.transaction();
        // Two audit lines a process, their references drawn in one step.
        const qint64 ultima = getGeneratorValor(QStringLiteral("uve_auditoria_g01"), int(2 * n));
        QVariantList audRef, audTexto;
        for (qsizetype i = 0; i < 2 * n; ++i) {
            audRef.append(ultima - 2 * n + 1 + i);
            audTexto.append(QStringLiteral("Cancelou o Processo de Execução nº %1").arg(e.Processos.at(i / 2).toInt()));
        }
        bool certo = true;
        if (processos) {
            certo = certo
                    && LoteNuo(db,
                                 QStringLiteral("insert into KOLT_EXECUCAO_HISTORICO (ID_EXECUCAO, ID_DIVIDA, ID_USUARIO, "
                                                "DATA_HISTORICO, PR_EXECUCAO, PR_EXECUCAO_ANO) values (?, ?, ?, ?, ?, ?)"),
                                 {e.HistExecucao, e.HistDivida, ColunaRepetida(1, e.HistDivida.size()), e.DividaMomento,
                                  e.HistNumero, e.HistAno})
                    && LoteNuo(db, QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = null, D016 = 'N', D039 = ? "
                                                    "where D000 = ?"),
                                 {e.DividaMomento, e.DividaId})
                    && LoteNuo(db,
                                 QStringLiteral("insert into KOLT_LDIVIDA_M (Campo_Chave, Campo, Data, Usuario, "
                                                "Conteudo_Modificado, Valor_Atual) values (?, ?, ?, ?, ?, ?)"),
                                 {e.MemChave, e.MemCampo, ColunaRepetida(hoje, e.MemChave.size()),
                                  ColunaRepetida(1, e.MemChave.size()), e.MemAnterior, e.MemAtual});
        } else {
            certo = certo
                    && LoteNuo(db,
                                 QStringLiteral("update KOLT_LDIVIDA set D016 = case when D029 in (1, 3) then 'N' else "
                                                "'S' end, D029 = case when D029 in (1, 3) then D029 else 4 end, D039 = ? "
                                                "where D000 = ?"),
                                 {e.DividaMomento, e.DividaId});
        }
        certo = certo
                && LoteNuo(db, QStringLiteral("update KOLT_EXECUCAO set STATUS = 4, CANCELAMENTO_MANUAL = 1 "
                                                "where ID_EXECUCAO = ?"),
                             {e.Processos})
                && LoteNuo(db,
                             QStringLiteral("insert into UVE_OCORRENCIAS (ID_PRINCIPAL, REF_ORIGEM, TIPO, REF_USUARIO, "
                                            "DATA, ULT_ALTERACAO, HISTORICO, PROCESSO, EDITAVEL, MOTIVO, "
                                            "ID_TP_OCORRENCIA, ID_OCORRENCIA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {ColunaRepetida(0, n), e.Processos, ColunaRepetida(QStringLiteral("E"), n), ColunaRepetida(1, n),
                              ColunaRepetida(hoje, n), ColunaRepetida(hoje, n), ColunaRepetida(QString(), n),
                              ColunaRepetida(QStringLiteral("1/2026"), n), ColunaRepetida(1, n), ColunaRepetida(9, n),
                              ColunaRepetida(0, n), ColunaRepetida(0, n)})
                && LoteNuo(db,
                             QStringLiteral("insert into uve_auditoria (modulo, codigo_usuario, chave_do_acesso, "
                                            "nome_computador, data_ocorrencia, ocorrencia, referencial) "
                                            "values (?, ?, ?, ?, ?, ?, ?)"),
                             {ColunaRepetida(QStringLiteral("KOLT"), 2 * n), ColunaRepetida(1, 2 * n),
                              ColunaRepetida(QStringLiteral("KOLT_GERA_CPEX"), 2 * n), ColunaRepetida(QString(), 2 * n),
                              ColunaRepetida(hoje, 2 * n), audTexto, audRef});
        if (!certo) {
            db.rollback();
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        }
        db.commit();
    }
}

TLadoBench bcel_LadoNu(TCancelaExecucaoLote::TForma forma)
{
    return [forma]() -> std::function<void()> {
        CriarTravasBench();
        return [forma] { bcel_Nua(forma); };
    };
}

} // namespace

int main(int argc, char **argv)
{
    using TForma = TCancelaExecucaoLote::TForma;
    TProcessoBcel processo;
    TFabrica<IJanelaProcesso>::Registrar([&processo] { return std::make_unique<TJanelaProcessoDe>(processo); });
    return ExecutarComparacaoBench(
        argc, argv, TOpcoesGerador{0, bcel_Semente, false}, QStringLiteral("kolt_bench_cancela_execucao"),
        {{"cancelar_debitos_lote", [] { return bcel_Cancelar(TForma::Debitos); }, bcel_LadoNu(TForma::Debitos)},
         {"cancelar_processos_lote", [] { return bcel_Cancelar(TForma::Processos); }, bcel_LadoNu(TForma::Processos)}});
}
