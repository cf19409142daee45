/*
 * Keeps a telephone list: a grid to browse it, a page of fields to add or change an entry, a
 * filter, a printed report and copying of a cell. Dados owns the reading and saving, and its Lista
 * is the set that grid, fields and report share. Grid and set follow each other while browsing: a
 * new grid row moves the set, and a move of the set refills the fields and the grid's selection
 * through MostrarAtual. After the number of entries may have changed, ListaMudou must tell the
 * cycle whether the list is empty.
 */
#include "F_ListaTelef.h"

#include "AcaoJanela.h"
#include "Auditoria.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "QReport1_ListaL.h"
#include "frmVisualizarRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString listaf_Titulo = QStringLiteral("Lista Telefônica");

QLineEdit *listaf_Edit(QWidget *pai, int tamanho)
{
    auto *edit = new QLineEdit(pai);
    edit->setMaxLength(tamanho);
    return edit;
}

} // namespace

TF_ListaTelef::TF_ListaTelef(QWidget *pai)
    : TfrmCicloCadastro(listaf_Titulo, pai)
{
    setObjectName(QStringLiteral("F_ListaTelef"));
    resize(760, 460);

    pcPaginas = new QTabWidget(this);
    grdLista = new TGradeKolt;
    grdLista->setObjectName(QStringLiteral("grdLista"));
    pcPaginas->addTab(grdLista, QStringLiteral("&Lista"));
    auto *copiar = new QAction(QStringLiteral("&Copiar"), grdLista);
    connect(copiar, &QAction::triggered, this, &TF_ListaTelef::CopiarClick);
    grdLista->addAction(copiar);
    // With this policy the grid's right-click menu is made of the actions added to it, here just
    // the copy.
    grdLista->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *detalhes = new QWidget;
    auto *formulario = new QFormLayout(detalhes);
    edtTelefone = listaf_Edit(detalhes, 20);
    edtNome = listaf_Edit(detalhes, 40);
    edtLocal = listaf_Edit(detalhes, 40);
    edtEmail = listaf_Edit(detalhes, 60);
    edtRamal = listaf_Edit(detalhes, 20);
    edtCelular = listaf_Edit(detalhes, 20);
    formulario->addRow(QStringLiteral("Telefone"), edtTelefone);
    formulario->addRow(QStringLiteral("Nome"), edtNome);
    formulario->addRow(QStringLiteral("Local"), edtLocal);
    formulario->addRow(QStringLiteral("E-mail"), edtEmail);
    formulario->addRow(QStringLiteral("Ramal"), edtRamal);
    formulario->addRow(QStringLiteral("Celular"), edtCelular);
    pcPaginas->addTab(detalhes, QStringLiteral("Detal&hes"));

    auto *botoes = new QHBoxLayout;
    const auto botao = [&](const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnNovo = botao(QStringLiteral("&Novo"));
    btnEditar = botao(QStringLiteral("E&ditar"));
    btnFiltrar = botao(QStringLiteral("Filtra&r"));
    btnExcluir = botao(QStringLiteral("&Excluir"));
    btnImprimir = botao(QStringLiteral("&Imprimir"));
    botoes->addStretch();
    btnSalvar = botao(QStringLiteral("&Salvar"));
    btnCancelar = botao(QStringLiteral("&Cancelar"));
    btnFechar = botao(QStringLiteral("&Fechar"));
    connect(btnFiltrar, &QPushButton::clicked, this, &TF_ListaTelef::btnFiltrarClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_ListaTelef::btnImprimirClick);
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnFiltrar, 25);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPaginas);
    layout->addLayout(botoes);

    TListaTelefonica::AjustarEsquema();
    Dados = new TListaTelefonica(ConfAcessos1().ConferirChave(QStringLiteral("UVE_GERI_RAMAIS")), this);
    // The filter's screen name comes from the class name, so renaming the class changes it as
    // well.
    Filtro.NomeTela = TConstrutorDeFiltro::NomeTelaDaClasse(metaObject()->className());
    // The lengths given to the filter fields match the limits of the edits above: 20 for the three
    // numbers, 40 for name and place, 60 for the e-mail.
    Filtro.AddCampos(QStringLiteral("RAMAL"), QStringLiteral("Ramal"), u'C', 20, 0, QString(), QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), u'C', 20, 0, QString(),
                     QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("CELULAR"), QStringLiteral("Celular"), u'C', 20, 0, QString(),
                     QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("NOME"), QStringLiteral("Nome"), u'C', 40, 0, QString(), QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("LOCAL"), QStringLiteral("Local"), u'C', 40, 0, QString(), QStringLiteral("ECNORMAL"));
    Filtro.AddCampos(QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), u'C', 60, 0, QString(),
                     QStringLiteral("ECNORMAL"));

    Dados->Abrir();
    // The model comes before the connection to selectionModel below, as setModel replaces the
    // view's selection model.
    grdLista->setModel(Dados->Lista);
    grdLista->horizontalHeader()->setStretchLastSection(true);
    grdLista->resizeColumnsToContents();
    // From the set to the grid. The connection below goes the other way, and the comparison in
    // MostrarRegistro keeps the two from answering each other without end.
    connect(Dados->Lista, &TConjuntoDados::RegistroMudou, this, &TF_ListaTelef::MostrarAtual);
    connect(grdLista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // During an edit the set must stay on the entry being changed. An invalid index
                // comes when the grid loses its current row, as when the list is read again, and
                // has no row to go to.
                if (Navegando() && atual.isValid())
                    Dados->Lista->IrPara(grdLista->IndiceOrigem(atual).row());
            });

    // The rule does not look at whether the list is empty, so a filter that matched nothing can
    // still be changed.
    Ciclo().DefinirAcao(QStringLiteral("Filtrar"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar);
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnFiltrar, QStringLiteral("Filtrar"));
    LigarCamposEdicao({edtTelefone, edtNome, edtLocal, edtEmail, edtRamal, edtCelular});
    TituloAcoes = listaf_Titulo;
    TituloExclusao = QStringLiteral("Exclusão de Telefone da Lista");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir o telefone selecionado?");
    Ciclo().DefinirGerencia(Dados->Gerir());
    ListaMudou();
    AtualizarBotoes();
    pcPaginas->setCurrentIndex(0);
    // Needed for the first display, because the list was opened before RegistroMudou was
    // connected.
    MostrarAtual();
}

