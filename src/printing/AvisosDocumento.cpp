/*
 * Keeps a per-thread chain of collectors: construction makes a collector current, Anotar adds to
 * the current one from anywhere on that thread, and Mostrar turns what was gathered into one
 * warning.
 */
#include "AvisosDocumento.h"

#include "Dialogos.h"

namespace {

thread_local TAvisosDocumento *avisosdoc_Atual = nullptr;

} // namespace

TAvisosDocumento::TAvisosDocumento()
    : FAnterior(avisosdoc_Atual)
{
    avisosdoc_Atual = this;
}

// Collectors must end in the reverse order of their creation, so that the outer one becomes
// current again.
TAvisosDocumento::~TAvisosDocumento()
{
    avisosdoc_Atual = FAnterior;
}

void TAvisosDocumento::Anotar(const QString &aviso)
{
    if (avisosdoc_Atual && !avisosdoc_Atual->FAvisos.contains(aviso))
        avisosdoc_Atual->FAvisos.append(aviso);
}

void TAvisosDocumento::Mostrar(const QString &layout, int codigo) const
{
    if (FAvisos.isEmpty())
        return;
    Dialogos().Mensagem(QStringLiteral("Atenção"),
                        QStringLiteral("Layout \"%1\" (%2):\r\r").arg(layout.trimmed()).arg(codigo)
                            + FAvisos.join(QStringLiteral("\r\r")),
                        IDialogos::TIcone::Aviso);
}
