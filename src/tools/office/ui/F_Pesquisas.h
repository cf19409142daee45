#pragma once

#include "FontesPesquisa.h"
#include "ServicosDicionario.h"
#include "frmCicloCadastro.h"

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
// sources and documents. Runs on the record cycle; "&Adicionar" and
// "&Remover" of the documents are its extras.
class TF_Pesquisas : public TfrmCicloCadastro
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
    void IniciarInsercao() override;
    void IniciarEdicao() override;
    void GravarRegistro(TOperacao operacao) override;
    void RegistroGravado() override;
    void EdicaoCancelada() override;
    bool ConfirmarExclusao() override;
    void ExcluirRegistro() override;
    void EstadoMudou() override;

private:
    void VoltarParaLista();
    void ListaMudou();
    void AbaMudando(int destino);
    void CarregarDocumentos();
    void MostrarDocumento();
    void CarregarEscolhas();
    TDocumentoDigitalizado DocumentoAtual() const;

    int FAba = 0;
    QList<TDocumentoDigitalizado> FDocumentos;
};
