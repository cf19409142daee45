#pragma once

#include "CentralOcorrencias.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TConjuntoDados;
class TFrameDocumentos;
class TGradeKolt;

// "Consultar Ocorrências": every occurrence written about one debt and the
// records around it, read only. Three main tabs ("&Origem", "&Dívida Ativa",
// "&Processo de Execução") each with the sub-tabs "C&adastro", "&Carnês" and
// "Parc&elas"; one grid with its detail panel moves to the sub-tab shown and
// lists that kind's records with their occurrences, newest first. The rules
// and statements live in TCentralOcorrencias.
class TfrmCentralOcorrencias : public QDialog
{
    Q_OBJECT

public:
    // Shows the window modally for the debt (its key, the inscription of its
    // origin and the origin module's code), starting on "&Dívida Ativa",
    // "C&adastro", and frees it. Always true. Database errors reach the
    // caller.
    static bool Abrir(int AIDOrigem, const QString &AInscricaoOrigem, const QString &AModulo);

    // The window, not loaded yet: MostrarAba loads a tab.
    TfrmCentralOcorrencias(int AIDOrigem, const QString &AInscricaoOrigem, const QString &AModulo,
                           QWidget *pai = nullptr);
    ~TfrmCentralOcorrencias() override;

    const TCentralOcorrencias &Central() const { return FCentral; }
    // The kind of the sub-tab shown.
    const QString &Tipo() const { return FTipo; }
    TAbaCentral Aba() const;
    TSubAbaCentral SubAba() const;
    // Shows a main tab and one of its sub-tabs, and loads it (FrameOn).
    // Database errors reach the caller; a tab the clerk chooses shows them.
    void MostrarAba(TAbaCentral aba, TSubAbaCentral subAba);
    // Reads the kind of the sub-tab shown into the grid, with the grid and
    // its detail panel moved onto that sub-tab.
    void FrameOn();

    // "&Anexos": the clerk's right in the module of the tab, then the
    // documents of the current occurrence in the modal "Anexos da
    // Ocorrência" (a documents panel without its buttons, query only).
    void btnAnexosClick();

    QLabel *pnlCabecalho = nullptr;
    QTabWidget *pgcPrincipal = nullptr;
    QTabWidget *pgcOrigem = nullptr;
    QTabWidget *pgcDividaAtiva = nullptr;
    QTabWidget *pgcExecucao = nullptr;
    QWidget *pnlOcorrencias = nullptr;
    TGradeKolt *grdOcorrencias = nullptr;
    TConjuntoDados *qryOcorrencias = nullptr;
    QLineEdit *edtProcesso = nullptr;
    QLineEdit *edtAno = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtTipoOcorrencia = nullptr;
    QLineEdit *edtOcorrencia = nullptr;
    QPlainTextEdit *mmHistorico = nullptr;
    QPushButton *btnAnexos = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    QTabWidget *CriarSubAbas();
    QWidget *CriarPainelOcorrencias();
    QTabWidget *SubAbasAtuais() const;
    void PrincipalMudou();
    void SubAbaMudou();
    void OcultarColunasOpcionais();
    void AtualizarDetalhe();

    TCentralOcorrencias FCentral;
    QString FTipo;
    bool FCarregando = false;
};
