/*
 * Shows the block list with a person grid on one tab and the current person's history on the
 * other, and runs the actions that change a block. An action that works on a listed person takes
 * it from the current row of FPessoas, asks the clerk, writes through TListaBloqueio and reopens
 * the list at the same person. Botoes then derives the enabled buttons from the tab shown and that
 * row's ST_BLOQUEIO. The history is not kept loaded: it is read when its tab is entered, for the
 * person current at that moment.
 */
#include "frmListaBloqueioExecucao.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "ListaBloqueio.h"
#include "PegarPessoa.h"
#include "SincronizaGrade.h"
#include "frmPadraoSelecao.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These positions follow the order of the addTab calls in the constructor; reordering the tabs
// means changing them too.
constexpr int flbloq_PaginaPessoas = 0;
constexpr int flbloq_PaginaHistorico = 1;

const QString flbloq_Explicacao = QStringLiteral(
    "As inscrições cujas pessoas (sejam devedoras, proprietárias, compromissárias, etc) estejam bloqueadas para:\n\n"
    "Geração de carnês: Não terão carnê gerado (depende de configuração de fórmula de cálculo do carnê em questão)\n\n"
    "Inscrição em dívida: Não serão inscritas em Dívida Ativa (a dívida não será gerada e a inscrição constará em log)\n\n"
    "Ajuizamento: Não serão ajuizadas e constarão na crítica de partes do processo como bloqueadas");

// Makes a read-only, single-row grid over a data set that the window owns; setModel does not take
// ownership. Synchronising comes after setModel, because that call gives the view a new selection
// model.
TGradeKolt *flbloq_Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(true);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

} // namespace

TfrmListaBloqueioExecucao::TfrmListaBloqueioExecucao(QWidget *pai) : TF_Padrao(QStringLiteral("Lista de Bloqueio"), pai)
{
    setObjectName(QStringLiteral("frmListaBloqueioExecucao"));
    FPessoas.DefinirConexao(AliasPadrao);
    FPessoas.DefinirSQL(TListaBloqueio::SQLPessoas);
    FPessoas.AdicionarCampo(NovoCampo(QStringLiteral("ID_PESSOA"), QMetaType::Int, QStringLiteral("ID Pessoa"), true, 0, 10));
    FPessoas.AdicionarCampo(NovoCampo(QStringLiteral("NOME_RAZAO"), QMetaType::QString, QStringLiteral("Pessoa"), true, 100, 40));
    TCampo situacao = NovoCampo(QStringLiteral("ST_BLOQUEIO"), QMetaType::Int, QStringLiteral("Situação"), true, 0, 14);
    // Changes just the text displayed. Valor still returns the number, which is what Botoes
    // compares with 0 and 1.
    situacao.TextoExibicao = [](const QVariant &valor) { return TListaBloqueio::TextoSituacao(valor.toInt()); };
    FPessoas.AdicionarCampo(situacao);
    TCampo opcoes = NovoCampo(QStringLiteral("TP_BLOQUEIO"), QMetaType::Int, QStringLiteral("Opções Bloqueadas"), true, 0, 40);
    opcoes.TextoExibicao = [](const QVariant &valor) { return TListaBloqueio::TextoOpcoes(valor.toInt()); };
    FPessoas.AdicionarCampo(opcoes);
    FPessoas.AdicionarCampo(NovoCampo(QStringLiteral("ID_LISTA_BLOQUEIO"), QMetaType::Int, QStringLiteral("Registro"), false));

    FHistorico.DefinirConexao(AliasPadrao);
    FHistorico.DefinirSQL(TListaBloqueio::SQLHistorico);
    FHistorico.AdicionarCampo(NovoCampo(QStringLiteral("NOME_COMPLETO"), QMetaType::QString, QStringLiteral("Usuário"), true, 0, 30));
    FHistorico.AdicionarCampo(NovoCampo(QStringLiteral("DT_BLOQUEIO"), QMetaType::QDateTime, QStringLiteral("Data"), true, 0, 18));
    TCampo acao = NovoCampo(QStringLiteral("ST_BLOQUEIO"), QMetaType::Int, QStringLiteral("Ação"), true, 0, 12);
    // The same column is worded differently in the two lists: here as the action that was taken,
    // among the persons as the present situation.
    acao.TextoExibicao = [](const QVariant &valor) { return TListaBloqueio::TextoAcao(valor.toInt()); };
    FHistorico.AdicionarCampo(acao);
    FHistorico.AdicionarCampo(NovoCampo(QStringLiteral("DS_MOTIVO"), QMetaType::QString, QStringLiteral("Motivo"), true, 255, 40));
    FHistorico.AdicionarCampo(NovoCampo(QStringLiteral("ID_LISTA_BLOQUEIO"), QMetaType::Int, QStringLiteral("Registro"), false));

    pgcLista = new QTabWidget(this);
    pgcLista->setObjectName(QStringLiteral("pgcLista"));
    pgcLista->addTab(CriarPaginaPessoas(), QStringLiteral("&Pessoas"));
    pgcLista->addTab(CriarPaginaHistorico(), QStringLiteral("&Histórico"));

    btnBloquear = new QPushButton(QStringLiteral("&Bloquear"), this);
    btnBloquear->setObjectName(QStringLiteral("btnBloquear"));
    mnBloquear = new QMenu(btnBloquear);
    acNovaPessoa = mnBloquear->addAction(QStringLiteral("Nova Pessoa"));
    acPessoaSelecionada = mnBloquear->addAction(QStringLiteral("Pessoa Selecionada"));
    // With a menu attached, pressing the button opens the menu, so the two menu actions are
    // connected below and the button's own click is not.
    btnBloquear->setMenu(mnBloquear);
    btnDesbloquear = new QPushButton(QStringLiteral("&Desbloquear"), this);
    btnDesbloquear->setObjectName(QStringLiteral("btnDesbloquear"));
    btnOpcoes = new QPushButton(QStringLiteral("&Opções"), this);
    btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    ImgBotao(btnImprimir, 32);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto *btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    ImgBotao(btnFechar, 24);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *botao : {btnBloquear, btnDesbloquear, btnOpcoes, btnImprimir})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcLista, 1);
    layout->addLayout(botoes);

    connect(acNovaPessoa, &QAction::triggered, this, &TfrmListaBloqueioExecucao::BloquearNovaPessoa);
    connect(acPessoaSelecionada, &QAction::triggered, this, &TfrmListaBloqueioExecucao::BloquearSelecionada);
    connect(btnDesbloquear, &QPushButton::clicked, this, &TfrmListaBloqueioExecucao::Desbloquear);
    connect(btnOpcoes, &QPushButton::clicked, this, &TfrmListaBloqueioExecucao::AlterarOpcoes);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmListaBloqueioExecucao::Imprimir);
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
    // Connected after the tabs and the buttons exist. The first addTab emits currentChanged, and
    // PaginaMudou ends in Botoes, which would then use button pointers that are still null.
    connect(pgcLista, &QTabWidget::currentChanged, this, &TfrmListaBloqueioExecucao::PaginaMudou);
    // Moving to another person can change which actions apply, so the buttons follow the row.
    connect(&FPessoas, &TConjuntoDados::RegistroMudou, this, [this] { Botoes(); });
    resize(820, 520);
}

