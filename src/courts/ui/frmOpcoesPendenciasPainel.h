#pragma once

#include "ResolucaoPendencias.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

// "Resolver Pendências": the options of the bulk resolution of the ticked
// pending items, the profile each suggested action answers with, and the
// reminder attached after each send. What was not resolved is shown at
// the end under "Pendências não resolvidas".
class TfrmOpcoesPendenciasPainel : public QDialog
{
    Q_OBJECT

public:
    TfrmOpcoesPendenciasPainel(const QList<TPendenciaResolver> &pendencias, int selecionadas, int procurador,
                               TServicosPeticionamento servicos, QWidget *pai = nullptr);

    // Shown modally; true when the clerk confirmed (whatever was resolved),
    // false when closed with "&Fechar".
    static bool AbrirOpcoes(const QList<TPendenciaResolver> &pendencias, int selecionadas, int procurador,
                            TServicosPeticionamento servicos = TServicosPeticionamento::Padrao(), QWidget *pai = nullptr);

    // The option values as the check items give them.
    TResolucaoPendencias::TOpcoes Opcoes() const;
    // The profile chosen for the suggested action in the row (from 0).
    void EscolherPerfil(int linha, int perfil);
    void Confirmar();

    // "Processo não respondido", "Intimação não respondida" (three items
    // each), "Resposta de intimação não enviada", "Peticionamento
    // intermediário não enviado" (two each).
    QList<QCheckBox *> chkProcesso, chkIntimacao, chkResposta, chkIntermediaria;
    QList<QLabel *> lblTextos;
    QTableWidget *grdSugestoes = nullptr;
    QCheckBox *chkLembrete = nullptr;
    QLineEdit *edtLembrete = nullptr;
    QToolButton *btnLembrete = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnFechar = nullptr;
    QProgressBar *cpcProgresso = nullptr;

private:
    void AtualizarOpcoes();

    QList<TPendenciaResolver> FPendencias;
    int FProcurador = 0;
    int FLembrete = 0;
    TServicosPeticionamento FServicos;
    QList<TPerfilResposta> FPerfis;
    QList<TSugestaoResolucao> FSugestoes;
};
