#pragma once

#include "ItensLote.h"

#include <QDate>
#include <QList>
#include <QString>

// Adding inscribed debts of one origin module to an open execution batch by
// a filter, already divided into groups of at most QTDIDAPR debts per
// grouping key (inscription, debtor, or both).

enum class TCondicaoInscricao { Igual, Diferente, ComecaCom, NaoComecaCom };

// A tribute of the filter with its prescription date ("Data Detalhe").
struct TTributoFiltro
{
    QString Codigo;
    QString Descricao;
    QDate DataDetalhe;
};

// The choices of the dialog.
struct TFiltroAdicionarInscricoes
{
    int Limite = 0;                         // keys taken; 0: all
    QString Modulo = QStringLiteral("IPTU");
    int AnoInicial = 0;
    int AnoFinal = 0;
    bool QualquerAno = false;               // "Qualquer débito do período"
    double Minimo = 0;
    double Maximo = 0;                      // 0: no maximum
    bool AgruparValor = false;              // the limits apply to the key's sum
    QList<TTributoFiltro> Tributos;         // the ticked ones
    TCondicaoInscricao Condicao = TCondicaoInscricao::Igual;
    QString Inscricao;
    bool SemLivro = false;                  // "Incluir também as inscrições sem livro da dívida"
    bool Sem00 = false;                     // "Não incluir inscrições que começam com "00""
    bool ComAcordo = false;                 // "Com acordo em dia e marcar os processos como suspensos"
    bool Prescricao = false;                // leave out debts with details due before the tribute's date
    QString CondicaoComplementar;           // the filter composer's condition over KOLT_LDIVIDA (alias A)
    TChaveGrupoLote Chave = TChaveGrupoLote::Inscricao;
    // The server's date, read by the caller on the main connection before
    // the worker runs (instalments past due before it hold an agreement
    // back); invalid: read on the main connection here.
    QDate Hoje;
};

struct TResultadoAdicao
{
    bool Vazio = true;      // no key matched
    int Inseridos = 0;
};

class TAdicionarInscricoes
{
public:
    // The modules the dialog offers, the first chosen at start.
    static QStringList Modulos();
    // The tributes of the module, by code, each with the server date minus
    // five years as its prescription date.
    static QList<TTributoFiltro> TributosDoModulo(const QString &modulo);

    // Refuses a filter without tributes ("Selecione um tributo para
    // pesquisar!").
    static void Conferir(const TFiltroAdicionarInscricoes &filtro);

    // Adds the matching debts to the batch in one unit of work on the
    // connection (the worker's own): the batch row is locked while the
    // groups are read and filled. A protest batch (modo "3") takes debts
    // that are in no protest batch; any other takes debts that are in no
    // other non-protest batch and not in execution (D016 "N").
    static TResultadoAdicao Executar(const QString &conexao, int lote, const QString &modo, int dividasPorGrupo,
                                     const TFiltroAdicionarInscricoes &filtro);
};

// The dialog's remembered choices, "EFAD.PRM" (key=value lines) in the
// module's data folder.
struct TPreferenciasAdicionar
{
    int Modulo = 0;             // position in the module list
    int Limite = 1;
    int AnoInicial = 0;
    int AnoFinal = 0;
    bool QualquerAno = false;
    double Minimo = 0;
    double Maximo = 0;
    bool AgruparValor = false;
    int Condicao = 0;
    QString Inscricao;
    bool Sem00 = false;

    // The values of the file; a missing file or a value that does not read
    // back gives its default (first module, limit 1, the current year for
    // both years, 0 for the values, first condition).
    static TPreferenciasAdicionar Ler(const QString &arquivo, int anoAtual);
    // Writes the file, creating its folder; errors are ignored.
    void Gravar(const QString &arquivo) const;
};