TfrmListaBloqueioExecucao::~TfrmListaBloqueioExecucao() = default;

// The page is created without a parent; addTab takes it over. The height limit on the explanation
// leaves the remaining space to the grid.
QWidget *TfrmListaBloqueioExecucao::CriarPaginaPessoas()
{
    auto *pagina = new QWidget;
    memExplicacao = new QPlainTextEdit(flbloq_Explicacao, pagina);
    memExplicacao->setObjectName(QStringLiteral("memExplicacao"));
    memExplicacao->setReadOnly(true);
    memExplicacao->setMaximumHeight(120);
    grdPessoas = flbloq_Grade(pagina, "grdPessoas", FPessoas);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(memExplicacao);
    layout->addWidget(grdPessoas, 1);
    return pagina;
}

QWidget *TfrmListaBloqueioExecucao::CriarPaginaHistorico()
{
    auto *pagina = new QWidget;
    grdHistorico = flbloq_Grade(pagina, "grdHistorico", FHistorico);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(grdHistorico, 1);
    return pagina;
}

// AbrirPessoas tries to return to the person it stood on, so Primeiro is called afterwards to
// start each showing at the top.
void TfrmListaBloqueioExecucao::FormShow()
{
    TF_Padrao::FormShow();
    ExecutarAcao(this, [this] {
        AbrirPessoas();
        FPessoas.Primeiro();
    });
    Botoes();
}

// The current person's number, or 0 when the set is closed, empty or on no row. Callers treat 0 as
// nobody and stop, so they need no checks of their own on the data set.
int TfrmListaBloqueioExecucao::PessoaAtual() const
{
    if (!FPessoas.Ativo() || FPessoas.Quantidade() == 0 || FPessoas.Linha() < 0)
        return 0;
    return FPessoas.Valor(QStringLiteral("ID_PESSOA")).toInt();
}

