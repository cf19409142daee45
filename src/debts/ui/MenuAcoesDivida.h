#pragma once

#include "AcoesDivida.h"
#include "RegrasAcoesDivida.h"

#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QToolButton;
class TConjuntoDados;
class TF_CadastroDA;

// The debt register's "Ações" button and its menu: the status actions over
// the current debt or every filtered debt, notices, the consultations of
// occurrences, processes, transfers and prescription interruptions, the
// transfer, the guides, the filing batch and the prescription marks. Which
// entry is shown and enabled comes from EstadoAcaoDivida, read again each
// time the menu opens; every entry checks its right again when it runs.
class TMenuAcoesDivida : public QObject
{
    Q_OBJECT

public:
    // Puts the button on the register's lower panel.
    explicit TMenuAcoesDivida(TF_CadastroDA &janela);

    QToolButton *Botao() const { return FBotao; }
    QMenu *Menu() const { return FMenu; }
    QAction *Acao(TAcaoDivida acao) const { return FAcoes.value(int(acao)); }

    // The entries' state for the debt under the cursor.
    void Atualizar();
    // Runs an entry as its click does (inside the window's error boundary).
    void Executar(TAcaoDivida acao);

private:
    void Criar();
    void Rodar(TAcaoDivida acao);
    TConjuntoDados *Grade() const;
    TDividaAcao Atual() const;
    QList<TDividaAcao> Todas() const;
    void Reler();

    void Cancelar(bool lote);
    void Reativar(bool lote);
    void Suspender(bool lote);
    void VoltarOrigem(bool lote);
    void Quitar(bool reverter);
    void RecalcularFracao(bool lote);
    void Notificar(bool lote);
    void ConsultarOcorrencias();
    void ConsultarProcesso();
    void PrepararLote();
    void GerarGuia(bool lote);
    void ImprimirGuiasFiltradas();
    void SimularAcordo();
    void Transferir();
    void ConsultarTransferencia();
    void ConsultarInterrupcoes();
    void Prescrever(TAcaoDivida acao);

    TF_CadastroDA &FJanela;
    TParametrosAcoesDivida FParametros;
    QToolButton *FBotao = nullptr;
    QMenu *FMenu = nullptr;
    QHash<int, QAction *> FAcoes;
};
