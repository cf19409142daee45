/*
 * Keeps the register of courts: a list, a detail page filled by hand from the edit dataset, and a
 * staff grid backed by FEquipe. Moving to another row calls MostrarCampos, which fills the
 * controls, FVara and the staff; during an edit it stands still unless forced. The staff buttons
 * change FEquipe in memory and redraw the grid through MostrarEquipe, so the database sees nothing
 * until GravarRegistro gathers the controls into FVara and passes both to GravarVara. FVara
 * carries the court and address ids between these steps, since no control holds them. Cancelling
 * reads everything again, which drops the staff changes.
 */
#include "frmVara.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "PegarImovel.h"
#include "frmAdicionaProcurador.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

const QString fvara_Chave = QStringLiteral("ID_VARA");

// Null and every number other than 1 show as "Não".
QString fvara_SimNao(const QVariant &valor)
{
    return valor.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Gives each box its object name and length limit in one place. The parent owns the editor, so
// callers never delete it.
QLineEdit *fvara_Texto(QWidget *pai, const char *nome, int tamanho)
{
    auto *editor = new QLineEdit(pai);
    editor->setObjectName(QString::fromLatin1(nome));
    editor->setMaxLength(tamanho);
    return editor;
}

// The default address picker. An empty code leaves the picker's municipality unset, and a negative
// reference becomes 0, so -1 comes back as 0, the value for nothing chosen.
int fvara_PadraoEndereco(const QString &municipio)
{
    TPegarImovel pegar;
    if (!municipio.isEmpty())
        pegar.SetCodigoMunicipio(municipio);
    pegar.Executar();
    return qMax(pegar.Referencial(), 0);
}

} // namespace

