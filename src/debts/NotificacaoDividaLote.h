#pragma once

#include "ExecucaoLote.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class IControleProgresso;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TPaginasPreparadas;

// A notice batch (KOLT_NOTIFICACAO_LOTE).
struct TLoteNotificacao
{
    int Id = 0;                 // 0: not saved yet
    int Numero = 0;             // NR_LOTE, within the year
    int Ano = 0;
    QString Descricao;          // up to 200 characters
    QDateTime Abertura;
    QDateTime Encerramento;
    int Status = 0;             // 0 open, 1 closed, 2 cancelled, 3 individual
    int Etapa = 0;              // 0 settings, 1 items, 2 generation, 3 printing
    int Grupo = 2;              // 0 per debt, 1 per debtor, 2 per origin inscription; -1 none
    int Modelo = 0;             // the notice layout
    int TipoSeq = 0;
    int SeqNum = 0;
    int SeqAno = 0;
    bool Pdf = false;
    bool Individual = false;    // saved as an individual batch (status 3)
};

// The counts of a batch's items whose debts are open, in agreement or in
// execution (items at status 2 or 3 left out).
struct TContagemNotificacoes
{
    int Itens = 0;
    int Geradas = 0;           // items with their notice
    int Total = 0;             // groups: notices of the batch
    int Aguardando = 0;        // groups with a waiting item
    int Processadas() const { return Total - Aguardando; }
};

// One group of the generation: the debts one notice covers.
struct TGrupoNotificacao
{
    int Divida = 0;            // grouping 0
    int Devedor = 0;
    QString Inscricao;         // groupings 0 and 2
    QString Nome;              // the debtor's name
    double Valor = 0;          // sum of D010
    bool Falha = false;        // an item of the group failed before
};

// A debt in a batch's item editor: a stored item not yet generated, or a
// debt about to be added (Item -1).
struct TItemNotificacao
{
    int Item = -1;
    int Divida = 0;
    QString Modulo;
    int Devedor = 0;
    QString Nome;              // the debtor's name
    QString Inscricao;
    int Status = 0;
    QDateTime Adicao;
    double Valor = 0;          // D010
};

// One debt covered by a generated notice.
struct TDividaNotificada
{
    int Divida = 0;
    QString Modulo;
    QDateTime Adicao;
    QDateTime Geracao;
    QString Inscricao;
};

// What a generation run did.
struct TResultadoGeracao
{
    int Geradas = 0;           // groups done in this run
    int Falhas = 0;
    bool Interrompido = false;
    bool Encerrado = false;    // the batch was closed
    bool NenhumaGerada = false;
};

// Notice batches: their settings, the debts they hold (items), the
// generation of one notice per group of debts (KOLT_NOTIFICACOES_GERADAS
// with its detail rows and the rendered PDF) and the printing of the
// stored notices. Each group is one unit of work; everything else a unit
// of its own. Values from outside are bound; the filter composer's
// conditions come in as composed.
class TNotificacaoDividaLote
{
public:
    TNotificacaoDividaLote();
    ~TNotificacaoDividaLote();
    TNotificacaoDividaLote(const TNotificacaoDividaLote &) = delete;
    TNotificacaoDividaLote &operator=(const TNotificacaoDividaLote &) = delete;

    static constexpr int TipoLayout = 11;
    static constexpr int Segmento = 1000;     // notices per printed document
    static inline const QString TituloLote = QStringLiteral("Notificações de Dívidas");

    // ---- Batches
    // A new batch as the settings page offers it (not saved).
    static TLoteNotificacao NovoLote();
    // Throws ERecusa when there is no such batch.
    static TLoteNotificacao LerLote(int id);
    // The refusals of the settings, in order; empty when it may be saved.
    static QStringList Validar(const TLoteNotificacao &lote);
    // Saves the settings (ERecusa "Validar Preenchimento" with all the
    // refusals); a new batch takes its id and its number in the year; the
    // step goes to 1 (an individual batch to status 3, step 3).
    static void SalvarLote(TLoteNotificacao &lote);
    // The batches marked individual (status 3), by year and number.
    static QList<TLoteNotificacao> LotesIndividuais();

    // ---- Items
    // Adds the debts (open, in agreement or in execution) that meet the
    // composer's condition on KOLT_LDIVIDA (alias "A"; empty: all) and,
    // when given, are among the references, at most limite of them (0: no
    // limit); a debt already waiting in the batch is not added again. The
    // number added.
    static int AdicionarDividas(int lote, const QString &filtro, const QList<int> &referencias, int limite);
    // Deletes the items of these debts not yet generated.
    static void RemoverItens(int lote, const QList<int> &dividas);
    // The item editor: the batch's items not yet generated, and the debts
    // the composer's condition would add (as AdicionarDividas takes them,
    // Item -1). SalvarItens writes the editor in one unit: the debts
    // added (a debt already in the batch is not added again) and the
    // stored items removed (a generated one stays).
    static QList<TItemNotificacao> ItensAguardando(int lote);
    static QList<TItemNotificacao> DividasParaAdicionar(int lote, const QString &filtro, const QList<int> &referencias,
                                                        int limite);
    static void SalvarItens(int lote, const QList<int> &adicionadas, const QList<int> &itensRemovidos);
    // The SQL of the batch's items not yet generated (:LOTE), for the
    // items page.
    static QString SqlItens();
    // "&Passar Etapa" from items (1 → 2) and from generation (2 → 3).
    static void PassarEtapa(int lote);
    // "&Voltar Etapa": from items all items go (step 0); from generation
    // the notices of the items with their details go, the items wait again
    // (step 1).
    static void VoltarEtapa(int lote);

