#pragma once

#include "F_Padrao.h"
#include "Fabricas.h"
#include "InscricaoLote.h"
#include "MultasLote.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TCronometro;
class TConjuntoDados;
class TConstrutorDeFiltro;
class TDicionario_Dados;
class TcxProgressControl;
class TF_Filtra_Carne_PorLote;
class TGradeKolt;

// Shows the batch inscription's selection dialog and waits for it; true
// when the clerk confirmed it. While none is registered the dialog itself
// is shown (tests register one that answers it).
class ISelecaoInscricaoLote : public IChamada<bool(TF_Filtra_Carne_PorLote &dialogo)>
{
};

// The batch inscription: after the selection dialog, the overdue carnês of
// an origin module (or the open traffic fines) that qualify, and the run
// that makes each one a debt of the register, or sends it to friendly
// collection. A run is one transaction; its log shows what was refused.
class TF_InscDivida_porLote : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_InscDivida_porLote(QWidget *pai = nullptr);
    ~TF_InscDivida_porLote() override;

    // The opening: the selection dialog, then the list. A dialog cancelled,
    // or a list that cannot be built, closes the window.
    void Abrir();
    // Writes the fines page's memo as Windows-1252 text.
    void SalvarMemo(const QString &arquivo) const;

    QString Modulo;
    int Livro = -1;                 // -1: friendly collection
    QDate dData;                    // the inscription date
    int TotalEncontrado = 0;

    QStackedWidget *pgPaginas = nullptr;
    // The carnê page.
    QTabWidget *pgcCarnes = nullptr;
    QLabel *lbTotal = nullptr;
    QLabel *lbTempo = nullptr;
    QLabel *lbLivro = nullptr;
    TGradeKolt *grdCarnes = nullptr;
    TGradeKolt *grdLog = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QProgressBar *pbParcelas = nullptr;
    QPushButton *btParar = nullptr;   // stops the run between carnês
    QComboBox *cbOpcoes = nullptr;
    QPushButton *BT_Filtrar = nullptr;
    QPushButton *BT_Inscrever = nullptr;
    QPushButton *btnImprimirGridCarnes = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *bt_salvar = nullptr;
    QPushButton *BT_Fechar = nullptr;
    // The fines page.
    QTabWidget *pgcMultas = nullptr;
    QLabel *lbTotalMultas = nullptr;
    QLabel *lbTempoMultas = nullptr;
    TGradeKolt *grdMultas = nullptr;
    QPlainTextEdit *mmOcorrencias = nullptr;
    QProgressBar *pbMultas = nullptr;
    QPushButton *btFiltrarMultas = nullptr;
    QPushButton *btInscreverMultas = nullptr;
    QPushButton *btnImprimirGridMultas = nullptr;
    QPushButton *btSalvarLogMultas = nullptr;
    QPushButton *btnFecharMultas = nullptr;

    // The actions, as their buttons run them.
    void InscreverCarnes();
    void InscreverMultas();

protected:
    void FormShow() override;

private:
    void AbrirSelecao();
    QWidget *CriarPaginaCarnes();
    QWidget *CriarPaginaMultas();
    void AbrirCarnes(const TF_Filtra_Carne_PorLote &dialogo);
    void AbrirMultas(const TF_Filtra_Carne_PorLote &dialogo);
    void ListarCarnes();
    void ListarMultas();
    void FiltrarCarnes();
    void FiltrarCadastro();
    void AtivarFiltroCadastro();
    void MostrarFiltroAtivo();
    void ImprimirCarnes();
    void FiltrarMultas();
    void VoltarAListaDeCarnes();
    void SalvarLogMultas();
    bool EmExecucao() const;

    std::unique_ptr<TCronometro> FCronometro;
    std::unique_ptr<TcxProgressControl> FProgresso;
    std::unique_ptr<TcxProgressControl> FProgressoParcelas;
    std::unique_ptr<TcxProgressControl> FProgressoMultas;
    std::unique_ptr<TConstrutorDeFiltro> FFiltroCarnes;
    std::unique_ptr<TConstrutorDeFiltro> FFiltroMultas;
    // The dictionary filter over the origin module's main register.
    std::unique_ptr<TDicionario_Dados> FCadastro;
    TConjuntoDados *FCarnes = nullptr;
    TConjuntoDados *FLog = nullptr;
    TConjuntoDados *FMultas = nullptr;
    TFiltroCarnesLote FFiltro;
    TParametrosMultasLote FParametrosMultas;
    QDate FInfracaoInicial;
    QDate FInfracaoFinal;
    QList<TMultaLote> FListaMultas;
    QString FChaveAuditada;
    QString FTituloImpressao;   // without the filter's text, added when printing
    bool FEmExecucao = false;
};
