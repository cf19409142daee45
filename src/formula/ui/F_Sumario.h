#pragma once

#include "F_Padrao.h"
#include "Sumario.h"

#include <memory>

class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TDicionario_Dados;
class TGradeKolt;

// "Sumário de Contas": the movements of the module's carnês of one
// competence totalled per account, as a list and as a bar chart,
// restricted by the ticked statuses, tributes and accounts and by the
// clerk's filter over the debt register.
class TF_Sumario : public TF_Padrao
{
    Q_OBJECT

public:
    explicit TF_Sumario(QWidget *pai = nullptr);
    ~TF_Sumario() override;

    // The status and tribute condition of the ticked items.
    QString GetFiltro() const;
    // The chosen accounts: their numbers for the audit line and the condition.
    Sumario::TContasEscolhidas GetContas() const;
    // The lines describing the filters on a print.
    QStringList GetFiltroImpressao() const;

    void btSumarizarClick();
    void btFiltrarClick();
    void ImprimirListagem();
    void ImprimirGrafico();

    QListWidget *lstSituacoes = nullptr;
    QListWidget *lstTributos = nullptr;
    QListWidget *lstContas = nullptr;
    QCheckBox *ckSituacoes = nullptr;
    QCheckBox *ckTributos = nullptr;
    QCheckBox *ckContas = nullptr;
    QComboBox *cbCompetencia = nullptr;
    QPushButton *btSumarizar = nullptr;
    QPushButton *btFiltrar = nullptr;
    QPushButton *btImprimir = nullptr;
    QPushButton *btFechar = nullptr;
    QLabel *pnlAguarde = nullptr;
    QTabWidget *pcPaginas = nullptr;
    TGradeKolt *grdSumario = nullptr;
    std::unique_ptr<TConjuntoDados> cdsSumario;
    QChartView *grfSumario = nullptr;
    QCheckBox *ckTotal = nullptr;
    QCheckBox *ckMaximo = nullptr;
    QCheckBox *ckMedia = nullptr;
    QCheckBox *ckMinimo = nullptr;
    QString FiltroInterno;

private:
    void MontarJanela();
    void MontarGrafico();
    QListWidget *Lista(const QString &titulo, QCheckBox *&titulo_, const QString &todas, const QString &nenhuma,
                       QWidget *pai);
    void Marcar(QListWidget *lista, bool marcar);
    void PreencherResultado(const QList<Sumario::TLinhaSumario> &linhas);
    void MostrarSeries();
    void TrocarMarcaSerie(QCheckBox *marca);
    QString Auditoria() const;
    QList<int> Marcados(QListWidget *lista) const;
    QStringList TextosMarcados(QListWidget *lista) const;

    QList<Sumario::TContaSumario> FContas;
    std::unique_ptr<TDicionario_Dados> FDicionario;
    QString FFiltroDicionario;
    QChart *FGrafico = nullptr;
    QList<QBarSet *> FSeries;     // Total, Máximo, Mínimo, Média
};
