/*
 * Guides the clerk through three pages that gather people, settle the principal record and merge
 * the others into it. FAssistente holds the lists, the current step and the principal; the pages
 * show its lists and send it the chosen source row. Its PassoMudou and PrincipalMudou signals come
 * back to switch the page and refill the boxes, so button handlers do not turn pages themselves.
 * The constructor's order matters: the assistant comes before the pages bound to its lists, and
 * the progress adapter after the page that creates the bar.
 */
#include "frmUnificacaoPessoas.h"

#include "AcaoJanela.h"
#include "AssistenteUnificacao.h"
#include "Banco.h"
#include "ConjuntoDados.h"
#include "DadosPessoa.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "GradeKolt.h"
#include "PesquisaContribuinte.h"
#include "cxProgressControl.h"
#include "frmCadPessoaContribuinte.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const QString unifj_Titulo = QStringLiteral("Unificação de Pessoas");
const QString unifj_Tramitacao = QStringLiteral("Tramitação");
const QString unifj_Atencao = QStringLiteral("Atenção");

// The pictures of the "Seleção" column and its legend: a coloured disc
// with the kind's letter.
QIcon unifj_Icone(const QVariant &valor)
{
    // A null value gives a null icon, which the delegate takes as a sign to leave the cell without
    // a picture.
    if (ValorNulo(valor))
        return QIcon();
    const int tipo = valor.toInt();
    QColor cor;
    QString letra;
    // The principal mark is tested before the kinds so that it is not taken for one of them. Below
    // it, -1 gives the red X, 0 the grey M, 1 the green J, 2 the blue F, and a higher value such
    // as 3 falls through to the purple E.
    if (tipo >= TAssistenteUnificacao::MarcaPrincipal) {
        cor = QColor(214, 158, 0);
        letra = QStringLiteral("P");
    } else if (tipo < 0) {
        cor = QColor(192, 40, 40);
        letra = QStringLiteral("X");
    } else if (tipo == 0) {
        cor = QColor(120, 120, 120);
        letra = QStringLiteral("M");
    } else if (tipo == 1) {
        cor = QColor(30, 130, 70);
        letra = QStringLiteral("J");
    } else if (tipo == 2) {
        cor = QColor(40, 90, 180);
        letra = QStringLiteral("F");
    } else {
        cor = QColor(130, 60, 160);
        letra = QStringLiteral("E");
    }
    QPixmap figura(16, 16);
    figura.fill(Qt::transparent);
    QPainter pintor(&figura);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    // The half-pixel inset keeps the antialiased edge inside the 16 by 16 picture; a circle drawn
    // to the very border would look cut.
    pintor.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont fonte = pintor.font();
    // The size is set in pixels, not points, so the letter fits the fixed disc whatever the
    // screen's resolution.
    fonte.setPixelSize(10);
    fonte.setBold(true);
    pintor.setFont(fonte);
    pintor.setPen(Qt::white);
    pintor.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letra);
    return QIcon(figura);
}

// The "Seleção" column: the kind's picture before its text.
class TDelegadoSelecao : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option first and the picture is added afterwards, otherwise the
    // base call could overwrite it. HasDecoration has to be set too, since the style reserves room
    // for an icon and draws it only with that flag.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        const QIcon icone = unifj_Icone(indice.data(Qt::EditRole));
        if (!icone.isNull()) {
            opcao->icon = icone;
            opcao->features |= QStyleOptionViewItem::HasDecoration;
            opcao->decorationSize = QSize(16, 16);
        }
    }
};

// The combo serves as a small menu: item 0 is just the caption and item 1 carries out the action
// on the whole list. The handlers put it back on item 0 after each use.
QComboBox *unifj_Combo(QWidget *pai, const QString &acao)
{
    auto *combo = new QComboBox(pai);
    combo->addItems({acao, QStringLiteral("Todos")});
    return combo;
}

QLabel *unifj_Rotulo(QWidget *pai, const QString &texto)
{
    auto *rotulo = new QLabel(texto, pai);
    QFont fonte = rotulo->font();
    fonte.setBold(true);
    rotulo->setFont(fonte);
    return rotulo;
}