TfrmVara::TfrmVara(QWidget *pai)
    : TfrmPadraoCadastro(QStringLiteral("Vara"), pai)
{
    setObjectName(QStringLiteral("frmVara"));
    NomeTabela = QStringLiteral("KOLT_VARAS");
    NomeCampoID = fvara_Chave;
    // This name and the status name below carry the alias V, so they work only in a query that
    // gives the court table that alias.
    NomeCampoPesquisa = QStringLiteral("V.DS_VARA");
    NomeCampoStatus = QStringLiteral("V.ST_VARA");
    ChaveAcesso = ChaveGerenciaVaras;
    // Both choosers are replaceable functions and must be set before a click can reach them,
    // because calling an empty std::function throws.
    EscolherEndereco = &fvara_PadraoEndereco;
    EscolherProcuradores = [this](QList<TProcuradorVara> &livres) { return TfrmAdicionaProcurador::Executar(this, livres); };

    DeclararCampos();
    MontarDetalhes();

    // The list has no search box and shows inactive courts through its own
    // check box; no memory, filter composer or jumps to the ends.
    auto *semUso = new QWidget(this);
    // Hidden through their parent, these widgets stay alive for code that still points to them,
    // and a show() on one of them has no visible effect.
    semUso->hide();
    for (QWidget *parte : std::initializer_list<QWidget *>{pnlInputPesquisar, pnlBotaoPesquisa, btVisualizar, btPrimeiro,
                                                            btUltimo, btMemoria, btFiltrar, btImprimir})
        parte->setParent(semUso);
    btExcluir = new QPushButton(QStringLiteral("E&xcluir"), Panel2);
    btExcluir->setObjectName(QStringLiteral("btExcluir"));
    btExcluir->setToolTip(QStringLiteral("Exclui Vara Selecionada"));
    chInativas = new QCheckBox(QStringLiteral("Mostrar Inativas"), Panel2);
    chInativas->setObjectName(QStringLiteral("chInativas"));
    // The cast is not checked at run time: Panel2 must already have a QHBoxLayout when this runs.
    auto *linha = static_cast<QHBoxLayout *>(Panel2->layout());
    linha->insertWidget(0, chInativas);
    // The index is looked up after the check box has taken position 0. If btEditar stood at 3 it
    // is now at 4, and btExcluir goes in at 5, right beside it.
    linha->insertWidget(linha->indexOf(btEditar) + 1, btExcluir);
    btNovo->setToolTip(QStringLiteral("Inclui Vara"));
    btEditar->setToolTip(QStringLiteral("Edita Vara Selecionada"));
    btSalvar->setToolTip(QStringLiteral("Salva Alterações"));
    btCancelar->setToolTip(QStringLiteral("Cancela Alterações"));

    FormCreate();
    // btExcluir is created here and not by the base class, so it is given its action and its
    // visibility rule by hand, and the buttons are then refreshed to apply them.
    LigarBotao(btExcluir, TAcaoCadastro::Excluir, TVisivel::Navegando);
    AtualizarBotoes();
    // The combo is filled before the dataset signals are connected, so that MostrarCampos finds
    // the municipality codes when a signal calls it.
    CarregarMunicipios();
    connect(chInativas, &QCheckBox::toggled, this, [this](bool todas) {
        ExecutarAcao(this, [this, todas] { todas ? mnAmbosClick() : mnAtivosClick(); });
    });
    // A move to another row and a full reload of the dataset both have to refill the page. These
    // fields are not linked to their controls, so without these two connections the page would
    // keep the previous court.
    connect(quPadraoEdicao, &TConjuntoDados::RegistroMudou, this, [this] { MostrarCampos(); });
    connect(quPadraoEdicao, &QAbstractItemModel::modelReset, this, [this] { MostrarCampos(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int pagina) { PaginaMudou(pagina); });
    resize(760, 560);
}

void TfrmVara::DeclararCampos()
{
    quPadrao->DefinirSQL(SQLListaVaras);
    quPadrao->AdicionarCampo(NovoCampo(fvara_Chave, QMetaType::Int, QStringLiteral("ID"), false));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("NR_VARA"), QMetaType::Int, QStringLiteral("Nº da Vara"), true, 0, 10));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("NOME_MUNICIPIO"), QMetaType::QString, QStringLiteral("Município"), true, 60, 30));
    quPadrao->AdicionarCampo(NovoCampo(QStringLiteral("ENDERECO"), QMetaType::QString, QStringLiteral("Endereço"), true, 160, 40));
    TCampo ativo = NovoCampo(QStringLiteral("ST_VARA"), QMetaType::Int, QStringLiteral("Ativo"), true, 0, 6);
    ativo.TextoExibicao = fvara_SimNao;
    quPadrao->AdicionarCampo(ativo);
    // Extra columns the list carries with their own names as captions, because the false argument
    // sets them apart from the titled columns above.
    for (const char *nome : {"ID_ENDERECO", "ID_MUNICIPIO", "COMPLEMENTO", "CEP", "NR_ENDERECO", "DS_VARA"})
        quPadrao->AdicionarCampo(NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromLatin1(nome), false));

    quPadraoEdicao->DefinirSQL(QStringLiteral("select ID_VARA, ID_ENDERECO, ID_MUNICIPIO, NR_VARA, COMPLEMENTO, CEP, ST_VARA, "
                                              "NR_ENDERECO, DS_VARA from KOLT_VARAS where ID_VARA = :id"));
    // The numeric and text columns are declared in two groups by type. Together they must cover
    // the nine columns of the select above.
    for (const char *nome : {"ID_VARA", "ID_ENDERECO", "NR_VARA", "ST_VARA", "NR_ENDERECO"}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::Int, QString::fromLatin1(nome));
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
    for (const char *nome : {"ID_MUNICIPIO", "COMPLEMENTO", "CEP", "DS_VARA"}) {
        TCampo campo = NovoCampo(QString::fromLatin1(nome), QMetaType::QString, QString::fromLatin1(nome));
        campo.Tag = 1;
        quPadraoEdicao->AdicionarCampo(campo);
    }
}

