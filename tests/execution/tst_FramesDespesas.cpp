// The court-expenses page of a process in a host window, on both servers:
// the four boxes, the list's value texts, the occurrence editor's rules,
// the lock of anything paid (a kind 'A' occurrence stores 0, so only its
// paid fraction tells) and the buttons without the manage right.

#include "AcessosTeste.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "FrameDespesasJudiciais.h"
#include "FrameTramitacoes.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "frmExecucaoOcorrencias.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Drives the court-expenses page and its occurrence editor as a clerk would, through their buttons
// and fields, and compares the shown texts with the rows in the database. SetUp creates one
// process with one debt; each test adds motives of the kinds it needs with Motivo and occurrences
// of them. The list has a current row on which the edit and delete buttons act, so a test has to
// place it before a click. Editor dialogs are handled by a function registered with QuandoAbrir
// before the click that opens them, and questions by answers queued beforehand.
const QDate diaDespesas(2021, 5, 10);

class FramesDespesas : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        ASSERT_TRUE(TemQApplication());
        // Info is shared by the whole program, so the user's code is kept here and put back in
        // TearDown for the tests that follow.
        FUsuario = Info.Codigo_Usuario;
        Info.Codigo_Usuario = 82;
        dados = std::make_unique<TDadosTeste>(AliasPadrao);
        const int devedor = dados->Pessoa(QStringLiteral("Devedor das Custas"));
        // The spaces around the number are deliberate: the page has to show it trimmed, as
        // 900/2021.
        processo = dados->Execucao(0, QStringLiteral("  900 "), 2021);
        TDividaTeste divida;
        divida.Ano = QStringLiteral("2019");
        divida.Devedor = devedor;
        divida.Ajuizamento = QStringLiteral("S");
        divida.Execucao = processo;
        const int id = dados->Divida(divida, 1234.56);
        dados->Detalhe(id, 1, 1, {1234.56, 0, diaDespesas});
    }
    void TearDown() override
    {
        Info.Codigo_Usuario = FUsuario;
        TesteBancoDividas::TearDown();
    }
    // Creates a motive of the given kind. It asks for a complement and takes no observation, which
    // is why the editor later enables edComplemento and disables mmObservacao.
    int Motivo(const QString &tipo, double valor, bool ativo = true)
    {
        const int id = dados->MotivoTramitacao(QStringLiteral("Motivo %1").arg(tipo), tipo, valor, 0);
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = :A, POSSUI_COMPLEMENTO = 'S', "
                                   "POSSUI_OBSERVACAO = 'N' where ID_MOTIVO_TRAMITACAO = :M"),
                    {{QStringLiteral("A"), ativo ? QStringLiteral("S") : QStringLiteral("N")}, {QStringLiteral("M"), id}});
        return id;
    }
    // Stores a fraction, not an amount: 0.5 on an occurrence worth 20 means 10 paid.
    void Pagar(int tramitacao, double fracao)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_EXECUCAO_TRAMITACAO set FRACAO_PAGA = :F where ID_TRAMITACAO = :T"),
                    {{QStringLiteral("F"), fracao}, {QStringLiteral("T"), tramitacao}});
    }
    int Ocorrencias()
    {
        return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = :E"),
                             {{QStringLiteral("E"), processo}})
            .toInt();
    }
    // The list's text of a column on the row of an occurrence.
    static QString Texto(TFrameTramitacoes &lista, int tramitacao, const QString &campo)
    {
        TConjuntoDados &dados = *lista.quTramitacoes;
        if (!dados.Localizar(QStringLiteral("ID_TRAMITACAO"), tramitacao))
            return QStringLiteral("<ausente>");
        return dados.data(dados.index(dados.Linha(), dados.IndiceCampo(campo)), Qt::DisplayRole).toString();
    }
    // The suffix keeps the pictures of the two servers apart; with one name, the second run would
    // overwrite the first.
    void Capturar(QWidget &janela, const QString &nome)
    {
        janela.grab().save(QDir(PastaImagensTeste()).filePath(nome + (Postgres() ? QStringLiteral("_pg.png")
                                                                                 : QStringLiteral("_fb.png"))));
    }

    TAcessosTeste acessos{{QStringLiteral("KOLT_GERE_PXOCO")}};
    std::unique_ptr<TDadosTeste> dados;
    int processo = 0;
    int FUsuario = 0;
};

