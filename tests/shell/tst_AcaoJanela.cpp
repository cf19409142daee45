/*
 * Passes actions that throw different kinds of exception to ExecutarAcao and checks what the user
 * sees, what goes to the log and what the caller gets back. TDialogosTeste collects the messages
 * in place of real dialogs, and TLogCapturado diverts Qt's log into a list for as long as it
 * lives. Both must exist before the action runs.
 */
#include "AcaoJanela.h"
#include "DialogosTeste.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <functional>
#include <stdexcept>

namespace {

// Kept outside the struct because Qt takes a plain function as message handler, which has no
// object to store the lines in.
QStringList acaojt_Log;

void acaojt_Registrar(QtMsgType, const QMessageLogContext &, const QString &texto)
{
    acaojt_Log.append(texto);
}

// Records what the program writes to its log while it lives.
struct TLogCapturado {
    // The handler that was active before, put back by the destructor so that later tests log as
    // usual.
    QtMessageHandler anterior;
    TLogCapturado()
    {
        acaojt_Log.clear();
        anterior = qInstallMessageHandler(acaojt_Registrar);
    }
    ~TLogCapturado() { qInstallMessageHandler(anterior); }
};

// When mostra is false no message is expected and texto is not looked at; noLog counts only when
// registra is true.
struct TCasoFronteira {
    const char *nome;
    std::function<void()> lancar;
    bool mostra;
    QString texto;        // the text shown; empty: the generic message
    bool registra;        // written to the log
    QString noLog;        // a part of the log line
};

} // namespace

TEST(AcaoJanela, CadaFalhaTerminaComoOProgramaDecide)
{
    // An abandoned action ends silently but still returns false. The program's own errors show
    // their text and are not logged, and a database error shows only its message, without the SQL.
    // A standard exception or a thrown 42 gives the generic message and one log line.
    const QList<TCasoFronteira> casos = {
        {"abandonada", [] { throw EAbortado(QStringLiteral("cancelado")); }, false, {}, false, {}},
        {"erro do programa", [] { throw EKoltErro(QStringLiteral("Informe o código.")); }, true,
         QStringLiteral("Informe o código."), false, {}},
        {"erro de banco", [] {
             throw EBancoDados(EBancoDados::TTipo::Duplicado, QStringLiteral("Registro já existe."),
                               QStringLiteral("INSERT ..."), QStringLiteral("violation of PRIMARY KEY"));
         }, true, QStringLiteral("Registro já existe."), false, {}},
        {"exceção da biblioteca", [] { throw std::runtime_error("vector::_M_range_check"); }, true, {}, true,
         QStringLiteral("vector::_M_range_check")},
        {"lançamento sem classe", [] { throw 42; }, true, {}, true, QStringLiteral("desconhecido")},
        {"sem falha", [] {}, false, {}, false, {}},
    };
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Cadastro de Bairros"));
    for (const TCasoFronteira &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New for each case, so the counts below start at zero and belong to this action alone.
        TDialogosTeste dialogos;
        TLogCapturado log;
        const bool concluiu = ExecutarAcao(&janela, caso.lancar);
        // only an action that ran to its end lets its caller go on
        EXPECT_EQ(concluiu, QByteArray(caso.nome) == "sem falha");
        // ASSERT stops the test here on a wrong count, because first() below needs a list that is
        // not empty.
        ASSERT_EQ(dialogos.mensagens.size(), caso.mostra ? 1 : 0);
        if (caso.mostra) {
            const auto &mensagem = dialogos.mensagens.first();
            EXPECT_EQ(mensagem.titulo, QStringLiteral("Cadastro de Bairros"));
            EXPECT_EQ(mensagem.texto, caso.texto.isEmpty() ? MensagemErroInesperado : caso.texto);
            EXPECT_EQ(mensagem.icone, IDialogos::TIcone::Erro);
            // the library's own text never reaches the clerk
            if (caso.registra) {
                EXPECT_FALSE(mensagem.texto.contains(caso.noLog));
            }
        }
        if (caso.registra) {
            ASSERT_EQ(acaojt_Log.size(), 1);
            EXPECT_TRUE(acaojt_Log.first().contains(caso.noLog)) << acaojt_Log.first().toStdString();
            // The log line also names the window, which tells where the failure happened.
            EXPECT_TRUE(acaojt_Log.first().contains(QStringLiteral("Cadastro de Bairros")));
        } else {
            EXPECT_TRUE(acaojt_Log.isEmpty());
        }
    }
}

TEST(AcaoJanela, OTituloEOIconeDaJanelaValemSobreOsDoPrograma)
{
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Ocorrências"));
    TDialogosTeste dialogos;
    TLogCapturado log;
    // The title and icon given here win over the window title "Ocorrências" and the error icon
    // used when none is given.
    ExecutarAcao(&janela, [] { throw EKoltErro(QStringLiteral("Selecione um documento.")); },
                 QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    // There is no window to take a title from here, so the one passed in is used.
    ExecutarAcao(nullptr, [] { throw std::logic_error("x"); }, QStringLiteral("Atenção"), IDialogos::TIcone::Aviso);
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.at(0).icone, IDialogos::TIcone::Aviso);
    // an unexpected failure is always an error, whatever the window's icon
    EXPECT_EQ(dialogos.mensagens.at(1).titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(dialogos.mensagens.at(1).icone, IDialogos::TIcone::Erro);
}

// A refusal that carries its own title shows under it, with the window's
// icon; a plain error of the same action under the action's title.
TEST(AcaoJanela, RecusaComTituloProprio)
{
    QWidget janela;
    janela.setWindowTitle(QStringLiteral("Explorer"));
    TDialogosTeste dialogos;
    // No title is handed over in either call. ERecusa brings its own, while the plain error below
    // falls back to the window title "Explorer".
    ExecutarAcao(&janela, [] { throw ERecusa(QStringLiteral("Executar Sentença"), QStringLiteral("Linha SQL não Autorizada.")); },
                 QString(), IDialogos::TIcone::Aviso);
    ExecutarAcao(&janela, [] { throw EKoltErro(QStringLiteral("Outra.")); }, QString(), IDialogos::TIcone::Aviso);
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Executar Sentença"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Linha SQL não Autorizada."));
    EXPECT_EQ(dialogos.mensagens.at(0).icone, IDialogos::TIcone::Aviso);
    EXPECT_EQ(dialogos.mensagens.at(1).titulo, QStringLiteral("Explorer"));
}