    // ---- Generation
    static TContagemNotificacoes Contar(int lote);
    // The groups the generation takes, in order: waiting groups only unless
    // reprocessar; filtro is the composer's condition after the grouping
    // (empty: none); limite caps the groups (0: none).
    static QList<TGrupoNotificacao> Grupos(int lote, bool reprocessar, const QString &filtro, int limite);

    // The fields the groups list is filtered by, for the grouping; the
    // condition applies to the groups (after the grouping).
    static void PrepararFiltroGrupos(TConstrutorDeFiltro &construtor, int grupo);

    // Renders a notice: the layout over the notice's debts and its
    // numbering. The default renders through RelToPDF.
    using TRenderizador = std::function<QByteArray(int modelo, TConjuntoDados &dividas, TConjuntoDados &numeracao)>;
    void DefinirRenderizador(TRenderizador renderizador) { FRenderizador = std::move(renderizador); }

    // One notice per group, each group one unit of work: a group that
    // fails leaves nothing of itself but the failure mark (status 4) on its
    // items, and the run goes on. A stop asked through progresso ends the
    // run between groups. At the end the batch is closed when it may be
    // (asking the clerk when errors or notices not generated remain and no
    // filter was used).
    TResultadoGeracao Gerar(int lote, bool reprocessar, const QString &filtro, int limite,
                            IControleProgresso *progresso);
    // The failed groups of the last run: the debt and the first 250
    // characters of the message; then any whose failure mark could not be
    // written, with why.
    const QList<TRecusaLote> &Falhas() const { return FFalhas; }

    // ---- Printing
    // The batch's notices (by generation date) and their stored documents.
    static QList<int> Notificacoes(int lote);
    // The debts a notice covers, by debt.
    static QList<TDividaNotificada> DividasDaNotificacao(int notificacao);
    // The notices' documents merged, one document per segment of
    // notices, each handed to mostrar; notices without a document are left
    // out. Nothing is written to disk but the merger's private folder.
    static void ImprimirPDF(const QList<int> &notificacoes, const std::function<void(const QByteArray &pdf)> &mostrar,
                            IControleProgresso *progresso, int segmento = Segmento);
    // The printing of a batch whose documents are not merged as PDF: per
    // segment of notices, the stored prepared pages put together in one
    // composite report ("Notificação de Dívidas") handed to mostrarPaginas;
    // stored PDFs cannot join those pages, so they are merged apart and
    // handed to mostrarPDF with the same segment. progresso counts the
    // whole list, progressoSegmento the segment in hand (either may be
    // null).
    static void ImprimirComposto(const QList<int> &notificacoes,
                                 const std::function<void(const TPaginasPreparadas &paginas)> &mostrarPaginas,
                                 const std::function<void(const QByteArray &pdf)> &mostrarPDF,
                                 IControleProgresso *progresso, IControleProgresso *progressoSegmento,
                                 int segmento = Segmento);

    // ---- Individual notices
    // The window picks the batch (the only individual one, or the one the
    // clerk chooses) and asks PerguntaRegerar, then calls NotificarDividas.
    static inline const QString TituloIndividual = QStringLiteral("Notificação Individual");
    // The individual batches; ERecusa when there is none.
    static QList<TLoteNotificacao> LotesParaNotificacaoIndividual();
    // The question asked before debts with notices in the batch already are
    // notified again; empty when none has.
    static QString PerguntaRegerar(int lote, const QList<int> &dividas);
    // Those of the debts that have notices in the batch already.
    static QList<int> DividasNotificadas(int lote, const QList<int> &dividas);
    // Opens dados on the listed debts (debt, module, inscription, debtor)
    // for the clerk to see before answering PerguntaRegerar.
    static void AbrirDividas(TConjuntoDados &dados, const QList<int> &dividas);
    // Notifies the debts at once through the individual batch: their earlier
    // items in it go, the debts are added, their notices generated and
    // printed (mostrar). False when there is no debt or the run stopped.
    bool NotificarDividas(const QList<int> &dividas, const TLoteNotificacao &lote,
                          const std::function<void(const QByteArray &pdf)> &mostrar, IControleProgresso *progresso);

private:
    struct TGeracao;

    void GerarGrupo(const TLoteNotificacao &lote, const QList<TGrupoNotificacao> &grupos, int indice);
    void EncerrarSePuder(const TLoteNotificacao &lote, bool comFiltro, TResultadoGeracao &resultado);

    TRenderizador FRenderizador;
    QList<TRecusaLote> FFalhas;   // of the last run
    std::unique_ptr<TGeracao> FGeracao;   // the run under way
};
