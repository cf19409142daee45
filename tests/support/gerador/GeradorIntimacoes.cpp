/*
 * Invents court subpoenas, with the history of each, for the electronic processes whose key lies
 * above a given one. It first loads processes, active attorneys and petitions into memory, then
 * walks the processes in key order and lets one seeded random stream decide how many subpoenas
 * each gets and what became of them. A subpoena yields one row and up to six history rows,
 * gathered in two batches that are sent together. Because every choice comes from the same stream,
 * adding, removing or moving a draw changes all the rows after it.
 */
#include "GeradorIntimacoes.h"

#include "Banco.h"
#include "LoteInsercao.h"
#include "ZipArquivo.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <iterator>
#include <random>
#include <vector>

namespace {
namespace gerador_intimacoes {

// Mixed into the seed, so that the subpoenas do not replay the choices of
// the other generators.
constexpr quint32 misturaSemente = 0x1a7e0c1du;
// Subpoenas gathered before a batch goes: bounds the memory of a large run.
constexpr int intimacoesPorLote = 5000;
constexpr int usuario = 1;

// Deadlines in days that a subpoena may start with; one in ten is doubled later, so DIAS_PRAZO can
// reach 60.
const int prazos[] = {5, 10, 15, 30};

// The key is stored with the subpoena and read as Latin-1, so it has to stay plain ASCII. The
// description is read as UTF-8 for its accents and appears only in the history text.
struct TMotivo
{
    const char *chave;
    const char *descricao;
};
const TMotivo motivos[] = {{"01", "Processo quitado"}, {"02", "Ciência sem providência"}, {"03", "Duplicada"}};

// What a subpoena needs from its process. LerProcessos assigns every field, so the defaults don't
// reach a row.
struct TProcesso
{
    qint64 Id = 0;
    QString CNJ;
    QDate Ajuizamento;
    int Vara = 1;
};

struct TProcurador
{
    qint64 Id = 0;
    QString Nome;
};

// A null that still carries its type, so that an empty column is bound with the same type as a
// filled one.
QVariant Nulo(QMetaType::Type tipo)
{
    return QVariant(QMetaType(tipo));
}

// The hour must be 0 to 23. The events of one subpoena use rising hours (8, 9, 10, 11 and so on),
// so that those on the same day still sort in the order they happened.
QVariant Momento(const QDate &data, int hora)
{
    return QDateTime(data, QTime(hora, 0));
}

// On an empty table max gives one row holding null, which converts to 0, so the first key handed
// out is 1. Table and column are pasted into the SQL, as names can't be bound; pass only literals.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// The documents archive every stored subpoena keeps: one inner archive.
QByteArray Documentos()
{
    TZipArquivo interno;
    interno.Adicionar(QStringLiteral("Documento1.pdf"), QByteArrayLiteral("%PDF-1.4 documento do ato"));
    TZipArquivo externo;
    externo.Adicionar(QStringLiteral("Doc1.zip"), interno.Salvar());
    return externo.Salvar();
}

// Good for one call of Gerar: the lists, the key counter and the totals are filled but not reset.
class TGeradorIntimacoes
{
public:
    TGeradorIntimacoes(const QString &conexao, quint32 semente, qint64 primeiraExecucao)
        : FConexao(conexao)
        , FPrimeiraExecucao(primeiraExecucao)
        , FAleatorio(semente ^ misturaSemente)
        , FIntimacao(Maximo(conexao, QStringLiteral("KOLT_INTIMACAO"), QStringLiteral("ID_INTIMACAO")))
        , FDocumentos(Documentos())
    {
    }

