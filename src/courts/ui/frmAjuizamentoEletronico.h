#pragma once

#include "CoresLegenda.h"
#include "F_Padrao.h"

#include <QHash>
#include <QPointer>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TfrmConsultarLotesAjuizamento;

// "Ajuizamento Eletrônico": the one place of electronic initial filing. A
// menu on the left opens, inside the hub, one sub-window per task (the
// configuration, the lot consultation, kit generation, CDA signing, lot
// sending and the send-error correction), each kept until closed; a legend
// under the menu explains, and lets each user recolour, the situation
// colours those sub-windows paint. A module window of the main menu, or
// embedded in the situational panel with a filter for the consultation.
class TfrmAjuizamentoEletronico : public TF_Padrao
{
    Q_OBJECT

public:
    enum TSubJanela { sjConfiguracao, sjConsulta, sjGeracao, sjEnvio, sjAssinarCDA, sjFixErroEnvio, sjQuantidade };

    // From the main menu.
    explicit TfrmAjuizamentoEletronico(QWidget *dono);
    // Embedded in the panel with the consultation's filter code and
    // attorney: shown on the consultation.
    TfrmAjuizamentoEletronico(QWidget *dono, QWidget *painel, int filtro, int idProcurador);
    ~TfrmAjuizamentoEletronico() override;

    // A new filter for the consultation (opened, or brought forward).
    void Filtrar(int filtro, int idProcurador);
    // A menu button pressed: its sub-window created or shown again.
    void AbrirSubJanela(int tag);
    // The caption strip's "X".
    void FecharClick();
    // "&Atualizar": the current sub-window's list read again.
    void Atualizar();
    // The colour of a legend box; changing it keeps it for the user.
    QColor CorLegenda(const QString &caixa) const;
    void AlterarCor(const QString &caixa, const QColor &cor);
    void RestaurarCor(const QString &caixa);

    TF_Padrao *SubJanela(int tag) const { return FSubJanelas.at(tag); }
    TfrmConsultarLotesAjuizamento *FormConsulta() const;
    bool Embutido() const { return FEmbutido; }
    // The tag of the sub-window on view; -1 when none.
    int TagAtual() const { return FTagAtual; }

    std::array<QToolButton *, sjQuantidade> btMenu{};
    QWidget *pnlMenu = nullptr;
    QSplitter *spDivisor = nullptr;
    QLabel *arCaption = nullptr;
    QToolButton *btX = nullptr;
    QWidget *pnlConteudo = nullptr;
    QLabel *lbNenhum = nullptr;
    QGroupBox *gbLegenda = nullptr;
    QStackedWidget *pcLegenda = nullptr;
    QPushButton *btAtualizar = nullptr;
    QHash<QString, QFrame *> Caixas;

protected:
    void FormClose(TCloseAction &acao) override;

private:
    void Construir();
    QWidget *PaginaLegenda(const QList<std::pair<QString, QString>> &caixas);
    void MenuCaixa(QFrame *caixa, const QPoint &posicao);
    void PintarCaixa(const QString &caixa);
    TF_Padrao *CriarSubJanela(int tag);
    void SubJanelaDestruida(int tag);
    void MostrarSubJanela(int tag);
    void NenhumaSubJanela();

    bool FEmbutido = false;
    int FFilterIndex = 0;
    int FIdProcurador = 0;
    int FTagAtual = -1;
    std::array<QPointer<TF_Padrao>, sjQuantidade> FSubJanelas{};
    TCoresLegenda FCores;
};

// The hub's row of the main menu.
void RegistrarJanelaAjuizamentoEletronico();