// A row of buttons kept in the middle however wide the window is.
QHBoxLayout *unifj_Centro(std::initializer_list<QWidget *> controles)
{
    auto *linha = new QHBoxLayout;
    linha->addStretch();
    for (QWidget *controle : controles)
        linha->addWidget(controle);
    linha->addStretch();
    return linha;
}

void unifj_MostrarPrincipal(QGroupBox *caixa, const TCadastroPrincipal &principal)
{
    // Labels are found by the object names given in CriarCaixaPrincipal, and an unknown name is
    // passed over silently, so the two sets of names must be kept equal. The search stays within
    // the box received, which lets the boxes of steps 2 and 3 use the same names.
    const auto definir = [caixa](const char *nome, const QString &texto) {
        if (auto *rotulo = caixa->findChild<QLabel *>(QString::fromLatin1(nome)))
            rotulo->setText(texto);
    };
    definir("lblNome", principal.NomeRazao);
    definir("lblTipo", principal.TpEntidade);
    definir("lblDocumento", principal.Documento);
    QString logradouro = principal.Logradouro;
    // Each part brings its own separator, so an empty one leaves no stray mark: "Rua A", "10" and
    // "Casa 2" give "Rua A, 10 - Casa 2", and without the number "Rua A - Casa 2".
    if (!principal.Numero.isEmpty())
        logradouro += QStringLiteral(", ") + principal.Numero;
    if (!principal.Complemento.isEmpty())
        logradouro += QStringLiteral(" - ") + principal.Complemento;
    definir("lblLogradouro", logradouro);
    definir("lblBairro", principal.Bairro);
    definir("lblCidade", principal.Municipio);
    // With both state fields empty the label is blanked; the plain concatenation would show " ()".
    // Filled, it reads like "Minas Gerais (MG)".
    definir("lblEstado", principal.Estado.isEmpty() && principal.UF.isEmpty()
                             ? QString()
                             : principal.Estado + QStringLiteral(" (") + principal.UF + u')');
}

} // namespace

TfrmUnificacaoPessoas::TfrmUnificacaoPessoas(QWidget *pai)
    : TF_Padrao(unifj_Titulo, pai)
{
    setObjectName(QStringLiteral("frmUnificacaoPessoas"));
    setWindowTitle(unifj_Titulo);
    resize(980, 640);
    // The check runs before the assistant and the pages are made, so a refusal has nothing half
    // built to deal with. Only EKoltErro is turned into EAbortado; other exceptions leave
    // unchanged.
    try {
        TAssistenteUnificacao::VerificarVersaoAdministracao();
    } catch (const EKoltErro &erro) {
        // The window is not built: told here as a warning, the opener then
        // stays quiet.
        Dialogos().Mensagem(QStringLiteral("Atenção"), erro.Mensagem(), IDialogos::TIcone::Aviso);
        throw EAbortado(erro.Mensagem());
    }

    // The page builders below bind their grids to this object's lists, so it has to exist before
    // they are called.
    FAssistente = new TAssistenteUnificacao(this);

    pnlDescricao = new QLabel(this);
    pnlDescricao->setObjectName(QStringLiteral("pnlDescricao"));
    pnlDescricao->setAutoFillBackground(true);
    pnlDescricao->setMargin(8);
    QFont fonte = pnlDescricao->font();
    fonte.setBold(true);
    fonte.setPointSizeF(fonte.pointSizeF() * 1.3);
    pnlDescricao->setFont(fonte);
    QPalette paleta = pnlDescricao->palette();
    paleta.setColor(QPalette::Window, QColor(225, 234, 246));
    pnlDescricao->setPalette(paleta);

    pgcPassos = new QStackedWidget(this);
    // The order of the pages is a contract with PassoMudou, which takes the step number minus one
    // as the page index.
    pgcPassos->addWidget(CriarPasso1());
    pgcPassos->addWidget(CriarPasso2());
    pgcPassos->addWidget(CriarPasso3());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlDescricao);
    layout->addWidget(pgcPassos, 1);

    // pbUnificacao is created by CriarPasso3, so the adapter cannot be built earlier. The
    // assistant receives a bare pointer while the window keeps ownership, so FProgresso has to
    // last as long as a unification can run.
    FProgresso = std::make_unique<TcxProgressControl>(pbUnificacao);
    FAssistente->SetProgresso(FProgresso.get());

    connect(FAssistente, &TAssistenteUnificacao::PassoMudou, this, &TfrmUnificacaoPessoas::PassoMudou);
    connect(FAssistente, &TAssistenteUnificacao::PrincipalMudou, this, &TfrmUnificacaoPessoas::PrincipalMudou);
    for (TConjuntoDados *lista : {&FAssistente->Resultados(), &FAssistente->Selecionadas(), &FAssistente->Unificacao(),
                                  &FAssistente->Removidas()}) {
        connect(lista, &QAbstractItemModel::modelReset, this, &TfrmUnificacaoPessoas::AtualizarBotoes);
        connect(lista, &QAbstractItemModel::rowsInserted, this, &TfrmUnificacaoPessoas::AtualizarBotoes);
    }
    // The assistant was created before its signals were connected, so both handlers are called
    // once by hand to show the initial step and principal.
    PassoMudou();
    PrincipalMudou();
}

