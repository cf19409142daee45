/*
 * Runs the two-page window that gives a book to debts still lacking one. The first page loads a
 * module's debt years and lets a book be picked per year; Avancar validates those choices and
 * opens the second page, where Listar queries the debts and Inscrever hands the chosen ones to
 * TInscricaoLivro. Module, exercise, date and books are not copied between pages: the later steps
 * read them again from the first page's widgets and FAnos. FCondicao and FLimite hold the filter
 * shared by the visible list and the "all debts" run, so both must be built from the same values.
 */
#include "frm_inscricao_livro.h"

#include "AcaoJanela.h"
#include "CampoData.h"
#include "ConjuntoDados.h"
#include "ControleProgresso.h"
#include "DialogosEntrada.h"
#include "DicionarioDados.h"
#include "Dialogos.h"
#include "EditoresGrade.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "ImprimirGrade.h"
#include "LivrosDivida.h"
#include "ServicosDicionario.h"
#include "TravaFechamento.h"
#include "frmLivros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
namespace inscricaolivro_ui {

const QString Titulo = QStringLiteral("Inscrição em Livro");
const QString TituloInscrever = QStringLiteral("Inscrever em Livro");

// A negative image index leaves the button with its text alone. The parent passed in owns the
// button.
QPushButton *Botao(const QString &texto, int imagem, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    if (imagem >= 0)
        ImgBotao(botao, imagem);
    return botao;
}

// Adds the two-decimal format and right alignment on top of NovoCampo, so both amount columns look
// alike.
TCampo Moeda(const QString &nome, const QString &rotulo)
{
    TCampo campo = NovoCampo(nome, QMetaType::Double, rotulo);
    campo.FormatoExibicao = QStringLiteral(",0.00");
    campo.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    return campo;
}

// The list's fields, in the grid's order; those the run reads but the
// clerk does not see are hidden.
void DefinirCamposDividas(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSCRICAO"), QMetaType::Int, QStringLiteral("Inscrição da Dívida")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("INSC_ORIGEM"), QMetaType::QString, QStringLiteral("Inscrição de Origem")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("SITUACAO"), QMetaType::QString, QStringLiteral("Situação")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTOS"), QMetaType::QString, QStringLiteral("Tributos")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ANO_COBRANCA"), QMetaType::QString, QStringLiteral("Ano de Cobrança")));
    dados.AdicionarCampo(Moeda(QStringLiteral("VALOR_ATUAL"), QStringLiteral("Valor Atual")));
    dados.AdicionarCampo(Moeda(QStringLiteral("VALOR_INICIAL"), QStringLiteral("Valor Inicial")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_LIVRO"), QMetaType::Int, QStringLiteral("Referencial do Livro")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ANO_DIV"), QMetaType::QString, QStringLiteral("Ano da Dívida")));
    // DividasEscolhidas reads this field and the three after it by name, so renaming or dropping
    // one here breaks a run over selected rows.
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGODEVEDOR"), QMetaType::Int, QStringLiteral("Devedor"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("MODULO"), QMetaType::QString, QStringLiteral("Módulo"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CDA"), QMetaType::Int, QStringLiteral("CDA"), false));
    dados.AdicionarCampo(
        NovoCampo(QStringLiteral("NUMERO_INSCRICAO"), QMetaType::Int, QStringLiteral("Inscrição no Exercício"), false));
}

// Maps each book to a pick-list entry, with its Referencial as the stored value and its Texto as
// what the clerk reads. The order of the books is kept.
QList<TItemLista> Itens(const QList<TLivroInscricao> &livros)
{
    QList<TItemLista> itens;
    for (const TLivroInscricao &livro : livros)
        itens.append({livro.Referencial, livro.Texto});
    return itens;
}

