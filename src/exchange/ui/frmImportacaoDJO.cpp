/*
 * Builds the windows that import judicial-deposit files and show what was stored. The base class
 * owns the buttons and the two pages and runs import and removal; a descendant supplies the import
 * object through NovaImportacao and reloads its data in AtualizarDepositos. A descendant's
 * constructor has to prepare its data sets, then build the page contents, then call MontarJanela.
 * In the second class here the data sets hang on one another: redemptions on entries, balance
 * headers on dates, instalments on headers. The balances are queried when their tab is entered,
 * not when the window opens.
 */
#include "frmImportacaoDJO.h"

#include "ConsultaDJO.h"
#include "ImportacaoDJO.h"

#include "AcaoJanela.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "FuncoesDataSet.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "MenuGrade.h"
#include "SincronizaGrade.h"
#include "cxProgressControl.h"
#include "frmSelecaoPasta.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace frmdjo {

const QString Titulo = QStringLiteral("DJO 190: Movimentações de Saldos de Depósitos Judiciais");

} // namespace frmdjo

// A grid under its title.
QWidget *TfrmImportacaoDJOBase::Quadro(const QString &titulo, QWidget *conteudo)
{
    auto *quadro = new QGroupBox(titulo);
    auto *layout = new QVBoxLayout(quadro);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(conteudo);
    return quadro;
}

// ---- The base

