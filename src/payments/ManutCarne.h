#pragma once

#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "OcorrenciaLoop.h"
#include "TabelasModulo.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class IImprimirCarne;
class QAbstractItemView;
class TConjuntoDados;

// The objects through which a window searches the carnês of one tax module
// and changes their instalments by hand, one by one or as a group selected
// in the grid. Every object takes the module's tables from TabelasCarne and
// DicCamposLink; the geo module's code "KRAZ" is kept as "IPTU".
//
// Each change of an instalment is one unit of work on AliasPadrao: the
// process recorded for it, the instalment, its siblings, its carnê's status
// and the audit line are written together or not at all. The carnê and the
// instalment are locked before they are read for rewriting; the posting and
// status routines called join the unit.

// Refusals and failures of a change, each with its message for the clerk.
class ECarneStatusInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EParcelaStatusInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EAlterarDados : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EAnularParcela : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class ECancelarPagamento : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class ERestituirPagamento : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};
class EValorRestituicaoInvalido : public EKoltErro
{
public:
    using EKoltErro::EKoltErro;
};

// "KRAZ" is the geo module's name for the property tax's carnês.
QString ModuloCarne(const QString &modulo);

// The carnê and instalment search of one module. The module's subclass
// writes the queries (PrepararQueryCarnes, PrepararQueryContas) and the
// calculated fields; the base prepares them once and keeps the printer.
class TPesqCarne
{
public:
    TPesqCarne();
    virtual ~TPesqCarne();

    TPesqCarne(const TPesqCarne &) = delete;
    TPesqCarne &operator=(const TPesqCarne &) = delete;

    QString Modulo() const { return FModulo; }
    void DefinirModulo(const QString &modulo) { FModulo = ModuloCarne(modulo); }
    int Referencial = 0;          // the key whose carnês are searched (the subclass says what it is)
    bool ComContas = false;       // show the account composition
    bool TodasAsCompetencias = true;
    QString AuditoriaForm;
    QAbstractItemView *DxDBGrid = nullptr;

    bool CalcularMultaJuros() const { return FCalcularMultaJuros; }
    // Turned on while the rows lack their fine and interest: the search
    // runs again.
    void DefinirCalcularMultaJuros(bool valor);
    bool ExibirCancelados() const { return FExibirCancelados; }
    virtual void DefinirExibirCancelados(bool valor) { FExibirCancelados = valor; }

    const TDicInfo &DicInfo() const { return FDicInfo; }
    TConjuntoDados &QueryCarnes() { return *FQueryCarnes; }
    TConjuntoDados &QueryContas() { return *FQueryContas; }
    TConjuntoDados &QueryDividas() { return *FQueryDividas; }

    // Prepares the queries on the first call. The subclass opens them.
    virtual void Pesquisar();
    // Reopens the carnês, back on the row that was current.
    void Refresh();
    // The current carnê row has an instalment.
    bool ContemParcelas() const;

    // The module's carnê printer, made on first use through the factory
    // the window library registers, given the grid and ComContas.
    IImprimirCarne &Impressao();
    virtual void Imprimir() {}

protected:
    virtual void PrepararQueryCarnes() {}
    virtual void PrepararQueryContas() {}

    QDate FHoje;                  // the server's date
    QString FModulo;
    bool FCalcularMultaJuros = false;
    bool FExibirCancelados = false;
    bool Preparado = false;
    TDicInfo FDicInfo;
    std::unique_ptr<TConjuntoDados> FQueryCarnes;
    std::unique_ptr<TConjuntoDados> FQueryContas;
    std::unique_ptr<TConjuntoDados> FQueryDividas;

private:
    std::unique_ptr<IImprimirCarne> FImpressao;
};

// A carnê's status and the check made before it is cancelled, reactivated
// or suspended; the module's subclass does those.
class TManutCarne
{
public:
    TManutCarne() = default;
    virtual ~TManutCarne() = default;

    QString Modulo() const { return FModulo; }
    void DefinirModulo(const QString &modulo) { FModulo = ModuloCarne(modulo); }
    int Referencial = 0;          // the carnê
    QString Processo;             // the module parameter that says whether a process is asked
    QString AuditoriaForm;

    // -1 when the carnê cannot be read.
    int Status() const;
    QString StatusStr() const;

    // Refuses (ECarneStatusInvalido) a carnê replaced, in the debt register,
    // in amnesty or in fiscal execution; otherwise asks and records the
    // process of the motive as the parameter Processo says. False when the
    // caller must not go on.
    virtual bool Verificar(int motivo);
    virtual bool Cancelar() { return false; }
    virtual bool Reativar() { return false; }
    virtual bool Suspender() { return false; }

protected:
    QString FModulo;
};