// Defined in this source, where TcxProgressControl is a complete type, as the unique_ptr in
// FProgresso needs in order to delete it.
TfrmUnificacaoPessoas::~TfrmUnificacaoPessoas() = default;

// A grid over one of the wizard's lists. Only step 2 shows the
// "Principal" ticks; cells are never edited in place.
TGradeKolt *TfrmUnificacaoPessoas::CriarGrade(QWidget *pai, TConjuntoDados &lista, bool comPrincipal)
{
    auto *grade = new TGradeKolt(pai);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // The layouts of these lists are not kept.
    grade->setProperty("Tag", -1);
    grade->DefinirEstiloColuna(QStringLiteral("SELECIONADO"), TGradeKolt::TEstiloColuna::Marcacao);
    grade->setModel(&lista);
    // The column is looked up after setModel, once the grid has columns to search. A view does not
    // take ownership of a delegate, so the grid is made its parent to have it freed.
    grade->setItemDelegateForColumn(grade->IndiceColuna(QStringLiteral("ID_TP_ENTIDADE")), new TDelegadoSelecao(grade));
    const int principal = grade->IndiceColuna(QStringLiteral("SELECIONADO"));
    // moveSection works with visual positions, hence the conversion from the logical index. Only
    // the display order changes: the column keeps its logical index, so GradePasso2Clicada can
    // still find it by name.
    if (comPrincipal)
        grade->horizontalHeader()->moveSection(grade->horizontalHeader()->visualIndex(principal), 0);
    else
        grade->setColumnHidden(principal, true);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

QWidget *TfrmUnificacaoPessoas::CriarPasso1()
{
    auto *pagina = new QWidget;

    cbxCampoPesquisa = new QComboBox(pagina);
    cbxCampoPesquisa->addItems(TAssistenteUnificacao::CamposPesquisa());
    edtPesquisa = new QLineEdit(pagina);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    // Sends the box's key presses through eventFilter, which drops the characters that the chosen
    // field does not accept.
    edtPesquisa->installEventFilter(this);
    btnPasso1Pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pagina);
    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar por:"), pagina));
    pesquisa->addWidget(cbxCampoPesquisa);
    pesquisa->addWidget(edtPesquisa, 1);
    pesquisa->addWidget(btnPasso1Pesquisar);

    cbxPasso1Adicionar = unifj_Combo(pagina, QStringLiteral("Adicionar"));
    grdPasso1Pessoas = CriarGrade(pagina, FAssistente->Resultados(), false);
    btnPasso1Adicionar = new QPushButton(QStringLiteral("Adicionar"), pagina);
    lblPasso1Quantidade = new QLabel(pagina);
    auto *topoResultados = new QHBoxLayout;
    topoResultados->addWidget(cbxPasso1Adicionar);
    topoResultados->addWidget(unifj_Rotulo(pagina, QStringLiteral("Resultado da Pesquisa")));
    topoResultados->addStretch();
    topoResultados->addWidget(lblPasso1Quantidade);
    topoResultados->addWidget(btnPasso1Adicionar);

    cbxPasso1Remover = unifj_Combo(pagina, QStringLiteral("Remover"));
    grdPasso1Selecionadas = CriarGrade(pagina, FAssistente->Selecionadas(), false);
    btnPasso1Remover = new QPushButton(QStringLiteral("Remover"), pagina);
    auto *topoSelecionadas = new QHBoxLayout;
    topoSelecionadas->addWidget(cbxPasso1Remover);
    topoSelecionadas->addWidget(unifj_Rotulo(pagina, QStringLiteral("Pessoas Selecionadas para a Pré-Unificação")));
    topoSelecionadas->addStretch();
    topoSelecionadas->addWidget(btnPasso1Remover);

    btnPasso1Avancar = new QPushButton(QStringLiteral("Avançar ao Passo 2 >>"), pagina);
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), pagina);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch();
    rodape->addWidget(btnPasso1Avancar);
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(pesquisa);
    layout->addLayout(topoResultados);
    layout->addWidget(grdPasso1Pessoas, 1);
    layout->addLayout(topoSelecionadas);
    layout->addWidget(grdPasso1Selecionadas, 1);
    layout->addLayout(rodape);

    connect(cbxCampoPesquisa, &QComboBox::currentIndexChanged, this, &TfrmUnificacaoPessoas::CampoPesquisaMudou);
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmUnificacaoPessoas::AtualizarBotoes);
    // Enter reaches the search handler even while the button is disabled, so the handler tests for
    // empty text itself.
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TfrmUnificacaoPessoas::btnPasso1PesquisarClick);
    connect(btnPasso1Pesquisar, &QPushButton::clicked, this, &TfrmUnificacaoPessoas::btnPasso1PesquisarClick);
    connect(btnPasso1Adicionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->Adicionar(LinhaAtual(grdPasso1Pessoas)); },
                                  unifj_Tramitacao, IDialogos::TIcone::Aviso); });
    connect(grdPasso1Pessoas, &QAbstractItemView::doubleClicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->Adicionar(LinhaAtual(grdPasso1Pessoas)); },
                                  unifj_Tramitacao, IDialogos::TIcone::Aviso); });
    connect(btnPasso1Remover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->Remover(LinhaAtual(grdPasso1Selecionadas)); },
                                  unifj_Atencao, IDialogos::TIcone::Aviso); });
    // activated answers to the clerk's choice and not to setCurrentIndex, so going back to item 0
    // does not run the handler again. It also fires when the item already shown is picked, which
    // is why item 1 is tested.
    connect(cbxPasso1Adicionar, &QComboBox::activated, this, [this](int item) {
        if (item == 1)
            ExecutarAcao(this, [this] { FAssistente->AdicionarTodos(); }, unifj_Tramitacao, IDialogos::TIcone::Aviso);
        cbxPasso1Adicionar->setCurrentIndex(0);
    });
    connect(cbxPasso1Remover, &QComboBox::activated, this, [this](int item) {
        if (item == 1)
            ExecutarAcao(this, [this] { FAssistente->RemoverTodos(); }, unifj_Atencao, IDialogos::TIcone::Aviso);
        cbxPasso1Remover->setCurrentIndex(0);
    });
    connect(btnPasso1Avancar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { AvancarPasso2(); }, QStringLiteral("Avançar"), IDialogos::TIcone::Aviso); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // This runs while only page 1 exists, and it ends in AtualizarBotoes. That method may
    // therefore touch only controls of this page; using one from page 2 or 3 there would reach a
    // widget not created yet.
    CampoPesquisaMudou();
    return pagina;
}

