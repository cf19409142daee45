#pragma once

#include <QWidget>

class TFrameDespesasJudiciais;

// "Despesas &Judiciais" of the process window: the court costs of the
// process, whose buttons and maintenance follow the process's status and
// the user's rights (DireitosDespesasProcesso).
class TPaginaDespesasProcesso : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaDespesasProcesso(QWidget *pai = nullptr);

    void Abrir(int execucao, int statusProcesso);

    TFrameDespesasJudiciais *FrameDespesas = nullptr;
};