void TfrmVara::MontarDetalhes()
{
    auto *layout = new QVBoxLayout(tsDetalhes);
    auto *formulario = new QFormLayout;
    // Nine digits at most: 999999999 still fits a 32-bit int, the type NR_VARA is declared with
    // and read back as.
    edNumero = fvara_Texto(tsDetalhes, "edNumero", 9);
    // Digits only; anything else is swallowed.
    edNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edNumero));
    edNumero->setMaximumWidth(120);
    edDescricao = fvara_Texto(tsDetalhes, "edDescricao", 60);
    cbMunicipio = new QComboBox(tsDetalhes);
    cbMunicipio->setObjectName(QStringLiteral("cbMunicipio"));
    ckAtivo = new QCheckBox(QStringLiteral("Ativo"), tsDetalhes);
    ckAtivo->setObjectName(QStringLiteral("ckAtivo"));
    auto *endereco = new QWidget(tsDetalhes);
    auto *linhaEndereco = new QHBoxLayout(endereco);
    linhaEndereco->setContentsMargins(0, 0, 0, 0);
    edEndereco = fvara_Texto(endereco, "edEndereco", 200);
    // The address text can't be typed. It comes from the picker, which also sets the id in FVara,
    // so text and id stay in step.
    edEndereco->setReadOnly(true);
    btEndereco = new QToolButton(endereco);
    btEndereco->setObjectName(QStringLiteral("btEndereco"));
    btEndereco->setText(QStringLiteral("..."));
    linhaEndereco->addWidget(edEndereco);
    linhaEndereco->addWidget(btEndereco);
    edNrEndereco = fvara_Texto(tsDetalhes, "edNrEndereco", 10);
    edNrEndereco->setMaximumWidth(120);
    edComplemento = fvara_Texto(tsDetalhes, "edComplemento", 30);
    edCep = fvara_Texto(tsDetalhes, "edCep", 10);
    edCep->setMaximumWidth(120);
    formulario->addRow(QStringLiteral("Nº da Vara"), edNumero);
    formulario->addRow(QStringLiteral("Descrição da Vara"), edDescricao);
    formulario->addRow(QStringLiteral("Município/Comarca"), cbMunicipio);
    formulario->addRow(QString(), ckAtivo);
    formulario->addRow(QStringLiteral("Endereço"), endereco);
    formulario->addRow(QStringLiteral("Nº Endereço"), edNrEndereco);
    formulario->addRow(QStringLiteral("Complemento"), edComplemento);
    formulario->addRow(QStringLiteral("C.E.P."), edCep);
    layout->addLayout(formulario);

    grProcuradores = new QTableWidget(0, 3, tsDetalhes);
    grProcuradores->setObjectName(QStringLiteral("grProcuradores"));
    grProcuradores->setHorizontalHeaderLabels({QStringLiteral("Procurador"), QStringLiteral("OAB"), QStringLiteral("Ativo")});
    grProcuradores->verticalHeader()->hide();
    grProcuradores->setSelectionBehavior(QAbstractItemView::SelectRows);
    grProcuradores->setSelectionMode(QAbstractItemView::SingleSelection);
    grProcuradores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grProcuradores->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(grProcuradores, 1);

    auto *botoes = new QHBoxLayout;
    btAdicionaP = new QPushButton(QStringLiteral("&Adicionar Procurador"), tsDetalhes);
    btAdicionaP->setObjectName(QStringLiteral("btAdicionaP"));
    btAdicionaP->setToolTip(QStringLiteral("Adicionada Procurador(es) na Vara Selecionada"));
    btExcluirP = new QPushButton(QStringLiteral("Excluir &Procurador"), tsDetalhes);
    btExcluirP->setObjectName(QStringLiteral("btExcluirP"));
    btExcluirP->setToolTip(QStringLiteral("Exclui Procurador Selecionado"));
    btAtivar = new QPushButton(QStringLiteral("&Inativar"), tsDetalhes);
    btAtivar->setObjectName(QStringLiteral("btAtivar"));
    for (QPushButton *botao : {btAdicionaP, btExcluirP, btAtivar})
        botoes->addWidget(botao);
    botoes->addStretch();
    layout->addLayout(botoes);

    // These handlers can throw ERecusa, and Qt does not support an exception leaving a slot, so
    // each click runs inside ExecutarAcao.
    connect(btEndereco, &QToolButton::clicked, this, [this] { ExecutarAcao(this, [this] { btEnderecoClick(); }); });
    connect(btAdicionaP, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btAdicionaPClick(); }); });
    connect(btExcluirP, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btExcluirPClick(); }); });
    connect(btAtivar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { btAtivarClick(); }); });
    connect(grProcuradores, &QTableWidget::currentCellChanged, this, [this] { MostrarBotaoAtivar(); });
}