// Reads the persons again, standing on the same person when he is still listed.
void TfrmListaBloqueioExecucao::AbrirPessoas()
{
    // Has to be read before closing: on a closed set PessoaAtual returns 0 and the position would
    // be lost.
    const int atual = PessoaAtual();
    FPessoas.Fechar();
    FPessoas.Abrir();
    if (atual > 0)
        FPessoas.Localizar(QStringLiteral("ID_PESSOA"), atual);
}

void TfrmListaBloqueioExecucao::AbrirHistorico()
{
    FHistorico.Fechar();
    // The parameter is set between closing and opening so that the query runs for the person
    // current now.
    FHistorico.DefinirParametro(QStringLiteral("PESSOA"), PessoaAtual());
    FHistorico.Abrir();
    // The band above the columns names the person the rows belong to: number 57 gives "Pessoa: 57
    // - " and the trimmed name. The name is inserted after the number, so a "%1" in it stays as it
    // is.
    grdHistorico->DefinirBandas({{QStringLiteral("Pessoa: %1 - %2")
                                      .arg(PessoaAtual())
                                      .arg(FPessoas.Valor(QStringLiteral("NOME_RAZAO")).toString().trimmed()),
                                  {QStringLiteral("NOME_COMPLETO"), QStringLiteral("DT_BLOQUEIO"),
                                   QStringLiteral("ST_BLOQUEIO"), QStringLiteral("DS_MOTIVO")}}});
}

// The history opens only with a current person.
void TfrmListaBloqueioExecucao::PaginaMudou(int pagina)
{
    if (pagina == flbloq_PaginaHistorico) {
        if (PessoaAtual() <= 0) {
            // Going back to the first tab would emit currentChanged and enter this method again.
            // The blocker lasts until the end of this branch, and Botoes below still runs once for
            // the tab finally shown.
            const QSignalBlocker quieto(pgcLista);
            pgcLista->setCurrentIndex(flbloq_PaginaPessoas);
        } else {
            ExecutarAcao(this, [this] { AbrirHistorico(); });
        }
    }
    Botoes();
}

void TfrmListaBloqueioExecucao::Botoes()
{
    // State 0 is a standing block and 1 a lifted one; -1 stands for no person and matches neither.
    // On the person tab, state 0 enables unblocking and the options, while state 1 enables "Pessoa
    // Selecionada". On the history tab, blocking and unblocking are off, but the options button
    // depends on the person alone.
    const bool pessoas = pgcLista->currentIndex() == flbloq_PaginaPessoas;
    const bool tem = PessoaAtual() > 0;
    const int estado = tem ? FPessoas.Valor(QStringLiteral("ST_BLOQUEIO")).toInt() : -1;
    btnBloquear->setEnabled(pessoas);
    acPessoaSelecionada->setEnabled(tem && estado == 1);
    btnDesbloquear->setEnabled(pessoas && tem && estado == 0);
    btnOpcoes->setEnabled(tem && estado == 0);
}

// A closed dialog and an empty text both come back as an empty string. The reason is optional, so
// closing this question does not stop the action that asked it.
QString TfrmListaBloqueioExecucao::Motivo(const QString &pergunta) const
{
    QString motivo;
    if (!Dialogos().EntrarTexto(QStringLiteral("Motivo"), pergunta, motivo))
        return QString();
    return motivo;
}

int TfrmListaBloqueioExecucao::OpcoesEscolhidas() const
{
    // When the hook is set it replaces the dialog completely, and its result is returned
    // unchanged.
    if (EscolherOpcoes)
        return EscolherOpcoes();
    // The choices are put into a temporary in-memory set because the selection window works on a
    // data set. Its fields are declared before CriarDados, and each choice is added and posted as
    // a row of its own.
    TConjuntoDados opcoes;
    opcoes.AdicionarCampo(NovoCampo(QStringLiteral("TP_BLOQUEIO"), QMetaType::Int, QStringLiteral("Código"), false));
    opcoes.AdicionarCampo(NovoCampo(QStringLiteral("DS_BLOQUEIO"), QMetaType::QString, QStringLiteral("Opção"), true, 60, 50));
    opcoes.CriarDados();
    for (const auto &[valor, texto] : TListaBloqueio::Opcoes()) {
        opcoes.Adicionar();
        opcoes.DefinirValor(QStringLiteral("TP_BLOQUEIO"), valor);
        opcoes.DefinirValor(QStringLiteral("DS_BLOQUEIO"), texto);
        opcoes.Gravar();
    }
    opcoes.Primeiro();
    if (!TfrmPadraoSelecao::SelecionarRegistro(QStringLiteral("Seleção de Opção"), QStringLiteral("TP_BLOQUEIO"), opcoes))
        return 0;
    // Read from the row the set stands on after the selection. The callers take 0 or less as no
    // choice.
    return opcoes.Valor(QStringLiteral("TP_BLOQUEIO")).toInt();
}

