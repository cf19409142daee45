#pragma once

#include "InscricaoIndividual.h"
#include "ExecucaoLote.h"
#include "InscricaoLote.h"
#include "LivroDivida.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class IControleProgresso;

// The inscription of registered debts into debt books: the debts of one
// origin module that have no page, no book, or a book of another year than
// their inscription date get a book chosen per debt year, a slot in it
// (Inscrever_No_Livro), the inscription number of the exercise (D017) and
// a certificate number (D056), each debt in a unit of its own.

// The KOLT parameters the window and the run read.
struct TParametrosInscricaoLivro
{
    bool AgruparCDA = false;   // AGRUPCDA "S": one CDA per run of debts of one module, registration and debtor
    int FolhaInicial = 2;      // FOLHAINI
    bool SoEmAberto = false;   // INSCLVEA "S": only the open debts are listed

    static TParametrosInscricaoLivro Ler();
};

// The debt years still to be put into a book, ascending. A year 0 is
// refused (ERecusa titled "Atribuir livro ao ano da dívida"): the window
// closes.
QList<int> AnosSemLivro(const QString &modulo);
// The same years as a statement (ANODIVIDA, with an empty REFLIVRO for the
// book chosen for each), for the window's year rows.
TSentencaLote SentencaAnosSemLivro(const QString &modulo);

// The module's open debt books of the year or of several exercises
// (composition 'V'); ano 0: those of several exercises only.
QList<TLivroInscricao> LivrosDoAno(const QString &modulo, int ano);

// Whether the competence of the year ("AAAA00") is closed for the module.
bool CompetenciaEncerrada(const QString &modulo, int ano);

// "&Avançar"'s checks (ERecusa titled "Avançar"): the exercise, the date,
// and a book for every year.
void ValidarAvancoInscricaoLivro(const QString &exercicio, const QDate &data, const QList<int> &anos,
                                 const QMap<int, int> &livroPorAno);

// A debt of the list.
struct TDividaSemLivro
{
    int Inscricao = 0;        // D000
    QString InscOrigem;       // D019
    QString AnoCobranca;      // D004
    QString Nome;
    int CodigoDevedor = 0;    // D011
    QString Situacao;
    QString Tributos;
    double ValorInicial = 0;
    double ValorAtual = 0;
    int RefLivro = 0;
    int AnoDiv = 0;           // D045
    QString Modulo;
    int CDA = 0;
    int NumeroInscricao = 0;  // D017: kept when above 0
};

// The list's statement: the debts still to be put into a book, with the
// dictionary filter's condition (composed and checked by the filter; empty:
// none) and its row limit (0: none) in a derived table, so that a paged
// reading of it does not limit itself.
TSentencaLote SentencaDividasSemLivro(const QString &modulo, const QString &condicao, int limite,
                                      const TParametrosInscricaoLivro &parametros);
QList<TDividaSemLivro> LerDividasSemLivro(const TSentencaLote &sentenca);

// What the run is given.
struct TOpcoesInscricaoLivro
{
    QString Exercicio;            // D028
    QDate Data;                   // D014
    QMap<int, int> LivroPorAno;   // debt year -> book
};

struct TResultadoInscricaoLivro
{
    int Processados = 0;
    int Total = 0;
    QList<TRecusaLote> Recusas;   // the debts not inscribed (reference, reason)
    bool Interrompido = false;
    QString MotivoParada;     // the book was not found
    QDateTime Inicio;
    QDateTime Fim;

    // The closing message ("Log"); with failures it ends in the question.
    QString Mensagem() const;
};

// One run over the listed debts. Each debt is a unit of its own on the
// main connection: a debt that fails is undone alone and listed; "Não"
// to the full-book question, a dismissed question or a missing book stop
// the run with the debts done kept.
class TInscricaoLivro
{
public:
    TInscricaoLivro(const TOpcoesInscricaoLivro &opcoes, const TParametrosInscricaoLivro &parametros);

    TResultadoInscricaoLivro Executar(const QList<TDividaSemLivro> &dividas, IControleProgresso *progresso);
    bool EmExecucao() const { return FEmExecucao; }

    // Debts per confirmation of the run's unit: each debt stays all or
    // nothing (a failing one is undone alone), without a commit each.
    static constexpr int DividasPorConfirmacao = 1000;

private:
    // What the run carries from one debt to the next, moved on only by a
    // debt that was written.
    struct TEstadoExecucao
    {
        QMap<int, int> Sucessor;   // chosen book -> the book that replaced it
        bool Perguntar = true;
        bool TemAnterior = false;
        QString ModuloAnterior;
        QString OrigemAnterior;
        int DevedorAnterior = 0;
        int CdaEmUso = 0;
        // The count of commits when the exercise's lock was taken and the
        // highest numbers read under it: while no commit came since, the
        // lock is held and the next debts count on in memory.
        int TravadosEm = -1;
        int UltimaInscricao = 0;   // D017
        int UltimaCDA = 0;         // D056
        // The books' slots handed out in this transaction.
        TLivrosDoLote Livros;
    };

    // Empty when written; else why the debt was left as it was.
    QString InscreverDivida(int indice, const TDividaSemLivro &divida);
    // Why the debt, locked, is no longer one to put into a book; empty when it is.
    QString MotivoDividaMudou(const TDividaSemLivro &divida) const;
    int MaiorNumero(const QString &coluna);
    void TravarNumeros(TEstadoExecucao &estado);

    TOpcoesInscricaoLivro FOpcoes;
    TParametrosInscricaoLivro FParametros;
    bool FEmExecucao = false;
    // Shared with the write of the books' counters before each commit.
    std::shared_ptr<TEstadoExecucao> FEstado = std::make_shared<TEstadoExecucao>();
    // The state before each debt: the debts of an undone chunk run again
    // from where the run stood before them.
    QList<TEstadoExecucao> FEstadoAntes;
    int FUltimoIndice = -1;
    // Commits of the connection's transaction since the run began (shared
    // with the effect that counts them, which may run after the run).
    std::shared_ptr<int> FConfirmacoes = std::make_shared<int>(0);
    // The full-book answer a debt was given; run again, it is not asked twice.
    QHash<int, int> FRespostas;
    QString FMotivoParada;
};
