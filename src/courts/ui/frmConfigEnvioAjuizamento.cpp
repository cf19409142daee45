/*
 * Builds the settings window for electronic filing and moves values between its tabs, the stored
 * configuration and the court's lookup tables. Montar creates the tabs once, LerConfiguracoes
 * fills the widgets, and Salvar writes back one tab at a time. FForo, FCompetencia, FClasse and
 * FAssunto hold the configured codes as text; each list depends on the codes chosen before it, so
 * PodeEntrar guards the tabs and Entrar reads a tab's rows when it is shown. FAlterado records
 * unsaved edits, and FLendo keeps the filling of widgets from counting as one. Some lists (parts,
 * accessory flags, keywords, event types) are written by their own buttons or clicks, outside
 * Salvar.
 */
#include "frmConfigEnvioAjuizamento.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConjuntoDados.h"
#include "Despachante.h"
#include "DialogosEntrada.h"
#include "EventosPeticionamento.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "SincronizacaoTJSP.h"
#include "TJSPWebService.h"
#include "cxProgressControl.h"
#include "frmPadraoSelecao.h"
#include "frmSituacaoTJSP.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace cfgJanela {

const QString Titulo = QStringLiteral("Configurações de Execução Eletrônica");
// Pale green background that Entrar gives to the rows holding the configured code.
const QColor CorAtual(207, 254, 223);

// An edit with a "..." button beside it.
QWidget *ComBotao(QLineEdit *edit, QToolButton *&botao)
{
    // The layout makes the edit and the button children of the same box. LerConfiguracoes depends
    // on that: it finds the CDA certificate's button by searching the edit's parent.
    auto *caixa = new QWidget;
    auto *linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(edit);
    botao = new QToolButton;
    botao->setText(QStringLiteral("..."));
    linha->addWidget(botao);
    return caixa;
}

// The ids (UserRole) of the checked items, in list order.
QList<int> Marcados(const QListWidget *lista)
{
    // An unchecked item simply drops out. With ids 3, 5 and 8 in the list and only 3 and 8 ticked,
    // the result is 3, 8; with nothing ticked it is an empty list.
    QList<int> ids;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked)
            ids << lista->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

QString Atual(const QString &valor, const QString &vazio)
{
    return valor.isEmpty() ? vazio : valor;
}

} // namespace cfgJanela

// Window form. The widgets must exist before LerConfiguracoes, which writes straight into them.
TfrmConfigEnvioAjuizamento::TfrmConfigEnvioAjuizamento(QWidget *dono)
    : TF_Padrao(cfgJanela::Titulo, dono)
{
    Montar();
    LerConfiguracoes();
}

// Embedded form, used as a child of another widget. It joins the host's layout, creating a
// vertical one when the host has none; with a null host it stays without a parent.
TfrmConfigEnvioAjuizamento::TfrmConfigEnvioAjuizamento(QWidget *dono, QWidget *pai)
    : TF_Padrao(cfgJanela::Titulo, dono)
{
    Montar();
    // The window flags are dropped so that the form behaves as a plain child widget rather than a
    // top-level window.
    setWindowFlags(Qt::Widget);
    setParent(pai);
    if (pai) {
        if (!pai->layout())
            new QVBoxLayout(pai);
        pai->layout()->addWidget(this);
    }
    LerConfiguracoes();
    // Changing a widget's parent hides it in Qt, so the embedded form has to be shown explicitly.
    show();
}

// Defined here because destroying the held web service client needs the complete TTJSPWebService
// type, which is included above.
TfrmConfigEnvioAjuizamento::~TfrmConfigEnvioAjuizamento() = default;

// Creates a dataset and the read-only grid showing it, and hands both back: the dataset through
// the reference, the grid as the result. The form owns the dataset; the grid has no parent until
// the caller puts it in a layout. No query is run here; Abrir does that later.
TGradeKolt *TfrmConfigEnvioAjuizamento::NovaGrade(TConjuntoDados *&dados, const QString &nome)
{
    dados = new TConjuntoDados(nome, this);
    auto *grade = new TGradeKolt;
    grade->setModel(dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The dataset's cursor follows the grid's current row, so the rest of the form can read the
    // chosen row with Valor. The connection must come after setModel, which is what gives the view
    // its selection model, and after dados is assigned, since the lambda copies the pointer.
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [grade, dados](const QModelIndex &atual) {
                const QModelIndex origem = grade->IndiceOrigem(atual);
                // The view may order or group rows differently from the dataset, hence the mapped
                // index. An invalid one, as when there is no current row, leaves the cursor alone,
                // and a row already current is not visited again.
                if (origem.isValid() && origem.row() != dados->Linha())
                    dados->IrPara(origem.row());
            });
    return grade;
}

// Runs a query on a dataset, again if it was already open, and puts the captions on its fields.
// Parameters the query uses must be set by the caller beforehand, because the query is opened
// here.
void TfrmConfigEnvioAjuizamento::Abrir(TConjuntoDados *dados, const QString &sql,
                                       const QList<std::pair<QString, QString>> &rotulos)
{
    // The position is taken before closing and restored only if the new result still accepts it,
    // so a refresh after a save does not throw the user back to the first row.
    const TMarcador marcador = dados->Marcador();
    dados->Fechar();
    dados->DefinirSQL(sql);
    dados->Abrir();
    dados->LerTodas();
    for (const auto &[campo, rotulo] : rotulos)
        dados->DefinirRotulo(campo, rotulo);
    if (dados->MarcadorValido(marcador))
        dados->IrParaMarcador(marcador);
}

// Builds the whole form once. The tabs are added in the order of the aba constants, because a
// tab's index is passed directly to Salvar, PodeEntrar and Entrar; moving or inserting a tab means
// changing those constants too.
void TfrmConfigEnvioAjuizamento::Montar()
{
    // Set before any page is built: MontarGeral chooses its visible fields by this flag, and
    // LerConfiguracoes and Salvar pass it on when reading the general data.
    FSaoPaulo = Info.Cliente.Estado == QLatin1String("SP");
    auto *layout = new QVBoxLayout(this);
    pcAbas = new QTabWidget;
    layout->addWidget(pcAbas);
    // The general tab scrolls where the window is too short for it rather
    // than squeezing its fields.
    auto *rolagemGeral = new QScrollArea;
    rolagemGeral->setWidgetResizable(true);
    rolagemGeral->setFrameShape(QFrame::NoFrame);
    rolagemGeral->setWidget(MontarGeral());
    rolagemGeral->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal bar switched off, content wider than the area would be unreachable, so
    // the minimum width covers the content plus the vertical bar.
    rolagemGeral->setMinimumWidth(rolagemGeral->widget()->minimumSizeHint().width()
                                  + rolagemGeral->verticalScrollBar()->sizeHint().width());
    pcAbas->addTab(rolagemGeral, QStringLiteral("Geral"));
    // The other tabs too scroll on a short screen (1366x768) instead of
    // making the window taller than it.
    const auto rolavel = [](QWidget *aba) {
        auto *rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(aba);
        return rolagem;
    };
    pcAbas->addTab(rolavel(MontarLista(QStringLiteral("Foro"), lblForo, grdForos, qryForos)), QStringLiteral("Foro"));
    pcAbas->addTab(rolavel(MontarLista(QStringLiteral("Competência"), lblCompetencia, grdVaras, qryVaras)),
                   QStringLiteral("Competência"));
    pcAbas->addTab(rolavel(MontarLista(QStringLiteral("Classe"), lblClasse, grdClasses, qryClasses)),
                   QStringLiteral("Classe"));
    pcAbas->addTab(rolavel(MontarAssunto()), QStringLiteral("Assunto"));
    pcAbas->addTab(rolavel(MontarAcessorios()), QStringLiteral("Dados Acessórios"));
    pcAbas->addTab(rolavel(MontarIntimacoes()), QStringLiteral("Intimacões"));
    pcAbas->addTab(rolavel(MontarEventos()), QStringLiteral("Tipos de Eventos"));

    pbSincronizacao = new QProgressBar;
    // A range of 0 to 0 makes Qt draw a busy indicator instead of a percentage.
    pbSincronizacao->setRange(0, 0);
    pbSincronizacao->hide();
    layout->addWidget(pbSincronizacao);

    auto *rodape = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("&Salvar"));
    btnSincronizar = new QPushButton(QStringLiteral("Si&ncronizar Dados"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    btnSituacao = new QPushButton(QStringLiteral("Situação da &Instalação"));
    rodape->addWidget(btnSincronizar);
    rodape->addWidget(btnSituacao);
    rodape->addStretch();
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnFechar);
    auto *painel = new QWidget;
    // AtualizarBotoes looks this panel up by its object name, so the two strings must stay the
    // same.
    painel->setObjectName(QStringLiteral("pnlBotoes"));
    painel->setLayout(rodape);
    layout->addWidget(painel);
    // Synchronising is offered for São Paulo only. Sincronizar relies on this when it enables the
    // tabs at its end without testing the state again.
    btnSincronizar->setVisible(FSaoPaulo);

    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { Salvar(pcAbas->currentIndex()); });
    });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSincronizar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Sincronizar(); }); });
    connect(btnSituacao, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { TfrmSituacaoTJSP::TestarSituacao(this); }); });
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged, and AbaMudou would then run on a half-built form.
    connect(pcAbas, &QTabWidget::currentChanged, this, &TfrmConfigEnvioAjuizamento::AbaMudou);

    // The foros are read here rather than on entering their tab, because whether the table has
    // rows decides which tabs can be used.
    Abrir(qryForos, QStringLiteral("select ID_FORO, DS_FORO from KOLT_TJSP_FOROS order by DS_FORO"),
          {{QStringLiteral("ID_FORO"), QStringLiteral("ID do Foro")}, {QStringLiteral("DS_FORO"), QStringLiteral("Foro")}});
    LerPartes();
    // Without foros, or outside São Paulo, the tabs from Foro to Dados Acessórios stay disabled,
    // leaving Geral, Intimações and Tipos de Eventos. A São Paulo installation with an empty foro
    // table gets them once Sincronizar has brought the foros in.
    const bool comForos = !qryForos->Vazio() && FSaoPaulo;
    for (int aba = abaForo; aba <= abaAcessorios; ++aba)
        pcAbas->setTabEnabled(aba, comForos);
    if (!FSaoPaulo)
        setMinimumHeight(485);
    // Has to follow the adding of the button panel to the layout: only then is the panel a
    // descendant of the form that findChild can reach.
    AtualizarBotoes();
}