TfrmImportacaoDJOBase::TfrmImportacaoDJOBase(const QString &titulo, QWidget *pai) : TF_Padrao(titulo, pai)
{
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    // The two pages have no parent yet. MontarJanela adds them as tabs, and from then on the tab
    // widget owns them.
    tsDepositos = new QWidget;
    tsDepositos->setObjectName(QStringLiteral("tsDepositos"));
    tsSaldoDiario = new QWidget;
    tsSaldoDiario->setObjectName(QStringLiteral("tsSaldoDiario"));
    btnImportar = new QPushButton(QStringLiteral("&Importar"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    ImgBotao(btnImportar, 1);
    btnExcluir = new QPushButton(QStringLiteral("E&xcluir Arquivo"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnFechar, 24);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setVisible(false);
    // The button passes no folder, which is what makes Importar ask for one.
    connect(btnImportar, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { Importar(); }); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { ExecutarAcao(this, [this] { ExcluirArquivo(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &TF_Padrao::FecharJanela);
}

TfrmImportacaoDJOBase::~TfrmImportacaoDJOBase() = default;

void TfrmImportacaoDJOBase::MontarJanela()
{
    pgcPaginas->addTab(tsDepositos, QStringLiteral("Depósitos Judiciais"));
    pgcPaginas->addTab(tsSaldoDiario, QStringLiteral("Saldo Diário"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnExcluir);
    botoes->addWidget(pbProgresso, 1);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcPaginas, 1);
    layout->addLayout(botoes);
    resize(1000, 620);
}

// Needs the data sets with their fields already defined, because Grade reads the columns to sum
// from them.
void TfrmImportacaoDJOBase::MontarPaginaDepositos(TConjuntoDados &entradas, TConjuntoDados &resgates)
{
    grdEntradas = Grade(tsDepositos, "grdEntradas", entradas);
    grdResgates = Grade(tsDepositos, "grdResgates", resgates);
    auto *divisor = new QSplitter(Qt::Vertical, tsDepositos);
    divisor->addWidget(Quadro(QStringLiteral("Entradas"), grdEntradas));
    divisor->addWidget(Quadro(QStringLiteral("Resgates"), grdResgates));
    // Spare height is shared 3 to 2: of 100 extra pixels the entries get about 60 and the
    // redemptions about 40.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(tsDepositos);
    layout->addWidget(divisor);
}

// The data set itself is the grid's model, so it has to live as long as the grid is in use. Both
// are members or children of the same window.
TGradeKolt *TfrmImportacaoDJOBase::Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PadronizaCxGridDBTableView(grade);
    SincronizarGradeConjunto(grade, &dados);
    QList<TResumoGrade> somas;
    // ColunasValorDJO names the amount columns of this data set; each gets its own sum in the same
    // currency mask.
    for (const QString &coluna : ColunasValorDJO(dados))
        somas.append({coluna, TTipoResumo::Soma, QStringLiteral("R$ ,0.00"), true, false});
    grade->DefinirResumos(somas);
    return grade;
}

void TfrmImportacaoDJOBase::Importar(const QString &pasta)
{
    // The whole import runs as one batch, the folder question included. A return inside the lambda
    // only leaves the batch.
    FLoteUnico.Executar([&] {
        const QString escolhida = pasta.isEmpty() ? TfrmSelecaoPasta::SelecionarCaminho() : pasta;
        if (escolhida.isEmpty())
            return;
        // Declared outside the try because the messages below need it after the progress control
        // is gone.
        TResultadoImportacaoDJO resultado;
        pbProgresso->setVisible(true);
        try {
            TcxProgressControl progresso(pbProgresso);
            resultado = NovaImportacao()->ImportarPasta(escolhida, &progresso);
        } catch (...) {
            // The bar is hidden on failure too, then the error goes on to the caller; otherwise an
            // idle bar would stay on the window.
            pbProgresso->setVisible(false);
            throw;
        }
        pbProgresso->setVisible(false);
        Dialogos().Mensagem(TImportacaoDJO::TituloImportar, TImportacaoDJO::Mensagem(resultado.Importados),
                            IDialogos::TIcone::Informacao);
        // When no file was stored there is nothing new to show, so the clerk keeps the current
        // row.
        if (resultado.Importados > 0)
            AtualizarDepositos();
        Dialogos().MostrarRecusas(resultado.Recusas, TImportacaoDJO::TituloImportar);
    });
}

void TfrmImportacaoDJOBase::ExcluirArquivo()
{
    const QString titulo = QStringLiteral("Excluir Arquivo");
    // The same import object lists the files and removes the chosen one, so the Id handed back
    // comes from its own list.
    const std::unique_ptr<TImportacaoDJO> importacao = NovaImportacao();
    const QList<TArquivoDJO> arquivos = importacao->ArquivosGravados();
    if (arquivos.isEmpty()) {
        Dialogos().Mensagem(titulo, QStringLiteral("Nenhum arquivo importado."), IDialogos::TIcone::Informacao);
        return;
    }
    QStringList itens;
    for (const TArquivoDJO &arquivo : arquivos)
        itens.append(QStringLiteral("%1  (layout %2 de %3)")
                         .arg(arquivo.Nome, arquivo.Layout, arquivo.Movimento.toString(QStringLiteral("dd.MM.yyyy"))));
    // The texts were appended in the order of the files, so the answer indexes both lists: 2 is
    // the third file. A negative answer means nothing was chosen.
    const int escolhido = Dialogos().Escolher(titulo, QStringLiteral("Arquivo importado:"), itens);
    if (escolhido < 0)
        return;
    const TArquivoDJO &arquivo = arquivos.at(escolhido);
    if (!Dialogos().PerguntaPadraoNao(titulo, QStringLiteral("Excluir o arquivo %1 e todos os registros que ele "
                                                              "trouxe?")
                                                  .arg(arquivo.Nome)))
        return;
    importacao->ExcluirArquivo(arquivo.Id);
    AtualizarDepositos();
}

// ---- Layouts 190, 191 and 192

TfrmImportacaoDJO::TfrmImportacaoDJO(QWidget *pai) : TfrmImportacaoDJOBase(frmdjo::Titulo, pai)
{
    using namespace frmdjo;
    setObjectName(QStringLiteral("frmImportacaoDJO"));
    // Masters are prepared before their details, since each detail receives the address of its
    // master.
    PrepararEntradasDJO(FEntradas);
    PrepararResgatesDJO(FResgates, &FEntradas);
    PrepararDatasDJO(FDatas);
    PrepararCabecalhosDJO(FCabecalhos, &FDatas);
    PrepararParcelasDJO(FParcelas, &FCabecalhos);

    MontarPaginaDepositos(FEntradas, FResgates);
    CriarPaginaSaldo();
    MontarJanela();
    // The page is compared by widget, not by number, so the order of the tabs can change without
    // touching this.
    connect(pgcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pgcPaginas->widget(pagina) == tsSaldoDiario)
            ExecutarAcao(this, [this] { CarregarSaldo(); }, frmdjo::Titulo);
    });
    // Entries open first because the redemptions depend on the current entry.
    ExecutarAcao(
        this,
        [this] {
            FEntradas.Abrir();
            FResgates.Abrir();
        },
        frmdjo::Titulo);
}

TfrmImportacaoDJO::~TfrmImportacaoDJO() = default;

QWidget *TfrmImportacaoDJO::CriarPaginaSaldo()
{
    using namespace frmdjo;
    grdDatas = Grade(tsSaldoDiario, "grdDatas", FDatas);
    grdDatas->setMaximumWidth(160);
    grdCabecalhos = Grade(tsSaldoDiario, "grdCabecalhos", FCabecalhos);
    grdParcelas = Grade(tsSaldoDiario, "grdParcelas", FParcelas);
    auto *divisor = new QSplitter(Qt::Vertical, tsSaldoDiario);
    divisor->addWidget(Quadro(QStringLiteral("Entrada na Data"), grdCabecalhos));
    divisor->addWidget(Quadro(QStringLiteral("Parcelas"), grdParcelas));
    auto *layout = new QHBoxLayout(tsSaldoDiario);
    layout->addWidget(grdDatas);
    layout->addWidget(divisor, 1);
    return tsSaldoDiario;
}

// Only the dates take the process as a parameter and are reopened on each visit. Headers and
// instalments are opened the first time and hang on the dates from then on. Without a current
// entry the page is left as it was.
void TfrmImportacaoDJO::CarregarSaldo()
{
    if (FEntradas.Vazio())
        return;
    FDatas.Fechar();
    FDatas.DefinirParametro(QStringLiteral("NRPROCESSO"), FEntradas.Valor(QStringLiteral("NRPROCESSO")));
    FDatas.Abrir();
    if (!FCabecalhos.Ativo())
        FCabecalhos.Abrir();
    if (!FParcelas.Ativo())
        FParcelas.Abrir();
}

std::unique_ptr<TImportacaoDJO> TfrmImportacaoDJO::NovaImportacao() const
{
    return std::make_unique<TImportacaoDJO>(AliasPadrao);
}

void TfrmImportacaoDJO::AtualizarDepositos()
{
    // The move to the first row comes after the refresh, so it decides the final position whatever
    // row the refresh leaves current.
    RefreshDataSetBookmark(FEntradas);
    FEntradas.Primeiro();
}

#include "moc_frmImportacaoDJO.cpp"