// The counter of the run: "n de total" in the panel's bar, the window
// repainted after each debt.
class TContadorLivro : public IControleProgresso
{
public:
    // The bar is borrowed, not owned, so it must outlive the counter.
    explicit TContadorLivro(QProgressBar *barra)
        : FBarra(barra)
    {
    }
    // The events are processed so the empty bar is painted before the first debt. That also lets
    // pending clicks through, which is why Inscrever disables the controls and holds a close lock
    // first.
    void InitProgress(int maximo, const QString &, bool) override
    {
        FBarra->setRange(0, maximo);
        FBarra->setValue(0);
        QCoreApplication::processEvents();
    }
    // Moves one step per call, whatever the text says: with a maximum of 3, the second call shows
    // "2 de 3".
    void UpdateProgress(const QString &) override
    {
        FBarra->setValue(FBarra->value() + 1);
        QCoreApplication::processEvents();
    }
    // Nothing to undo here, since Executando(false) hides the counter's panel once the messages
    // have been read.
    void EndProgress() override {}

private:
    QProgressBar *FBarra;
};

} // namespace inscricaolivro_ui
} // namespace


const QString Tfrm_inscricao_livro::AvisoFechar =
    QStringLiteral("Não é possível fechar, há inscrição de dívidas em livro em andamento.");

// The pages are built before the dates are filled in because CriarPaginaLivros creates edExercicio
// and edData. No year is loaded yet; that waits for FormShow.
Tfrm_inscricao_livro::Tfrm_inscricao_livro(QWidget *pai)
    : TF_Padrao(inscricaolivro_ui::Titulo, pai)
{
    resize(900, 560);
    // Read once per window, so the list query and the run work with the same parameters.
    FParametros = TParametrosInscricaoLivro::Ler();
    pgPaginas = new QStackedWidget(this);
    // The order of insertion fixes the page numbers used with setCurrentIndex: 0 for the books, 1
    // for the debts.
    pgPaginas->addWidget(CriarPaginaLivros());
    pgPaginas->addWidget(CriarPaginaInscricoes());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgPaginas);

    // Only the dictionary's filter composer over the debts is used; its own
    // data set would show no debt (D000 = -1).
    FDicionario = std::make_unique<TDicionario_Dados>();
    FDicionario->Table = QStringLiteral("KOLT_LDIVIDA");
    FDicionario->KeyField = QStringLiteral("D000");
    FDicionario->Options = TDicionario_Dados::ddUseFilter;
    FDicionario->LoadFields();
    FDicionario->SetFilter();
    FDicionario->SetExternalFilter(QStringLiteral("D000 = -1"));
    FDicionario->FilterObj()->NomeTela = QStringLiteral("frm_inscricao_livro");

    // The server's date is used so that the proposed exercise and inscription date do not depend
    // on the workstation's clock.
    const QDate hoje = ServerToday();
    edExercicio->setText(QString::number(hoje.year()));
    MostrarDataNoCampo(edData, hoje);
}

// Defined here because the unique_ptr needs the complete TDicionario_Dados to delete it, and the
// header only declares that class.
Tfrm_inscricao_livro::~Tfrm_inscricao_livro() = default;

