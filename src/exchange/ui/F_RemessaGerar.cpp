/*
 * Lists the current module's layouts on the first tab and, on the second, the rows of the source
 * that the chosen layout reads. Moving to the second tab goes through PaginaMudou, which asks for
 * the layout's parameters, opens FDados and keeps the answers in FParametros. GerarClick takes the
 * same path when the list is still in front, then reads the source again with those answers and
 * hands the rows to the generator. FMudandoPagina mutes the tab signal while the code itself
 * changes the page.
 */
#include "F_RemessaGerar.h"

#include "Configuracao.h"

#include "AcaoJanela.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialogos.h"
#include "GradeKolt.h"
#include "ImagensPadrao.h"
#include "Info.h"
#include "SincronizaGrade.h"
#include "cxProgressControl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString fgerar_Titulo = QStringLiteral("Arquivo Remessa Simples");

// Grids built here are read-only and select one whole row. The grid only points at dados and does
// not own it, so dados has to be a member of the window and not a local.
TGradeKolt *fgerar_Grade(QWidget *pai, const char *nome, TConjuntoDados &dados)
{
    auto *grade = new TGradeKolt(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(&dados);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->horizontalHeader()->setStretchLastSection(true);
    SincronizarGradeConjunto(grade, &dados);
    return grade;
}

} // namespace

