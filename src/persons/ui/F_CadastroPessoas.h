#pragma once

#include "CadastroPessoas.h"
#include "PegarImovel.h"
#include "frmCicloCadastro.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TAbasDadosVinculadosPessoa;
class TGradeDicionario;
class TGradeKolt;
class TPaginasDicionario;

// "Cadastro de Pessoas Físicas e Jurídicas": the older person register over
// DRYX_PESSOAS, opened from the menu when the database still has that table.
// The list and the edit pages come from the data dictionary; the rules of a
// save live in TCadastroPessoas; the tabs of the person's data in other
// modules come from TAbasDadosVinculadosPessoa. New, edit, save and cancel
// run on the record cycle; the window adds the moves, the filter, the
// change memory and the password menu as its extras.
class TF_CadastroPessoas : public TfrmCicloCadastro
{
    Q_OBJECT

public:
    explicit TF_CadastroPessoas(QWidget *pai = nullptr);
    ~TF_CadastroPessoas() override;

    TCadastroPessoas &Cadastro() { return FCad; }
    // False when the dictionary refused the register: the window closes
    // when shown.
    bool Ativo() const { return FAtivo; }

    // The pre-registration dialog a new person starts with; tests install
    // a scripted one (null: cancelled).
    using TPedirPreCadastro = std::function<bool(QWidget *pai, TDadosPreCadastro &dados)>;
    static TPedirPreCadastro &PedirPreCadastro();

    // ---- Components
    QLabel *pnlIdentidade = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabPrincipal = nullptr;
    QWidget *pnlFiltroRapido = nullptr;
    QComboBox *cbCampo = nullptr;         // "Nome", "CPF", "RG", "CNPJ", "Filtrar Todos"
    QLineEdit *edtPessoa = nullptr;       // the picked person's name
    QPushButton *btnPessoa = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QPushButton *btnSelecionar = nullptr; // "&Selecionar"
    TGradeKolt *dxDBGrid = nullptr;
    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *Btn_Incluir = nullptr;   // "&Novo"
    QPushButton *Btn_Alterar = nullptr;   // "E&ditar"
    QPushButton *Btn_Filtrar = nullptr;   // "Filtra&r"
    QPushButton *Btn_Gravar = nullptr;    // "&Salvar"
    QPushButton *Btn_Cancelar = nullptr;  // "&Cancelar"
    QPushButton *Btn_Memoria = nullptr;   // "&Memória"
    QPushButton *btnAcoes = nullptr;      // "Ações"
    QAction *mniCancelaSenha = nullptr;   // "C&ancela Senha"
    QPushButton *btnImprimir = nullptr;   // "Imprimir"
    QAction *mniLayout = nullptr;         // "Layout"
    QAction *mniGrid = nullptr;           // "Grid"
    QPushButton *Btn_Fechar = nullptr;    // "&Fechar"

    bool Gerencia = false;
    bool Gerencia2 = false;
    int UltimaGuia = 0;

    // ---- Actions
    // The rights read again and the buttons drawn from the cycle.
    void Botoes();
    void Btn_FiltrarClick();
    void Btn_MemoriaClick();
    void mniCancelaSenhaClick();
    void mniLayoutClick();
    void mniGridClick();
    // The quick filter's field chosen: "Nome" opens the person picker at
    // once, "Filtrar Todos" lists every person.
    void cbCampoChange();
    void PegarPessoa();
    void btnSelecionarClick();
    // Ctrl+L: the first row whose value in the current column starts with
    // the text asked for.
    void ProcurarNaGrade();
    // A page change: back to the main tab while editing is refused.
    void PaginaMudou(int indice);

protected:
    void FormShow() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // ---- The record cycle's steps
    // "&Novo" starts with the pre-registration; its cancel ends the action.
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    // The save's questions first, then the save.
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    void EstadoMudou() override;

private:
    void CriarComponentes();
    void DefinirAcoes();
    void CriarMenus();
    void Abrir();
    void Executar(const std::function<void()> &acao);
    void RegistroMudou();
    int SelecionarEndereco(int atual);

    TCadastroPessoas FCad;
    std::unique_ptr<TPaginasDicionario> FPaginas;
    TGradeDicionario *FGrade = nullptr;
    TAbasDadosVinculadosPessoa *FAbas = nullptr;
    TPegarImovel FPegarImovel;
    bool FAtivo = false;
    bool FVoltando = false;
};
