#pragma once

#include "F_Padrao.h"

#include <QList>

#include <functional>
#include <memory>

class QProgressBar;
class QPushButton;
class TDicionario_Dados;
class TGradeDicionario;
class TGradeKolt;
class TcxProgressControl;

// The window of a batch over the debts a composed filter lists: the debts'
// grid (empty until the clerk applies a filter), "Filtrar", "Imprimir",
// "Processar" and "Fechar", and a progress bar for the run. A batch window
// gives its title, the fixed condition its list always keeps and what
// "Processar" does (Executar).
class TfrmDividasFiltradasLote : public TF_Padrao
{
    Q_OBJECT

public:
    struct TConfiguracao
    {
        QString Titulo;
        QString NomeObjeto;
        QString TextoFiltrar;        // the caption of the filter button
        int ImagemProcessar = 0;     // the standard picture of "Processar"
        QString TituloImpressao;     // the title of the printed list
        // The list's condition around the clerk's filter (empty: none yet).
        std::function<QString(const QString &filtro)> Condicao;
    };

    TfrmDividasFiltradasLote(const TConfiguracao &configuracao, QWidget *pai);
    ~TfrmDividasFiltradasLote() override;

    TGradeKolt *grdDividas = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnFiltrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnProcessar = nullptr;
    QPushButton *btnFechar = nullptr;

    TDicionario_Dados &Dicionario() const { return *FDicionario; }
    // The keys (D000) of every listed debt, all rows read.
    QList<int> DividasListadas() const;

    void btnFiltrarClick();
    void btnImprimirClick();
    // What "Processar" does; the public entry of the batch.
    virtual void Executar() = 0;

protected:
    // The listed debts' data set with every row read; null without a list.
    TConjuntoDados *GradeCompleta() const;
    TcxProgressControl *Progresso() const { return FProgresso.get(); }
    // Runs a batch with the progress bar shown, hiding it however it ends.
    void ComProgresso(const std::function<void()> &acao);

private:
    void MontarJanela();

    TConfiguracao FConfiguracao;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    std::unique_ptr<TGradeDicionario> FGradeDicionario;
    std::unique_ptr<TcxProgressControl> FProgresso;
};