// Builds the general tab for both kinds of court. The fields of the other kind are created as well
// and only hidden, so LerConfiguracoes and Salvar can treat them all alike and a hidden value is
// written back as it was read.
QWidget *TfrmConfigEnvioAjuizamento::MontarGeral()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    auto *instituicao = new QGroupBox(QStringLiteral("Instituição"));
    auto *form = new QFormLayout(instituicao);
    // Creates an edit, stores it in the given member and returns it for the layout. textEdited
    // fires for the user's typing but not for setText, so filling the form does not raise
    // FAlterado; code that sets a text on the user's behalf must raise the flag itself.
    const auto novo = [this](QLineEdit *&edit) {
        edit = new QLineEdit;
        connect(edit, &QLineEdit::textEdited, this, [this] { FAlterado = true; });
        return edit;
    };
    form->addRow(QStringLiteral("Nome"), novo(edtNome));
    form->addRow(QStringLiteral("Logradouro"), novo(edtLogradouro));
    form->addRow(QStringLiteral("Número"), novo(edtNumero));
    form->addRow(QStringLiteral("Complemento"), novo(edtComplemento));
    form->addRow(QStringLiteral("Bairro"), novo(edtBairro));
    form->addRow(QStringLiteral("Município"), novo(edtMunicipio));
    form->addRow(QStringLiteral("UF"), novo(edtUF));
    form->addRow(QStringLiteral("CEP"), novo(edtCEP));
    form->addRow(QStringLiteral("CNPJ"), novo(edtCNPJ));
    // The mask is written in Delphi's notation and converted, as Qt's input masks use a different
    // one.
    const TMascaraEdicao mascara = ConverterMascara(QStringLiteral("99\\.999\\.999\\/9999\\-99;0"));
    edtCNPJ->setInputMask(mascara.MascaraQt);
    QToolButton *botaoCertificado = nullptr;
    // São Paulo logs on with a certificate, the other courts with the MNI
    // user and password.
    lblCertificado = new QLabel(FSaoPaulo ? QStringLiteral("Certificado") : QStringLiteral("Usuário"));
    // Certificate and user name share one form row; the visibility calls below leave just one of
    // them showing, under the matching label.
    auto *acesso = new QWidget;
    auto *linhaAcesso = new QHBoxLayout(acesso);
    linhaAcesso->setContentsMargins(0, 0, 0, 0);
    QWidget *certificado = cfgJanela::ComBotao(novo(edtCertificado), botaoCertificado);
    linhaAcesso->addWidget(certificado);
    linhaAcesso->addWidget(novo(edtUsuario));
    form->addRow(lblCertificado, acesso);
    lblSenha = new QLabel(QStringLiteral("Senha"));
    form->addRow(lblSenha, novo(edtSenha));
    edtSenha->setEchoMode(QLineEdit::Password);
    certificado->setVisible(FSaoPaulo);
    edtUsuario->setVisible(!FSaoPaulo);
    lblSenha->setVisible(!FSaoPaulo);
    edtSenha->setVisible(!FSaoPaulo);
    connect(botaoCertificado, &QToolButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { EscolherCertificado(edtCertificado); }); });
    layout->addWidget(instituicao);

    auto *proxy = new QGroupBox(QStringLiteral("Proxy"));
    auto *linhaProxy = new QHBoxLayout(proxy);
    chkProxy = new QCheckBox(QStringLiteral("Utilizar proxy para conectar"));
    linhaProxy->addWidget(chkProxy);
    linhaProxy->addWidget(novo(edtProxy));
    // toggled also fires when LerConfiguracoes sets the box, so the change counts as an edit only
    // while FLendo is false. An FAlterado that is already true stays true.
    connect(chkProxy, &QCheckBox::toggled, this, [this](bool ligado) {
        edtProxy->setEnabled(ligado);
        FAlterado = FAlterado || !FLendo;
    });
    layout->addWidget(proxy);

    pcEstado = new QStackedWidget;
    auto *sp = new QGroupBox(QStringLiteral("Responsável pela Dívida Ativa"));
    auto *formSP = new QFormLayout(sp);
    chkAssinarCDA = new QCheckBox(QStringLiteral("Habilitar assinatura digital de CDA pelo Responsável pela Dívida Ativa"));
    formSP->addRow(chkAssinarCDA);
    QToolButton *botaoCDA = nullptr;
    formSP->addRow(QStringLiteral("Certificado"), cfgJanela::ComBotao(novo(edtCertificadoCDA), botaoCDA));
    chkGerarPeticao = new QCheckBox(QStringLiteral("Habilitar geração de petição ao enviar ajuizamento"));
    formSP->addRow(chkGerarPeticao);
    // Switching the signature off also empties its certificate, so Salvar cannot store a
    // certificate for a disabled option. The lambda copies botaoCDA, which is why the row with the
    // button is built before this connection.
    connect(chkAssinarCDA, &QCheckBox::toggled, this, [this, botaoCDA](bool ligado) {
        edtCertificadoCDA->setEnabled(ligado);
        botaoCDA->setEnabled(ligado);
        if (!ligado)
            edtCertificadoCDA->clear();
        FAlterado = FAlterado || !FLendo;
    });
    connect(chkGerarPeticao, &QCheckBox::toggled, this, [this] { FAlterado = FAlterado || !FLendo; });
    connect(botaoCDA, &QToolButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { EscolherCertificado(edtCertificadoCDA); }); });
    auto *rj = new QGroupBox(QStringLiteral("Configurações Adicionais"));
    auto *formRJ = new QFormLayout(rj);
    formRJ->addRow(QStringLiteral("Código da Localidade"), novo(edtLocalidadeRJ));
    formRJ->addRow(QStringLiteral("Classe Processual"), novo(edtClasseRJ));
    formRJ->addRow(QStringLiteral("Competência"), novo(edtCompetenciaRJ));
    formRJ->addRow(QStringLiteral("Assunto Principal"), novo(edtAssuntoRJ));
    pcEstado->addWidget(sp);
    pcEstado->addWidget(rj);
    pcEstado->setCurrentIndex(FSaoPaulo ? 0 : 1);
    // The page of the other state takes no room.
    pcEstado->widget(FSaoPaulo ? 1 : 0)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(pcEstado);

    // The stretch of 1 gives spare height to the parts grid, while the other groups keep their
    // natural size.
    layout->addWidget(MontarPartes(), 1);
    layout->addWidget(MontarCoResponsaveis());
    layout->addWidget(MontarProcurador());
    return pagina;
}

// Builds three checkable lists, one per module, filled later by LerCoResponsaveis. The group ends
// up hidden, yet its lists are still filled and read by Salvar, so saving the general tab writes
// the ticks back instead of dropping them.
QWidget *TfrmConfigEnvioAjuizamento::MontarCoResponsaveis()
{
    gbCoResponsaveis = new QGroupBox(QStringLiteral("Co-Responsáveis"));
    auto *layout = new QGridLayout(gbCoResponsaveis);
    const auto lista = [this, layout](QListWidget *&destino, const QString &titulo, int coluna) {
        destino = new QListWidget;
        layout->addWidget(new QLabel(titulo), 0, coluna);
        layout->addWidget(destino, 1, coluna);
        // itemChanged also fires while items are being filled in by code, for instance on setData,
        // so FLendo has to be tested here.
        connect(destino, &QListWidget::itemChanged, this, [this] { FAlterado = FAlterado || !FLendo; });
    };
    lista(lstMobiliario, QStringLiteral("Mobiliário"), 0);
    lista(lstImobiliario, QStringLiteral("Imobiliário"), 1);
    lista(lstPrecosPublicos, QStringLiteral("Preços Públicos"), 2);
    chkAdicionarTitular = new QCheckBox(QStringLiteral("Adicionar Titular / Responsável"));
    layout->addWidget(chkAdicionarTitular, 2, 0, 1, 3);
    connect(chkAdicionarTitular, &QCheckBox::toggled, this, [this] { FAlterado = FAlterado || !FLendo; });
    gbCoResponsaveis->hide();
    return gbCoResponsaveis;
}