void TfrmVara::CarregarMunicipios()
{
    cbMunicipio->clear();
    // The blank entry stays at index 0 and has no code. Its currentData() reads as an empty
    // string, which btEnderecoClick takes as no municipality chosen, and a failed search falls
    // back to it.
    cbMunicipio->addItem(QString());
    TConsulta municipios(AliasPadrao);
    municipios.Preparar(SQLMunicipiosVara);
    municipios.Executar();
    while (municipios.Proximo()) {
        const QString codigo = municipios.Valor(0).toString().trimmed();
        const QString nome = municipios.Valor(1).toString().trimmed();
        cbMunicipio->addItem(nome + QStringLiteral(" - ") + municipios.Valor(2).toString().trimmed(), codigo);
        // Finds the client's own municipality by name, ignoring case. The first match wins, as
        // FCodMunicipio is no longer empty afterwards; with no match it stays empty and new courts
        // start on the blank entry.
        if (FCodMunicipio.isEmpty() && nome.compare(Info.Cliente.Municipio.trimmed(), Qt::CaseInsensitive) == 0)
            FCodMunicipio = codigo;
    }
}

// The detail page follows the court shown, unless it is being edited (an
// edit starting reads it once, forcar).
void TfrmVara::MostrarCampos(bool forcar)
{
    // FMostrando stops a signal raised while the page is being filled from starting a second fill.
    // The edit test keeps a dataset signal from overwriting what the user is typing.
    if (FMostrando || (Ciclo().EmEdicao() && !forcar))
        return;
    FMostrando = true;
    const bool temLinha = quPadraoEdicao->Ativo() && quPadraoEdicao->Linha() >= 0;
    // With no current row each field reads as an invalid QVariant, so the same lines below clear
    // the page: empty texts, id 0 and an unchecked box.
    auto valor = [this, temLinha](const char *campo) {
        return temLinha ? quPadraoEdicao->Valor(QString::fromLatin1(campo)) : QVariant();
    };
    // Only the two ids are kept here, because no control shows them. The other members are read
    // from the controls when the court is saved.
    FVara = TVara();
    FVara.Id = valor("ID_VARA").toInt();
    FVara.IdEndereco = valor("ID_ENDERECO").toInt();
    // A null number leaves the box empty, while a stored 0 shows as "0".
    edNumero->setText(ValorNulo(valor("NR_VARA")) ? QString() : QString::number(valor("NR_VARA").toInt()));
    edDescricao->setText(valor("DS_VARA").toString().trimmed());
    // findData gives -1 for a code that is not in the combo, and qMax turns that into 0, the blank
    // entry.
    cbMunicipio->setCurrentIndex(qMax(0, cbMunicipio->findData(valor("ID_MUNICIPIO").toString().trimmed())));
    ckAtivo->setChecked(valor("ST_VARA").toInt() == 1);
    edEndereco->setText(temLinha ? EnderecoDaVara(FVara.IdEndereco) : QString());
    const QVariant numero = valor("NR_ENDERECO");
    // A null or negative number is shown as blank: -1 gives an empty box, 0 gives "0" and 12 gives
    // "12".
    edNrEndereco->setText(ValorNulo(numero) || numero.toInt() < 0 ? QString() : QString::number(numero.toInt()));
    edComplemento->setText(valor("COMPLEMENTO").toString().trimmed());
    edCep->setText(valor("CEP").toString().trimmed());
    CarregarEquipe(FVara.Id);
    FMostrando = false;
}

// Replaces the staff in memory with those of the given court and redraws the grid. The warning
// depends on edit mode, so moving through the list stays silent even when Carregar returns false.
void TfrmVara::CarregarEquipe(int vara)
{
    const bool algum = FEquipe.Carregar(vara);
    MostrarEquipe();
    if (!algum && Ciclo().EmEdicao())
        Dialogos().Mensagem(QStringLiteral("Atenção"),
                            QStringLiteral("Erro ao criar nova vara.\r\nNão há procuradores disponíveis a serem utilizados nessa vara!"),
                            IDialogos::TIcone::Aviso);
}

