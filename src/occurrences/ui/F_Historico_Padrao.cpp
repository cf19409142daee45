/*
 * Runs a dialog that lists ready-made texts by summary, lets them be added, edited or deleted, and
 * hands one back. Each list row carries its key and full text, so browsing needs no further query.
 * The editing buttons go through FCiclo, whose steps, set in MontarCiclo, fill the inputs, write
 * to the table and reload the list, while Botoes derives the state of the widgets from the cycle.
 * The constructor creates the widgets, then the cycle, then loads the list, since each stage uses
 * the one before. After the dialog closes, the caller reads Transfere and then Texto.
 */
#include "F_Historico_Padrao.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "Info.h"
#include "frmCicloCadastro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The list displays the summary only; the key and the full text travel with the item under these
// two roles.
constexpr int historico_Chave = Qt::UserRole;
constexpr int historico_Texto = Qt::UserRole + 1;

} // namespace

TF_Historico_Padrao::TF_Historico_Padrao(QWidget *pai)
    : QDialog(pai)
{
    setWindowTitle(QStringLiteral("Históricos Padrão"));
    lstResumos = new QListWidget(this);
    mmHistorico = new QPlainTextEdit(this);
    lbResumo = new QLabel(QStringLiteral("Resumo:"), this);
    edtResumo = new QLineEdit(this);
    edtResumo->setMaxLength(30);
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btEditar = new QPushButton(QStringLiteral("E&ditar"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btTransferir = new QPushButton(QStringLiteral("&Transferir"), this);
    btTransferir->setDefault(true);

    auto *grade = new QGridLayout(this);
    grade->addWidget(lstResumos, 0, 0);
    grade->addWidget(mmHistorico, 0, 1);
    auto *linhaResumo = new QHBoxLayout;
    linhaResumo->addWidget(lbResumo);
    linhaResumo->addWidget(edtResumo);
    grade->addLayout(linhaResumo, 1, 0, 1, 2);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btNovo, btEditar, btExcluir, btFechar, btSalvar, btCancelar, btTransferir})
        botoes->addWidget(b);
    grade->addLayout(botoes, 2, 0, 1, 2);
    resize(640, 380);

    // This also fires while Abrir clears and refills the list, so MostrarAtual must cope with
    // having no current row.
    connect(lstResumos, &QListWidget::currentRowChanged, this, [this] { MostrarAtual(); });
    connect(lstResumos, &QListWidget::itemDoubleClicked, this, [this] { btTransferirClick(); });
    // Leaving the summary copies it into a history that is still empty: "Acordo" typed for a new
    // text also becomes its history. A history already written is kept.
    connect(edtResumo, &QLineEdit::editingFinished, this, [this] {
        if (mmHistorico->toPlainText().isEmpty())
            mmHistorico->setPlainText(edtResumo->text());
    });
    connect(btNovo, &QPushButton::clicked, this, &TF_Historico_Padrao::btNovoClick);
    connect(btEditar, &QPushButton::clicked, this, &TF_Historico_Padrao::btEditarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TF_Historico_Padrao::btExcluirClick);
    connect(btFechar, &QPushButton::clicked, this, &TF_Historico_Padrao::btFecharClick);
    connect(btSalvar, &QPushButton::clicked, this, &TF_Historico_Padrao::btSalvarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TF_Historico_Padrao::btCancelarClick);
    connect(btTransferir, &QPushButton::clicked, this, &TF_Historico_Padrao::btTransferirClick);

    MontarCiclo();
    // Closing the window is given the same save and cancel handlers as the buttons, so both routes
    // follow the same steps.
    PerguntarAoFecharDialogo(this, FCiclo, [this] { btSalvarClick(); }, [this] { btCancelarClick(); });
    // 0 asks for no particular row, so the first one becomes current.
    Abrir(0);
    lstResumos->setFocus();
}

// Every clerk who reaches the window may change the texts.
void TF_Historico_Padrao::MontarCiclo()
{
    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    // The list keeps its current row while the inputs are emptied, which lets a cancelled
    // insertion return to it.
    passos.Inserir = [this] {
        edtResumo->clear();
        mmHistorico->clear();
    };
    // Only the summary is copied, because the memo already shows the row's text from browsing. A
    // current row is required, as the item is used without a test.
    passos.Editar = [this] { edtResumo->setText(lstResumos->currentItem()->text()); };
    passos.Gravar = [this](TOperacao operacao) { Gravar(operacao); };
    // Relies on Gravar having set FGravado, so that the saved text is selected again after the
    // reload, wherever its summary now sorts.
    passos.Gravado = [this] { Abrir(FGravado); };
    passos.ConfirmarExclusao = [] {
        return Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Deseja excluir o Modelo Selecionado?"));
    };
    passos.Excluir = [this] { Excluir(); };
    passos.Mudou = [this] { Botoes(); };
    FCiclo.DefinirGerencia(true);
}

// Gives 0 without a current row, the same value Abrir takes as "no particular row".
int TF_Historico_Padrao::ChaveAtual() const
{
    const QListWidgetItem *item = lstResumos->currentItem();
    return item ? item->data(historico_Chave).toInt() : 0;
}

// Reads the text stored with the row, not the memo, so typed changes count only after they are
// saved and the list is reloaded.
QString TF_Historico_Padrao::Texto() const
{
    const QListWidgetItem *item = lstResumos->currentItem();
    return item ? item->data(historico_Texto).toString() : QString();
}