QGroupBox *TfrmUnificacaoPessoas::CriarCaixaPrincipal(QWidget *pai)
{
    auto *caixa = new QGroupBox(QStringLiteral("Cadastro Principal"), pai);
    auto *formulario = new QFormLayout(caixa);
    // The names given here are the keys by which unifj_MostrarPrincipal finds the labels; a new
    // line in the box needs an entry in both places.
    const auto campo = [caixa, formulario](const char *nome, const QString &rotulo) {
        auto *valor = new QLabel(caixa);
        valor->setObjectName(QString::fromLatin1(nome));
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        formulario->addRow(rotulo, valor);
    };
    campo("lblNome", QStringLiteral("Nome / Razão Social:"));
    campo("lblTipo", QStringLiteral("Tipo:"));
    campo("lblDocumento", QStringLiteral("Documento:"));
    campo("lblLogradouro", QStringLiteral("Logradouro:"));
    campo("lblBairro", QStringLiteral("Bairro:"));
    campo("lblCidade", QStringLiteral("Cidade:"));
    campo("lblEstado", QStringLiteral("Estado:"));
    return caixa;
}

QWidget *TfrmUnificacaoPessoas::CriarPasso2()
{
    auto *pagina = new QWidget;
    gbPrincipal2 = CriarCaixaPrincipal(pagina);

    // The grid shows the same list as the lower grid of step 1, so people added or removed in one
    // step appear in the other without being copied.
    grdPasso2Pessoas = CriarGrade(pagina, FAssistente->Selecionadas(), true);

    auto *legenda = new QGroupBox(QStringLiteral("Legenda"), pagina);
    auto *itens = new QVBoxLayout(legenda);
    const QList<QPair<int, QString>> significados = {
        {TAssistenteUnificacao::MarcaPrincipal, QStringLiteral("Pessoa Principal da Unificação")},
        {2, QStringLiteral("Pessoa Física")},
        {1, QStringLiteral("Pessoa Jurídica")},
        {3, QStringLiteral("Código Especial")},
        {0, QStringLiteral("Migração")},
        {-1, QStringLiteral("Incompatível com a Unificação")},
    };
    for (const auto &[valor, texto] : significados) {
        auto *linha = new QHBoxLayout;
        auto *figura = new QLabel(legenda);
        // The legend draws its pictures with the function that the grid's delegate uses, so a
        // change of colour or letter reaches both. The -1 stands for every negative value.
        figura->setPixmap(unifj_Icone(valor).pixmap(16, 16));
        linha->addWidget(figura);
        linha->addWidget(new QLabel(texto, legenda), 1);
        itens->addLayout(linha);
    }
    itens->addStretch();

    auto *topo = new QHBoxLayout;
    topo->addWidget(gbPrincipal2, 1);
    topo->addWidget(legenda);

    btnPasso2Adicionar = new QPushButton(QStringLiteral("Adicionar Pessoa"), pagina);
    btnPasso2Remover = new QPushButton(QStringLiteral("Remover Pessoa"), pagina);
    btnPasso2Voltar = new QPushButton(QStringLiteral("<< Voltar ao Passo 1"), pagina);
    btnPasso2Avancar = new QPushButton(QStringLiteral("Avançar ao Passo 3 >>"), pagina);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(topo);
    layout->addWidget(unifj_Rotulo(pagina, QStringLiteral("Pessoas Selecionadas para a Unificação")));
    layout->addWidget(grdPasso2Pessoas, 1);
    layout->addLayout(unifj_Centro({btnPasso2Adicionar, btnPasso2Remover}));
    layout->addLayout(unifj_Centro({btnPasso2Voltar, btnPasso2Avancar}));

    connect(grdPasso2Pessoas, &QAbstractItemView::clicked, this, &TfrmUnificacaoPessoas::GradePasso2Clicada);
    connect(btnPasso2Adicionar, &QPushButton::clicked, this, &TfrmUnificacaoPessoas::btnPasso2AdicionarClick);
    connect(btnPasso2Remover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { RemoverPessoa(LinhaAtual(grdPasso2Pessoas)); }, unifj_Atencao,
                                  IDialogos::TIcone::Aviso); });
    connect(btnPasso2Voltar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->VoltarPasso1(); }, unifj_Titulo); });
    // Goes straight to the assistant, unlike the button of step 1, which first passes through this
    // window's own AvancarPasso2 and its question.
    connect(btnPasso2Avancar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->AvancarPasso3(); }, unifj_Titulo, IDialogos::TIcone::Aviso); });
    return pagina;
}