// Builds the option that ties a lot to its attorney. The group is hidden like the co-responsible
// one, and its check box is likewise loaded and saved with the general data.
QWidget *TfrmConfigEnvioAjuizamento::MontarProcurador()
{
    gbProcurador = new QGroupBox(QStringLiteral("Procurador"));
    auto *layout = new QVBoxLayout(gbProcurador);
    chkVincularProcurador = new QCheckBox(QStringLiteral("Vincular Procurador à lote de execuções"));
    auto *nota = new QLabel(QStringLiteral("Com essa opção habilitada, somente o procurador responsável atribuído à "
                                           "um processo de execução poderá realizar ações como ajuizamento, "
                                           "peticionamento intermediário e intimação."));
    nota->setWordWrap(true);
    layout->addWidget(chkVincularProcurador);
    layout->addWidget(nota);
    connect(chkVincularProcurador, &QCheckBox::toggled, this, [this] { FAlterado = FAlterado || !FLendo; });
    gbProcurador->hide();
    return gbProcurador;
}

// Fills the three lists from the known types and ticks the configured ones. It sets check states,
// which signal changes, so it must be called while FLendo is true, as LerConfiguracoes does.
void TfrmConfigEnvioAjuizamento::LerCoResponsaveis(const TDadosGeralAjuizamento &dados)
{
    // Ties each module code to its list and to the ids ticked in it. A type with module IPTU and
    // id 7 goes to lstImobiliario and is ticked if dados.Imobiliario contains 7; a type whose
    // module is not in the table appears nowhere.
    const std::tuple<const char *, QListWidget *, const QList<int> *> listas[] = {
        {"PONF", lstMobiliario, &dados.Mobiliario},
        {"IPTU", lstImobiliario, &dados.Imobiliario},
        {"ZOC", lstPrecosPublicos, &dados.PrecosPublicos},
    };
    for (const auto &[modulo, lista, marcados] : listas)
        lista->clear();
    for (const TTipoCoResponsavel &tipo : TConfigEnvioAjuizamento::TiposCoResponsaveis()) {
        for (const auto &[modulo, lista, marcados] : listas) {
            if (tipo.Modulo != QLatin1String(modulo))
                continue;
            auto *item = new QListWidgetItem(tipo.Descricao, lista);
            // Marcados reads this id back when saving; the description is only for display.
            item->setData(Qt::UserRole, tipo.Id);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(marcados->contains(tipo.Id) ? Qt::Checked : Qt::Unchecked);
        }
    }
    chkAdicionarTitular->setChecked(dados.AdicionarTitular);
    chkVincularProcurador->setChecked(dados.VincularProcurador);
}

// Builds the grid of party types and the editors of its current row. Buttons do not touch the data
// directly: they ask FCicloPartes, which calls the steps set below.
QWidget *TfrmConfigEnvioAjuizamento::MontarPartes()
{
    auto *partes = new QGroupBox(QStringLiteral("Partes do Processo"));
    auto *layout = new QVBoxLayout(partes);
    grdPartes = NovaGrade(qryPartes, QStringLiteral("qryPartes"));
    grdPartes->setMinimumHeight(100);
    layout->addWidget(grdPartes, 1);

    auto *editores = new QHBoxLayout;
    // The order matters: MostrarParte and AtualizarPartes treat index 0 as Sim and 1 as Não, while
    // GravarParte reads the S or N kept as item data.
    const auto simNao = [] {
        auto *escolha = new QComboBox;
        escolha->addItem(QStringLiteral("Sim"), QStringLiteral("S"));
        escolha->addItem(QStringLiteral("Não"), QStringLiteral("N"));
        return escolha;
    };
    btnEditarParte = new QPushButton(QStringLiteral("Editar"));
    btnSalvarParte = new QPushButton(QStringLiteral("Salvar"));
    btnCancelarParte = new QPushButton(QStringLiteral("Cancelar"));
    edtTipoParte = new QLineEdit;
    edtTipoParte->setReadOnly(true);
    cbExclusivo = simNao();
    spnOrdem = new QSpinBox;
    spnOrdem->setRange(0, 9999);
    cbTodos = simNao();
    editores->addWidget(btnEditarParte);
    editores->addWidget(btnSalvarParte);
    editores->addWidget(btnCancelarParte);
    editores->addWidget(new QLabel(QStringLiteral("Tipo Parte")));
    editores->addWidget(edtTipoParte, 1);
    editores->addWidget(new QLabel(QStringLiteral("Exclusivo")));
    editores->addWidget(cbExclusivo);
    editores->addWidget(new QLabel(QStringLiteral("Ordem")));
    editores->addWidget(spnOrdem);
    editores->addWidget(new QLabel(QStringLiteral("Todos")));
    editores->addWidget(cbTodos);
    layout->addLayout(editores);

    // The steps of an edit: starting one reloads the editors from the row, saving writes them and
    // then reads the list again, and cancelling puts the row's values back over what was typed.
    // Each change of state refreshes what is enabled.
    FCicloPartes.DefinirGerencia(true);
    FCicloPartes.Passos.Editar = [this] { MostrarParte(); };
    FCicloPartes.Passos.Gravar = [this](TOperacao) { GravarParte(); };
    FCicloPartes.Passos.Gravado = [this] { LerPartes(); };
    FCicloPartes.Passos.Cancelar = [this] { MostrarParte(); };
    FCicloPartes.Passos.Mudou = [this] { AtualizarPartes(); };
    connect(btnEditarParte, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCicloPartes.Editar(); }); });
    connect(btnSalvarParte, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { FCicloPartes.Salvar(); }); });
    connect(btnCancelarParte, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FCicloPartes.Cancelar(); }); });
    // Only an exclusive type chooses whether every person of its kind goes.
    connect(cbExclusivo, &QComboBox::currentIndexChanged, this, [this] { AtualizarPartes(); });
    // NovaGrade connected to the same signal first, and Qt calls slots in connection order, so the
    // dataset is already on the new row when MostrarParte reads it. Outside navigation the editors
    // are left alone, or typed values would be overwritten.
    connect(grdPartes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (FCicloPartes.Navegando())
            MostrarParte();
    });
    return partes;
}

// Reads the party types and shows the current one. The query turns S into Sim and anything else
// into Não, and MostrarParte compares against that display text, so the two must change together.
void TfrmConfigEnvioAjuizamento::LerPartes()
{
    Abrir(qryPartes,
          QStringLiteral("select ID_SOCIO_TP, DS_SOCIO_TP, MODULO, case when EXCLUSIVO = 'S' then 'Sim' else 'Não' end "
                         "as EXCLUSIVO, ORDEM_AJUIZAMENTO, case when TODOS = 'S' then 'Sim' else 'Não' end as TODOS "
                         "from DRYX_SOCIOS_TP order by EXCLUSIVO desc, ORDEM_AJUIZAMENTO"),
          {{QStringLiteral("MODULO"), QStringLiteral("Módulo")},
           {QStringLiteral("DS_SOCIO_TP"), QStringLiteral("Tipo Parte")},
           {QStringLiteral("EXCLUSIVO"), QStringLiteral("Exclusivo")},
           {QStringLiteral("ORDEM_AJUIZAMENTO"), QStringLiteral("Ordem")},
           {QStringLiteral("TODOS"), QStringLiteral("Todos")}});
    grdPartes->DefinirAgrupamento({{QStringLiteral("MODULO"), false}});
    grdPartes->ExpandirTudo();
    // The id is hidden but has to stay in the query: GravarParte uses it to say which type is
    // written.
    grdPartes->setColumnHidden(qryPartes->IndiceCampo(QStringLiteral("ID_SOCIO_TP")), true);
    // The edit cycle is told whether there is a row at all, as its answers decide which buttons
    // AtualizarPartes enables.
    FCicloPartes.DefinirListaVazia(qryPartes->Vazio());
    MostrarParte();
}

// Copies the current row into the editors. A row with Sim, 2 and Não gives index 0, order 2 and
// index 1; an empty list gives a blank type, Não, 0 and Não.
void TfrmConfigEnvioAjuizamento::MostrarParte()
{
    const bool linha = !qryPartes->Vazio();
    const auto sim = [this](const char *campo) {
        return qryPartes->Valor(QLatin1String(campo)).toString() == QLatin1String("Sim");
    };
    edtTipoParte->setText(linha ? qryPartes->Valor(QStringLiteral("DS_SOCIO_TP")).toString() : QString());
    cbExclusivo->setCurrentIndex(linha && sim("EXCLUSIVO") ? 0 : 1);
    spnOrdem->setValue(linha ? qryPartes->Valor(QStringLiteral("ORDEM_AJUIZAMENTO")).toInt() : 0);
    cbTodos->setCurrentIndex(linha && sim("TODOS") ? 0 : 1);
    AtualizarPartes();
}

// Writes the edited type. The module and id come from the dataset's current row and the rest from
// the editors, which is sound only because AtualizarPartes disables the grid during an edit, so
// the user cannot move to another row meanwhile.
void TfrmConfigEnvioAjuizamento::GravarParte()
{
    TTipoParteAjuizamento tipo;
    tipo.Modulo = qryPartes->Valor(QStringLiteral("MODULO")).toString();
    tipo.IdSocioTp = qryPartes->Valor(QStringLiteral("ID_SOCIO_TP")).toInt();
    tipo.Exclusivo = cbExclusivo->currentData().toString() == QLatin1String("S");
    tipo.Ordem = spnOrdem->value();
    tipo.Todos = cbTodos->currentData().toString() == QLatin1String("S");
    TConfigEnvioAjuizamento::GravarTipoParte(tipo);
}

