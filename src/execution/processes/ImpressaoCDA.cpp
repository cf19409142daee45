/*
 * Freezes the printed values of the chosen processes' debts, loads those debts group by group into
 * one table and hands each group to the printer or gathers them all, and also builds the texts
 * around the printed process list. Preparar drives the CDA path: CongelarValores, then for each
 * group CarregarGrupo, which calls CarregarParte once per 100 keys. FTabela is the state they
 * share; its columns are made from the first part read after it was closed. For 1200 processes
 * without repeats there are groups of 500, 500 and 200, read by 5, 5 and 2 statements.
 */
#include "ImpressaoCDA.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "Parametros.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// The keys one statement binds. A group of processes is read by statements
// of 100 keys: Firebird takes some 90 ms to prepare an IN list of 500 keys,
// and a few for one of 100.
constexpr int cda_ChavesPorConsulta = 100;

// "ID_EXECUCAO in (:P0, ...)" with one bound key per process of the part,
// always cda_ChavesPorConsulta marks (the last key repeated) so that every
// part reuses one prepared statement.
QString cda_Condicao(const QString &coluna, const QList<int> &parte, TValoresSQL &valores)
{
    // A part of 3 keys binds them to P0, P1 and P2 and the third again to P3 through P99; the
    // repeats do not change what the IN list matches. The part must hold at least one key, which
    // cda_Partes ensures. The keys are appended, so values already in valores, such as MOMENTO,
    // stay.
    QStringList marcas;
    for (int i = 0; i < cda_ChavesPorConsulta; ++i) {
        const QString nome = QStringLiteral("P%1").arg(i);
        marcas.append(QLatin1Char(':') + nome);
        valores.append({nome, parte.at(std::min<qsizetype>(i, parte.size() - 1))});
    }
    return coluna + QStringLiteral(" in (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The list cut in pieces of at most tamanho, in order.
QList<QList<int>> cda_Partes(const QList<int> &processos, int tamanho)
{
    QList<QList<int>> partes;
    // The last piece takes what is left: 250 keys by 100 give 100, 100 and 50. An empty list gives
    // no piece.
    for (qsizetype i = 0; i < processos.size(); i += tamanho)
        partes.append(processos.mid(i, tamanho));
    return partes;
}

QList<QList<int>> cda_Grupos(const QList<int> &processos)
{
    return cda_Partes(processos, TImpressaoCDA::ProcessosPorGrupo);
}

} // namespace

int TImpressaoCDA::ModeloCDA()
{
    const int modelo = ParametroValor(QStringLiteral("PREX_CDA"), Info.Modulo, QStringLiteral("-1")).toInt();
    if (modelo < 0)
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Definir Modelo da CDA no Parâmetro [ \"PREX_CDA\" ]."));
    return modelo;
}

void TImpressaoCDA::CongelarValores(const QList<int> &processos)
{
    // The time is read once, so all debts frozen in this call carry the same D053 whatever part
    // they fall in. The test for an empty D053 lets a later print leave the first frozen values
    // alone.
    TTransacao transacao(AliasPadrao);
    const QDateTime momento = ServerNow();
    for (const QList<int> &parte : cda_Partes(processos, cda_ChavesPorConsulta)) {
        TValoresSQL valores{{QStringLiteral("MOMENTO"), momento}};
        const QString condicao = cda_Condicao(QStringLiteral("ID_EXECUCAO"), parte, valores);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_LDIVIDA set D049 = D034, D050 = D035, D051 = D036, D052 = D038, "
                                   "D053 = :MOMENTO where D053 is null and ")
                        + condicao,
                    valores);
    }
    transacao.Confirmar();
}

void TImpressaoCDA::CarregarGrupo(const QList<int> &processos)
{
    // The parts follow the keys in ascending order, so that the group's
    // rows come by process and key as one statement would give them.
    QList<int> chaves = processos;
    std::sort(chaves.begin(), chaves.end());
    // unique drops only neighbouring repeats, hence the sort before it. A key left twice could
    // fall into two parts and load its debts twice.
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    for (const QList<int> &parte : cda_Partes(chaves, cda_ChavesPorConsulta))
        CarregarParte(parte);
}

