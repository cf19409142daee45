/*
 * Builds test data for court execution over the most recent debts in the database, and makes the
 * process numbers it needs. One object per call reads the debts back, groups them in memory into
 * processes, then writes courts, attorneys and reasons, the processes with their dependent rows,
 * and last the petition lots. The order is fixed: the groups point at the debts read, the
 * processes need the first keys of the registers, and the petitions walk the same groups. One
 * seeded generator feeds every draw, so adding or moving a draw changes the rows after it.
 * Sequences are moved by a separate function.
 */
#include "GeradorExecucoes.h"

#include "Banco.h"
#include "CatalogoBanco.h"
#include "GeradorDividas.h"
#include "FuncoesMatematicas.h"
#include "LoteInsercao.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {
namespace gerador_execucoes {

// Both the number of courts written and the range of the court drawn for a process, so a drawn
// index has a row behind it; the next constant does the same for attorneys.
constexpr int varas = 12;
constexpr int procuradores = 8;
constexpr int dividasPorPenhora = 40;
constexpr int peticoesPorLote = 250;
constexpr int statusDividaExecucao = 2;   // as the debt generator files its debts
// Mixed into the seed, so that the walk does not replay the debt
// generator's own choices.
constexpr quint32 misturaSemente = 0x9e3779b9u;

// A reason as written to its table. Its position in the array below is also its offset from the
// first reason key, which is how an occurrence finds the key of the reason it drew.
struct TMotivo
{
    const char *descricao;
    // Selects in Tramitacoes what an occurrence stores as its value: 'F' copies the fixed value,
    // 'Q' a small count, 'A' zero, 'V' a random amount, and 'S' a null.
    char tipo;       // POSSUI_VALOR
    double valor;
    // 0 stands for no account and is written as null.
    int conta;
};

// One reason of each value kind, two without value.
const TMotivo motivos[] = {
    {"Citação", 'S', 0, 0},
    {"Custas de distribuição", 'F', 35.20, 22},
    {"Diligência do oficial de justiça", 'Q', 12.50, 22},
    {"Publicação de edital", 'A', 80.00, 25},
    {"Custas processuais", 'V', 0, 22},
    {"Penhora", 'S', 0, 0},
};

// Midnight of the day. Callers that draw the day stay within 1 to 28, which exists in every month;
// a day such as 30 February would give an invalid date.
QVariant Data(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(0, 0));
}

// A null that keeps the type double, so a column's values have one type in a batch whether or not
// they are null.
QVariant NuloReal()
{
    return QVariant(QMetaType::fromType<double>());
}

// The greatest key in use, or 0 for an empty table, where max() still returns one row holding
// null. Callers count up from it, so the first key in an empty table is 1. The names are put into
// the text because identifiers cannot be bound as parameters.
qint64 Maximo(const QString &conexao, const QString &tabela, const QString &coluna)
{
    TConsulta consulta(conexao);
    consulta.Preparar(QStringLiteral("select max(%1) from %2").arg(coluna, tabela));
    consulta.Executar();
    return consulta.Proximo() ? consulta.Valor(0).toLongLong() : 0;
}

// A debt of the run as the walk needs it.
struct TDivida
{
    qint64 Id = 0;
    double Valor = 0;    // D010
    // Free to join a process: D029 is 0 and the debt is in neither an agreement nor an execution.
    bool Aberta = false;
    qint64 Execucao = 0; // 0: none
    qint64 Parcela = 0;  // its first active instalment; 0: none
};

struct TProcesso
{
    qint64 Id = 0;
    bool Novo = false;   // made by this run (else one the debt generator filed)
    // Borrowed pointers into FDividas. They stay valid because that vector is complete before the
    // grouping starts and does not grow afterwards.
    std::vector<const TDivida *> Dividas;
};

class TGeradorExecucoes
{
public:
    // The xor gives this walk its own series of numbers while keeping it fixed by the caller's
    // seed: the same seed over the same debts repeats the same choices.
    TGeradorExecucoes(const QString &conexao, quint32 semente)
        : FConexao(conexao)
        , FAleatorio(semente ^ misturaSemente)
    {
    }