// Brings the buttons and editors in line with the edit cycle. Outside an edit the grid is usable
// and the editors are locked; during one it is the reverse, and cbTodos opens only while
// cbExclusivo stands on Sim.
void TfrmConfigEnvioAjuizamento::AtualizarPartes()
{
    const bool editando = FCicloPartes.EmEdicao();
    btnEditarParte->setEnabled(FCicloPartes.Habilitada(TAcaoCadastro::Editar));
    btnSalvarParte->setEnabled(FCicloPartes.Habilitada(TAcaoCadastro::Salvar));
    btnCancelarParte->setEnabled(FCicloPartes.Habilitada(TAcaoCadastro::Cancelar));
    grdPartes->setEnabled(!editando);
    cbExclusivo->setEnabled(editando);
    spnOrdem->setEnabled(editando);
    cbTodos->setEnabled(editando && cbExclusivo->currentIndex() == 0);
}

// Shared page of the Foro, Competência and Classe tabs: a label for the configured value above a
// grid. The label, grid and dataset are returned through the references, so each tab fills its own
// members.
QWidget *TfrmConfigEnvioAjuizamento::MontarLista(const QString &titulo, QLabel *&painel, TGradeKolt *&grade,
                                                 TConjuntoDados *&dados)
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    painel = new QLabel;
    layout->addWidget(painel);
    grade = NovaGrade(dados, QStringLiteral("qry") + titulo);
    layout->addWidget(grade, 1);
    return pagina;
}

// Builds the subject tab: a combo for the main subject and, below it, the taxes that can each be
// linked to a subject of their own.
QWidget *TfrmConfigEnvioAjuizamento::MontarAssunto()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    lblAssunto = new QLabel;
    layout->addWidget(lblAssunto);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("  Assunto Principal")));
    qryAssuntos = new TConjuntoDados(QStringLiteral("qryAssuntos"), this);
    cbAssunto = new QComboBox;
    // The combo shows the dataset itself, so a combo index and a dataset row are the same number.
    // The two connections below depend on it.
    cbAssunto->setModel(qryAssuntos);
    // The list shows each subject's id beside its description.
    auto *lista = new QTableView;
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->verticalHeader()->hide();
    lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lista->horizontalHeader()->setStretchLastSection(true);
    lista->setMinimumWidth(500);
    // The combo takes ownership of the view it is given.
    cbAssunto->setView(lista);
    linha->addWidget(cbAssunto, 1);
    layout->addLayout(linha);
    // The lookup and the list move together.
    connect(cbAssunto, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (indice >= 0 && indice != qryAssuntos->Linha())
            qryAssuntos->IrPara(indice);
    });
    connect(qryAssuntos, &TConjuntoDados::RegistroMudou, this, [this] {
        if (!qryAssuntos->Vazio() && cbAssunto->currentIndex() != qryAssuntos->Linha())
            cbAssunto->setCurrentIndex(qryAssuntos->Linha());
    });
    grdTributos = NovaGrade(qryTributos, QStringLiteral("qryTributos"));
    // Several taxes can be selected, so Vincular and Desvincular can treat them in one go.
    grdTributos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(grdTributos, 1);
    auto *botoes = new QHBoxLayout;
    btnVincular = new QPushButton(QStringLiteral("&Vincular"));
    btnDesvincular = new QPushButton(QStringLiteral("&Desvincular"));
    botoes->addStretch();
    botoes->addWidget(btnVincular);
    botoes->addWidget(btnDesvincular);
    layout->addLayout(botoes);
    connect(btnVincular, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Vincular(); }); });
    connect(btnDesvincular, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Desvincular(); }); });
    return pagina;
}

// Builds three lists of the same shape, each with a tick column. The enumerator passed along tells
// AlternarExibir which list to update, and campoId names the field holding the row's key in that
// list.
QWidget *TfrmConfigEnvioAjuizamento::MontarAcessorios()
{
    pcAcessorios = new QTabWidget;
    using L = TConfigEnvioAjuizamento::TListaExibir;
    const auto lista = [this](TGradeKolt *&grade, TConjuntoDados *&dados, const QString &nome, L tipo,
                              const QString &campoId) {
        grade = NovaGrade(dados, nome);
        grade->DefinirEstiloColuna(QStringLiteral("EXIBIR"), TGradeKolt::TEstiloColuna::Marcacao);
        TGradeKolt *g = grade;
        TConjuntoDados *d = dados;
        // The signal comes for a click on any cell; AlternarExibir itself ignores those outside
        // the tick column.
        connect(grade, &QAbstractItemView::clicked, this, [this, g, d, tipo, campoId](const QModelIndex &indice) {
            ExecutarAcao(this, [&] { AlternarExibir(g, d, tipo, campoId, indice); });
        });
        return grade;
    };
    pcAcessorios->addTab(lista(grdCategorias, qryCategorias, QStringLiteral("qryCategorias"), L::Classes,
                               QStringLiteral("ID_CLASSE")),
                         QStringLiteral("Classes de Petição"));
    pcAcessorios->addTab(lista(grdTiposPeticao, qryTiposPeticao, QStringLiteral("qryTiposPeticao"), L::TiposPeticao,
                               QStringLiteral("ID_TIPO")),
                         QStringLiteral("Tipos de Petição"));
    pcAcessorios->addTab(lista(grdTiposDocumento, qryTiposDocumento, QStringLiteral("qryTiposDocumento"),
                               L::TiposDocumento, QStringLiteral("ID_TIPO")),
                         QStringLiteral("Tipos de Documento"));
    return pcAcessorios;
}

// Builds the notice settings. The archiving, column and assignment fields wait for Salvar, whereas
// keywords are stored or removed as soon as their button is pressed and never raise FAlterado.
QWidget *TfrmConfigEnvioAjuizamento::MontarIntimacoes()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    const auto alterou = [this] { FAlterado = FAlterado || !FLendo; };

    auto *arquivamento = new QGroupBox(QStringLiteral("Arquivamento"));
    auto *formArquivo = new QFormLayout(arquivamento);
    chkArquivar = new QCheckBox(QStringLiteral("Arquivar intimação automaticamente ao enviar resposta"));
    cbMotivo = new QComboBox;
    formArquivo->addRow(chkArquivar);
    formArquivo->addRow(QStringLiteral("Motivo de arquivamento automático"), cbMotivo);
    // Without automatic archiving no reason applies, so the combo is cleared as well as disabled,
    // and Salvar then reads an empty reason from it.
    connect(chkArquivar, &QCheckBox::toggled, this, [this, alterou](bool ligado) {
        cbMotivo->setEnabled(ligado);
        if (!ligado)
            cbMotivo->setCurrentIndex(-1);
        alterou();
    });
    connect(cbMotivo, &QComboBox::currentIndexChanged, this, alterou);
    layout->addWidget(arquivamento);

    auto *colunas = new QGroupBox(QStringLiteral("Descrição da coluna extra de classificação"));
    auto *formColunas = new QFormLayout(colunas);
    edtClassificacao = new QLineEdit;
    edtObservacao = new QLineEdit;
    formColunas->addRow(edtClassificacao);
    formColunas->addRow(QStringLiteral("Descrição da coluna de observação extra"), edtObservacao);
    connect(edtClassificacao, &QLineEdit::textEdited, this, alterou);
    connect(edtObservacao, &QLineEdit::textEdited, this, alterou);
    layout->addWidget(colunas);

    auto *palavras = new QGroupBox(QStringLiteral("Palavras-chave"));
    auto *layoutPalavras = new QVBoxLayout(palavras);
    auto *linha = new QHBoxLayout;
    edtPalavraChave = new QLineEdit;
    edtPalavraChave->setMaxLength(100);
    btnAdicionarPalavra = new QPushButton(QStringLiteral("&Adicionar"));
    btnRemoverPalavra = new QPushButton(QStringLiteral("&Remover"));
    linha->addWidget(edtPalavraChave, 1);
    linha->addWidget(btnAdicionarPalavra);
    linha->addWidget(btnRemoverPalavra);
    layoutPalavras->addLayout(linha);
    lstPalavras = new QListWidget;
    layoutPalavras->addWidget(new QLabel(QStringLiteral("Palavra-chave")));
    layoutPalavras->addWidget(lstPalavras);
    // Text made only of spaces leaves the add button disabled.
    connect(edtPalavraChave, &QLineEdit::textChanged, this,
            [this](const QString &texto) { btnAdicionarPalavra->setEnabled(!texto.trimmed().isEmpty()); });
    connect(btnAdicionarPalavra, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            TConfigEnvioAjuizamento::AdicionarPalavraChave(edtPalavraChave->text());
            edtPalavraChave->clear();
            LerPalavras();
        });
    });
    connect(btnRemoverPalavra, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] {
            // With no current item nothing is removed, but the list is still read again.
            if (QListWidgetItem *item = lstPalavras->currentItem())
                TConfigEnvioAjuizamento::RemoverPalavraChave(item->data(Qt::UserRole).toInt());
            LerPalavras();
        });
    });
    layout->addWidget(palavras, 1);

    auto *modo = new QGroupBox(QStringLiteral("Modo de Atribuição"));
    auto *layoutModo = new QHBoxLayout(modo);
    rgAtribuicao = new QButtonGroup(this);
    const QStringList modos{QStringLiteral("Nenhum"), QStringLiteral("Sequencial"), QStringLiteral("Por faixas")};
    // The button ids 0, 1 and 2 are the values saved as ModoAtribuicao, so reordering the captions
    // would change the meaning of what is already stored.
    for (int i = 0; i < modos.size(); ++i) {
        auto *opcao = new QRadioButton(modos.at(i));
        rgAtribuicao->addButton(opcao, i);
        layoutModo->addWidget(opcao);
    }
    connect(rgAtribuicao, &QButtonGroup::idClicked, this, alterou);
    layout->addWidget(modo);
    return pagina;
}

