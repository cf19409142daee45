/*
 * Declares the window that sends the stored kits of ticked lots to the court. It keeps the lot
 * rows in FLinhas beside a grid model, a log and two progress controls that belong to the window.
 * Outside code drives it through AbrirLotes() and Marcar() and reads the outcome from Lotes(),
 * LotesSelecionados() and Log().
 */
#pragma once

#include "CoresLegenda.h"
#include "EnvioLotesAjuizamento.h"
#include "ExecucaoLote.h"
#include "F_Padrao.h"
#include "LogKit.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class TGradeKolt;
class TcxProgressControl;

// "Envio de Lotes para Ajuizamento Eletrônico": the stored kits of the
// ticked lots filed at the court. Embedded in the filing hub.
class TfrmEnviarArquivosAjuizamento : public TF_Padrao
{
    Q_OBJECT

public:
    TfrmEnviarArquivosAjuizamento(QWidget *dono, QWidget *pai);
    // Declared here and defined in the source file, because the unique_ptr members can only delete
    // a TcxProgressControl where that type is complete.
    ~TfrmEnviarArquivosAjuizamento() override;

    void AbrirLotes();
    const QList<TLoteEnvioKit> &Lotes() const { return FLinhas; }
    void Marcar(int linha, bool marcado);
    int LotesSelecionados() const { return FSelecionados; }

    TGradeKolt *grdLotes = nullptr;
    TGradeKolt *grdLog = nullptr;
    QLabel *lbSelecao = nullptr;
    QProgressBar *pbLotes = nullptr;
    QProgressBar *pbExecucoes = nullptr;
    QPushButton *btEnviar = nullptr;
    QPushButton *btInterromper = nullptr;
    QPushButton *btFechar = nullptr;
    TModeloLogKit &Log() { return FLog; }
    // Dereferences the pointer without a test, so FProgressoLotes must have been created before
    // this is called.
    TcxProgressControl &ProgressoLotes() { return *FProgressoLotes; }

private:
    void Construir();
    void SelecaoMudou();
    void Enviar();
    void EmEnvio(bool enviando);

    QList<TLoteEnvioKit> FLinhas;
    QStandardItemModel *FLotes = nullptr;
    int FSelecionados = 0;
    bool FMarcando = false;
    TModeloLogKit FLog;
    TCoresLegenda FCores;
    std::unique_ptr<TcxProgressControl> FProgressoLotes;
    std::unique_ptr<TcxProgressControl> FProgressoExecucoes;
    TLoteUnico FExecucao;
};