// Rebuilds the grid from FEquipe and sets the staff buttons. It must be called after each change
// to the team, because the grid holds only copies of the texts.
void TfrmVara::MostrarEquipe()
{
    // The row is read before the row count changes, since shrinking the table can move it. With
    // three rows and the last one (2) removed, qMin(2, 1) selects row 1, the new last one.
    const int atual = qMax(0, grProcuradores->currentRow());
    const QList<TProcuradorVara> &lista = FEquipe.DaVara();
    grProcuradores->setRowCount(int(lista.size()));
    for (int linha = 0; linha < lista.size(); ++linha) {
        const TProcuradorVara &membro = lista.at(linha);
        const QStringList textos = {membro.Nome, membro.Oab,
                                    membro.Ativo == QLatin1String("1") ? QStringLiteral("Sim") : QStringLiteral("Não")};
        for (int coluna = 0; coluna < textos.size(); ++coluna)
            grProcuradores->setItem(linha, coluna, new QTableWidgetItem(textos.at(coluna)));
    }
    if (!lista.isEmpty())
        grProcuradores->setCurrentCell(qMin(atual, int(lista.size()) - 1), 0);
    const bool editando = Ciclo().EmEdicao();
    btAdicionaP->setEnabled(editando);
    btExcluirP->setEnabled(editando && FEquipe.PodeRemover());
    btAtivar->setEnabled(editando && !lista.isEmpty());
    // Called directly because toggling a member keeps the same cell current. No currentCellChanged
    // is sent then, and the button would keep its old caption.
    MostrarBotaoAtivar();
}

// Turns the grid's current row into an index of DaVara(), which works because MostrarEquipe writes
// the rows in list order. It gives -1 when nothing is current, or when the grid is still longer
// than the list, as with row 4 while a team of five is replaced by a team of two.
int TfrmVara::LinhaEquipe() const
{
    const int linha = grProcuradores->currentRow();
    return linha >= 0 && linha < FEquipe.DaVara().size() ? linha : -1;
}