// Builds the event types tab, which has its own close button because AtualizarBotoes hides the
// common footer there.
QWidget *TfrmConfigEnvioAjuizamento::MontarEventos()
{
    auto *pagina = new QWidget;
    auto *layout = new QVBoxLayout(pagina);
    grdEventos = NovaGrade(qryEventos, QStringLiteral("qryEventos"));
    layout->addWidget(grdEventos, 1);
    auto *botoes = new QHBoxLayout;
    btnNovoEvento = new QPushButton(QStringLiteral("&Novo"));
    btnEditarEvento = new QPushButton(QStringLiteral("&Editar"));
    btnAtivarEvento = new QPushButton(QStringLiteral("&Inativar"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"));
    botoes->addWidget(btnNovoEvento);
    botoes->addWidget(btnEditarEvento);
    botoes->addWidget(btnAtivarEvento);
    botoes->addStretch();
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(btnNovoEvento, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { NovoEvento(); }); });
    connect(btnEditarEvento, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { EditarEvento(); }); });
    connect(btnAtivarEvento, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { AtivarEvento(); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    // The third button serves both directions, so its caption has to follow the status of each
    // newly current row.
    connect(qryEventos, &TConjuntoDados::RegistroMudou, this, &TfrmConfigEnvioAjuizamento::MostrarAtivarEvento);
    return pagina;
}

// Loads the stored settings into the widgets, on opening and again when changes are discarded.
// FLendo stays true throughout, so that the signals raised by the filling are not taken for the
// user's edits.
void TfrmConfigEnvioAjuizamento::LerConfiguracoes()
{
    FLendo = true;
    FForo = LerConfiguracao(1, QString());
    FCompetencia = LerConfiguracao(2, QString());
    FClasse = LerConfiguracao(4, QString());
    FAssunto = LerConfiguracao(5, QString());
    MostrarAtuais();

    const TDadosGeralAjuizamento dados = TConfigEnvioAjuizamento::LerGeral(!FSaoPaulo);
    edtNome->setText(dados.Nome);
    edtLogradouro->setText(dados.Logradouro);
    edtNumero->setText(dados.Numero);
    edtComplemento->setText(dados.Complemento);
    edtBairro->setText(dados.Bairro);
    edtMunicipio->setText(dados.Municipio);
    edtUF->setText(dados.UF);
    edtCEP->setText(dados.CEP);
    edtCNPJ->setText(dados.CNPJ);
    edtCertificado->setText(dados.Certificado);
    edtUsuario->setText(dados.Usuario);
    edtSenha->setText(dados.Senha);
    chkProxy->setChecked(dados.UsarProxy);
    edtProxy->setEnabled(dados.UsarProxy);
    edtProxy->setText(dados.Proxy);
    chkAssinarCDA->setChecked(dados.AssinarCDA);
    edtCertificadoCDA->setEnabled(dados.AssinarCDA);
    // The button is not a member; it is found as the sibling ComBotao placed beside the edit. It
    // is set here too because toggled does not fire when the box already had the loaded value.
    if (auto *botao = edtCertificadoCDA->parentWidget()->findChild<QToolButton *>())
        botao->setEnabled(dados.AssinarCDA);
    // Comes after the check box is set: unticking it clears this edit, which would wipe a
    // certificate text filled in earlier.
    edtCertificadoCDA->setText(dados.CertificadoCDA);
    chkGerarPeticao->setChecked(dados.GerarPeticao);
    edtLocalidadeRJ->setText(dados.Localidade);
    edtClasseRJ->setText(dados.Classe);
    edtCompetenciaRJ->setText(dados.Competencia);
    edtAssuntoRJ->setText(dados.Assunto);
    LerCoResponsaveis(dados);
    LerIntimacoes();
    FAlterado = false;
    FLendo = false;
}

// Fills the notice tab. It changes a combo and a check box that report edits, so it relies on the
// FLendo set by its caller.
void TfrmConfigEnvioAjuizamento::LerIntimacoes()
{
    const TDadosIntimacoesAjuizamento dados = TConfigEnvioAjuizamento::LerIntimacoes();
    cbMotivo->clear();
    TConsulta motivos(AliasPadrao);
    motivos.Preparar(QStringLiteral("select CHAVE, DESCRICAO from UVE_TABELAS_DESCRITIVAS where ATIVA = 'S' and ID = :ID "
                                    "order by CHAVE"));
    // Setting 24 says which descriptive table holds the archiving reasons; when it is not set, 0
    // is used. Each item shows the description and carries CHAVE as its data.
    motivos.Vincular(QStringLiteral("ID"), LerConfiguracao(24, QStringLiteral("0")).toInt());
    motivos.Executar();
    while (motivos.Proximo())
        cbMotivo->addItem(motivos.Valor(1).toString(), motivos.Valor(0));
    chkArquivar->setChecked(dados.ArquivarAutomaticamente);
    cbMotivo->setEnabled(dados.ArquivarAutomaticamente);
    // Set after the check box, whose toggled handler may clear the combo. findData gives -1 for a
    // reason no longer among the active ones, so none is shown in that case.
    cbMotivo->setCurrentIndex(dados.ArquivarAutomaticamente ? cbMotivo->findData(dados.MotivoArquivamento) : -1);
    edtClassificacao->setText(dados.DescricaoClassificacao);
    edtObservacao->setText(dados.DescricaoObservacao);
    // A stored mode with no matching button, such as 7, falls back to the first option, Nenhum.
    if (QAbstractButton *opcao = rgAtribuicao->button(dados.ModoAtribuicao))
        opcao->setChecked(true);
    else
        rgAtribuicao->button(0)->setChecked(true);
}

void TfrmConfigEnvioAjuizamento::MostrarAtuais()
{
    lblForo->setText(QStringLiteral("  Configuração de Foro atual: ") + cfgJanela::Atual(FForo, QStringLiteral("<Não definido>")));
    lblCompetencia->setText(QStringLiteral("  Configuração de Competência atual: ")
                            + cfgJanela::Atual(FCompetencia, QStringLiteral("<Não definida>")));
    lblClasse->setText(QStringLiteral("  Configuração de Classe atual: ") + cfgJanela::Atual(FClasse, QStringLiteral("<Não definida>")));
    lblAssunto->setText(QStringLiteral("  Configuração de Assunto atual: ")
                        + cfgJanela::Atual(FAssunto, QStringLiteral("<Não definido>")));
}

// Saves one tab, given by its index. Leaving with return means nothing was stored and skips the
// refresh at the end; leaving with break goes on to update the labels and lists.
void TfrmConfigEnvioAjuizamento::Salvar(int AIDCampo)
{
    switch (AIDCampo) {
    case abaGeral: {
        // Starts from the stored data rather than an empty structure, so a value that has no
        // editor on the form is saved back unchanged.
        TDadosGeralAjuizamento dados = TConfigEnvioAjuizamento::LerGeral(!FSaoPaulo);
        dados.Nome = edtNome->text();
        dados.Logradouro = edtLogradouro->text();
        dados.Numero = edtNumero->text();
        dados.Complemento = edtComplemento->text();
        dados.Bairro = edtBairro->text();
        dados.Municipio = edtMunicipio->text();
        dados.UF = edtUF->text();
        dados.CEP = edtCEP->text();
        dados.CNPJ = edtCNPJ->text();
        dados.Certificado = edtCertificado->text();
        dados.Usuario = edtUsuario->text();
        dados.Senha = edtSenha->text();
        dados.UsarProxy = chkProxy->isChecked();
        dados.Proxy = edtProxy->text();
        dados.AssinarCDA = chkAssinarCDA->isChecked();
        dados.CertificadoCDA = edtCertificadoCDA->text();
        dados.GerarPeticao = chkGerarPeticao->isChecked();
        dados.AdicionarTitular = chkAdicionarTitular->isChecked();
        dados.Mobiliario = cfgJanela::Marcados(lstMobiliario);
        dados.Imobiliario = cfgJanela::Marcados(lstImobiliario);
        dados.PrecosPublicos = cfgJanela::Marcados(lstPrecosPublicos);
        dados.VincularProcurador = chkVincularProcurador->isChecked();
        dados.Localidade = edtLocalidadeRJ->text();
        dados.Classe = edtClasseRJ->text();
        dados.Competencia = edtCompetenciaRJ->text();
        dados.Assunto = edtAssuntoRJ->text();
        TConfigEnvioAjuizamento::SalvarGeral(dados);
        FAlterado = false;
        // Outside São Paulo the four codes are typed on this tab instead of picked from lists, so
        // the members behind the labels are taken from the edits, without surrounding spaces.
        if (!FSaoPaulo) {
            FForo = dados.Localidade.trimmed();
            FCompetencia = dados.Competencia.trimmed();
            FClasse = dados.Classe.trimmed();
            FAssunto = dados.Assunto.trimmed();
            MostrarAtuais();
        }
        break;
    }
    case abaForo:
        // With no foros there is no current row to take a code from. The class and subject cases
        // refuse for the same reason, the subject also when the combo shows none.
        if (qryForos->Vazio())
            return;
        FForo = qryForos->Valor(QStringLiteral("ID_FORO")).toString();
        TConfigEnvioAjuizamento::SalvarForo(FForo.toInt());
        break;
    case abaCompetencia:
        SalvarVara();
        break;
    case abaClasse:
        if (qryClasses->Vazio())
            return;
        FClasse = qryClasses->Valor(QStringLiteral("ID_CLASSE")).toString();
        TConfigEnvioAjuizamento::SalvarClasse(FClasse.toInt());
        break;
    case abaAssunto:
        if (cbAssunto->currentIndex() < 0 || qryAssuntos->Vazio())
            return;
        FAssunto = qryAssuntos->Valor(QStringLiteral("ID_ASSUNTO")).toString();
        TConfigEnvioAjuizamento::SalvarAssunto(FAssunto.toInt());
        break;
    case abaIntimacoes: {
        TDadosIntimacoesAjuizamento dados;
        dados.ArquivarAutomaticamente = chkArquivar->isChecked();
        // With no reason selected, currentData is an invalid QVariant and its text is empty.
        dados.MotivoArquivamento = cbMotivo->currentData().toString();
        dados.DescricaoClassificacao = edtClassificacao->text();
        dados.DescricaoObservacao = edtObservacao->text();
        // checkedId is -1 when no option is checked; it is saved as 0, Nenhum.
        dados.ModoAtribuicao = qMax(0, rgAtribuicao->checkedId());
        TConfigEnvioAjuizamento::SalvarIntimacoes(dados);
        FAlterado = false;
        break;
    }
    // Dados Acessórios and Tipos de Eventos end here, since their changes are written at the click
    // or button that makes them.
    default:
        return;
    }
    MostrarAtuais();
    // The row colouring holds a copy of the code it was given, so the tab is entered again to mark
    // the newly saved row instead of the former one.
    if (AIDCampo >= abaForo && AIDCampo <= abaClasse)
        Entrar(AIDCampo);
    else if (AIDCampo == abaAssunto)
        AbrirAssuntos();
}

// Saves the current row of the vara list, which settles both the vara and its competência. A foro
// must already be configured, as it is stored along with them. It does not refresh the labels;
// Salvar and Sincronizar do so afterwards.
void TfrmConfigEnvioAjuizamento::SalvarVara()
{
    if (qryVaras->Vazio())
        return;
    const int nrVara = qryVaras->Valor(QStringLiteral("ID_VARA")).toInt();
    const QString descricao = qryVaras->Valor(QStringLiteral("DS_VARA")).toString();
    // When the vara is not yet known locally, the user is told about its creation before the save
    // goes on; the notice offers only OK, so it cannot stop the save.
    if (!TConfigEnvioAjuizamento::VaraLocal(nrVara))
        Dialogos().MessageTimer(TConfigEnvioAjuizamento::AvisoCriacaoVara(nrVara, descricao),
                                TConfigEnvioAjuizamento::TituloCriacaoVara, IDialogos::TTipoMensagem::Informacao,
                                IDialogos::btnOK, 10);
    FCompetencia = qryVaras->Valor(QStringLiteral("ID_COMPETENCIA")).toString();
    TConfigEnvioAjuizamento::SalvarCompetencia(FForo.toInt(), nrVara, descricao, FCompetencia.toInt());
}

// Tells whether a tab may be shown, with a warning when it may not. With a foro but no
// competência, for example, Competência opens while Classe and Assunto are refused. Tabs outside
// this chain are always allowed.
bool TfrmConfigEnvioAjuizamento::PodeEntrar(int aba)
{
    const auto recusar = [](const QString &titulo, const QString &texto) {
        Dialogos().Mensagem(titulo, texto, IDialogos::TIcone::Aviso);
        return false;
    };
    if (aba == abaCompetencia && FForo.isEmpty())
        return recusar(QStringLiteral("Configurar Competência"),
                       QStringLiteral("É necessário foro definido para configurar competência."));
    if (aba == abaClasse && (FForo.isEmpty() || FCompetencia.isEmpty()))
        return recusar(QStringLiteral("Configurar Classe"),
                       QStringLiteral("É necessário foro e competência definidos para configurar classe."));
    if (aba == abaAssunto && (FCompetencia.isEmpty() || FClasse.isEmpty()))
        return recusar(QStringLiteral("Configurar Assunto"),
                       QStringLiteral("É necessário competência e classe definidas para configurar assunto."));
    return true;
}

// Reacts to a tab change that has already happened, so a refusal means going back to FAbaAtual,
// the last tab accepted.
void TfrmConfigEnvioAjuizamento::AbaMudou(int aba)
{
    if (aba == FAbaAtual)
        return;
    if (!PodeEntrar(aba)) {
        // Going back must not be announced as another change. The blocker silences only the tab
        // widget's own signals; its inner tab bar still switches the page.
        const QSignalBlocker bloqueio(pcAbas);
        pcAbas->setCurrentIndex(FAbaAtual);
        return;
    }
    // Recorded before the rows are read, so FAbaAtual matches the tab on screen even if reading
    // them fails.
    FAbaAtual = aba;
    ExecutarAcao(this, [this, aba] { Entrar(aba); });
    AtualizarBotoes();
}

// Loads what a tab shows. It runs on each change of tab and also after a save, link or toggle, as
// the way to refresh the lists. Geral has no case, so returning to it keeps the values being
// edited.
void TfrmConfigEnvioAjuizamento::Entrar(int aba)
{
    // Paints the rows whose field equals the configured code. The column is looked up at each
    // call, since the dataset is reopened under the grid, and the comparison is on text. The code
    // is copied, so a changed one needs a new call.
    const auto colorir = [](TGradeKolt *grade, const QString &campo, const QString &valor) {
        grade->DefinirCorLinha([grade, campo, valor](int linha) -> QColor {
            const auto *dados = static_cast<TConjuntoDados *>(grade->ModeloOrigem());
            const int coluna = dados->IndiceCampo(campo);
            if (coluna >= 0 && dados->index(linha, coluna).data().toString() == valor)
                return cfgJanela::CorAtual;
            return {};
        });
    };
    switch (aba) {
    case abaForo:
        // Only the cursor moves here; the foro rows were read by Montar or Sincronizar.
        qryForos->Localizar(QStringLiteral("ID_FORO"), FForo.toInt());
        colorir(grdForos, QStringLiteral("ID_FORO"), FForo);
        grdForos->resizeColumnsToContents();
        break;
    case abaCompetencia:
        // The parameter goes first because Abrir runs the query at once. With foro 100 configured,
        // only the varas whose ID_FORO is 100 are listed.
        qryVaras->DefinirParametro(QStringLiteral("FORO"), FForo.toInt());
        Abrir(qryVaras,
              QStringLiteral("select ID_VARA, DS_VARA, ID_COMPETENCIA, DS_COMPETENCIA from KOLT_TJSP_VARAS "
                             "where ID_FORO = :FORO order by DS_VARA, ID_VARA, ID_COMPETENCIA"),
              {{QStringLiteral("ID_VARA"), QStringLiteral("ID da Vara")},
               {QStringLiteral("DS_VARA"), QStringLiteral("Vara")},
               {QStringLiteral("ID_COMPETENCIA"), QStringLiteral("ID da Competência")},
               {QStringLiteral("DS_COMPETENCIA"), QStringLiteral("Competência")}});
        // Abrir tries to keep the previous position; this then moves to the configured
        // competência, so that entering the tab shows the value in force.
        qryVaras->Localizar(QStringLiteral("ID_COMPETENCIA"), FCompetencia.toInt());
        colorir(grdVaras, QStringLiteral("ID_COMPETENCIA"), FCompetencia);
        grdVaras->resizeColumnsToContents();
        break;
    case abaClasse:
        qryClasses->DefinirParametro(QStringLiteral("COMPETENCIA"), FCompetencia.toInt());
        Abrir(qryClasses,
              QStringLiteral("select ID_CLASSE, DS_CLASSE from KOLT_TJSP_AREASCOMPECLASSES "
                             "where ID_COMPETENCIA = :COMPETENCIA order by DS_CLASSE, ID_CLASSE"),
              {{QStringLiteral("ID_CLASSE"), QStringLiteral("ID da Classe")}, {QStringLiteral("DS_CLASSE"), QStringLiteral("Classe")}});
        qryClasses->Localizar(QStringLiteral("ID_CLASSE"), FClasse.toInt());
        colorir(grdClasses, QStringLiteral("ID_CLASSE"), FClasse);
        grdClasses->resizeColumnsToContents();
        break;
    case abaAssunto: {
        AbrirAssuntos();
        // The left joins keep taxes without a linked subject in the list, with the subject columns
        // empty, so that they can be picked for linking.
        Abrir(qryTributos,
              QStringLiteral("select t.TRIBUTO as ID_TRIBUTO, t.MODULO, t.DESCRICAO as DS_TRIBUTO, a.ID_ASSUNTO, "
                             "s.DS_ASSUNTO from ZEQ_TRIBUTOS t left join KOLT_TJSP_TRIBASSUNTOS a on (a.ID_TRIBUTO = "
                             "t.TRIBUTO) left join KOLT_TJSP_ASSUNTOS s on (s.ID_ASSUNTO = a.ID_ASSUNTO) "
                             "order by t.MODULO, t.DESCRICAO"),
              {{QStringLiteral("ID_TRIBUTO"), QStringLiteral("Cód. Tributo")},
               {QStringLiteral("MODULO"), QStringLiteral("Módulo")},
               {QStringLiteral("DS_TRIBUTO"), QStringLiteral("Tributo")},
               {QStringLiteral("ID_ASSUNTO"), QStringLiteral("ID do Assunto")},
               {QStringLiteral("DS_ASSUNTO"), QStringLiteral("Assunto")}});
        grdTributos->resizeColumnsToContents();
        break;
    }
    case abaAcessorios:
        Abrir(qryCategorias,
              QStringLiteral("select DS_CATEGORIA, EXIBIR, ID_CLASSE, DS_CLASSE from KOLT_TJSP_CATEGORIASECLASSES "
                             "order by DS_CATEGORIA, DS_CLASSE"),
              {{QStringLiteral("DS_CATEGORIA"), QStringLiteral("Categoria")},
               {QStringLiteral("EXIBIR"), QStringLiteral("Exibir?")},
               {QStringLiteral("ID_CLASSE"), QStringLiteral("ID")},
               {QStringLiteral("DS_CLASSE"), QStringLiteral("Classe")}});
        grdCategorias->DefinirAgrupamento({{QStringLiteral("DS_CATEGORIA"), false}});
        grdCategorias->ExpandirTudo();
        Abrir(qryTiposPeticao, QStringLiteral("select EXIBIR, ID_TIPO, DS_TIPO from KOLT_TJSP_TIPOSDIVERSAS order by DS_TIPO"),
              {{QStringLiteral("EXIBIR"), QStringLiteral("Exibir?")},
               {QStringLiteral("ID_TIPO"), QStringLiteral("ID")},
               {QStringLiteral("DS_TIPO"), QStringLiteral("Tipo")}});
        Abrir(qryTiposDocumento,
              QStringLiteral("select EXIBIR, ID_TIPO, DS_TIPO from KOLT_TJSP_TIPOSDOCDIGITAL order by DS_TIPO"),
              {{QStringLiteral("EXIBIR"), QStringLiteral("Exibir?")},
               {QStringLiteral("ID_TIPO"), QStringLiteral("ID")},
               {QStringLiteral("DS_TIPO"), QStringLiteral("Descrição")}});
        for (TGradeKolt *grade : {grdCategorias, grdTiposPeticao, grdTiposDocumento})
            grade->resizeColumnsToContents();
        pcAcessorios->setCurrentIndex(0);
        break;
    case abaIntimacoes:
        // Only the keywords are read again here. The other fields keep what the user typed, so
        // unsaved changes survive a visit to another tab.
        cbMotivo->setEnabled(chkArquivar->isChecked());
        LerPalavras();
        edtPalavraChave->clear();
        // Disabled explicitly, because clearing an edit that is already empty emits no
        // textChanged.
        btnAdicionarPalavra->setEnabled(false);
        break;
    case abaEventos:
        LerEventos();
        break;
    default:
        break;
    }
}

// Reads the subjects and places the combo on the configured one. It is separate from Entrar so
// that Salvar can refresh the combo without reading the taxes again.
void TfrmConfigEnvioAjuizamento::AbrirAssuntos()
{
    Abrir(qryAssuntos,
          QStringLiteral("select ID_ASSUNTO, DS_ASSUNTO from KOLT_TJSP_ASSUNTOS order by DS_ASSUNTO, ID_ASSUNTO"),
          {{QStringLiteral("ID_ASSUNTO"), QStringLiteral("ID do Assunto")},
           {QStringLiteral("DS_ASSUNTO"), QStringLiteral("Assunto")}});
    // The column number depends on the query's fields, so it is asked for after the dataset is
    // open.
    cbAssunto->setModelColumn(qryAssuntos->IndiceCampo(QStringLiteral("DS_ASSUNTO")));
    // The configured subject, or none shown when it is not in the list.
    const bool achou = !FAssunto.isEmpty() && qryAssuntos->Localizar(QStringLiteral("ID_ASSUNTO"), FAssunto.toInt());
    // Set explicitly, as opening the dataset may already have moved the combo through
    // RegistroMudou. While the combo stands at -1, Salvar stores no subject.
    cbAssunto->setCurrentIndex(achou ? qryAssuntos->Linha() : -1);
}

// Reads the keywords again and selects the first, so that the remove button has a current item
// whenever it is enabled.
void TfrmConfigEnvioAjuizamento::LerPalavras()
{
    lstPalavras->clear();
    TConsulta palavras(AliasPadrao);
    palavras.Preparar(QStringLiteral("select ID_PALAVRA_CHAVE, DS_PALAVRA_CHAVE from KOLT_INTIMACAO_PAL_CHAVE "
                                     "order by DS_PALAVRA_CHAVE"));
    palavras.Executar();
    while (palavras.Proximo()) {
        auto *item = new QListWidgetItem(palavras.Valor(1).toString(), lstPalavras);
        // The id travels with the item, since the remove button deletes by id and not by text.
        item->setData(Qt::UserRole, palavras.Valor(0));
    }
    if (lstPalavras->count() > 0)
        lstPalavras->setCurrentRow(0);
    btnRemoverPalavra->setEnabled(lstPalavras->count() > 0);
}

// Lists the event types numbered from 100 up; 99 and below are left out and so cannot be edited
// here. The status is read twice: as text for the user and as a number, in a hidden column, for
// the code.
void TfrmConfigEnvioAjuizamento::LerEventos()
{
    Abrir(qryEventos,
          QStringLiteral("select ID_EVENTO_TIPO, DS_EVENTO, ST_EVENTO_TIPO as ST_EVENTO, case when ST_EVENTO_TIPO = 1 then 'Ativo' else "
                         "'Inativo' end as SITUACAO from KOLT_EVENTOS_TIPOS where ID_EVENTO_TIPO >= 100 "
                         "order by ID_EVENTO_TIPO"),
          {{QStringLiteral("ID_EVENTO_TIPO"), QStringLiteral("ID Tipo")},
           {QStringLiteral("DS_EVENTO"), QStringLiteral("Tipo")},
           {QStringLiteral("SITUACAO"), QStringLiteral("Situação")}});
    grdEventos->setColumnHidden(qryEventos->IndiceCampo(QStringLiteral("ST_EVENTO")), true);
    grdEventos->resizeColumnsToContents();
    // Called directly so that the button is right even if opening the list signalled no change of
    // row, for instance when it is empty.
    MostrarAtivarEvento();
}

// The caption names what a press would do: Inativar on a row with status 1, Ativar on any other
// status or on an empty list.
void TfrmConfigEnvioAjuizamento::MostrarAtivarEvento()
{
    const bool ativo = !qryEventos->Vazio() && qryEventos->Valor(QStringLiteral("ST_EVENTO")).toInt() == 1;
    btnAtivarEvento->setText(ativo ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    ImgBotao(btnAtivarEvento, ativo ? 10 : 11);
}

// Fits the footer to the tab on view. Salvar disappears on Dados Acessórios, where each click is
// stored immediately, and the two installation buttons work only from Geral.
void TfrmConfigEnvioAjuizamento::AtualizarBotoes()
{
    const int aba = pcAbas->currentIndex();
    btnSalvar->setVisible(aba != abaAcessorios);
    btnSincronizar->setEnabled(aba == abaGeral);
    btnSituacao->setEnabled(aba == abaGeral);
    findChild<QWidget *>(QStringLiteral("pnlBotoes"))->setVisible(aba != abaEventos);
}

// Covers the two tabs that raise FAlterado and a party edit in progress. Picking another foro,
// vara, class or subject without saving is not counted.
bool TfrmConfigEnvioAjuizamento::AlteracoesPendentes() const
{
    return FAlterado || FCicloPartes.AlteracoesPendentes();
}

// Saves what AlteracoesPendentes reported, the party edit first.
void TfrmConfigEnvioAjuizamento::SalvarAlteracoes()
{
    ExecutarAcao(this, [this] {
        if (FCicloPartes.AlteracoesPendentes())
            FCicloPartes.Salvar();
        // Geral and Intimações share one flag, which does not tell which of them changed, so both
        // are saved. The first call already clears FAlterado, hence a single test around the two.
        if (FAlterado) {
            Salvar(abaGeral);
            Salvar(abaIntimacoes);
        }
    });
}

// Ends the party edit, which restores its editors from the row, and then loads the stored settings
// over whatever was typed.
void TfrmConfigEnvioAjuizamento::DescartarAlteracoes()
{
    FCicloPartes.Cancelar();
    LerConfiguracoes();
}

// Creates the web service client on first use and keeps it for later calls. The form owns it, and
// Sincronizar replaces it, so the returned reference should not be stored.
TTJSPWebService &TfrmConfigEnvioAjuizamento::Cliente()
{
    if (!FWebService)
        FWebService = std::make_unique<TTJSPWebService>(GetURLTJ());
    return *FWebService;
}

// Puts the subject name of a certificate into the given edit. An empty name leaves the present
// text untouched.
void TfrmConfigEnvioAjuizamento::EscolherCertificado(QLineEdit *edit)
{
    Cliente();
    const QString assunto = TTJWebService::GetSubjectName();
    if (!assunto.isEmpty()) {
        edit->setText(assunto);
        // setText does not emit textEdited, so the change has to be flagged by hand.
        FAlterado = true;
    }
}

// Brings the court's tables up to date in four steps. With a foro already configured it runs
// straight through; otherwise the user picks foro, vara, class and subject along the way. A step
// with refused items ends the whole run, while a selection the user leaves only cuts the questions
// short, and the last step still runs.
void TfrmConfigEnvioAjuizamento::Sincronizar()
{
    // A fresh client is made for each run, so the address is asked for again instead of reusing
    // the client left by an earlier call.
    FWebService = std::make_unique<TTJSPWebService>(GetURLTJ());
    if (!GetProxyUsuario(*FWebService))
        return;
    TSincronizacaoTJSP::Conectar(*FWebService);
    pbSincronizacao->show();
    // Hides the bar when the function is left, whether by one of the many returns, by an exception
    // or at the end.
    struct TEsconder
    {
        QProgressBar *barra;
        ~TEsconder() { barra->hide(); }
    } esconder{pbSincronizacao};
    // Each step's text and count on the bar, the window repainted between
    // items.
    TcxProgressControl progresso(pbSincronizacao);
    TSincronizacaoTJSP sincronizacao(&progresso);
    // Shows the refusals of a step and returns true when there were some, so each call can be
    // followed by a return. Zero refused items means carry on.
    const auto parou = [&](const TResultadoLote &resultado) {
        if (resultado.Recusados == 0)
            return false;
        Dialogos().MostrarRecusas(sincronizacao.Recusas(), QStringLiteral("Sincronizar Dados"));
        return true;
    };
    if (parou(sincronizacao.Passo1(*FWebService)))
        return;
    // Read again because the selection below and the enabling of the tabs work on this dataset.
    Abrir(qryForos, QStringLiteral("select ID_FORO, DS_FORO from KOLT_TJSP_FOROS order by DS_FORO"), {});
    // Codes not configured yet convert to 0: with a foro but no competência and class, the third
    // step receives 0 and 0.
    if (!FForo.isEmpty()) {
        if (parou(sincronizacao.Passo2(*FWebService, FForo.toInt()))
            || parou(sincronizacao.Passo3(*FWebService, FCompetencia.toInt(), FClasse.toInt())))
            return;
    } else if (TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("Selecione o foro para sincronizar competências / varas"),
                                                     QStringLiteral("ID_FORO"), *qryForos)) {
        // Each choice is saved before the next question, because the following list is filtered by
        // it: Entrar reads the varas of FForo, and later the classes of FCompetencia.
        Salvar(abaForo);
        Entrar(abaCompetencia);
        if (TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("Selecione a vara / competência para sincronizar classes"),
                                                  QStringLiteral("ID_COMPETENCIA"), *qryVaras)) {
            SalvarVara();
            if (parou(sincronizacao.Passo2(*FWebService, FForo.toInt())))
                return;
            Entrar(abaClasse);
            // The class and the subject are asked for only when no class is configured; otherwise
            // this branch goes on to the last step.
            if (FClasse.isEmpty()
                && TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("Selecione a classe para sincronizar assuntos"),
                                                         QStringLiteral("ID_CLASSE"), *qryClasses)) {
                Salvar(abaClasse);
                if (parou(sincronizacao.Passo3(*FWebService, FCompetencia.toInt(), FClasse.toInt())))
                    return;
                const QVariant assunto = TfrmPadraoSelecao::Selecionar(
                    QStringLiteral("Selecione o assunto"), QStringLiteral("ID_ASSUNTO"),
                    QStringLiteral("select ID_ASSUNTO, DS_ASSUNTO from KOLT_TJSP_ASSUNTOS order by DS_ASSUNTO"));
                // A null value means no subject was chosen, and the configured one stays. The id
                // is saved directly rather than through Salvar, which would take it from the combo
                // of the Assunto tab.
                if (!assunto.isNull()) {
                    FAssunto = assunto.toString();
                    TConfigEnvioAjuizamento::SalvarAssunto(assunto.toInt());
                }
            }
        }
    }
    if (parou(sincronizacao.Passo4(*FWebService)))
        return;
    MostrarAtuais();
    // The foros may have just arrived, so the tabs Montar left disabled for want of them become
    // usable without reopening the window.
    for (int aba = abaForo; aba <= abaAcessorios; ++aba)
        pcAbas->setTabEnabled(aba, !qryForos->Vazio());
}

