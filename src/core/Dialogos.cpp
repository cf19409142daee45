/*
 * Supplies the fallback answers for dialogs that an implementation leaves out, and holds the
 * process-wide pointer through which callers reach the current one. InstalarDialogos sets that
 * pointer and Dialogos() reads it on every call, falling back to a static silent object, so
 * callers get a usable reference at any time.
 */
#include "Dialogos.h"

// ---- What a dialog answers when no implementation shows it

bool IDialogos::PerguntaPadraoNao(const QString &titulo, const QString &texto)
{
    return Pergunta(titulo, texto);
}

int IDialogos::EscolherObrigatorio(const QString &, const QString &, const QStringList &itens)
{
    // Index 0 needs an item to point at, so an empty list gives -1; with three items the answer is
    // 0.
    return itens.isEmpty() ? -1 : 0;
}

bool IDialogos::InputMask(const QString &, const QString &, const QString &, QString &)
{
    return false;
}

bool IDialogos::InputDate(const QString &, const QString &, QDate &, TCalendarStyle)
{
    return false;
}

bool IDialogos::InputNumber(const QString &, const QString &, double &, int, int, int, TValueType)
{
    return false;
}

bool IDialogos::InputUserPassword(const QString &, QString &, QString &)
{
    return false;
}

bool IDialogos::InputPassword(const QString &, const QString &, QString &)
{
    return false;
}

QString IDialogos::InputCombo(const QString &, const QString &, const QStringList &)
{
    return QString();
}

void IDialogos::VisualizarTexto(const QString &, const QStringList &)
{
}

int IDialogos::MessageTimer(const QString &, const QString &, TTipoMensagem, int, int)
{
    return mrCancelar;
}

int IDialogos::CustomMessage(const QString &, const QString &, TTipoMensagem, int, const QStringList &)
{
    return mrCancelar;
}

bool IDialogos::FormAlertaGrid(TConjuntoDados &, const QString &, const QString &, const QString &,
                               const QList<int> &, const QString &, int)
{
    return true;
}

void IDialogos::MostrarRecusas(const QList<TRecusaLote> &, const QString &) {}

namespace {

// Overrides just the pure virtuals and inherits the rest, so EscolherObrigatorio still picks the
// first item here while Escolher cancels.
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
    // Only the pointer is kept, so the object must outlive its installation; install nullptr
    // before destroying it.
    DialogosInstalados = dialogos;
}
