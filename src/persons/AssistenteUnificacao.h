#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "UnificacaoPessoa.h"

class IControleProgresso;
class TConjuntoDados;
struct TDadosPessoa;
struct TVersaoModulo;

// The principal person as the "Cadastro Principal" box shows it.
struct TCadastroPrincipal
{
    int IDPessoa = 0;   // 0: no principal
    QString NomeRazao;
    QString Documento;
    QString Mae;
    int IDTpEntidade = 0;
    QString TpEntidade;
    QString Logradouro;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Municipio;
    QString Estado;
    QString UF;
};

// The rules of the person unification wizard, without widgets: the four
// lists of persons, the marks of step 2, the moves between lists, the
// steps and their refusals, and the confirmation that records the
// occurrence and runs the unification engine. The window only shows the
// lists, forwards the clerk's clicks and asks the clerk's confirmations
// before calling; refusals are thrown as EKoltErro with the text to show.
//
// Every list has the fields ID_PESSOA, NOME_RAZAO, DOCUMENTO, TP_ENTIDADE
// (kind text), ID_TP_ENTIDADE, MAE and SELECIONADO. ID_TP_ENTIDADE holds
// the person kind (0 migration, 1 legal, 2 natural, 3 special) with the
// marks of step 2: plus MarcaPrincipal on the principal's row (whose
// SELECIONADO is true), negated on a row that cannot be absorbed.
class TAssistenteUnificacao : public QObject
{
    Q_OBJECT

public:
    enum class TPasso { Selecao = 1, Principal = 2, Confirmacao = 3 };
    enum class TCampoPesquisa { Nome, CPF, CNPJ, RG, CodigoPessoa };

    static constexpr int MarcaPrincipal = 100;
    // The system code of the process asked for, and the origin kind of the
    // occurrence recorded.
    static constexpr int CodSisUnificacao = 260;
    static inline const QString TipoOrigem = QStringLiteral("WUXE");

    explicit TAssistenteUnificacao(QObject *dono = nullptr);
    ~TAssistenteUnificacao() override;

    // ---- Opening
    // The administration module at 9.23 or later.
    static bool VersaoAceita(const TVersaoModulo &versao);
    // Reads the version of "UVEZ"; below 9.23 refuses (EKoltErro).
    static void VerificarVersaoAdministracao();

    // ---- State
    TPasso Passo() const { return FPasso; }
    static QString DescricaoPasso(TPasso passo);
    TConjuntoDados &Resultados() const { return *FPasso1Pessoas; }          // step 1's search
    TConjuntoDados &Selecionadas() const { return *FPessoasSelecionadas; }  // steps 1 and 2
    TConjuntoDados &Unificacao() const { return *FPasso3Unificacao; }       // step 3: to absorb
    TConjuntoDados &Removidas() const { return *FPasso3Removidas; }         // step 3: set aside
    // The ids of the selected persons, as text, in step with Selecionadas.
    const QStringList &IdsSelecionados() const { return FIdsSelecionados; }
    bool ExistePrincipal() const;
    // The principal as the box shows it; IDPessoa 0 when there is none.
    const TCadastroPrincipal &Principal() const { return FPrincipal; }
    // The text of a marked kind: "Migração", "Jurídica", "Física",
    // "Especial", "Incompatível", "Cadastro Principal"; empty when null.
    static QString TextoSelecao(const QVariant &valor);

    // ---- Step 1
    static QStringList CamposPesquisa();   // "Nome", "CPF", "CNPJ", "RG", "Código Pessoa"
    // The longest text the search box takes for the field; 0: any.
    static int TamanhoMaximo(TCampoPesquisa campo);
    // Whether a typed character is taken (digits only for CPF, CNPJ and
    // code; never a double quote).
    static bool CaractereAceito(TCampoPesquisa campo, QChar caractere);
    // Searches by the field; the results replace the step-1 list. False
    // when nobody was found.
    bool Pesquisar(TCampoPesquisa campo, const QString &texto);
    void Adicionar(int linha);
    void AdicionarTodos();
    void Remover(int linha);
    void RemoverTodos();
    // With nobody selected, refused. The window asks first whether to go on
    // with a single person.
    void AvancarPasso2();

    // ---- Step 2
    // A click on the "Principal" tick of a row: ticks it (with the rules
    // of a new principal) or, on the principal, unticks it.
    void MarcarPrincipal(int linha);
    // Whether ticking the row would replace the principal already chosen
    // (the window asks first); refuses a migration person (EKoltErro).
    bool MarcacaoTrocaPrincipal(int linha) const;
    // A person chosen in the picker; false when none was chosen, a person
    // already in the list is refused (EKoltErro).
    bool AdicionarPessoa(const TDadosPessoa &pessoa);
    // The name of the person the window asks to remove; a null text for a
    // row outside the list. An empty list and the principal are refused.
    QString PessoaARemover(int linha) const;
    void RemoverPessoa(int linha);
    void AvancarPasso3();
    void VoltarPasso1();

    // ---- Step 3
    void RemoverUnificacao(int linha);
    void RemoverUnificacaoTodos();
    void AdicionarUnificacao(int linha);
    void AdicionarUnificacaoTodos();
    void VoltarPasso2();
    // The refusals of the unification (nobody to absorb, a principal also
    // among those to absorb), checked before the window asks to confirm;
    // the persons to absorb.
    QList<TPessoaUnificada> VerificarUnificacao() const;
    // Asks for the process, records the occurrence and runs the engine;
    // the lists are then emptied and the wizard is back at step 1. A
    // refusal, a process not given or an engine that did not unify throw
    // EKoltErro; the engine's errors are then in LogErros.
    void ConfirmarUnificacao();
    // The errors of the last unification that did not go through.
    const QStringList &LogErros() const { return FLogErros; }
    // The progress bar the engine advances; none by default.
    void SetProgresso(IControleProgresso *progresso) { FProgresso = progresso; }

signals:
    void PassoMudou();
    void PrincipalMudou();

private:
    bool Tramitar(TConjuntoDados &origem, int linha, TConjuntoDados &destino);
    void TramitarTodos(TConjuntoDados &origem, TConjuntoDados &destino);
    void SincronizarIds();
    QString NomeDaPesquisa(TCampoPesquisa campo, const QString &texto) const;
    void CarregarResultados(const QString &nome);
    // Clears the principal's tick and every mark; with troca, then marks
    // every legal and natural person incompatible.
    void RemovePrincipal(bool troca);
    void CarregarPrincipal(int idPessoa);
    void MudarPasso(TPasso passo);

    TConjuntoDados *FPasso1Pessoas;
    TConjuntoDados *FPessoasSelecionadas;
    TConjuntoDados *FPasso3Unificacao;
    TConjuntoDados *FPasso3Removidas;
    QStringList FIdsSelecionados;
    TCadastroPrincipal FPrincipal;
    TPasso FPasso = TPasso::Selecao;
    IControleProgresso *FProgresso = nullptr;
    QStringList FLogErros;
};
