#pragma once

#include <QString>

#include <memory>

class TConjuntoDados;

// The screens of the agreement cancellation wizard, as the controller sees
// them: each shows modally and answers -1 (back), 0 (leave, or closed any
// other way) or 1 (forward). The windows implement them; tests script them.
class ITelasCancelamentoAcordo
{
public:
    virtual ~ITelasCancelamentoAcordo() = default;
    // "Você gostaria de Cancelar ?": the chosen option's index in retorno.
    virtual int Tela01(QString &retorno) = 0;
    // "Informar": the option (0 agreement number, 1 registration) and the
    // number, in and out.
    virtual int Tela02(int &opcao, QString &numero) = 0;
    // "Informação do Acordo" for the agreement number; after a forward
    // answer, desfecho says what the cancellation did (empty: nothing).
    virtual int Tela03(int acordo, QString &desfecho) = 0;
    // A short sound where the wizard gives up quietly.
    virtual void Bipe() {}
};

// What the third screen shows of an agreement.
struct TDemonstrativoAcordo
{
    QString Aviso;
    QString CriadoEm;
    QString CriadoPor;
    QString Devedor;
    QString Responsavel;
    QString TipoCarne;      // the built-in carnê type's text
    QString TipoAcordo;     // the agreement type's description
    QString Situacao;
    int Status = 0;
    int TotalParcelas = 0;
    // Only an agreement printed, delivered or with payments may be cancelled.
    bool PodeCancelar = false;
    // "cdsParcelas": one row per instalment in instalment order.
    std::shared_ptr<TConjuntoDados> Parcelas;
};

// The wizard that cancels one agreement chosen by its number: screen 1
// (what to cancel), screen 2 (the number or the registration), screen 3
// (the agreement and its cancellation). The registration path has no
// screen yet and says so.
class TctrCancelamentoAcordo
{
public:
    static inline const QString TituloCancelamento = QStringLiteral("Cancelamento de Acordo");
    static inline const QString MetodoNaoImplementado = QStringLiteral("Metodo não implementado");
    static inline const QString NadaAlterado = QStringLiteral("Nenhum acordo foi cancelado.");
    // The widest numbers screen 2 takes.
    static constexpr int DigitosAcordo = 10;
    static constexpr int DigitosInscricao = 26;

    explicit TctrCancelamentoAcordo(ITelasCancelamentoAcordo &telas);

    // Runs the steps until a screen is left or a step ends the wizard.
    // Returns what the window tells the clerk at the end (what the
    // cancellation did, or that the path has no screen); empty when a
    // screen was left. A number screen 2 let through that does not lead
    // anywhere ends it with ConferirSelecao's refusal.
    QString CarregarTelas();

    // The agreement number as typed; EErroConversao beyond 32 bits or for
    // anything but digits.
    static int NumeroAcordo(const QString &numero);
    static bool ExisteAcordoNum(const QString &numero);
    // The debts of the registration.
    static int ExisteInscricaoNum(const QString &inscricao);
    // What screen 2 hands on: refuses (ERecusa) an empty number, an
    // agreement that does not exist (opcao 0) and a registration without
    // debts (opcao 1); EErroConversao for an agreement number beyond 32 bits.
    static void ConferirSelecao(int opcao, const QString &numero);

    // The agreement as screen 3 shows it; the agreement's own error when the
    // carnê is gone.
    static TDemonstrativoAcordo Demonstrativo(int acordo);
    // The cancellation of screen 3, once the clerk confirmed: the process
    // (PROC_ACO), then the agreement cancelled with its occurrence in one
    // transaction; the cancellation formula after the commit. Returns what
    // the clerk is told; refusals are thrown.
    static QString CancelarAcordo(int acordo);

    int Etapa() const { return FEtapa; }

private:
    void TelaInicial();
    void TelaSelecaoAcordoInscricao();
    void TelaDemostrativoAcordo();
    void Encerrar(const QString &texto);

    ITelasCancelamentoAcordo &FTelas;
    int FEtapa = 1;
    QString FInscricao;
    int FSelecao = 0;
    int FResultado = 0;
    QString FDesfecho;
};