void TImpressaoCDA::CarregarParte(const QList<int> &processos)
{
    TValoresSQL valores;
    const QString condicao = cda_Condicao(QStringLiteral("D.ID_EXECUCAO"), processos, valores);
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D.*, D.D000 as ID_DIVIDA from KOLT_LDIVIDA D where ") + condicao
                      + QStringLiteral(" order by D.ID_EXECUCAO, D.D000"));
    for (const auto &[nome, valor] : valores)
        consulta.Vincular(nome, valor);
    consulta.Executar();
    const QSqlRecord registro = consulta.Registro();
    // The columns are built only while the table is closed, from the first result's own fields;
    // later parts just add rows. The same index c serves field and value, so both must keep the
    // order of the select.
    if (!FTabela.Ativo()) {
        FTabela.RemoverCampos();
        for (int c = 0; c < registro.count(); ++c)
            FTabela.AdicionarCampo(NovoCampo(registro.fieldName(c), QMetaType::Type(registro.field(c).metaType().id()), QString()));
        FTabela.CriarDados();
    }
    while (consulta.Proximo()) {
        FTabela.Adicionar();
        for (int c = 0; c < registro.count(); ++c)
            FTabela.DefinirValor(c, consulta.Valor(c));
        FTabela.Gravar();
    }
}

TResultadoLote TImpressaoCDA::Preparar(const QList<int> &processos,
                                       const std::function<void(TConjuntoDados &)> &imprimirGrupo,
                                       IControleProgresso *progresso)
{
    // Freezing comes before loading, so that the rows read below already carry D049 to D053.
    // Closing the table makes the first part build its columns anew and drops the rows of an
    // earlier run.
    CongelarValores(processos);
    FTabela.Fechar();
    const QList<QList<int>> grupos = cda_Grupos(processos);
    TExecucaoLote execucao(AliasPadrao, progresso);
    execucao.PararNaPrimeiraRecusa(true);
    const TResultadoLote fim = execucao.Executar(
        int(grupos.size()), QStringLiteral("Processando..."),
        [&grupos](int i) {
            return QStringLiteral("Preparando Impressão da Execução %1").arg(grupos.at(i).last());
        },
        [&](int i) {
            CarregarGrupo(grupos.at(i));
            if (imprimirGrupo) {
                imprimirGrupo(FTabela);
                FTabela.Esvaziar();
            }
        });
    // The batch run collects a refusal instead of throwing it; as it stops at the first one, that
    // reason is raised here for the caller.
    if (fim.Recusados > 0)
        throw EKoltErro(execucao.Recusas().first().Motivo);
    return fim;
}

int LoteDividasEmAjuizamento(const TFiltroProcessos &filtro)
{
    if (!filtro.BuscaLote)
        throw ERecusa(QStringLiteral("Validar Filtro"),
                      QStringLiteral("Esse relatório só pode ser emitido se utilizado o filtro rápido por Número do Lote!"));
    return filtro.Lote;
}

QString LinhaFiltroConsulta(const QString &filtroRapido, const QString &filtroComposto)
{
    const QString rapido = filtroRapido.trimmed();
    const QString composto = filtroComposto.trimmed();
    QString linha;
    // The quick filter "Pesquisa Total" narrows nothing, so it is left out beside a composed
    // filter: "Pesquisa Total" with "Ano = 2020" gives "Filtro: Ano = 2020", while "Lote 5" with
    // it gives "Filtro: (Lote 5) e (Ano = 2020)".
    if (rapido.isEmpty() && composto.isEmpty())
        linha = QStringLiteral("Pesquisa não realizada.");
    else if (!composto.isEmpty() && (rapido.isEmpty() || rapido == QStringLiteral("Pesquisa Total")))
        linha = QStringLiteral("Filtro: ") + composto;
    else if (!composto.isEmpty())
        linha = QStringLiteral("Filtro: (") + rapido + QStringLiteral(") e (") + composto + QLatin1Char(')');
    else
        linha = QStringLiteral("Filtro: ") + rapido;
    // The break goes in after 108 characters wherever that falls, even inside a word; a line of
    // 110 becomes 108 and 2, one of 109 stays whole.
    if (linha.size() >= 110)
        linha.insert(108, QLatin1Char('\r'));
    return linha;
}

QString CabecalhoConsulta(bool vazia, const QString &linhaFiltro)
{
    return vazia ? QStringLiteral("Processos de Execução Fiscal\rNão existe Execuções para este Filtro: \r") + linhaFiltro
                 : QStringLiteral("Processos de Execução Fiscal\rDados de Execução encontrados para este Filtro \r")
                       + linhaFiltro;
}
