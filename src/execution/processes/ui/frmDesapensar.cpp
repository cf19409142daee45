/*
 * Holds two dialogs that act on joined court processes, both built as a grid over an in-memory
 * list with an action button and a close button. One lists the processes joined to a master and
 * separates the selected ones; the other lists candidates and moves a process number to the chosen
 * one. ApensamentoProcessos supplies the rows and carries out the changes, while the dialogs only
 * turn grid rows into process ids. In both lists the id must stay in column 0, because the click
 * handlers read it by position. The first dialog reads its list again and stays open after acting;
 * the second closes.
 */
#include "frmDesapensar.h"

#include "AcaoJanela.h"
#include "ApensamentoProcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Adds one column to a list, before its CriarDados. Double columns are shown as money and aligned
// right; other types keep what NovoCampo gives them.
void desap_Campo(TConjuntoDados &dados, const QString &nome, QMetaType::Type tipo, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, tipo, rotulo);
    if (tipo == QMetaType::Double) {
        campo.FormatoExibicao = QStringLiteral("R$ ,0.00");
        campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    }
    dados.AdicionarCampo(campo);
}

// Builds the button row for both dialogs and wires only the closing button. The caller connects
// the action itself and must add the returned layout to its own, which then takes ownership of it.
QHBoxLayout *desap_Botoes(QDialog *janela, QPushButton *acao, QPushButton *fechar)
{
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    ImgBotao(acao, 42);
    ImgBotao(fechar, 24);
    botoes->addWidget(acao);
    botoes->addWidget(fechar);
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::reject);
    return botoes;
}

} // namespace

