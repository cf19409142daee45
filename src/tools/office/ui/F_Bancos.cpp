/*
 * Lists the institutions in a grid, shows the current one on a details page and takes it through
 * the insert, edit, save, cancel and delete steps of TfrmCicloCadastro. FInstituicoes is the
 * shared state: Recarregar fills it, MostrarAtual copies its current record into the fields, and
 * LerDetalhes reads the fields back for a save. Typed values never go into the data set; they
 * reach it through the database and a reload. The same window is also a picker: Selecionar shows
 * it, waits in a local event loop and returns the chosen REFERENCIAL, or 0.
 */
#include "F_Bancos.h"
#include "QReport1_Bancos.h"

#include "AcaoJanela.h"
#include "ConfAcessos.h"
#include "ConjuntoDados.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "SincronizaGrade.h"
#include "frmVisualizarRelatorio.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString fban_CAPTION = QStringLiteral("Cadastro Geral de Instituições Financeiras");
const QString fban_CHAVE_GERENCIA = QStringLiteral("UVE_GERI_BANCOS");

QPushButton *fban_Botao(QWidget *dono, const QString &texto, const QString &nome)
{
    auto *botao = new QPushButton(texto, dono);
    botao->setObjectName(nome);
    return botao;
}

// The limit also cuts text set by code, so tamanho must not be smaller than the longest value the
// column can hold.
QLineEdit *fban_Editor(QWidget *dono, const QString &nome, int tamanho)
{
    auto *editor = new QLineEdit(dono);
    editor->setObjectName(nome);
    editor->setMaxLength(tamanho);
    return editor;
}

// Selects the item whose data is the value; an unknown value is added so
// that a stored code is never lost by editing the row.
void fban_Selecionar(QComboBox *combo, const QString &valor)
{
    // An empty value finds the blank item each list starts with. An added item carries no
    // Qt::UserRole + 1 data, so the label beside the combo goes empty for it, and it stays in the
    // combo for later records.
    int indice = combo->findData(valor);
    if (indice < 0) {
        combo->addItem(valor, valor);
        indice = combo->count() - 1;
    }
    combo->setCurrentIndex(indice);
}

} // namespace

TF_Bancos::TF_Bancos(QWidget *pai)
    : TfrmCicloCadastro(fban_CAPTION, pai)
{
    setObjectName(QStringLiteral("F_Bancos"));
    setWindowTitle(fban_CAPTION);
    // Must exist before CriarControles, which gives it to the grid as its model.
    FInstituicoes = new TConjuntoDados(QStringLiteral("qryBancos"), this);
    CriarControles();
    // Comes before Recarregar, which selects the record's bank and city in these lists; with the
    // lists still empty, their codes would be added as unknown items.
    CarregarListas();
    Recarregar();
    // Browsing the grid refreshes the details page. The check on Navegando keeps a record change
    // during an insert or edit from overwriting what the clerk has typed.
    connect(FInstituicoes, &TConjuntoDados::RegistroMudou, this, [this] {
        if (Ciclo().Navegando())
            MostrarAtual();
    });
    pgcPrincipal->setCurrentIndex(0);
    resize(820, 470);
}

// Opens the window as a picker and returns only when it has been closed. The result is the
// REFERENCIAL stored by btnSelecionarClick; closing in another way leaves the 0 set here.
int TF_Bancos::Selecionar(QWidget *pai)
{
    auto *janela = new TF_Bancos(pai);
    janela->FSeletor = true;
    janela->FIdBanco = 0;
    janela->setWindowTitle(QStringLiteral("Seleção de Bancos"));
    janela->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    janela->setWindowModality(Qt::ApplicationModal);
    // Replaces the TVisivel::Nunca that CriarControles gave this button, which keeps it hidden in
    // the normal window.
    janela->DefinirVisibilidade(janela->btnSelecionar, TVisivel::Sempre);
    janela->setFixedSize(janela->size());
    // Centres the window on the screen's free area. With 1920 x 1040 free from the origin and a
    // window of 820 x 470, the centres are (959, 519) and (409, 234), so the corner goes to (550,
    // 285).
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());

    int escolhido = 0;
    QEventLoop laco;
    // The choice is copied during the signal, while the window surely exists. With laco as
    // context, the connection ends with the loop, so the captured references are not used after
    // this method returns.
    connect(janela, &TF_Padrao::JanelaFechada, &laco, [&escolhido, &laco, janela] {
        escolhido = janela->FIdBanco;
        laco.quit();
    });
    // show does not block, so the loop below does the waiting; it runs until JanelaFechada ends
    // it.
    janela->show();
    laco.exec();
    return escolhido;
}

