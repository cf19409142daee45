#pragma once

#include <QWidget>

class TFrame_Ocorrencias;

// "&Histórico" of the process window: the occurrences of the process
// (origin kind "KOPR") in the shared occurrences panel.
class TPaginaHistoricoProcesso : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaHistoricoProcesso(QWidget *pai = nullptr);

    // Binds the panel to the process; gerencia offers its maintenance
    // buttons.
    void Abrir(int execucao, bool gerencia);
    // An occurrence is being written in the panel.
    bool EmEdicao() const;
    // The panel's "&Novo".
    void NovaOcorrencia();

    TFrame_Ocorrencias *FrameOcorrencias = nullptr;
};
