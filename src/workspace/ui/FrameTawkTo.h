#pragma once

#include "SuporteChat.h"

#include <QWidget>

class QLabel;
class QToolButton;
class TFaixaPainel;
class TPaginaWeb;

// The support chat panel on the right of the main window: a strip that
// collapses it to 10 pixels and expands it to 380, a header with
// "Atualizar" and a status line, and the chat page. The page is made and
// loaded on the first expansion (and again by "Atualizar"), after a check
// that the support site answers, through the suite's proxy when there is
// one; collapsing and expanding again never reloads it.
class TFrameTawkTo : public QWidget
{
    Q_OBJECT

public:
    static constexpr int LarguraAberta = 380;
    static constexpr int LarguraFechada = 10;

    explicit TFrameTawkTo(QWidget *pai = nullptr);

    TFaixaPainel *pnlSeparadorChat = nullptr;
    QWidget *pnlCabecalho = nullptr;
    QToolButton *btnAtualizar = nullptr;
    QLabel *lblAviso = nullptr;
    TPaginaWeb *wbChat = nullptr;   // made on first use

    // At the first paint after a login: prepared collapsed; the page of an
    // earlier login is dropped, so the next expansion makes a new one.
    void FrameOn();
    // Help menu and tool bar "Suporte Online": connects on first use, then
    // toggles.
    void AjustarTela();
    // The strip: a click of the user connects on first use; then toggles.
    void pnlSeparadorChatClick(bool doUsuario = true);
    // Checks the support site and loads the chat page; a failure shows on
    // the status line.
    void ConexaoTawkTo();
    void btnAtualizarClick();

    bool Aberto() const;
    bool PrimeiraConexao() const { return FPrimeiraConexao; }
    // 0: the next toggle expands the panel; 1: collapses it.
    int Estado() const { return FEstado; }
    // How many times the page was loaded (or the load was tried).
    int Conexoes() const { return FConexoes; }

    // How long the check of the support site waits for an answer.
    int TempoProvaMs = TempoProvaConexaoMs;

private:
    void Conectar();
    void ConfiguracaoInicial();
    void VerificarSeEPrimeiraConexao();
    void CriaWebBrowser();
    void Alternar();
    void SetLabelFechar(bool fechado);
    void ShowPanel(bool expandir);
    void MostrarAviso(const QString &texto, const QColor &cor);

    int FEstado = 1;
    bool FPrimeiraConexao = true;
    int FConexoes = 0;
};