// The boxes and the list of a process with a quantity, a current-value, a
// no-value occurrence; a paid part locks its row; deleting and adding
// rewrite the court costs' box.
TEST_P(FramesDespesas, CaixasListaEBloqueioDoPago)
{
    const int quantidade = Motivo(QStringLiteral("Q"), 12.50);
    const int atual = Motivo(QStringLiteral("A"), 20);
    const int semValor = Motivo(QStringLiteral("S"), 0);
    const int tq = dados->Tramitacao(processo, quantidade, 3, diaDespesas);
    const int ta = dados->Tramitacao(processo, atual, 0, diaDespesas.addDays(1));
    const int ts = dados->Tramitacao(processo, semValor, 0, diaDespesas.addDays(2));
    // Sets up the figures of the costs' box: 3 x 12,50 = 37,50 unpaid, half of 20,00 paid and half
    // owed, and nothing from the third. That gives 37,50 + 10,00 = 47,50 owed, 10,00 paid and
    // 57,50 in total.
    Pagar(ta, 0.5);

    TDialogosTeste dialogos;
    QWidget janela;
    auto *despesas = new TFrameDespesasJudiciais(&janela);
    (new QVBoxLayout(&janela))->addWidget(despesas);
    janela.resize(980, 620);
    janela.show();
    despesas->FrameOn(processo, true, true);

    EXPECT_EQ(despesas->lblProcesso->text(), QStringLiteral("900/2021"));
    EXPECT_EQ(despesas->lblContribuinte->text(), QStringLiteral("Devedor das Custas"));
    EXPECT_TRUE(despesas->mmValorAtual->toPlainText().endsWith(QStringLiteral("Total: 1.234,56")));
    // Matches a tenth of the debt: 123,456 rounded to cents.
    EXPECT_TRUE(despesas->mmHonorarios->toPlainText().endsWith(QStringLiteral("Total: 123,46")));
    EXPECT_EQ(despesas->mmTramitacoes->toPlainText(), QStringLiteral("Devido: 47,50\nPago: 10,00\nTotal: 57,50"));

    TFrameTramitacoes &lista = *despesas->FrameTramitacoes;
    EXPECT_EQ(Texto(lista, tq, QStringLiteral("VALOR_TEXTO")), QStringLiteral("3 x 12,50"));
    EXPECT_EQ(Texto(lista, ts, QStringLiteral("VALOR_TEXTO")), QString());
    EXPECT_EQ(Texto(lista, ts, QStringLiteral("POSSUI_VALOR")), QStringLiteral("Sem Valor"));
    // Half of a current-value occurrence paid: not "Pago", yet locked.
    EXPECT_EQ(Texto(lista, ta, QStringLiteral("VALOR_TEXTO")), QStringLiteral("20,00"));
    EXPECT_EQ(Texto(lista, ta, QStringLiteral("PAGO")), QStringLiteral("Não"));
    // Reads the row where the Texto calls above left the list, that of ta; the edit and delete
    // clicks below act on it too.
    EXPECT_DOUBLE_EQ(lista.quTramitacoes->Valor(QStringLiteral("VALOR_PAGO")).toDouble(), 10.0);
    Capturar(janela, QStringLiteral("FrameDespesasJudiciais"));
    ASSERT_TRUE(lista.btnEditar->isEnabled());
    lista.btnEditar->click();
    // Stops the test here if no message came, since last() must not be called on an empty list.
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível editar tramitações com valor pago!"));
    lista.btnExcluir->click();
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não é possível excluir tramitações com valor pago!"));
    EXPECT_EQ(Ocorrencias(), 3);

    // The quantity occurrence deleted after "Sim".
    ASSERT_TRUE(lista.quTramitacoes->Localizar(QStringLiteral("ID_TRAMITACAO"), tq));
    // Queued before the click, because the question comes up while the click is being handled.
    // Without the 37,50 of this row, 10,00 owed and 10,00 paid remain.
    dialogos.respostas.enqueue(true);
    lista.btnExcluir->click();
    EXPECT_EQ(Ocorrencias(), 2);
    EXPECT_EQ(despesas->mmTramitacoes->toPlainText(), QStringLiteral("Devido: 10,00\nPago: 10,00\nTotal: 20,00"));

    // A new quantity occurrence: proposed 1, typed 2.
    QuandoAbrir<TfrmExecucaoOcorrencias>([quantidade](TfrmExecucaoOcorrencias *dialogo) {
        dialogo->cbMotivo->setCurrentIndex(dialogo->cbMotivo->findData(quantidade));
        EXPECT_EQ(dialogo->edValor->text(), QStringLiteral("1"));
        EXPECT_TRUE(dialogo->edValor->isEnabled());
        EXPECT_TRUE(dialogo->edComplemento->isEnabled());
        EXPECT_FALSE(dialogo->mmObservacao->isEnabled());
        dialogo->edValor->setText(QStringLiteral("2"));
        dialogo->edComplemento->setText(QStringLiteral("fls. 30"));
        dialogo->btnOK->click();
    });
    lista.btnNovo->click();
    EXPECT_EQ(Ocorrencias(), 3);
    // VALOR holds the quantity 2, not the amount. The box multiplies it by the motive's 12,50, so
    // 25,00 joins the 10,00 owed.
    EXPECT_DOUBLE_EQ(Banco().Valor(QStringLiteral("select VALOR from KOLT_EXECUCAO_TRAMITACAO where COMPLEMENTO = 'fls. 30'"))
                         .toDouble(),
                     2.0);
    EXPECT_EQ(despesas->mmTramitacoes->toPlainText(), QStringLiteral("Devido: 35,00\nPago: 10,00\nTotal: 45,00"));

    // A later value of the current-value motive is what its occurrence shows.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set VALOR = 40 where ID_MOTIVO_TRAMITACAO = :M"),
                {{QStringLiteral("M"), atual}});
    // Loads the page again to pick up the new value. The paid fraction of 0.5 stays, so the paid
    // amount follows the motive from 10,00 to 20,00.
    despesas->FrameOn(processo, true, true);
    EXPECT_EQ(Texto(lista, ta, QStringLiteral("VALOR_TEXTO")), QStringLiteral("40,00"));
    EXPECT_DOUBLE_EQ(lista.quTramitacoes->Valor(QStringLiteral("VALOR_PAGO")).toDouble(), 20.0);
}

