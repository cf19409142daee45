#pragma once

#include "F_Padrao.h"
#include "FontesPesquisa.h"
#include "ServicosDicionario.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QWidget;
class TGradeKolt;

// "Fontes de Pesquisas": the register of research sources with their
// attached documents. Everyone who opens it may browse, filter, print and
// open documents; holders of UVE_GERI_FONTES also add, edit and delete
// sources and documents.
class TF_Pesquisas : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Pesquisas(QWidget *pai = nullptr);

    TFontesPesquisa *Dados = nullptr;
    TConstrutorDeFiltro Filtro;

    QTabWidget *pcPaginas = nullptr;
    TGradeKolt *grdLista = nullptr;
    QComboBox *cbAssunto = nullptr;
    QDateEdit *dtData = nullptr;
    QLineEdit *edtPalavraChave = nullptr;
    QComboBox *cbComplemento = nullptr;
    QComboBox *cbFonte = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QTreeWidget *lstDocumentos = nullptr;
    QLabel *imgDocumento = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnAbrir = nullptr;
    QPushButton *btnFecharFontes = nullptr;
    QWidget *pnlBotoes = nullptr;
    QPushButton *btnNovo = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

    // The edit in progress is a new source.
    bool novo = false;
    bool Editando() const { return FEditando; }

    void btnNovoClick();
    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnExcluirClick();
    void btnFiltrarClick();
    void btnImprimirClick();
    void btnAdicionarClick();
    void btnRemoverClick();
    void btnAbrirClick();
    // Stores the files as documents of the current source (what
    // "&Adicionar" does with the files chosen in its dialog).
    void AdicionarArquivos(const QStringList &arquivos);

protected:
    void FormShow() override;

protected:
    // A row in edit is saved or dropped before the window closes.
    bool AlteracoesPendentes() const override { return FEditando; }
    void SalvarAlteracoes() override { btnSalvarClick(); }
    void DescartarAlteracoes() override { btnCancelarClick(); }

private:
    void Estado(bool editando);
    void AbaMudando(int destino);
    void CarregarDocumentos();
    void MostrarDocumento();
    void CarregarEscolhas();
    TDocumentoDigitalizado DocumentoAtual() const;

    bool FEditando = false;
    int FAba = 0;
    QList<TDocumentoDigitalizado> FDocumentos;
};