// Links the selected taxes to one subject, which is asked for first; leaving that selection
// changes nothing.
void TfrmConfigEnvioAjuizamento::Vincular()
{
    const QVariant assunto = TfrmPadraoSelecao::Selecionar(
        QStringLiteral("Selecione o assunto para vincular"), QStringLiteral("ID"),
        QStringLiteral("select id_assunto as ID, ds_assunto as Assunto from kolt_tjsp_assuntos"));
    if (assunto.isNull())
        return;
    QStringList tributos;
    // The ids are read through mapped indexes rather than by moving the cursor, so the current row
    // stays put. Two selected rows give two ids, whatever order the view shows them in.
    for (const QModelIndex &indice : grdTributos->selectionModel()->selectedRows()) {
        const QModelIndex origem = grdTributos->IndiceOrigem(indice);
        tributos << qryTributos->index(origem.row(), qryTributos->IndiceCampo(QStringLiteral("ID_TRIBUTO")))
                        .data()
                        .toString();
    }
    // With no row selected, the dataset's current tax is used; an empty dataset leaves the list of
    // ids empty.
    if (tributos.isEmpty() && !qryTributos->Vazio())
        tributos << qryTributos->Valor(QStringLiteral("ID_TRIBUTO")).toString();
    TConfigEnvioAjuizamento::VincularTributos(tributos, assunto.toInt());
    Entrar(abaAssunto);
}