TfrmDesapensar::TfrmDesapensar(int idMestre, const QString &numeroMestre, QWidget *pai)
    : QDialog(pai), FMestre(idMestre), FNumero(numeroMestre),
      FLista(std::make_unique<TConjuntoDados>(QStringLiteral("Apensados")))
{
    setWindowTitle(QStringLiteral("Desapensar"));
    resize(900, 420);
    auto *layout = new QVBoxLayout(this);
    grdProcessos = new TGradeKolt(this);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be picked, with Ctrl or Shift, and OkClick sends them all in one call.
    grdProcessos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(grdProcessos, 1);
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    layout->addLayout(desap_Botoes(this, btnOk, btnFechar));

    TConjuntoDados &l = *FLista;
    // The order of these fields is a contract: Ler fills them by index and OkClick takes the id
    // from column 0. A column added or moved here needs the same change in Ler.
    desap_Campo(l, QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"));
    desap_Campo(l, QStringLiteral("VARA"), QMetaType::QString, QStringLiteral("Vara"));
    desap_Campo(l, QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo/Ano"));
    desap_Campo(l, QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo Execução/Ano"));
    desap_Campo(l, QStringLiteral("SUBEXECUCAO"), QMetaType::QString, QStringLiteral("SubExecução"));
    desap_Campo(l, QStringLiteral("SEQUENCIA"), QMetaType::QString, QStringLiteral("Sequencia"));
    desap_Campo(l, QStringLiteral("PROCURADOR"), QMetaType::QString, QStringLiteral("Procurador"));
    desap_Campo(l, QStringLiteral("INSCRICAO"), QMetaType::QString, QStringLiteral("Inscrição Origem"));
    desap_Campo(l, QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Modulo"));
    desap_Campo(l, QStringLiteral("CONTRIBUINTE"), QMetaType::QString, QStringLiteral("Contibuinte"));
    desap_Campo(l, QStringLiteral("VALOR"), QMetaType::Double, QStringLiteral("Vl. Atualizado"));
    l.CriarDados();
    grdProcessos->setModel(&l);
    Ler();
    connect(btnOk, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { OkClick(); }); });
}

TfrmDesapensar::~TfrmDesapensar()
{
    // FLista is a member and is destroyed before QDialog deletes its child widgets, so the grid is
    // detached first and never outlives its model while attached to it.
    grdProcessos->setModel(nullptr);
}

void TfrmDesapensar::Ler()
{
    TConjuntoDados &l = *FLista;
    // Ler runs again after each separation, so the data is created anew before the current rows
    // are appended.
    l.CriarDados();
    for (const auto &v : ApensamentoProcessos::Linhas(ApensamentoProcessos::Apensados(FMestre))) {
        l.Adicionar();
        // Eleven values in the same order as the constructor's fields, from ID_EXECUCAO at 0 to
        // VALOR at 10; the loop relies on position alone.
        const QVariantList valores{v.IdExecucao, v.Vara,      v.Protocolo, v.Processo,     v.SubExecucao,    v.Sequencia,
                                   v.Procurador, v.Inscricao, v.Modulo,    v.Contribuinte, v.ValorAtualizado};
        for (int i = 0; i < valores.size(); ++i)
            l.DefinirValor(i, valores.at(i));
        l.Gravar();
    }
    // Appending leaves the last row current, so the list is taken back to its start.
    l.Primeiro();
}

void TfrmDesapensar::OkClick()
{
    QList<int> selecionados;
    // The row numbers index FLista directly, so they must be the list's own rows, not positions in
    // a sorted or grouped grid. EditRole asks for the stored id instead of its display text.
    for (const int linha : grdProcessos->LinhasSelecionadasOrigem())
        selecionados.append(FLista->data(FLista->index(linha, 0), Qt::EditRole).toInt());
    // With nothing selected an empty list is passed on, as no check is made here. The ids were
    // copied out beforehand, so rebuilding the list in Ler cannot disturb them.
    ApensamentoProcessos::Desapensar(FMestre, FNumero, selecionados);
    Ler();
}

TfrmAlteraNumeroProcesso::TfrmAlteraNumeroProcesso(int idExecucao, const QString &numero, QWidget *pai)
    : QDialog(pai), FIdExecucao(idExecucao), FNumero(numero),
      FLista(std::make_unique<TConjuntoDados>(QStringLiteral("SemNumero")))
{
    setWindowTitle(QStringLiteral("Alterar Número de Processo"));
    resize(560, 380);
    auto *layout = new QVBoxLayout(this);
    grdProcessos = new TGradeKolt(this);
    grdProcessos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProcessos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row only, because the number goes to a single process.
    grdProcessos->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grdProcessos, 1);
    btnAlterar = new QPushButton(QStringLiteral("Alterar"), this);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    layout->addLayout(desap_Botoes(this, btnAlterar, btnFechar));

    TConjuntoDados &l = *FLista;
    desap_Campo(l, QStringLiteral("ID_EXECUCAO"), QMetaType::Int, QStringLiteral("ID Execução"));
    desap_Campo(l, QStringLiteral("PROTOCOLO"), QMetaType::QString, QStringLiteral("Protocolo"));
    desap_Campo(l, QStringLiteral("PROCESSO"), QMetaType::QString, QStringLiteral("Processo de Execução"));
    l.CriarDados();
    // Filled once, before the grid gets the model. No reload is needed, since a successful change
    // closes the dialog.
    for (const auto &v : ApensamentoProcessos::Linhas(ApensamentoProcessos::CandidatosNumero())) {
        l.Adicionar();
        // Indexes 0 to 2 follow the three fields declared above; AlterarClick depends on the id
        // being at 0.
        l.DefinirValor(0, v.IdExecucao);
        l.DefinirValor(1, v.Protocolo);
        l.DefinirValor(2, v.Processo);
        l.Gravar();
    }
    l.Primeiro();
    grdProcessos->setModel(&l);
    connect(btnAlterar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AlterarClick(); }); });
}

TfrmAlteraNumeroProcesso::~TfrmAlteraNumeroProcesso()
{
    // Detached for the same reason as in TfrmDesapensar: the list goes before the grid does.
    grdProcessos->setModel(nullptr);
}

void TfrmAlteraNumeroProcesso::AlterarClick()
{
    const int linha = grdProcessos->LinhaAtualOrigem();
    // A negative row means no current row, as in an empty list, and the click then does nothing.
    if (linha < 0)
        return;
    const int destino = FLista->data(FLista->index(linha, 0), Qt::EditRole).toInt();
    // The question is worded from the number, the process that has it and the one chosen, so the
    // user sees the effect before anything changes.
    if (!Dialogos().Pergunta(QStringLiteral("Atencao"),
                             ApensamentoProcessos::PerguntaNumero(FNumero, FIdExecucao, destino)))
        return;
    // If this throws, the success message and accept() are skipped and the dialog stays open for
    // another choice.
    ApensamentoProcessos::AlterarNumero(FIdExecucao, destino);
    Dialogos().Mensagem(QStringLiteral("Atenção"), QStringLiteral("Número do Processo alterado com sucesso!"),
                        IDialogos::TIcone::Informacao);
    accept();
}