    TResumoIntimacoes Gerar()
    {
        LerProcessos();
        LerProcuradores();
        LerPeticoes();
        // With no process to serve, the totals go back as zeros before any batch is set up.
        if (FProcessos.empty())
            return FResumo;
        // The false keeps Qt from opening the connection here.
        const QSqlDatabase db = QSqlDatabase::database(FConexao, false);
        // Values are matched to these columns by position. A column added or moved here needs the
        // same change in the list at the end of Intimacao.
        TLoteInsercao intimacoes(
            db, QStringLiteral("KOLT_INTIMACAO"),
            {QStringLiteral("ID_INTIMACAO"), QStringLiteral("ID_ATO"), QStringLiteral("ID_EXECUCAO"),
             QStringLiteral("NR_PROCESSO"), QStringLiteral("ST_INTIMACAO"), QStringLiteral("ID_PROCURADOR"),
             QStringLiteral("ID_PETICIONAMENTO"), QStringLiteral("ID_TIPO_ATO"), QStringLiteral("ID_FORO"),
             QStringLiteral("ID_VARA"), QStringLiteral("ID_CLASSE"), QStringLiteral("ID_ASSUNTO"),
             QStringLiteral("ID_MOVIMENTACAO"), QStringLiteral("DS_FORO"), QStringLiteral("DS_VARA"),
             QStringLiteral("DS_CLASSE"), QStringLiteral("DS_ASSUNTO"), QStringLiteral("DS_MOVIMENTACAO"),
             QStringLiteral("DS_COMPLEMENTO"), QStringLiteral("DT_DISPONIBILIZACAO"), QStringLiteral("DT_MOVIMENTACAO"),
             QStringLiteral("DT_INTIMACAO"), QStringLiteral("DIAS_PRAZO"), QStringLiteral("DOC_CIENCIA"),
             QStringLiteral("ZIP_DOCUMENTOS"), QStringLiteral("ID_MOTIVO_ARQUIVAMENTO"),
             QStringLiteral("MOTIVO_ARQUIVAMENTO")});
        TLoteInsercao historicos(db, QStringLiteral("KOLT_INTIMACAO_HISTORICO"),
                                 {QStringLiteral("ID_INTIMACAO"), QStringLiteral("ID_USUARIO"),
                                  QStringLiteral("DS_HISTORICO"), QStringLiteral("DT_HISTORICO"),
                                  QStringLiteral("ST_HISTORICO"), QStringLiteral("OBSERVACAO")});
        qint64 reunidas = 0;
        for (const TProcesso &processo : FProcessos) {
            // Draws 0 and 1 of five go on, so about 40% of the processes get subpoenas, one to
            // three each.
            if (Sorteio(5) >= 2)
                continue;
            const int quantidade = 1 + Sorteio(3);
            // The first subpoena comes 20 to 139 days after filing: a process filed on 2 January
            // 2020 that draws 0 gets it on 22 January. Later ones follow at gaps of 30 to 269
            // days.
            QDate disponivel = processo.Ajuizamento.addDays(20 + Sorteio(120));
            for (int i = 0; i < quantidade; ++i) {
                Intimacao(intimacoes, historicos, processo, disponivel);
                disponivel = disponivel.addDays(30 + Sorteio(240));
                // Only subpoenas are counted, as their history rows travel along. Subpoenas go
                // first because the history rows carry their keys.
                if (++reunidas % intimacoesPorLote == 0) {
                    intimacoes.Enviar();
                    historicos.Enviar();
                }
            }
        }
        // Sends what the last full batch left over: of 12,000 subpoenas, the final 2,000.
        intimacoes.Enviar();
        historicos.Enviar();
        return FResumo;
    }

private:
    // Gives 0 to n - 1; n must be above zero. The standard fixes the output of mt19937, so the
    // plain remainder gives the same draws with every compiler, which the library's distributions
    // don't promise.
    int Sorteio(int n) { return static_cast<int>(FAleatorio() % static_cast<quint32>(n)); }

    // The lower bound is exclusive. The order by key matters, since the draws are handed out in
    // the order of this list.
    void LerProcessos()
    {
        TConsulta consulta(FConexao);
        consulta.Preparar(QStringLiteral(
            "select ID_EXECUCAO, PROCESSO_CNJ, DT_RETORNO_FORUM, ID_VARA from KOLT_EXECUCAO "
            "where ID_EXECUCAO > :PRIMEIRA and ELETRONICO = 1 and PROCESSO_CNJ is not null order by ID_EXECUCAO"));
        consulta.Vincular(QStringLiteral("PRIMEIRA"), FPrimeiraExecucao);
        consulta.Executar();
        while (consulta.Proximo()) {
            TProcesso p;
            p.Id = consulta.Valor(0).toLongLong();
            p.CNJ = consulta.Valor(1).toString();
            const QDateTime ajuizamento = consulta.Valor(2).toDateTime();
            // A process without a filing date counts as filed on 2 January 2020, so that the dates
            // derived from it stay valid.
            p.Ajuizamento = ajuizamento.isValid() ? ajuizamento.date() : QDate(2020, 1, 2);
            p.Vara = InteiroOuZero(consulta.Valor(3));
            FProcessos.push_back(p);
        }
    }

