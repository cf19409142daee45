#pragma once

#include <QString>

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
