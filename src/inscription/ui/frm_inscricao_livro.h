#pragma once

#include "F_Padrao.h"
#include "InscricaoLivro.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeKolt;
struct TItemLista;

// "Inscrição em Livro": the debts of an origin module that still lack a
// book of their inscription's year are given one. The first page chooses a
// book per debt year; the second lists the debts (read on demand, under the
// dictionary filter) and runs the inscription of all of them or of those
// selected, each debt in a unit of its own.
class Tfrm_inscricao_livro : public TF_Padrao
{
    Q_OBJECT

public:
    explicit Tfrm_inscricao_livro(QWidget *pai = nullptr);
    ~Tfrm_inscricao_livro() override;

    static const QString AvisoFechar;

    QStackedWidget *pgPaginas = nullptr;
    // Page "Li&vros".
    QComboBox *cbModulo = nullptr;
    QLineEdit *edExercicio = nullptr;
    QDateTimeEdit *edData = nullptr;
    QComboBox *cbLivroTodos = nullptr;
    TGradeKolt *grdAnos = nullptr;
    QPushButton *btnCriarLivro = nullptr;
    QPushButton *btnAvancar = nullptr;
    QPushButton *btnFecharLivros = nullptr;
    // Page "&Inscrições".
    QLabel *lbCabecalho = nullptr;
    TGradeKolt *grdDividas = nullptr;
    QCheckBox *chkTodas = nullptr;
    QWidget *pnBotoes = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnInscrever = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnFechar = nullptr;
    QWidget *pnContador = nullptr;
    QProgressBar *pbContador = nullptr;

    // The year rows: the debt year and the book chosen for it.
    TConjuntoDados *Anos() const { return FAnos; }
    TConjuntoDados *Dividas() const { return FDividas; }
    // Chooses the book of a year's row, as the clerk does in its cell.
    void EscolherLivro(int ano, int livro);

    // The buttons' actions.
    void CriarLivro();
    void Avancar();
    void Filtrar();
    void Inscrever();
    void Voltar();

protected:
    void FormShow() override;

private:
    QWidget *CriarPaginaLivros();
    QWidget *CriarPaginaInscricoes();
    void AbrirAnos();
    void CarregarAnos();
    void Listar();
    QMap<int, int> LivroPorAno() const;
    QList<int> ListaAnos() const;
    QList<TDividaSemLivro> DividasEscolhidas() const;
    void Executando(bool executando);
    void GuardarAnos();

    TParametrosInscricaoLivro FParametros;
    TConjuntoDados *FAnos = nullptr;
    TConjuntoDados *FDividas = nullptr;
    QHash<int, QList<TItemLista>> FLivrosDoAno;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QString FCondicao;
    int FLimite = 0;
    bool FEmExecucao = false;
};