    TResumoExecucoes Gerar(qint64 dividas)
    {
        LerDividas(dividas);
        Agrupar();
        // The false keeps Qt from opening the connection here; it has to be open already, as the
        // reads before this line need it too.
        const QSqlDatabase db = QSqlDatabase::database(FConexao, false);
        Cadastros(db);
        Processos(db);
        LotesPeticao(db);
        return FResumo;
    }

private:
    // A number from 0 to n - 1; n must be above zero. The plain remainder is used on purpose: the
    // output of mt19937 is fixed by the standard, while that of the standard distributions may
    // differ between libraries and would give other rows for the same seed.
    int Sorteio(int n) { return static_cast<int>(FAleatorio() % static_cast<quint32>(n)); }
    // An amount drawn in whole cents, both bounds included: Valor(500, 2000) gives 5.00 to 20.00.
    // Drawing integers first keeps fractions of a cent out of the amounts.
    double Valor(int minimoCentavos, int maximoCentavos)
    {
        return RoundDec((minimoCentavos + Sorteio(maximoCentavos - minimoCentavos + 1)) / 100.0, 2);
    }

    void LerDividas(qint64 dividas)
    {
        // Takes the run's debts to be the last keys of the table, without gaps. With a greatest
        // key of 1500 and 1000 debts, primeira is 500 and keys 501 to 1500 are read. The debts
        // must therefore be written before this runs, and nothing else may add debts in between.
        const qint64 primeira = Maximo(FConexao, QStringLiteral("KOLT_LDIVIDA"), QStringLiteral("D000")) - dividas;
        TConsulta consulta(FConexao);
        consulta.Preparar(QStringLiteral(
            "select D.D000, D.D010, D.D029, D.D012, D.ID_EXECUCAO, "
            "(select min(T.REF_PARCELA) from KOLT_DETALHE T where T.REF_LDIVIDA = D.D000 and T.STATUS = 0) "
            "from KOLT_LDIVIDA D where D.D000 > :PRIMEIRA order by D.D000"));
        consulta.Vincular(QStringLiteral("PRIMEIRA"), primeira);
        consulta.Executar();
        while (consulta.Proximo()) {
            TDivida d;
            d.Id = consulta.Valor(0).toLongLong();
            d.Valor = consulta.Valor(1).toDouble();
            // A null D029 or D012 converts to 0 and so counts as open, whereas ID_EXECUCAO is
            // tested for null itself.
            d.Aberta = consulta.Valor(2).toInt() == 0 && consulta.Valor(3).toLongLong() == 0
                       && consulta.Valor(4).isNull();
            // Null becomes 0, the mark for no process; the instalment below works the same way
            // when the debt has no active detail.
            d.Execucao = consulta.Valor(4).toLongLong();
            d.Parcela = consulta.Valor(5).toLongLong();
            FDividas.push_back(d);
        }
    }

