#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

// "Processos de Execução" opened on one quick filter from the filing
// windows: the clerk must hold one of the process window's keys (else the
// refusal, under titulo); the filter becomes the last one kept, the window
// is opened or brought forward by the main menu's dispatcher, takes the
// filter and runs it.
void AbrirProcessosExecucaoFiltrados(const QString &pesquisa, const QString &valor, const QString &titulo,
                                     const QString &mensagemSemAcesso);
// The refusal (ERecusa under titulo) of a clerk without the process
// window's keys.
void ConferirAcessoProcessosExecucao(const QString &titulo, const QString &mensagemSemAcesso);

// The menu of a filing window's consultation button (its parent): "Processo
// de Execução" runs execucao under "Consultar Processo", "e-SAJ" runs esaj
// under tituloESAJ (the window's own title when empty), each through the
// window's error boundary.
QMenu *MenuConsultarProcesso(QWidget *botao, QWidget *janela, const std::function<void()> &execucao,
                           const std::function<void()> &esaj,
                           const QString &tituloESAJ = QStringLiteral("Consultar Processos"));