QWidget *Tfrm_inscricao_livro::CriarPaginaLivros()
{
    auto *pagina = new QWidget(this);
    cbModulo = new QComboBox(pagina);
    // The items go in before currentIndexChanged is connected below, so filling the combo does not
    // trigger AbrirAnos while the page is half built.
    cbModulo->addItems({QStringLiteral("IPTU"), QStringLiteral("BLQ"), QStringLiteral("PONF"), QStringLiteral("ZOC")});
    edExercicio = new QLineEdit(pagina);
    edExercicio->setInputMask(ConverterMascara(QStringLiteral("9999;0; ")).MascaraQt);
    edData = NovoCampoDataVazia(pagina, QStringLiteral("edData"));
    cbLivroTodos = new QComboBox(pagina);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Módulo"), cbModulo);
    campos->addRow(QStringLiteral("Exercício de Inscrição"), edExercicio);
    campos->addRow(QStringLiteral("Data de Inscrição"), edData);
    campos->addRow(QStringLiteral("Selecionar um livro para todos os anos"), cbLivroTodos);

    // The year rows come from the server; only the book is chosen.
    FAnos = new TConjuntoDados(QStringLiteral("Anos"), this);
    // The year must stay column 0 and the book column 1: ListaAnos, LivroPorAno, EscolherLivro and
    // CriarLivro address them by number.
    TCampo ano = NovoCampo(QStringLiteral("ANODIVIDA"), QMetaType::QString, QStringLiteral("Ano da Dívida"), true, 8);
    ano.SomenteLeitura = true;
    FAnos->AdicionarCampo(ano);
    FAnos->AdicionarCampo(NovoCampo(QStringLiteral("REFLIVRO"), QMetaType::Int, QStringLiteral("Livro Selecionado"), true, 0, 60));
    grdAnos = new TGradeKolt(pagina);
    grdAnos->setModel(FAnos);
    grdAnos->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdAnos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAnos->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each year's row offers the books of that year and those of several
    // exercises.
    EditoresDaGrade(*grdAnos)->DefinirListaPorLinha(QStringLiteral("REFLIVRO"), [this](int linha) {
        // The map is looked up when the list is asked for, so refilling FLivrosDoAno is enough to
        // change what the cells offer. A year missing from it gets an empty list.
        const int ano = FAnos->index(linha, 0).data(Qt::EditRole).toString().toInt();
        return FLivrosDoAno.value(ano);
    });

    btnCriarLivro = inscricaolivro_ui::Botao(QStringLiteral("Criar &Livro"), 0, pagina);
    btnAvancar = inscricaolivro_ui::Botao(QStringLiteral("&Avançar"), 16, pagina);
    btnFecharLivros = inscricaolivro_ui::Botao(QStringLiteral("&Fechar"), 24, pagina);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnCriarLivro);
    botoes->addStretch();
    botoes->addWidget(btnAvancar);
    botoes->addWidget(btnFecharLivros);
    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(campos);
    layout->addWidget(grdAnos, 1);
    layout->addLayout(botoes);

    connect(cbModulo, &QComboBox::currentIndexChanged, this, [this] { AbrirAnos(); });
    // The activated signal comes from the clerk's choice and not from code, so refilling this
    // combo in CarregarAnos or CriarLivro does not overwrite the books already chosen in the rows.
    connect(cbLivroTodos, &QComboBox::activated, this, [this](int indice) {
        const int livro = cbLivroTodos->itemData(indice).toInt();
        // The blank first item carries 0 and leaves the rows as they are.
        if (livro <= 0)
            return;
        for (const int ano : ListaAnos())
            EscolherLivro(ano, livro);
    });
    connect(btnCriarLivro, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { CriarLivro(); }); });
    connect(btnAvancar, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Avancar(); }, QString(), IDialogos::TIcone::Aviso); });
    connect(btnFecharLivros, &QPushButton::clicked, this, [this] { close(); });
    return pagina;
}

