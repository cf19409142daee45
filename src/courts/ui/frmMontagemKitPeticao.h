#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "MontagemKitPeticao.h"

#include <memory>

class IRenderizadorKit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;
class TGradeKolt;
class TcxProgressControl;

// "Impressão em lote de documentos para processos de execução": the
// documents of chosen layouts printed for many execution processes at once
// into one merged PDF shown in the PDF viewer. Processes are added one
// search at a time, or come from the process window's filter.
class TfrmMontagemKitPeticao : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TfrmMontagemKitPeticao(QWidget *dono = nullptr);
    ~TfrmMontagemKitPeticao() override;

    // The window opened with the processes of the ids, in their order,
    // without the search group and the "Documento" column.
    static TfrmMontagemKitPeticao *ImprimirProcessosFiltro(QWidget *pai, const QList<int> &processos);

    // "&Adicionar" on the search text.
    void Adicionar();
    // "&Remover" of the selected processes (after the question).
    void Remover();
    // Ticks or unticks a layout of the list (by id), as a click does.
    void Selecionar(int idLayout, bool selecionar);
    // "&Imprimir": the merged PDF, shown in the viewer.
    void Imprimir();
    // The merged PDF of the processes and chosen layouts, not shown.
    QByteArray MontarPDF(int *paginas = nullptr);
    void CarregarPerfil(const QString &perfil);
    void SalvarPerfil();
    void ExcluirPerfil(const QString &perfil);
    void LimparSelecao();
    void ConsultarProcesso();

    QList<TLayoutKit> LayoutsDaLista() const;
    int LayoutsSelecionados() const { return FSelecionados; }
    TConjuntoDados &Processos() { return FProcessos; }
    const QList<TProcessoKit> &ListaProcessos() const { return FLista; }
    TConjuntoDados &ListaLayouts() { return FLayouts; }
    // The renderer of the documents (the layouts' own unless the tests
    // give theirs).
    IRenderizadorKit *Renderizador = nullptr;

    QGroupBox *gbAdicionar = nullptr;
    QLineEdit *edPesquisa = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btRemover = nullptr;
    TGradeKolt *grdProcessos = nullptr;
    TGradeKolt *grdLayouts = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btFechar = nullptr;
    QToolButton *btOpcoes = nullptr;
    QMenu *mnCarregar = nullptr;
    QMenu *mnExcluir = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btConsultarProcesso = nullptr;

protected:
    void FormShow() override;

private:
    void Construir();
    void CamposProcessos();
    void CarregarLayouts();
    void AdicionarProcessos(const QList<TProcessoKit> &processos);
    void MostrarProcessos();
    void LayoutMudou(const QModelIndex &inicio, const QModelIndex &fim);
    void AtualizarMenuPerfis();
    void AtualizarBotoes();

    QList<TProcessoKit> FLista;   // the processes, in list order
    TConjuntoDados FProcessos;
    TConjuntoDados FLayouts;
    int FSelecionados = 0;
    bool FMarcando = false;
    std::unique_ptr<TcxProgressControl> FProgresso;
};

// The batch printing's row of the main menu, and the process window's
// "Documentos em lote".
void RegistrarJanelaMontagemKitPeticao();
void RegistrarDocumentosLote();