// A closed purpose choice writes nothing: a block of no purpose would list
// the person as blocked while blocking nothing.
void TfrmListaBloqueioExecucao::BloquearNovaPessoa()
{
    // Person, reason and purposes are gathered in that order and nothing is written before the
    // last answer. The early returns leave just the lambda, so Botoes below still runs after them.
    ExecutarAcao(this, [this] {
        int pessoa = 0;
        if (EscolherPessoa) {
            pessoa = EscolherPessoa();
        } else {
            TPegarPessoa pegar;
            pegar.SetTitulo(QStringLiteral("Bloquear Pessoa"));
            if (pegar.Executar())
                pessoa = pegar.Codigo();
        }
        if (pessoa <= 0)
            return;
        const QString motivo = Motivo(QStringLiteral("Informe o motivo do bloqueio (opcional)"));
        const int opcoes = OpcoesEscolhidas();
        if (opcoes <= 0)
            return;
        TListaBloqueio::Bloquear(pessoa, opcoes, motivo);
        AbrirPessoas();
        // AbrirPessoas goes back to the person who was current before, so a second search moves
        // the list to the one just blocked.
        FPessoas.Localizar(QStringLiteral("ID_PESSOA"), pessoa);
    });
    Botoes();
}

void TfrmListaBloqueioExecucao::BloquearSelecionada()
{
    ExecutarAcao(this, [this] {
        // Taken once at the start, so the question, the write and the reread concern the same
        // person.
        const int pessoa = PessoaAtual();
        if (pessoa <= 0 ||
            !Dialogos().Pergunta(QStringLiteral("Bloquear Pessoa"), QStringLiteral("Deseja realmente bloquear a pessoa selecionada?")))
            return;
        // No purposes are asked or passed here, unlike for a new person. The reason is asked while
        // the argument is evaluated: after the confirmation and before the write.
        TListaBloqueio::BloquearNovamente(pessoa, Motivo(QStringLiteral("Informe o motivo do bloqueio (opcional)")));
        AbrirPessoas();
    });
    Botoes();
}

void TfrmListaBloqueioExecucao::Desbloquear()
{
    ExecutarAcao(this, [this] {
        const int pessoa = PessoaAtual();
        if (pessoa <= 0 ||
            !Dialogos().Pergunta(QStringLiteral("Desbloquear Pessoa"),
                                 QStringLiteral("Deseja realmente desbloquear a pessoa selecionada?")))
            return;
        // As with blocking, the reason is asked after the confirmation, and closing that question
        // still unblocks, with an empty reason.
        TListaBloqueio::Desbloquear(pessoa, Motivo(QStringLiteral("Informe o motivo do desbloqueio (opcional)")));
        AbrirPessoas();
    });
    Botoes();
}

void TfrmListaBloqueioExecucao::AlterarOpcoes()
{
    ExecutarAcao(this, [this] {
        const int pessoa = PessoaAtual();
        if (pessoa <= 0 ||
            !Dialogos().Pergunta(QStringLiteral("Modificar Opções de Bloqueio"),
                                 QStringLiteral("Deseja realmente modificar as opções de bloqueio da pessoa selecionada?")))
            return;
        const int opcoes = OpcoesEscolhidas();
        // The purposes are tested first, so a closed choice writes nothing. The list is read again
        // just when AlterarOpcoes returns true.
        if (opcoes > 0 && TListaBloqueio::AlterarOpcoes(pessoa, opcoes))
            AbrirPessoas();
    });
    Botoes();
}

void TfrmListaBloqueioExecucao::Imprimir()
{
    ExecutarAcao(this, [this] {
        // Prints the grid of the tab shown. For the history these are the rows loaded when the tab
        // was entered.
        if (pgcLista->currentIndex() == flbloq_PaginaHistorico)
            PrintGrid(*grdHistorico, QStringLiteral("Histórico de bloqueio de pessoa"), QString(), true, 30000);
        else
            PrintGrid(*grdPessoas, QStringLiteral("Lista de Pessoas bloqueadas"), QString(), true, 30000);
    });
}

#include "moc_frmListaBloqueioExecucao.cpp"
