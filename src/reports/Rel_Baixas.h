#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "Q_Padrao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TRelatorioLayout;

// What the clerk chose in the receipts window ("Recebimentos").
struct TOpcoesBaixas
{
    // "Listar": 0 automatic and manual, 1 automatic, 2 manual, 3
    // cancellations, 4 detailed manual, 5 paid through a payment guide.
    int Listar = 0;
    // "Ordem": 0 payment date, 1 inscription, 2 name.
    int Ordem = 0;
    // "Escolha Data" (option 4 only): 0 payment, 1 posting ("Lançamento").
    int EscolhaData = 0;
    QDate Inicial;
    QDate Final;
    // The carnê types ticked and how many the list offers; none or all
    // ticked restrict nothing. TextoTipos is what the list's edit shows.
    QList<int> TiposCarne;
    int QuantidadeTipos = 0;
    QString TextoTipos;
    bool Tributo = false;      // "Tributo": the debts under each row
    bool Detalhes = false;     // "Detalhes da baixa": the bank-file details
    bool Composicao = false;   // "Composição Parcelas": the carnê's accounts
    // The filter composer's condition over the debt register (empty: none)
    // and its readable text.
    QString Filtro;
    QString TextoFiltro;

    bool ComLancamento() const { return Listar == 4 && EscolhaData == 1; }
    bool RestringeTipos() const { return !TiposCarne.isEmpty() && TiposCarne.size() < QuantidadeTipos; }
};

// The captions of "Listar" and "Ordem", in their order.
const QStringList &CaptionsListarBaixas();
const QStringList &CaptionsOrdemBaixas();

// The receipts of a period: the payments posted to the module's agreement
// instalments and to the payment guides of inscribed debts, by posting
// kind. Three products: the analytic report (one row per payment, fine,
// interest and correction valued again for the payment date, the excess
// above or below what was due), the synthetic report (paid amounts per
// tribute and year, a column per month) and the export of the instalment
// payments (one row per payment, its posting histories joined).
//
// Dates, amounts and codes are bound; the filter composer's condition is
// the only text put into the statements, as the composer built it.
class TRelBaixas
{
public:
    explicit TRelBaixas(const TOpcoesBaixas &opcoes);
    ~TRelBaixas();

    TRelBaixas(const TRelBaixas &) = delete;
    TRelBaixas &operator=(const TRelBaixas &) = delete;

    // "Relação de Cancelamentos" for option 3, else "Relação de Pagamento
    // (" + the option's caption + ")".
    static QString NomeRelatorio(int listar);

    // The analytic report: refuses (ERecusa) an initial date after the
    // final one; reads and values the rows, builds the layout.
    void Analitico();
    // The synthetic report: no date check, an empty period lists nothing.
    void Sintetico();
    // The export's rows: refuses an initial date after the final one.
    void Exportar();

    // The printed lines of the analytic or synthetic report (field TIPO
    // tells the kind of line) and the export's rows.
    TConjuntoDados &Linhas() { return *FLinhas; }
    TConjuntoDados &LinhasExportacao() { return *FExportacao; }
    TRelatorioLayout &Relatorio();

    // The analytic totals, and the synthetic's twelve months and total.
    struct TTotaisAnalitico
    {
        double Pago = 0, Principal = 0, Correcao = 0, Multa = 0, Juros = 0, ExcedenteMaior = 0,
               ExcedenteMenor = 0;
    };
    const TTotaisAnalitico &TotaisAnalitico() const { return FTotais; }
    const QList<double> &TotaisMeses() const { return FMeses; }

    // The report's title (the name, and the period or the subtitle), the
    // subtitle and the footer's order text, as the print shows them.
    QString Titulo() const { return FTitulo; }
    QString Subtitulo() const { return FSubtitulo; }
    QString Rodape() const { return FRodape; }

    // The audit lines of a print and of an export.
    void AuditarAnalitico() const;
    void AuditarSintetico() const;
    void AuditarExportacao() const;

private:
    struct TLinhaBaixa;
    void ValidarPeriodo(const QString &titulo, const QString &mensagem) const;
    QString SQLAnalitico() const;
    QString SQLSintetico() const;
    QString SQLExportacao() const;
    QString CondicaoPeriodoParcela(bool exportacao) const;
    QString CondicaoTipos() const;
    void VincularFiltros(class TConsulta &consulta) const;
    void DefinirTitulos(bool analitico);
    void LinhaAnalitica(const TLinhaBaixa &b, bool novaInscricao);
    void SubLinhas(const TLinhaBaixa &b);
    void HistoricosExportacao(int parcela, QStringList &partes) const;
    void MontarAnalitico();
    void MontarSintetico();

    TOpcoesBaixas FOpcoes;
    TTotaisAnalitico FTotais;
    int FBaixas = 0;
    QList<double> FMeses;
    QString FTitulo;
    QString FSubtitulo;
    QString FRodape;
    QString FNome;
    TQ_Padrao_L FBase;
    std::unique_ptr<TConjuntoDados> FLinhas;
    std::unique_ptr<TConjuntoDados> FExportacao;
    TLayoutDocumento FLayout;
    std::unique_ptr<TRelatorioLayout> FRelatorio;
};