    // Attorneys are picked by their index in this list, so the query needs a fixed order to repeat
    // the same choices.
    void LerProcuradores()
    {
        TConsulta consulta(FConexao);
        consulta.Preparar(
            QStringLiteral("select ID_PROCURADOR, NOME from KOLT_PROCURADORES where ATIVO = 'S' order by ID_PROCURADOR"));
        consulta.Executar();
        while (consulta.Proximo())
            FProcuradores.push_back({consulta.Valor(0).toLongLong(), consulta.Valor(1).toString()});
    }

    // The sent intermediate petitions of the processes, the answers a
    // subpoena may link to.
    void LerPeticoes()
    {
        TConsulta consulta(FConexao);
        consulta.Preparar(QStringLiteral(
            "select ID_EXECUCAO, ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_EXECUCAO > :PRIMEIRA "
            "and ST_PETICIONAMENTO in (1, 2) order by ID_EXECUCAO, ID_PETICIONAMENTO"));
        consulta.Vincular(QStringLiteral("PRIMEIRA"), FPrimeiraExecucao);
        consulta.Executar();
        while (consulta.Proximo())
            FPeticoes[consulta.Valor(0).toLongLong()].append(consulta.Valor(1).toLongLong());
    }

    // The type codes used here are 0 synchronised, 1 attributed, 2 acknowledged, 3 archived, 4
    // answered, 5 confirmed by the court and 6 deadline changed. An empty remark is stored as
    // null.
    void Historico(TLoteInsercao &historicos, qint64 intimacao, const QString &texto, const QDate &data, int hora,
                   int tipo, const QString &observacao = QString())
    {
        historicos.Adicionar({intimacao, usuario, texto, Momento(data, hora), tipo,
                              observacao.isEmpty() ? Nulo(QMetaType::QString) : QVariant(observacao)});
        ++FResumo.Historicos;
    }

