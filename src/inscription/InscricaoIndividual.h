#pragma once

#include "FactoryMyQueryBase.h"
#include "MultasLote.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The individual inscription: the clerk identifies one origin record, picks
// one of its carnês (or the open fines of one vehicle), chooses the
// instalments and the debt book and inscribes them as one debt, or sends
// them to friendly collection (no book). The controller keeps what the
// screens chose and runs every lookup and the inscription; the screens only
// show and ask.

// The next screen of the wizard (AcaoMov).
namespace AcaoInscricaoIndividual {
constexpr int Identificacao = 0;
constexpr int Carnes = 2;
constexpr int Parcelas = 3;
constexpr int Multas = 4;
constexpr int Fim = -1;
} // namespace AcaoInscricaoIndividual

// Where the debts go (KOLT parameter NUMLIVOB).
namespace DestinoInscricao {
constexpr int Livro = 0;
constexpr int CobrancaAmigavel = 1;
constexpr int Opcional = 2;
} // namespace DestinoInscricao

// The document a person of the ZOC module is looked up by.
enum class TDocumentoPessoa { CPF, RG, CNPJ };

// What screen 1 asks, by module; only the fields of the module count.
struct TIdentificacaoInscricao
{
    QString Modulo;
    QString Inscricao;        // IPTU, BLQ: the property; PONF: the business
    QString Competencia;      // IPTU, PONF: the year (4 digits); IPTU may leave it empty
    QString Plano;            // BLQ: the programme number
    TDocumentoPessoa Documento = TDocumentoPessoa::CPF;   // ZOC
    QString NumeroDocumento;  // ZOC
    QString Sepultamento;     // DAV
    QString Placa;            // WEXL, with or without the hyphen
};

// A carnê of screen 2.
struct TCarneIndividual
{
    int Referencial = 0;
    int TipoCarne = 0;
    int Status = 0;
    QString Situacao;
    int Aviso = 0;
    double Valor = 0;
    QString Devedor;
    QString Responsavel;
    QDateTime DataCriacao;

    // A carnê whose total is 0 or less is shown but cannot be chosen.
    bool PodeEscolher() const { return Valor > 0; }
};

// The header of screen 3.
struct TCabecalhoCarneIndividual
{
    int Referencial = 0;
    int TipoCarne = 0;
    QString Situacao;
    int Aviso = 0;
    QDateTime CriadoEm;
    QString Responsavel;   // full name of the user
    QString Devedor;
};

// An instalment of screen 3.
struct TParcelaIndividual
{
    int Referencial = 0;
    int Parcela = 0;
    QDate Vencimento;
    double Valor = 0;
    QDate DataPagamento;
    double ValorPago = 0;
    int Status = 0;
    QString Situacao;
};

// An open debt book the module uses.
struct TLivroInscricao
{
    int Referencial = 0;
    QString Texto;   // "livro - Modelo: m - Ano: a - descrição"
};

// What the status dialog answers for a pending (1) or partly refunded (6)
// instalment.
enum class TNovaSituacaoParcela { Cancelada, SemPagamento, BaixaManual };
using TPerguntaSituacaoParcela = std::function<TNovaSituacaoParcela(const TParcelaIndividual &)>;

// What screen 3 confirmed.
struct TPedidoInscricaoIndividual
{
    QList<TParcelaIndividual> Parcelas;   // all of the grid, or the selected ones
    bool Todas = true;                    // the all-instalments box
    int Livro = 0;                        // the book chosen
    bool CobrancaAmigavel = false;        // no book (NUMLIVOB 1, or 2 with "Cobrança Amigável")
    int OrigemDevedor = 0;
};

// How an inscription of screen 3 ended.
struct TResultadoInscricaoIndividual
{
    bool Cancelada = false;   // the process or a status dialog was cancelled: nothing written
    int Codigo = 0;           // the new debt (> 0) or the refusal code
    QStringList BaixasManuais;   // instalments written off by hand and left out of the debt

    bool Inscrita() const { return !Cancelada && Codigo > 0; }
    // The warning of a refusal ("Inscrição em Dívida Ativa").
    QString Mensagem() const;
};

class TCtrlWinInscricaoIndividual : public TFactoryMyQueryBase
{
public:
    TCtrlWinInscricaoIndividual();

