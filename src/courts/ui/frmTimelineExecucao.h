#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TGradeKolt;
class TfrmVisualizarPDF;

// "Linha do Tempo do Processo de Execução": everything that passed between
// the municipality and the court for one execution process (its initial
// filing once sent, its intermediate petitions and its subpoenas), newest
// first; the documents of the current line in a viewer below, a subpoena's
// history in a tab of its own. Always embedded in a host's tab.
class TfrmTimelineExecucao : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmTimelineExecucao(QWidget *pai = nullptr);

    // Made inside the parent (the host's tab), freed with the owner.
    static TfrmTimelineExecucao *Incorporar(QWidget *dono, QWidget *pai, int idExecucao, const QString &processo,
                                            int idPeticionamento);
    void Iniciar(int idExecucao, int idPeticionamento);

    // "Adicionar &Petição": a loose petition of an electronic process.
    void AdicionarPeticao();
    // The documents of the current line; the history of its subpoena.
    void MostrarDocumentos();
    void LerHistorico();

    TConjuntoDados &Lista() const { return *FLista; }
    TConjuntoDados &Historico() const { return *FHistorico; }
    // The documents shown: names, in order.
    const QStringList &Documentos() const { return FDocumentos; }
    int IDExecucao() const { return FIDExecucao; }

    QLabel *lblTitulo = nullptr;
    QTabWidget *pcTimeline = nullptr;   // "Lista", "Histórico de Intimação"
    TGradeKolt *grdLista = nullptr;
    TGradeKolt *grdHistorico = nullptr;
    QWidget *pnlDocumentos = nullptr;
    QPushButton *btnAdicionarPeticao = nullptr;

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void LerLista();

    TConjuntoDados *FLista = nullptr;
    TConjuntoDados *FHistorico = nullptr;
    int FIDExecucao = 0;
    bool FAbrindo = false;
    QStringList FDocumentos;
    QPointer<TfrmVisualizarPDF> FVisualizarPDF;
};
