/*
 * Runs a window's action and turns whatever it throws into a false result, with a dialog for
 * everything but EAbortado. C++ takes the first handler that matches, so the specific types stand
 * before std::exception and the catch-all.
 */
#include "AcaoJanela.h"

#include "Excecoes.h"

#include <QDebug>
#include <QWidget>
#include <exception>

const QString MensagemErroInesperado = QStringLiteral(
    "Ocorreu um erro não esperado e a operação foi interrompida. O erro foi registrado para análise.");

namespace {

QString acaoj_Titulo(const QWidget *janela, const QString &titulo)
{
    // With no window and an empty titulo, the title stays empty.
    if (!titulo.isEmpty() || janela == nullptr)
        return titulo;
    return janela->windowTitle();
}

void acaoj_Inesperado(const QString &titulo, const QString &texto)
{
    // Only the log receives texto; noquote writes the strings without quotes or escapes.
    qWarning().noquote() << "Erro não esperado em" << titulo << ":" << texto;
    Dialogos().Mensagem(titulo, MensagemErroInesperado, IDialogos::TIcone::Erro);
}

} // namespace

bool ExecutarAcao(const QWidget *janela, const std::function<void()> &acao, const QString &titulo,
                  IDialogos::TIcone icone)
{
    try {
        acao();
        return true;
    } catch (const EAbortado &) {
        // abandoned on purpose: nothing to show
    } catch (const ERecusa &recusa) {
        Dialogos().Mensagem(recusa.Titulo(), recusa.Mensagem(), icone);
    } catch (const EKoltErro &erro) {
        Dialogos().Mensagem(acaoj_Titulo(janela, titulo), erro.Mensagem(), icone);
    } catch (const std::exception &erro) {
        // what() gives plain bytes, decoded here in the system's local encoding.
        acaoj_Inesperado(acaoj_Titulo(janela, titulo), QString::fromLocal8Bit(erro.what()));
    } catch (...) {
        acaoj_Inesperado(acaoj_Titulo(janela, titulo), QStringLiteral("exceção de tipo desconhecido"));
    }
    return false;
}