// Every change of an instalment by hand. The caller sets Referencial (or
// fills Referenciais for a group) and the values the change applies, calls
// VerificarParcela as the clerk starts, then the operation: true when it
// wrote the change. A group lists in LogGrupo the instalments it could not
// change.
class TManutParcela
{
public:
    TManutParcela();
    virtual ~TManutParcela();

    TManutParcela(const TManutParcela &) = delete;
    TManutParcela &operator=(const TManutParcela &) = delete;

    int Referencial = 0;          // the instalment acted on
    int RefCarne = 0;             // the agreement carnê, the instalment number and the execution,
    int ParcelaAcordo = 0;        //   given by callers that know them (court costs)
    int idExecucao = 0;
    QString Processo;             // the module parameter that says whether a process is asked
    bool BaixaPosDivida = false;  // the clerk may post instalments of carnês in the debt register
    QString AuditoriaForm;        // put in front of every audit line
    QStringList Referenciais;     // the instalments of a group operation
    QStringList LogGrupo;         // those a group operation failed to change
    QList<TRecusaLote> RecusasGrupo;   // those a group posting refused, and why

    QString Modulo() const { return FModulo; }
    void DefinirModulo(const QString &modulo) { FModulo = ModuloCarne(modulo); }

    // The values the next operation applies; each getter reads the
    // instalment as the database holds it now.
    void DefinirDataPagamento(const QDate &data) { FDataPagamento = data; }
    void DefinirDataVencimento(const QDate &data) { FDataVencimento = data; }
    void DefinirValorPago(double valor) { FValorPago = valor; }
    void DefinirValorParcela(double valor) { FValorParcela = valor; }
    QDate DataPagamento() const;
    QDate DataVencimento() const;
    double ValorPago() const;
    double ValorParcela() const;

    // The instalment as the database holds it now (-1 for a status that
    // cannot be read).
    int Parcela() const;
    QString DescParcela() const;  // "Única" for the single payment
    int ReferencialCarne() const;
    int ReferencialBase() const;  // the carnê's REFERENCIAL_DADOS
    int StatusParcela() const;
    QString StatusParcelaStr() const;
    int StatusCarne() const;
    QString StatusCarneStr() const;
    int StatusUnica() const;      // the carnê's single payment
    int Aviso() const;
    QString Inscricao() const;    // the identifying column of the carnê's data
    QString DescCampoIdent() const;

    // Refuses the edit (ATipo 0) or the posting (ATipo 1) of the
    // instalment by its carnê's and its own status (ECarneStatusInvalido,
    // EParcelaStatusInvalido); other kinds check the carnê only.
    void VerificarParcela(int ATipo) const;

    virtual bool AlterarDados();
    // Every instalment of Referenciais: 0 annul, 1 cancel the payment, 2
    // reactivate, 3 restitute, 4 change the payment date.
    virtual bool AlterarGrupo(int TipoAlteracao);
    virtual bool Anular();
    virtual bool Baixar();
    virtual bool BaixarGrupo();
    virtual bool CancelarPagamento();
    virtual bool AlterarDataPgto();
    virtual bool AlterarVlrParcela();
    virtual bool ReativarParcela();
    virtual bool RestituirPagamento();

    // The court costs of the executions of the carnê of KOLT marked paid
    // (Pago "S") or not ("N") through its instalment Parcela.
    static void updateExecucaoTramitacao(int carne, int Parcela, const QString &Pago, int execucao);

protected:
    // What the process question allows.
    enum class TDecisaoProcesso { Parar, Seguir, SeguirComProcesso };

private:
    // The instalment and its carnê as read.
    struct TLida
    {
        bool Existe = false;
        int Carne = 0;
        int Numero = 0;
        int Status = -1;
        int StatusCarne = -1;
        QDate Vencimento;
        QDate DataPagto;
        double Valor = 0;
        double VlrPago = 0;
    };
    TLida Ler(bool travar) const;

    TDecisaoProcesso PerguntarProcesso(int motivo);
    bool GravarProcessoParcela(TDecisaoProcesso decisao, bool verificar);
    int MotivoRestituicao() const;

    int StatusCancelamento(bool grupo);
    void EscreverAnulacao();
    void EscreverCancelamento(int status);
    void EscreverReativacao();
    void EscreverRestituicao();
    bool PassoBaixa(bool exigirDireito);
    void Consistencia();
    void AtualizarCarne();
    void Auditar(const QString &acao);
    QString TextoAuditoria(const QString &acao) const;
    bool EscreverGrupo(int tipo, int status);

    QString FModulo = QStringLiteral("KOLT");
    QDate FDataPagamento;
    QDate FDataVencimento;
    double FValorPago = 0;
    double FValorParcela = 0;
    TOcorrenciaLoop FOcorrencia;
};