void TfrmVara::MostrarBotaoAtivar()
{
    const int linha = LinhaEquipe();
    // With no row selected the button falls back to its "Inativar" look. The test for a negative
    // row must come first, as at(-1) is out of range.
    const bool ativo = linha < 0 || FEquipe.DaVara().at(linha).Ativo == QLatin1String("1");
    btAtivar->setText(ativo ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    btAtivar->setToolTip(ativo ? QStringLiteral("Inativa a Vara Selecionada") : QStringLiteral("Ativa a Vara Selecionada"));
    ImgBotao(btAtivar, ativo ? 40 : 11);
}

void TfrmVara::PaginaMudou(int pagina)
{
    // The page shown now: a refused change has already gone back.
    chInativas->setVisible(!Ciclo().EmEdicao() && TagPagina(PageControl1->currentWidget()) == 0);
    // Here pagina is the page the signal announced, which may differ from the page shown by now.
    // While editing, a page whose tag is not 1 brings up the warning.
    if (Ciclo().EmEdicao() && TagPagina(PageControl1->widget(pagina)) != 1)
        Dialogos().Mensagem(QStringLiteral("Erro"), QStringLiteral("Salve ou cancele as alterações."), IDialogos::TIcone::Aviso);
}

// A new court takes its id from the generator at once; the municipality is
// the client's own, the court active, every active member free to add.
void TfrmVara::NovoRegistro()
{
    TfrmPadraoCadastro::NovoRegistro();
    // Starting from an empty TVara drops the address id of the court shown before, which would
    // otherwise be saved with the new one.
    FVara = TVara();
    FVara.Id = NovaVaraId();
    // The new id is offered as the court number, so id 57 puts "57" in the box. The user can
    // change it without affecting the id.
    edNumero->setText(QString::number(FVara.Id));
    cbMunicipio->setCurrentIndex(qMax(0, cbMunicipio->findData(FCodMunicipio)));
    for (QLineEdit *editor : {edDescricao, edCep, edComplemento, edNrEndereco, edEndereco})
        editor->clear();
    ckAtivo->setChecked(true);
    // Runs after the id is set, because the team is loaded for that id.
    CarregarEquipe(FVara.Id);
    edNumero->setFocus();
}

void TfrmVara::EditaRegistro()
{
    TfrmPadraoCadastro::EditaRegistro();
    // The base call has begun the edit, so a plain MostrarCampos() would return at once. Forcing
    // it reads the row, its address and its staff again, and the edit starts from those values.
    MostrarCampos(true);
    edNumero->setFocus();
}

// "Mostrar Inativas" belongs to the list.
void TfrmVara::AtivaEdicao()
{
    TfrmPadraoCadastro::AtivaEdicao();
    chInativas->hide();
}

void TfrmVara::DesativaEdicao()
{
    TfrmPadraoCadastro::DesativaEdicao();
    chInativas->show();
}

void TfrmVara::GeraCabecalho()
{
    CabecalhoRelatorio = windowTitle();
}

void TfrmVara::btEnderecoClick()
{
    if (!Ciclo().EmEdicao())
        return;
    const QString municipio = cbMunicipio->currentData().toString();
    if (municipio.isEmpty()) {
        cbMunicipio->setFocus();
        throw ERecusa(QStringLiteral("Atenção"), QStringLiteral("Necessário preencher < Município / Comarca > !"));
    }
    // The client's own municipality is passed as an empty string, which is what the picker expects
    // for it. Any other is passed by its code.
    const int referencia = EscolherEndereco(municipio == FCodMunicipio ? QString() : municipio);
    // Leaving the picker without a choice keeps the address id and text as they were.
    if (referencia <= 0)
        return;
    FVara.IdEndereco = referencia;
    edEndereco->setText(EnderecoDaVara(referencia));
    edNrEndereco->setFocus();
}

// Lets the user mark free members and moves the marked ones into the court's team, in memory only.
void TfrmVara::btAdicionaPClick()
{
    if (FEquipe.Livres().isEmpty()) {
        FEquipe.AdicionarMarcados();   // refuses: nobody left to add
        return;
    }
    // The dialog works on a copy. If it is cancelled the marks made there are lost with the copy,
    // and the free list in FEquipe is unchanged.
    QList<TProcuradorVara> livres = FEquipe.Livres();
    if (!EscolherProcuradores(livres))
        return;
    FEquipe.Livres() = livres;
    FEquipe.AdicionarMarcados();
    MostrarEquipe();
}

void TfrmVara::btExcluirPClick()
{
    const int linha = LinhaEquipe();
    // PodeRemover is asked again, though it also enables the button, because this method is public
    // and can be called without a click.
    if (linha < 0 || !FEquipe.PodeRemover())
        return;
    if (!Dialogos().Pergunta(QStringLiteral("Atenção!!!"), QStringLiteral("Confirma a exclusão do procurador?")))
        return;
    // The member leaves only the team in memory. The stored links stay until the court is saved.
    FEquipe.Remover(linha);
    MostrarEquipe();
}

void TfrmVara::btAtivarClick()
{
    const int linha = LinhaEquipe();
    if (linha < 0)
        return;
    try {
        FEquipe.AlternarAtivo(linha);
    } catch (const ERecusa &) {
        // The grid is redrawn even after a refusal, so that it shows what FEquipe really holds,
        // and the refusal then goes on to the caller.
        MostrarEquipe();
        throw;
    }
    MostrarEquipe();
}

// Copies the controls into FVara, which already holds the court and address ids, and saves it with
// the team. The numbers are passed on as typed text.
void TfrmVara::GravarRegistro(TOperacao operacao)
{
    FVara.Numero = edNumero->text();
    FVara.Descricao = edDescricao->text();
    FVara.Municipio = cbMunicipio->currentData().toString();
    FVara.Ativa = ckAtivo->isChecked();
    FVara.NumeroEndereco = edNrEndereco->text();
    FVara.Complemento = edComplemento->text();
    FVara.Cep = edCep->text();
    GravarVara(FVara, FEquipe, operacao == opInserir);
    // Reached only if GravarVara did not throw. A failed save leaves FGravada unchanged and the
    // dataset's edit still open.
    FGravada = FVara.Id;
    // The values came from the controls and GravarVara has stored them, so the dataset's own
    // pending edit is dropped instead of posted.
    quPadraoEdicao->Cancelar();
}

void TfrmVara::RegistroGravado()
{
    TfrmPadraoCadastro::RegistroGravado();
    // When the saved court is not in the list, as with one just made inactive while only active
    // ones are shown, no row is found and the buttons are not refreshed.
    if (quPadrao->Localizar(fvara_Chave, FGravada))
        BotoesPesquisa();
}

void TfrmVara::EdicaoCancelada()
{
    TfrmPadraoCadastro::EdicaoCancelada();
    // Must follow the base call, because MostrarCampos does nothing while the cycle is still in
    // edit. It reloads the court and its staff, which undoes additions, removals and toggles kept
    // in memory.
    MostrarCampos();
}

void TfrmVara::ExcluirRegistro()
{
    // The id comes from the list's current row, not from FVara. If ExcluirVara throws, the search
    // below is not run.
    ExcluirVara(quPadrao->Valor(fvara_Chave).toInt());
    btPesquisarClick();
}

#include "moc_frmVara.cpp"