    // Plays one subpoena through from arrival to outcome. While disponivel stays the arrival date,
    // dia moves forward with the events, so that no history row is dated before an earlier one.
    void Intimacao(TLoteInsercao &intimacoes, TLoteInsercao &historicos, const TProcesso &processo,
                   const QDate &disponivel)
    {
        const qint64 id = ++FIntimacao;
        QDate dia = disponivel;
        Historico(historicos, id, QStringLiteral("Sincronizada do Tribunal de Justiça"), dia, 8, 0);

        // Attributed, now and then passed on to another attorney.
        QVariant procurador = Nulo(QMetaType::Int);
        // Seven in ten are attributed. The empty check comes first, as Sorteio can't take 0.
        if (!FProcuradores.empty() && Sorteio(10) < 7) {
            const TProcurador &primeiro = FProcuradores.at(size_t(Sorteio(int(FProcuradores.size()))));
            procurador = primeiro.Id;
            Historico(historicos, id, QStringLiteral("Atribuída para [%1]").arg(primeiro.Nome), dia, 9, 1,
                      QStringLiteral("Atribuição Automática"));
            if (Sorteio(10) == 0) {
                const TProcurador &segundo = FProcuradores.at(size_t(Sorteio(int(FProcuradores.size()))));
                procurador = segundo.Id;
                dia = dia.addDays(1);
                Historico(historicos, id,
                          QStringLiteral("Atribuída de [%1] para [%2]").arg(primeiro.Nome, segundo.Nome), dia, 10, 1);
            }
        }

        // 0 awaiting (a quarter), 1 acknowledged, 3 by the court, 2 archived.
        const int sorte = Sorteio(20);
        // Of the twenty draws, 0 to 4 give awaiting, 5 to 12 acknowledged, 13 to 15 by the court
        // and 16 to 19 archived.
        const int status = sorte < 5 ? 0 : sorte < 13 ? 1 : sorte < 16 ? 3 : 2;
        QVariant movimentacao = Nulo(QMetaType::QString);
        QVariant complemento = Nulo(QMetaType::QString);
        QVariant dataMovimentacao = Nulo(QMetaType::QDateTime);
        QVariant dataIntimacao = Nulo(QMetaType::QDateTime);
        QVariant diasPrazo = Nulo(QMetaType::Int);
        QVariant peticionamento = Nulo(QMetaType::Int);
        QVariant motivo = Nulo(QMetaType::QString);
        QVariant motivoTexto = Nulo(QMetaType::QString);
        // An awaiting subpoena skips this block and keeps its movement, acknowledgement date,
        // deadline and answer null.
        if (status != 0) {
            const QDate ciencia = dia.addDays(1 + Sorteio(10));
            movimentacao = QStringLiteral("Intimação eletrônica");
            complemento = QStringLiteral("Manifeste-se a exequente sobre o prosseguimento do feito %1.").arg(id);
            dataMovimentacao = Momento(disponivel.addDays(-1), 0);
            dataIntimacao = Momento(ciencia, 0);
            int prazo = prazos[Sorteio(int(std::size(prazos)))];
            dia = ciencia;
            if (status == 3)
                Historico(historicos, id, QStringLiteral("Autoconfirmação"), dia, 11, 5);
            else
                Historico(historicos, id, QStringLiteral("Ciência"), dia, 11, 2);
            // A deadline of 15 becomes 30: the history names both, the subpoena keeps only the new
            // one.
            if (Sorteio(10) == 0) {
                const int novo = prazo * 2;
                Historico(historicos, id, QStringLiteral("Prazo alterado de [%1] para [%2] dias").arg(prazo).arg(novo),
                          dia, 12, 6);
                prazo = novo;
            }
            diasPrazo = prazo;
            // Held by reference, so that taking a petition removes it from the map and it can't
            // answer a second subpoena. The lowest key goes first.
            QList<qint64> &respostas = FPeticoes[processo.Id];
            if (status != 2 && !respostas.isEmpty() && Sorteio(2) == 0) {
                peticionamento = respostas.takeFirst();
                // The answer comes 1 to prazo days after the acknowledgement, thus within the
                // deadline, doubled or not.
                dia = dia.addDays(1 + Sorteio(prazo));
                Historico(historicos, id, QStringLiteral("Criação de resposta à intimação"), dia, 14, 4);
                ++FResumo.Respondidas;
            }
        }
        if (status == 2) {
            const TMotivo &m = motivos[Sorteio(int(std::size(motivos)))];
            motivo = QString::fromLatin1(m.chave);
            QString observacao;
            // Half the archived ones get a free text, repeated in the history after the reason, as
            // in "[Duplicada] Arquivada na triagem 42". The others keep only the reason's key.
            if (Sorteio(2) == 0) {
                motivoTexto = QStringLiteral("Arquivada na triagem %1").arg(id);
                observacao = QStringLiteral("[%1] %2").arg(QString::fromUtf8(m.descricao), motivoTexto.toString());
            }
            Historico(historicos, id, QStringLiteral("Arquivamento"), dia.addDays(1), 15, 3, observacao);
        }

        intimacoes.Adicionar({id, id, processo.Id, processo.CNJ, status, procurador, peticionamento, 1 + Sorteio(3), 100,
                              processo.Vara, 1116, 5952, 12265, QStringLiteral("Foro Central"),
                              QStringLiteral("Vara das Execuções Fiscais %1").arg(processo.Vara),
                              QStringLiteral("Execução Fiscal"), QStringLiteral("Dívida Ativa"), movimentacao,
                              complemento, Momento(disponivel, 0), dataMovimentacao, dataIntimacao, diasPrazo,
                              QByteArrayLiteral("%PDF-1.4 ciencia do ato"), FDocumentos, motivo, motivoTexto});
        ++FResumo.Intimacoes;
    }

    QString FConexao;
    qint64 FPrimeiraExecucao = 0;
    std::mt19937 FAleatorio;
    // Last key given out; it starts at the table's highest and is raised before each use.
    qint64 FIntimacao = 0;
    // Built once and stored unchanged with every subpoena, which spares zipping it per row.
    QByteArray FDocumentos;
    std::vector<TProcesso> FProcessos;
    std::vector<TProcurador> FProcuradores;
    // Petitions still free to serve as an answer, by process key; Intimacao uses them up.
    QHash<qint64, QList<qint64>> FPeticoes;
    TResumoIntimacoes FResumo;
};

} // namespace gerador_intimacoes
} // namespace

// Processes up to and including primeiraExecucao are left alone, so passing the highest key from
// before a run limits the subpoenas to that run's processes.
TResumoIntimacoes GerarIntimacoes(const QString &conexao, quint32 semente, qint64 primeiraExecucao)
{
    return gerador_intimacoes::TGeradorIntimacoes(conexao, semente, primeiraExecucao).Gerar();
}