void TF_Bancos::CriarControles()
{
    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    grdInstituicoes = new TGradeKolt(pgcPrincipal);
    grdInstituicoes->setObjectName(QStringLiteral("grdInstituicoes"));
    grdInstituicoes->setModel(FInstituicoes);
    // The order of the two tabs matters: the other methods address the grid as page 0 and the
    // details as page 1.
    pgcPrincipal->addTab(grdInstituicoes, QStringLiteral("Ins&tituições"));
    pgcPrincipal->addTab(CriarDetalhes(), QStringLiteral("Det&alhes"));

    btnNovo = fban_Botao(this, QStringLiteral("&Novo"), QStringLiteral("btnNovo"));
    btnEditar = fban_Botao(this, QStringLiteral("E&ditar"), QStringLiteral("btnEditar"));
    btnExcluir = fban_Botao(this, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    btnImprimir = fban_Botao(this, QStringLiteral("&Imprimir"), QStringLiteral("btnImprimir"));
    btnFechar = fban_Botao(this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    btnSalvar = fban_Botao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    btnCancelar = fban_Botao(this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    btnSelecionar = fban_Botao(this, QStringLiteral("Seleci&onar"), QStringLiteral("btnSelecionar"));
    ImgBotao(btnNovo, 35);
    ImgBotao(btnEditar, 20);
    ImgBotao(btnExcluir, 22);
    ImgBotao(btnImprimir, 32);
    ImgBotao(btnFechar, 24);
    ImgBotao(btnSalvar, 42);
    ImgBotao(btnCancelar, 10);
    ImgBotao(btnSelecionar, 11);
    // "Seleci&onar" shows only in the picker (Selecionar).
    Ciclo().DefinirAcao(QStringLiteral("Selecionar"), [](const TSituacaoCadastro &s) { return s.Navegando(); });
    LigarBotoesPadrao(btnNovo, btnEditar, btnExcluir, btnSalvar, btnCancelar, btnFechar);
    // Printing is offered only while browsing, since btnImprimirClick moves the data set to its
    // first record.
    LigarBotao(btnImprimir, TAcaoCadastro::Imprimir, TVisivel::Navegando);
    LigarBotao(btnSelecionar, QStringLiteral("Selecionar"), TVisivel::Nunca);
    connect(btnImprimir, &QPushButton::clicked, this, &TF_Bancos::btnImprimirClick);
    connect(btnSelecionar, &QPushButton::clicked, this, &TF_Bancos::btnSelecionarClick);
    TituloExclusao = QStringLiteral("Excluir Instituição");
    PerguntaExclusao = QStringLiteral("Deseja realmente excluir a instituição selecionada?");
    SincronizarGradeConjunto(grdInstituicoes, FInstituicoes);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    // This list sets the order on the screen, left to right; the stretch before it pushes the
    // buttons to the right edge.
    for (QPushButton *botao :
         {btnSelecionar, btnNovo, btnEditar, btnExcluir, btnImprimir, btnSalvar, btnCancelar, btnFechar})
        botoes->addWidget(botao);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPrincipal);
    layout->addLayout(botoes);
}

// Builds the page with the fields of one institution. A new field must also be handled in
// MostrarAtual, LerDetalhes, the clearing in IniciarInsercao and the LigarCamposEdicao list below.
QWidget *TF_Bancos::CriarDetalhes()
{
    auto *pagina = new QWidget(pgcPrincipal);
    cbxBanco = new QComboBox(pagina);
    cbxBanco->setObjectName(QStringLiteral("cbxBanco"));
    // Wide enough for a bank code of the list (they are up to 8 characters).
    cbxBanco->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbxBanco->setMinimumContentsLength(8);
    lblRazaoSocial = new QLabel(pagina);
    lblRazaoSocial->setObjectName(QStringLiteral("lblRazaoSocial"));
    // Eight characters fit the longest branch the validator below lets through: six digits, the
    // hyphen and one check character, as in 123456-X.
    edtAgencia = fban_Editor(pagina, QStringLiteral("edtAgencia"), 8);
    edtNomeBanco = fban_Editor(pagina, QStringLiteral("edtNomeBanco"), 40);
    edtEndereco = fban_Editor(pagina, QStringLiteral("edtEndereco"), 60);
    edtNumero = fban_Editor(pagina, QStringLiteral("edtNumero"), 10);
    edtComplemento = fban_Editor(pagina, QStringLiteral("edtComplemento"), 20);
    edtBairro = fban_Editor(pagina, QStringLiteral("edtBairro"), 20);
    edtCep = fban_Editor(pagina, QStringLiteral("edtCep"), 10);
    // Only what the checks of a save accept can be typed.
    edtAgencia->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,6}(-[0-9Xx]?)?$")), edtAgencia));
    // The mask sets its own length of 9, in place of the 10 given above, and keeps the hyphen in
    // the text even when no digit was typed.
    edtCep->setInputMask(QStringLiteral("99999-999"));
    edtCep->setMaximumWidth(edtCep->fontMetrics().horizontalAdvance(QStringLiteral("00000-0000")) + 16);
    edtAgencia->setMaximumWidth(edtAgencia->fontMetrics().horizontalAdvance(QStringLiteral("0000000-00")) + 16);
    cbxCidade = new QComboBox(pagina);
    cbxCidade->setObjectName(QStringLiteral("cbxCidade"));
    lblEstado = new QLabel(pagina);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    // Room for a state's two letters whatever the width of the city list.
    lblEstado->setMinimumWidth(lblEstado->fontMetrics().horizontalAdvance(QStringLiteral("WW")));
    edtTelefone = fban_Editor(pagina, QStringLiteral("edtTelefone"), 20);
    edtContato = fban_Editor(pagina, QStringLiteral("edtContato"), 20);
    edtFax = fban_Editor(pagina, QStringLiteral("edtFax"), 20);
    cbxTipo = new QComboBox(pagina);
    cbxTipo->setObjectName(QStringLiteral("cbxTipo"));
    // The blank item serves records without a type. The item's data, B or O, is what gets saved,
    // not the text shown.
    cbxTipo->addItem(QString(), QString());
    cbxTipo->addItem(QStringLiteral("Banco"), QStringLiteral("B"));
    cbxTipo->addItem(QStringLiteral("Outros"), QStringLiteral("O"));
    edtEmail = fban_Editor(pagina, QStringLiteral("edtEmail"), 60);
    edtSite = fban_Editor(pagina, QStringLiteral("edtSite"), 60);

    // Also runs when the code changes the index, so the label follows the combo without being set
    // elsewhere. The blank item has no such data and clears it.
    connect(cbxBanco, &QComboBox::currentIndexChanged, this, [this] {
        lblRazaoSocial->setText(cbxBanco->currentData(Qt::UserRole + 1).toString());
    });
    connect(cbxCidade, &QComboBox::currentIndexChanged, this, [this] {
        lblEstado->setText(cbxCidade->currentData(Qt::UserRole + 1).toString());
    });

    auto *banco = new QHBoxLayout;
    banco->addWidget(cbxBanco);
    banco->addWidget(new QLabel(QStringLiteral("Razão Social:"), pagina));
    banco->addWidget(lblRazaoSocial, 1);
    auto *cidade = new QHBoxLayout;
    cidade->addWidget(cbxCidade, 1);
    cidade->addWidget(new QLabel(QStringLiteral("Estado:"), pagina));
    cidade->addWidget(lblEstado);

    auto *esquerda = new QFormLayout;
    esquerda->addRow(QStringLiteral("Cod./Banco:"), banco);
    esquerda->addRow(QStringLiteral("Agência:"), edtAgencia);
    esquerda->addRow(QStringLiteral("Descrição da Agência:"), edtNomeBanco);
    esquerda->addRow(QStringLiteral("Endereço:"), edtEndereco);
    esquerda->addRow(QStringLiteral("Número:"), edtNumero);
    esquerda->addRow(QStringLiteral("Complemento:"), edtComplemento);
    esquerda->addRow(QStringLiteral("Bairro:"), edtBairro);
    esquerda->addRow(QStringLiteral("CEP:"), edtCep);
    auto *direita = new QFormLayout;
    direita->addRow(QStringLiteral("Cidade:"), cidade);
    direita->addRow(QStringLiteral("Telefone:"), edtTelefone);
    direita->addRow(QStringLiteral("Contato:"), edtContato);
    direita->addRow(QStringLiteral("Fax:"), edtFax);
    direita->addRow(QStringLiteral("Tipo de Instituição:"), cbxTipo);
    direita->addRow(QStringLiteral("E-mail:"), edtEmail);
    direita->addRow(QStringLiteral("Site:"), edtSite);
    auto *layout = new QHBoxLayout(pagina);
    layout->addLayout(esquerda, 1);
    layout->addSpacing(12);
    layout->addLayout(direita, 1);

    // Hands the editable fields to the editing cycle; the two labels are left out because they
    // only follow their combos.
    LigarCamposEdicao({cbxBanco, edtAgencia, edtNomeBanco, edtEndereco, edtNumero, edtComplemento, edtBairro, edtCep,
                       cbxCidade, edtTelefone, edtContato, edtFax, cbxTipo, edtEmail, edtSite});
    return pagina;
}

// Each item keeps its code in the default data role, which fban_Selecionar searches and
// LerDetalhes saves, and the text for the label beside it in Qt::UserRole + 1. The blank first
// item must stay at index 0, where IniciarInsercao looks for it.
void TF_Bancos::CarregarListas()
{
    cbxBanco->clear();
    cbxBanco->addItem(QString(), QString());
    for (const auto &banco : TCadastroBancos::Bancos()) {
        cbxBanco->addItem(banco.first, banco.first);
        cbxBanco->setItemData(cbxBanco->count() - 1, banco.second, Qt::UserRole + 1);
    }
    cbxCidade->clear();
    cbxCidade->addItem(QString(), QString());
    for (const TCadastroBancos::TMunicipio &municipio : TCadastroBancos::Municipios()) {
        cbxCidade->addItem(municipio.Nome, municipio.Codigo);
        cbxCidade->setItemData(cbxCidade->count() - 1, municipio.Estado, Qt::UserRole + 1);
    }
}

// Loads the list again and, when referencial is not 0, looks for that row, so a saved record
// becomes the current one again.
void TF_Bancos::Recarregar(int referencial)
{
    ExecutarAcao(this, [&] {
        TCadastroBancos::CarregarLista(*FInstituicoes);
        if (referencial != 0)
            FInstituicoes->Localizar(QStringLiteral("REFERENCIAL"), referencial);
    });
    // Called directly because the RegistroMudou handler cannot be relied on here: it is not yet
    // connected during construction and does nothing outside browsing.
    MostrarAtual();
    // The access key is checked again at each reload, and AtualizarBotoes comes last so that it
    // works with both this answer and the state of the list.
    Ciclo().DefinirGerencia(ConfAcessos1().ConferirChave(fban_CHAVE_GERENCIA));
    Ciclo().DefinirListaVazia(FInstituicoes->Quantidade() == 0);
    AtualizarBotoes();
}

void TF_Bancos::MostrarAtual()
{
    const TInstituicaoFinanceira i = TCadastroBancos::InstituicaoAtual(*FInstituicoes);
    fban_Selecionar(cbxBanco, i.Banco);
    edtAgencia->setText(i.Agencia);
    edtNomeBanco->setText(i.NomeBanco);
    edtEndereco->setText(i.Endereco);
    edtNumero->setText(i.Numero);
    edtComplemento->setText(i.Complemento);
    edtBairro->setText(i.Bairro);
    edtCep->setText(i.Cep);
    // The search compares the whole text: a stored "12 " would not find "12" and would be added as
    // an unknown item, so the blanks go first.
    fban_Selecionar(cbxCidade, i.CodigoCidade.trimmed());
    edtTelefone->setText(i.Telefone);
    edtContato->setText(i.FoneDados);
    edtFax->setText(i.Fax);
    fban_Selecionar(cbxTipo, i.Tipo);
    edtEmail->setText(i.Email);
    edtSite->setText(i.Site);
}

// Gathers the fields into a struct without checking them; refusals come from
// TCadastroBancos::Gravar.
TInstituicaoFinanceira TF_Bancos::LerDetalhes() const
{
    TInstituicaoFinanceira i;
    // The key has no field on the page. An edit takes it from the current record, so the data set
    // must not move while editing; an insert has no key yet and goes out with 0.
    i.Referencial = Ciclo().Inserindo() ? 0 : FInstituicoes->Valor(QStringLiteral("REFERENCIAL")).toInt();
    i.Banco = cbxBanco->currentData().toString();
    i.Agencia = edtAgencia->text();
    i.NomeBanco = edtNomeBanco->text();
    i.Endereco = edtEndereco->text();
    i.Numero = edtNumero->text();
    i.Complemento = edtComplemento->text();
    i.Bairro = edtBairro->text();
    // The mask of an empty postal code leaves its hyphen alone.
    i.Cep = edtCep->text() == QStringLiteral("-") ? QString() : edtCep->text();
    // The combo shows the city's name, but its code is what is stored.
    i.CodigoCidade = cbxCidade->currentData().toString();
    i.Telefone = edtTelefone->text();
    i.FoneDados = edtContato->text();
    i.Fax = edtFax->text();
    i.Tipo = cbxTipo->currentData().toString();
    i.Email = edtEmail->text();
    i.Site = edtSite->text();
    return i;
}

void TF_Bancos::EstadoMudou()
{
    // The grid can be reached only while browsing, which keeps the clerk from choosing another
    // record in the middle of an edit.
    pgcPrincipal->setTabEnabled(0, Ciclo().Navegando());
}

// Starts from empty fields with the type preset to B (Banco). Index 0 is the blank item of both
// lists, and selecting it also clears the state and company name labels.
void TF_Bancos::IniciarInsercao()
{
    MostrarAtual();
    for (QLineEdit *editor : {edtAgencia, edtNomeBanco, edtEndereco, edtNumero, edtComplemento, edtBairro, edtCep,
                              edtTelefone, edtContato, edtFax, edtEmail, edtSite})
        editor->clear();
    cbxBanco->setCurrentIndex(0);
    cbxCidade->setCurrentIndex(0);
    fban_Selecionar(cbxTipo, QStringLiteral("B"));
    ComecarEdicao();
}

void TF_Bancos::IniciarEdicao()
{
    ComecarEdicao();
}

// The common end of insert and edit: the details page is brought forward and the focus goes to its
// first field.
void TF_Bancos::ComecarEdicao()
{
    AtualizarBotoes();
    pgcPrincipal->setCurrentIndex(1);
    cbxBanco->setFocus();
}

// A refused save is shown, puts the focus on the field and goes on as EAbortado, so the caller
// does not take the record as saved. Exceptions of other kinds pass through unchanged.
void TF_Bancos::GravarRegistro(TOperacao)
{
    TInstituicaoFinanceira instituicao = LerDetalhes();
    try {
        TCadastroBancos::Gravar(instituicao);
    } catch (const EInstituicaoRecusada &recusa) {
        // A check's refusal is a notice on the field to mend.
        Dialogos().Mensagem(TCadastroBancos::TituloValidacao, recusa.Mensagem(), IDialogos::TIcone::Aviso);
        FocarCampo(recusa.Campo());
        throw EAbortado(recusa.Mensagem());
    }
    // Read after Gravar and kept for RegistroGravado, which uses it to find the row in the
    // reloaded list.
    FGravado = instituicao.Referencial;
}

void TF_Bancos::FocarCampo(TCampoInstituicao campo)
{
    const std::pair<TCampoInstituicao, QWidget *> campos[] = {
        {TCampoInstituicao::Tipo, cbxTipo},       {TCampoInstituicao::Banco, cbxBanco},
        {TCampoInstituicao::Agencia, edtAgencia}, {TCampoInstituicao::Cep, edtCep},
        {TCampoInstituicao::Email, edtEmail},
    };
    // A field that is not in the table above leaves the focus where it was; a new check with its
    // own field needs an entry there.
    for (const auto &[nome, controle] : campos) {
        if (nome == campo)
            controle->setFocus();
    }
}

void TF_Bancos::RegistroGravado()
{
    pgcPrincipal->setCurrentIndex(0);
    Recarregar(FGravado);
}

// Drops the typed values by copying the current record over them; the data set was not changed by
// the edit, so nothing has to be undone there.
void TF_Bancos::EdicaoCancelada()
{
    pgcPrincipal->setCurrentIndex(0);
    MostrarAtual();
}

void TF_Bancos::ExcluirRegistro()
{
    // The record is taken from the data set, not from the fields. The reload gets no key, since
    // the deleted row can no longer be found.
    TCadastroBancos::Excluir(TCadastroBancos::InstituicaoAtual(*FInstituicoes));
    Recarregar();
}

void TF_Bancos::btnImprimirClick()
{
    btnImprimir->setFocus();
    // Stays in force until the method returns, so the controls do not follow the two moves to the
    // first record.
    const TControlesDesabilitados desabilitados(*FInstituicoes);
    FInstituicoes->Primeiro();
    ExecutarAcao(this, [] {
        // The audit comes first, so an exception there keeps the preview from opening. The report
        // runs its own query and does not depend on the position of this data set.
        TCadastroBancos::AuditarImpressao();
        CreatePreview<TQReport1_Bancos>();
    });
    FInstituicoes->Primeiro();
}

void TF_Bancos::btnSelecionarClick()
{
    // Must be set before the window closes, because Selecionar reads it when JanelaFechada
    // arrives.
    FIdBanco = FInstituicoes->Valor(QStringLiteral("REFERENCIAL")).toInt();
    FecharJanela();
}

#include "moc_F_Bancos.cpp"
