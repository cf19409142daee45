#pragma once

#include "F_Padrao.h"
#include "Fabricas.h"

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QModelIndex;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class TAssistenteUnificacao;
class TConjuntoDados;
class TGradeKolt;
class TcxProgressControl;
struct TDadosPessoa;

// The person picker of "Adicionar Pessoa" that tests register in place of
// the taxpayer register's (which serves while none is registered).
class ISeletorPessoaUnificacao : public IChamada<TDadosPessoa(QWidget *pai)>
{
};

// "Unificação de Pessoas": the three-step wizard in which a clerk finds
// duplicate persons, chooses the principal one and confirms their
// unification. The rules live in TAssistenteUnificacao; the window shows
// its lists and the principal, and forwards the clerk's clicks. Refuses to
// open (EAbortado, after its message) while the administration module is
// older than 9.23.
class TfrmUnificacaoPessoas : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmUnificacaoPessoas(QWidget *pai = nullptr);
    ~TfrmUnificacaoPessoas() override;

    TAssistenteUnificacao &Assistente() const { return *FAssistente; }

    // ---- Header
    QLabel *pnlDescricao = nullptr;
    QStackedWidget *pgcPassos = nullptr;

    // ---- Step 1
    QComboBox *cbxCampoPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QPushButton *btnPasso1Pesquisar = nullptr;
    QComboBox *cbxPasso1Adicionar = nullptr;
    TGradeKolt *grdPasso1Pessoas = nullptr;
    QPushButton *btnPasso1Adicionar = nullptr;
    QLabel *lblPasso1Quantidade = nullptr;
    QComboBox *cbxPasso1Remover = nullptr;
    TGradeKolt *grdPasso1Selecionadas = nullptr;
    QPushButton *btnPasso1Remover = nullptr;
    QPushButton *btnPasso1Avancar = nullptr;
    QPushButton *btnFechar = nullptr;

    // ---- Step 2
    TGradeKolt *grdPasso2Pessoas = nullptr;
    QPushButton *btnPasso2Adicionar = nullptr;
    QPushButton *btnPasso2Remover = nullptr;
    QPushButton *btnPasso2Voltar = nullptr;
    QPushButton *btnPasso2Avancar = nullptr;

    // ---- Step 3
    QComboBox *cbxPasso3Remover = nullptr;
    TGradeKolt *grdPasso3Unificacao = nullptr;
    QPushButton *btnPasso3Remover = nullptr;
    QComboBox *cbxPasso3Adicionar = nullptr;
    TGradeKolt *grdPasso3Removidas = nullptr;
    QPushButton *btnPasso3Adicionar = nullptr;
    QPushButton *btnPasso3Voltar = nullptr;
    QPushButton *btnPasso3Confirmar = nullptr;
    QPushButton *btnPasso3Fechar = nullptr;
    QProgressBar *pbUnificacao = nullptr;

    // The "Cadastro Principal" boxes of steps 2 and 3.
    QGroupBox *gbPrincipal2 = nullptr;
    QGroupBox *gbPrincipal3 = nullptr;

    void btnPasso1PesquisarClick();
    void btnPasso2AdicionarClick();
    // The actions whose confirmation the window asks before calling the wizard.
    void AvancarPasso2();
    void RemoverPessoa(int linha);
    void ConfirmarUnificacao();

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *CriarPasso1();
    QWidget *CriarPasso2();
    QWidget *CriarPasso3();
    QGroupBox *CriarCaixaPrincipal(QWidget *pai);
    TGradeKolt *CriarGrade(QWidget *pai, TConjuntoDados &lista, bool comPrincipal);
    void CampoPesquisaMudou();
    void PassoMudou();
    void PrincipalMudou();
    void AtualizarBotoes();
    void GradePasso2Clicada(const QModelIndex &indice);
    static int LinhaAtual(TGradeKolt *grade);

    TAssistenteUnificacao *FAssistente = nullptr;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
