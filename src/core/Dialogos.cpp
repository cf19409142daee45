#include "Dialogos.h"

namespace {

class TDialogosSilenciosos : public IDialogos
{
public:
    void Mensagem(const QString &, const QString &, TIcone) override {}
    bool Pergunta(const QString &, const QString &) override { return false; }
    bool EntrarTexto(const QString &, const QString &, QString &) override { return false; }
    int Escolher(const QString &, const QString &, const QStringList &) override { return -1; }
};

TDialogosSilenciosos DialogosSilenciosos;
IDialogos *DialogosInstalados = nullptr;

} // namespace

IDialogos &Dialogos()
{
    return DialogosInstalados ? *DialogosInstalados : DialogosSilenciosos;
}

void InstalarDialogos(IDialogos *dialogos)
{
    DialogosInstalados = dialogos;
}