// Builds the debts page with its data set still closed; Listar gives it a query and opens it. The
// counter's panel starts hidden and takes the space between grid and buttons during a run.
QWidget *Tfrm_inscricao_livro::CriarPaginaInscricoes()
{
    auto *pagina = new QWidget(this);
    lbCabecalho = new QLabel(pagina);
    QFont negrito = lbCabecalho->font();
    negrito.setBold(true);
    lbCabecalho->setFont(negrito);
    FDividas = new TConjuntoDados(QStringLiteral("Dividas"), this);
    inscricaolivro_ui::DefinirCamposDividas(*FDividas);
    grdDividas = new TGradeKolt(pagina);
    grdDividas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDividas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdDividas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chkTodas = new QCheckBox(QStringLiteral("Inscrever todas as dívidas"), pagina);

    pnBotoes = new QWidget(pagina);
    btnFiltrar = inscricaolivro_ui::Botao(QStringLiteral("Filtrar"), 25, pnBotoes);
    btnImprimir = inscricaolivro_ui::Botao(QStringLiteral("&Imprimir"), 32, pnBotoes);
    btnInscrever = inscricaolivro_ui::Botao(QStringLiteral("Inscrever"), 36, pnBotoes);
    btnVoltar = inscricaolivro_ui::Botao(QStringLiteral("&Voltar"), 12, pnBotoes);
    btnFechar = inscricaolivro_ui::Botao(QStringLiteral("&Fechar"), 24, pnBotoes);
    auto *botoes = new QHBoxLayout(pnBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    // Joining this layout makes pnBotoes the parent of the check box, although it was created
    // under the page. Disabling the panel therefore locks it along with the buttons.
    botoes->addWidget(chkTodas);
    botoes->addStretch();
    for (QPushButton *b : {btnFiltrar, btnImprimir, btnInscrever, btnVoltar, btnFechar})
        botoes->addWidget(b);

    pnContador = new QWidget(pagina);
    auto *contador = new QHBoxLayout(pnContador);
    contador->setContentsMargins(0, 0, 0, 0);
    contador->addWidget(new QLabel(QStringLiteral("Registros Processados:"), pnContador));
    pbContador = new QProgressBar(pnContador);
    // Qt replaces %v with the current value and %m with the maximum, as in "3 de 10".
    pbContador->setFormat(QStringLiteral("%v de %m"));
    pbContador->setTextVisible(true);
    contador->addWidget(pbContador, 1);
    pnContador->hide();

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(lbCabecalho);
    layout->addWidget(grdDividas, 1);
    layout->addWidget(pnContador);
    layout->addWidget(pnBotoes);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Filtrar(); }); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        ExecutarAcao(this, [this] { PrintGrid(*grdDividas, QStringLiteral("Inscrição em Livro da Dívida"), QString(), true, 30000); });
    });
    connect(btnInscrever, &QPushButton::clicked, this,
            [this] { ExecutarAcao(this, [this] { Inscrever(); }, QString(), IDialogos::TIcone::Aviso); });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Voltar(); }); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    return pagina;
}

// Loads the years after the base class has done its part. Since CarregarAnos selects page 0,
// showing the window again starts from the books page.
void Tfrm_inscricao_livro::FormShow()
{
    TF_Padrao::FormShow();
    AbrirAnos();
}

// The years of the chosen module; a debt without its year closes the
// window once the clerk read why.
void Tfrm_inscricao_livro::AbrirAnos()
{
    // Stays false when CarregarAnos throws, which is how the failure is noticed after ExecutarAcao
    // returns.
    bool carregou = false;
    ExecutarAcao(this, [this, &carregou] {
        CarregarAnos();
        carregou = true;
    });
    // The close is queued with a zero timer because this method may be running inside FormShow or
    // the combo's signal; the window goes once control is back in the event loop.
    if (!carregou)
        QTimer::singleShot(0, this, [this] { FecharJanela(); });
}

