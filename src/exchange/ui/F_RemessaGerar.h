#pragma once

#include "ConjuntoDados.h"
#include "F_Padrao.h"
#include "RemessaSimples.h"

#include <memory>

class QProgressBar;
class QPushButton;
class QTabWidget;
class TGradeKolt;
class TcxProgressControl;

// "Arquivo Remessa Simples": the module's simple layouts ("&Arquivos") and
// the rows of the chosen one's data source ("&Dados para arquivo"), read
// each time that page is shown with its parameters asked; "&Gerar" writes
// a line per row. The rules live in RemessaSimples.h.
class TF_RemessaGerar : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_RemessaGerar(QWidget *pai = nullptr);
    ~TF_RemessaGerar() override;

    // "&Gerar": asks, shows the data page, asks the file (or takes the one
    // given), writes it and tells how it ended.
    void GerarClick(const QString &arquivo = QString());

    QTabWidget *pgcPaginas = nullptr;
    TGradeKolt *grdLayouts = nullptr;
    TGradeKolt *grdDados = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QPushButton *btnGerar = nullptr;
    QPushButton *btnFechar = nullptr;

    TConjuntoDados FLayouts;
    TConjuntoDados FDados;

private:
    void PaginaMudou(int pagina);
    int LayoutAtual() const;

    std::unique_ptr<TcxProgressControl> FProgresso;
    bool FMudandoPagina = false;
    QHash<QString, QVariant> FParametros;   // the answers the data page was opened with
};