QWidget *TfrmUnificacaoPessoas::CriarPasso3()
{
    auto *pagina = new QWidget;
    gbPrincipal3 = CriarCaixaPrincipal(pagina);

    cbxPasso3Remover = unifj_Combo(pagina, QStringLiteral("Remover"));
    grdPasso3Unificacao = CriarGrade(pagina, FAssistente->Unificacao(), false);
    btnPasso3Remover = new QPushButton(QStringLiteral("Remover"), pagina);
    auto *topoUnificacao = new QHBoxLayout;
    topoUnificacao->addWidget(cbxPasso3Remover);
    topoUnificacao->addWidget(
        unifj_Rotulo(pagina, QStringLiteral("Pessoas Selecionadas para a Unificação com o Cadastro Principal")));
    topoUnificacao->addStretch();
    topoUnificacao->addWidget(btnPasso3Remover);

    cbxPasso3Adicionar = unifj_Combo(pagina, QStringLiteral("Adicionar"));
    grdPasso3Removidas = CriarGrade(pagina, FAssistente->Removidas(), false);
    btnPasso3Adicionar = new QPushButton(QStringLiteral("Adicionar"), pagina);
    auto *topoRemovidas = new QHBoxLayout;
    topoRemovidas->addWidget(cbxPasso3Adicionar);
    topoRemovidas->addWidget(unifj_Rotulo(
        pagina, QStringLiteral("Pessoas Removidas / Disponíveis para a Unificação com o Cadastro Principal")));
    topoRemovidas->addStretch();
    topoRemovidas->addWidget(btnPasso3Adicionar);

    btnPasso3Voltar = new QPushButton(QStringLiteral("<< Voltar ao Passo 2"), pagina);
    btnPasso3Confirmar = new QPushButton(QStringLiteral("Confirmar Unificação"), pagina);
    btnPasso3Fechar = new QPushButton(QStringLiteral("Cancelar / Fechar"), pagina);
    // The bar is created hidden and with an empty format, so it shows no text of its own until
    // something sets one.
    pbUnificacao = new QProgressBar(pagina);
    pbUnificacao->setTextVisible(true);
    pbUnificacao->setValue(0);
    pbUnificacao->setFormat(QString());
    pbUnificacao->hide();

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnPasso3Voltar);
    rodape->addStretch();
    rodape->addWidget(btnPasso3Confirmar);
    rodape->addStretch();
    rodape->addWidget(btnPasso3Fechar);

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(gbPrincipal3);
    layout->addLayout(topoUnificacao);
    layout->addWidget(grdPasso3Unificacao, 1);
    layout->addLayout(topoRemovidas);
    layout->addWidget(grdPasso3Removidas, 1);
    layout->addWidget(pbUnificacao);
    layout->addLayout(rodape);

    // The roles are reversed from step 1: here the upper grid is the one people are removed from,
    // and the lower one is where they are added back from. Each button has to send the row of its
    // own grid, since the row numbers belong to different lists.
    connect(btnPasso3Remover, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->RemoverUnificacao(LinhaAtual(grdPasso3Unificacao)); },
                                  unifj_Tramitacao, IDialogos::TIcone::Aviso); });
    connect(btnPasso3Adicionar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->AdicionarUnificacao(LinhaAtual(grdPasso3Removidas)); },
                                  unifj_Tramitacao, IDialogos::TIcone::Aviso); });
    connect(cbxPasso3Remover, &QComboBox::activated, this, [this](int item) {
        if (item == 1)
            ExecutarAcao(this, [this] { FAssistente->RemoverUnificacaoTodos(); }, unifj_Tramitacao,
                         IDialogos::TIcone::Aviso);
        cbxPasso3Remover->setCurrentIndex(0);
    });
    connect(cbxPasso3Adicionar, &QComboBox::activated, this, [this](int item) {
        if (item == 1)
            ExecutarAcao(this, [this] { FAssistente->AdicionarUnificacaoTodos(); }, unifj_Tramitacao,
                         IDialogos::TIcone::Aviso);
        cbxPasso3Adicionar->setCurrentIndex(0);
    });
    connect(btnPasso3Voltar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { FAssistente->VoltarPasso2(); }, unifj_Titulo); });
    connect(btnPasso3Confirmar, &QPushButton::clicked, this, [this] {
        // The bar shows only while the unification runs.
        pbUnificacao->show();
        ExecutarAcao(this, [this] { ConfirmarUnificacao(); }, unifj_Titulo, IDialogos::TIcone::Aviso);
        pbUnificacao->hide();
    });
    connect(btnPasso3Fechar, &QPushButton::clicked, this, &QWidget::close);
    return pagina;
}