// Rebuilds the whole first page from the server: years, books per year, the combo for all years
// and the buttons. It also serves as the way back from the second page, for Voltar and after a run
// over all debts.
void Tfrm_inscricao_livro::CarregarAnos()
{
    const QString modulo = cbModulo->currentText();
    FAnos->Fechar();
    // Cleared so that a year shared by two modules cannot keep the previous module's books.
    FLivrosDoAno.clear();
    // A year 0 is refused here, before any row is shown.
    const QList<int> anos = AnosSemLivro(modulo);
    // The books are gathered before FAnos opens, so the lists are ready when the rows first
    // appear.
    for (const int ano : anos)
        FLivrosDoAno.insert(ano, inscricaolivro_ui::Itens(LivrosDoAno(modulo, ano)));
    // The statement and its values come separately; the values are bound by name after the SQL is
    // set and before the data set opens.
    const TSentencaLote sentenca = SentencaAnosSemLivro(modulo);
    FAnos->DefinirSQL(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        FAnos->DefinirParametro(nome, valor);
    FAnos->Abrir();
    grdAnos->setModel(FAnos);
    cbLivroTodos->clear();
    // Value 0 stands for no book, matching the "livro <= 0" test in the combo's handler.
    cbLivroTodos->addItem(QString(), 0);
    for (const TLivroInscricao &livro : LivrosDoAno(modulo, 0))
        cbLivroTodos->addItem(livro.Texto, livro.Referencial);
    cbLivroTodos->setCurrentIndex(0);
    // Without a year there is nothing to create a book for or to advance with.
    btnCriarLivro->setEnabled(!anos.isEmpty());
    btnAvancar->setEnabled(!anos.isEmpty());
    pgPaginas->setCurrentIndex(0);
}

// Gives the years in row order. The field is text, so it goes through toString().toInt(), and text
// that is not a number would come out as 0.
QList<int> Tfrm_inscricao_livro::ListaAnos() const
{
    QList<int> anos;
    for (int linha = 0; linha < FAnos->rowCount(); ++linha)
        anos.append(FAnos->index(linha, 0).data(Qt::EditRole).toString().toInt());
    return anos;
}

// Rows without a book are left out, so the map can be shorter than ListaAnos: with 2019 on book 5
// and 2020 blank, it holds only 2019 → 5. Avancar passes both to the validation, which can then
// compare them.
QMap<int, int> Tfrm_inscricao_livro::LivroPorAno() const
{
    QMap<int, int> livros;
    for (int linha = 0; linha < FAnos->rowCount(); ++linha) {
        // An empty cell converts to 0 and is skipped by the test below.
        const int livro = FAnos->index(linha, 1).data(Qt::EditRole).toInt();
        if (livro > 0)
            livros.insert(FAnos->index(linha, 0).data(Qt::EditRole).toString().toInt(), livro);
    }
    return livros;
}

// Writes the book into the rows of that year, replacing an earlier choice. A year without a row
// changes nothing.
void Tfrm_inscricao_livro::EscolherLivro(int ano, int livro)
{
    for (int linha = 0; linha < FAnos->rowCount(); ++linha)
        if (FAnos->index(linha, 0).data(Qt::EditRole).toString().toInt() == ano)
            FAnos->setData(FAnos->index(linha, 1), livro);
    // Any edit still open is posted at once instead of waiting for the clerk to leave the row.
    GuardarAnos();
}

// A book chosen in a cell is kept once the row is left; the run reads the
// rows as kept.
void Tfrm_inscricao_livro::GuardarAnos()
{
    // Gravar is called only while an edit or insert is open, so callers may use this method
    // without checking the state first.
    if (FAnos->Estado() == TEstadoDados::Edicao || FAnos->Estado() == TEstadoDados::Insercao)
        FAnos->Gravar();
}

// Creates a book for the year of the current row. It ends quietly when no row is current, when the
// clerk declines the closed-period question, or when the book dialog answers zero or less.
void Tfrm_inscricao_livro::CriarLivro()
{
    const int linha = grdAnos->LinhaAtualOrigem();
    if (linha < 0)
        return;
    const int ano = FAnos->index(linha, 0).data(Qt::EditRole).toString().toInt();
    const QString modulo = cbModulo->currentText();
    if (CompetenciaEncerrada(modulo, ano)
        && !Dialogos().Pergunta(QStringLiteral("Criar Livro"),
                                QStringLiteral("A competência de %1 está encerrada.\rDeseja criar um livro mesmo assim?")
                                    .arg(ano)))
        return;
    const QDate data = DataDoCampo(edData);
    // The number is proposed for the year of the inscription date, not of the debt: a 2019 debt
    // inscribed on a date in 2024 asks for the 2024 number. Without a valid date, the server's
    // year is used.
    const int numero = NumeroLivroProposto(data.isValid() ? data.year() : ServerToday().year());
    if (TfrmLivros::CriarLivro(QString::number(ano), QString::number(numero)) <= 0)
        return;
    // The new book joins the lists of the years it serves.
    for (const int cada : ListaAnos())
        FLivrosDoAno.insert(cada, inscricaolivro_ui::Itens(LivrosDoAno(modulo, cada)));
    // The combo's choice is remembered across the refill. If that book is no longer listed,
    // findData gives -1 and std::max turns it into 0, the blank item.
    const int atual = cbLivroTodos->currentData().toInt();
    cbLivroTodos->clear();
    cbLivroTodos->addItem(QString(), 0);
    for (const TLivroInscricao &livro : LivrosDoAno(modulo, 0))
        cbLivroTodos->addItem(livro.Texto, livro.Referencial);
    cbLivroTodos->setCurrentIndex(std::max(0, cbLivroTodos->findData(atual)));
    // No data in FAnos changed, so the grid is told to repaint for its cells to pick up the new
    // lists.
    grdAnos->viewport()->update();
}

// Checks the first page and opens the second with a fresh, unfiltered list. The pending cell edit
// is posted first, because LivroPorAno is read a few lines below.
void Tfrm_inscricao_livro::Avancar()
{
    GuardarAnos();
    const QDate data = DataDoCampo(edData);
    // A future date needs only the clerk's consent. An invalid date skips the question and reaches
    // the validation as it is.
    if (data.isValid() && data > ServerToday()
        && !Dialogos().Pergunta(inscricaolivro_ui::TituloInscrever,
                                QStringLiteral("Data de Inscrição é maior que a data atual. Deseja Continuar?")))
        return;
    // No result is read here, so a refusal has to leave by exception. The steps that change the
    // page, the check box and the filter come after it for that reason.
    ValidarAvancoInscricaoLivro(edExercicio->text().trimmed(), data, ListaAnos(), LivroPorAno());
    chkTodas->setChecked(false);
    lbCabecalho->setText(QStringLiteral("Módulo: %1    Exercício: %2    Data de Inscrição: %3")
                             .arg(cbModulo->currentText(), edExercicio->text().trimmed(),
                                  data.toString(QStringLiteral("dd/MM/yyyy"))));
    pgPaginas->setCurrentIndex(1);
    // Condition, limit, composer and icon are reset together; leaving one behind would make the
    // list disagree with what the filter button shows.
    FCondicao.clear();
    FLimite = 0;
    FDicionario->FilterObj()->LimpaFiltro();
    ImgBotao(btnFiltrar, 25);
    Listar();
}

// The list: its first page now, the rest as the grid scrolls.
void Tfrm_inscricao_livro::Listar()
{
    const TSentencaLote sentenca = SentencaDividasSemLivro(cbModulo->currentText(), FCondicao, FLimite, FParametros);
    FDividas->Fechar();
    FDividas->DefinirSQL(sentenca.Sql);
    for (const auto &[nome, valor] : sentenca.Valores)
        FDividas->DefinirParametro(nome, valor);
    // The page size must be set before Abrir, which fetches the first page.
    FDividas->DefinirLinhasPorPagina(LinhasPorPaginaGrandes());
    FDividas->Abrir();
    grdDividas->setModel(FDividas);
    // The first page is enough to tell whether there are debts. An empty list also blocks a run
    // with "all debts" ticked.
    const bool vazia = FDividas->Vazio();
    btnInscrever->setEnabled(!vazia);
    btnImprimir->setEnabled(!vazia);
}

// Cancelling the composer keeps the current condition, limit and list.
void Tfrm_inscricao_livro::Filtrar()
{
    TConstrutorDeFiltro *filtro = FDicionario->FilterObj();
    if (!filtro->Executar())
        return;
    FCondicao = filtro->Resultado.trimmed();
    FLimite = filtro->Limite;
    // The icon follows the condition alone, so a limit without a condition still shows the
    // unfiltered one.
    ImgBotao(btnFiltrar, FCondicao.isEmpty() ? 25 : 26);
    Listar();
}

// The years are read again because a run may have changed which of them still lack a book.
// Reopening FAnos replaces the rows where books had been chosen.
void Tfrm_inscricao_livro::Voltar()
{
    FDividas->Fechar();
    CarregarAnos();
}

// Builds the run's input in one of two ways: from a new query when all debts are wanted, or from
// the selected grid rows.
QList<TDividaSemLivro> Tfrm_inscricao_livro::DividasEscolhidas() const
{
    // The grid holds just the pages scrolled so far, so "all" repeats the list's query with the
    // same filter and limit to reach the rest.
    if (chkTodas->isChecked())
        return LerDividasSemLivro(SentencaDividasSemLivro(cbModulo->currentText(), FCondicao, FLimite, FParametros));
    QList<TDividaSemLivro> dividas;
    // Columns are found by field name, so reordering DefinirCamposDividas does not affect this
    // reading.
    const auto valor = [this](int linha, const char *campo) {
        return FDividas->index(linha, FDividas->IndiceCampo(QLatin1String(campo))).data(Qt::EditRole);
    };
    // These are row numbers of the data set itself, as needed to index FDividas directly.
    for (const int linha : grdDividas->LinhasSelecionadasOrigem()) {
        TDividaSemLivro d;
        d.Inscricao = valor(linha, "INSCRICAO").toInt();
        d.InscOrigem = valor(linha, "INSC_ORIGEM").toString();
        d.CodigoDevedor = valor(linha, "CODIGODEVEDOR").toInt();
        d.AnoDiv = valor(linha, "ANO_DIV").toString().trimmed().toInt();
        d.Modulo = valor(linha, "MODULO").toString();
        d.CDA = valor(linha, "CDA").toInt();
        d.NumeroInscricao = valor(linha, "NUMERO_INSCRICAO").toInt();
        dividas.append(d);
    }
    return dividas;
}

// Switches the page between idle and running. The flag stops a second Inscrever, while the
// disabled panel and grid keep the clerk from changing the list as the counter processes events.
void Tfrm_inscricao_livro::Executando(bool executando)
{
    FEmExecucao = executando;
    pnBotoes->setEnabled(!executando);
    grdDividas->setEnabled(!executando);
    pnContador->setVisible(executando);
}

// Collects debts and options, runs the inscription under a close lock, reports the outcome and
// refreshes the page.
void Tfrm_inscricao_livro::Inscrever()
{
    // The counter processes events during the run, so this method could be entered again before it
    // ends.
    if (FEmExecucao)
        return;
    if (!chkTodas->isChecked() && grdDividas->LinhasSelecionadasOrigem().isEmpty())
        throw ERecusa(inscricaolivro_ui::TituloInscrever, QStringLiteral("Selecione ao menos uma dívida para inscrever."));
    // Read before the lock and before Executando(true), so an error in the query leaves the page
    // usable with nothing to restore.
    const QList<TDividaSemLivro> dividas = DividasEscolhidas();
    TOpcoesInscricaoLivro opcoes;
    opcoes.Exercicio = edExercicio->text().trimmed();
    opcoes.Data = DataDoCampo(edData);
    opcoes.LivroPorAno = LivroPorAno();

    // A local object, so the lock lasts until this method is left, by return or exception, and
    // covers the result messages too.
    TTravaFechamento trava(this, AvisoFechar, QStringLiteral("Fechar Formulário"));
    Executando(true);
    inscricaolivro_ui::TContadorLivro contador(pbContador);
    TInscricaoLivro run(opcoes, FParametros);
    TResultadoInscricaoLivro resultado;
    try {
        resultado = run.Executar(dividas, &contador);
    } catch (...) {
        // The controls must come back before the exception goes on to ExecutarAcao, or the page
        // would stay disabled.
        Executando(false);
        throw;
    }
    // A reason for stopping early is told first, and the log still follows with what the run had
    // done by then.
    if (!resultado.MotivoParada.isEmpty())
        Dialogos().Mensagem(inscricaolivro_ui::TituloInscrever, resultado.MotivoParada, IDialogos::TIcone::Aviso);
    // Without refusals the log is just shown. With refusals it becomes a question, and the list of
    // refused debts opens on a yes.
    if (resultado.Recusas.isEmpty())
        Dialogos().Mensagem(QStringLiteral("Log"), resultado.Mensagem(), IDialogos::TIcone::Informacao);
    else if (Dialogos().Pergunta(QStringLiteral("Log"), resultado.Mensagem()))
        Dialogos().MostrarRecusas(resultado.Recusas, QStringLiteral("Dívidas não inscritas em livro"));
    Executando(false);
    // After a run over all debts the window returns to the books page with the years read again.
    // After a partial one the list is reloaded under the same filter, so the clerk can go on
    // selecting.
    if (chkTodas->isChecked())
        CarregarAnos();
    else
        Listar();
}

#include "moc_frm_inscricao_livro.cpp"