void TF_ListaTelef::ListaMudou()
{
    // Called after opening, saving, deleting and filtering, the points where the list may become
    // empty or stop being so.
    Ciclo().DefinirListaVazia(Dados->Lista->Quantidade() == 0);
}

void TF_ListaTelef::EstadoMudou()
{
    grdLista->setEnabled(Navegando());
}

// The current entry in the edits and the grid, while browsing (the list
// moves under an edit only when it is read again).
void TF_ListaTelef::MostrarAtual()
{
    if (Navegando())
        MostrarRegistro();
}

// Fills the fields without looking at the cycle's state, so that IniciarEdicao can use it too;
// other callers go through MostrarAtual.
void TF_ListaTelef::MostrarRegistro()
{
    const TTelefone t = Dados->Atual();
    edtTelefone->setText(t.Telefone);
    edtNome->setText(t.Nome);
    edtLocal->setText(t.Local);
    edtEmail->setText(t.Email);
    edtRamal->setText(t.Ramal);
    edtCelular->setText(t.Celular);
    const int linha = Dados->Lista->Linha();
    if (linha < 0 || !grdLista->model())
        return;
    // The grid shows the list through its sorting layer: find the row there.
    const int coluna = qMax(0, grdLista->currentIndex().column());
    // The grid's current column is kept so that moving between entries does not throw the
    // selection sideways; with no current cell its column is -1 and qMax makes it 0.
    for (int i = 0; i < grdLista->model()->rowCount(); ++i) {
        const QModelIndex candidato = grdLista->model()->index(i, coluna);
        if (grdLista->IndiceOrigem(candidato).row() == linha) {
            // Setting the index again when it is already right is avoided, which ends the exchange
            // between grid and set.
            if (grdLista->currentIndex() != candidato)
                grdLista->setCurrentIndex(candidato);
            return;
        }
    }
}

TTelefone TF_ListaTelef::Digitado() const
{
    // The texts are taken as typed, with no trimming or checking here; accepting them is left to
    // Dados->Salvar.
    TTelefone t;
    t.Telefone = edtTelefone->text();
    t.Nome = edtNome->text();
    t.Local = edtLocal->text();
    t.Email = edtEmail->text();
    t.Ramal = edtRamal->text();
    t.Celular = edtCelular->text();
    return t;
}

// ---- The cycle's steps

void TF_ListaTelef::IniciarInsercao()
{
    // An empty FOriginal is what tells Salvar that the entry is new, so a copy left by an earlier
    // edit must not survive.
    FOriginal.reset();
    pcPaginas->setCurrentIndex(1);
    for (QLineEdit *edit : {edtTelefone, edtNome, edtLocal, edtEmail, edtRamal, edtCelular})
        edit->clear();
    edtTelefone->setFocus();
}