void TfrmUnificacaoPessoas::FormShow()
{
    TF_Padrao::FormShow();
    // Only the first step has the search box on view, so the focus is left alone in the others.
    if (FAssistente->Passo() == TAssistenteUnificacao::TPasso::Selecao)
        edtPesquisa->setFocus();
}

// Only what the chosen field takes reaches the search box; Enter searches.
bool TfrmUnificacaoPessoas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtPesquisa && evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const QString texto = tecla->text();
        // Only single printable characters are tested. Keys such as Backspace, Enter and the
        // arrows produce no printable text and go on to the edit; returning true swallows the
        // refused ones.
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            const auto campo = static_cast<TAssistenteUnificacao::TCampoPesquisa>(cbxCampoPesquisa->currentIndex());
            if (!TAssistenteUnificacao::CaractereAceito(campo, texto.at(0)))
                return true;
        }
    }
    return TF_Padrao::eventFilter(objeto, evento);
}

void TfrmUnificacaoPessoas::CampoPesquisaMudou()
{
    // The combo's index is cast directly to the enumeration, so CamposPesquisa has to list its
    // texts in the order of TCampoPesquisa.
    const auto campo = static_cast<TAssistenteUnificacao::TCampoPesquisa>(cbxCampoPesquisa->currentIndex());
    // Changing to the name field keeps what was typed. Changing to another field clears it,
    // because the old text may hold characters that the new field refuses and eventFilter tests
    // only new key presses.
    if (campo != TAssistenteUnificacao::TCampoPesquisa::Nome)
        edtPesquisa->clear();
    const int tamanho = TAssistenteUnificacao::TamanhoMaximo(campo);
    // A size of 0 or less means that the field sets no limit, and QLineEdit's usual maximum of
    // 32767 is restored. Without this, the limit of the field chosen before would remain.
    edtPesquisa->setMaxLength(tamanho > 0 ? tamanho : 32767);
    AtualizarBotoes();
}