// Reloads the texts of this module and those with no module, and makes the row with the given key
// current.
void TF_Historico_Padrao::Abrir(int referencial)
{
    lstResumos->clear();
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("SELECT REFERENCIAL, RESUMO, HISTORICO_PADRAO FROM ZEQ_HISTORICO_PADRAO\n"
                              "WHERE MODULO = :XMODULO OR MODULO IS NULL\nORDER BY RESUMO"));
    c.Vincular(QStringLiteral("XMODULO"), Info.Modulo);
    c.Executar();
    while (c.Proximo()) {
        auto *item = new QListWidgetItem(c.Valor(1).toString().trimmed(), lstResumos);
        item->setData(historico_Chave, c.Valor(0).toInt());
        item->setData(historico_Texto, c.Valor(2).toString());
        if (c.Valor(0).toInt() == referencial)
            lstResumos->setCurrentItem(item);
    }
    // Reached when the key was 0 or is not in the list, for instance after a deletion: the first
    // row is taken, or none if the list is empty.
    if (lstResumos->currentRow() < 0 && lstResumos->count() > 0)
        lstResumos->setCurrentRow(0);
    MostrarAtual();
    // The cycle must know whether the list is empty before Botoes asks it which actions are
    // enabled.
    FCiclo.DefinirListaVazia(lstResumos->count() == 0);
    Botoes();
}

// During an insertion or edit the memo holds what the clerk is typing, so it is refreshed only
// while browsing.
void TF_Historico_Padrao::MostrarAtual()
{
    if (FCiclo.Navegando())
        mmHistorico->setPlainText(Texto());
}

// Called on each change of the cycle and after a reload. While editing, the summary input takes
// the place of the delete and close buttons and the memo accepts typing.
void TF_Historico_Padrao::Botoes()
{
    const bool navegando = FCiclo.Navegando();
    btNovo->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Novo));
    btEditar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Editar));
    btExcluir->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Excluir));
    btSalvar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Salvar));
    btCancelar->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Cancelar));
    btExcluir->setVisible(navegando);
    btFechar->setVisible(navegando);
    lbResumo->setVisible(!navegando);
    edtResumo->setVisible(!navegando);
    mmHistorico->setReadOnly(navegando);
    lstResumos->setEnabled(FCiclo.Habilitada(TAcaoCadastro::Lista));
}

void TF_Historico_Padrao::btNovoClick()
{
    ExecutarAcao(this, [this] {
        // The focus moves only if the cycle really entered the insertion.
        if (FCiclo.Novo())
            edtResumo->setFocus();
    });
}

void TF_Historico_Padrao::btEditarClick()
{
    ExecutarAcao(this, [this] {
        if (FCiclo.Editar())
            edtResumo->setFocus();
    });
}

void TF_Historico_Padrao::btSalvarClick()
{
    ExecutarAcao(this, [this] { FCiclo.Salvar(); });
}

void TF_Historico_Padrao::btCancelarClick()
{
    ExecutarAcao(this, [this] {
        // The cycle is left first, because MostrarAtual does nothing outside browsing; it then
        // puts the row's stored text back over the typed one.
        FCiclo.Cancelar();
        MostrarAtual();
    });
}

void TF_Historico_Padrao::btExcluirClick()
{
    ExecutarAcao(this, [this] { FCiclo.Excluir(); });
}

void TF_Historico_Padrao::Gravar(TOperacao operacao)
{
    // A text saved here becomes this module's, even one that was shared.
    TConsulta c(AliasPadrao);
    if (operacao == opInserir) {
        c.Preparar(QStringLiteral("INSERT INTO ZEQ_HISTORICO_PADRAO (RESUMO, HISTORICO_PADRAO, MODULO)\n"
                                  "VALUES (:RESUMO, :HISTORICO, :MODULO)\nRETURNING REFERENCIAL"));
    } else {
        c.Preparar(QStringLiteral("UPDATE ZEQ_HISTORICO_PADRAO SET RESUMO = :RESUMO, HISTORICO_PADRAO = :HISTORICO,\n"
                                  "  MODULO = :MODULO\nWHERE REFERENCIAL = :REFERENCIAL"));
        // Bound in this branch only, since the insert has no such parameter.
        c.Vincular(QStringLiteral("REFERENCIAL"), ChaveAtual());
    }
    c.Vincular(QStringLiteral("RESUMO"), edtResumo->text());
    c.Vincular(QStringLiteral("HISTORICO"), mmHistorico->toPlainText());
    c.Vincular(QStringLiteral("MODULO"), Info.Modulo);
    // An insert gets its new key from the RETURNING clause. An update runs first and then yields
    // the current row's key, through the comma operator.
    FGravado = operacao == opInserir ? c.ValorUnico().toInt() : (c.Executar(), ChaveAtual());
}

void TF_Historico_Padrao::Excluir()
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("DELETE FROM ZEQ_HISTORICO_PADRAO WHERE REFERENCIAL = :REFERENCIAL"));
    c.Vincular(QStringLiteral("REFERENCIAL"), ChaveAtual());
    c.Executar();
    Abrir(0);
}

// Transfere is what tells the caller to use the text; closing the window in another way leaves it
// false.
void TF_Historico_Padrao::btTransferirClick()
{
    Transfere = true;
    accept();
}

void TF_Historico_Padrao::btFecharClick()
{
    Transfere = false;
    reject();
}
