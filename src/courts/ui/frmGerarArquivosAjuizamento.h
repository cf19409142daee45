#pragma once

#include "CoresLegenda.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "GeracaoArquivosAjuizamento.h"
#include "LogKit.h"

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QStandardItemModel;
class TGradeKolt;
class TcxProgressControl;

// "Geração de Arquivos para Ajuizamento Eletrônico": the filing kits of the
// ticked lots generated (or their status reset), or, in signing mode, their
// CDAs signed by the debt-register officer. Embedded in the filing hub.
class TfrmGerarArquivosAjuizamento : public TF_Padrao
{
    Q_OBJECT

public:
    TfrmGerarArquivosAjuizamento(QWidget *dono, QWidget *pai, bool modoAssinatura);
    ~TfrmGerarArquivosAjuizamento() override;

    // Reads the lot list again (its filter and selection cleared).
    void AbrirLotes();
    int LotesSelecionados() const { return FSelecionados; }
    QList<int> Marcados() const;
    void Marcar(int lote, bool marcado);
    bool ModoAssinaturaCDA() const { return FModoAssinatura; }

    QStackedWidget *pgPaginas = nullptr;
    TGradeKolt *grdLotes = nullptr;
    QCheckBox *chkTodasSituacoes = nullptr;
    QLabel *lbSelecao = nullptr;
    QLabel *lbEtapa = nullptr;
    QLineEdit *edPerfil = nullptr;
    QPushButton *btPerfil = nullptr;
    QPushButton *btInfoPerfil = nullptr;
    QRadioButton *rbTodos = nullptr;
    QRadioButton *rbNaoGerados = nullptr;
    QRadioButton *rbSituacao = nullptr;
    QCheckBox *chkEnderecos = nullptr;
    TGradeKolt *grdLog = nullptr;
    QProgressBar *pbLotes = nullptr;
    QProgressBar *pbExecucoes = nullptr;
    QPushButton *btVoltar = nullptr;
    QPushButton *btAvancar = nullptr;
    QPushButton *btFechar = nullptr;
    TModeloLogKit &Log() { return FLog; }
    // The kits' documents are rendered by their layouts unless another
    // renderer is given (the tests' own).
    IRenderizadorKit *Renderizador = nullptr;

private:
    void Construir();
    QWidget *PaginaLotes();
    QWidget *PaginaGeracao();
    void AplicarFiltro();
    void SelecaoMudou();
    void AtualizarBotoes();
    void Avancar();
    void CarregarPerfil(int id);
    void EscolherPerfil();
    void Gerar();
    void AtualizarSituacao();
    void Assinar();

    bool FModoAssinatura = false;
    bool FAssinarCDA = false;
    int FSelecionados = 0;
    bool FMarcando = false;
    std::optional<TPerfilKit> FPerfil;
    QStandardItemModel *FLotes = nullptr;
    TModeloLogKit FLog;
    TCoresLegenda FCores;
    std::unique_ptr<TcxProgressControl> FProgressoLotes;
    std::unique_ptr<TcxProgressControl> FProgressoExecucoes;
    TLoteUnico FExecucao;
};