// The editor: a fixed value keeps what was stored though the motive
// changed since; a negative value goes back to 0 with the warning; no
// active motive is said and nothing opens; without KOLT_GERE_PXOCO no
// change button is enabled.
TEST_P(FramesDespesas, EditorEBotoes)
{
    const int fixo = Motivo(QStringLiteral("F"), 30);
    const int variavel = Motivo(QStringLiteral("V"), 15);
    const int tf = dados->Tramitacao(processo, fixo, 30, diaDespesas);
    // The motive now says 35 while the occurrence keeps 30, so the editor's text shows which of
    // the two it reads.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set VALOR = 35 where ID_MOTIVO_TRAMITACAO = :M"),
                {{QStringLiteral("M"), fixo}});

    TDialogosTeste dialogos;
    QWidget janela;
    auto *lista = new TFrameTramitacoes(&janela);
    (new QVBoxLayout(&janela))->addWidget(lista);
    janela.resize(820, 420);
    janela.show();
    lista->FrameOn(processo, true, true);
    ASSERT_TRUE(lista->quTramitacoes->Localizar(QStringLiteral("ID_TRAMITACAO"), tf));
    QuandoAbrir<TfrmExecucaoOcorrencias>([this, variavel](TfrmExecucaoOcorrencias *dialogo) {
        EXPECT_EQ(dialogo->edValor->text(), QStringLiteral("30,00"));
        EXPECT_FALSE(dialogo->edValor->isEnabled());
        Capturar(*dialogo, QStringLiteral("frmExecucaoOcorrencias"));
        // Choosing another motive replaces the stored amount with that motive's own value, 15,00.
        dialogo->cbMotivo->setCurrentIndex(dialogo->cbMotivo->findData(variavel));
        EXPECT_EQ(dialogo->edValor->text(), QStringLiteral("15,00"));
        dialogo->edValor->setText(QStringLiteral("-5"));
        // In Qt, setText does not emit textEdited, which is sent only for a user's typing, so the
        // signal is sent by hand to set off the check of the negative value.
        emit dialogo->edValor->textEdited(dialogo->edValor->text());
        EXPECT_EQ(dialogo->edValor->text(), QStringLiteral("0"));
        dialogo->btnCancelar->click();
    });
    // The editor was left through btnCancelar, so the call answers false.
    EXPECT_FALSE(lista->btnEditarClick());
    ASSERT_FALSE(dialogos.mensagens.isEmpty());
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Valor não pode ser negativo"));

    // Turns off the motives of both kinds, which leaves the editor nothing to offer: Incluir
    // answers false and the count stays at 1.
    ExecutarSQL(AliasPadrao, QStringLiteral("update KOLT_MOTIVO_TRAMITACOES set ATIVO = 'N'"), {});
    EXPECT_FALSE(TfrmExecucaoOcorrencias::Incluir(processo, &janela));
    EXPECT_EQ(dialogos.mensagens.last().texto, QStringLiteral("Não há motivos de ocorrências cadastrados."));
    EXPECT_EQ(Ocorrencias(), 1);

    // Exchanges the held right for another one. The new FrameOn is needed for the buttons to
    // follow it; its arguments are the same as before, so the disabled buttons come from the right
    // alone.
    acessos.chaves = {QStringLiteral("KOLT_GERE_MOTRA")};
    lista->FrameOn(processo, true, true);
    EXPECT_FALSE(lista->btnNovo->isEnabled());
    EXPECT_FALSE(lista->btnEditar->isEnabled());
    EXPECT_FALSE(lista->btnExcluir->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Servidores, FramesDespesas, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