    // Walks the debts in key order: a filed debt, or now and then an open
    // one, starts a process, and up to three open debts that follow join it.
    void Agrupar()
    {
        // New processes are numbered past the greatest key in the table, so they cannot collide
        // with those the debts already name.
        qint64 chave = Maximo(FConexao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"));
        // How many more open debts the current process may take. Suppose a filed debt draws 2: the
        // next two open debts join it, and the third has to win the 8 in 100 draw to start a
        // process. Debts in an agreement match no branch, so they are passed over without using up
        // a place.
        int restantes = 0;
        for (const TDivida &d : FDividas) {
            if (d.Execucao != 0) {
                FProcessos.push_back({d.Execucao, false, {&d}});
                restantes = Sorteio(4);
            } else if (d.Aberta && restantes > 0 && !FProcessos.empty()) {
                FProcessos.back().Dividas.push_back(&d);
                --restantes;
            } else if (d.Aberta && Sorteio(100) < 8) {
                FProcessos.push_back({++chave, true, {&d}});
                restantes = Sorteio(4);
            } else if (d.Aberta) {
                restantes = 0;
            }
        }
    }

    // The courts, attorneys and reasons the processes use.
    void Cadastros(const QSqlDatabase &db)
    {
        // Keys run on from the first one without gaps, so a process can refer to a court as the
        // first key plus an index; attorneys and reasons below rely on the same rule.
        FPrimeiraVara = Maximo(FConexao, QStringLiteral("KOLT_VARAS"), QStringLiteral("ID_VARA")) + 1;
        TLoteInsercao lotesVaras(db, QStringLiteral("KOLT_VARAS"),
                                 {QStringLiteral("ID_VARA"), QStringLiteral("ID_ENDERECO"),
                                  QStringLiteral("ID_MUNICIPIO"), QStringLiteral("NR_VARA"), QStringLiteral("ST_VARA"),
                                  QStringLiteral("NR_ENDERECO"), QStringLiteral("DS_VARA")});
        for (int i = 0; i < varas; ++i)
            lotesVaras.Adicionar({FPrimeiraVara + i, 0, QStringLiteral("3550308"), i + 1, 1, 0,
                                  QStringLiteral("%1ª Vara das Execuções Fiscais").arg(i + 1)});
        lotesVaras.Enviar();
        FResumo.Varas = varas;

        FPrimeiroProcurador =
            Maximo(FConexao, QStringLiteral("KOLT_PROCURADORES"), QStringLiteral("ID_PROCURADOR")) + 1;
        TLoteInsercao lotesProcuradores(db, QStringLiteral("KOLT_PROCURADORES"),
                                        {QStringLiteral("ID_PROCURADOR"), QStringLiteral("NOME"),
                                         QStringLiteral("ATIVO"), QStringLiteral("NR_OAB"), QStringLiteral("UF_OAB"),
                                         QStringLiteral("TP_PROCURADOR")});
        for (int i = 0; i < procuradores; ++i)
            lotesProcuradores.Adicionar({FPrimeiroProcurador + i, QStringLiteral("Procurador %1").arg(i + 1),
                                         QStringLiteral("S"), QString::number(100000 + 37 * i), QStringLiteral("SP"),
                                         1});
        lotesProcuradores.Enviar();
        FResumo.Procuradores = procuradores;

        FPrimeiroMotivo = Maximo(FConexao, QStringLiteral("KOLT_MOTIVO_TRAMITACOES"),
                                 QStringLiteral("ID_MOTIVO_TRAMITACAO")) + 1;
        TLoteInsercao lotesMotivos(db, QStringLiteral("KOLT_MOTIVO_TRAMITACOES"),
                                   {QStringLiteral("ID_MOTIVO_TRAMITACAO"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ATIVO"), QStringLiteral("POSSUI_COMPLEMENTO"),
                                    QStringLiteral("POSSUI_OBSERVACAO"), QStringLiteral("POSSUI_VALOR"),
                                    QStringLiteral("VALOR"), QStringLiteral("ID_CONTA")});
        // Serves as key offset and, after the loop, as the count of reasons written. The rows must
        // go in array order, or occurrences would point at the wrong reason.
        int i = 0;
        for (const TMotivo &m : motivos) {
            lotesMotivos.Adicionar({FPrimeiroMotivo + i++, QString::fromUtf8(m.descricao), QStringLiteral("S"),
                                    QStringLiteral("N"), QStringLiteral("N"), QString(QLatin1Char(m.tipo)),
                                    m.valor, m.conta > 0 ? QVariant(m.conta) : QVariant(QMetaType::fromType<int>())});
        }
        lotesMotivos.Enviar();
        FResumo.Motivos = i;
    }

    // The statements of the processes' rows, prepared once.
    struct TLotes
    {
        TLoteInsercao Novos;
        // Updates rows instead of inserting them, so a process filed by the debt generator and one
        // just inserted by Novos are completed by the same statement. The 19 is the number of
        // placeholders, and the values added in Processo must follow their order, with the key
        // last.
        TLoteInsercao Processos;
        // Ties an existing debt to its process. It has 7 placeholders, the debt's key last; D016
        // and D052 are constants in the text and take no value.
        TLoteInsercao Dividas;
        TLoteInsercao Pessoas;
        TLoteInsercao Partes;
        TLoteInsercao Tramitacoes;
        TLoteInsercao Descontos;
        TLoteInsercao Depositos;
        // Its columns are decided at run time, so each row added must have as many values as the
        // list given to the constructor.
        TLoteInsercao Penhoras;
        TLoteInsercao DividasPenhoradas;

        TLotes(const QSqlDatabase &db, const QStringList &colunasPenhora)
            : Novos(db, QStringLiteral("KOLT_EXECUCAO"),
                    {QStringLiteral("ID_EXECUCAO"), QStringLiteral("STATUS"), QStringLiteral("DT_ENVIO_FORUM")})
            , Processos(db,
                        QStringLiteral(
                            "update KOLT_EXECUCAO set PR_EXECUCAO = ?, PR_EXECUCAO_ANO = ?, ID_MESTRE = ?, "
                            "PR_SUBEXECUCAO = 0, PROCESSO_CNJ = ?, PT_FORUM = ?, PT_FORUM_ANO = ?, SEQUENCIA = ?, "
                            "SEQUENCIA_ANO = ?, ID_VARA = ?, ID_PROCURADOR = ?, FORMA_INSCRICAO = 'A', "
                            "DT_RETORNO_FORUM = ?, DT_ATUALIZACAO_CALCULO = ?, VL_AJUIZADO = ?, HONORARIO_PAGO = ?, "
                            "GARE_PAGO = 'N', GRU_PAGO = 'N', FRACAO_HONO = ?, FRACAO_GARE = ?, FRACAO_GRU = ?, "
                            "CANCELAMENTO_MANUAL = 0, ARREMATADO = 0, LC_AJUIZAMENTO = 0, ELETRONICO = ? "
                            "where ID_EXECUCAO = ?"),
                        19)
            , Dividas(db,
                      QStringLiteral("update KOLT_LDIVIDA set ID_EXECUCAO = ?, D016 = 'S', D029 = ?, D011 = ?, "
                                     "D067 = ?, D041 = ?, D070 = ?, D052 = 0 where D000 = ?"),
                      7)
            , Pessoas(db, QStringLiteral("ROJ_PESSOA"),
                      {QStringLiteral("ID_PESSOA"), QStringLiteral("ID_TP_ENTIDADE"), QStringLiteral("NOME_RAZAO")})
            , Partes(db, QStringLiteral("KOLT_PARTES_PROCESSO"),
                     {QStringLiteral("ID_EXECUCAO"), QStringLiteral("ID_PARTE"), QStringLiteral("ID_PESSOA"),
                      QStringLiteral("TP_PESSOA"), QStringLiteral("END_PRINCIPAL"), QStringLiteral("DS_LOGRADOURO"),
                      QStringLiteral("NR_ENDERECO"), QStringLiteral("BAIRRO"), QStringLiteral("DS_MUNICIPIO"),
                      QStringLiteral("UF"), QStringLiteral("CEP")})
            , Tramitacoes(db, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"),
                          {QStringLiteral("ID_TRAMITACAO"), QStringLiteral("ID_EXECUCAO"),
                           QStringLiteral("ID_MOTIVO_TRAMITACAO"), QStringLiteral("ID_USUARIO"),
                           QStringLiteral("DT_LANCAMENTO"), QStringLiteral("VALOR"), QStringLiteral("FRACAO_PAGA")})
            , Descontos(db, QStringLiteral("KOLT_DETALHE_DESCONTO"),
                        {QStringLiteral("ID_DESCONTO"), QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"),
                         QStringLiteral("DT_LANCAMENTO"), QStringLiteral("USUARIO"), QStringLiteral("ESTORNO"),
                         QStringLiteral("VALOR"), QStringLiteral("PORCENTAGEM")})
            , Depositos(db, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"),
                        {QStringLiteral("ID_DEPOSITO_JUDICIAL"), QStringLiteral("ID_EXECUCAO"),
                         QStringLiteral("DT_DEPOSITO_JUDICIAL"), QStringLiteral("VL_DEPOSITO_JUDICIAL"),
                         QStringLiteral("ST_DEPOSITO_JUDICIAL")})
            , Penhoras(db, QStringLiteral("KOLT_PENHORA"), colunasPenhora)
            , DividasPenhoradas(db, QStringLiteral("KOLT_PENHORA_DETALHE"),
                                {QStringLiteral("ID_PENHORA"), QStringLiteral("ID_DIVIDA"),
                                 QStringLiteral("LIBERAR_ACORDO"), QStringLiteral("LIBERAR_GUIA")})
        {
        }

        // Sends all the batches together, so one flush leaves no row waiting in one table while
        // rows that name it wait in another. Persons go before the parties that name them, and
        // seizure lots before the debts placed in them.
        void Enviar()
        {
            // The new processes before the rows that update them.
            Novos.Enviar();
            Processos.Enviar();
            Dividas.Enviar();
            Pessoas.Enviar();
            Partes.Enviar();
            Tramitacoes.Enviar();
            Descontos.Enviar();
            Depositos.Enviar();
            Penhoras.Enviar();
            DividasPenhoradas.Enviar();
        }
    };

    // The last key used in each table, loaded at the start of Processos and raised before each
    // use. Adding rows before that load would number them from 1 and could hit existing keys.
    struct TChaves
    {
        qint64 Pessoa = 0;
        qint64 Tramitacao = 0;
        qint64 Desconto = 0;
        qint64 Deposito = 0;
        qint64 Penhora = 0;
    };

    void Processos(const QSqlDatabase &db)
    {
        FChaves.Pessoa = Maximo(FConexao, QStringLiteral("ROJ_PESSOA"), QStringLiteral("ID_PESSOA"));
        FChaves.Tramitacao =
            Maximo(FConexao, QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"));
        FChaves.Desconto = Maximo(FConexao, QStringLiteral("KOLT_DETALHE_DESCONTO"), QStringLiteral("ID_DESCONTO"));
        FChaves.Deposito =
            Maximo(FConexao, QStringLiteral("KOLT_DEPOSITOS_JUDICIAIS"), QStringLiteral("ID_DEPOSITO_JUDICIAL"));
        FChaves.Penhora = Maximo(FConexao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("ID_PENHORA"));
        FNumeroPenhora = Maximo(FConexao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("NR_PENHORA"));

        // The kind of lot came with the module's upgrade steps: a database
        // of the bare base schema has no such column.
        QStringList colunasPenhora{QStringLiteral("ID_PENHORA"), QStringLiteral("NR_PENHORA"),
                                   QStringLiteral("ANO_PENHORA"), QStringLiteral("ST_PENHORA")};
        FTipoPenhora = ExisteCampo(FConexao, QStringLiteral("KOLT_PENHORA"), QStringLiteral("TP_PENHORA"));
        if (FTipoPenhora)
            colunasPenhora << QStringLiteral("TP_PENHORA");
        TLotes lotes(db, colunasPenhora);
        // Master offered to the next process, 0 for none. It passes from one call of Processo to
        // the next, so the processes must be handled in sequence.
        qint64 mestre = 0;
        int n = 0;
        for (const TProcesso &p : FProcessos) {
            mestre = Processo(lotes, p, mestre);
            // Flushing every 2000 processes bounds the rows held in memory. The counters and the
            // open seizure lot live in the object, so they carry on across a flush.
            if (++n % 2000 == 0)
                lotes.Enviar();
        }
        lotes.Enviar();
    }

    // One process's rows; returns the master the next process may be
    // attached to.
    qint64 Processo(TLotes &lotes, const TProcesso &p, qint64 mestreAnterior)
    {
        const int ano = 2016 + Sorteio(8);
        const int vara = Sorteio(varas);
        const QVariant envio = Data(ano, 1 + Sorteio(12), 5);
        // A filed process already has its row and gets only the update further down; a new one is
        // inserted here with the minimum and then completed by that same update.
        if (p.Novo) {
            lotes.Novos.Adicionar({p.Id, 0, envio});
            ++FResumo.Processos;
        } else {
            ++FResumo.ProcessosCompletados;
        }

        // A few processes are attached to the one before them.
        const bool apensado = mestreAnterior != 0 && Sorteio(25) == 0;
        const qint64 mestre = apensado ? mestreAnterior : p.Id;

        const qint64 devedor = Pessoa(lotes, QStringLiteral("Devedor %1").arg(p.Id, 7, 10, QLatin1Char('0')));
        // The debtor is party 1 with type 0. One process in five gets a second party with type 1,
        // and its person is created at the same time.
        Parte(lotes, p.Id, 1, devedor, 0);
        if (Sorteio(5) == 0)
            Parte(lotes, p.Id, 2, Pessoa(lotes, QStringLiteral("Corresponsável %1").arg(p.Id)), 1);

        // Drawn once per process, so its debts agree on whether they carry each amount. Without it
        // the debt column is null, not zero.
        const bool gare = Sorteio(10) < 3;
        const bool gru = Sorteio(10) == 0;
        double ajuizado = 0;
        for (const TDivida *d : p.Dividas) {
            // Rounding at every addition keeps the filed total on whole cents, so it equals the
            // sum of its debts without the drift of binary fractions.
            ajuizado = RoundDec(ajuizado + d->Valor, 2);
            lotes.Dividas.Adicionar({p.Id, statusDividaExecucao, devedor, devedor,
                                     gare ? QVariant(RoundDec(d->Valor * 0.01, 2)) : NuloReal(),
                                     gru ? QVariant(Valor(500, 2000)) : NuloReal(), d->Id});
            ++FResumo.DividasAjuizadas;
            // A discount names an instalment, so a debt without an active one is left out, and no
            // draw is spent on it.
            if (d->Parcela != 0 && Sorteio(10) == 0)
                Desconto(lotes, *d);
        }

        const bool honorarioPago = Sorteio(20) == 0;
        const QVariant fracaoHono = Sorteio(10) == 0 ? QVariant(0.25) : QVariant(0.0);
        // The values stand in a braced list, which C++ evaluates from left to right; that keeps
        // the draws inside it in a fixed order. Turning the list into ordinary function arguments
        // would lose that guarantee.
        lotes.Processos.Adicionar(
            {QStringLiteral("%1").arg(p.Id, 7, 10, QLatin1Char('0')), ano, mestre,
             NumeroCNJGerado(p.Id, ano, 100 + vara), 1000 + Sorteio(9000), ano, 1 + Sorteio(5000), ano,
             FPrimeiraVara + vara, FPrimeiroProcurador + Sorteio(procuradores), Data(ano, 6, 1 + Sorteio(28)),
             Data(ano, 1, 2), ajuizado, honorarioPago ? QStringLiteral("S") : QStringLiteral("N"), fracaoHono,
             gare && Sorteio(4) == 0 ? QVariant(0.5) : QVariant(0.0), 0.0, Sorteio(3) == 0 ? 1 : 0, p.Id});

        Tramitacoes(lotes, p.Id, ano);
        if (Sorteio(100) < 8)
            Depositos(lotes, p.Id, ano);
        if (Sorteio(100) < 5)
            Penhora(lotes, p);
        // The 0 from an attached process is what prevents chains of masters.
        return apensado ? 0 : mestre;
    }

    qint64 Pessoa(TLotes &lotes, const QString &nome)
    {
        const qint64 id = ++FChaves.Pessoa;
        lotes.Pessoas.Adicionar({id, 1, nome});
        ++FResumo.Pessoas;
        return id;
    }

    void Parte(TLotes &lotes, qint64 processo, int ordem, qint64 pessoa, int tipo)
    {
        // The postal code is padded to keep its shape: a draw of 7 gives 01007-000.
        lotes.Partes.Adicionar({processo, ordem, pessoa, tipo, 1,
                                QStringLiteral("Rua %1").arg(1 + Sorteio(400)), QString::number(1 + Sorteio(2000)),
                                QStringLiteral("Centro"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                QStringLiteral("01%1-000").arg(Sorteio(1000), 3, 10, QLatin1Char('0'))});
        ++FResumo.Partes;
    }

    void Desconto(TLotes &lotes, const TDivida &d)
    {
        lotes.Descontos.Adicionar({++FChaves.Desconto, d.Id, d.Parcela, Data(2024, 3, 1), 1, QStringLiteral("N"),
                                   Valor(100, 1000), Sorteio(2) == 0 ? 0.0 : 10.0});
        ++FResumo.Descontos;
    }

    // 0 to 4 occurrences, their value by the reason's kind, some paid.
    void Tramitacoes(TLotes &lotes, qint64 processo, int ano)
    {
        // The occurrences fall on the 10th of successive months from February, so with at most
        // four the last is in May, and their dates rise along with their keys.
        const int quantidade = Sorteio(5);
        for (int i = 0; i < quantidade; ++i) {
            const int indice = Sorteio(static_cast<int>(std::size(motivos)));
            const TMotivo &m = motivos[indice];
            QVariant valor;
            switch (m.tipo) {
            // A count from 1 to 3, not an amount of money; the 12.50 of that reason stays in the
            // reason's own row.
            case 'Q': valor = double(1 + Sorteio(3)); break;
            case 'A': valor = 0.0; break;
            case 'F': valor = m.valor; break;
            case 'V': valor = Valor(2000, 30000); break;
            default: valor = NuloReal(); break;
            }
            // One in ten is fully paid and one in ten half paid. The draw is made for every
            // reason, including those without a value.
            const int pago = Sorteio(10);
            lotes.Tramitacoes.Adicionar({++FChaves.Tramitacao, processo, FPrimeiroMotivo + indice, 1,
                                         Data(ano, 2 + i, 10), valor, pago == 0 ? 1.0 : pago == 1 ? 0.5 : 0.0});
            ++FResumo.Tramitacoes;
        }
    }

    void Depositos(TLotes &lotes, qint64 processo, int ano)
    {
        const int quantidade = 1 + Sorteio(2);
        for (int i = 0; i < quantidade; ++i) {
            // Dated in January and, for a second deposit, February of the year after the process,
            // so a deposit never precedes it. One in five gets status 0, the others 1.
            lotes.Depositos.Adicionar({++FChaves.Deposito, processo, Data(ano + 1, 1 + i, 15), Valor(5000, 200000),
                                       Sorteio(5) == 0 ? 0 : 1});
            ++FResumo.Depositos;
        }
    }

    // The process's debts into the open seizure lot, a new one when it is
    // full.
    void Penhora(TLotes &lotes, const TProcesso &p)
    {
        // The limit is tested once per process, not per debt, so the debts of one process stay in
        // the same lot. A lot may thus pass 40: with 39 inside, a process of four debts, the
        // largest the grouping makes, brings it to 43. Key 0 means no lot has been opened yet.
        if (FPenhoraAberta == 0 || FDividasNaPenhora >= dividasPorPenhora) {
            FPenhoraAberta = ++FChaves.Penhora;
            FDividasNaPenhora = 0;
            // Same order as the column list built in Processos, where the optional kind comes
            // last; both tests of FTipoPenhora must agree or the values would not match the
            // columns.
            QVariantList lote{FPenhoraAberta, ++FNumeroPenhora, 2025, 0};
            if (FTipoPenhora)
                lote << 0;   // "Penhora"
            lotes.Penhoras.Adicionar(lote);
            ++FResumo.Penhoras;
        }
        for (const TDivida *d : p.Dividas) {
            lotes.DividasPenhoradas.Adicionar({FPenhoraAberta, d->Id, 0, 0});
            ++FDividasNaPenhora;
            ++FResumo.DividasPenhoradas;
        }
    }

    // The petition models, then the lots over the processes in key order.
    // All processes start in status 0 ("Em Aberto"), as the model of
    // closed lots is.
    void LotesPeticao(const QSqlDatabase &db)
    {
        const qint64 primeiroModelo =
            Maximo(FConexao, QStringLiteral("KOLT_PETICAO_MODELO"), QStringLiteral("ID_PETICAO_MODELO")) + 1;
        struct TModelo {
            const char *descricao;
            int status;
            int ativo;
        };
        // The first model is the one for status 0 that is active, and Peticao relies on that
        // position. It also draws among the three that follow, so a change in the number of models
        // must be carried over there.
        const TModelo modelos[] = {
            {"Citação do executado", 0, 1},
            {"Citação (modelo antigo)", 0, 0},
            {"Pedido de penhora", 2, 1},
            {"Pedido de suspensão", 5, 1},
        };
        TLoteInsercao lotesModelos(db, QStringLiteral("KOLT_PETICAO_MODELO"),
                                   {QStringLiteral("ID_PETICAO_MODELO"), QStringLiteral("ID_STATUS_EXECUCAO"),
                                    QStringLiteral("DS_MODELO"), QStringLiteral("STATUS")});
        int m = 0;
        for (const TModelo &modelo : modelos)
            lotesModelos.Adicionar({primeiroModelo + m++, modelo.status, QString::fromUtf8(modelo.descricao), modelo.ativo});
        lotesModelos.Enviar();
        FResumo.ModelosPeticao = m;

        TLoteInsercao lotes(db, QStringLiteral("KOLT_PETICAO_LOTE"),
                            {QStringLiteral("ID_PETICAO_LOTE"), QStringLiteral("DT_ABERTURA"),
                             QStringLiteral("ST_PETICAO_LOTE"), QStringLiteral("ID_USUARIO"),
                             QStringLiteral("DS_PETICAO_LOTE")});
        TLoteInsercao peticoes(db, QStringLiteral("KOLT_PETICAO"),
                               {QStringLiteral("ID_PETICAO"), QStringLiteral("ID_PETICAO_LOTE"),
                                QStringLiteral("ID_EXECUCAO"), QStringLiteral("ID_PETICAO_MODELO")});
        qint64 lote = Maximo(FConexao, QStringLiteral("KOLT_PETICAO_LOTE"), QStringLiteral("ID_PETICAO_LOTE"));
        qint64 peticao = Maximo(FConexao, QStringLiteral("KOLT_PETICAO"), QStringLiteral("ID_PETICAO"));
        int statusLote = 1;
        // Starts as full, so the first petition opens the first lot; with no petitions, no lot is
        // written.
        int noLote = peticoesPorLote;
        std::vector<qint64> proximoLote;   // processes that also enter the next lot
        const auto novoLote = [&] {
            ++lote;
            const int sorteio = Sorteio(8);
            // Of eight draws, two give a closed lot (2), one gives status 0 and five give status
            // 1.
            statusLote = sorteio < 2 ? 2 : sorteio == 2 ? 0 : 1;
            lotes.Adicionar({lote, Data(2025, 1 + Sorteio(12), 1 + Sorteio(28)), statusLote, 1,
                             QStringLiteral("Lote de petições %1").arg(lote)});
            ++FResumo.LotesPeticao;
            noLote = 0;
        };
        const auto peticionar = [&](qint64 processo) {
            if (noLote >= peticoesPorLote) {
                novoLote();
                // The exchange empties the waiting list as it hands over its content, so each
                // process carried over enters one further lot and no more. The carried petitions
                // count towards the new lot's size.
                for (qint64 anterior : std::exchange(proximoLote, {})) {
                    Peticao(peticoes, ++peticao, lote, anterior, statusLote, primeiroModelo);
                    ++noLote;
                }
            }
            Peticao(peticoes, ++peticao, lote, processo, statusLote, primeiroModelo);
            ++noLote;
        };
        for (const TProcesso &p : FProcessos) {
            const int sorteio = Sorteio(100);
            if (sorteio >= 25)
                continue;
            // The petition comes before the process is put on the waiting list. The other way
            // round, a lot opened by this very call would take the process twice. Processes still
            // waiting when the walk ends get no second petition.
            peticionar(p.Id);
            if (sorteio < 3)
                proximoLote.push_back(p.Id);
        }
        lotes.Enviar();
        peticoes.Enviar();
    }

    // A petition of a closed lot has the model of its process's status; of
    // another lot, mostly that model, sometimes another or none.
    void Peticao(TLoteInsercao &peticoes, qint64 id, qint64 lote, qint64 processo, int statusLote,
                 qint64 primeiroModelo)
    {
        QVariant modelo = primeiroModelo;
        // Outside closed lots, of twenty draws five leave the model null, three take one of the
        // other models and twelve keep the first.
        if (statusLote != 2) {
            const int sorteio = Sorteio(20);
            if (sorteio < 5)
                modelo = QVariant(QMetaType::fromType<qint64>());
            else if (sorteio < 8)
                modelo = primeiroModelo + 1 + Sorteio(3);
        }
        peticoes.Adicionar({id, lote, processo, modelo});
        ++FResumo.Peticoes;
        // Counts petitions over the whole run, so a batch leaves at every 2000th; the rest is sent
        // at the end of LotesPeticao.
        if (FResumo.Peticoes % 2000 == 0)
            peticoes.Enviar();
    }

    QString FConexao;
    std::mt19937 FAleatorio;
    // Must not change once Agrupar has run, since the processes hold addresses of its elements.
    std::vector<TDivida> FDividas;
    std::vector<TProcesso> FProcessos;
    TResumoExecucoes FResumo;
    TChaves FChaves;
    qint64 FPrimeiraVara = 0;
    qint64 FPrimeiroProcurador = 0;
    qint64 FPrimeiroMotivo = 0;
    qint64 FNumeroPenhora = 0;
    // Key of the lot now being filled; it outlives the process that opened it, so later ones can
    // share the lot.
    qint64 FPenhoraAberta = 0;
    int FDividasNaPenhora = 0;
    bool FTipoPenhora = false;
};

} // namespace gerador_execucoes
} // namespace

// Twenty digits: sequence, check digits, year, the digit 8, court and origin. Parts too long for
// their field are cut to their last digits, so sequences 1 and 10000001 give the same number when
// the rest is equal. The arguments must not be negative.
QString NumeroCNJGerado(qint64 sequencial, int ano, int origem, int tribunal)
{
    // The check digits are computed over the other 18 digits, in the order in which they are
    // printed, with the check digits themselves left out.
    const quint64 corpo = static_cast<quint64>(sequencial % 10000000) * 100000000000ULL
                          + static_cast<quint64>(ano % 10000) * 10000000ULL + 8ULL * 1000000ULL
                          + static_cast<quint64>(tribunal % 100) * 10000ULL + static_cast<quint64>(origem % 10000);
    // The remainder is taken before multiplying by 100, because 18 digits times 100 would overflow
    // 64 bits. Sequence 1, year 2020, court 26 and origin 100 give the body 120208260100, with
    // remainder 39; 3900 leaves 20, and 98 - 20 is 78, so the number is 00000017820208260100. The
    // result lies between 2 and 98, hence the padding to two digits.
    const int digitos = 98 - static_cast<int>((corpo % 97) * 100 % 97);
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(sequencial % 10000000, 7, 10, QLatin1Char('0'))
        .arg(digitos, 2, 10, QLatin1Char('0'))
        .arg(ano % 10000, 4, 10, QLatin1Char('0'))
        .arg(QLatin1Char('8'))
        .arg(tribunal % 100, 2, 10, QLatin1Char('0'))
        .arg(origem % 10000, 4, 10, QLatin1Char('0'));
}

// Each call starts with a fresh object, so no counter or group survives from an earlier run;
// dividas is how many of the last debts to cover.
TResumoExecucoes GerarDadosExecucao(const QString &conexao, quint32 semente, qint64 dividas)
{
    return gerador_execucoes::TGeradorExecucoes(conexao, semente).Gerar(dividas);
}

// Call it after the rows are written, as it works from the greatest key present. The sequence
// names are listed by hand because their endings differ.
void AcertarContadoresExecucao(const QString &conexao)
{
    struct TContador {
        const char *sequencia;
        const char *tabela;
        const char *coluna;
    };
    const TContador contadores[] = {
        {"KOLT_PENHORA_G01", "KOLT_PENHORA", "ID_PENHORA"},
        {"KOLT_DEPOSITOS_JUDICIAIS_G01", "KOLT_DEPOSITOS_JUDICIAIS", "ID_DEPOSITO_JUDICIAL"},
        {"KOLT_VARAS_GN", "KOLT_VARAS", "ID_VARA"},
    };
    for (const TContador &c : contadores)
        AcertarSequencia(conexao, QString::fromLatin1(c.sequencia), QString::fromLatin1(c.tabela),
                         QString::fromLatin1(c.coluna));
}
