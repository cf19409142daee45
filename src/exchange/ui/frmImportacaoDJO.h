#pragma once

#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"

#include <memory>

class QProgressBar;
class QPushButton;
class QTabWidget;
class TGradeKolt;
class TImportacaoDJO;

// What the two judicial-deposit windows share: the pages "Depósitos
// Judiciais" and "Saldo Diário", "&Importar" over the RET files of a chosen
// folder with its progress bar, "E&xcluir Arquivo" and "&Fechar". The import itself lives in
// ImportacaoDJO.h.
class TfrmImportacaoDJOBase : public TF_Padrao
{
    Q_OBJECT

public:
    ~TfrmImportacaoDJOBase() override;

    // Imports the files of the folder; with none given, asks for it first
    // and does nothing when none is chosen. Says how many files were
    // stored and lists those that failed.
    void Importar(const QString &pasta = QString());
    // "E&xcluir Arquivo": the clerk picks a stored file of this window's
    // layouts and, once confirmed, it is removed with its records, so that
    // a corrected file of that day can be imported.
    void ExcluirArquivo();

    QTabWidget *pgcPaginas = nullptr;
    QWidget *tsDepositos = nullptr;
    QWidget *tsSaldoDiario = nullptr;
    QPushButton *btnImportar = nullptr;
    QPushButton *btnExcluir = nullptr;
    QPushButton *btnFechar = nullptr;
    QProgressBar *pbProgresso = nullptr;
    TGradeKolt *grdEntradas = nullptr;
    TGradeKolt *grdResgates = nullptr;

protected:
    TfrmImportacaoDJOBase(const QString &titulo, QWidget *pai);
    // Lays the pages out (the descendant's constructor fills them first).
    void MontarJanela();
    // The page "Depósitos Judiciais": the entries over the redemptions.
    void MontarPaginaDepositos(TConjuntoDados &entradas, TConjuntoDados &resgates);

    // The import of this window's layouts.
    virtual std::unique_ptr<TImportacaoDJO> NovaImportacao() const = 0;
    // After files were stored: the deposits again, on their first row.
    virtual void AtualizarDepositos() = 0;

    // A read-only grid over the data set, with the program's standard.
    TGradeKolt *Grade(QWidget *pai, const char *nome, TConjuntoDados &dados);
    static QWidget *Quadro(const QString &titulo, QWidget *conteudo);

private:
    TLoteUnico FLoteUnico;
};

// "DJO 190: Movimentações de Saldos de Depósitos Judiciais": the deposits
// (layout 191) with the redemptions of the selected one (192), and the daily
// balances (190) of the selected deposit's process.
class TfrmImportacaoDJO : public TfrmImportacaoDJOBase
{
    Q_OBJECT

public:
    explicit TfrmImportacaoDJO(QWidget *pai = nullptr);
    ~TfrmImportacaoDJO() override;

    TConjuntoDados &Entradas() { return FEntradas; }
    TConjuntoDados &Resgates() { return FResgates; }
    TConjuntoDados &Datas() { return FDatas; }
    TConjuntoDados &Cabecalhos() { return FCabecalhos; }
    TConjuntoDados &Parcelas() { return FParcelas; }

    TGradeKolt *grdDatas = nullptr;
    TGradeKolt *grdCabecalhos = nullptr;
    TGradeKolt *grdParcelas = nullptr;

protected:
    std::unique_ptr<TImportacaoDJO> NovaImportacao() const override;
    void AtualizarDepositos() override;

private:
    QWidget *CriarPaginaSaldo();
    // The dates of the current deposit's process, when the page is entered.
    void CarregarSaldo();

    TConjuntoDados FEntradas;
    TConjuntoDados FResgates;
    TConjuntoDados FDatas;
    TConjuntoDados FCabecalhos;
    TConjuntoDados FParcelas;
};