TF_RemessaGerar::TF_RemessaGerar(QWidget *pai) : TF_Padrao(fgerar_Titulo, pai)
{
    setObjectName(QStringLiteral("F_RemessaGerar"));
    FLayouts.DefinirConexao(AliasPadrao);
    FLayouts.DefinirSQL(QStringLiteral("select ID_ARQUIVO, NOME_ARQUIVO from UVE_REMESSA_SIMPLES where MODULO = :MODULO "
                                       "order by NOME_ARQUIVO"));
    FLayouts.AdicionarCampo(NovoCampo(QStringLiteral("ID_ARQUIVO"), QMetaType::Int, QStringLiteral("Nº"), false));
    FLayouts.AdicionarCampo(
        NovoCampo(QStringLiteral("NOME_ARQUIVO"), QMetaType::QString, QStringLiteral("Nome do arquivo"), true, 20, 40));
    // Bound before FLayouts.Abrir further down, because the query filters on :MODULO.
    FLayouts.DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);

    auto *caixa = new QVBoxLayout(this);
    pgcPaginas = new QTabWidget(this);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    auto *arquivos = new QWidget(pgcPaginas);
    auto *caixaArquivos = new QVBoxLayout(arquivos);
    grdLayouts = fgerar_Grade(arquivos, "grdLayouts", FLayouts);
    caixaArquivos->addWidget(grdLayouts);
    auto *dados = new QWidget(pgcPaginas);
    auto *caixaDados = new QVBoxLayout(dados);
    grdDados = fgerar_Grade(dados, "grdDados", FDados);
    caixaDados->addWidget(grdDados, 1);
    pbProgresso = new QProgressBar(dados);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    caixaDados->addWidget(pbProgresso);
    pgcPaginas->addTab(arquivos, QStringLiteral("&Arquivos"));
    pgcPaginas->addTab(dados, QStringLiteral("&Dados para arquivo"));
    caixa->addWidget(pgcPaginas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btnGerar = new QPushButton(QStringLiteral("&Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    ImgBotao(btnGerar, 89);
    ImgBotao(btnFechar, 24);
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    caixa->addLayout(botoes);
    // Works on pbProgresso without owning it. As a member it is destroyed before the QWidget base
    // deletes the bar.
    FProgresso = std::make_unique<TcxProgressControl>(pbProgresso);

    connect(btnGerar, &QPushButton::clicked, this, [this] { GerarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { FecharJanela(); });
    // Connected after both tabs were added: QTabWidget emits currentChanged when its first tab
    // goes in, and that must not run PaginaMudou.
    connect(pgcPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (!FMudandoPagina)
            ExecutarAcao(this, [&] { PaginaMudou(pagina); });
    });
    ExecutarAcao(this, [&] { FLayouts.Abrir(); });
    // Stays disabled when the query failed to open or the module has no layout.
    btnGerar->setEnabled(FLayouts.Ativo() && !FLayouts.Vazio());
}

// Defaulted here and not in the header, where TcxProgressControl is only forward declared and
// unique_ptr could not delete it.
TF_RemessaGerar::~TF_RemessaGerar() = default;

// Reads the data set's current row, not the grid's selection. A closed or empty set, or one
// without a current row, gives 0, which the callers treat as no layout.
int TF_RemessaGerar::LayoutAtual() const
{
    return FLayouts.Ativo() && !FLayouts.Vazio() && FLayouts.Linha() >= 0
        ? FLayouts.Valor(QStringLiteral("ID_ARQUIVO")).toInt()
        : 0;
}

void TF_RemessaGerar::PaginaMudou(int pagina)
{
    if (LayoutAtual() <= 0) {
        // setCurrentIndex emits currentChanged at once; without the flag the return to page 0
        // would enter this method again and refuse twice.
        FMudandoPagina = true;
        pgcPaginas->setCurrentIndex(0);
        FMudandoPagina = false;
        throw ERecusa(QStringLiteral("Atenção!!!"), QStringLiteral("Não Existe Leiaute Criado"));
    }
    // Each page change drops the old rows. Going back to the list leaves FDados closed, so the
    // next visit asks for the parameters again, perhaps for another layout.
    FDados.Fechar();
    if (pagina == 0)
        return;
    const TLayoutRemessaSimples layout = TRemessaSimples::Layout(LayoutAtual());
    // Each parameter asked; a cancelled box binds "0".
    QHash<QString, QVariant> parametros;
    for (const QString &nome : TRemessaSimples::Parametros(layout)) {
        QString valor = QStringLiteral("0");
        if (!Dialogos().EntrarTexto(QStringLiteral("Parâmetros da consulta"),
                                    QStringLiteral("Informe um valor para o parâmetro ") + nome, valor))
            valor = QStringLiteral("0");
        parametros.insert(nome, valor);
    }
    TRemessaSimples::AbrirFonte(FDados, layout, parametros);
    // GerarClick reads the file's rows with these same answers.
    FParametros = parametros;
    grdDados->setModel(&FDados);
}

void TF_RemessaGerar::GerarClick(const QString &escolhido)
{
    ExecutarAcao(this, [&] {
        if (LayoutAtual() <= 0)
            return;
        if (!Dialogos().Pergunta(QStringLiteral("Atenção!"), QStringLiteral("Deseja gerar o arquivo selecionado?")))
            return;
        // The signal is muted and PaginaMudou called directly, so a refusal thrown there leaves
        // this whole action and no file is written. With the data page already in front, this step
        // is skipped and the answers in FParametros are used as they stand.
        if (pgcPaginas->currentIndex() == 0) {
            FMudandoPagina = true;
            pgcPaginas->setCurrentIndex(1);
            FMudandoPagina = false;
            PaginaMudou(1);
        }
        QString arquivo = escolhido;
        if (arquivo.isEmpty()) {
            // Creates the folder first so that the dialog has an existing place to start in.
            QDir().mkpath(PastaConfiguracoesModulo());
            arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar arquivo como"), PastaConfiguracoesModulo(),
                                                   QStringLiteral("Arquivo texto (*.txt)"));
            if (arquivo.isEmpty())
                return;
            // Only a name without a suffix is completed: "saida" becomes "saida.txt", while
            // "saida.dat" stays.
            if (QFileInfo(arquivo).suffix().isEmpty())
                arquivo += QStringLiteral(".txt");
        }
        // The grid reads its rows as it scrolls; the file takes every row
        // of one reading, with the answers the page was opened with.
        const TLayoutRemessaSimples layout = TRemessaSimples::Layout(LayoutAtual());
        // A separate set leaves FDados, and so the position shown in the grid, untouched while the
        // file is written.
        TConjuntoDados linhas;
        TRemessaSimples::LerFonte(linhas, layout, FParametros);
        const TResultadoRemessaSimples r = TGeracaoRemessaSimples(FProgresso.get()).Gerar(layout, linhas, arquivo);
        // Cleared before the result is looked at, so the bar is back at 0 after a failure as well.
        pbProgresso->setValue(0);
        if (!r.Concluida())
            throw ERecusa(QStringLiteral("Atenção!!!"), r.Erro);
        Dialogos().Mensagem(QStringLiteral("Atenção!"), QStringLiteral("Arquivo gerado com sucesso!"),
                            IDialogos::TIcone::Informacao);
    });
}
