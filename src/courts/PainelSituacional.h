#pragma once

#include "Banco.h"
#include "ProcedimentoSelecao.h"
#include "LayoutDocumento.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The attorneys' situational panel of electronic executions: the counters
// of its menu, the rows of that menu in their groups, which window each row
// opens and what it requires, and the four charts.
//
// Every count comes from the server in one statement per reading: an
// EXECUTE BLOCK on Firebird, a function of the session's temporary schema
// on PostgreSQL (ProcedimentoDeSelecao). The attorney and the day
// are the procedure's inputs, bound as values; the lots are never filtered
// by attorney.

// Fragments shared by the counters and the pending items list, over the
// sent initial filing G, its process E and that process's latest
// intermediate petition L.
namespace SQLPainel {
// The join of L.
QString UltimaIntermediaria();
// The process waits for an answer to the court (counter 28 and its list).
QString SemResposta();
} // namespace SQLPainel

// The ids of the counters (C1 to C38) and of the menu rows.
inline constexpr int UltimoContador = 38;

class TContadoresPainel
{
public:
    // Counter n (1 to 38).
    int Valor(int contador) const { return FValores.at(contador); }
    void Definir(int contador, int valor) { FValores[contador] = valor; }
    bool operator==(const TContadoresPainel &outro) const { return FValores == outro.FValores; }

private:
    std::array<int, UltimoContador + 1> FValores{};
};

// The window a menu row opens, by its slot in the panel (0 to 6).
enum class TJanelaPainel {
    Lotes = 0,
    Ajuizamento = 1,
    Intermediarias = 2,
    Intimacoes = 3,
    Pendencias = 4,
    Prazos = 5,
    IntermediariasErroEnvio = 6,
    Nenhuma = -1,
};

// One row of the counters menu.
struct TLinhaMenuPainel
{
    int Id = 0;              // also the number of its counter
    int Grupo = 0;           // 1 to 6
    QString Descricao;
    int Filtro = 0;          // the filter code handed to the window opened
    unsigned CorPadrao = 0;  // BGR, as the colour file stores it; 0: an expander row
};

// What opening a menu row asks for.
struct TAberturaLinhaPainel
{
    TJanelaPainel Janela = TJanelaPainel::Nenhuma;
    QString Chave;          // the access key required; empty: none
    QString Recusa;         // the message without it
    QString TituloRecusa;
    int StatusPeticao = -1; // the intermediate petition lists' status filter
};

// The attorney row of a user, as the panel reads it.
struct TProcuradorPainel
{
    int Id = -1;          // -1: the user is no active attorney
    QString Nome;
    bool Administra = false;   // ADM_PAINEL 1: may see others and the charts
};

class TPainelSituacional
{
public:
    static TProcuradorPainel ProcuradorDoUsuario(int usuario);
    // The active attorneys but the one given: ID_PROCURADOR, NOME.
    static QString SQLOutrosProcuradores(int procurador);

    // The colours of the rows (BGR values).
    static constexpr unsigned CorCinza = 0x00E8E8E8;
    static constexpr unsigned CorAmarela = 0x00D7FDFB;
    static constexpr unsigned CorAzulClaro = 0x00FDF8E1;
    static constexpr unsigned CorVerde = 0x00DFFECF;
    static constexpr unsigned CorVermelha = 0x00E1E1FF;
    static constexpr unsigned CorDestaque = 0x00754400;

    // The menu rows in their order; the subpoena rows (11 to 27) only when
    // the subpoenas are shown in the panel ("DEINTPAS" "N").
    static QList<TLinhaMenuPainel> LinhasMenu(bool comIntimacoes);
    static QString TituloGrupo(int grupo);
    // The rows 12, 17 and 22, which open and close their four sub-rows.
    static bool Expansor(int id) { return id == 12 || id == 17 || id == 22; }
    static QList<int> SubLinhas(int expansor);
    // Whether the row counts in its group's total: every row but the
    // sub-rows of the three expanders.
    static bool SomaNoGrupo(int id);
    static TAberturaLinhaPainel Abertura(int id);

    // The counters for the attorney (-1: every attorney) on the day given.
    static TContadoresPainel LerContadores(int procurador, const QDate &hoje);
    // The procedure, for the benchmark's bare run.
    static TProcedimentoLinhas ProcedimentoContadores(const QString &conexao);

    // ---- Charts

    // One chart: a series per class, its count, its value (cents) and its
    // fee (one tenth of the value, in cents).
    struct TSerie
    {
        QString Coluna;   // EM_PREPARACAO, ENVIADOS...
        QString Rotulo;
        int Quantidade = 0;
        double Valor = 0;
        double Honorarios = 0;
    };
    struct TGrafico
    {
        QString Titulo;   // the stem of the three views' titles
        QList<TSerie> Series;
    };
    static TGrafico LerGraficoLotes();
    static TGrafico LerGraficoAjuizamento(int procurador);
    static TGrafico LerGraficoIntermediarias(int procurador);
    static TGrafico LerGraficoIntimacoes(int procurador, const QDate &hoje);
    // A chart's procedure (0 lots, 1 initial filings, 2 intermediate
    // petitions, 3 subpoenas), for the benchmark's bare run.
    static TProcedimentoLinhas ProcedimentoGrafico(const QString &conexao, int grafico);
    // The three views of a chart: "(Contagem)", "(Valores)", "(Honorarios)".
    static QStringList TitulosVisoes(const QString &titulo);

    // The charts' printout, a layout of the report engine: on every page
    // the client, the module's titles and "Gráficos - Processos de Execução
    // Eletrônico" on top, and at the bottom the server's time (with the
    // attorney's name when one is shown), "Página n de N" and the user and
    // computer; between them the four charts (lots, initial filings,
    // intermediate petitions, subpoenas) under their captions, two to a
    // page. procurador: the attorney's name, empty for all attorneys.
    static TLayoutDocumento LayoutGraficos(const QList<QImage> &graficos, const QDateTime &agora,
                                           const QString &procurador);
    // The captions of the printout's four parts.
    static QStringList PartesImpressaoGraficos();

    // The text of "Informações sobre o painel".
    static QString TextoInformacoes();
};