// Removes the subject from the selected taxes after a confirmation. The rows are gathered as in
// Vincular, including the fallback to the current one, and the tab is read again to show the
// result.
void TfrmConfigEnvioAjuizamento::Desvincular()
{
    if (!Dialogos().Pergunta(QStringLiteral("Desvincular Assunto"),
                             QStringLiteral("Deseja realmente desvincular os tributos selecionados dos seus respectivos "
                                            "assuntos?")))
        return;
    QStringList tributos;
    for (const QModelIndex &indice : grdTributos->selectionModel()->selectedRows()) {
        const QModelIndex origem = grdTributos->IndiceOrigem(indice);
        tributos << qryTributos->index(origem.row(), qryTributos->IndiceCampo(QStringLiteral("ID_TRIBUTO")))
                        .data()
                        .toString();
    }
    if (tributos.isEmpty() && !qryTributos->Vazio())
        tributos << qryTributos->Valor(QStringLiteral("ID_TRIBUTO")).toString();
    TConfigEnvioAjuizamento::DesvincularTributos(tributos);
    Entrar(abaAssunto);
}

// Flips the tick of the clicked row in one of the accessory lists and stores it immediately.
void TfrmConfigEnvioAjuizamento::AlternarExibir(TGradeKolt *grade, TConjuntoDados *dados,
                                                TConfigEnvioAjuizamento::TListaExibir lista, const QString &campoId,
                                                const QModelIndex &indice)
{
    const QModelIndex origem = grade->IndiceOrigem(indice);
    if (!origem.isValid() || origem.column() != dados->IndiceCampo(QStringLiteral("EXIBIR")))
        return;
    // Valor reads the current row, so the dataset is moved to the clicked one first.
    dados->IrPara(origem.row());
    // The opposite of the present state is written: a 1 is stored as false, while 0 or an empty
    // value is stored as true. The lists are then read again, so the tick shows what was stored.
    TConfigEnvioAjuizamento::GravarExibir(lista, dados->Valor(campoId).toInt(),
                                          dados->Valor(QStringLiteral("EXIBIR")).toInt() != 1);
    Entrar(abaAcessorios);
}