void TF_ListaTelef::IniciarEdicao()
{
    MostrarRegistro();
    // The entry as it was before the edit, kept to be given to Salvar along with the typed values.
    // The fields are refilled first, so both start out equal.
    FOriginal = Dados->Atual();
    pcPaginas->setCurrentIndex(1);
    edtTelefone->setFocus();
}

void TF_ListaTelef::GravarRegistro(TOperacao)
{
    // A refusal comes back as false and is turned into an exception, so that the save step does
    // not end as if it had succeeded. FOriginal is kept for another try.
    if (!Dados->Salvar(Digitado(), FOriginal))
        throw EAbortado(QStringLiteral("telefone recusado ao salvar"));
}

void TF_ListaTelef::RegistroGravado()
{
    FOriginal.reset();
    ListaMudou();
    grdLista->resizeColumnsToContents();
    // Does its work just if the cycle is already browsing at this point; otherwise the fields stay
    // as they are.
    MostrarAtual();
    pcPaginas->setCurrentIndex(0);
    grdLista->setFocus();
}

void TF_ListaTelef::EdicaoCancelada()
{
    // Dropped before the stored entry is shown again over the abandoned text.
    FOriginal.reset();
    MostrarAtual();
    pcPaginas->setCurrentIndex(0);
}

bool TF_ListaTelef::ConfirmarExclusao()
{
    // PodeExcluir comes first: if it says no, the base class's question is never asked.
    return Dados->PodeExcluir() && TfrmCicloCadastro::ConfirmarExclusao();
}

void TF_ListaTelef::ExcluirRegistro()
{
    // After the deletion the cycle learns whether the list is now empty, and the fields pass to
    // the entry that Dados left current.
    Dados->Excluir();
    ListaMudou();
    MostrarAtual();
    pcPaginas->setCurrentIndex(0);
}

void TF_ListaTelef::btnFiltrarClick()
{
    // If the filter window is not accepted, the list, the button's picture and any filter in force
    // stay as they were.
    if (!Filtro.Executar())
        return;
    ExecutarAcao(nullptr, [&] {
        Dados->Abrir(Filtro.Resultado);
    }, listaf_Titulo);
    // The button's picture tells whether a filter holds.
    btnFiltrar->setProperty("FiltroAtivo", Dados->FiltroAtivo());
    // Dados is asked after Abrir, so the picture, 26 with a filter and 25 without, follows the
    // list and not what was chosen in the window.
    ImgBotao(btnFiltrar, Dados->FiltroAtivo() ? 26 : 25);
    ListaMudou();
    MostrarAtual();
}

void TF_ListaTelef::btnImprimirClick()
{
    if (Dados->Lista->Quantidade() == 0) {
        Dialogos().Mensagem(listaf_Titulo, QStringLiteral("Não há telefones para imprimir!"), IDialogos::TIcone::Aviso);
        return;
    }
    TConjuntoDados *lista = Dados->Lista;
    // Lives until the end of the method, so it spans the preview and also the last return to the
    // first entry.
    const TControlesDesabilitados desabilitados(*lista);
    ExecutarAcao(
        this,
        [lista] {
            // The report starts from the first entry, wherever the user was in the list.
            lista->Primeiro();
            AuditarAcessoNoPrograma(QStringLiteral("UVE_PESQ_RAMAIS"), QStringLiteral("Relatório Lista Telefônica"));
            CreatePreview(
                [lista] {
                    // The report is built inside the function given to CreatePreview and reads the
                    // form's own list, so a filter in force limits what is printed. release hands
                    // the object to a pointer of the base type, leaving it with exactly one owner.
                    auto relatorio = std::make_unique<TQReport1_ListaL>();
                    relatorio->DataSet = lista;
                    return std::unique_ptr<TRelatorioPadrao>(relatorio.release());
                },
                listaf_Titulo);
        },
        listaf_Titulo);
    // The list is left on its first entry, not on the one selected before printing.
    lista->Primeiro();
}

void TF_ListaTelef::CopiarClick()
{
    // With no entry or no current cell the clipboard keeps what it had.
    if (Dados->Lista->Quantidade() == 0 || !grdLista->currentIndex().isValid())
        return;
    // Copies the current cell alone, as the grid displays it, not the whole entry.
    QApplication::clipboard()->setText(grdLista->TextoExibido(grdLista->currentIndex()));
}

#include "moc_F_ListaTelef.cpp"
