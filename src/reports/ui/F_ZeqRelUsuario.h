#pragma once

#include "ConjuntoDados.h"
#include "JanelaRelatorioUsuario.h"
#include "SQLRelatorioAvancado.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <list>
#include <memory>

class QButtonGroup;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TGradeKolt;
class TListaMarcavel;
struct TRelatorioCarregado;

// "Relatório do Usuário - Avançado": debts of the register with columns the
// clerk marks in several lists (the register's dictionary fields, the
// agreement carnê's and instalments' fields, the execution process's
// fields, tributes, revenue accounts and the complementary tables' fields),
// a condition from the filter composer, the result in a grid that groups
// and sums, printed, exported, and the choice stored and loaded through
// the maintenance window.
class TF_ZeqRelUsuario : public TJanelaRelatorioUsuario
{
    Q_OBJECT

public:
    explicit TF_ZeqRelUsuario(QWidget *pai = nullptr);
    ~TF_ZeqRelUsuario() override;

    // One list page: its grid over a list the clerk marks, and how the
    // list reads and writes the window's choice.
    struct TPaginaLista
    {
        QWidget *Pagina = nullptr;
        TGradeKolt *Grade = nullptr;
        std::unique_ptr<TListaMarcavel> Lista;
        int Tag = 0;   // 0 always, -1 advanced type only, a complementary table's number
        std::function<int()> Quantidade;
        std::function<QVariantList(int linha)> Valores;   // the list's columns but the mark
        std::function<bool(int linha)> Marcado;
        std::function<void(int linha, bool marcado)> Marcar;
        std::function<void(int linha, bool associado)> Associar;   // "Dados Associados"; empty: none
    };

    QButtonGroup *rgTipoRelatorio = nullptr;
    QTabWidget *RelatorioUsuarioPage = nullptr;
    QWidget *TabCampos = nullptr;
    QWidget *TabCarnes = nullptr;
    QWidget *TabTributos = nullptr;
    QWidget *TabContas = nullptr;
    QWidget *tbCamposAdicionais = nullptr;
    QWidget *TabParcelas = nullptr;
    QWidget *TabRelatorio = nullptr;
    TGradeKolt *grdDados = nullptr;
    QToolButton *btnExpandir = nullptr;
    QToolButton *btnRetrair = nullptr;
    QLineEdit *edtTitulo = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnOpcoes = nullptr;   // "Tabelas"
    QPushButton *VBB_Arquivo = nullptr;
    QPushButton *VBB_Filtro = nullptr;
    QPushButton *VBB_Imprimir = nullptr;
    QPushButton *BT_Exportar = nullptr;
    QPushButton *VBB_Fechar = nullptr;
    QMenu *mnuTabelas = nullptr;

    // The choice as the statement reads it.
    const TEscolhaRelatorioAvancado &Escolha() const { return FEscolha; }
    // The list page showing a page of the page control; nullptr for the
    // report page.
    TPaginaLista *PaginaDe(QWidget *pagina);
    // Marks or unmarks a row of a list page, as a click on its tick box does.
    void MarcarLinha(QWidget *pagina, int linha, bool marcado);
    // Chooses the main table by the number of its entry (0: the register).
    void AlterarDicionario(int referencial);

private:
    void MontarJanela();
    void MontarPaginas();
    TPaginaLista &NovaPagina(QWidget *pagina, const QList<TCampo> &campos, int tag, const QString &nome);
    void Recarregar(TPaginaLista &pagina);
    void RecarregarTodas();
    void ListaMudou(TPaginaLista &pagina, const QModelIndex &de, const QModelIndex &ate);
    void rgTipoRelatorioClick();
    void PrepararDicionario(const QString &condicao, const QString &chave);
    void MenuTabSubDicionario();
    void MostrarPaginas();
    void RelatorioUsuarioPageChange(int pagina);
    bool Selecionados() const;
    bool AdicionalConta() const;
    void InicializaFiltro();
    void VBB_FiltroClick();
    void AbreRelatorio();
    void VBB_ImprimirClick();
    void BT_ExportarClick();
    void VBB_ArquivoClick();
    QList<TCampoEscolhido> Lista_Campo() const;
    void AplicarRelatorio(const TRelatorioCarregado &relatorio);
    void Selecao(bool marcar);
    void Botoes();
    bool Avancado() const;
    bool PaginaVisivel(QWidget *pagina) const;

    TEscolhaRelatorioAvancado FEscolha;
    QList<TPaginaLista *> FPaginas;
    std::list<TPaginaLista> FDonoPaginas;
    QString Chave = QStringLiteral("D000");
    int IDSelTabela = 0;
    int MaxPosicao = -1;
    QWidget *UltimaTab = nullptr;
    bool FVoltando = false;
    bool FSincronizando = false;
    bool FSubDicionariosCriados = false;
};