// Asks for a name and creates an event type. The list is read again only when the creation reports
// success; giving up the dialog leaves everything as it is.
void TfrmConfigEnvioAjuizamento::NovoEvento()
{
    QString nome;
    if (!Dialogos().EntrarTexto(TdmEventosPeticionamento::TituloNovo, TdmEventosPeticionamento::RotuloNovo, nome))
        return;
    TdmEventosPeticionamento eventos;
    if (eventos.NovoTipoEvento(nome))
        LerEventos();
}

void TfrmConfigEnvioAjuizamento::EditarEvento()
{
    if (qryEventos->Vazio())
        return;
    QString nome = qryEventos->Valor(QStringLiteral("DS_EVENTO")).toString();
    // EntrarTexto changes nome in place, so the old name is kept apart: EditarTipoEvento receives
    // both, together with the present status.
    const QString atual = nome;
    if (!Dialogos().EntrarTexto(TdmEventosPeticionamento::TituloEditar, TdmEventosPeticionamento::RotuloEditar, nome))
        return;
    TdmEventosPeticionamento eventos;
    if (eventos.EditarTipoEvento(qryEventos->Valor(QStringLiteral("ID_EVENTO_TIPO")).toInt(), atual,
                                 qryEventos->Valor(QStringLiteral("ST_EVENTO")).toInt() == 1, nome))
        LerEventos();
}

// Passes the row's present status, true for 1, to AtivarInativarTipoEvento. When that returns
// false, the list is not read again and the caption stays as it was.
void TfrmConfigEnvioAjuizamento::AtivarEvento()
{
    if (qryEventos->Vazio())
        return;
    TdmEventosPeticionamento eventos;
    if (eventos.AtivarInativarTipoEvento(qryEventos->Valor(QStringLiteral("ID_EVENTO_TIPO")).toInt(),
                                         qryEventos->Valor(QStringLiteral("DS_EVENTO")).toString(),
                                         qryEventos->Valor(QStringLiteral("ST_EVENTO")).toInt() == 1))
        LerEventos();
}

// Registers a factory under the class name, so the window can be created by name. It uses the
// window constructor; the embedded form is built directly by its host.
void RegistrarJanelaConfigEnvioAjuizamento()
{
    RegistrarJanela(QStringLiteral("TfrmConfigEnvioAjuizamento"),
                    [](QWidget *dono) { return new TfrmConfigEnvioAjuizamento(dono); });
}