void TfrmUnificacaoPessoas::btnPasso1PesquisarClick()
{
    if (edtPesquisa->text().isEmpty())
        return;
    const auto campo = static_cast<TAssistenteUnificacao::TCampoPesquisa>(cbxCampoPesquisa->currentIndex());
    ExecutarAcao(this, [this, campo] {
        if (!FAssistente->Pesquisar(campo, edtPesquisa->text()))
            Dialogos().Mensagem(QStringLiteral("Pesquisar"), QStringLiteral("Nenhuma Pessoa foi Encontrada com o Filtro Efetuado"),
                                IDialogos::TIcone::Informacao);
    }, unifj_Titulo);
}

void TfrmUnificacaoPessoas::AvancarPasso2()
{
    // Only a list of exactly one person raises the question. An empty list goes on to the
    // assistant's own AvancarPasso2 without it.
    if (FAssistente->Selecionadas().Quantidade() == 1
        && !Dialogos().Pergunta(QStringLiteral("Avançar"),
                                QStringLiteral("Apenas uma pessoa foi selecionada nesse passo:\r\n\r\nDeseja continuar e "
                                               "adicionar mais pessoas manualmente no próximo passo?")))
        return;
    FAssistente->AvancarPasso2();
}

void TfrmUnificacaoPessoas::RemoverPessoa(int linha)
{
    const QString nome = FAssistente->PessoaARemover(linha);
    // A null name means that there is nobody to remove, and no question is asked. The test is
    // isNull and not isEmpty, so a person whose name is empty but not null can still be removed.
    if (nome.isNull()
        || !Dialogos().Pergunta(QStringLiteral("Remoção de Pessoas"),
                                QStringLiteral("Deseja realmete excluir a pessoa selecionada?\r\n") + nome))
        return;
    FAssistente->RemoverPessoa(linha);
}

void TfrmUnificacaoPessoas::ConfirmarUnificacao()
{
    // Runs ahead of the question, so if it throws, the clerk is not asked to confirm something
    // already refused.
    FAssistente->VerificarUnificacao();
    if (!Dialogos().Pergunta(QStringLiteral("Unificação de Pessoas"),
                             QStringLiteral("Confirma a unificação dos contribuintes?\rObs: O Processo de unificação é "
                                            "irreversível, não podendo ser desfeito após finalização.")))
        return;
    try {
        FAssistente->ConfirmarUnificacao();
    } catch (const EKoltErro &) {
        // The engine's errors are read before the refusal is shown.
        if (!FAssistente->LogErros().isEmpty())
            Dialogos().VisualizarTexto(QStringLiteral("Log de Erros da Unificação de Pessoas"), FAssistente->LogErros());
        // Rethrows the same exception so that the ExecutarAcao around this call receives the
        // failure, and the success message below is skipped.
        throw;
    }
    Dialogos().Mensagem(QStringLiteral("Unificação Concluída"), QStringLiteral("Unificação Concluída com Sucesso"),
                        IDialogos::TIcone::Informacao);
}