    QString Modulo() const { return FModulo; }
    QString Filtro() const { return FFiltro; }
    int RefCarne() const { return FRefCarne; }
    int RefLivro() const { return FRefLivro; }
    int AcaoMov() const { return FAcaoMov; }
    void SetModulo(const QString &valor) { FModulo = valor; }
    void SetFiltro(const QString &valor) { FFiltro = valor; }
    void SetRefCarne(int valor) { FRefCarne = valor; }
    void SetAcaoMov(int valor) { FAcaoMov = valor; }

    // Shows the screen of AcaoMov until it is Fim: mostrar shows it modally
    // and returns once it closed. A screen that leaves AcaoMov as it was is
    // shown again.
    using TMostrarTela = std::function<void(TCtrlWinInscricaoIndividual &)>;
    void CarregarTelas(const TMostrarTela &mostrar);

    // KOLT NUMLIVOB.
    static int Destino();
    // The debtor choice passed to the inscription for a list index (KOLT
    // INSDEVCC: 0 and 1 show the list, 2 and 3 are taken as they are);
    // -1 when the list is to be shown.
    static int OrigemDevedorParametro();

    // The lookups; -1 when nothing is found.
    int IPTU_GetReferencial(const QString &inscricao);
    int BLQ_GetReferencial(const QString &inscricao);
    int PONF_GetReferencial(const QString &inscricao);
    int ZOC_GetReferencial(TDocumentoPessoa documento, const QString &numero);
    int DAV_GetReferencial(const QString &numero);

    // The carnê conditions: "(REFERENCIAL_DADOS = id)" joined with " or ",
    // empty when none. WEXL's is the plate when it has an open fine.
    QString IPTU_GetFiltroCarne(int imovel, const QString &ano);
    QString PONF_GetFiltroCarne(int empresa, const QString &ano);
    QString BLQ_GetFiltroCarne(int imovel, const QString &plano);
    QString ZOC_GetFiltroCarne(int pessoa);
    QString DAV_GetFiltroCarne(int sepultamento);
    QString WEXL_GetFiltroCarne(const QString &placa);

    // Screen 1's "&Próximo": sets Filtro, Modulo and AcaoMov (Multas for
    // WEXL, else Carnes). Refuses (ERecusa "Atenção!!!") what finds nothing.
    void Identificar(const TIdentificacaoInscricao &identificacao);

    // Screen 2: the carnês of the condition.
    QList<TCarneIndividual> Carnes();
    // "&Próximo" on a carnê: refused when its total is not above 0.
    void EscolherCarne(const TCarneIndividual &carne);

    // Screen 3.
    TCabecalhoCarneIndividual Cabecalho();
    QList<TParcelaIndividual> Parcelas();
    QList<TLivroInscricao> Livros();
    // The book to propose: RefLivro when listed, else the first.
    int LivroProposto(const QList<TLivroInscricao> &livros) const;
    // Steps 1 and 2 of "&Inscrever": refused (ERecusa "Atenção!!!") when
    // the module has no open book or no instalment was chosen.
    void ValidarInscricao(const TPedidoInscricaoIndividual &pedido);
    // The inscription, once the clerk confirmed: one transaction with the
    // process asked (subject 124) and the status dialogs; a pending
    // instalment confirmed as "Sem Pagamento" goes in, one written off by
    // hand ("Baixa Manual", with its occurrence) stays out of the debt.
    // A success is committed (a failing commit is thrown) and returns to
    // screen 2; anything else leaves nothing written.
    TResultadoInscricaoIndividual Inscrever(const TPedidoInscricaoIndividual &pedido,
                                            const TPerguntaSituacaoParcela &perguntaSituacao);

    // Screen 4: the plate's open fines with their updated values.
    QList<TMultaLote> Multas();
    // Inscribes the fines in one transaction; a failing fine undoes them all
    // and is named in the error thrown. Back to screen 1.
    void InscreverMultas(const QList<TMultaLote> &multas, int livro, bool cobrancaAmigavel);

private:
    QString CondicaoDados(const QList<int> &ids) const;
    QList<int> Inteiros(const QString &sql, const TValoresSQL &valores);

    QString FModulo;
    QString FFiltro;
    QList<int> FDados;   // the ids of the condition
    int FRefCarne = 0;
    int FRefLivro = 0;
    int FAcaoMov = AcaoInscricaoIndividual::Identificacao;
};
