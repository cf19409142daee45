#pragma once

#include "F_Padrao.h"
#include "MonitorConsultas.h"

#include <QList>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;

// "Monitor de Consultas Geradas": lists the stored statements the user may
// see in the module, runs the chosen one with the current competence and
// user bound into it, shows the result laid out by the statement's column
// settings, draws a pie or bar chart of one label column against one value
// column, and prints or exports the result.
class TF_Monitor_Consultas : public TF_Padrao
{
    Q_OBJECT

public:
    enum TAba { abaSelecionar = 0, abaVisualizar = 1, abaGrafico = 2 };

    explicit TF_Monitor_Consultas(QWidget *pai = nullptr);
    ~TF_Monitor_Consultas() override;

    QTabWidget *PageControl1 = nullptr;
    // "&Selecionar"
    TGradeKolt *GridLista = nullptr;
    TConjuntoDados *QrySentencas = nullptr;
    QPushButton *BT_Imprimir = nullptr;
    // "&Visualizar"
    TGradeKolt *GridResultado = nullptr;
    TConjuntoDados *QryResultado = nullptr;
    QLabel *lblPreview = nullptr;
    QPushButton *BT_Expandir = nullptr;   // "Expandir": expands or collapses every group
    QPushButton *BT_Visualizar = nullptr;
    QPushButton *BT_ExportarGrade = nullptr;
    QPushButton *BT_ExportarTabela = nullptr;
    // "&Gráfico"
    QComboBox *cbCampoX = nullptr;
    QComboBox *cbCampoY = nullptr;
    QComboBox *cbTipoGrafico = nullptr;
    QPushButton *BT_GerarGrafico = nullptr;
    QPushButton *BT_ImprimirGrafico = nullptr;
    QChartView *Grafico = nullptr;

    // The statement of the list's current row; Referencial 0 when none.
    TSentencaSQL SentencaAtual() const;
    const QList<TConfigCampo> &CamposAtuais() const { return FCampos; }
    bool AbaGraficoVisivel() const;

    // Shows a tab with its opening steps (what a click on it does).
    void MostrarAba(TAba aba);
    // Reloads the list of statements.
    void CarregarLista();
    void GerarGrafico();
    // The slices the chart shows now.
    QList<TFatiaGrafico> FatiasAtuais() const { return FFatias; }
    // Writes the result as a data file (CSV or XLSX by the extension).
    // "Tabela não aberta." when no result is open.
    void ExportarTabela(const QString &arquivo);
    // The file formats offered for the result now ("xlsx", and "csv" when
    // the result allows text).
    QStringList FormatosTabela();

protected:
    void FormShow() override;

private:
    bool FGruposAbertos = false;   // what the next "Expandir" undoes
    void AbaMudou(int indice);
    void SentencaMudou();
    void PrepararResultado();
    void LerCampos();
    void AtualizarPreview();
    void MarcarPrimeiraColuna();
    void ImprimirLista();
    void ExportarTabelaClick();
    void ImprimirGrafico();
    QString CampoDaCaption(const QString &papel, const QString &caption) const;

    QString FConexao;
    QString FColunaNegrito;   // the result column shown in bold
    bool FConexaoRelatorio = false;
    QList<TSentencaSQL> FSentencas;
    QList<TConfigCampo> FCampos;
    QList<TFatiaGrafico> FFatias;
    QWidget *FAbaGrafico = nullptr;
    bool FMudandoAba = false;
};