void TfrmUnificacaoPessoas::btnPasso2AdicionarClick()
{
    ExecutarAcao(this, [this] {
        // A selector registered in the factory takes the place of the standard person window.
        // Whichever one ran, its answer goes to AdicionarPessoa as it came.
        const TDadosPessoa pessoa =
            TFabrica<ISeletorPessoaUnificacao>::Registrada()
                ? TFabrica<ISeletorPessoaUnificacao>::Criar()->Executar(this)
                : TfrmCadPessoaContribuinte::Selecionar(QString(), aPesqTodos, QString(), true, true, false, this);
        FAssistente->AdicionarPessoa(pessoa);
    }, QStringLiteral("Pessoa Inválida"), IDialogos::TIcone::Aviso);
}

void TfrmUnificacaoPessoas::GradePasso2Clicada(const QModelIndex &indice)
{
    // The grid reports clicks on every cell, but only those on the tick column choose a principal;
    // the others merely select the row.
    if (grdPasso2Pessoas->NomeColuna(indice.column()) != QStringLiteral("SELECIONADO"))
        return;
    // The clicked index belongs to the view, so it is converted to the row of the source list,
    // which is what the assistant's methods are given.
    const int linha = grdPasso2Pessoas->IndiceOrigem(indice).row();
    ExecutarAcao(this, [this, linha] {
        // The question comes up only when the tick would replace a principal already chosen.
        // Answering no returns before MarcarPrincipal, so the present one stays.
        if (FAssistente->MarcacaoTrocaPrincipal(linha)
            && !Dialogos().Pergunta(QStringLiteral("Alterar Pessoa Principal"),
                                    QStringLiteral("Já existe uma pessoa definida como principal!\r\n\r\nDeseja alterar a "
                                                   "pessoa principal?")))
            return;
        FAssistente->MarcarPrincipal(linha);
    }, QStringLiteral("Seleção Inválida"), IDialogos::TIcone::Aviso);
}

int TfrmUnificacaoPessoas::LinhaAtual(TGradeKolt *grade)
{
    // The result is a row of the source list, not of the view. It can be -1 when neither the grid
    // nor the list has a current row, and callers pass that on to the assistant unchecked.
    const int linha = grade->LinhaAtualOrigem();
    if (linha >= 0)
        return linha;
    // No row chosen yet: the list's current row.
    if (auto *lista = qobject_cast<TConjuntoDados *>(grade->ModeloOrigem()))
        return lista->Linha();
    return -1;
}

void TfrmUnificacaoPessoas::PassoMudou()
{
    const TAssistenteUnificacao::TPasso passo = FAssistente->Passo();
    pnlDescricao->setText(TAssistenteUnificacao::DescricaoPasso(passo));
    // Steps are numbered from 1 and pages from 0, so step 1 shows page 0 and step 3 shows page 2.
    pgcPassos->setCurrentIndex(static_cast<int>(passo) - 1);
    if (passo == TAssistenteUnificacao::TPasso::Selecao)
        edtPesquisa->setFocus();
    AtualizarBotoes();
}

void TfrmUnificacaoPessoas::PrincipalMudou()
{
    // Both boxes are filled whichever step is showing, so turning the page needs no refresh of its
    // own.
    unifj_MostrarPrincipal(gbPrincipal2, FAssistente->Principal());
    unifj_MostrarPrincipal(gbPrincipal3, FAssistente->Principal());
}

void TfrmUnificacaoPessoas::AtualizarBotoes()
{
    if (!FAssistente)
        return;
    // The button follows the same test as btnPasso1PesquisarClick: the text is not trimmed, so a
    // single space counts as something to search for.
    btnPasso1Pesquisar->setEnabled(!edtPesquisa->text().isEmpty());
    const int resultados = FAssistente->Resultados().Quantidade();
    btnPasso1Adicionar->setEnabled(resultados > 0);
    cbxPasso1Adicionar->setEnabled(resultados > 0);
    lblPasso1Quantidade->setText(QStringLiteral("Quantidade de Pessoas: ") + QString::number(resultados));
}
